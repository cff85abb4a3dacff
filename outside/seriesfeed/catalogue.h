#pragma once
// The demo user series the server offers: "$$" codes read from the series file, with daily
// bars drawn from a walk seeded by the code, so that every run (and every test) sees the same
// bars for the same dates.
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

// How a series is drawn: one section of the series file,
//   [$$CODE]  name=...  close=52000.00  move=180
struct Recipe {
  std::string code;
  std::string name;
  int64_t firstClose = 0;  // hundredths
  int32_t move = 0;        // the largest daily move, hundredths of a percent
};

// The first date of every demo series.
inline constexpr int32_t kFirstDate = 20250102;
// The series file in the program folder, its largest size and its most series.
inline constexpr char kSeriesFile[] = "demo/seriesfeed/series.ini";
inline constexpr size_t kMaxSeriesFileSize = 64 * 1024;
inline constexpr size_t kMaxSeries = 16;

// The recipes of a series file's text, or false with the reason (naming its line) in error.
bool ReadRecipes(const std::string& text, std::vector<Recipe>* out, std::string* error);
// The same from a file, refused when it is missing, unreadable or too large.
bool LoadRecipes(const std::string& path, std::vector<Recipe>* out, std::string* error);

// The series of the recipes with their bars from kFirstDate through lastDate (none when
// lastDate is before it or not a date).
std::vector<Series> DrawSeries(const std::vector<Recipe>& recipes, int32_t lastDate);

// The series whose code is code (trailing blanks and NULs ignored), or nullptr.
const Series* FindSeries(const std::vector<Series>& all, const char* code, size_t width);

// Whether yyyymmdd names a day of the Gregorian calendar.
bool IsDate(int32_t yyyymmdd);

}  // namespace seriesfeed
