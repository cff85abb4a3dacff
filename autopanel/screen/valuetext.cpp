/*
 * Turns prices and option values into text colours, scaled integers and cell text.
 * DoubleToScaledLong and FormatPriceText share one test for absent values and treat infinity
 * separately.
 */
#include "screen/valuetext.h"

#include <cmath>

#include "basekit/convert.h"
#include "basekit/kitdata.h"

namespace {
bool IsEmptyValue(double value) { return value == kSpotNoValue || std::isnan(value); }
}  // namespace

COLORREF GetSignColor(int nSign) {
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  switch (nSign) {
    case 1:
    case 2: return data.clrTextUp;
    case 4:
    case 5: return data.clrTextDown;
    default: return data.clrTextSteady;
  }
}

double KeepPriceForCode(double dPrice, CODE_TABLE* /*pCode*/) { return dPrice; }

LONG DoubleToScaledLong(double dValue) {
  if (IsEmptyValue(dValue)) return 0;
  constexpr double kLargest = 2147483647.0;
  const bool negative = dValue < 0;
  if (std::isinf(dValue)) return negative ? -2147483647 : 2147483647;
  double whole = 0;
  const double fraction = std::fabs(std::modf(dValue, &whole));
  // Fraction and whole part are scaled apart and then added, so a carry works: 1.99996 gives
  // trunc(1.00001 * 1e4) = 10000 plus 10000, that is 20000.
  const double fractionUnits = std::trunc((fraction + 5.0 / 1e5) * 1e4);
  const double wholeUnits = std::trunc(std::fabs(whole) * 1e4);
  double sum = fractionUnits + wholeUnits;
  // Capped before the cast, since converting a double outside the range of LONG is undefined.
  if (sum > kLargest) sum = kLargest;
  const LONG units = static_cast<LONG>(sum);
  return negative ? -units : units;
}

CString FormatPriceText(double dValue, int nDecimals) {
  if (IsEmptyValue(dValue) || std::isinf(dValue)) return "-";
  if (nDecimals < 0) nDecimals = 0;
  if (nDecimals > 9) nDecimals = 9;
  return ConvertDoubleToString(dValue, nDecimals, 1);
}
