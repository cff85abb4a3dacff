// Controls inside a group box: the box lets the mouse through to the siblings beneath it.
#include <gtest/gtest.h>

#include "platform/testing/display.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"

namespace {

using platform::test::InjectClick;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;
using Btn = platform::test::Button;

// Counts the left presses that reach the host itself. A press taken by a child goes to that
// child's window procedure, so this number tells whether a click fell through; SetUp resets it
// after the windows are built.
int g_hostDowns = 0;

LRESULT CALLBACK GroupHostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) ++g_hostDowns;
  return DefWindowProc(h, m, w, l);
}

class GroupHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = GroupHostProc;
      wc.lpszClassName = "CtlGroupHitHost";
      wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    host_ = CreateWindowEx(0, "CtlGroupHitHost", "host", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    SetActiveWindow(host_);
    // As a dialog template lays them out: the box first (on top), the radios after it.
    group_ = Make(BS_GROUPBOX, "Side", 10, 10, 10, 250, 120);
    // WS_GROUP starts the radio group and sell_, created without it, joins in. That is why
    // checking one unchecks the other.
    buy_ = Make(BS_AUTORADIOBUTTON | WS_GROUP, "Buy", 11, 30, 40, 100, 24);
    sell_ = Make(BS_AUTORADIOBUTTON, "Sell", 12, 30, 80, 100, 24);
    PumpMessages();
    g_hostDowns = 0;
  }
  void TearDown() override {
    if (IsWindow(host_)) DestroyWindow(host_);
    PumpMessages();
  }
  HWND Make(DWORD style, const char* text, int id, int x, int y, int w, int h) {
    return CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  static POINT Center(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static void Click(POINT p) {
    InjectClick(Btn::Left, p.x, p.y);
    PumpMessages();
    // The host begins at 40, 40, so this parks the pointer outside it and later clicks do not
    // start from a control already under the mouse.
    InjectMouseMove(0, 0);
    PumpMessages();
  }
  HWND host_ = nullptr, group_ = nullptr, buy_ = nullptr, sell_ = nullptr;
};

TEST_F(GroupHitTest, RadiosInsideTheBoxTakeTheClick) {
  // The centre of sell_ is at 80, 92 in the host, which is also inside the box (10 to 260 by 10 to
  // 130). The box is on top, yet the radio must be found.
  EXPECT_EQ(WindowFromPoint(Center(sell_)), sell_);
  Click(Center(sell_));
  EXPECT_EQ(SendMessage(sell_, BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(Center(buy_));
  EXPECT_EQ(SendMessage(buy_, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(sell_, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(g_hostDowns, 0);
}

TEST_F(GroupHitTest, EmptyPartsOfTheBoxAndHiddenOrDisabledRadiosGoToTheParent) {
  RECT g;
  GetWindowRect(group_, &g);
  // This is 240, 120 in the host: inside the box, but right of both radios, which end at 130.
  POINT empty{g.right - 20, g.bottom - 10};
  EXPECT_EQ(WindowFromPoint(empty), host_);
  Click(empty);
  EXPECT_EQ(g_hostDowns, 1);

  ShowWindow(sell_, SW_HIDE);
  // With the radio hidden, neither it nor the box claims the point, so the host is found.
  EXPECT_EQ(WindowFromPoint(Center(sell_)), host_);
  Click(Center(sell_));
  EXPECT_EQ(g_hostDowns, 2);
  EXPECT_EQ(SendMessage(sell_, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  ShowWindow(sell_, SW_SHOW);
  // buy_ starts unchecked in this test, so a click that got through to it would show as a check.
  EnableWindow(buy_, FALSE);
  Click(Center(buy_));
  EXPECT_EQ(SendMessage(buy_, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
