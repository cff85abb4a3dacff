#include "instruments.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace instruments {

Error::Error(std::string file, int line, const std::string& reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason),
      file_(std::move(file)),
      line_(line) {}

namespace {

enum Column {
  kCode,
  kName,
  kType,
  kProduct,
  kProductName,
  kMonth,
  kUnderlying,
  kSeries,
  kStrike,
  kMultiplier,
  kTick,
  kOpenDate,
  kExpireDate,
  kStartDeliv,
  kEndDeliv,
  kPreSettle,
  kUpperLimit,
  kLowerLimit,
  kLongMargin,
  kShortMargin,
  kShortOtmRatio,
  kShortFloorRatio,
  kMaxLimitVol,
  kMaxMarketVol,
  kSessions,
  kColumnCount
};

const char* const kColumnNames[kColumnCount] = {
    "code",        "name",         "type",          "product",        "product_name", "month",
    "underlying",  "series",       "strike",        "multiplier",     "tick",         "open_date",
    "expire_date", "start_deliv",  "end_deliv",     "pre_settle",     "upper_limit",  "lower_limit",
    "long_margin", "short_margin", "short_otm_ratio", "short_floor_ratio", "max_limit_vol", "max_market_vol",
    "sessions"};

// Columns a file may leave out; their fields then read as empty.
bool Optional(int c) { return c == kShortOtmRatio || c == kShortFloorRatio; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    out.push_back(Trim(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// The lines of a CSV text that carry data, with their 1-based line numbers.
struct Line {
  int number;
  std::string_view text;
};

std::vector<Line> DataLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string_view line = Trim(text.substr(pos, end - pos));
    if (!line.empty() && line.front() != '#') lines.push_back({number, line});
    pos = end + 1;
  }
  return lines;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    unsigned min;
    unsigned cp;
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

class RowReader {
 public:
  RowReader(const std::string& file, int line, const std::vector<std::string_view>& fields,
            const int (&index)[kColumnCount])
      : file_(file), line_(line), fields_(fields), index_(index) {}

  [[noreturn]] void Fail(const std::string& reason) const { throw Error(file_, line_, reason); }

  std::string_view Raw(Column c) const { return index_[c] < 0 ? std::string_view() : fields_[index_[c]]; }

  [[noreturn]] void Bad(Column c, const char* what) const {
    Fail(std::string(kColumnNames[c]) + ": " + what + " '" + std::string(Raw(c)) + "'");
  }

  std::string Code(Column c, bool required) const {
    std::string_view v = Raw(c);
    if (v.empty()) {
      if (required) Bad(c, "missing");
      return {};
    }
    if (v.size() > 30) Bad(c, "longer than 30 characters");
    for (char ch : v) {
      if (ch <= ' ' || ch > '~' || ch == '"') Bad(c, "not a code");
    }
    return std::string(v);
  }

  std::string Text(Column c) const {
    std::string_view v = Raw(c);
    if (v.empty()) Bad(c, "missing");
    if (!ValidUtf8(v)) Bad(c, "not UTF-8 text");
    return std::string(v);
  }

  bool Empty(Column c) const { return Raw(c).empty(); }

  int Integer(Column c, int min, int max) const {
    std::string_view v = Raw(c);
    int x = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) Bad(c, "not a whole number");
    if (x < min || x > max) Bad(c, "out of range");
    return x;
  }

  double Number(Column c, double min, double max) const {
    std::string_view v = Raw(c);
    double x = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x, std::chars_format::fixed);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) {
      Bad(c, "not a number");
    }
    if (x < min || x > max) Bad(c, "out of range");
    return x;
  }

  // yyyymmdd, a real calendar day; 0 for an empty optional field.
  int Date(Column c, bool required) const {
    if (Raw(c).empty()) {
      if (required) Bad(c, "missing");
      return 0;
    }
    if (Raw(c).size() != 8) Bad(c, "not a date");
    int v = Integer(c, 19000101, 20991231);
    int y = v / 10000, m = v / 100 % 100, d = v % 100;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap)) Bad(c, "not a date");
    return v;
  }

  std::vector<Session> Sessions(Column c) const {
    std::vector<Session> out;
    std::string_view v = Raw(c);
    size_t pos = 0;
    while (pos < v.size()) {
      size_t end = v.find(' ', pos);
      if (end == std::string_view::npos) end = v.size();
      std::string_view item = v.substr(pos, end - pos);
      pos = end + 1;
      if (item.empty()) continue;
      Session s;
      if (item.size() != 11 || item[5] != '-' || !Clock(item.substr(0, 5), &s.start) ||
          !Clock(item.substr(6, 5), &s.end) || s.start == s.end) {
        Bad(c, "not a list of HH:MM-HH:MM sessions");
      }
      out.push_back(s);
    }
    if (out.empty()) Bad(c, "missing");
    return out;
  }

 private:
  static bool Clock(std::string_view t, int* minutes) {
    if (t.size() != 5 || t[2] != ':') return false;
    for (int i : {0, 1, 3, 4}) {
      if (t[i] < '0' || t[i] > '9') return false;
    }
    int h = (t[0] - '0') * 10 + (t[1] - '0');
    int m = (t[3] - '0') * 10 + (t[4] - '0');
    if (h > 23 || m > 59) return false;
    *minutes = h * 60 + m;
    return true;
  }

  const std::string& file_;
  int line_;
  const std::vector<std::string_view>& fields_;
  const int (&index_)[kColumnCount];
};

bool OnTick(double price, double tick) {
  double steps = price / tick;
  return std::fabs(steps - std::round(steps)) < 1e-6 * std::max(1.0, steps);
}

Instrument ReadRow(const RowReader& r, const std::string& file, int line, const std::string& exchange) {
  Instrument in;
  in.exchange = exchange;
  in.file = file;
  in.line = line;
  in.code = r.Code(kCode, true);
  in.name = r.Text(kName);
  std::string_view type = r.Raw(kType);
  if (type == "future") {
    in.kind = Kind::Future;
  } else if (type == "call") {
    in.kind = Kind::Call;
  } else if (type == "put") {
    in.kind = Kind::Put;
  } else if (type == "link") {
    in.kind = Kind::Link;
  } else {
    r.Bad(kType, "not future, call, put or link");
  }
  in.product = r.Code(kProduct, true);
  in.productName = r.Text(kProductName);
  if (r.Raw(kMonth).size() != 4) r.Bad(kMonth, "not a yymm month");
  in.month = r.Integer(kMonth, 0, 9999);
  if (in.DeliveryMonth() < 1 || in.DeliveryMonth() > 12) r.Bad(kMonth, "not a yymm month");

  bool option = in.IsOption();
  in.underlying = r.Code(kUnderlying, in.kind != Kind::Future);
  if (in.kind == Kind::Future && !in.underlying.empty()) r.Bad(kUnderlying, "given for a future");
  in.series = r.Code(kSeries, option);
  if (!option && !in.series.empty()) r.Bad(kSeries, "given for a non-option");
  if (option) {
    in.strike = r.Number(kStrike, 1e-9, 1e9);
  } else if (!r.Empty(kStrike)) {
    r.Bad(kStrike, "given for a non-option");
  }

  in.multiplier = r.Integer(kMultiplier, 1, 1000000);
  in.tick = r.Number(kTick, 1e-6, 1e6);
  in.openDate = r.Date(kOpenDate, true);
  in.expireDate = r.Date(kExpireDate, true);
  if (in.openDate > in.expireDate) r.Bad(kExpireDate, "before the open date");
  in.startDelivDate = r.Date(kStartDeliv, false);
  in.endDelivDate = r.Date(kEndDeliv, false);
  if (in.startDelivDate && in.endDelivDate && in.startDelivDate > in.endDelivDate) {
    r.Bad(kEndDeliv, "before the start of delivery");
  }

  in.preSettle = r.Number(kPreSettle, 1e-9, 1e12);
  in.upperLimit = r.Number(kUpperLimit, 1e-9, 1e12);
  in.lowerLimit = r.Number(kLowerLimit, 1e-9, 1e12);
  for (Column c : {kPreSettle, kUpperLimit, kLowerLimit}) {
    double v = c == kPreSettle ? in.preSettle : c == kUpperLimit ? in.upperLimit : in.lowerLimit;
    if (!OnTick(v, in.tick)) r.Bad(c, "not a multiple of the tick");
  }
  if (in.lowerLimit > in.preSettle) r.Bad(kLowerLimit, "above the reference price");
  if (in.upperLimit < in.preSettle) r.Bad(kUpperLimit, "below the reference price");
  in.longMargin = r.Number(kLongMargin, 0, 0.999999);
  in.shortMargin = r.Number(kShortMargin, 0, 0.999999);
  for (Column c : {kShortOtmRatio, kShortFloorRatio}) {
    if (r.Empty(c)) continue;
    if (!option) r.Bad(c, "given for a non-option");
    (c == kShortOtmRatio ? in.shortOtmRatio : in.shortFloorRatio) = r.Number(c, 0, 1);
  }
  in.maxLimitVolume = r.Integer(kMaxLimitVol, 1, 1000000);
  in.maxMarketVolume = r.Integer(kMaxMarketVol, 0, 1000000);
  in.sessions = r.Sessions(kSessions);
  return in;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw Error(path, 0, "cannot be opened");
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) throw Error(path, 0, "cannot be read");
  return s.str();
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<Instrument> ParseInstruments(std::string_view text, const std::string& file,
                                         const std::string& exchange) {
  std::vector<Line> lines = DataLines(text);
  if (lines.empty()) throw Error(file, 0, "no header line");

  int index[kColumnCount];
  std::fill(std::begin(index), std::end(index), -1);
  std::vector<std::string_view> header = Split(lines[0].text);
  for (size_t i = 0; i < header.size(); ++i) {
    int c = 0;
    while (c < kColumnCount && header[i] != kColumnNames[c]) ++c;
    if (c == kColumnCount) {
      throw Error(file, lines[0].number, "unknown column '" + std::string(header[i]) + "'");
    }
    if (index[c] >= 0) throw Error(file, lines[0].number, "column '" + std::string(header[i]) + "' twice");
    index[c] = static_cast<int>(i);
  }
  for (int c = 0; c < kColumnCount; ++c) {
    if (index[c] < 0 && !Optional(c)) {
      throw Error(file, lines[0].number, std::string("no column '") + kColumnNames[c] + "'");
    }
  }

  std::vector<Instrument> out;
  std::map<std::string, int> seen;  // code -> line
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> fields = Split(lines[i].text);
    if (fields.size() != header.size()) {
      throw Error(file, lines[i].number,
                  std::to_string(fields.size()) + " fields, the header has " + std::to_string(header.size()));
    }
    RowReader reader(file, lines[i].number, fields, index);
    Instrument in = ReadRow(reader, file, lines[i].number, exchange);
    auto [it, added] = seen.emplace(in.code, in.line);
    if (!added) reader.Fail("code " + in.code + " already on line " + std::to_string(it->second));
    out.push_back(std::move(in));
  }

  // Continuous codes stand for a future of the file, and option chains are keyed by one.
  std::map<std::string, const Instrument*> futures;
  for (const Instrument& in : out) {
    if (in.kind == Kind::Future) futures.emplace(in.code, &in);
  }
  for (const Instrument& in : out) {
    if (in.kind == Kind::Link && !futures.count(in.underlying)) {
      throw Error(file, in.line, "underlying: no future '" + in.underlying + "' in this file");
    }
    if (in.IsOption() && !futures.count(in.series)) {
      throw Error(file, in.line, "series: no future '" + in.series + "' in this file");
    }
  }
  return out;
}

InstrumentSet LoadInstrumentSet(const std::string& dir) {
  InstrumentSet set;
  const std::string listPath = dir + "/exchanges.csv";
  const std::string listName = BaseName(listPath);
  std::string text = ReadFile(listPath);
  std::vector<Line> lines = DataLines(text);
  if (lines.empty() || Split(lines[0].text) != std::vector<std::string_view>{"code", "name"}) {
    throw Error(listName, lines.empty() ? 0 : lines[0].number, "the header must be 'code,name'");
  }
  std::set<std::string> codes;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> f = Split(lines[i].text);
    if (f.size() != 2) throw Error(listName, lines[i].number, "expected code,name");
    bool good = !f[0].empty() && f[0].size() <= 8;
    for (char c : f[0]) good = good && c >= 'A' && c <= 'Z';
    if (!good) throw Error(listName, lines[i].number, "code: not an exchange code '" + std::string(f[0]) + "'");
    if (f[1].empty() || !ValidUtf8(f[1])) throw Error(listName, lines[i].number, "name: missing or not UTF-8");
    if (!codes.insert(std::string(f[0])).second) {
      throw Error(listName, lines[i].number, "exchange " + std::string(f[0]) + " listed twice");
    }
    set.exchanges.push_back({std::string(f[0]), std::string(f[1])});
  }
  if (set.exchanges.empty()) throw Error(listName, 0, "no exchange listed");

  for (const Exchange& ex : set.exchanges) {
    std::string path = dir + "/" + ex.code + ".csv";
    std::vector<Instrument> part = ParseInstruments(ReadFile(path), BaseName(path), ex.code);
    for (Instrument& in : part) set.instruments.push_back(std::move(in));
  }
  return set;
}

const Instrument* InstrumentSet::Find(std::string_view code, std::string_view exchange) const {
  for (const Instrument& in : instruments) {
    if (in.code == code && (exchange.empty() || in.exchange == exchange)) return &in;
  }
  return nullptr;
}

std::vector<const Instrument*> InstrumentSet::OfExchange(std::string_view exchange) const {
  std::vector<const Instrument*> out;
  for (const Instrument& in : instruments) {
    if (in.exchange == exchange) out.push_back(&in);
  }
  return out;
}

std::string DefaultDataDir() {
  if (const char* env = std::getenv("INSTRUMENTS_DATA_DIR"); env && *env) return env;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&DefaultDataDir), &info) && info.dli_fname) {
    std::string lib = info.dli_fname;
    size_t slash = lib.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : lib.substr(0, slash)) + "/demo/instruments";
  }
  return "demo/instruments";
}

}  // namespace instruments
