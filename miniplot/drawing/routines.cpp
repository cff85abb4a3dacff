// Colours, rounding, value formatting, packed date-time values and grid steps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "miniplot/drawing.h"

namespace miniplot {

namespace {

// Does the arithmetic and text work behind a chart's axes: shading colours, rounding, printing
// values, and reading or moving dates packed into one double. The date routines share a path:
// Unpack splits the number through SplitDateTime and TimeHourMinute into a LocalTime, which is
// then printed directly or handed to ToTime for arithmetic in seconds. Powers of ten place the
// fields, so calls about one value must agree on nDigits. Nothing is kept between calls.
double Pow10(int n) { return std::pow(10.0, n); }

struct LocalTime {
  int year, month, day, hour, minute, second;
};

LocalTime Unpack(int nDigits, double x) {
  int date = 0, time = 0;
  SplitDateTime(nDigits, x, &date, &time);
  LocalTime t{date / 10000, date / 100 % 100, date % 100, 0, 0, 0};
  TimeHourMinute(nDigits, time, &t.hour, &t.minute);
  // Seconds exist only from six digits on: 93015 gives 9:30:15, while shorter times keep second 0.
  if (nDigits >= 6) {
    const int e = static_cast<int>(Pow10(nDigits - 6));
    t.second = time / e % 100;
  }
  return t;
}

CTime ToTime(const LocalTime& t) {
  CTime out(t.year, t.month, t.day, t.hour, t.minute, t.second);
  if (out.GetTime() == -1) AfxThrowInvalidArgException();
  return out;
}

}  // namespace

// n runs from 0 (unchanged) to 255 (black); at 51 a channel of 200 becomes 160.
COLORREF DarkenColor(COLORREF clr, int n) {
  auto ch = [n](int c) { return static_cast<BYTE>(MulDiv(c, 255 - n, 255)); };
  return RGB(ch(GetRValue(clr)), ch(GetGValue(clr)), ch(GetBValue(clr)));
}

COLORREF LightenColor(int n, COLORREF clr) {
  auto ch = [n](int c) { return static_cast<BYTE>(c + MulDiv(255 - c, n, 255)); };
  return RGB(ch(GetRValue(clr)), ch(GetGValue(clr)), ch(GetBValue(clr)));
}

double RoundHalfUp(double x) {
  const double b = std::floor(x);
  // A tie goes up for negatives too: -2.5 gives -2.
  return (b + 1 - x <= x - b) ? b + 1 : b;
}

double Round8(double x) {
  double ip = 0;
  const double frac = std::modf(x, &ip);
  const double r = std::fabs(ip) + std::floor(1e8 * std::fabs(frac) + 0.5) / 1e8;
  return x < 0 ? -r : r;
}

CString FormatValue(double dValue, int nDecimals, int nFractionBase, int nFractionDigits, BOOL bThousands,
                    LPCSTR lpszSuffix) {
  double ip = 0;
  // modf gives both parts the value's sign, so they are printed through fabs and the minus is
  // added once at the end.
  const double scaled = std::modf(dValue, &ip) * nFractionBase;
  const bool negative = dValue < 0;
  // The cap, with at most 309 integer digits in a double, keeps the text within buf.
  nDecimals = std::min(nDecimals, 20);
  char buf[512];
  std::string text;
  size_t sep = 0;
  if (nFractionBase == 1 && nDecimals > 0) {
    char fmt[32];
    std::snprintf(fmt, sizeof fmt, "%%.%df", nDecimals);
    std::snprintf(buf, sizeof buf, fmt, std::fabs(dValue));
    text = buf;
    sep = text.rfind('.');
    if (sep == std::string::npos) sep = text.size();
  } else if (nFractionBase == 1) {
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(ip));
    text = buf;
    sep = text.size();
  } else {
    char fmt[48];
    const int width = std::clamp(nFractionDigits + (nDecimals > 0 ? 1 : 0), 0, 20);
    // With base 32, two digits and no decimals, 110.5 prints as 110'16.
    std::snprintf(fmt, sizeof fmt, "%%.0f%c%%0%d.%df", '\'', width, std::max(nDecimals, 0));
    std::snprintf(buf, sizeof buf, fmt, std::fabs(ip), std::fabs(scaled));
    text = buf;
    sep = text.rfind('\'');
    if (sep == std::string::npos) sep = text.size();
  }
  if (bThousands) {
    // Working leftwards from the separator keeps the remaining positions valid: 1234567 becomes
    // 1234,567, then 1,234,567.
    for (size_t at = sep; at > 3;) {
      at -= 3;
      text.insert(at, 1, ',');
    }
  }
  if (negative) text.insert(0, 1, '-');
  if (lpszSuffix) text += lpszSuffix;
  return CString(text.c_str());
}

void SplitDateTime(int nDigits, double x, int* pDate, int* pTime) {
  int date = 0, time = 0;
  if (nDigits < 1) {
    date = static_cast<int>(x);
  } else {
    const double p = Pow10(nDigits);
    date = static_cast<int>(x / p);
    // With four digits, 202403150930 splits into 20240315 and 930.
    time = static_cast<int>(x - p * date);
  }
  if (pDate) *pDate = date;
  if (pTime) *pTime = time;
}

double MakeDateTime(int nDigits, int nDate, int nTime) { return Pow10(nDigits) * nDate + nTime; }

void TimeHourMinute(int nDigits, int nTime, int* pHour, int* pMinute) {
  int hour = 0, minute = 0;
  // Fewer than two digits hold no hour; fewer than four no minute.
  if (nDigits >= 2) {
    const int e = static_cast<int>(Pow10(nDigits - 2));
    hour = nTime / e;
    // At two or three digits e / 100 is 0, so this test also prevents a division by zero.
    if (e / 100 > 0) minute = nTime % e / (e / 100);
  }
  if (pHour) *pHour = hour;
  if (pMinute) *pMinute = minute;
}

void FormatDateTime(CString& strText, double x, int nDigits) {
  const LocalTime t = Unpack(nDigits, x);
  strText.Format("%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

void FormatDate(double x, int nDigits, CString& strText) {
  const LocalTime t = Unpack(nDigits, x);
  strText.Format("%04d/%02d/%02d", t.year, t.month, t.day);
}

LONGLONG DateTimeDiffSeconds(int nDigits, double x1, double x2) {
  LocalTime a = Unpack(nDigits, x1), b = Unpack(nDigits, x2);
  a.second = 0;
  b.second = 0;
  // Only the end is cut, and hour and minute separately: 2400 counts as 23:00.
  b.hour = std::min(b.hour, 23);
  b.minute = std::min(b.minute, 59);
  return static_cast<LONGLONG>(ToTime(b).GetTime() - ToTime(a).GetTime());
}

double AddSecondsToDateTime(int nDigits, double dSeconds, double x) {
  LocalTime t = Unpack(nDigits, x);
  t.second = 0;
  const CTime from = ToTime(t);
  const CTime to(from.GetTime() + static_cast<time_t>(dSeconds));
  struct tm tm {};
  if (!to.GetLocalTm(&tm)) AfxThrowInvalidArgException();
  const int d = nDigits;
  // Negative exponents put fields behind the decimal point: with four digits, 09:30 plus 90
  // seconds ends in 0931.3.
  return (tm.tm_year + 1900) * Pow10(d + 4) + (tm.tm_mon + 1) * Pow10(d + 2) + tm.tm_mday * Pow10(d) +
         tm.tm_hour * Pow10(d - 2) + tm.tm_min * Pow10(d - 4) + tm.tm_sec * Pow10(d - 6);
}

void NiceStep(double dStep, double dScale, double* pMinor, double* pMajor) {
  // A step beyond the integer range is held at its end.
  const double want = dStep * dScale;
  // NaN and infinity become 0 because casting them is undefined.
  long long h = std::isfinite(want) ? static_cast<long long>(std::clamp(want, -1e18, 1e18)) : 0;
  const double lg = std::log10(dStep);
  // A zero, negative or tiny step has no usable logarithm; the increment lifts a zero h to one
  // unit.
  if (!std::isfinite(lg) || lg < -8) ++h;
  const int k = h > 0 ? static_cast<int>(std::log10(static_cast<double>(h))) : 0;
  long long v = static_cast<long long>(Pow10(k));
  if (v == 0) v = 1;
  // The leading digit picks the pair: step 3 at scale 100 gives h 300, v 100 and t 3, hence minor
  // 1 and major 5.
  const long long t = h / v;
  long long minor = v, major = 2 * v;
  if (t >= 5) {
    minor = 5 * v;
    major = 10 * v;
  } else if (t >= 2) {
    major = 5 * v;
  }
  if (pMinor) *pMinor = Round8(static_cast<double>(minor) / dScale);
  if (pMajor) *pMajor = Round8(static_cast<double>(major) / dScale);
}

}  // namespace miniplot
