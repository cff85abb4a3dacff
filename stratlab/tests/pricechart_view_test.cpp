// Price-only charts on a pane: the turn line drawn, hit tests, selection marks, caption
// entries, tools bound to the derived bars, refused builds and arriving bars.
#include <gtest/gtest.h>

#include "tool_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "legacykit.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/testing/capture.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "series_fixture.h"
#include "stratlab/tools/tool_object.h"

namespace pricechart_view_test {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kRise = 0x0202DF;
constexpr COLORREF kFall = 0xCE0000;

class PriceOnlyPaneTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_.SetLayoutRects(CRect(0, 0, 400, 200), CRect(), CRect());
    canvas_.GetCanvasProperty()->background.BackGroundColor = kPaper;
    canvas_.GetCanvasProperty()->font.FontColor = RGB(0, 0, 0);
    CHART_PROPERTY& record = stock_.Record();
    record.display.line.lineweight = 0;
    record.display.line.upcolor = kRise;
    record.display.line.downcolor = kFall;
    canvas_.GetCanvasProperty()->etc.MaginCount = 0;
    X()->SetViewWidth(400);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 1;  // message boxes are collected
    data.arLoadMessages.RemoveAll();
  }
  void TearDown() override {
    if (chart_) chart_->SetSubCanvas(nullptr);
    stock_.RemoveAllToolObjects();
    stock_.SetPriceChart(nullptr);
    stock_.ShareBars(nullptr);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
    SeriesTest::TearDown();
  }
  // The series' chart of the kind over one bar a day with the closes, on the pane, laid
  // out at the spacing from the first derived bar.
  CPriceChart* Make(int nKind, const std::vector<double>& closes, double dBox, double dSpacing = 30) {
    CHART_PROPERTY& record = stock_.Record();
    record.request.chartkind = nKind;
    record.request.pnfchartcan = dBox;
    record.display.line.value = dBox;
    bars_.SetSize(0);
    const std::vector<LONGLONG> days = seriestests::Days(static_cast<int>(closes.size()));
    for (size_t i = 0; i < closes.size(); ++i)
      bars_.Add(seriestests::MakeBar(days[i], {closes[i], closes[i], closes[i], closes[i]}));
    stock_.ShareBars(&bars_);
    if (chart_) chart_->SetSubCanvas(nullptr);
    auto* chart = dynamic_cast<CPriceChart*>(stock_.NewPriceChart());
    EXPECT_NE(chart, nullptr);
    stock_.SetPriceChart(chart);
    chart_ = chart;
    chart->SetXPoint(X());
    chart->SetSubCanvas(&pane_);
    chart->SetData(&bars_);
    Layout(dSpacing);
    return chart;
  }
  void Layout(double dSpacing) {
    X()->SetBarSpacingRaw(dSpacing);
    X()->SetViewIndexRange(0, 1 << 30);
    X()->RecalcPositions();
    chart_->CalcRange();
  }
  std::vector<XPOINT_POSITION> Positions() {
    int n = 0;
    const XPOINT_POSITION* list = X()->GetPositionList(n);
    return list ? std::vector<XPOINT_POSITION>(list, list + n) : std::vector<XPOINT_POSITION>();
  }

  CSubCanvas pane_{&canvas_};
  CDataObjectArray bars_;
  CPriceChart* chart_ = nullptr;  // owned by the series
};

// The table's turn line at 5 %: 100 (first), two fillers, 106-112 up, two fillers, 98-106
// down. The falling line is in the rise colour down to 100 and in the fall colour below.
TEST_F(PriceOnlyPaneTest, TurnLineFallsInTheRiseColourDownToTheLastBottom) {
  CPriceChart* chart = Make(6, {100, 103, 106, 110, 112, 106, 98}, 5);
  ASSERT_EQ(chart->GetRecordCount(), 7);
  const std::vector<XPOINT_POSITION> at = Positions();
  ASSERT_GE(at.size(), 7u);
  stratlabtest::PixelCanvas picture(400, 200);
  chart->Draw(&picture.dc());
  const int y100 = chart->GetYPos(100), y112 = chart->GetYPos(112), y98 = chart->GetYPos(98);
  ASSERT_LT(y112, y100);
  ASSERT_GT(y98, y100);
  auto count = [&](int x0, int x1, int y0, int y1, COLORREF c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += picture.At(x, y) == c;
    return n;
  };
  // The rising line from 100 to 112, all in the rise colour.
  EXPECT_GT(count(at[0].x, at[3].x, y112, y100, kRise), 0);
  EXPECT_EQ(count(at[0].x, at[3].x, 0, 199, kFall), 0);
  // The falling line: rise colour above the 100 row, fall colour below it.
  EXPECT_GT(count(at[3].x + 1, at[6].x, y112, y100 - 2, kRise), 0);
  EXPECT_EQ(count(at[3].x + 1, at[6].x, y112, y100 - 2, kFall), 0);
  EXPECT_GT(count(at[3].x + 1, at[6].x, y100 + 2, y98, kFall), 0);
  EXPECT_EQ(count(at[3].x + 1, at[6].x, y100 + 2, y98, kRise), 0);
  // Nothing right of the last turning point.
  EXPECT_EQ(count(at[6].x + 2, 399, 0, 199, kRise) + count(at[6].x + 2, 399, 0, 199, kFall), 0);
}

// A falling line that stays above the last bottom keeps the rise colour; the next rising
// line starts from its end.
TEST_F(PriceOnlyPaneTest, TurnLineAboveTheLastBottomKeepsTheRiseColour) {
  CPriceChart* chart = Make(6, {100, 120, 110, 130}, 5);
  const std::vector<XPOINT_POSITION> at = Positions();
  const int n = chart->GetRecordCount();
  ASSERT_GE(static_cast<int>(at.size()), n);
  stratlabtest::PixelCanvas picture(400, 200);
  chart->Draw(&picture.dc());
  int rise = 0, fall = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      rise += picture.At(x, y) == kRise;
      fall += picture.At(x, y) == kFall;
    }
  EXPECT_GT(rise, 0);
  EXPECT_EQ(fall, 0);
}

// Scrolled so that the view starts on a filler, the line still runs from the turning point
// left of the view.
TEST_F(PriceOnlyPaneTest, TurnLineStartingOnAFillerRunsFromTheRecordBeforeIt) {
  CPriceChart* chart = Make(6, {100, 103, 106, 110, 112, 106, 98}, 5, 80);
  X()->SetViewIndexRange(2, 5);  // the second filler of the rising line first
  X()->RecalcPositions();
  chart->CalcRange();
  const std::vector<XPOINT_POSITION> at = Positions();
  ASSERT_GE(at.size(), 2u);
  ASSERT_EQ(at[0].stamp, chart->GetRecord(2)->stamp);
  stratlabtest::PixelCanvas picture(400, 200);
  chart->Draw(&picture.dc());
  // The rising line from 100 (two positions left of the filler) to 112 (the next one)
  // crosses the filler's column two thirds of the way up.
  const int y100 = chart->GetYPos(100), y112 = chart->GetYPos(112);
  const int y = y100 + (y112 - y100) * 2 / 3;
  int rise = 0;
  for (int dy = -2; dy <= 2; ++dy) rise += picture.At(at[0].x, y + dy) == kRise;
  EXPECT_GT(rise, 0);
  for (int row = 0; row < 200; ++row)
    if (row < y - 3 || row > y + 3) EXPECT_NE(picture.At(at[0].x, row), kRise) << row;
}

TEST_F(PriceOnlyPaneTest, TurnLineHitOnAFillerMeasuresToTheSegmentOfItsLine) {
  CPriceChart* chart = Make(6, {100, 103, 106, 110, 112, 106, 98}, 5);
  const std::vector<XPOINT_POSITION> at = Positions();
  ASSERT_GE(at.size(), 7u);
  // Filler 4 lies on the falling line from record 3 (112) to record 6 (98).
  const int x3 = at[3].x, y3 = chart->GetYPos(112), x6 = at[6].x, y6 = chart->GetYPos(98);
  const int x = at[4].x, y = y3 + (y6 - y3) * (x - x3) / (x6 - x3);
  EXPECT_EQ(chart->HitTestSeries(x, y, 4, x), chart);
  EXPECT_EQ(chart->HitTestSeries(x, y + 2, 4, x), chart);
  EXPECT_EQ(chart->HitTestSeries(x, y + 8, 4, x), nullptr);
  // Right of the bar x the segment is the one after the position: still the falling line.
  EXPECT_EQ(chart->HitTestSeries(x + 1, y, 4, x), chart);
  // Left of the first record there is no segment; outside the pane nothing is hit.
  const int y0 = chart->GetYPos(100);
  EXPECT_EQ(chart->HitTestSeries(at[0].x - 1, y0, 0, at[0].x), nullptr);
  EXPECT_EQ(chart->HitTestSeries(at[0].x + 1, y0, 0, at[0].x), chart);
  EXPECT_EQ(chart->HitTestSeries(x, 250, 4, x), nullptr);
}

TEST_F(PriceOnlyPaneTest, TurnLineMarksOnlyItsTurningPoints) {
  CPriceChart* chart = Make(6, {100, 103, 106, 110, 112, 106, 98}, 5);
  const std::vector<XPOINT_POSITION> at = Positions();
  stratlabtest::PixelCanvas picture(400, 200);
  chart->Draw(&picture.dc());
  picture.Fill(kPaper);
  chart->DrawTracker(&picture.dc());
  const double ends[] = {100, 0, 0, 112, 0, 0, 98};
  for (int i : {0, 3, 6}) EXPECT_NE(picture.At(at[i].x + 2, chart->GetYPos(ends[i]) + 2), kPaper) << i;
  // No mark on the fillers' columns away from the turning points' rows.
  for (int i : {1, 2, 4, 5})
    for (int y = 0; y < 200; ++y) ASSERT_EQ(picture.At(at[i].x, y), kPaper) << i << "," << y;
}

// A record's column (body width on both sides, low to high) grown by 3 pixels is a hit.
TEST_F(PriceOnlyPaneTest, ColumnsLinesAndBricksAreHitInsideTheirRectangle) {
  struct {
    int kind;
    std::vector<double> closes;
    double box;
  } cases[] = {
      {2, {10, 13, 15, 11, 12, 16}, 1},
      {3, {10, 11, 12, 13, 11, 10, 14}, 2},
      {4, {10, 12, 13, 9, 12, 10, 14}, 2},
      {1, {10, 11, 12, 13, 9.5}, 0},
      {5, {100, 100.5, 101, 103.5, 102.4, 101.9, 105}, 1},
  };
  for (const auto& c : cases) {
    CPriceChart* chart = Make(c.kind, c.closes, c.box);
    const std::vector<XPOINT_POSITION> at = Positions();
    const int last = chart->GetRecordCount() - 1;
    ASSERT_GT(static_cast<int>(at.size()), last) << c.kind;
    const PRICE_RECORD* r = chart->GetRecord(last);
    const int w = X()->GetBodyWidthAtSpacing();
    const int bx = at[static_cast<size_t>(last)].x, mid = (chart->GetYPos(r->high) + chart->GetYPos(r->low)) / 2;
    EXPECT_EQ(chart->HitTestSeries(bx, mid, last, bx), chart) << c.kind;
    EXPECT_EQ(chart->HitTestSeries(bx + w + 3, mid, last, bx), chart) << c.kind;
    EXPECT_EQ(chart->HitTestSeries(bx + w + 4, mid, last, bx), nullptr) << c.kind;
    EXPECT_EQ(chart->HitTestSeries(bx, chart->GetYPos(r->high) - 4, last, bx), nullptr) << c.kind;
    EXPECT_EQ(chart->HitTestSeries(bx, mid, last + 5, bx), nullptr) << "no record there, kind " << c.kind;
  }
}

TEST_F(PriceOnlyPaneTest, SelectionMarksSitOnTheRecordsEnds) {
  // Point and figure: half a box under a rising column's high, at a falling column's low.
  CPriceChart* chart = Make(2, {10, 13, 15, 11, 12, 16}, 1);
  std::vector<XPOINT_POSITION> at = Positions();
  stratlabtest::PixelCanvas picture(400, 200);
  chart->DrawTrackerMark(&picture.dc(), at[0].x, chart->GetRecord(0)->stamp, 0);
  chart->DrawTrackerMark(&picture.dc(), at[1].x, chart->GetRecord(1)->stamp, 1);
  const int rising = chart->GetYPos(15 - 0.5), falling = chart->GetYPos(10);
  EXPECT_NE(picture.At(at[0].x, rising + 3), kPaper);
  EXPECT_EQ(picture.At(at[0].x, rising + 4), kPaper);
  EXPECT_NE(picture.At(at[1].x, falling - 3), kPaper);
  EXPECT_EQ(picture.At(at[1].x, falling - 4), kPaper);
  // Three-line break: at a rising line's high and a falling line's low.
  chart = Make(1, {10, 11, 12, 13, 9.5}, 0);
  at = Positions();
  picture.Fill(kPaper);
  chart->DrawTrackerMark(&picture.dc(), at[0].x, chart->GetRecord(0)->stamp, 0);
  chart->DrawTrackerMark(&picture.dc(), at[3].x, chart->GetRecord(3)->stamp, 3);
  EXPECT_NE(picture.At(at[0].x, chart->GetYPos(11) - 3), kPaper);
  EXPECT_EQ(picture.At(at[0].x, chart->GetYPos(11) - 4), kPaper);
  EXPECT_NE(picture.At(at[3].x, chart->GetYPos(9.5) + 3), kPaper);
  EXPECT_EQ(picture.At(at[3].x, chart->GetYPos(9.5) + 4), kPaper);
  // A stamp without a record draws nothing.
  picture.Fill(kPaper);
  chart->DrawTrackerMark(&picture.dc(), at[0].x, 1, 0);
  EXPECT_TRUE(picture.Painted(kPaper).IsRectEmpty());
}

TEST_F(PriceOnlyPaneTest, CaptionEntriesNameTheBoxAndTheRecordsBar) {
  struct {
    int kind;
    std::vector<double> closes;
    double box;
    const char* boxText;  // null: no box entry
  } cases[] = {
      {2, {10, 13, 15, 11, 12, 16}, 1, "3格转换(1.00)"},
      {3, {10, 11, 12, 13, 11, 10, 14}, 2, "最小反转幅(2.00)"},
      {5, {100, 101, 103.5}, 1, "最小变化幅(1.00)"},
      {6, {100, 103, 106, 110, 112, 106, 98}, 5, "转换比率(5.0000)"},
      {1, {10, 11, 12, 13, 9.5}, 0, nullptr},
  };
  for (const auto& c : cases) {
    CPriceChart* chart = Make(c.kind, c.closes, c.box);
    const int last = chart->GetRecordCount() - 1;
    CString text;
    chart->GetCaptionText(chart->GetRecord(last)->stamp, last, &text);
    std::vector<std::string> entries = seriestests::CaptionEntryTexts(text);
    ASSERT_FALSE(entries.empty()) << c.kind;
    EXPECT_EQ(entries[0].rfind("rb2705", 0), 0u) << entries[0];
    size_t next = 1;
    if (c.boxText) {
      ASSERT_GT(entries.size(), next);
      EXPECT_EQ(entries[next++], std::string("  ") + c.boxText);
    }
    ASSERT_EQ(entries.size(), next + 3) << c.kind << ": date, close, open high low";
    const DATA_OBJECT& bar = chart->GetData()->GetAt(last);
    CString close;
    close.Format("  收盘 %.2f", bar.close);
    EXPECT_EQ(entries[next + 1], close.GetString());
    EXPECT_EQ(entries[next + 2].rfind("  开盘 ", 0), 0u);
    // Without a record index only the title, the box and the date.
    chart->GetCaptionText(chart->GetRecord(last)->stamp, -1, &text);
    EXPECT_EQ(seriestests::CaptionEntryTexts(text).size(), next + 1);
  }
  // A turn-line filler shows no prices.
  CPriceChart* chart = Make(6, {100, 103, 106, 110, 112, 106, 98}, 5);
  CString text;
  chart->GetCaptionText(chart->GetRecord(1)->stamp, 1, &text);
  EXPECT_EQ(seriestests::CaptionEntryTexts(text).size(), 3u);
}

TEST_F(PriceOnlyPaneTest, ToolsArePlacedOnTheDerivedBars) {
  CPriceChart* chart = Make(2, {10, 13, 15, 11, 12, 16}, 1);
  const std::vector<XPOINT_POSITION> at = Positions();
  CDrawObject* placed = chart->CreateToolObject(&pane_, TOOL_KIND_TREND_LINE, at[1].x, 100);
  auto* tool = dynamic_cast<CToolObject*>(placed);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(stock_.HasDrawingTool(tool), 1);
  LONGLONG from = 0, to = 0;
  tool->GetDateRange(&from, &to);
  EXPECT_EQ(from, chart->GetRecord(0)->stamp);
  EXPECT_EQ(to, chart->GetRecord(2)->stamp);
  TOOL_POINT points[3];
  ASSERT_GE(tooltests::EndPointsOf(tool, points), 1);
  EXPECT_EQ(points[0].stamp, chart->GetRecord(1)->stamp) << "the derived bar under the point";
  // A tool that refuses the placement is discarded.
  EXPECT_EQ(chart->CreateToolObject(&pane_, 600, at[1].x, 100), nullptr);
  int tools = 0;
  for (POSITION pos = stock_.GetToolList()->GetHeadPosition(); pos; stock_.GetToolList()->GetNext(pos)) ++tools;
  EXPECT_EQ(tools, 1);
}

TEST_F(PriceOnlyPaneTest, ARefusedBuildIsShownAndLeavesTheChartEmpty) {
  CPriceChart* chart = Make(2, {10, 13, 15, 11, 12, 16}, 1);
  ASSERT_EQ(chart->GetRecordCount(), 3);
  // Closes that never move three boxes: refused, said once, the chart and axis emptied.
  bars_.SetSize(0);
  const std::vector<LONGLONG> days = seriestests::Days(4);
  for (int i = 0; i < 4; ++i) bars_.Add(seriestests::MakeBar(days[i], {10, 10, 10, 10 + 0.5 * i}));
  EXPECT_EQ(chart->SetDataOrReset(&bars_), 0);
  EXPECT_EQ(chart->GetRecordCount(), 0);
  EXPECT_EQ(chart->GetBarCount(), 0);
  EXPECT_EQ(X()->GetDataCount(), 0);
  ASSERT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 1);
  double low = 0, high = 0;
  chart->GetDataRange(&low, &high);
  EXPECT_EQ(low, -100);
  EXPECT_EQ(high, 100);
  // The emptied chart draws, tests and captions without records.
  stratlabtest::PixelCanvas picture(400, 200);
  chart->Draw(&picture.dc());
  EXPECT_EQ(chart->HitTestSeries(10, 10, 0, 10), nullptr);
  // Bars that reverse after all: the next arriving bar builds the chart, quietly.
  bars_.Add(seriestests::MakeBar(legacykit::GetNextDtimeBySec(days[3], 86400), {14, 14, 14, 14}));
  chart->FollowBars(&bars_, 1);
  EXPECT_EQ(chart->GetRecordCount(), 1);
  EXPECT_EQ(X()->GetDataCount(), 1);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 1);
}

// Bars reaching the series (appended, or the last one changed) reach its derived chart.
TEST_F(PriceOnlyPaneTest, ArrivingBarsReachTheDerivedChartThroughTheSeries) {
  CPriceChart* chart = Make(5, {100, 101}, 1);
  ASSERT_EQ(chart->GetRecordCount(), 2);
  const std::vector<LONGLONG> days = seriestests::Days(3);
  bars_.Add(seriestests::MakeBar(days[2], {103.5, 103.5, 103.5, 103.5}));
  stock_.SetAutoUpdateStatus(2, 1, 0);
  EXPECT_EQ(stock_.DrawAutoUpdate(), 1);
  EXPECT_EQ(chart->GetRecordCount(), 4) << "bricks 101-102 and 102-103";
  EXPECT_EQ(X()->GetDataCount(), 4);
  bars_[2].close = 101.5;
  stock_.SetAutoUpdateStatus(1, 0, 0);
  EXPECT_EQ(stock_.DrawAutoUpdate(), 1);
  EXPECT_EQ(chart->GetRecordCount(), 2) << "the changed bar's bricks taken back";
  EXPECT_EQ(X()->GetDataCount(), 2);
}

// The x mapping takes the derived bars again only when an update changed them.
TEST_F(PriceOnlyPaneTest, AnUpdateThatChangesNothingLeavesTheMappingAlone) {
  struct {
    int kind;
    std::vector<double> closes;
    double box, still, moves;  // a last close that changes nothing, and one that does
  } cases[] = {
      {2, {10, 13, 15, 11, 12}, 1, 13, 10},
      {5, {100, 101, 101.5}, 1, 101.7, 103},
      {1, {10, 11, 12, 12}, 0, 11.5, 13},
      {6, {100, 110, 108}, 5, 107, 103},
  };
  for (const auto& c : cases) {
    CPriceChart* chart = Make(c.kind, c.closes, c.box);
    const std::string before = std::to_string(chart->GetRecordCount());
    // The own-property flag goes whenever the mapping is loaded.
    X()->SetOwnProperty(1);
    bars_[bars_.GetSize() - 1].close = c.still;
    EXPECT_EQ(chart->BuildLevels(&bars_, 0), 0) << c.kind;
    EXPECT_EQ(X()->GetOwnProperty(), 1) << c.kind;
    bars_[bars_.GetSize() - 1].close = c.moves;
    EXPECT_EQ(chart->BuildLevels(&bars_, 0), 1) << c.kind;
    EXPECT_EQ(X()->GetOwnProperty(), 0) << c.kind;
    EXPECT_EQ(X()->GetDataCount(), chart->GetRecordCount()) << c.kind;
  }
}

TEST_F(PriceOnlyPaneTest, TheArchiveStartsWithThePaneIndexAndTheDialogIsNamed) {
  canvas_.AddSubCanvas();
  CSubCanvas* second = canvas_.AddSubCanvas();
  stock_.Record().request.chartkind = 6;
  CTurnLineChart chart(&canvas_, &stock_);
  chart.SetSubCanvas(second);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    chart.Serialize(ar);
    ar.Close();
  }
  file.SeekToBegin();
  int32_t index = -1;
  ASSERT_EQ(file.Read(&index, sizeof index), sizeof index);
  EXPECT_EQ(index, canvas_.GetSubCanvasIndex(second));
  file.SeekToBegin();
  CTurnLineChart loaded(&canvas_, &stock_);
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(loaded.GetSubCanvas(), second);
  // A record cut short arrives as the system's exception.
  CMemFile cut;
  cut.Write(&index, 2);
  cut.SeekToBegin();
  CTurnLineChart broken(&canvas_, &stock_);
  bool raised = false;
  try {
    CArchive ar(&cut, CArchive::load);
    broken.Serialize(ar);
  } catch (CTivException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(chart.GetEditTag(), kPriceOnlyEditTag);
  EXPECT_EQ(CTlbChart().GetEditTag(), kPriceOnlyEditTag);
  EXPECT_EQ(CPriceChart().GetEditTag(), 0);
  EXPECT_EQ(chart.GetColor(), kRise);
  loaded.SetSubCanvas(nullptr);
  chart.SetSubCanvas(nullptr);
  broken.SetSubCanvas(nullptr);
}

// Pictures of every kind: from the construction tables' closes, and from a random walk of
// 500 bars. Each is drawn in the series' rise and fall colours only, over the rows the
// pane's scale gives the lowest and the highest close (within a box) and the columns of the
// first and the last derived bar; every table starts rising, in the rise colour.
TEST_F(PriceOnlyPaneTest, PicturesOfEveryKind) {
  struct {
    int kind;
    const char* name;
    std::vector<double> closes;
    double box, walkBox;
  } cases[] = {
      {2, "point_and_figure", {10, 13, 15, 11, 12, 16}, 1, 1},
      {3, "swing", {10, 11, 12, 13, 11, 10, 14}, 2, 2},
      {4, "kagi", {10, 12, 13, 9, 12, 10, 14}, 2, 2},
      {1, "three_line_break", {10, 11, 12, 13, 10.5, 9.9, 12.5, 9}, 0, 0},
      {5, "renko", {100, 100.5, 101, 103.5, 102.4, 101.9, 105}, 1, 1},
      {6, "turn_line", {100, 103, 106, 110, 112, 106, 98}, 5, 3},
  };
  std::mt19937 random(11);
  std::normal_distribution<double> move(0, 1.0);
  std::vector<double> walk{100};
  for (int i = 1; i < 500; ++i) walk.push_back(std::round((walk.back() + move(random)) * 100) / 100);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/price-only";
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    for (const bool table : {true, false}) {
      const int width = table ? 320 : 800, height = table ? 200 : 300;
      pane_.SetLayoutRects(CRect(0, 0, width, height), CRect(), CRect());
      X()->SetViewWidth(width);
      CPriceChart* chart = Make(c.kind, table ? c.closes : walk, table ? c.box : c.walkBox);
      ASSERT_GT(chart->GetRecordCount(), 0) << c.name;
      Layout(std::max(2.0, std::min(30.0, (width - 10.0) / chart->GetRecordCount())));
      stratlabtest::PixelCanvas picture(width, height);
      chart->Draw(&picture.dc());
      EXPECT_FALSE(picture.Painted(kPaper).IsRectEmpty()) << c.name;
      SCOPED_TRACE(std::string(c.name) + (table ? " table" : " walk"));
      // The box of the pixels of either colour, and of the rise colour alone.
      CRect ink(width, height, -1, -1), rise(width, height, -1, -1);
      auto take = [](CRect& box, int x, int y) {
        box.SetRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                    std::max<int>(box.bottom, y + 1));
      };
      int other = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const COLORREF colour = picture.At(x, y);
          if (colour == kRise || colour == kFall) take(ink, x, y);
          if (colour == kRise) take(rise, x, y);
          other += colour != kPaper && colour != kRise && colour != kFall;
        }
      EXPECT_EQ(other, 0) << "pixels in neither colour";
      ASSERT_GE(ink.right, 0);
      const std::vector<double>& closes = table ? c.closes : walk;
      const double highest = *std::max_element(closes.begin(), closes.end());
      const double lowest = *std::min_element(closes.begin(), closes.end());
      const double box = std::max(table ? c.box : c.walkBox, 0.01);
      const int boxRows = std::abs(chart->GetYPos(lowest) - chart->GetYPos(lowest + box)) + 2;
      EXPECT_NEAR(ink.top, chart->GetYPos(highest), boxRows) << "the highest close's row";
      EXPECT_NEAR(ink.bottom - 1, chart->GetYPos(lowest), boxRows) << "the lowest close's row";
      const std::vector<XPOINT_POSITION> at = Positions();
      const int n = chart->GetRecordCount();
      ASSERT_GE(static_cast<int>(at.size()), n);
      const int spacing = static_cast<int>(std::ceil(X()->GetBarSpacing())) + 2;
      EXPECT_NEAR(ink.left, at[0].x, spacing) << "the first derived bar's column";
      EXPECT_NEAR(ink.right - 1, at[n - 1].x, spacing) << "the last derived bar's column";
      if (table) EXPECT_NEAR(rise.left, ink.left, 1) << "the first rise in the rise colour";
      const std::string file = dir + "/" + c.name + (table ? "_table.png" : "_walk.png");
      EXPECT_TRUE(platform::test::SaveBitmapToPng(picture.bitmap(), file)) << file;
    }
  }
}

}  // namespace pricechart_view_test
