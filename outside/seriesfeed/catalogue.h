#pragma once
// The demo user series the server offers: a few "$$" codes with daily bars drawn from a
// seeded walk, so that every run (and every test) sees the same bars for the same dates.
#include <cstdint>
#include <string>
#include <vector>

namespace seriesfeed {

// One daily bar; prices in hundredths (the series' two decimals), as the answers carry them.
struct DailyBar {
  int32_t date;  // yyyymmdd
  int64_t open, high, low, close;
  int64_t volume;
};

struct Series {
  std::string code;  // "$$..." at most 12 characters
  std::string name;  // at most 31 characters
  int decimals = 2;
  std::vector<DailyBar> bars;  // oldest first, weekdays only
};

// The first date of every demo series.
inline constexpr int32_t kFirstDate = 20250102;

// The demo series with their bars from kFirstDate through lastDate (none when lastDate is
// before it or not a date).
std::vector<Series> DemoSeries(int32_t lastDate);

// The series whose code is code (trailing blanks and NULs ignored), or nullptr.
const Series* FindSeries(const std::vector<Series>& all, const char* code, size_t width);

// Whether yyyymmdd names a day of the Gregorian calendar.
bool IsDate(int32_t yyyymmdd);

}  // namespace seriesfeed
