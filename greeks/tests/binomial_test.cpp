// The binomial model of American options and its caches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "greekstest.h"

using greekstest::Describe;
using greekstest::Input;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRate = 0.035;

struct Greeks {
  int ok;
  double delta, gamma, theta, vega, rho;
};

Greeks GreeksOf(CDerivativePricingingLib& lib, const DERIVATIVE_PRICING_INPUT_VALUES& in) {
  Greeks g;
  g.ok = lib.GetGreeks(&in, g.delta, g.gamma, g.theta, g.vega, g.rho);
  return g;
}

double PriceOf(CDerivativePricingingLib& lib, DERIVATIVE_PRICING_INPUT_VALUES in) {
  return lib.GetTheoreticalPrice(&in);
}

void ExpectSame(const Greeks& a, const Greeks& b, const std::string& what) {
  EXPECT_EQ(a.ok, b.ok) << what;
  EXPECT_EQ(a.delta, b.delta) << what;
  EXPECT_EQ(a.gamma, b.gamma) << what;
  EXPECT_EQ(a.theta, b.theta) << what;
  EXPECT_EQ(a.vega, b.vega) << what;
  EXPECT_EQ(a.rho, b.rho) << what;
}

DERIVATIVE_PRICING_INPUT_VALUES American(int side, double S, double K, int days, double vol,
                                         const char* code = "m2409-P-3000") {
  return Input('6', side, S, K, days, kRate, vol, code, DERIVATIVE_OPT_AMERICAN);
}

// A fine Cox-Ross-Rubinstein tree with early exercise: price and the delta of level 1.
struct FineTree {
  double price, delta;
};

FineTree FineAmerican(bool bCall, double S, double K, double T, double r, double s, int n = 2000) {
  const double dt = T / n, u = std::exp(s * std::sqrt(dt)), d = 1 / u;
  const double p = (std::exp(r * dt) - d) / (u - d), disc = std::exp(-r * dt);
  std::vector<double> v(n + 1);
  auto payoff = [&](double x) { return std::fmax(bCall ? x - K : K - x, 0.0); };
  for (int k = 0; k <= n; ++k) v[k] = payoff(S * std::pow(u, n - 2 * k));
  double v1[2] = {0, 0};
  for (int j = n - 1; j >= 0; --j) {
    for (int k = 0; k <= j; ++k)
      v[k] = std::fmax(disc * (p * v[k] + (1 - p) * v[k + 1]), payoff(S * std::pow(u, j - 2 * k)));
    if (j == 1) v1[0] = v[0], v1[1] = v[1];
  }
  return {v[0], (v1[0] - v1[1]) / (S * u - S * d)};
}

// ---- Caches ----

// Every input of an option is part of its cache entry: asking again for the same code
// with the same underlying and volatility but another input gives that input's values,
// as a fresh instance computes them.
TEST(BinomialCacheTest, ChangeOfAnyInputIsRecomputed) {
  struct Change {
    const char* what;
    void (*apply)(DERIVATIVE_PRICING_INPUT_VALUES&);
  };
  const Change changes[] = {
      {"days", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.nRemainDays = 20; }},
      {"strike", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dStrikePrice = 3100; }},
      {"rate", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dRiskFreeRate = 0.06; }},
      {"call", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.nCallPut = 2; }},
      {"dividend rate", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dDividendRate = 0.05, in.nDividendDays = 10; }},
      {"kind L", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.chMarketKind = 'L', in.dMultiplier = 10; }},
  };
  for (const Change& c : changes) {
    CDerivativePricingingLib lib;
    const auto base = American(3, 3000, 3000, 60, 25);
    const Greeks before = GreeksOf(lib, base);
    const double priceBefore = lib.GetTheoreticalPrice(&base);
    auto changed = base;
    c.apply(changed);
    const Greeks after = GreeksOf(lib, changed);
    const double priceAfter = lib.GetTheoreticalPrice(&changed);

    CDerivativePricingingLib fresh;
    ExpectSame(after, GreeksOf(fresh, changed), c.what);
    EXPECT_EQ(priceAfter, fresh.GetTheoreticalPrice(&changed)) << c.what;
    EXPECT_NE(priceAfter, priceBefore) << c.what;
    EXPECT_NE(after.theta, before.theta) << c.what;
    // And back again.
    ExpectSame(GreeksOf(lib, base), before, c.what);
    EXPECT_EQ(lib.GetTheoreticalPrice(&base), priceBefore) << c.what;
  }
}

TEST(BinomialCacheTest, SameInputsReuseTheEntry) {
  CDerivativePricingingLib lib;
  auto in = American(3, 3000, 3050, 40, 22);
  const Greeks first = GreeksOf(lib, in);
  const double price = lib.GetTheoreticalPrice(&in);
  ASSERT_EQ(first.ok, 1);
  // Underlying and volatility within 1e-7 count as the same.
  in.dUnderlyingPrice += 5e-8;
  in.dVolatility += 2e-6;  // percent: 2e-8 as a fraction
  ExpectSame(GreeksOf(lib, in), first, "within 1e-7");
  EXPECT_EQ(lib.GetTheoreticalPrice(&in), price);
  // Codes compare trimmed.
  auto padded = American(3, 3000, 3050, 40, 22, "  m2409-P-3000  ");
  ExpectSame(GreeksOf(lib, padded), first, "padded code");
  in.dUnderlyingPrice = 3001;
  EXPECT_NE(GreeksOf(lib, in).delta, first.delta);
}

TEST(BinomialCacheTest, MultiplierIsAppliedOnTheWayOut) {
  CDerivativePricingingLib lib;
  auto in = American(2, 3.0, 3.1, 30, 25, "90001234");
  in.chMarketKind = 'L';
  in.dMultiplier = 10000;
  const double p1 = lib.GetTheoreticalPrice(&in);
  const Greeks g1 = GreeksOf(lib, in);
  in.dMultiplier = 5000;
  EXPECT_NEAR(lib.GetTheoreticalPrice(&in), p1 / 2, 1e-12 * p1);
  const Greeks g2 = GreeksOf(lib, in);
  EXPECT_EQ(g2.delta, g1.delta);
  EXPECT_EQ(g2.gamma, g1.gamma);
  EXPECT_NEAR(g2.theta, g1.theta / 2, 1e-12 * std::fabs(g1.theta));
  EXPECT_NEAR(g2.vega, g1.vega / 2, 1e-12 * g1.vega);
  EXPECT_NEAR(g2.rho, g1.rho / 2, 1e-12 * std::fabs(g1.rho));
}

TEST(BinomialCacheTest, BlankCodeIsPricedWithoutCaching) {
  CDerivativePricingingLib lib, other;
  const auto blank = American(3, 100, 105, 90, 30, "");
  const auto coded = American(3, 100, 105, 90, 30, "c1");
  EXPECT_EQ(lib.GetTheoreticalPrice(&blank), other.GetTheoreticalPrice(&coded));
  ExpectSame(GreeksOf(lib, blank), GreeksOf(other, coded), "blank code");
  auto moved = blank;
  moved.nRemainDays = 30;
  EXPECT_EQ(lib.GetTheoreticalPrice(&moved), PriceOf(other, American(3, 100, 105, 30, 30, "c2")));
}

// ---- Values ----

TEST(BinomialTest, CallWithoutDividendIsItsBlackScholesValue) {
  // Never exercised early: the tree's premium is 0, so price and greeks are those of
  // Black-Scholes, vega and rho included.
  CDerivativePricingingLib lib;
  for (double K : {80.0, 100.0, 130.0})
    for (int days : {10, 90, 365}) {
      const auto am = American(2, 100, K, days, 30);
      auto eu = am;
      eu.nOptKind = DERIVATIVE_OPT_EUROPEAN;
      const Greeks a = GreeksOf(lib, am), e = GreeksOf(lib, eu);
      const double scale = 1e-9;
      EXPECT_NEAR(lib.GetTheoreticalPrice(&am), lib.GetTheoreticalPrice(&eu), scale) << Describe(am);
      EXPECT_NEAR(a.delta, e.delta, scale) << Describe(am);
      EXPECT_NEAR(a.gamma, e.gamma, scale) << Describe(am);
      EXPECT_NEAR(a.theta, e.theta, scale) << Describe(am);
      EXPECT_NEAR(a.vega, e.vega, scale) << Describe(am);
      EXPECT_NEAR(a.rho, e.rho, scale) << Describe(am);
    }
}

TEST(BinomialTest, AmericanPutAgainstAFineTree) {
  CDerivativePricingingLib lib;
  for (double K : {85.0, 100.0, 115.0})
    for (int days : {10, 60, 365})
      for (double vol : {20.0, 45.0}) {
        const auto in = American(3, 100, K, days, vol);
        const FineTree fine = FineAmerican(false, 100, K, days / 365.0, kRate, vol / 100);
        const double price = lib.GetTheoreticalPrice(&in);
        auto eu = in;
        eu.nOptKind = DERIVATIVE_OPT_EUROPEAN;
        EXPECT_GE(price, lib.GetTheoreticalPrice(&eu) - 1e-12) << Describe(in);
        EXPECT_GE(price, K - 100 - 1e-12) << Describe(in);
        EXPECT_NEAR(price, fine.price, 0.01 * fine.price + 1e-4) << Describe(in);
        EXPECT_NEAR(lib.GetDelta(&in), fine.delta, 0.02 * std::fabs(fine.delta) + 1e-3) << Describe(in);
      }
}

TEST(BinomialTest, GreeksFollowThePrice) {
  // Delta and vega against differences of the model's own price; the rate moves only the
  // probabilities, so rho is also checked this way.
  CDerivativePricingingLib lib;
  for (double K : {90.0, 100.0, 110.0})
    for (int days : {30, 180}) {
      const auto in = American(3, 100, K, days, 30, "");
      const Greeks g = GreeksOf(lib, in);
      auto at = [&](double S, double vol, double r) {
        auto x = in;
        x.dUnderlyingPrice = S, x.dVolatility = vol, x.dRiskFreeRate = r;
        return lib.GetTheoreticalPrice(&x);
      };
      EXPECT_NEAR(g.delta, (at(100.5, 30, kRate) - at(99.5, 30, kRate)) / 1.0, 0.02 * std::fabs(g.delta) + 2e-3)
          << Describe(in);
      EXPECT_NEAR(g.vega, (at(100, 30.5, kRate) - at(100, 29.5, kRate)) / 1.0, 0.05 * g.vega + 1e-3) << Describe(in);
      EXPECT_NEAR(g.rho, (at(100, 30, kRate + 0.005) - at(100, 30, kRate - 0.005)), 0.03 * std::fabs(g.rho) + 1e-3)
          << Describe(in);
      EXPECT_LT(g.theta, 0.0);
      EXPECT_GT(g.gamma, 0.0);
    }
}

TEST(BinomialTest, VolatilityFloorIsOnePercent) {
  CDerivativePricingingLib lib;
  const auto half = American(3, 100, 102, 30, 0.5, "");
  const auto one = American(3, 100, 102, 30, 1.0, "");
  EXPECT_EQ(lib.GetTheoreticalPrice(&half), lib.GetTheoreticalPrice(&one));
  EXPECT_NE(lib.GetTheoreticalPrice(&half), PriceOf(lib, American(3, 100, 102, 30, 1.5, "")));
}

TEST(BinomialTest, ProportionalDividend) {
  CDerivativePricingingLib lib;
  auto call = American(2, 100, 100, 180, 25, "");
  auto put = American(3, 100, 100, 180, 25, "");
  const double call0 = lib.GetTheoreticalPrice(&call), put0 = lib.GetTheoreticalPrice(&put);
  call.dDividendRate = put.dDividendRate = 0.04;
  call.nDividendDays = put.nDividendDays = 60;
  const double call1 = lib.GetTheoreticalPrice(&call), put1 = lib.GetTheoreticalPrice(&put);
  EXPECT_LT(call1, call0);
  EXPECT_GT(put1, put0);
  // A call exercised just before the ex-date is worth at least its value there.
  EXPECT_GE(call1, greekstest::RefPrice(true, 96, 100, 180 / 365.0, kRate, 0.25) - 1e-9);
  // An ex-date after expiry changes nothing; a dividend of 100 % or more is no input.
  call.nDividendDays = put.nDividendDays = 400;
  EXPECT_EQ(lib.GetTheoreticalPrice(&call), call0);
  call.nDividendDays = 60;
  call.dDividendRate = 1.0;
  EXPECT_EQ(lib.GetTheoreticalPrice(&call), kInf);
  double d, g, t, v, r;
  EXPECT_EQ(lib.GetGreeks(&call, d, g, t, v, r), 0);
  EXPECT_EQ(d, kInf);
}

TEST(BinomialTest, RateAboveVolatilityStaysWithinBounds) {
  // 30 % rate and 1 % volatility: the plain tree's up-probability would exceed 1.
  CDerivativePricingingLib lib;
  for (double K : {80.0, 100.0, 120.0}) {
    const auto call = American(2, 100, K, 365, 1, "");
    auto in = call;
    in.dRiskFreeRate = 0.30;
    const double price = lib.GetTheoreticalPrice(&in);
    EXPECT_GE(price, std::fmax(0.0, 100 - K * std::exp(-0.30)) - 1e-9) << K;
    EXPECT_LE(price, 100.0) << K;
    auto put = in;
    put.nCallPut = 3;
    const double putPrice = lib.GetTheoreticalPrice(&put);
    EXPECT_GE(putPrice, std::fmax(0.0, K - 100) - 1e-9) << K;
    EXPECT_LE(putPrice, K) << K;
    EXPECT_EQ(GreeksOf(lib, put).ok, 1);
  }
}

TEST(BinomialTest, UnusableInputFails) {
  CDerivativePricingingLib lib;
  auto in = American(3, 100, 100, 30, 25);
  in.chMarketKind = 'X';
  EXPECT_EQ(GreeksOf(lib, in).ok, 0);
  EXPECT_EQ(lib.GetTheoreticalPrice(&in), kInf);
  in = American(3, 100, 0, 30, 25);
  EXPECT_EQ(lib.GetTheoreticalPrice(&in), kInf);
  in = American(0, 100, 100, 30, 25);
  EXPECT_EQ(lib.GetTheoreticalPrice(&in), kInf);
  EXPECT_NE(lib.GetGamma(&in), kInf);  // taken as a put
}

}  // namespace
