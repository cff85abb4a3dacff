// The PaintBar over a loaded canvas: painted lines and ticks by plot count (golden pixels),
// point colour overrides, its hit test and what it never draws.
#include <gtest/gtest.h>

#include "showme_fixture.h"
#include "stratlab/objects/paintbar.h"

namespace paintbar_test {

using namespace showmetests;

// Each test calls Show before asking for x or y, because XOf, PositionOf and GetYPos are read for
// the chart as it is then shown.
class PaintBarTest : public ShowMeFixture {
 protected:
  // Plots of one value each at the bar; the first two in red, then green and blue.
  CPaintBar* Painted(int nBar, const std::vector<double>& values) {
    const COLORREF colors[4] = {kRed, kRed, kGreen, kBlue};
    std::vector<PlotData> plots;
    for (size_t k = 0; k < values.size(); ++k) {
      // The points run the full length of the chart with kMissing everywhere except nBar, so
      // whatever is drawn or hit must come from that one bar.
      std::vector<double> points(BarCount(), kMissing);
      points[nBar] = values[k];
      // The colours repeat after four, so a fifth plot is red again.
      plots.push_back({points, 1, colors[k % 4]});
    }
    return Make<CPaintBar>(FORMULA_OBJECT_PAINTBAR, plots);
  }
};

TEST_F(PaintBarTest, TwoPlotsPaintTheLineAndFourAddTicks) {
  const int bar = 50;
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Show(8);
  const int x = XOf(bar), position = PositionOf(bar);
  ASSERT_NE(x, kXPointNoX);
  const int body = canvas_->GetXPoint()->GetBodyWidth(position);
  ASSERT_GT(body, 0);

  CPaintBar* two = Painted(bar, {30, 70});
  EXPECT_EQ(two->GetObjectKind(), 156);
  Render(two, pic);
  const int y30 = two->GetYPos(30), y70 = two->GetYPos(70), y40 = two->GetYPos(40), y60 = two->GetYPos(60);
  // y grows downwards, so 70 lies above 30 and gives the top edge. The box's corners are
  // inclusive: left and right are both x for a line one pixel wide, and the pixel at y70 itself
  // stays unpainted.
  EXPECT_EQ(Text(BoxOf(pic, {kRed})), Text(CRect(x, y70 + 1, x, y30))) << "plot 0 up to plot 1, its end open";
  EXPECT_EQ(Count(pic, kGreen) + Count(pic, kBlue), 0);

  CPaintBar* four = Painted(bar, {30, 70, 40, 60});
  Render(four, pic);
  EXPECT_EQ(Text(BoxOf(pic, {kRed})), Text(CRect(x, y70 + 1, x, y30)));
  // The tick is body pixels long and includes the line's own column: with a body of 5 it covers x
  // - 4 to x. As 40 lies between 30 and 70, it leaves the ends of the red box where they were.
  EXPECT_EQ(Text(BoxOf(pic, {kGreen})), Text(CRect(x - body + 1, y40, x, y40))) << "plot 2 to the left";
  EXPECT_EQ(Text(BoxOf(pic, {kBlue})), Text(CRect(x, y60, x + body - 1, y60))) << "plot 3 to the right";

  // A point's colour and width replace plot 0's for its bar's line.
  Points(four, 0)[bar].color = static_cast<int32_t>(kBlue);
  Points(four, 0)[bar].width = 2;
  // The right tick is blue as well, so it has to go before the line turns blue, or it would widen
  // the box measured below.
  Points(four, 3)[bar].value = kMissing;
  Render(four, pic);
  EXPECT_EQ(Count(pic, kRed), 0);
  const CRect line = BoxOf(pic, {kBlue});
  // With inclusive corners a difference of 2 means three columns.
  EXPECT_EQ(line.Width(), 2) << "pen 3 wide";
  EXPECT_EQ(Count(pic, kGreen) > 0, true) << "the left tick stays";

  // Plot 1 missing at the bar: nothing there.
  Points(two, 1)[bar].value = kMissing;
  Render(two, pic);
  EXPECT_EQ(Count(pic, kRed), 0);
}

TEST_F(PaintBarTest, OtherPlotCountsAndASinglePointDrawNothingAndAreNeverHit) {
  const int bar = 50;
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Show(8);
  const int x = XOf(bar), position = PositionOf(bar);
  // One, three and five plots surround the two counts that do draw, two and four.
  for (std::vector<double> values : {std::vector<double>{30}, {30, 70, 40}, {30, 70, 40, 60, 50}}) {
    CPaintBar* object = Painted(bar, values);
    Render(object, pic);
    // Every pixel of the canvas is counted, so a single stray pixel of any colour fails the test.
    EXPECT_EQ(Count(pic, kWhite), all.Width() * all.Height()) << values.size() << " plots";
    EXPECT_EQ(object->HitTestSeries(x, object->GetYPos(50), position, x), nullptr) << values.size() << " plots";
  }
  // The value sits at index 0 so that it survives the cut to one point. The plot count is a valid
  // two, which leaves the length as the reason for drawing nothing.
  CPaintBar* one = Painted(0, {30, 70});
  Points(one, 0).SetSize(1);
  Show(8);
  Render(one, pic);
  EXPECT_EQ(Count(pic, kWhite), all.Width() * all.Height()) << "a first plot of one point";
}

TEST_F(PaintBarTest, TheSegmentIsHitWithAMarginOfTheWidthAtLeastThree) {
  const int bar = 40;
  CPaintBar* object = Painted(bar, {30, 70});
  Show(8);
  // Nothing is rendered in this test, so the range is calculated by hand before values are turned
  // into y.
  object->CalcRange();
  const int x = XOf(bar), position = PositionOf(bar);
  const int mid = object->GetYPos(50), top = object->GetYPos(70), bottom = object->GetYPos(30);
  // Widths 0 and 1 reach 3 pixels and not 4, width 5 reaches 5 and not 6. The same margin extends
  // the segment beyond its top and bottom ends.
  const struct {
    int width, dx, y;
    bool hit;
  } cases[] = {{0, 3, mid, true},        {0, 4, mid, false},       {5, 5, mid, true},     {5, 6, mid, false},
               {0, 0, top - 3, true},    {0, 0, top - 4, false},   {0, 0, bottom + 3, true}, {0, 0, bottom + 4, false},
               {0, -3, mid, true},       {1, -4, mid, false}};
  for (const auto& c : cases) {
    Property(object, 0)->style = c.width;
    EXPECT_EQ(object->HitTestSeries(x + c.dx, c.y, position, x) == object, c.hit)
        << "width " << c.width << " at " << c.dx << "," << c.y;
  }
  // Another bar, or plot 1 missing: no hit.
  Property(object, 0)->style = 0;
  // The point lies exactly on the other bar's x, so the miss comes from its missing values and not
  // from distance.
  EXPECT_EQ(object->HitTestSeries(XOf(bar + 3), mid, PositionOf(bar + 3), XOf(bar + 3)), nullptr);
  Points(object, 1)[bar].value = kMissing;
  EXPECT_EQ(object->HitTestSeries(x, mid, position, x), nullptr);
}

}  // namespace paintbar_test
