/*
 * Tests the Win32-style time calls and the CTime, COleDateTime and span classes against fixed
 * dates with known results. Most cases run one way: Make builds a SYSTEMTIME, a conversion under
 * test turns it into another form, and Ticks or Fields reduces the outcome to a number or string
 * that can be compared. Tests that depend on local time use ZoneTest, which sets the process-wide
 * TZ variable to Shanghai and restores it afterwards. Tests that depend on the current time create
 * a ManualClock before calling the functions under test, so that "now" starts at 2026-01-05
 * 01:00:00 UTC and moves by AdvanceMs.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/afx.h"
#include "platform/clock.h"

namespace {

// Sets TZ for the test and puts the previous value back.
class ZoneTest : public testing::Test {
 protected:
  // The old value is copied into a string before UseZone runs, because setenv may invalidate the
  // pointer that getenv returned.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    if (old) saved_ = old;
    UseZone("Asia/Shanghai");
  }
  void TearDown() override {
    // An empty optional means TZ did not exist, which differs from TZ being set to an empty
    // string, so the variable is removed instead of written back.
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library caches the zone; without this call later tests could still see the one used
    // here.
    tzset();
  }
  // May be called again inside a test to switch zones. The value to restore was taken in SetUp, so
  // a second call does not disturb it.
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> saved_;
};

// Does no range checks, so that impossible values such as month 13 or 1000 ms reach the function
// under test. The weekday 9 lies outside 0 to 6: a conversion that merely copied it would show up
// as "w9" in Fields.
SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  st.wMilliseconds = static_cast<WORD>(ms);
  st.wDayOfWeek = 9;  // ignored on input
  return st;
}

// Gives the count of 100 ns steps, 10,000,000 to the second. The high half is widened before the
// shift, since shifting a 32-bit value by 32 is undefined.
ULONGLONG Ticks(const FILETIME& ft) { return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

// Inverse of Ticks: the narrowing cast keeps the low 32 bits and the shift yields the rest.
FILETIME FromTicks(ULONGLONG t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return ft;
}

// Puts all eight fields in one string, so a single comparison covers them and a failure prints the
// whole time. Even with every field at 65535 the text takes 48 characters, so it fits the buffer.
std::string Fields(const SYSTEMTIME& st) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d", st.wYear, st.wMonth, st.wDay, st.wHour,
                st.wMinute, st.wSecond, st.wMilliseconds, st.wDayOfWeek);
  return buf;
}

TEST(WinTime, SystemTimeAndFileTimeRoundTrip) {
  // Tick counts start at 1601-01-01. 1970-01-01 is 11,644,473,600 seconds later, hence
  // 116444736000000000 ticks; the 2026 row adds its Unix time 1767574800, scaled to ticks, to
  // that.
  struct {
    SYSTEMTIME st;
    ULONGLONG ticks;  // 0 = not checked
    // Sunday is 0; -1 means the weekday is not compared.
    int dayOfWeek;
  } cases[] = {
      {Make(1601, 1, 1), 0, 1},
      {Make(1970, 1, 1), 116444736000000000ULL, 4},
      {Make(2000, 2, 29, 23, 59, 59, 999), 0, 2},
      {Make(2026, 1, 5, 1, 0, 0), 1767574800ULL * 10000000 + 116444736000000000ULL, 1},
      {Make(2026, 12, 31, 12), 0, 4},
      {Make(30827, 12, 31, 23, 59, 59, 999), 0, -1},
  };
  for (const auto& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << Fields(c.st);
    if (c.ticks) {
      EXPECT_EQ(Ticks(ft), c.ticks);
    }
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    SYSTEMTIME expected = c.st;
    // The input carries the dummy weekday 9, so the expected one comes from the table. For -1 the
    // returned weekday is copied in, which makes that field match whatever it is.
    expected.wDayOfWeek = static_cast<WORD>(c.dayOfWeek < 0 ? back.wDayOfWeek : c.dayOfWeek);
    EXPECT_EQ(Fields(back), Fields(expected));
  }
  FILETIME a = FromTicks(5), b = FromTicks(6);
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

// Each row breaks one limit by the smallest step: 2025 has no 29 February, April ends on the 30th,
// and 1600-12-31 is the day before the first tick.
TEST(WinTime, BadSystemTimesAreRejected) {
  SYSTEMTIME cases[] = {
      Make(2026, 0, 1),  Make(2026, 13, 1),        Make(2025, 2, 29),          Make(2026, 4, 31),
      Make(2026, 1, 0),  Make(2026, 1, 1, 24),     Make(2026, 1, 1, 0, 60),    Make(2026, 1, 1, 0, 0, 60),
      Make(1600, 12, 31), Make(2026, 1, 1, 0, 0, 0, 1000),
  };
  for (const SYSTEMTIME& st : cases) {
    FILETIME ft;
    // Cleared in every round, so that the code read below must come from this call and not from
    // the previous row.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << Fields(st);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // The top bit is set, which is the first value beyond the range of a signed 64-bit count.
  FILETIME huge = FromTicks(0x8000000000000000ULL);
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
  // Counterpart to the rejected 2025 row: 2024 is a leap year, so the same day converts. The time
  // is therefore valid when the clock setters refuse it, and the refusal is about privilege, not
  // about the argument.
  SYSTEMTIME leap = Make(2024, 2, 29);
  FILETIME ft;
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));
  SetLastError(0);
  EXPECT_FALSE(SetLocalTime(&leap));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
  EXPECT_FALSE(SetSystemTime(&leap));
}

// DOS values pack years since 1980, month and day as 7, 4 and 5 bits, and hour, minute and half
// seconds as 5, 6 and 5 bits. Second 14 is stored as 7; the input must have an even second and no
// milliseconds for the round trip to be exact.
TEST(WinTime, DosDateTime) {
  SYSTEMTIME st = Make(2026, 12, 15, 9, 30, 14);
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  WORD date, time;
  ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
  EXPECT_EQ(date, ((2026 - 1980) << 9) | (12 << 5) | 15);
  EXPECT_EQ(time, (9 << 11) | (30 << 5) | 7);
  FILETIME back;
  ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
  EXPECT_EQ(Ticks(back), Ticks(ft));
  // Month 13 still fits in its four bits, so the packing alone does not rule it out and the
  // decoder has to check it.
  EXPECT_FALSE(DosDateTimeToFileTime(static_cast<WORD>((46 << 9) | (13 << 5) | 1), 0, &back));
}

TEST_F(ZoneTest, LocalTimeInShanghai) {
  // Chosen so that adding eight hours crosses day, month and year at once: Thursday 20:15 UTC
  // becomes Friday 04:15 on 1 January 2027.
  SYSTEMTIME utc = Make(2026, 12, 31, 20, 15, 0, 250);
  FILETIME ft, local, back;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  EXPECT_EQ(Ticks(local) - Ticks(ft), 8ULL * 3600 * 10000000);
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
  EXPECT_EQ(Fields(st), "2027-01-01 04:15:00.250 w5");
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(Ticks(back), Ticks(ft));

  platform::ManualClock clock;
  TIME_ZONE_INFORMATION tz;
  // TIME_ZONE_ID_UNKNOWN stands for a zone without daylight saving, and month 0 in DaylightDate
  // says that there is no change date.
  EXPECT_EQ(GetTimeZoneInformation(&tz), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
  // Bias is in minutes and is defined by UTC = local + Bias, so a zone east of Greenwich has a
  // negative one: -8 * 60.
  EXPECT_EQ(tz.Bias, -480);
  EXPECT_EQ(tz.DaylightDate.wMonth, 0);
  SYSTEMTIME viaZone;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tz, &utc, &viaZone));
  EXPECT_EQ(Fields(viaZone), "2027-01-01 04:15:00.250 w5");
  // A null zone means the current one, here Shanghai from TZ, so the result must equal the one
  // obtained with tz.
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &viaZone));
  EXPECT_EQ(Fields(viaZone), "2027-01-01 04:15:00.250 w5");
  SYSTEMTIME utcBack;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&tz, &viaZone, &utcBack));
  EXPECT_EQ(Fields(utcBack), "2026-12-31 20:15:00.250 w4");
}

TEST_F(ZoneTest, DaylightRuleOfTheZone) {
  // Replaces the Shanghai zone from SetUp; it must come before the zone is queried.
  UseZone("America/New_York");
  platform::ManualClock clock;  // 2026-01-05: winter
  TIME_ZONE_INFORMATION tz;
  ASSERT_EQ(GetTimeZoneInformation(&tz), static_cast<DWORD>(TIME_ZONE_ID_STANDARD));
  // In winter UTC is local time plus 300 minutes. In summer DaylightBias is added, giving 300 - 60
  // = 240.
  EXPECT_EQ(tz.Bias, 300);
  EXPECT_EQ(tz.DaylightBias, -60);
  // Second Sunday of March at 02:00, first Sunday of November at 02:00.
  EXPECT_EQ(tz.DaylightDate.wMonth, 3);
  // In such a rule wDay is not a day of the month but the occurrence of the weekday, so 2 with
  // weekday 0 is the second Sunday. For 2026 that gives 8 March, and 1 November for the other
  // rule.
  EXPECT_EQ(tz.DaylightDate.wDay, 2);
  EXPECT_EQ(tz.DaylightDate.wDayOfWeek, 0);
  EXPECT_EQ(tz.DaylightDate.wHour, 2);
  EXPECT_EQ(tz.StandardDate.wMonth, 11);
  EXPECT_EQ(tz.StandardDate.wDay, 1);
  EXPECT_EQ(tz.StandardDate.wHour, 2);

  // At 07:00 UTC on 8 March it is 02:00 standard time, and clocks jump to 03:00. At 06:00 UTC on 1
  // November daylight time reaches 02:00 and falls back to 01:00.
  struct {
    SYSTEMTIME utc;
    const char* local;
  } cases[] = {
      {Make(2026, 1, 15, 12), "2026-01-15 07:00:00.000 w4"},
      {Make(2026, 7, 1, 12), "2026-07-01 08:00:00.000 w3"},
      {Make(2026, 3, 8, 6, 59), "2026-03-08 01:59:00.000 w0"},  // a minute before the change
      {Make(2026, 3, 8, 7, 0), "2026-03-08 03:00:00.000 w0"},
      {Make(2026, 11, 1, 6, 0), "2026-11-01 01:00:00.000 w0"},  // the repeated hour, second pass
  };
  // Both paths, the rule in tz and the current zone through a null pointer, have to give the same
  // local time.
  for (const auto& c : cases) {
    SYSTEMTIME local, system;
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tz, &c.utc, &local));
    EXPECT_EQ(Fields(local), c.local);
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &system));
    EXPECT_EQ(Fields(system), c.local);
  }
  // 08:00 in July is daylight time, so 240 minutes are added to reach 12:00 UTC; the winter bias
  // alone would give 13:00.
  SYSTEMTIME summer = Make(2026, 7, 1, 8), utc;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&tz, &summer, &utc));
  EXPECT_EQ(utc.wHour, 12);
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &summer, &utc));
  EXPECT_EQ(utc.wHour, 12);
}

TEST_F(ZoneTest, ClockDrivesTicksAndTimeOfDay) {
  platform::ManualClock clock;  // 2026-01-05 01:00:00 UTC
  // Starting values are recorded because only differences are compared; the test does not depend
  // on where the counters begin.
  const DWORD ticks = GetTickCount();
  const ULONGLONG ticks64 = GetTickCount64();
  const DWORD mm = timeGetTime();
  LARGE_INTEGER counter, frequency;
  ASSERT_TRUE(QueryPerformanceCounter(&counter));
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10000000);
  SYSTEMTIME st;
  GetLocalTime(&st);
  EXPECT_EQ(Fields(st), "2026-01-05 09:00:00.000 w1");

  clock.AdvanceMs(30000);
  EXPECT_EQ(GetTickCount() - ticks, 30000u);
  EXPECT_EQ(GetTickCount64() - ticks64, 30000u);
  EXPECT_EQ(timeGetTime() - mm, 30000u);
  LARGE_INTEGER later;
  QueryPerformanceCounter(&later);
  // 30 seconds at 10,000,000 counts each, so 300,000,000 counts.
  EXPECT_EQ(later.QuadPart - counter.QuadPart, 30 * frequency.QuadPart);
  GetLocalTime(&st);
  EXPECT_EQ(Fields(st), "2026-01-05 09:00:30.000 w1");
  GetSystemTime(&st);
  EXPECT_EQ(Fields(st), "2026-01-05 01:00:30.000 w1");
  FILETIME now, expected;
  // Can be compared for equality with the earlier GetSystemTime result because the manual clock
  // stands still between the two calls.
  GetSystemTimeAsFileTime(&now);
  ASSERT_TRUE(SystemTimeToFileTime(&st, &expected));
  EXPECT_EQ(Ticks(now), Ticks(expected));

  // The total is now 31,234 ms past the start, that is 01:00:31.234; the part below a second must
  // not be lost.
  clock.AdvanceMs(1234);
  GetSystemTime(&st);
  EXPECT_EQ(st.wMilliseconds, 234);
}

// ---- CTime / CTimeSpan ----

TEST_F(ZoneTest, CTimePartsAndFormat) {
  // The parts are local time: 09:30:05 in Shanghai is 01:30:05 UTC, half an hour and five seconds
  // after 1767574800.
  CTime t(2026, 1, 5, 9, 30, 5);
  EXPECT_EQ(t.GetTime(), 1767574800 + 30 * 60 + 5);
  EXPECT_EQ(t.GetYear(), 2026);
  EXPECT_EQ(t.GetMonth(), 1);
  EXPECT_EQ(t.GetDay(), 5);
  EXPECT_EQ(t.GetHour(), 9);
  // Counts from Sunday = 1, unlike SYSTEMTIME and %w, where Monday is 1.
  EXPECT_EQ(t.GetDayOfWeek(), 2);  // Monday

  // With '#', numbers lose their leading zeros and %x switches to the long date. For the week
  // numbers, 4 January is the first Sunday and 5 January the first Monday of 2026, so both %U and
  // %W give 01.
  struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%Y-%m-%d %H:%M:%S", "2026-01-05 09:30:05"},
      {"%#d/%#m %#H:%#M", "5/1 9:30"},
      {"%a %A %b %B", "Mon Monday Jan January"},
      {"%j %y %I%p %w", "005 26 09AM 1"},
      {"%c|%x|%X", "01/05/26 09:30:05|01/05/26|09:30:05"},
      {"%#x", "Monday, January 5, 2026"},
      {"%Y年%m月%d日", "2026年01月05日"},
      {"100%%", "100%"},
      {"%z", "+0800"},
      {"%U %W", "01 01"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(t.Format(c.format), c.expected) << c.format;
  EXPECT_EQ(t.FormatGmt("%H:%M"), "01:30");

  CTime later(2026, 3, 1, 0, 0, 0);
  // From 5 January to 1 March is 55 days, less 9:30:05 of the first day, which leaves 54 days
  // 14:29:55. GetHours, GetMinutes and GetSeconds return the remainders, not totals.
  CTimeSpan span = later - t;
  EXPECT_EQ(span.GetDays(), 54);
  EXPECT_EQ(span.GetHours(), 14);
  EXPECT_EQ(span.GetMinutes(), 29);
  EXPECT_EQ(span.GetSeconds(), 55);
  EXPECT_EQ(span.Format("%D days %H:%M:%S %%"), "54 days 14:29:55 %");
  EXPECT_EQ(t + span, later);
  EXPECT_TRUE(t < later);
  // 86400 + 2 * 3600 + 3 * 60 + 4.
  EXPECT_EQ(CTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);

  SYSTEMTIME st;
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(Fields(st), "2026-01-05 09:30:05.000 w1");
  EXPECT_EQ(CTime(st).GetTime(), t.GetTime());
  FILETIME ft;
  // A FILETIME is taken as UTC while the SYSTEMTIME above is taken as local, so 01:30:05 here and
  // 09:30:05 there name the same moment.
  SYSTEMTIME utc = Make(2026, 1, 5, 1, 30, 5);
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  EXPECT_EQ(CTime(ft).GetTime(), t.GetTime());
  // The two constructors report unusable input differently: bad parts give -1, a SYSTEMTIME from
  // the year 1800 gives 0.
  EXPECT_EQ(CTime(2026, 13, 1, 0, 0, 0).GetTime(), -1);
  EXPECT_EQ(CTime(Make(1800, 1, 1)).GetTime(), 0);
}

// Both classes take the current time from the manual clock and show it in the zone from TZ, so
// 01:00:30 UTC reads 09:00:30.
TEST_F(ZoneTest, CTimeCurrentTimeFromClock) {
  platform::ManualClock clock;
  EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1767574800);
  clock.AdvanceMs(30000);
  EXPECT_EQ(CTime::GetCurrentTime().Format("%H:%M:%S"), "09:00:30");
  EXPECT_EQ(COleDateTime::GetCurrentTime().Format(), "2026-01-05 09:00:30");
}

// ---- COleDateTime / COleDateTimeSpan ----

TEST(OleDateTime, NegativeDatesKeepTheTimeOfDay) {
  // A DATE counts days from 1899-12-30, and its fraction is the time of day even when the number
  // is negative. Thus -1.5 is day -1 at 12:00, not one and a half days before the start.
  COleDateTime dt(1899, 12, 29, 12, 0, 0);
  ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
  EXPECT_DOUBLE_EQ(static_cast<DATE>(dt), -1.5);
  EXPECT_EQ(dt.GetYear(), 1899);
  EXPECT_EQ(dt.GetMonth(), 12);
  EXPECT_EQ(dt.GetDay(), 29);
  EXPECT_EQ(dt.GetHour(), 12);
  EXPECT_EQ(dt.GetMinute(), 0);
  EXPECT_EQ(dt.GetDayOfWeek(), 6);  // Friday
  EXPECT_EQ(dt.GetDayOfYear(), 363);

  // Format without arguments drops the date on day zero and the time at midnight, but keeps the
  // time when both apply. The values -657434 and 2958465 are the first and last supported days.
  struct {
    DATE date;
    const char* text;
  } cases[] = {
      {-1.25, "1899-12-29 06:00:00"}, {-1.75, "1899-12-29 18:00:00"}, {-0.25, "06:00:00"},
      {0.0, "00:00:00"},              {2.5, "1900-01-01 12:00:00"},   {-657434.0, "0100-01-01"},
      {2958465.0 + 86399.0 / 86400, "9999-12-31 23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(COleDateTime(c.date).Format(), c.text) << c.date;

  // Arithmetic runs on the time line, not on the raw number.
  COleDateTime next = dt + COleDateTimeSpan(1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(static_cast<DATE>(next), 0.5);
  // On the time line dt lies at -1 + 0.5 = -0.5, so the gap is 0.75; subtracting the raw numbers
  // would give 1.75.
  EXPECT_DOUBLE_EQ((COleDateTime(0.25) - dt).GetTotalDays(), 0.75);
  // Noon precedes 18:00 on the same day, although -1.5 is greater than -1.75 as a number. Likewise
  // -0.25 and 0.25 both mean 06:00 on day zero.
  EXPECT_TRUE(dt < COleDateTime(-1.75));
  EXPECT_TRUE(COleDateTime(-0.25) == COleDateTime(0.25));
  // 0.25 - 0.5 is -0.25 on the time line, which is 18:00 on the day before and is therefore
  // encoded as -1.75.
  EXPECT_DOUBLE_EQ(static_cast<DATE>(COleDateTime(0.25) - COleDateTimeSpan(0.5)), -1.75);

  EXPECT_EQ(COleDateTime(-657436.0).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(2958466.5).GetYear(), AFX_OLE_DATETIME_ERROR);
  EXPECT_EQ(COleDateTime(std::nan("")).Format(), "Invalid DateTime");
}

// The setters return 0 on success and 1 on bad input. One object is reused to show that a failure
// marks it invalid and the next good call makes it valid again.
TEST(OleDateTime, SettersValidate) {
  COleDateTime dt;
  EXPECT_EQ(dt.SetDateTime(2026, 2, 29, 0, 0, 0), 1);
  EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
  EXPECT_EQ(dt.SetDate(2028, 2, 29), 0);
  EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
  // Years start at 100; a two-digit year is refused, not expanded to a century.
  EXPECT_EQ(dt.SetDateTime(99, 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(dt.SetDateTime(2026, 1, 1, 24, 0, 0), 1);
  // SetTime resets the date to day zero, which is why the date part prints as 1899-12-30
  // afterwards.
  EXPECT_EQ(dt.SetTime(23, 59, 59), 0);
  EXPECT_EQ(dt.Format(), "23:59:59");
  EXPECT_EQ(dt.Format(VAR_DATEVALUEONLY), "1899-12-30");
  dt.SetDateTime(2026, 12, 15, 0, 0, 0);
  EXPECT_EQ(dt.Format(), "2026-12-15");
  EXPECT_EQ(dt.Format(VAR_TIMEVALUEONLY), "00:00:00");
  // Null formats as an empty string, whereas an invalid value gives a message.
  dt.SetStatus(COleDateTime::null);
  EXPECT_EQ(dt.Format(), "");

  // The 600 ms are dropped, not rounded up, so the second stays 15.
  COleDateTime from(Make(2026, 12, 15, 9, 30, 15, 600));
  SYSTEMTIME st;
  ASSERT_TRUE(from.GetAsSystemTime(st));
  EXPECT_EQ(Fields(st), "2026-12-15 09:30:15.000 w2");
  EXPECT_EQ(from.Format("%Y/%m/%d %A %#H:%M"), "2026/12/15 Tuesday 9:30");
  EXPECT_EQ(COleDateTime(static_cast<WORD>((46 << 9) | (12 << 5) | 15), static_cast<WORD>(9 << 11)).Format(),
            "2026-12-15 09:00:00");
}

TEST_F(ZoneTest, OleDateTimeFromTimeAndFileTimeIsLocal) {
  // The input counts UTC seconds, but the object holds wall-clock time, hence 09:00 for 01:00 UTC.
  EXPECT_EQ(COleDateTime(static_cast<time_t>(1767574800)).Format(), "2026-01-05 09:00:00");
  SYSTEMTIME utc = Make(2026, 12, 31, 20, 15, 0);
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  EXPECT_EQ(COleDateTime(ft).Format(), "2027-01-01 04:15:00");
}

TEST(OleDateTime, ParseDateTime) {
  // A date needs a four-digit year and the same separator twice, or eight plain digits; "09301530"
  // would be month 15 of the year 930. With AM or PM the hour must be at most 12, and 12 AM is
  // hour 0. A time without a date falls on day zero.
  struct {
    const char* text;
    // One flag keeps just the named part and resets the other; both together are refused even for
    // a good date.
    DWORD flags;
    const char* expected;  // nullptr = rejected
  } cases[] = {
      {"2026-12-15", 0, "2026-12-15 00:00:00"},
      {"2026/12/15", 0, "2026-12-15 00:00:00"},
      {"2026.1.5", 0, "2026-01-05 00:00:00"},
      {"20261215", 0, "2026-12-15 00:00:00"},
      {"12/15/2026", 0, "2026-12-15 00:00:00"},
      {"2026年12月15日", 0, "2026-12-15 00:00:00"},
      {"2026-12-15 09:30:00", 0, "2026-12-15 09:30:00"},
      {"2026-12-15T09:30", 0, "2026-12-15 09:30:00"},
      {"  2026-12-15   9:30:15.250  ", 0, "2026-12-15 09:30:15"},
      {"09:30", 0, "1899-12-30 09:30:00"},
      {"9:30:15", 0, "1899-12-30 09:30:15"},
      {"9:30 PM", 0, "1899-12-30 21:30:00"},
      {"12:05 am", 0, "1899-12-30 00:05:00"},
      {"2026-12-15 下午3:00", 0, "2026-12-15 15:00:00"},
      {"上午 12:30", 0, "1899-12-30 00:30:00"},
      {"下午3:00 PM", 0, nullptr},
      {"2026-12-15 3:00下午", 0, "2026-12-15 15:00:00"},
      {"2026-12-15 09:30", VAR_DATEVALUEONLY, "2026-12-15 00:00:00"},
      {"2026-12-15 09:30", VAR_TIMEVALUEONLY, "1899-12-30 09:30:00"},
      {"09:30", VAR_DATEVALUEONLY, "1899-12-30 00:00:00"},
      {"2026-12-15", VAR_DATEVALUEONLY | VAR_TIMEVALUEONLY, nullptr},
      {"", 0, nullptr},
      {"   ", 0, nullptr},
      {"abc", 0, nullptr},
      {"2026-13-01", 0, nullptr},
      {"2026-02-30", 0, nullptr},
      {"2026-12/15", 0, nullptr},
      {"2026-12-15x", 0, nullptr},
      {"2026-12-15T", 0, nullptr},
      {"2026-12-15 25:00", 0, nullptr},
      {"24:00", 0, nullptr},
      {"9:60", 0, nullptr},
      {"1:2:3:4", 0, nullptr},
      {"13:00 PM", 0, nullptr},
      {"12/15/26", 0, nullptr},
      {"20261315", 0, nullptr},
      {"09301530", 0, nullptr},
      {"0930", 0, nullptr},
      {"2026", 0, nullptr},
      {"0099-01-01", 0, nullptr},
      {"2026-12-15 09:30 extra", 0, nullptr},
  };
  for (const auto& c : cases) {
    // Starts out valid with an unrelated date, so an invalid status must come from the failed
    // parse and a leftover value would show in the text.
    COleDateTime dt(2000, 1, 1, 0, 0, 0);
    bool ok = dt.ParseDateTime(c.text, c.flags);
    if (c.expected == nullptr) {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << c.text;
    } else {
      ASSERT_TRUE(ok) << c.text;
      EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
      // The explicit format prints date and time even for midnight or day zero, which Format
      // without arguments would leave out.
      EXPECT_EQ(dt.Format("%Y-%m-%d %H:%M:%S"), c.expected) << c.text;
    }
  }
  COleDateTime dt;
  EXPECT_FALSE(dt.ParseDateTime(nullptr));
}

TEST(OleDateTimeSpan, ArithmeticAcrossTheYearEnd) {
  COleDateTime evening(2026, 12, 31, 22, 0, 0);
  // 22:00 plus 3:30 is 25:30, which carries into the first day of the next year.
  COleDateTime after = evening + COleDateTimeSpan(0, 3, 30, 0);
  EXPECT_EQ(after.Format(), "2027-01-01 01:30:00");
  EXPECT_EQ(after.GetDayOfYear(), 1);

  COleDateTimeSpan gap = after - evening;
  EXPECT_EQ(gap.GetDays(), 0);
  EXPECT_EQ(gap.GetHours(), 3);
  EXPECT_EQ(gap.GetMinutes(), 30);
  EXPECT_DOUBLE_EQ(gap.GetTotalMinutes(), 210);
  // GetTotalHours counts full hours although it returns a floating-point value: 210 minutes are 3,
  // not 3.5. GetTotalDays, by contrast, keeps its fraction.
  EXPECT_DOUBLE_EQ(gap.GetTotalHours(), 3);
  EXPECT_EQ(gap.Format("%D %H:%M:%S"), "0 03:30:00");

  COleDateTime christmas(2026, 12, 25, 8, 0, 0);
  COleDateTime newYear = christmas + COleDateTimeSpan(10, 0, 0, 0);
  EXPECT_EQ(newYear.Format(), "2027-01-04 08:00:00");
  EXPECT_EQ(newYear.GetDayOfWeek(), 2);
  COleDateTimeSpan back = christmas - newYear;
  EXPECT_EQ(back.GetDays(), -10);
  // A single number passed to the span constructor is a count of days.
  EXPECT_EQ((newYear - COleDateTimeSpan(10.0)).Format(), "2026-12-25 08:00:00");
  EXPECT_EQ((COleDateTime(2028, 2, 28, 0, 0, 0) + COleDateTimeSpan(1.0)).Format(), "2028-02-29");

  COleDateTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.Format("%D days, %H:%M:%S"), "1 days, 02:03:04");
  EXPECT_DOUBLE_EQ(span.GetTotalSeconds(), 93784);
  COleDateTimeSpan twice = span * 2.0;
  EXPECT_EQ(twice.GetDays(), 2);
  EXPECT_EQ(twice.GetHours(), 4);
  EXPECT_EQ(twice.GetSeconds(), 8);
  // Negating a span negates its parts too, so the hours become -2 instead of wrapping to a
  // positive remainder.
  EXPECT_EQ((-span).GetHours(), -2);
  EXPECT_TRUE(span < twice);
  EXPECT_TRUE(span + span == twice);

  // Seconds are taken after rounding: 0.9999999 of a minute is a whole minute.
  COleDateTimeSpan almost(59.9999 / 86400);
  EXPECT_EQ(almost.GetMinutes(), 1);
  EXPECT_EQ(almost.GetSeconds(), 0);

  // Errors travel in the status instead of an exception: division by zero, an invalid operand on
  // either side, or a sum past 9999-12-31 all give an invalid result.
  EXPECT_EQ((span / 0.0).GetStatus(), COleDateTimeSpan::invalid);
  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  EXPECT_EQ((bad + span).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ((evening - bad).GetStatus(), COleDateTimeSpan::invalid);
  EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
}

}  // namespace
