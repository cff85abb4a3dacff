/*
 * Checks the option model against independent calculations over the instrument set from the data
 * directory. European prices are compared with a closed formula written here, American ones with a
 * direct call of the pricing library. Further tests solve the volatility back from the prices and
 * check expiry, invalid input and limits.
 */
#include "optionmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "greeks/pricing.h"

namespace optionmodeltest {

// Loaded on the first call and shared by the tests, which only read it.
const instruments::InstrumentSet& Set() {
  static const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
  return set;
}

// The standard normal distribution function through erfc; Cnd(0) is 0.5.
double Cnd(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Black-Scholes at a rate of 0, calendar days over 365.
double Closed(bool call, double f, double k, int days, double volPercent) {
  const double t = days / 365.0, s = volPercent / 100.0;
  const double d1 = (std::log(f / k) + 0.5 * s * s * t) / (s * std::sqrt(t)), d2 = d1 - s * std::sqrt(t);
  return call ? f * Cnd(d1) - k * Cnd(d2) : k * Cnd(-d2) - f * Cnd(-d1);
}

// Mirrors the model's rule that a price is at least one tick.
double OnTick(double v, double tick) { return std::max(tick, std::round(v / tick) * tick); }

constexpr int kDate = 20261215;

TEST(OptionModel, EuropeanAndAmericanPricesFollowTheirModelOnTheTick) {
  struct Case {
    const char* code;
    double future;
  } cases[] = {
      {"IO2701-C-4200", 4200}, {"IO2701-P-4100", 4255.4}, {"cu2702C76000", 77110}, {"au2702C800", 790},
      {"m2705-C-2900", 2950},  {"SR705P5500", 5460},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const instruments::Instrument* o = Set().Find(c.code);
    if (o == nullptr) continue;  // the set does not list it
    const instruments::Instrument* f = optionmodel::Future(Set(), *o);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->code, o->series);
    const double vol = optionmodel::Volatility(*o, f->preSettle);
    const int days = greeks::CountDaysToExpiry(o->expireDate, kDate);
    const double price = optionmodel::Price(*o, f->preSettle, c.future, kDate);
    // The quotient must be a whole number, which shows that the price lies on the tick.
    EXPECT_NEAR(price / o->tick, std::round(price / o->tick), 1e-6);
    const bool call = o->kind == instruments::Kind::Call;
    const bool american = o->exchange == "DCE" || o->exchange == "CZCE";
    if (!american) {
      // Both sides are multiples of the tick, so a tolerance of half a tick demands the same tick,
      // leaving room for floating-point error alone.
      EXPECT_NEAR(price, OnTick(Closed(call, c.future, o->strike, days, vol), o->tick), o->tick / 2 + 1e-9);
    } else {
      // A separate library object gets the inputs directly, so the model's own choice of option
      // kind and volatility is checked as well.
      CDerivativePricingingLib lib;
      DERIVATIVE_PRICING_INPUT_VALUES in;
      in.nOptKind = DERIVATIVE_OPT_AMERICAN;
      in.chMarketKind = '6';
      in.nCallPut = call ? DERIVATIVE_CALL : DERIVATIVE_PUT;
      in.dUnderlyingPrice = c.future;
      in.dStrikePrice = o->strike;
      in.nRemainDays = days;
      in.dVolatility = vol;
      std::memset(in.szCode, ' ', sizeof in.szCode);
      std::memcpy(in.szCode, o->code.data(), o->code.size());
      EXPECT_NEAR(price, OnTick(lib.GetTheoreticalPrice(&in), o->tick), o->tick / 2 + 1e-9);
      // The right to exercise early cannot make an option cheaper, so the American price is at
      // least the European one. Rounding both to the same tick keeps that order.
      EXPECT_GE(price + 1e-9, OnTick(Closed(call, c.future, o->strike, days, vol), o->tick));
    }
  }
}

// What the terminal solves back from the servers' prices is the volatility they used, for
// every option near the money; no price is under its intrinsic value on any day.
TEST(OptionModel, ImpliedVolatilitiesComeBackAndNoPriceIsUnderIntrinsic) {
  CDerivativePricingingLib lib;
  // Counts the options that reach the volatility check, so the test cannot pass by skipping them
  // all.
  int near = 0;
  for (const instruments::Instrument& o : Set().instruments) {
    if (!o.IsOption()) continue;
    SCOPED_TRACE(o.code);
    const instruments::Instrument* f = optionmodel::Future(Set(), o);
    ASSERT_NE(f, nullptr);
    const double ref = f->preSettle, vol = optionmodel::Volatility(o, ref);
    EXPECT_GE(optionmodel::SeriesVolatility(o.series), 16.0);
    EXPECT_LE(optionmodel::SeriesVolatility(o.series), 28.0);
    EXPECT_LT(std::fabs(vol - optionmodel::SeriesVolatility(o.series)), 2.0) << "a mild smile";
    for (int date : {kDate, 20260601, 20250105}) {
      // The future stands at its reference price on each date, so only the time to expiry changes
      // between the rounds.
      const double price = optionmodel::Price(o, ref, ref, date);
      const bool call = o.kind == instruments::Kind::Call;
      EXPECT_GE(price + 1e-9, std::max(0.0, call ? ref - o.strike : o.strike - ref));
      EXPECT_GE(price, o.tick);
    }
    // Keeps strikes within about 3 per cent of the reference: for 4000, roughly 3882 to 4122.
    // Further out a price reacts less to volatility, and rounding to the tick would distort the
    // solved value more. The two exchanges priced with early exercise are left out because the
    // inputs below ask for the European model.
    if (std::fabs(std::log(o.strike / ref)) > 0.03 || o.exchange == "DCE" || o.exchange == "CZCE") continue;
    DERIVATIVE_PRICING_INPUT_VALUES in;
    in.nOptKind = DERIVATIVE_OPT_EUROPEAN;
    in.chMarketKind = '6';
    in.nCallPut = o.kind == instruments::Kind::Call ? DERIVATIVE_CALL : DERIVATIVE_PUT;
    in.dUnderlyingPrice = ref;
    in.dStrikePrice = o.strike;
    in.nRemainDays = greeks::CountDaysToExpiry(o.expireDate, kDate);
    // Half a volatility point absorbs the rounding of the price to its tick.
    EXPECT_NEAR(lib.GetIV(optionmodel::Price(o, ref, ref, kDate), &in), vol, 0.5);
    ++near;
  }
  EXPECT_GT(near, 10);
}

TEST(OptionModel, AfterExpiryAnOptionIsWorthItsIntrinsicValueAndFuturesAreNotPriced) {
  const instruments::Instrument* o = Set().Find("IO2701-C-4100");
  ASSERT_NE(o, nullptr);
  // After expiry the call with strike 4100 is worth 4300 - 4100 = 200.
  EXPECT_DOUBLE_EQ(optionmodel::Price(*o, 4191.6, 4300, 20270118), 200);
  // The intrinsic value is 0 here, so the minimum of one tick applies.
  EXPECT_DOUBLE_EQ(optionmodel::Price(*o, 4191.6, 4000, 20270118), o->tick);
  // Future and strike are equal, so anything above one tick must be time value.
  EXPECT_GT(optionmodel::Price(*o, 4191.6, 4100, 20270115), o->tick) << "the expiry date keeps a day";
  // An invalid future price gives 0 and not the one-tick minimum, which lets a caller tell the two
  // apart.
  EXPECT_EQ(optionmodel::Price(*o, 4191.6, 0, kDate), 0);
  const instruments::Instrument* f = Set().Find("IF2701");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(optionmodel::Price(*f, 4191.6, 4200, kDate), 0);
  EXPECT_EQ(optionmodel::Future(Set(), *f), nullptr);
  double upper = 0, lower = 0;
  optionmodel::Limits(*o, 4191.6, f->upperLimit, f->lowerLimit, kDate, &upper, &lower);
  // The call's upper limit is priced at the future's upper limit plus a tick, so it must exceed
  // the price one point below that limit.
  EXPECT_GT(upper, optionmodel::Price(*o, 4191.6, f->upperLimit - 1, kDate));
  EXPECT_DOUBLE_EQ(lower, o->tick);
}

}  // namespace optionmodeltest
