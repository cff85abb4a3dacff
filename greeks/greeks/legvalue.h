#pragma once
// The valuation steps of one leg of an option position (a futures or option position of a
// code record, long or short) that the profit charts share: the missing value, the payoff
// at expiry, the pricing input and the greeks of the leg's quantity.
#include "greeks/pricing.h"
#include "platform/afxstr.h"

struct CODE_TABLE;

namespace greeks {

// Leg types: 0/1 futures long/short, 2/3 call long/short, 4/5 put long/short.

// A double that stands for no value: +infinity, the smallest normal double or NaN.
GREEKS_API bool IsMissingValue(double x);
// The payoff at expiry of a leg type at underlying price x, strike K, price p paid or
// received and quantity q, before the multiplier; 0 for another type.
GREEKS_API double LegExpiryPayoff(int nType, double x, double K, double p, int q);
// The pricing input of a leg's record at a price, days, rate (fraction) and volatility
// (percent): exercise style from its exchange, kind, call/put ('1' call), strike, the code
// blank-filled; the rest at its defaults.
GREEKS_API void FillLegPricingInput(DERIVATIVE_PRICING_INPUT_VALUES& in, const CODE_TABLE& code, double dPrice,
                                    int nDays, double dRate, double dVolatility);
// The five greeks of one lot times the leg's quantity, negative for a short (odd) type; a
// missing value stays as it is.
GREEKS_API void ScaleLegGreeks(double* pGreeks, int nType, int nQty);
// The contract month of a record: the last four characters of its month text, trailing
// blanks cut.
GREEKS_API CString ContractMonthOf(const CODE_TABLE& code);

}  // namespace greeks
