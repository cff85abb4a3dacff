// Dates for the calendar controls: arithmetic on SYSTEMTIME, ranges, and the picker's
// format strings (fields and quoted literals) with the locale's names.
#include <algorithm>
#include <cstdio>

#include "comctl_basic_internal.h"
#include "platform/winnls.h"
#include "platform/wintime.h"

namespace platform::ctl::date {

// Does its calendar work on a count of days from 1970-01-01: DayNumber turns a date into that
// count and FromDayNumber turns it back, so adding days, comparing dates and finding weekdays are
// integer steps between the two. Range tests and clamps a time with the same comparisons.
// ParseFormat cuts a picker format into tokens, and TokenText turns one token and a time into
// text, asking the user's locale for names and morning or afternoon marks. Nothing is kept between
// calls. The arithmetic does not check its input, so a SYSTEMTIME from elsewhere should pass Valid
// first.
int DaysIn(int year, int month) { return platform::DaysInMonth(year, static_cast<unsigned>(month)); }

// The month is tested before DaysIn uses it, so DaysIn gets a value from 1 to 12. The year limits
// match Earliest and Latest, and wDayOfWeek is not looked at.
bool Valid(const SYSTEMTIME& st) {
  if (st.wYear < 1601 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12) return false;
  if (st.wDay < 1 || st.wDay > DaysIn(st.wYear, st.wMonth)) return false;
  return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

int64_t DayNumber(const SYSTEMTIME& st) { return platform::DaysFromCivil(st.wYear, st.wMonth, st.wDay); }

// The time of day comes back as zero; AddDays copies it over from its input afterwards.
SYSTEMTIME FromDayNumber(int64_t days) {
  int64_t y;
  unsigned m, d;
  platform::CivilFromDays(days, y, m, d);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st));
  return st;
}

int DayOfWeek(const SYSTEMTIME& st) {
  int64_t n = DayNumber(st);  // 1970-01-01 was a Thursday
  // The remainder keeps the sign of n, so it lies between -6 and 6, and adding 7 keeps the sum
  // positive. Day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
  return static_cast<int>(((n % 7) + 7 + 4) % 7);
}

int CompareDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  int64_t x = DayNumber(a), y = DayNumber(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Milliseconds take no part, so two times within the same second compare equal.
int Compare(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  int c = CompareDate(a, b);
  if (c) return c;
  long x = a.wHour * 3600L + a.wMinute * 60L + a.wSecond, y = b.wHour * 3600L + b.wMinute * 60L + b.wSecond;
  return x < y ? -1 : x > y ? 1 : 0;
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, int64_t days) {
  SYSTEMTIME out = FromDayNumber(DayNumber(st) + days);
  out.wHour = st.wHour;
  out.wMinute = st.wMinute;
  out.wSecond = st.wSecond;
  out.wMilliseconds = st.wMilliseconds;
  return out;
}

SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months) {
  // Months counted from year 0 make the carry into the year a plain division. 31 January 2023 plus
  // one month: 2023 * 12 + 0 + 1 = 24277, which is year 2023, remainder 1, so February; the day is
  // then cut from 31 to 28.
  long index = st.wYear * 12L + (st.wMonth - 1) + months;
  SYSTEMTIME out = st;
  out.wYear = static_cast<WORD>(std::clamp<long>(index / 12, 1601, 9999));
  out.wMonth = static_cast<WORD>(index % 12 + 1);
  // Past either end of the year range the month goes to that end too, so the result stops in
  // January 1601 or December 9999.
  if (index / 12 < 1601) out.wMonth = 1;
  if (index / 12 > 9999) out.wMonth = 12;
  out.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysIn(out.wYear, out.wMonth)));
  out.wDayOfWeek = static_cast<WORD>(DayOfWeek(out));
  return out;
}

SYSTEMTIME Normalized(const SYSTEMTIME& st) {
  SYSTEMTIME out = st;
  out.wMilliseconds = 0;
  out.wDayOfWeek = static_cast<WORD>(DayOfWeek(st));
  return out;
}

SYSTEMTIME Now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return Normalized(st);
}

// An ISO week belongs to the year that holds its Thursday. Friday 2021-01-01 has iso 4, so its
// Thursday is 2020-12-31, 365 days after 1 January 2020, and 365 / 7 + 1 gives week 53.
int IsoWeek(const SYSTEMTIME& st) {
  int iso = (DayOfWeek(st) + 6) % 7;  // Monday 0
  SYSTEMTIME thursday = AddDays(st, 3 - iso);
  SYSTEMTIME jan1{};
  jan1.wYear = thursday.wYear;
  jan1.wMonth = 1;
  jan1.wDay = 1;
  return static_cast<int>((DayNumber(thursday) - DayNumber(jan1)) / 7 + 1);
}

SYSTEMTIME Earliest() {
  SYSTEMTIME st{};
  st.wYear = 1601;
  st.wMonth = 1;
  st.wDay = 1;
  return Normalized(st);
}

SYSTEMTIME Latest() {
  SYSTEMTIME st{};
  st.wYear = 9999;
  st.wMonth = 12;
  st.wDay = 31;
  st.wHour = 23;
  st.wMinute = 59;
  st.wSecond = 59;
  return Normalized(st);
}

bool Range::Contains(const SYSTEMTIME& st, bool dateOnly) const {
  // With dateOnly a time earlier than min on the same day still counts as inside. A limit whose
  // flag is not set is ignored.
  auto cmp = dateOnly ? CompareDate : Compare;
  if ((flags & GDTR_MIN) && cmp(st, min) < 0) return false;
  if ((flags & GDTR_MAX) && cmp(st, max) > 0) return false;
  return true;
}

// Compares down to the second, unlike a dateOnly Contains, and returns the limit itself, time of
// day included.
SYSTEMTIME Range::Clamp(const SYSTEMTIME& st) const {
  if ((flags & GDTR_MIN) && Compare(st, min) < 0) return min;
  if ((flags & GDTR_MAX) && Compare(st, max) > 0) return max;
  return st;
}

std::vector<Token> ParseFormat(const std::string& format) {
  std::vector<Token> out;
  // Joins neighbouring literals, so "d, 'of' M" gives three tokens: the day, ", of " and the
  // month.
  auto literal = [&](const std::string& text) {
    if (text.empty()) return;
    if (!out.empty() && out.back().field == Field::Literal)
      out.back().text += text;
    else
      out.push_back(Token{Field::Literal, 0, text});
  };
  size_t i = 0, n = format.size();
  while (i < n) {
    char c = format[i];
    if (c == '\'') {
      // Quoted literal; '' inside (or outside) quotes is one quote.
      ++i;
      if (i < n && format[i] == '\'') {
        literal("'");
        ++i;
        continue;
      }
      std::string text;
      // A quote that is not closed takes the rest of the format as literal text.
      while (i < n) {
        if (format[i] == '\'') {
          if (i + 1 < n && format[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (IsDBCSLeadByte(static_cast<BYTE>(format[i])) && i + 1 < n) {
          const char* next = CharNext(format.c_str() + i);
          size_t len = static_cast<size_t>(next - (format.c_str() + i));
          text.append(format, i, len);
          i += len;
          continue;
        }
        text += format[i++];
      }
      literal(text);
      continue;
    }
    // Copies a double-byte character whole, since its second byte can equal a field letter such as
    // 'd' or 'M'.
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < n) {
      const char* next = CharNext(format.c_str() + i);
      size_t len = static_cast<size_t>(next - (format.c_str() + i));
      literal(format.substr(i, len));
      i += len;
      continue;
    }
    if (std::string("dMyhHmstX").find(c) == std::string::npos) {
      literal(std::string(1, c));
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && format[j] == c) ++j;
    int run = static_cast<int>(j - i);
    Token t;
    t.width = run;
    switch (c) {
      case 'd':
        t.field = run >= 4 ? Field::WeekdayLong : run == 3 ? Field::WeekdayShort : Field::Day;
        break;
      case 'M':
        t.field = run >= 4 ? Field::MonthLong : run == 3 ? Field::MonthShort : Field::Month;
        break;
      case 'y':
        t.field = run >= 3 ? Field::Year : run == 2 ? Field::Year2 : Field::Year1;
        break;
      case 'h':
        t.field = Field::Hour12;
        break;
      case 'H':
        t.field = Field::Hour24;
        break;
      case 'm':
        t.field = Field::Minute;
        break;
      case 's':
        t.field = Field::Second;
        break;
      case 't':
        t.field = run >= 2 ? Field::AmPm : Field::AmPm1;
        break;
      case 'X':
        t.field = Field::Callback;
        // Keeps the run of X as text, because TokenText returns it unchanged and its length tells
        // one callback field from another.
        t.text = format.substr(i, run);
        break;
    }
    // For the number fields width now means 1 for plain and 2 for zero-padded, so "HHHH" prints
    // like "HH".
    if (t.field != Field::Callback && t.field != Field::Year && t.field != Field::WeekdayLong &&
        t.field != Field::MonthLong)
      t.width = std::min(t.width, 2);
    out.push_back(t);
    i = j;
  }
  return out;
}

std::string LocaleFormat(LCTYPE type) {
  // Zero-filled, so the result is an empty string when the call writes nothing.
  char buf[128] = {};
  GetLocaleInfo(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  return buf;
}

namespace {
std::string Number(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, width >= 2 ? "%02d" : "%d", value);
  return buf;
}
}  // namespace

std::string TokenText(const Token& t, const SYSTEMTIME& st) {
  switch (t.field) {
    case Field::Literal:
    case Field::Callback:
      return t.text;
    case Field::Day:
      return Number(st.wDay, t.width);
    case Field::WeekdayShort:
    case Field::WeekdayLong: {
      // The locale's day names start with Monday while DayOfWeek starts with Sunday: Sunday 0
      // becomes 6, Monday 1 becomes 0.
      int monday0 = (DayOfWeek(st) + 6) % 7;
      LCTYPE base = t.field == Field::WeekdayShort ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1;
      return LocaleFormat(base + static_cast<LCTYPE>(monday0));
    }
    case Field::Month:
      return Number(st.wMonth, t.width);
    case Field::MonthShort:
    case Field::MonthLong: {
      LCTYPE base = t.field == Field::MonthShort ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1;
      return LocaleFormat(base + static_cast<LCTYPE>(std::clamp<int>(st.wMonth, 1, 12) - 1));
    }
    case Field::Year1:
      return Number(st.wYear % 10, 1);
    case Field::Year2:
      return Number(st.wYear % 100, 2);
    case Field::Year: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04d", st.wYear);
      return buf;
    }
    case Field::Hour12: {
      // Midnight and noon both leave 0 and show as 12; 13 shows as 1.
      int h = st.wHour % 12;
      return Number(h == 0 ? 12 : h, t.width);
    }
    case Field::Hour24:
      return Number(st.wHour, t.width);
    case Field::Minute:
      return Number(st.wMinute, t.width);
    case Field::Second:
      return Number(st.wSecond, t.width);
    case Field::AmPm1:
    case Field::AmPm: {
      std::string mark = LocaleFormat(st.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359);
      // Takes the first character, not the first byte, so a double-byte mark is not split.
      if (t.field == Field::AmPm1 && !mark.empty()) {
        const char* next = CharNext(mark.c_str());
        return mark.substr(0, static_cast<size_t>(next - mark.c_str()));
      }
      return mark;
    }
  }
  return std::string();
}

// Callback fields count as editable too.
bool Editable(const Token& t) { return t.field != Field::Literal; }

}  // namespace platform::ctl::date
