#pragma once
// Black-Scholes maths shared by the pricing sources: the normal distribution, prices and
// greeks, and the implied-volatility solver. Plain functions on doubles, no allocation.
#include <cmath>

#include "normaltail.h"

// Built twice, with fused multiply-adds (chosen at load time where the processor has them)
// and without. GREEKS_ONE_BUILD makes the plain build only: the ThreadSanitizer build's
// load-time choosers would run before the sanitizer has started.
#if GREEKS_ONE_BUILD
#define GREEKS_FMA_CLONES
#else
#define GREEKS_FMA_CLONES __attribute__((target_clones("fma", "default")))
#endif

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
  double SoverKd;       // S / Kd
};

// With e^(-rT) and sqrt(T) already known (shared by the options of one expiry).
inline BsTerms MakeBsTerms(double S, double K, double T, double r, double discount, double sqrtT) {
  const double Kd = K * discount;
  return BsTerms{S, K, T, r, sqrtT, std::log(S / K), discount, Kd, S / Kd};
}

inline BsTerms MakeBsTerms(double S, double K, double T, double r) {
  return MakeBsTerms(S, K, T, r, std::exp(-r * T), std::sqrt(T));
}

// N(d1), N(d2), their complements and the density n(d1) at one volatility, from one
// exponential: each tail N(-|d|) is erfcx(|d|/sqrt 2) e^(-d^2/2) / 2, and e^(-d2^2/2) is
// e^(-d1^2/2) S / Kd. Beyond |d| = 37 (tails near the smallest normal double) the
// complementary error function itself.
struct BsNormals {
  double n1, m1;  // N(d1), N(-d1)
  double n2, m2;  // N(d2), N(-d2)
  double pdf;     // n(d1)
};

inline BsNormals MakeBsNormals(const BsTerms& t, double d1, double d2) {
  constexpr double kFar = 37.0;
  if (std::fabs(d1) < kFar && std::fabs(d2) < kFar) {
    const double g1 = std::exp(-0.5 * d1 * d1);
    const double g2 = g1 * t.SoverKd;
    const double tail1 = 0.5 * g1 * ScaledErfc(std::fabs(d1) * kInvSqrt2);
    const double tail2 = 0.5 * g2 * ScaledErfc(std::fabs(d2) * kInvSqrt2);
    const double n1 = d1 < 0.0 ? tail1 : 1.0 - tail1, m1 = d1 < 0.0 ? 1.0 - tail1 : tail1;
    const double n2 = d2 < 0.0 ? tail2 : 1.0 - tail2, m2 = d2 < 0.0 ? 1.0 - tail2 : tail2;
    return BsNormals{n1, m1, n2, m2, kInvSqrt2Pi * g1};
  }
  return BsNormals{NormCdf(d1), NormCdf(-d1), NormCdf(d2), NormCdf(-d2), NormPdf(d1)};
}

// The price, and the price with its greeks, at volatility s (bsmath.cpp).
double BsPrice(const BsTerms& t, double s, bool bCall);
void BsAll(const BsTerms& t, double s, bool bCall, BsResult& out);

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
// The same with e^(-rT) and sqrt(T) given, for usable inputs (finite, S, K and T above 0);
// any price may be given.
double BsImpliedVolatility(double dPrice, double S, double K, double T, double r, double discount, double sqrtT,
                           bool bCall);
// The same with the terms of the option, whose discount factor it reuses; the terms are of
// usable inputs (finite, S, K and T above 0), any price may be given.
double BsImpliedVolatility(double dPrice, const BsTerms& terms, bool bCall);

// One option's solve with the reductions of the 7-argument form done: the strike
// discounted and ln(F / K).
struct BsSolveInput {
  double dPrice, S, Kd, lnSKd, sqrtT;
  bool bCall;
};
BsSolveInput MakeBsSolveInput(double dPrice, double S, double K, double T, double r, double discount, double sqrtT,
                              bool bCall);
// The solves of nCount options into pOut, each the same to the bit as the 7-argument form
// gives from the same figures, the searches run side by side.
void BsImpliedVolatilities(int nCount, const BsSolveInput* pIn, double* pOut);

}  // namespace greeks::detail
