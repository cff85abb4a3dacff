// The shared valuation steps of one leg of an option position.
#include "greeks/legvalue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "symboltable/symboltable.h"

namespace greeks {

// Three encodings count as no value: NaN, positive infinity and DBL_MIN, the smallest positive
// normal double. Zero and negative infinity pass as values.
bool IsMissingValue(double x) {
  return std::isnan(x) || x == std::numeric_limits<double>::infinity() || x == DBL_MIN;
}

// Even types pay p and odd types receive it, so each odd case is the negative of the even one
// before it. With x = 105, K = 100, p = 2 and q = 3, type 2 gives (5 - 2) * 3 = 9 and type 3 gives
// -9.
double LegExpiryPayoff(int nType, double x, double K, double p, int q) {
  switch (nType) {
    case 0: return (x - p) * q;
    case 1: return (p - x) * q;
    case 2: return (std::max(x - K, 0.0) - p) * q;
    case 3: return (p - std::max(x - K, 0.0)) * q;
    case 4: return (std::max(K - x, 0.0) - p) * q;
    case 5: return (p - std::max(K - x, 0.0)) * q;
    default: return 0;
  }
}

void FillLegPricingInput(DERIVATIVE_PRICING_INPUT_VALUES& in, const CODE_TABLE& code, double dPrice, int nDays,
                         double dRate, double dVolatility) {
  in = DERIVATIVE_PRICING_INPUT_VALUES();
  in.nOptKind = CDerivativePricingingLib::GetOptKind(code.szExchangeId);
  in.chMarketKind = code.cInstKind;
  in.nCallPut = code.cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
  in.dUnderlyingPrice = dPrice;
  in.dStrikePrice = code.dStrikePrice;
  in.nRemainDays = nDays;
  in.dRiskFreeRate = dRate;
  in.dVolatility = dVolatility;
  // The field is padded with blanks, not ended by a NUL; strnlen stops at the end of a source that
  // is full.
  std::memset(in.szCode, ' ', sizeof in.szCode);
  std::memcpy(in.szCode, code.szCode, ::strnlen(code.szCode, sizeof code.szCode));
}

void ScaleLegGreeks(double* pGreeks, int nType, int nQty) {
  const double q = nType % 2 == 0 ? nQty : -nQty;
  // An absent value is left alone, since scaling DBL_MIN would turn the marker into an ordinary
  // number.
  for (int k = 0; k < 5; ++k)
    if (!IsMissingValue(pGreeks[k])) pGreeks[k] *= q;
}

CString ContractMonthOf(const CODE_TABLE& code) {
  CString s(code.szMonth, static_cast<int>(::strnlen(code.szMonth, sizeof code.szMonth)));
  s.TrimRight();
  // "202406" becomes "2406".
  return s.GetLength() > 4 ? s.Right(4) : s;
}

}  // namespace greeks
