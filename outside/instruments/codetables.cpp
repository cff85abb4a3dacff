#include "codetables.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/atomicfile.h"

namespace instruments {

namespace {

std::string Fixed4(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", x);
  return buf;
}

std::string Date(int yyyymmdd) { return yyyymmdd ? std::to_string(yyyymmdd) : std::string(); }

std::string Time10(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010u", v);
  return buf;
}

const Instrument& I(const MasterRow& r) { return *r.instrument; }

bool IsShanghai(const std::string& exchange) { return exchange == "SHFE" || exchange == "INE"; }

using X = ExchangeRow;
using M = MasterRow;

constexpr FieldDesc<ExchangeRow> kExchangeFields[] = {
    {"exchange_code", 0, 8, FieldKind::SpacedText, [](const X& r) { return r.exchange->code; }},
    {"exchange_name", 8, 31, FieldKind::SpacedText, [](const X& r) { return r.exchange->name; }},
    {"period1_start", 39, 10, FieldKind::Digits, [](const X& r) { return Time10(r.period[0][0]); }},
    {"period1_end", 49, 10, FieldKind::Digits, [](const X& r) { return Time10(r.period[0][1]); }},
    {"period2_start", 59, 10, FieldKind::Digits, [](const X& r) { return Time10(r.period[1][0]); }},
    {"period2_end", 69, 10, FieldKind::Digits, [](const X& r) { return Time10(r.period[1][1]); }},
    {"period3_start", 79, 10, FieldKind::Digits, [](const X& r) { return Time10(r.period[2][0]); }},
    {"period3_end", 89, 10, FieldKind::Digits, [](const X& r) { return Time10(r.period[2][1]); }},
    {"line_end", 99, 1, FieldKind::Filler, [](const X&) { return std::string("\n"); }},
};

constexpr FieldDesc<MasterRow> kMasterFields[] = {
    {"code", 0, 31, FieldKind::Text, [](const M& r) { return I(r).code; }},
    {"exchange_id", 31, 9, FieldKind::Text, [](const M& r) { return I(r).exchange; }},
    {"link_code", 40, 31, FieldKind::Text,
     [](const M& r) { return I(r).kind == Kind::Link ? I(r).underlying : std::string(); }},
    {"code_kind", 71, 1, FieldKind::Char,
     [](const M& r) { return std::string(I(r).kind == Kind::Link ? "1" : "0"); }},
    {"name", 72, 21, FieldKind::Text, [](const M& r) { return I(r).name; }},
    {"exchange_inst_code", 93, 31, FieldKind::Text,
     [](const M& r) { return I(r).kind == Kind::Link ? std::string() : I(r).code; }},
    {"product_id", 124, 31, FieldKind::Text, [](const M& r) { return I(r).product; }},
    {"product_class", 155, 1, FieldKind::Char,
     [](const M& r) { return std::string(I(r).IsOption() ? "2" : "1"); }},
    {"delivery_year", 156, 10, FieldKind::Number, [](const M& r) { return std::to_string(I(r).DeliveryYear()); }},
    {"delivery_month", 166, 10, FieldKind::Number,
     [](const M& r) { return std::to_string(I(r).DeliveryMonth()); }},
    {"max_market_volume", 176, 10, FieldKind::Number,
     [](const M& r) { return std::to_string(I(r).maxMarketVolume); }},
    {"min_market_volume", 186, 10, FieldKind::Number,
     [](const M& r) { return std::string(I(r).maxMarketVolume > 0 ? "1" : "0"); }},
    {"max_limit_volume", 196, 10, FieldKind::Number,
     [](const M& r) { return std::to_string(I(r).maxLimitVolume); }},
    {"min_limit_volume", 206, 10, FieldKind::Number, [](const M&) { return std::string("1"); }},
    {"multiplier", 216, 10, FieldKind::Number, [](const M& r) { return std::to_string(I(r).multiplier); }},
    {"price_tick", 226, 16, FieldKind::Decimal, [](const M& r) { return Fixed4(I(r).tick); }},
    {"create_date", 242, 9, FieldKind::Text, [](const M& r) { return Date(I(r).openDate); }},
    {"open_date", 251, 9, FieldKind::Text, [](const M& r) { return Date(I(r).openDate); }},
    {"expire_date", 260, 9, FieldKind::Text, [](const M& r) { return Date(I(r).expireDate); }},
    {"start_deliv_date", 269, 9, FieldKind::Text, [](const M& r) { return Date(I(r).startDelivDate); }},
    {"end_deliv_date", 278, 9, FieldKind::Text, [](const M& r) { return Date(I(r).endDelivDate); }},
    {"life_phase", 287, 1, FieldKind::Char, [](const M&) { return std::string("1"); }},
    {"is_trading", 288, 10, FieldKind::Number, [](const M&) { return std::string("1"); }},
    {"position_type", 298, 1, FieldKind::Char, [](const M&) { return std::string("2"); }},
    {"position_date_type", 299, 1, FieldKind::Char,
     [](const M& r) { return std::string(IsShanghai(I(r).exchange) ? "1" : "2"); }},
    {"long_margin_ratio", 300, 16, FieldKind::Decimal, [](const M& r) { return Fixed4(I(r).longMargin); }},
    {"short_margin_ratio", 316, 16, FieldKind::Decimal, [](const M& r) { return Fixed4(I(r).shortMargin); }},
    {"futures_kind", 332, 4, FieldKind::Digits,
     [](const M& r) {
       char buf[16];
       std::snprintf(buf, sizeof buf, "%04d", r.kindNumber);
       return std::string(buf);
     }},
    {"sub_name", 336, 20, FieldKind::Text, [](const M& r) { return I(r).productName; }},
    {"underlying_code", 356, 31, FieldKind::Text,
     [](const M& r) { return I(r).IsOption() ? I(r).underlying : I(r).product; }},
    {"option_series", 387, 31, FieldKind::Text,
     [](const M& r) { return I(r).IsOption() ? I(r).series : std::string(); }},
    {"extra_flag", 418, 1, FieldKind::Char, [](const M&) { return std::string("0"); }},
    {"strike_price", 419, 16, FieldKind::Decimal,
     [](const M& r) { return Fixed4(I(r).IsOption() ? I(r).strike : 0.0); }},
    {"option_type", 435, 1, FieldKind::Char,
     [](const M& r) {
       return std::string(I(r).kind == Kind::Call ? "1" : I(r).kind == Kind::Put ? "2" : "0");
     }},
    {"extra_text", 436, 31, FieldKind::Text, [](const M&) { return std::string(); }},
    {"unused", 467, 5, FieldKind::Filler, [](const M&) { return std::string(); }},
};

template <class Row, size_t N>
constexpr bool Tiles(const FieldDesc<Row> (&fields)[N], int recordSize) {
  int next = 0;
  for (const auto& f : fields) {
    if (f.offset != next || f.size <= 0) return false;
    next += f.size;
  }
  return next == recordSize;
}
static_assert(Tiles(kExchangeFields, kExchangeRecordSize), "exchange list fields must tile the record");
static_assert(Tiles(kMasterFields, kMasterRecordSize), "master fields must tile the record");

// iconv between UTF-8 and the system code page; false on a character it cannot carry.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->assign(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out->data();
  size_t dstLeft = out->size();
  size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || srcLeft != 0) return false;
  out->resize(out->size() - dstLeft);
  return true;
}

struct Source {
  std::string file;
  int line;
};

[[noreturn]] void Fail(const Source& src, const char* field, const std::string& reason) {
  throw Error(src.file, src.line, std::string(field) + ": " + reason);
}

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

void Put(std::string& record, const char* name, int offset, int size, FieldKind kind,
         const std::string& value, const Source& src) {
  std::string bytes;
  char pad = ' ';
  switch (kind) {
    case FieldKind::Text:
    case FieldKind::SpacedText:
      if (!Convert("GB18030", "UTF-8", value, &bytes)) Fail(src, name, "'" + value + "' has no code-page form");
      pad = kind == FieldKind::Text ? '\0' : ' ';
      if (kind == FieldKind::Text && static_cast<int>(bytes.size()) >= size) {
        Fail(src, name, "'" + value + "' needs " + std::to_string(bytes.size()) + " bytes, the field holds " +
                            std::to_string(size - 1));
      }
      break;
    case FieldKind::Number:
      if (!AllDigits(value)) Fail(src, name, "'" + value + "' is not a whole number");
      bytes = value;
      break;
    case FieldKind::Decimal: {
      size_t point = value.find('.');
      if (point == std::string::npos || !AllDigits(value.substr(0, point)) ||
          value.size() - point - 1 != 4 || !AllDigits(value.substr(point + 1))) {
        Fail(src, name, "'" + value + "' is not a number with four decimals");
      }
      bytes = value;
      break;
    }
    case FieldKind::Digits:
      if (!AllDigits(value) || static_cast<int>(value.size()) != size) {
        Fail(src, name, "'" + value + "' is not " + std::to_string(size) + " digits");
      }
      bytes = value;
      break;
    case FieldKind::Char:
      if (value.size() != 1) Fail(src, name, "'" + value + "' is not one character");
      bytes = value;
      break;
    case FieldKind::Filler:
      if (value.size() > 1) Fail(src, name, "filler is not one byte");
      pad = value.empty() ? '\0' : value[0];
      break;
  }
  if (static_cast<int>(bytes.size()) > size) {
    Fail(src, name, "'" + value + "' needs " + std::to_string(bytes.size()) + " bytes, the field holds " +
                        std::to_string(size));
  }
  std::memcpy(&record[offset], bytes.data(), bytes.size());
  std::memset(&record[offset + bytes.size()], pad, size - bytes.size());
}

template <class Row>
std::string Encode(std::span<const FieldDesc<Row>> fields, int size, const Row& row, const Source& src) {
  std::string record(size, '\0');
  for (const auto& f : fields) Put(record, f.name, f.offset, f.size, f.kind, f.value(row), src);
  return record;
}

unsigned Hhmmss(int minutes) { return static_cast<unsigned>(minutes / 60) * 100000000u + (minutes % 60) * 1000000u; }

// Replaces the file atomically.
void WriteAtomically(const std::filesystem::path& path, const std::string& data) {
  if (!platform::WriteFileAtomically(path.string(), data))
    throw Error(path.string(), 0, std::string("cannot be written: ") + std::strerror(errno));
}

}  // namespace

std::span<const FieldDesc<ExchangeRow>> ExchangeFields() { return kExchangeFields; }
std::span<const FieldDesc<MasterRow>> MasterFields() { return kMasterFields; }

std::vector<ExchangeRow> ExchangeRows(const InstrumentSet& set) {
  std::vector<ExchangeRow> rows;
  for (const Exchange& ex : set.exchanges) {
    ExchangeRow row;
    row.exchange = &ex;
    // Earliest start and latest end per period; a night end after midnight counts as later.
    int start[3] = {-1, -1, -1};
    int end[3] = {-1, -1, -1};
    for (const Instrument& in : set.instruments) {
      if (in.exchange != ex.code) continue;
      for (const Session& s : in.sessions) {
        int p = s.start >= 18 * 60 ? 0 : s.start < 12 * 60 ? 1 : 2;
        int e = s.CrossesMidnight() ? s.end + 24 * 60 : s.end;
        if (start[p] < 0 || s.start < start[p]) start[p] = s.start;
        if (e > end[p]) end[p] = e;
      }
    }
    for (int p = 0; p < 3; ++p) {
      if (start[p] < 0) continue;
      row.period[p][0] = Hhmmss(start[p]);
      row.period[p][1] = Hhmmss(end[p] % (24 * 60));
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<MasterRow> MasterRows(const InstrumentSet& set) {
  std::map<std::pair<std::string, std::string>, int> numbers;  // (exchange, product) of futures
  for (const Instrument& in : set.instruments) {
    if (in.kind != Kind::Future) continue;
    numbers.emplace(std::pair(in.exchange, in.product), static_cast<int>(numbers.size()) + 1);
  }
  std::vector<MasterRow> rows;
  for (const Instrument& in : set.instruments) {
    MasterRow row;
    row.instrument = &in;
    if (!in.IsOption()) {
      auto it = numbers.find(std::pair(in.exchange, in.product));
      row.kindNumber = it == numbers.end() ? 0 : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string EncodeExchangeRecord(const ExchangeRow& row) {
  return Encode(ExchangeFields(), kExchangeRecordSize, row, Source{"exchanges.csv", 0});
}

std::string EncodeMasterRecord(const MasterRow& row) {
  return Encode(MasterFields(), kMasterRecordSize, row, Source{row.instrument->file, row.instrument->line});
}

std::string DecodeField(FieldKind kind, std::string_view bytes) {
  std::string_view v = bytes;
  switch (kind) {
    case FieldKind::Text:
      v = v.substr(0, v.find('\0'));
      break;
    case FieldKind::SpacedText:
    case FieldKind::Number:
    case FieldKind::Decimal:
      while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
      break;
    case FieldKind::Filler:
      // The fill byte, as the value names it; a mixed span comes back whole.
      if (!v.empty() && v.find_first_not_of(v.front()) == std::string_view::npos) {
        return v.front() == '\0' ? std::string() : std::string(1, v.front());
      }
      return std::string(v);
    case FieldKind::Digits:
    case FieldKind::Char:
      return std::string(v);
  }
  if (kind == FieldKind::Text || kind == FieldKind::SpacedText) {
    std::string utf8;
    if (Convert("UTF-8", "GB18030", v, &utf8)) return utf8;
  }
  return std::string(v);
}

std::string ExchangeListPath() { return "Table/exchange.tbl"; }

std::string MasterFilePath(const std::string& exchange) { return "Table/" + exchange + ".mst"; }

std::vector<std::string> WriteCodeTables(const InstrumentSet& set, const std::string& programDir) {
  // Build everything first, so that a bad value leaves every file as it was.
  std::vector<std::pair<std::string, std::string>> files;
  std::string list;
  for (const ExchangeRow& row : ExchangeRows(set)) list += EncodeExchangeRecord(row);
  files.emplace_back(ExchangeListPath(), std::move(list));

  std::vector<MasterRow> rows = MasterRows(set);
  for (const Exchange& ex : set.exchanges) {
    std::string master;
    for (const MasterRow& row : rows) {
      if (row.instrument->exchange == ex.code) master += EncodeMasterRecord(row);
    }
    // The terminal gives up the whole load on a master file without a record.
    if (master.empty()) throw Error(ex.code + ".csv", 0, "no instruments");
    files.emplace_back(MasterFilePath(ex.code), std::move(master));
  }

  std::filesystem::path root(programDir);
  std::error_code ec;
  std::filesystem::create_directories(root / "Table", ec);
  if (ec) throw Error((root / "Table").string(), 0, "cannot be created: " + ec.message());
  std::vector<std::string> written;
  for (const auto& [rel, data] : files) {
    WriteAtomically(root / rel, data);
    written.push_back((root / rel).string());
  }
  return written;
}

}  // namespace instruments
