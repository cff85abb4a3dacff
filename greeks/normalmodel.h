#pragma once
// The normal model's out-of-the-money price and its inverse, for the first guess of the
// implied-volatility search: with the strike gap m > 0 and the normal volatility u the
// price is u B(m/u), B(z) = n(z) - z N(-z), and z follows from eta = ln(m / price) =
// ln(z / B(z)) by a fitted polynomial.
namespace greeks::detail {

// Tables of normalmodel.cpp (written by tools/fitnormalmodel.py): a polynomial in
// t = 2 (eta - a) - 1 on each unit piece [a, a + 1) of [kNormalInverseBottom,
// kNormalInverseTop), highest power first.
constexpr int kNormalInverseTerms = 8;  // the scheme below is written for 8
constexpr double kNormalInverseBottom = -4.0;
constexpr double kNormalInverseTop = 28.0;
extern const double kNormalInversePieces[32][kNormalInverseTerms];

// z with ln(z / B(z)) = eta, within about 1e-8 relative, for eta in [bottom, top).
inline double NormalInverse(double eta) {
  const int k = static_cast<int>(eta - kNormalInverseBottom);
  const double* c = kNormalInversePieces[k];
  const double t = 2.0 * (eta - kNormalInverseBottom - k) - 1.0;
  const double t2 = t * t;
  const double q0 = c[7] + c[6] * t, q1 = c[5] + c[4] * t, q2 = c[3] + c[2] * t, q3 = c[1] + c[0] * t;
  return (q0 + q1 * t2) + (q2 + q3 * t2) * (t2 * t2);
}

}  // namespace greeks::detail
