// The binomial model of American options: a 49-step Cox-Ross-Rubinstein tree with early
// exercise, and the caches of its prices and greeks.
//
// The price is the tree's value at the root; delta, gamma and theta come from the option
// values at levels 1 and 2 of the same tree, so they are the tree's own sensitivities.
// Vega and rho compare the base tree with one whose volatility, or rate, is one point
// higher: a point is small enough that the difference is the slope, also far out of the
// money, where a larger bump would measure mostly the curvature.
#include <cmath>
#include <cstring>
#include <limits>

#include "greeks/pricing.h"
#include "pricingimpl.h"

using greeks::detail::CodeKey;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kVolBump = 0.01;   // of the volatility tree (one point)
constexpr double kRateBump = 0.01;  // of the rate tree (one point)
constexpr double kSameInput = 1e-7; // underlying and volatility within this reuse an entry

inline int LevelStart(int j) { return j * (j + 1) / 2; }

// Volatility of the tree: percent to fraction, at least 0.01.
double TreeVolatility(double dPercent) { return dPercent > 1.0 ? dPercent / 100.0 : 0.01; }

// Up and down moves, up-probability and discount of one step. When the rate outruns
// the volatility (e^(r dt) at or above u) the up-probability of the plain tree would
// leave [0, 1]; the moves are then centred on the forward instead.
struct Moves {
  double u, d, p, disc;
};

Moves MakeMoves(double s, double r, double dt) {
  Moves m;
  const double sd = s * std::sqrt(dt);
  const double growth = std::exp(r * dt);
  m.u = std::exp(sd);
  m.d = 1.0 / m.u;
  m.p = (growth - m.d) / (m.u - m.d);
  if (!(m.p > 0.0 && m.p < 1.0)) {
    m.u = std::exp(r * dt + sd);
    m.d = std::exp(r * dt - sd);
    m.p = (growth - m.d) / (m.u - m.d);
  }
  m.disc = 1.0 / growth;
  return m;
}

// The level whose interval ((j-1) dt, j dt] holds the ex-dividend date, 0 for none.
int DividendLevel(const DERIVATIVE_PRICING_INPUT_VALUES& in, double dt) {
  if (in.nDividendDays <= 0 || !(in.dDividendRate > 0.0)) return 0;
  const double level = std::ceil(in.nDividendDays / 365.0 / dt);
  return level >= 1.0 && level <= BINOMIAL_STEPS ? static_cast<int>(level) : 0;
}

// The dividend rate of a tree is below 1 (0 and below: none).
bool IsTreeInput(const DERIVATIVE_PRICING_INPUT_VALUES& in) {
  return std::isfinite(in.dDividendRate) && in.dDividendRate < 1.0;
}

// The time step: T / 49, at least 1e-7 (T of 0 days or less is 1e-7 years).
double TreeStep(const DERIVATIVE_PRICING_INPUT_VALUES& in) {
  const double T = in.nRemainDays <= 0 ? 1e-7 : in.nRemainDays / 365.0;
  return std::fmax(T / BINOMIAL_STEPS, 1e-7);
}

// A call on an underlying without dividend (at a rate of 0 or more) is worth at least
// S - K e^(-r t) at every node of the tree, as much as its exercise value or more: it is
// never exercised early, and the induction can leave out the exercise test.
bool NeverExercisedEarly(const DERIVATIVE_PRICING_INPUT_VALUES& in, int nDivLevel) {
  return in.nCallPut == DERIVATIVE_CALL && nDivLevel == 0 && in.dRiskFreeRate >= 0.0;
}

void BuildTree(double* tree, double S, const Moves& m, int nDivLevel, double dKeep) {
  tree[0] = S;
  for (int j = 1; j <= BINOMIAL_STEPS; ++j) {
    const double* prev = tree + LevelStart(j - 1);
    double* cur = tree + LevelStart(j);
    cur[0] = prev[0] * m.u;
    for (int k = 1; k <= j; ++k) cur[k] = prev[k - 1] * m.d;
    if (j == nDivLevel)
      for (int k = 0; k <= j; ++k) cur[k] *= dKeep;
  }
}

// The trimmed code of a record; false when it is empty.
bool MakeCodeKey(const DERIVATIVE_PRICING_INPUT_VALUES& in, CodeKey& key) {
  size_t n = 0;
  while (n < sizeof in.szCode && in.szCode[n] != '\0') ++n;
  size_t b = 0;
  while (b < n && in.szCode[b] == ' ') ++b;
  while (n > b && in.szCode[n - 1] == ' ') --n;
  std::memset(key.sz, 0, sizeof key.sz);
  if (n == b) return false;
  std::memcpy(key.sz, in.szCode + b, n - b);
  return true;
}

STORED_OPT_KEY MakeInputKey(const DERIVATIVE_PRICING_INPUT_VALUES& in, const CodeKey& code) {
  STORED_OPT_KEY k;
  std::memcpy(k.szCode, code.sz, sizeof k.szCode);
  k.chMarketKind = in.chMarketKind;
  k.nCallPut = in.nCallPut;
  k.nRemainDays = in.nRemainDays;
  k.nDividendDays = in.nDividendDays;
  k.dUnderlyingPrice = in.dUnderlyingPrice;
  k.dVolatility = TreeVolatility(in.dVolatility);
  k.dStrikePrice = in.dStrikePrice;
  k.dRiskFreeRate = in.dRiskFreeRate;
  k.dDividend = in.dDividend;
  k.dDividendRate = in.dDividendRate;
  return k;
}

bool SameInput(const STORED_OPT_KEY& a, const STORED_OPT_KEY& b) {
  return std::memcmp(a.szCode, b.szCode, sizeof a.szCode) == 0 && a.chMarketKind == b.chMarketKind &&
         a.nCallPut == b.nCallPut && a.nRemainDays == b.nRemainDays && a.nDividendDays == b.nDividendDays &&
         std::fabs(a.dUnderlyingPrice - b.dUnderlyingPrice) < kSameInput &&
         std::fabs(a.dVolatility - b.dVolatility) < kSameInput && a.dStrikePrice == b.dStrikePrice &&
         a.dRiskFreeRate == b.dRiskFreeRate && a.dDividend == b.dDividend && a.dDividendRate == b.dDividendRate;
}

// Delta, gamma and theta of one set of level 0-2 values on a tree.
void TreeGreeks(const double* v, const double* tree, double dt, double& delta, double& gamma, double& theta) {
  const double* s1 = tree + LevelStart(1);
  const double* s2 = tree + LevelStart(2);
  delta = s1[0] != s1[1] ? (v[1] - v[2]) / (s1[0] - s1[1]) : 0.0;
  const double upper = s2[0] - s2[1], lower = s2[1] - s2[2], span = (s2[0] - s2[2]) / 2.0;
  gamma = upper != 0.0 && lower != 0.0 && span != 0.0 ? ((v[3] - v[4]) / upper - (v[4] - v[5]) / lower) / span : 0.0;
  theta = (v[4] - v[0]) / (2.0 * dt * 365.0);
}

}  // namespace

int CDerivativePricingingLib::GetBinomialTreeSim(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, BINOMIAL_TREE_INFO* pTree,
                                                 int nTrees) {
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  if (!IsTreeInput(in)) return 0;
  const double s = TreeVolatility(in.dVolatility), r = in.dRiskFreeRate;
  const double dt = TreeStep(in);
  const int divLevel = DividendLevel(in, dt);
  const double keep = 1.0 - in.dDividendRate;

  const Moves base = MakeMoves(s, r, dt);
  pTree->dDeltaT = dt;
  pTree->dDiscount = base.disc;
  pTree->dProbUp = base.p;
  pTree->dProbDown = 1.0 - base.p;
  BuildTree(pTree->dTree, in.dUnderlyingPrice, base, divLevel, keep);
  if (nTrees < 3) return 1;

  const Moves vol = MakeMoves(s + kVolBump, r, dt);
  pTree->dDiscountVol = vol.disc;
  pTree->dProbUpVol = vol.p;
  pTree->dProbDownVol = 1.0 - vol.p;
  BuildTree(pTree->dTreeVol, in.dUnderlyingPrice, vol, divLevel, keep);

  const Moves rate = MakeMoves(s, r + kRateBump, dt);
  pTree->dDiscountRate = rate.disc;
  pTree->dProbUpRate = rate.p;
  pTree->dProbDownRate = 1.0 - rate.p;
  BuildTree(pTree->dTreeRate, in.dUnderlyingPrice, rate, divLevel, keep);
  return 1;
}

namespace {

// Backward induction over one tree from the leaves' payoffs, with the exercise test at
// every node when bAmerican; the option values of levels 0 to 2 go to out.
template <bool kCall>
void Induct(const double* tree, double K, double pu, double pd, bool bAmerican, double* out) {
  double v[BINOMIAL_STEPS + 1];
  const double* leaves = tree + LevelStart(BINOMIAL_STEPS);
  for (int k = 0; k <= BINOMIAL_STEPS; ++k) {
    const double payoff = kCall ? leaves[k] - K : K - leaves[k];
    v[k] = payoff > 0.0 ? payoff : 0.0;
  }
  for (int j = BINOMIAL_STEPS - 1; j >= 0; --j) {
    const double* nodes = tree + LevelStart(j);
    if (bAmerican) {
      for (int k = 0; k <= j; ++k) {
        const double hold = pu * v[k] + pd * v[k + 1];
        const double exercise = kCall ? nodes[k] - K : K - nodes[k];
        v[k] = exercise > hold ? exercise : hold;
      }
    } else {
      for (int k = 0; k <= j; ++k) v[k] = pu * v[k] + pd * v[k + 1];
    }
    if (j <= 2) {
      const int at = j == 0 ? 0 : j == 1 ? 1 : 3;
      for (int k = 0; k <= j; ++k) out[at + k] = v[k];
    }
  }
}

}  // namespace

void CDerivativePricingingLib::GetOptSim(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, const BINOMIAL_TREE_INFO* pTree,
                                         int nTrees, BINOMIAL_OPT_SIMUL_PRICE* pSim) {
  const bool call = pIn->nCallPut == DERIVATIVE_CALL;
  const double dt = pTree->dDeltaT;
  const bool exercise = pIn->nOptKind == DERIVATIVE_OPT_AMERICAN && !NeverExercisedEarly(*pIn, DividendLevel(*pIn, dt));
  const double K = pIn->dStrikePrice;
  const double* trees[3] = {pTree->dTree, pTree->dTreeVol, pTree->dTreeRate};
  const double ups[3] = {pTree->dProbUp, pTree->dProbUpVol, pTree->dProbUpRate};
  const double discs[3] = {pTree->dDiscount, pTree->dDiscountVol, pTree->dDiscountRate};
  double* out[3] = {pSim->dBase, pSim->dVol, pSim->dRate};
  for (int t = 0; t < nTrees; ++t) {
    const double pu = ups[t] * discs[t], pd = (1.0 - ups[t]) * discs[t];
    if (call)
      Induct<true>(trees[t], K, pu, pd, exercise, out[t]);
    else
      Induct<false>(trees[t], K, pu, pd, exercise, out[t]);
  }
}

int CDerivativePricingingLib::GetBinomialOptGreeks(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, double& dDelta,
                                                   double& dGamma, double& dTheta, double& dVega, double& dRho) {
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  dDelta = dGamma = dTheta = dVega = dRho = kInf;
  // The cache is keyed by the code: an option without one has no entry and no greeks.
  CodeKey code;
  if (!MakeCodeKey(in, code)) return 0;
  const STORED_OPT_KEY key = MakeInputKey(in, code);
  const double mult = in.chMarketKind == 'L' ? in.dMultiplier : 1.0;

  STORED_OPT_GREEKS& entry = m_pCache->greeks[code];
  if (!SameInput(entry.key, key)) {
    entry.key.szCode[0] = '\0';  // matches no input until the values below are stored
    if (!GetBinomialTreeSim(pIn, m_pTree, 3)) return 0;
    BINOMIAL_OPT_SIMUL_PRICE sim;
    GetOptSim(pIn, m_pTree, 3, &sim);
    double delta, gamma, theta;
    TreeGreeks(sim.dBase, m_pTree->dTree, m_pTree->dDeltaT, delta, gamma, theta);
    const double vega = (sim.dVol[0] - sim.dBase[0]) / kVolBump * 0.01;
    const double rho = (sim.dRate[0] - sim.dBase[0]) / kRateBump * 0.01;
    if (!(std::isfinite(delta) && std::isfinite(gamma) && std::isfinite(theta) && std::isfinite(vega) &&
          std::isfinite(rho)))
      return 0;
    entry.key = key;
    entry.dDelta = delta;
    entry.dGamma = gamma;
    entry.dTheta = theta;
    entry.dVega = vega;
    entry.dRho = rho;
  }
  dDelta = entry.dDelta;
  dGamma = entry.dGamma;
  dTheta = entry.dTheta * mult;
  dVega = entry.dVega * mult;
  dRho = entry.dRho * mult;
  return 1;
}

double CDerivativePricingingLib::GetBinomialOptTheoreticalPrice(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) {
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  // As the greeks: no code, no cache entry; the price of such an option is 0.
  CodeKey code;
  if (!MakeCodeKey(in, code)) return 0.0;
  const STORED_OPT_KEY key = MakeInputKey(in, code);
  const double mult = in.chMarketKind == 'L' ? in.dMultiplier : 1.0;

  STORED_OPT_PRICE& entry = m_pCache->prices[code];
  if (!SameInput(entry.key, key)) {
    entry.key.szCode[0] = '\0';
    if (!GetBinomialTreeSim(pIn, m_pTree, 1)) return kInf;
    BINOMIAL_OPT_SIMUL_PRICE sim;
    GetOptSim(pIn, m_pTree, 1, &sim);
    if (!std::isfinite(sim.dBase[0])) return kInf;
    entry.key = key;
    entry.dPrice = sim.dBase[0];
  }
  return entry.dPrice * mult;
}
