#pragma once
// The greeks library: option pricing and greeks (CDerivativePricingingLib), the older
// option calculator and the field converters (CCalcSenseLib), and the price-step
// functions of order prices (namespace greeks); the terminal's greeks service
// (COptGreeksThread and its window).
#include "platform/wintypes.h"

#ifndef GREEKS_API
#define GREEKS_API PLATFORM_EXPORT
#endif

#include "greeks/pricing.h"
#include "greeks/calcsense.h"
#include "greeks/pricestep.h"
#include "greeks/optgreeks.h"
