// The price series: its index table against the shared x positions, the value range of
// the visible bars and its reuse while scrolling, bar and previous-close lookups, period
// texts and data tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "series_fixture.h"

namespace basicchart_test {

using seriestests::BarShape;
using seriestests::CountingStock;
using seriestests::Days;
using seriestests::MakeBars;

// Feeds hand-made bars to a price series and checks what it derives from them: the index table
// onto the shared x positions, the value range, the lookups by stamp and the texts. Install joins
// a stock, its bars and the list of stamps and returns the chart under test. It gets a plain
// pointer to the bars, so the local that holds them has to stay in scope while the chart is used.
// Period and style are written to the stock's record before the call that depends on them.
class BasicChartTest : public seriestests::SeriesTest {};

// All four prices of a bar equal v, so the highest and lowest value coincide and the range has no
// height of its own.
std::vector<BarShape> Flat(int n, double v) { return std::vector<BarShape>(static_cast<size_t>(n), BarShape{v, v, v, v}); }

TEST_F(BasicChartTest, AReferenceSeriesWithGapsRepeatsItsLastBarAndCountsOnPastItsEnd) {
  const std::vector<LONGLONG> days = Days(8);
  auto mainBars = MakeBars(days, Flat(8, 10));
  Install(stock_, mainBars.get(), days);

  // The reference series trades on days 2, 3, 5 and 6 only.
  CountingStock ref(&canvas_);
  // The copied record gives the reference series the same period settings as the main one; the
  // number set next is what makes it a reference.
  ref.Record() = stock_.Record();
  ref.SetReferenceNo(1);
  const std::vector<LONGLONG> refDays = {days[1], days[2], days[4], days[5]};
  auto refBars = MakeBars(refDays, {{1, 2, 1, 1.5}, {2, 3, 2, 2.5}, {3, 4, 3, 3.5}, {4, 5, 4, 4.5}});
  CBasicChart* chart = Install(ref, refBars.get(), refDays);

  // Eight days and five future positions.
  ASSERT_EQ(chart->GetIndexTableLength(), 13);
  // Positions 1, 2, 4 and 5 hold bars 0 to 3. Position 0 lies before the first bar and still gives
  // 0, and the gap at 3 repeats bar 1. From position 6 on the index counts 4 to 10 although there
  // are four bars, so an index from this table must be checked against the bar count before use.
  const std::vector<int> expected = {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(std::vector<int>(chart->GetIndexTable(), chart->GetIndexTable() + 13), expected);
  EXPECT_EQ(chart->GetFirstMatchedPosition(), 1);
  EXPECT_EQ(chart->GetLastMatchedPosition(), 5);

  double previous = 0;
  // The position picks the bar and the stamp must then agree with it: position 4 maps to bar 2,
  // whose stamp is days[4], and the previous close is that of bar 1.
  EXPECT_EQ(chart->FindBar(days[4], 4, &previous), &(*refBars)[2]);
  EXPECT_EQ(previous, 2.5) << "the close of the bar before";
  EXPECT_EQ(chart->FindBar(days[1], 1, &previous), &(*refBars)[0]);
  EXPECT_EQ(previous, kChartNoValue) << "the first bar has none";
  EXPECT_EQ(chart->FindBar(days[3], 3), nullptr) << "a gap carries the last bar, not its stamp";
  EXPECT_EQ(chart->FindBar(days[6], 6), nullptr) << "past the end";
  EXPECT_EQ(chart->FindBar(days[0], -1), nullptr);
  // Field 3 is the close, 3.5 for bar 2. A field number outside the known ones gives the no-value
  // mark.
  EXPECT_EQ(chart->GetPrice(4, days[4], 3), 3.5);
  EXPECT_EQ(chart->GetPrice(4, days[4], 7), kChartNoValue);

  // The position is replaced in place by its table entry, and one outside 0 to 12 is first brought
  // to the nearer end: -3 gives entry 0, and 99 gives the entry at 12, which is 10.
  int index = -3;
  EXPECT_EQ(chart->MapBarIndex(&index), 1);
  EXPECT_EQ(index, 0);
  index = 99;
  chart->MapBarIndex(&index);
  EXPECT_EQ(index, 10);

  // The range covers every bar the build examined.
  double low = 0, high = 0;
  chart->GetDataRange(&low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 5);
  ref.SetPriceChart(nullptr);
}

TEST_F(BasicChartTest, TheRangeOfTheVisibleBars) {
  const double empty = kChartNoValue;
  // A range without height is widened by 1 on both sides, so 5 becomes 4 to 6. Style 4 with point
  // kind 5 draws from the zero line, so 0 joins the range, and bars all at 0 are flat again and
  // give -1 to 1. The last row shows that a bar without an open is skipped, whatever its high and
  // low say.
  struct {
    const char* name;
    std::vector<BarShape> bars;
    int style, pointKind;
    double low, high;
  } cases[] = {
      {"all at 0", Flat(6, 0), 0, 0, -1, 1},
      {"all at 5", Flat(6, 5), 0, 0, 4, 6},
      {"close points from zero", Flat(6, 5), 4, 5, 0, 5},
      {"negative close points from zero", Flat(6, -5), 4, 5, -5, 0},
      {"zero close points", Flat(6, 0), 4, 5, -1, 1},
      {"an empty bar takes no part", {{5, 7, 3, 5}, {empty, 1e9, -1e9, 0}, {5, 6, 4, 5}}, 0, 0, 3, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stock_.Record().display.bong.bongkind = c.style;
    stock_.Record().display.bong.ClosePoint_Kind = c.pointKind;
    const std::vector<LONGLONG> days = Days(static_cast<int>(c.bars.size()));
    auto bars = MakeBars(days, c.bars);
    CBasicChart* chart = Install(stock_, bars.get(), days);
    chart->SetScaleMode(1);
    chart->CalcRange();
    double low = 0, high = 0;
    chart->GetScaleRange(&low, &high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    // Scale mode 2 then keeps the range just drawn.
    chart->GetViewRange(&low, &high);
    EXPECT_EQ(double{stock_.Record().yaxis.yaxis_minvalue}, low);
    EXPECT_EQ(double{stock_.Record().yaxis.yaxis_maxvalue}, high);
    // The stock outlives this round but the bars do not, so the chart is taken off before they are
    // released.
    stock_.SetPriceChart(nullptr);
  }
}

TEST_F(BasicChartTest, ScrollingKeepsTheRangeWhileItsExtremesStayInView) {
  // 60 bars rising to a peak at bar 40 with its trough at bar 42; 30 positions in view.
  std::vector<BarShape> shapes;
  // These highs reach at most 18 and the lows at least 9, so the 50 of bar 40 and the 1 of bar 42
  // are the only extremes.
  for (int i = 0; i < 60; ++i) shapes.push_back({10.0 + i % 7, 12.0 + i % 7, 9.0 + i % 7, 11.0 + i % 7});
  shapes[40] = {20, 50, 19, 21};
  shapes[42] = {8, 9, 1, 8};
  const std::vector<LONGLONG> days = Days(60);
  auto bars = MakeBars(days, shapes);
  CBasicChart* chart = Install(stock_, bars.get(), days, 4 + 8 * 30, 8);
  chart->SetScaleMode(1);
  int first = 0, last = 0;
  X()->GetViewIndexRange(first, last);
  // Sixty bars and five future positions make 65, so the view starts at the right end, on 35 to
  // 64.
  ASSERT_EQ(last, 64);
  X()->ScrollBy(-10);  // bars 25 .. 54 in view
  X()->RecalcPositions();
  chart->CalcRange();
  EXPECT_EQ(stock_.scans, 1);
  EXPECT_EQ(stock_.GetMaxBarIndex(), 40);
  EXPECT_EQ(stock_.GetMinBarIndex(), 42);
  // A set flag forces a new scan, which would hide the reuse tested next.
  X()->SetSpacingChanged(0);

  double low = 0, high = 0;
  // Three steps take the view from 25 .. 54 to 22 .. 51, which still holds bars 40 and 42.
  for (int step = 0; step < 3; ++step) {
    X()->ScrollBy(-1);
    X()->RecalcPositions();
    chart->CalcRange();
  }
  EXPECT_EQ(stock_.scans, 1) << "one bar scrolled in at a time, the extremes still in view";
  chart->GetScaleRange(&low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 50);

  // A changed spacing scans again; so does an extreme that left the view.
  X()->SetSpacingChanged(1);
  chart->CalcRange();
  EXPECT_EQ(stock_.scans, 2);
  X()->SetSpacingChanged(0);
  // The view stood at 22, so going back 30 stops at 0 and leaves both extremes outside.
  X()->ScrollBy(-30);  // bars 0 .. 29
  X()->RecalcPositions();
  chart->CalcRange();
  EXPECT_EQ(stock_.scans, 3);
  chart->GetScaleRange(&low, &high);
  EXPECT_EQ(high, 18);
  EXPECT_EQ(low, 9);
}

TEST_F(BasicChartTest, LookupsByStampAndPreviousCloses) {
  // Without data, or with an empty array, the lookup answers 0, so a result of 0 alone does not
  // prove that a bar exists.
  CBasicChart empty(&canvas_, &stock_);
  EXPECT_EQ(empty.FindIndexOfDateTime(20240101 * seriestests::kDay), 0);
  CDataObjectArray none;
  empty.SetData(&none);
  EXPECT_EQ(empty.FindIndexOfDateTime(20240101 * seriestests::kDay), 0);

  // Two bars a day over three days: the closes of the first two days are listed.
  std::vector<LONGLONG> stamps;
  for (LONGLONG day : Days(3)) {
    stamps.push_back(day + 930000000LL);
    stamps.push_back(day + 1500000000LL);
  }
  stock_.Record().request.bongjugi_kind = 1;
  stock_.Record().request.bongjugi = 300;
  auto bars = MakeBars(stamps, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {6, 6, 6, 6}});
  CBasicChart* chart = Install(stock_, bars.get(), stamps);
  EXPECT_EQ(chart->FindIndexOfDateTime(stamps[3]), 3);
  ASSERT_EQ(chart->GetDayCloseCount(), 2);
  EXPECT_EQ(chart->GetDayCloseAt(0)->day, 20240101);
  EXPECT_EQ(chart->GetDayCloseAt(1)->close, 4);
  // The search returns the last listed day before the one asked for: 20240103 finds 20240102 with
  // its close of 4.
  EXPECT_EQ(chart->FindDayClose(20240101), nullptr) << "the first day has no previous close";
  EXPECT_EQ(chart->FindDayClose(20240102), chart->GetDayCloseAt(0));
  EXPECT_EQ(chart->FindDayClose(20240103), chart->GetDayCloseAt(1)) << "the last day is not listed itself";
  EXPECT_EQ(chart->FindDayClose(0), nullptr);
  // A close given from outside goes in front, scaled by its decimals.
  chart->InsertDayClose(20231229, 1234, 2);
  // A price of 0 is not taken in, so the count below is three and 20231229 stays in front.
  chart->InsertDayClose(20231228, 0, 2);
  ASSERT_EQ(chart->GetDayCloseCount(), 3);
  EXPECT_EQ(chart->GetDayCloseAt(0)->close, 12.34);
  EXPECT_EQ(chart->FindDayClose(20240101), chart->GetDayCloseAt(0));
}

TEST_F(BasicChartTest, PeriodTextsAndCaption) {
  CountingStock ref(&canvas_);
  CBasicChart chart(&canvas_, &ref);
  // Kind 1 holds its period in seconds and shows minutes, 300 / 60 = 5. A kind without a unit,
  // such as 7, shows the bare number, and a period of -1 gives an empty text.
  struct {
    int kind, period, reference, showRef;
    const char* text;
  } cases[] = {
      {1, 300, 0, 0, "(5分)"},       {4, 1, 0, 0, "(日均)"},  {0, 30, 0, 0, "(30Tick)"},
      {3, 1, 0, 0, "(周均)"},        {5, 15, 0, 0, "(15秒)"}, {7, 2, 0, 0, "(2)"},
      {0, -1, 0, 0, ""},             {1, 300, 1, 1, "(5分Data2 )"},
      {1, 300, 1, 0, "(5分)"},       {1, 300, 0, 1, "(5分)"},
  };
  for (const auto& c : cases) {
    CHART_PROPERTY property{};
    property.request.bongjugi_kind = c.kind;
    property.request.bongjugi = c.period;
    // The property carries the period only; the reference number comes from the stock and the flag
    // from the canvas. Both must be set for the suffix, and reference 1 reads as Data2.
    ref.SetReferenceNo(c.reference);
    canvas_.GetCanvasProperty()->etc.ShowRefText = c.showRef;
    EXPECT_EQ(std::string(chart.GetPeriodText(&property)), c.text) << c.kind << " " << c.period;
  }
  ref.Record().code.marketTime.marketKind = '0';
  std::strcpy(ref.Record().code.name, "cu2709");
  ref.Record().request.bongjugi_kind = 1;
  ref.Record().request.bongjugi = 300;
  EXPECT_EQ(std::string(chart.GetCaption()), "cu2709 - 5分");
  ref.Record().request.bongjugi_kind = 12;
  EXPECT_EQ(std::string(chart.GetCaption()), "cu2709 - ");
}

TEST_F(BasicChartTest, DataTipsShowThePercentageAgainstTheBase) {
  const std::vector<LONGLONG> days = Days(3);
  auto bars = MakeBars(days, {{99, 101, 98, 100}, {101, 103, 100, 102}, {102, 102, 102, 102}});
  (*bars)[1].owner = 1;  // its base is the close of bar 0
  CBasicChart* chart = Install(stock_, bars.get(), days);
  const std::string tip = static_cast<const char*>(chart->BuildBarTip(1, days[1], nullptr));
  // The base is 100, so the open of 101 shows (101 - 100) / 100 = 1.00%.
  EXPECT_EQ(tip, "开盘价\n101.00 (1.00%)\n最高价\n103.00 (3.00%)\n最低价\n100.00 (0.00%)\n收盘价\n102.00 (2.00%)\n");
  // Without a base the values are plain; an unknown bar shows N/A.
  EXPECT_EQ(std::string(chart->BuildBarTip(2, days[2], nullptr)),
            "开盘价\n102.00\n最高价\n102.00\n最低价\n102.00\n收盘价\n102.00\n");
  CString appended = "x\n";
  chart->AppendDataTip(7, days[1], &appended);
  EXPECT_EQ(std::string(appended), "x\n开盘价\nN/A\n最高价\nN/A\n最低价\nN/A\n收盘价\nN/A\n");

  // A one-tick foreign exchange chart shows the bid and the ask.
  stock_.Record().request.bongjugi_kind = 0;
  stock_.Record().code.marketTime.marketKind = '9';
  // The two prices are the bar's high, 103, and its low, 100.
  EXPECT_EQ(std::string(chart->BuildBarTip(1, days[1], nullptr)), "多头开仓\n103.00\n空头开仓\n100.00\n");
  // Intraday bars take the previous day's close, here from the price figures.
  stock_.Record().request.bongjugi_kind = 1;
  stock_.Record().request.bongjugi = 60;
  // The previous close follows from these figures as 104 - 4 = 100. The list of day closes is
  // emptied below so that it cannot supply the base instead.
  PRICE_MASTER master{};
  master.price = 104;
  master.change = 4;
  stock_.SetPriceMaster(master);
  chart->ClearDayCloses();
  const std::string intraday = static_cast<const char*>(chart->BuildBarTip(1, days[1], nullptr));
  EXPECT_NE(intraday.find("收盘价\n102.00 (2.00%)\n"), std::string::npos) << intraday;
}

}  // namespace basicchart_test
