// The full-screen-off pop-up: its button, Enter and Escape tell the owner and end it; a
// drag by its body moves it and leaves the button working.
#include <gtest/gtest.h>

#include "bars/screenlist/full_screen_off.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/display.h"
#include "support/app_fixture.h"
#include "support/mainframe_fixture.h"

namespace {

// The owner: counts 444 and answers 1.
class OwnerWnd : public CWnd {
 public:
  int nClosed = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_FULLSCREEN_OFF) {
      ++nClosed;
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The thread's own loop step, which offers keys to the dialog first.
void PumpThroughThread() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) AfxGetThread()->PumpMessage();
}

class FullScreenOffTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr));
  }
  void TearDown() override {
    if (owner_.GetSafeHwnd()) owner_.DestroyWindow();
    MainFrameTest::TearDown();
  }
  CFullScreenOffDlg* Make(HWND& hDlg) {
    auto* pDlg = new CFullScreenOffDlg;
    EXPECT_TRUE(pDlg->Create(&owner_));
    hDlg = pDlg->GetSafeHwnd();
    pDlg->SetWindowPos(nullptr, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    platform::test::PumpMessages();
    return pDlg;
  }
  OwnerWnd owner_;
};

TEST_F(FullScreenOffTest, ButtonEnterAndEscapeLeaveFullScreenAlike) {
  HWND hDlg = nullptr;
  CFullScreenOffDlg* pDlg = Make(hDlg);
  ASSERT_TRUE(::IsWindow(hDlg));
  EXPECT_EQ(pDlg->GetOwnerWnd(), &owner_);
  char text[64] = {};
  ::GetDlgItemText(hDlg, IDOK, text, sizeof(text));
  EXPECT_STREQ(text, "关闭全屏");
  LONG style = ::GetWindowLong(hDlg, GWL_STYLE);
  EXPECT_NE(style & WS_CAPTION, WS_CAPTION) << "no caption";
  EXPECT_TRUE(style & WS_BORDER);

  struct Case {
    const char* what;
    UINT command;
  } cases[] = {{"the button", IDOK}, {"Escape", IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!::IsWindow(hDlg)) Make(hDlg);
    const int before = owner_.nClosed;
    ::SendMessage(hDlg, WM_COMMAND, c.command, 0);
    platform::test::PumpMessages();
    EXPECT_EQ(owner_.nClosed, before + 1);
    EXPECT_FALSE(::IsWindow(hDlg)) << "gone and freed";
  }
  // Escape typed on the pop-up goes the dialog's way.
  Make(hDlg);
  ::SetFocus(::GetDlgItem(hDlg, IDOK));
  platform::test::InjectKeyPress(VK_ESCAPE);
  PumpThroughThread();
  EXPECT_EQ(owner_.nClosed, 3);
  EXPECT_FALSE(::IsWindow(hDlg));
}

TEST_F(FullScreenOffTest, DraggingTheBodyMovesItAndTheButtonStillWorks) {
  HWND hDlg = nullptr;
  Make(hDlg);
  RECT before{};
  ::GetWindowRect(hDlg, &before);
  // The body: left of the button.
  const int x = before.left + 2, y = before.top + 2;
  ASSERT_NE(::ChildWindowFromPoint(hDlg, POINT{1, 1}), ::GetDlgItem(hDlg, IDOK));
  platform::test::InjectMouseButton(platform::test::Button::Left, true, x, y);
  platform::test::InjectMouseMove(x - 200, y + 100);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, x - 200, y + 100);
  platform::test::PumpMessages();
  RECT after{};
  ::GetWindowRect(hDlg, &after);
  EXPECT_EQ(after.left, before.left - 200);
  EXPECT_EQ(after.top, before.top + 100);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(owner_.nClosed, 0);

  RECT button{};
  ::GetWindowRect(::GetDlgItem(hDlg, IDOK), &button);
  platform::test::InjectClick(platform::test::Button::Left, (button.left + button.right) / 2,
                              (button.top + button.bottom) / 2);
  platform::test::PumpMessages();
  EXPECT_EQ(owner_.nClosed, 1);
  EXPECT_FALSE(::IsWindow(hDlg));
}

}  // namespace
