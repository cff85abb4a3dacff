// Lookups over the loaded views.
#include <cstring>
#include <set>

#include "symtest.h"

namespace symtest {
namespace {

using instruments::InstrumentSet;

constexpr LONG kDemoDate = 20261215;

// The cast is unchecked, because a CPtrArray holds plain void pointers: the view must not be null
// and i must lie between 0 and GetSize() - 1. The result is the record itself, so tests can
// compare records by address.
CODE_TABLE* At(CPtrArray* view, INT_PTR i) { return static_cast<CODE_TABLE*>(view->GetAt(i)); }

// A null view gives an empty set, so the result cannot tell a missing view from an empty one;
// tests that care compare the pointer with nullptr. Order and repeated codes are lost as well.
std::set<std::string> Codes(CPtrArray* view) {
  std::set<std::string> codes;
  if (view)
    for (INT_PTR i = 0; i < view->GetSize(); ++i) codes.insert(FIELD_TEXT(At(view, i), szCode));
  return codes;
}

// Each test starts with the demo set already loaded. Tests that need special records call Load
// again in their body and then look up in that smaller set. Records are mostly compared by
// pointer, which demands the same record and not merely equal contents.
class LookupTest : public SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
  }
};

TEST_F(LookupTest, CodeLookupIgnoresLetterCase) {
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2702");
  ASSERT_NE(cu, nullptr);
  for (const char* spelling : {"CU2702", "Cu2702", "cU2702"}) EXPECT_EQ(CCodeTableMan::GetCodeRecord(spelling), cu);
  CODE_TABLE* sr = CCodeTableMan::GetCodeRecord("SR705");
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("sr705"), sr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("sr705", "CZCE"), sr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByShortCode("Sr705"), sr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByString("sR705"), sr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByOrderCode("SR705", "CZCE"), sr);
  // These surround the match: cu27 is only the beginning of a code, cu27020 is one character too
  // long, and "cu2702 " has a trailing blank, which is not trimmed for codes although it is for
  // exchange names.
  for (const char* missing : {"", "cu27", "cu27020", "cu2702 ", "zz9999"})
    EXPECT_EQ(CCodeTableMan::GetCodeRecord(missing), nullptr) << '"' << missing << '"';
  EXPECT_EQ(CCodeTableMan::GetCodeRecord(static_cast<LPCSTR>(nullptr)), nullptr);
}

TEST_F(LookupTest, ExchangeArgumentChoosesTheTable) {
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2702");
  // The exchange's own records only.
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", "SHFE"), cu);
  // DCE has a table, so the search ends there with null. Only a name without a table, such as LME
  // below, widens it to all exchanges.
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", "DCE"), nullptr);
  // Cut to 9 characters, trailing blanks removed.
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", "SHFE     xyz"), cu);
  // Six characters stay under the cut, so only the trimming is at work. The longer name above
  // needs both steps: SHFE and five blanks fill the nine characters, xyz drops off, and then the
  // blanks go.
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", "SHFE  "), cu);
  // Without a table of that name: all exchanges.
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", "LME"), cu);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", ""), cu);
  EXPECT_EQ(CCodeTableMan::GetCodeRecord("cu2702", "shfe"), cu);  // names compare exactly
}

TEST_F(LookupTest, TwoElementViewFindsBothEndsAndNothingElse) {
  InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}};
  // With two records each one is an end of the view, so a search bound that is off by one misses a
  // record or runs past the view.
  set.instruments = {Future("SHFE", "aa2701", "aa", 2701), Future("SHFE", "zz2701", "zz", 2701)};
  ASSERT_EQ(Load(set, kDemoDate), 1);
  EXPECT_NE(CCodeTableMan::GetCodeRecord("aa2701", "SHFE"), nullptr);
  EXPECT_NE(CCodeTableMan::GetCodeRecord("ZZ2701", "SHFE"), nullptr);
  // In byte order these fall before aa2701 (a, aa), between the two records (aa27011, mm2701,
  // zz27) and after zz2701 (zz27011, zzz), so each gap around the records is probed.
  for (const char* missing : {"a", "aa", "aa27011", "mm2701", "zz27", "zz27011", "zzz"})
    EXPECT_EQ(CCodeTableMan::GetCodeRecord(missing, "SHFE"), nullptr) << missing;
}

TEST_F(LookupTest, NameLookupByUpperCasedPrefix) {
  // Every name begins with the empty text, so without a refusal the prefix search would return
  // some arbitrary record.
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByName(""), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByName(nullptr), nullptr);
  CODE_TABLE* pta = CCodeTableMan::GetCodeRecordByName("pta7");
  ASSERT_NE(pta, nullptr);
  EXPECT_EQ(FIELD_TEXT(pta, szName), "PTA701");
  CODE_TABLE* copper = CCodeTableMan::GetCodeRecordByName("沪铜2703");
  ASSERT_NE(copper, nullptr);
  EXPECT_EQ(FIELD_TEXT(copper, szCode), "cu2703");
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByName("PTAX"), nullptr);
}

TEST_F(LookupTest, ViewsByExchange) {
  CPtrArray* futures = CCodeTableMan::GetFuCodeArrayByExchangeCode("CZCE");
  ASSERT_NE(futures, nullptr);
  for (INT_PTR i = 0; i < futures->GetSize(); ++i) {
    EXPECT_EQ(At(futures, i)->cInstKind, '4');
    EXPECT_EQ(FIELD_TEXT(At(futures, i), szExchangeId), "CZCE");
  }
  EXPECT_EQ(CCodeTableMan::GetCodeArrayByExchangeCode("LME"), nullptr);
  // The view functions differ when no exchange is given: this one answers null for empty text,
  // while the continuous and underlying views below answer empty or blank text with the
  // system-wide array.
  EXPECT_EQ(CCodeTableMan::GetFuCodeArrayByExchangeCode(""), nullptr);

  EXPECT_EQ(CCodeTableMan::GetContinuousArray(""), CCodeTableMan::GetContinuousArray(nullptr));
  CPtrArray* links = CCodeTableMan::GetContinuousArray("DCE");
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(Codes(links).count("m00"), 1u);
  EXPECT_EQ(Codes(links).count("SR00"), 0u);
  EXPECT_EQ(CCodeTableMan::GetContinuousArray("LME"), nullptr);

  CPtrArray* representatives = CCodeTableMan::GetoptUnderlyingArrayByExchangeCode("SHFE");
  ASSERT_NE(representatives, nullptr);
  std::set<std::string> keys;
  for (INT_PTR i = 0; i < representatives->GetSize(); ++i) keys.insert(FIELD_TEXT(At(representatives, i), szOptUnderlying));
  EXPECT_EQ(keys, (std::set<std::string>{"au2702", "au2704", "cu2702", "cu2703"}));
  EXPECT_EQ(CCodeTableMan::GetoptUnderlyingArrayByExchangeCode("   "), CCodeTableMan::GetoptUnderlyingArray());
  EXPECT_EQ(CCodeTableMan::GetoptUnderlyingArrayByExchangeCode("LME"), nullptr);
}

TEST_F(LookupTest, FuturesKindViewHoldsOneOrdinaryFuturePerKind) {
  // The exchange is part of the key because two exchanges could use the same product code, and
  // those would be separate kinds.
  std::set<std::pair<std::string, std::string>> products;  // (exchange, product) of futures
  for (const auto& in : DemoSet().instruments)
    if (in.kind == instruments::Kind::Future) products.emplace(in.exchange, in.product);
  CPtrArray* kinds = CCodeTableMan::GetfuKindArray();
  ASSERT_EQ(static_cast<size_t>(kinds->GetSize()), products.size());
  std::set<std::string> numbers;
  for (INT_PTR i = 0; i < kinds->GetSize(); ++i) {
    const CODE_TABLE* r = At(kinds, i);
    EXPECT_EQ(r->cInstKind, '4');
    EXPECT_EQ(r->cCodeKind, '0');
    // szFuKind is read as exactly four bytes, without relying on a terminator. insert reports
    // false for a number already seen, so together with the size check above the view must hold as
    // many different numbers as there are products.
    EXPECT_TRUE(numbers.insert(std::string(r->szFuKind, 4)).second) << FIELD_TEXT(r, szCode);
  }
}

TEST_F(LookupTest, OptionChainsByUnderlying) {
  std::set<std::string> chain;
  for (const auto& in : DemoSet().instruments)
    if (in.IsOption() && in.series == "cu2702") chain.insert(in.code);
  // Codes returns an empty set for a null view, so with an empty chain the comparisons below would
  // pass without finding anything.
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(Codes(CCodeTableMan::GetOptCodeArrayByUnderlying("cu2702", "SHFE")), chain);
  EXPECT_EQ(Codes(CCodeTableMan::GetOptCodeArrayByUnderlying("cu2702", "")), chain);
  // A link code stands for its current contract, with or without exchange.
  EXPECT_EQ(Codes(CCodeTableMan::GetOptCodeArrayByUnderlying("cu00", "")), chain);
  EXPECT_EQ(Codes(CCodeTableMan::GetOptCodeArrayByUnderlying("cu00", "SHFE")), chain);
  // A prefix finds the first chain it starts.
  CPtrArray* index = CCodeTableMan::GetOptCodeArrayByUnderlying("IF", "");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(FIELD_TEXT(At(index, 0), szOptUnderlying), "IF2701");
  EXPECT_EQ(CCodeTableMan::GetOptCodeArrayByUnderlying("cu2702", "DCE"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetOptCodeArrayByUnderlying("rb2705", ""), nullptr);
  EXPECT_EQ(CCodeTableMan::GetOptCodeArrayByUnderlying("", ""), nullptr);
}

TEST_F(LookupTest, LinkedFuturesOfAChainAreThoseOfItsProduct) {
  std::set<std::string> copper, corn;
  for (const auto& in : DemoSet().instruments) {
    if (in.IsOption()) continue;
    // The product is compared as a whole, because c is also the beginning of cu.
    if (in.product == "cu") copper.insert(in.code);
    if (in.product == "c") corn.insert(in.code);
  }
  // Corn ("c") must not link to the copper chain keyed cu2702, in the exchange nor system-wide.
  EXPECT_EQ(Codes(CCodeTableMan::GetFuCodeArrayByUnderlying("cu2702", "")), copper);
  EXPECT_EQ(Codes(CCodeTableMan::GetFuCodeArrayByUnderlying("cu2702", "SHFE")), copper);
  EXPECT_EQ(Codes(CCodeTableMan::GetFuCodeArrayByUnderlying("c2705", "")), corn);
  std::set<std::string> lithium;
  for (const auto& in : DemoSet().instruments)
    if (!in.IsOption() && in.product == "lc") lithium.insert(in.code);
  EXPECT_EQ(Codes(CCodeTableMan::GetFuCodeArrayByUnderlying("lc2702", "")), lithium);  // not DCE's "l"
  // The index options' chains link the index futures.
  std::set<std::string> csi300;
  for (const auto& in : DemoSet().instruments)
    if (!in.IsOption() && in.product == "IF") csi300.insert(in.code);
  EXPECT_EQ(Codes(CCodeTableMan::GetFuCodeArrayByUnderlying("IF2701", "CFFEX")), csi300);
  EXPECT_EQ(CCodeTableMan::GetFuCodeArrayByUnderlying("rb2705", ""), nullptr);
}

TEST_F(LookupTest, MultiplierAgainstTheChain) {
  EXPECT_DOUBLE_EQ(CCodeTableMan::GetMultipleByUnderlying(CCodeTableMan::GetCodeRecord("IF2701")), 3.0);
  EXPECT_DOUBLE_EQ(CCodeTableMan::GetMultipleByUnderlying(CCodeTableMan::GetCodeRecord("cu2702")), 1.0);
  // 1.0 is the neutral answer for a future without a chain and for null, so a caller can multiply
  // by it without a check. Copper has a chain and also gives 1.0, so the value does not reveal
  // whether one exists.
  EXPECT_DOUBLE_EQ(CCodeTableMan::GetMultipleByUnderlying(CCodeTableMan::GetCodeRecord("rb2705")), 1.0);
  EXPECT_DOUBLE_EQ(CCodeTableMan::GetMultipleByUnderlying(nullptr), 1.0);
}

TEST_F(LookupTest, LinkCodes) {
  CODE_TABLE* link = CCodeTableMan::GetCodeRecord("cu00");
  CODE_TABLE* contract = CCodeTableMan::GetCodeRecord("cu2702");
  CODE_TABLE* ordinary = CCodeTableMan::GetCodeRecord("cu2703");
  ASSERT_TRUE(link && contract && ordinary);
  EXPECT_TRUE(CCodeTableMan::IsLinkFutureCode(link));
  EXPECT_FALSE(CCodeTableMan::IsLinkFutureCode(contract));
  EXPECT_FALSE(CCodeTableMan::IsLinkFutureCode(nullptr));
  EXPECT_FALSE(CCodeTableMan::IsSpread(contract));
  EXPECT_FALSE(CCodeTableMan::IsSpread(nullptr));
  EXPECT_EQ(CCodeTableMan::GetFutureRecentFromLinkCode(link), contract);
  // A record that is no link comes back unchanged, so any record can be passed through.
  // GetLatestCode below differs: for the code of such a record it returns empty text.
  EXPECT_EQ(CCodeTableMan::GetFutureRecentFromLinkCode(ordinary), ordinary);
  EXPECT_EQ(CCodeTableMan::GetFutureRecentFromLinkCode(nullptr), nullptr);
  EXPECT_EQ(CCodeTableMan::GetLatestCode("CU00"), CString("cu2702"));
  EXPECT_EQ(CCodeTableMan::GetLatestCode("cu2703"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetContMergeName(ordinary), CString("沪铜2703"));
  EXPECT_EQ(CCodeTableMan::GetContMergeName(link), CString("沪铜主连[沪铜2702]"));
  // Every link code is found from the contract it stands for.
  CPtrArray* links = CCodeTableMan::GetContinuousArray("");
  // An empty view would let the loop pass without a single comparison.
  ASSERT_GT(links->GetSize(), 0);
  for (INT_PTR i = 0; i < links->GetSize(); ++i) {
    CODE_TABLE* l = At(links, i);
    EXPECT_EQ(CCodeTableMan::GetContinuousCode(l->szLinkCode), l) << l->szCode;
  }
  EXPECT_EQ(CCodeTableMan::GetContinuousCode("cu2703"), nullptr);
}

TEST_F(LookupTest, ContinuousCodeWhereLinkOrderDiffersFromCodeOrder) {
  InstrumentSet set;
  set.exchanges = {{"DCE", "DCE"}};
  // Sorted by link code, the targets run zz2701, aa2701, mm2701. A search that took code order for
  // target order would miss some of them; each link must be found by its contract.
  set.instruments = {Future("DCE", "aa2701", "aa", 2701), Future("DCE", "mm2701", "mm", 2701),
                     Future("DCE", "zz2701", "zz", 2701), Link("DCE", "aa888", "aa", "zz2701"),
                     Link("DCE", "mm888", "mm", "aa2701"), Link("DCE", "zz888", "zz", "mm2701")};
  ASSERT_EQ(Load(set, kDemoDate), 1);
  for (const auto& [contract, link] : {std::pair{"zz2701", "aa888"}, {"aa2701", "mm888"}, {"mm2701", "zz888"}}) {
    CODE_TABLE* found = CCodeTableMan::GetContinuousCode(contract);
    ASSERT_NE(found, nullptr) << contract;
    EXPECT_EQ(FIELD_TEXT(found, szCode), link);
  }
}

TEST_F(LookupTest, DisplayTexts) {
  // In each case below the result has 40 characters: 9 for the exchange and 31 for the code, both
  // cut or padded with blanks. SHFE gets 5 blanks and cu1905 gets 25; a code of 40 characters
  // keeps 31.
  EXPECT_EQ(CCodeTableMan::GetExtFullCode("SHFE", 4, "cu1905", 6),
            CString("SHFE     cu1905" + std::string(25, ' ')));
  EXPECT_EQ(CCodeTableMan::GetExtFullCode("ABCDEFGHI", 9, "x", 1), CString("ABCDEFGHIx" + std::string(30, ' ')));
  EXPECT_EQ(CCodeTableMan::GetExtFullCode("ABCDEFGHIJKL", 12, std::string(40, 'c').c_str(), 40),
            CString("ABCDEFGHI" + std::string(31, 'c')));
  EXPECT_EQ(CCodeTableMan::GetExtFullCode(nullptr, 0, nullptr, 0), CString(std::string(40, ' ')));

  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2702");
  EXPECT_EQ(CCodeTableMan::GetDisplayShortCode(cu), CString("cu2702"));
  EXPECT_EQ(CCodeTableMan::GetDisplayShorCodeString(cu), CString("cu2702"));
  EXPECT_EQ(CCodeTableMan::GetDisplayKoscomShortCode(cu), CString("cu2702"));
  EXPECT_EQ(CCodeTableMan::GetDisplayShortCode(nullptr), CString(""));
  EXPECT_EQ(CCodeTableMan::GetDisplayShorCodeString("cu2702   "), CString("cu2702   "));
  // A text of 40 characters is treated as a padded field: at most 31 characters remain and
  // trailing blanks go. The nine characters of the call before keep theirs.
  EXPECT_EQ(CCodeTableMan::GetDisplayShorCodeString((std::string("cu2702") + std::string(34, ' ')).c_str()),
            CString("cu2702"));
  EXPECT_EQ(CCodeTableMan::GetDisplayShorCodeString(std::string(40, 'x').c_str()), CString(std::string(31, 'x')));
}

TEST_F(LookupTest, OptionMonthForDisplay) {
  InstrumentSet set;
  set.exchanges = {{"CZCE", "CZCE"}};
  // Both option codes carry a single year digit, which the load date has to complete: 903 becomes
  // March 2019, while 812, already past in 2018, becomes December 2028.
  set.instruments = {Future("CZCE", "SR903", "SR", 1903), Option("CZCE", "SR903C5000", "SR_o", "SR903", true, 5000),
                     Option("CZCE", "SR812C5000", "SR_o", "SR812", true, 5000)};
  ASSERT_EQ(Load(set, 20190313), 1);
  CODE_TABLE* march = CCodeTableMan::GetCodeRecord("SR903C5000");
  ASSERT_NE(march, nullptr);
  EXPECT_EQ(FIELD_TEXT(march, szMonth), "1903");
  EXPECT_EQ(CCodeTableMan::GetDisplayOptionMonth(march, 0), CString("2019.03"));
  EXPECT_EQ(CCodeTableMan::GetDisplayOptionMonth(march, 1), CString("1903"));
  CODE_TABLE* later = CCodeTableMan::GetCodeRecord("SR812C5000");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(CCodeTableMan::GetDisplayOptionMonth(later, 0), CString("2028.12"));
  EXPECT_EQ(CCodeTableMan::GetDisplayOptionMonth(nullptr, 0), CString(""));
  // A month of last year stays in last year.
  CODE_TABLE copy = *march;
  // Clearing first keeps bytes beyond the four written from being read as part of the month.
  std::memset(copy.szMonth, 0, sizeof copy.szMonth);
  std::memcpy(copy.szMonth, "1812", 4);
  // 1812 carries two year digits, so it is not rolled forward by ten years as 812 is above.
  EXPECT_EQ(CCodeTableMan::GetDisplayOptionMonth(&copy, 0), CString("2018.12"));
  std::memcpy(copy.szMonth, "201906", 6);
  EXPECT_EQ(CCodeTableMan::GetDisplayOptionMonth(&copy, 0), CString("2019.06"));
}

TEST_F(LookupTest, OperationsOfOtherMarketsGiveFixedAnswers) {
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2702");
  ASSERT_NE(cu, nullptr);
  // Only this text function hands back its argument; the others answer with empty text, the record
  // and array lookups with null, and the two price functions with 1.0 and 0.0.
  EXPECT_EQ(CCodeTableMan::GetOrderCodeByFullCode("cu2702", "x"), CString("cu2702"));
  EXPECT_EQ(CCodeTableMan::GetAssetJongmok(*cu), CString(""));
  EXPECT_EQ(CCodeTableMan::GetCurrencyCode(cu), CString(""));
  EXPECT_EQ(CCodeTableMan::GetNationName("CN"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetNationCode("CN"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetNationCodeByOrderNationCode("CN"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetExchangeCodeByOrderExchangeCode("SHFE"), CString(""));
  EXPECT_EQ(CCodeTableMan::GetGtsHeaderInfoByExchange("SHFE"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetStockFutureInfo("a", "b"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByJumunShortCode("cu2702"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByExchangeFullCode("cu2702"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByForeignFullCode("cu2702", "SHFE"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetCodeRecordByForeignShortCode("cu2702", "SHFE"), nullptr);
  EXPECT_EQ(CCodeTableMan::GetLatestFuture('1'), nullptr);
  EXPECT_EQ(CCodeTableMan::GetBasicAssetArray(), nullptr);
  EXPECT_DOUBLE_EQ(CCodeTableMan::GetMultiplePrice(cu), 1.0);
  EXPECT_DOUBLE_EQ(CCodeTableMan::GetLowPriceFromStockFuSpreadMonthly(cu), 0.0);
}

}  // namespace
}  // namespace symtest
