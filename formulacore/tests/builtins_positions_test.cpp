// The position, performance and stop built-ins over a back-test: what a strategy sees of its
// positions while it runs and after a position closes, its report, and the stops it sets.
#include <gtest/gtest.h>

#include "builtins_host_fixture.h"
#include "formulacore/backtest.h"

namespace {

using builtin_test::kNaN;
using host_test::EngineStack;

// Starts from the strategy's own defaults and fixes what the expected numbers rest on: one fixed
// contract and no commission or slippage, so that prices and profits come out as whole numbers.
TRADE_INFO PlainTrades() {
  CStrategy defaults;
  TRADE_INFO trade = defaults.GetTradeInfo();
  trade.SizingMethod = 0;
  trade.FixedContracts = 1;
  trade.TradeDirection = 2;
  trade.EntryCommission = trade.ExitCommission = 0;
  trade.EntrySlippage = trade.ExitSlippage = 0;
  return trade;
}

const TRADE_INFO kPlain = PlainTrades();

// A strategy over five-minute bars with closes 100, 101, ... and opens one below them.
struct Strategy : EngineStack {
  Strategy(const char* text, int bars) : EngineStack(text, 2, bars, 0, &kPlain) {}
  // Pushes in the order the built-in takes them: the text, then the numbers, then the count of
  // both. IsEntryName with "buy1" and a NaN therefore ends with a count of 2.
  bool Bool(const char* name, const char* text, std::vector<double> args) {
    ValueCell* cell = Call(name);
    s.Text(text);
    for (double a : args)
      s.Num(a);
    s.Int(int32_t(1 + args.size()));
    return s.RunBool(cell, 0);
  }
  std::string Text(const char* name, std::vector<double> args) {
    ValueCell* cell = Call(name);
    for (double a : args)
      s.Num(a);
    s.Int(int32_t(args.size()));
    return s.RunText(cell, 0);
  }
};

TEST(BuiltinPositions, NoTradesReadAsZero) {
  // Closes start at 100 and rise, so the condition never holds and no order is placed.
  Strategy st("If Close < 0 Then Buy(\"B\", AtMarket);", 5);
  ASSERT_TRUE(st.result) << st.engine->GetRuntimeError();
  EXPECT_EQ(0, st.Num("MarketPosition", {}));
  EXPECT_EQ(0, st.Num("EntryPrice", {}));
  EXPECT_EQ(0, st.Num("TotalTrades", {}));
  EXPECT_EQ(0, st.Num("PercentProfit", {}));
  EXPECT_EQ(0, st.Num("AvgBarsWinTrade", {}));
  EXPECT_EQ(0, st.Num("CurrentContracts", {}));
  EXPECT_TRUE(std::isnan(st.Num("MarketPosition", {kNaN})));
  EXPECT_EQ("", st.Text("EntryName", {}));
}

// Two contracts bought at the open of bar 3; the formula itself checks the open position
// before it exits at the open of bar 5.
TEST(BuiltinPositions, AnOpenPositionAndTheSameOneClosed) {
  // Just bar 2, with close 102, lies between the two limits. The order fills at the next open, bar
  // 3's, which is one below its close of 103: 102.
  const char* open = "If Close > 101.5 And Close < 102.5 Then Buy(\"BUY1\", AtMarket, 0, 2);";
  Strategy held(open, 5);
  ASSERT_TRUE(held.result) << held.engine->GetRuntimeError();
  EXPECT_EQ(1, held.Num("MarketPosition", {}));
  EXPECT_EQ(2, held.Num("CurrentContracts", {}));
  EXPECT_EQ(1, held.Num("CurrentEntries", {}));
  EXPECT_EQ(0, held.Num("MarketPosition", {1}));  // no position before it
  EXPECT_EQ(102, held.Num("EntryPrice", {}));
  EXPECT_EQ(102, held.Num("AvgEntryPrice", {}));
  EXPECT_EQ(20261216, held.Num("EntryDate", {}));
  // Asked on bar 4, one bar after the entry on bar 3.
  EXPECT_EQ(1, held.Num("BarsSinceEntry", {}, 4));
  EXPECT_TRUE(held.Bool("IsEntryName", "buy1", {}));
  EXPECT_FALSE(held.Bool("IsEntryName", "buy2", {}));
  EXPECT_FALSE(held.Bool("IsEntryName", "buy1", {kNaN}));
  EXPECT_EQ("BUY1", held.Text("EntryName", {}));

  // The exit rests on what the running formula reads. Close first passes 103.5 on bar 4, while the
  // position of two contracts is open, and the order fills at bar 5's open of 104.
  std::string text = std::string(open) +
                     "If MarketPosition > 0.5 And CurrentContracts > 1.5 And Close > 103.5 Then "
                     "ExitLong(\"X\", AtMarket);";
  Strategy closed(text.c_str(), 7);
  ASSERT_TRUE(closed.result) << closed.engine->GetRuntimeError();
  // Without an argument the call speaks of the present, now flat; 1 names the position closed
  // last.
  EXPECT_EQ(0, closed.Num("MarketPosition", {}));
  EXPECT_EQ(1, closed.Num("MarketPosition", {1}));
  EXPECT_EQ(0, closed.Num("CurrentContracts", {}));
  EXPECT_EQ(0, closed.Num("EntryPrice", {}));
  EXPECT_EQ(102, closed.Num("EntryPrice", {1}));
  EXPECT_EQ(104, closed.Num("ExitPrice", {1}));
  EXPECT_EQ(2, closed.Num("MaxContracts", {1}));
  // Two contracts times 104 - 102.
  EXPECT_EQ(4, closed.Num("PositionProfit", {1}));
  EXPECT_EQ(1, closed.Num("BarsSinceExit", {1}, 6));
  EXPECT_TRUE(closed.Bool("IsExitName", "x", {1}));
  EXPECT_EQ("X", closed.Text("LatestExitName", {1}));
  EXPECT_EQ(1, closed.Num("TotalTrades", {}));
  EXPECT_EQ(1, closed.Num("NumWinTrades", {}));
  EXPECT_EQ(100, closed.Num("PercentProfit", {}));
  EXPECT_EQ(4, closed.Num("NetProfit", {}));
}

TEST(BuiltinPositions, StopsChangeTheSimulatorsSettings) {
  Strategy st("If Close < 0 Then Buy(\"B\", AtMarket);", 3);
  ASSERT_TRUE(st.result) << st.engine->GetRuntimeError();
  CStrategy* strategy = st.engine->GetStrategy();
  // On the run's last bar the simulator keeps changes for later; an earlier bar takes them.
  strategy->SetCalcIndex(0, 0);
  // Returns a copy taken at the time of the call, so each check sees what the call before it left.
  auto endOfDay = [&] { return strategy->GetTradeInfo().StopEndOfDay; };
  // Built-ins with a fixed number of arguments get no count on the stack; for the others it is
  // pushed last.
  auto call = [&](const char* name, std::vector<double> args) {
    ValueCell* cell = st.Call(name);
    for (double a : args)
      st.s.Num(a);
    if (cell->builtin->argMode != kArgsFixed)
      st.s.Int(int32_t(args.size()));
    return st.s.RunBool(cell, 0);
  };

  // A time without seconds is filled up to hhmmss: 1530 becomes 153000. The six-digit 145959 below
  // is kept.
  EXPECT_TRUE(call("SetStopEndofday", {1530}));
  EXPECT_EQ(1, endOfDay().Enabled);
  EXPECT_EQ(153000, endOfDay().Time);
  EXPECT_TRUE(call("SetStopEndofday", {145959}));
  EXPECT_EQ(145959, endOfDay().Time);
  // An explicit 0 switches the stop off, while no argument at all switches it on with time 0.
  EXPECT_TRUE(call("SetStopEndofday", {0}));
  EXPECT_EQ(0, endOfDay().Enabled);
  EXPECT_TRUE(call("SetStopEndofday", {}));
  EXPECT_EQ(1, endOfDay().Enabled);
  EXPECT_EQ(0, endOfDay().Time);
  EXPECT_FALSE(call("SetStopEndofday", {-1}));

  EXPECT_TRUE(call("SetStopLoss", {2.5, 1}));
  STOP_LOSS loss = strategy->GetTradeInfo().StopLoss;
  EXPECT_EQ(1, loss.Enabled);
  EXPECT_EQ(1, loss.Unit);
  EXPECT_EQ(2.5, loss.Value);
  // Refused values return false and leave the earlier 2.5 in force; 0 is accepted and turns the
  // stop off.
  EXPECT_FALSE(call("SetStopLoss", {-1}));
  EXPECT_FALSE(call("SetStopLoss", {kNaN}));
  EXPECT_EQ(2.5, strategy->GetTradeInfo().StopLoss.Value);
  EXPECT_TRUE(call("SetStopLoss", {0}));
  EXPECT_EQ(0, strategy->GetTradeInfo().StopLoss.Enabled);

  EXPECT_FALSE(call("SetStopTrailing", {3, -1}));
  EXPECT_TRUE(call("SetStopTrailing", {3, 10, 1, 1}));
  STOP_TRAILING trailing = strategy->GetTradeInfo().StopTrailing;
  EXPECT_EQ(1, trailing.OfPrice);
  EXPECT_EQ(10, trailing.ActivationProfit);
  EXPECT_FALSE(call("SetStopInactivity", {5, -2}));
  // With the second argument left out, Bars reads 1.
  EXPECT_TRUE(call("SetStopInactivity", {5}));
  EXPECT_EQ(1, strategy->GetTradeInfo().StopInactivity.Bars);
  // The step to 1 comes first so that the 0 after SetStopContract shows a change.
  EXPECT_TRUE(call("SetStopPosition", {}));
  EXPECT_EQ(1, strategy->GetForceExitMethod());
  EXPECT_TRUE(call("SetStopContract", {}));
  EXPECT_EQ(0, strategy->GetForceExitMethod());
}

}  // namespace

namespace {

// The host knows after the compile which stops the formula sets.
TEST(BuiltinPositions, TheFormulasStopsAreMarkedWhenItIsLinked) {
  // The marks must be there after Compile, before data or a run. Two different stops give two
  // ones, in places 0 and 4 of six.
  auto engine = syslang_test::Compile(
      "SetStopLoss(2); SetStopEndofday(1500); If Close < 0 Then Buy(\"B\", AtMarket);", 2);
  SpecialFuncInfo* sfi = engine->GetSpecialFuncInfo();
  ASSERT_TRUE(sfi);
  const int32_t expected[6] = {1, 0, 0, 0, 1, 0};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(expected[k], sfi->reserved[k]) << k;
}

}  // namespace
