#pragma once
// One price-data request of a canvas for a reference series: the symbol, its record, the
// pane and series it feeds, its state, and the fields the engine fills as bars arrive.
#include <limits>

#include "canvas/chart_property.h"
#include "stratengine/series.h"

class CStock;

// Request states: 0 to be sent, 1 waiting, 2 received, 3 failed, 4 not sent (the main symbol
// itself), 5 no code, 6 given up.
enum : int { CHART_REQUEST_NEW = 0, CHART_REQUEST_SENT = 1, CHART_REQUEST_RECEIVED = 2, CHART_REQUEST_FAILED = 3,
             CHART_REQUEST_MAIN_SYMBOL = 4, CHART_REQUEST_NO_CODE = 5, CHART_REQUEST_GIVEN_UP = 6 };

struct CHART_REQUEST {
  CString code;
  CDataObjectArray* bars = nullptr;   // owned until the series takes them
  CDataObjectArray* daily = nullptr;
  CHART_PROPERTY property{};
  int pane = -1;                      // -1: a new pane
  CStock* series = nullptr;
  int state = CHART_REQUEST_NEW;
  // Filled by the engine through the bar-detail block.
  int dailyStatus = 0, h1 = 0, h2 = 0, recordCount = 0, lastDayIndex = 0;
  double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
  double d1 = 0, d2 = 0;
  char c1 = '0';
  LONGLONG lastTime = 0;
  PRICE_MASTER priceMaster{};
  CPtrArray pages;
};

// The head of a server indicator's definition: the formula record's length in decimal
// digits (space padded) and the indicator's name (space or NUL padded); the record follows.
#pragma pack(push, 1)
struct SERVER_INDICATOR_HEAD {
  char dataLength[8];
  char name[64];
};
#pragma pack(pop)
static_assert(sizeof(SERVER_INDICATOR_HEAD) == 72, "server indicator head");
