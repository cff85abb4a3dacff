// Short screen names: cutting, renaming, lookup keys, and the default file.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "navtest.h"

namespace navtest {
namespace {

class ShortNameTest : public NavTest {
 protected:
  std::string Name(CShortScreenName& names, int screen) {
    const CString s = names.GetShortName(screen);
    return std::string(s.GetString(), s.GetLength());
  }
};

TEST_F(ShortNameTest, NamesAreCutToEightBytesWithoutSplittingACharacter) {
  LoadMenu({Rec('N', "1001", "综合行情表与期权"), Rec('N', "1002", "Quote")});
  WriteFile("SysFiles/default/ShortName.ini", "[ShortName]\r\nShortName_Count=0\r\n");
  WriteFile("SysFiles/user/ShortName.ini",
            "[ShortName]\r\nShortName_Count=3\r\n0000=0012|ABCDEFGHIJ\r\n0001=0013|ABC期权综合\r\n"
            "0002=0014|期权综合行情\r\n");
  CShortScreenName names;
  names.InitData();
  struct Case {
    int screen;
    const char* shown;
  } const cases[] = {
      {12, "ABCDEFGH"},  // ten single-byte characters: 8 bytes
      {13, "ABC期权"},   // the ninth byte would be a trail byte: 7 bytes
      {14, "期权综合"},  // four double-byte characters fill 8 bytes
      {1001, "综合行情"},  // from the menu name
      {1002, "Quote"},
      {1003, ""},  // no entry and no menu record
  };
  for (const Case& c : cases) EXPECT_EQ(Name(names, c.screen), c.shown) << c.screen;
}

// Screen 12 is looked up under "0012": numbers of 5 or more digits never match a pair.
TEST_F(ShortNameTest, ScreensAreLookedUpByTheirFourDigitNumber) {
  LoadMenu({Rec('N', "1001", "Menu name")});
  WriteFile("SysFiles/default/ShortName.ini",
            "[ShortName]\r\nShortName_Count=3\r\n0000=0012|Twelve\r\n0001=abc|Skipped\r\n0002=123456|Dialog\r\n");
  WriteFile("SysFiles/user/ShortName.ini",
            "[ShortName]\r\nShortName_Count=3\r\n0000=1001|Mine\r\n0001=x|Stop\r\n0002=0012|Unread\r\n");
  CShortScreenName names;
  names.InitData();
  EXPECT_EQ(names.GetDefaultCount(), 2) << "a default entry without a number is skipped";
  EXPECT_EQ(names.GetUserCount(), 1) << "a user entry without a number ends the table";
  struct Case {
    int screen;
    const char* shown;
    const char* def;
  } const cases[] = {
      {12, "Twelve", "Twelve"}, {1001, "Mine", "Menu nam"}, {1234, "Dialog", "Dialog"}, {123456, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(names, c.screen), c.shown) << c.screen;
    const CString def = names.GetShortNameDef(c.screen);
    EXPECT_EQ(std::string(def.GetString(), def.GetLength()), c.def) << c.screen;
  }
}

TEST_F(ShortNameTest, RenamingKeepsTheNameUncutAndShowsItCut) {
  LoadMenu({Rec('N', "0012", "Quotes"), Rec('N', "0013", "Orders")});
  WriteFile("SysFiles/default/ShortName.ini", "[ShortName]\r\nShortName_Count=0\r\n");
  WriteFile("SysFiles/user/ShortName.ini", "; mine\r\n[ShortName]\r\nShortName_Count=1\r\n0000=0012|Old\r\n[Other]\r\nk=v\r\n");
  CShortScreenName names;
  names.InitData();
  names.ChangeShortName(12, "ABCDEFGHIJKL");  // has a user entry: stored uncut
  names.ChangeShortName(13, "MNOPQRSTUVWX");  // a new entry: stored cut
  EXPECT_EQ(Name(names, 12), "ABCDEFGH");
  EXPECT_EQ(Name(names, 13), "MNOPQRST");
  ASSERT_TRUE(names.SaveUserShortTable());
  EXPECT_EQ(ReadFile("SysFiles/user/ShortName.ini"),
            "; mine\r\n[ShortName]\r\nShortName_Count=2\r\n0000=0012|ABCDEFGHIJKL\r\n0001=0013|MNOPQRST\r\n"
            "[Other]\r\nk=v\r\n");
  CShortScreenName again;
  again.InitData();
  EXPECT_EQ(Name(again, 12), "ABCDEFGH");
}

TEST_F(ShortNameTest, AMissingDefaultFileIsGeneratedFromTheMenu) {
  LoadMenu({Rec('P', "", "行情"), Rec('N', "1101", "自选合约查看"), Rec('S', "", ""), Rec('W', "1102", "综合自选"),
            Rec('X', "", ""), Rec('#', "9999", "Hidden"), Rec('N', "220312", "转账", 'D'), Rec('E', "", "Heading")});
  CShortScreenName names;
  names.InitData();
  EXPECT_EQ(ReadFile("SysFiles/default/ShortName.ini"),
            "[ShortName]\r\nShortName_Count=4\r\n0000=1101|自选合约查看\r\n0001=1102|综合自选\r\n0002=220312|转账\r\n"
            "0003=|Heading\r\n");
  EXPECT_EQ(names.GetDefaultCount(), 4);
  EXPECT_EQ(Name(names, 1101), "自选合约");
  EXPECT_EQ(Name(names, 2203), "转账");

  // Once there, the file is read, not written again.
  WriteFile("SysFiles/default/ShortName.ini", "[ShortName]\r\nShortName_Count=1\r\n0000=1101|Kept\r\n");
  names.ResetNameTable();
  EXPECT_EQ(Name(names, 1101), "Kept");
  EXPECT_EQ(ReadFile("SysFiles/default/ShortName.ini"), "[ShortName]\r\nShortName_Count=1\r\n0000=1101|Kept\r\n");
}

// Asked before any menu exists (the main frame starts before the log-in), the generation
// writes nothing, so that it runs again once there is a menu.
TEST_F(ShortNameTest, WithoutAMenuNoDefaultFileIsWritten) {
  CShortScreenName names;
  names.InitData();
  EXPECT_EQ(names.GetDefaultCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/SysFiles/default/ShortName.ini"));
  LoadMenu({Rec('N', "1101", "Quotes")});
  names.ResetNameTable();
  EXPECT_EQ(names.GetDefaultCount(), 1);
  EXPECT_EQ(ReadFile("SysFiles/default/ShortName.ini"), "[ShortName]\r\nShortName_Count=1\r\n0000=1101|Quotes\r\n");
}

TEST_F(ShortNameTest, ADefaultFileWithCountZeroGivesTheMenuNames) {
  LoadMenu({Rec('N', "1101", "自选合约查看")});
  WriteFile("SysFiles/default/ShortName.ini", "[ShortName]\r\nShortName_Count=0\r\n0000=1101|Unread\r\n");
  CShortScreenName names;
  names.InitData();
  EXPECT_EQ(names.GetDefaultCount(), 0);
  EXPECT_EQ(Name(names, 1101), "自选合约");
  EXPECT_EQ(ReadFile("SysFiles/default/ShortName.ini"), "[ShortName]\r\nShortName_Count=0\r\n0000=1101|Unread\r\n");
}

// The count names how far to read; the file's keys bound it, so that a count of two
// thousand million reads the three entries there and returns at once.
TEST_F(ShortNameTest, TheCountIsBoundedByTheKeysOfTheFile) {
  LoadMenu({Rec('N', "1101", "Menu")});
  struct Case {
    const char* count;
    int defaults, users;
  } const cases[] = {
      {"0", 0, 0}, {"-5", 0, 0}, {"2", 2, 2}, {"3", 3, 2}, {"2000000000", 3, 2}, {"2147483647", 3, 2},
  };
  for (const Case& c : cases) {
    const std::string count = std::string("ShortName_Count=") + c.count + "\r\n";
    // The default table skips an entry without a number, the user's stops at it.
    WriteFile("SysFiles/default/ShortName.ini",
              "[ShortName]\r\n" + count + "0000=0012|A\r\n0001=0013|B\r\n0002=0014|C\r\n");
    WriteFile("SysFiles/user/ShortName.ini",
              "[ShortName]\r\n" + count + "0000=0012|X\r\n0001=0013|Y\r\n0002=|\r\n0003=0015|Z\r\n");
    CShortScreenName names;
    names.InitData();
    EXPECT_EQ(names.GetDefaultCount(), c.defaults) << c.count;
    EXPECT_EQ(names.GetUserCount(), c.users) << c.count;
  }
}

// A far key does not stretch the bound: no more entries are read than there are screens.
TEST_F(ShortNameTest, AFarKeyReadsAtMostOneEntryPerScreen) {
  LoadMenu({Rec('N', "1101", "Menu")});
  WriteFile("SysFiles/default/ShortName.ini",
            "[ShortName]\r\nShortName_Count=2147483647\r\n0000=0012|A\r\n999999999=0013|Far\r\n");
  WriteFile("SysFiles/user/ShortName.ini", "[ShortName]\r\nShortName_Count=0\r\n");
  CShortScreenName names;
  names.InitData();
  EXPECT_EQ(names.GetDefaultCount(), 1);
  EXPECT_EQ(names.GetShortName(12), "A");
}

// The delivered default file is what the generation makes of the delivered menu.
TEST_F(ShortNameTest, TheDeliveredDefaultsFollowTheDeliveredMenu) {
  const std::string delivered = [&] {
    std::ifstream in(dist_ + "/SysFiles/Default/ShortName.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_FALSE(delivered.empty()) << "menubuild writes SysFiles/Default/ShortName.ini";
  std::ifstream table(dist_ + "/Table/menu_china.tbl", std::ios::binary);
  WriteFile("Table/menu.tbl", std::string(std::istreambuf_iterator<char>(table), {}));
  CMainMenuMan::ResetMainMenuOnMemory();
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  CShortScreenName names;
  names.InitData();
  EXPECT_EQ(ReadFile("SysFiles/default/ShortName.ini"), delivered);
}

}  // namespace
}  // namespace navtest
