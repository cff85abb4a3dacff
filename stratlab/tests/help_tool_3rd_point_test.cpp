// The three-point line tools' base: the click stages that set its points, a whole drag that
// must keep all three points inside the range, and a drag cancelled by the view scrolling away.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/help_tool_3rd_point.h"

namespace {

using namespace seriestests;

// Every bar lies one higher than the bar before it: bar 0 spans 98 to 104 and bar 29 spans 127 to
// 133, so the series covers 98 to 133.
std::vector<BarShape> Bars(int n) {
  std::vector<BarShape> out;
  for (int i = 0; i < n; ++i) out.push_back({100.0 + i, 104.0 + i, 98.0 + i, 102.0 + i});
  return out;
}

// Opens the base's protected points to the tests, which compare the stored date and value of each
// point, apart from its place on the screen. The constructors are inherited, so nothing else
// differs from the base.
class Fork : public CHelpTool3rdPoint {
 public:
  using CHelpTool3rdPoint::CHelpTool3rdPoint;
  const TOOL_POINT& Point(int i) const { return m_Points[i]; }
};

// One pane with a rising 30-bar chart on which the tools are placed. Tools are made on demand by
// NewFork, with no point set, or by Placed, with all three.
class ThreePointTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 160);
    // The plotting rectangle starts at x = 20 while the pane starts at 0. An x of 10 is therefore
    // inside the pane but off the bars, which the refusal in the first test relies on.
    pane_->SetLayoutRects(CRect(20, 0, 300, 160), CRect(), CRect());
    days_ = Days(30);
    bars_ = MakeBars(days_, Bars(30));
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    // The scale mode comes before the range, so that the range is calculated for the mode in use.
    chart_->SetScaleMode(0);
    chart_->CalcRange();
  }
  void TearDown() override {
    // The chart is taken off the pane and the series before the base tears down what they belong
    // to. The bars were handed over as a raw pointer; as a member, bars_ lives on until after this
    // method.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  // Asks for the position at each call, so a value kept from before a scroll or a change of
  // spacing is stale.
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // A tool over bars 0 to `last` of the series.
  std::unique_ptr<Fork> NewFork(int last = 29) {
    auto fork = std::make_unique<Fork>(TOOL_KIND_PITCHFORK, chart_);
    fork->SetSubCanvas(pane_);
    // The range ends at bar `last` even though the chart goes on to bar 29. That lets a test try a
    // bar which exists but which the tool must refuse.
    fork->SetDateRange(days_.front(), days_[last], days_.front(), days_[last]);
    return fork;
  }
  // Placed by the canvas's three clicks at the bars and heights given.
  std::unique_ptr<Fork> Placed(const int (&bar)[3], const int (&y)[3]) {
    // Traced for bars 4, 10 and 16: stage 1 is pressed and released at bar 4; stage 2 drags to bar
    // 10 and is pressed and released there; stage 3 does the same at bar 16. Each release also
    // sets the following point provisionally at the same place, and the next stage's press
    // overwrites it.
    auto fork = NewFork();
    const POINT p[3] = {{XOf(bar[0]), y[0]}, {XOf(bar[1]), y[1]}, {XOf(bar[2]), y[2]}};
    EXPECT_EQ(fork->BeginPlace(nullptr, X(), p[0].x, p[0].y), 1);
    fork->BeginDrag(nullptr, X(), p[0].x, p[0].y);
    for (int stage = 1; stage <= 3; ++stage) {
      const POINT& at = p[stage == 1 ? 0 : stage - 1];
      if (stage > 1) {
        fork->DragTo(nullptr, X(), at.x, at.y);
        EXPECT_EQ(fork->PlacePoint(stage, 0, &at), 1);
      }
      EXPECT_EQ(fork->PlacePoint(stage, 1, &at), 1);
      // Each release but the last starts the drag that carries the next point. After the third
      // there is nothing left to carry, and EndDrag finishes the placing.
      if (stage < 3) fork->BeginDrag(nullptr, X(), at.x, at.y);
    }
    EXPECT_EQ(fork->EndDrag(nullptr), 1);
    return fork;
  }
  // Narrowed to float and widened again, because the tests compare it exactly with a point's
  // stored value, and digits beyond float precision would make them differ.
  double ValueAt(int y) { return static_cast<float>(chart_->GetValueAtY(y)); }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
};

// A press sets the point of its own stage and a release the one after it, stopping at the last:
// index = min(stage - 1 + release, 2). Stage 2 thus sets index 1 on the press and index 2 on the
// release, while stage 3 sets index 2 both times. Stages 0 and 4 are refused.
TEST_F(ThreePointTest, EachClickStageSetsItsPoint) {
  const struct {
    int stage, release;
    int point;  // -1: none
    int part;
  } cases[] = {
      {1, 0, 0, TOOL_HIT_POINT1}, {1, 1, 1, TOOL_HIT_POINT2}, {2, 0, 1, TOOL_HIT_POINT2},
      {2, 1, 2, TOOL_HIT_POINT3}, {3, 0, 2, TOOL_HIT_POINT3}, {3, 1, 2, TOOL_HIT_POINT3},
      {0, 1, -1, 0},              {4, 0, -1, 0},
  };
  for (const auto& c : cases) {
    auto fork = NewFork();
    // The first press puts all three points at bar 3 and height 50. A point still found there
    // after PlacePoint was not touched.
    ASSERT_EQ(fork->BeginPlace(nullptr, X(), XOf(3), 50), 1);
    const int partBefore = fork->GetHitPart();
    const POINT mouse{XOf(8), 90};
    EXPECT_EQ(fork->PlacePoint(c.stage, c.release, &mouse), c.point >= 0 ? 1 : 0) << c.stage << c.release;
    for (int i = 0; i < 3; ++i) {
      const bool set = i == c.point;
      EXPECT_EQ(fork->Point(i).stamp, days_[set ? 8 : 3]) << c.stage << c.release << " point " << i;
      EXPECT_DOUBLE_EQ(fork->Point(i).value, set ? ValueAt(90) : ValueAt(50)) << c.stage << c.release << " point " << i;
    }
    EXPECT_EQ(fork->GetHitPart(), c.point >= 0 ? c.part : partBefore);
    // A refused call leaves the stage at the 1 that BeginPlace gave it, just as it leaves the hit
    // part alone.
    EXPECT_EQ(fork->GetStage(), c.point >= 0 ? c.stage : 1);
  }
  // A release value other than 0 and 1 is only stored; a point off the bars is refused.
  auto fork = NewFork(20);
  ASSERT_EQ(fork->BeginPlace(nullptr, X(), XOf(3), 50), 1);
  // The limit is tested to the pixel: x of bar 20 is the last one accepted, and one pixel further
  // right is refused.
  const POINT far{XOf(8), 90}, left{10, 90}, pastLast{XOf(20) + 1, 90}, last{XOf(20), 90};
  EXPECT_EQ(fork->PlacePoint(2, 5, &far), 1);
  EXPECT_EQ(fork->GetStage(), 2);
  EXPECT_EQ(fork->Point(1).stamp, days_[3]);
  EXPECT_EQ(fork->PlacePoint(2, 1, &left), 0) << "left of the plotting rectangle";
  EXPECT_EQ(fork->PlacePoint(2, 1, &pastLast), 0) << "right of the range's last bar";
  // The two refused calls must not have moved the point before returning 0, so it is still at the
  // first press.
  EXPECT_EQ(fork->Point(2).stamp, days_[3]);
  EXPECT_EQ(fork->PlacePoint(2, 1, &last), 1);
  EXPECT_EQ(fork->Point(2).stamp, days_[20]);
}

TEST_F(ThreePointTest, ThreeClicksPlaceTheToolAndAStageOneMoveLeavesPointOne) {
  auto fork = Placed({4, 10, 16}, {40, 120, 70});
  EXPECT_EQ(fork->GetStage(), 4);
  EXPECT_EQ(fork->GetPointCount(), 3);
  const int bars[3] = {4, 10, 16}, ys[3] = {40, 120, 70};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fork->Point(i).stamp, days_[bars[i]]) << i;
    EXPECT_DOUBLE_EQ(fork->Point(i).value, ValueAt(ys[i])) << i;
  }
  // The first press dragged on before its release: point 1 stays at the press.
  auto dragged = NewFork();
  ASSERT_EQ(dragged->BeginPlace(nullptr, X(), XOf(5), 60), 1);
  dragged->BeginDrag(nullptr, X(), XOf(5), 60);
  // During stage 1 the mouse carries point 2, so the line stretches from the press to the mouse.
  dragged->DragTo(nullptr, X(), XOf(9), 100);
  EXPECT_EQ(dragged->GetScreenPoint(0).x, XOf(5));
  EXPECT_EQ(dragged->GetScreenPoint(1).x, XOf(9));
  const POINT release{XOf(9), 100};
  ASSERT_EQ(dragged->PlacePoint(1, 1, &release), 1);
  EXPECT_EQ(dragged->Point(0).stamp, days_[5]);
  EXPECT_DOUBLE_EQ(dragged->Point(0).value, ValueAt(60));
  EXPECT_EQ(dragged->Point(1).stamp, days_[9]);
  dragged->BeginDrag(nullptr, X(), release.x, release.y);
  // A new drag takes its screen points from the stored dates and values. The expected y goes
  // through ValueToY for the same reason: it need not be the pixel that was pressed.
  EXPECT_EQ(dragged->GetScreenPoint(0), CPoint(XOf(5), dragged->ValueToY(dragged->Point(0).value)));
}

TEST_F(ThreePointTest, AWholeDragKeepsAllPointsInsideTheRange) {
  auto fork = Placed({4, 20, 26}, {40, 120, 70});
  // Bar 12 at height 80 is the middle of the line from point 1 (bar 4, 40) to point 2 (bar 20,
  // 120), far from any point, so the hit is on the body and the drag moves the whole tool.
  ASSERT_EQ(fork->HitTest(CPoint(XOf(12), 80)), fork.get());
  ASSERT_EQ(fork->GetHitPart(), TOOL_HIT_BODY);
  fork->BeginDrag(nullptr, X(), XOf(12), 80);
  // Two bars on: everything moves.
  EXPECT_EQ(fork->DragTo(nullptr, X(), XOf(14), 90), 1);
  EXPECT_EQ(fork->GetScreenPoint(0), CPoint(XOf(6), 50));
  EXPECT_EQ(fork->GetScreenPoint(2), CPoint(XOf(28), 80));
  // Three more would carry point 3 past the last bar: only the heights change.
  EXPECT_EQ(fork->DragTo(nullptr, X(), XOf(17), 100), 1);
  // From bar 14 to 17 point 3 would go from bar 28 to 31, past bar 29. The sideways step is
  // dropped for all three points, which keeps the shape, and the ten pixels down still apply: 50
  // becomes 60 and 80 becomes 90.
  EXPECT_EQ(fork->GetScreenPoint(0), CPoint(XOf(6), 60));
  EXPECT_EQ(fork->GetScreenPoint(1), CPoint(XOf(22), 140));
  EXPECT_EQ(fork->GetScreenPoint(2), CPoint(XOf(28), 90));
  EXPECT_EQ(fork->EndDrag(nullptr), 1);
  EXPECT_EQ(fork->Point(2).stamp, days_[28]);
  // A grabbed point passing the range's end sits on it.
  fork->SetHitPart(TOOL_HIT_POINT1);
  fork->BeginDrag(nullptr, X(), XOf(6), 60);
  EXPECT_EQ(fork->DragTo(nullptr, X(), XOf(29) + 40, 60), 1);
  EXPECT_EQ(fork->GetScreenPoint(0).x, XOf(29));
  // Both mouse places are cut back to bar 29 at the same height, so the second call changes
  // nothing and reports 0.
  EXPECT_EQ(fork->DragTo(nullptr, X(), XOf(29) + 60, 60), 0) << "the point did not move";
}

TEST_F(ThreePointTest, ADragCancelledByScrollingPutsEachPointBack) {
  auto fork = Placed({4, 8, 11}, {40, 120, 70});
  const TOOL_POINT before[3] = {fork->Point(0), fork->Point(1), fork->Point(2)};
  X()->SetBarSpacingRaw(20);
  X()->SetViewIndexRange(0, 14);
  // Spacing and view range count for the bars' positions once these are recalculated; each x below
  // is asked for after this call.
  X()->RecalcPositions();
  ASSERT_NE(fork->HitTest(CPoint(X()->GetXOfDateTime(days_[8]), fork->ValueToY(before[1].value))), nullptr);
  ASSERT_EQ(fork->GetHitPart(), TOOL_HIT_POINT2);
  const int x2 = X()->GetXOfDateTime(days_[8]);
  fork->BeginDrag(nullptr, X(), x2, 120);
  // The anchor remembers the grabbed point by its date, bar 8, which stays valid when the scroll
  // changes every x.
  ASSERT_EQ(fork->SaveAnchors(X()), 1);
  EXPECT_EQ(fork->GetAnchorKey(), days_[8]);
  fork->DragTo(nullptr, X(), x2 + 40, 20);
  // The view scrolls on while the point is carried: its bar leaves the view.
  X()->SetViewIndexRange(12, 26);
  X()->RecalcPositions();
  int index = -1;
  // The 0 reports that the anchor's bar is out of view. The same call ends the carrying, and every
  // point must have its date and value from before the drag, not only the grabbed one.
  EXPECT_EQ(fork->CheckAnchorVisible(X(), &index), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fork->Point(i).stamp, before[i].stamp) << i;
    EXPECT_DOUBLE_EQ(fork->Point(i).value, before[i].value) << i;
  }
}

}  // namespace
