// System time, file times, time zones and counters on the layer's clock.
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "platform/winkernel.h"
#include "platform/wintime.h"

namespace platform {

// Converts between Unix time, calendar fields, FILETIME ticks, DOS dates and local time, and
// serves the wall-clock and tick-count calls from platform::CurrentClock(). Most conversions pass
// through signed seconds since 1970: DaysFromCivil and CivilFromDays map days to dates, and
// FloorDiv keeps instants before 1970 on the right day. Local time comes from the C library's zone
// data, refreshed by RefreshZone, or from the rules in a caller's TIME_ZONE_INFORMATION. Bad input
// reaches the caller through Fail, which sets the last error and returns false.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  year -= month <= 2;
  // An era is 400 years, or 146097 days, after which the calendar repeats. The adjustment makes
  // the division round down for negative years.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  // Day within the March-based year; (153 * m + 2) / 5 gives the days before month m, with March
  // as 0. January 1 gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the count from 0000-03-01 to 1970-01-01. That date itself has era 4, year 369 and
  // doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, on the same March-based years and 400-year eras. Day 0 gives era
// 4, doe 135080, yoe 369 and doy 306, which comes back as 1970-01-01.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365, so the last day of a leap year or of an era
  // does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the following calendar year, undoing the shift in
  // DaysFromCivil.
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, unsigned month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An impossible month has 0 days, so no day number can pass a check against it.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace platform

namespace {

using platform::CivilFromDays;
using platform::DaysFromCivil;

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;  // 1970-01-01 in FILETIME ticks
constexpr int64_t kMaxTicks = INT64_MAX;

// Rounds towards minus infinity, where C++ division rounds towards zero. FloorDiv(-1, 86400) is
// -1, which leaves a remainder of 86399: one second before 1970 is 23:59:59 of the previous day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

uint64_t ToTicks(const FILETIME* ft) {
  // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
}

void FromTicks(uint64_t ticks, FILETIME* ft) {
  ft->dwLowDateTime = static_cast<DWORD>(ticks);
  ft->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

bool ValidFields(int64_t year, int month, int day, int hour, int minute, int second, int ms) {
  if (month < 1 || month > 12) return false;
  if (day < 1 || day > platform::DaysInMonth(year, static_cast<unsigned>(month))) return false;
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && ms >= 0 && ms < 1000;
}

// Accepts null and rejects it. wDayOfWeek is not looked at. The lower bound is the year FILETIME
// starts in, and the upper one keeps the tick count within int64_t.
bool ValidSystemTime(const SYSTEMTIME* st) {
  return st != nullptr && st->wYear >= 1601 && st->wYear <= 30827 &&
         ValidFields(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond, st->wMilliseconds);
}

// Seconds since 1970 of the wall-clock fields, read as UTC.
int64_t FieldSeconds(const SYSTEMTIME* st) {
  return DaysFromCivil(st->wYear, st->wMonth, st->wDay) * 86400 + st->wHour * 3600 + st->wMinute * 60 +
         st->wSecond;
}

// Fills the wall-clock fields of `secs` seconds (read as UTC) and `ms` milliseconds.
void FieldsFromSeconds(int64_t secs, int ms, SYSTEMTIME* st) {
  int64_t days = FloorDiv(secs, 86400);
  int64_t rem = secs - days * 86400;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  // days % 7 lies between -6 and 6, so adding 11 (Thursday's 4 plus 7) keeps the sum positive: day
  // 0 gives 4, day -1 gives 3, a Wednesday.
  st->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  st->wHour = static_cast<WORD>(rem / 3600);
  st->wMinute = static_cast<WORD>(rem / 60 % 60);
  st->wSecond = static_cast<WORD>(rem % 60);
  st->wMilliseconds = static_cast<WORD>(ms);
}

void FieldsFromTm(const struct tm& tm, int ms, SYSTEMTIME* st) {
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  st->wSecond = static_cast<WORD>(tm.tm_sec);
  st->wMilliseconds = static_cast<WORD>(ms);
}

// The zone rules follow TZ and the system's zone file. A changed TZ is taken at once; the
// file is looked at again (tzset stats it) at most every quarter second, as every local
// time would otherwise cost a file-system call.
void RefreshZone() {
  static std::mutex s_lock;
  static bool s_done = false, s_hadTz = false;
  static std::string s_tz;
  static std::chrono::steady_clock::time_point s_next;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> g(s_lock);
  const char* tz = std::getenv("TZ");
  // An unset TZ and an empty one are different states, hence the separate flag beside the saved
  // string.
  const bool same = s_done && (tz != nullptr) == s_hadTz && (tz == nullptr || s_tz == tz);
  if (same && now < s_next) return;
  // localtime_r is not required to call tzset itself, so the refresh is made explicitly. It runs
  // under s_lock along with the saved state.
  tzset();
  s_done = true;
  s_hadTz = tz != nullptr;
  s_tz = tz != nullptr ? tz : "";
  s_next = now + std::chrono::milliseconds(250);
}

bool LocalTm(int64_t secs, struct tm* out) {
  RefreshZone();
  time_t t = static_cast<time_t>(secs);
  return localtime_r(&t, out) != nullptr;
}

// Seconds east of UTC in effect at `secs`.
long LocalOffset(int64_t secs, bool* dst = nullptr) {
  struct tm tm;
  if (!LocalTm(secs, &tm)) return 0;
  if (dst) *dst = tm.tm_isdst > 0;
  return tm.tm_gmtoff;
}

// UTC seconds of local wall-clock fields (as UTC seconds); false when out of range.
bool LocalToUtc(int64_t localSecs, int64_t* utc) {
  int64_t days = FloorDiv(localSecs, 86400);
  int64_t rem = localSecs - days * 86400;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  struct tm tm;
  std::memset(&tm, 0, sizeof(tm));
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = static_cast<int>(month) - 1;
  tm.tm_mday = static_cast<int>(day);
  tm.tm_hour = static_cast<int>(rem / 3600);
  tm.tm_min = static_cast<int>(rem / 60 % 60);
  tm.tm_sec = static_cast<int>(rem % 60);
  // A negative value lets mktime work out whether daylight saving applies to these fields.
  tm.tm_isdst = -1;
  // A marker for failure: mktime sets the weekday when it succeeds. Its return value cannot serve,
  // because -1 is also the valid instant one second before 1970.
  tm.tm_wday = -1;
  tzset();
  time_t t = mktime(&tm);
  if (tm.tm_wday == -1) return false;
  *utc = static_cast<int64_t>(t);
  return true;
}

void NowUnix(int64_t* secs, int* ms) {
  // Rounding the seconds down keeps the milliseconds within 0 to 999 even for a clock before 1970.
  int64_t ns = platform::CurrentClock().UnixNanos();
  *secs = FloorDiv(ns, 1000000000);
  *ms = static_cast<int>((ns - *secs * 1000000000) / 1000000);
}

// Lets callers set the error and return FALSE in one statement.
bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// ---- Zone rules of TIME_ZONE_INFORMATION ----

// Local seconds (read as UTC) at which a rule date falls in `year`.
int64_t RuleLocalSeconds(const SYSTEMTIME& rule, int64_t year) {
  unsigned month = rule.wMonth;
  int day;
  // A nonzero wYear means wDay is a day of the month. Otherwise wDay is which occurrence of
  // wDayOfWeek to take, with 5 standing for the last.
  if (rule.wYear != 0) {
    day = rule.wDay;
  } else {
    int64_t first = DaysFromCivil(year, month, 1);
    int firstWeekday = static_cast<int>(((first % 7) + 11) % 7);
    // For the second Sunday of March 2024, the 1st is a Friday (5), so 1 + (0 - 5 + 7) % 7 + 7 =
    // 10. A fifth occurrence that overruns the month is moved back by weeks, as in November 2024,
    // where 31 becomes 24.
    day = 1 + (rule.wDayOfWeek - firstWeekday + 7) % 7 + 7 * (rule.wDay - 1);
    while (day > platform::DaysInMonth(year, month)) day -= 7;
  }
  return DaysFromCivil(year, month, static_cast<unsigned>(day)) * 86400 + rule.wHour * 3600 + rule.wMinute * 60 +
         rule.wSecond;
}

// A zeroed rule has month 0 and means no daylight saving. Both months must be valid before
// RuleLocalSeconds can use them.
bool HasDaylightRule(const TIME_ZONE_INFORMATION* zone) {
  return zone->DaylightDate.wMonth >= 1 && zone->DaylightDate.wMonth <= 12 && zone->StandardDate.wMonth >= 1 &&
         zone->StandardDate.wMonth <= 12;
}

bool IsDaylightAt(const TIME_ZONE_INFORMATION* zone, int64_t utc) {
  if (!HasDaylightRule(zone)) return false;
  int64_t year;
  unsigned month, day;
  // The rules recur yearly, so the year is taken from local time at the base bias, not from UTC.
  CivilFromDays(FloorDiv(utc - zone->Bias * 60LL, 86400), year, month, day);
  // Each rule is written in the local time in force just before the change: daylight starts by the
  // standard clock and ends by the daylight clock. With Bias 300 and DaylightBias -60, a 02:00
  // start is 07:00 UTC and a 02:00 end is 06:00 UTC.
  int64_t start = RuleLocalSeconds(zone->DaylightDate, year) + (zone->Bias + zone->StandardBias) * 60LL;
  int64_t end = RuleLocalSeconds(zone->StandardDate, year) + (zone->Bias + zone->DaylightBias) * 60LL;
  // When the start comes later in the year than the end, as in the southern hemisphere, daylight
  // time covers all but the stretch between end and start.
  if (start < end) return utc >= start && utc < end;
  return !(utc >= end && utc < start);
}

// A transition instant as a rule: the day-of-week form Windows uses.
SYSTEMTIME RuleFromLocal(int64_t localSecs) {
  SYSTEMTIME st;
  FieldsFromSeconds(localSecs, 0, &st);
  int dim = platform::DaysInMonth(st.wYear, st.wMonth);
  st.wYear = 0;
  // A day in the month's last seven is stored as 5, "last". March 10 gives (10 - 1) / 7 + 1 = 2,
  // while October 27 gives 5 because 27 + 7 exceeds 31.
  st.wDay = static_cast<WORD>(st.wDay + 7 > dim ? 5 : (st.wDay - 1) / 7 + 1);
  return st;
}

void CopyName(WCHAR* dest, const char* name) {
  std::memset(dest, 0, 32 * sizeof(WCHAR));
  if (name == nullptr) return;
  // Stops at 31 characters so the zeroed last one ends the string. The unsigned cast keeps bytes
  // above 127 from being sign-extended.
  for (int i = 0; i < 31 && name[i]; ++i) dest[i] = static_cast<unsigned char>(name[i]);
}

}  // namespace

void WINAPI GetSystemTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  int64_t secs;
  int ms;
  NowUnix(&secs, &ms);
  FieldsFromSeconds(secs, ms, time);
}

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  int64_t secs;
  int ms;
  NowUnix(&secs, &ms);
  struct tm tm;
  // Falls back to UTC fields when the local conversion fails, as this call has no way to report an
  // error.
  if (LocalTm(secs, &tm)) {
    FieldsFromTm(tm, ms, time);
  } else {
    FieldsFromSeconds(secs, ms, time);
  }
}

// Both setters refuse with the missing-privilege error and leave the clock as it is.
BOOL WINAPI SetLocalTime(const SYSTEMTIME*) { return Fail(ERROR_PRIVILEGE_NOT_HELD); }
BOOL WINAPI SetSystemTime(const SYSTEMTIME*) { return Fail(ERROR_PRIVILEGE_NOT_HELD); }

void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time == nullptr) return;
  int64_t ns = platform::CurrentClock().UnixNanos();
  // FILETIME counts 100 ns units, hence the division by 100 before moving to the 1601 epoch.
  FromTicks(static_cast<uint64_t>(FloorDiv(ns, 100) + kUnixEpochTicks), time);
}

void WINAPI GetSystemTimePreciseAsFileTime(LPFILETIME time) { GetSystemTimeAsFileTime(time); }

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (!ValidSystemTime(systemTime) || fileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  int64_t ticks = FieldSeconds(systemTime) * kTicksPerSecond + systemTime->wMilliseconds * 10000LL + kUnixEpochTicks;
  FromTicks(static_cast<uint64_t>(ticks), fileTime);
  return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (fileTime == nullptr || systemTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  uint64_t ticks = ToTicks(fileTime);
  // Checked before the cast, since a larger value would turn negative as int64_t.
  if (ticks > static_cast<uint64_t>(kMaxTicks)) return Fail(ERROR_INVALID_PARAMETER);
  int64_t t = static_cast<int64_t>(ticks) - kUnixEpochTicks;
  int64_t secs = FloorDiv(t, kTicksPerSecond);
  // Anything finer than a millisecond is dropped: 9999 leftover ticks give 0 ms.
  int ms = static_cast<int>((t - secs * kTicksPerSecond) / 10000);
  FieldsFromSeconds(secs, ms, systemTime);
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  uint64_t ticks = ToTicks(fileTime);
  if (ticks > static_cast<uint64_t>(kMaxTicks)) return Fail(ERROR_INVALID_PARAMETER);
  int64_t t = static_cast<int64_t>(ticks);
  // The offset is the one in force at that instant, not the one in force now.
  int64_t offset = LocalOffset(FloorDiv(t - kUnixEpochTicks, kTicksPerSecond)) * kTicksPerSecond;
  // Tested before adding, so the sum can neither overflow nor go below zero. At UTC-5 a file time
  // under 180000000000 ticks is refused.
  if ((offset < 0 && t < -offset) || (offset > 0 && t > kMaxTicks - offset)) return Fail(ERROR_INVALID_PARAMETER);
  FromTicks(static_cast<uint64_t>(t + offset), localFileTime);
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  uint64_t ticks = ToTicks(localFileTime);
  if (ticks > static_cast<uint64_t>(kMaxTicks)) return Fail(ERROR_INVALID_PARAMETER);
  int64_t t = static_cast<int64_t>(ticks) - kUnixEpochTicks;
  int64_t localSecs = FloorDiv(t, kTicksPerSecond);
  // Set aside because mktime works in whole seconds; adding it back keeps the full 100 ns
  // precision.
  int64_t fraction = t - localSecs * kTicksPerSecond;
  int64_t utc;
  if (!LocalToUtc(localSecs, &utc)) return Fail(ERROR_INVALID_PARAMETER);
  int64_t result = utc * kTicksPerSecond + fraction + kUnixEpochTicks;
  if (result < 0) return Fail(ERROR_INVALID_PARAMETER);
  FromTicks(static_cast<uint64_t>(result), fileTime);
  return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
  // A null argument gives 0, the same answer as equal times.
  if (a == nullptr || b == nullptr) return 0;
  uint64_t x = ToTicks(a), y = ToTicks(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL WINAPI FileTimeToDosDateTime(const FILETIME* fileTime, LPWORD dosDate, LPWORD dosTime) {
  SYSTEMTIME st;
  // A null fileTime is caught inside FileTimeToSystemTime.
  if (dosDate == nullptr || dosTime == nullptr || !FileTimeToSystemTime(fileTime, &st))
    return Fail(ERROR_INVALID_PARAMETER);
  // The year has seven bits counted from 1980, so 2107 is the last that fits. 2024-03-10 13:45:31
  // packs to 0x586A and 0x6DAF; seconds are halved, so 31 comes back as 30.
  if (st.wYear < 1980 || st.wYear > 2107) return Fail(ERROR_INVALID_PARAMETER);
  *dosDate = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
  *dosTime = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
  return TRUE;
}

BOOL WINAPI DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>((dosDate >> 9) + 1980);
  st.wMonth = static_cast<WORD>((dosDate >> 5) & 0x0F);
  st.wDay = static_cast<WORD>(dosDate & 0x1F);
  st.wHour = static_cast<WORD>(dosTime >> 11);
  st.wMinute = static_cast<WORD>((dosTime >> 5) & 0x3F);
  st.wSecond = static_cast<WORD>((dosTime & 0x1F) * 2);
  // The unpacked fields can be impossible, such as month 0 or 15, or second 62.
  // SystemTimeToFileTime rejects those, and a null fileTime too.
  return SystemTimeToFileTime(&st, fileTime);
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  // Zeroing comes first because fields not set below rely on it: StandardBias stays 0, and in a
  // zone without changes so do DaylightBias and both rule dates.
  std::memset(info, 0, sizeof(*info));
  int64_t now;
  int ms;
  NowUnix(&now, &ms);
  struct tm nowTm;
  if (!LocalTm(now, &nowTm)) {
    SetLastError(ERROR_INVALID_DATA);
    return TIME_ZONE_ID_INVALID;
  }
  const int64_t year = nowTm.tm_year + 1900LL;

  // Find this year's changes of daylight saving: sample each day, then bisect to the second.
  struct Change {
    int64_t at;
    bool toDaylight;
  };
  Change changes[8];
  int count = 0;
  long standardOffset = 0, daylightOffset = 0;
  bool haveStandard = false, haveDaylight = false;
  const char* standardName = nullptr;
  const char* daylightName = nullptr;
  struct tm tm;
  int64_t begin = DaysFromCivil(year, 1, 1) * 86400;
  int64_t end = DaysFromCivil(year + 1, 1, 1) * 86400;
  LocalTm(begin, &tm);
  // Starts out equal to the first sample, so no change is reported at the start of the year and
  // the search below does not reach back before it.
  bool prevDst = tm.tm_isdst > 0;
  for (int64_t t = begin;; t += 86400) {
    if (t > end) t = end;
    LocalTm(t, &tm);
    bool dst = tm.tm_isdst > 0;
    // The first sample of each kind supplies that kind's offset and name.
    if (dst && !haveDaylight) {
      haveDaylight = true;
      daylightOffset = tm.tm_gmtoff;
      daylightName = tm.tm_zone;
    } else if (!dst && !haveStandard) {
      haveStandard = true;
      standardOffset = tm.tm_gmtoff;
      standardName = tm.tm_zone;
    }
    if (dst != prevDst && count < 8) {
      int64_t lo = t - 86400, hi = t;  // state changes in (lo, hi]
      // lo keeps the old state and hi the new one, so when they are one second apart hi is the
      // first second after the change. A day's 86400 seconds take about 17 halvings.
      while (hi - lo > 1) {
        int64_t mid = lo + (hi - lo) / 2;
        struct tm m;
        LocalTm(mid, &m);
        if ((m.tm_isdst > 0) == dst) {
          hi = mid;
        } else {
          lo = mid;
        }
      }
      changes[count++] = {hi, dst};
    }
    prevDst = dst;
    if (t == end) break;
  }
  // The zone was on daylight time in every sample, so the current offset serves as the base.
  if (!haveStandard) {
    standardOffset = nowTm.tm_gmtoff;
    standardName = tzname[0];
  }
  // Bias is the minutes to add to local time to get UTC, the opposite sign of tm_gmtoff: -18000
  // seconds becomes 300.
  info->Bias = static_cast<LONG>(-standardOffset / 60);
  CopyName(info->StandardName, standardName ? standardName : tzname[0]);
  CopyName(info->DaylightName, daylightName ? daylightName : tzname[1]);
  if (!haveDaylight || count == 0) return TIME_ZONE_ID_UNKNOWN;
  // Relative to Bias: offsets of -14400 and -18000 differ by 3600 seconds, giving -60.
  info->DaylightBias = static_cast<LONG>(-(daylightOffset - standardOffset) / 60);
  for (int i = 0; i < count; ++i) {
    if (changes[i].toDaylight) {
      // Expressed in the offset in force before the change, the form IsDaylightAt expects: 07:00
      // UTC at -5 hours is stored as 02:00. If the year has several changes of one kind, the last
      // one stays.
      info->DaylightDate = RuleFromLocal(changes[i].at + standardOffset);
    } else {
      info->StandardDate = RuleFromLocal(changes[i].at + daylightOffset);
    }
  }
  return nowTm.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universalTime,
                                            LPSYSTEMTIME localTime) {
  if (!ValidSystemTime(universalTime) || localTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  int64_t utc = FieldSeconds(universalTime);
  int ms = universalTime->wMilliseconds;
  if (zone == nullptr) {
    struct tm tm;
    if (!LocalTm(utc, &tm)) return Fail(ERROR_INVALID_PARAMETER);
    FieldsFromTm(tm, ms, localTime);
    return TRUE;
  }
  LONG bias = zone->Bias + (IsDaylightAt(zone, utc) ? zone->DaylightBias : zone->StandardBias);
  // Built in a local copy, so a result outside the accepted years leaves the caller's structure
  // unchanged.
  SYSTEMTIME out;
  FieldsFromSeconds(utc - bias * 60LL, ms, &out);
  if (out.wYear < 1601 || out.wYear > 30827) return Fail(ERROR_INVALID_PARAMETER);
  *localTime = out;
  return TRUE;
}

BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* localTime,
                                            LPSYSTEMTIME universalTime) {
  if (!ValidSystemTime(localTime) || universalTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  int64_t local = FieldSeconds(localTime);
  int64_t utc;
  if (zone == nullptr) {
    if (!LocalToUtc(local, &utc)) return Fail(ERROR_INVALID_PARAMETER);
  } else {
    // Tries standard time first and keeps it unless both readings fall in daylight time. With US
    // Eastern rules, the repeated 01:30 in autumn is standard time, 06:30 UTC; the skipped 02:30
    // in spring becomes 07:30 UTC, because 06:30 UTC is still before the change.
    utc = local + (zone->Bias + zone->StandardBias) * 60LL;
    if (IsDaylightAt(zone, utc)) {
      int64_t daylight = local + (zone->Bias + zone->DaylightBias) * 60LL;
      if (IsDaylightAt(zone, daylight)) utc = daylight;
    }
  }
  SYSTEMTIME out;
  FieldsFromSeconds(utc, localTime->wMilliseconds, &out);
  if (out.wYear < 1601 || out.wYear > 30827) return Fail(ERROR_INVALID_PARAMETER);
  *universalTime = out;
  return TRUE;
}

// Keeps the low 32 bits, so it wraps to 0 after about 49.7 days. Unsigned subtraction still gives
// the right interval across one wrap: 0x10 - 0xFFFFFFF0 is 32.
DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG WINAPI GetTickCount64() {
  return static_cast<ULONGLONG>(platform::CurrentClock().MonotonicNanos() / 1000000);
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // 100 ns units, matching the rate QueryPerformanceFrequency reports; the two must change
  // together or measured intervals will be wrong.
  count->QuadPart = platform::CurrentClock().MonotonicNanos() / 100;
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  frequency->QuadPart = kTicksPerSecond;
  return TRUE;
}

DWORD WINAPI timeGetTime() { return GetTickCount(); }
