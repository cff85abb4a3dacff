// The main toolbar in the real main frame with the delivered button list: the window made
// on 6900, screens opened from a button and from a menu-bar entry, the recent screens of
// the combo, the group tabs, and a switch of the button list by 1604.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bars/frame_bars.h"
#include "bars/menu_button.h"
#include "bars/toolbar/toolbar_lists.h"
#include "basekit/datasecurity.h"
#include "core/mdi/mdi_client.h"
#include "core/screens/screens.h"
#include "dock.h"
#include "navigator/screencombo.h"
#include "platform/testing/capture.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace main_toolbar_frame_test {

namespace fs = std::filesystem;

class ToolbarTestScreen : public CScreenBase {
  DECLARE_DYNCREATE(ToolbarTestScreen)
 public:
  ToolbarTestScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) {}
};
IMPLEMENT_DYNCREATE(ToolbarTestScreen, CScreenBase)

MAINMENU Record(const char* number, const char* title) {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  m.division = 'N';
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, title, std::strlen(title));
  m.viewMode = '0';
  std::memcpy(m.level, "fff", 3);
  std::memcpy(m.width, " 320", 4);
  std::memcpy(m.height, " 200", 4);
  std::memcpy(m.screenDefID, "1001", 4);
  m.screenOpt = (char)MENU_OPT_REPEAT;
  m.image = 0;
  return m;
}

class MainToolbarFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<MAINMENU> records;
    for (const char* n : {"1101", "2001", "2101", "2102", "2104", "5201", "6001"}) records.push_back(Record(n, n));
    LONG key = 0;
    ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(header),
                 static_cast<int>(bytes.size() - sizeof(header)), key, 1);
    fs::create_directories("Table");
    std::ofstream("Table/menu_china.tbl", std::ios::binary) << bytes;
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    ASSERT_TRUE(RegisterScreenClass("ID_SCREEN_SYSTEMCHART", RUNTIME_CLASS(ToolbarTestScreen)));
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / "../install/SysFiles/User/Toolbar.ini", "SysFiles/User/Toolbar.ini",
                  fs::copy_options::overwrite_existing);

    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1200, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    platform::test::PumpMessages();
  }
  void TearDown() override {
    RegisterScreenClass("ID_SCREEN_SYSTEMCHART", nullptr);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }
  int ScreenCount() {
    CDockStation* pStation = frame_->GetMDIClient()->GetCurrentStation();
    CPtrArray screens;
    return pStation ? pStation->GetScreenList(screens, 0) : 0;
  }
  CString ComboText() {
    CString text;
    Wnd()->GetScreenCombo()->GetEdit()->GetWindowText(text);
    return text;
  }
  CMainToolbarWnd* Wnd() { return frame_->GetMainToolbar()->GetToolbarWnd(); }

  termtest::NoGreeksFrame* frame_ = nullptr;
  fs::path start_;
};

TEST_F(MainToolbarFrameTest, ButtonsAndMenuEntriesOpenScreensInTheDock) {
  CMainToolbar* pBar = frame_->GetMainToolbar();
  ASSERT_NE(pBar, nullptr);
  CMainToolbarWnd* pWnd = pBar->GetToolbarWnd();
  ASSERT_NE(pWnd, nullptr) << "made on 6900";
  EXPECT_EQ(pWnd->GetDlgCtrlID(), (int)kToolbarWndID);
  EXPECT_EQ(::GetParent(pWnd->GetSafeHwnd()), pBar->GetSafeHwnd()) << "hosted in its custom control";
  ASSERT_EQ(pWnd->GetButtonCount(), 7) << "six screens and a folder of three";
  EXPECT_TRUE(pWnd->GetButton(2)->IsFolder());
  EXPECT_EQ(pWnd->GetButton(2)->GetEntryCount(), 3);
  ASSERT_NE(pWnd->GetScreenCombo(), nullptr);

  pBar->SetReady(TRUE);
  CMainToolBarCustomButton* pButton = pWnd->GetButton(0);
  pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  pButton->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  platform::test::PumpMessages();
  EXPECT_EQ(ScreenCount(), 1);
  EXPECT_EQ(std::string(ComboText()).find("1101"), 0u) << "at the top of the recent screens";

  CMenuButton entry(2001, 'N', frame_);
  entry.OnClick(TRUE);
  platform::test::PumpMessages();
  EXPECT_EQ(ScreenCount(), 2);
  EXPECT_EQ(std::string(ComboText()).find("2001"), 0u);
  CXTPControl* pClone = entry.Clone();
  static_cast<CMenuButton*>(pClone)->OnClick(TRUE);
  platform::test::PumpMessages();
  EXPECT_EQ(ScreenCount(), 2) << "a clone opens nothing";
  delete pClone;

  // The group tabs follow the frame; pressing the selected tab does not reach the core.
  frame_->SelectScreenGroup(0);
  EXPECT_EQ(pWnd->GetSelectedTab(), 0);
  EXPECT_TRUE(pWnd->GetGroupTab(0)->GetHoldsScreens());
  EXPECT_FALSE(pWnd->GetGroupTab(1)->GetHoldsScreens());
  CPtrArray screens;
  frame_->GetGroupScreens(0, screens);
  ASSERT_EQ(screens.GetSize(), 2);
  CString t0, t1;
  static_cast<CWnd*>(screens[0])->GetWindowText(t0);
  static_cast<CWnd*>(screens[1])->GetWindowText(t1);
  EXPECT_EQ(std::string(pWnd->GetTabTip(0)), std::string(t0 + "\n" + t1)) << "the group's screen titles";
  pWnd->GetGroupTab(3)->m_bSelectCheck = TRUE;
  pWnd->GetGroupTab(0)->m_bSelectCheck = FALSE;
  pWnd->SendMessage(WM_COMMAND, kGroupTabFirstCmd + 3, 0);
  EXPECT_EQ(frame_->GetScreenGroup(), 0) << "tab 3 was already selected";
  pWnd->SendMessage(WM_COMMAND, kGroupTabFirstCmd + 4, 0);
  EXPECT_EQ(frame_->GetScreenGroup(), 4);
  EXPECT_EQ(pWnd->GetSelectedTab(), 4);
}

// A click on a toolbar button while a screen's frame is the active window, as right after
// that frame's screen closed by its tab, opens the button's screen at once.
TEST_F(MainToolbarFrameTest, AClickWhileAScreenFrameIsActiveOpensTheScreen) {
  frame_->GetMainToolbar()->SetReady(TRUE);
  CMainToolBarCustomButton* pButton = Wnd()->GetButton(0);
  auto click = [](CWnd* pWnd, CPoint ptClient) {
    pWnd->ClientToScreen(&ptClient);
    platform::test::InjectMouseMove(ptClient.x, ptClient.y);
    platform::test::PumpMessages();
    platform::test::InjectMouseButton(platform::test::Button::Left, true, ptClient.x, ptClient.y);
    platform::test::InjectMouseButton(platform::test::Button::Left, false, ptClient.x, ptClient.y);
    platform::test::PumpMessages();
  };
  click(pButton, CPoint(4, 4));
  ASSERT_EQ(ScreenCount(), 1);
  CDockStation* pStation = frame_->GetMDIClient()->GetCurrentStation();
  CPtrArray screens;
  pStation->GetScreenList(screens, 0);
  auto* pScreen = static_cast<CScreenBase*>(screens[0]);
  const HWND hFloat = ::GetAncestor(pScreen->GetSafeHwnd(), GA_ROOT);
  ASSERT_NE(hFloat, frame_->GetSafeHwnd());
  click(pScreen, CPoint(20, 20));
  ASSERT_EQ(::GetActiveWindow(), hFloat);
  click(pButton, CPoint(4, 4));
  EXPECT_EQ(ScreenCount(), 2) << "the first click opens it";
  // The front screen's tab closes it, and a click right after opens the button's screen
  // again.
  screens.RemoveAll();
  pStation->GetScreenList(screens, 0);
  ASSERT_EQ(screens.GetSize(), 2);
  pScreen = static_cast<CScreenBase*>(screens[1] == pScreen ? screens[0] : screens[1]);
  CDockTab* pTab = pScreen->GetDockTab();
  ASSERT_NE(pTab, nullptr);
  click(pTab, pTab->GetCloseButtonRect().CenterPoint());
  EXPECT_EQ(ScreenCount(), 1);
  click(pButton, CPoint(4, 4));
  EXPECT_EQ(ScreenCount(), 2);
}

TEST_F(MainToolbarFrameTest, ReloadSwitchesTheListAndSavesIt) {
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  auto* pList = new TOOLBAR_LIST;
  pList->strListName = "other";
  pList->nListVersion = 1;
  pList->arLines.Add("B|6001|6001|6001|00");
  info.arLists.Add(pList);
  ASSERT_TRUE(SaveToolbarInfo(&info));
  DeleteToolbarLists(&info);
  FreeToolbarListInfo(&info);

  frame_->SendMessage(WM_TIV_RELOAD_TOOLBAR, (WPARAM) "other", 0);
  ASSERT_EQ(Wnd()->GetButtonCount(), 1);
  EXPECT_EQ(std::string(Wnd()->GetButton(0)->GetFirstEntry()), "B|6001|6001|6001|00");
  char current[64] = {};
  ::GetPrivateProfileString("TOOLBAR INFO", "list_current", "", current, sizeof(current),
                            ".\\SysFiles\\User\\Toolbar.ini");
  EXPECT_STREQ(current, "other");
}

// Pictures of the main window with the toolbar in one and in two rows, in
// screenshots/main_toolbar of the test's folder, for people to look at.
TEST_F(MainToolbarFrameTest, Screenshots) {
  const fs::path dir = start_ / "screenshots" / "main_toolbar";
  fs::create_directories(dir);
  CMainToolbar* pBar = frame_->GetMainToolbar();
  ASSERT_NE(pBar->GetToolbarWnd(), nullptr);
  auto shot = [&](const char* name) {
    frame_->RecalcLayout();
    platform::test::PumpMessages();
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (dir / name).string())) << name;
  };
  shot("one_row.png");
  std::vector<int> block(pBar->GetLayoutInfo(), pBar->GetLayoutInfo() + kLayoutBlockInts);
  block[1] = 1;
  CLeadingTheme::SetTwoRowToolbar(1);
  pBar->ApplyLayoutInfo(block.data());
  EXPECT_EQ(pBar->GetBarHeight(), 40);
  EXPECT_EQ(pBar->GetToolbarWnd()->GetRowMode(), 2);
  shot("two_rows.png");
  CLeadingTheme::SetTwoRowToolbar(0);
}

}  // namespace main_toolbar_frame_test
