#pragma once
// The normal distribution's tails for the implied-volatility solver: the scaled
// complementary error function erfcx(z) = e^(z^2) erfc(z) from fitted polynomials, and
// the Gaussian factor e^(-d^2/2), so that N(d), N(d - v) and n(d) of one volatility share
// one exponential.
#include <cmath>

namespace greeks::detail {

// Tables of normaltail.cpp (written by tools/fitnormaltail.py): a polynomial in
// t = 8z - (2k + 1) on each quarter [k/4, (k+1)/4) of [0, 7), highest power first, and
// above 7 a polynomial in 1/z^2 of sqrt(pi) z erfcx(z).
constexpr int kScaledErfcTerms = 12;  // the scheme below is written for 12
constexpr int kScaledErfcTailTerms = 10;
constexpr double kScaledErfcTop = 7.0;
extern const double kScaledErfcPieces[28][kScaledErfcTerms];
extern const double kScaledErfcTail[kScaledErfcTailTerms];

// erfcx(z) for z >= 0 (+inf gives 0), within about 4 ulps.
inline double ScaledErfc(double z) {
  if (z < kScaledErfcTop) {
    const int k = static_cast<int>(z * 4.0);
    const double* c = kScaledErfcPieces[k];
    const double t = z * 8.0 - (2 * k + 1);
    // Estrin's scheme: a short chain of dependent operations, as the solver waits on it.
    const double t2 = t * t, t4 = t2 * t2;
    const double q0 = c[11] + c[10] * t, q1 = c[9] + c[8] * t, q2 = c[7] + c[6] * t;
    const double q3 = c[5] + c[4] * t, q4 = c[3] + c[2] * t, q5 = c[1] + c[0] * t;
    const double r0 = q0 + q1 * t2, r1 = q2 + q3 * t2, r2 = q4 + q5 * t2;
    return (r0 + r1 * t4) + r2 * (t4 * t4);
  }
  const double u = 1.0 / (z * z);
  double acc = kScaledErfcTail[0];
  for (int i = 1; i < kScaledErfcTailTerms; ++i) acc = acc * u + kScaledErfcTail[i];
  constexpr double kInvSqrtPi = 0.56418958354775628695;
  return acc * kInvSqrtPi / z;
}

// e^(-d^2/2), with the rounding error of d^2 taken into the exponent.
inline double GaussFactor(double d) {
  const double s = d * d;
  if (!(s < 1500.0)) return 0.0;  // below the smallest double
  const double e = std::fma(d, d, -s);
  return std::exp(-0.5 * s) * (1.0 - 0.5 * e);
}

}  // namespace greeks::detail
