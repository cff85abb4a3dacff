// Implied volatility of the Black-Scholes price.
//
// The price is reduced to the out-of-the-money option of the same strike (put-call parity
// takes the intrinsic value off an in-the-money price) and normalised by the forward:
// with x = -|ln(F/K)| <= 0 and v = s sqrt(T) the normalised price is
//   c(v) = e^(x/2) N(x/v + v/2) - e^(-x/2) N(x/v - v/2),  0 < c < e^(x/2),
// increasing in v, convex below v_c = sqrt(2|x|) and concave above it. Newton's method
// with Halley's curvature correction runs on a transform that suits the side of v_c the
// root lies on: ln c below it (where c falls off like e^(-x^2/2v^2)), c itself above it,
// and ln(e^(x/2) - c) close to the upper bound. Every step keeps a bracket of the root
// and falls back to bisection when a step would leave it, so the search converges for
// any price between the bounds, typically in three or four steps.
#include <cmath>
#include <limits>

#include "bsmath.h"

namespace greeks::detail {
namespace {

constexpr double kSqrt2Pi = 2.50662827463100050242;
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxIterations = 100;
// The last step is taken when it is below kStepTolerance of v: the error left after it is
// of the order of its square (its cube with Halley's correction).
constexpr double kStepTolerance = 1e-9;
constexpr double kRelTolerance = 1e-14;  // of the bracket, relative
constexpr double kResidual = 4e-16;      // of the price, relative

enum class Transform { kLogPrice, kPrice, kLogGap };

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
  const double hx = std::exp(0.5 * x);   // e^(x/2), the upper bound of c
  const double ihx = 1.0 / hx;           // e^(-x/2)
  if (!(beta > 0.0) || !(beta < hx) || !std::isfinite(beta)) return nan;

  // c and its first two derivatives at v; with bGap also the distance to the upper
  // bound, computed without the cancellation of e^(x/2) - c.
  auto evaluate = [&](double v, bool bGap, double& c, double& dc, double& ddc, double& gap) {
    const double a = x / v, h = 0.5 * v;
    const double d1 = a + h, d2 = a - h;
    const double n2 = NormCdf(d2);
    c = hx * NormCdf(d1) - ihx * n2;
    dc = hx * NormPdf(d1);
    ddc = dc * (a * a / v - 0.25 * v);
    if (bGap) gap = hx * NormCdf(-d1) + ihx * n2;
  };

  double lo = 0.0, hi = std::numeric_limits<double>::infinity();
  double v;
  Transform tf;
  const double vc = std::sqrt(-2.0 * x);
  double cc = 0.0, dcc, ddcc, gapc;
  if (vc > 0.0) evaluate(vc, false, cc, dcc, ddcc, gapc);
  if (beta < cc) {
    // Convex side. Two estimates below the root: far from the money ln c is close to
    // -x^2 / 2v^2, near it c(v) <= v / sqrt(2 pi) bounds the price.
    hi = vc;
    tf = Transform::kLogPrice;
    v = std::fmax(-x / std::sqrt(-2.0 * std::log(beta)), beta * kSqrt2Pi);
    if (!(v > 0.0 && v < hi)) v = 0.5 * hi;
  } else {
    // Concave side: c(v) <= v / sqrt(2 pi), so beta sqrt(2 pi) is below the root.
    lo = vc;
    tf = beta > 0.5 * hx ? Transform::kLogGap : Transform::kPrice;
    v = std::fmax(vc, beta * kSqrt2Pi);
  }
  // Near the money the estimate of Corrado and Miller, written for the normalised price,
  // is closer than either bound; it is not a bound itself, the bracket keeps it honest.
  const double sh = std::sinh(0.5 * x), ch = std::cosh(0.5 * x);
  const double excess = beta - sh;
  const double radicand = excess * excess - 4.0 * sh * sh / kPi;
  if (radicand >= 0.0) {
    const double estimate = kSqrt2Pi / (2.0 * ch) * (excess + std::sqrt(radicand));
    if (estimate > lo && estimate < hi) v = std::fmax(v, estimate);
  }
  const double logBeta = std::log(beta);
  const double logGap = std::log(hx - beta);
  const double inf = std::numeric_limits<double>::infinity();

  for (int i = 0; i < kMaxIterations; ++i) {
    double c, dc, ddc, gap = 0.0;
    evaluate(v, tf == Transform::kLogGap, c, dc, ddc, gap);
    // F rises with v and is 0 at the root; rel is its size relative to the price.
    double F, dF = 0.0, ddF = 0.0, rel;
    switch (tf) {
      case Transform::kLogPrice:
        if (c > 0.0) {
          F = std::log(c) - logBeta;
          dF = dc / c;
          ddF = ddc / c - dF * dF;
        } else {
          F = -inf;  // underflowed: below the root
        }
        rel = F;
        break;
      case Transform::kPrice:
        F = c - beta;
        dF = dc;
        ddF = ddc;
        rel = F / beta;
        break;
      default:  // Transform::kLogGap
        if (gap > 0.0) {
          F = logGap - std::log(gap);
          dF = dc / gap;
          ddF = ddc / gap + dF * dF;
        } else {
          F = inf;  // underflowed: above the root
        }
        rel = F;
        break;
    }
    if (F < 0.0) lo = v; else hi = v;
    if (std::fabs(rel) <= kResidual) return v / std::sqrt(T);

    // Halley's step (Newton's with a curvature correction) when it is well defined.
    const double newton = F / dF;
    const double bend = 1.0 - 0.5 * newton * ddF / dF;
    const double step = bend > 0.5 && bend < 2.0 ? newton / bend : newton;
    double next = v - step;
    if (std::fabs(step) <= kStepTolerance * v && next > 0.0) return next / std::sqrt(T);
    if (!(next > lo && next < hi)) next = std::isinf(hi) ? 2.0 * v : 0.5 * (lo + hi);
    if (std::isfinite(hi) && hi - lo <= kRelTolerance * hi) return 0.5 * (lo + hi) / std::sqrt(T);
    v = next;
  }
  // Not reached for prices between the bounds; an answer only when the bracket is tight.
  if (std::isfinite(hi) && hi - lo <= 1e-8 * hi) return 0.5 * (lo + hi) / std::sqrt(T);
  return nan;
}

}  // namespace greeks::detail
