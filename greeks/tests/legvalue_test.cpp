// The valuation steps of one leg of a position.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "greeks/legvalue.h"
#include "symboltable/symboltable.h"

namespace {

// Checks the steps that turn one leg into numbers: its payoff at expiry, the scaling of its greeks
// by quantity, and the pricing input and contract month read from its code record. Types 0, 2 and
// 4 gain what 1, 3 and 5 lose. Type 0 ignores the strike, (110 - 4) * 3 = 318, while type 2 is
// (max(110 - 100, 0) - 4) * 3 = 18.
TEST(LegValue, PayoffAtExpiryOfEachLegType) {
  struct Case {
    int type;
    double x, expected;
  };
  // Strike 100, price 4 paid or received, 3 lots.
  const Case cases[] = {{0, 110, 318},  {1, 110, -318}, {2, 110, 18},  {2, 90, -12}, {3, 110, -18},
                        {3, 90, 12},    {4, 90, 18},    {4, 110, -12}, {5, 90, -18}, {5, 110, 12},
                        {2, 100, -12},  {-1, 110, 0},   {6, 110, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(greeks::LegExpiryPayoff(c.type, c.x, 100, 4, 3), c.expected) << c.type << " " << c.x;
}

TEST(LegValue, MissingValuesAndTheGreeksOfAQuantity) {
  EXPECT_TRUE(greeks::IsMissingValue(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(greeks::IsMissingValue(std::numeric_limits<double>::infinity()));
  // DBL_MIN is the smallest positive normal double, not the most negative one, so the marker stays
  // distinct from a real 0.
  EXPECT_TRUE(greeks::IsMissingValue(DBL_MIN));
  EXPECT_FALSE(greeks::IsMissingValue(-std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(greeks::IsMissingValue(0));
  double g[5] = {0.5, 0.01, -0.2, DBL_MIN, 0.03};
  greeks::ScaleLegGreeks(g, 3, 4);  // a short call of 4 lots
  EXPECT_DOUBLE_EQ(g[0], -2.0);
  EXPECT_DOUBLE_EQ(g[2], 0.8);
  EXPECT_EQ(g[3], DBL_MIN);  // stays missing
  // Scaling works in place, so this multiplies the -2.0 left by the short leg by +2.
  greeks::ScaleLegGreeks(g, 2, 2);
  EXPECT_DOUBLE_EQ(g[0], -4.0);
}

TEST(LegValue, PricingInputAndContractMonthOfARecord) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  std::memcpy(code.szCode, "cu2702C70000", 12);
  std::memcpy(code.szExchangeId, "SHFE", 4);
  std::memcpy(code.szMonth, "202702  ", 8);
  code.cInstKind = '6';
  code.cOptionType = '2';
  code.dStrikePrice = 70000;
  DERIVATIVE_PRICING_INPUT_VALUES in;
  in.dMultiplier = 9;
  greeks::FillLegPricingInput(in, code, 71000, 30, 0.02, 18);
  EXPECT_EQ(in.nCallPut, DERIVATIVE_PUT);
  EXPECT_EQ(in.chMarketKind, '6');
  EXPECT_DOUBLE_EQ(in.dUnderlyingPrice, 71000);
  EXPECT_DOUBLE_EQ(in.dStrikePrice, 70000);
  EXPECT_EQ(in.nRemainDays, 30);
  EXPECT_DOUBLE_EQ(in.dRiskFreeRate, 0.02);
  EXPECT_DOUBLE_EQ(in.dVolatility, 18);
  EXPECT_DOUBLE_EQ(in.dMultiplier, 1.0);  // the rest back at its defaults
  // The whole field is compared: 12 characters and 19 blanks fill all 31 bytes, leaving no
  // terminator.
  EXPECT_EQ(std::string(in.szCode, sizeof in.szCode), std::string("cu2702C70000") + std::string(19, ' '));
  EXPECT_EQ(greeks::ContractMonthOf(code), "2702");
  // Five bytes include the NUL, which hides the old characters still behind it.
  std::memcpy(code.szMonth, "2703", 5);
  EXPECT_EQ(greeks::ContractMonthOf(code), "2703");
}

}  // namespace
