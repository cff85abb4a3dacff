// The price band, the quantity limit, the password comparison and the refusal wording.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dealpad/orderset.h"
#include "gateway/orderrecords.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ordercheck.h"

namespace ordercheck_cases {

using namespace ordercheck;

// Runs the order checks through tables of cases: price band, quantity limit, passwords, refusal
// wording, day limits with the tick grid, split counts, and last the combined check that asks a
// window for the latest quote. IsEnableOrderPrice takes prices as doubles, while the other price
// checks take integers scaled by the tick decimals, so 1010 with one decimal means 101.0. Code
// records are zeroed before the few fields a check needs are set. SCOPED_TRACE names the case when
// one fails.
TEST(OrderPriceBand, FiveStepsOfTwoTenthsAroundOneHundred) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  code.dPriceTick = 0.2;
  code.cTickDecimals = '1';
  struct {
    int kind;
    double price;
    int allowed;
  } cases[] = {
      {4, 101.0, 1}, {4, 101.2, 0}, {0, 101.2, 0}, {7, 100.0, 1}, {4, 90.0, 1},
      {6, 99.0, 1},  {6, 98.8, 0},  {1, 98.8, 0},  {5, 110.0, 1}, {8, 150.0, 1},
  };
  // Five ticks of 0.2 around 100.0 reach from 99.0 to 101.0, edges included. Kinds 4 and 0 are
  // refused above, at 101.2, and kinds 6 and 1 below, at 98.8. The other side stays open: 90.0
  // passes for kind 4 and 110.0 for kind 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.price));
    EXPECT_EQ(IsEnableOrderPrice(&code, 100.0, c.price, c.kind, 5), c.allowed);
  }
  EXPECT_EQ(IsEnableOrderPrice(&code, 100.0, 100.0, 4, -1), 0);  // a negative step count refuses
}

TEST(OrderQuantityLimit, ByMarketKind) {
  const QTY_LIMIT on{TRUE, 20}, off{FALSE, 20};
  struct {
    char market;
    int qty;
    QTY_LIMIT limit;
    int allowed;
  } cases[] = {
      {'4', 20, on, 1}, {'4', 21, on, 0}, {'4', 500, off, 1}, {'6', 500, on, 1}, {'L', 9, on, 1},
      {'S', 9, on, 1},  {'7', 1, on, 0},  {'7', 0, on, 1},    {'4', 0, {TRUE, -1}, 1},
  };
  // With the limit on at 20, market '4' takes 20 and refuses 21, while market '6' takes 500.
  // Market '7' refuses even a quantity of 1, and a quantity of 0 passes with a limit of -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.market) + " " + std::to_string(c.qty));
    EXPECT_EQ(IsEnableOrderQty(c.market, c.qty, c.limit), c.allowed);
  }
}

TEST(AccountPassword, RightWrongAndEmpty) {
  char stored[40] = {};
  std::memcpy(stored, "pa55word", 8);
  char full[40];
  std::memset(full, 'x', sizeof full);  // unterminated at its width
  struct {
    const char* given;
    // Counts the terminator: "pa55word" has 8 characters and a width of 9.
    int width;
    BOOL match;
  } cases[] = {
      {"pa55word", 9, TRUE}, {"pa55wore", 9, FALSE}, {"pa55wor", 8, FALSE}, {"pa55word!", 10, FALSE}, {"", 1, FALSE},
  };
  // Besides a wrong last letter, a password one character short and one character long must fail,
  // so neither a prefix nor an extension matches.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(PasswordMatches(stored, 40, c.given, c.width), c.match);
  }
  char empty[40] = {};
  EXPECT_FALSE(PasswordMatches(empty, 40, empty, 40));  // an empty password never matches
  EXPECT_TRUE(PasswordMatches(full, 40, full, 40));
  char other[40];
  std::memcpy(other, full, 40);
  // Just the last byte differs, so a comparison that stops one short would wrongly match.
  other[39] = 'y';
  EXPECT_FALSE(PasswordMatches(full, 40, other, 40));
}

// A count of 1 gives the base text alone; a count of 3 puts the repeat phrase with its number in
// front.
TEST(MisOrderRefusal, RepeatWordingFromTwo) {
  const CString base("refused.");
  EXPECT_EQ(std::string(MisOrderRefusalText(1, base).GetString()), "refused.");
  EXPECT_EQ(std::string(MisOrderRefusalText(3, base).GetString()), "3회반복 주문이 refused.");
}

TEST(OrderPrice, SignDayLimitsAndTickGrid) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  code.dPriceTick = 0.2;
  code.cTickDecimals = '1';
  // Limits use the same scaled units as the price: with one decimal, 1100 is 110.0.
  const DAY_LIMITS band{TRUE, 1100, 900}, none{FALSE, 0, 0}, upperOnly{TRUE, 1100, 0};
  struct {
    long long price;
    DAY_LIMITS limits;
    PriceFault fault;
  } cases[] = {
      {0, none, kPriceNotPositive},        {-2, band, kPriceNotPositive},  {1000, band, kPriceAllowed},
      {1100, band, kPriceAllowed},         {900, band, kPriceAllowed},     {1102, band, kPriceAboveUpper},
      {898, band, kPriceBelowLower},       {1102, none, kPriceAllowed},    {2, upperOnly, kPriceAllowed},
      {1001, band, kPriceOffTick},         {1001, none, kPriceOffTick},    {5000000, none, kPriceAllowed},
  };
  // A tick of 0.2 is two units here, so 1000 is on the grid and 1001 is off it. The limits are
  // inclusive: 1100 and 900 pass, 1102 and 898 do not. With the band set, -2 is reported as not
  // positive rather than as below the lower limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.price));
    EXPECT_EQ(CheckOrderPrice(&code, c.price, c.limits), c.fault);
  }
  // Without a tick (or with a tick of one unit) every positive price is on the grid.
  code.dPriceTick = 0.0;
  EXPECT_EQ(CheckOrderPrice(&code, 1001, none), kPriceAllowed);
  code.dPriceTick = 0.1;
  EXPECT_EQ(CheckOrderPrice(&code, 1001, none), kPriceAllowed);
  // A missing code record also leaves the price without a grid.
  EXPECT_EQ(CheckOrderPrice(nullptr, 1001, none), kPriceAllowed);
}

TEST(OrderPrice, RefusalTextsNameThePriceAndWhatItBreaks) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  code.dPriceTick = 0.2;
  code.cTickDecimals = '1';
  const DAY_LIMITS band{TRUE, 1100, 900};
  struct {
    PriceFault fault;
    long long price;
    // Two pieces the text must contain; the non-positive case repeats its one phrase to fill both
    // places.
    const char* parts[2];
  } cases[] = {
      {kPriceNotPositive, -5, {"大于零", "大于零"}},
      {kPriceAboveUpper, 1102, {"110.2", "110.0"}},
      {kPriceBelowLower, 898, {"89.8", "90.0"}},
      {kPriceOffTick, 1001, {"100.1", "0.2"}},
  };
  // The scaled price must appear in readable form next to what it breaks: 1102 as 110.2 beside the
  // limit 110.0, 1001 as 100.1 beside the tick 0.2.
  for (const auto& c : cases) {
    const std::string text = PriceRefusalText(c.fault, &code, c.price, band).GetString();
    SCOPED_TRACE(text);
    for (const char* part : c.parts) EXPECT_NE(text.find(part), std::string::npos);
    EXPECT_NE(text.find("下单被拒绝"), std::string::npos);
  }
  EXPECT_TRUE(PriceRefusalText(kPriceAllowed, &code, 1000, band).IsEmpty());
}

TEST(SplitPieces, CountAndQuestion) {
  struct {
    int qty, max;
    long long pieces;
  } cases[] = {{25, 10, 3}, {1000, 10, 100}, {1001, 10, 101}, {99999999, 500, 200000},
               {2147483647, 1, 2147483647LL}, {5, 0, 1}, {0, 10, 0}};
  // The count rounds up: 25 by 10 is 3, and 99999999 by 500 is 200000. A maximum of 0 gives one
  // piece and a quantity of 0 none. The largest int split by 1 shows that the rounding must not
  // overflow an int.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.qty) + "/" + std::to_string(c.max));
    EXPECT_EQ(SplitPieceCount(c.qty, c.max), c.pieces);
  }
  const std::string question = LargeSplitQuestion(99999999, 200000).GetString();
  EXPECT_NE(question.find("99999999"), std::string::npos) << question;
  EXPECT_NE(question.find("200000"), std::string::npos) << question;
}

// A main frame that answers the last quote with a text at +40, or not at all.
class CQuoteWnd : public CWnd {
 public:
  CQuoteWnd() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "quotes", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CQuoteWnd() override { DestroyWindow(); }
  const char* price = nullptr;
  std::string exchange, code;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_GET_LAST_QUOTE) return CWnd::WindowProc(message, wParam, lParam);
    char* buffer = reinterpret_cast<char*>(lParam);
    // The check passes the exchange at the start of the buffer and the code at +9; both are kept
    // so the test can see what was asked.
    exchange = buffer;
    code = buffer + 9;
    // Returning 0 with the buffer untouched stands for no quote.
    if (price == nullptr) return 0;
    std::strcpy(buffer + 40, price);
    return 1;
  }
};

TEST(MisOrderCheck, BandAroundTheLastQuoteOrTheReferencePriceAndTheQuantity) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  std::strcpy(code.szCode, "IF2701");
  std::strcpy(code.szExchangeId, "CFFEX");
  code.cInstKind = '4';
  code.dPriceTick = 0.2;
  code.cTickDecimals = '1';
  ORDERSET_FUOPT set{};
  set.nFutureLimitPrice = 1;
  set.nFutureLimitPriceValue = 5;
  set.nFutureLimitVol = 1;
  set.nFutureLimitVolValue = 20;
  CQuoteWnd main;
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_BUY_OPEN;
  f.cErrOrderCheck = '1';
  f.pCodeTable = &code;
  f.nQty = 1;
  // Used when no quote comes: five ticks above 50.0 end at 51.0, so 510 passes and 1010 fails.
  f.dRefPrice = 50.0;
  struct {
    const char* quote;
    int price, qty;
    int result;
  } cases[] = {
      {"100.0", 1010, 1, kCheckPassed},  {"100.0", 1012, 1, kCheckPriceBand}, {"100.0", 1012, 21, kCheckQuantity},
      {"100.0", 0, 1, kCheckPassed},     {nullptr, 1010, 1, kCheckPriceBand},  {nullptr, 510, 1, kCheckPassed},
      {"garbage", 510, 1, kCheckPassed},
  };
  // 1012 is 101.2, above the upper edge of 101.0. With a quantity of 21 both limits are broken and
  // the quantity is the one reported. A price of 0 passes the band.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.price) + (c.quote ? c.quote : " no quote"));
    main.price = c.quote;
    f.nPrice = c.price;
    f.nQty = c.qty;
    EXPECT_EQ(CheckMisOrder(f, set, main.GetSafeHwnd(), nullptr), c.result);
  }
  EXPECT_EQ(main.exchange, "CFFEX");
  EXPECT_EQ(main.code, "IF2701");
  // 101.2 is outside the band, so the two passes below come from the switched-off check and from
  // the cancel kind.
  f.nPrice = 1012;
  f.cErrOrderCheck = '0';
  EXPECT_EQ(CheckMisOrder(f, set, main.GetSafeHwnd(), nullptr), kCheckPassed);
  f.cErrOrderCheck = '1';
  f.nOrderKind = ORDERKIND_CANCEL;
  EXPECT_EQ(CheckMisOrder(f, set, main.GetSafeHwnd(), nullptr), kCheckPassed);
}

}  // namespace ordercheck_cases
