#pragma once
// Price steps of order prices: the tick size of a symbol, prices moved by ticks, rounding,
// and the price a signal's price kind stands for. Order entry has functions of the same
// names; these are the greeks library's own.
#include "platform/wintypes.h"

#ifndef GREEKS_API
#define GREEKS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

namespace greeks {

// The record's tick size; 0 for a null record. The price is not used.
GREEKS_API double GetHokaUnitPrice(const CODE_TABLE* pCode, double dPrice);
// The price moved by nTicks tick sizes (down for a negative count); unchanged for 0
// ticks or a null record.
GREEKS_API double GetHokaPrice(const CODE_TABLE* pCode, double dPrice, int nTicks);
// floor(value x 10^decimals + 0.500001) / 10^decimals.
GREEKS_API double roundup(double dValue, int nDecimals);
// The price of a signal's price kind, rounded to 5 decimals. d is the reference price;
// the alternative price is b (d when b is 0) for a non-zero side, else c (d when c is 0),
// and ticks go up for a non-zero side, else down. Kinds: 0 d; 1-5 d moved by that many
// ticks in the side's direction; 7 -1; 8 the alternative price; 11-15 d plus 1-5 ticks;
// 16-20 d minus 1-5 ticks; 21 b; 22 c; any other kind a.
GREEKS_API double GetSignalPrice(const CODE_TABLE* pCode, double a, int nSide, double b, double c, double d,
                                 int nPriceKind);

}  // namespace greeks
