#pragma once
// What an outside caller hands the canvas to build a whole chart in one call: the symbols to
// load with their request settings, the indicators and the strategy to apply, a title and an
// object that wants the canvas's real-time state. The caller owns every part.
#include <cstdint>

#include "legacykit.h"

// One symbol to load; the first becomes the main series.
struct CHART_SET_SERIES {
  CString code;
  int32_t barCount = 0;
  int32_t period = 0;
  int32_t periodKind = 0;
  int32_t countUnit = 0;     // the low byte is taken
  int32_t revisedPrice = 0;
  int32_t tickGap = 0;
  int32_t requestExtra = -1;  // the request's market-kind word
};

// An indicator to add; inputs hold FormulaInput entries {name, value}.
struct CHART_SET_INDICATOR {
  int32_t exported = 0;  // 1: an exported indicator file
  CString name;
  char reserved = 0;
  CPtrArray* inputs = nullptr;
};

// The strategy to apply: kind 1 exported signal, 2 strategy, 3 compound condition, other a
// signal.
struct CHART_SET_STRATEGY {
  int32_t kind = 0;
  CString name;
  char reserved = 0;
  CPtrArray* inputs = nullptr;
  void* tradeInfo = nullptr;  // TRADE_INFO
};

struct CHART_SET_REQUEST {
  const char* title = nullptr;
  void* listener = nullptr;
  CHART_SET_STRATEGY* strategy = nullptr;
  CPtrArray* series = nullptr;      // CHART_SET_SERIES*
  CPtrArray* indicators = nullptr;  // CHART_SET_INDICATOR*
};
