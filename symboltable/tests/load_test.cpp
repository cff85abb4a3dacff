// Loading the exchange list and the master files: records, derivations, views and the
// load/reset cycle.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/afxdisp.h"
#include "symtest.h"

namespace symtest {
namespace {

namespace fs = std::filesystem;
using instruments::InstrumentSet;
using instruments::Kind;

// Trading date handed to the loads of the demo set. Days left depend on it: an option expiring on
// 2027-01-25 gets 42.
constexpr LONG kDemoDate = 20261215;

// Compares byte by byte with A to Z folded to lower case, and stops at the first difference or at
// the terminator both strings share. "IF00" and "if00" compare as 0. Other bytes are taken as
// unsigned, so bytes above 127 sort after ASCII whatever the sign of char.
int FoldedCompare(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int x = (*a >= 'A' && *a <= 'Z') ? *a + 32 : static_cast<unsigned char>(*a);
    const int y = (*b >= 'A' && *b <= 'Z') ? *b + 32 : static_cast<unsigned char>(*b);
    if (x != y || x == 0) return x - y;
  }
}

// The view stores untyped pointers and nothing checks this cast, so pass only views of CODE_TABLE
// records. The array from GetChinaExchangeArray holds EXCHANGE_RECORD and needs its own cast.
CODE_TABLE* At(CPtrArray* view, INT_PTR i) { return static_cast<CODE_TABLE*>(view->GetAt(i)); }

// Blank means the space character alone: a zero byte makes the result false, which separates
// space-filled fields from zero-filled ones. A length of 0 gives true.
bool AllBlank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ') return false;
  return true;
}

// A small exchange whose one option's fields the derivation tests patch.
InstrumentSet OneOptionSet() {
  InstrumentSet set;
  set.exchanges = {{"CZCE", "CZCE"}};
  set.instruments = {Future("CZCE", "SR705", "SR", 2705), Option("CZCE", "SR705C5600", "SR_o", "SR705", true, 5600)};
  return set;
}

class LoadTest : public SymbolTest {
 protected:
  // Writes the set, applies the patches to the written files and loads.
  int LoadPatched(const InstrumentSet& set, LONG lTradingDate, const std::function<void()>& patch) {
    // The order matters. The patch edits files that have to exist already, and the load reads
    // them, so both steps come before it. The result is the load's own: 1 when tables were loaded,
    // 0 when it failed.
    WriteTables(set);
    patch();
    Frame(lTradingDate);
    return CCodeTableMan::SetCodeTableOnMemory();
  }
};

TEST_F(LoadTest, DemoSetFillsEveryViewInCodeOrder) {
  ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
  const InstrumentSet& set = DemoSet();
  size_t futures = 0, options = 0, links = 0;
  // The expected sizes are counted from the set itself, so they follow when the demo set changes.
  // A link that is no option counts twice, once among the futures and once among the links.
  for (const auto& in : set.instruments) {
    if (in.IsOption()) ++options; else ++futures;
    if (in.kind == Kind::Link) ++links;
  }
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  ASSERT_EQ(static_cast<size_t>(all->GetSize()), set.instruments.size());
  // Both getters have to return the same view object, not two views with equal content.
  EXPECT_EQ(CCodeTableMan::GetCodeTableArray(), all);
  EXPECT_EQ(static_cast<size_t>(CCodeTableMan::GetCodeArrayByFuture()->GetSize()), futures);
  EXPECT_EQ(static_cast<size_t>(CCodeTableMan::GetCodeArrayByOption()->GetSize()), options);
  EXPECT_EQ(static_cast<size_t>(CCodeTableMan::GetContinuousArray("")->GetSize()), links);
  // The comparison is strict, so two neighbours whose codes differ only in case would fail as well
  // as two in the wrong order.
  for (INT_PTR i = 1; i < all->GetSize(); ++i)
    EXPECT_LT(FoldedCompare(At(all, i - 1)->szCode, At(all, i)->szCode), 0) << At(all, i)->szCode;

  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  ASSERT_EQ(static_cast<size_t>(exchanges->GetSize()), set.exchanges.size());
  for (size_t e = 0; e < set.exchanges.size(); ++e) {
    const std::string& code = set.exchanges[e].code;
    // Position e is used on both sides, so this also checks that exchanges keep the order of the
    // list and are not sorted by code.
    EXPECT_EQ(static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(e))->szExchangeCode, code);
    CPtrArray* view = CCodeTableMan::GetCodeArrayByExchangeCode(code.c_str());
    ASSERT_NE(view, nullptr) << code;
    EXPECT_EQ(static_cast<size_t>(view->GetSize()), set.OfExchange(code).size()) << code;
  }
  // A record is one object, whichever view finds it.
  for (const auto& in : set.instruments) {
    // The pointers are compared, not the contents. The lookup without an exchange can only give
    // the same record because no code of the demo set occurs in two exchanges.
    CODE_TABLE* own = CCodeTableMan::GetCodeRecord(in.code.c_str(), in.exchange.c_str());
    ASSERT_NE(own, nullptr) << in.code;
    EXPECT_EQ(CCodeTableMan::GetCodeRecord(in.code.c_str()), own) << in.code;
    EXPECT_EQ(FIELD_TEXT(own, szCode), in.code);
    EXPECT_EQ(FIELD_TEXT(own, szExchangeId), in.exchange);
  }
}

TEST_F(LoadTest, RecordCarriesTheMasterFieldsAndItsDerivations) {
  ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
  const CODE_TABLE* c = CCodeTableMan::GetCodeRecord("cu2702C76000");
  ASSERT_NE(c, nullptr);
  // Comparing a fixed length covers the bytes behind the terminator too: 12 characters and 19 zero
  // bytes make 31. A plain string comparison would stop at the first zero and miss leftovers in
  // the padding.
  EXPECT_EQ(std::string(c->szRawCode, 31), std::string("cu2702C76000") + std::string(19, '\0'));
  EXPECT_EQ(std::string(c->szCode, 31), std::string("cu2702C76000") + std::string(19, '\0'));
  EXPECT_EQ(FIELD_TEXT(c, szExchangeId), "SHFE");
  EXPECT_EQ(FIELD_TEXT(c, szName), "沪铜2702购76000");
  EXPECT_EQ(FIELD_TEXT(c, szExchInstCode), "cu2702C76000");
  EXPECT_EQ(FIELD_TEXT(c, szProductId), "cu_o");
  EXPECT_EQ(c->cProductClass, '2');
  EXPECT_EQ(c->cInstKind, '6');
  EXPECT_EQ(c->cFutureFlag, '0');
  EXPECT_EQ(int(c->nDeliveryYear), 2027);
  EXPECT_EQ(int(c->nDeliveryMonth), 2);
  EXPECT_EQ(int(c->nMaxMarketOrderVolume), 0);
  EXPECT_EQ(int(c->nMaxLimitOrderVolume), 500);
  EXPECT_EQ(int(c->nMinLimitOrderVolume), 1);
  EXPECT_EQ(int(c->nMultiplier), 5);
  EXPECT_DOUBLE_EQ(double(c->dPriceTick), 1.0);
  EXPECT_EQ(c->cTickDecimals, '0');
  EXPECT_EQ(FIELD_TEXT(c, szOpenDate), "20260216");
  EXPECT_EQ(FIELD_TEXT(c, szExpireDate), "20270125");
  // From 15 December there are 16 days to the end of the month and 25 more to 25 January, 41 in
  // all; counting the trading date itself gives 42. The last two bytes stay zero.
  EXPECT_EQ(std::string(c->szDaysLeft, 4), std::string("42\0\0", 4));  // 2026-12-15 counts as day 1
  EXPECT_EQ(c->cLifePhase, '1');
  EXPECT_EQ(int(c->nIsTrading), 1);
  EXPECT_EQ(c->cTradingFlag, '1');
  EXPECT_EQ(c->cPositionDateType, '1');
  EXPECT_DOUBLE_EQ(double(c->dLongMarginRatio), 0.09);
  EXPECT_EQ(std::string(c->szFuKind, 4), "0000");
  EXPECT_EQ(FIELD_TEXT(c, szSubName), "铜期权");
  EXPECT_EQ(FIELD_TEXT(c, szOptUnderlying), "cu2702");
  EXPECT_EQ(FIELD_TEXT(c, szUnderlyingCode), "cu2702");
  EXPECT_DOUBLE_EQ(double(c->dStrikePrice), 76000);
  EXPECT_EQ(c->cOptionType, '1');
  // The month comes from the digits of the underlying, cu2702, and takes four characters and a
  // terminator.
  EXPECT_EQ(std::string(c->szMonth, 5), std::string("2702\0", 5));
  EXPECT_EQ(c->cCodeKind, '0');
  EXPECT_EQ(FIELD_TEXT(c, szLinkCode), "");
  // The reserved fields are filled with spaces, unlike the code fields, which are padded with zero
  // bytes.
  EXPECT_TRUE(AllBlank(c->szReserved1, sizeof c->szReserved1));
  EXPECT_TRUE(AllBlank(c->szReserved2, sizeof c->szReserved2));
  EXPECT_TRUE(AllBlank(c->szReserved3, sizeof c->szReserved3));

  const CODE_TABLE* put = CCodeTableMan::GetCodeRecord("cu2702P76000");
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(put->cOptionType, '2');

  // A link is a record of its own that names the contract it stands for in szLinkCode; for an
  // ordinary record such as the option above that field is empty.
  const CODE_TABLE* link = CCodeTableMan::GetCodeRecord("IF00");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->cCodeKind, '1');
  EXPECT_EQ(link->cInstKind, '4');
  EXPECT_EQ(link->cFutureFlag, '1');
  EXPECT_EQ(FIELD_TEXT(link, szLinkCode), "IF2612");
  EXPECT_EQ(FIELD_TEXT(link, szMonth), "2612");  // an underlying without digits: delivery yymm

  // Index options have the index future as their underlying.
  struct {
    // The first three rows map the product letters and keep the month: IO2701-C-4100 leads to
    // IF2701, not IO2701. The last row is a future, whose underlying is the bare product code.
    const char* code;
    const char* underlying;
  } const index[] = {{"IO2701-C-4100", "IF2701"}, {"HO2701-C-2700", "IH2701"}, {"MO2701-C-6300", "IM2701"},
                     {"IF2701", "IF"}};
  for (const auto& t : index) {
    const CODE_TABLE* r = CCodeTableMan::GetCodeRecord(t.code);
    ASSERT_NE(r, nullptr) << t.code;
    EXPECT_EQ(FIELD_TEXT(r, szUnderlyingCode), t.underlying) << t.code;
  }
}

TEST_F(LoadTest, RecordsOfOtherClassesAndOptionsWithoutChainKeyAreDropped) {
  ASSERT_EQ(LoadPatched(DemoSet(), kDemoDate,
                        [&] {
                          // Each patch spoils one record in a different way: a product class that
                          // is not loaded, and an empty option_series, the field that supplies an
                          // option's chain key.
                          PatchMaster("SHFE", "cu2701", "product_class", "3");
                          PatchMaster("SHFE", "cu2702C76000", "option_series", "");
                        }),
            1);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2701"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702C76000"), nullptr);
  // The put on the same future and strike keeps its own option_series, so dropping the call must
  // not take its neighbour along.
  EXPECT_NE(CCodeTableMan::GetCodeRecord("cu2702P76000"), nullptr);
  // A future has no chain key and is loaded.
  const CODE_TABLE* future = CCodeTableMan::GetCodeRecord("cu2702");
  ASSERT_NE(future, nullptr);
  EXPECT_EQ(future->szOptUnderlying[0], '\0');
  // The exchange view and the view of all records must both be short by exactly the two dropped
  // records, so neither may keep an entry that the lookup no longer finds.
  EXPECT_EQ(static_cast<size_t>(CCodeTableMan::GetCodeArrayByExchangeCode("SHFE")->GetSize()),
            DemoSet().OfExchange("SHFE").size() - 2);
  EXPECT_EQ(static_cast<size_t>(CCodeTableMan::GetCodeArrayByAll()->GetSize()), DemoSet().instruments.size() - 2);
}

TEST_F(LoadTest, ContractMonthOfUnderlyingsAcrossDecades) {
  // A one-digit year is resolved against the year of the trading date. In 2019 the digit 9 is not
  // yet past and gives 2019, while 8 is past and gives 2028. In 2029 the digit 8 moves on to 2038
  // and 0 to 2030, but in 2020 the 0 means 2020 itself.
  struct Case {
    LONG tradingDate;
    const char* underlying;
    const char* month;
  } const cases[] = {
      {20190313, "SR903", "1903"},  // a one-digit year: this decade
      {20190313, "SR812", "2812"},  // a digit already past: the next decade
      {20280105, "SR812", "2812"},
      {20290105, "SR812", "3812"},
      {20290105, "SR912", "2912"},
      {20290105, "SR001", "3001"},
      {20200105, "SR001", "2001"},
      {20190313, "IF1906", "1906"},  // four digits stay as they are
      {20190313, "SR", "2701"},      // no digits: the delivery year and month
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.underlying) + " on " + std::to_string(t.tradingDate));
    // The decade is chosen while loading, so each case needs a full load under its own date. Only
    // the underlying is patched; the option keeps its code and is found by the same lookup each
    // time.
    ASSERT_EQ(LoadPatched(OneOptionSet(), t.tradingDate,
                          [&] { PatchMaster("CZCE", "SR705C5600", "underlying_code", t.underlying); }),
              1);
    const CODE_TABLE* option = CCodeTableMan::GetCodeRecord("SR705C5600");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(FIELD_TEXT(option, szMonth), t.month);
  }
}

TEST_F(LoadTest, TickDecimalsAndFourDecimalCuts) {
  // The decimals are counted in the text after trailing zeros are dropped: "0.2000" gives 1,
  // "0.0100" gives 2 and "1.0" gives 0. The count is a character digit, not a number.
  struct Case {
    const char* tick;
    char decimals;
    double value;
  } const cases[] = {
      {"0.2000", '1', 0.2}, {"0.0100", '2', 0.01}, {"1.0", '0', 1.0},
      {"12.50", '1', 12.5}, {"5", '0', 5.0},  // no point: no decimals
      {"0.00005", '5', 0.0},  // the value is cut to four decimals, the digit count is the text's
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.tick);
    ASSERT_EQ(LoadPatched(OneOptionSet(), 20190313,
                          [&] {
                            PatchMaster("CZCE", "SR705C5600", "price_tick", t.tick);
                            // Both values are chosen so that cutting and rounding differ: 3.14159
                            // would round to 3.1416 and 0.123456 to 0.1235.
                            PatchMaster("CZCE", "SR705C5600", "strike_price", "3.14159");
                            PatchMaster("CZCE", "SR705C5600", "long_margin_ratio", "0.123456");
                          }),
              1);
    const CODE_TABLE* option = CCodeTableMan::GetCodeRecord("SR705C5600");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->cTickDecimals, t.decimals);
    EXPECT_DOUBLE_EQ(double(option->dPriceTick), t.value);
    EXPECT_DOUBLE_EQ(double(option->dStrikePrice), 3.1415);  // cut, not rounded
    EXPECT_DOUBLE_EQ(double(option->dLongMarginRatio), 0.1234);
  }
}

// The decimal fields hold, bit for bit, the text conversion's value cut to four decimals,
// whatever odd text the field carries.
TEST_F(LoadTest, DecimalFieldsAreTheTextConversionCut) {
  // The last texts put bytes outside ASCII before and after the number. The literal "\xb0\xa1"
  // "5.5" is split because a hex escape takes in every hex digit that follows; joined, the 5 would
  // become part of the escape.
  const char* const texts[] = {
      "3.14159", "1,234.5",   "-12.5",  "+3.25",      "-  8.5",     " 7.25",   "\t9.75", "5.",
      ".5",      "1.2.3",     "12a4.5", "0.10000000", "00012.0100", "1e5",     "-",      "0.0001",
      "9.99999", "123456789012.5", "4.5 \t", "\xb0\xa1" "5.5", "5.5\xb0\xa1", "7.1\xb0",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ASSERT_EQ(LoadPatched(OneOptionSet(), 20190313,
                          [&] { PatchMaster("CZCE", "SR705C5600", "strike_price", text); }),
              1);
    const CODE_TABLE* option = CCodeTableMan::GetCodeRecord("SR705C5600");
    ASSERT_NE(option, nullptr);
    // The expectation repeats the steps in a fixed order: trim trailing spaces, convert, scale,
    // floor, scale back. Another order of arithmetic could change the last bit and fail the
    // comparison below. Only spaces are trimmed, so "4.5 \t" reaches the conversion whole because
    // it ends in a tab.
    const double expected = std::floor(ConvertStringToDouble(CString(text).TrimRight(' ')) * 10000.0) / 10000.0;
    const double actual = option->dStrikePrice;
    // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0) << actual << " against " << expected;
  }
}

TEST_F(LoadTest, DaysLeftAgainstTheTradingDate) {
  // The count is the difference in days plus one, so the trading date itself gives 1, two days
  // later gives 3 and three days earlier gives -2. An expiry in an earlier year, or a date that
  // does not exist, gives 1 instead. Text that is not eight characters long leaves the field zero.
  struct Case {
    const char* expire;
    // The strings are built with an explicit length because a plain literal would end at its first
    // zero byte.
    std::string daysLeft;
  } const cases[] = {
      {"20190315", std::string("3\0\0\0", 4)},
      {"20190313", std::string("1\0\0\0", 4)},
      {"20190310", std::string("-2\0\0", 4)},  // before the trading date in its year
      {"20181231", std::string("1\0\0\0", 4)},  // an earlier year
      {"20200313", std::string("367\0", 4)},    // over 29 February 2020
      {"20380313", std::string("6941", 4)},     // beyond 2037 as well
      {"20190230", std::string("1\0\0\0", 4)},  // no such day
      {"20191301", std::string("1\0\0\0", 4)},
      {"2019031", std::string(4, '\0')},        // not eight characters
      {"", std::string(4, '\0')},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.expire);
    ASSERT_EQ(LoadPatched(OneOptionSet(), 20190313,
                          [&] { PatchMaster("CZCE", "SR705C5600", "expire_date", t.expire); }),
              1);
    const CODE_TABLE* option = CCodeTableMan::GetCodeRecord("SR705C5600");
    ASSERT_NE(option, nullptr);
    // Read by length, not as a C string: "6941" fills all four bytes and leaves no room for a
    // terminator.
    EXPECT_EQ(std::string(option->szDaysLeft, 4), t.daysLeft);
  }
}

TEST_F(LoadTest, DeliveryFieldHoldsAYearOrYymm) {
  // The year field decides how both are read. "1903" is yymm and gives March 2019, overriding the
  // 7 in the month field; "2019" is a full year, so the 7 stands.
  struct Case {
    const char* year;
    const char* month;
    int wantYear;
    int wantMonth;
  } const cases[] = {{"1903", "7", 2019, 3}, {"2019", "7", 2019, 7}, {"2027", "1", 2027, 1}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.year);
    ASSERT_EQ(LoadPatched(OneOptionSet(), 20190313,
                          [&] {
                            PatchMaster("CZCE", "SR705", "delivery_year", t.year);
                            PatchMaster("CZCE", "SR705", "delivery_month", t.month);
                          }),
              1);
    const CODE_TABLE* future = CCodeTableMan::GetCodeRecord("SR705");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(int(future->nDeliveryYear), t.wantYear);
    EXPECT_EQ(int(future->nDeliveryMonth), t.wantMonth);
  }
}

TEST_F(LoadTest, ExchangeListWithDerivedPeriodTimes) {
  ASSERT_EQ(LoadPatched(DemoSet(), kDemoDate,
                        [&] {
                          // Times are written as HHMMSS and four digits of fraction, so this start
                          // is 01:00. The first period's lead is three hours, which gives 22:00 on
                          // the day before; the other two periods use five minutes.
                          PatchExchange("DCE", "period1_start", "0100000000");  // the lead wraps to the day before
                          // 23:59:30.1234 is near enough to midnight that adding one minute passes
                          // it, while taking off one second does not.
                          PatchExchange("DCE", "period1_end", "2359301234");
                          PatchExchange("DCE", "period2_start", "0900001234");
                        }),
            1);
  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  ASSERT_GE(exchanges->GetSize(), 3);
  const auto* shfe = static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(0));
  EXPECT_EQ(std::string(shfe->szExchangeCode, 9), std::string("SHFE\0\0\0\0\0", 9));
  // Seven characters of two bytes each and 17 spaces make the 31 bytes, so this holds only where
  // the literal is compiled to a two-byte encoding. The name is padded with spaces, the code above
  // with zero bytes.
  EXPECT_EQ(std::string(shfe->szExchangeName, 31), std::string("上海期货交易所") + std::string(17, ' '));
  // Columns are lead, start, end, end less one second and end plus one minute. For the night
  // period 21:00 to 02:30 that is 18:00, 21:00, 02:30, 02:29:59 and 02:31. As numbers the times
  // lose their leading zero, and late ones such as 2359291234 exceed a signed 32-bit integer,
  // hence the unsigned values.
  const UINT want[3][5] = {{1800000000u, 2100000000u, 230000000u, 229590000u, 231000000u},
                           {855000000u, 900000000u, 1130000000u, 1129590000u, 1131000000u},
                           {1325000000u, 1330000000u, 1500000000u, 1459590000u, 1501000000u}};
  for (int p = 0; p < 3; ++p) {
    const EXCHANGE_PERIOD& got = shfe->stPeriod[p];
    EXPECT_EQ(UINT(got.nLead), want[p][0]) << p;
    EXPECT_EQ(UINT(got.nStart), want[p][1]) << p;
    EXPECT_EQ(UINT(got.nEnd), want[p][2]) << p;
    EXPECT_EQ(got.nEndLess1s, want[p][3]) << p;
    EXPECT_EQ(got.nEndPlus1m, want[p][4]) << p;
  }
  const auto* dce = static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(1));
  EXPECT_EQ(dce->stPeriod[0].nLead, 2200000000u);
  EXPECT_EQ(dce->stPeriod[0].nEndLess1s, 2359291234u);  // the fraction is kept
  EXPECT_EQ(dce->stPeriod[0].nEndPlus1m, 301234u);      // 00:00:30 of the next day
  EXPECT_EQ(dce->stPeriod[1].nLead, 855001234u);
  // An exchange without a night period has no derived times for it.
  for (INT_PTR i = 0; i < exchanges->GetSize(); ++i) {
    const auto* ex = static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(i));
    if (std::strcmp(ex->szExchangeCode, "CFFEX") != 0) continue;
    // A zero start means no period, not midnight. If it were treated as a time, the lead would
    // come out as 21:00 and the end less one second as 23:59:59.
    const EXCHANGE_PERIOD zero{};
    EXPECT_EQ(std::memcmp(&ex->stPeriod[0], &zero, sizeof zero), 0);
  }
  // The name comes back without the padding spaces of the record. The lookup is case sensitive,
  // and an unknown or empty code gives an empty string.
  EXPECT_EQ(CCodeTableMan::GetExchangeName("SHFE"), CString("上海期货交易所"));
  EXPECT_EQ(CCodeTableMan::GetExchangeName("shfe"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetExchangeName(""), CString(""));
}

TEST_F(LoadTest, ExchangeCodeNamesOnlyAFileOfTheTableFolder) {
  // A master beside the table folder must not be reached through the exchange code.
  WriteTables(DemoSet());
  // The master is moved one level up, to where "./Table/" followed by "../INE.mst" would lead. If
  // the exchange code were used as a path, the file would be found and sc2701 loaded.
  fs::copy_file(fs::path(temp_) / "Table/INE.mst", fs::path(temp_) / "INE.mst");
  fs::remove(fs::path(temp_) / "Table/INE.mst");
  PatchExchange("INE", "exchange_code", "../INE");
  Frame(kDemoDate);
  // The refused exchange does not fail the load: it is left out and the others are loaded, as
  // cu2702 shows below.
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByExchangeCode("../INE"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("sc2701"), nullptr);
  EXPECT_NE(CCodeTableMan::GetCodeRecord("cu2702"), nullptr);
}

TEST_F(LoadTest, LoadingTwiceReplacesTheTables) {
  ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  const INT_PTR records = all->GetSize();
  const INT_PTR exchanges = CCodeTableMan::GetChinaExchangeArray()->GetSize();
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  // Callers may hold on to a view pointer across loads, so the load has to refill the object and
  // not replace it.
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByAll(), all);  // the same view, refilled
  EXPECT_EQ(all->GetSize(), records);
  EXPECT_EQ(CCodeTableMan::GetChinaExchangeArray()->GetSize(), exchanges);
  // Futures and options together make up all records, so either view being appended to instead of
  // replaced would show here.
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByFuture()->GetSize() + CCodeTableMan::GetCodeArrayByOption()->GetSize(),
            records);
}

TEST_F(LoadTest, ExchangeListedTwiceIsLoadedOnce) {
  WriteTables(DemoSet());
  const std::string list = ReadFile("Table/exchange.tbl");
  // The first 100 bytes of the list are added again at its end, so the first exchange appears
  // twice.
  WriteFile("Table/exchange.tbl", list + list.substr(0, 100));
  Frame(kDemoDate);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  EXPECT_EQ(CCodeTableMan::GetChinaExchangeArray()->GetSize(), 7);
  // The repeated entry must not bring in the records of its master file a second time.
  EXPECT_EQ(static_cast<size_t>(CCodeTableMan::GetCodeArrayByAll()->GetSize()), DemoSet().instruments.size());
}

TEST_F(LoadTest, FailedLoadKeepsThePreviousTables) {
  struct {
    // Run after a good load, so that each failure has earlier tables to preserve.
    std::function<void()> breaker;
    const char* problems;  // what the load names, every bad file
  } cases[] = {
      {[&] { WriteFile("Table/DCE.mst", std::string(100, 'x')); },  // shorter than a record
       "./Table/DCE.mst: holds no whole record\n"},
      {[&] { fs::remove(fs::path(temp_) / "Table/exchange.tbl"); },  // no exchange list
       "./Table/exchange.tbl: cannot be opened\n"},
      {[&] { WriteFile("Table/exchange.tbl", ""); },  // an empty one
       "./Table/exchange.tbl: holds no whole record\n"},
      {[&] {  // no usable record
         std::string data = ReadFile("Table/GFEX.mst");
         // Records are 472 bytes long, and the same byte is overwritten in each. The file keeps
         // its length and whole records, so the load fails for want of a usable record and not for
         // its size.
         for (size_t at = 155; at < data.size(); at += 472) data[at] = '3';
         WriteFile("Table/GFEX.mst", data);
       },
       "./Table/GFEX.mst: holds no usable record\n"},
      {[&] {  // two bad files: both named, not only the first
         WriteFile("Table/DCE.mst", "");
         WriteFile("Table/SHFE.mst", std::string(10, 'x'));
       },
       nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // The breaker of the previous round left bad files behind, so each round starts from freshly
    // written tables.
    ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
    // A successful load also clears the problems reported by the failed one of the round before.
    EXPECT_EQ(CCodeTableMan::GetLoadProblems(), CString(""));
    CODE_TABLE* before = CCodeTableMan::GetCodeRecord("m2705", "DCE");
    ASSERT_NE(before, nullptr);
    const INT_PTR records = CCodeTableMan::GetCodeArrayByAll()->GetSize();
    cases[i].breaker();
    EXPECT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 0);
    const std::string problems(CCodeTableMan::GetLoadProblems());
    // With two bad files the order of the messages is left open, so each is searched for
    // separately; a single message is compared whole.
    if (cases[i].problems) {
      EXPECT_EQ(problems, cases[i].problems);
    } else {
      EXPECT_NE(problems.find("./Table/DCE.mst: holds no whole record\n"), std::string::npos) << problems;
      EXPECT_NE(problems.find("./Table/SHFE.mst: holds no whole record\n"), std::string::npos) << problems;
    }
    // The same address shows that the record was neither rebuilt nor replaced, and reading its
    // code through the old pointer shows that its content is still there.
    EXPECT_EQ(CCodeTableMan::GetCodeRecord("m2705", "DCE"), before);
    EXPECT_EQ(FIELD_TEXT(before, szCode), "m2705");
    EXPECT_EQ(CCodeTableMan::GetCodeArrayByAll()->GetSize(), records);
    EXPECT_EQ(CCodeTableMan::GetChinaExchangeArray()->GetSize(), 6);
  }
  // Nothing loaded before: still nothing.
  CCodeTableMan::ResetCodeTableOnMemory();
  // The files of the last case are still broken, so this load fails as well, now with no earlier
  // tables to fall back on.
  EXPECT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 0);
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByAll()->GetSize(), 0);
}

TEST_F(LoadTest, MasterFileThatCannotBeOpenedSkipsItsExchange) {
  WriteTables(DemoSet());
  fs::remove(fs::path(temp_) / "Table/GFEX.mst");
  Frame(kDemoDate);
  // A missing master only skips its exchange and the load still returns 1, whereas one that is
  // present but holds no whole or usable record fails the load. The problem text can therefore be
  // non-empty after a success.
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  EXPECT_EQ(CCodeTableMan::GetLoadProblems(), CString("./Table/GFEX.mst: is missing (skipped)\n"));
  EXPECT_EQ(CCodeTableMan::GetChinaExchangeArray()->GetSize(), 6);
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByExchangeCode("GFEX"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetExchangeName("GFEX"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("si2701"), nullptr);
  EXPECT_NE(CCodeTableMan::GetCodeRecord("cu2702"), nullptr);
}

TEST_F(LoadTest, InvalidTradingDateRaisesBeforeAnythingChanges) {
  ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
  CODE_TABLE* before = CCodeTableMan::GetCodeRecord("cu2702");
  // The dates cover month 13, month 0, day 0, day 32, 30 February, a year too early, a negative
  // number and a year too late. The last one raises a different code from the rest.
  struct Case {
    LONG date;
    SCODE sc;
  } const cases[] = {{20191340, E_FAIL}, {20190001, E_FAIL}, {20190100, E_FAIL}, {20190132, E_FAIL},
                     {20190230, E_FAIL}, {18991231, E_FAIL}, {-20190101, E_FAIL}, {30010101, E_INVALIDARG}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.date);
    Frame(t.date);
    // Starting from S_OK makes a load that raises nothing fail the comparison below.
    SCODE raised = S_OK;
    try {
      CCodeTableMan::SetCodeTableOnMemory();
    } catch (COleException* e) {
      raised = e->m_sc;
      // MFC exceptions are thrown as pointers, and the handler that ends them has to call Delete.
      e->Delete();
    }
    EXPECT_EQ(raised, t.sc);
    // The old record is still found at its old address, so the date has to be checked before the
    // tables are touched.
    EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702"), before);
  }
}

TEST_F(LoadTest, WithoutATradingDateFromTheMainFrameTheClockDecides) {
  WriteTables(DemoSet());
  // Only the result is checked here, because values such as the days left would change with the
  // day the test runs.
  EXPECT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);  // no main frame
  CTestMainFrame& frame = Frame(0);                      // one that holds none
  EXPECT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  // The frame has to be asked, and only once per load; its 0 then means that it has no date to
  // give.
  EXPECT_EQ(frame.nTradingDateAsks, 1);
}

TEST_F(LoadTest, ResetEmptiesEveryViewButKeepsTheViewObjects) {
  ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
  CPtrArray* views[] = {CCodeTableMan::GetCodeArrayByAll(),     CCodeTableMan::GetCodeArrayByFuture(),
                        CCodeTableMan::GetCodeArrayByOption(),  CCodeTableMan::GetContinuousArray(""),
                        CCodeTableMan::GetfuKindArray(),        CCodeTableMan::GetoptUnderlyingArray(),
                        CCodeTableMan::GetChinaExchangeArray()};
  // Without this check a view that was never filled would pass the emptiness test after the reset.
  for (CPtrArray* view : views) EXPECT_GT(view->GetSize(), 0);
  CCodeTableMan::ResetCodeTableOnMemory();
  for (CPtrArray* view : views) EXPECT_EQ(view->GetSize(), 0);
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByAll(), views[0]);
  EXPECT_EQ(CCodeTableMan::GetChinaExchangeArray(), views[6]);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702"), nullptr);
  // Views looked up by a key, such as an exchange or an underlying, are gone after the reset and
  // give null, while the fixed views above remain as empty objects.
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByExchangeCode("SHFE"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetOptCodeArrayByUnderlying("cu2702", ""), nullptr);
  EXPECT_EQ(CCodeTableMan::GetExchangeName("SHFE"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByName("A"), nullptr);
}

TEST_F(LoadTest, RepeatedCodes) {
  InstrumentSet set;
  // The order counts: SHFE is listed first, so its record has to answer the lookup without an
  // exchange at the end.
  set.exchanges = {{"SHFE", "SHFE"}, {"DCE", "DCE"}};
  instruments::Instrument first = Future("SHFE", "xx2701", "xx", 2701);
  first.name = "first";
  // A copy that differs only in its name, which is how the test tells which of the two records was
  // kept.
  instruments::Instrument second = first;
  second.name = "second";
  set.instruments = {first, second, Future("SHFE", "aa2701", "aa", 2701), Future("DCE", "xx2701", "xx", 2701),
                     Future("DCE", "bb2701", "bb", 2701)};
  ASSERT_EQ(Load(set, kDemoDate), 1);
  // Twice in one file: loaded once, the first record.
  CODE_TABLE* shfe = CCodeTableMan::GetCodeRecord("xx2701", "SHFE");
  ASSERT_NE(shfe, nullptr);
  EXPECT_EQ(FIELD_TEXT(shfe, szName), "first");
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByExchangeCode("SHFE")->GetSize(), 2);
  // In two exchanges: each its own record, both in the system view; the first exchange
  // answers a lookup without exchange.
  CODE_TABLE* dce = CCodeTableMan::GetCodeRecord("xx2701", "DCE");
  ASSERT_NE(dce, nullptr);
  EXPECT_NE(dce, shfe);
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  // Five records go in and one is a repeat within its file, which leaves two for SHFE and two for
  // DCE.
  ASSERT_EQ(all->GetSize(), 4);
  // Collected as a set because the order of two equal codes within the view is not part of the
  // check.
  std::set<CODE_TABLE*> xx;
  for (INT_PTR i = 0; i < all->GetSize(); ++i)
    if (FIELD_TEXT(At(all, i), szCode) == "xx2701") xx.insert(At(all, i));
  EXPECT_EQ(xx, (std::set<CODE_TABLE*>{shfe, dce}));
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("xx2701"), shfe);
}

}  // namespace
}  // namespace symtest
