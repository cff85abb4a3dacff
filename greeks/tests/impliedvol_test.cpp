// Implied volatility: round trips, the bounds, accuracy against an independent bisection
// on deep in- and out-of-the-money and short-expiry options, and many solved at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "greekstest.h"

using greekstest::Describe;
using greekstest::Input;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRate = 0.035;

class ImpliedVolTest : public ::testing::Test {
 protected:
  CDerivativePricingingLib lib;
};

TEST_F(ImpliedVolTest, PriceAtTwentyFivePercentInvertsToTwentyFive) {
  for (int side : {2, 3}) {
    const auto in = Input('6', side, 3000, 3100, 45, kRate, 25);
    EXPECT_NEAR(lib.GetIV(lib.GetTheoreticalPrice(&in), &in), 25.0, 1e-9);
  }
}

TEST_F(ImpliedVolTest, RoundTripsOfTheLibrarysOwnPrices) {
  for (int side : {2, 3})
    for (double K : {60.0, 80.0, 95.0, 100.0, 105.0, 125.0, 160.0})
      for (int days : {1, 3, 10, 60, 365, 1500})
        for (double vol : {5.0, 18.0, 35.0, 90.0, 200.0}) {
          const auto in = Input('6', side, 100, K, days, kRate, vol);
          const double price = lib.GetTheoreticalPrice(&in);
          // Only prices whose time value the double holds to a few digits name a volatility.
          const double intrinsic = std::fmax(0.0, side == 2 ? 100 - K * std::exp(-kRate * days / 365.0)
                                                            : K * std::exp(-kRate * days / 365.0) - 100);
          if (price - intrinsic < 1e-9 * price || price - intrinsic < 1e-250) continue;
          const double iv = lib.GetIV(price, &in);
          const double vega = lib.GetVega(&in);  // price per volatility point
          // The volatility is as exact as the price allows: a few ulps of it over the vega.
          const double tolerance = 1e-9 * vol + 64 * std::numeric_limits<double>::epsilon() * price / vega;
          EXPECT_NEAR(iv, vol, tolerance) << Describe(in);
        }
}

// Market prices from the test's own formula, inverted by the library and by a bisection
// to 1e-12; cases where a Newton search from 50 % overshoots (high volatility away from
// the money or close to expiry) are among them.
TEST_F(ImpliedVolTest, AgreesWithReferenceBisection) {
  struct Case {
    int side;
    double S, K;
    int days;
    double vol;  // fraction
  } cases[] = {
      {2, 100, 50, 180, 0.30},  {3, 100, 50, 180, 0.30},   // deep in / out of the money
      {2, 100, 200, 365, 0.25}, {3, 100, 200, 365, 0.25},
      {2, 100, 150, 90, 0.25},  {3, 100, 60, 90, 0.25},    {2, 100, 130, 30, 0.25},
      {2, 100, 110, 5, 0.20},   {3, 100, 90, 1, 0.30},     {2, 100, 101, 1, 0.20},  // short expiry
      {2, 100, 105, 2, 0.25},   {3, 100, 97, 2, 0.15},
      {2, 100, 50, 5, 1.20},    {3, 100, 50, 10, 0.80},    {2, 100, 80, 1, 1.20},   // Newton from 50 % fails
      {3, 100, 120, 2, 0.80},   {2, 100, 130, 5, 0.80},    {3, 100, 150, 5, 1.20},
      {2, 100, 70, 10, 1.20},   {3, 100, 110, 1, 1.20},
      {2, 100, 60, 365, 0.10},  {3, 100, 120, 10, 0.20},   // slow, linear Newton from 50 %
      {2, 3000, 3300, 20, 0.20}, {3, 3000, 2700, 20, 0.20}, {2, 2.9, 3.1, 12, 0.18},
  };
  for (const Case& c : cases) {
    const double T = c.days / 365.0;
    const bool call = c.side == 2;
    const double price = greekstest::RefPrice(call, c.S, c.K, T, kRate, c.vol);
    const double reference = greekstest::RefImpliedVol(price, call, c.S, c.K, T, kRate);
    const auto in = Input('6', c.side, c.S, c.K, c.days, kRate, 0);
    const double iv = lib.GetIV(price, &in) / 100.0;
    // Both answers are as exact as the price's last bits allow: an ulp of the price over
    // the vega (per unit of volatility), with room for the bisection's own rounding.
    auto at = in;
    at.dVolatility = c.vol * 100;
    const double vega = lib.GetVega(&at) * 100;
    const double tolerance = 1e-11 + 64 * std::numeric_limits<double>::epsilon() * price / vega;
    EXPECT_NEAR(iv, reference, tolerance) << Describe(in) << " vol " << c.vol;
    EXPECT_NEAR(iv, c.vol, tolerance) << Describe(in) << " vol " << c.vol;
  }
}

// Random options over a wide range of strikes, expiries, rates and volatilities, priced by
// the test's own formula: the volatility is recovered to 1e-10, or where the price's
// rounding (a few ulps of the underlying and strike) moves it more, to that.
TEST_F(ImpliedVolTest, RecoversTheVolatilityOfRandomOptions) {
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int solved = 0;
  for (int i = 0; i < 20000; ++i) {
    const double S = 100, K = S * std::exp(2 * unit(rng) - 1), r = 0.1 * unit(rng);
    const int days = 1 + static_cast<int>(1500 * unit(rng) * unit(rng));
    const double vol = 0.03 * std::exp(std::log(100.0) * unit(rng));  // 3 % to 300 %
    const int side = unit(rng) < 0.5 ? 2 : 3;
    const double T = days / 365.0;
    const double price = greekstest::RefPrice(side == 2, S, K, T, r, vol);
    const double d1 = (std::log(S / K) + (r + vol * vol / 2) * T) / (vol * std::sqrt(T));
    const double vega = S * std::sqrt(T) * std::exp(-d1 * d1 / 2) / std::sqrt(2 * M_PI);
    if (!(price > 1e-300 && vega > 1e-8 * price)) continue;
    const auto in = Input('6', side, S, K, days, r, 0);
    const double tolerance = 1e-10 + 4 * std::numeric_limits<double>::epsilon() * (S + K) / vega;
    ASSERT_NEAR(lib.GetIV(price, &in) / 100.0, vol, tolerance) << Describe(in) << " vol " << vol;
    ++solved;
  }
  EXPECT_GT(solved, 15000);
}

// The search picks its side of the inflection point v_c = sqrt(2 |ln(F/K)|) from bounds on
// the price there, and from the normal distribution only in between: roots on either side
// of v_c and at it, with v_c below, at and above 1 (where the bounds change), on both sides
// of the money.
TEST_F(ImpliedVolTest, RootsAroundTheInflectionPointInvert) {
  const double T = 30 / 365.0;
  const double F = 100 * std::exp(kRate * T);
  for (double logMoneyness : {0.002, 0.3, 0.5 - 1e-9, 0.5, 0.5 + 1e-9, 2.0})
    for (double sign : {-1.0, 1.0})
      for (double offset : {-0.01, -1e-6, 0.0, 1e-6, 0.01})
        for (int side : {2, 3}) {
          const double K = F * std::exp(sign * logMoneyness);
          const double vc = std::sqrt(2 * logMoneyness);
          const double vol = vc * (1 + offset) / std::sqrt(T);
          const bool call = side == 2;
          const double price = greekstest::RefPrice(call, 100, K, T, kRate, vol);
          auto in = Input('6', side, 100, K, 30, kRate, vol * 100);
          const double vega = lib.GetVega(&in) * 100;
          const double tolerance = 1e-11 + 64 * std::numeric_limits<double>::epsilon() * price / vega;
          in.dVolatility = 0;
          EXPECT_NEAR(lib.GetIV(price, &in) / 100.0, vol, tolerance)
              << Describe(in) << " ln(F/K) " << sign * logMoneyness << " offset " << offset;
        }
}

// Where v = s sqrt(T) is below 1/2 and |ln(F/K)| below 2 the search starts from the normal
// model: across that region and at its edges (v and |ln(F/K)| at the limits, v past v_c,
// both sides of the money) it recovers the volatility as exactly as the price allows.
TEST_F(ImpliedVolTest, StartsFromTheNormalModelAndItsEdgesInvert) {
  for (int days : {1, 30, 365})
    for (double v : {0.002, 0.05, 0.2, 0.49, 0.5, 0.51})
      for (double logMoneyness : {-2.01, -2.0, -1.2, -0.3, -1e-4, 0.0, 1e-4, 0.3, 1.99, 2.0})
        for (int side : {2, 3}) {
          const double T = days / 365.0;
          const double vol = v / std::sqrt(T);
          const double K = 100 * std::exp(kRate * T - logMoneyness);
          const bool call = side == 2;
          const double price = greekstest::RefPrice(call, 100, K, T, kRate, vol);
          auto in = Input('6', side, 100, K, days, kRate, vol * 100);
          const double vega = lib.GetVega(&in) * 100;
          if (!(vega > 1e-8 * price)) continue;
          const double tolerance = 1e-10 + 64 * std::numeric_limits<double>::epsilon() * (100 + K) / vega;
          in.dVolatility = 0;
          EXPECT_NEAR(lib.GetIV(price, &in) / 100.0, vol, tolerance)
              << Describe(in) << " v " << v << " ln(F/K) " << logMoneyness;
        }
}

// Subnormal prices carry only a few significant bits (1e-320 has about twelve), so they
// name a volatility only to within what those bits allow; the solver still finds one
// there and not the no-volatility answer. Each row's volatility is the one the earlier
// Halley search gave; the Householder search lands within 1e-4 of it, while everywhere
// the price is a normal number the two agree to 1e-10.
TEST_F(ImpliedVolTest, SubnormalPricesStillNameAVolatility) {
  struct Row {
    double price;
    double K;
    int days, side;
    double vol;  // percent
  } rows[] = {
      {1.6690822087196496e-318, 195, 10, 2, 10.584791208408126}, {1.172417777581278e-320, 34, 73, 3, 6.3586962558292964},
      {1.4258734538978375e-320, 33, 25, 3, 11.11987436462881},   {2.4233919928513143e-320, 54, 20, 3, 6.9205352129834835},
      {5.0206950930387474e-320, 61, 5, 3, 11.08612933691088},    {7.8041522472662453e-318, 74, 2, 3, 10.714354689084199},
      {1.7966054925677337e-318, 46, 11, 3, 11.772909967444921},  {2.2331767192024344e-321, 50, 9, 3, 11.563426516793307},
  };
  for (const Row& row : rows) {
    const auto in = Input('6', row.side, 100, row.K, row.days, kRate, 0);
    EXPECT_NEAR(lib.GetIV(row.price, &in), row.vol, 1e-4 * row.vol) << Describe(in) << " price " << row.price;
  }
}

TEST_F(ImpliedVolTest, NoVolatilityGivesOneHundredth) {
  const auto call = Input('6', 2, 100, 90, 30, kRate, 0);
  const auto put = Input('6', 3, 100, 110, 30, kRate, 0);
  const double bound = 100 - 90 * std::exp(-kRate * 30 / 365.0);
  const double putBound = 110 * std::exp(-kRate * 30 / 365.0) - 100;
  EXPECT_EQ(lib.GetIV(bound - 0.01, &call), 0.01);      // below the discounted intrinsic value
  EXPECT_EQ(lib.GetIV(putBound - 0.01, &put), 0.01);
  EXPECT_EQ(lib.GetIV(bound, &call), 0.01);             // at it: no time value
  EXPECT_EQ(lib.GetIV(0.0, &put), 0.01);
  EXPECT_EQ(lib.GetIV(-1.0, &put), 0.01);
  EXPECT_EQ(lib.GetIV(100.0, &call), 0.01);             // a call worth the underlying
  EXPECT_EQ(lib.GetIV(150.0, &call), 0.01);
  EXPECT_EQ(lib.GetIV(std::nan(""), &call), 0.01);
  EXPECT_EQ(lib.GetIV(kInf, &call), 0.01);

  auto bad = call;
  bad.nCallPut = 0;
  EXPECT_EQ(lib.GetIV(12.0, &bad), 0.01);
  bad = call;
  bad.dUnderlyingPrice = 0;
  EXPECT_EQ(lib.GetIV(12.0, &bad), 0.01);
  bad = call;
  bad.dRiskFreeRate = -0.01;
  EXPECT_EQ(lib.GetIV(12.0, &bad), 0.01);
  bad = call;
  bad.dStrikePrice = 0;
  EXPECT_EQ(lib.GetIV(12.0, &bad), 0.01);
  bad = call;
  bad.dDividend = 100;
  EXPECT_EQ(lib.GetIV(12.0, &bad), 0.01);
  bad = call;
  bad.chMarketKind = 'X';
  EXPECT_EQ(lib.GetIV(12.0, &bad), kInf);
  EXPECT_EQ(lib.GetIV(12.0, nullptr), kInf);
}

TEST_F(ImpliedVolTest, IgnoresExerciseStyleAndHonoursDividendAndMultiplier) {
  auto in = Input('6', 3, 100, 100, 60, kRate, 30, "c1", DERIVATIVE_OPT_AMERICAN);
  in.dDividend = 3;
  const double price = greekstest::RefPrice(false, 97, 100, 60 / 365.0, kRate, 0.30);
  EXPECT_NEAR(lib.GetIV(price, &in), 30.0, 1e-8);

  auto contract = Input('L', 2, 3.0, 3.1, 25, kRate, 0);
  contract.dMultiplier = 10000;
  const double perUnit = greekstest::RefPrice(true, 3.0, 3.1, 25 / 365.0, kRate, 0.21);
  EXPECT_NEAR(lib.GetIV(perUnit * 10000, &contract), 21.0, 1e-8);
  contract.dMultiplier = 0;
  EXPECT_EQ(lib.GetIV(perUnit, &contract), 0.01);
}

// A grid of market prices over strikes from deep in to deep out of the money, expiries from
// none left (1e-7 years) to two years, and time values from a billionth of the price's range
// to most of it: each names the volatility that a plain bisection finds, to 1e-6 of it. The
// bisection prices the out-of-the-money side of the strike and adds the discounted intrinsic
// value (put-call parity), so that its own rounding stays far below that. A price at or below
// the discounted intrinsic value, at or above the underlying (call) or the discounted strike
// (put), or not above 0 names none: 0.01.
TEST_F(ImpliedVolTest, GridOfMarketPricesAgreesWithBisectionOrNamesNone) {
  const double S = 3000;
  int solved = 0;
  for (int side : {2, 3})
    for (double K : {300.0, 1500.0, 2400.0, 2940.0, 3000.0, 3060.0, 3600.0, 6000.0, 30000.0})
      for (int days : {0, 1, 7, 30, 180, 730}) {
        const bool call = side == 2;
        const double T = days > 0 ? days / 365.0 : 1e-7;
        const double Kd = K * std::exp(-kRate * T);
        const double intrinsic = std::fmax(0.0, call ? S - Kd : Kd - S);
        const double upper = call ? S : Kd;
        // The out-of-the-money option of the strike: the call above the forward, the put below.
        const bool otmCall = S < Kd;
        const auto in = Input('6', side, S, K, days, kRate, 0);
        for (double share : {1e-9, 1e-6, 1e-3, 0.02, 0.2, 0.6, 0.95}) {
          const double timeValue = share * (upper - intrinsic);
          const double price = intrinsic + timeValue;
          double lo = 0.0, hi = 1e6;
          for (;;) {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi) break;
            const double otm = greekstest::RefPrice(otmCall, S, K, T, kRate, mid);
            if (otm < price - intrinsic) lo = mid; else hi = mid;
          }
          const double iv = lib.GetIV(price, &in) / 100.0;
          EXPECT_NEAR(iv, lo, 1e-6 * lo) << Describe(in) << " time value " << timeValue;
          ++solved;
        }
        const double refused[] = {0.0, -1.0, intrinsic, intrinsic - 0.01 * S, upper, upper * 1.01};
        for (double price : refused) EXPECT_EQ(lib.GetIV(price, &in), 0.01) << Describe(in) << " price " << price;
      }
  EXPECT_EQ(solved, 2 * 9 * 6 * 7);
}

TEST_F(ImpliedVolTest, ExpiredOptionUsesTheShortestTime) {
  // Days 0 count as 1e-7 years: a price above the payoff needs an enormous volatility,
  // which is still found and prices back to the market price.
  const auto in = Input('6', 2, 100, 100, 0, kRate, 0);
  const double iv = lib.GetIV(0.05, &in);
  ASSERT_GT(iv, 100.0);
  auto back = in;
  back.dVolatility = iv;
  EXPECT_NEAR(lib.GetTheoreticalPrice(&back), 0.05, 1e-9);
}

// Many options at once give the bits one at a time gives: random options from deep in to
// deep out of the money, expiries from none left to four years and volatilities from 1 %
// to 400 %, at prices from a trillionth of the time value's range to all of it, at and
// beyond the bounds, not numbers, and records that name no volatility; a price is
// refused between two solved ones, and batches of every size around the lanes and blocks.
TEST_F(ImpliedVolTest, ManyAtOnceGiveTheBitsOfOneAtATime) {
  std::mt19937_64 random(20260101);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<DERIVATIVE_PRICING_INPUT_VALUES> options;
  std::vector<double> prices;
  for (int i = 0; i < 3000; ++i) {
    const int side = unit(random) < 0.5 ? 2 : 3;
    const double S = std::exp(std::log(0.5) + unit(random) * std::log(20000.0));
    const double K = S * std::exp(3.0 * (unit(random) - 0.5));
    const int days = static_cast<int>(unit(random) * unit(random) * 1500);
    auto in = Input(unit(random) < 0.9 ? '6' : 'L', side, S, K, days, unit(random) < 0.2 ? 0.0 : 0.05 * unit(random), 0);
    if (in.chMarketKind == 'L') in.dMultiplier = 10000;
    if (unit(random) < 0.1) in.dDividend = 0.05 * S * unit(random);
    const double T = days > 0 ? days / 365.0 : 1e-7;
    const double Kd = K * std::exp(-in.dRiskFreeRate * T), Sd = S - in.dDividend;
    const double intrinsic = std::fmax(0.0, side == 2 ? Sd - Kd : Kd - Sd);
    const double upper = side == 2 ? Sd : Kd;
    const double pick = unit(random);
    double price;
    if (pick < 0.5) {
      auto model = in;
      model.chMarketKind = '6';
      model.dVolatility = std::exp(std::log(1.0) + unit(random) * std::log(400.0));
      price = lib.GetTheoreticalPrice(&model);
    } else if (pick < 0.8) {
      price = intrinsic + std::pow(10.0, -12.0 * unit(random)) * (upper - intrinsic);
    } else {
      const double edges[] = {intrinsic, std::nextafter(intrinsic, kInf), upper, std::nextafter(upper, 0.0),
                              upper * 1.5, intrinsic - 1.0, 0.0, -1.0, std::nan(""), kInf};
      price = edges[static_cast<int>(unit(random) * 10)];
    }
    if (in.chMarketKind == 'L') price *= in.dMultiplier;
    if (unit(random) < 0.02) in.nCallPut = 0;
    if (unit(random) < 0.01) in.chMarketKind = 'X';
    if (unit(random) < 0.01) in.dUnderlyingPrice = 0;
    options.push_back(in);
    prices.push_back(price);
  }
  std::vector<double> one(options.size());
  int solved = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    one[i] = lib.GetIV(prices[i], &options[i]);
    solved += one[i] != 0.01 && std::isfinite(one[i]);
  }
  ASSERT_GT(solved, 1500);
  ASSERT_LT(solved, 2900);
  for (int count : {1, 3, 8, 9, 63, 64, 65, 200, static_cast<int>(options.size())}) {
    std::vector<double> many(count, -1.0);
    lib.GetIVs(count, prices.data(), options.data(), many.data());
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(std::memcmp(&many[i], &one[i], sizeof(double)), 0)
          << Describe(options[i]) << " price " << prices[i] << " count " << count << ": " << many[i] << " for "
          << one[i];
  }
}

}  // namespace
