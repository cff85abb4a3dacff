#pragma once
// Helpers of the greeks library's tests: input records and a reference Black-Scholes
// price written apart from the library's.
#include <cmath>
#include <cstring>
#include <string>

#include "greeks/greeks.h"

namespace greekstest {

// A copy of a field of a packed record (assertions take their arguments by reference).
template <class T>
T Value(T v) {
  return v;
}

inline DERIVATIVE_PRICING_INPUT_VALUES Input(char chKind, int nCallPut, double S, double K, int nDays, double r,
                                             double dVolPercent, const char* pszCode = "",
                                             int nOptKind = DERIVATIVE_OPT_EUROPEAN) {
  DERIVATIVE_PRICING_INPUT_VALUES in;
  in.nOptKind = nOptKind;
  in.chMarketKind = chKind;
  in.nCallPut = nCallPut;
  in.dUnderlyingPrice = S;
  in.dStrikePrice = K;
  in.nRemainDays = nDays;
  in.dRiskFreeRate = r;
  in.dVolatility = dVolPercent;
  const size_t n = std::strlen(pszCode);
  std::memcpy(in.szCode, pszCode, n < sizeof in.szCode ? n : sizeof in.szCode);
  return in;
}

// Black-Scholes from the textbook formula, T in years, s a fraction.
inline double RefCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

inline double RefPrice(bool bCall, double S, double K, double T, double r, double s) {
  const double d1 = (std::log(S / K) + (r + s * s / 2.0) * T) / (s * std::sqrt(T));
  const double d2 = d1 - s * std::sqrt(T);
  if (bCall) return S * RefCdf(d1) - K * std::exp(-r * T) * RefCdf(d2);
  return K * std::exp(-r * T) * RefCdf(-d2) - S * RefCdf(-d1);
}

// The volatility of a price by plain bisection until the bracket is narrower than 1e-12.
inline double RefImpliedVol(double dPrice, bool bCall, double S, double K, double T, double r) {
  double lo = 1e-9, hi = 20.0;
  while (hi - lo > 1e-12) {
    const double mid = 0.5 * (lo + hi);
    if (RefPrice(bCall, S, K, T, r, mid) < dPrice) lo = mid; else hi = mid;
  }
  return 0.5 * (lo + hi);
}

inline std::string Describe(const DERIVATIVE_PRICING_INPUT_VALUES& in) {
  char text[160];
  std::snprintf(text, sizeof text, "kind %c side %d S %g K %g days %d r %g vol %g", in.chMarketKind, in.nCallPut,
                in.dUnderlyingPrice, in.dStrikePrice, in.nRemainDays, in.dRiskFreeRate, in.dVolatility);
  return text;
}

}  // namespace greekstest
