#pragma once
// The older option calculator: one object holds the inputs of one option, and
// parameterless operations give its price, implied volatility and greeks by
// Black-Scholes or by a 49-step European binomial sum. Next to it, the converters of the
// numeric fields of pushed records to display values.
#include "platform/afxobj.h"
#include "platform/wintypes.h"

#ifndef GREEKS_API
#define GREEKS_API PLATFORM_EXPORT
#endif

#define CALCSENSE_MODEL_BINOMIAL 1  // any other model value selects Black-Scholes

// Option types of m_nOptType: 0 and 1 futures-like, 2 a call, any other value a put.
// T is m_nDays / 365 and S' is m_dPrice - m_dDividend throughout. No operation throws;
// results that cannot be computed are 0.
class GREEKS_API CCalcSenseLib : public CObject {
 public:
  CCalcSenseLib();
  ~CCalcSenseLib() override;

  int m_nOptType;
  double m_dRate;        // annual, fraction
  double m_dDividend;    // cash amount taken off the underlying
  int m_nDays;           // calendar days to expiry
  double m_dStrike;
  double m_dPrice;       // underlying
  double m_dVolatility;  // fraction
  double m_dOptPrice;    // market price of the option, for the implied volatility
  double m_dMultiplier;  // 1.0 after construction

  // Futures-like types: (S (1 + days r / 365) - dividend) x multiplier. Options: at
  // expiry the intrinsic value (not multiplied), before it the model's price times the
  // multiplier.
  double GetTheoreticalPrice(int nModel);
  // The volatility (fraction) that gives m_dOptPrice / m_dMultiplier, by bisection to
  // within 0.5 % of that price; 0.03 for a price at or below the one at 3 %.
  double GetImpliedVolatility(int nModel);
  // Black-Scholes greeks per unit: theta per calendar day, vega per volatility point,
  // rho per rate point. Futures-like types: delta 1, the others 0.
  double GetDelta();
  double GetGamma();
  double GetTheta();
  double GetVega();
  double GetRho();

  // a x b / c; 0 when c is 0.
  static double GetExePriceToJisuPrice(double a, double b, double c);

 private:
  double GetND(double x);    // normal distribution (Abramowitz-Stegun 26.2.16)
  double GetNDC(double x);   // normal density
  double GetD1(double dPrice, double dStrike, double dVolatility, double dRate, double dYears);
  double GetD2(double d1, double dVolatility, double dYears);
  double GetProb(int n, int k, double p);  // C(n, k) p^k (1 - p)^(n - k)
  // Model price at volatility s minus the target.
  double bnsopp(double s, int nType, double dDividend, double dStrike, int nDays, double dRate, double dPrice,
                double dTarget);
  double binopp(double s, int nType, double dDividend, double dStrike, int nDays, double dRate, double dPrice,
                double dTarget);
  // The implied-volatility search from a start volatility; negative when it fails.
  double bisect(double dStart, int nModel, double dTarget);
  double ModelGap(double s, int nModel, double dTarget);
  bool IsUsable() const;
};

// Colour code of a pushed field: '1' red, '2' black, '3' blue; any other the default.
GREEKS_API COLORREF FieldColorToViewColor(char chColor, COLORREF clrDefault);
// value / 10^decimals.
GREEKS_API double FieldPriceToViewPrice(LONG lValue, int nDecimals);
// value x 1000 for the unit code '5', else the value.
GREEKS_API double FieldVolumeToViewVolume(LONG lValue, char chUnit);
