// The drawing tools the canvas drives: their XOR outlines, placing and moving, the
// boundary's band, the zoom rectangle's zoom rule, the text tool's click sequence, copies,
// the series' tool factory and the remove-tools dialog's answers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pixelcanvas.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "series_fixture.h"
#include "stratlab/tools/boundary/boundary.h"
#include "stratlab/tools/gann/gann_tool.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"

namespace {

using namespace seriestests;

// Each of the four values rises by one per bar: bar 0 is 100/104/98/102 and bar 29 is
// 129/133/127/131. Thirty bars therefore span 98 to 133, and no two bars are alike.
std::vector<BarShape> ToolBars(int n) {
  std::vector<BarShape> out;
  for (int i = 0; i < n; ++i) out.push_back({100.0 + i, 104.0 + i, 98.0 + i, 102.0 + i});
  return out;
}

class DrawingToolsTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    // The pane ends at y 160, ten rows above the bottom of picture_. The boundary test counts on
    // this 160: it is the position the boundary reports and the base of the line's starting
    // height.
    pane_->SetPaneRect(0, 0, 300, 160);
    pane_->SetLayoutRects(CRect(0, 0, 300, 160), CRect(), CRect());
    days_ = Days(30);
    bars_ = MakeBars(days_, ToolBars(30));
    // The chart gets a bare pointer to the bars, so bars_ has to stay a member: it lives until the
    // fixture is destroyed, after TearDown has taken the chart out of the series.
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
    // A background of stripes, so XOR outlines change every pixel they touch.
    for (int y = 0; y < picture_.height(); ++y)
      picture_.dc().FillSolidRect(0, y, picture_.width(), 1, y % 2 ? RGB(240, 240, 240) : RGB(20, 60, 200));
  }
  // The text tool's click state is static and would otherwise pass from one test to the next. The
  // pane is taken off the chart before the series lets go of the chart, because the series owns it
  // and chart_ must not be used after that.
  void TearDown() override {
    CTextTool::ResetClickState();
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  // The mapping is asked on every call and nothing is cached, so the answer follows a changed bar
  // spacing. The index is not checked and must be 0 to 29; tests that want a point with no bar add
  // pixels to XOf(29).
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // The tool on the pane, with the series' bars as its range.
  void InRange(CToolObject& tool) {
    // The first and last day are passed twice, which opens the full run of bars to the tool. A
    // trend line without a range refuses BeginPlace.
    tool.SetSubCanvas(pane_);
    tool.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  }
  // Odd rows of the untouched background read as '.', even rows as '#'. Rows are separated by
  // newlines, so a test can compare the whole picture or cut out a single row.
  std::string Snapshot() { return picture_.Art({{RGB(240, 240, 240), '.'}, {RGB(20, 60, 200), '#'}}); }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{300, 170};
};

// XOR is its own inverse, so a second Draw in the same place must bring back every pixel. The
// tools are set up with a null DC, which keeps the picture clean until the loop.
TEST_F(DrawingToolsTest, OutlinesDrawnTwiceLeaveTheBufferAsItWas) {
  CHorizontalLine horz(chart_);
  horz.SetSubCanvas(pane_);
  horz.BeginPlace(nullptr, X(), XOf(3), 80);
  CTrendLine trend;
  trend.SetOwnerChart(chart_);
  InRange(trend);
  ASSERT_EQ(trend.BeginPlace(nullptr, X(), XOf(2), 120), 1);
  // The start stays where BeginPlace put it and only the end moves to bar 20, so the outline has a
  // length to draw.
  trend.SetPoints(trend.GetStartKey(), trend.GetStartPrice(), days_[20], 110.0);
  CVerticalLine vertical(&canvas_);
  vertical.SetSubCanvas(pane_);
  ASSERT_EQ(vertical.BeginPlace(nullptr, X(), XOf(7), 10), 1);
  CAndrewsPitchFork fork;
  fork.SetOwnerChart(chart_);
  InRange(fork);
  ASSERT_EQ(fork.BeginPlace(nullptr, X(), XOf(4), 100), 1);
  // The fork needs three points, here on bars 4, 12 and 16. Each x is taken from a real bar
  // because PlacePoint answers 0 where there is none.
  const POINT second{XOf(12), 40}, third{XOf(16), 130};
  ASSERT_EQ(fork.PlacePoint(1, 1, &second), 1);
  ASSERT_EQ(fork.PlacePoint(3, 1, &third), 1);
  CCrossLine cross(&canvas_);
  ASSERT_EQ(cross.BeginPlace(nullptr, X(), 150, 70), 1);
  cross.BeginDrag(nullptr, X(), 150, 70);
  CZoomRect zoom(&canvas_, chart_);
  zoom.BeginDrag(nullptr, X(), 40, 30);
  zoom.DragTo(nullptr, X(), 140, 100);
  CBoundary boundary(pane_, 0, 0, 300, 160);
  // The boundary moves only up and down, so it is dragged without a time mapping.
  boundary.BeginDrag(nullptr, nullptr, 0, 90);

  const std::vector<std::pair<const char*, CToolObject*>> tools = {
      {"horizontal line", &horz}, {"trend line", &trend}, {"vertical line", &vertical},
      {"three-point tool", &fork}, {"cross line", &cross}, {"zoom rectangle", &zoom}, {"boundary", &boundary}};
  // One snapshot serves all the tools, since each round has to leave the picture as it found it.
  const std::string before = Snapshot();
  for (const auto& [name, tool] : tools) {
    tool->Draw(&picture_.dc());
    // Without this check a tool that draws nothing would pass the erase check below.
    EXPECT_NE(Snapshot(), before) << name << " draws something";
    tool->Draw(&picture_.dc());
    EXPECT_EQ(Snapshot(), before) << name << " erases itself";
  }
}

TEST_F(DrawingToolsTest, ATrendLineIsPlacedByItsSecondPointAndDraggedWhole) {
  CTrendLine trend;
  trend.SetOwnerChart(chart_);
  InRange(trend);
  ASSERT_EQ(trend.BeginPlace(nullptr, X(), XOf(2), 120), 1);
  EXPECT_EQ(trend.GetHitPart(), TOOL_HIT_SECOND);
  trend.SetValueTipEnabled(0);  // the outline alone
  const std::string before = Snapshot();
  // Count the outlines: DrawDragImage paints one, DragTo erases it and paints the next, and the
  // second DrawDragImage erases that one. If DragTo left the old outline behind, the snapshot
  // would differ.
  ASSERT_EQ(trend.BeginDrag(&picture_.dc(), X(), XOf(2), 120), 1);
  trend.DrawDragImage(&picture_.dc());  // the new tool as the canvas shows it
  EXPECT_EQ(trend.DragTo(&picture_.dc(), X(), XOf(10), 40), 1);
  trend.DrawDragImage(&picture_.dc());
  EXPECT_EQ(Snapshot(), before) << "only the current outline was left on the buffer";
  EXPECT_EQ(trend.EndDrag(&picture_.dc()), 1);
  LONGLONG first = 0, second = 0;
  // Null may be passed for the values that are not wanted, here the two prices.
  trend.GetEndPoints(&first, nullptr, &second, nullptr);
  EXPECT_EQ(first, days_[2]);
  EXPECT_EQ(second, days_[10]);
  // Grabbed in the middle, the line moves whole, bar by bar.
  ASSERT_EQ(trend.HitTest(CPoint(XOf(6), 80)), &trend);
  // The part that was hit decides what the drag moves. The line runs from bar 2 at y 120 to bar 10
  // at y 40, so its middle is bar 6 at y 80, and a hit there means the body. Dragging from bar 6
  // to bar 8 then shifts both ends by two bars, to 4 and 12.
  EXPECT_EQ(trend.GetHitPart(), TOOL_HIT_BODY);
  trend.BeginDrag(nullptr, X(), XOf(6), 80);
  EXPECT_EQ(trend.DragTo(nullptr, X(), XOf(8), 80), 1);
  EXPECT_EQ(trend.DragTo(nullptr, X(), XOf(8), 80), 0) << "the same point is no move";
  EXPECT_EQ(trend.EndDrag(nullptr), 1);
  trend.GetEndPoints(&first, nullptr, &second, nullptr);
  EXPECT_EQ(first, days_[4]);
  EXPECT_EQ(second, days_[12]);
}

// EndDrag's answer tells whether a tool came out of the gesture: 0 when the mouse never left the
// first point. The same tool object can be placed again after such a refusal, as the fork is here.
TEST_F(DrawingToolsTest, AClickWithoutADragIsNoTool) {
  CTrendLine trend;
  trend.SetOwnerChart(chart_);
  trend.SetSubCanvas(pane_);
  EXPECT_EQ(trend.BeginPlace(nullptr, X(), XOf(5), 60), 0) << "no range: nothing is placed";
  InRange(trend);
  ASSERT_EQ(trend.BeginPlace(nullptr, X(), XOf(5), 60), 1);
  trend.BeginDrag(nullptr, X(), XOf(5), 60);
  EXPECT_EQ(trend.EndDrag(nullptr), 0);
  EXPECT_EQ(trend.BeginPlace(nullptr, X(), XOf(29) + 300, 60), 0) << "no bar under x";
  CHelpTool3rdPoint fork(TOOL_KIND_PITCHFORK, chart_);
  InRange(fork);
  ASSERT_EQ(fork.BeginPlace(nullptr, X(), XOf(5), 60), 1);
  fork.BeginDrag(nullptr, X(), XOf(5), 60);
  EXPECT_EQ(fork.EndDrag(nullptr), 0);
  ASSERT_EQ(fork.BeginPlace(nullptr, X(), XOf(5), 60), 1);
  const POINT third{XOf(9), 60}, nowhere{XOf(29) + 300, 60};
  // Same press as before, but now the mouse goes to bar 9 and the third point is set there. The
  // height stays 60, so the difference in bars alone is enough for EndDrag to answer 1.
  fork.BeginDrag(nullptr, X(), XOf(5), 60);
  fork.DragTo(nullptr, X(), third.x, third.y);
  ASSERT_EQ(fork.PlacePoint(3, 1, &third), 1);
  EXPECT_EQ(fork.EndDrag(nullptr), 1) << "the third point is elsewhere";
  EXPECT_EQ(fork.PlacePoint(2, 1, &nowhere), 0) << "no bar under the point";
}

// The line keeps its distance to the mouse for the whole drag. It starts at 160 - 2 = 158 and is
// pressed at 150, so each move puts it at mouse y + 8 and then limits it to 51..286.
TEST_F(DrawingToolsTest, TheBoundaryKeepsItsGripAndStaysOffTheBandEdges) {
  // The band runs from 40 to 300: the line may use 51 to 286.
  CBoundary boundary(pane_, 0, 40, 300, 300);
  EXPECT_EQ(boundary.GetPane(), pane_);
  EXPECT_EQ(CBoundary::GetThickness(), 2);
  EXPECT_EQ(boundary.GetObjectKind(), TOOL_KIND_BOUNDARY);
  EXPECT_EQ(boundary.GetAxisLock(), TOOL_AXIS_VERTICAL_ONLY);
  const std::string before = Snapshot();
  // Grabbed 8 pixels above the line, which starts 2 above the pane's bottom.
  ASSERT_EQ(boundary.BeginDrag(&picture_.dc(), nullptr, 10, 150), 1);
  EXPECT_EQ(boundary.GetY(), 158);
  EXPECT_EQ(boundary.GetPosition(), 160) << "the pane's own bottom";
  EXPECT_EQ(boundary.GetDragBounds(), CRect(0, 51, 300, 286));
  EXPECT_EQ(boundary.IsMoved(), 0);
  // Mouse 100 gives 108, and the same mouse again is no move. Mouse 0 gives 8, which is raised to
  // 51; -500 ends at 51 too and so reports no move. Mouse 1000 gives 1008, lowered to 286, and 150
  // brings the line back to 158.
  const struct {
    int mouseY, lineY, moved;
  } cases[] = {{100, 108, 1}, {100, 108, 0}, {0, 51, 1}, {-500, 51, 0}, {1000, 286, 1}, {150, 158, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(boundary.DragTo(&picture_.dc(), nullptr, 10, c.mouseY), c.moved) << c.mouseY;
    EXPECT_EQ(boundary.GetY(), c.lineY) << c.mouseY;
  }
  // The last case put the line back where it started, yet IsMoved stays 1: it tells that the line
  // has moved during the drag, not that it ends somewhere else.
  EXPECT_EQ(boundary.IsMoved(), 1);
  boundary.Draw(&picture_.dc());  // the line as the last move left it, erased
  EXPECT_EQ(Snapshot(), before);
  // The Draw above has already erased the line, so the drag ends without a DC and paints nothing
  // more.
  EXPECT_EQ(boundary.EndDrag(nullptr), 1);
  EXPECT_EQ(boundary.GetPosition(), 160) << "kept for the canvas after the release";
}

// The border is two rows high: the second colour on the given y and the first colour on the row
// below it.
TEST_F(DrawingToolsTest, APaneBorderIsTheSecondColourOverTheFirst) {
  const COLORREF first = RGB(200, 0, 0), second = RGB(0, 150, 0);
  CBoundary::DrawBoundaryLine(&picture_.dc(), CRect(0, 0, 120, 170), 50, first, second);
  // Rows 49 and 52 must still show their stripes, which proves that the border is no thicker than
  // two rows. The point at x 130 lies right of the rectangle's edge at 120 and has to stay
  // background as well.
  const struct {
    int x, y;
    COLORREF expected;
  } pixels[] = {{0, 50, second}, {60, 50, second}, {60, 51, first}, {60, 49, RGB(240, 240, 240)},
                {60, 52, RGB(20, 60, 200)}, {130, 50, RGB(20, 60, 200)}};
  for (const auto& p : pixels) EXPECT_EQ(picture_.At(p.x, p.y), p.expected) << p.x << "," << p.y;
  EXPECT_EQ(picture_.dc().GetROP2(), R2_COPYPEN) << "the context is as it was";
}

// A rectangle that was never dragged answers 0 from EndDrag, so a plain click leaves the view
// alone. After a drag the corners are put in order, whatever the direction.
TEST_F(DrawingToolsTest, TheZoomRectangleZoomsOnlyAfterAMove) {
  {
    CZoomRect click(&canvas_, chart_);
    ASSERT_EQ(click.BeginPlace(nullptr, X(), XOf(4), 60), 1);
    click.BeginDrag(nullptr, X(), XOf(4), 60);
    EXPECT_EQ(click.EndDrag(nullptr), 0) << "a click does not zoom";
  }
  CZoomRect outside(&canvas_, chart_);
  EXPECT_EQ(outside.BeginPlace(nullptr, X(), XOf(29) + 200, 60), 0) << "no bar under the point";

  CZoomRect zoom(&canvas_, chart_);
  ASSERT_EQ(zoom.BeginPlace(nullptr, X(), XOf(12), 100), 1);
  EXPECT_EQ(zoom.GetHitPart(), TOOL_HIT_SECOND);
  const std::string before = Snapshot();
  zoom.BeginDrag(&picture_.dc(), X(), XOf(12), 100);
  EXPECT_EQ(zoom.DragTo(&picture_.dc(), X(), XOf(2), 20), 1);
  // The press was at bar 12, y 100 and the release at bar 2, y 20, so left and top come from the
  // release point.
  EXPECT_EQ(zoom.GetRect(), CRect(XOf(2), 20, XOf(12), 100)) << "dragged up and left";
  zoom.Draw(&picture_.dc());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(zoom.EndDrag(nullptr), 1);
  LONGLONG left = 0, right = 0;
  zoom.GetTimeRange(&left, &right);
  EXPECT_EQ(left, days_[2]);
  EXPECT_EQ(right, days_[12]);
  double low = 0, high = 0;
  zoom.GetPriceRange(&low, &high);
  // Y grows downwards while prices grow upwards: the lower edge at y 100 gives the low price and
  // the upper edge at y 20 the high one.
  EXPECT_DOUBLE_EQ(low, chart_->GetValueAtY(100));
  EXPECT_DOUBLE_EQ(high, chart_->GetValueAtY(20));
  EXPECT_LT(low, high);
}

// The cross takes its x from the bar under the mouse and its y from the mouse itself. BeginDrag
// paints it at once, DragTo replaces it and EndDrag removes it, so a DC has to be passed to all
// three for the picture to come back.
TEST_F(DrawingToolsTest, TheCrossLineFollowsTheBarsAndErasesItself) {
  CCrossLine cross(&canvas_);
  EXPECT_EQ(cross.GetLineFlags(), CCrossLine::kVerticalLine | CCrossLine::kHorizontalLine);
  EXPECT_EQ(cross.BeginPlace(nullptr, X(), 150, 400), 0) << "below every pane";
  ASSERT_EQ(cross.BeginPlace(nullptr, X(), XOf(5) + 1, 70), 1);
  EXPECT_EQ(cross.GetDateTime(), days_[5]);
  const std::string before = Snapshot();
  ASSERT_EQ(cross.BeginDrag(&picture_.dc(), X(), XOf(5) + 1, 70), 1);
  EXPECT_EQ(cross.GetPoint(), CPoint(XOf(5), 70)) << "on the bar, at the mouse's height";
  EXPECT_NE(Snapshot(), before);
  EXPECT_EQ(cross.DragTo(&picture_.dc(), X(), XOf(9), 90), 1);
  EXPECT_EQ(cross.GetPoint(), CPoint(XOf(9), 90));
  EXPECT_EQ(cross.GetDateTime(), days_[9]);
  // The mouse has not left the point, so DragTo reports no move; the snapshot after EndDrag shows
  // that the pairing of drawing and erasing survives such a call.
  EXPECT_EQ(cross.DragTo(&picture_.dc(), X(), XOf(9), 90), 0);
  EXPECT_EQ(cross.EndDrag(&picture_.dc()), 1);
  EXPECT_EQ(Snapshot(), before) << "the cross is erased";
  EXPECT_TRUE(cross.DateText(0).IsEmpty());
  EXPECT_FALSE(cross.DateText(days_[9]).IsEmpty());

  CCrossLine pick(&canvas_);
  pick.SetMode(2);
  EXPECT_EQ(pick.GetLineFlags(), CCrossLine::kHorizontalLine) << "price-click mode";
  ASSERT_EQ(pick.BeginPlace(nullptr, X(), XOf(5), 70), 1);
  pick.BeginDrag(&picture_.dc(), X(), XOf(5), 70);
  const std::string after = Snapshot();
  // Row 0 is enough to tell: a vertical line would cross it, while the horizontal line at y 70
  // leaves it untouched.
  EXPECT_EQ(after.substr(0, after.find('\n')), before.substr(0, before.find('\n'))) << "no vertical line";
  pick.EndDrag(&picture_.dc());
  EXPECT_EQ(Snapshot(), before);
}

// The line holds on to its bar's date, and its x follows from that. A press 2 pixels beside bar 5
// lands on bar 5, and a move that stays nearest to the same bar counts as no move.
TEST_F(DrawingToolsTest, TheVerticalLineSnapsToBarsAndFollowsTheMapping) {
  CVerticalLine line(&canvas_);
  EXPECT_EQ(line.GetObjectKind(), TOOL_KIND_VERT_LINE);
  line.SetSubCanvas(pane_);
  ASSERT_EQ(line.BeginPlace(&picture_.dc(), X(), XOf(5) + 2, 50), 1);
  EXPECT_EQ(line.GetDateTime(), days_[5]);
  // The start point lies at the top of the area all panes cover together, not at the height of the
  // press.
  EXPECT_EQ(line.GetStartPoint(), CPoint(XOf(5), canvas_.GetSubCanvasUnionRect().top));
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), XOf(5) + 1, 50), 0) << "the same bar";
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), XOf(9), 50), 1);
  EXPECT_EQ(line.GetDateTime(), days_[9]);
  line.MoveToX(XOf(11));
  EXPECT_EQ(line.GetDateTime(), days_[11]);
  EXPECT_EQ(line.SyncX(X()), 0);
  // RecalcPositions has to follow the new spacing before SyncX is called, so that the line reads
  // the new bar positions. SyncX answers 1 only if the line's x had to change; the date stays on
  // bar 11.
  X()->SetBarSpacingRaw(6);
  X()->RecalcPositions();
  EXPECT_EQ(line.SyncX(X()), 1);
  EXPECT_EQ(line.GetXPos(), XOf(11));
  // Two pixels beside the line still count as a hit, six do not.
  EXPECT_EQ(line.HitTest(CPoint(XOf(11) + 2, 50)), &line);
  EXPECT_EQ(line.HitTest(CPoint(XOf(11) + 6, 50)), nullptr);
}

// It is the source that moves, by the chart's value range times the factor, while the copy keeps
// the old prices. With a range of 40 the factor 0.0025 lifts the source by 0.1, and a factor of 0
// leaves it in place.
TEST_F(DrawingToolsTest, ACopyKeepsThePlaceAndTheSourceMovesUp) {
  double low = 0, high = 0;
  chart_->GetValueRange(&low, &high);
  for (float factor : {0.0025f, 0.0f}) {
    CTrendLine source;
    source.SetOwnerChart(chart_);
    source.SetSubCanvas(pane_);
    source.SetPoints(days_[3], 105.0, days_[8], 110.0);
    // The copy starts without a chart and takes both chart and pane from the source. Once CopyFrom
    // has run the series owns it, so it must not be deleted here.
    auto* copy = new CTrendLine(nullptr);
    copy->CopyFrom(&source, factor);
    ASSERT_EQ(stock_.HasDrawingTool(copy), 1) << "the copy joins its owner's series, which owns it";
    LONGLONG k1 = 0, k2 = 0;
    double v1 = 0, v2 = 0;
    copy->GetEndPoints(&k1, &v1, &k2, &v2);
    EXPECT_EQ(k1, days_[3]);
    EXPECT_EQ(k2, days_[8]);
    EXPECT_DOUBLE_EQ(v1, 105.0);
    EXPECT_DOUBLE_EQ(v2, 110.0);
    source.GetEndPoints(nullptr, &v1, nullptr, &v2);
    // The factor is a float, so the sums are compared in float precision.
    EXPECT_FLOAT_EQ(static_cast<float>(v1), static_cast<float>(105.0 + (high - low) * factor));
    EXPECT_FLOAT_EQ(static_cast<float>(v2), static_cast<float>(110.0 + (high - low) * factor));
    EXPECT_EQ(copy->GetOwnerChart(), chart_);
    EXPECT_EQ(copy->GetSubCanvas(), pane_);
  }
}

TEST_F(DrawingToolsTest, TheSeriesMakesToolsOfTheirClassByKind) {
  // A family of 501 means the tool must be a CHelpTool, 550 a CDrawTool and 0 neither of them. The
  // lambdas capture nothing, which lets them convert to plain function pointers.
  const struct {
    int kind, family;
    bool (*is)(CDrawObject*);
  } cases[] = {
      {502, 501, [](CDrawObject* t) { return dynamic_cast<CHorizontalLine*>(t) != nullptr; }},
      {506, 501, [](CDrawObject* t) { return dynamic_cast<CTrendLine*>(t) != nullptr; }},
      {520, 501, [](CDrawObject* t) { return dynamic_cast<CHelpTool3rdPoint*>(t) != nullptr; }},
      {522, 501, [](CDrawObject* t) { return dynamic_cast<CPriceLine*>(t) != nullptr; }},
      {561, 550, [](CDrawObject* t) { return dynamic_cast<CTextTool*>(t) != nullptr; }},
      {510, 501, [](CDrawObject* t) { return dynamic_cast<CHelpTool*>(t) != nullptr; }},
      {553, 550, [](CDrawObject* t) { return dynamic_cast<CDrawTool*>(t) != nullptr; }},
      {701, 0, [](CDrawObject* t) { return dynamic_cast<CToolObject*>(t) != nullptr; }},
  };
  for (const auto& c : cases) {
    // The tool is deleted at the end of each round, so its pane is cleared just before that.
    std::unique_ptr<CDrawObject> tool(stock_.CreateAndAddObject(c.kind, pane_, chart_, 7));
    ASSERT_NE(tool, nullptr) << c.kind;
    EXPECT_EQ(tool->GetObjectKind(), c.kind);
    EXPECT_TRUE(c.is(tool.get())) << c.kind;
    EXPECT_EQ(dynamic_cast<CHelpTool*>(tool.get()) != nullptr, c.family == 501) << c.kind;
    EXPECT_EQ(dynamic_cast<CDrawTool*>(tool.get()) != nullptr, c.family == 550) << c.kind;
    EXPECT_EQ(tool->GetSubCanvas(), pane_);
    // This cast is unchecked: a kind added to the table has to be a CToolObject.
    EXPECT_EQ(static_cast<CToolObject*>(tool.get())->GetCanvas(), &canvas_);
    tool->SetSubCanvas(nullptr);
  }
}

// The press needs a bar under it and another entry one bar spacing to its right, so the last entry
// fails and the one before it passes.
TEST_F(DrawingToolsTest, TheGannToolsNeedABarUnderThePressAndOneSpacingRight) {
  // The mapping's last entries, future positions included.
  int n = 0;
  const LONGLONG* stamps = X()->GetDateTimeList(n);
  ASSERT_GT(n, 3);
  // XOf reaches only the thirty days of bars, so entries beyond them are looked up by their stamp.
  // The guard on n keeps the indexes n - 1 and n - 2 valid.
  auto xOfEntry = [&](int i) { return X()->GetXOfDateTime(stamps[i]); };
  EXPECT_EQ(GannPlaceCheck(XOf(3), 50, X()), 1);
  EXPECT_EQ(GannPlaceCheck(xOfEntry(n - 1), 50, X()), 0) << "no entry one spacing right of the last";
  EXPECT_EQ(GannPlaceCheck(xOfEntry(n - 2), 50, X()), 1) << "one bar right is the shortest start";
  EXPECT_EQ(GannPlaceCheck(XOf(3), 50, nullptr), 0);
}

}  // namespace
