// Price-only charts built from closes: point and figure, swing and Kagi records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "stratlab/series/pricechart.h"
#include "series_fixture.h"

namespace pricechart_test {

using seriestests::CountingStock;

// A refused build and a failed cast both leave the records empty. Just the refused one sets an
// error code, so a test for refusal has to compare the code.
struct Built {
  std::vector<PRICE_RECORD> records;
  UINT error = 0;
};

// Builds the chart of the kind from one bar a day with the closes (open, high and low at
// the close) and the box.
Built Build(int nChartKind, const std::vector<double>& closes, double dBox) {
  // The chart is created without a canvas, so these tests need no pane. The stock and the bars are
  // locals that outlive the chart, which is deleted by hand before the function returns.
  CountingStock stock(nullptr);
  CHART_PROPERTY& record = stock.Record();
  // The kind has to be in the record before NewPriceChart runs, since nothing else tells the stock
  // which class to create. The tables below use 1 for three-line break, 2 point and figure, 3
  // swing, 4 Kagi, 5 Renko and 6 turn line.
  record.request.chartkind = nChartKind;
  // The same field carries a box, a minimum reversal or, for kind 6, a percentage. The three-line
  // break tables pass 0 and still build.
  record.display.line.value = dBox;
  record.code.priceDecimals = 2;
  std::vector<seriestests::BarShape> shapes;
  for (double c : closes) shapes.push_back({c, c, c, c});
  auto bars = seriestests::MakeBars(seriestests::Days(static_cast<int>(closes.size())), shapes);
  CBasicChart* chart = stock.NewPriceChart();
  auto* priced = dynamic_cast<CPriceChart*>(chart);
  Built out;
  if (!priced) {
    delete chart;
    return out;
  }
  try {
    priced->SetData(bars.get());
    // GetRecord returns a pointer into the chart, so the records are copied out before the chart
    // is deleted.
    for (int i = 0; i < priced->GetRecordCount(); ++i) out.records.push_back(*priced->GetRecord(i));
  } catch (CTivException* e) {
    // The build reports a refusal by throwing a heap-allocated exception. The handler owns it, so
    // the code is read first and Delete comes after.
    out.error = e->m_nErrorCode;
    e->Delete();
  }
  delete chart;
  return out;
}

// Writes each record as low-high, direction, boxes and merged count, so 10-15 U b5 m2 is a rising
// record over five boxes. Stamps are left out, and tests that care about them compare them
// separately. %g keeps six significant digits, enough for these two-decimal prices.
std::string Describe(const std::vector<PRICE_RECORD>& records) {
  std::string text;
  char line[96];
  for (const PRICE_RECORD& r : records) {
    std::snprintf(line, sizeof line, "%s%g-%g %c b%d m%d", text.empty() ? "" : ", ", r.low, r.high, r.direction,
                  r.boxes, r.merged);
    text += line;
  }
  return text;
}

TEST(PriceChart, PointAndFigureColumnsSnapToBoxes) {
  struct {
    std::vector<double> closes;
    const char* records;
  } cases[] = {
      // 13 turns the trend up without being stepped; 9 neither extends nor reverses.
      {{10, 12, 13, 11, 9}, "10-11 U b1 m2"},
      {{10, 13, 15, 11, 12, 16}, "10-15 U b5 m2, 10-14 D b4 m1, 11-16 U b5 m1"},
  };
  for (const auto& c : cases) {
    // In the second case 13 is three boxes over 10 and starts the column, and 15 extends it, hence
    // m2. The close of 11 turns it: the falling column starts one box under 15, at 14, and reaches
    // 10, one box under the close. Then 12 changes nothing, and 16 opens a column from 11.
    const Built built = Build(2, c.closes, 1);
    EXPECT_EQ(built.error, 0u);
    EXPECT_EQ(Describe(built.records), c.records);
  }
}

TEST(PriceChart, SwingAndKagiLinesFollowTheReversal) {
  // A move equal to the reversal is enough: 13 to 11 is exactly 2 and turns the line. The next
  // line begins at the old extreme, so 13 is the high of both records. The close of 11 does not
  // count from 10, being a move of just 1.
  EXPECT_EQ(Describe(Build(3, {10, 11, 12, 13, 11, 10, 14}, 2).records), "10-13 U b0 m2, 10-13 D b0 m2, 10-14 U b0 m1");
  // Here each close from 13 on reverses by at least 2, so each opens its own record with m1. The
  // smallest of these turns is 12 to 10.
  EXPECT_EQ(Describe(Build(4, {10, 12, 13, 9, 12, 10, 14}, 2).records),
            "10-13 U b0 m2, 9-13 D b0 m1, 9-12 U b0 m1, 10-12 D b0 m1, 10-14 U b0 m1");
}

TEST(PriceChart, SettingsThatGiveNoColumnAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    int kind;
    std::vector<double> closes;
    double box;
  } cases[] = {
      {2, {10, 11, 12, 12.5}, 1},  // never three boxes away from 10
      {2, {10, 20, 30}, 0},
      {2, {10, 20, 30}, -1},
      {2, {10, 20, 30}, nan},
      {3, {10, 20, 30}, std::numeric_limits<double>::infinity()},
      {4, {10}, 1},
  };
  // A refusal must surface as this code and not as an empty chart with error 0. The NaN box
  // matters because it fails every ordered comparison, so a plain test for box <= 0 would let it
  // through.
  for (const auto& c : cases) EXPECT_EQ(Build(c.kind, c.closes, c.box).error, TIVMSG_NO_DERIVED_BARS) << c.box;
}

TEST(PriceChart, RangeOfRecords) {
  CountingStock stock(nullptr);
  CHART_PROPERTY& record = stock.Record();
  record.request.chartkind = 3;
  record.display.line.value = 2;
  CSwingChart chart(nullptr, &stock);
  double low = 0, high = 0;
  // With no data set yet, the range falls back to -100 to 100, so a caller always gets a span that
  // is not zero.
  chart.GetRecordRange(&low, &high);
  EXPECT_EQ(low, -100);
  EXPECT_EQ(high, 100);
  auto bars = seriestests::MakeBars(seriestests::Days(4), {{10, 10, 10, 10}, {13, 13, 13, 13}, {15, 15, 15, 15},
                                                          {12, 12, 12, 12}});
  chart.SetData(bars.get());
  // The closes 10, 13, 15, 12 with a reversal of 2 give a rise 10-15 and a fall 12-15.
  ASSERT_EQ(chart.GetRecordCount(), 2);
  chart.GetRecordRange(&low, &high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 15);
  const LONGLONG second = chart.GetRecord(1)->stamp;
  // Both ends of the stamp range are inclusive: passing the second record's stamp twice selects
  // that record alone, and the low moves from 10 to 12.
  chart.GetRecordRange(&low, &high, second, second);
  EXPECT_EQ(low, 12);
  EXPECT_EQ(high, 15);
  double price = 0;
  EXPECT_EQ(chart.GetMarkPrice(0, 0, &price), 1);
  EXPECT_EQ(price, 10) << "a rising record's mark is its low";
  EXPECT_EQ(chart.GetMarkPrice(1, 0, &price), 1);
  EXPECT_EQ(price, 15) << "a falling record's mark is its high";
  // Index 2 is one past the last record, and the return value is the sole sign that no price was
  // given.
  EXPECT_EQ(chart.GetMarkPrice(2, 0, &price), 0);
  EXPECT_EQ(chart.GetData()->GetSize(), 2) << "the chart's bars are the derived bars";
}

TEST(PriceChart, ThreeLineBreakTurnsBeyondTheFarEndOfThreeLines) {
  struct {
    std::vector<double> closes;
    const char* records;
  } cases[] = {
      {{10, 11, 12, 13, 9.5}, "10-11 U b0 m1, 11-12 U b0 m1, 12-13 U b0 m1, 9.5-12 D b0 m1"},
      {{10, 10, 11}, "10-11 U b0 m1"},  // the equal close adds nothing
      // 10.5 is not below 10; 12.5 does not turn, the far end being 13.
      {{10, 11, 12, 13, 10.5, 9.9, 12.5, 9}, "10-11 U b0 m1, 11-12 U b0 m1, 12-13 U b0 m1, 9.9-12 D b0 m1, 9-9.9 D b0 m1"},
  };
  for (const auto& c : cases) {
    // The box is 0 because this kind turns on the lines themselves. In the first case 9.5 is below
    // 10, the low of the last three lines, so a falling line starts at 12, the low of the latest
    // rising line.
    const Built built = Build(1, c.closes, 0);
    EXPECT_EQ(built.error, 0u);
    EXPECT_EQ(Describe(built.records), c.records);
  }
  // Three-line break refuses with its own message code, both when all closes are equal and when
  // there is a single bar.
  EXPECT_EQ(Build(1, {10, 10, 10}, 0).error, TIVMSG_NO_BREAK_LINE);
  EXPECT_EQ(Build(1, {10}, 0).error, TIVMSG_NO_BREAK_LINE);
}

TEST(PriceChart, TurnLineFillersGiveEachPercentStepAPosition) {
  const Built built = Build(6, {100, 103, 106, 110, 112, 106, 98}, 5);
  ASSERT_EQ(built.error, 0u);
  // Fillers carry b-1 and the closing record of a line b0, while m numbers the positions within
  // the line. From 100 to 112 is 12 percent, which holds two whole steps of 5, so two fillers come
  // before the turning point. The fall from 112 to 98 is 12.5 percent and again gives two.
  EXPECT_EQ(Describe(built.records),
            "100-100 U b0 m1, 106-112 U b-1 m0, 106-112 U b-1 m1, 106-112 U b0 m2, 98-106 D b-1 m0, 98-106 D b-1 m1, "
            "98-106 D b0 m2");
  ASSERT_EQ(built.records.size(), 7u);
  // Records 1 to 3 belong to one line, and their stamps rise by 1 each, which keeps them distinct
  // and in order.
  EXPECT_EQ(built.records[3].stamp, built.records[1].stamp + 2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double percent : {0.0, -5.0, nan}) EXPECT_EQ(Build(6, {100, 120, 90}, percent).error, TIVMSG_NO_DERIVED_BARS);
}

TEST(PriceChart, RenkoBricksOfOneBarTakeSuccessiveStamps) {
  const Built built = Build(5, {100, 100.5, 101, 103.5, 102.4, 101.9, 105}, 1);
  ASSERT_EQ(built.error, 0u);
  // Here m is a brick's place among those laid by the same bar, from 0. The close of 103.5 lays
  // 101-102 as m0 and 102-103 as m1; its remaining half box lays nothing. Then 102.4 and 101.9 lay
  // nothing, as a falling brick under 102 would need a close of 101.
  EXPECT_EQ(Describe(built.records),
            "100-100 U b0 m1, 100-101 U b0 m0, 101-102 U b0 m0, 102-103 U b0 m1, 103-104 U b0 m0, 104-105 U b0 m1");
  ASSERT_EQ(built.records.size(), 6u);
  EXPECT_EQ(built.records[3].stamp, built.records[2].stamp + 1);
  EXPECT_EQ(built.records[5].stamp, built.records[4].stamp + 1);
  // After bricks up to 105, the next close decides.
  struct {
    double close;
    const char* added;
  } next[] = {{105.9, ""}, {106, ", 105-106 U b0 m0"}, {103.5, ""}, {102.5, ", 103-104 D b0 m0"}};
  const std::string before = Describe(built.records);
  for (const auto& c : next) {
    // Each close is tried on a fresh build, so the cases do not affect one another. The last brick
    // is 104-105, so a falling one must lie under 104: 103.5 does not fill 103-104, while 102.5
    // fills it but not the one below.
    const Built more = Build(5, {100, 100.5, 101, 103.5, 102.4, 101.9, 105, c.close}, 1);
    EXPECT_EQ(Describe(more.records), before + c.added) << c.close;
  }
}

TEST(PriceChart, ABarOfSeveralBricksIsTakenBackWhole) {
  CountingStock stock(nullptr);
  CHART_PROPERTY& record = stock.Record();
  record.request.chartkind = 5;
  record.display.line.value = 1;
  CRenkoChart chart(nullptr, &stock);
  auto bars = seriestests::MakeBars(seriestests::Days(3), {{100, 100, 100, 100}, {101, 101, 101, 101},
                                                          {104.5, 104.5, 104.5, 104.5}});
  chart.SetData(bars.get());
  // Copies the records as a pointer range, which relies on them lying next to each other in memory
  // and on there being at least one.
  auto describe = [&] { return Describe({chart.GetRecord(0), chart.GetRecord(0) + chart.GetRecordCount()}); };
  const std::string three = "100-100 U b0 m1, 100-101 U b0 m0, 101-102 U b0 m0, 102-103 U b0 m1, 103-104 U b0 m2";
  EXPECT_EQ(describe(), three);
  EXPECT_EQ(chart.GetRecord(4)->stamp, chart.GetRecord(2)->stamp + 2);
  // The same bar again: its three bricks come off and are laid again.
  EXPECT_EQ(chart.BuildLevels(bars.get(), 0), 1);
  EXPECT_EQ(describe(), three);
  EXPECT_EQ(chart.GetData()->GetSize(), 5);
  // Now it closes inside the first brick: only that one stays.
  (*bars)[2].close = 101.5;
  // Just the close was edited; the bar's high is still 104.5. That no brick from it survives shows
  // the build reads closes alone. A close of 101.5 does not reach 102, the top of the next brick.
  EXPECT_EQ(chart.BuildLevels(bars.get(), 0), 1);
  EXPECT_EQ(describe(), "100-100 U b0 m1, 100-101 U b0 m0");
}

// The same closes fed bar by bar (or in blocks) through the update as after a full build.
TEST(PriceChart, UpdatesFollowTheFullBuild) {
  // The seed is fixed for repeatable runs, but the distribution's output may vary between standard
  // libraries. That does no harm, since both sides of each comparison use the same walk.
  std::mt19937 random(7);
  std::normal_distribution<double> move(0, 1.2);
  std::vector<double> walk{100};
  for (int i = 1; i < 1000; ++i) walk.push_back(std::round((walk.back() + move(random)) * 100) / 100);
  for (int kind : {1, 2, 3, 4, 5, 6}) {
    // Starting with two bars covers charts that cannot be built at first and must come into being
    // during the updates. Blocks of 7 cover several bars arriving in one call.
    for (const auto [block, start] : {std::pair{1, 50}, std::pair{7, 50}, std::pair{1, 2}}) {
      const Built full = Build(kind, walk, 1);
      ASSERT_EQ(full.error, 0u);
      CountingStock stock(nullptr);
      CHART_PROPERTY& record = stock.Record();
      record.request.chartkind = kind;
      record.display.line.value = 1;
      record.code.priceDecimals = 2;
      std::unique_ptr<CBasicChart> chart(stock.NewPriceChart());
      auto* priced = dynamic_cast<CPriceChart*>(chart.get());
      ASSERT_NE(priced, nullptr);
      std::vector<seriestests::BarShape> shapes;
      for (double c : walk) shapes.push_back({c, c, c, c});
      const std::vector<LONGLONG> days = seriestests::Days(static_cast<int>(walk.size()));
      auto bars = seriestests::MakeBars(std::vector<LONGLONG>(days.begin(), days.begin() + start),
                                        std::vector<seriestests::BarShape>(shapes.begin(), shapes.begin() + start));
      priced->FollowBars(bars.get(), 0);  // a full build once the bars give one
      for (int i = start; i < static_cast<int>(walk.size()); i += block) {
        // The last block may be shorter: after 50 bars, 950 remain, which is 135 blocks of 7 and
        // one of 5.
        const int n = std::min(block, static_cast<int>(walk.size()) - i);
        // The bars are appended first, and FollowBars is then told how many at the end are new. A
        // wrong count would make it skip bars or step them twice.
        for (int k = 0; k < n; ++k) bars->Add(seriestests::MakeBar(days[i + k], shapes[i + k]));
        priced->FollowBars(bars.get(), n);
      }
      std::vector<PRICE_RECORD> updated;
      for (int i = 0; i < priced->GetRecordCount(); ++i) updated.push_back(*priced->GetRecord(i));
      EXPECT_EQ(Describe(updated), Describe(full.records)) << "kind " << kind << ", blocks of " << block << " from " << start;
      std::vector<LONGLONG> stamps, fullStamps;
      for (const PRICE_RECORD& r : updated) stamps.push_back(r.stamp);
      for (const PRICE_RECORD& r : full.records) fullStamps.push_back(r.stamp);
      // Equal text does not prove equal stamps, and a drift there would misplace records on the
      // time axis, so they are compared on their own.
      EXPECT_EQ(stamps, fullStamps) << "kind " << kind << ", blocks of " << block << " from " << start;
      EXPECT_EQ(priced->GetData()->GetSize(), priced->GetRecordCount());
    }
  }
}

// The stamps of the records and of their derived bars, as one text.
std::string DescribeStamps(const CPriceChart& chart) {
  std::string text;
  for (int i = 0; i < chart.GetRecordCount(); ++i) {
    text += std::to_string(chart.GetRecord(i)->stamp % 1000000000000LL) + "/";
    const CDataObjectArray* bars = chart.GetData();
    text += i < bars->GetSize() ? std::to_string(CBasicChart::KeyStamp(bars->GetAt(i)) % 1000000000000LL) : "-";
    text += " ";
  }
  return text;
}

// The construction tables again, the bars arriving one at a time: the chart is built as
// soon as the bars give one, then follows each new bar.
TEST(PriceChart, TablesHoldWhenTheBarsArriveOneByOne) {
  struct {
    int kind;
    std::vector<double> closes;
    double box;
  } cases[] = {
      {2, {10, 12, 13, 11, 9}, 1},
      {2, {10, 13, 15, 11, 12, 16}, 1},
      {3, {10, 11, 12, 13, 11, 10, 14}, 2},
      {4, {10, 12, 13, 9, 12, 10, 14}, 2},
      {1, {10, 11, 12, 13, 9.5}, 0},
      {1, {10, 10, 11}, 0},
      {1, {10, 11, 12, 13, 10.5, 9.9, 12.5, 9}, 0},
      {5, {100, 100.5, 101, 103.5, 102.4, 101.9, 105}, 1},
      {5, {100, 100.5, 101, 103.5, 102.4, 101.9, 105, 106}, 1},
      {5, {100, 100.5, 101, 103.5, 102.4, 101.9, 105, 102.5}, 1},
      {5, {100, 101, 104.5}, 1},
      {6, {100, 103, 106, 110, 112, 106, 98}, 5},
  };
  for (const auto& c : cases) {
    CountingStock stock(nullptr);
    CHART_PROPERTY& record = stock.Record();
    record.request.chartkind = c.kind;
    record.display.line.value = c.box;
    record.code.priceDecimals = 2;
    std::vector<seriestests::BarShape> shapes;
    for (double v : c.closes) shapes.push_back({v, v, v, v});
    const std::vector<LONGLONG> days = seriestests::Days(static_cast<int>(c.closes.size()));
    auto all = seriestests::MakeBars(days, shapes);
    std::unique_ptr<CBasicChart> whole(stock.NewPriceChart());
    auto* full = dynamic_cast<CPriceChart*>(whole.get());
    ASSERT_NE(full, nullptr);
    full->SetData(all.get());
    std::unique_ptr<CBasicChart> chart(stock.NewPriceChart());
    auto* step = dynamic_cast<CPriceChart*>(chart.get());
    // Starts empty, so the early calls see too few bars for a chart. FollowBars has to take that
    // quietly, where SetData would throw.
    CDataObjectArray bars;
    for (size_t i = 0; i < c.closes.size(); ++i) {
      bars.Add(seriestests::MakeBar(days[i], shapes[i]));
      step->FollowBars(&bars, 1);
    }
    auto records = [](const CPriceChart* p) {
      return std::vector<PRICE_RECORD>(p->GetRecord(0), p->GetRecord(0) + p->GetRecordCount());
    };
    EXPECT_EQ(Describe(records(step)), Describe(records(full))) << "kind " << c.kind;
    EXPECT_EQ(DescribeStamps(*step), DescribeStamps(*full)) << "kind " << c.kind;
  }
}

// A changed last bar (new count 0) is taken back and stepped again.
TEST(PriceChart, AChangedLastBarIsSteppedAgain) {
  const std::vector<double> closes{10, 13, 15, 11, 12};
  CountingStock stock(nullptr);
  CHART_PROPERTY& record = stock.Record();
  record.request.chartkind = 2;
  record.display.line.value = 1;
  record.code.priceDecimals = 2;
  CPFChart chart(nullptr, &stock);
  std::vector<seriestests::BarShape> shapes;
  for (double c : closes) shapes.push_back({c, c, c, c});
  auto bars = seriestests::MakeBars(seriestests::Days(5), shapes);
  chart.SetData(bars.get());
  ASSERT_EQ(Describe({chart.GetRecord(0), chart.GetRecord(0) + chart.GetRecordCount()}), "10-15 U b5 m2, 10-14 D b4 m1");
  // 12 did nothing; nor does 13: the update changes nothing.
  (*bars)[4].close = 13;
  // The return is 0 because 13 is just two boxes over 11, the last close that moved the column,
  // and three are needed to turn it.
  EXPECT_EQ(chart.BuildLevels(bars.get(), 0), 0);
  // 10 extends the falling column by a box; 12.5 takes that back.
  (*bars)[4].close = 10;
  EXPECT_EQ(chart.BuildLevels(bars.get(), 0), 1);
  EXPECT_EQ(Describe({chart.GetRecord(0), chart.GetRecord(0) + chart.GetRecordCount()}), "10-15 U b5 m2, 9-14 D b5 m2");
  (*bars)[4].close = 12.5;
  EXPECT_EQ(chart.BuildLevels(bars.get(), 0), 1);
  EXPECT_EQ(Describe({chart.GetRecord(0), chart.GetRecord(0) + chart.GetRecordCount()}), "10-15 U b5 m2, 10-14 D b4 m1");
  // The derived bars must be taken back along with the records, or they would no longer match by
  // index.
  EXPECT_EQ(chart.GetData()->GetSize(), 2);
}

TEST(PriceChart, BoxCaptionsTipsAndTheAutomaticBox) {
  // The spans are 5.37, 0.5 and 4000, and the expected steps are 1, 2 or 5 times a power of ten.
  EXPECT_DOUBLE_EQ(CalcNiceStep(2, 105.37, 100.00), 0.1);
  EXPECT_DOUBLE_EQ(CalcNiceStep(2, 100.5, 100.00), 0.02);
  EXPECT_DOUBLE_EQ(CalcNiceStep(0, 5000, 1000), 50);
  CountingStock stock(nullptr);
  CHART_PROPERTY& record = stock.Record();
  record.request.chartkind = 2;
  record.display.line.value = 1;
  record.code.priceDecimals = 2;
  CPFChart pf(nullptr, &stock);
  CString text;
  // The caption needs just the settings, so it works before any data is set.
  ASSERT_EQ(pf.GetBoxCaption(&text), 1);
  EXPECT_EQ(text, "3格转换(1.00)");
  CKagiChart kagi(nullptr, &stock);
  // The record still says kind 2, yet the caption is the Kagi one: the wording follows the chart's
  // class, not the stored kind.
  ASSERT_EQ(kagi.GetBoxCaption(&text), 1);
  EXPECT_EQ(text, "最小反转幅(1.00)");
  const std::vector<double> closes{10, 13, 15, 11, 12, 16};
  std::vector<seriestests::BarShape> shapes;
  for (double c : closes) shapes.push_back({c, c, c, c});
  auto bars = seriestests::MakeBars(seriestests::Days(6), shapes);
  pf.SetData(bars.get());
  ASSERT_EQ(pf.GetRecordCount(), 3);
  CString tip;
  pf.AppendDataTip(0, pf.GetRecord(0)->stamp, &tip);
  // Record 0 is 10-15 U b5 m2. The box count is shown with a sign for the direction, +5 here and
  // -4 for the falling record 1.
  EXPECT_NE(tip.Find("参考\n2\n上/下\n+5\n"), -1) << tip.GetString();
  // AppendDataTip adds to the string, so it is emptied to make the next searches see record 1
  // alone.
  tip.Empty();
  pf.AppendDataTip(1, pf.GetRecord(1)->stamp, &tip);
  EXPECT_NE(tip.Find("上/下\n-4\n"), -1) << tip.GetString();
  // The tip shows 11.00, the close that made the column, and not the column's low of 10.
  EXPECT_NE(tip.Find("收盘价\n11.00\n"), -1) << tip.GetString();
}

}  // namespace pricechart_test
