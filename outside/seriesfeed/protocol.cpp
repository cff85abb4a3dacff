/*
 * Turns WM_COPYDATA blocks into Request values and builds the byte blocks that answer them.
 * ReadRequest checks a block's size and leading number before it reads a field; Answer then looks
 * up the series and passes it to the builder for that kind, with ChosenBars picking the range for
 * bars. The builders write at fixed offsets into a zeroed vector, so bytes they leave alone stay
 * 0. Nothing is kept between calls: the caller hands in the series each time.
 */
#include "protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace seriesfeed {
namespace {

// The most bars one answer carries (the newest are kept).
constexpr size_t kMaxBarsPerAnswer = 10000;

// Copies instead of casting the pointer, because a block need not be aligned for an int32_t; the
// caller has checked that at + 4 lies inside it.
int32_t IntAt(const char* p, size_t at) {
  int32_t v;
  std::memcpy(&v, p + at, sizeof v);
  return v;
}

// The writers do not grow or check the block, so it must already reach past at plus the value's
// size. Some offsets, such as 145 and 158, are not multiples of 4, hence memcpy.
void PutInt(std::vector<char>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, sizeof v); }
void PutDouble(std::vector<char>& b, size_t at, double v) { std::memcpy(b.data() + at, &v, sizeof v); }
// Cuts text at width and adds no NUL; a shorter text leaves the field's fill, blanks or NULs,
// behind it.
void PutText(std::vector<char>& b, size_t at, size_t width, const std::string& text) {
  std::memcpy(b.data() + at, text.data(), std::min(width, text.size()));
}

// A code field: up to its first NUL, trailing blanks removed; it must be a "$$" code.
bool ReadCode(const char* p, size_t width, std::string* out) {
  // "$$CUAL" followed by six blanks in a 12-byte field gives n = 6; a field filled to its end
  // needs no NUL.
  size_t n = strnlen(p, width);
  while (n > 0 && p[n - 1] == ' ') --n;
  if (n < 3 || p[0] != '$' || p[1] != '$') return false;
  // Refuses blanks inside the code too, as only trailing ones were removed. The cast matters:
  // isgraph is undefined for a negative char.
  for (size_t i = 0; i < n; ++i)
    if (!std::isgraph(static_cast<unsigned char>(p[i]))) return false;
  out->assign(p, n);
  return true;
}

std::vector<char> ListAnswer(const std::vector<Series>& all) {
  std::vector<char> b(8 + kListEntrySize * all.size(), '\0');
  PutInt(b, 0, kList);
  PutInt(b, 4, static_cast<int32_t>(all.size()));
  for (size_t i = 0; i < all.size(); ++i) {
    const size_t at = 8 + kListEntrySize * i;
    PutText(b, at, 12, all[i].code);
    // One byte less than the 32-byte field, so the name keeps a closing NUL; a 12-character code
    // has none.
    PutText(b, at + 12, 31, all[i].name);
  }
  return b;
}

// The sessions of every demo series (HHMMSS).
const int32_t kSessions[][2] = {{90000, 113000}, {133000, 150000}};

std::vector<char> DescriptionAnswer(const Series& s) {
  const size_t pairs = sizeof kSessions / sizeof kSessions[0];
  // Two session pairs make 96 + 8 * 2 = 112 bytes.
  std::vector<char> b(kDescriptionSize + 8 * pairs, '\0');
  PutInt(b, 0, kDescription);
  // The code is blank-filled here, unlike in the list, so the blanks must go in before the text.
  std::memset(b.data() + 4, ' ', 12);
  PutText(b, 4, 12, s.code);
  PutText(b, 16, 31, s.name);
  PutInt(b, 48, 4);    // a series of its own kind
  PutInt(b, 52, 21);
  PutInt(b, 56, s.decimals);
  PutInt(b, 64, 1);    // price unit
  PutInt(b, 88, 800);  // the exchange's time zone, HHMM east; no daylight saving
  PutInt(b, 92, static_cast<int32_t>(pairs));
  for (size_t k = 0; k < pairs; ++k) {
    PutInt(b, kDescriptionSize + 8 * k, kSessions[k][0]);
    PutInt(b, kDescriptionSize + 8 * k + 4, kSessions[k][1]);
  }
  return b;
}

std::vector<char> ItemsAnswer(const Series& s) {
  std::vector<char> b(20, '\0');
  PutInt(b, 0, kItems);
  std::memset(b.data() + 4, ' ', 12);
  PutText(b, 4, 12, s.code);
  PutInt(b, 16, 0);  // the demo series have no items
  return b;
}

// The part that success and failure share: the request's id and code go back as they came. size
// must be at least 44, the end of the code field.
std::vector<char> BarsHead(const Request& r, size_t size) {
  std::vector<char> b(size, '\0');
  PutInt(b, 0, kBars);
  std::memcpy(b.data() + 4, r.id, sizeof r.id);
  std::memset(b.data() + 28, ' ', 16);
  PutText(b, 28, 16, r.code);
  return b;
}

std::vector<char> BarsFailure(const Request& r, const std::string& message) {
  std::vector<char> b = BarsHead(r, kBarsRecordSize + kMessageSize);
  PutInt(b, 24, 1);
  // The last of the 80 bytes stays NUL, whatever the length of the message.
  PutText(b, kBarsRecordSize, kMessageSize - 1, message);
  return b;
}

std::vector<char> BarsAnswer(const Series& s, const Request& r) {
  const std::vector<DailyBar> bars = ChosenBars(s, r);
  std::vector<char> b = BarsHead(r, kBarsRecordSize + kBarSize * bars.size());
  PutInt(b, 24, 0);
  PutInt(b, 44, r.periodKind);
  PutInt(b, 48, r.period);
  PutInt(b, 52, r.startDate);
  PutInt(b, 60, r.endDate);
  PutInt(b, 68, r.countUnit);
  PutInt(b, 72, r.count);
  PutInt(b, 76, r.adjusted);
  PutInt(b, 80, r.tickGap);
  PutInt(b, 158, r.emptyBars);
  if (!bars.empty()) {
    // Prices go out as hundredths held in doubles: a close of 52000.00 is sent as 5200000.0.
    PutDouble(b, 88, static_cast<double>(bars.back().close));
    // With a single bar there is no close before it, so its open stands in.
    PutDouble(b, 96, static_cast<double>(bars.size() > 1 ? bars[bars.size() - 2].close : bars.back().open));
  }
  b[144] = '0';
  PutInt(b, 145, static_cast<int32_t>(bars.size()));
  PutInt(b, 149, 0);  // volumes as they are
  PutInt(b, 153, 0);
  for (size_t i = 0; i < bars.size(); ++i) {
    const DailyBar& d = bars[i];
    // Bar 0 starts at 166 and bar 1 at 166 + 116 = 282.
    const size_t at = kBarsRecordSize + kBarSize * i;
    PutInt(b, at, d.date);
    PutInt(b, at + 4, 90000);
    PutInt(b, at + 8, d.date);
    PutInt(b, at + 12, 150000);
    PutInt(b, at + 16, d.date);  // trading day
    PutDouble(b, at + 20, static_cast<double>(d.open));
    PutDouble(b, at + 28, static_cast<double>(d.high));
    PutDouble(b, at + 36, static_cast<double>(d.low));
    PutDouble(b, at + 44, static_cast<double>(d.close));
    PutDouble(b, at + 52, static_cast<double>(d.volume));
    // The close before each bar; the first bar of the answer uses its own open, even if the series
    // has older bars.
    const int64_t before = i > 0 ? bars[i - 1].close : d.open;
    PutDouble(b, at + 108, static_cast<double>(before));
  }
  return b;
}

}  // namespace

bool ReadRequest(uint64_t dwData, const void* data, size_t size, Request* out) {
  const auto* p = static_cast<const char*>(data);
  // A null block counts as empty, so the size checks below refuse it before p is read, except for
  // the list, which needs no data.
  if (p == nullptr) size = 0;
  Request r;
  r.kind = static_cast<uint32_t>(dwData);
  switch (dwData) {
    case kList:
      break;  // its data, if any, is not read
    case kDescription:
    case kItems:
      // The size test must come first, as it is what allows IntAt to read.
      if (size != kCodeRequestSize || IntAt(p, 0) != static_cast<int32_t>(dwData)) return false;
      if (!ReadCode(p + 4, 12, &r.code)) return false;
      break;
    case kBars: {
      if (size != kBarsRequestSize || IntAt(p, 0) != static_cast<int32_t>(kBars)) return false;
      for (size_t i = 0; i < sizeof r.id; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(p[4 + i]))) return false;
      std::memcpy(r.id, p + 4, sizeof r.id);
      if (!ReadCode(p + 24, 16, &r.code)) return false;
      r.periodKind = IntAt(p, 40);
      r.period = IntAt(p, 44);
      r.countUnit = IntAt(p, 48);
      r.count = IntAt(p, 52);
      r.startDate = IntAt(p, 56);
      r.endDate = IntAt(p, 64);
      r.adjusted = IntAt(p, 72);
      r.tickGap = IntAt(p, 76);
      r.emptyBars = IntAt(p, 84);
      break;
    }
    case kRegistration: {
      if (size < 12 || IntAt(p, 0) != static_cast<int32_t>(kRegistration)) return false;
      r.mode = IntAt(p, 4);
      const int32_t n = IntAt(p, 8);
      if (r.mode != 0 && r.mode != 1) return false;
      // n is bounded before it enters the size sum and the loop, so a negative count never becomes
      // a huge size_t. Two codes need exactly 12 + 16 * 2 = 44 bytes.
      if (n < 0 || n > kMaxRegisteredCodes) return false;
      if (size != 12 + kRegistrationEntrySize * static_cast<size_t>(n)) return false;
      for (int32_t i = 0; i < n; ++i) {
        std::string code;
        if (!ReadCode(p + 12 + kRegistrationEntrySize * static_cast<size_t>(i), kRegistrationEntrySize, &code))
          return false;
        r.codes.push_back(code);
      }
      break;
    }
    default:
      return false;
  }
  *out = std::move(r);
  // out is written only here; a refused request leaves it as it was.
  return true;
}

// Both searches are binary and rely on the bars being sorted by date, oldest first. last is one
// past the newest bar wanted, first the oldest one.
std::vector<DailyBar> ChosenBars(const Series& s, const Request& r) {
  const int32_t end = r.endDate != 0 ? r.endDate : INT32_MAX;
  auto last = std::upper_bound(s.bars.begin(), s.bars.end(), end,
                               [](int32_t date, const DailyBar& b) { return date < b.date; });
  auto first = s.bars.begin();
  if (r.countUnit != 0) {
    // Answer has refused negative counts before this cast. If 500 bars are asked for and 120 exist
    // up to the end date, first becomes the series' beginning.
    const size_t want = std::min<size_t>(static_cast<size_t>(r.count), kMaxBarsPerAnswer);
    first = last - static_cast<std::ptrdiff_t>(std::min<size_t>(want, static_cast<size_t>(last - s.bars.begin())));
  } else {
    // Searching only up to last makes a start date after the end date give an empty range instead
    // of a reversed one.
    first = std::lower_bound(s.bars.begin(), last, r.startDate,
                             [](const DailyBar& b, int32_t date) { return b.date < date; });
    if (static_cast<size_t>(last - first) > kMaxBarsPerAnswer) first = last - kMaxBarsPerAnswer;
  }
  return std::vector<DailyBar>(first, last);
}

std::vector<char> Answer(const std::vector<Series>& all, const Request& r) {
  if (r.kind == kList) return ListAnswer(all);
  // For a registration this finds nothing and the switch gives the empty block.
  const Series* s = r.code.empty() ? nullptr : FindSeries(all, r.code.data(), r.code.size());
  switch (r.kind) {
    case kDescription: return s != nullptr ? DescriptionAnswer(*s) : std::vector<char>{};
    case kItems: return s != nullptr ? ItemsAnswer(*s) : std::vector<char>{};
    case kBars: {
      // The figures of a request that can be answered get the failure answer, with the reason.
      if (r.startDate != 0 && !IsDate(r.startDate))
        return BarsFailure(r, "the start date " + std::to_string(r.startDate) + " is not a date");
      // The figures are checked before the series, so a wrong date on an unknown code is reported
      // as the date.
      if (r.endDate != 0 && !IsDate(r.endDate))
        return BarsFailure(r, "the end date " + std::to_string(r.endDate) + " is not a date");
      if (r.countUnit != 0 && r.count < 0) return BarsFailure(r, "a negative bar count");
      return s != nullptr ? BarsAnswer(*s, r) : BarsFailure(r, "no such user series: " + r.code);
    }
    default: return {};
  }
}

}  // namespace seriesfeed
