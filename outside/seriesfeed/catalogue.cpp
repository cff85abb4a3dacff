/*
 * Draws made-up daily bars for a list of recipes and finds a series by its code. DrawSeries runs
 * one random walk per recipe, seeded by the code alone, over the weekdays from kFirstDate to the
 * last date. The same recipe therefore gives the same bars on every run, and a later last date
 * only appends to them. Dates are yyyymmdd numbers, turned into day counts for stepping and back
 * again for the bars.
 */
#include "catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace seriesfeed {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end and January and February belong
  // to the year before. 1970-01-01 becomes year 1969, day 306, and the result is 0.
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, packed as yyyymmdd: day 0 gives 19700101.
int32_t CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

int64_t DaysOf(int32_t yyyymmdd) { return DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

// A small deterministic generator (xorshift64*), seeded by the code.
struct Walk {
  uint64_t state;
  explicit Walk(const std::string& code) : state(1469598103934665603ull) {
    for (char c : code) state = (state ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Zero must be avoided: shifts and exclusive-ors would keep the state at 0 for good.
    if (state == 0) state = 1;
  }
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
  }
  // Uniform in [-limit, limit].
  int64_t Spread(int64_t limit) {
    if (limit <= 0) return 0;
    // With limit 3 the remainder modulo 7 is 0 to 6, which gives -3 to 3. A limit of 0 returns
    // above without advancing the generator.
    return static_cast<int64_t>(Next() % static_cast<uint64_t>(2 * limit + 1)) - limit;
  }
};

std::vector<DailyBar> Bars(const Recipe& r, int32_t lastDate) {
  std::vector<DailyBar> bars;
  if (!IsDate(lastDate) || lastDate < kFirstDate) return bars;
  Walk walk(r.code);
  int64_t close = r.firstClose;
  const int64_t last = DaysOf(lastDate);
  for (int64_t day = DaysOf(kFirstDate); day <= last; ++day) {
    // Day 0 gives 11 % 7 = 4, Thursday. Adding 11 also keeps the value positive for days before
    // 1970, where the remainder is negative.
    const int64_t weekday = ((day % 7) + 11) % 7;  // 0 Sunday; 1970-01-01 was a Thursday
    if (weekday == 0 || weekday == 6) continue;
    const int64_t scale = std::max<int64_t>(close, 100);
    DailyBar b{};
    b.date = CivilFromDays(day);
    // The order of the draws is part of the result: moving or adding one changes the later values
    // of the series. With close 10000 and move 200, the open moves by up to 50 and the close by up
    // to 200.
    b.open = std::max<int64_t>(1, close + walk.Spread(scale * r.move / 40000));
    b.close = std::max<int64_t>(1, b.open + walk.Spread(scale * r.move / 10000));
    const int64_t wick = scale * r.move / 40000;
    // The wicks extend outwards from open and close, so low <= open, close <= high holds, and the
    // low stays at 1 or more.
    b.high = std::max(b.open, b.close) + std::abs(walk.Spread(wick));
    b.low = std::max<int64_t>(1, std::min(b.open, b.close) - std::abs(walk.Spread(wick)));
    b.volume = 1000 + static_cast<int64_t>(walk.Next() % 9000);
    bars.push_back(b);
    // The next weekday starts from this close; weekends draw nothing.
    close = b.close;
  }
  return bars;
}

}  // namespace

// Also rejects negative numbers, through the year. 19000229 fails because 1900 is divisible by 100
// but not by 400.
bool IsDate(int32_t yyyymmdd) {
  const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::vector<Series> DrawSeries(const std::vector<Recipe>& recipes, int32_t lastDate) {
  std::vector<Series> all;
  for (const Recipe& r : recipes) {
    Series s;
    s.code = r.code;
    s.name = r.name;
    s.bars = Bars(r, lastDate);
    all.push_back(std::move(s));
  }
  return all;
}

const Series* FindSeries(const std::vector<Series>& all, const char* code, size_t width) {
  // Reads at most width bytes, so a fixed field without a terminating zero works; trailing spaces
  // are then dropped. The result points into all and is valid only while that vector is unchanged.
  size_t n = strnlen(code, width);
  while (n > 0 && code[n - 1] == ' ') --n;
  for (const Series& s : all)
    if (s.code.size() == n && std::memcmp(s.code.data(), code, n) == 0) return &s;
  return nullptr;
}

}  // namespace seriesfeed
