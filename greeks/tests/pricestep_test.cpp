// The price-step functions, days to expiry and the pricing input of an option record.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "greekstest.h"
#include "symboltable/symboltable.h"

namespace {

// Checks tick arithmetic, signal prices, calendar-day counts and the filling of a pricing input
// against hand-worked values. Records are built in memory by two helpers: one fills blanks and
// sets the tick, the other zeroes the record and copies in date and days text, so a test decides
// which fields hold data. The expiry tests share a fixture that switches the process time zone
// before a test and puts it back afterwards. GetRemainDays and FillPricingInput are expected to
// give the same inclusive day count that the CountDaysToExpiry table sets out.
CODE_TABLE Record(double tick) {
  CODE_TABLE c;
  // The blanks also land in the numeric fields, so the tick has to be assigned after the fill.
  std::memset(&c, ' ', sizeof c);
  c.dPriceTick = tick;
  return c;
}

TEST(PriceStepTest, TickAndTicks) {
  const CODE_TABLE code = Record(0.2);
  EXPECT_EQ(greeks::GetHokaUnitPrice(&code, 123), 0.2);
  EXPECT_EQ(greeks::GetHokaUnitPrice(nullptr, 123), 0.0);
  EXPECT_NEAR(greeks::GetHokaPrice(&code, 100, 3), 100.6, 1e-12);
  EXPECT_NEAR(greeks::GetHokaPrice(&code, 100, -4), 99.2, 1e-12);
  // 100.1234 is no multiple of 0.2, so zero steps must return the price untouched and not snap it
  // to the tick grid.
  EXPECT_EQ(greeks::GetHokaPrice(&code, 100.1234, 0), 100.1234);
  EXPECT_EQ(greeks::GetHokaPrice(nullptr, 100, 3), 100.0);
  // A count of billions is one multiplication, not a loop.
  EXPECT_NEAR(greeks::GetHokaPrice(&code, 0, INT_MAX), INT_MAX * 0.2, 1e-3);
}

TEST(PriceStepTest, RoundUp) {
  EXPECT_DOUBLE_EQ(greeks::roundup(1.234565, 5), 1.23457);
  EXPECT_DOUBLE_EQ(greeks::roundup(1.234564, 5), 1.23456);
  EXPECT_DOUBLE_EQ(greeks::roundup(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(greeks::roundup(2.4999, 0), 2.0);
  EXPECT_DOUBLE_EQ(greeks::roundup(-1.0, 5), -1.0);
  // Halves go towards positive infinity: -2.5 gives -2, where std::round would give -3.
  EXPECT_DOUBLE_EQ(greeks::roundup(-2.5, 0), -2.0);
  EXPECT_DOUBLE_EQ(greeks::roundup(1234.0, -2), 1200.0);
}

TEST(PriceStepTest, SignalPriceKinds) {
  const CODE_TABLE code = Record(0.5);
  const double a = 11, b = 12, c = 13, d = 100;
  // The four prices differ, so a result shows which argument was picked. Kinds 1 to 5 move the
  // reference 100 by that many ticks, up for side 1 and down for side 0: kind 3 gives 100 + 3 *
  // 0.5 = 101.5 or 98.5. Kinds 11 to 15 go up for both sides and 16 to 20 down, counted from 10
  // and 15.
  struct Case {
    int kind;
    double buy, sell;  // side 1 and side 0
  } cases[] = {
      {0, 100, 100},     {1, 100.5, 99.5}, {3, 101.5, 98.5}, {5, 102.5, 97.5}, {6, 11, 11},
      {7, -1, -1},       {8, 12, 13},      {9, 11, 11},      {11, 100.5, 100.5}, {15, 102.5, 102.5},
      {16, 99.5, 99.5},  {20, 97.5, 97.5}, {21, 12, 12},     {22, 13, 13},     {23, 11, 11},
      {-1, 11, 11},
  };
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(greeks::GetSignalPrice(&code, a, 1, b, c, d, k.kind), k.buy) << k.kind;
    EXPECT_DOUBLE_EQ(greeks::GetSignalPrice(&code, a, 0, b, c, d, k.kind), k.sell) << k.kind;
  }
  // The alternative price falls back to the reference price when it is 0.
  EXPECT_EQ(greeks::GetSignalPrice(&code, a, 1, 0, c, d, 8), 100.0);
  // Side 0 of kind 8 reads the other alternative price, so zeroing that one must lead to the same
  // fallback.
  EXPECT_EQ(greeks::GetSignalPrice(&code, a, 0, b, 0, d, 8), 100.0);
  // Rounded to 5 decimals; no special rule for market kind 'L' (a price of 0 or less stays).
  EXPECT_DOUBLE_EQ(greeks::GetSignalPrice(&code, 3.1234567, 0, b, c, d, 99), 3.12346);
  CODE_TABLE l = Record(0.001);
  l.cInstKind = 'L';
  EXPECT_EQ(greeks::GetSignalPrice(&l, a, 0, b, c, 0.0, 0), 0.0);
  EXPECT_EQ(greeks::GetSignalPrice(&l, a, 0, b, c, 0.0, 7), -1.0);
}

// ---- Days to expiry ----

class ExpiryTest : public ::testing::Test {
 protected:
  // Counting days must not depend on the time zone: run under one far from UTC.
  void SetUp() override {
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned.
    const char* tz = std::getenv("TZ");
    saved = tz != nullptr ? tz : "";
    hadTz = tz != nullptr;
    // This zone is 14 hours ahead of UTC, so local midnight is still the previous day in UTC and
    // mixing the two clocks would shift a count by one.
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  std::string saved;
  bool hadTz = false;
};

// Both end days count: the same day gives 1, the next day 2, and ten days past expiry -10 + 1 =
// -9. 2100 is no leap year but 2400 is, hence 2 and 3 days from 28 February to 1 March. Impossible
// dates give 0.
TEST_F(ExpiryTest, RealDaysInAnyYear) {
  struct Case {
    LONG expire, trading;
    int days;
  } cases[] = {
      {20250630, 20250630, 1},      {20250701, 20250630, 2},     {20250620, 20250630, -9},
      {20400315, 20250101, 5553},   {20380119, 20371231, 20},    {20610101, 20240102, 13515},
      {21000301, 21000228, 2},      {24000301, 24000228, 3},     {99991231, 20250630, 2912628},
      {20250230, 20250101, 0},      {20251301, 20250101, 0},     {0, 20250101, 0},
      {20250101, 0, 0},             {100000101, 20250101, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(greeks::CountDaysToExpiry(c.expire, c.trading), c.days) << c.expire;
}

CODE_TABLE Option(const char* expire, const char* daysLeft) {
  CODE_TABLE c;
  std::memset(&c, 0, sizeof c);
  // No terminator is copied; the zero fill ends a text shorter than its field. The text must fit
  // the field.
  std::memcpy(c.szExpireDate, expire, std::strlen(expire));
  std::memcpy(c.szDaysLeft, daysLeft, std::strlen(daysLeft));
  return c;
}

TEST_F(ExpiryTest, RemainDaysOfARecord) {
  // The expire date wins when a trading date is known: no four-character limit.
  const CODE_TABLE far = Option("20610101", "9999");
  EXPECT_EQ(greeks::GetRemainDays(&far, 20240102), 13515);
  EXPECT_EQ(greeks::GetRemainDays(&far, 0), 9999);
  const CODE_TABLE noDate = Option("", "12");
  EXPECT_EQ(greeks::GetRemainDays(&noDate, 20250101), 12);
  const CODE_TABLE badDate = Option("20250231", "3");
  // 31 February cannot be counted, so the days-left text decides, as it does without a trading
  // date.
  EXPECT_EQ(greeks::GetRemainDays(&badDate, 20250101), 3);
  const CODE_TABLE nothing = Option("", "");
  EXPECT_EQ(greeks::GetRemainDays(&nothing, 20250101), 0);
  EXPECT_EQ(greeks::GetRemainDays(nullptr, 20250101), 0);
}

TEST_F(ExpiryTest, PricingInputOfAnOptionRecord) {
  CODE_TABLE c = Option("20250815", "");
  std::strcpy(c.szCode, "m2509-P-3000");
  std::memcpy(c.szExchangeId, "DCE", 3);
  c.cInstKind = '6';
  c.cOptionType = '2';
  c.dStrikePrice = 3000;
  DERIVATIVE_PRICING_INPUT_VALUES in;
  ASSERT_TRUE(greeks::FillPricingInput(in, &c, 3050, 0.035, 20250801));
  EXPECT_EQ(greekstest::Value(in.nOptKind), DERIVATIVE_OPT_AMERICAN);
  EXPECT_EQ(greekstest::Value(in.chMarketKind), '6');
  EXPECT_EQ(greekstest::Value(in.nCallPut), DERIVATIVE_PUT);
  EXPECT_EQ(greekstest::Value(in.dUnderlyingPrice), 3050.0);
  EXPECT_EQ(greekstest::Value(in.dStrikePrice), 3000.0);
  // 1 to 15 August is 14 days apart, plus one for counting both ends.
  EXPECT_EQ(greekstest::Value(in.nRemainDays), 15);
  EXPECT_EQ(greekstest::Value(in.dRiskFreeRate), 0.035);
  EXPECT_EQ(greekstest::Value(in.dMultiplier), 1.0);
  EXPECT_EQ(greekstest::Value(in.dVolatility), 0.0);
  EXPECT_EQ(std::string(in.szCode, 12), "m2509-P-3000");
  c.cOptionType = '1';
  std::memcpy(c.szExchangeId, "CFFEX", 5);
  ASSERT_TRUE(greeks::FillPricingInput(in, &c, 3050, 0.035, 20250801));
  EXPECT_EQ(greekstest::Value(in.nCallPut), DERIVATIVE_CALL);
  EXPECT_EQ(greekstest::Value(in.nOptKind), DERIVATIVE_OPT_EUROPEAN);
  EXPECT_FALSE(greeks::FillPricingInput(in, nullptr, 3050, 0.035, 20250801));
  // A null record also resets the output: the '6' left by the call before must be gone.
  EXPECT_EQ(greekstest::Value(in.chMarketKind), ' ');
}

}  // namespace
