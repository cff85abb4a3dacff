// The menu tables: user levels, visibility, the files of the main and total menus, the
// lookups, and the user-built screens.
#include <filesystem>

#include "menutest.h"
#include "platform/msxml.h"

namespace {

using menutest::MenuTest;
using menutest::Rec;
using menutest::Trim;

constexpr int kMain = 0, kUser = 1, kMakeUser = 2, kServer = 3, kScript = 4, kNewRecommend = 5;

std::vector<MAINMENU> MainTable() { return menutest::Table(CMainMenuMan::GetMainMenuInfo(), kMain); }

// ---- Levels and visibility ------------------------------------------------------------------

TEST_F(MenuTest, LevelCodesSelectOneBitAndTheRestIsTheUserId) {
  // Each known code is a letter group and a digit that set a single bit: S1 to S5 take bits 0 to
  // 4, C1 to C6 bits 5 to 10, and D1 bit 11. C3 is thus 0x080, used in many tests below. Wrong
  // case, a digit out of range or a lone letter give mask 0.
  const struct {
    const char* code;
    int mask;
  } cases[] = {{"S1", 0x001}, {"S2", 0x002}, {"S3", 0x004}, {"S4", 0x008}, {"S5", 0x010}, {"C1", 0x020},
               {"C2", 0x040}, {"C3", 0x080}, {"C4", 0x100}, {"C5", 0x200}, {"C6", 0x400}, {"D1", 0x800},
               {"Z9", 0},     {"s1", 0},     {"S6", 0},     {"C", 0},      {"", 0}};
  for (const auto& c : cases) {
    CMainMenuMan::ConvUserLevel(c.code);
    EXPECT_EQ(CMainMenuMan::GetUserLevel(), c.mask) << c.code;
  }
  CMainMenuMan::ConvUserLevel("C3brevanto      ");
  EXPECT_EQ(CMainMenuMan::GetUserLevel(), 0x080);
  EXPECT_STREQ(CMainMenuMan::GetUserId(), "brevanto");
  // The user id is cut to 15 bytes: of the 20 letters given, a to o remain. The blanks after the
  // id in the log-in before are removed.
  CMainMenuMan::ConvUserLevel("S1abcdefghijklmnopqrst");
  EXPECT_STREQ(CMainMenuMan::GetUserId(), "abcdefghijklmno");
  // Fifteen bytes hold seven Chinese characters and never half of the eighth.
  CMainMenuMan::ConvUserLevel("S1交易员交易员交易员");
  EXPECT_STREQ(CMainMenuMan::GetUserId(), "交易员交易员交");
  // The last call wins, an unknown code included.
  CMainMenuMan::ConvUserLevel("XXtrader");
  EXPECT_EQ(CMainMenuMan::GetUserLevel(), 0);
  EXPECT_STREQ(CMainMenuMan::GetUserId(), "trader");
  CMainMenuMan::ConvUserLevel(nullptr);
  EXPECT_EQ(CMainMenuMan::GetUserLevel(), 0);
  EXPECT_STREQ(CMainMenuMan::GetUserId(), "");
}

TEST_F(MenuTest, TheLevelCheckSharesABitOfTheHexadecimalMask) {
  CMainMenuMan::ConvUserLevel("C3");
  // C3 gives bit 0x080, and an entry passes when its three-character mask, read as hexadecimal,
  // contains that bit. 0FF does; 100, 07f and 800 do not. Letter case and a leading blank do not
  // matter, and a mask that is blank or no number counts as 0.
  const struct {
    const char* level;
    int allowed;
  } cases[] = {{"0FF", 1}, {"100", 0}, {" ff", 1}, {" 80", 1}, {"fff", 1}, {"FFF", 1},
               {"07f", 0}, {"   ", 0}, {"zz1", 0}, {"800", 0}};
  for (const auto& c : cases) {
    MAINMENU menu = Rec('N', "0101").Level(c.level);
    EXPECT_EQ(CMainMenuMan::CheckUserLevel(&menu), c.allowed) << c.level;
  }
  EXPECT_EQ(CMainMenuMan::CheckUserLevel(nullptr), 0);
  CMainMenuMan::ConvUserLevel("Q7");  // mask 0: nothing level-gated
  MAINMENU all = Rec('N', "0101").Level("fff");
  EXPECT_EQ(CMainMenuMan::CheckUserLevel(&all), 0);
}

TEST_F(MenuTest, WithoutTheOptionUseAnOptionOnlyEntryFailsWhateverItsMask) {
  CMainMenuMan::ConvUserLevel("C3");
  // The third flag character makes an entry an option one and the fourth a futures one. Only the
  // entry with the third alone is refused after ConvUseOption('0'), even with the mask fff, which
  // passes for level C3.
  MAINMENU optionOnly = Rec('N', "0101").Level("fff").Flags("0010");
  MAINMENU both = Rec('N', "0102").Level("fff").Flags("0011");
  MAINMENU futures = Rec('N', "0103").Level("fff").Flags("0001");
  EXPECT_EQ(CMainMenuMan::CheckUserLevel(&optionOnly), 1);
  CMainMenuMan::ConvUseOption('0');
  EXPECT_EQ(CMainMenuMan::CheckUserLevel(&optionOnly), 0);
  EXPECT_EQ(CMainMenuMan::CheckUserLevel(&both), 1);
  EXPECT_EQ(CMainMenuMan::CheckUserLevel(&futures), 1);
  EXPECT_EQ(CMainMenuMan::IsViewMenu(&optionOnly), '1');
}

TEST_F(MenuTest, ViewClassesShowHideOrGreyEntries) {
  CMainMenuMan::ConvUserLevel("C3trader");
  const char* pass = "0ff";
  const char* fail = "100";
  // Expected answers are '0' for shown, '1' for hidden and '2' for greyed. Class 0 hides a screen
  // entry on a failed level but leaves pop-ups, separators and user-made entries alone. On a
  // failed level class 3 hides and class 4 greys, and class 3 does so for pop-ups too. Class 1
  // hides even with a passing level.
  const struct {
    char view;
    char kind;
    char division;
    const char* level;
    char expected;
  } cases[] = {
      {'0', 'N', 'N', pass, '0'}, {'0', 'N', 'N', fail, '1'}, {'0', 'W', 'D', fail, '1'},
      {'0', 'N', 'U', fail, '0'},  // user-made entries are not level-gated
      {'0', 'P', ' ', fail, '0'}, {'0', 'S', ' ', fail, '0'}, {'1', 'N', 'N', pass, '1'},
      {'2', 'N', 'N', fail, '2'}, {'3', 'N', 'N', pass, '0'}, {'3', 'N', 'N', fail, '1'},
      {'3', 'P', ' ', fail, '1'}, {'4', 'N', 'N', pass, '0'}, {'4', 'N', 'N', fail, '2'},
      {'9', 'N', 'N', pass, '1'},  // a reserved class, and trader is not the reserved account
  };
  for (const auto& c : cases) {
    MAINMENU menu = Rec(c.kind, "0101", "Entry").View(c.view).Division(c.division).Level(c.level);
    EXPECT_EQ(CMainMenuMan::IsViewMenu(&menu), c.expected)
        << "class " << c.view << " kind " << c.kind << " level " << c.level;
  }
  EXPECT_EQ(CMainMenuMan::IsViewMenu(nullptr), '1');
}

TEST_F(MenuTest, ReservedClassesAreShownToTheReservedAccountOfTheLogIn) {
  MAINMENU reserved = Rec('N', "9002", "Menu maker").View('9').Level("fff");
  MAINMENU reservedLevel = Rec('N', "9003", "Other").View('X').Level("001");
  // The lambda logs in anew and then judges the record. The log-in stays in the manager's shared
  // state, and the reserved id set further down lasts until it is set again, so the order of the
  // calls below matters.
  const auto view = [&](const char* level, MAINMENU& menu) {
    CMainMenuMan::ConvUserLevel(level);
    return CMainMenuMan::IsViewMenu(&menu);
  };
  // The default reserved id, letter case ignored, and only with a passing level.
  EXPECT_EQ(view("C3brevanto", reserved), '0');
  // The id matches, but mask 001 is the bit of S1 and not of C3; the same account at S1 sees the
  // entry in the next line.
  EXPECT_EQ(view("C3BREVANTO", reservedLevel), '1');
  EXPECT_EQ(view("S1BREVANTO", reservedLevel), '0');
  EXPECT_EQ(view("C3trader01", reserved), '1');
  // The log-in names another account: the built-in id grants nothing any more.
  CMainMenuMan::SetReservedUserId("ops7");
  EXPECT_EQ(view("C3OPS7", reserved), '0');
  EXPECT_EQ(view("C3brevanto", reserved), '1');
  // No reserved account: nobody, an empty user id included.
  CMainMenuMan::SetReservedUserId("");
  EXPECT_EQ(view("C3", reserved), '1');
  EXPECT_EQ(view("C3brevanto", reserved), '1');
  // Null restores the built-in id, unlike the empty text above, which leaves no reserved account.
  CMainMenuMan::SetReservedUserId(nullptr);
  EXPECT_STREQ(CMainMenuMan::GetReservedUserId(), "BREVANTO");
  EXPECT_EQ(view("C3", reserved), '1');  // an empty user id is no account
  EXPECT_EQ(view("C3Brevanto", reserved), '0');
}

// ---- The main menu --------------------------------------------------------------------------

TEST_F(MenuTest, AHiddenSubMenuHidesEverythingToItsMatchingEnd) {
  CMainMenuMan::ConvUserLevel("C3trader");
  // The nested pop-up at 5 has its own end at 7. Hiding must count depth, since stopping at the
  // first X would leave 8 to 10 visible although they belong to the outer block.
  const std::vector<MAINMENU> file = {
      Rec('P', "", "Shown"),                        // 0
      Rec('N', "0101", "Quotes"),                   // 1
      Rec('X'),                                     // 2
      Rec('P', "", "Hidden").View('3').Level("100"),  // 3: fails the level check
      Rec('N', "0201", "Inside"),                   // 4
      Rec('P', "", "Nested"),                       // 5
      Rec('N', "0202", "Deeper"),                   // 6
      Rec('X'),                                     // 7
      Rec('S'),                                     // 8
      Rec('N', "0203", "Last inside"),              // 9
      Rec('X'),                                     // 10: closes "Hidden"
      Rec('N', "0301", "After"),                    // 11
      Rec('P', "", "Also shown"),                   // 12
      Rec('N', "0302", "Orders"),                   // 13
      Rec('X'),                                     // 14
  };
  WriteMenuFile("Table/menu.tbl", file);
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  const std::vector<MAINMENU> table = MainTable();
  ASSERT_EQ(table.size(), file.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const bool inBlock = i >= 3 && i <= 10;
    EXPECT_EQ(table[i].viewMode, inBlock ? '1' : '0') << "record " << i;
    // Hidden records keep their place and title, so positions in the table still match those in
    // the file.
    EXPECT_EQ(std::memcmp(table[i].title, file[i].title, sizeof(file[i].title)), 0) << "record " << i;
  }
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("0202"), nullptr);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("0201"), nullptr);
  ASSERT_NE(CMainMenuMan::GetMenuRecordbyID("0301"), nullptr);
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0302"), title), "Orders");
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0101"), title), "Quotes");
}

TEST_F(MenuTest, TheMenuFileFollowsTheInstallationLanguage) {
  CMainMenuMan::ConvUserLevel("C1");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0101", "Quotes")});
  WriteMenuFile("Table/menu_china.tbl", {Rec('N', "0101", "行情")});
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0101"), title), "Quotes");
  SetLanguage("CHINA");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0101"), title), "行情");
}

TEST_F(MenuTest, AMenuFileWithoutWholeRecordsLoadsNothing) {
  CMainMenuMan::ConvUserLevel("C1");
  // The file is a 4-byte header and 92 bytes per record: 4 + 2 * 92 = 188.
  const std::string two = MenuFileBytes({Rec('N', "0101", "A"), Rec('N', "0102", "B")});  // 188 bytes
  // The record count is the file size divided by 92, header included, and rounded down. 183 bytes
  // count as one record and the 87 stray bytes are ignored; 184 count as two, but two need 188, so
  // the load fails. That is also why 92 bytes fail: one record is counted, but only 88 bytes
  // follow the header.
  const struct {
    const char* name;
    std::string bytes;
    size_t records;  // 0: the load fails
  } cases[] = {
      {"a header only", two.substr(0, 4), 0},
      {"91 bytes", two.substr(0, 91), 0},
      {"92 bytes: one record counted, 88 there", two.substr(0, 92), 0},
      {"one record", two.substr(0, 96), 1},
      {"one record and 87 stray bytes", two.substr(0, 96) + std::string(87, 'x'), 1},
      {"88 stray bytes make a second record that comes short", two.substr(0, 96) + std::string(88, 'x'), 0},
      {"two records", two, 2},
  };
  for (const auto& c : cases) {
    WriteFile("Table/menu.tbl", c.bytes);
    const int loaded = CMainMenuMan::SetMainMenuOnMemory();
    EXPECT_EQ(loaded, c.records > 0 ? 1 : 0) << c.name;
    // A failed load must leave the table empty, not with the records of the case before it.
    EXPECT_EQ(MainTable().size(), c.records) << c.name;
  }
  ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(temp_) / "Table/menu.tbl"));
  EXPECT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 0);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nMainCount, 0);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("0101"), nullptr);  // a lookup tries again and finds none
}

TEST_F(MenuTest, AUserMadeMenuOfThreeRecordsIsFramedToTwentyTwo) {
  CMainMenuMan::ConvUserLevel("C1");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0101", "Quotes")});
  // The first entry gets a division and view class of its own so that the loop below proves both
  // are overwritten, with 'U' and '0'.
  const std::vector<MAINMENU> made = {Rec('N', "0001", "我的界面").Division('X').View('3'),
                                      Rec('N', "0002", "Second"), Rec('N', "0003", "Third")};
  WriteMenuFile("Table/makeusermenu.tbl", made);
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  const std::vector<MAINMENU> table = menutest::Table(CMainMenuMan::GetMainMenuInfo(), kMakeUser);
  ASSERT_EQ(table.size(), 22u);
  for (const MAINMENU& m : table) {
    EXPECT_EQ(m.division, 'U');
    EXPECT_EQ(m.viewMode, '0');
  }
  EXPECT_EQ(table[0].kind, 'P');
  EXPECT_EQ(Trim(table[0].title, 40), "用户自定义界面");  // field 2 of string 63004
  // Four neighbouring one-character fields are read as one text starting at orderScreen, which
  // works only while they stay adjacent in MAINMENU.
  EXPECT_EQ(std::string(&table[0].orderScreen, 4), "1111");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Trim(table[1 + i].title, 40), Trim(made[i].title, 40));
  // Three made entries leave 17 of the 20 slots to fill. Placeholders count from 0001 by
  // themselves, not by slot: table[4] is 0001 like the entry at table[1]. The lookup at the end
  // still expects the made entry, which stands first.
  for (int i = 0; i < 17; ++i) {
    const MAINMENU& placeholder = table[4 + i];
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i + 1);
    EXPECT_EQ(placeholder.kind, 'N');
    EXPECT_EQ(Trim(placeholder.screenNo, 6), number);
    EXPECT_EQ(Trim(placeholder.title, 40), "");
    EXPECT_EQ(std::string(&placeholder.orderScreen, 4), "1111");
  }
  EXPECT_EQ(table[21].kind, 'X');
  // A made entry is found by its number although the file gave it another class.
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0001"), title), "我的界面");
}

TEST_F(MenuTest, TheUserMadeFileKeepsItsFrameOrGetsANewOne) {
  CMainMenuMan::ConvUserLevel("C1");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0101", "Quotes")});
  const auto made = [] { return menutest::Table(CMainMenuMan::GetMainMenuInfo(), kMakeUser); };

  // As the terminal writes it: P, 20 slots, X; read as it is.
  std::vector<MAINMENU> written = {Rec('P', "", "Mine").Division('U')};
  // The numbers run from 0011 to 0030, so finding 0011 in the first slot, where a placeholder
  // would have 0001, shows that the slots come from the file. View class 4 is written to show that
  // it is reset to '0'.
  for (int i = 1; i <= 20; ++i) written.push_back(Rec('N', ("00" + std::to_string(10 + i)).c_str(), "Slot").Division('U').View('4'));
  written.push_back(Rec('X').Division('U'));
  WriteMenuFile("Table/makeusermenu.tbl", written);
  EXPECT_EQ(CMainMenuMan::LoadMakeUserMenu(), 1);
  ASSERT_EQ(made().size(), 22u);
  EXPECT_EQ(Trim(made()[0].title, 40), "Mine");
  EXPECT_EQ(Trim(made()[1].screenNo, 6), "0011");
  EXPECT_EQ(made()[1].viewMode, '0');

  // A header below 1: no records, twenty placeholders.
  WriteMenuFile("Table/makeusermenu.tbl", written, 0);
  EXPECT_EQ(CMainMenuMan::LoadMakeUserMenu(), 1);
  ASSERT_EQ(made().size(), 22u);
  EXPECT_EQ(Trim(made()[20].screenNo, 6), "0020");

  // A file that comes short loads nothing.
  WriteFile("Table/makeusermenu.tbl", MenuFileBytes({Rec('N', "0001"), Rec('N', "0002"), Rec('N', "0003")}).substr(0, 276));
  // Three records need 4 + 3 * 92 = 280 bytes. At 276 the last one is 4 bytes short and the whole
  // file is refused, without falling back to placeholders.
  EXPECT_EQ(CMainMenuMan::LoadMakeUserMenu(), 0);
  EXPECT_EQ(made().size(), 0u);
}

TEST_F(MenuTest, TheUserMenuIsReadPlain) {
  CMainMenuMan::ConvUserLevel("C1");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0101", "Quotes")});
  std::vector<MAINMENU> plain = {Rec('N', "0401", "Mine one"), Rec('N', "0402", "Mine two")};
  // This file has no 4-byte header; its records start at the first byte.
  WriteFile("Table/usermenu.tbl", std::string(reinterpret_cast<const char*>(plain.data()), 2 * sizeof(MAINMENU)));
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0402"), title), "Mine two");
  // A short file replaces the table with nothing.
  WriteFile("Table/usermenu.tbl", std::string(reinterpret_cast<const char*>(plain.data()), 150));
  // 150 bytes hold one whole record and 58 stray bytes, which are ignored, so the load succeeds
  // with one. The 91 bytes below hold none, so that load fails and empties the table.
  EXPECT_EQ(CMainMenuMan::LoadUserMenu(), 1);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nUserCount, 1);
  WriteFile("Table/usermenu.tbl", std::string(reinterpret_cast<const char*>(plain.data()), 91));
  EXPECT_EQ(CMainMenuMan::LoadUserMenu(), 0);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nUserCount, 0);
}

// ---- Server menu ----------------------------------------------------------------------------

TEST_F(MenuTest, ServerMenuEntriesOpenButNeverAScreenTheLevelHides) {
  CMainMenuMan::ConvUserLevel("C3trader");
  // At C3 the mask 100 fails, so class 3 hides 0500 and class 4 greys 0700, while 0600 is open.
  // The server file below names all three, plus 7777, which the menu file does not have.
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0500", "Risk desk").View('3').Level("100"),
                                   Rec('N', "0600", "Quotes"), Rec('N', "0700", "Greyed").View('4').Level("100")});
  WriteFile("Table/servermenu.ini",
            "[count]\r\ncount=4\r\n"
            "[Popup_00]\r\nName=Risk desk\r\nID=0500\r\n"
            "[Popup_01]\r\nName=今日公告\r\nID=7777\r\n"
            "[Popup_02]\r\nName=Quotes notice\r\nID=0600\r\n"
            "[Popup_03]\r\nName=Greyed notice\r\nID=0700\r\n");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  const std::vector<MAINMENU> server = menutest::Table(CMainMenuMan::GetMainMenuInfo(), kServer);
  ASSERT_EQ(server.size(), 4u);

  // A notice of its own is found and executable although it is never shown.
  MAINMENU* notice = CMainMenuMan::GetMenuRecordbyID("7777");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->division, 'S');
  // Being visible and being executable are separate questions: the server entry carries a hidden
  // view mode, yet it may be run, since no menu record withholds its number.
  EXPECT_EQ(CMainMenuMan::IsViewMenu(notice), '1');
  EXPECT_EQ(CMainMenuMan::IsExecuteMenu(notice), 1);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyName("今日公告"), notice);

  // The editable file cannot reopen the screens the user's level hides or greys.
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("0500"), nullptr);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(500, 0), nullptr);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyName("Risk desk"), nullptr);
  EXPECT_EQ(CMainMenuMan::GetViewMenuRecordbyName("Risk desk"), nullptr);
  // The entry is copied out, so the same record can be judged again after the level changes
  // further down.
  MAINMENU riskEntry = server[0];
  EXPECT_EQ(CMainMenuMan::IsExecuteMenu(&riskEntry), 0);
  MAINMENU greyedEntry = server[3];
  EXPECT_EQ(CMainMenuMan::IsExecuteMenu(&greyedEntry), 0);
  // A screen the user sees is found as its own entry first.
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("0600")->division, 'N');

  // The same screen with a level that allows it: the server entry is usable.
  CMainMenuMan::ConvUserLevel("C4trader");
  // No menu is loaded between the change of level and this check, so the right to open is worked
  // out from the current level at each call.
  EXPECT_EQ(CMainMenuMan::IsExecuteMenu(&riskEntry), 1);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("0500")->division, 'N');
}

TEST_F(MenuTest, ServerMenuTitlesAndIdsAreCutToTheirFields) {
  WriteFile("Table/servermenu.ini",
            "[count]\r\ncount=2\r\n"
            "[Popup_00]\r\nName=A二十个汉字二十个汉字二十个汉字二十个汉字二十个汉字\r\nID=12345678\r\n"
            "[Popup_01]\r\nName=Short\r\n");
  ASSERT_EQ(CMainMenuMan::LoadServerMenu(), 1);
  const std::vector<MAINMENU> server = menutest::Table(CMainMenuMan::GetMainMenuInfo(), kServer);
  ASSERT_EQ(server.size(), 2u);
  // 1 + 19 * 2 bytes: the twentieth character would end past the field.
  EXPECT_EQ(Trim(server[0].title, 40), "A二十个汉字二十个汉字二十个汉字二十个汉");
  EXPECT_EQ(server[0].title[39], ' ');
  EXPECT_EQ(std::string(server[0].screenNo, 6), "123456");
  EXPECT_EQ(server[0].division, 'S');
  EXPECT_EQ(server[0].viewMode, '1');
  // An entry without an ID still counts; its number stays blank.
  EXPECT_EQ(Trim(server[1].screenNo, 6), "");
  // Without a count the table stays empty.
  WriteFile("Table/servermenu.ini", "[Popup_00]\r\nName=X\r\nID=1\r\n");
  EXPECT_EQ(CMainMenuMan::LoadServerMenu(), 0);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nServerCount, 0);
}

// ---- Lookups --------------------------------------------------------------------------------

class MenuLookupTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    CMainMenuMan::ConvUserLevel("C1");
    // Dialog records have six digits: the first four are the screen, the last two the dialog, so
    // 640105 is screen 6401 and dialog 05. At C1 the mask 001 fails, which hides Statement. Two
    // entries are titled Quotes, to show which of them a search by title takes.
    WriteMenuFile("Table/menu.tbl",
                  {Rec('P', "", "Main"), Rec('N', "0123", "Quotes").Size("500 ", "400 ").Option(0x0A).DefId("4321"),
                   Rec('N', "6400", "Sixty-four hundred"), Rec('N', "640105", "Transfer").Division('D'),
                   Rec('N', "641112", "Statement").Division('D').View('3').Level("001"), Rec('S'),
                   Rec('W', "0101", "Quotes  "), Rec('X')});
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  }
};

TEST_F(MenuLookupTest, NumbersBecomeScreenNumbers) {
  // Numbers up to four digits are padded with zeros. A five-digit number from 64000 on is a
  // dialog: 64005 - 64000 = 5, which finds the record ending in 05. A smaller five-digit number is
  // padded to six digits, and of six digits the first four count. Negative and seven-digit numbers
  // find nothing.
  const struct {
    LONG number;
    const char* found;  // screen number of the record found, or nullptr
  } cases[] = {
      {123, "0123"},     // "%04d"
      {12345, "0123"},   // the first 4 of "012345"
      {640012, "6400"},  // six digits from 64000: the first 4
      {64005, "6401"},   // dialog 05
      {64012, nullptr},  // dialog 12 is hidden from this level
      {64099, nullptr},  // no dialog 99
      {99999, nullptr},  // dialog 35999
      {1000000, nullptr},
      {-5, nullptr},
      {0, nullptr},
  };
  for (const auto& c : cases) {
    MAINMENU* record = CMainMenuMan::GetMenuRecordbyID(c.number, 0);
    if (c.found == nullptr) {
      EXPECT_EQ(record, nullptr) << c.number;
    } else {
      ASSERT_NE(record, nullptr) << c.number;
      EXPECT_EQ(Trim(record->screenNo, 4), c.found) << c.number;
    }
  }
  EXPECT_STREQ(CMainMenuMan::GetDialogID("05"), "6401");
  EXPECT_STREQ(CMainMenuMan::GetDialogID("12"), "6411");  // the dialog search does not filter
  EXPECT_STREQ(CMainMenuMan::GetDialogID("5"), "");
  EXPECT_EQ(CMainMenuMan::GetDialogRealID(64005), 6401);
  EXPECT_EQ(CMainMenuMan::GetDialogRealID(64012), 6411);
  EXPECT_EQ(CMainMenuMan::GetDialogRealID(64013), 0);
  // 105 lies below 64000 and so names no dialog, even though a record ends in 05.
  EXPECT_EQ(CMainMenuMan::GetDialogRealID(105), 0);
}

TEST_F(MenuLookupTest, TextLookupsIgnoreCaseAndTrailingBlanks) {
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0123"), title), "Quotes");
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID("0123  "), title), "Quotes");
  // Text is not padded: "123" finds nothing, while the number 123 finds 0123.
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID("123"), nullptr);
  // Blank numbers (pop-ups, separators) are no screen.
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(""), nullptr);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(nullptr), nullptr);
  // By title: the first executable one; a pop-up title is not.
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyName("QUOTES"), screenNo), "0123");
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyName("Main"), nullptr);
  // The view lookup also accepts a pop-up, since it asks for visibility and not for something to
  // run. Statement below is hidden, so both lookups miss it.
  EXPECT_NE(CMainMenuMan::GetViewMenuRecordbyName("Main"), nullptr);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyName("Statement"), nullptr);
  EXPECT_EQ(CMainMenuMan::GetViewMenuRecordbyName("Statement"), nullptr);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyName(""), nullptr);
}

TEST_F(MenuLookupTest, RecordFieldsReadAsTheyAreStored) {
  MAINMENU* quotes = CMainMenuMan::GetMenuRecordbyID("0123");
  ASSERT_NE(quotes, nullptr);
  EXPECT_STREQ(CMainMenuMan::GetMenuTitle(quotes, 0), "Quotes");
  EXPECT_STREQ(CMainMenuMan::GetMenuTitle(quotes, 1), "0123|Quotes");
  EXPECT_STREQ(CMainMenuMan::GetMenuTitle(nullptr, 1), "");
  // The -1 shows whether the function writes its outputs: for the null record below, width must
  // still be -1.
  int width = -1, height = -1;
  EXPECT_EQ(CMainMenuMan::GetScreenSize(quotes, width, height), 1);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 400);
  width = height = -1;
  EXPECT_EQ(CMainMenuMan::GetScreenSize(nullptr, width, height), 0);
  EXPECT_EQ(width, -1);
  // Option 0x0A must answer to the resizing and symbol-link masks and to neither of the other two.
  // The result is compared with 0, since the test fixes only whether a bit is set.
  EXPECT_NE(CMainMenuMan::GetScreenOpt(quotes, MENU_OPT_RESIZING), 0);
  EXPECT_NE(CMainMenuMan::GetScreenOpt(quotes, MENU_OPT_SYMBOL_LINK), 0);
  EXPECT_EQ(CMainMenuMan::GetScreenOpt(quotes, MENU_OPT_REPEAT | MENU_OPT_ARGUMENT), 0);
  EXPECT_EQ(CMainMenuMan::GetScreenOpt(nullptr, 0xFF), 0);
  EXPECT_EQ(CMainMenuMan::GetScreenDefID(quotes), 4321);
  EXPECT_EQ(CMainMenuMan::GetScreenDefID(nullptr), 0);
  // The four-digit text finds the six-digit record 640105 by its first four characters. Its blank
  // definition number reads as 0, the same as for a null record.
  MAINMENU* transfer = CMainMenuMan::GetMenuRecordbyID("6401");
  EXPECT_EQ(CMainMenuMan::GetScreenDefID(transfer), 0);  // blank
}

TEST_F(MenuTest, ScreensOfAGroupAreFoundByGroupAndMode) {
  CMainMenuMan::ConvUserLevel("C1");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "5100", "No group"), Rec('N', "5101", "综合行情表").Group('1', 'A'),
                                   Rec('N', "5102", "综合敏感度").Group('1', 'B'),
                                   Rec('N', "5103", "Hidden").Group('1', 'C').View('3').Level("001")});
  // The ini file turns a group name into the group character, in this case 1; the empty value
  // covers a name that has none.
  WriteFile("SysFiles/Default/ScreenDef.ini", "[Screen Group Index]\r\nOPTIONREFER_SCREEN_GROUP=1\r\nEMPTY=\r\n");
  MAINMENU out = Rec('N', "0000", "untouched");
  const CString text = CMainMenuMan::GetScreenIDNamebyGroupMode("OPTIONREFER_SCREEN_GROUP", 'B', out);
  // The text is the four-digit number, a bar and the title with its padding: five Chinese
  // characters take 10 bytes, and 30 blanks fill the field of 40.
  EXPECT_EQ(std::string(text), "5102|" + std::string("综合敏感度") + std::string(30, ' '));
  EXPECT_EQ(Trim(out.screenNo, 6), "5102");
  EXPECT_EQ(std::string(CMainMenuMan::GetScreenIDNamebyGroupMode('1', 'A', out)),
            "5101|" + std::string("综合行情表") + std::string(30, ' '));
  for (const char* group : {"EMPTY", "MISSING", ""}) {
    // The record is filled only on success, so a caller's earlier contents survive a failure.
    MAINMENU kept = Rec('N', "0000", "untouched");
    EXPECT_STREQ(CMainMenuMan::GetScreenIDNamebyGroupMode(group, 'A', kept), "") << group;
    EXPECT_EQ(Trim(kept.title, 40), "untouched");
  }
  MAINMENU kept = Rec('N', "0000", "untouched");
  EXPECT_STREQ(CMainMenuMan::GetScreenIDNamebyGroupMode('1', 'C', kept), "");  // not executable
  // Entry 5100 was given neither group nor mode, so a plain comparison of blanks could match it;
  // blanks must mean no group.
  EXPECT_STREQ(CMainMenuMan::GetScreenIDNamebyGroupMode(' ', ' ', kept), "");  // no group at all
  EXPECT_EQ(Trim(kept.title, 40), "untouched");
}

TEST_F(MenuTest, MenuGroupsAreTheUserMenuFiles) {
  WriteFile("SysFiles/User/menu/Trading.tbl", "x");
  WriteFile("SysFiles/User/menu/quotes.TBL", "x");
  WriteFile("SysFiles/User/menu/notes.txt", "x");
  // A directory with the right ending must not be listed. Files are matched whatever the letter
  // case of their extension, and notes.txt is left out.
  std::filesystem::create_directories(std::filesystem::path(temp_) / "SysFiles/User/menu/folder.tbl");
  CStringArray names;
  // An entry from before shows that the list is emptied first.
  names.Add("stale");
  EXPECT_EQ(CMainMenuMan::GetMenuGroupList(&names), 1);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_STREQ(names[0], "Trading");
  EXPECT_STREQ(names[1], "quotes");
  EXPECT_EQ(CMainMenuMan::GetMenuGroupList(nullptr), 0);
}

// ---- New, recommended and total menus -----------------------------------------------------------

TEST_F(MenuTest, NewAndRecommendedScreensFormAMenuOfTheirOwn) {
  CMainMenuMan::ConvUserLevel("C3");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0101", "Quotes"), Rec('N', "0102", "Orders"), Rec('N', "0201", "Chart"),
                                   Rec('N', "0301", "Hidden").View('3').Level("001")});
  const auto menu = [] { return menutest::Table(CMainMenuMan::GetMainMenuInfo(), kNewRecommend); };

  WriteFile("SysFiles/Default/NewRecommendScreen.ini", "[NEW]\r\nCount=1\r\n0=101\r\n[RECOMMEND]\r\nCount=0\r\n");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(menu().size(), 0u);  // P, E, the entry, S, X: too few
  // The load reports 1 even though no menu was built, so the table size and not the return value
  // tells whether there is one.
  EXPECT_EQ(CMainMenuMan::LoadNewRecommendMenu(), 1);

  WriteFile("SysFiles/Default/NewRecommendScreen.ini",
            "[NEW]\r\nCount=4\r\n0=0101\r\n1=0102\r\n2=abc\r\n3=0301\r\n[RECOMMEND]\r\nCount=1\r\n0=0201\r\n");
  EXPECT_EQ(CMainMenuMan::LoadNewRecommendMenu(), 1);
  const std::vector<MAINMENU> m = menu();
  // Of the four new screens, abc is no number and 0301 is hidden at C3, which leaves two. With the
  // pop-up, two headings, a separator, one recommended entry and the end that makes 8 records.
  ASSERT_EQ(m.size(), 8u);
  const char kinds[] = {'P', 'E', 'N', 'N', 'S', 'E', 'N', 'X'};
  for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].kind, kinds[i]) << i;
  EXPECT_EQ(Trim(m[0].title, 40), "新界面/推荐界面");
  EXPECT_EQ(Trim(m[1].title, 40), "新界面");
  EXPECT_EQ(m[1].newMark, 'N');
  EXPECT_EQ(Trim(m[5].title, 40), "推荐界面");
  EXPECT_EQ(m[5].newMark, 'R');
  // The pop-up gets the mask of the current user, 0x080 for C3, as hexadecimal padded to three
  // characters.
  EXPECT_EQ(std::string(m[0].level, 3), " 80");
  EXPECT_EQ(Trim(m[2].screenNo, 4), "0101");
  EXPECT_EQ(Trim(m[3].screenNo, 4), "0102");
  EXPECT_EQ(Trim(m[6].screenNo, 4), "0201");

  WriteFile("SysFiles/Default/NewRecommendScreen.ini", "[NEW]\r\nCount=0\r\n");
  EXPECT_EQ(CMainMenuMan::LoadNewRecommendMenu(), 0);
  EXPECT_EQ(menu().size(), 0u);
}

TEST_F(MenuTest, TheTotalMenuIsTheWholeFileWithItsMarks) {
  CMainMenuMan::ConvUserLevel("C3");
  WriteMenuFile("Table/menu.tbl", {Rec('P', "", "Hidden").View('3').Level("001"), Rec('N', "0201", "Inside"), Rec('X'),
                                   Rec('N', "0101", "Quotes").Size("300 ", "200 "), Rec('N', "0102", "Orders")});
  WriteFile("SysFiles/Default/NewRecommendScreen.ini", "[NEW]\r\nCount=1\r\n0=201\r\n[RECOMMEND]\r\nCount=1\r\n0=102\r\n");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  ASSERT_EQ(CMainMenuMan::SetTotMenuOnMemory(), 1);
  const MAINMENU_INFO* total = CMainMenuMan::GetTotMainMenuInfo();
  ASSERT_EQ(total->nMainCount, 5);
  // No hiding pass: the sub-menu's entry is found in the total menu, with its mark.
  MAINMENU* inside = CMainMenuMan::GetTotMenuRecordbyID("0201", 0);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->newMark, 'N');
  EXPECT_EQ(CMainMenuMan::GetTotMenuRecordbyID("0102", 0)->newMark, 'R');
  // The second argument 1 searches the total menu and 0 the main menu, where the failed level
  // hides 0201 with its pop-up.
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(201, 1), inside);
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(201, 0), nullptr);

  // A reload of the main menu releases it, unless the menu manager keeps it.
  CMainMenuMan::SetUseTotalMenu(1);
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(CMainMenuMan::GetTotMainMenuInfo()->nMainCount, 5);
  EXPECT_EQ(CMainMenuMan::SetTotMenuOnMemory(), 1);
  {
    // The object is made for its destructor alone; the braces end its life before the next check.
    CMainMenuMan manager;
  }  // its end clears the flag and releases the total menu
  EXPECT_EQ(CMainMenuMan::GetTotMainMenuInfo()->nMainCount, 0);
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);

  // Aligning: screen entries take the total menu's bytes and keep their titles; those the
  // total menu does not show are hidden.
  MAINMENU* main = CMainMenuMan::GetMainMenuInfo()->pMainMenu;
  // The pointer leads into the loaded table itself, so the edits below change what CompareMenu
  // sees. Index 3 is screen 0101 and index 4 is 0102, which becomes 0999, a number the total menu
  // does not have.
  MAINMENU& quotes = main[3];
  Rec::Put(quotes.title, 40, "My quotes");
  Rec::Put(quotes.width, 4, "999");
  Rec::Put(main[4].screenNo, 6, "0999");
  // The total menu was released above and the test has not asked for it since, yet the width must
  // come from it: 999 goes back to 300 while the changed title stays.
  EXPECT_EQ(CMainMenuMan::CompareMenu(), 1);
  EXPECT_EQ(Trim(quotes.title, 40), "My quotes");
  EXPECT_EQ(Trim(quotes.width, 4), "300");
  EXPECT_EQ(main[4].viewMode, '1');
}

// ---- User-built screens ------------------------------------------------------------------------

class UserScreenTest : public MenuTest {
 protected:
  // The XML documents are COM objects, so COM must be started on this thread before a test uses
  // them. SUCCEEDED also accepts S_FALSE, returned when it was started already; that case needs
  // its CoUninitialize as well.
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    CoUninitialize();
    MenuTest::TearDown();
  }
};

TEST_F(UserScreenTest, DefinitionFilesAreListedWithTheirFormNames) {
  CMainMenuMan::ConvUserLevel("S1admin");
  WriteMenuFile("Table/menu.tbl", {Rec('N', "0101", "Quotes")});
  WriteFile("SysFiles/Default/ScreenDef.ini", "[Screen ID]\r\nID_SCREEN_SCRIPT=8000\r\n");
  // A definition's file name must be four digits and .qsf, directly in the Builder directory. Of
  // the files below, 123, 12370, ab/c and abcd each break one of these rules, so three remain for
  // the list.
  WriteDefinition("map/Builder/1234.qsf", "<?xml version=\"1.0\"?>\r\n<Form FormName=\"行情显示\" Width=\"500\"><Grid/></Form>");
  // Without a usable form name the entry is titled with its number, so neither a document of
  // another shape nor a broken one drops out.
  WriteDefinition("map/Builder/1235.qsf", "<Screen Name=\"no form\"/>");
  WriteDefinition("map/Builder/1236.qsf", "<Form FormName=\"broken\"");
  WriteDefinition("map/Builder/123.qsf", "<Form FormName=\"seven\"/>");
  WriteDefinition("map/Builder/12370.qsf", "<Form FormName=\"nine\"/>");
  WriteDefinition("map/Builder/ab/c.qsf", "<Form FormName=\"deeper\"/>");
  WriteDefinition("map/Builder/abcd.qsf", "<Form FormName=\"letters\"/>");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);

  const std::vector<MAINMENU> list = menutest::Table(CMainMenuMan::GetMainMenuInfo(), kScript);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].kind, 'P');
  EXPECT_EQ(Trim(list[0].title, 40), "用户界面");  // field 1 of string 62003
  EXPECT_EQ(std::string(list[0].level, 3), "FFF");
  EXPECT_EQ(list[4].kind, 'X');
  const char* titles[] = {"行情显示", "1235", "1236"};
  for (int i = 0; i < 3; ++i) {
    const MAINMENU& entry = list[1 + i];
    EXPECT_EQ(entry.kind, 'N');
    EXPECT_EQ(entry.division, 'B');
    EXPECT_EQ(Trim(entry.screenNo, 6), std::to_string(1234 + i));
    EXPECT_EQ(Trim(entry.title, 40), titles[i]);
    EXPECT_EQ(std::string(entry.width, 4), "500 ");
    EXPECT_EQ(std::string(entry.height, 4), "400 ");
    EXPECT_EQ(entry.viewMode, '0');
    EXPECT_EQ(std::string(entry.level, 3), "FFF");
    EXPECT_EQ(entry.screenOpt, 0x0F);
    EXPECT_EQ(std::string(entry.screenDefID, 4), "8000");
    EXPECT_EQ(entry.image, 0);
  }
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID(1234, 0), title), "行情显示");
  EXPECT_STREQ(CMainMenuMan::GetScriptFormName("1234"), "行情显示");
  // 9999 has the right form but no file; the others are not four digits, a path such as ../1234
  // included. All of them give empty text, not null.
  for (const char* bad : {"123", "12370", "../1234", "abcd", "", "9999"})
    EXPECT_STREQ(CMainMenuMan::GetScriptFormName(bad), "") << bad;
  EXPECT_STREQ(CMainMenuMan::GetScriptFormName(nullptr), "");
}

TEST_F(UserScreenTest, OnlyTheFirstLevelsListThemAndShownEntriesAreNotRepeated) {
  // At C1 the mask 001 fails, so 1235 is hidden in the menu and its definition file is still
  // listed; 1234 is shown and therefore not repeated.
  WriteMenuFile("Table/menu.tbl", {Rec('N', "1234", "Built into the menu").Division('B'),
                                   Rec('N', "1235", "Hidden built").Division('B').View('3').Level("001")});
  WriteDefinition("map/Builder/1234.qsf", "<Form FormName=\"one\"/>");
  WriteDefinition("map/Builder/1235.qsf", "<Form FormName=\"two\"/>");
  CMainMenuMan::ConvUserLevel("C3");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nScriptCount, 0);

  CMainMenuMan::ConvUserLevel("C1");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  std::vector<MAINMENU> list = menutest::Table(CMainMenuMan::GetMainMenuInfo(), kScript);
  ASSERT_EQ(list.size(), 3u);  // 1234 is in the menu already; 1235 is not shown there
  EXPECT_EQ(Trim(list[1].title, 40), "two");
  EXPECT_EQ(std::string(list[1].screenDefID, 4), "0000");  // no ScreenDef.ini

  // Rebuilding replaces the list: its own entries do not count as menu entries.
  EXPECT_EQ(CMainMenuMan::LoadScriptList(0), 1);
  EXPECT_EQ(menutest::Table(CMainMenuMan::GetMainMenuInfo(), kScript).size(), 3u);
  // The total menu's list consults the main menu, whose own list shows 1235 already.
  ASSERT_EQ(CMainMenuMan::SetTotMenuOnMemory(), 1);
  // 1234 is in the main menu and 1235 in its user-built list, so only the pop-up and its end
  // remain: 2 records.
  EXPECT_EQ(menutest::Table(CMainMenuMan::GetTotMainMenuInfo(), kScript).size(), 2u);
  CMainMenuMan::ResetScriptList(1);
  // Emptying the main menu's list as well is what brings 1235 back into the total menu's list,
  // which then has 3 records.
  CMainMenuMan::ResetScriptList(0);
  EXPECT_EQ(CMainMenuMan::LoadScriptList(1), 1);
  EXPECT_EQ(menutest::Table(CMainMenuMan::GetTotMainMenuInfo(), kScript).size(), 3u);
  CMainMenuMan::ResetScriptList(0);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nScriptCount, 0);

  // Without definition files there is no list at all.
  std::filesystem::remove_all(std::filesystem::path(temp_) / "map");
  // Success is reported although nothing is listed. No frame of pop-up and end is made either,
  // unlike the list of 2 above, whose files existed but were all shown already.
  EXPECT_EQ(CMainMenuMan::LoadScriptList(0), 1);
  EXPECT_EQ(CMainMenuMan::GetMainMenuInfo()->nScriptCount, 0);
}

TEST_F(UserScreenTest, ReadDecryptXMLSucceedsOnlyForAnXMLDocument) {
  IXMLDOMDocument2Ptr document;
  ASSERT_EQ(document.CreateInstance(CLSID_DOMDocument30), S_OK);
  // A synchronous load finishes parsing before it returns, so the outcome is known at once.
  document->Putasync(VARIANT_FALSE);
  WriteDefinition("map/Builder/good.qsf", "<Form FormName=\"好\"/>");
  WriteDefinition("map/Builder/bad.qsf", "<Form FormName=\"unclosed\">");
  // WriteDefinition writes the form that ReadDecryptXML expects; well-formed XML written plain
  // must be refused.
  WriteFile("map/Builder/plain.qsf", "<Form FormName=\"not enciphered\"/>");
  WriteFile("map/Builder/empty.qsf", "");
  EXPECT_EQ(CMainMenuMan::ReadDecryptXML(document, ".\\map\\Builder\\good.qsf"), 1);
  EXPECT_EQ(std::string(static_cast<const char*>(document->GetdocumentElement()->GetnodeName())), "Form");
  for (const char* path : {".\\map\\Builder\\bad.qsf", ".\\map\\Builder\\plain.qsf", ".\\map\\Builder\\empty.qsf",
                           ".\\map\\Builder\\missing.qsf"})
    EXPECT_EQ(CMainMenuMan::ReadDecryptXML(document, path), 0) << path;
  EXPECT_EQ(CMainMenuMan::ReadDecryptXML(nullptr, ".\\map\\Builder\\good.qsf"), 0);
}

}  // namespace
