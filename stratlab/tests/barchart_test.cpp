// The bar series: the direction rule, bars merged on one pixel column, the style choice
// (one-tick charts, strategies shown by position), selection marks, hit tests per style,
// tools created on the series, and one picture of every style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "formula_notices_fixture.h"
#include "stratlab/objects/formulachart.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/bartype.h"
#include "stratlab/series/subcanvas.h"
#include "series_fixture.h"
#include "stratlab/tools/text/text_tool.h"

namespace barchart_test {

using seriestests::BarShape;
using seriestests::Days;
using seriestests::MakeBars;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Records the groups the walk draws and the positions that get a selection mark.
class RecordingBars : public CBarChart {
 public:
  RecordingBars(CCanvas* pCanvas, CStock* pStock) : CBarChart(pCanvas, pStock) {}
  // Both lists grow with every call and are never emptied here, so a test that draws twice clears
  // them in between.
  std::vector<BAR_GROUP> groups;
  std::vector<int> marks;
  void OnGroup(const BAR_GROUP& group) override { groups.push_back(group); }
  // Stores the position and paints nothing, so the marks can be compared as plain indexes.
  void DrawTrackerMark(CDC*, int, LONGLONG, int nIndex) override { marks.push_back(nIndex); }
};

// A tool that takes every placement.
class AcceptingTool : public CToolObject {
 public:
  using CToolObject::CToolObject;
  // A nonzero result accepts the placement. The tools test uses it next to kind 500, which goes to
  // the base factory and is refused.
  int BeginPlace(CDC*, CXPoint*, int, int) override { return 1; }
};

class ToolStock : public seriestests::CountingStock {
 public:
  using CountingStock::CountingStock;
  CDrawObject* NewToolObject(int nKind, CSubCanvas* pPane, int nCode) override {
    // Only kind 600 gets the accepting tool; the other kinds, such as the text tool, are made as
    // usual.
    if (nKind != 600) return CountingStock::NewToolObject(nKind, pPane, nCode);
    auto* tool = new AcceptingTool(nKind);
    tool->SetSubCanvas(pPane);
    return tool;
  }
};

// The fixture's 60 bars: a wave with gaps of flat and falling bars.
std::vector<BarShape> Wave(int n) {
  std::vector<BarShape> out;
  for (int i = 0; i < n; ++i) {
    const double mid = 100 + 20 * std::sin(i / 6.0) + i * 0.3;
    // The open is off the middle by -2.5, 0 or 2.5 and the close by 3, 1, -1 or -3, a pattern that
    // repeats every 12 bars. The two never meet, so rising and falling bars alternate and bar 10
    // below is the only doji.
    const double open = mid + ((i % 3) - 1) * 2.5, close = mid - ((i % 4) - 1.5) * 2;
    // The high stands 2 to 4 above the body and the low 2 or 3 below it, so each bar has a wick at
    // both ends.
    out.push_back({open, std::max(open, close) + 2 + i % 3, std::min(open, close) - 2 - i % 2, close});
  }
  // Needs n of at least 11.
  out[10].close = out[10].open;  // a doji
  return out;
}

class BarChartTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_.SetLayoutRects(CRect(0, 0, 400, 200), CRect(), CRect());
  }
  void TearDown() override {
    // chart_ stays null in a test that installs its chart on a stock of its own and never calls
    // Lay.
    if (chart_) chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  RecordingBars* Lay(const std::vector<BarShape>& shapes, double spacing = 8, int style = 0) {
    // The style goes into the record first, because the chart takes its style from there when it
    // gets its data.
    stock_.Record().display.bong.bongkind = style;
    days_ = Days(static_cast<int>(shapes.size()));
    // The array and the stamps are members so that they live as long as the chart that reads them.
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<RecordingBars>(stock_, bars_.get(), days_, 400, spacing);
    chart_->SetSubCanvas(&pane_);
    chart_->SetScaleMode(0);
    return chart_;
  }
  // SetData hands the bars to the axis, which waits for the merged stamps: the test
  // installs them again, as the merge does for a single series.
  void Relayout(int style, double spacing = 8) {
    // The order matters: stamps, width, spacing and view range are the inputs of RecalcPositions,
    // and the chart's range is taken once the positions stand. The bounds -1 and 1 << 30 are wide
    // enough to take in every bar.
    X()->SetDataEx(days_.data(), static_cast<int>(days_.size()), style);
    X()->SetViewWidth(400);
    X()->SetBarSpacingRaw(spacing);
    X()->SetViewIndexRange(-1, 1 << 30);
    X()->RecalcPositions();
    chart_->CalcDataRange();
  }
  void SetColors() {
    CHART_BONG_INFO& b = stock_.Record().display.bong;
    // COLORREF keeps red in the lowest byte, so 0x0202DF is RGB(223, 2, 2), a red, and 0xCE0000 is
    // RGB(0, 0, 206), a blue.
    b.bong_upcolor = 0x0202DF;
    b.bong_downcolor = 0xCE0000;
    b.usbong_upcolor = b.usbong_downcolor = b.usplusjong_upcolor = b.usplusjong_downcolor = 0x800000;
    b.jongga_upcolor = b.jonnga_downcolor = 0x800000;
    b.plusbong_fill = b.minusbong_fill = 1;
    b.ClosePoint_Up = b.ClosePoint_Dn = 0x800000;
    b.ClosePointWeight = 3;
    b.CT_Up = 0x0202DF;
    b.CT_Dn = 0xCE0000;
    b.CT_SM = 0x00FF00;
    b.Flow_UpValue = 2;
    b.Flow_DnValue = 4;
    b.Flow_UpColor = b.Flow_DnColor = 0x0202DF;
    b.Tower_UpColor = 0x0202DF;
    b.Tower_DnColor = 0xCE0000;
  }

  CSubCanvas pane_{&canvas_};
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  RecordingBars* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{400, 200};
};

// The previous close matters only when open and close are equal: the first case rises although the
// bar before closed at 20, far above it.
TEST(BarDirection, CloseAgainstOpenThenAgainstThePreviousClose) {
  struct {
    double open, close, previous;
    int rising;
  } cases[] = {
      {10, 11, 20, 1},  // close above open
      {11, 10, 0, 0},   // close below open
      {10, 10, 9, 1},   // equal, the previous close below
      {10, 10, 10, 1},  // equal, the previous close not above
      {10, 10, 11, 0},  // equal, the previous close above
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBarChart::BarDirection(c.open, c.close, c.previous), c.rising) << c.open << " " << c.close << " "
                                                                               << c.previous;
}

// An extreme equal to the second close adds no vertex, while the last close is always added. So
// {9, 9, 3, 9} becomes {9, 3, 9}, three equal closes still give two points, and a column of one
// bar gives just its close.
TEST(BarDirection, AMergedCloseLineColumnDrawsItsSecondCloseExtremesAndLastClose) {
  struct {
    int bars;
    double second, highest, lowest, last;
    std::vector<double> vertices;
  } cases[] = {
      {1, 0, 5, 5, 5, {5}},
      {3, 5, 5, 5, 5, {5, 5}},          // three equal closes: the second bar's and the last
      {3, 6, 9, 2, 4, {6, 9, 2, 4}},    // second, highest, lowest, last
      {2, 9, 9, 3, 9, {9, 3, 9}},       // the highest is the second bar's
  };
  for (const auto& c : cases) {
    BAR_GROUP g;
    g.bars = c.bars;
    g.secondClose = c.second;
    g.maxClose = c.highest;
    g.minClose = c.lowest;
    g.close = c.last;
    // Four places are enough, as second, highest, lowest and last close are the most a column
    // yields.
    double out[4];
    const int n = CBarChart::CloseLineVertices(g, out);
    EXPECT_EQ(std::vector<double>(out, out + n), c.vertices) << c.bars << " " << c.second;
  }
}

TEST_F(BarChartTest, BarsOnOnePixelColumnMergeOnlyWhileTheirRangesOverlap) {
  // Spacing 0.5 puts two positions on each column.
  Lay({{10, 12, 9, 11}, {11, 14, 10, 13}, {10, 12, 9, 11}, {30, 32, 29, 31}}, 0.5);
  chart_->Draw(&picture_.dc());
  // On the first column 9 to 12 and 10 to 14 overlap and become one group from 9 to 14. On the
  // second, 9 to 12 and 29 to 32 do not meet, so those bars stay two groups at the same x.
  ASSERT_EQ(chart_->groups.size(), 3u);
  const BAR_GROUP& merged = chart_->groups[0];
  EXPECT_EQ(merged.bars, 2);
  EXPECT_EQ(merged.open, 11) << "the last bar's open";
  EXPECT_EQ(merged.close, 13);
  EXPECT_EQ(merged.high, 14);
  EXPECT_EQ(merged.low, 9);
  EXPECT_EQ(chart_->groups[1].x, chart_->groups[2].x) << "two bars on one column";
  EXPECT_EQ(chart_->groups[1].bars, 1);
  EXPECT_EQ(chart_->groups[2].open, 30);
  EXPECT_EQ(chart_->GetViewHighest(), 32);
  EXPECT_EQ(chart_->GetViewLowest(), 9);
  EXPECT_EQ(chart_->GetViewHighestPosition(), 3);
  int first = 0, last = 0;
  chart_->GetVisibleDataRange(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 3);

  // The close line merges the whole column.
  chart_->SetBarStyle(3);
  // Emptied because the recorder would otherwise add the new groups behind the old three.
  chart_->groups.clear();
  chart_->Draw(&picture_.dc());
  ASSERT_EQ(chart_->groups.size(), 2u);
  // The second column has the closes 11 and 31; the gap that kept the bars apart above does not
  // matter to a line.
  EXPECT_EQ(chart_->groups[1].secondClose, 31);
  EXPECT_EQ(chart_->groups[1].minClose, 11);
}

TEST_F(BarChartTest, OneTickChartsDrawLinesAndStrategiesShownByPositionDrawSignalBars) {
  stock_.Record().request.bongjugi_kind = 0;
  stock_.Record().request.bongjugi = 1;
  Lay({{10, 12, 9, 11}, {11, 14, 10, 13}}, 8, 0);
  EXPECT_EQ(chart_->GetBarStyleKind(), 3) << "whatever the record's style";
  stock_.Record().code.marketTime.marketKind = '9';
  // The market kind alone changes nothing yet; handing the data over again makes the chart choose
  // its style anew.
  chart_->SetData(bars_.get());
  EXPECT_EQ(chart_->GetBarStyleKind(), 21) << "bid and ask for foreign exchange";

  stock_.Record().request.bongjugi_kind = 4;
  stock_.Record().code.marketTime.marketKind = '1';
  stock_.Record().request.ShowPosition = 1;
  charttests::TestStrategy strategy("MA cross", "ma.str");
  // Entry 0 is already 1, yet the first bar is drawn flat and the long colour starts with the
  // second bar.
  strategy.SetPositions({1, 1, -1});
  stock_.AddFormulaList(&strategy);
  chart_->SetData(bars_.get());
  EXPECT_EQ(chart_->GetBarStyleKind(), 20);
  EXPECT_EQ(chart_->GetColor(), 0x800000u);
  picture_.Fill(kWhite);
  Relayout(0);
  chart_->Draw(&picture_.dc());
  // The first bar is flat; the second is long.
  const BAR_GROUP first = chart_->groups.at(0), second = chart_->groups.at(1);
  // 11.5 lies above the first bar's body, 10 to 11, but inside its range, so the colour is also
  // checked outside the body.
  EXPECT_EQ(picture_.At(first.x, chart_->GetYPos(11.5)), CTivSignalBar::kFlatColor);
  EXPECT_EQ(picture_.At(second.x, chart_->GetYPos(12)), RGB(223, 2, 2));

  // Without a strategy in the list the next draw falls back to the record's style, and no new
  // SetData is needed for it.
  stock_.GetFormulaChartObjectList()->RemoveAll();
  chart_->Draw(&picture_.dc());
  EXPECT_EQ(chart_->GetBarStyleKind(), 0) << "back to the record's style";
  // The signal style needs both the strategy and the flag: the strategy is added again, but with
  // the flag at 0 the record's style stays.
  stock_.Record().request.ShowPosition = 0;
  stock_.AddFormulaList(&strategy);
  chart_->Draw(&picture_.dc());
  EXPECT_EQ(chart_->GetBarStyleKind(), 0);
  // The strategy is a local object, so the list must let go of it before the test body ends.
  stock_.GetFormulaChartObjectList()->RemoveAll();
}

TEST_F(BarChartTest, SelectionMarksCountFromTheNewestEntryOrByDistinctBars) {
  Lay(Wave(60), 8);
  chart_->Draw(&picture_.dc());
  int first = 0, last = 0;
  X()->GetViewIndexRange(first, last);
  ASSERT_EQ(CChartObject::CalcMarkInterval(8), 10);
  chart_->DrawTracker(&picture_.dc());
  // 65 entries: the newest (a future position) is 64.
  std::vector<int> expected;
  // Counts down from the newest entry, 64, 54, 44 and so on to the view's first position, and
  // inserts at the front because the marks are recorded from left to right.
  for (int i = 64; i >= first; i -= 10) expected.insert(expected.begin(), i);
  EXPECT_EQ(chart_->marks, expected);

  // Another period kind than the axis's: every 11th distinct bar of the drawn range.
  CHART_PROPERTY axis = stock_.Record();
  axis.request.bongjugi_kind = 1;
  axis.request.bongjugi = 60;
  // The axis now carries another period than the series, which switches DrawTracker from counting
  // entries to counting distinct bars.
  X()->SetSymbolViewInfo(axis);
  X()->SetOwnProperty(1);
  chart_->marks.clear();
  chart_->DrawTracker(&picture_.dc());
  ASSERT_GE(chart_->marks.size(), 2u);
  // Counting now starts at the left edge. If the view began at 15, the marks would stand at 15,
  // 26, 37, 48 and 59.
  EXPECT_EQ(chart_->marks[0], first);
  for (size_t i = 1; i < chart_->marks.size(); ++i) EXPECT_EQ(chart_->marks[i] - chart_->marks[i - 1], 11);
  EXPECT_LE(chart_->marks.back(), 59) << "future positions carry no bar";
  X()->SetOwnProperty(0);
}

TEST_F(BarChartTest, HitTestsFollowTheStyle) {
  SetColors();
  Lay(Wave(60), 8);
  const int position = 50;
  const DATA_OBJECT& bar = (*bars_)[position];
  const int x = X()->GetXOfDateTime(days_[position]);
  for (int style : {0, 1, 2, 3, 4, 5, 8, 9, 20, 21}) {
    SCOPED_TRACE(style);
    chart_->SetBarStyle(style);
    chart_->Draw(&picture_.dc());
    const int y = chart_->GetYPos(bar.close);
    CDrawObject* hit = chart_->HitTestSeries(x, y, position, x);
    // The close is a point of the drawn bar in every style of the list except 21, where the row of
    // the close does not count as a hit.
    EXPECT_EQ(hit, style == 21 ? nullptr : chart_);
    // Same bar and column, but on the pane's bottom row, away from the drawn bar: being in the
    // right column is not enough for a hit.
    EXPECT_EQ(chart_->HitTestSeries(x, 199, position, x), nullptr);
  }
  // There are 60 bars, so 70 lies past the array and must be turned down before a bar is read.
  EXPECT_EQ(chart_->HitTestSeries(x, 50, 70, x), nullptr) << "a position without a bar";
  // An unknown kind leaves the chart without a style object, and the hit test has to answer null
  // on a row where the known styles would hit.
  chart_->SetBarStyle(42);
  EXPECT_EQ(chart_->GetBarStyle(), nullptr);
  EXPECT_EQ(chart_->HitTestSeries(x, chart_->GetYPos(bar.close), position, x), nullptr);
}

TEST_F(BarChartTest, ToolsMadeOnTheSeriesArePlacedOrRemoved) {
  // The tools belong to this local stock and not to the fixture's, so chart_ stays null and the
  // test undoes its own links at the end.
  ToolStock stock(&canvas_);
  stock.Record() = stock_.Record();
  days_ = Days(20);
  bars_ = MakeBars(days_, Wave(20));
  auto* chart = Install<CBarChart>(stock, bars_.get(), days_);
  chart->SetSubCanvas(&pane_);
  chart->SetScaleMode(0);
  chart->CalcRange();
  const int x = X()->GetXOfDateTime(days_[5]);

  auto* text = dynamic_cast<CTextTool*>(chart->CreateToolObject(&pane_, TOOL_KIND_TEXT, x, 100));
  ASSERT_NE(text, nullptr);
  // The x of bar 5 is turned back into that bar's stamp, so the tool is anchored to a bar and not
  // to a pixel.
  EXPECT_EQ(text->GetStamp(), days_[5]);
  EXPECT_EQ(text->GetObjectNumber(), 1);
  LONGLONG from = 0, to = 0, anchorFrom = 0, anchorTo = 0;
  text->GetDateRange(&from, &to);
  chart->GetAnchorRange(&anchorFrom, &anchorTo);
  EXPECT_EQ(from, anchorFrom);
  EXPECT_EQ(to, anchorTo);
  EXPECT_EQ(from, days_[0]);
  EXPECT_EQ(to, days_[19]) << "the first and last bar";
  EXPECT_EQ(chart->CreateToolObject(&pane_, TOOL_KIND_TEXT, -500, 100), nullptr) << "no bar under x";

  EXPECT_EQ(chart->CreateToolObject(&pane_, 500, x, 100), nullptr) << "the base tool refuses";
  CDrawObject* line = chart->CreateToolObjectAt(600, x, 100);
  ASSERT_NE(line, nullptr);
  // The text tool and this line: neither the refused tool nor the one asked for at x -500 got into
  // the list.
  EXPECT_EQ(stock.GetToolList()->GetCount(), 2);
  EXPECT_EQ(stock.HasDrawingTool(line), 1);
  // The tools follow the series to another pane.
  CSubCanvas other(&canvas_);
  // Moving the chart takes its tools along, so a tool's pane is not set separately.
  chart->SetSubCanvas(&other);
  EXPECT_EQ(line->GetSubCanvas(), &other);
  EXPECT_EQ(chart->RemoveToolObject(line), 1);
  EXPECT_EQ(stock.GetToolList()->GetCount(), 1);
  // The pane named other is local and is destroyed before the stock, so the chart has to leave it
  // first.
  chart->SetSubCanvas(nullptr);
  stock.SetPriceChart(nullptr);
}

TEST_F(BarChartTest, PicturesOfEveryStyle) {
  SetColors();
  stock_.Record().display.bong.ClosePoint_Kind = 0;
  const std::vector<BarShape> wave = Wave(60);
  // At spacing 6 the 60 bars take 360 of the 400 columns, so all of them are in the picture and
  // can be checked below.
  Lay(wave, 6);
  // Volume-width bars read the series' volumes through the canvas's main series.
  for (int i = 0; i < 60; ++i) (*bars_)[i].volume = 50 + 40 * ((i * 7) % 5);
  stock_.ShareBars(bars_.get());
  canvas_.SetMainStockBase(&stock_);
  charttests::TestStrategy strategy("MA cross", "ma.str");
  std::vector<int> positions;
  // Every 20 bars hold 8 long, 6 short and 6 flat positions, so the signal picture shows all three
  // states.
  for (int i = 0; i < 60; ++i) positions.push_back(i % 20 < 8 ? 1 : i % 20 < 14 ? -1 : 0);
  strategy.SetPositions(positions);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/bar-styles";
  std::filesystem::create_directories(dir);
  for (int style : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21}) {
    SCOPED_TRACE(style);
    stock_.Record().display.bong.bongkind = style;
    const bool signal = style == 20;
    stock_.Record().request.ShowPosition = signal ? 1 : 0;
    if (signal) stock_.AddFormulaList(&strategy);
    chart_->SetData(bars_.get());
    // Style 20 is left to the chart, which has to choose it from the flag and the strategy;
    // setting it here would hide a failure of that choice.
    if (style != 20) chart_->SetBarStyle(style);
    Relayout(style, 6);
    // Volume-width bars need an x worked out for each position. This comes after Relayout, which
    // sets up the positions it runs over.
    if (style == 6 || style == 7)
      for (int p = 0; p < X()->GetPositionCount(); ++p) X()->CalcVolumeBarX(nullptr, p);
    picture_.Fill(kWhite);
    chart_->Draw(&picture_.dc());
    EXPECT_EQ(chart_->GetBarStyleKind(), style);
    EXPECT_FALSE(picture_.Painted(kWhite).IsRectEmpty());
    EXPECT_TRUE(platform::test::SaveBitmapToPng(picture_.bitmap(), dir + "/style_" + std::to_string(style) + ".png"));
    // Each candle's body in the up colour where the bar closed above its open and the down colour
    // below, the bar styles' strokes in theirs; in the bar's column its colour reaches from its
    // high to its low and no further (the extremes' labels aside).
    const bool candles = style == 0 || style == 6 || style == 7, strokes = style == 1 || style == 2;
    if (candles || strokes) {
      double highest = -1e9, lowest = 1e9;
      for (const BarShape& bar : wave) highest = std::max(highest, bar.high), lowest = std::min(lowest, bar.low);
      int bars = 0, bodies = 0, spans = 0;
      for (int i = 0; i < 60; ++i) {
        const BarShape& bar = wave[i];
        const int x = X()->GetXOfDateTime(days_[i]);
        const COLORREF expected = strokes ? 0x800000 : bar.close > bar.open ? 0x0202DF : 0xCE0000;
        // Only bodies of at least 4 pixels are checked, so that the middle row lies inside the
        // body and not on its edge.
        if (candles && std::abs(chart_->GetYPos(bar.open) - chart_->GetYPos(bar.close)) >= 4) {
          ++bars;
          bodies += picture_.At(x, chart_->GetYPos((bar.open + bar.close) / 2)) == expected;
        }
        if (candles && bar.close == bar.open) continue;  // the doji's colour is neither
        // The view's highest and lowest bars carry labels at their ends, which could hide or
        // lengthen the stroke measured here.
        if (bar.high == highest || bar.low == lowest) continue;
        const int top = chart_->GetYPos(bar.high), bottom = chart_->GetYPos(bar.low);
        int first = -1, last = -1;
        // The scan goes 5 rows past both ends so that a stroke drawn too long is noticed: with top
        // 40 and bottom 60, colour down to row 63 gives last = 63, which is 3 off, and the bar is
        // not counted. One pixel of difference is allowed.
        for (int y = top - 5; y <= bottom + 5; ++y)
          if (picture_.At(x, y) == expected) last = y, first = first < 0 ? y : first;
        spans += std::abs(first - top) <= 1 && std::abs(last - bottom) <= 1;
      }
      // Makes sure that enough bodies were tall enough to test; otherwise the equality below could
      // hold with both counts at zero.
      if (candles) EXPECT_GT(bars, 30);
      if (candles) EXPECT_EQ(bodies, bars) << "bodies in their colour";
      // For the candle styles the doji and the two extreme bars are skipped, so 57 is the most
      // that can be reached and 55 leaves room for two misses.
      EXPECT_GE(spans, 55) << "bars from their high to their low";
    }
    // The list must be empty again before the next style, and before the local strategy is
    // destroyed.
    if (signal) stock_.GetFormulaChartObjectList()->RemoveAll();
  }
  canvas_.SetMainStockBase(nullptr);
}

}  // namespace barchart_test
