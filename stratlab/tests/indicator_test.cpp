// The indicator object over a loaded canvas: its plots drawn in every style (golden pixels),
// its value ranges by scale mode, its queries, hit tests and selection marks, its fills,
// captions, property sheet and archive block, and a real moving average run by the engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formulacore/syslang.h"
#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/testing/capture.h"
#include "sheet_watcher.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/regression/regression_sheets.h"
#include "stratlab/tools/regression/regression_tools.h"

namespace indicator_test {

using charttests::LoadedCanvasTest;

// A power of two, so a double holds it exactly and == finds it. Its bits are 0x43F0000000000000,
// the pattern the query test compares with.
constexpr double kMissing = 18446744073709551616.0;  // 2^64
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Compares sentinels bit by bit, so a value that merely prints alike does not pass. The copy
// through memcpy avoids reading a double through an integer pointer.
uint64_t Bits(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The tests fill this by position: {values, 2, kRed, 0, 3} is a plot of style 2 and width 0,
// displaced by 3 bars. A new field therefore belongs at the end.
struct PlotData {
  std::vector<double> values;  // by bar; shorter lists are missing after their end
  int style = 0;
  COLORREF color = kRed;
  int width = 0;
  int displacement = 0;
  float shift = 0;
  const char* name = "P";
  int kind = 0;
};

class IndicatorTest : public LoadedCanvasTest {
 protected:
  void TearDown() override {
    // The results belong to the fixture's vectors, so each indicator lets go of its list before it
    // is removed. After that the vectors can be destroyed with the fixture in any order.
    for (CIndicator* object : made_) {
      object->SetFormResult(nullptr);
      main_stock_->RemoveFormulaChart(object);
    }
    made_.clear();
    LoadedCanvasTest::TearDown();
  }
  CDataObjectArray& Bars() { return *main_stock_->GetStockDynamicList(); }
  int BarCount() { return Bars().GetSize(); }
  LONGLONG Key(int i) { return CBasicChart::KeyStamp(Bars()[i]); }
  CBasicChart* Main() { return dynamic_cast<CBasicChart*>(main_stock_->GetPriceChart()); }

  // An indicator of the plots with a fixed scale 0..100 in the pane (a new one by default).
  CIndicator* Make(const std::vector<PlotData>& plots, CSubCanvas* pPane = nullptr, int nMode = 2,
                   const char* lpszName = "IND") {
    // Formula first, then results, pane, scale mode and layout. The INDICATOR block and the plot
    // properties go to the indicator by pointer and are not deleted by the fixture; the result
    // lists stay with the fixture. Without a pane a new one is added to the canvas.
    auto* object = static_cast<CIndicator*>(main_stock_->NewFormulaChart(FORMULA_OBJECT_INDICATOR, 0));
    made_.push_back(object);
    _FORMULA_BASICINFO formula;
    formula.name = lpszName;
    formula.kind = KIND_INDICATOR;
    auto* block = new INDICATOR;
    block->plots = new CPtrArray;
    block->fillStyles = new CPtrArray;
    block->inputs = new CPtrArray;
    block->scale.scaleMode = nMode;
    block->scale.scaleValue1 = 0;
    block->scale.scaleValue2 = 100;
    block->scale.pointPlace = 2;
    auto list = std::make_unique<CPtrArray>();
    for (const PlotData& given : plots) {
      auto* property = new FormulaPlotProperty;
      property->name = given.name;
      // The property's field names mislead: value2 holds the drawing style and style holds the
      // line width. value5 is the displacement in bars and value6 the shift, a percentage: 10
      // raises a high of 100 to 110.
      property->value2 = given.style;
      property->color = given.color;
      property->style = given.width;
      property->value5 = given.displacement;
      property->value6 = given.shift;
      property->value7 = 1;
      block->plots->Add(property);
      auto points = std::make_unique<CArrayEx<PLOT_RESULT>>();
      points->SetSize(BarCount());
      // Every bar gets a point, even behind the end of a shorter list, so point index and bar
      // index are the same throughout. The two -1 leave the point without a colour and width of
      // its own.
      for (int i = 0; i < BarCount(); ++i)
        (*points)[i] = {Key(i), i < static_cast<int>(given.values.size()) ? given.values[i] : kMissing, -1, -1};
      auto result = std::make_unique<SysLangPlotResults>(
          SysLangPlotResults{static_cast<int32_t>(results_.size() + 1), given.name, given.kind, points.get()});
      list->Add(result.get());
      // The vectors hold pointers, so growing them does not move the points and results whose raw
      // addresses the lists already keep.
      points_.push_back(std::move(points));
      results_.push_back(std::move(result));
    }
    formula.data = block;
    object->TakeFormula(formula);
    object->SetFormResult(list.get());
    lists_.push_back(std::move(list));
    object->SetSubCanvas(pPane ? pPane : canvas_->AddSubCanvas());
    object->SetScaleMode(nMode);
    canvas_->RecalcLayout();
    return object;
  }
  // Gives the live points, so a test can change a value, colour or width in place; the next
  // CalcRange and Draw work with it. The indicator must still have its results.
  CArrayEx<PLOT_RESULT>& Points(CIndicator* pObject, int nPlot) {
    return *static_cast<SysLangPlotResults*>(pObject->GetFormResult()->GetAt(nPlot))->results;
  }

  // The bars laid out anew at the spacing, the newest at the right.
  void Show(double dSpacing) {
    // The old position count and index range are dropped along with the spacing, so the layout
    // does not start from the last view. The changed flag makes the ranges be scanned in full, and
    // 1 << 30 lies far beyond the number of bars.
    CXPoint* x = canvas_->GetXPoint();
    x->SetBarSpacingRaw(dSpacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas_->RedrawAll();
  }
  int FirstVisibleBar() {
    // The view range counts positions on the axis; MapBarIndex turns such a position, in place,
    // into an index into the series' bars.
    int first = 0, last = 0;
    canvas_->GetXPoint()->GetViewIndexRange(first, last);
    Main()->MapBarIndex(&first);
    return first;
  }
  // The column of the bar (kXPointNoX when not in view).
  int XOf(int nBar) {
    CXPoint* x = canvas_->GetXPoint();
    int positions = 0, first = 0, last = 0;
    const XPOINT_POSITION* list = x->GetPositionList(positions);
    x->GetViewIndexRange(first, last);
    // Looks the bar up by its stamp and not by index, because the position list need not begin at
    // bar 0.
    for (int p = 0; p < positions; ++p)
      if (list[p].stamp == Key(nBar)) return list[p].x;
    return kXPointNoX;
  }
  // The indicator alone drawn over white.
  void Render(CIndicator* pObject, stratlabtest::PixelCanvas& pic) {
    pic.Fill(kWhite);
    // CalcRange comes before Draw, and it also makes GetYPos valid for the rows the tests compute
    // after this call.
    pObject->CalcRange();
    pObject->Draw(&pic.dc());
  }
  // The inclusive bounding box of the colour's pixels in the window; empty when none.
  static std::string Box(const stratlabtest::PixelCanvas& pic, COLORREF clr, CRect window) {
    return Text(BoxRect(pic, clr, window));
  }
  static std::string Text(const CRect& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
  }
  static CRect BoxRect(const stratlabtest::PixelCanvas& pic, COLORREF clr, CRect window) {
    // Starts inverted so that the first pixel found sets all four sides. Unlike a usual CRect,
    // right and bottom are the last pixels themselves: a single dot at (7, 9) gives 7,9,7,9.
    // Without a pixel the result is 0,0,0,0.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    window.IntersectRect(window, CRect(0, 0, pic.width(), pic.height()));
    for (int y = window.top; y < window.bottom; ++y)
      for (int x = window.left; x < window.right; ++x)
        if (pic.At(x, y) == clr) {
          box.left = std::min(box.left, static_cast<LONG>(x));
          box.top = std::min(box.top, static_cast<LONG>(y));
          box.right = std::max(box.right, static_cast<LONG>(x));
          box.bottom = std::max(box.bottom, static_cast<LONG>(y));
        }
    return box.left == INT_MAX ? CRect() : box;
  }
  int Count(const stratlabtest::PixelCanvas& pic, COLORREF clr, CRect window) {
    int n = 0;
    window.IntersectRect(window, CRect(0, 0, pic.width(), pic.height()));
    for (int y = window.top; y < window.bottom; ++y)
      for (int x = window.left; x < window.right; ++x) n += pic.At(x, y) == clr ? 1 : 0;
    return n;
  }
  CRect CanvasRect() {
    CRect rc;
    canvas_->GetClientRect(&rc);
    return rc;
  }

  std::vector<CIndicator*> made_;
  std::vector<std::unique_ptr<CArrayEx<PLOT_RESULT>>> points_;
  std::vector<std::unique_ptr<SysLangPlotResults>> results_;
  std::vector<std::unique_ptr<CPtrArray>> lists_;
};

// ---- Golden pixels of the styles -------------------------------------------------------------

// One point at bar 50 over the scale -100..100, drawn in each style at the spacings 8 and 2
// (body widths 3 and 1): the inclusive box of its pixels.
TEST_F(IndicatorTest, EveryStyleDrawsItsMarkAtSpacing8And2) {
  const int bar = 50;
  // A single point keeps neighbouring marks out of the box. The scale is lowered to -100 below so
  // that the zero row lies inside the pane and histogram columns can go either way.
  std::vector<double> values(BarCount(), kMissing);
  values[bar] = 60;
  CIndicator* object = Make({{values, 2}});
  FormulaScale* scale = object->GetScaleSetting();
  scale->scaleValue1 = -100;
  auto* property = static_cast<FormulaPlotProperty*>(object->GetPlotProperties()->GetAt(0));
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  for (double spacing : {8.0, 2.0}) {
    Show(spacing);
    const int b = spacing == 8 ? 3 : 1;
    ASSERT_EQ(canvas_->GetXPoint()->GetBodyWidthAtSpacing(), b);
    // The half side of the marks is 2 * b - width - 1 but at least 1: with width 0 it is 5 at
    // spacing 8, and 1 at spacing 2.
    const int s = std::max(1, 2 * b - 0 - 1);
    const int x = XOf(bar);
    ASSERT_NE(x, kXPointNoX);
    struct Case {
      int style;
      double value;
      int width;
      CRect box;  // left, top, right, bottom, inclusive (computed after the range)
    };
    Render(object, pic);
    const int y = object->GetYPos(60), y0 = object->GetYPos(0), yNeg = object->GetYPos(-40);
    // GetBodyWidth takes a position on the axis and not a bar index, so the positions in view are
    // walked until one maps to bar 50.
    int bodyAt = 0;
    for (int p = 0; p < 200; ++p) {
      int first = 0, last = 0;
      canvas_->GetXPoint()->GetViewIndexRange(first, last);
      int d = first + p;
      Main()->MapBarIndex(&d);
      if (d == bar) {
        bodyAt = canvas_->GetXPoint()->GetBodyWidth(first + p);
        break;
      }
    }
    // The boxes are inclusive: at spacing 8 a square covers x - 5 to x + 5, 11 pixels, and a cross
    // 7. A histogram column reaches one row past its value and ends on the zero row, so it is
    // turned round for -40.
    const std::vector<Case> cases = {
        {2, 60, 0, CRect(x, y, x, y)},                        // dot
        {3, 60, 0, CRect(x - b, y - b, x + b, y + b)},        // cross
        {4, 60, 0, CRect(x - s, y - s, x + s, y + s)},        // triangle up
        {5, 60, 0, CRect(x - s, y - s, x + s, y + s)},        // triangle down
        {6, 60, 0, CRect(x - s, y - s, x + s, y + s)},        // square
        {7, 60, 0, CRect(x - s, y - s, x + s, y + s)},        // circle
        {8, 60, 0, CRect(x - b, y, x + b, y)},                // step alone
        {1, 60, 0, CRect(x, y - 1, x, y0)},                   // histogram above 0
        {1, -40, 0, CRect(x, y0, x, yNeg + 1)},               // histogram below 0
        {1, 60, 2, CRect(x - 1, y - 1, x + 1, y0)},           // width 2: (w + 1) / 2 left, w / 2 right
        {1, 60, 8, CRect(x - bodyAt, y - 1, x + bodyAt, y0)}, // width 8 takes the bar body
        {1, 0, 0, CRect()},                                   // 0 draws no bar
    };
    for (const Case& c : cases) {
      property->value2 = c.style;
      property->style = c.width;
      Points(object, 0)[bar].value = c.value;
      Render(object, pic);
      EXPECT_EQ(Box(pic, kRed, all), Text(c.box)) << "style " << c.style << " value " << c.value << " width " << c.width
                                             << " spacing " << spacing;
    }
    // The last case leaves the value at 0; it is put back so that the next spacing starts from the
    // same point.
    Points(object, 0)[bar].value = 60;
  }
}

// Step marks join at the previous step's end; a missing value starts a new step.
TEST_F(IndicatorTest, StepsJoinAndAMissingValueRestartsThem) {
  std::vector<double> values(BarCount(), kMissing);
  values[40] = 20;
  values[41] = 30;
  values[43] = 40;  // after the gap at 42
  CIndicator* object = Make({{values, 8}});
  Show(8);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  // A step reaches b = 3 pixels to either side of its bar. Step 40 ends at its column + 3, so step
  // 41 starts at column 40 + 4. Step 43 has no predecessor at 42 and starts at its own column - 3.
  // Each check looks at one row only, which keeps the other steps out.
  const int b = 3;
  const int y41 = object->GetYPos(30), y43 = object->GetYPos(40);
  // The second step starts where the first ended; the third at its own bar.
  EXPECT_EQ(Box(pic, kRed, CRect(0, y41, all.right, y41 + 1)), Text(CRect(XOf(40) + b + 1, y41, XOf(41) + b, y41)));
  EXPECT_EQ(Box(pic, kRed, CRect(0, y43, all.right, y43 + 1)), Text(CRect(XOf(43) - b, y43, XOf(43) + b, y43)));
}

// ---- Lines -----------------------------------------------------------------------------------

TEST_F(IndicatorTest, LinesBridgeGapsEnterFromTheLeftAndLeaveToTheRight) {
  std::vector<double> values(BarCount(), 50);
  values[30] = kMissing;  // bridged by one segment from 29 to 31
  values[29] = 20;
  values[31] = 80;
  CIndicator* object = Make({{values, 0}});
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Show(8);
  Render(object, pic);
  const int mid = (object->GetYPos(20) + object->GetYPos(80)) / 2;
  // Looks at the column of bar 30 alone. A segment from 20 to 80 crosses it at half height; a line
  // broken at the gap would leave the column empty and its box centre at 0.
  const CRect column = BoxRect(pic, kRed, CRect(XOf(30), all.top, XOf(30) + 1, all.bottom));
  EXPECT_LE(std::abs(column.CenterPoint().y - mid), 2) << "the gap is one straight segment";

  // Wider bars and a scroll back: the view starts after the first bar and ends before the last.
  Show(20);
  // A negative count scrolls back to older bars. At spacing 20 not all bars fit, so there are now
  // points hidden on both sides of the view.
  int applied = -8;
  canvas_->GetXPoint()->ScrollBy(applied);
  canvas_->RedrawAll();
  const int first = FirstVisibleBar();
  ASSERT_GT(first, 0);
  object->CalcRange();
  // The layout keeps one point on either side of the view: the last before it and the first after
  // it. Segments to these two hidden points make the line reach both edges instead of stopping at
  // the outermost visible bars.
  const PLOT_LAYOUT* layout = static_cast<const PLOT_LAYOUT*>(object->GetLayouts()[0]);
  EXPECT_EQ(layout->prevIndex, first - 1);
  EXPECT_LT(layout->prevX, XOf(first));
  ASSERT_GE(layout->nextIndex, 0) << "a point right of the view";
  Render(object, pic);
  const CRect chart = object->GetSubCanvas()->GetChartRect();
  const int y50 = object->GetYPos(50);
  EXPECT_EQ(pic.At(chart.left, y50), kRed) << "enters at the left edge";
  EXPECT_EQ(pic.At(chart.right - 1, y50), kRed) << "leaves at the right edge";
}

// A plot displaced by 3 bars shows its last values in the empty right margin.
TEST_F(IndicatorTest, ADisplacedPlotContinuesIntoTheRightMargin) {
  std::vector<double> values(BarCount(), 50);
  // The value of bar i is drawn at the column of bar i + 3. The last three values therefore land
  // 8, 16 and 24 pixels right of the last bar, and the columns of bars 0 to 2 stay white.
  CIndicator* object = Make({{values, 2, kRed, 0, 3}});
  Show(8);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  const int last = XOf(BarCount() - 1), spacing = 8;
  const int y = object->GetYPos(50);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(pic.At(last + k * spacing, y), kRed) << k;
  EXPECT_EQ(pic.At(last + 4 * spacing, y), kWhite);
  EXPECT_EQ(pic.At(XOf(2), y), kWhite) << "nothing before the displaced first point";
  EXPECT_EQ(pic.At(XOf(3), y), kRed);
}

// Many bars on one column draw first, highest, lowest and last there; a point's colour and
// width replace the plot's.
TEST_F(IndicatorTest, DenseColumnsAndPointOverrides) {
  std::vector<double> values(BarCount());
  // At a spacing of 0.25 about four bars share a column. For 40 50 60 70 the first is also the
  // lowest and the last the highest, so 50 and 60 are not drawn; for 60 70 40 50 all four are.
  for (int i = 0; i < BarCount(); ++i) values[i] = 40 + (i % 4) * 10;  // 40 50 60 70 ...
  CIndicator* object = Make({{values, 2}});
  Show(0.25);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  const int x = XOf(BarCount() - 1);
  // The column shows its bars' first, highest, lowest and last values, nothing between.
  std::vector<double> column;
  for (int bar = 0; bar < BarCount(); ++bar)
    if (XOf(bar) == x) column.push_back(values[bar]);
  ASSERT_GE(column.size(), 3u);
  const double top = *std::max_element(column.begin(), column.end());
  const double bottom = *std::min_element(column.begin(), column.end());
  for (double v : column) {
    const bool drawn = v == column.front() || v == column.back() || v == top || v == bottom;
    EXPECT_EQ(pic.At(x, object->GetYPos(v)) == kRed, drawn) << v;
  }

  Show(8);
  // Colour and width are set on the point itself, and the plot keeps red and width 0. The half
  // side is then 1, and a pen of 5 reaches 2 pixels further, which gives the 3 expected below.
  Points(object, 0)[20].color = static_cast<int32_t>(kBlue);
  Points(object, 0)[20].width = 4;
  auto* property = static_cast<FormulaPlotProperty*>(object->GetPlotProperties()->GetAt(0));
  property->value2 = 6;  // squares: s = 2b - width - 1
  Render(object, pic);
  const int y = object->GetYPos(Points(object, 0)[20].value);
  EXPECT_EQ(Box(pic, kBlue, all), Text(CRect(XOf(20) - 3, y - 3, XOf(20) + 3, y + 3))) << "s = 6 - 4 - 1 = 1, pen 5";
  // At spacing 8 the blue square ends 5 pixels left of bar 21, so a window starting 4 pixels left
  // of it just misses the square and would catch a neighbour drawn in blue.
  EXPECT_EQ(Count(pic, kBlue, CRect(XOf(21) - 4, 0, XOf(21) + 5, all.bottom)), 0) << "only that point";
}

// ---- Ranges ----------------------------------------------------------------------------------

TEST_F(IndicatorTest, RangesByScaleMode) {
  std::vector<double> values(BarCount());
  // Each value is its bar's index, so a range can be read as bar numbers: the low of the visible
  // range must be the first visible bar.
  for (int i = 0; i < BarCount(); ++i) values[i] = i;  // 0 .. 59
  CIndicator* object = Make({{values, 0}}, nullptr, 0);
  Show(20);
  double low = 0, high = 0;
  object->SetScaleMode(0);
  object->CalcRange();
  object->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, 0);
  EXPECT_DOUBLE_EQ(high, 59) << "whole data";
  object->SetScaleMode(1);
  // The view has not moved since the last CalcRange; the flag forces a new scan, without which the
  // change of mode could be answered from what was scanned before.
  canvas_->GetXPoint()->SetSpacingChanged(1);
  object->CalcRange();
  object->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, FirstVisibleBar()) << "the bars in view";
  EXPECT_DOUBLE_EQ(high, 59);
  object->SetScaleMode(2);
  object->GetScaleSetting()->scaleValue1 = -5;
  object->GetScaleSetting()->scaleValue2 = 500;
  object->CalcRange();
  object->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, -5);
  EXPECT_DOUBLE_EQ(high, 500) << "fixed";
}

// A one-bar scroll that keeps both extremes in view scans only the bars that came in; the
// last-bar update state looks at the last points only.
TEST_F(IndicatorTest, ScrollsAndUpdatesScanOnlyWhatChanged) {
  std::vector<double> values(BarCount());
  for (int i = 0; i < BarCount(); ++i) values[i] = 50 + 10 * std::sin(i);
  // The two extremes sit close together at bars 40 and 42, while the other values stay between 40
  // and 60. They remain in view through the scrolls, so the range has to stay 5 to 90 without
  // their being scanned again.
  values[40] = 90;
  values[42] = 5;
  CIndicator* object = Make({{values, 0}, {values, 0, kBlue}}, nullptr, 1);
  Show(20);
  int applied = -6;
  canvas_->GetXPoint()->ScrollBy(applied);
  canvas_->RedrawAll();
  CXPoint* x = canvas_->GetXPoint();
  x->SetSpacingChanged(1);
  object->CalcRange();
  const long full = object->GetScannedPointCount();
  EXPECT_GT(full, 60);
  double low = 0, high = 0;
  object->GetScaleRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, 5);
  EXPECT_DOUBLE_EQ(high, 90);
  // With the flags cleared, the next CalcRange can build on the last one. ScrollBy and
  // RecalcPositions come before it, because it compares the new view with the old.
  x->ClearRedrawFlags();
  applied = -1;
  x->ScrollBy(applied);
  x->RecalcPositions();
  object->CalcRange();
  EXPECT_EQ(object->GetScannedPointCount(), 2 * 2) << "two bars of each plot";
  object->GetScaleRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, 5);
  EXPECT_DOUBLE_EQ(high, 90);
  x->ClearRedrawFlags();
  object->CalcRange();
  EXPECT_EQ(object->GetScannedPointCount(), 0) << "nothing moved";

  // This flag marks an update of the last bar: one point for each of the two plots is scanned. The
  // new value 120 lies above the old high of 90 and has to widen the range by itself.
  x->SetRelayout(1);
  Points(object, 1)[BarCount() - 1].value = 120;
  object->CalcRange();
  EXPECT_EQ(object->GetScannedPointCount(), 2) << "the last point of each plot";
  object->GetScaleRange(&low, &high);
  EXPECT_DOUBLE_EQ(high, 120);
  x->SetRelayout(0);
}

TEST_F(IndicatorTest, FlatPlotsWidenOrTakeTheDefaultRange) {
  // The margin is a float 0.05, slightly more than the double 0.05, and EXPECT_DOUBLE_EQ would
  // notice the difference. A flat 10 becomes about 9.5 to 10.5; a flat 0 has no share to widen by
  // and takes -100 to 100.
  const double wide = static_cast<float>(0.05);
  for (double flat : {10.0, 0.0}) {
    CIndicator* object = Make({{std::vector<double>(BarCount(), flat), 0}}, nullptr, 1);
    Show(8);
    canvas_->GetXPoint()->SetSpacingChanged(1);
    object->CalcRange();
    double low = 0, high = 0;
    object->GetViewRange(&low, &high);
    EXPECT_DOUBLE_EQ(low, flat == 0 ? -100 : 10 - 10 * wide) << flat;
    EXPECT_DOUBLE_EQ(high, flat == 0 ? 100 : 10 + 10 * wide) << flat;
    EXPECT_EQ(object->GetFlatFlag(), 1);
    EXPECT_EQ(object->GetFlatValue(), flat);
  }
}

// ---- Queries ---------------------------------------------------------------------------------

TEST_F(IndicatorTest, NamesValuesAndSentinels) {
  CIndicator* object = Make({{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}}, price_pane_, 3, "MACD");
  std::unique_ptr<CObList> names(object->GetValueNames());
  ASSERT_EQ(names->GetCount(), 3);
  int i = 0;
  for (POSITION pos = names->GetHeadPosition(); pos; ++i) {
    // The caller owns both the list and the names in it. Each name is deleted as the loop goes on,
    // so RemoveAll afterwards drops pointers that are no longer valid before the list itself goes.
    std::unique_ptr<CChartValueName> name(static_cast<CChartValueName*>(names->GetNext(pos)));
    EXPECT_EQ(std::string(name->m_strName.GetString()), "MACD : " + std::to_string(i + 1));
    EXPECT_EQ(name->m_nField, 10 + i);
  }
  names->RemoveAll();
  // Field numbers start at 10, so 11 is the second plot and its value at bar 1 is 5. With three
  // plots 13 names none, and the answer is the 2^64 that also marks a missing point.
  EXPECT_EQ(object->GetPlotValueById(Key(1), 11), 5);
  EXPECT_EQ(Bits(object->GetPlotValueById(Key(1), 13)), 0x43F0000000000000ull);
  EXPECT_EQ(Bits(object->GetPlotValueById(Key(10), 10)), 0x43F0000000000000ull) << "missing there";
  // GetPlotValue counts its plots from 1, so 0 and 9 are both out of range. It answers with a
  // sentinel of its own, different from the one of GetPlotValueById.
  EXPECT_EQ(Bits(object->GetPlotValue(0, 0)), 0x43EE240000000000ull);
  EXPECT_EQ(Bits(object->GetPlotValue(9, 0)), 0x43EE240000000000ull);
  // An offset of 0 would be the last point; BarCount() - 2 steps back to bar 1, where the second
  // plot holds 5.
  EXPECT_EQ(object->GetPlotValue(2, BarCount() - 2), 5) << "counted back from the last point";
  double low = 0, high = 0;
  // The keys are given newest first and the range is still found, 7 to 9 over bars 0 to 2. An
  // unknown field number returns 0.
  EXPECT_EQ(object->GetRangeBetween(Key(2), Key(0), &low, &high, 12), 1);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 9);
  EXPECT_EQ(object->GetRangeBetween(Key(0), Key(2), &low, &high, 13), 0);
}

TEST_F(IndicatorTest, DecimalsAndCodeInfoFollowTheMergeGroup) {
  CIndicator* object = Make({{{1, 2}}}, price_pane_, 1);
  object->GetScaleSetting()->pointPlace = 4;
  EXPECT_EQ(object->GetPriceFormat(), 4) << "own decimals";
  EXPECT_EQ(object->GetCodeInfo(), nullptr);
  // Mode 3 alone gives the indicator the series' code table. The decimals stay its own until it
  // joins a merge group, where the main member's decide.
  object->GetScaleSetting()->scaleMode = 3;
  EXPECT_EQ(object->GetCodeInfo(), main_stock_->GetChartCodeTable()) << "the series' own outside a group";
  EXPECT_EQ(object->GetPriceFormat(), 4);
  price_pane_->GetMergeMan()->AddMerge(object, chart_);
  EXPECT_EQ(object->GetPriceFormat(), chart_->GetPriceFormat()) << "the main member's";
  EXPECT_EQ(object->GetCodeInfo(), chart_->GetCodeInfo());
  // Taken out of the group before TearDown removes the indicator from the series.
  price_pane_->GetMergeMan()->RemoveMerge(object);
}

TEST_F(IndicatorTest, PushAndPopRestoreModeAndRange) {
  CIndicator* object = Make({{{1, 2}}}, nullptr, 1);
  FormulaScale* scale = object->GetScaleSetting();
  // The mode sits in the low bits beside a flag of 0x10. A push replaces just the mode, 0x11 to
  // 0x12, and a pop brings back 0x11 together with the old values 3 and 4. A further pop finds
  // nothing saved and returns 0.
  scale->scaleMode = 0x10 | 1;
  scale->scaleValue1 = 3;
  scale->scaleValue2 = 4;
  EXPECT_EQ(object->PushScale(1, 8.0, 0, 1, 3, 4, 10, 20), 1);
  EXPECT_EQ(scale->scaleMode, 0x12) << "the flags kept";
  EXPECT_EQ(scale->scaleValue1, 10);
  EXPECT_EQ(object->GetScaleMode(), 2);
  EXPECT_EQ(object->PopScale(), 1);
  EXPECT_EQ(scale->scaleMode, 0x11);
  EXPECT_EQ(scale->scaleValue1, 3);
  EXPECT_EQ(scale->scaleValue2, 4);
  EXPECT_EQ(object->GetScaleMode(), 1);
  EXPECT_EQ(object->PopScale(), 0) << "empty";
}

TEST_F(IndicatorTest, HitTestsByStyleWithTheirTolerance) {
  std::vector<double> values(BarCount(), 50);
  CIndicator* object = Make({{values, 0, kRed, 4}});
  Show(8);
  object->CalcRange();
  const int bar = 30;
  int first = 0, last = 0;
  canvas_->GetXPoint()->GetViewIndexRange(first, last);
  // HitTestSeries wants the position on the axis, so the view is walked until a position maps to
  // bar 30; d is a copy because MapBarIndex overwrites its argument.
  int position = first;
  for (int d = first; position <= last; ++position) {
    d = position;
    Main()->MapBarIndex(&d);
    if (d == bar) break;
  }
  const int x = XOf(bar), y = object->GetYPos(50), y0 = object->GetYPos(0);
  auto* property = static_cast<FormulaPlotProperty*>(object->GetPlotProperties()->GetAt(0));
  struct Case {
    int style, width, dy;
    bool hit;
  } cases[] = {{0, 4, 3, true},  {0, 4, 6, false}, {0, 0, 2, true},  {0, 0, 5, false},
               {2, 4, 4, true},  {2, 4, 6, false}, {6, 1, 3, true},  {6, 1, 5, false},
               {1, 0, 3, true},  {1, 0, -5, false}};
  for (const Case& c : cases) {
    property->value2 = c.style;
    property->style = c.width;
    // For a histogram the sign of dy chooses the place: positive takes the middle of the column,
    // which must hit, and -5 a point 5 rows above its top, which must miss. For the other styles
    // dy is simply the distance from the value's row.
    const int py = c.style == 1 ? (c.dy > 0 ? (y + y0) / 2 : y + c.dy) : y + c.dy;
    EXPECT_EQ(object->HitTestSeries(x, py, position, x) == object, c.hit)
        << "style " << c.style << " width " << c.width << " dy " << c.dy;
  }
  // The canvas finds it through its series, which passes the bar index alone.
  property->value2 = 2;
  EXPECT_EQ(object->HitTestSeries(x, y, position, 0), object);
  EXPECT_EQ(canvas_->FindObjectAtPoint(x, y, 0), object);
  object->SetHidden(1, nullptr);
  EXPECT_EQ(object->HitTestSeries(x, y, position, x), nullptr) << "hidden";
  object->SetHidden(0, nullptr);
}

TEST_F(IndicatorTest, SelectionMarksOnEveryNthBarAndNoneOnZeroHistograms) {
  std::vector<double> values(BarCount(), 50);
  CIndicator* object = Make({{values, 0, kRed}});
  Show(8);
  const CRect all = CanvasRect();
  // The background is black because the marks are white. DrawTracker alone is called, so the
  // plot's own line cannot be taken for a mark.
  stratlabtest::PixelCanvas pic(all.Width(), all.Height(), RGB(0, 0, 0));
  object->CalcRange();
  object->DrawTracker(&pic.dc());
  const int y = object->GetYPos(50);
  // The interval scaled by the axis period over twice the series' (the same period here).
  const int n = std::max(1, CChartObject::CalcMarkInterval(8.0) / 2);
  std::vector<int> marked;
  for (int bar = 0; bar < BarCount(); ++bar)
    if (pic.At(XOf(bar), y) == kWhite) marked.push_back(bar);
  ASSERT_GT(marked.size(), 2u);
  for (size_t i = 1; i < marked.size(); ++i) EXPECT_EQ(marked[i] - marked[i - 1], n) << marked[i];
  auto* property = static_cast<FormulaPlotProperty*>(object->GetPlotProperties()->GetAt(0));
  property->value2 = 1;
  // As a histogram a value of 0 has no column, so there is nothing a mark could sit on.
  for (int i = 0; i < BarCount(); ++i) Points(object, 0)[i].value = 0;
  pic.Fill(RGB(0, 0, 0));
  object->DrawTracker(&pic.dc());
  EXPECT_EQ(Count(pic, kWhite, all), 0) << "no marks on zero histogram points";
}

// ---- The indicator ---------------------------------------------------------------------------

FormulaFillStyle* AddFill(CIndicator* pObject, const char* a, int direction, const char* b, COLORREF clr, int style) {
  // Adds a description only: text1 and text2 name the plots, number1 the side and number3 the
  // style, where 3 fills the area and 0 draws lines. BuildFills looks the names up, so it is
  // called after the last fill has been added.
  auto* fill = new FormulaFillStyle;
  fill->text1 = a;
  fill->number1 = direction;
  fill->text2 = b;
  fill->number2 = clr;
  fill->number3 = style;
  pObject->GetIndicatorBlock()->fillStyles->Add(fill);
  return fill;
}

TEST_F(IndicatorTest, AreaFillsTheChosenSideUpToTheCrossing) {
  // The first plot falls from 80 to 20 between bars 40 and 41, the second stays at 50: they
  // cross half way.
  std::vector<double> falling(BarCount(), 80), flat(BarCount(), 50);
  // Between 80 at bar 40 and 20 at bar 41 the value 50 is reached after 30 of 60, half way. At
  // spacing 16 that is 8 pixels right of bar 40, and the probes stand 3 pixels before and after
  // it.
  for (int i = 41; i < BarCount(); ++i) falling[i] = 20;
  PlotData first{falling, 0, kRed, 0, 0, 0, "Fast"}, second{flat, 0, kRed, 0, 0, 0, "Slow"};
  CIndicator* object = Make({first, second});
  AddFill(object, "FAST", 0, "slow", kBlue, 3);  // where the second lies above the first
  AddFill(object, "Fast", 0, "Missing", kBlue, 3);  // ignored
  ASSERT_EQ(CIndicator::BuildFills(object->GetIndicatorBlock(), object->GetFormResult(),
                                   const_cast<CPtrArray*>(&object->GetFills())),
            1);
  EXPECT_EQ(object->GetFills().GetSize(), 1) << "names found in any case, unknown ones ignored";
  Show(16);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  object->CalcRange();
  pic.Fill(kWhite);
  object->DrawFillsXor(&pic.dc());
  const int x40 = XOf(40), x41 = XOf(41), x45 = XOf(45);
  const int y50 = object->GetYPos(50), y20 = object->GetYPos(20), y80 = object->GetYPos(80);
  const COLORREF filled = pic.At(x45, (y50 + y20) / 2);
  EXPECT_NE(filled, kWhite) << "the side where the second plot is above";
  EXPECT_EQ(pic.At((x40 + x41) / 2 - 3, (y50 + y80) / 2), kWhite) << "before the crossing nothing";
  EXPECT_EQ(pic.At((x40 + x41) / 2 + 3, y50 + 3), filled) << "after the crossing, to it";
  EXPECT_EQ(pic.At(XOf(30), (y50 + y80) / 2), kWhite);

  // Line fills: vertical lines where the condition holds.
  static_cast<FormulaFillStyle*>(object->GetIndicatorBlock()->fillStyles->GetAt(0))->number3 = 0;
  Render(object, pic);
  EXPECT_EQ(pic.At(x45, (y50 + y20) / 2), kBlue);
  EXPECT_EQ(pic.At(XOf(30), (y50 + y80) / 2), kWhite);
  EXPECT_EQ(pic.At((x45 + XOf(46)) / 2, (y50 + y20) / 2), kWhite) << "lines, not areas";
}

TEST_F(IndicatorTest, DisplacementWidensTheRightMarginOnlyWhenPositive) {
  CANVAS_PROPERTY* property = canvas_->GetCanvasProperty();  // byte-packed: read by value
  // EXPECT_EQ binds its arguments by reference, which is not possible for a member of a packed
  // structure; the lambda hands back a copy each time.
  auto margin = [property] { return int32_t{property->etc.MaginCount}; };
  property->etc.MaginCount = 0;
  CIndicator* back = Make({{{1, 2}, 0, kRed, 0, -5}});
  EXPECT_EQ(back->GetMaxDisplacement(0), 0);
  EXPECT_EQ(margin(), 0) << "-5 changes nothing";
  // The argument decides whether the answer is applied: GetMaxDisplacement(1) only reports 5,
  // while GetMaxDisplacement(0) also raises the canvas margin to it. Making the indicator must not
  // widen the margin either.
  CIndicator* ahead = Make({{{1, 2}, 0, kRed, 0, 5}});
  EXPECT_EQ(ahead->GetMaxDisplacement(1), 5);
  EXPECT_EQ(margin(), 0) << "not without being asked";
  EXPECT_EQ(ahead->GetMaxDisplacement(0), 5);
  EXPECT_EQ(margin(), 5);
}

TEST_F(IndicatorTest, CaptionsCutLongNamesAndTrimInputs) {
  // 120 letters are cut to 97 plus the 4 characters of the ending, 101 in all; a short name such
  // as MA passes unchanged.
  const std::string longName(120, 'A');
  EXPECT_EQ(std::string(CIndicator::CaptionName(longName.c_str()).GetString()), std::string(97, 'A') + "...)");
  EXPECT_EQ(std::string(CIndicator::CaptionName("MA").GetString()), "MA");
  // A cut never splits a two-byte character: 96 letters then one of two bytes.
  const std::string mixed = std::string(96, 'A') + "\xD6\xD0" + std::string(10, 'B');
  EXPECT_EQ(std::string(CIndicator::CaptionName(mixed.c_str()).GetString()), std::string(96, 'A') + "...)");

  CPtrArray inputs;
  // An input without a name is left out of the text, and trailing zeros go together with a bare
  // point: 14.500 becomes 14.5 and 2.0 becomes 2.
  FormulaInput a{"Length", "14.500"}, b{"Ratio", "2.0"}, unnamed{"", "9"};
  inputs.Add(&a);
  inputs.Add(&unnamed);
  inputs.Add(&b);
  EXPECT_EQ(std::string(CIndicator::InputsText(&inputs).GetString()), "(14.5,2)");
  CPtrArray none;
  EXPECT_TRUE(CIndicator::InputsText(&none).IsEmpty());
  // Each input adds 123456 and a separator, 7 characters, so 40 of them need about 280 and exceed
  // the 259 allowed.
  std::vector<FormulaInput> many(40, FormulaInput{"N", "123456.0"});
  CPtrArray manyList;
  for (FormulaInput& input : many) manyList.Add(&input);
  const CString cut = CIndicator::InputsText(&manyList);
  EXPECT_LE(cut.GetLength(), 259);
  EXPECT_EQ(std::string(cut.Right(4).GetString()), "...)");

  CIndicator* object = Make({{{1, 2, 3}}}, price_pane_, 1, "MA");
  object->GetIndicatorBlock()->inputs->Add(new FormulaInput{"Length", "5.0"});
  object->CalcRange();
  CString caption;
  // Bar 1 holds the value 2, written with the two decimals that Make puts into pointPlace.
  object->GetCaptionText(0, 1, &caption);
  EXPECT_NE(caption.Find(main_stock_->GetStockName() + " MA"), -1) << caption.GetString();
  EXPECT_NE(caption.Find("(5)"), -1);
  EXPECT_NE(caption.Find("2.00"), -1) << "the value at bar 1";
}

TEST_F(IndicatorTest, TheArchiveBlockRoundTripsByteForByte) {
  CIndicator* object = Make({{{1, 2}}}, nullptr, 1, "MA");
  // Loading puts the path into the indicator folder: the stored one is there already.
  CString path = "/MA.qin";
  CFormulaChart::GetFormulaFolder(KIND_INDICATOR, &path);
  object->GetSelectFormula()->path = path;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object->Serialize(ar);
  }
  const ULONGLONG length = file.GetLength();
  std::vector<BYTE> stored(static_cast<size_t>(length));
  file.SeekToBegin();
  file.Read(stored.data(), static_cast<UINT>(length));
  const BYTE tail[12] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(stored.data() + length - 12, tail, 12), 0) << "1, 1, 0 behind the base block";

  // Starts with another name and no plots, so it can store the same bytes only if loading replaced
  // all of that.
  CIndicator* loaded = Make({}, object->GetSubCanvas(), 1, "X");
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    loaded->Serialize(ar);
  }
  CMemFile again;
  {
    CArchive ar(&again, CArchive::store);
    loaded->Serialize(ar);
  }
  std::vector<BYTE> restored(static_cast<size_t>(again.GetLength()));
  again.SeekToBegin();
  again.Read(restored.data(), static_cast<UINT>(restored.size()));
  EXPECT_EQ(restored, stored);

  // A third int other than 0 is followed by 16 bytes that are read and not used.
  std::vector<BYTE> longer(stored.begin(), stored.end() - 4);
  const BYTE extra[20] = {7, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  longer.insert(longer.end(), extra, extra + 20);
  longer.push_back(0xEE);  // what follows the block
  CMemFile third(longer.data(), static_cast<UINT>(longer.size()));
  CArchive ar(&third, CArchive::load);
  loaded->Serialize(ar);
  BYTE next = 0;
  ar >> next;
  EXPECT_EQ(next, 0xEE);
}
// ---- Formulas written by the formula manager and run by the engine ---------------------------

class IndicatorFormulaTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("indicator_formulas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Indicators added through Apply are not in made_ and are removed here. This runs before the
    // loop over made_ in the base TearDown, so a test that also uses Make has to remove its
    // objects and erase them from made_ itself.
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    IndicatorTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // An indicator file with the text, read back by the formula manager (owned by the caller).
  _FORMULA_BASICINFO Write(const char* lpszName, const char* lpszText) {
    _FORMULA_BASICINFO f;
    f.kind = KIND_INDICATOR;
    CFormulaManager manager;
    // LoadNewFormula fills in the blocks of a new formula, so name, path, text and plots are set
    // after it.
    manager.LoadNewFormula(&f);
    f.kind = KIND_INDICATOR;
    f.name = lpszName;
    f.path = (folder_ / (std::string(lpszName) + ".qin")).string().c_str();
    // The formula body keeps its text in the form SecurityTempSet produces with 1, so the plain
    // text goes through it first.
    CString text = lpszText;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    auto* block = static_cast<INDICATOR*>(f.data);
    if (block->plots == nullptr) block->plots = new CPtrArray;
    while (block->plots->GetSize() < 1) {
      auto* plot = new FormulaPlotProperty;
      CFormulaManager::InitFormulaPropertys(plot, KIND_INDICATOR, 0);
      block->plots->Add(plot);
    }
    EXPECT_EQ(manager.SaveFormula(&f), 0);
    // Only name, kind and path are carried over; everything else comes from the saved file. The
    // tests thus run a formula that has been written and read once, and the first one is released.
    _FORMULA_BASICINFO read;
    read.name = f.name;
    read.kind = f.kind;
    read.path = f.path;
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
    EXPECT_EQ(CFormulaBase::LoadFormula(&read, 0, 1), 1);
    return read;
  }
  CIndicator* Apply(_FORMULA_BASICINFO& formula, CSubCanvas* pPane = nullptr) {
    // The cast yields null when no chart was added or it is not an indicator, so callers check the
    // result. Without a pane the indicator gets one of its own.
    return dynamic_cast<CIndicator*>(
        main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, pPane, &formula, nullptr, nullptr, 0, '0'));
  }
  // The main series reloaded with the count of bars.
  void LoadBars(int nCount) {
    // The request is answered through the host's queue, so the replies have to be delivered here;
    // the limit of 10 keeps an endless exchange from hanging the test. The main series is fetched
    // again afterwards, as an earlier pointer may be out of date.
    canvas_->GetChartPropertyP()->request.bongcount = nCount;
    canvas_->RequestChartData("cu2701", nullptr);  // reloads with the canvas record
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    main_stock_ = canvas_->GetMainStock();
    canvas_->RedrawAll();
  }
  std::filesystem::path folder_;
};

TEST_F(IndicatorFormulaTest, AMovingAverageRunsOverTheDemoBars) {
  LoadBars(300);
  ASSERT_GE(BarCount(), 300);
  _FORMULA_BASICINFO formula = Write("MA5", "Plot1(MA(Close, 5), \"MA5\");");
  CIndicator* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetFormResult(), nullptr);
  const CArrayEx<PLOT_RESULT>& points = *object->GetPlotPoints(0);
  ASSERT_EQ(points.GetSize(), BarCount());
  int checked = 0;
  // The first full window of five closes ends at bar 4, so 300 bars give 296 averages to compare,
  // each summed afresh from the closes.
  for (int i = 4; i < BarCount(); ++i) {
    double sum = 0;
    for (int k = i - 4; k <= i; ++k) sum += Bars()[k].close;
    EXPECT_NEAR(points[i].value, sum / 5, 1e-9) << i;
    if (i < BarCount() - 1) EXPECT_EQ(points[i].key, Key(i)) << i;  // the engine keys its last point later
    ++checked;
  }
  EXPECT_GE(checked, 296);
  // A last-bar update runs on the same engine and keeps the values.
  EXPECT_EQ(object->UpdateStockDynamicList(1, 0, 1), 1);
  ASSERT_NE(object->GetPlotPoints(0), nullptr);
  EXPECT_NEAR((*object->GetPlotPoints(0))[BarCount() - 1].value, points[BarCount() - 1].value, 1e-9);
  EXPECT_NE(object->GetSubCanvas(), price_pane_) << "a pane of its own";
  // The run set the whole-data range; the pane draws it.
  double low = 0, high = 0;
  object->GetDataRange(&low, &high);
  EXPECT_LT(low, high);
  Show(3);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  const COLORREF color = object->GetPlotProperty(0)->color;
  EXPECT_GT(Count(pic, color, object->GetSubCanvas()->GetChartRect()), 100);
}

// The delivered MACD of the program folder on the demo bars: in a pane of its own, its
// lines and bars the plain computation's (every average from the first bar), its bars drawn
// in their colour.
TEST_F(IndicatorFormulaTest, TheDeliveredMacdRunsAndDrawsOverTheDemoBars) {
  LoadBars(200);
  ASSERT_GE(BarCount(), 200);
  _FORMULA_BASICINFO formula;
  formula.kind = KIND_INDICATOR;
  formula.name = "MACD";
  // The path is built from the working folder, so the test has to be started in the program
  // folder.
  formula.path = (std::filesystem::current_path() / "TivLang" / "Indicators" / "MACD.qin").string().c_str();
  ASSERT_EQ(CFormulaBase::LoadFormula(&formula, 0, 1), 1);
  CIndicator* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetFormResult(), nullptr);
  EXPECT_NE(object->GetSubCanvas(), price_pane_);
  // Both averages start at the first close and the signal at 0. The factors are 2 / (n + 1) for
  // 12, 26 and 9 bars. The order counts: the signal takes in the new difference before the bar,
  // twice their distance, is formed.
  double fast = Bars()[0].close, slow = fast, dea = 0;
  int checked = 0;
  for (int i = 1; i < BarCount(); ++i) {
    fast += 2.0 / 13 * (Bars()[i].close - fast);
    slow += 2.0 / 27 * (Bars()[i].close - slow);
    const double dif = fast - slow;
    dea += 2.0 / 10 * (dif - dea);
    const double expected[3] = {dif, dea, 2 * (dif - dea)};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR((*object->GetPlotPoints(k))[i].value, expected[k], 1e-9) << i << " " << k;
    ++checked;
  }
  EXPECT_GE(checked, 199);
  EXPECT_EQ(object->GetPlotProperty(2)->value2, 1);  // bars
  Show(4);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  EXPECT_GT(Count(pic, object->GetPlotProperty(2)->color, object->GetSubCanvas()->GetChartRect()), 100);
  EXPECT_GT(Count(pic, object->GetPlotProperty(0)->color, object->GetSubCanvas()->GetChartRect()), 100);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/indicators";
  std::filesystem::create_directories(dir);
  canvas_->RedrawAll();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/delivered_macd.png"));
}

// A failing real-time update shows one box; the next failures are counted until a run works.
TEST_F(IndicatorFormulaTest, RepeatedUpdateFailuresShowOneBox) {
  _FORMULA_BASICINFO formula = Write("Broken", "Plot1(Close);");
  CIndicator* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  CString broken = "Plot1(Close;";
  // The formula was applied in working order; only now is its text replaced by one that lacks a
  // bracket, prepared in the same way as in Write.
  CFormulaManager::SecurityTempSet(broken, 1);
  CFormulaManager::GetFormulaBody(object->GetSelectFormula())->text = broken;
  object->SetFormResult(nullptr);  // the next update runs in full
  // Counted after the set-up, so boxes shown earlier do not disturb the checks.
  const size_t before = Messages().size();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(object->UpdateStockDynamicList(1, 0, 1), 0);
  EXPECT_EQ(Messages().size(), before + 1) << "one box";
  EXPECT_EQ(object->GetUpdateFailureCount(), 3);
  EXPECT_EQ(object->NotifyStockDynamicListChange(1), 0);
  EXPECT_EQ(Messages().size(), before + 2) << "a full run still shows its box";
}

// The property sheet: a change of colours only reruns the formula and keeps the data range.
TEST_F(IndicatorFormulaTest, APropertySheetChangingColoursKeepsTheDataRange) {
  _FORMULA_BASICINFO formula = Write("MA3", "Plot1(MA(Close, 3), \"MA3\");");
  CIndicator* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  double low = 0, high = 0, oldLow = 0, oldHigh = 0;
  object->GetDataRange(&oldLow, &oldHigh);
  // The hook stands in for the user: it changes the colour in the sheet's own formula data, and
  // sheetAnswer then decides how the sheet is closed.
  canvas_->editSheet = [](CFormulaPropertySheet& sheet) {
    auto* block = static_cast<INDICATOR*>(sheet.GetFormulaInfo()->data);
    static_cast<FormulaPlotProperty*>(block->plots->GetAt(0))->color = kBlue;
  };
  canvas_->sheetAnswer = IDOK;
  EXPECT_EQ(object->EditProperty(canvas_), 1);
  canvas_->editSheet = nullptr;
  EXPECT_EQ(object->GetPlotProperty(0)->color, kBlue);
  ASSERT_NE(object->GetFormResult(), nullptr) << "rerun";
  object->GetDataRange(&low, &high);
  EXPECT_EQ(low, oldLow);
  EXPECT_EQ(high, oldHigh);

  // A changed shift recomputes the whole-data range.
  canvas_->editSheet = [](CFormulaPropertySheet& sheet) {
    auto* block = static_cast<INDICATOR*>(sheet.GetFormulaInfo()->data);
    // value6 is a percentage, so 10 multiplies the old high by 1.1. Unlike a colour it changes the
    // values, which is why the range may not be kept.
    static_cast<FormulaPlotProperty*>(block->plots->GetAt(0))->value6 = 10;
  };
  EXPECT_EQ(object->EditProperty(canvas_), 1);
  canvas_->editSheet = nullptr;
  object->GetDataRange(&low, &high);
  EXPECT_DOUBLE_EQ(high, oldHigh * 1.1) << "shifted by 10 %";
  canvas_->sheetAnswer = IDCANCEL;
  EXPECT_EQ(object->EditProperty(canvas_), 0);
  canvas_->sheetAnswer = IDOK;
}
// ---- Pictures --------------------------------------------------------------------------------

TEST_F(IndicatorFormulaTest, Pictures) {
  const std::string dir = std::string(SCREENSHOT_DIR) + "/indicators";
  std::filesystem::create_directories(dir);
  LoadBars(120);
  canvas_->GetCanvasPropertyP()->info.SubTitleKind = 2;
  auto capture = [&](const char* file) {
    canvas_->RedrawAll();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/" + file));
  };
  // Every style in one pane: line, histogram, dot, cross, the four marks and step.
  const COLORREF colors[9] = {RGB(220, 0, 0),   RGB(0, 120, 220), RGB(0, 150, 0),  RGB(200, 0, 200), RGB(230, 120, 0),
                              RGB(0, 160, 160), RGB(120, 60, 0),  RGB(90, 90, 90), RGB(150, 0, 60)};
  const char* names[9] = {"Line", "Histogram", "Dot", "Cross", "Up", "Down", "Square", "Circle", "Step"};
  std::vector<PlotData> styles;
  for (int k = 0; k < 9; ++k) {
    std::vector<double> values(BarCount());
    // Every plot gets a band of its own, 8 + 10 * k give or take 3: the line runs from 5 to 11,
    // the step plot from 85 to 91. The histogram is then replaced by one swinging round 0.
    for (int i = 0; i < BarCount(); ++i) values[i] = 8 + 10 * k + 3 * std::sin(i / 4.0 + k);
    if (k == 1)
      for (int i = 0; i < BarCount(); ++i) values[i] = 6 * std::sin(i / 3.0);
    if (k == 8) values[BarCount() - 20] = kMissing;
    styles.push_back({values, k, colors[k], 0, 0, 0, names[k]});
  }
  CIndicator* all = Make(styles, nullptr, 2, "STYLES");
  all->GetScaleSetting()->scaleValue1 = -10;
  Show(8);
  capture("styles_spacing8.png");
  // On the screen: the line through each bar's value and each histogram column reaching from 0
  // to its value, at the bar's column (a few points may lie under another plot).
  auto shown = [&](int x, int y, COLORREF colour) {
    // Reads the real screen, hence the change to screen coordinates. One row above and below is
    // accepted, since rounding may move the line by a pixel.
    for (int dy = -1; dy <= 1; ++dy) {
      CPoint p(x, y + dy);
      canvas_->ClientToScreen(&p);
      if (platform::test::ReadPixel(p.x, p.y) == colour) return true;
    }
    return false;
  };
  auto through = [&](CChartObject* scale, const std::vector<double>& values, COLORREF colour, bool column, int from) {
    // Returns the share of visible bars whose colour was found. A column is probed half way
    // between 0 and its value. The expectation on bars does not stop the function, so the division
    // is guarded against 0.
    int bars = 0, hits = 0;
    for (int i = from; i < BarCount(); ++i) {
      const int x = XOf(i);
      if (x == kXPointNoX || values[i] == kMissing) continue;
      ++bars;
      const int y = column ? (scale->GetYPos(values[i]) + scale->GetYPos(0)) / 2 : scale->GetYPos(values[i]);
      hits += shown(x, y, colour);
    }
    EXPECT_GT(bars, 20);
    return static_cast<double>(hits) / std::max(bars, 1);
  };
  EXPECT_GT(through(all, styles[0].values, colors[0], false, 0), 0.8) << "the line";
  EXPECT_GT(through(all, styles[1].values, colors[1], true, 0), 0.8) << "the histogram";
  Show(2);
  capture("styles_spacing2.png");
  all->SetFormResult(nullptr);
  // Removed and erased from made_ by hand, since TearDown would otherwise touch the object after
  // its removal.
  main_stock_->RemoveFormulaChart(all);
  made_.erase(std::find(made_.begin(), made_.end(), all));

  // Fills: an area between two crossing plots where the second is above, line fills below.
  std::vector<double> fast(BarCount()), slow(BarCount());
  for (int i = 0; i < BarCount(); ++i) {
    fast[i] = 50 + 30 * std::sin(i / 6.0);
    slow[i] = 50 + 15 * std::sin(i / 11.0 + 1);
  }
  CIndicator* fills = Make({{fast, 0, RGB(220, 0, 0), 1, 0, 0, "Fast"}, {slow, 0, RGB(0, 0, 220), 1, 0, 0, "Slow"}},
                           nullptr, 2, "FILLS");
  AddFill(fills, "fast", 0, "SLOW", RGB(255, 200, 120), 3);
  AddFill(fills, "Fast", 1, "Slow", RGB(120, 200, 255), 0);
  CIndicator::BuildFills(fills->GetIndicatorBlock(), fills->GetFormResult(), const_cast<CPtrArray*>(&fills->GetFills()));
  Show(8);
  capture("fills.png");
  fills->SetFormResult(nullptr);
  main_stock_->RemoveFormulaChart(fills);
  made_.erase(std::find(made_.begin(), made_.end(), fills));

  // A moving average in a pane of its own and one over the prices.
  _FORMULA_BASICINFO own = Write("MA10", "Plot1(MA(Close, 10), \"MA10\");");
  ASSERT_NE(Apply(own), nullptr);
  _FORMULA_BASICINFO over = Write("MA20", "Plot1(MA(Close, 20), \"MA20\");");
  // Changed in the loaded copy before it is applied. Mode 3 puts the average on the price scale,
  // so the final check takes its rows from the main chart and not from the indicator.
  static_cast<INDICATOR*>(over.data)->scale.scaleMode = 3;
  static_cast<INDICATOR*>(over.data)->scale.option2 = 1;
  static_cast<FormulaPlotProperty*>(static_cast<INDICATOR*>(over.data)->plots->GetAt(0))->color = RGB(230, 120, 0);
  static_cast<FormulaPlotProperty*>(static_cast<INDICATOR*>(over.data)->plots->GetAt(0))->style = 1;
  CIndicator* overPrices = Apply(over, price_pane_);
  ASSERT_NE(overPrices, nullptr);
  EXPECT_EQ(overPrices->GetScaleMode(), 3);
  Show(6);
  capture("own_pane_and_over_prices.png");
  // The moving average over the prices through the test's own average of the closes, on the
  // price scale.
  std::vector<double> ma20(BarCount(), kMissing);
  // Bar 19 is the first with 20 closes behind it; the earlier entries stay missing and are skipped
  // by the check.
  for (int i = 19; i < BarCount(); ++i) {
    double sum = 0;
    for (int k = i - 19; k <= i; ++k) sum += Bars()[k].close;
    ma20[i] = sum / 20;
  }
  EXPECT_GT(through(Main(), ma20, RGB(230, 120, 0), false, 19), 0.9) << "MA20 over the prices";
}

// A regression line on a plot displaced three bars right: fitted to the plot's values and
// drawn, with its handles, three bars right of its anchor bars.
TEST_F(IndicatorTest, ARegressionLineFollowsADisplacedPlot) {
  const int from = BarCount() - 30, to = BarCount() - 20;
  std::vector<double> values(BarCount(), 50);
  // The values climb in a straight line from 20 to 60 over 11 bars, so the fitted line has to pass
  // through the first and last of them.
  for (int i = from; i <= to; ++i) values[i] = 20 + 4 * (i - from);
  CIndicator* object = Make({{values, 0, kRed, 0, 3}});
  Show(8);
  ASSERT_NE(XOf(from), kXPointNoX);
  CLinearRegress line(object->GetSubCanvas());
  line.SetOwnerChart(object);
  line.SetDateRange(Key(0), Key(BarCount() - 1), Key(0), Key(BarCount() - 1));
  // The anchors are written straight into the record, without the mouse, so CalcRegression has to
  // be called before the line's ends are asked for.
  line.Record().startKey = Key(from);
  line.Record().endKey = Key(to);
  line.SetApplyItem(0);
  line.CalcRegression();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  line.GetLineEnds(&x1, &y1, &x2, &y2);
  // The ends are given at the anchor bars without the displacement. Drawing and hit testing add
  // it: 3 bars at spacing 8 are 24 pixels, so the handle answers there and not at x1.
  EXPECT_EQ(x1, XOf(from));
  EXPECT_EQ(x2, XOf(to));
  EXPECT_NEAR(y1, object->GetYPos(values[from]), 1);
  EXPECT_NEAR(y2, object->GetYPos(values[to]), 1);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  line.Draw(&pic.dc());
  EXPECT_EQ(line.HitTest(CPoint(x1 + 3 * 8, y1)), &line) << "the start handle, three bars right";
  EXPECT_EQ(line.HitTest(CPoint(x1, y1)), nullptr) << "nothing at the anchor bar itself";
  // The line lets go of the indicator before TearDown removes it.
  line.SetOwnerChart(nullptr);
}

// Its sheet shows the anchors where the line is drawn; after OK they are back on the bars the
// line is fitted on, in ascending order. A plot displaced left hides a line that starts
// within the first |N| bars of the valid range.
TEST_F(IndicatorTest, TheRegressionSheetShowsTheDisplacedAnchors) {
  const int from = BarCount() - 30, to = BarCount() - 20;
  std::vector<double> values(BarCount(), 50);
  for (int i = from; i <= to; ++i) values[i] = 20 + 4 * (i - from);
  CIndicator* object = Make({{values, 0, kRed, 0, 3}, {values, 0, kBlue, 0, -3}});
  Show(8);
  CLinearRegress line(object->GetSubCanvas());
  line.SetOwnerChart(object);
  line.SetDateRange(Key(0), Key(BarCount() - 1), Key(0), Key(BarCount() - 1));
  // Start and end are swapped on purpose. The sheet shows them in that order, moved three bars
  // right; after OK the three bars are taken off again and the earlier bar becomes the start.
  line.Record().startKey = Key(to);
  line.Record().endKey = Key(from);
  line.SetApplyItem(0);
  toolsheettests::SheetWatcher<CRegressionSheet> watcher;
  watcher.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  LONGLONG shown1 = 0, shown2 = 0;
  // Runs while EditProperty waits on the open sheet: it notes the anchors shown, ticks the box
  // that becomes extendRight, and sends OK so that the wait ends.
  watcher.onSheet = [&](CRegressionSheet& sheet) {
    shown1 = sheet.m_Record.startKey;
    shown2 = sheet.m_Record.endKey;
    static_cast<CButton*>(sheet.GetTabCtrl().GetPage(0)->GetDlgItem(8015))->SetCheck(BST_CHECKED);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  watcher.Look();
  EXPECT_EQ(line.EditProperty(canvas_), 1);
  EXPECT_EQ(watcher.seen, 1);
  EXPECT_EQ(shown1, Key(to + 3));
  EXPECT_EQ(shown2, Key(from + 3));
  // The braces and the plus signs below make copies of the record's fields, so EXPECT_EQ does not
  // bind a reference to them.
  EXPECT_EQ(int64_t{line.Record().startKey}, Key(from));
  EXPECT_EQ(+line.Record().endKey, Key(to));
  EXPECT_EQ(+line.Record().extendRight, 1);
  watcher.DestroyWindow();

  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  // Turns to the second plot, displaced by -3, and drops the extension that the sheet has just
  // switched on.
  line.SetApplyItem(1);
  line.Record().extendRight = 0;
  // The start is drawn at from - 3. With a valid range from from - 5 that bar is inside; with from
  // - 2 it lies one bar before the range, so the line is neither drawn nor hit.
  for (int before : {5, 2}) {
    line.SetDateRange(Key(from - before), Key(BarCount() - 1), Key(0), Key(BarCount() - 1));
    line.Draw(&pic.dc());
    int x1 = 0, y1 = 0;
    line.GetLineEnds(&x1, &y1, nullptr, nullptr);
    CDrawObject* hit = line.HitTest(CPoint(XOf(from) - 3 * 8, object->GetYPos(values[from])));
    if (before == 5) {
      EXPECT_EQ(hit, &line) << "the start handle three bars left";
      // Draws a second time to take the XOR image off before the next round.
      line.Draw(&pic.dc());
    } else {
      EXPECT_EQ(hit, nullptr) << "the start lies within the first three bars: not drawn";
    }
  }
  line.SetOwnerChart(nullptr);
}

// Placed with the mouse over a plot displaced three bars right: the mouse marks where the line
// is drawn, the anchors are the bars three to the left.
TEST_F(IndicatorTest, ARegressionLinePlacedOnADisplacedPlot) {
  const int from = BarCount() - 30, to = BarCount() - 20;
  std::vector<double> values(BarCount(), 50);
  for (int i = from; i <= to; ++i) values[i] = 20 + 4 * (i - from);
  CIndicator* object = Make({{values, 0, kRed, 0, 3}});
  Show(8);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  CXPoint* x = canvas_->GetXPoint();
  CLinearRegress line(object->GetSubCanvas());
  line.SetOwnerChart(object);
  line.SetDateRange(Key(0), Key(BarCount() - 1), Key(0), Key(BarCount() - 1));
  // The mouse stays on the row of 50 although the plot reads 20 at the first anchor: the columns
  // choose the bars, and the heights come from the fit.
  const int y = object->GetYPos(50);
  ASSERT_EQ(line.BeginPlace(&pic.dc(), x, XOf(from + 3), y), 1);
  ASSERT_EQ(line.BeginDrag(&pic.dc(), x, XOf(from + 3), y), 1);
  line.DragTo(&pic.dc(), x, XOf(from + 10), y);
  // The last position counts: the mouse over bar to + 3 makes bar to the second anchor, and the
  // stop at from + 10 leaves nothing behind.
  line.DragTo(&pic.dc(), x, XOf(to + 3), y);
  EXPECT_EQ(line.EndDrag(&pic.dc()), 1);
  LONGLONG first = 0, last = 0;
  line.GetChannelPoints(&first, &last);
  EXPECT_EQ(first, Key(from));
  EXPECT_EQ(last, Key(to));
  int x1 = 0, y1 = 0;
  line.GetLineEnds(&x1, &y1, nullptr, nullptr);
  EXPECT_EQ(line.HitTest(CPoint(XOf(from + 3), y1)), &line) << "the start handle under the mouse's start";
  // Too near the start of the valid range for the displaced anchors: refused.
  CLinearRegress early(object->GetSubCanvas());
  early.SetOwnerChart(object);
  early.SetDateRange(Key(from), Key(BarCount() - 1), Key(0), Key(BarCount() - 1));
  // The valid range starts at bar from. The mouse on from + 2 would mean the anchor from - 1 and
  // is refused; from + 3 means from itself and is the first place accepted.
  EXPECT_EQ(early.BeginPlace(&pic.dc(), x, XOf(from + 2), y), 0);
  ASSERT_EQ(early.BeginPlace(&pic.dc(), x, XOf(from + 3), y), 1);
  ASSERT_EQ(early.BeginDrag(&pic.dc(), x, XOf(from + 3), y), 1);
  EXPECT_EQ(early.DragTo(&pic.dc(), x, XOf(from + 1), y), 0) << "an anchor before the valid range";
  // The refused move just before does not end the drag. From here the mouse on from + 8 gives the
  // anchor from + 5.
  EXPECT_EQ(early.DragTo(&pic.dc(), x, XOf(from + 8), y), 1);
  EXPECT_EQ(early.EndDrag(&pic.dc()), 1);
  early.GetChannelPoints(&first, &last);
  EXPECT_EQ(first, Key(from));
  EXPECT_EQ(last, Key(from + 5));
  line.SetOwnerChart(nullptr);
  early.SetOwnerChart(nullptr);
}

}  // namespace indicator_test
