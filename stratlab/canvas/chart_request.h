#pragma once
// One price-data request of a canvas for a reference series: the symbol, its record, the
// pane and series it feeds, its state, and the fields the engine fills as bars arrive.
#include <cstdint>
#include <limits>
#include <vector>

#include "stratlab/canvas/chart_property.h"
#include "stratengine/series.h"

class CStock;

// One optimisation input the frame keeps for a request: five values.
struct REQUEST_INPUT {
  int32_t values[5];
};

// What the frame pushes for the request of one symbol and period: four settings and the
// optimisation inputs (REQUEST_INPUT*, not owned).
struct REQUEST_SETTINGS {
  CString code;
  int periodKind = 0, period = 0;
  int32_t values[4] = {};
  const CPtrArray* inputs = nullptr;
};

// The trading values of a strategy that the frame pushes for one symbol and period.
struct REQUEST_TRADING_VALUES {
  CString code;
  int periodKind = 0, period = 0;
  int count = 0;
  double value = 0;
};

// What a request holds of those pushes until the series that shows its bars takes them.
struct REQUEST_PUSHED_VALUES {
  int32_t settings[4] = {};
  std::vector<REQUEST_INPUT> inputs;
  int tradingCount = 0;
  double tradingValue = 0;
};

// Request states: 0 to be sent, 1 waiting, 2 received, 3 failed, 4 not sent (the main symbol
// itself), 5 no code, 6 given up.
enum : int { CHART_REQUEST_NEW = 0, CHART_REQUEST_SENT = 1, CHART_REQUEST_RECEIVED = 2, CHART_REQUEST_FAILED = 3,
             CHART_REQUEST_MAIN_SYMBOL = 4, CHART_REQUEST_NO_CODE = 5, CHART_REQUEST_GIVEN_UP = 6 };

class CSubCanvas;

struct CHART_REQUEST {
  CString code;
  CDataObjectArray* bars = nullptr;   // owned until the series takes them
  CDataObjectArray* daily = nullptr;
  CHART_PROPERTY property{};
  int pane = -1;                      // -1: a new pane
  CStock* series = nullptr;
  int state = CHART_REQUEST_NEW;
  CSubCanvas* collapse = nullptr;     // a pane the series' new pane takes the area of
  // Filled by the engine through the bar-detail block.
  int dailyStatus = 0, h1 = 0, h2 = 0, recordCount = 0, lastDayIndex = 0;
  double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
  double d1 = 0, d2 = 0;
  char c1 = '0';
  LONGLONG lastTime = 0;
  PRICE_MASTER priceMaster{};
  CPtrArray pages;
  REQUEST_PUSHED_VALUES pushed;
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
