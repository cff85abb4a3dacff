// Packed dates and times.
#include <cmath>
#include <ctime>

#include "kitimpl.h"

namespace {

// Packs dates and times into decimal numbers, takes them apart and does calendar sums on them. The
// double form is yyyymmdd times 1e8 plus HHMMSS and a two-digit fraction, which Split turns into
// parts for formatting, getters and calendar sums. Day, week and trading-date sums go through a
// day number counted from 1 January 1970, sums in seconds through a CTime. Formatting and the
// year-to-fraction getters take the digits unchecked, while the weekday, week and seconds
// functions throw on parts out of range.
struct DateTimeParts {
  int year, month, day, hour, minute, second, fraction;
};

// 2024031509304550 gives date 20240315 and time 9304550, hence 9, 30, 45 and fraction 50. Such
// values lie below 2^53, so the double holds them exactly.
DateTimeParts Split(double dt) {
  const LONG date = static_cast<LONG>(dt / 1e8);
  const LONG time = static_cast<LONG>(dt - date * 1e8);
  return {date / 10000, date % 10000 / 100, date % 100, time / 1000000, time / 10000 % 100, time / 100 % 100,
          time % 100};
}

void CheckDate(int year, int month, int day) {
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) AfxThrowInvalidArgException();
}

void CheckDateTime(const DateTimeParts& p) {
  CheckDate(p.year, p.month, p.day);
  if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59)
    AfxThrowInvalidArgException();
}

int64_t CivilDays(int year, int month, int day) {
  return platform::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

// 0 Sunday .. 6 Saturday (1 January 1970 was a Thursday).
int Weekday(int64_t days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

// Rounds toward minus infinity for a positive b: -1 by 7 gives -1, where plain division gives 0
// and would merge the weeks on either side of day -4.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The Sunday-to-Saturday week a day belongs to, counted from the week of 1 January 1970.
int64_t AbsoluteWeek(int64_t days) { return FloorDiv(days + 4, 7); }

// Weeks start on Sunday, and week 1 is the one holding 1 January, however short. In 2024 that day
// is a Monday (1), so 6 January gives (1 + 5) / 7 + 1 = 1 and Sunday the 7th gives 2.
int WeekOfYear(int year, int month, int day) {
  CheckDate(year, month, day);
  const int64_t first = CivilDays(year, 1, 1);
  const int64_t n = CivilDays(year, month, day) - first;
  return static_cast<int>((Weekday(first) + n) / 7 + 1);
}

CTime LocalTime(const DateTimeParts& p) {
  CheckDateTime(p);
  CTime t(p.year, p.month, p.day, p.hour, p.minute, p.second);
  if (t.GetTime() == -1) AfxThrowInvalidArgException();
  return t;
}

LONG PackDays(int64_t days) {
  int64_t year;
  unsigned month, day;
  platform::CivilFromDays(days, year, month, day);
  return static_cast<LONG>(year * 10000 + month * 100 + day);
}

}  // namespace

LONG MergeDate(int nYear, int nMonth, int nDay) { return nYear * 10000 + nMonth * 100 + nDay; }

void SeparateDate(LONG lDate, int& nYear, int& nMonth, int& nDay) {
  nYear = lDate / 10000;
  nMonth = lDate % 10000 / 100;
  nDay = lDate % 100;
}

// The fraction has four digits here, against two in the double form. 23:59:59.9999 becomes
// 2359599999, which fits an unsigned 32-bit value but not a signed one.
UINT MergeTime(UINT nHour, UINT nMinute, UINT nSecond, UINT nFraction) {
  return (nHour * 10000 + nMinute * 100 + nSecond) * 10000 + nFraction;
}

void SeparateTime(UINT nTime, UINT& nHour, UINT& nMinute, UINT& nSecond, UINT& nFraction) {
  nHour = nTime / 100000000;
  nMinute = nTime % 100000000 / 1000000;
  nSecond = nTime % 1000000 / 10000;
  nFraction = nTime % 10000;
}

double MergeDateTime(LONG lDate, LONG lTime) { return lDate * 1e8 + lTime; }

void SeparateDateTime(LONG& lDate, LONG& lTime, double dDateTime) {
  lDate = static_cast<LONG>(dDateTime / 1e8);
  lTime = static_cast<LONG>(dDateTime - lDate * 1e8);
}

// Ten digits are left for the time, as MergeTime builds it; a 32-bit ulTime stays below 1e10 and
// so cannot reach the date digits.
LONGLONG MergeDateTimeEx(LONG lDate, ULONG ulTime) { return lDate * 10000000000LL + ulTime; }

void SeparateDateTimeEx(LONG& lDate, ULONG& ulTime, LONGLONG llDateTime) {
  lDate = static_cast<LONG>(llDateTime / 10000000000LL);
  ulTime = static_cast<ULONG>(llDateTime % 10000000000LL);
}

CString GetDateTimeString(double dDateTime) {
  const DateTimeParts p = Split(dDateTime);
  CString text;
  text.Format("%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return text;
}

CString GetDateString(double dDateTime) {
  const DateTimeParts p = Split(dDateTime);
  CString text;
  text.Format("%04d/%02d/%02d", p.year, p.month, p.day);
  return text;
}

CString GetTimeString(double dDateTime) {
  const DateTimeParts p = Split(dDateTime);
  CString text;
  text.Format("%02d:%02d:%02d", p.hour, p.minute, p.second);
  return text;
}

int GetYearFromDateTime(double dDateTime) { return Split(dDateTime).year; }
int GetMonthFromDateTime(double dDateTime) { return Split(dDateTime).month; }
int GetDateFromDateTime(double dDateTime) { return Split(dDateTime).day; }
int GetHourFromDateTime(double dDateTime) { return Split(dDateTime).hour; }
int GetMinuteFromDateTime(double dDateTime) { return Split(dDateTime).minute; }
int GetSecFromDateTime(double dDateTime) { return Split(dDateTime).second; }
int GetMSecFromDateTime(double dDateTime) { return Split(dDateTime).fraction; }

int GetWdayFromDateTime(double dDateTime) {
  const DateTimeParts p = Split(dDateTime);
  CheckDate(p.year, p.month, p.day);
  return Weekday(CivilDays(p.year, p.month, p.day));
}

int GetWeeksFromDateTime(double dDateTime) {
  const DateTimeParts p = Split(dDateTime);
  return WeekOfYear(p.year, p.month, p.day);
}

// Takes a bare yyyymmdd. The same number passed as a double selects the other overload, splits
// into date 0 and throws.
int GetWeeksFromDateTime(LONG lDate) { return WeekOfYear(lDate / 10000, lDate % 10000 / 100, lDate % 100); }

LONGLONG GetDiffrentSecFromDateTime(double a, double b) {
  const CTime from = LocalTime(Split(a));
  const CTime to = LocalTime(Split(b));
  return static_cast<LONGLONG>(to.GetTime() - from.GetTime());
}

// The sum is made on a CTime so that it carries into minutes, days and years: 31 December 2023
// 23:59:59 plus 1 gives 2024010100000000. The fraction comes back as 00.
double GetNextDtimeBySec(double dDateTime, int nSeconds) {
  const CTime moved = LocalTime(Split(dDateTime)) + CTimeSpan(static_cast<time_t>(nSeconds));
  struct tm local {};
  if (!moved.GetLocalTm(&local)) AfxThrowInvalidArgException();
  return (local.tm_year + 1900) * 1e12 + (local.tm_mon + 1) * 1e10 + local.tm_mday * 1e8 + local.tm_hour * 1e6 +
         local.tm_min * 1e4 + local.tm_sec * 100.0;
}

int GetChangedDate(double a, double b) {
  if (a == 0 || b == 0) return 0;
  const DateTimeParts pa = Split(a), pb = Split(b);
  // Equal days leave before the range checks, so they do not throw.
  if (pa.year == pb.year && pa.month == pb.month && pa.day == pb.day) return 0;
  // Bits tell what changed: 1 year, 2 month, 4 day, and 8 for the week below. A larger unit brings
  // the smaller ones with it. Saturday 16 to Sunday 17 March 2024 gives 4 + 8 = 12; 31 December
  // 2024 to 1 January 2025 gives 7, both days being in one week.
  int changed = pa.year != pb.year ? 7 : pa.month != pb.month ? 6 : 4;
  CheckDate(pa.year, pa.month, pa.day);
  CheckDate(pb.year, pb.month, pb.day);
  if (AbsoluteWeek(CivilDays(pa.year, pa.month, pa.day)) != AbsoluteWeek(CivilDays(pb.year, pb.month, pb.day)))
    changed += 8;
  return changed;
}

CString GetYYYYMMDDFromTime(LONGLONG tTime) {
  struct tm local {};
  CString text;
  if (CTime(static_cast<time_t>(tTime)).GetLocalTm(&local))
    text.Format("%d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  else
    text = "0/00/00";
  return text;
}

// Weekends move on to Monday, and so does Friday from 20:00:01 on, the test being strict. Adding
// to the day number lets the month roll over: Friday 31 May 2024 at 21:00 gives 20240603.
LONG CalcTradingDate(const SYSTEMTIME& stLocal) {
  const int64_t days = CivilDays(stLocal.wYear, stLocal.wMonth, stLocal.wDay);
  const int clock = stLocal.wHour * 10000 + stLocal.wMinute * 100 + stLocal.wSecond;
  int ahead = 0;
  switch (Weekday(days)) {
    case 0: ahead = 1; break;                       // Sunday
    case 6: ahead = 2; break;                       // Saturday
    case 5: ahead = clock > 200000 ? 3 : 0; break;  // Friday's night session
    default: break;
  }
  return PackDays(days + ahead);
}

LONG CalcTradingDate() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return CalcTradingDate(now);
}
