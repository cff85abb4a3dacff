// CCalcSenseLib, the older option calculator, and the field converters.
#include <gtest/gtest.h>

#include <cmath>

#include "greekstest.h"

namespace {

// The framework builds a new fixture for each test, so changes to calc never carry over from one
// test to the next; within a test they persist until overwritten.
class CalcSenseTest : public ::testing::Test {
 protected:
  // Resets the multiplier to 1 but leaves m_dDividend and m_dOptPrice alone. A test that needs
  // another multiplier must therefore assign it after this call.
  void Set(int type, double S, double K, int days, double vol, double r = 0.035) {
    calc.m_nOptType = type;
    calc.m_dPrice = S;
    calc.m_dStrike = K;
    calc.m_nDays = days;
    calc.m_dVolatility = vol;
    calc.m_dRate = r;
    calc.m_dMultiplier = 1.0;
  }
  CCalcSenseLib calc;
};

TEST_F(CalcSenseTest, Construction) {
  CCalcSenseLib fresh;
  EXPECT_EQ(fresh.m_dMultiplier, 1.0);
}

TEST_F(CalcSenseTest, BlackScholesPriceNearTheExactOne) {
  // The distribution is the three-term approximation, good to about 1e-5.
  for (int type : {2, 3})
    for (double K : {80.0, 100.0, 120.0}) {
      Set(type, 100, K, 90, 0.3);
      const double exact = greekstest::RefPrice(type == 2, 100, K, 90 / 365.0, 0.035, 0.3);
      // An error of 1e-5 in the distribution, scaled by a price and a strike near 100, can move
      // the result by about 2e-3.
      EXPECT_NEAR(calc.GetTheoreticalPrice(0), exact, 2e-3) << type << " " << K;
    }
  Set(2, 100, 100, 90, 0.3);
  calc.m_dMultiplier = 10;
  EXPECT_NEAR(calc.GetTheoreticalPrice(0), 10 * greekstest::RefPrice(true, 100, 100, 90 / 365.0, 0.035, 0.3), 2e-2);
}

// Type 3 is a put in every formula; only 2 is a call.
TEST_F(CalcSenseTest, TypeThreeIsAPutEverywhere) {
  for (double K : {90.0, 100.0, 110.0}) {
    Set(3, 100, K, 120, 0.25);
    const double bsPut = calc.GetTheoreticalPrice(0);
    const double treePut = calc.GetTheoreticalPrice(1);
    EXPECT_NEAR(treePut, bsPut, 0.02 * bsPut) << K;
    Set(7, 100, K, 120, 0.25);  // any value but 0, 1, 2
    EXPECT_DOUBLE_EQ(calc.GetTheoreticalPrice(1), treePut) << K;
    Set(2, 100, K, 120, 0.25);
    EXPECT_NEAR(calc.GetTheoreticalPrice(1), calc.GetTheoreticalPrice(0), 0.02 * calc.GetTheoreticalPrice(0)) << K;
    // Guards against both types taking the same branch. By put-call parity the two differ by about
    // S - K*exp(-rT), which is smallest at K = 100: roughly 1.14, well above 0.5.
    EXPECT_GT(std::fabs(calc.GetTheoreticalPrice(1) - treePut), 0.5) << K;
  }
  Set(3, 95, 100, 0, 0.25);
  EXPECT_EQ(calc.GetTheoreticalPrice(0), 5.0);
  Set(3, 105, 100, 0, 0.25);
  EXPECT_EQ(calc.GetTheoreticalPrice(1), 0.0);
  Set(3, 100, 100, 30, 0.25);
  EXPECT_LT(calc.GetDelta(), 0.0);
  EXPECT_LT(calc.GetRho(), 0.0);
}

// With 0 days left the payoff, 105 - 100 = 5, comes back unscaled even at multiplier 300. Negative
// days or zero volatility give 0 instead, although the same option is in the money.
TEST_F(CalcSenseTest, AtExpiryTheIntrinsicValueWhateverTheMultiplier) {
  Set(2, 105, 100, 0, 0.2);
  for (double m : {1.0, 10.0, 300.0}) {
    calc.m_dMultiplier = m;
    EXPECT_EQ(calc.GetTheoreticalPrice(0), 5.0);
    EXPECT_EQ(calc.GetTheoreticalPrice(1), 5.0);
  }
  Set(2, 95, 100, 0, 0.2);
  EXPECT_EQ(calc.GetTheoreticalPrice(0), 0.0);
  Set(2, 105, 100, -1, 0.2);
  EXPECT_EQ(calc.GetTheoreticalPrice(0), 0.0);
  Set(2, 105, 100, 10, 0.0);
  EXPECT_EQ(calc.GetTheoreticalPrice(0), 0.0);
}

TEST_F(CalcSenseTest, FuturesLikeTypes) {
  for (int type : {0, 1}) {
    Set(type, 3000, 0, 73, 0.2, 0.05);
    calc.m_dDividend = 10;
    calc.m_dMultiplier = 2;
    // Simple interest on the price, less the dividend, then the multiplier: 3000 * 1.01 = 3030,
    // minus 10 is 3020, times 2 is 6040. The strike plays no part, and delta stays 1 rather than
    // 2.
    EXPECT_NEAR(calc.GetTheoreticalPrice(0), (3000 * (1 + 73 * 0.05 / 365) - 10) * 2, 1e-9);
    EXPECT_EQ(calc.GetDelta(), 1.0);
    EXPECT_EQ(calc.GetGamma(), 0.0);
    EXPECT_EQ(calc.GetTheta(), 0.0);
    EXPECT_EQ(calc.GetVega(), 0.0);
    EXPECT_EQ(calc.GetRho(), 0.0);
    calc.m_dOptPrice = 50;
    EXPECT_EQ(calc.GetImpliedVolatility(0), 0.0);
  }
}

TEST_F(CalcSenseTest, GreeksNearTheExactOnes) {
  for (int type : {2, 3})
    for (double K : {85.0, 100.0, 115.0}) {
      Set(type, 100, K, 60, 0.3);
      const bool call = type == 2;
      const double T = 60 / 365.0, h = 1e-4;
      auto ref = [&](double S, double t, double r, double s) { return greekstest::RefPrice(call, S, K, t, r, s); };
      EXPECT_NEAR(calc.GetDelta(), (ref(100 + h, T, 0.035, 0.3) - ref(100 - h, T, 0.035, 0.3)) / (2 * h), 2e-4);
      // The second difference divides by the step squared, so it uses 0.01 instead of h; with h,
      // rounding in the prices would be magnified by 1e8.
      EXPECT_NEAR(calc.GetGamma(),
                  (ref(100 + 0.01, T, 0.035, 0.3) - 2 * ref(100, T, 0.035, 0.3) + ref(100 - 0.01, T, 0.035, 0.3)) / 1e-4,
                  1e-4);
      // Theta is per calendar day and falls as time to expiry shrinks, hence the minus sign and
      // the 365. Vega and rho are per percentage point, hence their division by 100.
      EXPECT_NEAR(calc.GetTheta(), -(ref(100, T + h, 0.035, 0.3) - ref(100, T - h, 0.035, 0.3)) / (2 * h) / 365, 1e-4);
      EXPECT_NEAR(calc.GetVega(), (ref(100, T, 0.035, 0.3 + h) - ref(100, T, 0.035, 0.3 - h)) / (2 * h) / 100, 1e-4);
      EXPECT_NEAR(calc.GetRho(), (ref(100, T, 0.035 + h, 0.3) - ref(100, T, 0.035 - h, 0.3)) / (2 * h) / 100, 1e-4);
    }
  Set(2, 100, 100, 30, 0.0);
  EXPECT_EQ(calc.GetGamma(), 0.0);
  EXPECT_EQ(calc.GetDelta(), 0.0);
  Set(2, 0, 100, 30, 0.2);
  EXPECT_EQ(calc.GetVega(), 0.0);
}

TEST_F(CalcSenseTest, FarTailsAreValuesNotErrors) {
  // One day to expiry and far in the money: the density underflows, the delta is 1 and
  // the price the intrinsic value.
  Set(2, 200, 100, 1, 0.2);
  // Here d1 is about ln(2) / (0.2 * sqrt(1/365)), or 66, and exp(-66 * 66 / 2) is far below the
  // smallest double.
  EXPECT_EQ(calc.GetDelta(), 1.0);
  EXPECT_NEAR(calc.GetTheoreticalPrice(0), 200 - 100 * std::exp(-0.035 / 365), 1e-9);
  EXPECT_EQ(calc.GetGamma(), 0.0);
  Set(3, 200, 100, 1, 0.2);
  EXPECT_EQ(calc.GetDelta(), 0.0);
  EXPECT_EQ(calc.GetTheoreticalPrice(0), 0.0);
}

TEST_F(CalcSenseTest, ImpliedVolatility) {
  for (int model : {0, 1})
    for (int type : {2, 3})
      for (double K : {90.0, 100.0, 110.0}) {
        Set(type, 100, K, 90, 0.25);
        calc.m_dMultiplier = 5;
        calc.m_dOptPrice = calc.GetTheoreticalPrice(model);
        // Clearing the volatility shows that the answer comes from m_dOptPrice, which already
        // includes the multiplier of 5.
        calc.m_dVolatility = 0;
        EXPECT_NEAR(calc.GetImpliedVolatility(model), 0.25, 0.01) << model << " " << type << " " << K;
      }
  // At or below the price at 3 %: 0.03.
  Set(2, 100, 100, 90, 0.02);
  // A price made at 2 % lies below the one at 3 %, so the search returns its floor, not 0.02.
  calc.m_dOptPrice = calc.GetTheoreticalPrice(0);
  EXPECT_EQ(calc.GetImpliedVolatility(0), 0.03);
  calc.m_dOptPrice = 0;
  EXPECT_EQ(calc.GetImpliedVolatility(1), 0.03);
  // No volatility gives a call worth more than its underlying.
  Set(2, 100, 100, 90, 0.25);
  calc.m_dOptPrice = 150;
  EXPECT_EQ(calc.GetImpliedVolatility(0), 0.0);
  EXPECT_EQ(calc.GetImpliedVolatility(1), 0.0);
  calc.m_dPrice = 0;
  calc.m_dOptPrice = 5;
  EXPECT_EQ(calc.GetImpliedVolatility(0), 0.0);
  // Restores the underlying price set to 0 above, so that the zero multiplier alone causes the 0
  // result.
  Set(2, 100, 100, 90, 0.25);
  calc.m_dOptPrice = 5;
  calc.m_dMultiplier = 0;
  EXPECT_EQ(calc.GetImpliedVolatility(0), 0.0);
}

TEST_F(CalcSenseTest, ExercisePriceToIndexPrice) {
  EXPECT_EQ(CCalcSenseLib::GetExePriceToJisuPrice(3, 4, 2), 6.0);
  EXPECT_EQ(CCalcSenseLib::GetExePriceToJisuPrice(3, 4, 0), 0.0);
}

TEST(FieldConverterTest, ColoursPricesVolumes) {
  // A colour that no code maps to, so a fallback result cannot be mistaken for a mapped one.
  const COLORREF fallback = RGB(1, 2, 3);
  EXPECT_EQ(FieldColorToViewColor('1', fallback), RGB(255, 0, 0));
  EXPECT_EQ(FieldColorToViewColor('2', fallback), RGB(0, 0, 0));
  EXPECT_EQ(FieldColorToViewColor('3', fallback), RGB(0, 0, 206));
  EXPECT_EQ(FieldColorToViewColor('9', fallback), fallback);
  EXPECT_EQ(FieldColorToViewColor('\0', fallback), fallback);
  EXPECT_DOUBLE_EQ(FieldPriceToViewPrice(12345, 2), 123.45);
  EXPECT_DOUBLE_EQ(FieldPriceToViewPrice(-500, 0), -500.0);
  EXPECT_EQ(FieldVolumeToViewVolume(7, '5'), 7000.0);
  EXPECT_EQ(FieldVolumeToViewVolume(7, '4'), 7.0);
  EXPECT_EQ(FieldVolumeToViewVolume(3000000, '5'), 3e9);  // beyond 32 bits, not wrapped
}

}  // namespace
