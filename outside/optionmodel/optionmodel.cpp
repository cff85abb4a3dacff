/*
 * Prices an option from the price of its future. Future finds that future, Volatility derives a
 * figure from the series code and the strike, and Price passes both to the pricing library and
 * puts the result on the tick. Limits calls Price at one of the future's daily limits. Apart from
 * the pricing library kept per thread, no state is held, so equal inputs give equal prices.
 */
#include "optionmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "greeks/pricing.h"

namespace optionmodel {

namespace {

// Rounds to the nearest multiple of tick, then to the tick's own number of decimals, as the
// multiplication can leave a binary remainder. With price 0.63 and tick 0.2, 3 ticks give
// 0.6000000000000001; one decimal gives scale 10 and the result 0.6. A tick of 0 or less leaves
// the price unchanged.
double OnTick(double price, double tick) {
  if (tick <= 0) return price;
  double r = std::round(price / tick) * tick;
  int decimals = 0;
  while (decimals < 6 && std::fabs(tick * std::pow(10.0, decimals) - std::round(tick * std::pow(10.0, decimals))) > 1e-7)
    ++decimals;
  const double scale = std::pow(10.0, decimals);
  return std::round(r * scale) / scale;
}

// One pricing library per thread: its tree caches are not shared.
CDerivativePricingingLib& Pricing() {
  thread_local CDerivativePricingingLib lib;
  return lib;
}

}  // namespace

double SeriesVolatility(std::string_view series) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : series) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // The remainder runs from 0 to 1200, so the result lies between 16.00 and 28.00 in steps of
  // 0.01.
  return 16.0 + double(h % 1201) / 100.0;
}

double Volatility(const instruments::Instrument& option, double reference) {
  const double base = SeriesVolatility(option.series.empty() ? option.underlying : option.series);
  // Written as negated comparisons so that NaN is caught too; the logarithm below needs both
  // values above 0.
  if (!(reference > 0) || !(option.strike > 0)) return base;
  // Negative for strikes under the reference. Strike 90 at reference 100 gives m = -0.105 and a
  // factor of about 1.065; strike 110 gives about 0.999.
  const double m = std::log(option.strike / reference);
  // A little skew to the low strikes and a shallow smile.
  return std::max(5.0, base * (1.0 - 0.3 * m + 3.0 * m * m));
}

double Price(const instruments::Instrument& option, double reference, double future, int tradingDate) {
  if (!option.IsOption() || !(future > 0)) return 0;
  const double tick = option.tick > 0 ? option.tick : 1;
  const bool call = option.kind == instruments::Kind::Call;
  const double intrinsic = std::max(0.0, call ? future - option.strike : option.strike - future);
  const int days = greeks::CountDaysToExpiry(option.expireDate, tradingDate);
  // The intrinsic value stands after expiry and when the library returns no finite number.
  double price = intrinsic;
  if (days >= 1) {
    DERIVATIVE_PRICING_INPUT_VALUES in;
    in.nOptKind = CDerivativePricingingLib::GetOptKind(option.exchange.c_str());
    in.chMarketKind = '6';
    in.nCallPut = call ? DERIVATIVE_CALL : DERIVATIVE_PUT;
    in.dUnderlyingPrice = future;
    in.dStrikePrice = option.strike;
    in.nRemainDays = days;
    in.dRiskFreeRate = kRate;
    in.dVolatility = Volatility(option, reference);
    // The code field is padded with spaces and gets no terminating zero; a longer code is cut to
    // the field.
    std::memset(in.szCode, ' ', sizeof in.szCode);
    std::memcpy(in.szCode, option.code.data(), std::min(option.code.size(), sizeof in.szCode));
    const double value = Pricing().GetTheoreticalPrice(&in);
    if (std::isfinite(value)) price = std::max(value, intrinsic);
  }
  return std::max(tick, OnTick(price, tick));
}

const instruments::Instrument* Future(const instruments::InstrumentSet& set, const instruments::Instrument& option) {
  if (!option.IsOption()) return nullptr;
  // An entry that is itself an option is passed over, and the underlying is tried next.
  for (const std::string* key : {&option.series, &option.underlying}) {
    if (key->empty()) continue;
    const instruments::Instrument* f = set.Find(*key, option.exchange);
    if (f != nullptr && !f->IsOption()) return f;
  }
  return nullptr;
}

void Limits(const instruments::Instrument& option, double reference, double futureUpper, double futureLower,
            int tradingDate, double* upper, double* lower) {
  const double tick = option.tick > 0 ? option.tick : 1;
  const bool call = option.kind == instruments::Kind::Call;
  // A call is dearest at the future's upper limit, a put at its lower one. The lower limit is
  // raised to at least one tick because Price returns 0 for a future not above 0.
  const double dearest = call ? futureUpper : std::max(futureLower, tick);
  *upper = OnTick(Price(option, reference, dearest, tradingDate) + tick, tick);
  *lower = tick;
}

}  // namespace optionmodel
