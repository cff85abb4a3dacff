// The automatic tools' computations: turning points, trend lines and their breaks, window
// lengths, the settings comparison, the chart-form records and the series' recalculation.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <string>

#include "archive_bytes.h"
#include "series_fixture.h"
#include "stratlab/objects/stock.h"
#include "stratlab/tools/automatic/automatic_tools.h"

namespace automatictoolstests {
namespace {

// A series over bars it reads without owning them.
class BarStock : public CStock {
 public:
  BarStock() : CStock(nullptr) {}
  // Runs before the base destructor, which then finds no bar list to release; the bars belong to
  // the unique_ptr of the test.
  ~BarStock() override { m_pMainData = nullptr; }
  // The bars must outlive the stock. The tests declare them first, so that they are destroyed
  // last.
  void Share(CDataObjectArray* pBars) { m_pMainData = pBars; }
  // The revision of a new trading day succeeds without revision tables.
  int SetRevisionPriceData(int, int, int) override { return 1; }
};

// highs and lows must have the same length, and closes too unless it is empty. Without closes each
// bar closes halfway, so a high of 10 and a low of 8 give 9. The open equals the close.
std::unique_ptr<CDataObjectArray> Bars(const std::vector<double>& highs, const std::vector<double>& lows,
                                       const std::vector<double>& closes = {}) {
  const auto days = seriestests::Days(static_cast<int>(highs.size()));
  std::vector<seriestests::BarShape> shapes;
  for (size_t i = 0; i < highs.size(); ++i) {
    const double close = closes.empty() ? (highs[i] + lows[i]) / 2 : closes[i];
    shapes.push_back({close, highs[i], lows[i], close});
  }
  return seriestests::MakeBars(days, shapes);
}

// The two vectors run in parallel: kinds[i] belongs to the point at bars[i].
struct Found {
  std::vector<int> bars, kinds;
};

Found Of(const std::vector<AUTO_POINT>& points) {
  Found f;
  for (const AUTO_POINT& p : points) {
    f.bars.push_back(p.barIndex);
    f.kinds.push_back(p.kind);
  }
  return f;
}

// The fixture of the trend lines: peaks at 1, 3, 5, 7 and troughs at 2, 4, 6, 8 with window 1.
std::unique_ptr<CDataObjectArray> Zigzag() {
  // With window 1 a bar is compared with one neighbour on each side: bar 3 is a peak because 15
  // exceeds 11 and 13, bar 2 a trough because 7 is below 9 and 10. The closes matter only for the
  // breaks.
  return Bars({10, 12, 11, 15, 13, 14, 12, 16, 11, 10}, {8, 9, 7, 10, 9, 11, 8, 12, 6, 7},
              {9, 11, 8, 14, 10, 13, 9, 15, 7, 8});
}

TEST(AutoPointsTest, PeaksAndTroughsAlternateWithMinorAndOutsideBars) {
  std::vector<AUTO_POINT> peaks, troughs;
  auto zigzag = Zigzag();
  FindAutoPoints(*zigzag, 1, &peaks, &troughs);
  EXPECT_EQ(Of(peaks).bars, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(Of(peaks).kinds, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(Of(troughs).bars, (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(Of(troughs).kinds, (std::vector<int>{4, 4, 4, 4}));
  EXPECT_EQ(peaks[1].high, 15);
  EXPECT_EQ(peaks[1].dateTime, CBasicChart::KeyStamp((*zigzag)[3]));

  // Two peaks without a trough between: the lowest bar between is a hollow trough, the later
  // of two equal lows; the trailing provisional trough goes.
  auto minor = Bars({10, 14, 12, 11, 15, 13, 12}, {8, 12, 10, 10, 13, 11, 10});
  // The lows of bars 2 and 3 are both 10, so neither is strictly below its neighbours and no
  // ordinary trough lies between the peaks at 1 and 4. The gap is filled with a minor one at bar
  // 3.
  FindAutoPoints(*minor, 1, &peaks, &troughs);
  EXPECT_EQ(Of(peaks).bars, (std::vector<int>{1, 4}));
  EXPECT_EQ(Of(troughs).bars, (std::vector<int>{3}));
  EXPECT_EQ(Of(troughs).kinds, (std::vector<int>{AUTO_POINT_MINOR_TROUGH}));

  // A bar that is both the highest and the lowest of its window is a trough.
  auto outside = Bars({10, 12, 15, 12, 11}, {8, 9, 5, 9, 9});
  // Bar 2 has the high 15 over 12 and 12 and the low 5 under 9 and 9. The empty peak list also
  // shows that a call replaces what the previous one left in the vectors.
  FindAutoPoints(*outside, 1, &peaks, &troughs);
  EXPECT_TRUE(peaks.empty());
  EXPECT_EQ(Of(troughs).bars, (std::vector<int>{2}));

  // Equal highs inside the window make no peak.
  auto flat = Bars({10, 12, 12, 10, 9}, {9, 9, 9, 9, 8});
  // Bars 1 and 2 share the high 12, and a peak has to be strictly higher than its neighbours.
  FindAutoPoints(*flat, 1, &peaks, &troughs);
  EXPECT_TRUE(peaks.empty());

  // Fewer than 2n + 1 bars give nothing.
  FindAutoPoints(*zigzag, 5, &peaks, &troughs);
  EXPECT_TRUE(peaks.empty());
  EXPECT_TRUE(troughs.empty());
}

TEST(AutoPointsTest, LinesJoinEarlierMoreExtremePointsAndBreakAtTheFirstClose) {
  std::vector<AUTO_POINT> peaks, troughs;
  auto bars = Zigzag();
  FindAutoPoints(*bars, 1, &peaks, &troughs);
  std::vector<AUTO_TRENDLINE> lines;
  BuildAutoTrendLines(peaks, troughs, bars->GetSize(), 0, &lines);
  ASSERT_EQ(lines.size(), 3u);
  struct Expected {
    int kind, firstBar, secondBar, endBar, breakBar;
  };
  // The falling line drops from 15 at bar 3 to 14 at bar 5 and stands at 13 on bar 7, where the
  // close of 15 breaks it. The rising line from 7 at bar 2 to 8 at bar 6 stands at 8.5 on bar 8,
  // above the close of 7. The older rising line, 7 to 9, ends at bar 6, the second point of the
  // newer one; the close there is below it, yet a break on the end bar is not reported.
  const Expected expected[] = {{AUTO_LINE_FALLING, 3, 5, 9, 7}, {AUTO_LINE_RISING, 2, 6, 9, 8}, {AUTO_LINE_RISING, 2, 4, 6, -1}};
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].kind, expected[i].kind);
    EXPECT_EQ(lines[i].firstBar, expected[i].firstBar);
    EXPECT_EQ(lines[i].secondBar, expected[i].secondBar);
    EXPECT_EQ(lines[i].endBar, expected[i].endBar);
    AUTO_BREAK found;
    const int64_t at = FindAutoBreak(*bars, lines[i], &found);
    // A return value of 0 stands for no break; otherwise it is the time stamp of the breaking bar.
    if (expected[i].breakBar < 0) {
      EXPECT_EQ(at, 0);
    } else {
      EXPECT_EQ(at, CBasicChart::KeyStamp((*bars)[expected[i].breakBar]));
      EXPECT_EQ(found.kind, expected[i].kind);
      EXPECT_EQ(found.low, (*bars)[expected[i].breakBar].low);
    }
  }
  // Recent data only: the newest line of each kind.
  BuildAutoTrendLines(peaks, troughs, bars->GetSize(), 1, &lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].firstBar, 3);
  EXPECT_EQ(lines[0].secondBar, 5);
  EXPECT_EQ(lines[1].firstBar, 2);
  EXPECT_EQ(lines[1].secondBar, 6);
}

TEST(AutoToolTest, WindowLengthsAndTheSettingsComparison) {
  CAutoTrendLine trend;
  CSRAnalysisLine sr;
  struct Case {
    int automatic, kind, expected;
  };
  // With the automatic interval off, the stored length 5 counts whatever the kind. With it on,
  // kinds 0 to 3 select 3, 10, 60 and 120, and a kind on either side of that range gives 0, which
  // Calculate refuses.
  for (const Case& c : {Case{0, 2, 5}, Case{1, 0, 3}, Case{1, 1, 10}, Case{1, 2, 60}, Case{1, 3, 120}, Case{1, 4, 0},
                        Case{1, -1, 0}}) {
    trend.Setting().autoInterval = c.automatic;
    trend.Setting().intervalKind = c.kind;
    trend.Setting().windowLength = 5;
    // The two tools name the switch differently, autoInterval and intervalMode, but have to give
    // the same lengths.
    sr.Setting().intervalMode = c.automatic;
    sr.Setting().intervalKind = c.kind;
    sr.Setting().windowLength = 5;
    EXPECT_EQ(trend.GetWindowLength(), c.expected) << c.automatic << "/" << c.kind;
    EXPECT_EQ(sr.GetWindowLength(), c.expected) << c.automatic << "/" << c.kind;
  }

  const AUTO_TRENDLINE_SETTING base;
  // The expected value ranks the change: 2 if it concerns the window length and with it the
  // points, 1 if only the choice of lines depends on it, 0 if neither does.
  struct Change {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*apply)(AUTO_TRENDLINE_SETTING*);
    int expected;
  };
  const Change changes[] = {
      {"switch", [](AUTO_TRENDLINE_SETTING* s) { s->autoInterval = 1; }, 2},
      {"window while off", [](AUTO_TRENDLINE_SETTING* s) { s->windowLength = 8; }, 2},
      {"kind while off", [](AUTO_TRENDLINE_SETTING* s) { s->intervalKind = 2; }, 0},
      {"period", [](AUTO_TRENDLINE_SETTING* s) { s->period = 0; }, 1},
      {"colour", [](AUTO_TRENDLINE_SETTING* s) { s->highColor = 0x123456; }, 0},
      {"break marks", [](AUTO_TRENDLINE_SETTING* s) { s->breakMarks = 0; }, 0},
  };
  for (const Change& c : changes) {
    // Each case starts from a fresh copy of the defaults, so the changes do not add up.
    AUTO_TRENDLINE_SETTING now = base;
    c.apply(&now);
    EXPECT_EQ(CAutoTrendLine::CompareSettings(base, now), c.expected) << c.what;
  }
  // With the automatic interval on, the roles swap: the kind now decides the window and the stored
  // length has no effect, the reverse of the two "while off" cases.
  AUTO_TRENDLINE_SETTING on = base, onOtherKind = base, onOtherWindow = base;
  on.autoInterval = onOtherKind.autoInterval = onOtherWindow.autoInterval = 1;
  onOtherKind.intervalKind = 3;
  onOtherWindow.windowLength = 9;
  EXPECT_EQ(CAutoTrendLine::CompareSettings(on, onOtherKind), 2);
  EXPECT_EQ(CAutoTrendLine::CompareSettings(on, onOtherWindow), 0);

  // The trend line compares its first five fields, the support/resistance line all of them.
  AUTO_TRENDLINE_SETTING coloured = base;
  coloured.lowColor = 1;
  EXPECT_EQ(trend.IsSettingChanged(&base, &coloured), 0);
  // Break marks count as a change here although CompareSettings gives 0 for them: one asks whether
  // the settings differ, the other how much has to be worked out again.
  coloured.breakMarks = 0;
  EXPECT_EQ(trend.IsSettingChanged(&base, &coloured), 1);
  SR_ANALYSIS_SETTING a, b;
  b.lowWidth = 2;
  EXPECT_EQ(sr.IsSettingChanged(&a, &b), 1);
  EXPECT_EQ(sr.IsSettingChanged(&a, &a), 0);
}

TEST(AutoToolTest, CalculateNeedsASeriesAndAPositiveWindowAndKeepsTheListsOtherwise) {
  // Without a stock there are no bars to read, and Calculate reports that with 0.
  CAutoTrendLine orphan;
  EXPECT_EQ(orphan.Calculate(1), 0);

  auto bars = Zigzag();
  BarStock stock;
  stock.Share(bars.get());
  CAutoTrendLine trend(&stock, nullptr);
  // The argument is the window to use; the length in the settings is not consulted, unlike in
  // Recalculate.
  ASSERT_EQ(trend.Calculate(1), 1);
  ASSERT_EQ(trend.GetPeaks().size(), 4u);
  ASSERT_EQ(trend.GetLines().size(), 2u) << "recent data only by default: one line of each kind";
  // A refused window must return before the lists are touched, so the four peaks and two lines of
  // the good run remain.
  for (int n : {0, -3}) {
    EXPECT_EQ(trend.Calculate(n), 0);
    EXPECT_EQ(trend.GetPeaks().size(), 4u);
    EXPECT_EQ(trend.GetLines().size(), 2u);
  }
  // An interval kind out of range with the automatic interval on gives window 0.
  trend.Setting().autoInterval = 1;
  trend.Setting().intervalKind = 7;
  EXPECT_EQ(trend.Recalculate(), 0);
  EXPECT_EQ(trend.GetPeaks().size(), 4u);
}

TEST(AutoToolTest, ChartFormsHoldOnlyTheSettingsAndTheSeriesRecalculatesItsAutomaticTools) {
  auto bars = Zigzag();
  BarStock stock;
  stock.Share(bars.get());
  CAutoTrendLine trend(&stock, nullptr);
  trend.Setting().windowLength = 1;
  trend.Setting().highColor = 0x112233;
  CSRAnalysisLine sr(&stock, nullptr);
  sr.Setting().windowLength = 1;
  sr.Setting().supportCount = 3;

  const std::string trendBytes = archivetests::Stored(trend), srBytes = archivetests::Stored(sr);
  // The record is the settings structure byte for byte, so the order and size of its fields are
  // the file format; changing them changes what stored forms mean.
  EXPECT_EQ(trendBytes, std::string(reinterpret_cast<const char*>(&trend.Setting()), 44));
  // This record is 60 bytes long: two 32-bit integers, then the 52 bytes of settings.
  EXPECT_EQ(srBytes, archivetests::Bytes<int32_t>(1) + archivetests::Bytes<int32_t>(1) +
                         std::string(reinterpret_cast<const char*>(&sr.Setting()), 52));

  auto* loadedTrend = dynamic_cast<CAutoTrendLine*>(stock.NewToolObject(TOOL_KIND_AUTO_TREND, nullptr, 49));
  auto* loadedSR = dynamic_cast<CSRAnalysisLine*>(stock.NewToolObject(TOOL_KIND_SR_ANALYSIS, nullptr, 49));
  ASSERT_NE(loadedTrend, nullptr);
  ASSERT_NE(loadedSR, nullptr);
  // The loaded tools are handed to the stock and not deleted here. ReCalcTools reaches them
  // through its list.
  stock.AddObject(loadedTrend);
  stock.AddObject(loadedSR);
  archivetests::Load(*loadedTrend, trendBytes);
  // substr(8) cuts off the two stored integers, and 7 and 9 take their place in front of unchanged
  // settings.
  archivetests::Load(*loadedSR, archivetests::Bytes<int32_t>(7) + archivetests::Bytes<int32_t>(9) + srBytes.substr(8));
  EXPECT_EQ(std::memcmp(&loadedTrend->Setting(), &trend.Setting(), 44), 0);
  EXPECT_EQ(std::memcmp(&loadedSR->Setting(), &sr.Setting(), 52), 0) << "the two leading ints are ignored";
  EXPECT_TRUE(loadedTrend->GetPeaks().empty()) << "no points are stored";

  // The window length 1 comes from the loaded settings, so the counts match those of a direct
  // calculation with window 1.
  stock.ReCalcTools();
  EXPECT_EQ(loadedTrend->GetPeaks().size(), 4u);
  EXPECT_EQ(loadedTrend->GetLines().size(), 2u);
  EXPECT_EQ(loadedSR->GetTroughs().size(), 4u);

  // A record cut short is a damaged form.
  bool failed = false;
  try {
    // Only 20 of the 44 bytes are there, so the archive runs out of data while reading and throws.
    archivetests::Load(*loadedTrend, trendBytes.substr(0, 20));
  } catch (CException* e) {
    // MFC throws its exceptions as pointers, and the handler that ends one has to release it with
    // Delete.
    e->Delete();
    failed = true;
  }
  EXPECT_TRUE(failed);
}

TEST(AutoToolTest, BarsOfANewDayAppendedToTheSeriesRecalculateItsTools) {
  auto bars = Zigzag();
  BarStock stock;
  stock.Share(bars.get());
  auto* trend = static_cast<CAutoTrendLine*>(stock.NewToolObject(TOOL_KIND_AUTO_TREND, nullptr, 49));
  stock.AddObject(trend);
  // The settings say 2 while the first calculation below is run with 1, so the lists change
  // visibly once the append recalculates from the settings.
  trend->Setting().windowLength = 2;
  ASSERT_EQ(trend->Calculate(1), 1);
  ASSERT_EQ(trend->GetPeaks().size(), 4u);

  const auto days = seriestests::Days(12);
  // The zigzag fills days 0 to 9, so days 10 and 11 follow its last bar directly.
  auto more = seriestests::MakeBars({days[10], days[11]}, {{9, 9, 5, 6}, {7, 12, 4, 11}});
  ASSERT_EQ(stock.AppendStockData(more.get(), 0), 1);
  std::vector<AUTO_POINT> peaks, troughs;
  // The stock appends to the shared array, so bars already contains the new days and can serve for
  // an independent calculation.
  FindAutoPoints(*bars, 2, &peaks, &troughs);
  EXPECT_EQ(bars->GetSize(), 12);
  // With window 2, bar 5 is no longer a peak: its high of 14 beats the direct neighbours but not
  // the 15 of bar 3. If both windows gave the same number of peaks, the comparison below could not
  // tell them apart.
  ASSERT_NE(peaks.size(), 4u) << "window 2 finds other points than window 1";
  EXPECT_EQ(Of(trend->GetPeaks()).bars, Of(peaks).bars) << "recalculated with its own window over the new bars";
  EXPECT_EQ(Of(trend->GetTroughs()).bars, Of(troughs).bars);
}

}  // namespace
}  // namespace automatictoolstests
