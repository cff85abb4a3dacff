// The password store: one copy per password whatever names share it,
// comparisons and copies by name, the cells' memory.
#include "basekit/passwordstore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace ps = passwordstore;

class PasswordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ps::Clear(); }
  void TearDown() override { ps::Clear(); }
  static void Put(LPCSTR name, const char* text) { ps::Set(name, text, std::strlen(text)); }
  static std::string Copy(LPCSTR name) {
    char buf[64];
    const size_t n = ps::CopyTo(name, buf, sizeof buf);
    return std::string(buf, n);
  }
};

TEST_F(PasswordStoreTest, TakesTheFieldsTextUpToItsZeroItsWidthOrFortyCharacters) {
  char field[40];
  std::memset(field, 'a', sizeof field);  // full: no zero byte
  ps::Set("full", field, sizeof field);
  EXPECT_EQ(Copy("full"), std::string(40, 'a'));
  ps::Set("cut", "abcdef", 3);
  EXPECT_EQ(Copy("cut"), "abc");
  ps::Set("zero", "ab\0cd", 5);
  EXPECT_EQ(Copy("zero"), "ab");
  const std::string longer(60, 'b');
  ps::Set("long", longer.c_str(), longer.size());
  EXPECT_EQ(Copy("long"), std::string(40, 'b'));
  ps::Set("blanks", "  pw  ", 6);  // kept as it stands
  EXPECT_EQ(Copy("blanks"), "  pw  ");
  EXPECT_EQ(ps::FirstChar("blanks"), ' ');
  EXPECT_EQ(ps::FirstChar("none"), '\0');
}

TEST_F(PasswordStoreTest, AnEmptyTextRemovesTheName) {
  Put("a", "secret1");
  ps::Set("a", "", 40);
  EXPECT_FALSE(ps::Has("a"));
  EXPECT_EQ(ps::Address("a"), nullptr);
  EXPECT_EQ(ps::Count(), 0);
  ps::Set("b", nullptr, 40);
  EXPECT_EQ(ps::Count(), 0);
}

TEST_F(PasswordStoreTest, EqualPasswordsAreHeldOnceWhateverNamesThem) {
  Put(ps::kLogIn, "secret1");
  Put(ps::kUser, "secret1");
  Put(ps::AccountName("demo01"), "secret1");
  Put("other", "secret2");
  EXPECT_EQ(ps::Count(), 2);
  EXPECT_TRUE(ps::Same(ps::kLogIn, ps::AccountName("demo01")));
  EXPECT_FALSE(ps::Same(ps::kLogIn, "other"));
  EXPECT_FALSE(ps::Same(ps::kLogIn, "missing"));
  EXPECT_EQ(ps::Address(ps::kLogIn), ps::Address(ps::kUser));
  // One name changing takes it alone to a password of its own.
  Put(ps::kUser, "secret3");
  EXPECT_EQ(ps::Count(), 3);
  EXPECT_EQ(Copy(ps::kLogIn), "secret1");
  EXPECT_EQ(Copy(ps::kUser), "secret3");
  // And back: the copy of its own goes.
  Put(ps::kUser, "secret2");
  EXPECT_EQ(ps::Count(), 2);
  EXPECT_TRUE(ps::Same(ps::kUser, "other"));
}

TEST_F(PasswordStoreTest, AChangedPasswordOfOneNameStaysWhereItWasAndAGivenUpOneIsWiped) {
  Put("a", "first-password");
  const char* at = ps::Address("a");
  ASSERT_NE(at, nullptr);
  Put("a", "second");
  EXPECT_EQ(ps::Address("a"), at);
  EXPECT_STREQ(at, "second");
  EXPECT_EQ(std::string(at, 15), std::string("second\0\0\0\0\0\0\0\0\0",
                                             15));  // nothing of the old left
  ps::Remove("a");
  EXPECT_EQ(std::string(at, 41), std::string(41, '\0'));
}

TEST_F(PasswordStoreTest, MatchesComparesExactlyOrWithoutBlanksAndNeverMatchesNothing) {
  Put("a", "pass word");
  Put("padded", " pw ");
  struct {
    const char* name;
    const char* text;
    size_t width;
    bool trim, match;
  } cases[] = {
      {"a", "pass word", 40, false, true},
      {"a", "pass word\0junk", 14, false, true},  // the field ends at its zero
      {"a", "pass wor", 40, false, false},
      {"a", "pass word!", 40, false, false},
      {"a", "PASS WORD", 40, false, false},
      {"a", "pass word", 4, false, false},
      {"a", "  pass word\t", 40, false, false},
      {"a", "  pass word\t", 40, true, true},
      {"padded", "pw", 40, false, false},
      {"padded", "pw", 40, true, true},
      {"padded", " pw ", 40, false, true},
      {"a", "", 40, false, false},
      {"a", "   ", 40, true, false},
      {"a", nullptr, 40, false, false},
      {"missing", "pass word", 40, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ps::Matches(c.name, c.text, c.width, c.trim), c.match)
        << c.name << " [" << (c.text ? c.text : "null") << "] trim " << c.trim;
  Put("blank", "   ");
  EXPECT_FALSE(ps::Matches("blank", "   ", 40, true));
  EXPECT_FALSE(ps::Has("blank"));  // only blanks: no password
  EXPECT_TRUE(ps::Has("padded"));
}

TEST_F(PasswordStoreTest, ShareGivesTheOtherNamesPasswordOrRemoves) {
  Put("session", "old");
  Put(ps::kUser, "pw1");
  ps::Share("session", ps::kUser);
  EXPECT_EQ(Copy("session"), "pw1");
  EXPECT_EQ(ps::Count(), 1);  // "old" had no other name
  ps::Remove(ps::kUser);
  EXPECT_EQ(Copy("session"),
            "pw1");  // the shared copy stays while a name has it
  ps::Share("session", "missing");
  EXPECT_FALSE(ps::Has("session"));
  EXPECT_EQ(ps::Count(), 0);
}

TEST_F(PasswordStoreTest, CopyToCutsToTheBufferAndEmptiesItWhenThereIsNone) {
  Put("a", "abcdef");
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ps::CopyTo("a", buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(ps::CopyTo("missing", buf, sizeof buf), 0u);
  EXPECT_EQ(buf[0], '\0');
  buf[0] = 'y';
  EXPECT_EQ(ps::CopyTo("a", buf, 0), 0u);
  EXPECT_EQ(buf[0], 'y');
}

TEST_F(PasswordStoreTest, ReadLendsThePasswordAndReadAllEveryPasswordOnce) {
  Put("a", "one");
  Put("b", "one");
  Put("c", "two");
  std::string lent;
  EXPECT_TRUE(ps::With("a", [&](const char* p, size_t n) { lent.assign(p, n); }));
  EXPECT_EQ(lent, "one");
  EXPECT_FALSE(ps::With("missing", [&](const char*, size_t) { ADD_FAILURE(); }));
  std::string all;
  int calls = 0;
  ps::WithAll([&](const std::string_view* p, size_t n) {
    ++calls;
    for (size_t i = 0; i < n; ++i) all += std::string(p[i]) + ";";
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(all == "one;two;" || all == "two;one;") << all;
}

TEST_F(PasswordStoreTest, RemovesTheNamesOfAPrefix) {
  Put(ps::AccountName("a1"), "x1");
  Put(ps::AccountName("a2"), "x2");
  Put(ps::kLogIn, "x1");
  ps::RemoveNamesStartingWith("account ");
  EXPECT_FALSE(ps::Has(ps::AccountName("a1")));
  EXPECT_FALSE(ps::Has(ps::AccountName("a2")));
  EXPECT_TRUE(ps::Has(ps::kLogIn));
  EXPECT_EQ(ps::Count(), 1);
}

TEST_F(PasswordStoreTest, AccountNamesAreTheTrimmedNumber) {
  EXPECT_EQ(ps::AccountName(" demo01 "), "account demo01");
  EXPECT_EQ(ps::AccountName("demo01\0zz", 9), "account demo01");
  EXPECT_EQ(ps::AccountName("123456789012345678", 15), "account 123456789012345");
  EXPECT_EQ(ps::AccountName("   "), "");
  EXPECT_EQ(ps::AccountName(nullptr), "");
}

TEST_F(PasswordStoreTest, ManyPasswordsEachKeepTheirOwn) {
  for (int i = 0; i < 200; ++i) {
    CString name, text;
    name.Format("n%d", i);
    text.Format("pw%d", i);
    ps::Set(name, text, static_cast<size_t>(text.GetLength()));
  }
  EXPECT_EQ(ps::Count(), 200);
  EXPECT_EQ(Copy("n0"), "pw0");
  EXPECT_EQ(Copy("n199"), "pw199");
}

// The flags of the mapping that holds p ("VmFlags:" of smaps).
std::string MappingFlags(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(p);
  bool inside = false;
  std::string line;
  while (std::getline(smaps, line)) {
    uintptr_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
      inside = begin <= at && at < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return std::string();
}

TEST_F(PasswordStoreTest, PasswordsLieInMemoryLeftOutOfCoreFiles) {
  Put("a", "pw");
  const std::string flags = MappingFlags(ps::Address("a"));
  EXPECT_NE(flags.find(" dd"), std::string::npos) << flags;
}

}  // namespace
