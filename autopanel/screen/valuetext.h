#pragma once
// Number and colour helpers of the screen's grids of prices and option sensitivities. They
// keep no state; GetSignColor reads the price colours of TIV_AFX_DATA at every call.
#include "platform/afxwin.h"
#include "platform/export.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

// A double field that holds no value carries the smallest positive normal double; the test
// is exact equality.
constexpr double kSpotNoValue = 2.2250738585072014e-308;

// Sign codes 1 and 2: the rising colour; 4 and 5: the falling colour; any other: unchanged.
AUTOPANEL_API COLORREF GetSignColor(int nSign);
// The price a position's amount is computed from: the price itself, whatever the symbol.
AUTOPANEL_API double KeepPriceForCode(double dPrice, CODE_TABLE* pCode);
// The value in ten-thousandths, rounded half away from zero at the fifth decimal; 0 for the
// empty marker and NaN. Infinite values and magnitudes above 214748.3647 saturate at
// +-2147483647.
AUTOPANEL_API LONG DoubleToScaledLong(double dValue);
// Cell text: the value rounded to nDecimals (taken into 0..9) with ',' grouping; "-" for the
// empty marker, NaN and infinite values.
AUTOPANEL_API CString FormatPriceText(double dValue, int nDecimals);
