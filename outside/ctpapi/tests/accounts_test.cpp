// Demo accounts from the settings file: secrets only as hashes, clear errors for bad
// entries, password changes written back atomically.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cx_accounts.h"

namespace ctpsim {
namespace {

// Checks an account book from three sides: what it reads and refuses in a settings text, how a
// secret is matched against its salted hash, and how a changed password reaches the file. The
// parsing cases work on short texts in memory, the first one on the demo settings. The last case
// goes the whole way round: it writes a text with fresh hashes into a temporary folder, loads it,
// changes secrets through the book and loads it again. That way both the live book and the disk
// are compared. The book gets its path to write to before the first change.
TEST(Accounts, TheDeliveredDemoFileLoads) {
  AccountBook book = AccountBook::Load(std::string(INSTALL_DIR) + "/demo/ctpapi/accounts.ini");
  const UserConfig* u = book.User("9999", "demo01");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->investor, "demo01");
  // With position 0, rfind can match only at the very start, so 0 means the hash begins with $6$,
  // the crypt prefix of SHA-512.
  EXPECT_EQ(u->passwordHash.rfind("$6$", 0), 0u);
  EXPECT_FALSE(u->banks.empty());
  // Carried from yesterday: copper and sugar, and the cu2702 future with two of its options
  // for the option position book.
  std::vector<std::string> held;
  // Each position becomes one string, so the order in the file counts too: direction '2' with
  // volume 2 of cu2701 gives "cu2701:long:2", and a direction other than '2' reads as short.
  for (const InitialPosition& p : u->positions)
    held.push_back(p.instrument + ":" + (p.direction == '2' ? "long" : "short") + ":" + std::to_string(p.volume));
  EXPECT_EQ(held, (std::vector<std::string>{"cu2701:long:2", "SR703:short:5", "cu2702:long:1", "cu2702C78000:long:2",
                                            "cu2702P76000:short:3"}));
  EXPECT_FALSE(book.User("9999", "demo02")->authCodeHash.empty());
  EXPECT_EQ(book.User("9999", "weak03")->passwordState, 131);
  EXPECT_FALSE(book.User("9999", "locked04")->enabled);
  ASSERT_NE(book.Broker("9999"), nullptr);
  EXPECT_EQ(book.Broker("9999")->banks.size(), 2u);
  // User ids are matched with their case, and an unknown one gives null.
  EXPECT_EQ(book.User("9999", "DEMO01"), nullptr);
}

TEST(Accounts, BadEntriesNameFileAndLine) {
  const std::string hash = "$6$salt$abcdefgh";
  struct Case {
    std::string text;
    const char* where;
  } cases[] = {
      {"[user 9999 a]\npassword=secret\n", "f:2: password must be a crypt(3) hash"},
      {"[user 9999 a]\npassword=" + hash + "\nauth_code=plain\n", "f:3: auth_code must be"},
      {"[user 9999]\n", "f:1: section must be"},
      {"[user 9999 a\n", "f:1: section without"},
      {"password=" + hash + "\n", "f:1: key outside a section"},
      {"[user 9999 a]\npassword=" + hash + "\nbalance=-1\n", "f:3: balance"},
      {"[user 9999 a]\npassword=" + hash + "\nposition=cu2701:up:1:1\n", "f:3: position"},
      {"[user 9999 a]\npassword=" + hash + "\nbank=1:0000:acct\n", "f:3: bank"},
      {"[user 9999 a]\npassword=" + hash + "\ncolour=red\n", "f:3: unknown key"},
      {"[user 9999 a]\npassword=" + hash + "\n[user 9999 a]\n", "f:3: user 9999/a given twice"},
      {"[user 9999 a]\nname=x\n", "user 9999/a has no password"},
      {"[user 9999 abcdefghijklmnop]\n", "f:1: user id"},
      {"[broker 9999]\nbank=1234:0:x\n", "f:2: bank must be"},
  };
  for (const Case& c : cases) {
    try {
      AccountBook::Parse(c.text, "f");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const AccountsError& e) {
      // The expected text need only occur somewhere in the message. "f" is the name handed to
      // Parse, and lines count from 1.
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

TEST(Accounts, SecretsAreCheckedAgainstTheirHash) {
  std::string hash = HashSecret("open sesame");
  ASSERT_EQ(hash.rfind("$6$", 0), 0u);
  EXPECT_NE(HashSecret("open sesame"), hash);  // a fresh salt each time
  EXPECT_TRUE(VerifySecret(hash, "open sesame"));
  EXPECT_FALSE(VerifySecret(hash, "open sesamE"));
  EXPECT_FALSE(VerifySecret(hash, ""));
  EXPECT_FALSE(VerifySecret("", ""));
  // A damaged hash gives false rather than an exception.
  EXPECT_FALSE(VerifySecret("$6$broken", "open sesame"));
}

class PersistedAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so this has to be a writable array. Each test gets a
    // folder of its own.
    char tmpl[] = "/tmp/ctpaccountsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/accounts.ini";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    // rmdir removes only an empty folder, so the file has to go first.
    rmdir(dir_.c_str());
  }
  std::string Read() {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_, path_;
};

TEST_F(PersistedAccounts, PasswordChangesReplaceOnlyTheirLine) {
  const std::string text = "; comment stays\n[user 9999 a]\npassword=" + HashSecret("old-one") +
                           "\nbalance=5\n\n[user 9999 b]\npassword=" + HashSecret("bee") + "\n";
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(path_) << text;
  AccountBook book = AccountBook::Load(path_);
  book.SetPersistPath(path_);
  ASSERT_TRUE(book.SetSecret("9999", "a", "password", "new-one"));
  // User a has no fund_password line in the text, so this change has to add one, where the
  // password change replaces one.
  ASSERT_TRUE(book.SetSecret("9999", "a", "fund_password", "fund-new"));
  EXPECT_TRUE(VerifySecret(book.User("9999", "a")->passwordHash, "new-one"));
  // A second book knows only what is on disk; it also shows that user b kept the old hash.
  AccountBook again = AccountBook::Load(path_);
  EXPECT_TRUE(VerifySecret(again.User("9999", "a")->passwordHash, "new-one"));
  EXPECT_TRUE(VerifySecret(again.User("9999", "a")->fundPasswordHash, "fund-new"));
  EXPECT_TRUE(VerifySecret(again.User("9999", "b")->passwordHash, "bee"));
  std::string written = Read();
  EXPECT_EQ(written.rfind("; comment stays\n", 0), 0u);
  EXPECT_EQ(written.find("new-one"), std::string::npos);  // only the hash is written
  EXPECT_NE(written.find("balance=5"), std::string::npos);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(access((path_ + ".tmp" + std::to_string(getpid())).c_str(), F_OK), -1);
  EXPECT_FALSE(book.SetSecret("9999", "nobody", "password", "x"));
}

}  // namespace
}  // namespace ctpsim
