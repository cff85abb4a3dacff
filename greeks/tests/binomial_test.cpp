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

// The 49-step tree from its definition: node k of level j is S u^(j-k) d^k, values by
// backward induction with the exercise test at every node; price, delta, gamma and theta
// from levels 0 to 2, vega and rho from the same tree one volatility point, or one rate
// point, higher.
struct TreeValues {
  double price, delta, gamma, theta, vega, rho;
};

double TreeRoot(bool bCall, double S, double K, double dt, double r, double s, double* levels = nullptr) {
  const int n = 49;
  const double u = std::exp(s * std::sqrt(dt)), d = 1 / u;
  const double p = (std::exp(r * dt) - d) / (u - d), disc = std::exp(-r * dt);
  auto node = [&](int j, int k) { return S * std::pow(u, j - k) * std::pow(d, k); };
  auto payoff = [&](double x) { return std::fmax(bCall ? x - K : K - x, 0.0); };
  std::vector<double> v(n + 1);
  for (int k = 0; k <= n; ++k) v[k] = payoff(node(n, k));
  for (int j = n - 1; j >= 0; --j) {
    for (int k = 0; k <= j; ++k) v[k] = std::fmax(disc * (p * v[k] + (1 - p) * v[k + 1]), payoff(node(j, k)));
    if (levels != nullptr && j <= 2)
      for (int k = 0; k <= j; ++k) levels[j * (j + 1) / 2 + k] = v[k];
  }
  return v[0];
}

TreeValues Tree49(bool bCall, double S, double K, int days, double r, double volPercent) {
  const double T = days / 365.0, dt = T / 49, s = volPercent / 100;
  const double u = std::exp(s * std::sqrt(dt)), d = 1 / u;
  double v[6];
  TreeValues t;
  t.price = TreeRoot(bCall, S, K, dt, r, s, v);
  t.delta = (v[1] - v[2]) / (S * u - S * d);
  t.gamma = ((v[3] - v[4]) / (S * u * u - S) - (v[4] - v[5]) / (S - S * d * d)) / ((S * u * u - S * d * d) / 2);
  t.theta = (v[4] - v[0]) / (2 * dt * 365);
  t.vega = TreeRoot(bCall, S, K, dt, r, s + 0.01) - t.price;
  // The rate tree keeps the base tree's moves; only probability and discount change.
  const double r2 = r + 0.01;
  const double p2 = (std::exp(r2 * dt) - d) / (u - d), disc2 = std::exp(-r2 * dt);
  std::vector<double> w(50);
  auto payoff = [&](double x) { return std::fmax(bCall ? x - K : K - x, 0.0); };
  for (int k = 0; k <= 49; ++k) w[k] = payoff(S * std::pow(u, 49 - 2 * k));
  for (int j = 48; j >= 0; --j)
    for (int k = 0; k <= j; ++k)
      w[k] = std::fmax(disc2 * (p2 * w[k] + (1 - p2) * w[k + 1]), payoff(S * std::pow(u, j - 2 * k)));
  t.rho = w[0] - t.price;
  return t;
}

// A fine Cox-Ross-Rubinstein tree with early exercise: its price.
struct FineTree {
  double price;
};

FineTree FineAmerican(bool bCall, double S, double K, double T, double r, double s, int n = 2000) {
  const double dt = T / n, u = std::exp(s * std::sqrt(dt)), d = 1 / u;
  const double p = (std::exp(r * dt) - d) / (u - d), disc = std::exp(-r * dt);
  std::vector<double> v(n + 1);
  auto payoff = [&](double x) { return std::fmax(bCall ? x - K : K - x, 0.0); };
  for (int k = 0; k <= n; ++k) v[k] = payoff(S * std::pow(u, n - 2 * k));
  for (int j = n - 1; j >= 0; --j)
    for (int k = 0; k <= j; ++k)
      v[k] = std::fmax(disc * (p * v[k] + (1 - p) * v[k + 1]), payoff(S * std::pow(u, j - 2 * k)));
  return {v[0]};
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

TEST(BinomialCacheTest, OptionWithoutCodeHasPriceZeroAndNoGreeks) {
  // The caches are keyed by the code: without one there is nothing to price into.
  for (const char* code : {"", "     "}) {
    CDerivativePricingingLib lib;
    const auto in = American(3, 100, 105, 90, 30, code);
    EXPECT_EQ(lib.GetTheoreticalPrice(&in), 0.0) << '"' << code << '"';
    const Greeks g = GreeksOf(lib, in);
    EXPECT_EQ(g.ok, 0) << '"' << code << '"';
    for (double v : {g.delta, g.gamma, g.theta, g.vega, g.rho}) EXPECT_EQ(v, kInf) << '"' << code << '"';
    EXPECT_EQ(lib.GetDelta(&in), kInf);
  }
}

// ---- Values ----

TEST(BinomialTest, ValuesAreThoseOfTheTree) {
  struct Case {
    int side;
    double S, K;
    int days;
    double vol;
  } const cases[] = {
      {3, 100, 110, 90, 30},    // put in the money: exercised early
      {3, 100, 120, 200, 20},   // deep in the money
      {3, 100, 90, 60, 25},     // out of the money
      {3, 3000, 2600, 20, 18},  // far out, short
      {2, 100, 90, 90, 30},     // call in the money
      {2, 100, 115, 120, 35},   // out of the money
      {2, 3000, 3000, 30, 22},  // at the money
      {2, 50, 80, 300, 15},     // far out
  };
  for (const Case& c : cases) {
    CDerivativePricingingLib lib;
    const auto in = American(c.side, c.S, c.K, c.days, c.vol, "c1");
    const TreeValues want = Tree49(c.side == 2, c.S, c.K, c.days, kRate, c.vol);
    const Greeks g = GreeksOf(lib, in);
    ASSERT_EQ(g.ok, 1) << Describe(in);
    auto near = [](double want) { return 1e-9 * std::fabs(want) + 1e-12; };
    EXPECT_NEAR(lib.GetTheoreticalPrice(&in), want.price, near(want.price)) << Describe(in);
    EXPECT_NEAR(g.delta, want.delta, near(want.delta)) << Describe(in);
    EXPECT_NEAR(g.gamma, want.gamma, near(want.gamma)) << Describe(in);
    EXPECT_NEAR(g.theta, want.theta, 1e-7 * std::fabs(want.theta) + 1e-12) << Describe(in);
    EXPECT_NEAR(g.vega, want.vega, 1e-7 * std::fabs(want.vega) + 1e-12) << Describe(in);
    EXPECT_NEAR(g.rho, want.rho, 1e-7 * std::fabs(want.rho) + 1e-12) << Describe(in);
  }
}

TEST(BinomialTest, EarlyExerciseMakesAPutWorthItsExerciseValue) {
  // Deep in the money the put is exercised at once: the tree's price is K - S and its
  // delta -1, where the European value is below both.
  CDerivativePricingingLib lib;
  const auto in = American(3, 60, 100, 180, 20, "deep");
  auto eu = in;
  eu.nOptKind = DERIVATIVE_OPT_EUROPEAN;
  EXPECT_NEAR(lib.GetTheoreticalPrice(&in), 40.0, 1e-9);
  EXPECT_LT(lib.GetTheoreticalPrice(&eu), 40.0 - 1.0);
  EXPECT_NEAR(lib.GetDelta(&in), -1.0, 1e-9);
  EXPECT_NEAR(lib.GetGamma(&in), 0.0, 1e-9);
}

TEST(BinomialTest, AmericanPutNearAFineTree) {
  // 49 steps are coarse, but the tree's value stays within 0.5 % of S s sqrt(T)
  // of the converged one and never below the exercise value.
  CDerivativePricingingLib lib;
  for (double K : {85.0, 100.0, 115.0})
    for (int days : {10, 60, 365})
      for (double vol : {20.0, 45.0}) {
        const auto in = American(3, 100, K, days, vol);
        const double scale = 100 * vol / 100 * std::sqrt(days / 365.0);
        const FineTree fine = FineAmerican(false, 100, K, days / 365.0, kRate, vol / 100);
        const double price = lib.GetTheoreticalPrice(&in);
        EXPECT_GE(price, K - 100 - 1e-12) << Describe(in);
        EXPECT_NEAR(price, fine.price, 0.005 * scale) << Describe(in);
      }
}

TEST(BinomialTest, VegaAndRhoAreThePriceOneNotchUp) {
  // The bumped trees are the base trees of an option one volatility point, or one rate
  // point, higher: vega and rho are those price differences.
  CDerivativePricingingLib lib;
  for (double K : {90.0, 100.0, 110.0})
    for (int days : {30, 180}) {
      const auto in = American(3, 100, K, days, 30, "c1");
      const Greeks g = GreeksOf(lib, in);
      auto at = [&](double vol, double r) {
        auto x = in;
        x.dVolatility = vol, x.dRiskFreeRate = r;
        return lib.GetTheoreticalPrice(&x);
      };
      const double price = at(30, kRate);
      EXPECT_NEAR(g.vega, at(31, kRate) - price, 1e-12 * price) << Describe(in);
      EXPECT_NEAR(g.rho, at(30, kRate + 0.01) - price, 1e-12 * price) << Describe(in);
      EXPECT_GT(g.vega, 0.0);
      EXPECT_LT(g.rho, 0.0);
      EXPECT_LT(g.theta, 0.0);
      EXPECT_GT(g.gamma, 0.0);
      EXPECT_LT(g.delta, 0.0);
      EXPECT_GT(g.delta, -1.0);
    }
}

TEST(BinomialTest, VolatilityFloorIsOnePercent) {
  CDerivativePricingingLib lib;
  const auto half = American(3, 100, 100, 30, 0.5, "c1");
  const auto one = American(3, 100, 100, 30, 1.0, "c1");
  EXPECT_EQ(lib.GetTheoreticalPrice(&half), lib.GetTheoreticalPrice(&one));
  EXPECT_NE(lib.GetTheoreticalPrice(&half), PriceOf(lib, American(3, 100, 100, 30, 1.5, "c1")));
}

TEST(BinomialTest, ProportionalDividend) {
  CDerivativePricingingLib lib;
  auto call = American(2, 100, 100, 180, 25, "c1");
  auto put = American(3, 100, 100, 180, 25, "c1");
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
    const auto call = American(2, 100, K, 365, 1, "c1");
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
