// Implied volatility of the Black-Scholes price.
//
// The price is reduced to the out-of-the-money option of the same strike (put-call parity
// takes the intrinsic value off an in-the-money price) and normalised by the forward:
// with x = -|ln(F/K)| <= 0 and v = s sqrt(T) the normalised price is
//   c(v) = e^(x/2) N(x/v + v/2) - e^(-x/2) N(x/v - v/2),  0 < c < e^(x/2),
// increasing in v, convex below v_c = sqrt(2|x|) and concave above it, with
//   c' = e^(x/2) n(d1),  c''/c' = x^2/v^3 - v/4,  c'''/c' = (c''/c')^2 - 3x^2/v^4 - 1/4.
// The root is found on a transform close to linear on its side of v_c: 1/sqrt(-2 ln c)
// below it (ln c falls off like -x^2/2v^2), c itself above it, and ln(e^(x/2) - c) close
// to the upper bound. The first guess below v_c solves the expansion of c in Mills' ratio
//   ln c ~ -x^2/2v^2 - v^2/8 + ln(v^3 / (x^2 sqrt(2 pi)))   (v << |x|)
// by two fixed-point passes; near the money the estimate of Corrado and Miller is used.
// From there Householder's method of the third order (quartic convergence) reaches full
// precision in one or two steps (two evaluations of c on average over a chain of strikes
// and expiries). Every step keeps a bracket of the root and falls back to lower orders,
// then to bisection, when a step would leave it, so the search converges for any price
// between the bounds.
#include <cmath>
#include <limits>

#include "bsmath.h"

namespace greeks::detail {
namespace {

constexpr double kLogSqrt2Pi = 0.91893853320467274178;  // ln sqrt(2 pi)
constexpr double kSqrt2Pi = 2.50662827463100050242;
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxIterations = 100;
// A third-order step below kStepTolerance of v leaves an error of the order of its
// fourth power: the answer is taken without evaluating the price again.
constexpr double kStepTolerance = 1e-3;
constexpr double kRelTolerance = 1e-14;  // of the bracket, relative
constexpr double kResidual = 4e-16;      // of the price, relative

enum class Transform { kLogPrice, kPrice, kLogGap };

// The change of v by Householder's third-order method for F(v) = 0, given F and its
// derivatives; Halley's or Newton's step when the higher terms would misbehave.
double HouseholderStep(double F, double dF, double ddF, double dddF) {
  const double nu = -F / dF;  // Newton's step
  const double h2 = ddF / dF, h3 = dddF / dF;
  const double num = 1.0 + 0.5 * h2 * nu;
  const double den = 1.0 + nu * (h2 + h3 * nu / 6.0);
  const double ratio = num / den;
  if (ratio > 0.5 && ratio < 2.0) return nu * ratio;
  const double bend = 1.0 + 0.5 * h2 * nu;  // Halley
  return bend > 0.5 && bend < 2.0 ? nu / bend : nu;
}

}  // namespace

double BsImpliedVolatility(double dPrice, double S, double K, double T, double r, bool bCall) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!(std::isfinite(dPrice) && std::isfinite(S) && std::isfinite(K) && std::isfinite(T) && std::isfinite(r)))
    return nan;
  if (!(S > 0.0 && K > 0.0 && T > 0.0)) return nan;

  // The bounds on the prices as given, so that rounding in the reduction below cannot
  // turn a price at a bound into an enormous or a vanishing volatility.
  const double discount = std::exp(-r * T);
  const double lower = bCall ? S - K * discount : K * discount - S;
  const double upper = bCall ? S : K * discount;
  if (!(dPrice > lower && dPrice > 0.0 && dPrice < upper)) return nan;

  // Undiscounted (forward) terms.
  const double growth = std::exp(r * T);
  const double F = S * growth;
  const double p = dPrice * growth;
  const double intrinsic = bCall ? F - K : K - F;
  const double q = intrinsic > 0.0 ? p - intrinsic : p;  // the out-of-the-money price
  const double x = -std::fabs(std::log(F / K));
  const double scale = std::sqrt(F) * std::sqrt(K);
  const double beta = q / scale;
  const double hx = std::exp(0.5 * x);  // e^(x/2), the upper bound of c
  const double ihx = 1.0 / hx;          // e^(-x/2)
  if (!(beta > 0.0) || !(beta < hx) || !std::isfinite(beta)) return nan;

  const double inf = std::numeric_limits<double>::infinity();
  const double x2 = x * x;
  double lo = 0.0, hi = inf;
  double v;
  Transform tf;
  // At v_c d1 is 0, so c(v_c) = e^(x/2) / 2 - e^(-x/2) N(-v_c).
  const double vc = std::sqrt(-2.0 * x);
  const double cc = 0.5 * hx - ihx * NormCdf(-vc);
  const double logBeta = std::log(beta);
  if (beta < cc) {
    // Convex side. The expansion in Mills' ratio, solved for v: a fixed point of
    // v = |x| / sqrt(2 (ln(v^3 / x^2) - ln sqrt(2 pi) - v^2/8 - ln beta)), started from
    // its leading term; the bound c(v) <= v / sqrt(2 pi) when that is larger.
    hi = vc;
    tf = Transform::kLogPrice;
    const double base = -logBeta - kLogSqrt2Pi - std::log(x2);
    v = -x / std::sqrt(-2.0 * logBeta);
    for (int pass = 0; pass < 2; ++pass) {
      const double w = base + 3.0 * std::log(v) - 0.125 * v * v;
      if (!(w > 0.0)) break;
      const double next = -x / std::sqrt(2.0 * w);
      if (!(next > 0.0 && next < hi)) break;
      v = next;
    }
    v = std::fmax(v, beta * kSqrt2Pi);
    if (!(v > 0.0 && v < hi)) v = 0.5 * hi;
  } else {
    // Concave side: c(v) <= v / sqrt(2 pi), so beta sqrt(2 pi) is below the root.
    lo = vc;
    tf = beta > 0.5 * hx ? Transform::kLogGap : Transform::kPrice;
    v = std::fmax(vc, beta * kSqrt2Pi);
  }
  // Near the money the estimate of Corrado and Miller, written for the normalised price,
  // is closer than either; it is not a bound itself, the bracket keeps it honest.
  const double sh = 0.5 * (hx - ihx), ch = 0.5 * (hx + ihx);
  const double excess = beta - sh;
  const double radicand = excess * excess - 4.0 * sh * sh / kPi;
  if (radicand >= 0.0) {
    const double estimate = kSqrt2Pi / (2.0 * ch) * (excess + std::sqrt(radicand));
    if (estimate > lo && estimate < hi) v = std::fmax(v, estimate);
  }
  const double invSqrtLogBeta = 1.0 / std::sqrt(-2.0 * logBeta);
  const double logGap = tf == Transform::kLogGap ? std::log(hx - beta) : 0.0;

  for (int i = 0; i < kMaxIterations; ++i) {
    // c and its derivatives at v; for the gap transform the distance to the upper
    // bound, computed without the cancellation of e^(x/2) - c.
    const double a = x / v, h = 0.5 * v;
    const double d1 = a + h, d2 = a - h;
    const double n2 = NormCdf(d2);
    const double dc = hx * NormPdf(d1);
    const double k2 = a * a / v - 0.25 * v;  // c'' / c'
    const double k3 = k2 * k2 - 3.0 * x2 / (v * v * v * v) - 0.25;  // c''' / c'
    // F rises with v and is 0 at the root; rel is its size relative to the price.
    double Fv, dF = 0.0, ddF = 0.0, dddF = 0.0, rel;
    switch (tf) {
      case Transform::kLogPrice: {
        const double c = hx * NormCdf(d1) - ihx * n2;
        if (c > 0.0) {
          // F = 1 / sqrt(-2 ln c), nearly linear in v; L = ln c and its derivatives.
          const double L = std::log(c);
          const double g = dc / c;
          const double L1 = g, L2 = g * (k2 - g), L3 = g * (k3 - 3.0 * g * k2 + 2.0 * g * g);
          const double u = -2.0 * L, iu = 1.0 / u;
          const double su = std::sqrt(u);
          Fv = 1.0 / su - invSqrtLogBeta;
          dF = L1 * iu / su;
          ddF = dF * (3.0 * L1 * iu + L2 / L1);
          dddF = dF * (15.0 * L1 * L1 * iu * iu + 9.0 * L2 * iu + L3 / L1);
          rel = L - logBeta;
        } else {
          Fv = -inf;  // underflowed: below the root
          rel = Fv;
        }
        break;
      }
      case Transform::kPrice: {
        const double c = hx * NormCdf(d1) - ihx * n2;
        Fv = c - beta;
        dF = dc;
        ddF = dc * k2;
        dddF = dc * k3;
        rel = Fv / beta;
        break;
      }
      default: {  // Transform::kLogGap
        const double gap = hx * NormCdf(-d1) + ihx * n2;
        if (gap > 0.0) {
          const double g = dc / gap;
          Fv = logGap - std::log(gap);
          dF = g;
          ddF = g * (k2 + g);
          dddF = g * (k3 + 3.0 * g * k2 + 2.0 * g * g);
        } else {
          Fv = inf;  // underflowed: above the root
        }
        rel = Fv;
        break;
      }
    }
    if (Fv < 0.0) lo = v; else hi = v;
    if (std::fabs(rel) <= kResidual) return v / std::sqrt(T);

    double next = lo;
    double step = 0.0;
    if (std::isfinite(Fv)) {
      step = HouseholderStep(Fv, dF, ddF, dddF);
      next = v + step;
      if (std::fabs(step) <= kStepTolerance * v && next > lo && next < hi) return next / std::sqrt(T);
    }
    if (!(next > lo && next < hi)) next = std::isinf(hi) ? 2.0 * v : 0.5 * (lo + hi);
    if (std::isfinite(hi) && hi - lo <= kRelTolerance * hi) return 0.5 * (lo + hi) / std::sqrt(T);
    v = next;
  }
  // Not reached for prices between the bounds; an answer only when the bracket is tight.
  if (std::isfinite(hi) && hi - lo <= 1e-8 * hi) return 0.5 * (lo + hi) / std::sqrt(T);
  return nan;
}

}  // namespace greeks::detail
