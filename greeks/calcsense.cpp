// CCalcSenseLib, the older option calculator, and the field converters.
#include <cmath>

#include "greeks/calcsense.h"

namespace {

// Prices a future or an option from the inputs held in the object's members and finds the
// volatility behind a quoted option price, with small converters for raw field values at the end.
// The public calculations check the members first, then pass them to formula helpers that take
// plain arguments. Price and implied volatility share one path: ModelGap picks the closed form or
// the binomial sum and returns model price minus target, so a target of 0 yields the price and a
// root in volatility yields the implied one. The greeks use the closed form whichever model priced
// the option. Unusable inputs come back as 0, not as an error.
constexpr double kInvSqrt2Pi = 0.39894228040143267794;
constexpr int kSteps = 49;

// Types 0 and 1 are futures and 2 is a call; each remaining value is priced as a put, since the
// callers test only these two predicates.
bool IsFuturesType(int nType) { return nType == 0 || nType == 1; }
bool IsCallType(int nType) { return nType == 2; }

double FiniteOrZero(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace

// The multiplier starts at 1, not 0, because prices are multiplied by it and GetImpliedVolatility
// divides by it.
CCalcSenseLib::CCalcSenseLib()
    : m_nOptType(0),
      m_dRate(0.0),
      m_dDividend(0.0),
      m_nDays(0),
      m_dStrike(0.0),
      m_dPrice(0.0),
      m_dVolatility(0.0),
      m_dOptPrice(0.0),
      m_dMultiplier(1.0) {}

CCalcSenseLib::~CCalcSenseLib() = default;

// ---- Building blocks -----------------------------------------------------------------------

// A density that underflows is a zero density, not an error: far in the tails the
// distribution is 0 or 1 and the price its bound.
double CCalcSenseLib::GetNDC(double x) {
  // The cut at -720 corresponds to |x| of about 37.9, just before exp would leave the range of
  // normal doubles.
  const double a = -0.5 * x * x;
  return a < -720.0 ? 0.0 : std::exp(a) * kInvSqrt2Pi;
}

// Polynomial approximation of the upper tail, scaled by the density. Negative x uses the symmetry
// N(-x) = 1 - N(x), so the polynomial only sees |x|. At x = 0, k is 1, q is 1.253314 and q times
// 0.398942 gives 0.5, so the two branches meet.
double CCalcSenseLib::GetND(double x) {
  const double k = 1.0 / (1.0 + 0.33267 * std::fabs(x));
  const double q = k * (0.4361836 + k * (-0.1201676 + k * 0.937298));
  return x >= 0.0 ? 1.0 - q * GetNDC(x) : q * GetNDC(-x);
}

double CCalcSenseLib::GetD1(double dPrice, double dStrike, double dVolatility, double dRate, double dYears) {
  // Keeps the logarithm and the division away from a zero strike or volatility. dYears is not
  // tested here: callers must pass more than 0 days.
  if (dStrike <= 0.0 || dVolatility <= 0.0) return 1.0;
  return (std::log(dPrice / dStrike) + (0.5 * dVolatility * dVolatility + dRate) * dYears) /
         (dVolatility * std::sqrt(dYears));
}

double CCalcSenseLib::GetD2(double d1, double dVolatility, double dYears) {
  if (dVolatility <= 0.0) return 1.0;
  return d1 - dVolatility * std::sqrt(dYears);
}

// Binomial probability of k up moves in n, built as a running product so that no factorial can
// overflow. For n = 2, k = 1, p = 0.5 it starts at 0.25 and multiplies by 1 * 2 / 1, giving 0.5.
// The exits for p at 0 and 1 also protect the ratio's division.
double CCalcSenseLib::GetProb(int n, int k, double p) {
  if (k < 0 || k > n) return 0.0;
  if (p <= 0.0) return k == 0 ? 1.0 : 0.0;
  if (p >= 1.0) return k == n ? 1.0 : 0.0;
  double prob = std::pow(1.0 - p, n);
  const double ratio = p / (1.0 - p);
  for (int i = 1; i <= k; ++i) prob *= ratio * (n - i + 1) / i;
  return prob;
}

double CCalcSenseLib::bnsopp(double s, int nType, double dDividend, double dStrike, int nDays, double dRate,
                             double dPrice, double dTarget) {
  const double S = dPrice - dDividend, T = nDays / 365.0;
  const double d1 = GetD1(S, dStrike, s, dRate, T);
  const double d2 = GetD2(d1, s, T);
  const double Kd = dStrike * std::exp(-dRate * T);
  const double call = S * GetND(d1) - Kd * GetND(d2);
  // The put comes from put-call parity, call + Kd - S, so both types rest on the same two N
  // values.
  return IsCallType(nType) ? call - dTarget : call + Kd - S - dTarget;
}

// No early exercise: the discounted expectation of the payoff over the 50 leaves. When
// the rate outruns the volatility the plain moves would give a probability outside
// [0, 1]; the moves are then centred on the forward.
double CCalcSenseLib::binopp(double s, int nType, double dDividend, double dStrike, int nDays, double dRate,
                             double dPrice, double dTarget) {
  const double S = dPrice - dDividend, T = nDays / 365.0, dt = T / kSteps;
  const double sd = s * std::sqrt(dt), growth = std::exp(dRate * dt);
  double u = std::exp(sd), d = 1.0 / u;
  double p = (growth - d) / (u - d);
  if (!(p > 0.0 && p < 1.0)) {
    u = std::exp(dRate * dt + sd);
    d = std::exp(dRate * dt - sd);
    p = (growth - d) / (u - d);
  }
  const bool call = IsCallType(nType);
  double sum = 0.0;
  for (int k = 0; k <= kSteps; ++k) {
    // k counts the up moves, so leaf 0 is the lowest price and leaf 49 the highest.
    const double node = S * std::pow(u, k) * std::pow(d, kSteps - k);
    const double payoff = call ? std::fmax(node - dStrike, 0.0) : std::fmax(dStrike - node, 0.0);
    if (payoff > 0.0) sum += GetProb(kSteps, k, p) * payoff;
  }
  return std::exp(-dRate * T) * sum - dTarget;
}

// The volatility is an argument and m_dVolatility is left alone, so the search can try values
// without disturbing the object.
double CCalcSenseLib::ModelGap(double s, int nModel, double dTarget) {
  return nModel == CALCSENSE_MODEL_BINOMIAL
             ? binopp(s, m_nOptType, m_dDividend, m_dStrike, m_nDays, m_dRate, m_dPrice, dTarget)
             : bnsopp(s, m_nOptType, m_dDividend, m_dStrike, m_nDays, m_dRate, m_dPrice, dTarget);
}

// Finds the volatility whose model price meets dTarget, or returns -1 when there is none. 0.03 is
// the floor: a target at or below the price there returns 0.03 itself. Otherwise the start is
// halved or doubled until the root is bracketed, then bisected; a gap within 0.5 % of the target
// is accepted at once.
double CCalcSenseLib::bisect(double dStart, int nModel, double dTarget) {
  if (!std::isfinite(dTarget)) return -1.0;
  if (ModelGap(0.03, nModel, dTarget) >= 0.0) return 0.03;
  const double tol = 0.005 * dTarget;
  const double f0 = ModelGap(dStart, nModel, dTarget);
  if (!std::isfinite(f0)) return -1.0;
  if (std::fabs(f0) <= tol) return dStart;

  double lower, upper, s = dStart;
  if (f0 >= 0.0) {
    // f(0.03) < 0 and the price rises with the volatility, so this ends below 0.03.
    int n = 0;
    while (ModelGap(s, nModel, dTarget) >= 0.0) {
      s *= 0.5;
      if (++n > 64) return -1.0;
    }
    lower = s;
    upper = 2.0 * s;
  } else {
    // A price above every model price (above the underlying for a call) has no
    // volatility; the search gives up past 10000 %.
    while (!(ModelGap(s, nModel, dTarget) > 0.0)) {
      s *= 2.0;
      if (s > 100.0) return -1.0;
    }
    upper = s;
    lower = 0.5 * s;
  }

  double m = 0.5 * (lower + upper);
  // m - lower is half the bracket's width. A bracket of 0.32 to 0.64 starts at 0.16 and needs six
  // halvings to reach 0.0025, below the 0.004 limit.
  for (int n = 0; n < 64 && m - lower >= 0.004; ++n) {
    const double f = ModelGap(m, nModel, dTarget);
    if (std::fabs(f) <= tol) return m;
    if (f < 0.0) lower = m; else upper = m;
    m = 0.5 * (lower + upper);
  }
  // Without an exact enough hit, the midpoint is shifted by 0.0005 towards the side whose price
  // lies nearer the target.
  const double below = std::fabs(ModelGap(m - 0.005, nModel, dTarget));
  const double above = std::fabs(ModelGap(m + 0.005, nModel, dTarget));
  return below <= above ? m - 0.0005 : m + 0.0005;
}

// The inputs of an option that the formulas can use.
bool CCalcSenseLib::IsUsable() const {
  const double S = m_dPrice - m_dDividend;
  return std::isfinite(m_dPrice) && std::isfinite(m_dDividend) && std::isfinite(m_dStrike) &&
         std::isfinite(m_dRate) && std::isfinite(m_dVolatility) && m_dPrice > 0.0 && S > 0.0 && m_dStrike > 0.0 &&
         m_dVolatility > 0.0 && m_nDays > 0;
}

// ---- Price and implied volatility ----------------------------------------------------------

double CCalcSenseLib::GetTheoreticalPrice(int nModel) {
  if (IsFuturesType(m_nOptType)) {
    if (m_dPrice == 0.0) return 0.0;
    // Simple interest carry less the dividend: 100 at a rate of 0.05 for 73 days with a dividend
    // of 0.5 gives 101 - 0.5 = 100.5 before the multiplier.
    return FiniteOrZero((m_dPrice * (1.0 + m_nDays * m_dRate / 365.0) - m_dDividend) * m_dMultiplier);
  }
  if (!(m_dVolatility > 0.0) || !(m_dPrice > 0.0) || m_nDays < 0) return 0.0;
  // Expiry day must be handled before IsUsable, which rejects 0 days because both models would
  // divide by zero.
  if (m_nDays == 0) {
    const double intrinsic = IsCallType(m_nOptType) ? m_dPrice - m_dStrike : m_dStrike - m_dPrice;
    return intrinsic > 0.0 ? FiniteOrZero(intrinsic) : 0.0;
  }
  if (!IsUsable()) return 0.0;
  const double price = ModelGap(m_dVolatility, nModel, 0.0) * m_dMultiplier;
  return price > 0.0 ? FiniteOrZero(price) : 0.0;
}

// Does not call IsUsable, since that demands a positive m_dVolatility, the very quantity sought
// here. The quote is divided by the multiplier to compare it with a model price per unit; the
// search's -1 becomes 0.
double CCalcSenseLib::GetImpliedVolatility(int nModel) {
  if (m_dPrice == 0.0 || IsFuturesType(m_nOptType)) return 0.0;
  if (!(m_dMultiplier > 0.0) || !std::isfinite(m_dOptPrice)) return 0.0;
  const double S = m_dPrice - m_dDividend;
  if (!(S > 0.0 && m_dStrike > 0.0 && m_nDays > 0 && std::isfinite(m_dRate))) return 0.0;
  const double s = bisect(0.64, nModel, m_dOptPrice / m_dMultiplier);
  return s > 0.0 && std::isfinite(s) ? s : 0.0;
}

// ---- Greeks ----------------------------------------------------------------------------------

double CCalcSenseLib::GetDelta() {
  if (IsFuturesType(m_nOptType)) return 1.0;
  if (!IsUsable()) return 0.0;
  const double T = m_nDays / 365.0;
  const double d1 = GetD1(m_dPrice - m_dDividend, m_dStrike, m_dVolatility, m_dRate, T);
  // A put's delta is the call's less 1, hence between -1 and 0.
  return FiniteOrZero(IsCallType(m_nOptType) ? GetND(d1) : GetND(d1) - 1.0);
}

double CCalcSenseLib::GetGamma() {
  if (IsFuturesType(m_nOptType) || !IsUsable()) return 0.0;
  const double S = m_dPrice - m_dDividend, T = m_nDays / 365.0;
  const double d1 = GetD1(S, m_dStrike, m_dVolatility, m_dRate, T);
  return FiniteOrZero(GetNDC(d1) / (std::sqrt(T) * S * m_dVolatility));
}

// Change in value per calendar day. The carry term lowers a call's theta but raises a put's at a
// positive rate, so a deep in-the-money put can have a positive theta.
double CCalcSenseLib::GetTheta() {
  if (IsFuturesType(m_nOptType) || !IsUsable()) return 0.0;
  const double S = m_dPrice - m_dDividend, T = m_nDays / 365.0;
  const double d1 = GetD1(S, m_dStrike, m_dVolatility, m_dRate, T);
  const double d2 = GetD2(d1, m_dVolatility, T);
  const double decay = GetNDC(d1) * S * m_dVolatility / (2.0 * std::sqrt(T));
  const double carry = m_dRate * m_dStrike * std::exp(-m_dRate * T);
  const double theta = IsCallType(m_nOptType) ? -(decay + carry * GetND(d2)) / 365.0
                                              : -(decay - carry * GetND(-d2)) / 365.0;
  return FiniteOrZero(theta);
}

double CCalcSenseLib::GetVega() {
  if (IsFuturesType(m_nOptType) || !IsUsable()) return 0.0;
  const double S = m_dPrice - m_dDividend, T = m_nDays / 365.0;
  const double d1 = GetD1(S, m_dStrike, m_dVolatility, m_dRate, T);
  // Divided by 100 to give the change per volatility point (0.01); GetRho does the same for the
  // rate.
  return FiniteOrZero(std::sqrt(T) * S * GetNDC(d1) / 100.0);
}

double CCalcSenseLib::GetRho() {
  if (IsFuturesType(m_nOptType) || !IsUsable()) return 0.0;
  const double S = m_dPrice - m_dDividend, T = m_nDays / 365.0;
  const double d1 = GetD1(S, m_dStrike, m_dVolatility, m_dRate, T);
  const double d2 = GetD2(d1, m_dVolatility, T);
  const double KTd = m_dStrike * T * std::exp(-m_dRate * T);
  return FiniteOrZero(IsCallType(m_nOptType) ? KTd * GetND(d2) / 100.0 : -KTd * GetND(-d2) / 100.0);
}

double CCalcSenseLib::GetExePriceToJisuPrice(double a, double b, double c) { return c == 0.0 ? 0.0 : a * b / c; }

// ---- Field converters ----------------------------------------------------------------------

COLORREF FieldColorToViewColor(char chColor, COLORREF clrDefault) {
  // The codes are digit characters, not the numbers 1 to 3.
  switch (chColor) {
    case '1': return RGB(255, 0, 0);
    case '2': return RGB(0, 0, 0);
    case '3': return RGB(0, 0, 206);
    default: return clrDefault;
  }
}

// The raw value is an integer with implied decimals: 12345 with nDecimals 2 becomes 123.45.
double FieldPriceToViewPrice(LONG lValue, int nDecimals) { return lValue / std::pow(10.0, nDecimals); }

double FieldVolumeToViewVolume(LONG lValue, char chUnit) {
  // Unit '5' means the value counts thousands. The cast comes before the multiplication because
  // 3000000 * 1000 would overflow a 32-bit integer.
  return chUnit == '5' ? static_cast<double>(lValue) * 1000.0 : static_cast<double>(lValue);
}
