// The back-test's order processing: at-close, market and price orders, their order along the
// bar's price path, replacement, the last bar, and a random run checked against invariants.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "backtest_fixture.h"
#include "formulacore/machine.h"

namespace backtest_signals_test {

using namespace backtest_test;

// The twelve order lists of a bar with their counts.
std::vector<std::pair<int32_t, CPtrArray*>> OrderLists(const SIGNAL_SEQUENCE_CORE* o) {
  // Each stored count stands beside its list so that the random run can compare it with GetSize
  // and look for a pointer held twice. A list left out here would miss both checks.
  return {{o->BuyCloseCount, o->BuyClose},           {o->BuyMarketCount, o->BuyMarket},
          {o->BuyPriceCount, o->BuyPrice},           {o->SellCloseCount, o->SellClose},
          {o->SellMarketCount, o->SellMarket},       {o->SellPriceCount, o->SellPrice},
          {o->ExitLongCloseCount, o->ExitLongClose}, {o->ExitLongMarketCount, o->ExitLongMarket},
          {o->ExitLongPriceCount, o->ExitLongPrice}, {o->ExitShortCloseCount, o->ExitShortClose},
          {o->ExitShortMarketCount, o->ExitShortMarket},
          {o->ExitShortPriceCount, o->ExitShortPrice}};
}

struct FillSpec {
  int type;
  double price;
};

// The fills recorded on a bar, as types and prices.
void ExpectFills(Sim& r, int bar, std::vector<FillSpec> want) {
  ASSERT_EQ(int(want.size()), r.FillCount(bar)) << "fills of bar " << bar;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].type, r.Fill(bar, int(i))->Type) << "fill " << i;
    EXPECT_NEAR(want[i].price, r.Fill(bar, int(i))->Price, 1e-9) << "fill " << i;
  }
}

// Orders issued on bar 1 fill only once bar 2 is processed, yet they are booked on bar 1 at its
// close of 101, so the fills are read after the third step. One order can leave two fills:
// starting long, the Sell gives an exit and an entry (1 to -1) and the Buy does the same back (-1
// to 1), four in all.
TEST(BacktestSignals, AtCloseOrdersFillAtTheIssuingClose) {
  struct Case {
    const char* name;
    bool startLong;
    std::vector<std::pair<int, int>> orders;  // type, statement
    std::vector<FillSpec> fills;
    int position;
  } cases[] = {
      {"flat: buy then the sell reverses", false, {{kSignalBuy, 1}, {kSignalSell, 2}},
       {{kSignalBuy, 101}, {kSignalExitLong, 101}, {kSignalSell, 101}}, -1},
      {"long: the sell reverses, the buy reverses back", true, {{kSignalBuy, 1}, {kSignalSell, 2}},
       {{kSignalExitLong, 101}, {kSignalSell, 101}, {kSignalExitShort, 101}, {kSignalBuy, 101}},
       1},
      {"long: exit, enter again, exit again", true, {{kSignalExitLong, 3}, {kSignalBuy, 1}},
       {{kSignalExitLong, 101}, {kSignalBuy, 101}, {kSignalExitLong, 101}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Market m;
    m.Flat(1, 100);
    m.Add({100, 102, 99, 101});
    m.Flat(2, 101);
    Sim r(m);
    r.Step(c.startLong ? std::vector<SIGNAL_CORE*>{Order(kSignalBuy, kOrderAtClose, 100, -1, 9)}
                       : std::vector<SIGNAL_CORE*>{});
    std::vector<SIGNAL_CORE*> orders;
    for (auto& o : c.orders)
      orders.push_back(Order(o.first, kOrderAtClose, 101, -1, o.second));
    r.Step(orders);
    r.Step();
    ExpectFills(r, 1, c.fills);
    EXPECT_EQ(c.position, r.Bar(2)->Position);
    EXPECT_EQ(c.position, r.s.GetCurrentPosition());
  }
}

TEST(BacktestSignals, PriceOrdersAlongThePath) {
  struct Case {
    const char* name;
    bool startLong;
    Ohlc bar;
    std::vector<SIGNAL_CORE*> orders;
    std::vector<FillSpec> fills;  // the first fills of bar 1
  };
  // Where the open lies between high and low decides the path. Open 100 with 105 and 95 is 5 from
  // both, and the tie goes to the low, so the Buy at 96 comes first; a low of 95 - 2e-10 makes the
  // high the nearer end and the Sell at 104 comes first. The last case expects 103.34 for a level
  // of 103.333: rounded up to two decimals, not to the nearest 103.33.
  std::vector<Case> cases = {
      {"a buy stop under the open fills at the open", false, {107, 110, 106, 108},
       {Order(kSignalBuy, kOrderStop, 105)}, {{kSignalBuy, 107}}},
      {"buy limit and sell stop at one price: the buy", false, {102, 102, 98, 99},
       {Order(kSignalSell, kOrderStop, 100, -1, 2), Order(kSignalBuy, kOrderLimit, 100, -1, 1)},
       {{kSignalBuy, 100}}},
      {"exit stop and sell stop at one price: the sell reverses", true, {97, 97, 93, 94},
       {Order(kSignalExitLong, kOrderStop, 95, -1, 3), Order(kSignalSell, kOrderStop, 95, -1, 2)},
       {{kSignalExitLong, 95}, {kSignalSell, 95}}},
      {"open mid-range: low first", false, {100, 105, 95, 100},
       {Order(kSignalBuy, kOrderLimit, 96, -1, 1), Order(kSignalSell, kOrderLimit, 104, -1, 2)},
       {{kSignalBuy, 96}, {kSignalExitLong, 104}, {kSignalSell, 104}}},
      {"open nearer the high: high first", false, {100, 105, 95 - 2e-10, 100},
       {Order(kSignalBuy, kOrderLimit, 96, -1, 1), Order(kSignalSell, kOrderLimit, 104, -1, 2)},
       {{kSignalSell, 104}, {kSignalExitShort, 96}, {kSignalBuy, 96}}},
      {"a buy stop inside the bar fills at its level", false, {100, 106, 99, 105},
       {Order(kSignalBuy, kOrderStop, 103.333)}, {{kSignalBuy, 103.34}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Market m;
    m.Flat(1, 100);
    m.Add(c.bar);
    m.Flat(1, c.bar.close);
    Sim r(m);
    // The at-close Buy goes in on bar 0 with the price orders. It fills at that bar's close, so
    // the position is already long when the price orders meet bar 1.
    std::vector<SIGNAL_CORE*> first = c.orders;
    if (c.startLong)
      first.push_back(Order(kSignalBuy, kOrderAtClose, 100, -1, 9));
    r.Step(first);
    r.Step();
    if (c.startLong)
      ExpectFills(r, 0, {{kSignalBuy, 100}});
    // Only the leading fills are compared, so a case may trade on later in the bar.
    ASSERT_GE(r.FillCount(1), int(c.fills.size()));
    for (size_t i = 0; i < c.fills.size(); ++i) {
      EXPECT_EQ(c.fills[i].type, r.Fill(1, int(i))->Type) << "fill " << i;
      EXPECT_NEAR(c.fills[i].price, r.Fill(1, int(i))->Price, 1e-9) << "fill " << i;
    }
  }
}

TEST(BacktestSignals, ReplacementMarketAndLastBar) {
  Market m;
  m.Flat(1, 100);
  m.Add({103, 104, 102, 103});
  m.Flat(1, 103);
  Sim r(m);
  // A statement that fires twice on a bar leaves its second order in the first's place.
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, 1, 5), Order(kSignalBuy, kOrderAtClose, 100, 3, 5)});
  SIGNAL_SEQUENCE_CORE* orders = r.Bar(0)->Orders;
  ASSERT_NE(nullptr, orders);
  EXPECT_EQ(1, orders->BuyCloseCount);
  EXPECT_EQ(3, static_cast<SIGNAL_CORE*>(orders->BuyClose->GetAt(0))->Contracts);
  EXPECT_EQ(0, orders->SellMarketCount);
  // OrderLists hands these pointers out untested and its caller takes GetSize of each, so an empty
  // list must still exist.
  ASSERT_NE(nullptr, orders->SellMarket) << "all twelve lists are made";

  // At close: filled at bar 0's close and recorded on bar 0; market: bar 1's open, on bar 1.
  r.Step({Order(kSignalSell, kOrderMarket, 0, -1, 6)});
  ExpectFills(r, 0, {{kSignalBuy, 100}});
  EXPECT_EQ(0, r.Position(0)->EntryBar);
  EXPECT_EQ(3, r.Bar(0)->Position);
  EXPECT_EQ(3, r.Bar(1)->Position);
  // Three contracts bought at 100 and valued at 103 give 9. The market Sell just issued has no
  // part in it, as it waits for bar 2's open.
  EXPECT_NEAR(3 * 3.0, r.Bar(1)->Equity, 1e-9) << "open profit at bar 1's close";

  // The last bar's order stays pending, marked; an append run completes it on the new bar.
  r.Step({Order(kSignalBuy, kOrderAtClose, 0, -1, 7)});
  ExpectFills(r, 2, {{kSignalExitLong, 103}, {kSignalSell, 103}});
  EXPECT_EQ(-1, r.Bar(2)->Position);
  SIGNAL_CORE* pending = static_cast<SIGNAL_CORE*>(r.Bar(2)->Orders->BuyClose->GetAt(0));
  EXPECT_EQ(1, pending->Status);
  EXPECT_EQ(nullptr, pending->Entry);
  m.Add({101, 101, 101, 101});
  EXPECT_EQ(1, r.s.Append(5));
  // After Append the index has to move on before MakeSignal accepts bar 3, and SetStopInfoData
  // brings in settings left pending on the last bar. Runs over appended bars pass 2 as the first
  // argument where the full runs pass 0.
  r.s.IncIndex(1);
  r.s.SetStopInfoData();
  ASSERT_EQ(1, r.s.MakeSignal(2, 3));
  EXPECT_EQ(1, r.s.GetCurrentPosition());
  EXPECT_EQ(1, r.Bar(3)->Position);
  // The Buy fills at bar 2's close of 103, not at bar 3's 101, although it was issued with price
  // 0. Its exit and entry are added after the two fills bar 2 already had.
  ExpectFills(r, 2, {{kSignalExitLong, 103}, {kSignalSell, 103}, {kSignalExitShort, 103},
                     {kSignalBuy, 103}});
  EXPECT_EQ(0, r.s.MakeSignal(2, 4)) << "no bar beyond the data";
}

TEST(BacktestSignals, AppendRunsRestampTickBarFills) {
  Market m;
  m.info.periodKind = 0;
  m.Flat(2, 100);
  Sim r(m);
  r.Step({Order(kSignalBuy, kOrderMarket, 0)});
  r.Step();
  // This pointer is kept across the append, so the test also expects the stamp to be corrected in
  // place and not in a new entry.
  POSITION_CORE* entry = r.Entry(0, 0);
  EXPECT_EQ(m.bars[1].alignKey, entry->EntryStamp);
  // The last tick bar grew before the next one arrived.
  m.bars[1].alignKey += 30000;
  m.Flat(1, 100);
  r.s.Append(1);
  r.s.IncIndex(1);
  r.s.SetStopInfoData();
  ASSERT_EQ(1, r.s.MakeSignal(2, 2));
  EXPECT_EQ(m.bars[1].alignKey, entry->EntryStamp);
  EXPECT_EQ(m.bars[1].alignKey, r.Position(0)->EntryStamp);
}

TEST(BacktestSignals, ProcessingRefusals) {
  Market m;
  m.Flat(3, 100);
  Sim r(m);
  // IncIndex has not been called yet, so bar 0 is the only one that can be run.
  EXPECT_EQ(0, r.s.MakeSignal(0, 1)) << "beyond the run limit";
  EXPECT_EQ(0, r.s.SetSigFuncFuncCall(nullptr));
  SIGNAL_CORE* none = Order(kSignalBuy, kOrderAtClose, 100, 0);
  EXPECT_EQ(0, r.s.SetSigFuncFuncCall(none)) << "zero contracts";
  // A refused order stays with the caller. An accepted one must not be deleted here, since the
  // bar's lists hold it.
  delete none;
  CStrategy empty;
  EXPECT_EQ(0, empty.Create(nullptr, 3, 0));
  EXPECT_EQ(0, empty.Create(&m.data, 0, 0));
  EXPECT_EQ(nullptr, empty.GetSignalResult());
  EXPECT_EQ(0, empty.SetIndex(0));
}

TEST(BacktestSignals, FiredOrdersReachTheStrategy) {
  Market m;
  m.Flat(1, 100);
  m.Flat(1, 101);
  Sim r(m);
  StrategySignalSink sink(&r.s);
  ASSERT_TRUE(r.s.MakeSignal(0, 0));
  EXPECT_EQ(0, sink.SignalIndex());
  EXPECT_EQ(100, sink.SignalClose());
  MachineSignal buy = {kSignalBuy, 1, kOrderAtClose, 0, 100, 2, "A", nullptr, 7};
  EXPECT_TRUE(sink.TakeSignal(buy));
  MachineSignal none = {kSignalSell, -1, kOrderMarket, 0, 100, 0, "B", "A", 8};
  EXPECT_FALSE(sink.TakeSignal(none)) << "a quantity of 0";
  SIGNAL_SEQUENCE_CORE* orders = r.Bar(0)->Orders;
  ASSERT_EQ(1, orders->BuyCloseCount);
  SIGNAL_CORE* taken = static_cast<SIGNAL_CORE*>(orders->BuyClose->GetAt(0));
  EXPECT_STREQ("A", taken->Name);
  EXPECT_EQ(7, taken->StatementId);
  EXPECT_EQ(0, orders->SellMarketCount);
  r.s.AdjustSignal();
  r.s.IncIndex(1);
  // Sim counts its next bar itself; bar 0 was run past it, so the count is set by hand before Step
  // takes bar 1. The Buy of 2 then shows as position 2.
  r.next = 1;
  r.Step();
  EXPECT_EQ(2, r.Bar(1)->Position);
  StrategySignalSink nothing(nullptr);
  EXPECT_FALSE(nothing.TakeSignal(buy));
}

// Random orders over random bars: the book-keeping stays consistent.
TEST(BacktestSignals, RandomRunKeepsItsInvariants) {
  double trades = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // The engine yields the same sequence everywhere, but the standard leaves the distributions'
    // algorithms open, so bars can differ between libraries. Only relations are checked, no fixed
    // prices.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> move(-3, 3);
    Market m;
    double price = 100;
    for (int i = 0; i < 60; ++i) {
      double o = price + move(rng), c = o + move(rng);
      double h = std::max(o, c) + std::abs(move(rng)), l = std::min(o, c) - std::abs(move(rng));
      m.Add({o, h, l, c});
      price = c;
    }
    TRADE_INFO t = DefaultTrade();
    // The remainders mix the settings. Seed 12 has pyramiding 0, stop timing 0, a stop loss and a
    // profit target; seed 40 has stop loss, trailing and inactivity together; seed 1 has none of
    // the five stops.
    t.PyramidingMode = seed % 3;
    t.StopTiming = seed % 2;
    t.EntryCommission = t.ExitCommission = 0.05;
    t.EntrySlippage = 0.1;
    t.StopLoss = {seed % 4 == 0, 1, 2.5, 0};
    t.StopTrailing = {seed % 5 == 0, 0, 1, 1.5, 1, 0};
    t.StopProfitTarget = {seed % 6 == 0, 1, 4, 0};
    t.StopBreakEven = {seed % 7 == 0, 1, 1, 0};
    t.StopInactivity = {seed % 8 == 0, 1, 4, 2, 0};
    Sim r(m, t);
    if (seed % 9 == 0)
      r.s.SetForceExitMethod(1);
    std::uniform_int_distribution<int> pick(0, 11);
    for (int b = 0; b < 60; ++b) {
      ASSERT_TRUE(r.s.MakeSignal(0, b));
      // Equity and position of the bar just processed.
      POSITION_INFO* open = nullptr;
      r.s.GetOpenSignalResultPoint(open);
      // Equity has to be the closed trades' net plus the open position's profit, the second part
      // being 0 when flat. The position below is signed: 2 contracts short read as -2.
      EXPECT_NEAR(r.All().NetProfit + (open ? open->OpenProfit : 0), r.Bar(b)->Equity, 1e-7);
      EXPECT_EQ(open ? open->Side * open->Contracts : 0, r.Bar(b)->Position);
      for (int i = 0; i + 1 < r.PositionCount(); ++i)
        EXPECT_EQ(0, r.Position(i)->Entries) << "only the last position is open";
      // The last bars close everything, so that every trade is complete.
      int count = b < 57 ? pick(rng) % 4 : 0;
      double close = m.bars[b].close;
      // An at-close exit for each side is issued, since either may be open. No orders follow it,
      // and bars 58 and 59 leave time for it to fill.
      if (b == 57) {
        r.s.SetSigFuncFuncCall(Order(kSignalExitLong, kOrderAtClose, close, -1, 99));
        r.s.SetSigFuncFuncCall(Order(kSignalExitShort, kOrderAtClose, close, -1, 98));
      }
      for (int k = 0; k < count; ++k) {
        // pick gives twelve values, 0 to 11, so the remainders by 3 and 4 are evenly spread. Kinds
        // 3 and 4 get a level up to 3 from the close. Statement numbers can repeat within a bar,
        // which brings replacement into the run.
        int type = 1 + pick(rng) % 4;
        int kind = 1 + pick(rng) % 4;
        double p = kind >= 3 ? close + move(rng) : close;
        int contracts = pick(rng) % 3 == 0 ? -1 : 1 + pick(rng) % 3;
        SIGNAL_CORE* o = Order(type, kind, p, contracts, pick(rng), "", pick(rng) % 3);
        if (!r.s.SetSigFuncFuncCall(o))
          delete o;
      }
      r.s.AdjustSignal();
      r.s.IncIndex(1);
    }
    // Every order is held once, and every exit of an entry is one of the fills.
    std::set<void*> seen;
    std::set<void*> fills;
    for (int b = 0; b < 60; ++b) {
      SIGNAL_RESULT* bar = r.Bar(b);
      for (INT_PTR i = 0; bar->Fills && i < bar->Fills->GetSize(); ++i) {
        // The set spans all bars, fills and order lists together, so insert fails if an order that
        // has filled is still held in a list as well.
        EXPECT_TRUE(seen.insert(bar->Fills->GetAt(i)).second);
        fills.insert(bar->Fills->GetAt(i));
      }
      if (bar->Orders)
        for (auto& [count, list] : OrderLists(bar->Orders)) {
          EXPECT_EQ(list->GetSize(), count);
          for (INT_PTR i = 0; i < list->GetSize(); ++i)
            EXPECT_TRUE(seen.insert(list->GetAt(i)).second);
        }
    }
    double nets = 0, realized = 0;
    for (int p = 0; p < r.PositionCount(); ++p) {
      POSITION_INFO* pos = r.Position(p);
      realized += pos->RealizedProfit;
      int open = 0;
      for (INT_PTR i = 0; i < pos->Cores->GetSize(); ++i) {
        POSITION_CORE* e = r.Entry(p, int(i));
        if (e->ExitSignal) {
          EXPECT_EQ(1u, fills.count(e->ExitSignal));
          nets += e->Profit.Net;
        } else {
          open += e->Contracts;
        }
      }
      EXPECT_EQ(open, pos->Contracts);
    }
    EXPECT_EQ(0, r.s.GetCurrentPosition());
    const STRATEGY_REPORT_BLOCK& all = r.All();
    trades += all.TotalTrades;
    EXPECT_NEAR(all.NetProfit, nets, 1e-7) << "the trades' nets sum to the net profit";
    EXPECT_NEAR(all.NetProfit, realized, 1e-7);
    // GrossLoss carries its sign and is added: 10 won and -4 lost make 6. Wins and losses together
    // may fall short of the total, which leaves room for a trade counted as neither.
    EXPECT_NEAR(all.NetProfit, all.GrossProfit + all.GrossLoss, 1e-7);
    EXPECT_LE(all.NumWinTrades + all.NumLosTrades, all.TotalTrades);
    EXPECT_NEAR(all.NetProfit, r.s.GetStrategyReport()->LongTrades.NetProfit +
                                   r.s.GetStrategyReport()->ShortTrades.NetProfit,
                1e-7);
  }
  // Without this floor the test would pass even if no order were ever filled, since all the sums
  // would be 0.
  EXPECT_GT(trades, 400) << "the random runs trade";
}

}  // namespace backtest_signals_test
