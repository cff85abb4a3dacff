// The back-test's own exits: maximum loss, trailing, profit target, break-even, inactivity
// and end of day, with the settings the formula changes during the run.
#include <gtest/gtest.h>

#include "backtest_fixture.h"

namespace backtest_stops_test {

using namespace backtest_test;

// Timing 0 lets a stop fill inside the bar at its level; timing 1 tests it at the bar's close and
// fills there.
TRADE_INFO WithStops(int timing = 0) {
  TRADE_INFO t = DefaultTrade();
  t.StopTiming = timing;
  return t;
}

TEST(BacktestStops, MaximumLossPerEntryAndGaps) {
  // Two longs at 100 and 102, 1 %: the stop at 100.98 fires before the one at 99.
  Market m;
  m.Flat(1, 100);
  m.Add({100.5, 102.5, 100, 102});
  m.Add({101, 101, 98, 98.5});
  m.Flat(1, 98.5);
  TRADE_INFO t = WithStops();
  t.PyramidingMode = 2;
  // The second member tells how the third is read. With 0 it is a percentage: 102 x 0.99 = 100.98
  // and 100 x 0.99 = 99. With 1, as in the gap case below, it is in points: 100 - 5 = 95.
  t.StopLoss = {1, 0, 1, 0};
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, -1, 1)});
  r.Step({Order(kSignalBuy, kOrderAtClose, 102, -1, 2)});
  r.Step();
  // Bar 2 falls from 101 to 98 and meets the higher level first, so the younger entry leaves
  // before the older one.
  ASSERT_EQ(2, r.FillCount(2));
  EXPECT_EQ(kSignalStopLoss, r.Fill(2, 0)->Type);
  EXPECT_STREQ("StopLoss", r.Fill(2, 0)->Name);
  EXPECT_NEAR(100.98, r.Fill(2, 0)->Price, 1e-9);
  EXPECT_EQ(r.Entry(0, 1), r.Fill(2, 0)->Entry) << "the second entry first";
  EXPECT_NEAR(99, r.Fill(2, 1)->Price, 1e-9);
  EXPECT_EQ(r.Entry(0, 0), r.Fill(2, 1)->Entry);
  EXPECT_EQ(0, r.Bar(2)->Position);
  EXPECT_EQ(1, r.Fill(2, 1)->Status);
  EXPECT_EQ(kOrderAtClose, r.Fill(2, 1)->OrderKind);

  // A level of 95 on a bar that opens at 94: out at the open.
  Market g;
  g.Flat(2, 100);
  g.Add({94, 96, 93, 95});
  TRADE_INFO u = WithStops();
  u.StopLoss = {1, 1, 5, 0};
  Sim s(g, u);
  s.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  s.Steps(2);
  ASSERT_EQ(1, s.FillCount(2));
  EXPECT_NEAR(94, s.Fill(2, 0)->Price, 1e-9);
}

// With the entry at 100 and a stop of 1 point the level is 99, and bar 1 closes at 98.5. A stop
// can change while a bar is being processed, but that bar's close is still judged by the settings
// it began with, so a stop first set on bar 1 leaves no fill there.
TEST(BacktestStops, CloseTestUsesTheStopBeforeItsChange) {
  // The stop is set on bar 1 only, or on bars 0 and 1; bar 1 closes under it.
  for (bool setEarlier : {false, true}) {
    SCOPED_TRACE(setEarlier);
    Market m;
    m.Flat(1, 100);
    m.Add({100, 100, 98, 98.5});
    m.Flat(2, 98.5);
    Sim r(m, WithStops(1));
    STOP_LOSS stop = {1, 1, 1, 0};
    r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
    if (setEarlier)
      r.s.SetStopLossData(stop);
    // This step is written out by hand so that SetStopLossData falls between MakeSignal and
    // AdjustSignal; next is then moved on, as Sim did not see bar 1 go by.
    r.s.MakeSignal(0, 1);
    r.s.SetStopLossData(stop);
    r.s.AdjustSignal();
    r.s.IncIndex(1);
    r.next = 2;
    r.Step();
    if (setEarlier) {
      ASSERT_EQ(1, r.FillCount(1)) << "the stop as set on bar 0 fires at bar 1's close";
      EXPECT_NEAR(98.5, r.Fill(1, 0)->Price, 1e-9);
    } else {
      EXPECT_EQ(0, r.FillCount(1));
      EXPECT_EQ(1, r.s.GetCurrentPosition());
    }
  }
}

TEST(BacktestStops, TrailingAndBreakEven) {
  // Trailing 3 after an open profit of 10: nothing while the high stays under 110.
  Market m;
  m.Flat(1, 100);
  m.Add({100, 108, 99.5, 107});
  m.Add({107, 112, 107, 111});
  m.Add({111, 111, 105, 106});
  TRADE_INFO t = WithStops();
  // The 3 is the distance and the 10 the profit that arms it. Bar 1's high of 108 is only 8 up.
  // Bar 2's 112 arms the stop at 112 - 3 = 109, but that bar's own open and low of 107 do not
  // trigger it; the level holds from the next bar, and bar 3 falls through 109.
  t.StopTrailing = {1, 1, 1, 3, 10, 0};
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Steps(3);
  EXPECT_EQ(0, r.FillCount(1));
  EXPECT_EQ(0, r.FillCount(2));
  ASSERT_EQ(1, r.FillCount(3));
  EXPECT_EQ(kSignalStopTrailing, r.Fill(3, 0)->Type);
  EXPECT_NEAR(109, r.Fill(3, 0)->Price, 1e-9);

  // Break-even after 2 of profit: back to the entry price.
  Market b;
  b.Flat(1, 100);
  b.Add({100, 103, 100, 102.5});
  b.Add({102, 102, 98, 99});
  TRADE_INFO u = WithStops();
  // Bar 1 reaches 103, a profit of 3 where 2 are needed, and its low of 100 causes no exit. Bar 2
  // then opens at 102 and falls through the entry price.
  u.StopBreakEven = {1, 1, 2, 0};
  Sim s(b, u);
  s.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  s.Steps(2);
  EXPECT_EQ(0, s.FillCount(1));
  ASSERT_EQ(1, s.FillCount(2));
  EXPECT_EQ(kSignalStopBreakeven, s.Fill(2, 0)->Type);
  EXPECT_STREQ("StopBreakeven", s.Fill(2, 0)->Name);
  EXPECT_NEAR(100, s.Fill(2, 0)->Price, 1e-9);
}

TEST(BacktestStops, ProfitTargetYieldsToALimitAtItsPrice) {
  Market m;
  m.Flat(2, 100);
  m.Add({101, 107, 100.5, 106});
  TRADE_INFO t = WithStops();
  // The target is 100 + 5 = 105, the very price of the exit limit. The one contract can leave only
  // once, so a single fill is expected and it has to carry the order's type and name.
  t.StopProfitTarget = {1, 1, 5, 0};
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Step({Order(kSignalExitLong, kOrderLimit, 105, -1, 4, "out")});
  r.Step();
  ASSERT_EQ(1, r.FillCount(2));
  EXPECT_EQ(kSignalExitLong, r.Fill(2, 0)->Type);
  EXPECT_STREQ("out", r.Fill(2, 0)->Name);
  EXPECT_NEAR(105, r.Fill(2, 0)->Price, 1e-9);

  // Without the order the target fills at its level.
  Sim s(m, t);
  s.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  s.Steps(2);
  ASSERT_EQ(1, s.FillCount(2));
  EXPECT_EQ(kSignalStopProfitTarget, s.Fill(2, 0)->Type);
  EXPECT_NEAR(105, s.Fill(2, 0)->Price, 1e-9);
}

TEST(BacktestStops, PerPositionExitsEveryEntry) {
  Market m;
  m.Flat(1, 100);
  m.Add({102, 102, 102, 102});
  m.Add({101, 101, 97, 98});
  TRADE_INFO t = WithStops();
  t.PyramidingMode = 2;
  t.StopLoss = {1, 1, 6, 0};  // 6 for the position of 2: 3 from the average of 101
  Sim r(m, t);
  // Method 1 judges the position as a whole and closes both entries at one price. Judged one by
  // one with 6 points each, the levels would be 94 and 96, which the low of 97 does not reach.
  r.s.SetForceExitMethod(1);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100, -1, 1)});
  r.Step({Order(kSignalBuy, kOrderAtClose, 102, -1, 2)});
  r.Step();
  ASSERT_EQ(2, r.FillCount(2));
  EXPECT_NEAR(98, r.Fill(2, 0)->Price, 1e-9);
  EXPECT_NEAR(98, r.Fill(2, 1)->Price, 1e-9);
  EXPECT_EQ(0, r.s.GetCurrentPosition());
}

TEST(BacktestStops, InactivityExitsAfterItsBars) {
  Market m;
  m.Flat(8, 100);
  // An open that differs from the close of 100 shows that the exit takes bar 6's open.
  m.bars[6].open = 99.5;
  TRADE_INFO t = WithStops();
  t.StopInactivity = {1, 1, 5, 100, 0};
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Steps(5);
  EXPECT_EQ(1, r.s.GetCurrentPosition()) << "bar 5 is the fifth bar after the entry";
  r.Step();
  ASSERT_EQ(1, r.FillCount(6));
  EXPECT_EQ(kSignalStopInactivity, r.Fill(6, 0)->Type);
  EXPECT_NEAR(99.5, r.Fill(6, 0)->Price, 1e-9);
  EXPECT_EQ(6, r.Entry(0, 0)->BarsHeld);

  // An entry that moved its Value within the bars is judged and stays.
  TRADE_INFO u = t;
  // Bar 2's high of 100.5 is exactly 0.5 above the entry, so reaching Value is enough. The entry
  // is then marked as done and the later bars do not close it.
  u.StopInactivity.Value = 0.5;
  m.bars[2].high = 100.5;
  Sim s(m, u);
  s.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  s.Steps(7);
  EXPECT_EQ(1, s.s.GetCurrentPosition());
  EXPECT_EQ(1, s.Entry(0, 0)->InactivityDone);
}

TEST(BacktestStops, EndOfDayAtATime) {
  // A buy stop issued on the 14:50 bar stands on the next bar unless that bar reaches 15:00.
  struct Case {
    int32_t nextFirst, nextSecond;
    bool fills;
  } cases[] = {{145500, 145500, true}, {145500, 145959, true}, {150000, 150000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nextFirst);
    Market m;
    m.Add({100, 100, 100, 100}, 20261216, 144500);
    m.Add({100, 100, 100, 100}, 20261216, 145000);
    int i = m.Add({100, 103, 99, 102}, 20261216, c.nextFirst);
    // The key is date and time as one number with four more digits: 20261216 and 145959 give
    // 202612161459590000. The cast comes first because the product does not fit in 32 bits.
    m.bars[i].secondKey = (int64_t(20261216) * 1000000 + c.nextSecond) * 10000;
    TRADE_INFO t = WithStops();
    t.StopEndOfDay = {1, 150000, 0};
    Sim r(m, t);
    r.Step();
    r.Step({Order(kSignalBuy, kOrderStop, 101)});
    r.Step();
    EXPECT_EQ(c.fills ? 1 : 0, r.FillCount(2));
  }

  // Orders issued at or after the time: all cancelled within the day, the at-close ones only
  // when the next bar opens a new day.
  for (bool nextDay : {false, true}) {
    SCOPED_TRACE(nextDay);
    Market m;
    m.Add({100, 100, 100, 100}, 20261216, 145500);
    m.Add({100, 100, 100, 100}, 20261216, 150000);
    m.Add({101, 101, 101, 101}, nextDay ? 20261217 : 20261216, nextDay ? 90000 : 150500);
    TRADE_INFO t = WithStops();
    t.StopEndOfDay = {1, 150000, 0};
    Sim r(m, t);
    r.Step();
    // Bar 1 is at the set time itself. Within the day both orders go; if bar 2 opens a new day
    // only the at-close Sell goes, and the market Buy fills on bar 2.
    r.Step({Order(kSignalBuy, kOrderMarket, 0, 1, 1), Order(kSignalSell, kOrderAtClose, 0, 1, 2)});
    r.Step();
    EXPECT_EQ(0, r.FillCount(1)) << "the at-close order is cancelled";
    EXPECT_EQ(nextDay ? 1 : 0, r.FillCount(2));
  }

  // An open position leaves at the close of the first bar at or after the time.
  Market m;
  m.Add({100, 100, 100, 100}, 20261216, 145000);
  m.Add({100, 100, 100, 101}, 20261216, 145500);
  m.Add({101, 101, 101, 101}, 20261216, 150000);
  TRADE_INFO t = WithStops();
  t.StopEndOfDay = {1, 150000, 0};
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Step();
  EXPECT_EQ(-1, r.s.GetEstimatedStops());
  r.Step();
  ASSERT_EQ(1, r.FillCount(2));
  EXPECT_EQ(kSignalStopEndOfDay, r.Fill(2, 0)->Type);
  EXPECT_STREQ("StopEndOfDay", r.Fill(2, 0)->Name);
  EXPECT_NEAR(101, r.Fill(2, 0)->Price, 1e-9);
  EXPECT_EQ(150000, r.s.GetEstimatedStops());
}

TEST(BacktestStops, EndOfDayAtTheDaysLastBar) {
  Market m;
  m.Add({100, 100, 100, 100}, 20261216, 145000);
  m.Add({100, 100, 100, 103}, 20261216, 145500);
  m.Add({105, 105, 105, 105}, 20261217, 90000);
  TRADE_INFO t = WithStops();
  // A time of 0 means the last bar of the day, known here from the new date of bar 2. The exit is
  // booked on bar 1 at 103, for 103 - 100 = 3, not at the next open of 105. Unlike the exit at a
  // set time it has an empty name.
  t.StopEndOfDay = {1, 0, 0};
  Sim r(m, t);
  r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
  r.Step({Order(kSignalSell, kOrderAtClose, 103, -1, 2)});
  r.Step();
  ASSERT_EQ(1, r.FillCount(1)) << "the exit, and the bar's at-close Sell cancelled";
  EXPECT_EQ(kSignalStopEndOfDay, r.Fill(1, 0)->Type);
  EXPECT_STREQ("", r.Fill(1, 0)->Name);
  EXPECT_NEAR(103, r.Fill(1, 0)->Price, 1e-9);
  EXPECT_EQ(0, r.s.GetCurrentPosition());
  EXPECT_EQ(0, r.Bar(1)->Position);
  EXPECT_NEAR(3, r.All().NetProfit, 1e-9);
}

TEST(BacktestStops, EndOfDayAtTheLastBarOfASimulation) {
  // No later bar shows that the day is over. Type 9 treats the last bar of the data as the day's
  // end and closes; type 0 keeps the position open.
  for (int type : {0, 9}) {
    SCOPED_TRACE(type);
    Market m;
    m.Flat(3, 100);
    m.bars[2].close = 104;
    TRADE_INFO t = WithStops();
    t.StopEndOfDay = {1, 0, 0};
    Sim r(m, t, type);
    r.Step({Order(kSignalBuy, kOrderAtClose, 100)});
    r.Steps(2);
    EXPECT_EQ(type == 9 ? 1 : 0, r.FillCount(2));
    EXPECT_EQ(type == 9 ? 0 : 1, r.s.GetCurrentPosition());
  }
}

TEST(BacktestStops, SettingsChangedOnTheLastBarWaitForTheNextBar) {
  Market m;
  m.Flat(2, 100);
  Sim r(m, WithStops());
  r.Step();
  r.s.MakeSignal(0, 1);
  STOP_LOSS stop = {1, 1, 2, 0};
  r.s.SetStopLossData(stop);
  r.s.SetForceExitMethod(1);
  EXPECT_EQ(0, r.s.GetTradeInfo().StopLoss.Enabled) << "pending on the last bar";
  EXPECT_EQ(0, r.s.GetForceExitMethod());
  r.s.SetStopInfoData();
  EXPECT_EQ(1, r.s.GetTradeInfo().StopLoss.Enabled);
  EXPECT_EQ(2, r.s.GetTradeInfo().StopLoss.Value);
  EXPECT_EQ(1, r.s.GetForceExitMethod());
  // SetTempStopInfo empties the pending settings. Called again after the 7 is set, it leaves
  // SetStopInfoData nothing to take over, so the 2 stays.
  r.s.SetTempStopInfo();
  STOP_LOSS other = {1, 1, 7, 0};
  r.s.SetStopLossData(other);
  r.s.SetTempStopInfo();
  r.s.SetStopInfoData();
  EXPECT_EQ(2, r.s.GetTradeInfo().StopLoss.Value) << "cleared pending settings are dropped";
}

}  // namespace backtest_stops_test
