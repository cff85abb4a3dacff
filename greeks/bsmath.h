#pragma once
// Black-Scholes maths shared by the pricing sources: the normal distribution, prices and
// greeks, and the implied-volatility solver. Plain functions on doubles, no allocation.
#include <cmath>

namespace greeks::detail {

constexpr double kInvSqrt2Pi = 0.39894228040143267794;  // 1 / sqrt(2 pi)
constexpr double kInvSqrt2 = 0.70710678118654752440;

// Standard normal distribution, accurate in both tails (no 1 - N cancellation).
inline double NormCdf(double x) { return 0.5 * std::erfc(-x * kInvSqrt2); }
inline double NormPdf(double x) { return kInvSqrt2Pi * std::exp(-0.5 * x * x); }

// Price and greeks of one European option; S is the underlying less its cash dividend.
// Theta per calendar day, vega per volatility point, rho per rate point.
struct BsResult {
  double dPrice;
  double dDelta;
  double dGamma;
  double dTheta;
  double dVega;
  double dRho;
};

// What the price and greeks of one option share at any volatility: the time's root,
// ln(S/K) and the discounted strike.
struct BsTerms {
  double S, K, T, r;
  double sqrtT;
  double logMoneyness;  // ln(S / K)
  double discount;      // e^(-rT)
  double Kd;            // K e^(-rT)
};

inline BsTerms MakeBsTerms(double S, double K, double T, double r) {
  const double discount = std::exp(-r * T);
  return BsTerms{S, K, T, r, std::sqrt(T), std::log(S / K), discount, K * discount};
}

inline double BsPrice(const BsTerms& t, double s, bool bCall) {
  const double sd = s * t.sqrtT;
  const double d1 = (t.logMoneyness + (t.r + 0.5 * s * s) * t.T) / sd;
  const double d2 = d1 - sd;
  return bCall ? t.S * NormCdf(d1) - t.Kd * NormCdf(d2) : t.Kd * NormCdf(-d2) - t.S * NormCdf(-d1);
}

inline void BsAll(const BsTerms& t, double s, bool bCall, BsResult& out) {
  const double S = t.S, T = t.T, r = t.r, sqrtT = t.sqrtT, Kd = t.Kd;
  const double sd = s * sqrtT;
  const double d1 = (t.logMoneyness + (r + 0.5 * s * s) * T) / sd;
  const double d2 = d1 - sd;
  const double pdf = NormPdf(d1);
  const double decay = -S * s * pdf / (2.0 * sqrtT);
  out.dGamma = pdf / (S * sd);
  out.dVega = S * sqrtT * pdf * 0.01;
  if (bCall) {
    const double n1 = NormCdf(d1), n2 = NormCdf(d2);
    out.dPrice = S * n1 - Kd * n2;
    out.dDelta = n1;
    out.dTheta = (decay - r * Kd * n2) / 365.0;
    out.dRho = T * Kd * n2 * 0.01;
  } else {
    const double m1 = NormCdf(-d1), m2 = NormCdf(-d2);
    out.dPrice = Kd * m2 - S * m1;
    out.dDelta = -m1;
    out.dTheta = (decay + r * Kd * m2) / 365.0;
    out.dRho = -T * Kd * m2 * 0.01;
  }
}

inline double BsPrice(double S, double K, double T, double r, double s, bool bCall) {
  return BsPrice(MakeBsTerms(S, K, T, r), s, bCall);
}

inline void BsAll(double S, double K, double T, double r, double s, bool bCall, BsResult& out) {
  BsAll(MakeBsTerms(S, K, T, r), s, bCall, out);
}

// The volatility (fraction) at which the Black-Scholes price of the option is dPrice;
// NaN when none is: the price is at or below the discounted intrinsic value, or at or
// above the upper bound (S for a call, K e^(-rT) for a put), or an input is unusable.
// Inputs: S > 0 (less the cash dividend), K > 0, T > 0, finite r.
double BsImpliedVolatility(double dPrice, double S, double K, double T, double r, bool bCall);
// The same with the terms of the option, whose discount factor it reuses.
double BsImpliedVolatility(double dPrice, const BsTerms& terms, bool bCall);

}  // namespace greeks::detail
