// The older base library's date-times, tolerant comparisons, price texts, resource texts
// and paths.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "basekit/basekit.h"
#include "legacykit.h"

namespace legacykit {

namespace {

constexpr LONGLONG kDateScale = 10000000000LL;  // 10^10
constexpr LONGLONG kDaySeconds = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d) {
  // January and February count with the year before, so a year runs from March and a leap day
  // falls at its end. 1970-01-01 is taken as 1969 and gives era 4, yoe 369, doy 306, doe 135080
  // and finally day 0.
  y -= m <= 2;
  // Rounds towards minus infinity, which plain division does not do below zero, so that yoe stays
  // within 0 to 399.
  const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<LONGLONG>(doe) - 719468;
}

// The reverse of DaysFromCivil, with the date as YYYYMMDD: day 0 leads to yoe 369, doy 306, mp 10
// and so 19700101.
LONG CivilFromDays(LONGLONG z) {
  z += 719468;
  const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const LONGLONG y = static_cast<LONGLONG>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return static_cast<LONG>((y + (m <= 2)) * 10000 + m * 100 + d);
}

// Seconds since 1970 of the date-time read as UTC, and its trailing digits.
LONGLONG ToSeconds(LONGLONG dt, LONG* pFraction) {
  LONG date = 0;
  ULONG time = 0;
  SeparateDateTime(date, time, dt);
  // The time is HHMMSS followed by four more digits. Those four go back to the caller as they are;
  // 0930150250 counts as 34215 seconds of the day.
  if (pFraction) *pFraction = static_cast<LONG>(time % 10000);
  const LONG hhmmss = static_cast<LONG>(time / 10000);
  const LONGLONG days = DaysFromCivil(date / 10000, static_cast<unsigned>(date / 100 % 100),
                                      static_cast<unsigned>(date % 100));
  return days * kDaySeconds + (hhmmss / 10000) * 3600 + (hhmmss / 100 % 100) * 60 + hhmmss % 100;
}

LONGLONG FromSeconds(LONGLONG seconds, LONG fraction) {
  LONGLONG days = seconds / kDaySeconds;
  LONGLONG rest = seconds % kDaySeconds;
  // Division cuts towards zero, so a moment before 1970 leaves a negative rest: -1 second becomes
  // day -1 with 86399 seconds, 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += kDaySeconds;
    --days;
  }
  const LONG hhmmss = static_cast<LONG>((rest / 3600) * 10000 + (rest / 60 % 60) * 100 + rest % 60);
  return MergeDateTime(CivilFromDays(days), static_cast<ULONG>(hhmmss) * 10000 + static_cast<ULONG>(fraction));
}

time_t LocalTime(LONG date, LONG hhmmss) {
  struct tm t {};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_hour = hhmmss / 10000;
  t.tm_min = hhmmss / 100 % 100;
  t.tm_sec = hhmmss % 100;
  // Leaves it to mktime to find out whether daylight saving applies. Unlike ToSeconds, this path
  // reads the date in the machine's own time zone.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

constexpr double kTolerance = 1e-8;

}  // namespace

// ---- Date-times ----------------------------------------------------------------------------

LONGLONG MergeDateTime(LONG lDate, ULONG ulTime) { return ::MergeDateTimeEx(lDate, ulTime); }

void SeparateDateTime(LONG& lDate, ULONG& ulTime, LONGLONG llDateTime) { ::SeparateDateTimeEx(lDate, ulTime, llDateTime); }

// Negative nSeconds goes back in time. The last four digits pass through untouched, and going
// through a day count handles month ends: 2024-02-28 23:59:59 plus 1 is 2024-02-29 00:00:00.
LONGLONG GetNextDtimeBySec(LONGLONG llDateTime, LONGLONG nSeconds) {
  LONG fraction = 0;
  const LONGLONG seconds = ToSeconds(llDateTime, &fraction);
  return FromSeconds(seconds + nSeconds, fraction);
}

LONGLONG GetDiffrentSecFromDateTime(LONGLONG a, LONGLONG b) { return ToSeconds(b, nullptr) - ToSeconds(a, nullptr); }

// Moves a date-time up to the next multiple of nPeriod seconds since midnight. With 60, 09:00:30
// is second 32430 and becomes 541 * 60 = 32460, that is 09:01:00; 23:59:30 becomes midnight of the
// next day.
LONGLONG AdjustMinTime(LONGLONG llDateTime, int nPeriod) {
  if (nPeriod <= 0) return llDateTime;
  LONG fraction = 0;
  const LONGLONG seconds = ToSeconds(llDateTime, &fraction);
  LONGLONG midnight = seconds - seconds % kDaySeconds;
  if (seconds % kDaySeconds < 0) midnight -= kDaySeconds;
  const LONGLONG ofDay = seconds - midnight;
  // Nonzero trailing digits put the moment past the boundary, so it moves on by a whole period.
  if (ofDay % nPeriod == 0 && fraction == 0) return llDateTime;
  return FromSeconds(midnight + (ofDay / nPeriod + 1) * nPeriod, 0);
}

time_t ConvertDateToTime(LONG lDate) { return LocalTime(lDate, 0); }

time_t ConvertINT64TimeToTime(LONGLONG llDateTime) {
  LONG date = 0;
  ULONG time = 0;
  SeparateDateTime(date, time, llDateTime);
  return LocalTime(date, static_cast<LONG>(time / 10000));
}

LONG GetShiftTime() { return TIV_AFX_DATA::GetData().lBaseShiftTime; }

// ---- Numbers -------------------------------------------------------------------------------

int IsEqual(double a, double b) { return std::fabs(a - b) < kTolerance ? 1 : 0; }
// Gives 1 when b is the larger by at least the tolerance: (1.0, 2.0) gives 1 and (2.0, 1.0) gives
// 0. IsLessThan tests the other direction.
int IsGreatThan(double a, double b) { return b - a >= kTolerance ? 1 : 0; }
int IsLessThan(double a, double b) { return a - b >= kTolerance ? 1 : 0; }

// Rounds the magnitude and puts the sign back, so halves go away from zero: -2.5 with 0 digits
// gives -3. A small negative can come out as -0.0. Infinity and NaN are returned unchanged.
double CalcDoubleValidNumber(double dValue, int nDigits) {
  if (!std::isfinite(dValue)) return dValue;
  if (nDigits < 0) nDigits = 0;
  if (nDigits > 15) nDigits = 15;
  const double scale = std::pow(10.0, nDigits);
  const double scaled = std::fabs(dValue) * scale;
  // A relative nudge so that 1.005 (stored as 1.00499999...) rounds as written.
  const double units = std::floor(scaled + 0.5 + scaled * 1e-12);
  const double out = units / scale;
  return dValue < 0 ? -out : out;
}

double ConvertStringToDouble(CString strText, int nBase) {
  CString text = ::ReConvComma(strText);
  text.Trim();
  if (text.IsEmpty()) return 0;
  bool negative = false;
  // The sign comes off first because it covers the fraction too: "-5'1" in base 4 is -(5 + 1/4) =
  // -5.25, where adding to -5 would give -4.75.
  if (text[0] == '-') {
    negative = true;
    text = text.Mid(1);
  }
  double value = 0;
  const int apostrophe = text.Find('\'');
  // What follows the apostrophe is a numerator over nBase: "110'16.5" in base 32 is 110 + 16.5 /
  // 32 = 110.515625. With nBase 1 or less, atof stops at the apostrophe and gives 110.
  if (nBase > 1 && apostrophe >= 0) {
    const double whole = std::atof(text.Left(apostrophe));
    const double numerator = std::atof(text.Mid(apostrophe + 1));
    value = whole + numerator / nBase;
  } else {
    value = std::atof(text);
  }
  return negative ? -value : value;
}

namespace {

// The difference of a and b after rounding both to nDigits decimals, in units of the last one.
double RoundedDifference(double a, double b, int nDigits) {
  if (nDigits < 0) nDigits = 0;
  if (nDigits > 15) nDigits = 15;
  return (CalcDoubleValidNumber(a, nDigits) - CalcDoubleValidNumber(b, nDigits)) * std::pow(10.0, nDigits);
}

}  // namespace

// The difference is a whole number but for floating-point noise, so half a unit tells 0 from 1. At
// 2 digits 1.004 equals 1.0, while 1.005 becomes 1.01 and differs.
int gIsEqual(double a, double b, int nDigits) { return std::fabs(RoundedDifference(a, b, nDigits)) < 0.5 ? 1 : 0; }
int gIsLessThan(double a, double b, int nDigits) { return RoundedDifference(a, b, nDigits) >= 0.5 ? 1 : 0; }

// The leading :: reaches the base library's function; without it this wrapper would call itself.
// The same holds for the other wrappers here that keep the name they forward to.
BOOL CheckMinusFloat(LPCSTR lpszText, double& dOut) { return ::CheckMinusFloat(lpszText, dOut); }

// ---- Texts and paths -------------------------------------------------------------------

CString LoadResString(UINT nStringID) {
  CString text;
  HINSTANCE h = TIV_AFX_DATA::GetData().hResourceDll;
  if (h && nStringID) {
    char buf[2048];
    // LoadStringA cuts a text longer than the buffer and returns its length without the
    // terminator; 0, for an unknown number, leaves the result empty.
    const int n = ::LoadStringA(h, nStringID, buf, sizeof buf);
    if (n > 0) text = CString(buf, n);
  }
  return text;
}

CString ExtractSubString(UINT nStringID, int nIndex, char chSeparator) {
  CString part;
  if (!AfxExtractSubString(part, LoadResString(nStringID), nIndex, chSeparator)) part.Empty();
  return part;
}

CString GetShortString(LPCSTR lpszText, UINT nMax, int bEllipsis) { return ::GetShortString(lpszText, nMax, bEllipsis); }
void TrimRight(CString& strText, BYTE ch) { ::TrimRight(strText, ch); }

// ---- Date and time texts -------------------------------------------------------------------

namespace {

int Year(LONG lDate) { return static_cast<int>(lDate / 10000); }
int Month(LONG lDate) { return static_cast<int>(lDate / 100 % 100); }
int Day(LONG lDate) { return static_cast<int>(lDate % 100); }
// The time may have nine digits before ten o'clock: 930150250 gives hour 9, minute 30 and second
// 15.
unsigned Hour(ULONG ulTime) { return static_cast<unsigned>(ulTime / 100000000 % 100); }
unsigned Minute(ULONG ulTime) { return static_cast<unsigned>(ulTime / 1000000 % 100); }
unsigned Second(ULONG ulTime) { return static_cast<unsigned>(ulTime / 10000 % 100); }

CString Formatted(const char* lpszFormat, ...) __attribute__((format(printf, 1, 2)));
CString Formatted(const char* lpszFormat, ...) {
  char buf[64];
  va_list args;
  va_start(args, lpszFormat);
  std::vsnprintf(buf, sizeof buf, lpszFormat, args);
  va_end(args);
  return CString(buf);
}

}  // namespace

CString __strYY(LONG lDate) { return Formatted("%02d", Year(lDate) % 100); }
CString __strDD(LONG lDate) { return Formatted("%02d", Day(lDate)); }
CString __strYYYYMM(LONG lDate) { return Formatted("%04d/%02d", Year(lDate), Month(lDate)); }
CString __strYYYYMMDD(LONG lDate) { return Formatted("%04d/%02d/%02d", Year(lDate), Month(lDate), Day(lDate)); }
CString __strMMDD(LONG lDate) { return Formatted("%02d/%02d", Month(lDate), Day(lDate)); }
CString __strhhmm(ULONG ulTime) { return Formatted("%02u:%02u", Hour(ulTime), Minute(ulTime)); }
CString __strhhmmss(ULONG ulTime) {
  return Formatted("%02u:%02u:%02u", Hour(ulTime), Minute(ulTime), Second(ulTime));
}
CString __strMMDDhhmm(LONG lDate, ULONG ulTime) { return __strMMDD(lDate) + " " + __strhhmm(ulTime); }
CString __strMMDDhhmmss(LONG lDate, ULONG ulTime) { return __strMMDD(lDate) + " " + __strhhmmss(ulTime); }
CString __strYYYYMMDDhhmm(LONG lDate, ULONG ulTime) { return __strYYYYMMDD(lDate) + " " + __strhhmm(ulTime); }
CString __strYYYYMMDDhhmmss(LONG lDate, ULONG ulTime) {
  return __strYYYYMMDD(lDate) + " " + __strhhmmss(ulTime);
}

// ---- Paths ---------------------------------------------------------------------------------

CString GetCurrentDirectoryA() { return ::GetCurrentDirectoryA(); }
CString GetFileNameFromPath(LPCSTR lpszPath) { return ::GetFileNameFromPath(lpszPath); }
CString GetFileNameExceptExt(LPCSTR lpszPath) { return ::GetFileNameExceptExt(lpszPath); }
CString GetExtFromPath(LPCSTR lpszPath) { return ::GetExtFromPath(lpszPath); }
CString GetSplitPath(LPCSTR lpszPath, int nPart) { return ::GetSplitPath(lpszPath, nPart); }
void ConvertSlashToBackSlash(CString& strPath) { ::ConvertSlashToBackSlash(strPath); }
void ConvertBackSlashToSlash(CString& strPath) { ::ConvertBackSlashToSlash(strPath); }
int MakeDirectory(CString strPath) { return ::MakeDirectory(strPath); }

// Turns MakeDirectory's 0 into TRUE and any other result into FALSE, so the two functions cannot
// stand in for each other in a condition.
BOOL CreateDirectoryA(CString strPath) { return ::MakeDirectory(strPath) == 0 ? TRUE : FALSE; }

BOOL IsExistDirectory(LPCSTR lpszPath) {
  if (lpszPath == nullptr || *lpszPath == '\0') return FALSE;
  const DWORD attributes = ::GetFileAttributesA(lpszPath);
  // INVALID_FILE_ATTRIBUTES has all its bits set and would pass the directory test, hence the
  // comparison before it.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

CString GetDirFromPath(LPCSTR lpszPath) {
  const CString path(lpszPath ? lpszPath : "");
  // The later separator of either kind wins and is itself left out of the result. A bare file name
  // gives an empty text, and so does a file directly under a leading slash.
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return slash >= 0 ? path.Left(slash) : CString();
}

int GetWeeksFromDateTime(LONG lDate) { return ::GetWeeksFromDateTime(lDate); }

int GetChangedDate(LONG lDate1, LONG lDate2) {
  if (lDate1 == 0 || lDate2 == 0 || lDate1 == lDate2) return 0;
  const LONG year1 = lDate1 / 10000, year2 = lDate2 / 10000;
  // The result is a set of bits: 8 day, 4 week, 2 month, 1 year. From 20240131 to 20240201 it is 8
  // | 2 = 10, plus 4 if the week numbers differ. A new year sets the month bit too, even from one
  // January to the next.
  int changed = 8;  // a different date is a new day
  if (year1 != year2) changed |= 1 | 2;
  if (lDate1 / 100 != lDate2 / 100) changed |= 2;
  if (GetWeeksFromDateTime(lDate1) + 100 * year1 != GetWeeksFromDateTime(lDate2) + 100 * year2) changed |= 4;
  return changed;
}

CString CvtDblValidValueToStr(double dValue, int nBase, int nBaseDigits, int nDecimals) {
  CString text = ConvertDoubleToString(dValue, nBase, nBaseDigits, nDecimals, 0);
  if (text.Find('.') >= 0) {
    // Needs the point found above, as "400" would otherwise shrink to "4". "2.00" loses its zeros
    // first and then the point.
    text.TrimRight('0');
    text.TrimRight('.');
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace legacykit
