// The back-test's book-keeping: settings, ticks, costs and appraisal, sizing, pyramiding,
// partial exits and the strategy report.
#include <gtest/gtest.h>

#include <cstddef>

#include "backtest_fixture.h"

namespace backtest_report_test {

using namespace backtest_test;

TEST(BacktestRecords, LayoutsAreStoredRaw) {
  EXPECT_EQ(224u, sizeof(TRADE_INFO));
  EXPECT_EQ(360u, sizeof(STRATEGY_REPORT));
  EXPECT_EQ(120u, offsetof(STRATEGY_REPORT, ShortTrades));
  EXPECT_EQ(240u, offsetof(STRATEGY_REPORT, AllTrades));
  EXPECT_EQ(64u, offsetof(STRATEGY_REPORT_BLOCK, MaxContractsHeld));
  EXPECT_EQ(96u, offsetof(TRADE_INFO, StopLoss));
  EXPECT_EQ(204u, offsetof(TRADE_INFO, StopBreakEven));
}

TEST(BacktestRecords, CreatedByClassName) {
  CObject* made = CRuntimeClass::CreateObject("CStrategy");
  ASSERT_NE(nullptr, made);
  EXPECT_STREQ("CStrategy", made->GetRuntimeClass()->m_lpszClassName);
  EXPECT_EQ(0, static_cast<CStrategy*>(made)->GetIndex());
  delete made;
}

TEST(BacktestRecords, SettingsAreTruncatedToEightDecimals) {
  CStrategy s;
  TRADE_INFO t = s.GetTradeInfo();
  EXPECT_EQ(-1, t.FixedContracts);
  EXPECT_EQ(2, t.TradeDirection);
  EXPECT_EQ(20, t.EntryLimit);
  EXPECT_EQ(100000, t.ContractLimit);
  EXPECT_EQ(1, t.SlippageMethod);
  EXPECT_EQ(1, t.StopTiming);
  EXPECT_EQ(10, t.StopInactivity.Bars);
  t.EntryCommission = 0.123456789;
  t.ExitCommission = 0.29;
  t.EntrySlippage = 0.1;
  t.TradeAmount = 0.123456789;
  t.StopBreakEven.Value = 0.123456789;
  t.StopTrailing.ActivationProfit = 1.999999999;
  t.ContractUnit = 0;
  s.SetTradeInfo(t);
  TRADE_INFO held = s.GetTradeInfo();
  EXPECT_EQ(0.12345678, double(held.EntryCommission));
  EXPECT_EQ(0.28999999, double(held.ExitCommission));
  EXPECT_EQ(0.1, double(held.EntrySlippage));
  EXPECT_EQ(0.123456789, double(held.TradeAmount));
  EXPECT_EQ(0.123456789, double(held.StopBreakEven.Value));
  EXPECT_EQ(1.99999999, double(held.StopTrailing.ActivationProfit));
  EXPECT_EQ(1, double(held.ContractUnit)) << "a unit below 1 is taken as 1";
}

TEST(BacktestRecords, TickGrid) {
  Market m;
  m.Flat(1, 100);
  CStrategy s;
  s.Create(&m.data, 1, 0);
  EXPECT_DOUBLE_EQ(0.01, s.GetHokaUnitPrice(12.33)) << "no table";
  m.SetTicks({{10, 0.01}, {50, 0.05}, {1000, 0.1}});
  EXPECT_DOUBLE_EQ(0.05, s.GetHokaUnitPrice(12.33));
  EXPECT_DOUBLE_EQ(0.05, s.GetHokaUnitPrice(10));
  EXPECT_DOUBLE_EQ(0.1, s.GetHokaUnitPrice(60));
  EXPECT_DOUBLE_EQ(2, s.GetHokaUnitPrice(2000)) << "above the table: price / 1000";
  EXPECT_NEAR(12.30, s.GetHokaUpDownPrice(kSignalBuy, kOrderLimit, 12.33), 1e-9);
  EXPECT_NEAR(12.35, s.GetHokaUpDownPrice(kSignalBuy, kOrderStop, 12.33), 1e-9);
  EXPECT_NEAR(12.35, s.GetHokaUpDownPrice(kSignalSell, kOrderLimit, 12.33), 1e-9);
  EXPECT_NEAR(12.30, s.GetHokaUpDownPrice(kSignalExitLong, kOrderStop, 12.33), 1e-9);
  EXPECT_NEAR(12.35, s.GetHokaUpDownPrice(kSignalBuy, kOrderStop, 12.35), 1e-9);
  EXPECT_NEAR(12.35, s.GetProfitHokaUnit(12.35 - 1e-11), 1e-9) << "within the tolerance of a tick";
  // A tick of 0 leaves the price alone.
  Market z;
  z.Flat(1, 0);
  z.SetTicks({{10, 0}});
  CStrategy t;
  t.Create(&z.data, 1, 0);
  EXPECT_EQ(3.3333, t.GetProfitHokaUnit(3.3333));
  EXPECT_EQ(3.3333, t.GetHokaUpDownPrice(kSignalBuy, kOrderLimit, 3.3333));
}

TEST(BacktestRecords, CostsAndAppraisal) {
  Market m;
  m.Flat(1, 100);
  m.SetTicks({{1000, 0.1}});
  CStrategy s;
  s.Create(&m.data, 1, 0);
  struct Case {
    const char* name;
    int commissionMethod;
    double commission;
    int slippageMethod;
    double slippage;
    int useMin;
    double entryCost, gross, net, percent;
  } cases[] = {
      {"0.1 %", 0, 0.1, 1, 0, 0, 0.2, 20 - 0.22, 20 - 0.42, (20 - 0.42) / 2},
      {"0.1 % with minimum 1", 0, 0.1, 1, 0, 1, 1, 19, 18, 9},
      {"0.1 % and slippage 0.5", 0, 0.1, 1, 0.5, 0, 1.2, 18.78, 17.58, 8.79},
      {"the same with minimum 1", 0, 0.1, 1, 0.5, 1, 2, 18, 16, 8},
      {"2 ticks of 0.1", 2, 2, 1, 0, 0, 0.4, 19.6, 19.2, 9.6},
      {"an amount per contract", 1, 0.3, 0, 1, 0, 0.6 + 2, 20 - 0.6 - 2.2, 20 - 1.2 - 4.2,
       (20 - 5.4) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRADE_INFO t = DefaultTrade();
    t.CommissionMethod = c.commissionMethod;
    t.EntryCommission = t.ExitCommission = c.commission;
    t.SlippageMethod = c.slippageMethod;
    t.EntrySlippage = t.ExitSlippage = c.slippage;
    t.UseMinCommission = c.useMin;
    t.MinCommission = 1;
    APPRAISAL_PROFIT p = {7, 0, 0, 0, 0};
    s.GetApprasalProfit(p, 1, 100, 110, t, 2);
    EXPECT_NEAR(c.entryCost, p.EntryCost, 1e-9);
    EXPECT_NEAR(c.gross, p.Gross, 1e-9);
    EXPECT_NEAR(c.net, p.Net, 1e-9);
    EXPECT_NEAR(c.percent, p.Percent, 1e-9);
    EXPECT_EQ(7, p.Cumulative);
  }
  TRADE_INFO t = DefaultTrade();
  t.EntryCommission = t.ExitCommission = 0.1;
  double in = 0, out = 0;
  s.GetEnterExitFee(in, out, 100, 110, t);
  EXPECT_NEAR(0.1, in, 1e-12);
  EXPECT_NEAR(0.11, out, 1e-12);
  APPRAISAL_PROFIT p = {};
  s.GetApprasalProfit(p, -1, 100, 90, DefaultTrade(), 3);
  EXPECT_NEAR(30, p.Net, 1e-12) << "a short gains as the price falls";
  s.GetApprasalProfit(p, 1, 0, 5, DefaultTrade(), 3);
  EXPECT_EQ(0, p.Percent) << "no percent of a zero basis";
}

// One at-close Buy without a quantity on bar 0 at its close, filled on bar 1.
int EntryContracts(TRADE_INFO t, double price, double unitValue) {
  Market m;
  m.info.unitValue = unitValue;
  m.Flat(2, price);
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, price)});
  r.Step();
  return r.Bar(1)->Position;
}

TEST(BacktestPositions, Sizing) {
  TRADE_INFO t = DefaultTrade();
  t.SizingMethod = 1;
  t.TradeAmount = 1000000;
  EXPECT_EQ(1, EntryContracts(t, 3.95, 250000));
  t.ContractUnit = 2;
  EXPECT_EQ(0, EntryContracts(t, 3.95, 250000)) << "rounded down to 0: refused";
  t.ContractUnit = 1;
  EXPECT_EQ(0, EntryContracts(t, 3.95, 0)) << "no unit value: refused";
  t.SizingMethod = 0;
  t.FixedContracts = 3;
  EXPECT_EQ(3, EntryContracts(t, 3.95, 0));
  t.FixedContracts = 0;
  EXPECT_EQ(0, EntryContracts(t, 3.95, 1));
  t.TradeDirection = 1;
  t.FixedContracts = 1;
  EXPECT_EQ(0, EntryContracts(t, 3.95, 1)) << "short entries only";

  // Sizing 2 after a loss that makes the amount negative.
  Market m;
  m.info.bigPointValue = 100;
  m.Flat(2, 100);
  m.Flat(3, 98);
  TRADE_INFO u = DefaultTrade();
  u.SizingMethod = 2;
  u.TradeAmount = 1000;
  Sim r(m, u);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, -1, 1)});
  r.Step();
  EXPECT_EQ(10, r.Bar(1)->Position);
  r.Step({Order(kSignalExitLong, kOrderAtClose, 98, -1, 2)});
  r.Step({Order(kSignalBuy, kOrderAtClose, 98, -1, 1)});
  EXPECT_NEAR(-20, r.All().NetProfit, 1e-9);
  r.Step();
  EXPECT_EQ(0, r.s.GetCurrentPosition()) << "1000 + 100 * -20 is below 0";
}

TEST(BacktestPositions, PyramidingByAnotherOrder) {
  Market m;
  m.Flat(6, 100);
  TRADE_INFO t = DefaultTrade();
  t.PyramidingMode = 1;
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, 1, 1, "A")});
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, 1, 2, "a"), Order(kSignalBuy, kOrderAtClose, 100, 1, 3, "B")});
  r.Step({Order(kSignalExitLong, kOrderAtClose, 100, -1, 4, "", 0, "A")});
  EXPECT_EQ(2, r.Bar(1)->Position) << "the second A is refused, B is taken";
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, 1, 2, "a")});
  EXPECT_EQ(1, r.Bar(2)->Position);
  r.Step();
  EXPECT_EQ(2, r.Bar(4)->Position) << "A again, once the first A is closed";

  // The limits.
  TRADE_INFO u = DefaultTrade();
  u.PyramidingMode = 2;
  u.EntryLimit = 2;
  u.ContractLimit = 5;
  Sim s(m, u);
  s.Step({Order(kSignalBuy, kOrderAtClose, 100, 2, 1), Order(kSignalBuy, kOrderAtClose, 100, 4, 2),
          Order(kSignalBuy, kOrderAtClose, 100, 3, 3), Order(kSignalBuy, kOrderAtClose, 100, 1, 4)});
  s.Step();
  EXPECT_EQ(5, s.Bar(1)->Position) << "2, then 4 over the contract limit, then 3, then no entry";
  EXPECT_EQ(2, s.Position(0)->Entries);
  EXPECT_EQ(2, s.Position(0)->MaxEntries);
}

TEST(BacktestPositions, PartialExits) {
  struct Case {
    const char* name;
    std::vector<int> entries;
    int mode, contracts;
    std::vector<std::pair<int, bool>> cores;  // contracts, open
    int trades;
  } cases[] = {
      {"3 in total on 2 and 2", {2, 2}, 1, 3, {{2, false}, {1, false}, {1, true}}, 1},
      {"1 per entry on 2 and 2", {2, 2}, 0, 1, {{1, false}, {1, true}, {1, false}, {1, true}}, 0},
      {"1 per entry on 2 and 1", {2, 1}, 0, 1, {{1, false}, {1, true}, {1, false}}, 1},
      {"2 in total, no rule, on 1 and 3", {1, 3}, 2, 2, {{1, false}, {1, false}, {2, true}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Market m;
    m.Flat(5, 100);
    TRADE_INFO t = DefaultTrade();
    t.PyramidingMode = 2;
    Sim r(m, t);
    std::vector<SIGNAL_CORE*> buys;
    for (size_t i = 0; i < c.entries.size(); ++i)
      buys.push_back(Order(kSignalBuy, kOrderAtClose, 100, c.entries[i], int(i) + 1));
    r.Step(buys);
    r.Step({Order(kSignalExitLong, kOrderAtClose, 100, c.contracts, 9, "x", c.mode)});
    // The statement again: in modes 0 and 1 it takes nothing more from the same entries.
    r.Step({Order(kSignalExitLong, kOrderAtClose, 100, c.contracts, 9, "x", c.mode)});
    if (c.mode == 2)
      r.next = 5;  // no second round for the mode without the rule
    else
      r.Step();
    POSITION_INFO* pos = r.Position(0);
    ASSERT_EQ(int(c.cores.size()), pos->Cores->GetSize());
    for (size_t i = 0; i < c.cores.size(); ++i) {
      EXPECT_EQ(c.cores[i].first, r.Entry(0, int(i))->Contracts) << "entry " << i;
      EXPECT_EQ(c.cores[i].second, r.Entry(0, int(i))->ExitSignal == nullptr) << "entry " << i;
    }
    EXPECT_EQ(c.trades, r.All().TotalTrades);
    int open = 0;
    for (auto& core : c.cores)
      open += core.second ? core.first : 0;
    EXPECT_EQ(open, pos->Contracts);
    EXPECT_EQ(open, r.s.GetCurrentPosition() * pos->Contracts);
  }
}

TEST(BacktestReport, TradesAreCountedWhenClosedInFull) {
  // A partial exit, then the rest: one trade whose result is the sum.
  struct Case {
    double first, second;
    double win, loss;
  } cases[] = {{98, 105, 3, 0}, {95, 102, -0, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Market m;
    m.Flat(1, 100);
    m.Flat(1, c.first);
    m.Flat(1, c.second);
    m.Flat(1, c.second);
    Sim r(m);
    r.Step({Order(kSignalBuy, kOrderAtClose, 100, 2, 1)});
    r.Step({Order(kSignalExitLong, kOrderAtClose, c.first, 1, 2)});
    EXPECT_EQ(0, r.All().TotalTrades);
    r.Step({Order(kSignalExitLong, kOrderAtClose, c.second, 1, 3)});
    r.Step();
    const STRATEGY_REPORT_BLOCK& all = r.All();
    EXPECT_EQ(1, all.TotalTrades);
    EXPECT_EQ(c.win > 0 ? 1 : 0, all.NumWinTrades);
    EXPECT_EQ(c.loss < 0 ? 1 : 0, all.NumLosTrades);
    EXPECT_NEAR(c.win, all.GrossProfit, 1e-9);
    EXPECT_NEAR(c.loss, all.GrossLoss, 1e-9);
    EXPECT_NEAR(all.GrossProfit + all.GrossLoss, all.NetProfit, 1e-9);
    EXPECT_EQ(100, all.FirstEntryPrice);
    EXPECT_EQ(2, all.MaxContractsHeld);
    EXPECT_EQ(2, r.s.GetStrategyReport()->LongTrades.TotalBarsWinTrades +
                     r.s.GetStrategyReport()->LongTrades.TotalBarsLosTrades);
  }
}

TEST(BacktestReport, RunsSidesAndDrawdown) {
  // Long +5, short 0, long +2, short -3, short -1, then a short of 3 open through a rise.
  Market m;
  double closes[] = {100, 105, 105, 105, 105, 107, 107, 110, 110, 111, 111, 108, 112, 108};
  for (double c : closes)
    m.Flat(1, c);
  Sim r(m);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Step({Order(kSignalSell, kOrderAtClose, 105)});  // closes the long at 105, goes short
  r.Step({Order(kSignalExitShort, kOrderAtClose, 105)});
  r.Step({Order(kSignalBuy, kOrderAtClose, 105)});
  r.Step();
  r.Step({Order(kSignalSell, kOrderAtClose, 107)});  // +2, short at 107
  r.Step();
  r.Step({Order(kSignalExitShort, kOrderAtClose, 110)});  // -3
  r.Step({Order(kSignalSell, kOrderAtClose, 110)});
  r.Step({Order(kSignalExitShort, kOrderAtClose, 111)});  // -1
  r.Step({Order(kSignalSell, kOrderAtClose, 111, 3, 5)});
  r.Step();
  r.Step({Order(kSignalExitShort, kOrderAtClose, 112)});  // 3 * -1
  r.Step();
  const STRATEGY_REPORT* rep = r.s.GetStrategyReport();
  EXPECT_EQ(2, rep->LongTrades.TotalTrades);
  EXPECT_EQ(2, rep->LongTrades.MaxConsecWinners) << "the short break-even leaves the long run";
  EXPECT_EQ(4, rep->ShortTrades.TotalTrades);
  EXPECT_EQ(3, rep->ShortTrades.NumLosTrades);
  EXPECT_EQ(3, rep->ShortTrades.MaxConsecLosers);
  EXPECT_EQ(3, rep->AllTrades.MaxConsecLosers);
  EXPECT_EQ(-3, rep->ShortTrades.MaxContractsHeld) << "shorts count negative";
  EXPECT_EQ(3, rep->AllTrades.MaxContractsHeld);
  EXPECT_EQ(1, rep->LongTrades.MaxContractsHeld);
  EXPECT_NEAR(-3, rep->ShortTrades.LargestLosTrade, 1e-9);
  EXPECT_NEAR(5, rep->AllTrades.LargestWinTrade, 1e-9);
  EXPECT_NEAR(5 + 2 - 3 - 1 - 3, rep->AllTrades.NetProfit, 1e-9);
  // The deepest point: net 3 after a peak of 7, with the short of 3 at 111 seeing 112.
  EXPECT_NEAR(-7, rep->AllTrades.MaxIDDrawDown, 1e-9);
  EXPECT_NEAR(-7, rep->ShortTrades.MaxIDDrawDown, 1e-9);
  EXPECT_EQ(0, rep->LongTrades.MaxIDDrawDown);
  EXPECT_EQ(105, rep->ShortTrades.FirstEntryPrice);
  // Every bar's equity and position.
  double equity[] = {0, 5, 5, 5, 5, 7, 7, 4, 4, 3, 3, 3 + 9, 3 - 3, 0};
  int position[] = {1, -1, 0, 1, 1, -1, -1, 0, -1, 0, -3, -3, 0, 0};
  for (int b = 0; b < 13; ++b) {
    EXPECT_NEAR(equity[b], r.Bar(b)->Equity, 1e-9) << "bar " << b;
    EXPECT_EQ(position[b], r.Bar(b)->Position) << "bar " << b;
  }
}

TEST(BacktestReport, ShortOnlyRunsReportTheirLargestPosition) {
  // A short of 2 entered at the open and stopped out within the same bar.
  Market m;
  m.Flat(1, 100);
  m.Add({100, 104, 99, 103});
  m.Flat(1, 103);
  TRADE_INFO t = DefaultTrade();
  t.StopLoss = {1, 1, 2, 0};
  Sim r(m, t);
  r.Step({Order(kSignalSell, kOrderMarket, 0, 2)});
  r.Steps(2);
  ASSERT_EQ(2, r.FillCount(1));
  EXPECT_EQ(kSignalStopLoss, r.Fill(1, 1)->Type);
  EXPECT_NEAR(102, r.Fill(1, 1)->Price, 1e-9);
  const STRATEGY_REPORT* rep = r.s.GetStrategyReport();
  EXPECT_EQ(-2, rep->ShortTrades.MaxContractsHeld);
  EXPECT_EQ(2, rep->AllTrades.MaxContractsHeld);
  EXPECT_EQ(0, rep->LongTrades.MaxContractsHeld);
  EXPECT_NEAR(-4, rep->AllTrades.NetProfit, 1e-9);
  EXPECT_EQ(0, r.Bar(1)->Position);
  EXPECT_NEAR(-4, r.Bar(1)->Equity, 1e-9);
}

TEST(BacktestReport, EmptyAndOpenRunsLeaveTheReportZero) {
  Market m;
  m.Flat(4, 100);
  Sim r(m);
  STRATEGY_REPORT zero = {};
  EXPECT_EQ(0, memcmp(&zero, r.s.GetStrategyReport(), sizeof zero));
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Steps(3);
  EXPECT_EQ(0, memcmp(&zero, r.s.GetStrategyReport(), sizeof zero)) << "only an open trade";
  EXPECT_EQ(nullptr, r.s.GetPositionSignalInfo(-1));
  EXPECT_EQ(r.Position(0), r.s.GetPositionSignalInfo(0)) << "the open position";
  EXPECT_EQ(nullptr, r.s.GetPositionSignalInfo(1));
  POSITION_INFO* open = nullptr;
  EXPECT_EQ(1, r.s.GetOpenSignalResultPoint(open));
  EXPECT_EQ(r.Position(0), open);
}

TEST(BacktestReport, PositionsByRecency) {
  Market m;
  m.Flat(6, 100);
  Sim r(m);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Step({Order(kSignalSell, kOrderAtClose, 100)});
  r.Step({Order(kSignalExitShort, kOrderAtClose, 100)});
  r.Step();
  ASSERT_EQ(2, r.PositionCount());
  EXPECT_EQ(nullptr, r.s.GetPositionSignalInfo(0)) << "flat";
  EXPECT_EQ(r.Position(1), r.s.GetPositionSignalInfo(1));
  EXPECT_EQ(r.Position(0), r.s.GetPositionSignalInfo(2));
  EXPECT_EQ(nullptr, r.s.GetPositionSignalInfo(3));
  EXPECT_EQ(r.Position(1), r.s.GetLastCompleteInfo());
  POSITION_INFO* pos = r.Position(1);
  EXPECT_EQ(-1, pos->Side);
  EXPECT_EQ(1, pos->EntryBar);
  EXPECT_EQ(2, pos->ExitBar);
  EXPECT_EQ(r.Bar(1)->Stamp, pos->EntryStamp);
  EXPECT_EQ(r.Bar(2)->Stamp, pos->ExitStamp);
  EXPECT_NE(0, pos->ExitStamp);
}

}  // namespace backtest_report_test
