// Usermenulist.ini: the factory copy decides a missing user key, popups always show, and a
// save writes popups and screens to their own sections in one replacement of the file.
#include <gtest/gtest.h>

#include "bars/settings/pages/user_menu_list.h"
#include "basekit/profilewriter.h"
#include "support/app_fixture.h"

namespace user_menu_list_test {

TEST(UserMenuListFile, ShownFollowsTheUserCopyWithTheFactoryDefault) {
  termtest::TempProgramFolder folder;
  folder.Write("SysFiles/Default/Usermenulist.ini", "[Screen]\r\n1101=0\r\n1102=0\r\n1103=1\r\n1104=-2\r\n");
  folder.Write("SysFiles/User/Usermenulist.ini", "[Screen]\r\n1102=1\r\n1103=0\r\n1105=7\r\n1106=x\r\n");
  struct Case {
    char kind;
    const char* number;
    int shown;
    const char* rule;
  } const cases[] = {
      {'N', "1199", 1, "absent from both files: shown"},
      {'N', "1101", 0, "0 in the factory copy, no user key: hidden"},
      {'N', "1104", 0, "a negative factory value hides too"},
      {'N', "1102", 1, "1 in the user copy wins over a factory 0"},
      {'N', "1103", 0, "0 in the user copy wins over a factory 1"},
      {'W', "1105", 1, "any positive value shows"},
      {'N', "1106", 0, "a value that is no number reads as 0"},
      {'N', "1101  ", 0, "the number is trimmed on the right"},
      {'P', "1101", 1, "a popup is always shown"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUserMenuEntryShown(c.kind, "name", c.number), c.shown) << c.rule;
  // The record's fields are fixed-width, not terminated: only four characters count.
  EXPECT_EQ(IsUserMenuEntryShown('N', "name", "11019999"), 0);
  EXPECT_TRUE(GetDefaultUserMenuEntry("Screen", "1103"));
  EXPECT_FALSE(GetDefaultUserMenuEntry("Screen", "1102"));
  EXPECT_TRUE(GetDefaultUserMenuEntry("Popup", "anything"));
}

TEST(UserMenuListFile, SaveWritesPopupsAndScreensToTheirSections) {
  termtest::TempProgramFolder folder;
  folder.Write("SysFiles/User/Usermenulist.ini", "; kept\r\n[Screen]\r\n1101=1\r\n");
  CProfileWriter writer(UserMenuListPath(FALSE));
  char name[40];
  memset(name, ' ', sizeof name);
  memcpy(name, "Quotes", 6);
  WriteUserMenuEntry(writer, 'P', name, "    ", 1);
  WriteUserMenuEntry(writer, 'N', "x", "1101", 0);
  WriteUserMenuEntry(writer, 'W', "x", "1102  ", 2);  // only exactly 1 writes 1
  WriteUserMenuEntry(writer, 'P', "a=b", "", 1);       // a key the file cannot hold
  WriteUserMenuEntry(writer, 'N', "x", "    ", 1);     // no number
  ASSERT_TRUE(writer.Save());
  EXPECT_EQ(folder.Read("SysFiles/User/Usermenulist.ini"),
            "; kept\r\n[Screen]\r\n1101=0\r\n1102=0\r\n[Popup]\r\nQuotes=1\r\n");
  EXPECT_EQ(IsUserMenuEntryShown('N', "x", "1101"), 0);
}

}  // namespace user_menu_list_test
