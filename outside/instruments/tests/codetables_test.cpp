#include "codetables.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace instruments;

const std::string kDataDir = std::string(TEST_SOURCE_DIR) + "/data";
constexpr int kTradingYear = 2026;

// UTF-8 bytes of a u8 literal, whether or not the build has char8_t.
template <class C>
std::string U8(const C* s) {
  return reinterpret_cast<const char*>(s);
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

template <class Row>
const FieldDesc<Row>& FieldNamed(std::span<const FieldDesc<Row>> fields, std::string_view name) {
  for (const auto& f : fields) {
    if (name == f.name) return f;
  }
  ADD_FAILURE() << "no field " << name;
  return fields.front();
}

template <class Row>
std::string_view Bytes(std::string_view record, const FieldDesc<Row>& f) {
  return record.substr(f.offset, f.size);
}

// A master record read by the generator's table.
struct Master {
  std::string_view record;
  std::string operator[](std::string_view name) const {
    const auto& f = FieldNamed(MasterFields(), name);
    return DecodeField(f.kind, Bytes(record, f));
  }
  std::string_view raw(std::string_view name) const { return Bytes(record, FieldNamed(MasterFields(), name)); }
};

struct ExchangeRecord {
  std::string_view record;
  std::string operator[](std::string_view name) const {
    const auto& f = FieldNamed(ExchangeFields(), name);
    return DecodeField(f.kind, Bytes(record, f));
  }
};

template <class Row>
void ExpectTiles(std::span<const FieldDesc<Row>> fields, int recordSize) {
  int next = 0;
  std::set<std::string> names;
  for (const auto& f : fields) {
    EXPECT_EQ(f.offset, next) << f.name;
    EXPECT_GT(f.size, 0) << f.name;
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    next = f.offset + f.size;
  }
  EXPECT_EQ(next, recordSize);
}

TEST(CodeTableLayout, FieldsTileTheRecordsWithoutGapOrOverlap) {
  ExpectTiles(ExchangeFields(), kExchangeRecordSize);
  ExpectTiles(MasterFields(), kMasterRecordSize);
  EXPECT_EQ(kExchangeRecordSize, 100);
  EXPECT_EQ(kMasterRecordSize, 472);
}

// The shipped set written once into a temporary program folder.
class WrittenTables : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/codetables_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = new fs::path(tmpl);
    set_ = new InstrumentSet(LoadInstrumentSet(kDataDir));
    written_ = new std::vector<std::string>(WriteCodeTables(*set_, dir_->string()));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete written_;
    delete set_;
    delete dir_;
  }

  static std::vector<std::string> Records(const std::string& file, int size) {
    std::string data = ReadAll(*dir_ / file);
    EXPECT_EQ(data.size() % size, 0u) << file;
    std::vector<std::string> out;
    for (size_t i = 0; i + size <= data.size(); i += size) out.push_back(data.substr(i, size));
    return out;
  }

  static Master Find(const std::vector<std::string>& records, const std::string& code) {
    for (const std::string& r : records) {
      if (Master{r}["code"] == code) return Master{r};
    }
    ADD_FAILURE() << "no record " << code;
    return Master{records.front()};
  }

  static fs::path* dir_;
  static InstrumentSet* set_;
  static std::vector<std::string>* written_;
};
fs::path* WrittenTables::dir_ = nullptr;
InstrumentSet* WrittenTables::set_ = nullptr;
std::vector<std::string>* WrittenTables::written_ = nullptr;

TEST_F(WrittenTables, FilesAreNamedAsTheTerminalOpensThemAndHoldWholeRecords) {
  std::vector<std::string> expected = {(*dir_ / "Table/exchange.tbl").string()};
  for (const char* ex : {"SHFE", "DCE", "CZCE", "CFFEX", "INE", "GFEX"}) {
    expected.push_back((*dir_ / (std::string("Table/") + ex + ".mst")).string());
    EXPECT_EQ(fs::file_size(*dir_ / MasterFilePath(ex)), set_->OfExchange(ex).size() * kMasterRecordSize) << ex;
  }
  EXPECT_EQ(*written_, expected);
  EXPECT_EQ(fs::file_size(*dir_ / ExchangeListPath()), 6u * kExchangeRecordSize);
  // Nothing but the tables: no temporary file is left behind.
  size_t entries = std::distance(fs::directory_iterator(*dir_ / "Table"), fs::directory_iterator());
  EXPECT_EQ(entries, expected.size());
}

// Every field of every record, read back by the table, gives the value it was written from,
// and its padding is the padding of its kind.
TEST_F(WrittenTables, EveryFieldReadsBackByTheTable) {
  std::vector<MasterRow> rows = MasterRows(*set_);
  std::map<std::string, std::vector<std::string>> files;
  std::map<std::string, size_t> next;
  for (const auto& ex : set_->exchanges) files[ex.code] = Records(MasterFilePath(ex.code), kMasterRecordSize);
  for (const MasterRow& row : rows) {
    const Instrument& in = *row.instrument;
    const std::string& record = files[in.exchange].at(next[in.exchange]++);
    for (const auto& f : MasterFields()) {
      std::string_view bytes = Bytes(record, f);
      EXPECT_EQ(DecodeField(f.kind, bytes), f.value(row)) << in.code << " " << f.name;
      switch (f.kind) {
        case FieldKind::Text:
          EXPECT_EQ(bytes.back(), '\0') << in.code << " " << f.name;
          EXPECT_EQ(bytes.find_first_not_of('\0', bytes.find('\0')), std::string_view::npos) << f.name;
          break;
        case FieldKind::Number:
        case FieldKind::Decimal:
          EXPECT_EQ(bytes.find('\0'), std::string_view::npos) << in.code << " " << f.name;
          EXPECT_NE(bytes.front(), ' ') << in.code << " " << f.name;
          break;
        case FieldKind::Filler:
          EXPECT_EQ(bytes.find_first_not_of(bytes.front()), std::string_view::npos) << f.name;
          break;
        default:
          break;
      }
    }
  }
  for (const auto& [ex, records] : files) EXPECT_EQ(next[ex], records.size()) << ex;
}

TEST_F(WrittenTables, ExchangeListCarriesCodesNamesAndPeriods) {
  std::vector<std::string> records = Records(ExchangeListPath(), kExchangeRecordSize);
  std::vector<ExchangeRow> rows = ExchangeRows(*set_);
  ASSERT_EQ(records.size(), 6u);
  for (size_t i = 0; i < records.size(); ++i) {
    for (const auto& f : ExchangeFields()) {
      EXPECT_EQ(DecodeField(f.kind, Bytes(records[i], f)), f.value(rows[i])) << i << " " << f.name;
    }
  }
  struct Expect {
    const char* code;
    std::string name;
    const char* periods[6];
  };
  const Expect expect[] = {
      {"SHFE", U8(u8"上海期货交易所"),
       {"2100000000", "0230000000", "0900000000", "1130000000", "1330000000", "1500000000"}},
      {"CZCE", U8(u8"郑州商品交易所"),
       {"2100000000", "2300000000", "0900000000", "1130000000", "1330000000", "1500000000"}},
      {"CFFEX", U8(u8"中国金融期货交易所"),
       {"0000000000", "0000000000", "0930000000", "1130000000", "1300000000", "1515000000"}},
      {"GFEX", U8(u8"广州期货交易所"),
       {"0000000000", "0000000000", "0900000000", "1130000000", "1330000000", "1500000000"}},
  };
  const char* names[] = {"period1_start", "period1_end", "period2_start", "period2_end", "period3_start", "period3_end"};
  for (const Expect& e : expect) {
    const std::string* found = nullptr;
    for (const std::string& r : records) {
      if (ExchangeRecord{r}["exchange_code"] == e.code) found = &r;
    }
    ASSERT_NE(found, nullptr) << e.code;
    ExchangeRecord x{*found};
    EXPECT_EQ(x["exchange_name"], e.name);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(x[names[p]], e.periods[p]) << e.code << " " << names[p];
  }
  // The name is stored in the code page: the compiler's narrow literal holds the same bytes.
  std::string_view name = Bytes(records[0], FieldNamed(ExchangeFields(), "exchange_name"));
  const std::string gb = "上海期货交易所";
  EXPECT_EQ(name.substr(0, gb.size()), gb);
  EXPECT_EQ(name.substr(gb.size()), std::string(31 - gb.size(), ' '));
  EXPECT_EQ(records[0].back(), '\n');
}

TEST_F(WrittenTables, AFewInstrumentsRoundTripWithTheirMeaning) {
  auto shfe = Records(MasterFilePath("SHFE"), kMasterRecordSize);
  Master cu = Find(shfe, "cu2702");
  EXPECT_EQ(cu["exchange_id"], "SHFE");
  EXPECT_EQ(cu["code_kind"], "0");
  EXPECT_EQ(cu["name"], U8(u8"沪铜2702"));
  EXPECT_EQ(cu.raw("name").substr(0, std::strlen("沪铜2702")), "沪铜2702");  // code-page bytes
  EXPECT_EQ(cu["exchange_inst_code"], "cu2702");
  EXPECT_EQ(cu["product_id"], "cu");
  EXPECT_EQ(cu["product_class"], "1");
  EXPECT_EQ(cu["delivery_year"], "2027");
  EXPECT_EQ(cu["delivery_month"], "2");
  EXPECT_EQ(cu["multiplier"], "5");
  EXPECT_EQ(cu["price_tick"], "10.0000");
  EXPECT_EQ(cu["expire_date"], "20270215");
  EXPECT_EQ(cu["sub_name"], U8(u8"铜"));
  EXPECT_EQ(cu["position_date_type"], "1");
  EXPECT_EQ(cu["option_type"], "0");

  Master link = Find(shfe, "cu00");
  EXPECT_EQ(link["code_kind"], "1");
  EXPECT_EQ(link["link_code"], "cu2702");
  EXPECT_EQ(link["futures_kind"], cu["futures_kind"]);

  auto czce = Records(MasterFilePath("CZCE"), kMasterRecordSize);
  Master sr = Find(czce, "SR705C5600");
  EXPECT_EQ(sr["product_class"], "2");
  EXPECT_EQ(sr["option_type"], "1");
  EXPECT_EQ(sr["strike_price"], "5600.0000");
  EXPECT_EQ(sr["underlying_code"], "SR705");
  EXPECT_EQ(sr["option_series"], "SR705");
  EXPECT_EQ(sr["futures_kind"], "0000");
  EXPECT_EQ(sr["position_date_type"], "2");
  EXPECT_EQ(Find(czce, "SR705P5600")["option_type"], "2");

  auto cffex = Records(MasterFilePath("CFFEX"), kMasterRecordSize);
  Master io = Find(cffex, "IO2701-C-4200");
  EXPECT_EQ(io["product_id"], "IO");
  EXPECT_EQ(io["underlying_code"], "IO2701");
  EXPECT_EQ(io["option_series"], "IF2701");
  EXPECT_EQ(io["multiplier"], "100");
  EXPECT_EQ(Find(cffex, "TS2703")["price_tick"], "0.0020");
}

TEST_F(WrittenTables, EachFuturesProductHasItsOwnKindNumber) {
  std::map<std::string, std::string> byProduct;
  std::map<std::string, std::string> byNumber;
  for (const auto& ex : set_->exchanges) {
    for (const std::string& r : Records(MasterFilePath(ex.code), kMasterRecordSize)) {
      Master m{r};
      std::string number = m["futures_kind"];
      if (m["product_class"] != "1") {
        EXPECT_EQ(number, "0000") << m["code"];
        continue;
      }
      EXPECT_NE(number, "0000") << m["code"];
      std::string product = ex.code + "/" + m["product_id"];
      auto [p, newProduct] = byProduct.emplace(product, number);
      EXPECT_EQ(p->second, number) << m["code"];
      auto [n, newNumber] = byNumber.emplace(number, product);
      EXPECT_EQ(n->second, product) << m["code"];
    }
  }
  EXPECT_GT(byProduct.size(), 40u);
}

// What the terminal's loader derives from the fields it reads comes out as the set means it.
TEST_F(WrittenTables, TheLoadersDerivationsGiveTheIntendedValues) {
  auto tickDecimals = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.back() == '0') t.pop_back();
    long point = static_cast<long>(t.find('.'));
    return static_cast<long>(t.size()) - point - 1;
  };
  auto monthText = [](std::string underlying, const std::string& product, int year, int month) {
    if (product.rfind("IO", 0) == 0) underlying.replace(0, 2, "IF");
    if (product.rfind("HO", 0) == 0) underlying.replace(0, 2, "IH");
    size_t i = 0;
    while (i < underlying.size() && std::isalpha(static_cast<unsigned char>(underlying[i]))) ++i;
    int v = std::atoi(underlying.c_str() + i);
    char buf[16];
    if (v <= 0) {
      std::snprintf(buf, sizeof buf, "%02d%02d", year % 100, month);
    } else if (v > 999) {
      std::snprintf(buf, sizeof buf, "%d", v);
    } else {
      int k = v / 100 + (kTradingYear / 10) * 10;
      if (k < kTradingYear) k += 10;
      std::snprintf(buf, sizeof buf, "%02d%02d", k % 100, v % 100);
    }
    return std::string(buf);
  };
  for (const auto& ex : set_->exchanges) {
    for (const std::string& r : Records(MasterFilePath(ex.code), kMasterRecordSize)) {
      Master m{r};
      const Instrument* in = set_->Find(m["code"], ex.code);
      ASSERT_NE(in, nullptr) << m["code"];
      // Delivery: a full year at or after the trading year is taken as the year.
      int year = std::atoi(std::string(m.raw("delivery_year")).c_str());
      ASSERT_GE(year, kTradingYear) << in->code;
      EXPECT_EQ(year, in->DeliveryYear());
      EXPECT_EQ(std::atoi(std::string(m.raw("delivery_month")).c_str()), in->DeliveryMonth());
      // Tick decimals and the four-decimal cut.
      std::ostringstream tick;
      tick << in->tick;
      std::string t = tick.str();
      long decimals = t.find('.') == std::string::npos ? 0 : static_cast<long>(t.size() - t.find('.') - 1);
      EXPECT_EQ(tickDecimals(std::string(m.raw("price_tick"))), decimals) << in->code;
      double cut = std::floor(std::stod(m["price_tick"]) * 10000) / 10000;
      EXPECT_NEAR(cut, in->tick, 1e-9) << in->code;
      // The contract month text from the underlying field.
      EXPECT_EQ(monthText(m["underlying_code"], m["product_id"], year, in->DeliveryMonth()),
                std::to_string(in->month))
          << in->code;
      // Expire dates are eight characters, so days-left is computed; options carry a chain key
      // that is a code of the same file.
      EXPECT_EQ(m["expire_date"].size(), 8u) << in->code;
      if (in->IsOption()) {
        ASSERT_FALSE(m["option_series"].empty()) << in->code;
        EXPECT_NE(set_->Find(m["option_series"], ex.code), nullptr) << in->code;
      }
    }
  }
}

class TableFolder : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/codetables_folder.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(TableFolder, AValueThatDoesNotFitNamesItsRowAndLeavesTheOldFiles) {
  InstrumentSet set = LoadInstrumentSet(kDataDir);
  WriteCodeTables(set, dir_.string());
  std::string listBefore = ReadAll(dir_ / ExchangeListPath());
  std::string shfeBefore = ReadAll(dir_ / MasterFilePath("SHFE"));

  Instrument& victim = set.instruments[3];
  victim.name = U8(u8"一个名字太长的合约名称啊");  // 12 characters: 24 code-page bytes
  try {
    WriteCodeTables(set, dir_.string());
    FAIL() << "a 24-byte name was written";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), victim.file);
    EXPECT_EQ(e.line(), victim.line);
    EXPECT_NE(std::string(e.what()).find("name:"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("needs 24 bytes, the field holds 20"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(dir_ / ExchangeListPath()), listBefore);
  EXPECT_EQ(ReadAll(dir_ / MasterFilePath("SHFE")), shfeBefore);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Table"), fs::directory_iterator()), 7);
}

TEST_F(TableFolder, AnExchangeWithoutInstrumentsIsRefused) {
  InstrumentSet set = LoadInstrumentSet(kDataDir);
  set.exchanges.push_back({"NONE", "x"});
  EXPECT_THROW(WriteCodeTables(set, dir_.string()), Error);
  EXPECT_FALSE(fs::exists(dir_ / ExchangeListPath()));
}

TEST_F(TableFolder, RewritingReplacesTheFilesWhole) {
  InstrumentSet set = LoadInstrumentSet(kDataDir);
  fs::create_directories(dir_ / "Table");
  std::ofstream(dir_ / MasterFilePath("SHFE")) << std::string(10000, 'x');
  WriteCodeTables(set, dir_.string());
  EXPECT_EQ(fs::file_size(dir_ / MasterFilePath("SHFE")), set.OfExchange("SHFE").size() * kMasterRecordSize);
}

}  // namespace
