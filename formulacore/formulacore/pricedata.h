#pragma once
// Reading the engine's price data (CData, formulacore/engine.h): one field of a bar by item
// number, a past bar's field, the bar of a moment, the daily value lookup with the daily bars
// derived from intraday bars, and the price-dependent tick size.
//
// Items: 0 the holder's current bar, 1 open, 2 high, 3 low, 4 close, 5 volume, 6 amount,
// 7 open interest, 8..15 the further doubles of the bar in order, 16 the business date;
// 201/202 the dates and 203/204 the times of the first and second time keys. 17..200 and
// items above 204 are refused.
#include <cstdint>
#include "formulacore/containers.h"

class CData;
struct DATA_OBJECT;
struct SysLangResultInput;

// What readers write for a bar out of sight: 2^64.
constexpr double kPriceAbsent = 18446744073709551616.0;

// Takes the run's series (pointers, not owned); a code category of 48 or more becomes its
// digit's number; the derived daily bars are dropped; value 0 is the last main close. 1.
FORMULACORE_API int PriceDataSet(CData* data, const SysLangResultInput* input);
// 1 with the value, 0 for an invalid item.
FORMULACORE_API int PriceDataItem(const CData* data, const DATA_OBJECT& bar, int32_t item,
                                  double* value);
// A main bar's item: 0 without main bars or with the current bar outside them; the absent
// marker and 1 for a negative bar or one after the current bar.
FORMULACORE_API int PriceDataPastItem(const CData* data, int32_t item, int32_t bar,
                                      double* value);
// The first main bar not earlier than date * 10^6 + time; -1 without main bars; 0 when the
// current bar is outside them or the moment is not after the first bar; count - 1 when no
// bar reaches the moment. Binary search over the ascending bar times.
FORMULACORE_API int32_t PriceDataBarOf(const CData* data, int32_t date, int32_t time);
// The tick for a price in the tick table of set `set` (-1 is the main set): the tick of the
// first pair whose upper price exceeds the price, 0.01 without a table, price / 1000 when no
// pair does.
FORMULACORE_API double PriceDataTick(const CData* data, double price, int32_t set);
// The result key of main bar `bar`: the bar's 8-byte field number `slot` (17, 18 or 19, the
// time keys) as a pair of words, or -1, -1 when the bar is not between 0 and the current bar.
// 0 without main bars or with the current bar outside them, else 1.
FORMULACORE_API int PriceDataResultKey(const CData* data, int32_t bar, int32_t slot,
                                       int32_t key[2]);
// Builds the daily bars from the main bars when the host gave none: each day after the first
// is one bar; a single day gives none. 0 or 12.
FORMULACORE_API int PriceDataBuildDaily(CData* data);
// The item of the daily bar n days before date x (Algorithms of the daily lookup): 1 with the
// value, 0 with the absent marker.
FORMULACORE_API int PriceDataDaily(CData* data, int32_t item, int32_t daysBack, int32_t date,
                                   double* value);
