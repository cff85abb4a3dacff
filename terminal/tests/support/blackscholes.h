#pragma once
// A European option priced by the tests themselves, to check what a screen shows against:
// Black-Scholes on the underlying's price, calendar days over 365, a continuous rate, the
// implied volatility found by bisection. Volatilities in percent, as the screens show them.
#include <cmath>

namespace termtest::bs {

struct Terms {
  double underlying = 0;
  double strike = 0;
  int days = 0;
  double rate = 0;  // a fraction
  bool call = true;
};

inline double Cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

inline double Years(const Terms& t) { return t.days <= 0 ? 1e-7 : t.days / 365.0; }

inline double D1(const Terms& t, double volatility) {
  const double s = volatility / 100.0, T = Years(t);
  return (std::log(t.underlying / t.strike) + (t.rate + 0.5 * s * s) * T) / (s * std::sqrt(T));
}

inline double Price(const Terms& t, double volatility) {
  const double T = Years(t), d1 = D1(t, volatility), d2 = d1 - volatility / 100.0 * std::sqrt(T);
  const double kd = t.strike * std::exp(-t.rate * T);
  return t.call ? t.underlying * Cdf(d1) - kd * Cdf(d2) : kd * Cdf(-d2) - t.underlying * Cdf(-d1);
}

inline double Delta(const Terms& t, double volatility) {
  return t.call ? Cdf(D1(t, volatility)) : Cdf(D1(t, volatility)) - 1.0;
}

// Per volatility point.
inline double Vega(const Terms& t, double volatility) {
  const double d1 = D1(t, volatility);
  return t.underlying * std::sqrt(Years(t)) * std::exp(-0.5 * d1 * d1) / std::sqrt(2.0 * M_PI) * 0.01;
}

// The volatility that prices the option at price; NAN when none between 0.1 % and 500 %.
inline double ImpliedVolatility(const Terms& t, double price) {
  double lo = 0.1, hi = 500.0;
  if (!(price > Price(t, lo)) || !(price < Price(t, hi))) return NAN;
  for (int i = 0; i < 200 && hi - lo > 1e-10; ++i) {
    const double mid = 0.5 * (lo + hi);
    (Price(t, mid) < price ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

}  // namespace termtest::bs
