/*
 * Converts between dates written as yyyymmdd, day counts from 1970-01-01 and milliseconds of China
 * time, and derives weekdays, trading days and trading sessions from them. Date arithmetic goes
 * through DaysFromCivil and CivilFromDays, which undo each other for real dates. RealClock adds an
 * atomic offset to the system clock, and CatchUp raises that offset when the clock is behind.
 */
#include "cx_clock.h"

#include <chrono>

namespace ctpsim {

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kChinaOffsetMs = 8 * 3600 * 1000;

// Years are counted from March, so the leap day falls at the end and one formula gives the month
// starts. For 1970-01-01 the year becomes 1969 and the result is 0.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
  return int(y * 10000 + m * 100 + d);
}

long ToDays(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

int64_t RealChinaMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + kChinaOffsetMs;
}

}  // namespace

int64_t ToMs(const DateTime& t) {
  int64_t day = ToDays(t.date);
  int64_t secs = int64_t(t.time / 10000) * 3600 + int64_t(t.time / 100 % 100) * 60 + t.time % 100;
  return day * kDayMs + secs * 1000 + t.millis;
}

DateTime FromMs(int64_t ms) {
  // Rounds towards the earlier day, so that rest stays within 0..86399999: ms = -1 gives day -1
  // and rest 86399999, which is 23:59:59.999 on 1969-12-31.
  int64_t day = ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
  int64_t rest = ms - day * kDayMs;
  DateTime t;
  t.date = CivilFromDays(long(day));
  int64_t secs = rest / 1000;
  t.millis = int(rest % 1000);
  t.time = int(secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60);
  return t;
}

RealClock::RealClock(const DateTime& start) : offset_(ToMs(start) - RealChinaMs()) {}

int64_t RealClock::NowMs() const { return RealChinaMs() + offset_.load(); }

void RealClock::CatchUp(int64_t ms) {
  const int64_t behind = ms - NowMs();
  if (behind > 0) offset_ += behind;
}

bool IsValidDate(int date) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < 1900 || y > 2200 || m < 1 || m > 12 || d < 1) return false;
  // A day past the month's end rolls over and no longer matches: 20230230 comes back as 20230302.
  return CivilFromDays(DaysFromCivil(y, m, d)) == date;
}

int AddDays(int date, int days) { return CivilFromDays(ToDays(date) + days); }

int Weekday(int date) {
  long z = ToDays(date);  // 1970-01-01 was a Thursday
  // z % 7 may be as low as -6 for dates before 1970; adding 11 keeps the sum positive and puts day
  // 0 at 4, Thursday.
  return int(((z % 7) + 11) % 7);
}

bool IsBusinessDay(int date) {
  int w = Weekday(date);
  return w != 0 && w != 6;
}

int NextBusinessDay(int date) {
  int d = AddDays(date, 1);
  while (!IsBusinessDay(d)) d = AddDays(d, 1);
  return d;
}

int BusinessDayOnOrAfter(int date) { return IsBusinessDay(date) ? date : NextBusinessDay(date); }

int PreviousBusinessDay(int date) {
  int d = AddDays(date, -1);
  while (!IsBusinessDay(d)) d = AddDays(d, -1);
  return d;
}

int TradingDayOf(const DateTime& t) {
  if (t.time >= 180000) return NextBusinessDay(t.date);
  return BusinessDayOnOrAfter(t.date);
}

bool InSession(const instruments::Instrument& inst, const DateTime& t) {
  const int m = t.Minute();
  for (const instruments::Session& s : inst.sessions) {
    if (!s.CrossesMidnight()) {
      if (m >= s.start && m < s.end && IsBusinessDay(t.date)) return true;
      continue;
    }
    // A night session past midnight: its evening part on a business day, its small hours
    // on the day after one.
    if (m >= s.start && IsBusinessDay(t.date)) return true;
    if (m < s.end && IsBusinessDay(AddDays(t.date, -1))) return true;
  }
  return false;
}

}  // namespace ctpsim
