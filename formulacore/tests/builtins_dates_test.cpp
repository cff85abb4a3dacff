// The calendar built-ins, the trading day so far and the time windows of today.
#include "builtins_fixture.h"
#include "formulacore/engine.h"
#include "formulacore/pricedata.h"
#include "platform/afxcoll.h"

namespace {

using namespace builtin_test;

// Day numbers count from 1 January 1900, so 2 January is 1, and Sunday is weekday 0. Times are
// HHMMSS: 930 is nine and a half minutes past midnight and yields 9. Fractions of a minute are
// dropped, while 1440 minutes or 240000 lie past the day's end and give NaN.
TEST(BuiltinDates, CalendarConversions) {
  struct Case {
    const char* name;
    double arg;
    double expected;
  } cases[] = {
      {"DateToJulian", 19000102, 1},     {"DateToJulian", 20140318, 41714},
      {"DateToJulian", 19000000, 0},     {"JulianToDate", 41714, 20140318},
      {"JulianToDate", 0, 0},            {"DayOfWeek", 20140318, 2},
      {"DayOfWeek", 20140323, 0},        {"DayOfWeek", 20140322, 6},
      {"DayOfWeek", 12345, 1},           {"DayOfMonth", 20140318, 18},
      {"DayOfMonth", 20140318093000, 18}, {"DayOfMonth", kNaN, kNaN},
      {"MinutesToTime", 570, 93000},     {"MinutesToTime", 1440, kNaN},
      {"MinutesToTime", 1439.5, 235900}, {"MinutesToTime", -1, kNaN},
      {"TimeToMinutes", 93000, 570},     {"TimeToMinutes", 930, 9},
      {"TimeToMinutes", 240000, kNaN},   {"TimeToMinutes", kNaN, kNaN},
  };
  for (const Case& c : cases) {
    Stack s;
    EXPECT_TRUE(Same(c.expected, s.Of(c.name, {c.arg}))) << c.name << " " << c.arg;
  }
  // The clock cannot be compared with a fixed value, so these two are held to a plausible range.
  Stack s;
  double today = s.Of("CurrentDate", {});
  EXPECT_GT(today, 19700101);
  double now = s.Of("CurrentTime", {});
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 240000);
}

// Bars of two days from 20261216 (from 09:00, every 30 minutes), read as data set 1.
struct Day : Stack {
  // The second day repeats the first with prices 10 higher. Bar k = 1 has the day's high of 9 and
  // later bars do not exceed it, so a high so far that forgets earlier bars shows at once.
  explicit Day(int perDay = 4) {
    for (int d = 0; d < 2; ++d)
      for (int k = 0; k < perDay; ++k) {
        DATA_OBJECT bar{};
        int64_t date = 20261216 + d;
        int64_t time = 90000 + (k / 2) * 10000 + (k % 2) * 3000;
        // The keys are the date and time as YYYYMMDDHHMMSS, times 10000.
        bar.firstKey = bar.secondKey = (date * 1000000 + time) * 10000;
        bar.businessDate = double(date);
        bar.open = 10 * d + k + 1;
        bar.high = 10 * d + (k == 1 ? 9 : k + 4);
        bar.low = 10 * d + k;
        bar.close = 10 * d + k + 2;
        bar.volume = 100 + k;
        bar.openInterest = 50 + d;
        bars.Add(bar);
      }
    // The daily series holds the first day alone, so the second has to be built up from the
    // intraday bars.
    DATA_OBJECT first{};
    first.firstKey = first.secondKey = (int64_t(20261216) * 1000000) * 10000;
    first.businessDate = 20261216;
    first.high = 9;
    daily.Add(first);
    input.bars[0] = &bars;
    // Daily bars travel in the last series slot of the input, and the input must be filled before
    // the data set is built from it.
    input.bars[kRunSeries - 1] = &daily;
    PriceDataSet(&data, &input);
    data.currentBar = bars.GetSize() - 1;
    eval->data = &data;
    SetDataSetView(&run, 0, DataSetView{0, 1, nullptr, &bars, 1, 0, 1, 0});
  }
  // Without `back` the call gets a count of 0 and no number; otherwise the number goes below a
  // count of 1.
  double Daily(ValueCell* call, int32_t bar, int back = -1) {
    if (back >= 0)
      Num(back);
    Int(back >= 0 ? 1 : 0);
    return RunNum(call, bar);
  }
  double Window(ValueCell* call, int32_t bar, double start, double end) {
    Num(start);
    Num(end);
    return RunNum(call, bar);
  }
  CArrayEx<DATA_OBJECT> bars;
  CArrayEx<DATA_OBJECT> daily;
  SysLangResultInput input{};
  CData data;
};

TEST(BuiltinDaily, TodaySoFarAndDaysBack) {
  Day day;
  ValueCell* high = day.Call("DayHigh");
  ValueCell* open = day.Call("DayOpen");
  ValueCell* low = day.Call("DayLow");
  // Bar 0 has 4, bar 1 lifts the high to 9 and it holds until bar 4, where the new day starts
  // again at 14.
  const double highs[] = {4, 9, 9, 9, 14, 19, 19, 19};
  for (int32_t b = 0; b < 8; ++b) {
    EXPECT_EQ(highs[b], day.Daily(high, b)) << b;
    EXPECT_EQ(b < 4 ? 1 : 11, day.Daily(open, b)) << b;
    EXPECT_EQ(b < 4 ? 0 : 10, day.Daily(low, b)) << b;
  }
  ValueCell* close = day.Call("DayClose");
  ValueCell* oi = day.Call("DayOi");
  // This record's first call is on bar 5, so the value may not depend on the day's earlier bars
  // having been run: 10 + 1 + 2 = 13.
  EXPECT_EQ(13, day.Daily(close, 5));
  EXPECT_EQ(51, day.Daily(oi, 5));
  // One day back from the second day, which the host's daily bars do not hold yet: their
  // last bar.
  ValueCell* back = day.Call("DayHigh");
  EXPECT_EQ(9, day.Daily(back, 6, 1));
  EXPECT_TRUE(std::isnan(day.Daily(back, 6, 5))) << "beyond the daily bars";
  EXPECT_TRUE(std::isnan(day.Daily(high, 8))) << "no such bar";
  EXPECT_TRUE(std::isnan(day.Daily(high, -1)));
}

// A running sum must replace the current bar's share when that bar is computed again: 100 + 101 =
// 201 becomes 100 + 150 = 250, stays 250 on a repeat, and bar 2 adds 102 for 352.
TEST(BuiltinDaily, VolumeOfABarComputedAgainIsNotCountedTwice) {
  Day day;
  ValueCell* volume = day.Call("DayVolume");
  EXPECT_EQ(100, day.Daily(volume, 0));
  EXPECT_EQ(201, day.Daily(volume, 1));
  // The view points at these bars, so the next call sees the change without new data being set.
  day.bars[1].volume = 150;  // a real-time update of the same bar
  EXPECT_EQ(250, day.Daily(volume, 1));
  EXPECT_EQ(250, day.Daily(volume, 1));
  EXPECT_EQ(352, day.Daily(volume, 2));
  EXPECT_EQ(100, day.Daily(volume, 4)) << "a new day";
  ValueCell* first = day.Call("DayVolume");
  EXPECT_EQ(100, day.Daily(first, 0));
  EXPECT_EQ(100, day.Daily(first, 0)) << "bar 0 again starts over";
}

// The plain names are checked against their Ex forms on each bar, called in bar order on the same
// records. The window from 09:30 to 10:30 includes both ends, that is bars k = 1 to 3 of each day.
TEST(BuiltinWindows, TimeCloseKeepsTheLastCloseOfTheWindowAsTheScanDoes) {
  Day day(6);  // 09:00 to 11:30 each day
  ValueCell* close = day.Call("TimeClose");
  ValueCell* scan = day.Call("TimeCloseEx");
  ValueCell* open = day.Call("TimeOpen");
  ValueCell* openScan = day.Call("TimeOpenEx");
  ValueCell* high = day.Call("TimeHigh");
  ValueCell* highScan = day.Call("TimeHighEx");
  ValueCell* low = day.Call("TimeLowEx");
  for (int32_t b = 0; b < 12; ++b) {
    SCOPED_TRACE(b);
    int k = b % 6;  // 09:00 09:30 10:00 10:30 11:00 11:30
    // Past 10:30 the close of k = 3 is kept: on bar 5 that is bar 3's close, 5. Bar 6 opens a new
    // day before the window, so it is NaN and not yesterday's close.
    double expected = k < 1 ? kNaN : day.bars[b - k + (k > 3 ? 3 : k)].close;
    double kept = day.Window(close, b, 93000, 103000);
    EXPECT_TRUE(Same(expected, kept)) << kept;
    EXPECT_TRUE(Same(kept, day.Window(scan, b, 93000, 103000)));
    double first = k < 1 ? kNaN : day.bars[b - k + 1].open;
    EXPECT_TRUE(Same(first, day.Window(open, b, 93000, 103000)));
    EXPECT_TRUE(Same(first, day.Window(openScan, b, 93000, 103000)));
    double top = day.Window(high, b, 93000, 103000);
    EXPECT_TRUE(Same(top, day.Window(highScan, b, 93000, 103000)));
    if (k >= 1) {
      // The day's high and the window's low both fall on the 09:30 bar, so they hold from k = 1 to
      // the end of the day.
      EXPECT_EQ(10 * (b / 6) + 9, top);
    }
    double bottom = day.Window(low, b, 93000, 103000);
    EXPECT_TRUE(Same(k < 1 ? kNaN : 10 * (b / 6) + 1, bottom));
  }
  EXPECT_TRUE(std::isnan(day.Window(scan, 3, kNaN, 103000)));
  // A run from bar 0 again, over the same day, does not start from the last run's close.
  EXPECT_TRUE(std::isnan(day.Window(close, 0, 93000, 103000)));
  // A new record has no kept close, so the NaN can come from nothing but the end time.
  ValueCell* fresh = day.Call("TimeClose");
  EXPECT_TRUE(std::isnan(day.Window(fresh, 3, 93000, kNaN))) << "a NaN end admits no bar";
}

}  // namespace
