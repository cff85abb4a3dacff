// Black-Scholes prices and greeks, the futures-like kinds, input checks, historical
// volatility and the option-code rules of CDerivativePricingingLib.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "greekstest.h"

using greekstest::Describe;
using greekstest::Input;

namespace {

// Tests the pricing library against independent answers: known values, put-call parity, finite
// differences and reference formulas from greekstest. Combined calls are then held to the results
// of the separate calls, first for one option and after that for whole batches. Tests start from a
// record made by Input, change the fields of interest and pass its address to the library.
// Infinity is the library's mark for a value it cannot give, so kInf is the expected result
// wherever input is rejected. The static helpers for historical volatility, payoffs and code rules
// are tested without a library object.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The rate is a yearly fraction, 0.035 for 3.5 %, while volatility goes into the records in
// percent, 25 for 25 %.
constexpr double kRate = 0.035;

class BlackScholesTest : public ::testing::Test {
 protected:
  // Taking the record by value lets a test pass a temporary from Input; the parameter then has an
  // address to hand to the library.
  double Price(DERIVATIVE_PRICING_INPUT_VALUES in) { return lib.GetTheoreticalPrice(&in); }
  CDerivativePricingingLib lib;
};

TEST_F(BlackScholesTest, TextbookValues) {
  // One year, at the money, 20 %, 5 %: 10.4506 and 5.5735.
  EXPECT_NEAR(Price(Input('6', 2, 100, 100, 365, 0.05, 20)), 10.450584, 1e-6);
  // Side 2 is the call and 3 the put. Parity links the two values: 10.450584 - 100 + 100 *
  // exp(-0.05) = 5.573526.
  EXPECT_NEAR(Price(Input('6', 3, 100, 100, 365, 0.05, 20)), 5.573526, 1e-6);
}

TEST_F(BlackScholesTest, PutCallParityOverStrikesAndExpiries) {
  for (double K : {50.0, 80.0, 95.0, 100.0, 105.0, 120.0, 200.0})
    for (int days : {1, 7, 30, 90, 365, 1000})
      for (double dividend : {0.0, 2.5}) {
        auto call = Input('6', 2, 100, K, days, kRate, 25);
        auto put = Input('6', 3, 100, K, days, kRate, 25);
        call.dDividend = put.dDividend = dividend;
        const double T = days / 365.0;
        // The cash dividend comes off the underlying price without discounting; the strike is
        // discounted over days / 365. With strike 100, 365 days and no dividend, call minus put
        // must be 100 - 100 * exp(-0.035), about 3.4395.
        const double parity = (100 - dividend) - K * std::exp(-kRate * T);
        EXPECT_NEAR(Price(call) - Price(put), parity, 1e-10 * K) << Describe(call);
      }
}

// Every greek against a central difference of the price in its own unit.
TEST_F(BlackScholesTest, GreeksMatchFiniteDifferences) {
  for (int side : {2, 3})
    for (double K : {70.0, 85.0, 95.0, 100.0, 105.0, 115.0, 130.0})
      for (int days : {7, 30, 90, 365})
        for (double vol : {15.0, 40.0}) {
          const auto in = Input('6', side, 100, K, days, kRate, vol);
          double delta, gamma, theta, vega, rho;
          // This is an ASSERT because the comparisons below mean nothing if the greeks were not
          // computed.
          ASSERT_EQ(lib.GetGreeks(&in, delta, gamma, theta, vega, rho), 1);
          const std::string what = Describe(in);

          // Reprices the same side and strike with four inputs replaced. It works on a copy, so
          // the bumps never pile up from one call to the next.
          auto at = [&](double S, int d, double r, double v) {
            auto x = in;
            x.dUnderlyingPrice = S;
            x.nRemainDays = d;
            x.dRiskFreeRate = r;
            x.dVolatility = v;
            return Price(x);
          };
          // Gamma is checked as a first difference of delta. A second difference of the price
          // would divide its rounding error by the step squared, 1e-6, instead of by 0.002.
          auto deltaAt = [&](double S) {
            auto x = in;
            x.dUnderlyingPrice = S;
            return lib.GetDelta(&x);
          };
          const double hS = 1e-3;
          EXPECT_NEAR(delta, (at(100 + hS, days, kRate, vol) - at(100 - hS, days, kRate, vol)) / (2 * hS), 1e-7) << what;
          EXPECT_NEAR(gamma, (deltaAt(100 + hS) - deltaAt(100 - hS)) / (2 * hS), 1e-7) << what;
          // The Black-Scholes equation ties theta to the price, delta and gamma; from a month
          // on, days are fine enough for differences too: one day either side and two,
          // extrapolated (Richardson) to cancel the h^2 term.
          const double s = vol / 100, V = Price(in);
          // Theta is per calendar day, hence the division by 365. The volatility has to be a
          // fraction here, so s is vol / 100.
          const double pde = (kRate * V - kRate * 100 * delta - 0.5 * s * s * 100 * 100 * gamma) / 365;
          EXPECT_NEAR(theta, pde, 1e-12 * std::fabs(V) + 1e-14) << what;
          if (days >= 30) {
            // The option with fewer days left comes first, because theta is the change in value as
            // a day passes. Bumping the days the other way round would flip the sign.
            const double d1 = (at(100, days - 1, kRate, vol) - at(100, days + 1, kRate, vol)) / 2;
            const double d2 = (at(100, days - 2, kRate, vol) - at(100, days + 2, kRate, vol)) / 4;
            // The error of d2 is about four times that of d1, since its step is twice as long, so
            // 4 * d1 - d2 removes it and the division by 3 restores the scale.
            EXPECT_NEAR(theta, (4 * d1 - d2) / 3, 1e-4 * std::fabs(theta) + 1e-9) << what;
          }
          const double hv = 1e-3;  // volatility points
          // Vega is per volatility point. The bump is already in points, so no further factor is
          // needed.
          EXPECT_NEAR(vega, (at(100, days, kRate, vol + hv) - at(100, days, kRate, vol - hv)) / (2 * hv), 1e-7) << what;
          const double hr = 1e-6;
          // Rho is per percentage point of the rate. The bump is in the rate's own fraction, so
          // the slope is multiplied by 0.01.
          EXPECT_NEAR(rho, (at(100, days, kRate + hr, vol) - at(100, days, kRate - hr, vol)) / (2 * hr) * 0.01, 1e-6)
              << what;
          // The single-value calls must agree with the combined call, whichever way a caller asks.
          EXPECT_DOUBLE_EQ(lib.GetDelta(&in), delta);
          EXPECT_DOUBLE_EQ(lib.GetGamma(&in), gamma);
          EXPECT_DOUBLE_EQ(lib.GetTheta(&in), theta);
          EXPECT_DOUBLE_EQ(lib.GetVega(&in), vega);
          EXPECT_DOUBLE_EQ(lib.GetRho(&in), rho);
        }
}

TEST_F(BlackScholesTest, DeepTailsKeepTheirBounds) {
  // Far out of the money a price is tiny but positive and relatively exact; far in the
  // money the delta is 1 (or -1) and the price the discounted intrinsic value.
  const auto far = Input('6', 2, 100, 300, 30, kRate, 25);
  const double tiny = Price(far);
  EXPECT_GT(tiny, 0.0);
  // With d1 near -15 the price is so small that an absolute tolerance would accept 0; the ratio
  // makes its leading digits count.
  EXPECT_NEAR(tiny / greekstest::RefPrice(true, 100, 300, 30 / 365.0, kRate, 0.25), 1.0, 1e-9);
  const auto deep = Input('6', 3, 100, 300, 30, kRate, 25);
  // The discounted strike less the underlying is about 299.138 - 100 = 199.138, slightly below the
  // plain payoff of 200.
  EXPECT_NEAR(Price(deep), 300 * std::exp(-kRate * 30 / 365.0) - 100, 1e-9);
  EXPECT_DOUBLE_EQ(lib.GetDelta(&deep), -1.0);
}

// Random options from deep in to deep out of the money: the price, delta, gamma and vega
// agree with the textbook formula, tails to their relative precision.
TEST_F(BlackScholesTest, RandomOptionsMatchTheTextbookFormula) {
  // The fixed seed repeats the same options from run to run, so a failure can be reproduced.
  std::mt19937_64 rng(4);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    // Strikes are spread evenly in the logarithm, from 100 * exp(-1.5), about 22, to 100 *
    // exp(1.5), about 448.
    const double S = 100, K = S * std::exp(3 * unit(rng) - 1.5), r = 0.1 * unit(rng);
    // The product of two random numbers favours short expiries. The leading 1 keeps expired
    // options out, because T is a divisor in the formulas below.
    const int days = 1 + static_cast<int>(1500 * unit(rng) * unit(rng));
    // Volatility runs evenly in the logarithm from 0.02 to 0.02 * 150 = 3, that is from 2 % to 300
    // %. It is a fraction here and is multiplied by 100 for the record.
    const double vol = 0.02 * std::exp(std::log(150.0) * unit(rng));
    const bool call = unit(rng) < 0.5;
    const double T = days / 365.0, sd = vol * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r + vol * vol / 2) * T) / sd;
    const double pdf = std::exp(-d1 * d1 / 2) / std::sqrt(2 * M_PI);
    const auto in = Input('6', call ? 2 : 3, S, K, days, r, vol * 100);
    SCOPED_TRACE(Describe(in));
    const double ref = greekstest::RefPrice(call, S, K, T, r, vol);
    // Rounding of d1 alone moves a tail N(-|d|) by about d^2 ulps of it.
    const double tailError = 1e-14 * (1 + d1 * d1);
    // The relative part follows the tail; the part scaled by S covers rounding when two large
    // terms nearly cancel.
    EXPECT_NEAR(Price(in), ref, tailError * ref + 1e-13 * S);
    // The put's delta is taken as -N(-d1). N(d1) - 1 would lose its digits when N(d1) is close to
    // 1.
    const double delta = call ? greekstest::RefCdf(d1) : -greekstest::RefCdf(-d1);
    EXPECT_NEAR(lib.GetDelta(&in), delta, tailError * std::fabs(delta) + 1e-15);
    EXPECT_NEAR(lib.GetGamma(&in), pdf / (S * sd), tailError * pdf / (S * sd));
    EXPECT_NEAR(lib.GetVega(&in), S * std::sqrt(T) * pdf * 0.01, tailError * S * std::sqrt(T) * pdf * 0.01);
  }
}

TEST_F(BlackScholesTest, KindLIsPerContract) {
  auto unit = Input('6', 2, 3.1, 3.0, 40, kRate, 22);
  auto contract = Input('L', 2, 3.1, 3.0, 40, kRate, 22);
  contract.dMultiplier = 10000;
  // The multiplier is set on both records, so the test also shows that kind '6' ignores it.
  unit.dMultiplier = 10000;  // not applied to other kinds
  double u[5], c[5];
  ASSERT_EQ(lib.GetGreeks(&unit, u[0], u[1], u[2], u[3], u[4]), 1);
  ASSERT_EQ(lib.GetGreeks(&contract, c[0], c[1], c[2], c[3], c[4]), 1);
  EXPECT_NEAR(Price(contract), Price(unit) * 10000, 1e-9);
  EXPECT_DOUBLE_EQ(c[0], u[0]);  // delta
  EXPECT_DOUBLE_EQ(c[1], u[1]);  // gamma
  // Theta, vega and rho scale with the multiplier as the price does, while delta and gamma above
  // stay per unit.
  for (int i = 2; i < 5; ++i) EXPECT_NEAR(c[i], u[i] * 10000, 1e-9 * std::fabs(c[i]));
}

TEST_F(BlackScholesTest, ExpiredOptionIsWorthItsPayoff) {
  // A negative day count is treated like expiry day: the call at 105 on strike 100 is worth 5 and
  // the put nothing.
  for (int days : {0, -3}) {
    EXPECT_NEAR(Price(Input('6', 2, 105, 100, days, kRate, 25)), 5.0, 1e-5);
    EXPECT_NEAR(Price(Input('6', 3, 105, 100, days, kRate, 25)), 0.0, 1e-9);
    EXPECT_NEAR(Price(Input('7', 3, 95, 100, days, kRate, 25)), 5.0, 1e-5);
  }
}

TEST_F(BlackScholesTest, VolatilityFloorIsOneHundredthOfAPercent) {
  // 0.5 % is priced as 0.5 %; at or below 0.01 % the volatility is 0.0001.
  EXPECT_NEAR(Price(Input('6', 2, 100, 101, 30, kRate, 0.5)),
              greekstest::RefPrice(true, 100, 101, 30 / 365.0, kRate, 0.005), 1e-12);
  EXPECT_DOUBLE_EQ(Price(Input('6', 2, 100, 100, 30, kRate, 0.0)), Price(Input('6', 2, 100, 100, 30, kRate, 0.01)));
  // A negative volatility is raised to the floor and priced. It is not rejected, unlike the
  // infinite one in UnusableInputFailsWithInfinity.
  EXPECT_NEAR(Price(Input('6', 2, 100, 100, 30, kRate, -5)),
              greekstest::RefPrice(true, 100, 100, 30 / 365.0, kRate, 0.0001), 1e-12);
}

TEST_F(BlackScholesTest, FuturesLikeKinds) {
  for (char kind : {'4', 'S'}) {
    // Side, strike and volatility are all 0, which these kinds must accept because they do not use
    // them.
    auto in = Input(kind, 0, 3000, 0, 73, 0.05, 0);
    in.dDividend = 12;
    // 73 days are 0.2 of a year, so simple interest gives 3000 * 1.01 = 3030, and the dividend of
    // 12 leaves 3018.
    EXPECT_NEAR(Price(in), (1 + 0.2 * 0.05) * 3000 - 12, 1e-9);
    // The starting values differ from the expected ones, so an output the call forgets to write
    // shows up.
    double d = 0, g = 9, t = 9, v = 9, r = 9;
    EXPECT_EQ(lib.GetGreeks(&in, d, g, t, v, r), 1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r, 0.0);
    // These kinds have no volatility to solve for, so the implied volatility is the failure value.
    EXPECT_EQ(lib.GetIV(10.0, &in), kInf);
  }
}

TEST_F(BlackScholesTest, UnusableInputFailsWithInfinity) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*spoil)(DERIVATIVE_PRICING_INPUT_VALUES&);
  };
  const Case cases[] = {
      {"kind X", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.chMarketKind = 'X'; }},
      {"kind blank", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.chMarketKind = ' '; }},
      {"exercise style 2", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.nOptKind = 2; }},
      {"side not set", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.nCallPut = 0; }},
      {"side 5", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.nCallPut = 5; }},
      {"underlying 0", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dUnderlyingPrice = 0; }},
      {"underlying NaN", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dUnderlyingPrice = std::nan(""); }},
      {"strike 0", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dStrikePrice = 0; }},
      {"strike negative", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dStrikePrice = -10; }},
      {"rate negative", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dRiskFreeRate = -0.01; }},
      {"volatility infinite", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dVolatility = kInf; }},
      {"dividend above the price", [](DERIVATIVE_PRICING_INPUT_VALUES& in) { in.dDividend = 120; }},
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh valid record, so its one change is the sole reason for the
    // failure. The dividend of 120, for instance, would leave an underlying of 100 - 120 = -20.
    auto in = Input('6', 2, 100, 100, 30, kRate, 25);
    c.spoil(in);
    double d = 0, g = 0, t = 0, v = 0, r = 0;
    EXPECT_EQ(lib.GetGreeks(&in, d, g, t, v, r), 0) << c.what;
    // On failure the outputs are overwritten with infinity; the zeros they started with must not
    // survive.
    EXPECT_EQ(d, kInf) << c.what;
    EXPECT_EQ(g, kInf) << c.what;
    EXPECT_EQ(t, kInf) << c.what;
    EXPECT_EQ(v, kInf) << c.what;
    EXPECT_EQ(r, kInf) << c.what;
    EXPECT_EQ(Price(in), kInf) << c.what;
    EXPECT_EQ(lib.GetDelta(&in), kInf) << c.what;
  }
  // A null record fails in the same way and is not dereferenced.
  EXPECT_EQ(lib.GetTheoreticalPrice(nullptr), kInf);
  double d, g, t, v, r;
  EXPECT_EQ(lib.GetGreeks(nullptr, d, g, t, v, r), 0);
}

TEST_F(BlackScholesTest, GammaAndVegaNeedNoSide) {
  // Gamma and vega are the same for a call and a put, so side 0 is enough for them. Theta differs
  // between the two and fails without a side, and the market kind is checked in every case.
  auto in = Input('6', 0, 100, 95, 30, kRate, 25);
  const auto call = Input('6', 2, 100, 95, 30, kRate, 25);
  EXPECT_DOUBLE_EQ(lib.GetGamma(&in), lib.GetGamma(&call));
  EXPECT_DOUBLE_EQ(lib.GetVega(&in), lib.GetVega(&call));
  EXPECT_EQ(lib.GetTheta(&in), kInf);
  in.chMarketKind = 'X';
  EXPECT_EQ(lib.GetGamma(&in), kInf);
}

// The one-call refresh gives what the separate calls give, bit for bit, on the shared
// Black-Scholes path and on every path that falls back to them.
TEST_F(BlackScholesTest, OptionValuesEqualTheSeparateCalls) {
  auto american = Input('6', 3, 3000, 3100, 40, kRate, 0, "m2509-P-3100", DERIVATIVE_OPT_AMERICAN);
  auto contract = Input('L', 2, 3.0, 3.1, 25, kRate, 0);
  contract.dMultiplier = 10000;
  auto noSide = Input('6', 0, 3000, 3100, 40, kRate, 0);
  auto dividend = Input('6', 2, 100, 95, 60, kRate, 0);
  dividend.dDividend = 2;
  // The price is the market price from which the implied volatility and the greeks follow; hv is
  // the percentage volatility for the theoretical value. The records carry volatility 0 because
  // both volatilities are supplied separately.
  struct Row {
    const char* name;
    DERIVATIVE_PRICING_INPUT_VALUES in;
    double price, hv;
  } rows[] = {
      {"call near the money", Input('6', 2, 3000, 3050, 30, kRate, 0), 61.5, 21.5},
      {"put deep out of the money", Input('7', 3, 3000, 2500, 30, kRate, 0), 0.8, 18},
      {"in the money call", Input('6', 2, 3000, 2600, 90, kRate, 0), 420, 25},
      {"price below its bound", Input('6', 2, 3000, 2600, 90, kRate, 0), 300, 25},
      {"historical volatility not a number", Input('6', 3, 3000, 3050, 30, kRate, 0), 80, std::nan("")},
      {"cash dividend", dividend, 9.0, 30},
      {"American", american, 140, 20},
      {"per contract", contract, 900, 21},
      {"no side", noSide, 90, 20},
      {"futures kind", Input('4', 2, 3000, 3050, 30, kRate, 0), 61.5, 21.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DERIVATIVE_OPTION_VALUES o;
    const int ok = lib.GetOptionValues(row.price, row.hv, &row.in, o);
    auto in = row.in;
    // The order matters: the implied volatility goes into the copy before the greeks are taken,
    // and hv replaces it before the theoretical price.
    const double iv = lib.GetIV(row.price, &in);
    in.dVolatility = iv;
    double d, g, t, v, r;
    EXPECT_EQ(ok, lib.GetGreeks(&in, d, g, t, v, r));
    in.dVolatility = row.hv;
    const double theoretical = lib.GetTheoreticalPrice(&in);
    // Intrinsic and time value are compared with multiplier 1, for the per-contract row too.
    const double values[][2] = {{o.dIV, iv}, {o.dDelta, d}, {o.dGamma, g}, {o.dTheta, t}, {o.dVega, v},
                                {o.dRho, r}, {o.dTheoretical, theoretical},
                                {o.dIntrinsic, CDerivativePricingingLib::GetIntrinsicValue(
                                                   row.in.nCallPut, row.in.dUnderlyingPrice, row.in.dStrikePrice, 1.0)},
                                {o.dTimeValue, CDerivativePricingingLib::GetTimeValue(row.in.nCallPut, row.price,
                                                                                      row.in.dUnderlyingPrice,
                                                                                      row.in.dStrikePrice, 1.0)}};
    // Two infinities compare equal but two NaNs do not, so this also demands that no value comes
    // out as NaN, even in the row whose hv is one.
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i][0], values[i][1]) << "value " << i;
  }
}

// A chain refreshed at once gives the bits of each option's refresh alone: random European
// options of every moneyness and expiry at prices from their model's to their bounds and
// beyond, mixed with records that take the other paths (American, per contract, no side,
// futures, unusable), in batches of every size around the solver's blocks, and a
// historical volatility that is not a number (every option on the other path).
TEST_F(BlackScholesTest, AChainAtOnceGivesTheBitsOfEachOptionAlone) {
  std::mt19937_64 random(20270101);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<DERIVATIVE_PRICING_INPUT_VALUES> options;
  std::vector<double> prices;
  for (int i = 0; i < 300; ++i) {
    const double S = 3000, K = 2000 + 2000 * unit(random);
    auto in = Input(unit(random) < 0.5 ? '6' : '7', unit(random) < 0.5 ? 2 : 3, S, K,
                    static_cast<int>(unit(random) * 400), unit(random) < 0.1 ? 0.0 : kRate, 0);
    // The model copy gets a volatility between 5 and 85 to produce a realistic price. The option
    // itself keeps volatility 0, so the solver has to find it from the price.
    auto model = in;
    model.dVolatility = 5 + 80 * unit(random);
    double price = lib.GetTheoreticalPrice(&model);
    const double pick = unit(random);
    // About 5 % of the prices become 0, 5 % sit at the upper bound and 2 % are NaN; the rest stay
    // at model value.
    if (pick < 0.05) price = 0;
    else if (pick < 0.1) price = in.nCallPut == 2 ? S : K;  // at the upper bound
    else if (pick < 0.12) price = std::nan("");
    const double other = unit(random);
    // About 13 % of the records leave the plain European path. For kind 'L' the price is
    // multiplied by 10 together with the multiplier, so the two still match.
    if (other < 0.04) in.nOptKind = DERIVATIVE_OPT_AMERICAN;
    else if (other < 0.08) in.chMarketKind = 'L', in.dMultiplier = 10, price *= 10;
    else if (other < 0.1) in.nCallPut = 0;
    else if (other < 0.12) in.chMarketKind = '4';
    else if (other < 0.13) in.dUnderlyingPrice = 0;
    options.push_back(in);
    prices.push_back(price);
  }
  // Comparing bit patterns lets equal NaNs match and tells 0.0 from -0.0; comparing the doubles
  // would do neither.
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (double hv : {21.5, std::nan("")}) {
    // The sizes fall on, just past and well beyond 64, to reach full blocks, a remainder of one
    // and several blocks in a row.
    for (int count : {1, 7, 64, 65, 130, static_cast<int>(options.size())}) {
      std::vector<DERIVATIVE_OPTION_VALUES> many(static_cast<size_t>(count));
      // The result codes start at -1, so an entry the batch call does not write cannot pass for a
      // 0 or a 1.
      std::vector<int> results(static_cast<size_t>(count), -1);
      lib.GetOptionValues(count, prices.data(), hv, options.data(), many.data(), results.data());
      for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(Describe(options[i]) + " price " + std::to_string(prices[i]) + " hv " + std::to_string(hv) +
                     " count " + std::to_string(count));
        DERIVATIVE_OPTION_VALUES one;
        EXPECT_EQ(results[i], lib.GetOptionValues(prices[i], hv, &options[i], one));
        const DERIVATIVE_OPTION_VALUES& m = many[i];
        const double pairs[][2] = {{m.dIV, one.dIV},         {m.dDelta, one.dDelta},
                                   {m.dGamma, one.dGamma},   {m.dTheta, one.dTheta},
                                   {m.dVega, one.dVega},     {m.dRho, one.dRho},
                                   {m.dTheoretical, one.dTheoretical}, {m.dIntrinsic, one.dIntrinsic},
                                   {m.dTimeValue, one.dTimeValue}};
        for (size_t k = 0; k < std::size(pairs); ++k)
          ASSERT_EQ(bits(pairs[k][0]), bits(pairs[k][1])) << "value " << k << ": " << pairs[k][0] << " for " << pairs[k][1];
      }
    }
  }
  // No results wanted, and nothing to do.
  DERIVATIVE_OPTION_VALUES out;
  lib.GetOptionValues(1, prices.data(), 21.5, options.data(), &out);
  DERIVATIVE_OPTION_VALUES alone;
  lib.GetOptionValues(prices[0], 21.5, &options[0], alone);
  EXPECT_EQ(bits(out.dIV), bits(alone.dIV));
  lib.GetOptionValues(0, prices.data(), 21.5, options.data(), &out);
  // The count is 3 but out holds one record, so with a null price array the call has to give up
  // before it writes.
  lib.GetOptionValues(3, nullptr, 21.5, options.data(), &out);
}

TEST(DerivativeRecordTest, DefaultsAndLayout) {
  DERIVATIVE_PRICING_INPUT_VALUES in;
  EXPECT_EQ(greekstest::Value(in.nOptKind), 0);
  EXPECT_EQ(greekstest::Value(in.chMarketKind), ' ');
  EXPECT_EQ(greekstest::Value(in.nCallPut), 0);
  EXPECT_EQ(greekstest::Value(in.dUnderlyingPrice), 0.0);
  // The multiplier defaults to 1, not 0, so a record left alone is priced per unit.
  EXPECT_EQ(greekstest::Value(in.dMultiplier), 1.0);
  EXPECT_EQ(greekstest::Value(in.nDividendDays), 0);
  for (char c : in.szCode) EXPECT_EQ(c, ' ');
}

// ---- Historical volatility ----

TEST(HistoricalVolatilityTest, SumsOfLogReturns) {
  const double a[] = {101, 99, 102};
  const double b[] = {100, 101, 99};
  double sum = 9, sumSq = 9;
  EXPECT_EQ(CDerivativePricingingLib::GetBasicHvValue(a, b, 3, sum, sumSq), 1);
  // Each return is the logarithm of the first array's price over the second's, so the current
  // prices come first and the previous ones second.
  const double x[] = {std::log(1.01), std::log(99.0 / 101), std::log(102.0 / 99)};
  EXPECT_NEAR(sum, x[0] + x[1] + x[2], 1e-15);
  EXPECT_NEAR(sumSq, x[0] * x[0] + x[1] * x[1] + x[2] * x[2], 1e-15);

  // No days is a success with both sums 0; the totals of the call before must not remain.
  EXPECT_EQ(CDerivativePricingingLib::GetBasicHvValue(a, b, 0, sum, sumSq), 1);
  EXPECT_EQ(sum, 0.0);
  EXPECT_EQ(sumSq, 0.0);
  // The bad price sits in the middle, after one good return. Both sums must be 0 and not hold the
  // part added so far. A price as small as 1e-8 is refused like 0.
  for (double bad : {0.0, 1e-8, -5.0, std::nan(""), kInf}) {
    const double c[] = {101, bad, 102};
    sum = sumSq = 9;
    EXPECT_EQ(CDerivativePricingingLib::GetBasicHvValue(c, b, 3, sum, sumSq), 0) << bad;
    EXPECT_EQ(sum, 0.0);
    EXPECT_EQ(sumSq, 0.0);
  }
  EXPECT_EQ(CDerivativePricingingLib::GetBasicHvValue(nullptr, b, 3, sum, sumSq), 0);
}

TEST(HistoricalVolatilityTest, AnnualisedSampleDeviationWithToday) {
  // Returns of the earlier days and today's, as the service keeps them.
  const double returns[] = {0.01, -0.02, 0.015, 0.005, -0.01};
  double sum = 0, sumSq = 0;
  // The sums cover the four earlier days; the fifth return comes from prev and cur, so the count
  // of 5 passed to GetHV includes today.
  for (int i = 0; i < 4; ++i) {
    sum += returns[i];
    sumSq += returns[i] * returns[i];
  }
  const double prev = 100, cur = 100 * std::exp(returns[4]);
  double mean = 0;
  for (double r : returns) mean += r / 5;
  double var = 0;
  for (double r : returns) var += (r - mean) * (r - mean) / 4;
  // The five returns add up to 0 and their squares to 0.00085. Divided by 4 that is a variance of
  // 0.0002125, and sqrt(244 * 0.0002125) * 100 gives about 22.77 %.
  EXPECT_NEAR(CDerivativePricingingLib::GetHV(sum, sumSq, prev, cur, 5), std::sqrt(244 * var) * 100, 1e-10);

  // One return has no sample deviation, since the divisor would be 0. This and the unusable inputs
  // below give 0.01, the floor that pricing applies to volatility as well.
  EXPECT_EQ(CDerivativePricingingLib::GetHV(sum, sumSq, prev, cur, 1), 0.01);
  EXPECT_EQ(CDerivativePricingingLib::GetHV(sum, sumSq, 0, cur, 5), 0.01);
  EXPECT_EQ(CDerivativePricingingLib::GetHV(sum, sumSq, prev, 0, 5), 0.01);
  EXPECT_EQ(CDerivativePricingingLib::GetHV(sum, 0, prev, cur, 5), 0.01);
  EXPECT_EQ(CDerivativePricingingLib::GetHV(sum, sumSq, -prev, cur, 5), 0.01);
  // Today's return is 0, and 0.1 squared over 3 is about 0.0033, more than the 0.0001 of squares.
  // The variance would be negative, so the square root must not be taken.
  EXPECT_EQ(CDerivativePricingingLib::GetHV(0.1, 0.0001, prev, prev, 3), 0.01);  // A < B
}

// ---- Values and code rules ----

TEST(OptionRulesTest, IntrinsicAndTimeValue) {
  EXPECT_EQ(CDerivativePricingingLib::GetIntrinsicValue(2, 105, 100, 10), 50.0);
  EXPECT_EQ(CDerivativePricingingLib::GetIntrinsicValue(3, 105, 100, 10), 0.0);
  EXPECT_EQ(CDerivativePricingingLib::GetIntrinsicValue(3, 95, 100, 1), 5.0);
  EXPECT_EQ(CDerivativePricingingLib::GetIntrinsicValue(0, 95, 100, 1), kInf);
  EXPECT_EQ(CDerivativePricingingLib::GetTimeValue(2, 7, 105, 100, 1), 2.0);
  // The price 4 is below the intrinsic value 5; the time value stops at 0 and does not become -1.
  EXPECT_EQ(CDerivativePricingingLib::GetTimeValue(2, 4, 105, 100, 1), 0.0);
  EXPECT_EQ(CDerivativePricingingLib::GetTimeValue(3, 1.5, 105, 100, 1), 1.5);
  EXPECT_EQ(CDerivativePricingingLib::GetTimeValue(0, 1.5, 105, 100, 1), kInf);
}

TEST(OptionRulesTest, ExerciseStyleByExchange) {
  // Case and outer blanks are ignored but the rest must match whole: a longer name or a blank
  // inside it gives style 0.
  struct { const char* exchange; int style; } cases[] = {
      {"DCE", 1}, {"CZCE", 1}, {" czce ", 1}, {"dce", 1}, {"DcE      ", 1}, {"CFFEX", 0}, {"SHFE", 0},
      {"", 0},    {"DCEX", 0}, {"D CE", 0},    {"        DCE", 0},  // beyond the 9th character
  };
  for (const auto& c : cases) EXPECT_EQ(CDerivativePricingingLib::GetOptKind(c.exchange), c.style) << c.exchange;
  EXPECT_EQ(CDerivativePricingingLib::GetOptKind(nullptr), 0);
}

TEST(OptionRulesTest, CallPutFromCode) {
  // For kinds '6' and '7' the rows fit a side digit in the fourth character, so the letter in
  // "m2409-C-3000" is not read. Codes too short to hold the digit give 0.
  struct { const char* code; char kind; int side; } cases[] = {
      {"1000011", 'L', 2}, {"1000022", 'L', 3}, {"1000033", 'L', 0}, {"10000", 'L', 0},
      {"OPT2409", '6', 2}, {"OPT3409", '7', 3}, {"OPT1409", '6', 0}, {"OPT", '6', 0},
      {"m2409-C-3000", '6', 0}, {"1000011", '6', 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDerivativePricingingLib::GetOptCallPutFlag(c.code, c.kind), c.side) << c.code;
  EXPECT_EQ(CDerivativePricingingLib::GetOptCallPutFlag(nullptr, '6'), 0);
}

TEST(OptionRulesTest, BreakEvenPoint) {
  EXPECT_DOUBLE_EQ(CDerivativePricingingLib::GetBreakEvenPoint('6', 2, 100, 5, 10), 100.5);
  EXPECT_DOUBLE_EQ(CDerivativePricingingLib::GetBreakEvenPoint('7', 3, 100, 5, 10), 99.5);
  // The premium is per contract, so it is divided by the multiplier: 3.0 + 1500 / 10000 = 3.15. A
  // put subtracts it instead.
  EXPECT_DOUBLE_EQ(CDerivativePricingingLib::GetBreakEvenPoint('L', 2, 3.0, 1500, 10000), 3.15);
  EXPECT_EQ(CDerivativePricingingLib::GetBreakEvenPoint('4', 2, 100, 5, 10), 0.0);
  EXPECT_DOUBLE_EQ(CDerivativePricingingLib::GetBreakEvenPoint('6', 0, 100, 5, 10), 99.5);  // not a call
  // A multiplier of 0 gives 0 and is never used as a divisor.
  EXPECT_EQ(CDerivativePricingingLib::GetBreakEvenPoint('6', 2, 100, 5, 0), 0.0);
}

}  // namespace
