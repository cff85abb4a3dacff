// The binomial model of American options: a 49-step Cox-Ross-Rubinstein tree with early
// exercise, and the caches of its prices and greeks.
//
// The tree's value of an option is taken as a control variate: the backward induction
// values the American and the European option on the same nodes, and the result is the
// Black-Scholes value of the European option plus the tree's early-exercise premium
// (American minus European). The discretisation error of 49 steps, which is the same
// for both, cancels; an option that is never worth exercising early (a call on an
// underlying without dividend) gets exactly its Black-Scholes value and greeks. Vega
// and rho compare the base tree with one whose volatility, or rate, is one point higher.
#include <cmath>
#include <cstring>
#include <limits>

#include "bsmath.h"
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
// S - K e^(-r t) before expiry, more than its exercise value, at every node: it is never
// exercised early, the tree's premium is 0 and the tree need not be built.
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

// Backward induction over one tree, valuing the option with early exercise (when
// bAmerican) and without it on the same nodes; the values of levels 0 to 2 are kept.
template <bool kCall>
void Induct(const double* tree, double K, double pu, double pd, bool bAmerican, double* outAm, double* outEu) {
  double am[BINOMIAL_STEPS + 1], eu[BINOMIAL_STEPS + 1];
  const double* leaves = tree + LevelStart(BINOMIAL_STEPS);
  for (int k = 0; k <= BINOMIAL_STEPS; ++k) {
    const double payoff = kCall ? leaves[k] - K : K - leaves[k];
    am[k] = eu[k] = payoff > 0.0 ? payoff : 0.0;
  }
  for (int j = BINOMIAL_STEPS - 1; j >= 0; --j) {
    const double* nodes = tree + LevelStart(j);
    if (bAmerican) {
      for (int k = 0; k <= j; ++k) {
        eu[k] = pu * eu[k] + pd * eu[k + 1];
        const double hold = pu * am[k] + pd * am[k + 1];
        const double exercise = kCall ? nodes[k] - K : K - nodes[k];
        am[k] = exercise > hold ? exercise : hold;
      }
    } else {
      for (int k = 0; k <= j; ++k) am[k] = eu[k] = pu * eu[k] + pd * eu[k + 1];
    }
    if (j <= 2) {
      const int at = j == 0 ? 0 : j == 1 ? 1 : 3;
      for (int k = 0; k <= j; ++k) {
        outAm[at + k] = am[k];
        outEu[at + k] = eu[k];
      }
    }
  }
}

}  // namespace

void CDerivativePricingingLib::GetOptSim(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, const BINOMIAL_TREE_INFO* pTree,
                                         int nTrees, BINOMIAL_OPT_SIMUL_PRICE* pSim) {
  const bool call = pIn->nCallPut == DERIVATIVE_CALL;
  const bool american = pIn->nOptKind == DERIVATIVE_OPT_AMERICAN;
  const double K = pIn->dStrikePrice;
  const double* trees[3] = {pTree->dTree, pTree->dTreeVol, pTree->dTreeRate};
  const double ups[3] = {pTree->dProbUp, pTree->dProbUpVol, pTree->dProbUpRate};
  const double discs[3] = {pTree->dDiscount, pTree->dDiscountVol, pTree->dDiscountRate};
  double* outAm[3] = {pSim[0].dBase, pSim[0].dVol, pSim[0].dRate};
  double* outEu[3] = {pSim[1].dBase, pSim[1].dVol, pSim[1].dRate};
  for (int t = 0; t < nTrees; ++t) {
    const double pu = ups[t] * discs[t], pd = (1.0 - ups[t]) * discs[t];
    if (call)
      Induct<true>(trees[t], K, pu, pd, american, outAm[t], outEu[t]);
    else
      Induct<false>(trees[t], K, pu, pd, american, outAm[t], outEu[t]);
  }
}

int CDerivativePricingingLib::GetBinomialOptGreeks(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, double& dDelta,
                                                   double& dGamma, double& dTheta, double& dVega, double& dRho) {
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  dDelta = dGamma = dTheta = dVega = dRho = kInf;
  CodeKey code;
  const bool cacheable = MakeCodeKey(in, code);
  const STORED_OPT_KEY key = MakeInputKey(in, code);
  const double mult = in.chMarketKind == 'L' ? in.dMultiplier : 1.0;

  STORED_OPT_GREEKS* entry = nullptr;
  if (cacheable) {
    entry = &m_pCache->greeks[code];
    if (SameInput(entry->key, key)) {
      dDelta = entry->dDelta;
      dGamma = entry->dGamma;
      dTheta = entry->dTheta * mult;
      dVega = entry->dVega * mult;
      dRho = entry->dRho * mult;
      return 1;
    }
  }

  if (!IsTreeInput(in)) {
    if (entry != nullptr) entry->key.szCode[0] = '\0';  // matches no later input
    return 0;
  }
  const double dt = TreeStep(in);
  const int divLevel = DividendLevel(in, dt);
  // The early-exercise premium and its greeks, from the trees.
  double am[3] = {0, 0, 0}, eu[3] = {0, 0, 0};
  double vegaPremium = 0.0, rhoPremium = 0.0;
  if (!NeverExercisedEarly(in, divLevel)) {
    GetBinomialTreeSim(pIn, m_pTree, 3);
    BINOMIAL_OPT_SIMUL_PRICE sim[2];
    GetOptSim(pIn, m_pTree, 3, sim);
    TreeGreeks(sim[0].dBase, m_pTree->dTree, dt, am[0], am[1], am[2]);
    TreeGreeks(sim[1].dBase, m_pTree->dTree, dt, eu[0], eu[1], eu[2]);
    vegaPremium = ((sim[0].dVol[0] - sim[0].dBase[0]) - (sim[1].dVol[0] - sim[1].dBase[0])) / kVolBump * 0.01;
    rhoPremium = ((sim[0].dRate[0] - sim[0].dBase[0]) - (sim[1].dRate[0] - sim[1].dBase[0])) / kRateBump * 0.01;
  }

  // The European option of the tree's own model: its volatility and horizon, the
  // proportional dividend taken off the underlying, the cash dividend not.
  const double S = divLevel > 0 ? in.dUnderlyingPrice * (1.0 - in.dDividendRate) : in.dUnderlyingPrice;
  greeks::detail::BsResult bs;
  greeks::detail::BsAll(S, in.dStrikePrice, dt * BINOMIAL_STEPS, in.dRiskFreeRate, TreeVolatility(in.dVolatility),
                        in.nCallPut == DERIVATIVE_CALL, bs);
  // Delta and gamma are against the underlying before the dividend.
  const double keep = S / in.dUnderlyingPrice;
  const double delta = bs.dDelta * keep + (am[0] - eu[0]);
  const double gamma = bs.dGamma * keep * keep + (am[1] - eu[1]);
  const double theta = bs.dTheta + (am[2] - eu[2]);
  const double vega = bs.dVega + vegaPremium;
  const double rho = bs.dRho + rhoPremium;
  if (!(std::isfinite(delta) && std::isfinite(gamma) && std::isfinite(theta) && std::isfinite(vega) &&
        std::isfinite(rho))) {
    if (entry != nullptr) entry->key.szCode[0] = '\0';
    return 0;
  }

  if (entry != nullptr) {
    entry->key = key;
    entry->dDelta = delta;
    entry->dGamma = gamma;
    entry->dTheta = theta;
    entry->dVega = vega;
    entry->dRho = rho;
  }
  dDelta = delta;
  dGamma = gamma;
  dTheta = theta * mult;
  dVega = vega * mult;
  dRho = rho * mult;
  return 1;
}

double CDerivativePricingingLib::GetBinomialOptTheoreticalPrice(const DERIVATIVE_PRICING_INPUT_VALUES* pIn) {
  const DERIVATIVE_PRICING_INPUT_VALUES& in = *pIn;
  CodeKey code;
  const bool cacheable = MakeCodeKey(in, code);
  const STORED_OPT_KEY key = MakeInputKey(in, code);
  const double mult = in.chMarketKind == 'L' ? in.dMultiplier : 1.0;

  STORED_OPT_PRICE* entry = nullptr;
  if (cacheable) {
    entry = &m_pCache->prices[code];
    if (SameInput(entry->key, key)) return entry->dPrice * mult;
  }
  double price = kInf;
  if (IsTreeInput(in)) {
    const double dt = TreeStep(in);
    const int divLevel = DividendLevel(in, dt);
    double premium = 0.0;
    if (!NeverExercisedEarly(in, divLevel)) {
      GetBinomialTreeSim(pIn, m_pTree, 1);
      BINOMIAL_OPT_SIMUL_PRICE sim[2];
      GetOptSim(pIn, m_pTree, 1, sim);
      premium = sim[0].dBase[0] - sim[1].dBase[0];
    }
    const double S = divLevel > 0 ? in.dUnderlyingPrice * (1.0 - in.dDividendRate) : in.dUnderlyingPrice;
    const double european = greeks::detail::BsPrice(S, in.dStrikePrice, dt * BINOMIAL_STEPS, in.dRiskFreeRate,
                                                    TreeVolatility(in.dVolatility), in.nCallPut == DERIVATIVE_CALL);
    price = european + premium;
    if (!std::isfinite(price)) price = kInf;
  }
  if (entry != nullptr) {
    if (std::isfinite(price)) {
      entry->key = key;
      entry->dPrice = price;
    } else {
      entry->key.szCode[0] = '\0';
    }
  }
  return std::isfinite(price) ? price * mult : kInf;
}
