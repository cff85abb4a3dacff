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
// by two fixed-point passes, or where it fails, from the geometric mean of its start and
// the tangent at v_c; near the money the estimate of Corrado and Miller is used. Where v
// and |x| are small (most of a chain) the normal model's price, whose inverse is a fitted
// polynomial, gives a start within about 1e-5 instead, so that one evaluation of c and
// one step finish the search; from there c itself is followed on both sides of v_c, which
// needs neither the logarithm of the price nor a root, and a step is taken as final only
// when it is small against the tail's curvature (x/v)^2.
// An evaluation needs one exponential at most: e^(-d2^2/2) is e^(-d1^2/2) e^x, the tails
// are the scaled complementary error function times it, and below v_c, where ln c is
// what the search follows, the exponential drops out of ln c and c'/c.
// From there Householder's method of the third order (quartic convergence) reaches full
// precision in one or two steps (one evaluation of c from the normal model's start).
// Every step keeps a bracket of the root and falls back to lower orders, then to
// bisection, when a step would leave it, so the search converges for any price between
// the bounds.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bsmath.h"
#include "normalmodel.h"
#include "normaltail.h"

namespace greeks::detail {
namespace {

constexpr double kLogSqrt2Pi = 0.91893853320467274178;  // ln sqrt(2 pi)
constexpr double kSqrt2Pi = 2.50662827463100050242;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2OverPi = 0.79788456080286535588;  // sqrt(2 / pi)
constexpr int kMaxIterations = 100;
// A third-order step below kStepTolerance of v leaves an error of the order of its
// fourth power: the answer is taken without evaluating the price again.
constexpr double kStepTolerance = 1e-3;
constexpr double kRelTolerance = 1e-14;  // of the bracket, relative
constexpr double kResidual = 4e-16;      // of the price, relative

enum class Transform { kLogPrice, kPrice, kLogGap };

// ln y of a positive normal y to about 1e-6, for the first guess only: y = 2^e m with m
// in [sqrt(1/2), sqrt(2)), and ln m = 2 atanh((m - 1) / (m + 1)) from three terms.
double RoughLog(double y) {
  std::uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  const std::int64_t e = static_cast<std::int64_t>(bits - 0x3fe6a09e667f3bcdull) >> 52;
  bits -= static_cast<std::uint64_t>(e) << 52;
  double m;
  std::memcpy(&m, &bits, sizeof m);
  const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
  constexpr double kLn2 = 0.69314718055994530942;
  return static_cast<double>(e) * kLn2 + 2.0 * s * (1.0 + s2 * (1.0 / 3.0 + s2 * 0.2));
}

// The start from the normal model, 0 where it does not hold. With the strike gap
// m = 2 sinh(|x|/2) = (F - K) / sqrt(F K), c matches the normal model's price u B(m/u) at
//   u = v (m / |x|) (1 + v^2 x^2 / 2880) / (1 + v^2/24 + v^4/5760)
// to about 1e-5 of v for v <= 1/2 and |x| <= 2 (the expansion of the normal volatility in
// v), and z = m/u is the inverse of ln(z / B(z)) at ln(m / beta); u/(m/|x|) is |x|/z.
// m / beta is |S - Kd| / q, the strike gap over the out-of-the-money price, and v follows
// from v0 = |x|/z by the expansion's reversion, v = v0 (1 + A p + (2 A^2 + B) p^2) with
// p = v0^2, A = 1/24 - x^2/2880, B = 1/5760 - x^2/69120.
inline __attribute__((always_inline)) double NormalModelGuess(double x, double gap, double q) {
  if (!(gap > 0.0 && x >= -2.0)) return 0.0;
  const double eta = RoughLog(gap / q);
  if (!(eta >= kNormalInverseBottom && eta < kNormalInverseTop)) return 0.0;
  const double v0 = -x / NormalInverse(eta);
  if (!(v0 < 0.5)) return 0.0;
  const double x2 = x * x;
  const double A = 1.0 / 24.0 - x2 * (1.0 / 2880.0), B = 1.0 / 5760.0 - x2 * (1.0 / 69120.0);
  const double p = v0 * v0;
  return v0 * (1.0 + p * (A + p * (2.0 * A * A + B)));
}

// The change of v by Householder's third-order method for F(v) = 0, given F, F',
// h2 = F''/F' and h3 = F'''/F', in one division; Halley's or Newton's step when the
// higher terms would misbehave (the third-order step is not within half to twice
// Newton's).
double HouseholderStep(double Fv, double dF, double h2, double h3) {
  const double n = -Fv;
  const double num = dF + 0.5 * h2 * n;
  const double step = n * num / (dF * dF + n * (h2 * dF + h3 * n * (1.0 / 6.0)));
  // Within half to twice Newton's n / dF (dF > 0): step dF lies strictly between n / 2 and
  // 2 n, on either side of 0, without a division or a choice on the sign of n.
  const double scaled = step * dF;
  if ((scaled - 0.5 * n) * (2.0 * n - scaled) > 0.0) return step;
  const double newton = n / dF;
  const double bend = num / dF;  // Halley's denominator
  return bend > 0.5 && bend < 2.0 ? newton / bend : newton;
}

// One option's search: the normalised problem, the bracket [lo, hi] of v and where v is.
struct Search {
  double x, hx, beta, invSqrtT;
  double logBeta, invSqrtLogBeta;  // for the search in ln c
  double logGap;                   // for the search in ln(e^(x/2) - c)
  double lo, hi, v;
  Transform tf;
  int steps;
};

// S is the underlying, Kd the discounted strike and lnSKd = ln(S / Kd) = ln(F / K).
// Either the answer at once (true, in answer) or the search set at its first guess.
inline __attribute__((always_inline)) bool StartSearch(double dPrice, double S, double Kd, double lnSKd,
                                                       double sqrtT, bool bCall, Search& s, double& answer) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The bounds on the prices as given, so that rounding in the reduction below cannot
  // turn a price at a bound into an enormous or a vanishing volatility.
  const double lower = bCall ? S - Kd : Kd - S;
  const double upper = bCall ? S : Kd;
  if (!(dPrice > lower && dPrice > 0.0 && dPrice < upper)) {
    answer = nan;
    return true;
  }

  // The normalised price needs no forward: with F = S e^(rT), (p e^(rT) - (F - K)) / sqrt(F K)
  // is (p - (S - Kd)) / sqrt(S Kd).
  const double q = lower > 0.0 ? dPrice - lower : dPrice;  // the out-of-the-money price
  const double x = -std::fabs(lnSKd);
  // e^(x/2), the upper bound of c, and sqrt(S Kd) = max(S, Kd) e^(x/2) from one root.
  const double hx = std::sqrt(S < Kd ? S / Kd : Kd / S);
  const double beta = q / ((S < Kd ? Kd : S) * hx);
  if (!(beta > 0.0) || !(beta < hx) || !std::isfinite(beta)) {
    answer = nan;
    return true;
  }

  const double inf = std::numeric_limits<double>::infinity();
  const double x2 = x * x;
  double lo = 0.0, hi = inf;
  double v;
  Transform tf;
  const double vc = std::sqrt(-2.0 * x);
  const double normal = NormalModelGuess(x, std::fabs(S - Kd), q);
  // The root's side of v_c: from the normal model's start where it is clear of v_c by far
  // more than its error, else from the price at v_c. There d1 is 0, so
  // c(v_c) = e^(x/2) / 2 - e^(-x/2) N(-v_c), where e^(-x/2) N(-v_c) = e^(x/2) erfcx(sqrt(-x)) / 2.
  double cc = 0.0;
  bool convex;
  if (normal > 0.0 && normal < 0.999 * vc) {
    convex = true;
  } else if (normal > 1.001 * vc) {
    convex = false;
  } else {
    cc = 0.5 * hx * (1.0 - ScaledErfc(std::sqrt(-x)));
    convex = beta < cc;
  }
  // The normal model's start where it holds and lies on the root's side of v_c.
  const bool normalStart = convex ? normal > 0.0 && normal < vc : normal > vc;
  double logBeta = 0.0, invSqrtLogBeta = 0.0;
  if (normalStart) {
    if (convex) {
      hi = vc;
      tf = Transform::kPrice;
    } else {
      lo = vc;
      tf = beta > 0.5 * hx ? Transform::kLogGap : Transform::kPrice;
    }
    v = normal;
  } else if (convex) {
    // Convex side. The expansion in Mills' ratio, solved for v: a fixed point of
    // v = |x| / sqrt(2 w), w = 3 ln v - v^2/8 - ln(x^2 sqrt(2 pi)) - ln beta, started from its
    // leading term w = -ln beta; the bound c(v) <= v / sqrt(2 pi) when that is larger.
    // Written in w alone, a pass waits on one logarithm: ln v = ln|x| - ln(2 w) / 2 and
    // v^2 = x^2 / 2w.
    hi = vc;
    tf = Transform::kLogPrice;
    logBeta = std::log(beta);
    invSqrtLogBeta = 1.0 / std::sqrt(-2.0 * logBeta);
    const double base = -logBeta - kLogSqrt2Pi + RoughLog(-x);
    double w = -logBeta;
    v = -x * invSqrtLogBeta;
    for (int pass = 0; pass < 2; ++pass) {
      const double next = base - 1.5 * RoughLog(2.0 * w) - x2 / (16.0 * w);
      if (!(next > 0.0)) {
        // Between the tail and the money the expansion does not hold. The tangent at v_c
        // meets beta above the root (c is convex there): the geometric mean of the two
        // starts is closer than either.
        const double tangent = vc - (cc - beta) * kSqrt2Pi / hx;
        if (tangent > v && tangent < hi) v = std::sqrt(v * tangent);
        break;
      }
      if (!(-x < 4.0 * next)) break;  // v would reach v_c
      w = next;
      v = -x / std::sqrt(2.0 * w);
    }
    const double bound = beta * kSqrt2Pi;
    if (!(v > bound)) v = bound;  // also where v is NaN
    if (!(v > 0.0 && v < hi)) v = 0.5 * hi;
  } else {
    // Concave side: c(v) <= v / sqrt(2 pi), so beta sqrt(2 pi) is below the root.
    lo = vc;
    tf = beta > 0.5 * hx ? Transform::kLogGap : Transform::kPrice;
    v = vc > beta * kSqrt2Pi ? vc : beta * kSqrt2Pi;
  }
  // Near the money the estimate of Corrado and Miller, written for the normalised price,
  // is closer than either; it is not a bound itself, the bracket keeps it honest.
  if (!normalStart) {
    const double ihx = 1.0 / hx;  // e^(-x/2)
    const double sh = 0.5 * (hx - ihx), ch = 0.5 * (hx + ihx);
    const double excess = beta - sh;
    const double radicand = excess * excess - 4.0 * sh * sh / kPi;
    if (radicand >= 0.0) {
      const double estimate = kSqrt2Pi / (2.0 * ch) * (excess + std::sqrt(radicand));
      if (estimate > lo && estimate < hi && estimate > v) v = estimate;
    }
  }
  s.x = x;
  s.hx = hx;
  s.beta = beta;
  s.invSqrtT = 1.0 / sqrtT;
  s.logBeta = logBeta;
  s.invSqrtLogBeta = invSqrtLogBeta;
  s.logGap = tf == Transform::kLogGap ? std::log(hx - beta) : 0.0;
  s.lo = lo;
  s.hi = hi;
  s.v = v;
  s.tf = tf;
  s.steps = 0;
  return false;
}

// One evaluation of c at v and the step from there: true with the answer when the
// search ends.
inline __attribute__((always_inline)) bool StepSearch(Search& s, double& answer) {
  const double inf = std::numeric_limits<double>::infinity();
  const double x = s.x, hx = s.hx, beta = s.beta, invSqrtT = s.invSqrtT, v = s.v;
  double lo = s.lo, hi = s.hi;
  if (s.steps == kMaxIterations) {
    // Not reached for prices between the bounds; an answer only when the bracket is tight.
    answer = std::isfinite(hi) && hi - lo <= 1e-8 * hi ? 0.5 * (lo + hi) * invSqrtT
                                                       : std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  ++s.steps;
  // c and its derivatives at v.
  const double iv = 1.0 / v;
  const double a = x * iv, h = 0.5 * v;
  const double d1 = a + h, d2 = a - h;  // d2 < 0
  const double e1 = ScaledErfc(std::fabs(d1) * kInvSqrt2);
  const double e2 = ScaledErfc(-d2 * kInvSqrt2);
  const double aa = a * a;
  const double k2 = aa * iv - 0.25 * v;                        // c'' / c'
  const double k3 = k2 * k2 - 3.0 * aa * iv * iv - 0.25;       // c''' / c'
  // F rises with v and is 0 at the root, with F' and h2 = F''/F', h3 = F'''/F'; rel / relScale
  // is its size relative to the price.
  double Fv, dF = 1.0, h2 = 0.0, h3 = 0.0, rel, relScale = 1.0;
  if (s.tf == Transform::kLogPrice) {
    // Below v_c d1 < 0 and c = e^(-d1^2/2 + x/2) (erfcx(-d1/sqrt 2) - erfcx(-d2/sqrt 2)) / 2,
    // so ln c and c'/c need no exponential: -d1^2/2 + x/2 = -(a^2 + h^2)/2.
    const double spread = e1 - e2;
    if (d1 < 0.0 && spread > 0.0) {
      // F = 1 / sqrt(-2 L), nearly linear in v, with L = ln c and L' = g = c'/c.
      const double L = std::log(0.5 * spread) - 0.5 * (aa + h * h);
      const double g = kSqrt2OverPi / spread;
      const double m2 = k2 - g;                                  // L'' / L'
      const double m3 = k3 - 3.0 * g * k2 + 2.0 * g * g;         // L''' / L'
      const double isu = 1.0 / std::sqrt(-2.0 * L);
      const double iu = isu * isu;
      Fv = isu - s.invSqrtLogBeta;
      dF = g * iu * isu;
      h2 = 3.0 * g * iu + m2;
      h3 = 15.0 * g * g * iu * iu + 9.0 * g * m2 * iu + m3;
      rel = L - s.logBeta;
    } else {
      Fv = -inf;  // lost to rounding: below the root
      rel = Fv;
    }
  } else {
    // c' and the tails from one exponential: e^(-x/2) N(d2) = e^(x/2) e^(-d1^2/2) erfcx / 2.
    const double g1 = GaussFactor(d1);
    const double dc = hx * kInvSqrt2Pi * g1;
    const double tail1 = 0.5 * e1 * g1;         // N(-|d1|)
    const double scaledN2 = 0.5 * e2 * g1 * hx;  // e^(-x/2) N(d2)
    if (s.tf == Transform::kPrice) {
      const double c = d1 < 0.0 ? 0.5 * g1 * hx * (e1 - e2) : hx * (1.0 - tail1) - scaledN2;
      Fv = c - beta;
      dF = dc;
      h2 = k2;
      h3 = k3;
      rel = Fv;
      relScale = beta;
    } else {
      // The distance to the upper bound, without the cancellation of e^(x/2) - c.
      const double gap = hx * (d1 > 0.0 ? tail1 : 1.0 - tail1) + scaledN2;
      if (gap > 0.0) {
        const double g = dc / gap;
        Fv = s.logGap - std::log(gap);
        dF = g;
        h2 = k2 + g;
        h3 = k3 + 3.0 * g * k2 + 2.0 * g * g;
      } else {
        Fv = inf;  // underflowed: above the root
      }
      rel = Fv;
    }
  }
  if (Fv < 0.0) lo = v; else hi = v;
  s.lo = lo;
  s.hi = hi;
  if (std::fabs(rel) <= kResidual * relScale) {
    answer = v * invSqrtT;
    return true;
  }

  double next = lo;
  if (std::isfinite(Fv)) {
    const double step = HouseholderStep(Fv, dF, h2, h3);
    next = v + step;
    // In c itself the error left grows with (x/v)^6 (the curvature of the tail).
    const double curvature = s.tf == Transform::kPrice ? 1.0 + aa : 1.0;
    if (std::fabs(step) * curvature <= kStepTolerance * v && next > lo && next < hi) {
      answer = next * invSqrtT;
      return true;
    }
  }
  if (!(next > lo && next < hi)) next = std::isinf(hi) ? 2.0 * v : 0.5 * (lo + hi);
  if (std::isfinite(hi) && hi - lo <= kRelTolerance * hi) {
    answer = 0.5 * (lo + hi) * invSqrtT;
    return true;
  }
  s.v = next;
  return false;
}

// Built twice (GREEKS_FMA_CLONES): the search waits on chains of products and sums.
GREEKS_FMA_CLONES
double SolveImpliedVolatility(double dPrice, double S, double Kd, double lnSKd, double sqrtT, bool bCall) {
  Search s;
  double answer;
  if (StartSearch(dPrice, S, Kd, lnSKd, sqrtT, bCall, s, answer)) return answer;
  while (!StepSearch(s, answer)) {
  }
  return answer;
}

// Sets a lane searching for the next option that needs a search, answering those that
// need none on the way; false when none is left. Inlined, so that it is built as its
// caller is (with or without fused multiply-adds).
inline __attribute__((always_inline)) bool FillLane(int n, const BsSolveInput* in, double* out, int& next,
                                                    Search& lane, int& option) {
  while (next < n) {
    const BsSolveInput& o = in[next];
    double answer;
    if (!StartSearch(o.dPrice, o.S, o.Kd, o.lnSKd, o.sqrtT, o.bCall, lane, answer)) {
      option = next++;
      return true;
    }
    out[next++] = answer;
  }
  return false;
}

// The searches of many options, each as SolveImpliedVolatility makes it. One search waits
// on its own chain of dependent operations, so several are kept going side by side for
// the processor to overlap; a search that ends hands its lane to the next option.
GREEKS_FMA_CLONES
void SolveImpliedVolatilities(int n, const BsSolveInput* in, double* out) {
  constexpr int kLanes = 8;
  Search lanes[kLanes];
  int option[kLanes];
  int next = 0, active = 0;
  while (active < kLanes && FillLane(n, in, out, next, lanes[active], option[active])) ++active;
  while (active > 0) {
    for (int k = 0; k < active;) {
      double answer;
      if (!StepSearch(lanes[k], answer)) {
        ++k;
        continue;
      }
      out[option[k]] = answer;
      if (FillLane(n, in, out, next, lanes[k], option[k])) {
        ++k;
        continue;
      }
      // None left: the last lane takes this one's place.
      --active;
      lanes[k] = lanes[active];
      option[k] = option[active];
    }
  }
}

bool UsableInputs(double dPrice, double S, double K, double T, double r) {
  return std::isfinite(dPrice) && std::isfinite(S) && std::isfinite(K) && std::isfinite(T) && std::isfinite(r) &&
         S > 0.0 && K > 0.0 && T > 0.0;
}

}  // namespace

double BsImpliedVolatility(double dPrice, double S, double K, double T, double r, bool bCall) {
  if (!UsableInputs(dPrice, S, K, T, r)) return std::numeric_limits<double>::quiet_NaN();
  return BsImpliedVolatility(dPrice, S, K, T, r, std::exp(-r * T), std::sqrt(T), bCall);
}

double BsImpliedVolatility(double dPrice, double S, double K, double T, double r, double discount, double sqrtT,
                           bool bCall) {
  // As with the terms, the price's own checks are the solver's bounds.
  return SolveImpliedVolatility(dPrice, S, K * discount, std::log(S / K) + r * T, sqrtT, bCall);
}

double BsImpliedVolatility(double dPrice, const BsTerms& terms, bool bCall) {
  // The price's own checks are the solver's bounds, which no NaN or infinity passes.
  return SolveImpliedVolatility(dPrice, terms.S, terms.Kd, terms.logMoneyness + terms.r * terms.T, terms.sqrtT, bCall);
}

BsSolveInput MakeBsSolveInput(double dPrice, double S, double K, double T, double r, double discount, double sqrtT,
                              bool bCall) {
  // The reductions of the 7-argument form, written alike.
  return BsSolveInput{dPrice, S, K * discount, std::log(S / K) + r * T, sqrtT, bCall};
}

void BsImpliedVolatilities(int nCount, const BsSolveInput* pIn, double* pOut) {
  if (nCount > 0) SolveImpliedVolatilities(nCount, pIn, pOut);
}

}  // namespace greeks::detail
