// The trend line: its label, hit test, value snapping, drawing and culling, chart forms,
// formula records, copies and the defaults it starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "formulacore/engine.h"
#include "legacykit.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "series_fixture.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/trend_line.h"
#include "platform/testing/raises.h"

namespace trendlinetests {

using namespace seriestests;
using archivetests::Bytes;
using archivetests::Load;
using archivetests::Stored;
namespace fs = std::filesystem;

constexpr COLORREF kBlue = RGB(20, 60, 200);
// Marks a bar field without a value. SnapToBar also hands it back as the value when nothing was
// snapped to.
constexpr double kEmpty = 18446744073709551616.0;

// The tests run in a folder of their own: the defaults file is read from the working folder.
class TrendLineTest : public SeriesTest {
 protected:
  static constexpr int kBars = 40;
  // Sets up one pane of 400 by 300 that covers the picture exactly, so chart rows and columns are
  // picture pixels. The working folder is changed before any line is made, since a line's
  // constructor reads its defaults from there.
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id and the test name keep parallel runs and neighbouring tests from sharing a
    // defaults file.
    dir_ = fs::temp_directory_path() / ("stratlab_trendline_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 400, 300);
    pane_->SetLayoutRects(CRect(0, 0, 400, 300), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    // Bar i has open 100 + i, high 110 + i, low 90 + i and close 105 + i: bar 10 reads 110, 120,
    // 100, 115, so a snap to the wrong field gives a different value.
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 110.0 + i, 90.0 + i, 105.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 400, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  // The chart is taken off the pane and the stock before the base tears down. The working folder
  // is restored before dir_ is removed, because Windows does not delete a process's current
  // folder.
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // Takes rows instead of prices and converts them through the chart, so the tests can reason in
  // pixels. The colour is set last to override the one from the defaults.
  std::unique_ptr<CTrendLine> Make(int bar1, int y1, int bar2, int y2) {
    auto line = std::make_unique<CTrendLine>(pane_);
    line->SetOwnerChart(chart_);
    line->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    line->SetPoints(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    line->Style().color = static_cast<int32_t>(kBlue);
    return line;
  }
  // A point outside the picture counts as not blue instead of being read. The comparison is exact,
  // so a blended pixel does not count.
  bool Blue(int x, int y) {
    return x >= 0 && y >= 0 && x < picture_.width() && y < picture_.height() && picture_.At(x, y) == kBlue;
  }
  int BlueIn(const CRect& rect) {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) n += Blue(x, y);
    return n;
  }
  DATA_OBJECT& Bar(int i) { return bars_->ElementAt(i); }

  fs::path saved_, dir_;
  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{400, 300};
};

TEST(TrendLineLabelTest, TheLabelReadsTheAngleAndTheChange) {
  const CString degree = "%d°";
  // Rows grow downwards, so from (100, 200) to (150, 150) the line climbs 50 over 50 and reads
  // 45°. The change is taken against the left value: (110 - 100) / 100 = 10.00%. From (150, 150)
  // to (100, 200) it runs 50 left and 50 down, hence -135°. A ratio against 0 is dropped, and with
  // the angle off too the label is empty.
  const struct {
    int showAngle, showRatio;
    int x1, y1, x2, y2;
    double left, right;
    const char* text;
  } cases[] = {
      {1, 1, 100, 200, 150, 150, 100, 110, "45°(10.00%)"},
      {0, 1, 100, 200, 150, 150, 100, 110, "10.00%"},
      {1, 1, 100, 200, 150, 200, 100, 100, "0°(0%)"},
      {0, 1, 100, 200, 150, 200, 100, 100, "0%"},
      {1, 1, 150, 150, 100, 200, 100, 110, "-135°(10.00%)"},
      {1, 1, 100, 200, 150, 150, 0, 110, "45°"},  // no ratio against 0
      {0, 1, 100, 200, 150, 150, 0, 110, ""},
      {1, 0, 100, 150, 150, 200, 100, 90, "-45°"},
  };
  for (const auto& c : cases) {
    TrendLineStyle style;
    style.showAngle = c.showAngle;
    style.showRatio = c.showRatio;
    EXPECT_EQ(TrendLineLabel(style, degree, c.x1, c.y1, c.x2, c.y2, c.left, c.right), CString(c.text)) << c.text;
  }
}

TEST_F(TrendLineTest, TheLabelStandsLeftOfTheLeftEndOrRightOfTheRightEnd) {
  auto line = Make(10, 150, 25, 100);
  line->SetLabelsVisible(1);
  const int left = XOf(10), right = XOf(25);
  line->Draw(&picture_.dc());
  EXPECT_GT(BlueIn(CRect(left - 80, 140, left - 1, 160)), 0) << "left of the left end";
  EXPECT_EQ(BlueIn(CRect(right + 2, 90, right + 80, 110)), 0);
  // Cleared in between, since a second drawing over the first would undo it.
  picture_.Fill(canvas_.GetBackGroundColor());
  line->Style().labelAtRight = 1;
  line->Draw(&picture_.dc());
  EXPECT_GT(BlueIn(CRect(right + 2, 90, right + 80, 110)), 0) << "right of the right end";
  EXPECT_EQ(BlueIn(CRect(left - 80, 140, left - 1, 160)), 0);
  picture_.Fill(canvas_.GetBackGroundColor());
  line->SetLabelsVisible(0);
  line->Draw(&picture_.dc());
  EXPECT_EQ(BlueIn(CRect(right + 2, 90, right + 80, 110)), 0) << "labels off while dragged";
}

// A weight past the pen page's from a damaged defaults file draws with the first pen; it
// made a pen no drawing finished with.
TEST_F(TrendLineTest, ADamagedDefaultWeightDrawsWithTheFirstPen) {
  ::WritePrivateProfileString("TRENDLINE_SECTION", "trendline_lineweight", "2147483646", ".\\AssistToolIniDefine.ini");
  auto line = Make(5, 250, 30, 40);
  EXPECT_EQ(line->Style().weight, 0);
  line->Draw(&picture_.dc());
  EXPECT_TRUE(Blue(XOf(5), 250));
  EXPECT_FALSE(Blue(XOf(5), 40)) << "one pixel wide";
}

// A second drawing must cancel the first pixel for pixel. The check for blue in between is needed,
// as a line that drew nothing would pass the comparison too.
TEST_F(TrendLineTest, DrawnTwiceTheLineLeavesTheBufferAsItWas) {
  for (int style = 0; style < 5; ++style) {
    auto line = Make(5, 250, 30, 40);
    line->Style().penStyle = style;
    line->Style().weight = style == 0 ? 2 : 0;
    line->Style().extendRight = style % 2;
    const std::string before = picture_.Art({{canvas_.GetBackGroundColor(), '.'}});
    line->Draw(&picture_.dc());
    EXPECT_TRUE(Blue(XOf(5), 250)) << "in its own colour";
    line->Draw(&picture_.dc());
    EXPECT_EQ(picture_.Art({{canvas_.GetBackGroundColor(), '.'}}), before) << "pen style " << style;
  }
}

TEST_F(TrendLineTest, ExtensionsRunToThePaneEdges) {
  auto line = Make(10, 150, 20, 100);
  line->Style().extendLeft = 1;
  line->Draw(&picture_.dc());
  // Four numbers, x1, y1, x2, y2, of the line's own ends and not of the extension; read after
  // Draw.
  const int* p = line->GetScreenPoints();
  EXPECT_GT(BlueIn(CRect(0, 0, 3, 300)), 0) << "to the left edge";
  EXPECT_EQ(BlueIn(CRect(p[2] + 2, 0, 400, 300)), 0) << "not beyond the right end";
  // Hit where it is drawn: on the extension, not beyond the right end.
  const double slope = static_cast<double>(p[3] - p[1]) / (p[2] - p[0]);
  const int xl = p[0] / 2, xr = p[2] + 40;
  EXPECT_EQ(line->HitTest(CPoint(xl, static_cast<int>(p[1] + (xl - p[0]) * slope))), line.get());
  EXPECT_EQ(line->GetHitPart(), TOOL_HIT_BODY);
  EXPECT_EQ(line->HitTest(CPoint(xr, static_cast<int>(p[1] + (xr - p[0]) * slope))), nullptr);
  // The same point that missed before now hits, without drawing again: the hit test goes by the
  // style at the time of the call.
  line->Style().extendRight = 1;
  EXPECT_EQ(line->HitTest(CPoint(xr, static_cast<int>(p[1] + (xr - p[0]) * slope))), line.get()) << "both ways";
}

TEST_F(TrendLineTest, WithoutExtensionsALineIsDrawnOnlyWhenAnEndIsInView) {
  // Only bars 15 to 25 are in view. A line from 5 to 35 crosses the whole view but has both ends
  // outside and is not drawn; the same line with an extension is.
  X()->SetViewDateRange(days_[15], days_[25]);
  const struct {
    int from, to, ext;
    bool drawn;
  } cases[] = {{5, 35, 0, false}, {5, 20, 0, true}, {20, 35, 0, true}, {5, 10, 0, false}, {5, 35, 1, true}};
  for (const auto& c : cases) {
    picture_.Fill(canvas_.GetBackGroundColor());
    auto line = Make(c.from, 200, c.to, 200);
    line->Style().extendRight = c.ext;
    line->Draw(&picture_.dc());
    EXPECT_EQ(BlueIn(CRect(0, 198, 400, 203)) > 0, c.drawn) << c.from << ".." << c.to;
  }
}

TEST_F(TrendLineTest, HitToleranceAndThePartsInOrder) {
  auto line = Make(10, 150, 30, 150);
  const int mid = (XOf(10) + XOf(30)) / 2, y = chart_->GetYPos(line->GetStartPrice());
  // The tolerance grows only with a wide pen: at weights 0, 1 and 3 two rows off hits and four
  // miss; at weight 5 four hit and six miss.
  for (int weight : {0, 1, 3}) {
    line->Style().weight = weight;
    EXPECT_EQ(line->HitTest(CPoint(mid, y + 2)), line.get()) << weight;
    EXPECT_EQ(line->HitTest(CPoint(mid, y + 4)), nullptr) << weight;
  }
  line->Style().weight = 5;
  EXPECT_EQ(line->HitTest(CPoint(mid, y + 4)), line.get());
  EXPECT_EQ(line->HitTest(CPoint(mid, y + 6)), nullptr);
  line->Style().weight = 0;
  // Both ends on one bar, two rows apart: near both, the start wins; the end before the body.
  auto shortLine = Make(12, 150, 12, 152);
  const int y1 = chart_->GetYPos(shortLine->GetStartPrice()), y2 = chart_->GetYPos(shortLine->GetEndPrice());
  ASSERT_EQ(shortLine->HitTest(CPoint(XOf(12), (y1 + y2) / 2)), shortLine.get());
  EXPECT_EQ(shortLine->GetHitPart(), TOOL_HIT_FIRST);
  // Two rows below the end is four below the start, outside the start's tolerance, so the end is
  // what is hit. At the midpoint above, one row from either, the start wins.
  ASSERT_EQ(shortLine->HitTest(CPoint(XOf(12), y2 + 2)), shortLine.get());
  EXPECT_EQ(shortLine->GetHitPart(), TOOL_HIT_SECOND);
  ASSERT_EQ(line->HitTest(CPoint(XOf(30) + 1, y)), line.get());
  EXPECT_EQ(line->GetHitPart(), TOOL_HIT_SECOND);
  ASSERT_EQ(line->HitTest(CPoint(mid, y)), line.get());
  EXPECT_EQ(line->GetHitPart(), TOOL_HIT_BODY);
  EXPECT_EQ(line->HitTest(CPoint(500, 150)), nullptr) << "outside the pane";
}

// SnapToBar returns the row to use and writes the value there; when nothing applies it returns the
// mouse's row and the empty marker. The fourth argument picks the field: 0 open, 1 high, 3 close.
TEST_F(TrendLineTest, ValuesSnapToTheBarsByTheApplyKind) {
  auto line = Make(10, 150, 20, 150);
  const int bar = 10;
  const int yClose = chart_->GetYPos(Bar(bar).close);
  double value = 0;
  // Magnet: within 9 pixels only.
  EXPECT_EQ(line->SnapToBar(bar, yClose + 9, TRENDLINE_APPLY_MAGNET, 3, &value), yClose);
  EXPECT_DOUBLE_EQ(value, Bar(bar).close);
  EXPECT_EQ(line->SnapToBar(bar, yClose - 10, TRENDLINE_APPLY_MAGNET, 3, &value), yClose - 10);
  EXPECT_EQ(value, kEmpty);
  // Fixed: always, to the chosen field.
  EXPECT_EQ(line->SnapToBar(bar, 5, TRENDLINE_APPLY_FIXED, 0, &value), chart_->GetYPos(Bar(bar).open));
  EXPECT_DOUBLE_EQ(value, Bar(bar).open);
  // High/low: the nearer, the high at the middle and beyond it.
  const int yHigh = chart_->GetYPos(Bar(bar).high);
  // The low is moved to 80 rows below the high, which puts the middle on a whole row: 40 is a tie
  // and goes to the high, 41 is nearer the low.
  Bar(bar).low = chart_->GetValueAtY(yHigh + 80);
  const int yLow = chart_->GetYPos(Bar(bar).low);
  ASSERT_EQ(yLow, yHigh + 80);
  EXPECT_EQ(line->SnapToBar(bar, yHigh + 40, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yHigh) << "midway";
  EXPECT_DOUBLE_EQ(value, Bar(bar).high);
  EXPECT_EQ(line->SnapToBar(bar, yHigh + 41, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yLow);
  EXPECT_DOUBLE_EQ(value, Bar(bar).low);
  EXPECT_EQ(line->SnapToBar(bar, yHigh - 30, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yHigh);
  EXPECT_EQ(line->SnapToBar(bar, yLow + 30, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yLow);
  // An inverted axis shows the high below the low: the directions swap.
  canvas_.GetCanvasProperty()->etc.SaveInverseY = 1;
  const int yHighInv = chart_->GetYPos(Bar(bar).high), yLowInv = chart_->GetYPos(Bar(bar).low);
  ASSERT_GT(yHighInv, yLowInv);
  EXPECT_EQ(line->SnapToBar(bar, yHighInv + 30, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yHighInv);
  EXPECT_EQ(line->SnapToBar(bar, yLowInv - 30, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yLowInv);
  EXPECT_EQ(line->SnapToBar(bar, yLowInv + 2, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yLowInv);
  EXPECT_EQ(line->SnapToBar(bar, yHighInv - 2, TRENDLINE_APPLY_HIGH_LOW, 0, &value), yHighInv);
  // An odd sum has no middle row, and the added 1 then leans towards the high: with rows 100 and
  // 181, 140 + 1 = 141 is 40 from the high and 41 from the low. With an even sum it is a true tie.
  EXPECT_EQ(line->SnapToBar(bar, (yHighInv + yLowInv) / 2 + (yHighInv + yLowInv) % 2, TRENDLINE_APPLY_HIGH_LOW, 0, &value),
            yHighInv)
      << "the high on a tie";
  canvas_.GetCanvasProperty()->etc.SaveInverseY = 0;
  // No bar, or an empty-value marker: the mouse's row, and a new line keeps the mouse's value.
  EXPECT_EQ(line->SnapToBar(kBars, 77, TRENDLINE_APPLY_FIXED, 3, &value), 77);
  // Both the index past the last bar and a field holding the marker count as nothing to snap to,
  // although the kind is fixed.
  Bar(bar).close = kEmpty;
  EXPECT_EQ(line->SnapToBar(bar, 77, TRENDLINE_APPLY_FIXED, 3, &value), 77);
  EXPECT_EQ(value, kEmpty);
  CTrendLine placed(pane_);
  placed.SetOwnerChart(chart_);
  placed.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  placed.Style().applyKind = TRENDLINE_APPLY_FIXED;
  placed.Style().applyValue = 3;
  ASSERT_EQ(placed.BeginPlace(nullptr, X(), XOf(bar), 77), 1);
  double start = 0;
  placed.GetEndPoints(nullptr, &start, nullptr, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(start), static_cast<float>(chart_->GetValueAtY(77)));
  EXPECT_EQ(placed.GetStyle().applyKind, TRENDLINE_APPLY_FIXED) << "kept on a bar series";
}

TEST_F(TrendLineTest, OnAnIndicatorANewLineIsFree) {
  CIndicator indicator(&stock_);
  indicator.SetSubCanvas(pane_);
  CTrendLine line(pane_);
  line.SetOwnerChart(&indicator);
  line.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  line.Style().applyKind = TRENDLINE_APPLY_FIXED;
  line.Style().applyValue = 2;
  // BeginPlace itself drops the fixed kind, and the chosen field with it, because the owner is an
  // indicator and not a bar series.
  ASSERT_EQ(line.BeginPlace(nullptr, X(), XOf(10), 150), 1);
  EXPECT_EQ(line.GetStyle().applyKind, TRENDLINE_APPLY_FREE);
  EXPECT_EQ(line.GetStyle().applyValue, 0);
  double value = 0;
  EXPECT_EQ(line.SnapToBar(3, 150, TRENDLINE_APPLY_FIXED, 0, &value), 150) << "no plot: the mouse's row";
  EXPECT_EQ(value, kEmpty);
  // The indicator lives on the stack and must leave the pane before it is destroyed.
  indicator.SetSubCanvas(nullptr);
}

TEST_F(TrendLineTest, ADraggedEndFollowsItsBarWhenFixed) {
  auto line = Make(10, 150, 20, 150);
  line->Style().applyKind = TRENDLINE_APPLY_FIXED;
  line->Style().applyValue = 1;
  // point is changed in place: the end on bar 20 is asked to move 30 rows down to 180, but the
  // fixed kind puts it on the row of that bar's high, price 130. dy is then rewritten to the
  // distance really moved, counted from 150.
  int point[2] = {XOf(20), 150};
  const int other[2] = {XOf(10), 150};
  int dx = 0, dy = 30;
  line->SnapMove(point, other, &dx, &dy, 1);
  EXPECT_EQ(point[1], chart_->GetYPos(Bar(20).high));
  EXPECT_EQ(dy, chart_->GetYPos(Bar(20).high) - 150) << "the offset actually applied";
}

TEST_F(TrendLineTest, ChartFormsOfEveryVersion) {
  auto line = Make(3, 120, 9, 80);
  // Fields in order: pen style 2, colour 255, weight 3, extended left, not right, label shown, at
  // the right, no angle, ratio. The 4-byte integers in display repeat this order.
  line->Style() = TrendLineStyle{2, 255, 3, 1, 0, 1, 1, 0, 1};
  line->Style().applyKind = 2;
  line->Style().applyValue = 3;
  line->SetPoints(days_[3], 101.5, days_[9], 99.25);
  const std::string bytes = Stored(*line);
  const std::string display = Bytes<int32_t>(2) + Bytes<int32_t>(255) + Bytes<int32_t>(3) + Bytes<int32_t>(1) +
                              Bytes<int32_t>(0) + Bytes<int32_t>(1) + Bytes<int32_t>(1) + Bytes<int32_t>(0) +
                              Bytes<int32_t>(1);
  const std::string head = Bytes<int32_t>(0) + Bytes<int32_t>(1) + Bytes<int32_t>(5);
  // The times are stored start first but the prices end first: 99.25 belongs to bar 9, 101.5 to
  // bar 3. In all 12 + 16 + 8 + 36 + 8 = 80 bytes.
  EXPECT_EQ(bytes, head + Bytes<int64_t>(days_[3]) + Bytes<int64_t>(days_[9]) + Bytes(99.25f) + Bytes(101.5f) + display +
                       Bytes<int32_t>(2) + Bytes<int32_t>(3));
  CTrendLine copy(pane_, '0');
  Load(copy, bytes);
  EXPECT_EQ(Stored(copy), bytes) << "byte for byte";
  EXPECT_EQ(copy.GetLabelsVisible(), 1);

  // Older versions: what they lack stays as the line had it.
  auto old = [&](int minor, const std::string& times, const std::string& fields) {
    auto loaded = std::make_unique<CTrendLine>(pane_, '0');
    loaded->Style().extendLeft = 1;
    loaded->Style().showAngle = 1;
    loaded->Style().applyKind = 1;
    loaded->Style().applyValue = 2;
    Load(*loaded, Bytes<int32_t>(0) + Bytes<int32_t>(1) + Bytes<int32_t>(minor) + times + Bytes(99.25f) +
                      Bytes(101.5f) + fields);
    return loaded;
  };
  // Minor versions 1 to 3 keep times as doubles to the minute: 202612170930 has to become the key
  // 20261217093000.
  const std::string doubles = Bytes(202612170930.0) + Bytes(202612171015.0);
  const std::string int64s = Bytes<int64_t>(days_[3]) + Bytes<int64_t>(days_[9]);
  auto v11 = old(1, doubles, display.substr(0, 12));
  EXPECT_EQ(v11->GetStartKey(), 20261217093000LL);
  EXPECT_EQ(v11->GetStyle().penStyle, 2);
  EXPECT_EQ(v11->GetStyle().extendLeft, 0) << "both extensions cleared";
  EXPECT_EQ(v11->GetStyle().showAngle, 1);
  // 20 bytes are pen style, colour, weight and the two extensions; version 1 stops after the
  // weight, at 12 bytes.
  auto v12 = old(2, doubles, display.substr(0, 20));
  EXPECT_EQ(v12->GetStyle().extendLeft, 1);
  EXPECT_EQ(v12->GetStyle().showAngle, 1) << "kept";
  auto v13 = old(3, doubles, display);
  EXPECT_EQ(v13->GetEndKey(), 20261217101500LL);
  EXPECT_EQ(v13->GetStyle().showAngle, 0);
  EXPECT_EQ(v13->GetStyle().applyKind, 1) << "the apply settings stay";
  auto v14 = old(4, int64s, display);
  EXPECT_EQ(v14->GetStartKey(), days_[3]);
  EXPECT_FLOAT_EQ(v14->GetStartPrice(), 101.5f);
  EXPECT_FLOAT_EQ(v14->GetEndPrice(), 99.25f);
  EXPECT_EQ(v14->GetStyle().applyValue, 2);

  CTrendLine cut(pane_, '0');
  // Without its last 4 bytes the form lacks applyValue. Reading past the end has to raise instead
  // of passing for a complete line.
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(cut, bytes.substr(0, bytes.size() - 4)); }));
}

TEST_F(TrendLineTest, FormulaLinesAndTheRecordTheEngineReads) {
  TrendLineStyle style;
  TrendLine record{};
  record.id = 4;
  record.beginDate = 20261216;
  record.beginTime = 93000;
  record.endDate = 20261216;
  record.endTime = 101500;
  record.beginValue = 101.25;
  record.endValue = 99.5;
  record.extendRight = 1;
  record.size = 7;
  record.color = 255;
  record.style = 3;
  // -1 means no bar number, so the ends are taken from the dates and times, moved by GetShiftTime
  // seconds. Times in the record are HHMMSS, 93000; MergeDateTime wants milliseconds added,
  // 930000000.
  record.beginBar = record.endBar = -1;
  CTrendLine line(pane_, '0');
  line.SetOwnerChart(chart_);
  line.SetFormulaDrawing(&record, &style);
  const LONG shift = legacykit::GetShiftTime();
  EXPECT_EQ(line.GetStartKey(), legacykit::GetNextDtimeBySec(legacykit::MergeDateTime(20261216, 930000000u), shift));
  EXPECT_EQ(line.GetEndKey(), legacykit::GetNextDtimeBySec(legacykit::MergeDateTime(20261216, 1015000000u), shift));
  EXPECT_EQ(line.GetStyle().weight, 5) << "size 7";
  EXPECT_EQ(line.GetStyle().penStyle, 2);
  EXPECT_EQ(line.GetStyle().extendRight, 1);
  EXPECT_EQ(line.GetFormulaLineId(), 4);
  EXPECT_EQ(line.GetLabelsVisible(), 1);
  // Codes from 1 to 5 give the pen style one below them, 5 giving 4; 0 and 9 lie outside and fall
  // back to the solid pen 0.
  for (const auto& code : {std::pair{1, 0}, {5, 4}, {9, 0}, {0, 0}}) {
    record.style = code.first;
    line.SetFormulaDrawing(&record, &style);
    EXPECT_EQ(line.GetStyle().penStyle, code.second) << code.first;
  }
  record.beginBar = 2;
  record.endBar = 6;
  line.SetFormulaDrawing(&record, &style);
  EXPECT_EQ(line.GetStartKey(), days_[2]);
  EXPECT_EQ(line.GetEndKey(), days_[6]);

  // The record of a user's line gives the same line back.
  auto user = Make(4, 200, 12, 120);
  user->Style().penStyle = 3;
  user->Style().weight = 2;
  user->Style().extendLeft = 1;
  // Goes back through SetFormulaDrawing below. The keys agree only if the record has the time
  // shift taken out that the way in adds, and style 4 is pen style 3 plus one.
  TrendLine* made = user->GetFormulaDrawing();
  EXPECT_EQ(made->beginBar, -1);
  EXPECT_EQ(made->endBar, -1);
  EXPECT_EQ(made->style, 4);
  CTrendLine back(pane_, '0');
  back.SetOwnerChart(chart_);
  back.SetFormulaDrawing(made, &style);
  EXPECT_EQ(back.GetStartKey(), user->GetStartKey());
  EXPECT_EQ(back.GetEndKey(), user->GetEndKey());
  EXPECT_FLOAT_EQ(back.GetStartPrice(), user->GetStartPrice());
  EXPECT_FLOAT_EQ(back.GetEndPrice(), user->GetEndPrice());
  EXPECT_EQ(back.GetStyle().penStyle, 3);
  EXPECT_EQ(back.GetStyle().weight, 2);
  EXPECT_EQ(back.GetStyle().extendLeft, 1);
}

TEST_F(TrendLineTest, ACopyStaysFixedWhereTheLineWasWhileTheLineMovesUpFree) {
  auto line = Make(5, 200, 15, 150);
  line->SetPoints(days_[5], 120.0, days_[15], 130.0);
  line->Style().applyKind = TRENDLINE_APPLY_FIXED;
  double low = 0, high = 0;
  chart_->GetValueRange(&low, &high);
  CTrendLine* copy = new CTrendLine(nullptr);
  // CopyFrom changes its source as well: the line moves up by 0.0025 of the chart's value range,
  // which for a range of 80 is 0.2, and becomes free, while the copy keeps the old prices and the
  // fixed kind.
  copy->CopyFrom(line.get(), 0.0025f);
  EXPECT_EQ(copy->GetStyle().applyKind, TRENDLINE_APPLY_FIXED);
  EXPECT_FLOAT_EQ(copy->GetStartPrice(), 120.0f);
  EXPECT_FLOAT_EQ(copy->GetEndPrice(), 130.0f);
  EXPECT_EQ(line->GetStyle().applyKind, TRENDLINE_APPLY_FREE);
  EXPECT_FLOAT_EQ(line->GetStartPrice(), static_cast<float>(120.0 + (high - low) * 0.0025));
  EXPECT_FLOAT_EQ(line->GetEndPrice(), static_cast<float>(130.0 + (high - low) * 0.0025));
}

TEST_F(TrendLineTest, NewLinesTakeTheDefaultsFile) {
  // No defaults file exists yet in the test's own folder, so this line shows the built-in values;
  // the file is written only after they are checked.
  std::unique_ptr<CDrawObject> made(stock_.NewToolObject(TOOL_KIND_TREND_LINE, pane_, 0));
  auto* line = dynamic_cast<CTrendLine*>(made.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetName(), CString("趋势线"));
  EXPECT_EQ(line->GetEditTag(), 424080);
  const TrendLineStyle& s = line->GetStyle();
  EXPECT_EQ(std::vector<int>({s.penStyle, s.color, s.weight, s.extendLeft, s.extendRight, s.showLabel, s.labelAtRight,
                              s.showAngle, s.showRatio, s.applyKind, s.applyValue}),
            std::vector<int>({0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0}))
      << "no file: solid, black, 1 pixel, not extended, angle and ratio on the left, free";
  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("TRENDLINE_SECTION", "trendline_linecolor", "255", file);
  ::WritePrivateProfileString("TRENDLINE_SECTION", "TrendLine_DisplayRight", "1", file);
  ::WritePrivateProfileString("TRENDLINE_SECTION", "TRENDLINE_APPLY_KIND", "2", file);
  CTrendLine loaded(pane_);
  EXPECT_EQ(loaded.GetStyle().color, 255);
  EXPECT_EQ(loaded.GetStyle().labelAtRight, 1);
  EXPECT_EQ(loaded.GetStyle().applyKind, 2);
  // The '0' constructor does not take the file's settings: the colour stays 0 although the file
  // now says 255.
  CTrendLine formula(pane_, '0');
  EXPECT_EQ(formula.GetStyle().color, 0) << "a formula's line waits for its style";
}

TEST_F(TrendLineTest, Screenshots) {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "tools" / "trend-line";
  fs::create_directories(dir);
  const struct {
    const char* name;
    int extendLeft, extendRight, labelAtRight, penStyle, weight;
  } shots[] = {{"plain.png", 0, 0, 0, 0, 0},
               {"extended-both-ways.png", 1, 1, 0, 0, 0},
               {"labelled-left.png", 0, 0, 0, 0, 1},
               {"labelled-right.png", 0, 0, 1, 0, 1},
               {"dashed-weight-3.png", 0, 0, 0, 1, 3}};
  for (const auto& shot : shots) {
    picture_.Fill(canvas_.GetBackGroundColor());
    auto line = Make(12, 220, 28, 90);
    line->Style().extendLeft = shot.extendLeft;
    line->Style().extendRight = shot.extendRight;
    line->Style().labelAtRight = shot.labelAtRight;
    line->Style().penStyle = shot.penStyle;
    line->Style().weight = shot.weight;
    line->SetLabelsVisible(1);
    line->Draw(&picture_.dc());
    line->DrawTracker(&picture_.dc());
    EXPECT_GT(BlueIn(CRect(0, 0, 400, 300)), 0) << shot.name;
    EXPECT_TRUE(platform::test::SaveBitmapToPng(picture_.bitmap(), (dir / shot.name).string()));
  }
  // The value tip follows the mouse while a new line is drawn.
  picture_.Fill(canvas_.GetBackGroundColor());
  // Steps through a placement by hand: BeginPlace, BeginDrag, the first drag image, then DragTo.
  // The picture is saved before EndDrag, while the drag is still going on.
  CTrendLine line(pane_);
  line.SetOwnerChart(chart_);
  line.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  line.Style().color = static_cast<int32_t>(kBlue);
  ASSERT_EQ(line.BeginPlace(&picture_.dc(), X(), XOf(10), 220), 1);
  ASSERT_EQ(line.BeginDrag(&picture_.dc(), X(), XOf(10), 220), 1);
  line.DrawDragImage(&picture_.dc());
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), XOf(22), 120), 1);
  CString tip;
  int lines = 0;
  line.GetTipText(&tip, &lines);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(tip.Left(4), CString("开始")) << tip.GetString();
  EXPECT_FALSE(line.GetTipRect().IsRectEmpty());
  EXPECT_TRUE(platform::test::SaveBitmapToPng(picture_.bitmap(), (dir / "value-tip.png").string()));
  EXPECT_EQ(line.EndDrag(&picture_.dc()), 1);
}

}  // namespace trendlinetests
