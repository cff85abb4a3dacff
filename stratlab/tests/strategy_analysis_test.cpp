// The strategy analysis: the monthly walk and its Sharpe ratio, the figures of each side, and
// the page that shows them in the report tab. Pictures go to
// screenshots/stratlab/reports/strategy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/datetime.h"
#include "figure_colours.h"
#include "chart_fixture.h"
#include "report_page_fixture.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancestrategyview.h"

namespace strategy_analysis_test {
namespace {

using View = CSystemPerformanceStrategyView;

// The first two fields stay 0: the ratio depends on the results alone, as a later test gets the
// same figure from dated months.
MONTH_RESULT Month(double result, double total) { return MONTH_RESULT{0, 0, result, total}; }

TEST(MonthlySharpe, MeanOverTheSpreadOfTheMonths) {
  // Mean (100 - 50 + 0) / 3 = 16.6667. The spread divides by the count, not the count less one:
  // sqrt(12500 / 3 - 16.6667²) = 62.3610.
  EXPECT_NEAR(CalcMonthlySharpe({Month(100, 100), Month(-50, 50), Month(0, 50)}), 16.6667 / 62.3610, 1e-4);
  EXPECT_EQ(CalcMonthlySharpe({}), 0);
  // Equal months have a spread of 0; the ratio is then defined as 0 instead of a division by zero.
  EXPECT_EQ(CalcMonthlySharpe({Month(5, 5), Month(5, 10)}), 0) << "no spread";
  // A month without trades lowers the mean.
  EXPECT_LT(CalcMonthlySharpe({Month(10, 10), Month(20, 30), Month(0, 30)}),
            CalcMonthlySharpe({Month(10, 10), Month(20, 30)}));
}

// Entry comes before exit in both pairs. The kinds used below are 0 for percent, 1 for an amount
// per unit and 2 for ticks; the slippage defaults cost nothing.
TRADE_INFO Costs(int nCommissionKind, double dEntry, double dExit, int nSlippageKind = 1, double dEntrySlip = 0,
                 double dExitSlip = 0) {
  TRADE_INFO t{};
  t.CommissionMethod = nCommissionKind;
  t.EntryCommission = dEntry;
  t.ExitCommission = dExit;
  t.SlippageMethod = nSlippageKind;
  t.EntrySlippage = dEntrySlip;
  t.ExitSlippage = dExitSlip;
  return t;
}

TEST(StrategyCosts, PercentSlippageIsNotRoundedAndNoSettingsCostNothing) {
  SimBasicData data;
  const TRADE_INFO trade = Costs(1, 0, 0, 0, 0.123456, 0.123456);
  View view;
  // Without a cost source even the gross 2 x 4 = 8 is withheld, so this check has to run before
  // SetCostSource.
  EXPECT_EQ(view.CalcTradeValue(100, 104, 2, 1, View::kCostBoth), 0) << "no settings";
  view.SetCostSource(&trade, &data);
  // 0.123456 % of 100 is 0.123456 and of 104 is 0.12839424. The tolerance of 1e-12 would catch a
  // rounding of either one to price decimals.
  EXPECT_NEAR(view.CalcTradeValue(100, 104, 2, 1, View::kCostBoth), 2 * (4 - 0.123456 - 0.12839424), 1e-12);
  // Side -1 turns the rise of 4 on 2 units into -8, and kCostNone leaves out the slippage that is
  // still set.
  EXPECT_NEAR(view.CalcTradeValue(100, 104, 2, -1, View::kCostNone), -8, 1e-12);
}

// Daily bars and positions of one hand-made trade each.
class StrategyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
    trade_ = Costs(1, 1, 1);
    data_.PriceUnit = 2;
    data_.MoneyName = "元";
    view_.SetCostSource(&trade_, &data_);
  }
  // The signals are freed from their own vector, since the cores only point at them. The
  // containers are not cleared here, so a test that calls this midway must empty them itself or
  // the closing call deletes everything twice.
  void TearDown() override {
    for (POSITION_INFO* p : positions_) {
      for (INT_PTR i = 0; i < p->Cores->GetSize(); ++i) delete static_cast<POSITION_CORE*>(p->Cores->GetAt(i));
      delete p->Cores;
      delete p;
    }
    for (SIGNAL_CORE* s : signals_) delete s;
  }
  // Puts ten zeros behind the date digits: 20240102 becomes 202401020000000000. Bars and trades
  // both take their stamps from here, so a trade's stamp equals that of its bar.
  static LONGLONG Stamp(int date) { return static_cast<LONGLONG>(date) * 10000000000LL; }
  void Bar(int date, double close) {
    DATA_OBJECT bar{};
    bar.close = close;
    bar.businessDate = date;
    bar.firstKey = bar.secondKey = bar.alignKey = Stamp(date);
    bars_.Add(bar);
    // Kept in step with the array, because the RINA index weighs the held bars against the number
    // of all bars.
    data_.TotalBars = static_cast<int>(bars_.GetSize());
  }
  SIGNAL_CORE* Signal(double price, int qty) {
    signals_.push_back(new SIGNAL_CORE{});
    signals_.back()->Price = price;
    signals_.back()->Contracts = qty;
    return signals_.back();
  }
  // One position of one trade from bar a to bar b (-1: still open), entered at the close of
  // bar a, with its high, low and net result.
  POSITION_CORE* Trade(int side, int a, int b, double exitPrice, double high = 0, double low = 0, double net = 0,
                       int qty = 1) {
    // Bars a and b must have been added before. The net result is stored as given and not derived
    // from the prices, so a test may pair +1000 with a move from 100 to 105.
    auto* core = new POSITION_CORE{};
    core->Side = side;
    core->HighPrice = high;
    core->LowPrice = low;
    core->Profit.Net = net;
    core->EntryBar = a;
    core->EntryStamp = Stamp(static_cast<int>(bars_[a].businessDate));
    core->EntrySignal = Signal(bars_[a].close, qty);
    core->ExitBar = b;
    // An open trade gets stamp 0 and no exit signal, and its exitPrice is ignored.
    core->ExitStamp = b < 0 ? 0 : Stamp(static_cast<int>(bars_[b].businessDate));
    core->ExitSignal = b < 0 ? nullptr : Signal(exitPrice, qty);
    auto* position = new POSITION_INFO{};
    position->Side = side;
    position->EntryBar = a;
    position->ExitBar = b;
    position->ExitStamp = core->ExitStamp;
    position->Cores = new CPtrArray;
    position->Cores->Add(core);
    // positions_ owns the position for TearDown; list_ holds the same pointer for the code under
    // test and frees nothing.
    positions_.push_back(position);
    list_.Add(position);
    return core;
  }
  static STRATEGY_REPORT_BLOCK Block(double profit, double loss, double wins, double losses) {
    STRATEGY_REPORT_BLOCK b{};
    b.GrossProfit = profit;
    b.GrossLoss = loss;
    // Losses are passed as negative amounts, so the net is a sum: 1200 + (-50) = 1150.
    b.NetProfit = profit + loss;
    b.NumWinTrades = wins;
    b.NumLosTrades = losses;
    b.TotalTrades = wins + losses;
    return b;
  }
  // Four long trades of +100, +100, -50 and +1000 on eight bars, each entered at 100 with a
  // high of 110, a low of 95 and an exit at 105.
  void FourLongTrades() {
    for (int i = 0; i < 8; ++i) Bar(20240102 + i, 100);
    const double results[4] = {100, 100, -50, 1000};
    // Trade k runs from bar 2k to bar 2k + 1, so the trades do not overlap and together hold 4 of
    // the 8 bars.
    for (int k = 0; k < 4; ++k) Trade(1, 2 * k, 2 * k + 1, 105, 110, 95, results[k]);
    // The block is typed in, not computed from the trades, so it has to match the results above:
    // 100 + 100 + 1000 = 1200 from three wins. The short block stays zero.
    report_.LongTrades = report_.AllTrades = Block(1200, -50, 3, 1);
  }
  // The order matters: the ratios are taken from the monthly results, which are emptied by that
  // step, and the analysis follows. The months are rebuilt on each call, so a test can analyse
  // again with another multiplier.
  STRATEGY_ANALYSIS Analyse(int multiplier) {
    view_.SetMultiplier(multiplier);
    view_.CalcMonthlyResults(&bars_, &list_);
    view_.TakeSharpeRatios();
    STRATEGY_ANALYSIS result;
    view_.CalcAnalysis(report_, &list_, result);
    return result;
  }

  TRADE_INFO trade_{};
  SimBasicData data_;
  STRATEGY_REPORT report_{};
  CDataObjectArray bars_;
  CPtrArray list_;
  std::vector<POSITION_INFO*> positions_;
  std::vector<SIGNAL_CORE*> signals_;
  View view_;
};
using StrategyAnalysisTest = StrategyFixture;

TEST_F(StrategyAnalysisTest, MonthsTakeTheCarriedValueAndTheEntryOnAMonthsLastBar) {
  Bar(20240130, 100);
  Bar(20240131, 104);  // January ends
  Bar(20240201, 106);
  Bar(20240229, 103);  // February ends
  Bar(20240301, 105);
  Trade(1, 0, 2, 106);   // 104 - 100 - 1 into January, 106 - 104 - 1 into February
  Trade(-1, 3, 4, 105);  // enters on February's last bar: -1 there, then -2 - 2 from 103
  view_.CalcMonthlyResults(&bars_, &list_);
  struct Expected {
    int list;
    std::vector<double> results, totals;
  };
  // Each list holds the months' results, then their running totals. All is long plus short month
  // by month: 3 + 0, 1 - 1 and 0 - 4, which adds up to 3, 3 and -1.
  const Expected expected[] = {{View::kAll, {3, 0, -4}, {3, 3, -1}},
                               {View::kLong, {3, 1, 0}, {3, 4, 4}},
                               {View::kShort, {0, -1, -4}, {0, -1, -5}}};
  for (const Expected& e : expected) {
    const auto& months = view_.GetMonths(e.list);
    ASSERT_EQ(months.size(), 3u) << e.list;
    for (size_t m = 0; m < 3; ++m) {
      EXPECT_DOUBLE_EQ(months[m].Result, e.results[m]) << e.list << " month " << m;
      EXPECT_DOUBLE_EQ(months[m].Total, e.totals[m]) << e.list << " month " << m;
    }
  }
  const auto& all = view_.GetMonths(View::kAll);
  EXPECT_EQ(all[0].Date, 20240131);
  EXPECT_EQ(all[1].Date, 20240229);
  EXPECT_EQ(all[2].Date, 20240301) << "the last bar closes the last month";
  EXPECT_EQ(int64_t{all[1].Stamp}, Stamp(20240229));
  // Has to follow the checks on the months, since it empties them.
  view_.TakeSharpeRatios();
  EXPECT_NEAR(view_.GetSharpe(View::kAll), CalcMonthlySharpe({Month(3, 3), Month(0, 3), Month(-4, -1)}), 1e-12);
  EXPECT_TRUE(view_.GetMonths(View::kAll).empty()) << "freed once the ratios are known";
}

TEST_F(StrategyAnalysisTest, AnOpenTradeAndMonthsWithoutTradesBookNothing) {
  Bar(20240110, 100);
  Bar(20240131, 90);
  Bar(20240201, 95);
  Bar(20240301, 97);
  // Entered at 90 on January's last bar and never closed. Neither the later closes of 95 and 97
  // nor the entry commission may show up, yet all three months are still listed.
  Trade(1, 1, -1, 0);
  view_.CalcMonthlyResults(&bars_, &list_);
  ASSERT_EQ(view_.GetMonths(View::kAll).size(), 3u);
  for (const MONTH_RESULT& m : view_.GetMonths(View::kAll)) EXPECT_EQ(double{m.Result}, 0);
}

TEST_F(StrategyAnalysisTest, TheOutlierCaseWithMultipliersOneAndThree) {
  FourLongTrades();
  const STRATEGY_ANALYSIS one = Analyse(1);
  // With long trades only, the long side and the total must agree in every figure.
  for (const STRATEGY_ANALYSIS_BLOCK* b : {&one.LongTrades, &one.AllTrades}) {
    EXPECT_DOUBLE_EQ(b->NetProfit, 1150);
    EXPECT_DOUBLE_EQ(b->AverageWin, 400);
    EXPECT_DOUBLE_EQ(b->AverageResult, 287.5);
    EXPECT_DOUBLE_EQ(b->WinRate, 75);
    // The wins 100, 100 and 1000 have mean 400, so sqrt((90000 + 90000 + 360000) / 3) = 424.264.
    // The single loss has no spread.
    EXPECT_NEAR(b->WinDeviation, 424.264, 1e-3);
    EXPECT_EQ(b->LossDeviation, 0);
    // One standard error is taken off the wins and added to the losses: 1200 x (1 - 1 / sqrt(3)) =
    // 507.180 and -50 x (1 + 1 / sqrt(1)) = -100.
    EXPECT_NEAR(b->AdjustedGrossProfit, 507.180, 1e-3);
    EXPECT_DOUBLE_EQ(b->AdjustedGrossLoss, -100);
    EXPECT_NEAR(b->AdjustedNetProfit, 407.180, 1e-3);
    EXPECT_NEAR(b->Deviation, 415.895, 1e-3);
    // The deviation as a percentage of the average result: 415.895 / 287.5.
    EXPECT_NEAR(b->Variation, 144.659, 1e-3);
    // The limit is the average win plus multiplier times its deviation: 400 + 424.26. With a
    // multiplier of 3 it is 1672.79 and the +1000 counts again.
    EXPECT_DOUBLE_EQ(b->GrossProfitInRange, 200) << "+1000 lies above 824.26";
    EXPECT_DOUBLE_EQ(b->GrossLossInRange, -50);
    EXPECT_DOUBLE_EQ(b->NetProfitInRange, 150);
    // Adverse excursion 95 - 100 per trade over 4 held bars of 8: 150 / (-5 x 4 / 8).
    EXPECT_DOUBLE_EQ(b->Rina, -60);
    EXPECT_DOUBLE_EQ(b->Commission, 4 * (1 + 1));
  }
  const STRATEGY_ANALYSIS three = Analyse(3);
  EXPECT_DOUBLE_EQ(three.AllTrades.NetProfitInRange, 1150);
  EXPECT_DOUBLE_EQ(three.AllTrades.GrossProfitInRange, 1200);
  EXPECT_DOUBLE_EQ(three.AllTrades.GrossLossInRange, -50);
  // The divisor stays at -2.5 and only the net in range changes: 1150 / -2.5.
  EXPECT_DOUBLE_EQ(three.AllTrades.Rina, -460);
  STRATEGY_ANALYSIS_BLOCK rest = three.AllTrades, before = one.AllTrades;
  // Clears the four figures that may differ so that the rest can be compared byte by byte. A new
  // field that depends on the multiplier has to be cleared here too.
  for (STRATEGY_ANALYSIS_BLOCK* b : {&rest, &before})
    b->NetProfitInRange = b->GrossProfitInRange = b->GrossLossInRange = b->Rina = 0;
  EXPECT_EQ(std::memcmp(&rest, &before, sizeof rest), 0) << "nothing else moves with the multiplier";
  // Nothing short: zeros, and a RINA index that is not defined.
  STRATEGY_ANALYSIS_BLOCK shortSide = one.ShortTrades;
  EXPECT_EQ(shortSide.Rina, kRinaUndefined);
  shortSide.Rina = 0;
  const STRATEGY_ANALYSIS_BLOCK zero{};
  EXPECT_EQ(std::memcmp(&shortSide, &zero, sizeof zero), 0);
}

TEST_F(StrategyAnalysisTest, EntryExitAndTotalEfficiency) {
  struct Case {
    const char* name;
    int side;
    double entry, high, low, exit;
    double entryEfficiency, exitEfficiency, totalEfficiency;
  };
  // Long: entry (110 - 100) / 15, exit (105 - 95) / 15, total (105 - 100) / 15. Short mirrors this
  // over a range of 14. In each row the total equals entry plus exit minus 100, which is why a
  // trade without range shows -100.
  const Case cases[] = {
      {"long", 1, 100, 110, 95, 105, 66.6667, 66.6667, 33.3333},
      {"short", -1, 100, 104, 90, 92, 71.4286, 85.7143, 57.1429},
      {"no range", 1, 100, 100, 100, 100, 0, 0, -100},
  };
  for (const Case& c : cases) {
    // Frees the previous case's trade; clearing the vectors right after keeps the final TearDown
    // from deleting it again. The bars are emptied too, so that indices 0 and 1 mean this case's
    // bars.
    TearDown();
    positions_.clear();
    signals_.clear();
    list_.RemoveAll();
    bars_.SetSize(0);
    Bar(20240102, c.entry);
    Bar(20240103, c.exit);
    Trade(c.side, 0, 1, c.exit, c.high, c.low, 1);
    // report_ is all zero in this test, so the efficiencies have to come from the position list.
    const STRATEGY_ANALYSIS a = Analyse(1);
    const STRATEGY_ANALYSIS_BLOCK& side = c.side == 1 ? a.LongTrades : a.ShortTrades;
    for (const STRATEGY_ANALYSIS_BLOCK* b : {&side, &a.AllTrades}) {
      EXPECT_NEAR(b->EntryEfficiency, c.entryEfficiency, 1e-4) << c.name;
      EXPECT_NEAR(b->ExitEfficiency, c.exitEfficiency, 1e-4) << c.name;
      EXPECT_NEAR(b->TotalEfficiency, c.totalEfficiency, 1e-4) << c.name;
    }
  }
}

TEST_F(StrategyAnalysisTest, CommissionAndSlippageOfTheThreeKinds) {
  Bar(20240102, 100);
  Bar(20240103, 110);
  Trade(1, 0, 1, 110, 110, 100, 40, 4);
  // Supplies the tick of 0.5 that the ticks case below multiplies by.
  data_.PriceScales = {{1000, 0.5}};
  struct Case {
    const char* name;
    TRADE_INFO trade;
    double commission, slippage;
  };
  // The trade has 4 units, so the first case costs (2 + 3) x 4 = 20. Unknown kinds cost nothing
  // instead of failing.
  const Case cases[] = {
      {"per unit", Costs(1, 2, 3), 20, 0},
      // 0.2 % of 110 x 4 and 0.1 % of 100 x 4; slippage 0.05 % of both
      {"percent", Costs(0, 0.1, 0.2, 0, 0.05, 0.05), 0.88 + 0.4, 0.22 + 0.2},
      // ticks of 0.5: 3 x 0.5 x 4 and 2 x 0.5 x 4
      {"ticks", Costs(2, 2, 3, 2, 1, 1), 10, 4},
      {"another kind", Costs(5, 2, 3, 7, 1, 1), 0, 0},
  };
  for (const Case& c : cases) {
    view_.SetCostSource(&c.trade, &data_);
    const STRATEGY_ANALYSIS a = Analyse(1);
    EXPECT_NEAR(a.AllTrades.Commission, c.commission, 1e-9) << c.name;
    EXPECT_NEAR(a.LongTrades.Commission, c.commission, 1e-9) << c.name;
    EXPECT_NEAR(a.AllTrades.Slippage, c.slippage, 1e-9) << c.name;
    EXPECT_EQ(a.ShortTrades.Commission, 0) << c.name;
  }
  // A price scale of 0.5 halves the per-unit commission from 20 to 10.
  data_.PriceScale = 0.5;
  const TRADE_INFO perUnit = Costs(1, 2, 3);
  view_.SetCostSource(&perUnit, &data_);
  EXPECT_NEAR(Analyse(1).AllTrades.Commission, 10, 1e-9) << "scaled by the pip";
}

// ---- The page ----------------------------------------------------------------------------------

// The strategy page inside a report tab, fed the four long trades.
class StrategyPageTest : public StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    FourLongTrades();
    // Replaces the base costs of 1 and 1, so the page shows a commission of 4 x (2 + 3) = 20. The
    // record takes pointers to the fixture's members; later edits to them reach the page through
    // Refresh.
    trade_ = Costs(1, 2, 3);
    page_.record.pBasicData = &data_;
    page_.record.pReport = &report_;
    page_.record.pTradeInfo = &trade_;
    page_.record.pPositions = &list_;
    page_.record.pBars = &bars_;
    page_.Open(kPageStrategy, 700, 600);
  }
  void TearDown() override {
    // The window goes first, because its record still points at the positions that the base class
    // frees.
    page_.Tab().DestroyWindow();
    StrategyFixture::TearDown();
  }
  void Refresh(LPARAM flags) { page_.Refresh(flags); }
  View& Page() { return *static_cast<View*>(page_.View(kPageStrategy)); }
  std::string Cell(int col, LONG row) { return charttests::ReportPage::Cell(Page().GetGrid(), col, row); }
  // Reads the data rows only; the header is row -1 and the row labels are column 0.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> cells;
    for (LONG row = 0; row < CSystemPerformanceStrategyGrid::kRows; ++row) cells.push_back(Cell(col, row));
    return cells;
  }

  charttests::ReportPage page_;
};

TEST_F(StrategyPageTest, TheColumnsOfTheOutlierCase) {
  EXPECT_EQ(Cell(1, -1), "全部");
  EXPECT_EQ(Cell(0, 0), "总盈亏(元)");
  EXPECT_EQ(Cell(0, 3), "总盈利/总亏损") << "a ratio has no unit";
  EXPECT_EQ(Cell(0, 24), "滑价(元)");
  // Ratios divide by the size of the loss: 1200 / 50 = 24 and 400 / 50 = 8. The Sharpe ratio is
  // 0.00 because all bars lie in one month, and the RINA index of -60 appears without its sign.
  const std::vector<std::string> all = {
      "1,150.00", "1,200.00", "-50.00", "24.00",  "287.50", "8.00",  "75.00", "407.18", "507.18",
      "-100.00",  "5.07",     "415.90", "424.26", "0",      "150.00", "200.00", "-50.00", "144.66",
      "0.00",     "60.00",    "66.67",  "66.67",  "33.33",  "20.00", "0"};
  EXPECT_EQ(Column(1), all);
  EXPECT_EQ(Column(2), all) << "every trade is long";
  // With no trades, the three ratios and the RINA index read "不能", while other figures show a
  // plain 0.
  const std::vector<std::string> none = {"0", "0", "0", "不能", "0", "不能", "0", "0", "0", "0", "不能", "0", "0",
                                         "0", "0", "0", "0", "0", "0.00", "不能", "0", "0", "0", "0", "0"};
  EXPECT_EQ(Column(3), none);
}

TEST_F(StrategyPageTest, ThreeDeviationsChangeOnlyTheOutlierRowsAndTheRina) {
  const std::vector<std::string> before = Column(1);
  // The argument is a list index, not the multiplier: entry 2 stands for three deviations.
  Page().SelectMultiplier(2);
  EXPECT_EQ(Page().GetMultiplierList().GetCurSel(), 2);
  const std::vector<std::string> after = Column(1);
  EXPECT_EQ(after[14], "1,150.00");
  EXPECT_EQ(after[15], "1,200.00");
  EXPECT_EQ(after[16], "-50.00");
  EXPECT_EQ(after[19], "460.00");
  for (size_t row = 0; row < before.size(); ++row)
    if (row < 14 || (row > 16 && row != 19)) EXPECT_EQ(after[row], before[row]) << row;
}

TEST_F(StrategyPageTest, ThePipViewDividesOnlyTheMoneyRows) {
  const std::vector<std::string> before = Column(1);
  data_.MarketKind = '9';
  data_.PriceScale = 0.01;
  // The page has to take in the new market kind and scale before the switch to pips. 1150 / 0.01
  // then gives 115,000.
  Refresh(kReportFresh);
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  const std::vector<std::string> pip = Column(1);
  EXPECT_EQ(pip[0], "115,000.00");
  EXPECT_EQ(pip[4], "28,750.00");
  // The scale lowers the commission to 20 x 0.01 = 0.2, and the division by 0.01 brings it back to
  // 20.
  EXPECT_EQ(pip[23], "20.00") << "the commission of 0.2 in pips";
  for (int row : {6, 17, 20, 21, 22}) EXPECT_EQ(pip[row], before[row]) << row;
  EXPECT_EQ(Cell(0, 0), "总盈亏(元)");
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 0);
  EXPECT_EQ(Cell(0, 0), "总盈亏") << "pip money is named only in pips";
}

TEST_F(StrategyPageTest, MissingInputsKeepThePageAndNoResultsEmptyIt) {
  page_.record.pTradeInfo = nullptr;
  Refresh(kReportFresh);
  EXPECT_EQ(Cell(1, 0), "1,150.00") << "kept";
  // The live flag wins over the no-results flag, so the page is left alone.
  Refresh(kReportLiveNew | kReportNoResults);
  EXPECT_EQ(Cell(1, 0), "1,150.00") << "live refreshes are not for this page";
  // Empties the page although the trade settings are still null, so this flag takes effect before
  // the missing input would keep the old figures.
  Refresh(kReportNoResults);
  EXPECT_EQ(Cell(1, 0), "");
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 0);
  EXPECT_EQ(Cell(1, 0), "") << "nothing to refill";
}

TEST_F(StrategyPageTest, TheTextFormAndTheLayout) {
  CString text;
  Page().GetReportText(text);
  const std::string s = text.GetString();
  // Pads on the left, counting bytes, not characters. A cell longer than the width would wrap the
  // unsigned subtraction.
  auto pad = [](const std::string& cell, size_t width) { return std::string(width - cell.size(), ' ') + cell; };
  // 88 bytes are the label field of 25, the colon, three columns of 20 and the line break of 2.
  EXPECT_EQ(s.substr(0, 88), std::string(25, ' ') + ":" + pad("全部", 20) + pad("多头开仓", 20) + pad("空头开仓", 20) + "\r\n");
  EXPECT_NE(s.find(pad("Sharpe Ratio", 25) + ":" + pad("0.00", 20) + pad("0.00", 20) + pad("0.00", 20) + "\r\n"),
            std::string::npos);
  size_t lines = 0;
  for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) ++lines;
  // The header and the 25 rows, each closed by a line break.
  EXPECT_EQ(lines, 26u);
  CRect list, grid;
  Page().GetMultiplierList().GetWindowRect(&list);
  Page().GetGrid().GetWindowRect(&grid);
  // GetWindowRect gives screen coordinates; the positions below are meant relative to the page.
  Page().ScreenToClient(&list);
  Page().ScreenToClient(&grid);
  EXPECT_EQ(grid.top, 20);
  EXPECT_EQ(list.Width(), 100);
  EXPECT_GT(list.left, 0) << "after its label";
  int sc, ec;
  LONG sr, er;
  // The start includes the label column and the header row. The ends are one past the last cell,
  // as the last column is 3 and the last row 24.
  ASSERT_EQ(Page().GetGrid().SetMakeExcelRange(sc, ec, sr, er), 1) << "the spreadsheet gets the whole grid";
  EXPECT_EQ(sc, 0);
  EXPECT_EQ(ec, 4);
  EXPECT_EQ(sr, -1);
  EXPECT_EQ(er, 25);
  // Three equal value columns beside the label column.
  EXPECT_EQ(Page().GetGrid().GetValueColumnWidth(1), Page().GetGrid().GetValueColumnWidth(3));
}

TEST_F(StrategyPageTest, PictureOfThePage) {
  page_.Picture("strategy", "strategy_outliers.png");
  // The money figures in the colours of their kind, as the screen shows them.
  using namespace figurecolours;
  // Each entry is column, row and kind of figure, covering the net, profit and loss rows of all
  // three value columns.
  const int tinted =
      ExpectFigureColours(Page().GetGrid(), {{1, 0, kSigned}, {1, 1, kProfit}, {1, 2, kLoss}, {2, 0, kSigned}, {2, 1, kProfit},
                                             {2, 2, kLoss}, {3, 0, kSigned}, {3, 1, kProfit}, {3, 2, kLoss}});
  // Guards against a page of zeros, on which the colour check would prove little. The total and
  // long columns alone hold six figures that are not 0.
  EXPECT_GT(tinted, 3) << "the fixture's figures are not all 0";
}

}  // namespace
}  // namespace strategy_analysis_test
