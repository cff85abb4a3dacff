// Packed dates and times.
#include <stdlib.h>
#include <time.h>

#include <string>

#include "kittest.h"

namespace kittest {
namespace {

// Checks functions that pack a date as yyyymmdd and a time as HHMMSS plus fraction digits, alone
// or joined in one number. Some of them go through local time, so the fixture starts in
// Asia/Shanghai and a test switches with UseZone where another zone matters. TearDown puts the old
// zone back, because TZ belongs to the whole process. ThrowsInvalidArgument turns the exception
// for a rejected date into a bool.
class DateTimeTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    const char* zone = getenv("TZ");
    // Copied, because the pointer from getenv may stop being valid once UseZone calls setenv.
    savedZone_ = zone ? zone : "";
    // An unset TZ and an empty one both save an empty string; the flag lets TearDown tell them
    // apart.
    hadZone_ = zone != nullptr;
    UseZone("Asia/Shanghai");
  }
  void TearDown() override {
    if (hadZone_)
      setenv("TZ", savedZone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    KitTest::TearDown();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  std::string savedZone_;
  bool hadZone_ = false;
};

// TRUE when f throws the platform's invalid-argument exception (deleted here).
template <typename F>
bool ThrowsInvalidArgument(F f) {
  try {
    f();
  } catch (CInvalidArgException* e) {
    // MFC throws its exceptions by pointer, and the catcher frees them with Delete.
    e->Delete();
    return true;
  }
  return false;
}

SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second) {
  // The day of week stays 0, so CalcTradingDate has to find it from the date: Monday 2024-01-01
  // carries wDayOfWeek 0 and still gives 20240101.
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

TEST_F(DateTimeTest, PackingRoundTrips) {
  EXPECT_EQ(MergeDate(2024, 1, 31), 20240131);
  int y, m, d;
  SeparateDate(20240131, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240131);

  struct {
    UINT hour, minute, second, fraction;
  } times[] = {{9, 30, 25, 1234}, {0, 0, 0, 0}, {23, 59, 59, 9999}, {12, 0, 1, 1}};
  for (const auto& t : times) {
    UINT packed = MergeTime(t.hour, t.minute, t.second, t.fraction);
    // For 9:30:25 and 1234 this is 93025 x 10000 + 1234 = 930251234. The latest time, 2359599999,
    // exceeds a signed 32-bit integer but fits a UINT.
    EXPECT_EQ(packed, ((t.hour * 10000 + t.minute * 100 + t.second) * 10000) + t.fraction);
    UINT h, mi, s, f;
    SeparateTime(packed, h, mi, s, f);
    EXPECT_EQ(h, t.hour);
    EXPECT_EQ(mi, t.minute);
    EXPECT_EQ(s, t.second);
    EXPECT_EQ(f, t.fraction);
  }

  double dt = MergeDateTime(20240131, 9302512);
  // With two fraction digits the value is 2024013109302512, below 2^53, so a double holds it
  // exactly and EXPECT_EQ is enough.
  EXPECT_EQ(dt, 20240131 * 1e8 + 9302512);
  LONG date, time;
  SeparateDateTime(date, time, dt);
  EXPECT_EQ(date, 20240131);
  EXPECT_EQ(time, 9302512);
  EXPECT_STREQ(GetTimeString(dt), "09:30:25");
  EXPECT_STREQ(GetDateString(dt), "2024/01/31");
  EXPECT_STREQ(GetDateTimeString(dt), "2024/01/31 09:30:25");
  EXPECT_EQ(GetYearFromDateTime(dt), 2024);
  EXPECT_EQ(GetMonthFromDateTime(dt), 1);
  EXPECT_EQ(GetDateFromDateTime(dt), 31);
  EXPECT_EQ(GetHourFromDateTime(dt), 9);
  EXPECT_EQ(GetMinuteFromDateTime(dt), 30);
  EXPECT_EQ(GetSecFromDateTime(dt), 25);
  EXPECT_EQ(GetMSecFromDateTime(dt), 12);

  // Four fraction digits make the time ten digits wide, so the date is scaled by 10^10; 18 digits
  // are more than a double holds exactly.
  LONGLONG ex = MergeDateTimeEx(20240131, 930251234u);
  EXPECT_EQ(ex, 202401310930251234LL);
  ULONG exTime;
  SeparateDateTimeEx(date, exTime, ex);
  EXPECT_EQ(date, 20240131);
  EXPECT_EQ(exTime, 930251234u);
}

TEST_F(DateTimeTest, WeekdaysAndWeeks) {
  struct {
    double dt;
    // Sunday is 0 and opens a new week; week 1 is the one holding January 1, however short. 2024
    // began on a Monday, so Saturday the 6th ends week 1. February 29 is day 60: (59 + 1) / 7 + 1
    // = 9.
    int weekday, week;
  } cases[] = {
      {20240101 * 1e8, 1, 1},  {20240106 * 1e8, 6, 1},  {20240107 * 1e8, 0, 2},  {20231231 * 1e8, 0, 53},
      {20230101 * 1e8, 0, 1},  {20241231 * 1e8, 2, 53}, {19000101 * 1e8, 1, 1},  {20240229 * 1e8, 4, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetWdayFromDateTime(c.dt), c.weekday) << c.dt;
    EXPECT_EQ(GetWeeksFromDateTime(c.dt), c.week) << c.dt;
    EXPECT_EQ(GetWeeksFromDateTime(static_cast<LONG>(c.dt / 1e8)), c.week) << c.dt;
  }
  for (LONG bad : {18991231, 20241301, 20240100, 20240132}) {
    EXPECT_TRUE(ThrowsInvalidArgument([&] { GetWeeksFromDateTime(bad); })) << bad;
    EXPECT_TRUE(ThrowsInvalidArgument([&] { GetWdayFromDateTime(bad * 1e8); })) << bad;
    EXPECT_TRUE(ThrowsInvalidArgument([&] { GetChangedDate(bad * 1e8, 20240105 * 1e8); })) << bad;
  }
}

TEST_F(DateTimeTest, SecondsInLocalTime) {
  EXPECT_EQ(GetNextDtimeBySec(20231231 * 1e8 + 23595900, 1), 20240101 * 1e8);  // across the year end
  EXPECT_EQ(GetNextDtimeBySec(20240101 * 1e8, -1), 20231231 * 1e8 + 23595900);
  EXPECT_EQ(GetNextDtimeBySec(20240228 * 1e8 + 23000012, 3600), 20240229 * 1e8);  // the fraction is dropped
  EXPECT_EQ(GetNextDtimeBySec(20240131 * 1e8 + 9302500, 86400 * 30), 20240301 * 1e8 + 9302500);
  EXPECT_EQ(GetDiffrentSecFromDateTime(20240131 * 1e8 + 9302500, 20240201 * 1e8 + 9302600), 86401);
  EXPECT_EQ(GetDiffrentSecFromDateTime(20240201 * 1e8, 20240131 * 1e8), -86400);

  // Local time: the spring-forward night of Berlin lasts 23 hours.
  UseZone("Europe/Berlin");
  // Clocks jump from 02:00 to 03:00 on 2024-03-31, so noon to noon is an hour short and 01:59:59
  // is followed by 03:00:00.
  EXPECT_EQ(GetDiffrentSecFromDateTime(20240330 * 1e8 + 12000000, 20240331 * 1e8 + 12000000), 23 * 3600);
  EXPECT_EQ(GetNextDtimeBySec(20240331 * 1e8 + 1595900, 1), 20240331 * 1e8 + 3000000);

  for (double bad : {20240131 * 1e8 + 24000000, 20240131 * 1e8 + 9600000, 0.0}) {
    EXPECT_TRUE(ThrowsInvalidArgument([&] { GetNextDtimeBySec(bad, 1); })) << bad;
    EXPECT_TRUE(ThrowsInvalidArgument([&] { GetDiffrentSecFromDateTime(bad, 20240131 * 1e8); })) << bad;
  }
}

TEST_F(DateTimeTest, WhatChangedBetweenTwoDates) {
  struct {
    LONG a, b;
    // A bit mask: 1 year, 2 month, 4 day, 8 week. A month counts together with its year, so
    // January 2023 against January 2024 sets the month bit too: 1 + 2 + 4 + 8 = 15.
    int changed;
  } cases[] = {
      {20240102, 20240104, 4},   // two days of one week
      {20240106, 20240107, 12},  // Saturday, then Sunday
      {20240131, 20240201, 6},   // same week, next month
      {20240229, 20240301, 6},
      {20231231, 20240101, 7},   // a Sunday and the Monday after: one week, next year
      {20230102, 20240103, 15},  // a year apart, though both in "week 1"
      {20240105, 20240105, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetChangedDate(c.a * 1e8 + 9000000, c.b * 1e8 + 15000000), c.changed) << c.a << " " << c.b;
    EXPECT_EQ(GetChangedDate(c.b * 1e8, c.a * 1e8), c.changed) << c.b << " " << c.a;
  }
  EXPECT_EQ(GetChangedDate(20240105 * 1e8, 0), 0);
  EXPECT_EQ(GetChangedDate(0, 20240105 * 1e8), 0);
}

TEST_F(DateTimeTest, DatesOfSecondsSince1970) {
  EXPECT_STREQ(GetYYYYMMDDFromTime(0), "1970/01/01");
  EXPECT_STREQ(GetYYYYMMDDFromTime(1704038400), "2024/01/01");  // 2023-12-31 16:00 UTC
  UseZone("UTC");
  EXPECT_STREQ(GetYYYYMMDDFromTime(1704038400), "2023/12/31");
}

TEST_F(DateTimeTest, TradingDateOfTheLocalClock) {
  struct {
    SYSTEMTIME at;
    // Only a Friday after 20:00:00, a Saturday and a Sunday move on to Monday. Holidays are not
    // considered: the evening of 2023-12-29 gives 20240101, New Year's Day.
    LONG date;
  } cases[] = {
      {At(2024, 1, 1, 9, 0, 0), 20240101},     // Monday
      {At(2024, 1, 4, 21, 0, 0), 20240104},    // Thursday evening: the rule is Friday's
      {At(2024, 1, 5, 19, 59, 59), 20240105},  // Friday
      {At(2024, 1, 5, 20, 0, 0), 20240105},
      {At(2024, 1, 5, 20, 0, 1), 20240108},    // Friday night session: Monday
      {At(2024, 1, 6, 10, 0, 0), 20240108},    // Saturday
      {At(2024, 1, 7, 23, 0, 0), 20240108},    // Sunday
      {At(2024, 2, 23, 21, 30, 0), 20240226},
      {At(2023, 12, 29, 22, 0, 0), 20240101},  // across the year end
      {At(2024, 3, 2, 9, 0, 0), 20240304},     // Saturday after the leap day
  };
  for (const auto& c : cases) EXPECT_EQ(CalcTradingDate(c.at), c.date) << c.date;

  CTestMainFrame& frame = MainFrame();
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  EXPECT_EQ(frame.SendMessage(WM_TIV_GET_TRADING_DATE), CalcTradingDate(now));
}

}  // namespace
}  // namespace kittest
