// Calendar and session rules of the simulated exchange (China time, weekends off).
#include <gtest/gtest.h>

#include "cx_clock.h"

namespace ctpsim {
namespace {

TEST(Calendar, TradingDayOfAMoment) {
  // 2026-12-15 is a Tuesday, 2026-12-18 a Friday.
  struct Case {
    int date, time, day;
  } cases[] = {
      {20261215, 90000, 20261215},   // morning
      {20261215, 150000, 20261215},  // after the close
      {20261215, 175959, 20261215},
      {20261215, 180000, 20261216},  // the evening belongs to the next day
      {20261215, 210000, 20261216},
      {20261216, 5959, 20261216},    // small hours after Tuesday's night session
      {20261218, 210000, 20261221},  // Friday night: Monday
      {20261219, 13000, 20261221},   // Saturday's small hours: Monday
      {20261219, 120000, 20261221},  // a weekend day: Monday
      {20261220, 220000, 20261221},  // Sunday evening: Monday
      {20261231, 210000, 20270101},  // no holiday table: New Year's day is a business day
  };
  for (const Case& c : cases) EXPECT_EQ(TradingDayOf({c.date, c.time, 0}), c.day) << c.date << " " << c.time;
}

TEST(Calendar, MillisecondsRoundTrip) {
  for (DateTime t : {DateTime{19700101, 0, 0}, DateTime{20261215, 235959, 999}, DateTime{20240229, 120000, 5},
                     DateTime{19691231, 235959, 1}}) {
    DateTime back = FromMs(ToMs(t));
    EXPECT_EQ(back.date, t.date);
    EXPECT_EQ(back.time, t.time);
    EXPECT_EQ(back.millis, t.millis);
  }
  EXPECT_EQ(ToMs({20261215, 1, 0}) - ToMs({20261215, 0, 0}), 1000);
  EXPECT_EQ(Weekday(20261215), 2);
  EXPECT_EQ(NextBusinessDay(20261218), 20261221);
  EXPECT_EQ(PreviousBusinessDay(20261221), 20261218);
  EXPECT_TRUE(IsValidDate(20240229));
  EXPECT_FALSE(IsValidDate(20250229));
  EXPECT_FALSE(IsValidDate(20261301));
}

TEST(Calendar, SessionsWithANightPastMidnight) {
  instruments::Instrument inst;
  inst.sessions = {{21 * 60, 60}, {9 * 60, 10 * 60 + 15}, {13 * 60 + 30, 15 * 60}};
  struct Case {
    int date, time;
    bool open;
  } cases[] = {
      {20261215, 90000, true},   {20261215, 101500, false}, {20261215, 133000, true},
      {20261215, 150000, false}, {20261215, 210000, true},  {20261216, 5959, true},
      {20261216, 10000, false},  {20261218, 230000, true},  {20261219, 3000, true},   // Friday night runs on
      {20261219, 210000, false}, {20261221, 3000, false},   // no Sunday night
      {20261219, 93000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InSession(inst, {c.date, c.time, 0}), c.open) << c.date << " " << c.time;
}

TEST(Calendar, ManualClockMovesOnlyWhenAdvanced) {
  ManualClock clock({20261215, 100000, 0});
  EXPECT_EQ(clock.Now().time, 100000);
  clock.Advance(1500);
  EXPECT_EQ(clock.Now().time, 100001);
  EXPECT_EQ(clock.Now().millis, 500);
  clock.Set({20261218, 235959, 900});
  clock.Advance(200);
  EXPECT_EQ(clock.Now().date, 20261219);
  EXPECT_EQ(clock.Now().millis, 100);
}

TEST(Calendar, ARealClockStartsWhereItIsTold) {
  RealClock clock({20261218, 235959, 0});
  const int64_t start = ToMs({20261218, 235959, 0});
  const int64_t now = clock.NowMs();
  EXPECT_GE(now, start);
  EXPECT_LT(now, start + 60000);  // it runs on from there, not from the machine's time
}

}  // namespace
}  // namespace ctpsim
