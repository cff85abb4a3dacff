// Volume-axis charts: the count clock's moving averages and their real-time update, the
// ranges and the full-redraw flag, the incremental drawing with its XOR end marks, the
// distribution's directions and ring, hover hits, captions and data tips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/volumechart.h"
#include "series_fixture.h"

namespace volumechart_test {

using seriestests::kDay;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kUp = 0x0202DF;
constexpr COLORREF kDown = 0xCE0000;

// A picture with 20 pixels around the pane (0, 0, 400, 200), so marks at the pane's edges
// stay inside it; Px reads it in pane coordinates.
class VolumePicture : public stratlabtest::PixelCanvas {
 public:
  VolumePicture() : PixelCanvas(440, 240) { dc().SetViewportOrg(20, 20); }
  COLORREF Px(int x, int y) const { return At(x + 20, y + 20); }
};

// A bar of the close and volume; open given separately for the distribution's directions.
DATA_OBJECT VolumeBar(LONGLONG stamp, double close, double volume, double open = -1) {
  return seriestests::MakeBar(stamp, {open < 0 ? close : open, close, close, close}, volume);
}

// Minute stamps: nPerDay bars a day from 09:00, days from 2024-01-01 on.
std::vector<LONGLONG> Minutes(int nDays, int nPerDay) {
  std::vector<LONGLONG> out;
  const std::vector<LONGLONG> days = seriestests::Days(nDays);
  for (LONGLONG day : days)
    for (int i = 0; i < nPerDay; ++i) out.push_back(day + (900 + i) * 1000000LL);
  return out;
}

std::string DescribePoints(const CCountClockChart& chart) {
  std::string text;
  char line[64];
  for (int i = 0; i < chart.GetPointCount(); ++i) {
    const COUNTCLOCK_POINT* p = chart.GetPoint(i);
    std::snprintf(line, sizeof line, "%s(%.17g, %.17g)", text.empty() ? "" : " ", p->volume, p->close);
    text += line;
  }
  return text;
}

class VolumeChartTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_.SetLayoutRects(CRect(0, 0, 400, 200), CRect(), CRect());
    CHART_PROPERTY& record = stock_.Record();
    record.request.chartkind = 7;
    record.request.bongjugi_kind = 1;
    record.request.bongjugi = 60;
    record.display.clock.clock_lineweight = 0;
    record.display.clock.clock_aveValue = 3;
    canvas_.GetCanvasProperty()->background.BackGroundColor = kWhite;
    canvas_.GetCanvasProperty()->font.FontColor = RGB(0, 0, 0);
    X()->SetViewWidth(400);
  }
  void TearDown() override {
    if (chart_) chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  void UseDistribution() {
    CHART_PROPERTY& record = stock_.Record();
    record.request.chartkind = 8;
    record.display.line.lineweight = 2;
    record.display.line.upcolor = kUp;
    record.display.line.downcolor = kDown;
  }
  // The series' chart made by the series for its kind, on the pane and the x mapping.
  template <class Chart>
  Chart* Make() {
    if (chart_) chart_->SetSubCanvas(nullptr);
    chart_ = nullptr;
    auto* chart = dynamic_cast<Chart*>(stock_.NewPriceChart());
    EXPECT_NE(chart, nullptr);
    stock_.SetPriceChart(chart);
    chart->SetXPoint(X());
    chart->SetSubCanvas(&pane_);
    chart_ = chart;
    return chart;
  }
  // SetData, then the range as the canvas computes it before drawing; the error, or 0.
  UINT Load(CVolumeChart* chart, CDataObjectArray* bars) {
    try {
      chart->SetData(bars);
    } catch (CTivException* e) {
      const UINT code = e->m_nErrorCode;
      e->Delete();
      return code;
    }
    chart->CalcRange();
    X()->ClearRedrawFlags();
    return 0;
  }
  void AddBars(const std::vector<LONGLONG>& stamps, const std::vector<double>& closes,
               const std::vector<double>& volumes) {
    for (size_t i = 0; i < closes.size(); ++i) bars_.Add(VolumeBar(stamps[i], closes[i], volumes[i]));
  }
  std::vector<LONGLONG> MappedVolumes() {
    int count = 0;
    const LONGLONG* list = X()->GetDateTimeList(count);
    return list ? std::vector<LONGLONG>(list, list + count) : std::vector<LONGLONG>();
  }
  std::vector<COLORREF> Pixels(const VolumePicture& picture) {
    std::vector<COLORREF> out;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) out.push_back(picture.At(x, y));
    return out;
  }

  CSubCanvas pane_{&canvas_};
  CDataObjectArray bars_;
  CVolumeChart* chart_ = nullptr;  // owned by the series
};

TEST_F(VolumeChartTest, TheSeriesMakesTheVolumeChartsOfKindsSevenAndEight) {
  std::unique_ptr<CBasicChart> clock(stock_.NewPriceChart());
  EXPECT_NE(dynamic_cast<CCountClockChart*>(clock.get()), nullptr);
  EXPECT_EQ(clock->GetObjectKind(), CHART_OBJECT_COUNTCLOCK);
  UseDistribution();
  std::unique_ptr<CBasicChart> distribution(stock_.NewPriceChart());
  EXPECT_NE(dynamic_cast<CDistributeChart*>(distribution.get()), nullptr);
  EXPECT_EQ(distribution->GetObjectKind(), CHART_OBJECT_DISTRIBUTION);
}

TEST_F(VolumeChartTest, CountClockPointsAreMovingAveragesOfCloseAndVolume) {
  AddBars(Minutes(1, 5), {10, 11, 12, 13, 14}, {100, 200, 300, 400, 500});
  struct {
    int n;
    const char* points;
    double low, high;
    std::vector<LONGLONG> volumes;
  } cases[] = {
      {3, "(200, 11) (300, 12) (400, 13)", 11, 13, {200, 400}},
      {1, "(100, 10) (200, 11) (300, 12) (400, 13) (500, 14)", 10, 14, {100, 500}},  // every bar a point
      {5, "(300, 12)", 12, 12, {300, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    stock_.Record().display.clock.clock_aveValue = c.n;
    auto* chart = Make<CCountClockChart>();
    ASSERT_EQ(Load(chart, &bars_), 0u);
    EXPECT_EQ(DescribePoints(*chart), c.points);
    EXPECT_EQ(chart->GetLowest(), c.low);
    EXPECT_EQ(chart->GetHighest(), c.high);
    EXPECT_EQ(MappedVolumes(), c.volumes);
    EXPECT_EQ(chart->GetPoint(0)->stamp, bars_[c.n - 1].firstKey) << "a point carries the stamp of its last bar";
    CHART_PROPERTY* record = static_cast<CHART_PROPERTY*>(stock_.GetProperty());
    EXPECT_EQ(double{record->yaxis.yaxis_minvalue}, c.low);
    EXPECT_EQ(double{record->yaxis.yaxis_maxvalue}, c.high);
  }
}

TEST_F(VolumeChartTest, ChartsWithoutPointsAreRefusedAndKeepWhatTheyHad) {
  AddBars(Minutes(1, 5), {10, 11, 12, 13, 14}, {100, 200, 300, 400, 500});
  auto* chart = Make<CCountClockChart>();
  ASSERT_EQ(Load(chart, &bars_), 0u);
  const std::string before = DescribePoints(*chart);
  CDataObjectArray two, none;
  two.Add(bars_[0]);
  two.Add(bars_[1]);
  struct {
    int n;
    CDataObjectArray* bars;
  } cases[] = {
      {3, &two},     // fewer bars than n
      {3, &none},
      {3, nullptr},
      {0, &bars_},   // no window at all: no division by zero
      {-2, &bars_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    stock_.Record().display.clock.clock_aveValue = c.n;
    EXPECT_EQ(Load(chart, c.bars), TIVMSG_NO_DERIVED_BARS);
    EXPECT_EQ(DescribePoints(*chart), before);
    EXPECT_EQ(MappedVolumes(), (std::vector<LONGLONG>{200, 400}));
  }
  UseDistribution();
  auto* distribution = Make<CDistributeChart>();
  EXPECT_EQ(Load(distribution, &none), TIVMSG_NO_DERIVED_BARS);
  EXPECT_EQ(Load(distribution, nullptr), TIVMSG_NO_DERIVED_BARS);
  // A chart made without any data draws nothing.
  VolumePicture picture;
  distribution->Draw(&picture.dc());
  EXPECT_TRUE(picture.Painted(kWhite).IsRectEmpty());
}

// Bars fed one at a time, in blocks, or the last one changing, give the points of a full
// build over the same bars.
TEST_F(VolumeChartTest, CountClockUpdatesFollowTheFullBuild) {
  std::mt19937 random(11);
  std::normal_distribution<double> move(0, 1.0);
  std::uniform_int_distribution<int> volume(50, 5000);
  const std::vector<LONGLONG> stamps = Minutes(4, 100);
  std::vector<double> closes{100}, volumes{1000};
  for (size_t i = 1; i < stamps.size(); ++i) {
    closes.push_back(std::round((closes.back() + move(random)) * 100) / 100);
    volumes.push_back(volume(random));
  }
  stock_.Record().display.clock.clock_aveValue = 25;
  AddBars(stamps, closes, volumes);
  auto* full = Make<CCountClockChart>();
  ASSERT_EQ(Load(full, &bars_), 0u);
  const std::string expected = DescribePoints(*full);
  const double low = full->GetLowest(), high = full->GetHighest();
  const std::vector<LONGLONG> mapped = MappedVolumes();
  for (int block : {1, 9}) {
    SCOPED_TRACE(block);
    CDataObjectArray bars;
    const int start = 30;
    for (int i = 0; i < start; ++i) bars.Add(bars_[i]);
    auto* chart = Make<CCountClockChart>();
    ASSERT_EQ(Load(chart, &bars), 0u);
    for (int i = start; i < bars_.GetSize(); i += block) {
      const int n = std::min(block, bars_.GetSize() - i);
      // The newest bar first arrives half formed, then complete.
      DATA_OBJECT partial = bars_[i + n - 1];
      partial.close += 3;
      partial.volume /= 2;
      for (int k = 0; k < n - 1; ++k) bars.Add(bars_[i + k]);
      bars.Add(partial);
      EXPECT_EQ(chart->BuildLevels(&bars, n), 1);
      bars[bars.GetSize() - 1] = bars_[i + n - 1];
      EXPECT_EQ(chart->BuildLevels(&bars, 0), 1);
    }
    EXPECT_EQ(DescribePoints(*chart), expected);
    EXPECT_EQ(chart->GetLowest(), low);
    EXPECT_EQ(chart->GetHighest(), high);
    // The range only widens in real time: the half-formed bars may have widened it.
    const std::vector<LONGLONG> now = MappedVolumes();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_LE(now[0], mapped[0]);
    EXPECT_GE(now[1], mapped[1]);
  }
}

TEST_F(VolumeChartTest, ARealTimeBarInsideTheRangesKeepsTheIncrementalDrawing) {
  for (int kind : {7, 8}) {
    SCOPED_TRACE(kind);
    bars_.SetSize(0);
    // The last bar lies inside both ranges: 12 in 10..14, 300 in 100..500.
    AddBars(Minutes(1, 3), {10, 14, 12}, {100, 500, 300});
    CVolumeChart* chart = nullptr;
    if (kind == 7) {
      stock_.Record().display.clock.clock_aveValue = 1;
      chart = Make<CCountClockChart>();
    } else {
      UseDistribution();
      chart = Make<CDistributeChart>();
    }
    ASSERT_EQ(Load(chart, &bars_), 0u);
    VolumePicture picture;
    EXPECT_EQ(chart->IsVolumeScaled(), 1) << "new data draws everything";
    chart->Draw(&picture.dc());
    EXPECT_EQ(chart->IsVolumeScaled(), 0);
    struct {
      double close, volume;
      int added;
      int fullRedraw;
    } steps[] = {
        {13, 400, 0, 0},   // the last bar changes inside the ranges
        {11, 200, 1, 0},   // a new bar inside them
        {15, 200, 0, 1},   // the close leaves the range
        {15, 600, 1, 1},   // a new bar beyond the volume range
    };
    for (const auto& s : steps) {
      SCOPED_TRACE(s.close);
      if (s.added)
        bars_.Add(VolumeBar(bars_[bars_.GetSize() - 1].firstKey + 1000000LL, s.close, s.volume));
      else
        bars_[bars_.GetSize() - 1] = VolumeBar(bars_[bars_.GetSize() - 1].firstKey, s.close, s.volume);
      EXPECT_EQ(chart->BuildLevels(&bars_, s.added), 1);
      EXPECT_EQ(chart->GetFullRedrawFlag(), s.fullRedraw);
      chart->CalcRange();
      chart->Draw(&picture.dc());
    }
    EXPECT_EQ(chart->GetHighest(), 15);
    EXPECT_EQ(MappedVolumes(), (std::vector<LONGLONG>{100, 600}));
    // A changed spacing of the x mapping also asks for everything.
    X()->SetSpacingChanged(1);
    EXPECT_EQ(chart->IsVolumeScaled(), 1);
    X()->ClearRedrawFlags();
    chart->SetVolumeScaled();
    EXPECT_EQ(chart->IsVolumeScaled(), 1);
  }
}

TEST_F(VolumeChartTest, CountClockMarksStartEndAndEveryNewDay) {
  stock_.Record().display.clock.clock_aveValue = 1;
  struct {
    int points;
    std::vector<int> hovered;  // point indexes of the hover records
  } cases[] = {
      {1, {}},         // one point draws nothing
      {2, {1}},        // the end mark only
      {3, {0, 2}},     // start and end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    bars_.SetSize(0);
    const std::vector<LONGLONG> stamps = Minutes(1, c.points);
    for (int i = 0; i < c.points; ++i) bars_.Add(VolumeBar(stamps[i], 10 + i, 100 + 100 * i));
    auto* chart = Make<CCountClockChart>();
    ASSERT_EQ(Load(chart, &bars_), 0u);
    VolumePicture picture;
    chart->Draw(&picture.dc());
    std::vector<int> hovered;
    for (const VOLUME_HOVER_POINT& p : chart->GetLevelPoints()) hovered.push_back(p.index);
    EXPECT_EQ(hovered, c.hovered);
    if (c.points == 1) {
      EXPECT_TRUE(picture.Painted(kWhite).IsRectEmpty());
      continue;
    }
    // The end mark's block in the path colour on the background, without a start square
    // for two points.
    const VOLUME_HOVER_POINT end = chart->GetLevelPoints().back();
    EXPECT_EQ(picture.Px(end.x + 3, end.y - 3), CCountClockChart::PathColor(0));
    EXPECT_EQ(picture.Px(end.x + 3, end.y + 2), CCountClockChart::PathColor(0));
    EXPECT_EQ(picture.Px(end.x - 3, end.y - 3), CCountClockChart::PathColor(0));
    EXPECT_EQ(picture.Px(end.x, end.y + 3), kWhite) << "the block is six rows high";
    const VOLUME_HOVER_POINT first = {X()->GetXOfDateTime(100), chart->GetYPos(10), 0};
    EXPECT_EQ(picture.Px(first.x + 3, first.y + 3) == CCountClockChart::PathColor(0), c.points == 3);
  }
}

TEST_F(VolumeChartTest, CountClockColourCyclesAtEveryNewDay) {
  stock_.Record().display.clock.clock_aveValue = 1;
  // Nine days of two bars: a square in the next colour at the first point of days 2 to 9.
  const std::vector<LONGLONG> stamps = Minutes(9, 2);
  for (size_t i = 0; i < stamps.size(); ++i)
    bars_.Add(VolumeBar(stamps[i], 100 + 10 * std::sin(static_cast<double>(i / 2) * 0.7), 100 + 50 * static_cast<double>(i)));
  auto* chart = Make<CCountClockChart>();
  ASSERT_EQ(Load(chart, &bars_), 0u);
  VolumePicture picture;
  chart->Draw(&picture.dc());
  const std::vector<VOLUME_HOVER_POINT>& hover = chart->GetLevelPoints();
  ASSERT_EQ(hover.size(), 10u);  // start, eight days, end
  EXPECT_EQ(hover.front().index, 0);
  for (int day = 1; day < 9; ++day) {
    const VOLUME_HOVER_POINT& p = hover[static_cast<size_t>(day)];
    EXPECT_EQ(p.index, 2 * day);
    EXPECT_EQ(picture.Px(p.x - 3, p.y - 3), CCountClockChart::PathColor(day % 6)) << "day " << day + 1;
    EXPECT_EQ(picture.Px(p.x, p.y + 3), CCountClockChart::PathColor(day % 6)) << "day " << day + 1;
  }
  EXPECT_EQ(CCountClockChart::PathColor(6), CCountClockChart::PathColor(0));
  // The second point of the ninth day ends the path in that day's colour.
  EXPECT_EQ(hover.back().index, 17);
  EXPECT_EQ(chart->GetColorIndex(), 8 % 6);
  // Within a day the colour stays: the level segment into the second bar of day 1.
  const int x1 = X()->GetXOfDateTime(static_cast<LONGLONG>(chart->GetPoint(1)->volume));
  EXPECT_EQ(picture.Px((hover[0].x + x1) / 2, hover[0].y), CCountClockChart::PathColor(0));
}

// Drawing again without new data erases the XOR end mark and draws it again; with a new bar
// the incremental drawing ends with the picture a full redraw of the same data gives.
TEST_F(VolumeChartTest, IncrementalDrawingMatchesAFullRedraw) {
  for (int kind : {7, 8}) {
    SCOPED_TRACE(kind);
    bars_.SetSize(0);
    stock_.Record().display.clock.clock_aveValue = 2;
    if (kind == 8) UseDistribution();
    // Two-bar averages close 100 .. 105 and volume 300 .. 400; the new bar gives (350, 100).
    const std::vector<LONGLONG> stamps = Minutes(3, 4);
    const double closes[] = {100, 110, 95, 105, 98, 108, 96, 104, 100, 102, 99};
    const double volumes[] = {100, 600, 200, 500, 300, 450, 150, 550, 250, 350, 400};
    for (size_t i = 0; i < 11; ++i) bars_.Add(VolumeBar(stamps[i], closes[i], volumes[i], i % 3 == 0 ? 101 : 100));
    CVolumeChart* chart = kind == 7 ? static_cast<CVolumeChart*>(Make<CCountClockChart>()) : Make<CDistributeChart>();
    ASSERT_EQ(Load(chart, &bars_), 0u);
    VolumePicture picture;
    chart->Draw(&picture.dc());
    const std::vector<COLORREF> once = Pixels(picture);
    const size_t hovered = chart->GetLevelPoints().size();
    ASSERT_EQ(chart->IsVolumeScaled(), 0);
    chart->Draw(&picture.dc());
    EXPECT_TRUE(Pixels(picture) == once) << "the second drawing changed the picture";
    EXPECT_EQ(chart->GetLevelPoints().size(), hovered);
    // A bar inside the ranges, drawn incrementally.
    bars_.Add(VolumeBar(stamps.back(), 101, 300));
    chart->BuildLevels(&bars_, 1);
    ASSERT_EQ(chart->GetFullRedrawFlag(), 0);
    chart->Draw(&picture.dc());
    const std::vector<COLORREF> incremental = Pixels(picture);
    VolumePicture fresh;
    chart->SetVolumeScaled();
    chart->Draw(&fresh.dc());
    EXPECT_TRUE(Pixels(fresh) == incremental) << "the incremental picture differs from a full redraw";
    // A paint that draws the chart twice before the spacing flag is cleared (the canvas draws
    // a pane's first object again on top) shows it once.
    VolumePicture twice;
    X()->SetSpacingChanged(1);
    chart->Draw(&twice.dc());
    chart->Draw(&twice.dc());
    X()->ClearRedrawFlags();
    EXPECT_TRUE(Pixels(twice) == incremental) << "the second drawing of the paint changed the picture";
  }
}

TEST(VolumeDirection, AnEqualCloseTakesThePreviousComparison) {
  struct {
    double open, close;
    bool hasPrevious;
    double previousClose;
    int rising;
  } cases[] = {
      {10, 11, true, 20, 1},   // close above open
      {11, 10, true, 0, 0},    // close below open
      {10, 10, true, 9, 1},    // equal, the previous close below
      {10, 10, true, 10, 1},   // equal, the previous close the same
      {10, 10, true, 11, 0},   // equal, the previous close above
      {10, 10, false, 0, 0},   // the first bar
      {10, 11, false, 0, 1},
  };
  for (const auto& c : cases) {
    const DATA_OBJECT bar = VolumeBar(0, c.close, 1, c.open);
    const DATA_OBJECT previous = VolumeBar(0, c.previousClose, 1);
    EXPECT_EQ(CDistributeChart::Direction(bar, c.hasPrevious ? &previous : nullptr), c.rising)
        << c.open << " " << c.close << " " << c.previousClose;
  }
  EXPECT_EQ(CDistributeChart::LightColor(kUp), RGB(238, 121, 121));
  EXPECT_EQ(CDistributeChart::LightColor(kDown), RGB(120, 120, 229));
  EXPECT_EQ(CDistributeChart::LightColor(RGB(255, 255, 255)), RGB(255, 255, 255));
}

TEST_F(VolumeChartTest, DistributionDotsByDirectionAndTheRingOnTheLastBar) {
  UseDistribution();
  const std::vector<LONGLONG> stamps = Minutes(1, 4);
  bars_.Add(VolumeBar(stamps[0], 10, 100, 11));   // falling
  bars_.Add(VolumeBar(stamps[1], 12, 400, 11));   // rising
  bars_.Add(VolumeBar(stamps[2], 12, 250, 12));   // equal, the previous close not above: rising
  bars_.Add(VolumeBar(stamps[3], 11, 300, 10));   // rising, last
  auto* chart = Make<CDistributeChart>();
  ASSERT_EQ(Load(chart, &bars_), 0u);
  EXPECT_EQ(MappedVolumes(), (std::vector<LONGLONG>{100, 400}));
  EXPECT_EQ(chart->GetLowest(), 10);
  EXPECT_EQ(chart->GetHighest(), 12);
  VolumePicture picture;
  chart->Draw(&picture.dc());
  auto at = [&](int i) {
    return CPoint(X()->GetXOfDateTime(static_cast<LONGLONG>(bars_[i].volume)), chart->GetYPos(bars_[i].close));
  };
  EXPECT_EQ(picture.Px(at(0).x, at(0).y), kDown);
  EXPECT_EQ(picture.Px(at(1).x, at(1).y), kUp);
  EXPECT_EQ(picture.Px(at(2).x, at(2).y), kUp);
  // The ring: its dot in the light colour, the circle (radius 6) in the up colour.
  const CPoint last = at(3);
  EXPECT_EQ(picture.Px(last.x, last.y), CDistributeChart::LightColor(kUp));
  EXPECT_EQ(picture.Px(last.x, last.y - 5), kUp);
  EXPECT_EQ(picture.Px(last.x, last.y - 8), kWhite);
  EXPECT_EQ(chart->GetDirection(), 1);
  ASSERT_EQ(chart->GetLevelPoints().size(), 1u);
  EXPECT_EQ(chart->GetLevelPoints()[0].index, 3);
}

TEST_F(VolumeChartTest, HoverPointsAnswerHitsAndDataTips) {
  AddBars(Minutes(1, 5), {10, 11, 12, 13, 14}, {100, 200, 300, 400, 500});
  auto* chart = Make<CCountClockChart>();
  ASSERT_EQ(Load(chart, &bars_), 0u);
  VolumePicture picture;
  chart->Draw(&picture.dc());
  ASSERT_EQ(chart->GetLevelPoints().size(), 2u);
  const VOLUME_HOVER_POINT end = chart->GetLevelPoints()[1];
  struct {
    int dx, dy;
    bool hit;
  } cases[] = {
      // The 2 x 2 segment from the mouse point towards the lower right, 3 pixels across it.
      {0, 0, true},   {-1, -1, true}, {-2, 2, true}, {2, -2, true},
      {-3, 0, true},  {0, -3, true},                 // 3 pixels away
      {-4, 0, false}, {0, -4, false}, {3, -3, false}, {1, 1, false}, {5, 5, false},
  };
  for (const auto& c : cases) {
    int record = -1;
    EXPECT_EQ(chart->HitTestLevel(end.x + c.dx, end.y + c.dy, &record) == chart, c.hit) << c.dx << ", " << c.dy;
    if (c.hit) {
      EXPECT_EQ(record, 1);
    }
    EXPECT_EQ(chart->HitTestSeries(end.x + c.dx, end.y + c.dy, 0, 0) == chart, c.hit);
  }
  CString label, values;
  chart->GetLevelLabel(&label, 1);
  EXPECT_EQ(label, chart->GetDateTipText(bars_[4].firstKey));
  chart->GetLevelText(&values, 1);
  EXPECT_EQ(values, "收盘价\n13.00\n交易量\n400\n");
  chart->GetLevelText(&values, 0);
  EXPECT_EQ(values, "收盘价\n11.00\n交易量\n200\n") << "the start point";
  chart->GetLevelText(&values, 2);
  EXPECT_EQ(values, "");
  CString date;
  EXPECT_EQ(chart->GetPointDate(&date, 3), "");
  UseDistribution();
  auto* distribution = Make<CDistributeChart>();
  ASSERT_EQ(Load(distribution, &bars_), 0u);
  distribution->Draw(&picture.dc());
  distribution->GetLevelText(&values, 0);
  EXPECT_EQ(values, "收盘价\n14.00\n交易量\n500\n");
  EXPECT_EQ(distribution->GetPointValues(&values, 1), "收盘价\n11.00\n交易量\n200\n");
}

TEST_F(VolumeChartTest, CaptionsDescribeTheLastPointWhateverStampIsAsked) {
  AddBars(Minutes(1, 5), {10, 11, 12, 13, 14}, {100, 200, 300, 400, 500});
  auto* chart = Make<CCountClockChart>();
  ASSERT_EQ(Load(chart, &bars_), 0u);
  const std::string date = FormatBarDateTime(bars_[4].firstKey, 1, 60, 1, 0).GetString();
  const std::string title = chart->GetSeriesTitle().GetString();
  for (LONGLONG stamp : std::vector<LONGLONG>{0, bars_[1].firstKey, bars_[4].firstKey}) {
    CString text;
    chart->GetCaptionText(stamp, 1, &text);
    EXPECT_EQ(seriestests::CaptionEntryTexts(text),
              (std::vector<std::string>{title, "移动平均(3)", date, "  收盘 13.00", "交易量 400"}));
  }
  UseDistribution();
  auto* distribution = Make<CDistributeChart>();
  ASSERT_EQ(Load(distribution, &bars_), 0u);
  CString text;
  distribution->GetCaptionText(bars_[0].firstKey, 0, &text);
  EXPECT_EQ(seriestests::CaptionEntryTexts(text), (std::vector<std::string>{title, date, "  收盘 14.00", "交易量 500"}));
}

TEST_F(VolumeChartTest, TheArchiveStartsWithThePaneIndex) {
  canvas_.AddSubCanvas();
  CSubCanvas* second = canvas_.AddSubCanvas();
  UseDistribution();
  CDistributeChart chart(&canvas_, &stock_);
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
  const ULONGLONG length = file.GetLength();
  file.SeekToBegin();
  CDistributeChart loaded(&canvas_, &stock_);
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(loaded.GetSubCanvas(), second);
  // A record cut short arrives as the system's exception.
  CMemFile cut;
  file.SeekToBegin();
  BYTE bytes[64] = {};
  ASSERT_LE(length, sizeof bytes);
  file.Read(bytes, static_cast<UINT>(length));
  cut.Write(bytes, 2);
  cut.SeekToBegin();
  CDistributeChart broken(&canvas_, &stock_);
  bool raised = false;
  try {
    CArchive ar(&cut, CArchive::load);
    broken.Serialize(ar);
  } catch (CTivException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  loaded.SetSubCanvas(nullptr);
  chart.SetSubCanvas(nullptr);
  broken.SetSubCanvas(nullptr);
}

}  // namespace volumechart_test
