// Option prices of the demo servers. Every option is priced from the price of its series
// future with the greeks library: Black-Scholes, or the binomial tree with early exercise
// for the exchanges whose options are American (DCE, CZCE), at the rate of 0 the terminal
// assumes when no interest is set. Each series has one volatility; an option's volatility
// adds a mild smile over the strike's distance from the series future's reference price,
// so an option's volatility stays the same all day whatever the future does. Prices are
// rounded to the option's tick and never under one tick.
#pragma once

#include <string_view>

#include "instruments.h"

namespace optionmodel {

// The rate of the prices, a fraction.
inline constexpr double kRate = 0.0;

// The volatility of a series in percent: from 16 up to 28, fixed by the series code.
double SeriesVolatility(std::string_view series);

// The volatility of an option in percent: its series' with the smile at the strike, seen
// from reference, the series future's reference price.
double Volatility(const instruments::Instrument& option, double reference);

// The option's price at the future's price on a trading date (yyyymmdd): calendar days
// to expiry count the trading date as 1; after the expiry date, its intrinsic
// value. reference as in Volatility. 0 for an instrument that is not an option or a price
// not above 0.
double Price(const instruments::Instrument& option, double reference, double future, int tradingDate);

// The future an option is priced from: its series, else its underlying; nullptr when
// the set holds neither or the instrument is not an option.
const instruments::Instrument* Future(const instruments::InstrumentSet& set, const instruments::Instrument& option);

// The option's price limits from its future's limits on the trading date: the upper one
// the price at the future's limit that is dearest for it, a tick above; the lower one tick.
void Limits(const instruments::Instrument& option, double reference, double futureUpper, double futureLower,
            int tradingDate, double* upper, double* lower);

}  // namespace optionmodel
