// CTime, CTimeSpan, COleDateTime, COleDateTimeSpan.
#include "platform/afxtime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/wintime.h"

namespace {

// Indexed by tm_wday, so Sunday must stay first; the month tables follow tm_mon, with January at
// 0.
const char* const kDayAbbr[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayFull[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthAbbr[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthFull[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// Days from 1899-12-30 (DATE 0) to 1970-01-01.
constexpr int64_t kDateEpochDays = 25569;
constexpr double kMinDate = -657435.0;  // exclusive: 0100-01-01 is -657434, its day runs to -657434.99...
constexpr double kMaxDate = 2958466.0;  // exclusive: 9999-12-31 is 2958465

// Rounds toward negative infinity where C++ division rounds toward zero: for -7 / 2, q starts at
// -3 with remainder -1, and the differing signs lower it to -4.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Value 7 at width 2 gives "07" by default, " 7" with a space pad and "7" with noPad. A width is a
// minimum, so longer numbers are not cut.
void AppendNumber(std::string& out, long long value, int width, bool noPad, char pad = '0') {
  char buf[32];
  if (noPad || width <= 1) {
    std::snprintf(buf, sizeof(buf), "%lld", value);
  } else if (pad == ' ') {
    std::snprintf(buf, sizeof(buf), "%*lld", width, value);
  } else {
    std::snprintf(buf, sizeof(buf), "%0*lld", width, value);
  }
  out += buf;
}

int IsoWeeksInYear(long long y) {
  // Gives the weekday of 31 December, 0 being Sunday. A year has 53 ISO weeks if it ends on a
  // Thursday, or if the year before ended on a Wednesday so that this one starts on a Thursday.
  // For 2020 the sum is 2510, and 2510 % 7 is 4, hence 53 weeks.
  auto p = [](long long x) { return (x + x / 4 - x / 100 + x / 400) % 7; };
  return 52 + ((p(y) == 4 || p(y - 1) == 3) ? 1 : 0);
}

void IsoWeek(const struct tm& tm, long long& isoYear, int& week) {
  long long year = tm.tm_year + 1900LL;
  int wday = tm.tm_wday == 0 ? 7 : tm.tm_wday;
  // Counts from Monday = 1. Friday 2021-01-01 gives (0 + 1 - 5 + 10) / 7 = 0, which the branch
  // below turns into week 53 of 2020.
  week = (tm.tm_yday + 1 - wday + 10) / 7;
  isoYear = year;
  if (week < 1) {
    isoYear = year - 1;
    week = IsoWeeksInYear(isoYear);
  } else if (week > IsoWeeksInYear(year)) {
    isoYear = year + 1;
    week = 1;
  }
}

// strftime as the run-time does it in the "C" locale, with the '#' flag.
void FormatTm(std::string& out, const char* format, const struct tm& tm, long gmtoff, const char* zone) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    ++p;
    bool alt = false;
    if (*p == '#') {
      alt = true;
      ++p;
    }
    // Weekday and month are wrapped into range, negatives included, so a tm with odd values cannot
    // index outside the name tables.
    const int wday = ((tm.tm_wday % 7) + 7) % 7;
    const int mon = ((tm.tm_mon % 12) + 12) % 12;
    const long long year = tm.tm_year + 1900LL;
    // Hours 0 and 12 both show as 12 on a 12-hour clock.
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    switch (*p) {
      case 0:
        // The format ended right after '%' or "%#". Returning here matters, since the loop's ++p
        // would step past the terminator.
        out.push_back('%');
        return;
      case 'a': out += kDayAbbr[wday]; break;
      case 'A': out += kDayFull[wday]; break;
      case 'b':
      case 'h': out += kMonthAbbr[mon]; break;
      case 'B': out += kMonthFull[mon]; break;
      case 'c':
        // Composite specifiers recurse with an expanded format and append to the same string, so
        // their layout is defined by the simple cases.
        FormatTm(out, alt ? "%A, %B %#d, %Y, %H:%M:%S" : "%m/%d/%y %H:%M:%S", tm, gmtoff, zone);
        break;
      case 'x': FormatTm(out, alt ? "%A, %B %#d, %Y" : "%m/%d/%y", tm, gmtoff, zone); break;
      case 'X':
      case 'T': FormatTm(out, "%H:%M:%S", tm, gmtoff, zone); break;
      case 'D': FormatTm(out, "%m/%d/%y", tm, gmtoff, zone); break;
      case 'F': FormatTm(out, "%Y-%m-%d", tm, gmtoff, zone); break;
      case 'R': FormatTm(out, "%H:%M", tm, gmtoff, zone); break;
      case 'r': FormatTm(out, "%I:%M:%S %p", tm, gmtoff, zone); break;
      case 'C': AppendNumber(out, year / 100, 2, alt); break;
      case 'd': AppendNumber(out, tm.tm_mday, 2, alt); break;
      case 'e': AppendNumber(out, tm.tm_mday, 2, alt, ' '); break;
      case 'H': AppendNumber(out, tm.tm_hour, 2, alt); break;
      case 'I': AppendNumber(out, hour12, 2, alt); break;
      case 'j': AppendNumber(out, tm.tm_yday + 1, 3, alt); break;
      case 'm': AppendNumber(out, mon + 1, 2, alt); break;
      case 'M': AppendNumber(out, tm.tm_min, 2, alt); break;
      case 'S': AppendNumber(out, tm.tm_sec, 2, alt); break;
      case 'p': out += tm.tm_hour < 12 ? "AM" : "PM"; break;
      // Week of the year with Sunday as first day; days before the first Sunday are week 0. If 1
      // January is a Wednesday, (0 + 7 - 3) / 7 = 0; if it is a Sunday, 7 / 7 = 1.
      case 'U': AppendNumber(out, (tm.tm_yday + 7 - wday) / 7, 2, alt); break;
      // Same count with Monday first: (wday + 6) % 7 renumbers Monday to 0 and Sunday to 6.
      case 'W': AppendNumber(out, (tm.tm_yday + 7 - (wday + 6) % 7) / 7, 2, alt); break;
      case 'w': AppendNumber(out, wday, 1, alt); break;
      case 'u': AppendNumber(out, wday == 0 ? 7 : wday, 1, alt); break;
      // The extra +100 keeps the two digits non-negative for years below zero.
      case 'y': AppendNumber(out, ((year % 100) + 100) % 100, 2, alt); break;
      case 'Y': AppendNumber(out, year, 1, true); break;
      case 'G':
      case 'g':
      case 'V': {
        long long isoYear;
        int week;
        // These three share one calculation because the ISO year can differ from the calendar year
        // around New Year.
        IsoWeek(tm, isoYear, week);
        if (*p == 'G') AppendNumber(out, isoYear, 1, true);
        if (*p == 'g') AppendNumber(out, ((isoYear % 100) + 100) % 100, 2, alt);
        if (*p == 'V') AppendNumber(out, week, 2, alt);
        break;
      }
      case 'z': {
        // The sign is taken off first so that hours and minutes both print as positive: 28800
        // gives 480 minutes and "+0800", -12600 gives 210 and "-0330".
        long minutes = (gmtoff < 0 ? -gmtoff : gmtoff) / 60;
        char buf[48];
        std::snprintf(buf, sizeof(buf), "%c%02ld%02ld", gmtoff < 0 ? '-' : '+', minutes / 60, minutes % 60);
        out += buf;
        break;
      }
      case 'Z':
        if (zone) out += zone;
        break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '%': out.push_back('%'); break;
      default:
        // An unknown specifier is copied through unchanged, including its '#'.
        out.push_back('%');
        if (alt) out.push_back('#');
        out.push_back(*p);
        break;
    }
  }
}

bool LocalTm(time_t t, struct tm* out) {
  // localtime_r is not required to read the time zone settings itself, so they are loaded
  // explicitly.
  tzset();
  return localtime_r(&t, out) != nullptr;
}

// Local seconds to UTC through mktime; false when the parts cannot be represented.
bool MakeTime(int year, int month, int day, int hour, int minute, int second, int dst, time_t* out) {
  struct tm tm;
  std::memset(&tm, 0, sizeof(tm));
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative dst lets mktime work out whether daylight saving applies; zero and positive values
  // state it outright.
  tm.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
  // Serves as a failure marker. mktime returns -1 on error, but -1 is also the valid second before
  // 1970 began, whereas tm_wday is only filled in on success.
  tm.tm_wday = -1;
  tzset();
  // mktime also normalises its input, so 30 February 2023 becomes 2 March.
  time_t t = mktime(&tm);
  if (tm.tm_wday == -1) return false;
  *out = t;
  return true;
}

// ---- DATE ----

bool DateInRange(double dt) { return std::isfinite(dt) && dt > kMinDate && dt < kMaxDate; }

// DATE as a number line: days since 1899-12-30 with the time of day always added.
double Linear(double dt) { return dt >= 0 ? dt : 2 * std::ceil(dt) - dt; }

// Inverse of Linear: for -0.75, floor gives day -1 and the remaining 0.25 is subtracted, giving
// -1.25 again.
double FromLinear(double linear) {
  if (linear >= 0) return linear;
  double day = std::floor(linear);
  return day - (linear - day);
}

struct DateParts {
  int year, month, day, hour, minute, second, dayOfWeek;  // dayOfWeek 0 = Sunday
  int64_t dayIndex;                                       // days since 1899-12-30
  int secondOfDay;
};

// Breaks a DATE into calendar fields, rounded to the nearest second. Returns false for values out
// of range, and parts must not be used then.
bool SplitDate(double dt, DateParts& parts) {
  if (!DateInRange(dt)) return false;
  double whole = std::trunc(dt);
  int64_t day = static_cast<int64_t>(whole);
  // fabs is right on both sides of zero because the fraction is the time of day whatever the sign.
  // Rounding absorbs binary error, as most times have no exact double.
  long long sec = std::llround(std::fabs(dt - whole) * 86400.0);
  // A time within half a second of midnight rounds to 86400, which is 00:00:00 on the following
  // day.
  if (sec >= 86400) {
    sec -= 86400;
    ++day;
  }
  int64_t year;
  unsigned month, mday;
  platform::CivilFromDays(day - kDateEpochDays, year, month, mday);
  // Needed after the range check above because that carry can push the last moment of 9999 into
  // year 10000.
  if (year < 100 || year > 9999) return false;
  parts.year = static_cast<int>(year);
  parts.month = static_cast<int>(month);
  parts.day = static_cast<int>(mday);
  parts.hour = static_cast<int>(sec / 3600);
  parts.minute = static_cast<int>(sec / 60 % 60);
  parts.second = static_cast<int>(sec % 60);
  // Day 0 of the 1970 count was a Thursday, and (0 + 11) % 7 = 4. The inner remainder is at least
  // -6, so adding 11 keeps the result non-negative for earlier dates.
  parts.dayOfWeek = static_cast<int>((((day - kDateEpochDays) % 7) + 11) % 7);
  parts.dayIndex = day;
  parts.secondOfDay = static_cast<int>(sec);
  return true;
}

bool ValidDateTimeParts(int year, int month, int day, int hour, int minute, int second) {
  // The order matters: month is known to be 1 to 12 before it is cast and passed to DaysInMonth.
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= platform::DaysInMonth(year, static_cast<unsigned>(month)) && hour >= 0 && hour < 24 && minute >= 0 &&
         minute < 60 && second >= 0 && second < 60;
}

// Expects parts that ValidDateTimeParts has accepted; nothing is checked here.
double DateFromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = platform::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                 kDateEpochDays;
  double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before day 0 the time is subtracted to follow the DATE convention: 1899-12-29 06:00 is day -1
  // with fraction 0.25, stored as -1.25.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

struct tm TmFromParts(const DateParts& p) {
  struct tm tm;
  std::memset(&tm, 0, sizeof(tm));
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_wday = p.dayOfWeek;
  // tm_yday counts from 0, so 1 January yields 0. The daylight saving flag stays 0 from the
  // memset.
  tm.tm_yday = static_cast<int>(platform::DaysFromCivil(p.year, p.month, p.day) -
                                platform::DaysFromCivil(p.year, 1, 1));
  return tm;
}

CString LoadFormat(UINT id) {
  CString format;
  format.LoadString(id);
  return format;
}

// ---- Parsing ----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads 1..maxDigits digits; false when there are none or more follow.
bool ReadNumber(const char*& p, int maxDigits, int& value, int* count = nullptr) {
  int n = 0;
  value = 0;
  while (IsDigit(p[n]) && n < maxDigits) {
    value = value * 10 + (p[n] - '0');
    ++n;
  }
  // A digit left over means the number is too long, which is an error and not a place to split. On
  // failure p has not moved, although value may have changed.
  if (n == 0 || IsDigit(p[n])) return false;
  p += n;
  if (count) *count = n;
  return true;
}

bool Accept(const char*& p, const char* token) {
  size_t n = std::strlen(token);
  // strncmp stops at the terminator, so text shorter than the token is simply a mismatch.
  if (std::strncmp(p, token, n) != 0) return false;
  p += n;
  return true;
}

// Only the text is converted to upper case, so token must already be upper case. The text's
// terminator never matches a token letter, which ends the loop in time.
bool AcceptNoCase(const char*& p, const char* token) {
  size_t n = std::strlen(token);
  for (size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != token[i]) return false;
  }
  p += n;
  return true;
}

// Accepts YYYYMMDD, YYYY-MM-DD (also with '/' or '.'), the Chinese year-month-day form and
// MM/DD/YYYY. The count of leading digits picks the form. The caller's pointer moves only on
// success, but the outputs may be partly written on failure. Month and day ranges are left to
// SetDateTime.
bool ParseDatePart(const char*& text, int& year, int& month, int& day) {
  const char* p = text;
  int first, digits;
  if (!ReadNumber(p, 8, first, &digits)) return false;
  if (digits == 8) {
    if (*p != 0 && !IsSpace(*p) && *p != 'T') return false;
    // 20240315 splits into 2024, 20240315 / 100 % 100 = 3 and 20240315 % 100 = 15.
    year = first / 10000;
    month = first / 100 % 100;
    day = first % 100;
    if (year < 1000) return false;
  } else if (digits == 4) {
    year = first;
    if (*p == '-' || *p == '/' || *p == '.') {
      // The same separator has to appear twice, so "2024-3/5" is rejected.
      char sep = *p++;
      if (!ReadNumber(p, 2, month) || *p++ != sep || !ReadNumber(p, 2, day)) return false;
    } else if (Accept(p, "年")) {
      if (!ReadNumber(p, 2, month) || !Accept(p, "月") || !ReadNumber(p, 2, day) || !Accept(p, "日")) return false;
    } else {
      return false;
    }
  } else if (digits <= 2 && *p == '/') {
    month = first;
    ++p;
    // The year must have exactly four digits; two-digit years are refused, so no century is ever
    // assumed.
    if (!ReadNumber(p, 2, day) || *p++ != '/' || !ReadNumber(p, 4, year, &digits) || digits != 4) return false;
  } else {
    return false;
  }
  text = p;
  return true;
}

// Accepts H:MM with optional seconds, fraction and a half-day marker before or after. As with
// dates, text advances only on success. Without a marker the hour range is not checked here but in
// SetDateTime.
bool ParseTimePart(const char*& text, int& hour, int& minute, int& second) {
  const char* p = text;
  int fraction;
  second = 0;
  int meridiem = 0;  // 1 before noon, 2 after; Chinese text writes it first
  if (Accept(p, "上午")) {
    meridiem = 1;
  } else if (Accept(p, "下午")) {
    meridiem = 2;
  }
  while (meridiem != 0 && IsSpace(*p)) ++p;
  if (!ReadNumber(p, 2, hour) || *p++ != ':' || !ReadNumber(p, 2, minute)) return false;
  if (*p == ':') {
    ++p;
    if (!ReadNumber(p, 2, second)) return false;
    if (*p == '.') {
      ++p;
      // Nine digits is the most that always fits in an int.
      if (!ReadNumber(p, 9, fraction)) return false;  // fractions of a second are dropped
    }
  }
  if (meridiem == 0) {
    // Looks ahead on a copy, so spaces are consumed only when a marker follows them.
    const char* q = p;
    while (IsSpace(*q)) ++q;
    if (AcceptNoCase(q, "AM") || Accept(q, "上午")) {
      meridiem = 1;
    } else if (AcceptNoCase(q, "PM") || Accept(q, "下午")) {
      meridiem = 2;
    }
    if (meridiem != 0) p = q;
  }
  if (meridiem != 0) {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0 before the afternoon offset: 12:05 AM becomes hour 0, 12:05 PM
    // hour 12 and 3:05 PM hour 15.
    hour = hour % 12 + (meridiem == 2 ? 12 : 0);
  }
  text = p;
  return true;
}

}  // namespace

// ---- CTimeSpan ----

CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : span_(static_cast<time_t>(days) * 86400 + static_cast<time_t>(hours) * 3600 + static_cast<time_t>(minutes) * 60 +
            seconds) {}

// Formats a span with %D (days), %H, %M, %S (two digits each) and %%.
static CString FormatSpan(LPCSTR format, long long days, long long hours, long long minutes, long long seconds) {
  // A null format gives an empty string.
  if (format == nullptr) return CString();
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    ++p;
    switch (*p) {
      case 0: out.push_back('%'); return CString(out);
      case 'D': AppendNumber(out, days, 1, true); break;
      case 'H': AppendNumber(out, hours, 2, false); break;
      case 'M': AppendNumber(out, minutes, 2, false); break;
      case 'S': AppendNumber(out, seconds, 2, false); break;
      case '%': out.push_back('%'); break;
      default:
        out.push_back('%');
        out.push_back(*p);
        break;
    }
  }
  return CString(out);
}

CString CTimeSpan::Format(LPCSTR format) const {
  return FormatSpan(format, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

// The temporary CString lives until the end of the full expression, so the pointer stays valid
// throughout the inner Format call.
CString CTimeSpan::Format(UINT formatId) const { return Format(static_cast<LPCSTR>(LoadFormat(formatId))); }

// ---- CTime ----

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) : time_(-1) {
  // Parts outside these limits leave time_ at -1. Day is only checked against 31, not against the
  // length of the month.
  if (year < 1900 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59)
    return;
  time_t t;
  if (MakeTime(year, month, day, hour, minute, second, dst, &t)) time_ = t;
}

// Unpacks the DOS layout: 7 bits of year since 1980, 4 of month, 5 of day, then 5 of hour, 6 of
// minute and 5 of two-second units. 0x586F and 0x53CA give 2024-03-15 10:30:20.
CTime::CTime(WORD dosDate, WORD dosTime, int dst)
    : CTime((dosDate >> 9) + 1980, (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11, (dosTime >> 5) & 0x3F,
            (dosTime & 0x1F) * 2, dst) {}

CTime::CTime(const SYSTEMTIME& time, int dst) : time_(0) {
  // Years before 1900 give time 0, while other parts out of range give -1 through the constructor
  // used below. Milliseconds are dropped.
  if (time.wYear < 1900) return;
  *this = CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst);
}

CTime::CTime(const FILETIME& time, int dst) : time_(-1) {
  FILETIME local;
  SYSTEMTIME st;
  // The file time is turned into local time first because the constructor taking parts reads them
  // as local. If either conversion fails, time_ stays -1.
  if (FileTimeToLocalFileTime(&time, &local) && FileTimeToSystemTime(&local, &st)) *this = CTime(st, dst);
}

CTime CTime::GetCurrentTime() {
  // Flooring puts moments before 1970 into the second that contains them: -1 nanosecond becomes
  // second -1, where plain division would give 0.
  return CTime(static_cast<time_t>(FloorDiv(platform::CurrentClock().UnixNanos(), 1000000000)));
}

BOOL CTime::IsValidFILETIME(const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &st)) return FALSE;
  // The same year limits as the constructor that takes separate parts, applied to the local year.
  return st.wYear >= 1900 && st.wYear <= 3000;
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
  if (out == nullptr) return nullptr;
  time_t t = time_;
  return gmtime_r(&t, out);
}

struct tm* CTime::GetLocalTm(struct tm* out) const {
  if (out == nullptr) return nullptr;
  return LocalTm(time_, out) ? out : nullptr;
}

// This and the getters below each convert to local time afresh and return -1 if the conversion
// fails.
int CTime::GetYear() const {
  struct tm tm;
  return LocalTm(time_, &tm) ? tm.tm_year + 1900 : -1;
}
int CTime::GetMonth() const {
  struct tm tm;
  return LocalTm(time_, &tm) ? tm.tm_mon + 1 : -1;
}
int CTime::GetDay() const {
  struct tm tm;
  return LocalTm(time_, &tm) ? tm.tm_mday : -1;
}
int CTime::GetHour() const {
  struct tm tm;
  return LocalTm(time_, &tm) ? tm.tm_hour : -1;
}
int CTime::GetMinute() const {
  struct tm tm;
  return LocalTm(time_, &tm) ? tm.tm_min : -1;
}
int CTime::GetSecond() const {
  struct tm tm;
  return LocalTm(time_, &tm) ? tm.tm_sec : -1;
}
int CTime::GetDayOfWeek() const {
  struct tm tm;
  // Numbered from 1 for Sunday, unlike tm_wday, which starts at 0.
  return LocalTm(time_, &tm) ? tm.tm_wday + 1 : -1;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& time) const {
  struct tm tm;
  // Checked before any field is written, so time is untouched when this returns false. 1601 is the
  // first year of Windows file time.
  if (!LocalTm(time_, &tm) || tm.tm_year + 1900 < 1601 || tm.tm_year + 1900 > 30827) return false;
  time.wYear = static_cast<WORD>(tm.tm_year + 1900);
  time.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  time.wDay = static_cast<WORD>(tm.tm_mday);
  time.wHour = static_cast<WORD>(tm.tm_hour);
  time.wMinute = static_cast<WORD>(tm.tm_min);
  time.wSecond = static_cast<WORD>(tm.tm_sec);
  time.wMilliseconds = 0;
  return true;
}

CString CTime::Format(LPCSTR format) const {
  struct tm tm;
  if (format == nullptr || !LocalTm(time_, &tm)) return CString();
  std::string out;
  // The offset and zone name come from the converted tm, so %z and %Z reflect daylight saving at
  // that moment.
  FormatTm(out, format, tm, tm.tm_gmtoff, tm.tm_zone);
  return CString(out);
}

CString CTime::FormatGmt(LPCSTR format) const {
  struct tm tm;
  time_t t = time_;
  if (format == nullptr || gmtime_r(&t, &tm) == nullptr) return CString();
  std::string out;
  FormatTm(out, format, tm, 0, "UTC");
  return CString(out);
}

CString CTime::Format(UINT formatId) const { return Format(static_cast<LPCSTR>(LoadFormat(formatId))); }
CString CTime::FormatGmt(UINT formatId) const { return FormatGmt(static_cast<LPCSTR>(LoadFormat(formatId))); }

// ---- COleDateTimeSpan ----

namespace {

// The full width of the DATE range, so the difference of any two valid dates fits.
constexpr double kMaxSpan = 2958466.0 + 657435.0;

COleDateTimeSpan::DateTimeSpanStatus Combine(COleDateTimeSpan::DateTimeSpanStatus a,
                                             COleDateTimeSpan::DateTimeSpanStatus b) {
  // Invalid outranks null, and null outranks valid, whichever side it is on.
  if (a == COleDateTimeSpan::invalid || b == COleDateTimeSpan::invalid) return COleDateTimeSpan::invalid;
  if (a == COleDateTimeSpan::null || b == COleDateTimeSpan::null) return COleDateTimeSpan::null;
  return COleDateTimeSpan::valid;
}

// The getters all work from this rounded count. Truncating the double directly could turn five
// minutes stored as slightly less into 4 minutes 59 seconds.
long long SpanSeconds(double span) { return std::llround(span * 86400.0); }

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(double span) : span_(span), status_(valid) {
  // Catches NaN and infinity too, which the arithmetic operators rely on since they build results
  // through this constructor.
  if (!std::isfinite(span) || std::fabs(span) > kMaxSpan) status_ = invalid;
}

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) : span_(0), status_(valid) {
  SetDateTimeSpan(days, hours, minutes, seconds);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
  span_ = days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
  status_ = std::fabs(span_) > kMaxSpan ? invalid : valid;
}

// Totals are whole units cut toward zero: an hour and a half is 5400 seconds and gives 1.
double COleDateTimeSpan::GetTotalHours() const { return static_cast<double>(SpanSeconds(span_) / 3600); }
double COleDateTimeSpan::GetTotalMinutes() const { return static_cast<double>(SpanSeconds(span_) / 60); }
double COleDateTimeSpan::GetTotalSeconds() const { return static_cast<double>(SpanSeconds(span_)); }
LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(span_) / 86400); }
// Parts of a negative span are all zero or negative. -1.25 days is -108000 seconds, giving -1 day
// here above and -30 % 24 = -6 hours.
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(SpanSeconds(span_) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(SpanSeconds(span_) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(span_) % 60); }

CString COleDateTimeSpan::Format(LPCSTR format) const {
  if (status_ != valid) return CString();
  return FormatSpan(format, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

CString COleDateTimeSpan::Format(UINT formatId) const { return Format(static_cast<LPCSTR>(LoadFormat(formatId))); }

COleDateTimeSpan& COleDateTimeSpan::operator=(double span) { return *this = COleDateTimeSpan(span); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const {
  COleDateTimeSpan r(span_ + other.span_);
  // The third status is the range check on the sum, so two valid spans can still add up to an
  // invalid one.
  r.status_ = Combine(Combine(status_, other.status_), r.status_);
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const {
  COleDateTimeSpan r(span_ - other.span_);
  r.status_ = Combine(Combine(status_, other.status_), r.status_);
  return r;
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& other) { return *this = *this + other; }
COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& other) { return *this = *this - other; }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
  COleDateTimeSpan r(-span_);
  // The allowed range is symmetric, so negating cannot change validity and the status is copied as
  // it is.
  r.status_ = status_;
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator*(double factor) const {
  COleDateTimeSpan r(span_ * factor);
  r.status_ = Combine(status_, r.status_);
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator/(double divisor) const {
  // Dividing by zero produces infinity or NaN, which the constructor marks invalid.
  COleDateTimeSpan r(span_ / divisor);
  r.status_ = Combine(status_, r.status_);
  return r;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const {
  // Two null or two invalid spans are equal whatever number they hold.
  return status_ == other.status_ && (status_ != valid || span_ == other.span_);
}
// Ordering compares the stored numbers alone and does not look at status.
bool COleDateTimeSpan::operator<(const COleDateTimeSpan& other) const { return span_ < other.span_; }
bool COleDateTimeSpan::operator>(const COleDateTimeSpan& other) const { return span_ > other.span_; }
bool COleDateTimeSpan::operator<=(const COleDateTimeSpan& other) const { return span_ <= other.span_; }
bool COleDateTimeSpan::operator>=(const COleDateTimeSpan& other) const { return span_ >= other.span_; }

// ---- COleDateTime ----

COleDateTime::COleDateTime(DATE date) : dt_(date), status_(DateInRange(date) ? valid : invalid) {}

// The constructors from other time types delegate to the matching assignment, which sets both
// value and status.
COleDateTime::COleDateTime(time_t time) : dt_(0), status_(valid) { *this = time; }

COleDateTime::COleDateTime(const SYSTEMTIME& time) : dt_(0), status_(valid) { *this = time; }

COleDateTime::COleDateTime(const FILETIME& time) : dt_(0), status_(valid) { *this = time; }

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
    : dt_(0), status_(valid) {
  SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(WORD dosDate, WORD dosTime) : dt_(0), status_(valid) {
  SetDateTime((dosDate >> 9) + 1980, (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11, (dosTime >> 5) & 0x3F,
              (dosTime & 0x1F) * 2);
}

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return COleDateTime(st);
}

COleDateTime& COleDateTime::operator=(DATE date) {
  // An out-of-range number is kept although the status becomes invalid; SetDateTime resets it to 0
  // instead.
  dt_ = date;
  status_ = DateInRange(date) ? valid : invalid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const time_t& time) {
  struct tm tm;
  if (!LocalTm(time, &tm)) {
    dt_ = 0;
    status_ = invalid;
    return *this;
  }
  // The fields are local time, so the stored date is a wall-clock reading with no zone attached.
  SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& time) {
  SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME st;
  // File times are UTC and are converted to local time to match the other sources.
  if (FileTimeToLocalFileTime(&time, &local) && FileTimeToSystemTime(&local, &st)) return *this = st;
  dt_ = 0;
  status_ = invalid;
  return *this;
}

// Returns 0 on success and 1 on failure, so callers must not treat the result as a boolean
// success. On failure the object becomes invalid with value 0.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (!ValidDateTimeParts(year, month, day, hour, minute, second)) {
    dt_ = 0;
    status_ = invalid;
    return 1;
  }
  dt_ = DateFromParts(year, month, day, hour, minute, second);
  status_ = valid;
  return 0;
}

int COleDateTime::SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
// 1899-12-30 is day 0, so only the fraction remains: 18:00 is stored as 0.75. Any date held before
// is replaced.
int COleDateTime::SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const {
  DateParts p;
  if (status_ != valid || !SplitDate(dt_, p)) return false;
  time.wYear = static_cast<WORD>(p.year);
  time.wMonth = static_cast<WORD>(p.month);
  time.wDayOfWeek = static_cast<WORD>(p.dayOfWeek);
  time.wDay = static_cast<WORD>(p.day);
  time.wHour = static_cast<WORD>(p.hour);
  time.wMinute = static_cast<WORD>(p.minute);
  time.wSecond = static_cast<WORD>(p.second);
  time.wMilliseconds = 0;
  return true;
}

// Generates one getter per field. The expression is evaluated with the split date in scope as p,
// and a null, invalid or unsplittable value returns the error constant.
#define OLE_DATE_PART(name, expr)                                       \
  int COleDateTime::name() const {                                      \
    DateParts p;                                                        \
    if (status_ != valid || !SplitDate(dt_, p)) return AFX_OLE_DATETIME_ERROR; \
    return (expr);                                                      \
  }
OLE_DATE_PART(GetYear, p.year)
OLE_DATE_PART(GetMonth, p.month)
OLE_DATE_PART(GetDay, p.day)
OLE_DATE_PART(GetHour, p.hour)
OLE_DATE_PART(GetMinute, p.minute)
OLE_DATE_PART(GetSecond, p.second)
OLE_DATE_PART(GetDayOfWeek, p.dayOfWeek + 1)
OLE_DATE_PART(GetDayOfYear, static_cast<int>(platform::DaysFromCivil(p.year, p.month, p.day) -
                                             platform::DaysFromCivil(p.year, 1, 1)) +
                                1)
#undef OLE_DATE_PART

bool COleDateTime::ParseDateTime(LPCSTR text, DWORD flags, LCID) {
  // Day 0 at midnight is the default, so a date alone means midnight and a time alone is a pure
  // fraction.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  bool ok = text != nullptr;
  // The two flags contradict each other, so asking for both fails.
  if ((flags & VAR_DATEVALUEONLY) && (flags & VAR_TIMEVALUEONLY)) ok = false;
  bool haveDate = false;
  if (ok) {
    const char* p = text;
    while (IsSpace(*p)) ++p;
    // If no date is found, p has not moved and the same text is tried as a time.
    haveDate = ParseDatePart(p, year, month, day);
    if (haveDate && *p != 0) {
      if (*p == 'T') {
        ++p;
        ok = ParseTimePart(p, hour, minute, second);
      } else if (IsSpace(*p)) {
        while (IsSpace(*p)) ++p;
        if (*p != 0) ok = ParseTimePart(p, hour, minute, second);
      } else {
        ok = false;
      }
    } else if (!haveDate) {
      // Restores the defaults, because a failed date attempt may already have written some of
      // them.
      year = 1899;
      month = 12;
      day = 30;
      ok = ParseTimePart(p, hour, minute, second);
    }
    while (ok && IsSpace(*p)) ++p;
    // Leftover text makes the whole parse fail.
    if (*p != 0) ok = false;
  }
  if (ok) {
    // The time has still been parsed, so a malformed one fails even when only the date is wanted.
    if (flags & VAR_DATEVALUEONLY) hour = minute = second = 0;
    if (flags & VAR_TIMEVALUEONLY) {
      year = 1899;
      month = 12;
      day = 30;
    }
    // Ranges are checked here: "2024-02-30" parses as text but is rejected at this point.
    ok = SetDateTime(year, month, day, hour, minute, second) == 0;
  }
  if (!ok) {
    dt_ = 0;
    status_ = invalid;
  }
  return ok;
}

CString COleDateTime::Format(DWORD flags, LCID) const {
  if (status_ == null) return CString();
  DateParts p;
  if (status_ != valid || !SplitDate(dt_, p)) return CString("Invalid DateTime");
  bool showDate, showTime;
  if (flags & VAR_DATEVALUEONLY) {
    showDate = true;
    showTime = false;
  } else if (flags & VAR_TIMEVALUEONLY) {
    showDate = false;
    showTime = true;
  } else {
    // Without flags, a zero part is left out: day 0 shows only the time, midnight shows only the
    // date, and when both are zero the time prints as 00:00:00.
    showDate = p.dayIndex != 0;
    showTime = p.secondOfDay != 0 || !showDate;
  }
  char buf[40];
  std::string out;
  if (showDate) {
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d", p.year, p.month, p.day);
    out += buf;
  }
  if (showTime) {
    std::snprintf(buf, sizeof(buf), "%s%02d:%02d:%02d", showDate ? " " : "", p.hour, p.minute, p.second);
    out += buf;
  }
  return CString(out);
}

CString COleDateTime::Format(LPCSTR format) const {
  if (status_ == null) return CString();
  DateParts p;
  if (status_ != valid || !SplitDate(dt_, p)) return CString("Invalid DateTime");
  if (format == nullptr) return CString();
  // Sets timezone and tzname, which are read below.
  tzset();
  struct tm tm = TmFromParts(p);
  std::string out;
  // timezone counts seconds west of UTC, while FormatTm expects seconds east, hence the minus.
  // tzname[0] is the standard-time name, matching the zero daylight saving flag.
  FormatTm(out, format, tm, -timezone, tzname[0]);
  return CString(out);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
  COleDateTime r;
  if (status_ == invalid || span.GetStatus() == COleDateTimeSpan::invalid) {
    r.status_ = invalid;
  } else if (status_ == null || span.GetStatus() == COleDateTimeSpan::null) {
    r.status_ = null;
  } else {
    // Adding on the linear scale keeps the time right before day 0: -1.25 plus 0.5 becomes -0.75 +
    // 0.5 = -0.25, converted back to -1.75, which is 18:00 the same day. Assigning the double also
    // checks the range.
    r = FromLinear(Linear(dt_) + span.span_);
  }
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }
COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
  COleDateTimeSpan r;
  if (status_ == invalid || other.status_ == invalid) {
    r.status_ = COleDateTimeSpan::invalid;
  } else if (status_ == null || other.status_ == null) {
    r.status_ = COleDateTimeSpan::null;
  } else {
    // Taking the difference on the linear scale gives true elapsed time even when the dates lie on
    // opposite sides of day 0.
    r = COleDateTimeSpan(Linear(dt_) - Linear(other.dt_));
  }
  return r;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
  // -0.5 and 0.5 both mean noon on 1899-12-30, and Linear maps both to 0.5, so they compare equal.
  return status_ == other.status_ && (status_ != valid || Linear(dt_) == Linear(other.dt_));
}
// Raw DATE values would misorder times within a day before day 0: -1.75 is later than -1.25.
// Status is not consulted.
bool COleDateTime::operator<(const COleDateTime& other) const { return Linear(dt_) < Linear(other.dt_); }
bool COleDateTime::operator>(const COleDateTime& other) const { return Linear(dt_) > Linear(other.dt_); }
bool COleDateTime::operator<=(const COleDateTime& other) const { return Linear(dt_) <= Linear(other.dt_); }
bool COleDateTime::operator>=(const COleDateTime& other) const { return Linear(dt_) >= Linear(other.dt_); }
