// Settings files through CProfile.
#include <filesystem>

#include "basekit/profilebounds.h"
#include "kittest.h"

namespace kittest {
namespace {

class ProfileTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    std::filesystem::create_directories(temp_ + "/SysFiles/User");  // writes make files, not folders
  }
};

constexpr const char* kFile = ".\\SysFiles\\User\\test.ini";

TEST_F(ProfileTest, NumbersAreTheLeadingDigitsOfTheValue) {
  WriteFile("SysFiles/User/test.ini",
            "[NUM]\r\nmixed=12ab\r\nletters=abc\r\nnegative=-42\r\nplus=+7\r\nblank= 15\r\nhuge=99999999999\r\n");
  CProfile profile(kFile, "NUM");
  struct {
    const char* key;
    LONG asLong;
    int asInt;
  } cases[] = {
      {"mixed", 12, 12}, {"letters", 0, 0}, {"negative", -42, -42}, {"plus", 7, 7},
      {"blank", 15, 15}, {"huge", 2147483647, -1},  // the long read saturates
      {"missing", -7, -7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profile.GetProfileLong(c.key, -7), c.asLong) << c.key;
    if (c.asInt != -1) {
      EXPECT_EQ(profile.GetProfileIntA(c.key, -7), c.asInt) << c.key;
    }
  }
}

TEST_F(ProfileTest, BoundsTakeWholeNumbersInRangeAndMissingKeys) {
  WriteFile("SysFiles/User/test.ini",
            "[NUM]\r\nlow=0\r\nhigh=8\r\nblanks= 3 \r\nsign=+2\r\nbelow=-1\r\nabove=9\r\nmixed=4x\r\n"
            "letters=abc\r\nempty=\r\nhuge=99999999999\r\nmax=2147483647\r\n");
  struct {
    const char* key;
    BOOL in;
  } const cases[] = {
      {"low", TRUE},    {"high", TRUE},     {"blanks", TRUE},  {"sign", TRUE},  {"missing", TRUE},
      {"below", FALSE}, {"above", FALSE},   {"mixed", FALSE},  {"letters", FALSE},
      {"empty", FALSE}, {"huge", FALSE},    {"max", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileIntInBounds(kFile, "NUM", c.key, 0, 8), c.in) << c.key;
  EXPECT_TRUE(ProfileIntInBounds(kFile, "NUM", "max", 0, 2147483647));
  EXPECT_TRUE(ProfileIntInBounds(kFile, "other", "low", 5, 6)) << "a missing section is a missing key";
}

TEST_F(ProfileTest, LongValuesReadBackAsTheirFirst259Characters) {
  const std::string value(300, 'x');
  CProfile profile(kFile, "TEXT");
  ASSERT_TRUE(profile.WriteProfileStringA("long", value.c_str()));
  CString read = profile.GetProfileStringA("long", "");
  EXPECT_EQ(read.GetLength(), 259);
  EXPECT_EQ(std::string(read.GetString()), value.substr(0, 259));
  EXPECT_STREQ(profile.GetProfileStringA("missing", "fallback"), "fallback");
}

TEST_F(ProfileTest, ObjectsOnOneFileSeeEachOthersWritesAtOnce) {
  CProfile writer(kFile, "SHARED");
  CProfile reader(".\\sysfiles\\USER\\TEST.INI", "shared");  // the same file and section
  ASSERT_TRUE(writer.WriteProfileInt("count", 5));
  EXPECT_EQ(reader.GetProfileIntA("count", 0), 5);
  ASSERT_TRUE(writer.WriteProfileLong("offset", -123456));
  EXPECT_EQ(reader.GetProfileLong("offset", 0), -123456);
  EXPECT_STREQ(reader.GetProfileStringA("offset", ""), "-123456");
  ASSERT_TRUE(writer.WriteProfileStringA("name", "黄金"));
  EXPECT_STREQ(reader.GetProfileStringA("name", ""), "黄金");

  ASSERT_TRUE(writer.WriteProfileStringA("name", nullptr));  // deletes the key
  EXPECT_STREQ(reader.GetProfileStringA("name", "gone"), "gone");
  ASSERT_TRUE(writer.WriteProfileStringA(nullptr, nullptr));  // deletes the section
  EXPECT_EQ(reader.GetProfileIntA("count", -1), -1);
  EXPECT_TRUE(Exists("SysFiles/User/test.ini"));
}

TEST_F(ProfileTest, FileAndSectionCanBeReplaced) {
  WriteFile("a.ini", "[S1]\r\nk=1\r\n[S2]\r\nk=2\r\n");
  WriteFile("b.ini", "[S1]\r\nk=3\r\n");
  CProfile profile("a.ini", "S1");
  EXPECT_STREQ(profile.SetSectionName("S2"), "S2");
  EXPECT_EQ(profile.GetProfileIntA("k", 0), 2);
  EXPECT_STREQ(profile.SetProfileName("b.ini"), "a.ini");
  profile.SetSectionName("S1");
  EXPECT_EQ(profile.GetProfileIntA("k", 0), 3);
}

}  // namespace
}  // namespace kittest
