// The controls and their owner screen (found through the main frame, asked whether it
// scales its controls) and the main frame's notices to its order windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mainframe_fixture.h"
#include "widgetplus/buttons.h"

namespace {

using wptest::CTestMainFrame;

// A screen of the docking library: answers whether it scales its controls.
class CScreen : public CWnd {
 public:
  LRESULT resizeMode = 0;
  int asked = 0;
  CFont font, boldFont;  // its scaled fonts

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_RESIZE_MODE) {
      ++asked;
      return resizeMode;
    }
    if (message == WM_TIV_GET_SCREEN_FONT) return reinterpret_cast<LRESULT>(&font);
    if (message == WM_TIV_GET_SCREEN_BOLD_FONT) return reinterpret_cast<LRESULT>(&boldFont);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The main frame that knows the screen (as the object, like the terminal's) and sends its
// notices to the windows of its order-window list.
class CScreenFrame : public CTestMainFrame {
 public:
  CWnd* screen = nullptr;
  // What the main frame does on those events: every listed window gets the message.
  std::vector<LRESULT> Notify(UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<HWND> listed;
    for (auto& [op, h] : orderWindows) {
      if (op == 1) listed.push_back(h);
      if (op == 2) std::erase(listed, h);
    }
    std::vector<LRESULT> answers;
    for (HWND h : listed)
      if (::IsWindow(h)) answers.push_back(::SendMessage(h, message, wParam, lParam));
    return answers;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_OWNER_SCREEN) return reinterpret_cast<LRESULT>(screen);
    return CTestMainFrame::WindowProc(message, wParam, lParam);
  }
};

class ScreenMsgsTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    frame = new CScreenFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    AfxGetApp()->m_pMainWnd = frame;
    screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 700, 200,
                    nullptr, nullptr);
    frame->screen = &screen;
    frame->accounts = {CTestMainFrame::Account('3', "1001", "Zhang", "", "8888"),
                       CTestMainFrame::Account('3', "1002", "Li", "p2", "8888"),
                       CTestMainFrame::Account('3', "1003", "Wang", "p3", "9999")};
  }
  void TearDown() override {
    if (wnd.GetSafeHwnd()) wnd.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    if (screen.GetSafeHwnd()) screen.DestroyWindow();
    WpTest::TearDown();
  }
  // The account window, one row: caption, combo, name static.
  void MakeAccWnd(int cx) {
    wnd.SetMode(0x20000, 0, 1, 1);
    wnd.SetHiddenMode(1, 0, 1);
    ASSERT_TRUE(wnd.CreateAccWnd(WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + cx, 34), &screen, nullptr, 900));
  }
  int ComboWidth() {
    CRect rc;
    wnd.GetDlgItem(11206)->GetWindowRect(&rc);
    return rc.Width();
  }

  CScreenFrame* frame = nullptr;
  CScreen screen;
  CAccNoPassWnd wnd;
};

TEST_F(ScreenMsgsTest, ScalingScreenScalesTheAccountRowElseTheComboKeepsItsWidth) {
  struct Case {
    LRESULT mode;
    int widthAfterDoubling;
  } cases[] = {{1, 260}, {0, 130}};
  for (const Case& c : cases) {
    screen.resizeMode = c.mode;
    screen.asked = 0;
    MakeAccWnd(300);
    EXPECT_EQ(screen.asked, 1) << c.mode;
    EXPECT_EQ(ComboWidth(), 130) << c.mode;
    wnd.SetWindowPos(nullptr, 0, 0, 600, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_NEAR(ComboWidth(), c.widthAfterDoubling, 2) << c.mode;
    wnd.DestroyWindow();
  }
}

TEST_F(ScreenMsgsTest, ToggleButtonTakesTheScreensFontsOnlyWhenTheScreenScales) {
  screen.font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
  screen.boldFont.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
  for (LRESULT mode : {1, 0}) {
    screen.resizeMode = mode;
    screen.asked = 0;
    CPublicToggleButton b;
    ASSERT_TRUE(b.Create("Buy", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), &screen, 3));
    EXPECT_EQ(screen.asked, 1) << mode;
    bool scaled = mode == 1;
    EXPECT_EQ(b.GetFont()->GetSafeHandle() == screen.font.GetSafeHandle(), scaled) << mode;
    EXPECT_EQ(b.StateFont(0) == &screen.font, scaled) << mode;
    EXPECT_EQ(b.StateFont(2) == &screen.boldFont, scaled) << mode;
    EXPECT_NE(b.StateFont(0)->GetSafeHandle(), nullptr);
    b.DestroyWindow();
  }
}

TEST_F(ScreenMsgsTest, RollOverButtonAnswersWithTheScreensMode) {
  CXTRollOverButton btn;
  screen.resizeMode = 1;
  EXPECT_EQ(btn.SetResizingMode(), 1);
  screen.resizeMode = 0;
  EXPECT_EQ(btn.SetResizingMode(), 0);
  EXPECT_EQ(screen.asked, 2);
  frame->screen = nullptr;  // no screen holds it
  EXPECT_EQ(btn.SetResizingMode(), 0);
  EXPECT_EQ(screen.asked, 2);
}

TEST_F(ScreenMsgsTest, ListedWindowFollowsTheReloadedTableAndAnswersAccountBlocks) {
  MakeAccWnd(300);
  ASSERT_TRUE(wnd.ChangeBrokerIDUserID("9999", "1003", 0));
  // The exchange-API log-in rebuilt the table: another account in front, ours still there.
  frame->accounts.insert(frame->accounts.begin(), CTestMainFrame::Account('3', "0999", "Zhao", "p0", "7777"));
  EXPECT_EQ(frame->Notify(WM_TIV_ACCOUNTS_RELOADED, 0, 0), (std::vector<LRESULT>{0}));
  CString account, password, broker, user;
  wnd.GetAccNoPass(account, password);
  wnd.GetBrokerIDUserID(broker, user);
  EXPECT_EQ(account, "1003");
  EXPECT_EQ(broker, "9999");
  EXPECT_EQ(wnd.GetAccCount(), 3);  // accounts without a password are not listed

  // A table without our account: the list follows it.
  frame->accounts.pop_back();
  frame->Notify(WM_TIV_ACCOUNTS_RELOADED, 0, 0);
  EXPECT_EQ(wnd.GetAccCount(), 2);

  // Blocks passed on from another process: at least 29 bytes, and nothing changes.
  char block[64];
  std::memset(block, '7', sizeof block);
  EXPECT_EQ(frame->Notify(WM_TIV_CTI_ACCOUNT_INFO, 64, (LPARAM)block), (std::vector<LRESULT>{1}));
  EXPECT_EQ(frame->Notify(WM_TIV_CTI_ACCOUNT_INFO, 28, (LPARAM)block), (std::vector<LRESULT>{0}));
  EXPECT_EQ(wnd.GetAccCount(), 2);

  // Once destroyed it is off the list.
  wnd.DestroyWindow();
  EXPECT_TRUE(frame->Notify(WM_TIV_ACCOUNTS_RELOADED, 0, 0).empty());
}

}  // namespace
