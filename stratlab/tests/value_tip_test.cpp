// The value tip: where it sits inside its band, what it makes its parent repaint, and that
// destroying its window frees it.
#include <gtest/gtest.h>

#include <vector>

#include "chart_fixture.h"
#include "stratlab/reports/horzposvaluetipwnd.h"

namespace value_tip_test {
namespace {

// A parent that records the rectangles it is asked to paint.
class PaintRecorder : public CWnd {
 public:
  // Update rectangles in client coordinates, in the order painted. They pile up until a test
  // clears them.
  std::vector<CRect> paints;

 protected:
  afx_msg void OnPaint() {
    // CPaintDC validates the update region as well as reporting it; without it Windows would keep
    // sending WM_PAINT.
    CPaintDC dc(this);
    paints.push_back(dc.m_ps.rcPaint);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintRecorder, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

int g_deleted = 0;
// Counts destructor runs, so a test can see the tip freed without touching the dangling pointer.
class CountedTip : public CHorzPosValueTipWnd {
 public:
  ~CountedTip() override { ++g_deleted; }
};

class ValueTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "tip parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr));
    // Paints the new window at once, so its first WM_PAINT is not recorded in the middle of a
    // test.
    parent_.UpdateWindow();
  }
  void TearDown() override { parent_.DestroyWindow(); }
  // The tip's window rectangle in the parent's client coordinates, the system the bands are given
  // in.
  CRect Place(CWnd* tip) {
    CRect rect;
    tip->GetWindowRect(&rect);
    parent_.ScreenToClient(&rect);
    return rect;
  }
  int TextHeight(CWnd* tip, const char* text) {
    CClientDC dc(tip);
    return dc.GetTextExtent(text).cy;
  }
  int TextWidth(CWnd* tip, const char* text) {
    CClientDC dc(tip);
    return dc.GetTextExtent(text).cx;
  }
  PaintRecorder parent_;
};

TEST_F(ValueTipTest, StaysInsideItsBand) {
  auto* ytip = new CHorzPosValueTipWnd;
  ASSERT_TRUE(ytip->CreateForY(340, 20, 400, 260, &parent_));
  // Half the text height, rounded up: a height of 16 gives 8, and 17 gives 9.
  const int h = TextHeight(ytip, "3612.4"), half = (h + 1) / 2;
  // With h = 16 and half = 8, y = 5 and y = 27 both clamp to 20..36, since 27 - 8 is one short of
  // the top. y = 290 clamps to 244..259, and y = 100 stays centred at 92..109.
  struct YCase {
    int y, top, bottom;
  } ycases[] = {
      {5, 20, 20 + 2 * half},            // flush with the top
      {20 + half - 1, 20, 20 + 2 * half},
      {290, 260 - 2 * half, 259},  // one pixel above the bottom
      {100, 100 - half, 100 + h + 1 - half},
  };
  for (const YCase& c : ycases) {
    ytip->ShowAtY("3612.4", c.y);
    const CRect r = Place(ytip);
    EXPECT_EQ(r.top, c.top) << c.y;
    EXPECT_EQ(r.bottom, c.bottom) << c.y;
    EXPECT_EQ(r.left, 342) << c.y;
  }
  // A text wider than the band is cut by the tip's size.
  ytip->ShowAtY("123456789012345678901234567890", 100);
  EXPECT_EQ(Place(ytip).right, 340 + (60 - 5) + 4);

  auto* xtip = new CHorzPosValueTipWnd;
  ASSERT_TRUE(xtip->CreateForX(0, 260, 340, 300, &parent_));
  // With w = 70, xhalf is 36: x = 0 gives 2..74, x = 339 gives 268..340, and x = 170 gives
  // 136..208.
  const int w = TextWidth(xtip, "2024/06/03"), xhalf = (w + 2) / 2;
  struct XCase {
    int x, left, right;
  } xcases[] = {
      {0, 2, 2 + 2 * xhalf},          // two pixels inside the left end
      {339, 340 - 2 * xhalf, 340},    // flush with the right end
      {170, 170 - xhalf + 2, 170 - xhalf + w + 4},
  };
  for (const XCase& c : xcases) {
    xtip->ShowAtX("2024/06/03", c.x);
    const CRect r = Place(xtip);
    EXPECT_EQ(r.left, c.left) << c.x;
    EXPECT_EQ(r.right, c.right) << c.x;
    EXPECT_EQ(r.top, 263) << "3 pixels below the band's top";
  }
  // The last four arguments replace the band, so the top becomes 200 + 3.
  xtip->MoveAndShowAtX("2024/06/04", 100, 0, 200, 340, 240);
  EXPECT_EQ(Place(xtip).top, 203);
  ytip->MoveAndShowAtY("1.5", 5, 300, 50, 400, 150);
  EXPECT_EQ(Place(ytip).top, 50);
  // The clip is the new band grown by 2 pixels on each side.
  EXPECT_EQ(ytip->GetClip(), CRect(300, 48, 402, 152));
  ::DestroyWindow(ytip->GetSafeHwnd());
  ::DestroyWindow(xtip->GetSafeHwnd());
}

TEST_F(ValueTipTest, ParentRepaintsOnlyTheStripTheTipUncovered) {
  auto* tip = new CHorzPosValueTipWnd;
  ASSERT_TRUE(tip->CreateForY(340, 20, 400, 260, &parent_));
  tip->ShowAtY("3612.4", 100);
  // Flushes the paints caused by the first showing; otherwise they would arrive after the clear
  // and be counted as the move's.
  parent_.UpdateWindow();
  const CRect before = Place(tip);
  parent_.paints.clear();
  tip->ShowAtY("3612.5", 110);
  const CRect after = Place(tip);
  // Both positions lie well inside the band, so no clamping shortens the 10 pixel move.
  ASSERT_EQ(after.top, before.top + 10);
  ASSERT_FALSE(parent_.paints.empty());
  for (const CRect& paint : parent_.paints)
    EXPECT_EQ(paint, CRect(before.left, before.top, before.right, after.top)) << "the strip above the tip";
  HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR for a window that has no region set.
  EXPECT_EQ(::GetWindowRgn(parent_.GetSafeHwnd(), probe), ERROR) << "the parent's region is removed again";
  ::DeleteObject(probe);
  ::DestroyWindow(tip->GetSafeHwnd());
}

TEST_F(ValueTipTest, DestroyingTheWindowFreesTheTipAndShowingWithoutOneDoesNothing) {
  g_deleted = 0;
  auto* tip = new CountedTip;
  tip->ShowAtY("1", 10);  // no window yet
  ASSERT_TRUE(tip->CreateForY(340, 20, 400, 260, &parent_));
  tip->ShowAtY("1", 10);
  ::DestroyWindow(tip->GetSafeHwnd());
  // Exactly one: 0 would be a leak, 2 a double delete.
  EXPECT_EQ(g_deleted, 1);
}

}  // namespace
}  // namespace value_tip_test
