// CDerivativePricingingLib: Black-Scholes prices and greeks, implied and historical
// volatility, intrinsic and time value, and the option-code rules. The binomial model
// and its caches are in binomial.cpp.
#include <cmath>
#include <cstring>
#include <limits>

#include "bsmath.h"
#include "greeks/pricing.h"
#include "pricingimpl.h"

namespace {

// The failure answer of prices, greeks and values. A caller has to test for it, since it is not an
// error code.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMinPrice = 1e-7;
constexpr double kNoVolatility = 0.01;  // the "cannot be found" answer of GetIV and GetHV

using greeks::detail::BsAll;
using greeks::detail::BsResult;

bool IsOptionKind(char ch) { return ch == '6' || ch == '7' || ch == 'L'; }
bool IsFuturesKind(char ch) { return ch == '4' || ch == 'S'; }
bool IsCallPut(int n) { return n == DERIVATIVE_CALL || n == DERIVATIVE_PUT; }

// The Black-Scholes volatility of a record: percent to fraction, at least 0.0001.
double BsVolatility(double dPercent) { return dPercent > 0.01 ? dPercent / 100.0 : 0.0001; }

// ConvertDayToYear: an expired option is valued at the shortest time.
inline double YearsOf(int nDays) { return nDays <= 0 ? 1e-7 : nDays / 365.0; }

}  // namespace

// ---- The input record ----------------------------------------------------------------------

DERIVATIVE_PRICING_INPUT_VALUES::DERIVATIVE_PRICING_INPUT_VALUES()
    : nOptKind(0),
      chMarketKind(' '),
      nCallPut(0),
      dUnderlyingPrice(0.0),
      dStrikePrice(0.0),
      nRemainDays(0),
      dRiskFreeRate(0.0),
      dVolatility(0.0),
      dMultiplier(1.0),
      dDividend(0.0),
      dDividendRate(0.0),
      nDividendDays(0) {
  // Blanks fill the whole array and leave no terminating NUL, so a reader of a fresh record has to
  // stop at the array's size.
  std::memset(szCode, ' ', sizeof szCode);
}

// ---- Life ------------------------------------------------------------------------------------

CDerivativePricingingLib::CDerivativePricingingLib()
    : m_pCache(new CCache), m_pTree(new BINOMIAL_TREE_INFO) {}

// The instance owns both objects from construction to here, and the const valuation calls share
// the one cache. Deleting needs the complete types, which is why pricingimpl.h is included.
CDerivativePricingingLib::~CDerivativePricingingLib() {
  delete m_pCache;
  delete m_pTree;
}

// ---- Common rules --------------------------------------------------------------------------

double CDerivativePricingingLib::ConvertDayToYear(int nDays) { return YearsOf(nDays); }

double CDerivativePricingingLib::GetCNDF(double x) { return greeks::detail::NormCdf(x); }

// S, K, T and s must be above zero, as the ratio goes through a logarithm and s * sqrt(T) is the
// divisor. Nothing is checked here.
double CDerivativePricingingLib::GetD1(double S, double K, double T, double r, double s) {
  return (std::log(S / K) + (r + 0.5 * s * s) * T) / (s * std::sqrt(T));
}

double CDerivativePricingingLib::GetD2(double d1, double s, double T) { return d1 - s * std::sqrt(T); }

// Gives the same value as the overload above without d1 at hand: taking s * sqrt(T) from d1 turns
// its + 0.5 * s * s into - 0.5 * s * s.
double CDerivativePricingingLib::GetD2(double S, double K, double T, double r, double s) {
  return (std::log(S / K) + (r - 0.5 * s * s) * T) / (s * std::sqrt(T));
}

// The largest double is refused along with NaN and the infinities, so it can't pass for a price or
// a result.
int CDerivativePricingingLib::IsDoubleNormal(double x) {
  return std::isfinite(x) && x != std::numeric_limits<double>::max() ? 1 : 0;
}

// A side other than call is paid as a put, without the side check that GetIntrinsicValue makes.
double CDerivativePricingingLib::GetPayOff(int nCallPut, double S, double K) {
  return nCallPut == DERIVATIVE_CALL ? std::fmax(S - K, 0.0) : std::fmax(K - S, 0.0);
}

namespace greeks::detail {

// The checks every option operation makes; bNeedCallPut is false for gamma and vega of
// Black-Scholes, which do not depend on the side.
bool IsUsableOption(const DERIVATIVE_PRICING_INPUT_VALUES& in, bool bNeedCallPut) {
  if (!IsOptionKind(in.chMarketKind)) return false;
  if (in.nOptKind != DERIVATIVE_OPT_EUROPEAN && in.nOptKind != DERIVATIVE_OPT_AMERICAN) return false;
  if (bNeedCallPut && !IsCallPut(in.nCallPut)) return false;
  const double S = in.dUnderlyingPrice, K = in.dStrikePrice, r = in.dRiskFreeRate;
  // The multiplier must be finite for every option kind, although it scales the result for 'L'
  // alone.
  if (!(std::isfinite(S) && std::isfinite(K) && std::isfinite(r) && std::isfinite(in.dVolatility) &&
        std::isfinite(in.dDividend) && std::isfinite(in.dMultiplier)))
    return false;
  if (!(S >= kMinPrice && K > 0.0 && r >= 0.0)) return false;
  // The European formulas take the logarithm of the underlying less the dividend, so that
  // difference must stay positive too: 100 with a dividend of 100 is refused. An American record
  // isn't held to this.
  if (in.nOptKind == DERIVATIVE_OPT_EUROPEAN && !(S - in.dDividend >= kMinPrice)) return false;
  return true;
}

}  // namespace greeks::detail

using greeks::detail::IsUsableOption;

namespace {

// Black-Scholes price and greeks of a usable record, for 'L' per contract.
void EuropeanAll(const DERIVATIVE_PRICING_INPUT_VALUES& in, double T, BsResult& out) {
  // The cash dividend comes off the underlying before the formula sees it, just as in
  // GetTheoreticalPrice and the implied volatility. The three must agree, or a solved volatility
  // would not give its price back.
  BsAll(in.dUnderlyingPrice - in.dDividend, in.dStrikePrice, T, in.dRiskFreeRate, BsVolatility(in.dVolatility),
        in.nCallPut == DERIVATIVE_CALL, out);
  // Delta and gamma stay per unit of the underlying. The other figures are amounts of money and
  // grow with the contract.
  if (in.chMarketKind == 'L') {
    out.dPrice *= in.dMultiplier;
    out.dTheta *= in.dMultiplier;
    out.dVega *= in.dMultiplier;
    out.dRho *= in.dMultiplier;
  }
}

}  // namespace

// ---- Price, greeks, implied volatility -----------------------------------------------------

double CDerivativePricingingLib::GetTheoreticalPrice(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) {
  if (pIn == nullptr) return kInf;
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  const double T = YearsOf(in.nRemainDays);
  // Futures are settled before the option checks, which would refuse their kind. The price is
  // simple interest on the underlying less the dividend: 100 at a rate of 0.0365 for 100 days
  // gives 100 * 1.01 = 101 before the dividend.
  if (IsFuturesKind(in.chMarketKind)) {
    const double price = (1.0 + T * in.dRiskFreeRate) * in.dUnderlyingPrice - in.dDividend;
    return std::isfinite(price) ? price : kInf;
  }
  if (!IsUsableOption(in, true)) return kInf;
  // The tree gets the whole record, with the dividend not yet taken off and the volatility still
  // in percent.
  if (in.nOptKind == DERIVATIVE_OPT_AMERICAN) return GetBinomialOptTheoreticalPrice(pIn);
  const double price = greeks::detail::BsPrice(in.dUnderlyingPrice - in.dDividend, in.dStrikePrice, T,
                                               in.dRiskFreeRate, BsVolatility(in.dVolatility),
                                               in.nCallPut == DERIVATIVE_CALL);
  return in.chMarketKind == 'L' ? price * in.dMultiplier : price;
}

int CDerivativePricingingLib::GetGreeks(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, double& dDelta, double& dGamma,
                                        double& dTheta, double& dVega, double& dRho) {
  // The outputs are set before any check, so each early return of 0 leaves infinity in all five
  // rather than old values.
  dDelta = dGamma = dTheta = dVega = dRho = kInf;
  if (pIn == nullptr) return 0;
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  // A futures record gets its fixed greeks without a look at its figures, so this succeeds even
  // where GetTheoreticalPrice gives infinity.
  if (IsFuturesKind(in.chMarketKind)) {
    dDelta = 1.0;
    dGamma = dTheta = dVega = dRho = 0.0;
    return 1;
  }
  if (!IsUsableOption(in, true)) return 0;
  if (in.nOptKind == DERIVATIVE_OPT_AMERICAN) return GetBinomialOptGreeks(pIn, dDelta, dGamma, dTheta, dVega, dRho);
  BsResult r;
  EuropeanAll(in, YearsOf(in.nRemainDays), r);
  dDelta = r.dDelta;
  dGamma = r.dGamma;
  dTheta = r.dTheta;
  dVega = r.dVega;
  dRho = r.dRho;
  return 1;
}

namespace {

void IntrinsicAndTimeValues(double dMarketPrice, const DERIVATIVE_PRICING_INPUT_VALUES* pIn,
                            DERIVATIVE_OPTION_VALUES& out) {
  // Infinity stays in both fields for a null record. A side that is neither call nor put also ends
  // in infinity, through the two calls below.
  out.dIntrinsic = out.dTimeValue = kInf;
  if (pIn == nullptr) return;
  // The multiplier passed is 1.0 for every kind, 'L' included, so both values are per unit of the
  // underlying.
  out.dIntrinsic = CDerivativePricingingLib::GetIntrinsicValue(pIn->nCallPut, pIn->dUnderlyingPrice,
                                                               pIn->dStrikePrice, 1.0);
  out.dTimeValue = CDerivativePricingingLib::GetTimeValue(pIn->nCallPut, dMarketPrice, pIn->dUnderlyingPrice,
                                                          pIn->dStrikePrice, 1.0);
}

// The refresh's shared Black-Scholes path, for a usable European option priced per unit,
// which passes every check of GetIV.
bool TakesSharedPath(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, double dHV) {
  // 'L' is left out because its price must first be divided by the multiplier, and American
  // options because they need the tree. A dHV that isn't finite would make the theoretical price
  // infinite, which the one-by-one path takes care of.
  return pIn != nullptr && pIn->nOptKind == DERIVATIVE_OPT_EUROPEAN && pIn->chMarketKind != 'L' &&
         IsUsableOption(*pIn, true) && std::isfinite(dHV);
}

// Its one set of terms for the solve, the greeks and the theoretical price.
template <class Cache>
greeks::detail::BsTerms SharedTerms(const DERIVATIVE_PRICING_INPUT_VALUES& in, Cache& cache) {
  const double T = YearsOf(in.nRemainDays);
  // This refers to a slot inside the cache, which a later call with another rate or time may
  // overwrite. It must be used up before the next Time call.
  const auto& time = cache.Time(in.dRiskFreeRate, T);
  return greeks::detail::MakeBsTerms(in.dUnderlyingPrice - in.dDividend, in.dStrikePrice, T, in.dRiskFreeRate,
                                     time.discount, time.sqrtT);
}

// The rest of the path from the solve's fraction s.
void SharedValues(const greeks::detail::BsTerms& terms, bool call, double s, double dHV,
                  DERIVATIVE_OPTION_VALUES& out) {
  // A failed solve becomes 0.01 percent. BsVolatility turns that into 0.0001, so the greeks below
  // are still computed, at the lowest volatility, and the option counts as valued.
  out.dIV = std::isfinite(s) ? s * 100.0 : kNoVolatility;
  BsResult r;
  BsAll(terms, BsVolatility(out.dIV), call, r);
  out.dDelta = r.dDelta;
  out.dGamma = r.dGamma;
  out.dTheta = r.dTheta;
  out.dVega = r.dVega;
  out.dRho = r.dRho;
  // The greeks use the implied volatility, but the theoretical price uses the caller's dHV, so it
  // can differ from the market price. Both are percents here and go through the same floor.
  out.dTheoretical = greeks::detail::BsPrice(terms, BsVolatility(dHV), call);
}

}  // namespace

int CDerivativePricingingLib::GetOptionValues(double dMarketPrice, double dHV,
                                              const DERIVATIVE_PRICING_INPUT_VALUES* pIn,
                                              DERIVATIVE_OPTION_VALUES& out) {
  IntrinsicAndTimeValues(dMarketPrice, pIn, out);
  // Success is certain on this path, since its test has already covered what GetGreeks and
  // GetTheoreticalPrice would check.
  if (TakesSharedPath(pIn, dHV)) {
    const bool call = pIn->nCallPut == DERIVATIVE_CALL;
    const greeks::detail::BsTerms terms = SharedTerms(*pIn, *m_pCache);
    SharedValues(terms, call, greeks::detail::BsImpliedVolatility(dMarketPrice, terms, call), dHV, out);
    return 1;
  }
  // This may come before the null test, because GetIV itself answers infinity for a null record.
  out.dIV = GetIV(dMarketPrice, pIn);
  if (pIn == nullptr) {
    out.dDelta = out.dGamma = out.dTheta = out.dVega = out.dRho = out.dTheoretical = kInf;
    return 0;
  }
  // A copy is needed because the volatility is replaced twice, first by the implied one for the
  // greeks and then by dHV for the theoretical price. The caller's own dVolatility is not used for
  // either.
  DERIVATIVE_PRICING_INPUT_VALUES in = *pIn;
  in.dVolatility = out.dIV;
  // The result speaks for the greeks alone. With an infinite dHV they can succeed while
  // dTheoretical is infinity.
  const int ok = GetGreeks(&in, out.dDelta, out.dGamma, out.dTheta, out.dVega, out.dRho);
  in.dVolatility = dHV;
  out.dTheoretical = GetTheoreticalPrice(&in);
  return ok;
}

namespace {

// The many-option calls take a block of options at a time, so that nothing is allocated:
// gather(i, slot, solve) fills the block's next solve from option i (false: the option went
// another way), then the block's solves run side by side and answer(i, slot, solve, iv) takes
// each result.
constexpr int kSolveBlock = 64;

// 150 options run as blocks 0 to 63, 64 to 127 and 128 to 149. Within a block, slots are packed:
// if option 1 goes another way, option 2 takes slot 1 and where[1] is 2. Whatever the callbacks
// keep by slot is valid until the next block starts filling.
template <class Gather, class Answer>
void SolveInBlocks(int nCount, Gather gather, Answer answer) {
  greeks::detail::BsSolveInput solves[kSolveBlock];
  double answers[kSolveBlock];
  int where[kSolveBlock];
  for (int first = 0; first < nCount; first += kSolveBlock) {
    const int end = nCount - first < kSolveBlock ? nCount : first + kSolveBlock;
    int n = 0;
    for (int i = first; i < end; ++i) {
      // A refusal leaves n as it is, so the next option writes over the same solve. As n counts
      // options already accepted in this block, it stays below kSolveBlock here.
      if (!gather(i, n, solves[n])) continue;
      where[n++] = i;
    }
    greeks::detail::BsImpliedVolatilities(n, solves, answers);
    // Answers arrive after the whole block has been gathered, so answer must not rely on anything
    // gather left behind for just the last option.
    for (int k = 0; k < n; ++k) answer(where[k], k, solves[k], answers[k]);
  }
}

}  // namespace

void CDerivativePricingingLib::GetOptionValues(int nCount, const double* pMarketPrices, double dHV,
                                               const DERIVATIVE_PRICING_INPUT_VALUES* pIns,
                                               DERIVATIVE_OPTION_VALUES* pOuts, int* pResults) {
  // With nothing to do or a null array, the outputs and results are left untouched. pResults alone
  // may be null.
  if (nCount <= 0 || pMarketPrices == nullptr || pIns == nullptr || pOuts == nullptr) return;
  // The shared path's solves run side by side, every other option as one at a time.
  greeks::detail::BsTerms terms[kSolveBlock];
  SolveInBlocks(
      nCount,
      [&](int i, int slot, greeks::detail::BsSolveInput& solve) {
        const DERIVATIVE_PRICING_INPUT_VALUES* in = &pIns[i];
        // The single-option call fills every field of pOuts[i] itself, so false keeps the option
        // out of the block and answer never sees it.
        if (!TakesSharedPath(in, dHV)) {
          const int ok = GetOptionValues(pMarketPrices[i], dHV, in, pOuts[i]);
          if (pResults) pResults[i] = ok;
          return false;
        }
        // These two fields need the market price and no volatility, so they are written now.
        // SharedValues adds the others once the solve is back.
        IntrinsicAndTimeValues(pMarketPrices[i], in, pOuts[i]);
        // The terms are kept by slot, not by option index, because the array is one block long.
        // The answer step needs them again for the greeks and the theoretical price.
        const greeks::detail::BsTerms& t = terms[slot] = SharedTerms(*in, *m_pCache);
        // The reductions of the one-at-a-time solve, written alike.
        solve = greeks::detail::BsSolveInput{pMarketPrices[i], t.S, t.Kd, t.logMoneyness + t.r * t.T, t.sqrtT,
                                             in->nCallPut == DERIVATIVE_CALL};
        return true;
      },
      [&](int i, int slot, const greeks::detail::BsSolveInput& solve, double dVolatility) {
        SharedValues(terms[slot], solve.bCall, dVolatility, dHV, pOuts[i]);
        if (pResults) pResults[i] = 1;
      });
}

namespace {

// The values serve as indexes into the five-element array of OneGreek, so they must run from 0 to
// 4.
enum Greek { kDelta, kGamma, kTheta, kVega, kRho };

// One greek, as GetGreeks gives it. Gamma and vega are also given for a record whose side
// is not set: Black-Scholes gives the same for both sides, and the tree takes anything
// but a call as a put.
double OneGreek(CDerivativePricingingLib& lib, const DERIVATIVE_PRICING_INPUT_VALUES* pIn, Greek which) {
  if (pIn == nullptr) return kInf;
  DERIVATIVE_PRICING_INPUT_VALUES sided;
  // Delta, theta and rho do depend on the side, so without one they fail the option check and come
  // back as infinity. Futures are left alone, as their greeks need no side.
  if ((which == kGamma || which == kVega) && IsOptionKind(pIn->chMarketKind) && !IsCallPut(pIn->nCallPut)) {
    sided = *pIn;
    sided.nCallPut = DERIVATIVE_PUT;
    pIn = &sided;
  }
  double v[5];
  // All five greeks are computed to return one.
  if (!lib.GetGreeks(pIn, v[kDelta], v[kGamma], v[kTheta], v[kVega], v[kRho])) return kInf;
  return v[which];
}

}  // namespace

// Each of these five calls runs a full GetGreeks, so a caller that wants several greeks does
// better to call that once.
double CDerivativePricingingLib::GetDelta(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) { return OneGreek(*this, pIn, kDelta); }
double CDerivativePricingingLib::GetGamma(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) { return OneGreek(*this, pIn, kGamma); }
double CDerivativePricingingLib::GetTheta(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) { return OneGreek(*this, pIn, kTheta); }
double CDerivativePricingingLib::GetVega(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) { return OneGreek(*this, pIn, kVega); }
double CDerivativePricingingLib::GetRho(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) { return OneGreek(*this, pIn, kRho); }

namespace greeks::detail {

// GetIV's figures for the solve of an option.
struct IvTerms {
  // The price is per unit, with the multiplier of 'L' already divided out; S is less the dividend
  // and T is in years.
  double price, S, K, T, r, discount, sqrtT;
  bool call;
};

// GetIV up to the solve: false with the answer where no solve is needed, else true with
// the solve's figures.
template <class Cache>
inline bool IvSolveTerms(double dMarketPrice, const DERIVATIVE_PRICING_INPUT_VALUES* pIn, Cache& cache, IvTerms& terms,
                         double& answer) {
  // Two kinds of refusal leave here. A null record or a kind that is no option answers infinity; a
  // wrong side or unusable figures keep this 0.01, the same answer as a solve that finds nothing.
  answer = kNoVolatility;
  if (pIn == nullptr) {
    answer = kInf;
    return false;
  }
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  if (!IsOptionKind(in.chMarketKind)) {
    answer = kInf;
    return false;
  }
  if (!IsCallPut(in.nCallPut)) return false;
  // nOptKind is not looked at, so an American option gets a Black-Scholes volatility too, even
  // though GetGreeks then puts it through the tree.
  const double S = in.dUnderlyingPrice - in.dDividend, K = in.dStrikePrice, r = in.dRiskFreeRate;
  // The comparisons sit inside a negation so that a NaN fails them. The separate finite tests are
  // for infinity, which would pass.
  if (!(in.dUnderlyingPrice >= kMinPrice && S >= kMinPrice && K > 0.0 && r >= 0.0 && std::isfinite(in.dUnderlyingPrice) &&
        std::isfinite(S) && std::isfinite(K) && std::isfinite(r)))
    return false;
  double price = dMarketPrice;
  // The quote of an 'L' option is per contract: 500 with a multiplier of 10000 is solved as 0.05.
  // The multiplier is tested before it divides.
  if (in.chMarketKind == 'L') {
    if (!(in.dMultiplier > 0.0 && std::isfinite(in.dMultiplier))) return false;
    price /= in.dMultiplier;
  }
  const double T = YearsOf(in.nRemainDays);
  const auto& time = cache.Time(r, T);
  terms = IvTerms{price, S, K, T, r, time.discount, time.sqrtT, in.nCallPut == DERIVATIVE_CALL};
  return true;
}

// The percent GetIV gives for a solve's fraction.
inline double IvPercent(double s) { return std::isfinite(s) ? s * 100.0 : kNoVolatility; }

}  // namespace greeks::detail

double CDerivativePricingingLib::GetIV(double dMarketPrice, const DERIVATIVE_PRICING_INPUT_VALUES* pIn) {
  greeks::detail::IvTerms t;
  double answer;
  // The answer is meaningful when no solve is needed; otherwise it still holds the 0.01 set at the
  // start and is ignored.
  if (!greeks::detail::IvSolveTerms(dMarketPrice, pIn, *m_pCache, t, answer)) return answer;
  return greeks::detail::IvPercent(
      greeks::detail::BsImpliedVolatility(t.price, t.S, t.K, t.T, t.r, t.discount, t.sqrtT, t.call));
}

void CDerivativePricingingLib::GetIVs(int nCount, const double* pMarketPrices,
                                      const DERIVATIVE_PRICING_INPUT_VALUES* pIns, double* pIVs) {
  if (nCount <= 0 || pMarketPrices == nullptr || pIns == nullptr || pIVs == nullptr) return;
  SolveInBlocks(
      nCount,
      [&](int i, int, greeks::detail::BsSolveInput& solve) {
        greeks::detail::IvTerms t;
        // The output element doubles as the answer. On false it already holds the final value; on
        // true it holds 0.01 until the block's solve replaces it.
        if (!greeks::detail::IvSolveTerms(pMarketPrices[i], &pIns[i], *m_pCache, t, pIVs[i])) return false;
        solve = greeks::detail::MakeBsSolveInput(t.price, t.S, t.K, t.T, t.r, t.discount, t.sqrtT, t.call);
        return true;
      },
      [&](int i, int, const greeks::detail::BsSolveInput&, double dVolatility) {
        pIVs[i] = greeks::detail::IvPercent(dVolatility);
      });
}

// ---- Historical volatility -----------------------------------------------------------------

double CDerivativePricingingLib::GetHV(double dSum, double dSumSq, double dPrevClose, double dCurPrice, int nCount) {
  // The two sums cover the earlier nCount - 1 log returns, and the return from dPrevClose to
  // dCurPrice is added here as the last. A zero dSumSq gives the 0.01 answer even if the current
  // price has moved.
  if (dCurPrice == 0.0 || dPrevClose == 0.0 || dSumSq == 0.0 || nCount <= 1) return kNoVolatility;
  const double x = std::log(dCurPrice / dPrevClose);
  const double n = nCount;
  // A - B is the sample variance. Earlier returns of 0.01 and -0.01 with an unchanged price now
  // give sums of 0 and 0.0002, so with nCount 3 A is 0.0001, B is 0 and the result is sqrt(244) *
  // 0.01 * 100, about 15.62.
  const double A = (dSumSq + x * x) / (n - 1.0);
  const double B = (dSum + x) * (dSum + x) / (n * (n - 1.0));
  // Rounding can put A just below B when the returns are nearly equal, and prices of opposite sign
  // make x NaN. The negated test catches both before the square root.
  if (!(A >= B)) return kNoVolatility;
  const double hv = std::sqrt(244.0) * std::sqrt(A - B) * 100.0;
  if (!IsDoubleNormal(hv) || hv < kNoVolatility) return kNoVolatility;
  return hv;
}

int CDerivativePricingingLib::GetBasicHvValue(const double* pPrices, const double* pPrevPrices, int nCount,
                                              double& dSum, double& dSumSq) {
  dSum = dSumSq = 0.0;
  // No prices is a success with zero sums, and it is tested before the pointers, so null arrays
  // are accepted along with a count of zero.
  if (nCount <= 0) return 1;
  if (pPrices == nullptr || pPrevPrices == nullptr) return 0;
  // The sums build up in locals, so a bad price halfway returns 0 with both outputs still zero
  // rather than partly summed.
  double sum = 0.0, sumSq = 0.0;
  for (int i = 0; i < nCount; ++i) {
    const double a = pPrices[i], b = pPrevPrices[i];
    // The size test ignores the sign. Prices of opposite sign pass it, but their logarithm is NaN
    // and fails the next check.
    if (!IsDoubleNormal(a) || !IsDoubleNormal(b) || std::fabs(a) < kMinPrice || std::fabs(b) < kMinPrice) return 0;
    const double x = std::log(a / b);
    if (!IsDoubleNormal(x)) return 0;
    sum += x;
    sumSq += x * x;
  }
  dSum = sum;
  dSumSq = sumSq;
  return 1;
}

// ---- Values and code rules -----------------------------------------------------------------

double CDerivativePricingingLib::GetIntrinsicValue(int nCallPut, double dUnderlying, double dStrike,
                                                   double dMultiplier) {
  if (!IsCallPut(nCallPut)) return kInf;
  const double gain = nCallPut == DERIVATIVE_CALL ? dUnderlying - dStrike : dStrike - dUnderlying;
  return (gain > 0.0 ? gain : 0.0) * dMultiplier;  // NaN gives 0, as fmax does
}

double CDerivativePricingingLib::GetTimeValue(int nCallPut, double dOptPrice, double dUnderlying, double dStrike,
                                              double dMultiplier) {
  if (!IsCallPut(nCallPut)) return kInf;
  // dOptPrice must be in the same unit as the multiplied intrinsic value. A call struck at 100
  // with the underlying at 105 and a multiplier of 1 has a time value of 1.5 at a price of 6.5,
  // and 0 at 4.8, where the difference is negative.
  const double time = dOptPrice - GetIntrinsicValue(nCallPut, dUnderlying, dStrike, dMultiplier);
  return time > 0.0 ? time : 0.0;
}

int CDerivativePricingingLib::GetOptKind(const char* pszExchange) {
  if (pszExchange == nullptr) return 0;
  // At most nine characters are read, so a fixed-width field without a NUL will do if it is at
  // least that long. Blanks are then trimmed at both ends: " dce " matches DCE.
  size_t n = 0;
  while (n < 9 && pszExchange[n] != '\0') ++n;
  size_t b = 0;
  while (b < n && pszExchange[b] == ' ') ++b;
  while (n > b && pszExchange[n - 1] == ' ') --n;
  auto equals = [&](const char* name) {
    const size_t len = std::strlen(name);
    if (n - b != len) return false;
    for (size_t i = 0; i < len; ++i) {
      char c = pszExchange[b + i];
      // Only the input is raised to capitals, so the names compared with must be written in
      // capitals.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != name[i]) return false;
    }
    return true;
  };
  return equals("DCE") || equals("CZCE") ? 1 : 0;
}

int CDerivativePricingingLib::GetOptCallPutFlag(const char* pszCode, char chMarketKind) {
  if (pszCode == nullptr) return 0;
  const size_t pos = chMarketKind == 'L' ? 6 : 3;
  // Each character before the position is checked, so the read below can't go past the end of a
  // short code. A NUL at the position itself matches no digit and gives 0.
  for (size_t i = 0; i < pos; ++i)
    if (pszCode[i] == '\0') return 0;
  const char c = pszCode[pos];
  // The digit '2' means put for 'L' but call for the other kinds, so a wrong market kind can flip
  // the side as well as look in the wrong place.
  if (chMarketKind == 'L') return c == '1' ? DERIVATIVE_CALL : c == '2' ? DERIVATIVE_PUT : 0;
  return c == '2' ? DERIVATIVE_CALL : c == '3' ? DERIVATIVE_PUT : 0;
}

double CDerivativePricingingLib::GetBreakEvenPoint(char chMarketKind, int nCallPut, double dStrike, double dPremium,
                                                   double dMultiplier) {
  // Failure is 0.0 here, not infinity as in the value functions above. A NaN multiplier is refused
  // as well.
  if (!IsOptionKind(chMarketKind) || !(dMultiplier > 0.0)) return 0.0;
  // The premium is per contract: 500 with a multiplier of 100 moves a strike of 100 by 5, to 105
  // for a call and 95 for any other side.
  const double move = dPremium / dMultiplier;
  return nCallPut == DERIVATIVE_CALL ? dStrike + move : dStrike - move;
}
