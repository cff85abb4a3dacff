// The readable menu source, the files the menu builder writes from it, and the delivered
// menu tables as the terminal loads them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "menusource.h"
#include "menutest.h"

namespace {

namespace fs = std::filesystem;
using menutest::MenuTest;
using menutest::Trim;

// Binary mode keeps "\r\n" as it stands, which the byte-for-byte comparisons below depend on. A
// file that cannot be opened gives an empty string rather than an error, so a caller that needs
// the content has to check for that itself.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The length comes from the CString and not from a terminator, so a comparison covers the whole
// text even if it held a NUL.
std::string Bytes(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// EXPECT_TRUE is used because the fatal ASSERT macros cannot stand in a function that returns a
// value. After a failed parse the caller therefore still gets a source and carries on, with the
// parse error already reported.
menusource::CMenuSource Parsed(const std::string& text) {
  menusource::CMenuSource source;
  CString error;
  EXPECT_TRUE(source.Parse(text.data(), text.size(), error)) << error.GetString();
  return source;
}

// ---- The source ---------------------------------------------------------------------------------

TEST(MenuSourceTest, StatementsBecomeMenuRecords) {
  // One line ends in "\r\n" and the others in "\n", so both endings have to parse. The screen
  // statement carries nearly every attribute, while the separator, heading and dialog leave them
  // out to show the defaults.
  const menusource::CMenuSource source = Parsed(
      u8"# comment\n"
      u8"screenid ID_SCREEN_OPTIONREFER 5101\n"
      u8"group OPTIONREFER_SCREEN_GROUP 1\n"
      u8"menu \"期权\" en=\"Options\" view=3 level=1f\n"
      u8"  screen 5101 \"综合行情表\" en=\"Quote Board\" id=ID_SCREEN_OPTIONREFER size=980x560 opt=link,resize "
      u8"group=OPTIONREFER_SCREEN_GROUP mode=A flags=0010 arg=7 argext=200 image=3 tab=T1 new\r\n"
      u8"  separator\n"
      u8"  heading \"小计\"\n"
      u8"  dialog 220312 \"转账\" recommend\n"
      u8"end\n");
  const std::vector<MAINMENU> zh = source.Records(true);
  // Six statements make records: menu, screen, separator, heading, dialog and end. The comment,
  // screenid and group lines make none.
  ASSERT_EQ(zh.size(), 6u);
  const MAINMENU& popup = zh[0];
  EXPECT_EQ(popup.kind, 'P');
  EXPECT_EQ(Trim(popup.title, 40), "期权");
  EXPECT_EQ(popup.viewMode, '3');
  // The level is right-aligned in its three characters, so "1f" becomes " 1f". Screen numbers and
  // sizes are left-aligned instead, as in "5101  " and "980 ".
  EXPECT_EQ(std::string(popup.level, 3), " 1f");

  const MAINMENU& screen = zh[1];
  EXPECT_EQ(screen.kind, 'N');
  EXPECT_EQ(screen.division, 'N');
  EXPECT_EQ(std::string(screen.screenNo, 6), "5101  ");
  EXPECT_EQ(Trim(screen.title, 40), "综合行情表");
  // The screen gives neither view= nor level=, and gets the defaults '0' and "fff". The view 3 and
  // level 1f of the menu around it are not inherited.
  EXPECT_EQ(screen.viewMode, '0');
  EXPECT_EQ(std::string(screen.level, 3), "fff");
  // Reads four bytes starting at orderScreen: flags=0010 fills four neighbouring one-character
  // fields, of which orderScreen is the first. Moving or widening one of them breaks this read.
  EXPECT_EQ(std::string(&screen.orderScreen, 4), "0010");
  // group= names a group and the record stores the number its group statement gave, here 1 as the
  // character '1'.
  EXPECT_EQ(screen.groupNo, '1');
  EXPECT_EQ(screen.groupMode, 'A');
  EXPECT_EQ(std::string(screen.scriptTab, 8), "T1      ");
  EXPECT_EQ(std::string(screen.width, 4), "980 ");
  EXPECT_EQ(std::string(screen.height, 4), "560 ");
  // The options are bits of one byte. The cast matters where char is signed: a byte such as the
  // 200 of argExt below would otherwise compare as -56.
  EXPECT_EQ(static_cast<unsigned char>(screen.screenOpt), MENU_OPT_SYMBOL_LINK | MENU_OPT_RESIZING);
  // The identifier given by id= is replaced by its number from the screenid statement, written as
  // digits.
  EXPECT_EQ(std::string(screen.screenDefID, 4), "5101");
  EXPECT_EQ(static_cast<unsigned char>(screen.arg), 7);
  EXPECT_EQ(static_cast<unsigned char>(screen.argExt), 200);
  EXPECT_EQ(screen.image, 3);
  // The word "new" leaves no mark in the record; it shows up in the text of NewRecommendText,
  // checked at the end of this test.
  EXPECT_EQ(screen.newMark, ' ');

  EXPECT_EQ(zh[2].kind, 'S');
  EXPECT_EQ(zh[2].viewMode, '0');
  EXPECT_EQ(zh[3].kind, 'E');
  EXPECT_EQ(zh[4].kind, 'N');
  EXPECT_EQ(zh[4].division, 'D');
  EXPECT_EQ(std::string(zh[4].screenNo, 6), "220312");
  EXPECT_EQ(zh[4].arg, ' ');  // none given
  // The end is its menu without a title.
  MAINMENU closing = zh[0];
  // The expected record starts as a copy of the popup, so the end must repeat the menu's level and
  // view mode as well. The title is filled with blanks, not zeros, because blanks are the padding
  // of the text fields.
  closing.kind = 'X';
  std::memset(closing.title, ' ', sizeof(closing.title));
  EXPECT_EQ(std::memcmp(&zh[5], &closing, sizeof(MAINMENU)), 0);

  const std::vector<MAINMENU> en = source.Records(false);
  EXPECT_EQ(Trim(en[0].title, 40), "Options");
  EXPECT_EQ(Trim(en[1].title, 40), "Quote Board");
  EXPECT_EQ(Trim(en[4].title, 40), "转账");  // no English title: the Chinese one
  // Only the titles differ between the two tables.
  for (size_t i = 0; i < en.size(); ++i) {
    // Compares the bytes before the title, and the next check those from viewMode to the end of
    // the record. This relies on viewMode directly following title; a field placed between them
    // would go unchecked.
    EXPECT_EQ(std::memcmp(&en[i], &zh[i], offsetof(MAINMENU, title)), 0) << i;
    EXPECT_EQ(std::memcmp(&en[i].viewMode, &zh[i].viewMode, sizeof(MAINMENU) - offsetof(MAINMENU, viewMode)), 0) << i;
  }

  const std::string def = Bytes(source.ScreenDefText());
  // A search instead of an equality test, so other text may stand around the two sections. Their
  // order, the "\r\n" endings and the absence of blank lines between them are still fixed.
  EXPECT_NE(def.find("[Screen ID]\r\nID_SCREEN_OPTIONREFER=5101\r\n[Screen Group Index]\r\nOPTIONREFER_SCREEN_GROUP=1\r\n"),
            std::string::npos)
      << def;
  const std::string listed = Bytes(source.NewRecommendText());
  // Entries are numbered from 0 after their count. The dialog 220312 is listed as 2203, its first
  // four digits, without the two digits of its dialog number.
  EXPECT_NE(listed.find("[NEW]\r\nCount=1\r\n0=5101\r\n[RECOMMEND]\r\nCount=1\r\n0=2203\r\n"), std::string::npos) << listed;
}

TEST(MenuSourceTest, ErrorsNameTheirLine) {
  const std::string ids = "screenid ID_A 1\ngroup G 1\n";
  const struct {
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"menu \"A\"\n", 1, "no \"end\""},
      {"end\n", 1, "without a menu"},
      {"# nothing\n", 0, "no menu entry"},
      {ids + "screen 101 \"A\" id=ID_A\n", 3, "4 digits"},
      {ids + "screen 0101 \"A\"\n", 3, "id="},
      {ids + "screen 0101 \"A\" id=ID_B\n", 3, "unknown screen identifier"},
      {ids + "screen 0101 \"A\" id=ID_A\nscreen 0101 \"B\" id=ID_A\n", 4, "used twice"},
      {ids + "dialog 010105 \"A\"\ndialog 020105 \"B\"\n", 4, "dialog number 05"},
      {ids + "dialog 01015 \"A\"\n", 3, "6 digits"},
      {ids + "screen 0101 id=ID_A\n", 3, "title"},
      {ids + "screen 0101 \"" + std::string(21, 'x') + u8"界面界面界面界面界面\" id=ID_A\n", 3, "longer than 40"},
      {ids + "screen 0101 \"A\" id=ID_A size=800\n", 3, "size="},
      {ids + "screen 0101 \"A\" id=ID_A size=0x10\n", 3, "size="},
      {ids + "screen 0101 \"A\" id=ID_A opt=link,fly\n", 3, "unknown screen option"},
      {ids + "screen 0101 \"A\" id=ID_A level=1000\n", 3, "level="},
      {ids + "screen 0101 \"A\" id=ID_A flags=012\n", 3, "flags="},
      {ids + "screen 0101 \"A\" id=ID_A group=H\n", 3, "unknown group"},
      {ids + "screen 0101 \"A\" id=ID_A arg=256\n", 3, "0 to 255"},
      {ids + "screen 0101 \"A\" id=ID_A colour=red\n", 3, "unknown attribute"},
      {ids + "screen 0101 \"A\" id=ID_A fast\n", 3, "unknown word"},
      {ids + "screen 0101 \"A id=ID_A\n", 3, "closing quote"},
      {ids + "screen 0101 \"A\"id=ID_A\n", 3, "separated"},
      {ids + "screen 0101 \"A\" \"B\" id=ID_A\n", 3, "second title"},
      {ids + "menu \"A\" size=1x1\nend\n", 3, "belongs to screens"},
      {ids + "separator en=\"x\"\n", 3, "no title"},
      {ids + "screenid ID_A 2\n", 3, "has a screen id"},
      {ids + "screenid ID_C 1\n", 3, "given to ID_A"},
      {ids + "screenid ID_C 10000\n", 3, "1 to 9999"},
      {ids + "group H 1\n", 3, "taken by G"},
      {ids + "fly away\n", 3, "unknown statement"},
      {ids + "screen 0101 \"\xC0\xAF\" id=ID_A\n", 3, "not UTF-8"},
      {ids + std::string("screen 0101 \"A\0\" id=ID_A\n", 25), 3, "NUL"},
  };
  // Each case gets a fresh source and error text, so nothing accepted or reported earlier can hide
  // a result.
  for (const auto& c : cases) {
    menusource::CMenuSource source;
    CString error;
    EXPECT_FALSE(source.Parse(c.text.data(), c.text.size(), error)) << c.text;
    const std::string message = Bytes(error);
    if (c.line > 0) {
      // rfind with position 0 can match at the start of the message and nowhere else, so this is a
      // prefix test.
      EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << message;
    }
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // A failed parse leaves no records behind, even when an earlier statement was good, as in the
    // case of the screen number used twice.
    EXPECT_TRUE(source.Records(true).empty());
  }
}

// ---- The delivered files ---------------------------------------------------------------------------

using MenuBuildTest = MenuTest;

// Changing the menu source without building the delivered files again, or editing one of those
// files by hand, makes this test fail.
TEST_F(MenuBuildTest, TheDeliveredFilesAreTheSourceBuiltAgain) {
  const std::string text = ReadWhole(MENU_SOURCE_FILE);
  // A missing source file reads as empty, so the test stops here instead of reporting a confusing
  // parse error.
  ASSERT_FALSE(text.empty());
  const menusource::CMenuSource source = Parsed(text);
  const fs::path dist(dist_);
  EXPECT_EQ(ReadWhole(dist / "Table/menu_china.tbl"), MenuFileBytes(source.Records(true)));
  EXPECT_EQ(ReadWhole(dist / "Table/menu.tbl"), MenuFileBytes(source.Records(false)));
  EXPECT_EQ(ReadWhole(dist / "SysFiles/Default/ScreenDef.ini"), Bytes(source.ScreenDefText()));
  EXPECT_EQ(ReadWhole(dist / "SysFiles/Default/NewRecommendScreen.ini"), Bytes(source.NewRecommendText()));
}

// Tests on this fixture work on copies of the delivered files, loaded through CMainMenuMan, so
// they check the shipped data together with the code that reads it.
class DeliveredMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so it has to be called explicitly, and before the
    // fixture's helpers are used.
    MenuTest::SetUp();
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini",
                             "SysFiles/Default/NewRecommendScreen.ini"})
      WriteFile(file, ReadWhole(fs::path(dist_) / file));
    // The language and the user level are set before the load because they decide which table is
    // read and which entries can be found. A test that changes either one has to call
    // SetMainMenuOnMemory again.
    SetLanguage("CHINA");
    CMainMenuMan::ConvUserLevel("C1tester");
    // A fatal failure in SetUp keeps the test body from running, so the tests can assume a loaded
    // menu.
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  }
};

TEST_F(DeliveredMenuTest, EveryScreenKindOfTheTerminalHasAnEntryAndAnId) {
  // The identifiers of the terminal's screen factory, in its order: their ids are 1001
  // onwards, the numbers the docking library falls back on.
  const char* identifiers[] = {
      "ID_SCREEN_SYSTEMCHART",        "ID_SCREEN_SYSTEMMONITOR",  "ID_SCREEN_KEJAINFO1",
      "ID_SCREEN_KEJAINFO2",          "ID_SCREEN_KEJAINFO3",      "ID_SCREEN_KEJAINFO4",
      "ID_SCREEN_KEJAINFO5",          "ID_SCREEN_KEJAINFO6",      "ID_SCREEN_FO_TOTALCLICK",
      "ID_SCREEN_CONDITIONBUILDER",   "ID_SCREEN_MENU",           "ID_SCREEN_SCRIPT",
      "ID_SCREEN_INTEREST_VIEWER",    "ID_SCREEN_TOTAL_FAVORITES", "ID_SCREEN_CHECK_INFO",
      "ID_SCREEN_SETTLEMENT",         "ID_SCREEN_OPTIONREFER",    "ID_SCREEN_TIVSPOT",
      "ID_SCREEN_OPTPOSBOOK",         "ID_SCREEN_CHARTCLICKORDER", "ID_SCREEN_MULTIKEJAORDER",
      "ID_SCREEN_STOPORDER",          "ID_SCREEN_OPT_TOTAL",      "ID_SCREEN_OPTSTG_ANALYSIS",
      "ID_SCREEN_OPTIONRATIO",        "ID_SCREEN_OPENINTEREST",   "ID_SCREEN_OPTION_TODAYDUNGRAK",
      "ID_SCREEN_OPTION_HV",          "ID_SCREEN_OPTION_GRIX",    "ID_SCREEN_OPTION_PRICE_COMPOSE",
      "ID_SCREEN_OPTION_IV",          "ID_SCREEN_OPT_SYNTHETICPROFIT", "ID_SCREEN_OPTION_SAMETIMEORDER",
      "ID_SCREEN_OPT_RANK_ANALYSIS",  "ID_SCREEN_OPT_REF_EX",
  };
  CProfile ids(".\\SysFiles\\Default\\ScreenDef.ini", "Screen ID");
  for (size_t i = 0; i < std::size(identifiers); ++i) {
    const char* identifier = identifiers[i];
    // The fallback 0 lies below every expected id, so a missing key fails the next check.
    const int id = ids.GetProfileIntA(identifier, 0);
    // The id follows from the position in the list: ID_SCREEN_SCRIPT at index 11 must be 1012. A
    // name inserted in the middle would shift the expected id of each one after it.
    EXPECT_EQ(id, 1001 + static_cast<int>(i)) << identifier;
    if (std::string(identifier) == "ID_SCREEN_SCRIPT") continue;  // user-built screens, no entry of their own
    bool found = false;
    const MAINMENU_INFO* info = CMainMenuMan::GetMainMenuInfo();
    // This i hides the outer one, which keeps its place in the identifier list. Records of a kind
    // other than 'N' do not count as an entry for the screen.
    for (int i = 0; i < info->nMainCount && !found; ++i)
      found = info->pMainMenu[i].kind == 'N' && CMainMenuMan::GetScreenDefID(&info->pMainMenu[i]) == id;
    EXPECT_TRUE(found) << identifier << " " << id;
  }
  // The check-information screen, as the main frame's command opens it.
  MAINMENU* check = CMainMenuMan::GetMenuRecordbyID(4700, 0);
  ASSERT_NE(check, nullptr);
  int width = 0, height = 0;
  CMainMenuMan::GetScreenSize(check, width, height);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 534);
  EXPECT_EQ(CMainMenuMan::GetScreenDefID(check), ids.GetProfileIntA("ID_SCREEN_CHECK_INFO", 0));
}

TEST_F(DeliveredMenuTest, TheDemoUserScreenOpensItsFormThroughTheScriptScreen) {
  MAINMENU* demo = CMainMenuMan::GetMenuRecordbyID(7001, 0);
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(CMainMenuMan::GetScreenDefID(demo),
            CProfile(".\\SysFiles\\Default\\ScreenDef.ini", "Screen ID").GetProfileIntA("ID_SCREEN_SCRIPT", 0));
  // strnlen limits the read to the field, which need not end in a NUL, and substr drops what
  // follows the four digits.
  EXPECT_EQ(std::string(demo->scriptTab, ::strnlen(demo->scriptTab, sizeof demo->scriptTab)).substr(0, 4), "7001");
  int width = 0, height = 0;
  CMainMenuMan::GetScreenSize(demo, width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 420);
}

TEST_F(DeliveredMenuTest, TheDialogCommandsOfTheMainFrameResolve) {
  // Each command is 64000 plus the last two digits of a six-digit dialog entry, which is why the
  // parser refuses two dialogs with the same last two digits.
  for (LONG command : {64000L, 64001L, 64010L, 64012L, 64013L, 64032L, 64033L, 64034L, 64041L, 64043L}) {
    MAINMENU* entry = CMainMenuMan::GetMenuRecordbyID(command, 0);
    ASSERT_NE(entry, nullptr) << command;
    EXPECT_EQ(entry->division, 'D') << command;
    EXPECT_EQ(CMainMenuMan::IsExecuteMenu(entry), 1) << command;
    // With an entry numbered 220312, the characters from offset 4 are "12", giving 64012, and the
    // first four give the real id 2203 that GetDialogRealID must return.
    EXPECT_EQ(64000 + std::atoi(std::string(entry->screenNo + 4, 2).c_str()), command);
    EXPECT_EQ(CMainMenuMan::GetDialogRealID(command), std::atoi(std::string(entry->screenNo, 4).c_str()));
  }
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID(64012, 0), title), "转账");
}

TEST_F(DeliveredMenuTest, TabsOfTheOptionScreensFindTheirEntriesByGroup) {
  const char* tabs[] = {"综合行情表", "综合敏感度", "Call行情表", "Put行情表", "Call敏感度", "Put敏感度"};
  for (int i = 0; i < 6; ++i) {
    MAINMENU out;
    // The mode letter and the screen number advance together: i = 2 asks for mode 'C' and expects
    // "5103|" followed by the title.
    const std::string text(CMainMenuMan::GetScreenIDNamebyGroupMode("OPTIONREFER_SCREEN_GROUP", static_cast<char>('A' + i), out));
    ASSERT_FALSE(text.empty()) << i;
    EXPECT_EQ(text.substr(0, 5), std::to_string(5101 + i) + "|");
    EXPECT_EQ(Trim(text.c_str() + 5, text.size() - 5), tabs[i]);
  }
  MAINMENU out;
  EXPECT_FALSE(std::string(CMainMenuMan::GetScreenIDNamebyGroupMode("OPT_RANK_ANALYSIS_SCREEN_GROUP", 'B', out)).empty());
  // A mode that no entry of the group has gives an empty string, not a null pointer.
  EXPECT_STREQ(CMainMenuMan::GetScreenIDNamebyGroupMode("OPT_RANK_ANALYSIS_SCREEN_GROUP", 'C', out), "");
}

TEST_F(DeliveredMenuTest, MenusAreBalancedAndTheReservedMenuIsHidden) {
  // This pointer is used again after both reloads below, so the test counts on the info object
  // staying in place when the menu is loaded anew.
  const MAINMENU_INFO* info = CMainMenuMan::GetMainMenuInfo();
  int depth = 0;
  for (int i = 0; i < info->nMainCount; ++i) {
    if (info->pMainMenu[i].kind == 'P') ++depth;
    if (info->pMainMenu[i].kind == 'X') {
      // The decrement is part of the assertion and must stay with it. An 'X' without an open 'P'
      // takes the depth to -1 and stops the test.
      ASSERT_GE(--depth, 0) << i;
    }
  }
  EXPECT_EQ(depth, 0);
  // The entry cannot be found at the user level set in SetUp. It appears after the level is
  // changed and the table is loaded again.
  EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(9002, 0), nullptr);
  CMainMenuMan::ConvUserLevel("C1Brevanto");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  ASSERT_NE(CMainMenuMan::GetMenuRecordbyID(9002, 0), nullptr);
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID(9002, 0), title), "菜单编辑");
  // Another installation language reads the English table.
  SetLanguage("ENGLISH");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  EXPECT_EQ(MENU_TEXT(CMainMenuMan::GetMenuRecordbyID(2104, 0), title), "Positions");
  // The new and recommended screens of the source.
  const std::vector<MAINMENU> listed = menutest::Table(info, 5);
  ASSERT_EQ(listed.size(), 9u);
  EXPECT_EQ(Trim(listed[2].screenNo, 4), "5501");
  EXPECT_EQ(Trim(listed[7].screenNo, 4), "6001");
}

// ---- Writing ---------------------------------------------------------------------------------------

TEST_F(DeliveredMenuTest, UserScreenEntriesOpenTheirDeliveredFormsAndAreListedOnce) {
  // Every entry of a user screen names its delivered form by its own number, is division
  // 'B' and is not listed again among the user-built screens.
  const int script = CProfile(".\\SysFiles\\Default\\ScreenDef.ini", "Screen ID").GetProfileIntA("ID_SCREEN_SCRIPT", 0);
  std::vector<std::string> numbers;
  const MAINMENU_INFO* info = CMainMenuMan::GetMainMenuInfo();
  for (int i = 0; i < info->nMainCount; ++i) {
    const MAINMENU& entry = info->pMainMenu[i];
    // Keeps the entries that open through the script screen. The cast is needed because
    // GetScreenDefID takes a pointer to a non-const record.
    if (entry.kind != 'N' || CMainMenuMan::GetScreenDefID(const_cast<MAINMENU*>(&entry)) != script) continue;
    const std::string number = Trim(entry.screenNo, 6);
    EXPECT_EQ(entry.division, 'B') << number;
    EXPECT_EQ(Trim(entry.scriptTab, 8), number);
    const fs::path form = fs::path(dist_) / "map" / "Builder" / (number + ".qsf");
    ASSERT_TRUE(fs::exists(form)) << form;
    // The form is copied into the test's own folder so that the name lookup and the script list
    // below have it to read.
    WriteFile("map/Builder/" + number + ".qsf", ReadWhole(form));
    numbers.push_back(number);
  }
  // These numbers are a minimum: each must be present, but more user screens may be added without
  // changing the test.
  const std::vector<std::string> expected = {"1104", "1105", "6320"};
  for (const std::string& number : expected)
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << number;
  // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when COM is already initialised on
  // this thread. Either result calls for a matching CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  EXPECT_STREQ(CMainMenuMan::GetScriptFormName("1104"), "期权希腊值");
  EXPECT_STREQ(CMainMenuMan::GetScriptFormName("1105"), "期货行情");
  EXPECT_STREQ(CMainMenuMan::GetScriptFormName("6320"), "委托日志查询");
  // Runs after the forms are copied. With no forms to list, the loop below would have nothing to
  // compare and would prove nothing.
  ASSERT_EQ(CMainMenuMan::LoadScriptList(0), 1);
  CoUninitialize();
  for (const MAINMENU& entry : menutest::Table(CMainMenuMan::GetMainMenuInfo(), 4))  // the user-built screens
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), Trim(entry.screenNo, 6)), numbers.end())
        << Trim(entry.screenNo, 6) << " listed twice";

  // The option chain: the click-order screen with the extra argument 1.
  MAINMENU* chain = CMainMenuMan::GetMenuRecordbyID(5202, 0);
  ASSERT_NE(chain, nullptr);
  // Entries 5202 and 2001 lead to the same screen, so the argument is what tells them apart.
  EXPECT_EQ(CMainMenuMan::GetScreenDefID(chain), CMainMenuMan::GetScreenDefID(CMainMenuMan::GetMenuRecordbyID(2001, 0)));
  EXPECT_TRUE(CMainMenuMan::GetScreenOpt(chain, MENU_OPT_ARGUMENT));
  // The argument is the byte value 1, not the character '1', unlike orderScreen below, which holds
  // a digit character.
  EXPECT_EQ(chain->arg, 1);
  // Order screens hear the account's orders and fills.
  for (LONG number : {1105L, 2001L, 5202L, 6320L}) EXPECT_EQ(CMainMenuMan::GetMenuRecordbyID(number, 0)->orderScreen, '1') << number;
}

TEST_F(MenuBuildTest, TablesAreReplacedWholeAndFailuresKeepTheOldFile) {
  const std::vector<MAINMENU> records = {menutest::Rec('N', "0101", "Quotes")};
  CString error;
  // The test does not create out/Table beforehand, so the writer has to make the missing folders
  // itself.
  ASSERT_TRUE(menusource::WriteMenuTable((temp_ + "/out/Table/menu.tbl").c_str(), records, key_, error))
      << error.GetString();
  EXPECT_EQ(ReadWhole(fs::path(temp_) / "out/Table/menu.tbl"), MenuFileBytes(records));
  // One directory entry means the table stands alone, with no temporary file left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(temp_) / "out/Table"), fs::directory_iterator()), 1);

  // A target that is a folder cannot be replaced: nothing is left behind.
  fs::create_directories(fs::path(temp_) / "out/Table/busy.tbl/inner");
  EXPECT_FALSE(menusource::WriteMenuTable((temp_ + "/out/Table/busy.tbl").c_str(), records, key_, error));
  EXPECT_NE(std::string(error).find("busy.tbl"), std::string::npos);
  // The two entries are menu.tbl from the first write and the folder busy.tbl; a leftover from the
  // failed write would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(temp_) / "out/Table"), fs::directory_iterator()), 2);
  // A folder that cannot be made (a file stands in its place) fails too.
  WriteFile("out/blocked", "x");
  EXPECT_FALSE(menusource::WriteWholeFile((temp_ + "/out/blocked/menu.tbl").c_str(), "x", 1, error));
  // The file standing in the way must keep its content after the failed write.
  EXPECT_EQ(ReadFile("out/blocked"), "x");
}

}  // namespace
