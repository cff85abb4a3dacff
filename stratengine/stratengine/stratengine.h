#pragma once
// The strategy engine: the exported bases of every chart object, formula object and formula
// structure access, the base dialogs of the strategy dialogs, the price series with market
// time, the real-time records and thread, the trade settings, the strategy object, and the
// engine window with its data loader.
#include "stratengine/bases.h"
#include "stratengine/dialogs.h"
#include "stratengine/formulachoice.h"
#include "stratengine/main.h"
#include "stratengine/markettime.h"
#include "stratengine/profitchart.h"
#include "stratengine/realtime.h"
#include "stratengine/series.h"
#include "stratengine/settings.h"
#include "stratengine/strategy.h"
#include "stratengine/tradepage.h"
#include "stratengine/tradesheet.h"
