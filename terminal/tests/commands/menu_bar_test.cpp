// The menu bar built from the menu tables: the build's rules on hand-made records, the
// delivered tables under the user's level, the made-user-screen pop-up, server pop-ups,
// and a picture of the main window with its menu bar and toolbars.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "basekit/datasecurity.h"
#include "core/commands/commands.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

namespace fs = std::filesystem;

MAINMENU Record(char kind, const char* number = "", const char* title = "", char view = '0', char division = 'N') {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = division;
  m.viewMode = view;
  m.image = 0;
  std::memcpy(m.screenNo, number, std::min(sizeof(m.screenNo), std::strlen(number)));
  std::memcpy(m.title, title, std::min(sizeof(m.title), std::strlen(title)));
  std::memcpy(m.level, "fff", 3);
  return m;
}

// The controls as text: a pop-up "Caption{...}", a button its command id; "|" before a
// control that begins a group, "!" after a disabled one.
std::string Render(CXTPControls* pControls) {
  std::string out;
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CXTPControl* p = pControls->GetAt(i);
    if (!out.empty()) out += ",";
    if (p->GetBeginGroup()) out += "|";
    if (auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, p)) {
      out += std::string((LPCSTR)p->GetCaption()) + "{" + Render(pPopup->GetCommandBar()->GetControls()) + "}";
    } else if (auto* pButton = DYNAMIC_DOWNCAST(CMenuButton, p)) {
      out += std::to_string(pButton->GetCommandID());
    } else {
      out += "#" + std::to_string(p->GetID());
    }
    if (!p->GetEnabled()) out += "!";
  }
  return out;
}

// The build's rules, on records made for each case, with every entry of level "fff"
// visible to the level S1.
TEST(MenuBarBuild, RulesOfTheBuild) {
  termtest::TempProgramFolder folder;
  folder.Write("SysFiles/User/Usermenulist.ini", "[Screen]\r\n1199=0\r\n1198=-1\r\n1197=3\r\n");
  CMainMenuMan::ConvUserLevel("S1tester");
  CMainMenuMan::ConvUseOption('1');
  struct Case {
    const char* name;
    std::vector<MAINMENU> records;
    std::string expected;
  } const cases[] = {
      {"a group whose entries are all hidden leaves no pop-up",
       {Record('P', "", "A"), Record('N', "1101", "x", '1'), Record('N', "1199", "y"), Record('X')},
       ""},
      {"a nested empty pop-up is dropped, its parent kept",
       {Record('P', "", "A"), Record('N', "1101", "x"), Record('P', "", "B"), Record('N', "1102", "y", '1'),
        Record('X'), Record('X')},
       "A{1101}"},
      {"a separator before the first top-level entry does nothing; inside a pop-up it starts a group",
       {Record('S'), Record('P', "", "A"), Record('N', "1101", "x"), Record('S'), Record('N', "1102", "y"),
        Record('X')},
       "A{1101,|1102}"},
      {"a separator pending at the end of a pop-up is forgotten at the top level",
       {Record('P', "", "A"), Record('N', "1101", "x"), Record('S'), Record('X'), Record('P', "", "B"),
        Record('N', "1102", "y"), Record('X')},
       "A{1101},B{1102}"},
      {"a dialog entry ending in 05 runs command 64005",
       {Record('P', "", "A"), Record('N', "220305", "dlg", '0', 'D'), Record('X')},
       "A{64005}"},
      {"view 2 is shown disabled, a blank name and other kinds are left out",
       {Record('P', "", "A"), Record('N', "1101", "x", '2'), Record('N', "1102", " lead"), Record('E', "", "head"),
        Record('W', "1103", "w"), Record('X')},
       "A{1101!,1103}"},
      {"the user's list hides numbers of value 0 or less only",
       {Record('P', "", "A"), Record('N', "1198", "x"), Record('N', "1197", "y"), Record('N', "1196", "z"),
        Record('X')},
       "A{1197,1196}"},
      {"an end without any control added first is ignored",
       {Record('X'), Record('P', "", "A"), Record('N', "1101", "x"), Record('X')},
       "A{1101}"},
  };
  for (const Case& c : cases) {
    CXTPControls root;
    const MENU_RECORD_LIST list{c.records.data(), (int)c.records.size()};
    BuildMenuControls(&root, &list, 1, nullptr);
    EXPECT_EQ(Render(&root), c.expected) << c.name;
  }
  CMainMenuMan::ConvUserLevel("");
}

TEST(MenuBarBuild, EntryCommandsAndCaptions) {
  struct Case {
    MAINMENU record;
    int command;
    const char* caption;
  } const cases[] = {
      {Record('N', "1101", "Watch  "), 1101, "[1101] Watch"},
      {Record('N', "220243", "Balance", '0', 'D'), 64043, "[2202] Balance"},
      {Record('N', "220305", "X", '0', 'D'), 64005, "[2203] X"},
      {Record('N', "5101", ""), 5101, "[5101] "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuEntryCommandID(c.record), c.command) << c.caption;
    EXPECT_STREQ((LPCSTR)MenuEntryCaption(c.record), c.caption);
  }
}

TEST(MenuBarBuild, ManagementMenuImages) {
  const CString names = "综合环境设置|查看";
  struct Case {
    int command;
    const char* caption;
    int image;
  } const cases[] = {
      {8193, "", 0}, {8199, "", 3}, {33035, "", 42}, {33122, "", 43}, {8135, "", 10},
      {1, "综合环境设置", 4}, {1, "查看", 7}, {1, "other", -1}, {0, "", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ManagementMenuImage(c.command, c.caption, names), c.image) << c.command;
}

// Server pop-ups of "Table\servermenu.ini": every section whose ID matches, in order; the
// daily key holds back only pop-ups not asked for by a menu entry.
TEST(ServerPopups, SectionsById) {
  termtest::TempProgramFolder folder;
  const std::string today = (LPCSTR)TodayDateText();
  fs::create_directories(folder.Path() + "/Table");
  folder.Write("Table/servermenu.ini", "[count]\r\ncount=4\r\n[Popup_00]\r\nID=A\r\n[Popup_01]\r\nID=B\r\n"
                                       "[Popup_02]\r\nID=A\r\nDate=" + today + "\r\n[Popup_03]\r\nID=A\r\nDate=2001/01/01\r\n");
  const char* file = ".\\Table\\servermenu.ini";
  EXPECT_EQ(FindServerPopupSections(file, "A", FALSE, today.c_str()), (std::vector<int>{0, 3}));
  EXPECT_EQ(FindServerPopupSections(file, "A", TRUE, today.c_str()), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(FindServerPopupSections(file, "B", FALSE, today.c_str()), (std::vector<int>{1}));
  EXPECT_TRUE(FindServerPopupSections(file, "", TRUE, today.c_str()).empty());
  EXPECT_TRUE(FindServerPopupSections(".\\Table\\missing.ini", "A", TRUE, today.c_str()).empty());
}

// ---- The frame with the delivered menu tables ---------------------------------------------

std::string g_distDir;

class MenuFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    if (g_distDir.empty()) g_distDir = fs::current_path().string();
    MainFrameTest::SetUp();
    std::error_code ignored;
    fs::create_directories(folder_->Path() + "/Table");
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(g_distDir + "/" + file, folder_->File(file), ignored);
    ASSERT_TRUE(folder_->Exists("Table/menu_china.tbl")) << "the delivered menu tables";
    CMainMenuMan::ConvUseOption('1');
  }
  void TearDown() override {
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }
  // The captions of the menu bar's pop-ups built from the tables.
  static std::vector<std::string> TablePopups(CMainFrame* pFrame) {
    std::vector<std::string> names;
    CXTPControls* pControls = pFrame->GetCommandBars()->GetMenuBar()->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i)
      if (pControls->GetAt(i)->GetID() == kMenuEntryControlID) names.push_back((LPCSTR)pControls->GetAt(i)->GetCaption());
    return names;
  }
  void WriteMakeUserMenu(const std::vector<MAINMENU>& records) {
    LONG key = 0;
    ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    DataSecurity(bytes.data() + sizeof(header), (int)(bytes.size() - sizeof(header)), key, 1);
    folder_->Write("Table/makeusermenu.tbl", bytes);
  }
};

// The user's level decides which menus of the delivered tables reach the menu bar; a
// rebuild replaces the table's controls and keeps the frame's own menus.
TEST_F(MenuFrameTest, DeliveredTablesByUserLevel) {
  auto* pFrame = new termtest::NoGreeksFrame;
  Load(pFrame);
  const int nOwn = pFrame->GetCommandBars()->GetMenuBar()->GetControlCount();
  const std::vector<std::string> all = {"行情", "交易", "期权", "程序化交易"};
  std::vector<std::string> withAdmin = all;
  withAdmin.push_back("系统管理");
  struct Case {
    const char* level;
    std::vector<std::string> popups;
  } const cases[] = {
      {"C3tester", all},
      {"S1BREVANTO", withAdmin},  // the reserved account sees its own menu
      {"", {}},                   // no level: every screen hidden, no empty pop-up left
      {"C6someone", all},
  };
  for (const Case& c : cases) {
    CMainMenuMan::ConvUserLevel(c.level);
    ASSERT_TRUE(CMainMenuMan::SetMainMenuOnMemory() || c.popups.empty()) << c.level;
    EXPECT_EQ(pFrame->RebuildMenuBar(), 1);
    EXPECT_EQ(TablePopups(pFrame), c.popups) << c.level;
    EXPECT_EQ(pFrame->GetCommandBars()->GetMenuBar()->GetControlCount(), nOwn + (int)c.popups.size()) << c.level;
  }

  // The entries carry the screens' numbers as commands, grouped as the source groups them.
  CMainMenuMan::ConvUserLevel("C3tester");
  CMainMenuMan::SetMainMenuOnMemory();
  pFrame->RebuildMenuBar();
  CXTPControls* pBar = pFrame->GetCommandBars()->GetMenuBar()->GetControls();
  CXTPControl* pMarket = pBar->GetAt(nOwn);
  auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, pMarket);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(Render(pPopup->GetCommandBar()->GetControls()), "1101,1102,1103,1104,1105,|4700");
  EXPECT_STREQ((LPCSTR)pPopup->GetCommandBar()->GetControls()->GetAt(0)->GetCaption(), "[1101] 自选合约查看");
  auto* pTrading = DYNAMIC_DOWNCAST(CXTPControlPopup, pBar->GetAt(nOwn + 1));
  ASSERT_NE(pTrading, nullptr);
  EXPECT_NE(Render(pTrading->GetCommandBar()->GetControls()).find("|2201,64043,64012,64010"), std::string::npos)
      << Render(pTrading->GetCommandBar()->GetControls());
}

// Message 1224: the made-user-screen pop-up goes in at place 1 of the first menu, once,
// however often it is rebuilt, with the setup command last in a group of its own.
TEST_F(MenuFrameTest, UserScreenPopupRebuiltInPlace) {
  WriteMakeUserMenu({Record('N', "7001", "我的界面"), Record('N', "7002", "  "), Record('P', "", "skip"),
                     Record('N', "7003", "第二")});
  CMainMenuMan::ConvUserLevel("C3tester");
  CMainMenuMan::SetMainMenuOnMemory();
  auto* pFrame = new termtest::NoGreeksFrame;
  Load(pFrame);
  auto* pFirst = DYNAMIC_DOWNCAST(CXTPControlPopup, pFrame->GetCommandBars()->GetMenuBar()->GetControl(0));
  ASSERT_NE(pFirst, nullptr);
  CXTPControls* pItems = pFirst->GetCommandBar()->GetControls();
  const int nBefore = pItems->GetCount();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(pFrame->SendMessage(WM_TIV_BUILD_MENU_BUTTONS, 0, 0), 0);
    ASSERT_EQ(pItems->GetCount(), nBefore + 1) << round;
    auto* pUser = DYNAMIC_DOWNCAST(CXTPControlPopup, pItems->GetAt(1));
    ASSERT_NE(pUser, nullptr);
    EXPECT_EQ(pUser->GetID(), kUserScreenPopupID);
    EXPECT_STREQ((LPCSTR)pUser->GetCaption(), "用户自定义界面");
    EXPECT_EQ(Render(pUser->GetCommandBar()->GetControls()), "7001,7003,|#33098");
    CXTPControls* pList = pUser->GetCommandBar()->GetControls();
    EXPECT_EQ(pList->GetAt(0)->GetID(), 7001);
    EXPECT_EQ(pList->GetAt(1)->GetID(), 7002);
    EXPECT_EQ(static_cast<CMenuButton*>(pList->GetAt(0))->GetKindLetter(), 'M');
  }
}

// The main window with the menu bar of the delivered tables and its toolbars, pictured: the
// bar's entries side by side in the bar, each showing its caption, and the trading menu
// opened right under its entry with its items.
TEST_F(MenuFrameTest, TheMainWindowShowsItsMenuBarAndTheTradingMenuUnderItsEntry) {
  CMainMenuMan::ConvUserLevel("C3tester");
  CMainMenuMan::SetMainMenuOnMemory();
  auto* pFrame = new termtest::NoGreeksFrame;
  Load(pFrame);
  pFrame->RebuildMenuBar();
  pFrame->SetManagementMenuIcons();
  pFrame->SetWindowPos(nullptr, 0, 0, 1024, 640, SWP_NOZORDER);
  pFrame->ShowWindow(SW_SHOW);
  pFrame->RecalcLayout();
  pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const std::string dir = g_distDir + "/screenshots/terminal/mainwindow";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(pFrame->GetSafeHwnd(), dir + "/mainwindow.png"));

  CXTPCommandBar* pMenuBar = pFrame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(pMenuBar, nullptr);
  ASSERT_TRUE(::IsWindowVisible(pMenuBar->GetSafeHwnd()));
  CRect bar, frame;
  pMenuBar->GetClientRect(&bar);
  pFrame->GetWindowRect(&frame);
  // Each entry lies in the bar after the one before it, and its rectangle shows more than
  // one colour: its caption.
  int shown = 0, right = bar.left;
  CXTPControlPopup* trading = nullptr;
  for (int i = 0; i < pMenuBar->GetControlCount(); ++i) {
    CXTPControl* control = pMenuBar->GetControl(i);
    if (!control->IsVisible()) continue;
    const CRect r = control->GetRect();
    SCOPED_TRACE(control->GetCaption().GetString());
    EXPECT_GE(r.left, right);
    EXPECT_TRUE(bar.PtInRect(r.TopLeft()) && r.right <= bar.right && r.bottom <= bar.bottom);
    right = r.right;
    CRect onScreen = r;
    pMenuBar->ClientToScreen(&onScreen);
    const COLORREF back = platform::test::ReadPixel(onScreen.left + 1, onScreen.top + 1);
    int ink = 0;
    for (int y = onScreen.top; y < onScreen.bottom; ++y)
      for (int x = onScreen.left; x < onScreen.right; ++x) ink += platform::test::ReadPixel(x, y) != back;
    EXPECT_GT(ink, 10) << "the caption";
    ++shown;
    if (control->GetCaption() == "交易") trading = DYNAMIC_DOWNCAST(CXTPControlPopup, control);
  }
  EXPECT_GT(shown, 3);
  ASSERT_NE(trading, nullptr) << "the trading menu's entry";

  trading->OnSetPopup(TRUE);
  platform::test::PumpMessages();
  CXTPCommandBar* pBar = trading->GetCommandBar();
  ASSERT_NE(pBar->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(pBar->GetSafeHwnd()));
  EXPECT_TRUE(platform::test::CaptureWindowToPng(pBar->GetSafeHwnd(), dir + "/trading_menu.png"));
  CRect entry = trading->GetRect(), menu;
  pMenuBar->ClientToScreen(&entry);
  pBar->GetWindowRect(&menu);
  EXPECT_NEAR(menu.top, entry.bottom, 2) << "right under its entry";
  EXPECT_NEAR(menu.left, entry.left, 4);
  EXPECT_GT(pBar->GetControlCount(), 0) << "the menu's items";
  trading->OnSetPopup(FALSE);
}

}  // namespace
