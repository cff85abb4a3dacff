#include "dealpad/pricesteps.h"

#include <cmath>

#include "common/symbolfields.h"

namespace {

// Two prices closer than this are equal.
constexpr double kPriceTolerance = 1e-10;

bool AtMost(double a, double b) { return b - a > kPriceTolerance || std::fabs(a - b) < kPriceTolerance; }

}  // namespace

double GetHokaUnitPrice(CODE_TABLE* pCode, double) { return pCode ? pCode->dPriceTick : 0.0; }

double GetHokaPrice(CODE_TABLE* pCode, double dPrice, int nSteps) {
  if (nSteps > 0) {
    for (long long i = 0; i < nSteps; ++i) dPrice += GetHokaUnitPrice(pCode, dPrice);
  } else if (nSteps < 0) {
    for (long long i = 0; i < -static_cast<long long>(nSteps); ++i) dPrice -= GetHokaUnitPrice(pCode, dPrice - 0.001);
  }
  return dPrice;
}

double roundup(double dValue, int nDigits) {
  const double scale = std::pow(10.0, nDigits);
  return std::floor(dValue * scale + 0.500001) / scale;
}

double GetSignalPrice(CODE_TABLE* pCode, double dPrice, int bBuy, double dUpper, double dLower, double dBase,
                      int nKind) {
  const int direction = bBuy ? 1 : -1;
  double limit;
  if (bBuy)
    limit = dUpper == 0.0 ? dBase : dUpper;
  else
    limit = dLower == 0.0 ? dBase : dLower;

  double result;
  if (nKind == 0)
    result = dBase;
  else if (nKind >= 1 && nKind <= 5)
    result = GetHokaPrice(pCode, dBase, direction * nKind);
  else if (nKind == 7)
    result = -1.0;
  else if (nKind == 8)
    result = limit;
  else if (nKind >= 11 && nKind <= 15)
    result = GetHokaPrice(pCode, dBase, nKind - 10);
  else if (nKind >= 16 && nKind <= 20)
    result = GetHokaPrice(pCode, dBase, 15 - nKind);
  else if (nKind == 21)
    result = dUpper;
  else if (nKind == 22)
    result = dLower;
  else
    result = dPrice;

  if (dealpad::MarketKind(pCode) == 'L' && AtMost(result, 0.0)) result = GetHokaUnitPrice(pCode, result);
  return roundup(result, 5);
}
