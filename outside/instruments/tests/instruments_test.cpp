#include "instruments.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using instruments::Error;
using instruments::Instrument;
using instruments::InstrumentSet;
using instruments::Kind;

const std::string kDataDir = std::string(TEST_SOURCE_DIR) + "/data";
constexpr int kToday = 20261215;

class ShippedSet : public testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new InstrumentSet(instruments::LoadInstrumentSet(kDataDir)); }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  static InstrumentSet* set_;
};
InstrumentSet* ShippedSet::set_ = nullptr;

TEST_F(ShippedSet, HoldsTheSixExchangesWithFuturesOptionsAndLinks) {
  std::vector<std::string> codes;
  for (const auto& ex : set_->exchanges) codes.push_back(ex.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"SHFE", "DCE", "CZCE", "CFFEX", "INE", "GFEX"}));
  for (const auto& ex : set_->exchanges) {
    std::map<Kind, int> count;
    for (const Instrument* in : set_->OfExchange(ex.code)) ++count[in->kind];
    EXPECT_GE(count[Kind::Future], 20) << ex.code;
    EXPECT_GT(count[Kind::Link], 0) << ex.code;
    EXPECT_GT(count[Kind::Call], 0) << ex.code;
    EXPECT_EQ(count[Kind::Call], count[Kind::Put]) << ex.code;
  }
}

TEST_F(ShippedSet, EveryInstrumentTradesOnTheDemoDate) {
  for (const Instrument& in : set_->instruments) {
    EXPECT_LE(in.openDate, kToday) << in.code;
    EXPECT_GE(in.expireDate, kToday) << in.code;
    EXPECT_GE(in.month, 2612) << in.code;
    EXPECT_LE(in.month, 2712) << in.code;
  }
}

TEST_F(ShippedSet, CodesAreWrittenAsEachExchangeWritesThem) {
  const std::regex czceFuture("[A-Z]{2}[0-9]{3}");
  const std::regex future("[a-zA-Z]{1,2}[0-9]{4}");
  const std::regex czceOption("([A-Z]{2}[0-9]{3})([CP])([0-9]+)");
  const std::regex shfeOption("([a-z]{2}[0-9]{4})([CP])([0-9]+)");
  const std::regex dashedOption("([a-zA-Z]{1,2}[0-9]{4})-([CP])-([0-9]+)");
  for (const Instrument& in : set_->instruments) {
    bool czce = in.exchange == "CZCE";
    if (in.kind == Kind::Future) {
      EXPECT_TRUE(std::regex_match(in.code, czce ? czceFuture : future)) << in.code;
      std::string digits = std::to_string(in.month);
      EXPECT_EQ(in.code, in.product + (czce ? digits.substr(1) : digits));
    } else if (in.IsOption()) {
      const std::regex& style = czce                                           ? czceOption
                                : in.exchange == "SHFE" || in.exchange == "INE" ? shfeOption
                                                                                : dashedOption;
      std::smatch m;
      ASSERT_TRUE(std::regex_match(in.code, m, style)) << in.code;
      EXPECT_EQ(m[2].str(), in.kind == Kind::Call ? "C" : "P") << in.code;
      EXPECT_EQ(std::stod(m[3].str()), in.strike) << in.code;
    }
  }
}

TEST_F(ShippedSet, OptionRowsPairCallsAndPutsOnTheSameStrikes) {
  std::map<std::string, std::set<double>> calls, puts;
  for (const Instrument& in : set_->instruments) {
    if (!in.IsOption()) continue;
    (in.kind == Kind::Call ? calls : puts)[in.exchange + " " + in.series].insert(in.strike);
    const Instrument* series = set_->Find(in.series, in.exchange);
    ASSERT_NE(series, nullptr) << in.code;
    EXPECT_EQ(series->kind, Kind::Future) << in.code;
    EXPECT_EQ(series->month, in.month) << in.code;
    EXPECT_LE(in.expireDate, series->expireDate) << in.code;
  }
  EXPECT_GE(calls.size(), 20u);
  for (const auto& [chain, strikes] : calls) {
    EXPECT_GE(strikes.size(), 3u) << chain;
    EXPECT_EQ(strikes, puts[chain]) << chain;
  }
  EXPECT_EQ(calls.size(), puts.size());
}

TEST_F(ShippedSet, NightSessionsWhereTheExchangesTradeAtNight) {
  std::map<std::string, bool> night;
  for (const Instrument& in : set_->instruments) {
    for (const auto& s : in.sessions) night[in.exchange] = night[in.exchange] || s.start >= 18 * 60;
  }
  EXPECT_TRUE(night["SHFE"]);
  EXPECT_TRUE(night["INE"]);
  EXPECT_TRUE(night["DCE"]);
  EXPECT_TRUE(night["CZCE"]);
  EXPECT_FALSE(night["CFFEX"]);
  EXPECT_FALSE(night["GFEX"]);
  // Gold trades past midnight, rebar stops at 23:00.
  const auto& au = set_->Find("au2702")->sessions.front();
  EXPECT_TRUE(au.CrossesMidnight());
  EXPECT_EQ(au.end, 2 * 60 + 30);
  EXPECT_FALSE(set_->Find("rb2705")->sessions.front().CrossesMidnight());
}

TEST_F(ShippedSet, LinksStandForAFutureOfTheirProduct) {
  for (const Instrument& in : set_->instruments) {
    if (in.kind != Kind::Link) continue;
    const Instrument* target = set_->Find(in.underlying, in.exchange);
    ASSERT_NE(target, nullptr) << in.code;
    EXPECT_EQ(target->product, in.product) << in.code;
    EXPECT_EQ(target->month, in.month) << in.code;
  }
}

// UTF-8 bytes of a u8 literal, whether or not the build has char8_t.
template <class C>
std::string U8(const C* s) {
  return reinterpret_cast<const char*>(s);
}

// One exchange's file: a comment, the header, a future, the row under test (line 4), a call.
const char kHeader[] =
    "code,name,type,product,product_name,month,underlying,series,strike,multiplier,tick,"
    "open_date,expire_date,start_deliv,end_deliv,pre_settle,upper_limit,lower_limit,"
    "long_margin,short_margin,max_limit_vol,max_market_vol,sessions\n";
const std::string kFuture = U8(
    u8"cu2702,沪铜2702,future,cu,铜,2702,,,,5,10,20260216,20270215,20270216,20270222,77940,83390,"
    u8"72490,0.09,0.09,500,0,21:00-01:00 09:00-10:15 10:30-11:30 13:30-15:00");
const std::string kCall = U8(
    u8"cu2702C78000,沪铜2702购78000,call,cu_o,铜期权,2702,cu2702,cu2702,78000,5,1,20260216,20270125,,,"
    u8"1500,7000,1,0.09,0.09,500,0,21:00-01:00 09:00-10:15 10:30-11:30 13:30-15:00");

std::string Csv(const std::string& row4) {
  return "# test data\n" + std::string(kHeader) + kFuture + "\n" + row4 + "\n\n" + kCall + "\n";
}

std::string Put() {
  std::string put = kCall;
  put.replace(put.find("C78000"), 1, "P");
  put.replace(put.find(",call,"), 6, ",put,");
  const std::string call = U8(u8"购"), putMark = U8(u8"沽");
  put.replace(put.find(call), call.size(), putMark);
  return put;
}

TEST(InstrumentCsv, AGoodFileReadsEveryField) {
  auto rows = instruments::ParseInstruments(Csv(Put()), "TEST.csv", "SHFE");
  ASSERT_EQ(rows.size(), 3u);
  const Instrument& f = rows[0];
  EXPECT_EQ(f.exchange, "SHFE");
  EXPECT_EQ(f.code, "cu2702");
  EXPECT_EQ(f.name, U8(u8"沪铜2702"));
  EXPECT_EQ(f.kind, Kind::Future);
  EXPECT_EQ(f.productName, U8(u8"铜"));
  EXPECT_EQ(f.DeliveryYear(), 2027);
  EXPECT_EQ(f.DeliveryMonth(), 2);
  EXPECT_EQ(f.multiplier, 5);
  EXPECT_EQ(f.tick, 10);
  EXPECT_EQ(f.openDate, 20260216);
  EXPECT_EQ(f.endDelivDate, 20270222);
  EXPECT_EQ(f.preSettle, 77940);
  EXPECT_EQ(f.upperLimit, 83390);
  EXPECT_EQ(f.lowerLimit, 72490);
  EXPECT_DOUBLE_EQ(f.longMargin, 0.09);
  EXPECT_EQ(f.maxLimitVolume, 500);
  EXPECT_EQ(f.maxMarketVolume, 0);
  ASSERT_EQ(f.sessions.size(), 4u);
  EXPECT_EQ(f.sessions[0].start, 21 * 60);
  EXPECT_EQ(f.sessions[0].end, 60);
  EXPECT_EQ(f.sessions[3].end, 15 * 60);
  EXPECT_EQ(f.line, 3);
  EXPECT_EQ(rows[1].kind, Kind::Put);
  EXPECT_EQ(rows[1].line, 4);
  const Instrument& c = rows[2];
  EXPECT_EQ(c.kind, Kind::Call);
  EXPECT_EQ(c.line, 6);  // after a blank line
  EXPECT_EQ(c.strike, 78000);
  EXPECT_EQ(c.series, "cu2702");
  EXPECT_EQ(c.startDelivDate, 0);
}

struct BadRow {
  const char* label;
  std::string row;
  const char* reason;
};

std::string With(const std::string& row, const std::string& from, const std::string& to) {
  std::string r = row;
  size_t at = r.find(from);
  if (at == std::string::npos) ADD_FAILURE() << from << " not in " << row;
  else r.replace(at, from.size(), to);
  return r;
}

class InstrumentCsvBadRow : public testing::TestWithParam<BadRow> {};

TEST_P(InstrumentCsvBadRow, GivesAnErrorNamingFileAndLine) {
  const BadRow& c = GetParam();
  try {
    instruments::ParseInstruments(Csv(c.row), "TEST.csv", "SHFE");
    FAIL() << "accepted: " << c.row;
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), "TEST.csv");
    EXPECT_EQ(e.line(), 4);
    std::string what = e.what();
    EXPECT_EQ(what.rfind("TEST.csv:4: ", 0), 0u) << what;
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InstrumentCsvBadRow,
    testing::Values(
        BadRow{"MissingField", With(Put(), ",0.09,0.09,", ",0.09,"), "22 fields, the header has 23"},
        BadRow{"UnknownType", With(Put(), ",put,", ",swap,"), "type: not future, call, put or link 'swap'"},
        BadRow{"MonthThirteen", With(Put(), ",2702,cu2702", ",2713,cu2702"), "month: not a yymm month"},
        BadRow{"NoSuchDay", With(Put(), "20270125", "20270230"), "expire_date: not a date"},
        BadRow{"ExpiresBeforeOpening", With(Put(), "20270125", "20250101"), "before the open date"},
        BadRow{"OffTick", With(Put(), ",1500,", ",1500.5,"), "pre_settle: not a multiple of the tick"},
        BadRow{"LowerAboveReference", With(Put(), ",1500,7000,1,", ",1500,7000,1600,"), "above the reference"},
        BadRow{"NotANumber", With(Put(), ",5,1,", ",5,x,"), "tick: not a number 'x'"},
        BadRow{"OptionWithoutSeries", With(Put(), ",cu2702,cu2702,", ",cu2702,,"), "series: missing"},
        BadRow{"SeriesOfNoFuture", With(Put(), ",cu2702,cu2702,", ",cu2702,cu2703,"), "no future 'cu2703'"},
        BadRow{"FutureWithStrike", With(With(kFuture, "cu2702,", "cu2703,"), ",2702,,,,", ",2703,,,100,"),
               "strike: given for a non-option '100'"},
        BadRow{"DuplicateCode", kFuture, "code cu2702 already on line 3"},
        BadRow{"BadSession", With(Put(), "13:30-15:00", "13:30-25:00"), "sessions: not a list"},
        BadRow{"NameNotUtf8", With(Put(), U8(u8"沪铜2702沽"), "\xff\xfe"), "name: not UTF-8"},
        BadRow{"CodeWithSpace", With(Put(), "cu2702P78000", "cu2702 P78000"), "code: not a code"}),
    [](const testing::TestParamInfo<BadRow>& info) { return std::string(info.param.label); });

TEST(InstrumentCsv, HeaderFaultsNameTheHeaderLine) {
  std::string noSessions = Csv(Put());
  noSessions.replace(noSessions.find(",sessions"), 9, ",sessionz");
  for (const std::string& text : {noSessions, std::string("# only a comment\n")}) {
    try {
      instruments::ParseInstruments(text, "TEST.csv", "SHFE");
      FAIL() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.line(), text == noSessions ? 2 : 0) << e.what();
    }
  }
}

// The short option rule's two columns may be left out of a file; where they are given,
// options carry them and futures leave them empty.
TEST(InstrumentCsv, ShortOptionRuleColumns) {
  auto withRule = [](const std::string& future, const std::string& call) {
    std::string header = With(kHeader, ",short_margin,", ",short_margin,short_otm_ratio,short_floor_ratio,");
    return header + With(kFuture, ",0.09,0.09,", ",0.09,0.09," + future + ",") + "\n" +
           With(kCall, ",0.09,0.09,", ",0.09,0.09," + call + ",") + "\n";
  };
  auto rows = instruments::ParseInstruments(withRule(",", "0.5,0.25"), "TEST.csv", "SHFE");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].shortOtmRatio, 0);
  EXPECT_EQ(rows[1].shortOtmRatio, 0.5);
  EXPECT_EQ(rows[1].shortFloorRatio, 0.25);
  auto without = instruments::ParseInstruments(Csv(Put()), "TEST.csv", "SHFE");
  EXPECT_EQ(without[2].shortOtmRatio, 0);
  EXPECT_EQ(without[2].shortFloorRatio, 0);
  const std::pair<std::string, const char*> bad[] = {
      {withRule("0.5,", "0.5,0.5"), "short_otm_ratio: given for a non-option '0.5'"},
      {withRule(",", "0.5,1.5"), "short_floor_ratio: out of range '1.5'"},
      {withRule(",", "half,0.5"), "short_otm_ratio: not a number 'half'"}};
  for (const auto& [text, reason] : bad) {
    try {
      instruments::ParseInstruments(text, "TEST.csv", "SHFE");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

class InstrumentDir : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/instruments_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string dir_;
};

TEST_F(InstrumentDir, LoadsTheListedExchangesInOrder) {
  Write("exchanges.csv", U8(u8"code,name\nSHFE,上海期货交易所\n"));
  Write("SHFE.csv", Csv(Put()));
  InstrumentSet set = instruments::LoadInstrumentSet(dir_);
  ASSERT_EQ(set.exchanges.size(), 1u);
  EXPECT_EQ(set.exchanges[0].name, U8(u8"上海期货交易所"));
  ASSERT_EQ(set.instruments.size(), 3u);
  EXPECT_EQ(set.instruments[0].file, "SHFE.csv");
  EXPECT_EQ(set.Find("cu2702C78000", "SHFE"), &set.instruments[2]);
  EXPECT_EQ(set.Find("cu2702C78000", "DCE"), nullptr);
}

TEST_F(InstrumentDir, AMissingOrBadFileIsNamed) {
  Write("exchanges.csv", "code,name\nSHFE,x\nDCE,y\n");
  Write("SHFE.csv", Csv(Put()));
  try {
    instruments::LoadInstrumentSet(dir_);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), dir_ + "/DCE.csv");
  }
  Write("exchanges.csv", "code,name\nSHFE,x\nshfe2,y\n");
  try {
    instruments::LoadInstrumentSet(dir_);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "exchanges.csv:3: code: not an exchange code 'shfe2'");
  }
}

TEST(InstrumentData, DefaultDirFollowsTheEnvironmentElseLiesBesideTheLibrary) {
  const char* before = getenv("INSTRUMENTS_DATA_DIR");
  std::string saved = before ? before : "";
  setenv("INSTRUMENTS_DATA_DIR", "/some/where", 1);
  EXPECT_EQ(instruments::DefaultDataDir(), "/some/where");
  unsetenv("INSTRUMENTS_DATA_DIR");
  std::string dir = instruments::DefaultDataDir();
  ASSERT_GE(dir.size(), 17u);
  EXPECT_EQ(dir.substr(dir.size() - 17), "/demo/instruments");
  if (before) setenv("INSTRUMENTS_DATA_DIR", saved.c_str(), 1);
}

}  // namespace
