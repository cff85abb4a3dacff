#pragma once
// Option pricing: theoretical price, implied and historical volatility, the five greeks,
// intrinsic and time value, call/put and exercise-style rules. European options are
// priced with Black-Scholes, American ones (the commodity-futures options of DCE and
// CZCE) with a 49-step Cox-Ross-Rubinstein tree with early exercise: the price is the
// tree's root value, delta, gamma and theta are taken from its levels 1 and 2, vega and
// rho from trees one volatility point and one rate point higher. The tree's results are
// cached per option code; an option without a code gets a price of 0 and no greeks.
//
// Conventions: call 2, put 3; market kinds '6', '7' and 'L' are options, '4' and 'S'
// futures-like; volatility in percent (25.0 = 25 %), rates as fractions (0.035 = 3.5 %),
// days are calendar days, theta is per calendar day, vega per volatility point and rho per
// rate point. For kind 'L' the price, theta, vega and rho are per contract (times the
// multiplier); delta and gamma are not.
#include <cstdint>

#include "platform/wintypes.h"

#ifndef GREEKS_API
#define GREEKS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

#define DERIVATIVE_OPT_EUROPEAN 0  // Black-Scholes
#define DERIVATIVE_OPT_AMERICAN 1  // binomial tree with early exercise
#define DERIVATIVE_CALL 2
#define DERIVATIVE_PUT 3

#define BINOMIAL_STEPS 49
#define BINOMIAL_TREE_NODES ((BINOMIAL_STEPS + 1) * (BINOMIAL_STEPS + 2) / 2)  // 1275

#pragma pack(push, 1)

// The input of every pricing operation; modules built apart share it byte for byte.
struct GREEKS_API DERIVATIVE_PRICING_INPUT_VALUES {
  int32_t nOptKind;         // DERIVATIVE_OPT_EUROPEAN or DERIVATIVE_OPT_AMERICAN (GetOptKind)
  char chMarketKind;        // the code record's cInstKind
  int32_t nCallPut;         // 2 call, 3 put, 0 not set
  double dUnderlyingPrice;
  double dStrikePrice;
  int32_t nRemainDays;      // calendar days to expiry
  double dRiskFreeRate;     // annual, continuous compounding, fraction
  double dVolatility;       // annual, percent
  double dMultiplier;       // applied for market kind 'L' only
  double dDividend;         // cash amount taken off the underlying by Black-Scholes and GetIV
  double dDividendRate;     // proportional dividend of the binomial tree, fraction
  int32_t nDividendDays;    // calendar days to the ex-dividend date of the tree (0: none)
  char szCode[31];          // option code, blank-filled; the key of the binomial caches

  // Numbers zero, the multiplier 1.0, market kind and code blank.
  DERIVATIVE_PRICING_INPUT_VALUES();
};

// Working records of the binomial model. Each tree holds the underlying prices of levels
// 0 to 49 level after level: node k of level j (k = 0 reached by j up-moves) is at
// j (j + 1) / 2 + k.
struct BINOMIAL_TREE_INFO {
  double dDeltaT;
  double dDiscount;        // e^(-r dt) of the base tree
  double dDiscountVol;     // of the volatility tree
  double dDiscountRate;    // of the rate tree (rate bumped)
  double dProbUp;
  double dProbUpVol;
  double dProbUpRate;
  double dProbDown;
  double dProbDownVol;
  double dProbDownRate;
  double dTree[BINOMIAL_TREE_NODES];      // base
  double dTreeVol[BINOMIAL_TREE_NODES];   // volatility bumped
  double dTreeRate[BINOMIAL_TREE_NODES];  // rate bumped (the base tree's moves)
};

// Option values of levels 0 to 2 of each tree: [0] level 0, [1] up, [2] down,
// [3] up-up, [4] up-down, [5] down-down.
struct BINOMIAL_OPT_SIMUL_PRICE {
  double dBase[6];
  double dVol[6];
  double dRate[6];
};

// What the greeks service shows of an option at a market price (GetOptionValues).
struct DERIVATIVE_OPTION_VALUES {
  double dIV;           // percent, as GetIV
  double dDelta, dGamma, dTheta, dVega, dRho;  // at dIV, as GetGreeks
  double dTheoretical;  // at the historical volatility, as GetTheoreticalPrice
  double dIntrinsic;    // as GetIntrinsicValue, multiplier 1
  double dTimeValue;    // as GetTimeValue, multiplier 1
};

// Cache records of the binomial operations; every input that changes the result is
// part of the key.
struct STORED_OPT_KEY {
  char szCode[31];
  char chMarketKind;
  int32_t nCallPut;
  int32_t nRemainDays;
  int32_t nDividendDays;
  double dUnderlyingPrice;
  double dVolatility;       // fraction, as the tree uses it
  double dStrikePrice;
  double dRiskFreeRate;
  double dDividend;
  double dDividendRate;
};

struct STORED_OPT_GREEKS {
  STORED_OPT_KEY key;
  double dDelta, dGamma, dTheta, dVega, dRho;  // per unit (the multiplier is applied on return)
};

struct STORED_OPT_PRICE {
  STORED_OPT_KEY key;
  double dPrice;
};

#pragma pack(pop)

static_assert(sizeof(DERIVATIVE_PRICING_INPUT_VALUES) == 104);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, chMarketKind) == 4);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, nCallPut) == 5);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dUnderlyingPrice) == 9);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dStrikePrice) == 17);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, nRemainDays) == 25);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dRiskFreeRate) == 29);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dVolatility) == 37);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dMultiplier) == 45);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dDividend) == 53);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, dDividendRate) == 61);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, nDividendDays) == 69);
static_assert(offsetof(DERIVATIVE_PRICING_INPUT_VALUES, szCode) == 73);
static_assert(sizeof(BINOMIAL_TREE_INFO) == (10 + 3 * BINOMIAL_TREE_NODES) * sizeof(double));
static_assert(sizeof(BINOMIAL_OPT_SIMUL_PRICE) == 18 * sizeof(double));

// One instance per owner, used by one thread at a time. No operation throws: unusable
// input gives +infinity (prices, greeks, IV of a non-option kind), 0.01 (implied and
// historical volatility), 0 (break-even point) or a zero int result. Input is unusable
// when a number is not finite, the strike is not above 0, the underlying (less the cash
// dividend) is below 1e-7, the rate is negative or the call/put flag is neither 2 nor 3.
class GREEKS_API CDerivativePricingingLib {
 public:
  CDerivativePricingingLib();
  virtual ~CDerivativePricingingLib();
  CDerivativePricingingLib(const CDerivativePricingingLib&) = delete;
  CDerivativePricingingLib& operator=(const CDerivativePricingingLib&) = delete;

  // Option price; for 'L' per contract; futures-like kinds (1 + T r) S - dDividend.
  double GetTheoreticalPrice(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);
  // Implied volatility in percent from a market price (per contract for 'L'), on the
  // Black-Scholes price whatever nOptKind says; 0.01 when no volatility gives that price
  // (below the discounted intrinsic bound, at or above the price's upper bound, unusable
  // input); +infinity for a non-option kind.
  double GetIV(double dMarketPrice, const DERIVATIVE_PRICING_INPUT_VALUES* pIn);
  // GetIV of nCount options, price i with record i, into pIVs: the same answers, the
  // solves run side by side (quicker where many are wanted at once).
  void GetIVs(int nCount, const double* pMarketPrices, const DERIVATIVE_PRICING_INPUT_VALUES* pIns, double* pIVs);
  // 1 with the five values; 0 with all five +infinity. Futures-like kinds: delta 1, the
  // others 0.
  int GetGreeks(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, double& dDelta, double& dGamma, double& dTheta,
                double& dVega, double& dRho);
  // The refresh of one option on a new price: the same values as GetIV at the market
  // price, GetGreeks at that volatility, GetTheoreticalPrice at dHV (percent) and the
  // intrinsic and time values, with what they share computed once for Black-Scholes.
  // The volatility in *pIn is not used. Returns GetGreeks' result.
  int GetOptionValues(double dMarketPrice, double dHV, const DERIVATIVE_PRICING_INPUT_VALUES* pIn,
                      DERIVATIVE_OPTION_VALUES& out);
  // GetOptionValues of nCount options at one dHV, price i with record i, into pOuts (and
  // each result into pResults, if given): the same values, the solves run side by side
  // (quicker where a chain is refreshed at once).
  void GetOptionValues(int nCount, const double* pMarketPrices, double dHV, const DERIVATIVE_PRICING_INPUT_VALUES* pIns,
                       DERIVATIVE_OPTION_VALUES* pOuts, int* pResults = nullptr);
  double GetDelta(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);
  double GetGamma(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);  // the call/put flag is not needed
  double GetTheta(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);
  double GetVega(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);   // the call/put flag is not needed
  double GetRho(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);

  // Historical volatility in percent (244 trading days a year) from the sums of the
  // earlier daily log returns and today's return ln(cur / prev); n counts the returns with
  // today's. At least 0.01.
  static double GetHV(double dSum, double dSumSq, double dPrevClose, double dCurPrice, int nCount);
  // Sums of ln(a[i] / b[i]) and their squares. 1 on success (also for n <= 0, sums 0);
  // 0 with both sums 0 at the first unusable value.
  static int GetBasicHvValue(const double* pPrices, const double* pPrevPrices, int nCount, double& dSum,
                             double& dSumSq);
  // max(0, S - K) for a call, max(0, K - S) for a put, times the multiplier; +infinity
  // for any other flag.
  static double GetIntrinsicValue(int nCallPut, double dUnderlying, double dStrike, double dMultiplier);
  // max(0, price - intrinsic value); +infinity for a flag other than 2 or 3.
  static double GetTimeValue(int nCallPut, double dOptPrice, double dUnderlying, double dStrike,
                             double dMultiplier);
  // 1 (American) when the exchange, its first 9 characters trimmed, is DCE or CZCE in any
  // letter case; else 0.
  static int GetOptKind(const char* pszExchange);
  // Kind 'L': the 7th character '1' call (2), '2' put (3); other kinds: the 4th character
  // '2' call, '3' put; else 0.
  static int GetOptCallPutFlag(const char* pszCode, char chMarketKind);
  // Options: strike + premium / multiplier for a call (2), strike - premium / multiplier
  // for any other flag; 0 for other kinds or a multiplier not above 0.
  static double GetBreakEvenPoint(char chMarketKind, int nCallPut, double dStrike, double dPremium,
                                  double dMultiplier);

 private:
  struct CCache;

  static double ConvertDayToYear(int nDays);
  static double GetCNDF(double x);
  static double GetD1(double S, double K, double T, double r, double s);
  static double GetD2(double d1, double s, double T);
  static double GetD2(double S, double K, double T, double r, double s);
  static int IsDoubleNormal(double x);
  static double GetPayOff(int nCallPut, double S, double K);
  // The three trees (base, volatility bumped, rate bumped) and their moves; 0 when the
  // inputs give no usable tree.
  int GetBinomialTreeSim(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, BINOMIAL_TREE_INFO* pTree, int nTrees);
  // Backward induction over the first nTrees trees, with early exercise for an American
  // option: the option values of levels 0 to 2 of each tree into *pSim.
  void GetOptSim(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, const BINOMIAL_TREE_INFO* pTree, int nTrees,
                 BINOMIAL_OPT_SIMUL_PRICE* pSim);
  int GetBinomialOptGreeks(const DERIVATIVE_PRICING_INPUT_VALUES* pIn, double& dDelta, double& dGamma,
                           double& dTheta, double& dVega, double& dRho);
  double GetBinomialOptTheoreticalPrice(const DERIVATIVE_PRICING_INPUT_VALUES* pIn);

  CCache* m_pCache;              // both binomial caches
  BINOMIAL_TREE_INFO* m_pTree;   // working trees, allocated once
};

namespace greeks {

// Calendar days from a trading date to an expiry date, both yyyymmdd, the trading date
// counting as 1 (an expiry on the trading date has 1 day). Any Gregorian date of the years
// 1 to 9999 counts its real days; no clock or time zone is involved. 0 when either is not
// a calendar date.
GREEKS_API int CountDaysToExpiry(LONG lExpireDate, LONG lTradingDate);

// Days to expiry of an option record: counted from its expire date when that is a
// calendar date and a trading date is given, else the number in its szDaysLeft; 0 when
// neither is there.
GREEKS_API int GetRemainDays(const CODE_TABLE* pOption, LONG lTradingDate);

// The pricing input of an option record at the underlying price S and a rate (fraction):
// exercise style from its exchange, kind, call/put from cOptionType ('1' call), strike,
// days (GetRemainDays), code; multiplier 1, volatility and dividends 0. FALSE (the record
// reset to its defaults) for a null record.
GREEKS_API BOOL FillPricingInput(DERIVATIVE_PRICING_INPUT_VALUES& in, const CODE_TABLE* pOption, double dUnderlying,
                                 double dRate, LONG lTradingDate);

}  // namespace greeks
