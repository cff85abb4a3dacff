// The screen-list toolbar in the real main frame with the dock: buttons made as screens
// open, clicks in dock and frame mode, the close strip, close-all through dialog 942, the
// pop-up list, the setup dialog and its file, captions, and screenshots of both modes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bars/frame_bars.h"
#include "basekit/datasecurity.h"
#include "basekit/profile.h"
#include "core/app/document_manager.h"
#include "core/mdi/mdi_client.h"
#include "core/screens/screens.h"
#include "dock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"
#include "symboltable/symboltable.h"

namespace screen_list_frame_test {

namespace fs = std::filesystem;

class ListTestScreen : public CScreenBase {
  DECLARE_DYNCREATE(ListTestScreen)
 public:
  ListTestScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) {}
};
IMPLEMENT_DYNCREATE(ListTestScreen, CScreenBase)

MAINMENU Record(const char* number, const char* title, char options) {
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
  m.screenOpt = options;
  m.image = 0;
  return m;
}

// Runs an action on a window of the caption once it shows (a timer that ticks inside
// modal loops too).
class ShownWindowDriver : public CWnd {
 public:
  ShownWindowDriver() { CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~ShownWindowDriver() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void Arm(const char* caption, std::function<void(HWND)> act) {
    caption_ = caption;
    act_ = std::move(act);
    tries_ = 0;
    SetTimer(1, 10, nullptr);
  }
  bool Done() const { return !act_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && act_) {
      HWND h = ::FindWindow(nullptr, caption_.c_str());
      if (!h || !::IsWindowVisible(h)) {
        if (++tries_ >= 500) KillTimer(1);
        return 0;
      }
      KillTimer(1);
      auto act = std::move(act_);
      act_ = nullptr;
      act(h);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::string caption_;
  std::function<void(HWND)> act_;
  int tries_ = 0;
};

class ScreenListFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<MAINMENU> records;
    for (const char* n : {"1101", "2001", "2101", "2102", "2104", "5201"})
      records.push_back(Record(n, n, (char)MENU_OPT_REPEAT));
    // A screen whose button shows part of its window text.
    records.push_back(Record("6001", "6001", (char)(MENU_OPT_REPEAT | MENU_OPT_TITLE)));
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
    ASSERT_TRUE(RegisterScreenClass("ID_SCREEN_SYSTEMCHART", RUNTIME_CLASS(ListTestScreen)));
  }
  void TearDown() override {
    if (::IsWindow(frameWnd_)) ::DestroyWindow(frameWnd_);
    platform::test::PumpMessages();
    if (ownManager_) {
      delete AfxGetApp()->m_pDocManager;
      AfxGetApp()->m_pDocManager = oldManager_;
    }
    RegisterScreenClass("ID_SCREEN_SYSTEMCHART", nullptr);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }
  void MakeFrame(int nMDIMode) {
    if (nMDIMode) {
      // Frame mode opens each screen in a frame of the document template.
      CWinApp* app = AfxGetApp();
      oldManager_ = app->m_pDocManager;
      app->m_pDocManager = new CDocManagerEx;
      app->m_pDocManager->AddDocTemplate(new CMultiDocTemplateEx(
          IDR_TERMINAL_MAINFRAME, RUNTIME_CLASS(CTivMain_ChinaDoc), RUNTIME_CLASS(CChildFrame),
          RUNTIME_CLASS(CTivMain_ChinaView)));
      ownManager_ = true;
    }
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->GetMDIClient()->SetMDIMode(nMDIMode);
    frame_->SetWindowPos(nullptr, 0, 0, 1200, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    platform::test::PumpMessages();
  }
  CScreenBase* Open(int nScreen) {
    const int before = Bar()->GetButtonCount();
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, (WPARAM)nScreen, 0);
    platform::test::PumpMessages();
    if (Bar()->GetButtonCount() != before + 1) return nullptr;
    return DYNAMIC_DOWNCAST(CScreenBase, Bar()->GetButtonScreen(0));
  }
  CSCreenListToolBar* Bar() { return frame_->GetScreenListBar(); }
  CScreenListToolBarWnd* Wnd() { return Bar()->GetScreenListWnd(); }
  CDockStation* Station() { return frame_->GetMDIClient()->GetCurrentStation(); }
  void Click(CWnd* pButton, CPoint pt) {
    pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pButton->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    platform::test::PumpMessages();
  }
  void Shot(const char* name) {
    const fs::path dir = start_ / "screenshots" / "screen_list";
    fs::create_directories(dir);
    frame_->RecalcLayout();
    platform::test::PumpMessages();
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (dir / name).string())) << name;
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  fs::path start_;
  CDocManager* oldManager_ = nullptr;
  bool ownManager_ = false;
};

TEST_F(ScreenListFrameTest, DockModeButtonsFollowTheScreensAndBringThemForward) {
  MakeFrame(0);
  ASSERT_NE(Wnd(), nullptr) << "made on 6900";
  EXPECT_EQ(Wnd()->GetDlgCtrlID(), (int)kScreenListWndID);
  EXPECT_EQ(::GetParent(Wnd()->GetSafeHwnd()), Bar()->GetSafeHwnd()) << "hosted in its custom control";
  EXPECT_EQ(Wnd()->GetTipText(&Wnd()->ListButton()), CString("查看全部目录"));
  EXPECT_EQ(Wnd()->GetTipText(&Wnd()->CloseAllButton()), CString("关闭所有界面"));
  EXPECT_EQ(Wnd()->GetTipText(&Wnd()->SetupButton()), CString("设置"));

  CScreenBase* a = Open(1101);
  CScreenBase* b = Open(2001);
  CScreenBase* c = Open(2101);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(Wnd()->GetButton(0)->GetScreen(), c) << "newest first";
  CString caption;
  Wnd()->GetButton(2)->GetWindowText(caption);
  EXPECT_EQ(caption, CString("1101")) << "the short name";
  EXPECT_EQ(Bar()->AddScreenButton(a, 1101, 0), 0) << "a screen has one button";
  EXPECT_EQ(Bar()->GetButtonCount(), 3);
  // Newest right-most, 97 pixels apart from 5.
  CRect r0, r2;
  Wnd()->GetButton(0)->GetWindowRect(r0);
  Wnd()->GetButton(2)->GetWindowRect(r2);
  Wnd()->ScreenToClient(r0);
  Wnd()->ScreenToClient(r2);
  EXPECT_EQ(r2.left, 5);
  EXPECT_EQ(r0.left, 5 + 2 * 97);
  EXPECT_EQ(r0.Size(), CSize(95, 19));
  Shot("dock_mode.png");

  // A click brings an older screen forward through request 1045.
  ASSERT_EQ(Station()->GetActiveScreenBase(), c);
  Click(Wnd()->GetButton(2), CPoint(10, 5));
  EXPECT_EQ(Station()->GetActiveScreenBase(), a);

  // The active floating screen: its frame is hidden, then shown again (4186).
  ASSERT_TRUE(Station()->FloatScreen(b, CPoint(300, 300)));
  platform::test::PumpMessages();
  Station()->SetActiveScreenBase(b);
  CScreenListFlatBtn* pB = Wnd()->FindButton(b);
  ASSERT_NE(pB, nullptr);
  CWnd* pMini = b->GetDockTab()->GetFloatingMiniFrame();
  ASSERT_TRUE(pMini && pMini->IsWindowVisible());
  Click(pB, CPoint(10, 5));
  EXPECT_FALSE(pMini->IsWindowVisible());
  Click(pB, CPoint(10, 5));
  EXPECT_TRUE(pMini->IsWindowVisible());

  // Only floating screens, then all again with the display value. The menu opens screens
  // floating; one is docked into the station.
  ASSERT_TRUE(Station()->GetRootCraft()->DockScreen(a, DOCK_DIRECT_CENTER));
  platform::test::PumpMessages();
  ASSERT_FALSE(a->IsFloating());
  ASSERT_NE(Wnd()->FindButton(a), nullptr) << "the button follows the screen into its tab";
  Bar()->SetDisplayValue(0);
  Wnd()->SetFloatingOnly(1);
  Bar()->RecalcButtons();
  EXPECT_EQ(Wnd()->GetListedCount(), 2);
  EXPECT_FALSE(Wnd()->FindButton(a)->IsWindowVisible());
  EXPECT_TRUE(pB->IsWindowVisible());
  Bar()->SetDisplayValue(1);
  Bar()->RecalcButtons();
  EXPECT_EQ(Wnd()->GetListedCount(), 3);
  EXPECT_TRUE(Wnd()->FindButton(a)->IsWindowVisible());

  // The close strip closes the screen; its button goes with it.
  CScreenListFlatBtn* pA = Wnd()->FindButton(a);
  CRect rc;
  pA->GetClientRect(rc);
  Click(pA, CPoint(rc.right - 5, 5));
  EXPECT_EQ(Bar()->GetButtonCount(), 2);
  EXPECT_EQ(Wnd()->FindButton(a), nullptr);
}

TEST_F(ScreenListFrameTest, FrameModeClicksMinimiseAndRestoreAndTitlesComeFromTheFrame) {
  MakeFrame(1);
  ASSERT_EQ(frame_->SendMessage(WM_TIV_GET_FRAME_VALUE_D, 0, 0), 1);
  CScreenBase* a = Open(1101);
  CScreenBase* b = Open(2001);
  CScreenBase* c = Open(6001);
  ASSERT_TRUE(a && b && c);
  Shot("frame_mode.png");
  CWnd* pFrame = a->GetParentFrame();
  ASSERT_NE(pFrame, nullptr);
  CScreenListFlatBtn* pA = Wnd()->FindButton(a);
  Click(pA, CPoint(10, 5));
  EXPECT_TRUE(pFrame->IsIconic());
  Click(pA, CPoint(10, 5));
  EXPECT_FALSE(pFrame->IsIconic());
  // The button's menu commands: minimise and restore the frame by its placement.
  pA->SendMessage(WM_COMMAND, kScreenButtonMinimizeCmd, 0);
  EXPECT_TRUE(pFrame->IsIconic());
  pA->SendMessage(WM_COMMAND, kScreenButtonRestoreCmd, 0);
  EXPECT_FALSE(pFrame->IsIconic());

  // Option 64: bytes 8 to 15 of the window text; a short text asks the frame (4127) when
  // the caption flag is 1.
  struct Case {
    const char* text;
    int flag;
    const char* caption;
  } cases[] = {
      {"0123456ABCDEFGHxyzzy", 0, "ABCDEFGH"},
      {"0123456", 0, ""},
      {"0123456", 1, "0123456"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    c->SetWindowText(k.text);
    Bar()->RemoveScreenButton(c);
    ASSERT_EQ(Bar()->AddScreenButton(c, 6001, k.flag), 1);
    CString caption;
    Wnd()->FindButton(c)->GetWindowText(caption);
    EXPECT_EQ(caption, CString(k.caption));
  }
  c->SetWindowText("ABCDEFGHIJKLMNOP");
  Bar()->UpdateScreenTitle(c);
  CString caption;
  Wnd()->FindButton(c)->GetWindowText(caption);
  EXPECT_EQ(caption, CString("HIJKLMNO"));
}

TEST_F(ScreenListFrameTest, CloseAllAsksAndClosesTheGroupsScreens) {
  MakeFrame(0);
  ASSERT_TRUE(Open(1101) && Open(2001));
  ShownWindowDriver driver;
  // Cancel keeps everything.
  driver.Arm("关闭窗口确认", [](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); });
  Wnd()->SendMessage(WM_COMMAND, kScreenListCloseAllCmd, 0);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(Bar()->GetButtonCount(), 2);
  driver.Arm("关闭窗口确认", [](HWND h) { ::SendMessage(h, WM_COMMAND, IDOK, 0); });
  Wnd()->SendMessage(WM_COMMAND, kScreenListCloseAllCmd, 0);
  platform::test::PumpMessages();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(Bar()->GetButtonCount(), 0);
  CPtrArray screens;
  EXPECT_EQ(Station()->GetScreenList(screens, 0), 0);
}

TEST_F(ScreenListFrameTest, PopupListsTheScreensAboveTheCloseAllButton) {
  MakeFrame(0);
  for (int i = 0; i < 12; ++i) ASSERT_NE(Open(i % 2 ? 2001 : 1101), nullptr) << i;
  Wnd()->SendMessage(WM_COMMAND, kScreenListPopupCmd, 0);
  CScreenListWnd* pPopup = Wnd()->GetPopup();
  ASSERT_NE(pPopup, nullptr);
  CRect rc, rcButton;
  pPopup->GetWindowRect(rc);
  Wnd()->CloseAllButton().GetWindowRect(rcButton);
  EXPECT_EQ(rc.Size(), CSize(180, 200));
  EXPECT_EQ(rc.bottom, rcButton.top);
  EXPECT_EQ(rc.right, rcButton.right - 10);
  EXPECT_EQ(pPopup->GetScreenCount(), 12);
  EXPECT_EQ(pPopup->Grid().GetHS_Height(), 16);
  CString text;
  Wnd()->GetButton(0)->GetScreen()->GetWindowText(text);
  EXPECT_EQ(CString(pPopup->Grid().QuickGetText(0, 0)), text) << "newest first";
  // Most buttons do not fit: the grid stands on the first hidden one.
  int firstHidden = -1;
  for (int i = 0; i < Wnd()->GetButtonCount() && firstHidden < 0; ++i)
    if (!Wnd()->GetButton(i)->IsWindowVisible()) firstHidden = i;
  ASSERT_GT(firstHidden, 0);
  EXPECT_EQ(pPopup->Grid().GetCurrentRow(), firstHidden);

  // A row's click brings its screen forward.
  CScreenBase* pOldest = DYNAMIC_DOWNCAST(CScreenBase, pPopup->GetScreen(11));
  pPopup->ChooseRow(11);
  platform::test::PumpMessages();
  EXPECT_EQ(Station()->GetActiveScreenBase(), pOldest);
  pPopup->ChooseRow(12);  // outside the list: nothing

  // The list button toggles it.
  if (Wnd()->GetPopup() == nullptr) Wnd()->SendMessage(WM_COMMAND, kScreenListPopupCmd, 0);
  ASSERT_NE(Wnd()->GetPopup(), nullptr);
  Wnd()->SendMessage(WM_COMMAND, kScreenListPopupCmd, 0);
  platform::test::PumpMessages();
  EXPECT_EQ(Wnd()->GetPopup(), nullptr);

  // Escape closes it, and so does another window taking the activation.
  Wnd()->SendMessage(WM_COMMAND, kScreenListPopupCmd, 0);
  pPopup = Wnd()->GetPopup();
  ASSERT_NE(pPopup, nullptr);
  MSG msg{};
  msg.hwnd = pPopup->Grid().GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  EXPECT_TRUE(pPopup->PreTranslateMessage(&msg));
  platform::test::PumpMessages();
  EXPECT_EQ(Wnd()->GetPopup(), nullptr);
  Wnd()->SendMessage(WM_COMMAND, kScreenListPopupCmd, 0);
  ASSERT_NE(Wnd()->GetPopup(), nullptr);
  EXPECT_EQ(::GetActiveWindow(), Wnd()->GetPopup()->GetSafeHwnd()) << "it opens active";
  frame_->SetActiveWindow();
  platform::test::PumpMessages();
  EXPECT_EQ(Wnd()->GetPopup(), nullptr);

  // With 10 screens no horizontal bar.
  while (Bar()->GetButtonCount() > 10) Bar()->GetButtonScreen(0)->DestroyWindow();
  platform::test::PumpMessages();
  Wnd()->SendMessage(WM_COMMAND, kScreenListPopupCmd, 0);
  ASSERT_NE(Wnd()->GetPopup(), nullptr);
  EXPECT_EQ(Wnd()->GetPopup()->GetScreenCount(), 10);
  EXPECT_EQ(Wnd()->GetPopup()->Grid().GetHS_Height(), 0);
}

TEST_F(ScreenListFrameTest, SetupWritesTheFilterAndTheBarReadsItAgain) {
  MakeFrame(0);
  CScreenBase* a = Open(1101);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(Station()->GetRootCraft()->DockScreen(a, DOCK_DIRECT_CENTER));
  platform::test::PumpMessages();
  Bar()->SetDisplayValue(0);
  const std::string file = "SysFiles/User/SetupScreenMode.ini";
  fs::create_directories("SysFiles/User");
  std::ofstream(file) << "[MainTB_Setting]\r\nSelectScreenMode=0\r\n";
  auto read = [&](const char* key) {
    return CProfile(ScreenListSettingPath(), "SCREENLISTTB_SETTING").GetProfileIntA(key, -1);
  };
  ShownWindowDriver driver;
  struct Step {
    const char* what;
    int radio;   // the radio pressed, 0 none
    UINT close;  // IDOK or IDCANCEL
    int floating, version;
  } steps[] = {
      {"cancel writes nothing", CScreenListTBSetupDlg::kFloatingOnlyID, IDCANCEL, -1, -1},
      {"only floating", CScreenListTBSetupDlg::kFloatingOnlyID, IDOK, 1, 0},
      {"all again", CScreenListTBSetupDlg::kShowAllID, IDOK, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    BOOL checkedAll = FALSE;
    const int before = read("IsFloating");
    driver.Arm("设置界面工具", [&](HWND h) {
      checkedAll = ::IsDlgButtonChecked(h, CScreenListTBSetupDlg::kShowAllID) == BST_CHECKED;
      ::CheckRadioButton(h, CScreenListTBSetupDlg::kFloatingOnlyID, CScreenListTBSetupDlg::kShowAllID, s.radio);
      ::SendMessage(h, WM_COMMAND, s.close, 0);
    });
    Wnd()->SendMessage(WM_COMMAND, kScreenListSetupCmd, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(checkedAll, before != 1) << "the dialog shows the stored choice";
    EXPECT_EQ(read("IsFloating"), s.floating);
    EXPECT_EQ(read("ScreenListTB_Ver"), s.version);
    EXPECT_EQ(Wnd()->GetFloatingOnly(), s.floating == 1 ? 1 : 0) << "read again afterwards";
    EXPECT_EQ(Wnd()->FindButton(a)->IsWindowVisible(), s.floating != 1) << "a docked screen";
  }
  EXPECT_EQ(CProfile(ScreenListSettingPath(), "MainTB_Setting").GetProfileIntA("SelectScreenMode", -1), 0)
      << "the other section stays";
}

TEST_F(ScreenListFrameTest, TheCoresMessagesAndResizesReachTheBar) {
  MakeFrame(0);
  CScreenBase* a = Open(1101);
  CScreenBase* t = Open(6001);
  ASSERT_TRUE(a && t);
  // 4145: the caption follows the window text.
  t->SetWindowText("0123456NEWTITLE!");
  frame_->SendMessage(WM_TIV_UPDATE_SCREEN_BUTTON, (WPARAM)t, 0);
  CString caption;
  Wnd()->FindButton(t)->GetWindowText(caption);
  EXPECT_EQ(caption, CString("NEWTITLE"));
  // 4199 lays the buttons out again with the filter.
  ASSERT_TRUE(Station()->GetRootCraft()->DockScreen(a, DOCK_DIRECT_CENTER));
  platform::test::PumpMessages();
  Bar()->SetDisplayValue(0);
  Wnd()->SetFloatingOnly(1);
  frame_->SendMessage(WM_TIV_RECALC_SCREEN_BUTTONS, 0, 0);
  EXPECT_FALSE(Wnd()->FindButton(a)->IsWindowVisible());
  Wnd()->SetFloatingOnly(0);
  frame_->SendMessage(WM_TIV_RECALC_SCREEN_BUTTONS, 0, 0);
  EXPECT_TRUE(Wnd()->FindButton(a)->IsWindowVisible());
  // 4146 closes a screen that has a button, and nothing else.
  CWnd stranger;
  frame_->SendMessage(WM_TIV_CLOSE_SCREEN_BY_BUTTON, (WPARAM)&stranger, 0);
  EXPECT_EQ(Bar()->GetButtonCount(), 2);
  frame_->SendMessage(WM_TIV_CLOSE_SCREEN_BY_BUTTON, (WPARAM)a, 0);
  platform::test::PumpMessages();
  EXPECT_EQ(Bar()->GetButtonCount(), 1);
  EXPECT_EQ(Wnd()->FindButton(a), nullptr);
  // The window follows the frame's width.
  frame_->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
  platform::test::PumpMessages();
  CRect rcFrame, rcWnd;
  frame_->GetClientRect(rcFrame);
  Wnd()->GetClientRect(rcWnd);
  EXPECT_EQ(rcWnd.Width(), rcFrame.Width() - 10);
  CRect rcSetup;
  Wnd()->SetupButton().GetWindowRect(rcSetup);
  Wnd()->ScreenToClient(rcSetup);
  EXPECT_EQ(rcSetup.left, rcWnd.right - 55);
}

TEST_F(ScreenListFrameTest, AppliedSettingsRenewTheCaptionsAndTheDisplayValue) {
  MakeFrame(0);
  CScreenBase* a = Open(1101);
  ASSERT_NE(a, nullptr);
  CString caption;
  Wnd()->FindButton(a)->GetWindowText(caption);
  ASSERT_EQ(caption, CString("1101"));
  fs::create_directories("SysFiles/user");
  std::ofstream("SysFiles/user/ShortName.ini", std::ios::binary)
      << "[ShortName]\r\nShortName_Count=1\r\n0000=1101|MINE\r\n";
  // The display value is the frame's own record's, whatever the applied one says.
  frame_->m_SetupInfo.SelectScreenMode = 1;
  SETUP_INFO live;
  InitSetupInfo(live);
  CopySetupInfo(live, frame_->m_SetupInfo);
  Bar()->SetDisplayValue(0);
  frame_->SendMessage(WM_TIV_APPLY_SETTINGS, (WPARAM)&live, 0);
  FreeSetupInfo(live);
  Wnd()->FindButton(a)->GetWindowText(caption);
  EXPECT_EQ(caption, CString("MINE"));
  EXPECT_EQ(Bar()->GetDisplayValue(), 1);
}

}  // namespace screen_list_frame_test
