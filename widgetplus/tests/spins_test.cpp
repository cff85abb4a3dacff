// The limit-disabling spin control and its buddy table.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetplus/edits.h"
#include "mainframe_fixture.h"

namespace {

class CNotifyHost : public CWnd {
 public:
  int scrolls = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL) ++scrolls;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class DisableSpinTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    parent_ = new CNotifyHost;
    parent_->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "spins",
                      WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 300, 160, nullptr, nullptr);
  }
  void TearDown() override {
    for (CWnd* w : owned_)
      if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
    for (CWnd* w : owned_) delete w;
    owned_.clear();
    if (::IsWindow(parent_->GetSafeHwnd())) parent_->DestroyWindow();
    delete parent_;
    WpTest::TearDown();
  }
  CEdit* Edit(int x, int y, UINT id) {
    auto* e = new CEdit;
    owned_.push_back(e);
    EXPECT_TRUE(e->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(x, y, x + 60, y + 22), parent_, id));
    return e;
  }
  CDisableSpinButtonCtrl* Spin(int x, int y, UINT id, DWORD style, CEdit* buddy, int lower, int upper, int pos) {
    auto* s = new CDisableSpinButtonCtrl;
    owned_.push_back(s);
    EXPECT_TRUE(s->Create(WS_CHILD | WS_VISIBLE | style, CRect(x, y, x + 16, y + 22), parent_, id));
    s->SetRange32(lower, upper);
    s->SetPos32(pos);
    if (buddy) s->SetBuddy(buddy);
    s->Init();
    Pump();
    return s;
  }
  void Click(CWnd* w, bool firstHalf) {
    CRect rc;
    w->GetWindowRect(&rc);
    int y = firstHalf ? rc.top + rc.Height() / 4 : rc.bottom - rc.Height() / 4;
    platform::test::InjectClick(platform::test::Button::Left, rc.left + rc.Width() / 2, y);
    Pump();
  }
  // Dark glyph pixels in the upper or lower half of the window on the screen; with
  // shadow, the pixels of the shadow colour instead.
  int DarkPixels(CWnd* w, bool upper, bool shadow = false) {
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    CRect rc;
    w->GetWindowRect(&rc);
    int mid = rc.top + rc.Height() / 2;
    int y0 = upper ? rc.top + 2 : mid + 1, y1 = upper ? mid - 1 : rc.bottom - 2;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = rc.left + 2; x < rc.right - 2; ++x) {
        COLORREF c = platform::test::ReadPixel(x, y);
        if (shadow ? c == ::GetSysColor(COLOR_BTNSHADOW) : (GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40))
          ++n;
      }
    return n;
  }

  CNotifyHost* parent_ = nullptr;
  std::vector<CWnd*> owned_;
};

TEST_F(DisableSpinTest, TypedNumbersMoveTheLimitState) {
  CEdit* e = Edit(10, 10, 101);
  auto* s = Spin(70, 10, 102, UDS_SETBUDDYINT | UDS_ALIGNRIGHT, e, 5, 10, 7);
  EXPECT_TRUE(s->IsHooked());
  EXPECT_FALSE(s->IsReversed());
  EXPECT_EQ(s->GetBuddySide(), 1);
  EXPECT_EQ(s->GetLimitState(), 0);
  EXPECT_EQ(CDisableSpinButtonCtrl::FollowerOf(e->GetSafeHwnd()), s->GetSafeHwnd());
  EXPECT_TRUE(CDisableSpinButtonCtrl::HookInstalled());

  // At or above the upper limit: the upper state, the edit's text left alone.
  e->SetWindowText("15");
  Pump();
  EXPECT_EQ(s->GetLimitState(), 1);
  CString text;
  e->GetWindowText(text);
  EXPECT_STREQ(text, "15");

  // Below the lower limit: the position (and the buddy's text) becomes the lower limit.
  e->SetWindowText("3");
  Pump();
  EXPECT_EQ(s->GetPos32(), 5);
  e->GetWindowText(text);
  EXPECT_STREQ(text, "5");
}

TEST_F(DisableSpinTest, ArrowsStopAtTheEnds) {
  CEdit* e = Edit(10, 10, 103);
  auto* s = Spin(70, 10, 104, UDS_SETBUDDYINT, e, 0, 3, 2);
  Click(s, true);
  EXPECT_EQ(s->GetPos32(), 3);
  EXPECT_EQ(s->GetLimitState(), 1);
  int scrolls = parent_->scrolls;
  Click(s, true);  // refused: nothing reaches the parent
  EXPECT_EQ(s->GetPos32(), 3);
  EXPECT_EQ(parent_->scrolls, scrolls);
  Click(s, false);
  Click(s, false);
  Click(s, false);
  EXPECT_EQ(s->GetPos32(), 0);
  EXPECT_EQ(s->GetLimitState(), 2);
}

TEST_F(DisableSpinTest, DisabledArrowFollowsRangeDirection) {
  struct Case {
    int lower, upper, pos;
    bool upperHalfDisabled;
  } cases[] = {
      {0, 10, 10, true},   // at the upper limit: the up arrow
      {0, 10, 0, false},   // at the lower limit: the down arrow
      {10, 0, 0, true},    // reversed, at the numerically lower end: the up arrow moves toward it
      {10, 0, 10, false},  // reversed, at the numerically upper end
  };
  for (const Case& c : cases) {
    auto* s = Spin(100, 60, 105, 0, nullptr, c.lower, c.upper, c.pos);
    EXPECT_EQ(s->IsReversed(), c.lower > c.upper);
    int up = DarkPixels(s, true), down = DarkPixels(s, false);
    // The disabled glyph is embossed: a few shadow pixels where the arrow was, not a
    // shadow-filled half.
    CRect rc;
    s->GetClientRect(&rc);
    int half = rc.Width() * rc.Height() / 2;
    int shadow = DarkPixels(s, c.upperHalfDisabled, true);
    EXPECT_GT(shadow, 0);
    EXPECT_LT(shadow, half / 4);
    if (c.upperHalfDisabled) {
      EXPECT_EQ(up, 0) << c.lower << ".." << c.upper;
      EXPECT_GT(down, 0);
    } else {
      EXPECT_GT(up, 0) << c.lower << ".." << c.upper;
      EXPECT_EQ(down, 0);
    }
    s->DestroyWindow();
  }
}

TEST_F(DisableSpinTest, BuddyTableKeepsTheLastSpinAndDropsTheHook) {
  CEdit* e = Edit(10, 10, 106);
  auto* a = Spin(70, 10, 107, 0, e, 0, 10, 1);
  auto* b = Spin(90, 10, 108, 0, e, 0, 10, 1);
  EXPECT_EQ(CDisableSpinButtonCtrl::FollowerOf(e->GetSafeHwnd()), b->GetSafeHwnd());
  a->DestroyWindow();
  EXPECT_EQ(CDisableSpinButtonCtrl::FollowerOf(e->GetSafeHwnd()), b->GetSafeHwnd());
  b->DestroyWindow();
  EXPECT_EQ(CDisableSpinButtonCtrl::FollowerOf(e->GetSafeHwnd()), nullptr);
  EXPECT_FALSE(CDisableSpinButtonCtrl::HookInstalled());
}

TEST_F(DisableSpinTest, WithoutAutoDisableItIsThePlainControl) {
  CEdit* e = Edit(10, 10, 109);
  auto* s = Spin(70, 10, 110, UDS_SETBUDDYINT, e, 0, 3, 3);
  EXPECT_TRUE(s->SetAutoDisable(false));
  int scrolls = parent_->scrolls;
  Click(s, true);  // passed to the parent, the control keeps the position in range
  EXPECT_GT(parent_->scrolls, scrolls);
  EXPECT_EQ(s->GetPos32(), 3);
  EXPECT_FALSE(s->SetAutoDisable(true));
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(DisableSpinTest, DISABLED_PictureOfTheSpins) {
  CEdit* e = Edit(10, 10, 111);
  auto* s = Spin(70, 10, 112, UDS_SETBUDDYINT | UDS_ALIGNRIGHT, e, 0, 10, 10);
  s->SetBuddy(e);
  CEdit* e2 = Edit(10, 50, 113);
  Spin(70, 50, 114, UDS_SETBUDDYINT | UDS_ALIGNRIGHT, e2, 0, 10, 0);
  Shot(parent_, "disable_spin");
}

}  // namespace
