// The period analysis computation: the cost model and the walk that cuts a back-test into
// years, months, weeks and days.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "basekit/datetime.h"
#include "chart_fixture.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancetermview.h"

namespace period_analysis_test {
namespace {

using Term = CSystemPerformanceTermView;

TRADE_INFO Costs(int nCommissionKind, double dEntry, double dExit, int nSlippageKind = 1, double dSlip = 0) {
  TRADE_INFO t{};
  t.CommissionMethod = nCommissionKind;
  t.EntryCommission = dEntry;
  t.ExitCommission = dExit;
  t.SlippageMethod = nSlippageKind;
  t.EntrySlippage = t.ExitSlippage = dSlip;
  return t;
}

TEST(PeriodCosts, TheModesChargeTheirCosts) {
  SimBasicData data;
  data.PriceScales.push_back({1000, 0.5});
  struct Case {
    const char* name;
    TRADE_INFO trade;
    int side, mode;
    double value;
  };
  const Case cases[] = {
      {"fixed, both", Costs(1, 1, 1), 1, Term::kCostBoth, 4},
      {"fixed, entry", Costs(1, 1, 1), 1, Term::kCostEntry, 6},
      {"fixed, exit", Costs(1, 1, 1), 1, Term::kCostExit, 6},
      {"fixed, none", Costs(1, 1, 1), 1, Term::kCostNone, 8},
      {"percent", Costs(0, 0.1, 0.1, 0, 0), 1, Term::kCostBoth, 7.592},
      {"ticks", Costs(2, 2, 2), 1, Term::kCostBoth, 4},
      {"short, fixed", Costs(1, 1, 1), -1, Term::kCostBoth, -12},
      // 0.123456 % is taken as 0.1235 %: 2 x (4 - 0.1235 - 0.12844)
      {"percent slippage rounded", Costs(1, 0, 0, 0, 0.123456), 1, Term::kCostBoth, 2 * (4 - 0.1235 - 0.12844)},
      {"another mode", Costs(1, 1, 1), 1, 5, 0},
  };
  for (const Case& c : cases) {
    Term view;
    view.SetCostSource(&c.trade, &data);
    EXPECT_NEAR(view.CalcTradeValue(100, 104, 2, c.side, c.mode), c.value, 1e-9) << c.name;
  }
}

TEST(PeriodCosts, TicksComeFromTheBandAboveThePrice) {
  SimBasicData data;
  data.PriceUnit = 2;
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 5000), 0.01) << "no bands: one unit of the decimals";
  data.PriceScales = {{100, 0.1}, {1000, 0.5}};
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 99.9), 0.1);
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 100), 0.5);
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 2000), 0.5) << "above every band: the last band's tick";
}

// Daily bars and positions of hand-made trades.
class PeriodWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
    trade_ = Costs(1, 1, 1);
    view_.SetCostSource(&trade_, &data_);
  }
  void TearDown() override {
    for (POSITION_INFO* p : positions_) {
      for (INT_PTR i = 0; i < p->Cores->GetSize(); ++i) delete static_cast<POSITION_CORE*>(p->Cores->GetAt(i));
      delete p->Cores;
      delete p;
    }
    for (SIGNAL_CORE* s : signals_) delete s;
  }
  static LONGLONG Stamp(int date) { return static_cast<LONGLONG>(date) * 10000000000LL; }
  void Bar(int date, double close) {
    DATA_OBJECT bar{};
    bar.close = close;
    bar.businessDate = date;
    bar.firstKey = bar.secondKey = bar.alignKey = Stamp(date);
    bars_.Add(bar);
  }
  SIGNAL_CORE* Signal(double price) {
    signals_.push_back(new SIGNAL_CORE{});
    signals_.back()->Price = price;
    signals_.back()->Contracts = 1;
    return signals_.back();
  }
  // One position of one trade from bar a to bar b (-1: still open).
  void Trade(int side, int a, int b, double exitPrice) {
    auto* core = new POSITION_CORE{};
    core->Side = side;
    core->EntryBar = a;
    core->EntryStamp = Stamp(static_cast<int>(bars_[a].businessDate));
    core->EntrySignal = Signal(bars_[a].close);
    core->ExitBar = b;
    core->ExitStamp = b < 0 ? 0 : Stamp(static_cast<int>(bars_[b].businessDate));
    core->ExitSignal = b < 0 ? nullptr : Signal(exitPrice);
    auto* position = new POSITION_INFO{};
    position->Side = side;
    position->EntryBar = a;
    position->ExitBar = b;
    position->ExitStamp = core->ExitStamp;
    position->Cores = new CPtrArray;
    position->Cores->Add(core);
    positions_.push_back(position);
    list_.Add(position);
  }
  void Walk() { view_.CalcTermData(&bars_, &list_); }
  double Sum(int kind) {
    double sum = 0;
    for (const TERM_RECORD& r : view_.GetTerms(kind)) sum += r.GrossProfit + r.GrossLoss;
    return sum;
  }

  TRADE_INFO trade_{};
  SimBasicData data_;
  CDataObjectArray bars_;
  CPtrArray list_;
  std::vector<POSITION_INFO*> positions_;
  std::vector<SIGNAL_CORE*> signals_;
  Term view_;
};

TEST_F(PeriodWalkTest, ATradeHeldOverNewYearIsBookedIntoBothYears) {
  EXPECT_EQ(GetChangedDate(20231229 * 1e8, 20240102 * 1e8), 15);
  EXPECT_EQ(GetChangedDate(20231228 * 1e8, 20231229 * 1e8), 4);
  Bar(20231228, 100);
  Bar(20231229, 104);
  Bar(20240102, 106);
  Bar(20240103, 103);
  Trade(1, 0, 3, 103);
  Walk();

  const auto& years = view_.GetTerms(Term::kTermYear);
  ASSERT_EQ(years.size(), 2u);
  EXPECT_EQ(years[0].Key, 20231229);
  EXPECT_EQ(years[0].Profits, std::vector<double>{3});
  EXPECT_TRUE(years[0].Losses.empty());
  EXPECT_DOUBLE_EQ(years[0].DrawDown, -1);
  EXPECT_EQ(years[1].Key, 20240103);
  EXPECT_EQ(years[1].Losses, std::vector<double>{-2});
  EXPECT_DOUBLE_EQ(years[1].GrossLoss, -2);
  EXPECT_DOUBLE_EQ(years[1].DrawDown, -2);

  const auto& days = view_.GetTerms(Term::kTermDay);
  ASSERT_EQ(days.size(), 4u);
  EXPECT_DOUBLE_EQ(days[0].GrossLoss, -1) << "the entry bar's value";
  EXPECT_TRUE(days[0].Losses.empty() && days[0].Profits.empty() && days[0].ZeroResults == 0) << "not counted";
  EXPECT_EQ(days[1].Profits, std::vector<double>{4});
  EXPECT_EQ(days[2].Profits, std::vector<double>{2});
  EXPECT_EQ(days[3].Losses, std::vector<double>{-4});
  for (int kind = 0; kind < Term::kTermKinds; ++kind) EXPECT_DOUBLE_EQ(Sum(kind), 1) << "kind " << kind;
  EXPECT_EQ(view_.GetTerms(Term::kTermMonth).size(), 2u);
  EXPECT_EQ(view_.GetTerms(Term::kTermWeek).size(), 2u);
}

TEST_F(PeriodWalkTest, ATradeInAndOutOnOneBarIsBookedOnceWithBothCosts) {
  Bar(20240102, 100);
  Bar(20240103, 103);
  Bar(20240104, 101);
  Trade(1, 1, 1, 108);
  Walk();
  const auto& days = view_.GetTerms(Term::kTermDay);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[1].Profits, std::vector<double>{3}) << "from 103 to 108, less the two costs of 1";
  EXPECT_DOUBLE_EQ(days[0].GrossProfit + days[0].GrossLoss + days[0].DrawDown, 0) << "a day without trades";
  EXPECT_EQ(days[2].Key, 20240104);
  EXPECT_DOUBLE_EQ(Sum(Term::kTermYear), 3) << "booked once";
}

TEST_F(PeriodWalkTest, APositionOpenAtTheEndBooksNothingAndOnlyMovesTheDrawdown) {
  Bar(20240102, 100);
  Bar(20240103, 97);
  Bar(20240104, 99);
  Trade(1, 0, -1, 0);
  Walk();
  for (int kind = 0; kind < Term::kTermKinds; ++kind)
    for (const TERM_RECORD& r : view_.GetTerms(kind)) {
      EXPECT_TRUE(r.Profits.empty() && r.Losses.empty()) << kind;
      EXPECT_EQ(r.ZeroResults, 0);
      EXPECT_DOUBLE_EQ(r.GrossProfit + r.GrossLoss, 0);
    }
  // The year's equity fell to 97 - 100 - 1 against a peak of 0.
  ASSERT_EQ(view_.GetTerms(Term::kTermYear).size(), 1u);
  EXPECT_DOUBLE_EQ(view_.GetTerms(Term::kTermYear)[0].DrawDown, -4);
}

TEST_F(PeriodWalkTest, NothingWithoutBarsOrPositions) {
  Walk();
  EXPECT_TRUE(view_.GetTerms(Term::kTermYear).empty());
  Bar(20240102, 100);
  Walk();
  EXPECT_TRUE(view_.GetTerms(Term::kTermDay).empty());
}

}  // namespace
}  // namespace period_analysis_test
