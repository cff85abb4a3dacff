#pragma once
// The option position book's shared records as the chart reads them: the quote record the
// grids hand on, the condition record, a position item and the selected underlying. The
// screen, main window and grid window own them.
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

namespace autopanel {

#pragma pack(push, 1)
// One instrument's latest quote values.
struct OPB_SISE_DATA {
  char szCode[31];  // space-padded as in the code record
  double dPrice;
  double dBid;
  double dAsk;
};

// One position of the book; the key is (code, direction, yesterday quantity).
struct OPB_UNDERLYING;
struct OPB_ITEM {
  BYTE bChecked;
  CODE_TABLE* pCode;
  int nYesterdayQty;
  int nQty;
  char cHedgeFlag;
  BYTE bDirection;  // 0 long, 1 short
  double dAvgPrice;
  OPB_UNDERLYING* pUnderlying;
};
#pragma pack(pop)

// The conditions under which the grids and the chart value positions.
struct OPB_PROPERTY {
  int ConChange = 0;  // 0 historical, 1 user-defined, 2 implied volatility
  int ConDay = 1;
  float ConPer = 0;   // user volatility in hundredths of a percent
  int SurDay = 0;     // remaining-days shift
  int Expire = 0;     // expiry base price: 0 unit, 1 current, 2 best opposite quote
  int Refresh = 0;
};

// The selected underlying.
struct OPB_UNDERLYING {
  int nCloseCount = 0;
  int bVolatilityReady = 0;
  CODE_TABLE* pCode = nullptr;
  double dLastPrice = 0;
  double dPrevClose = 0;
  double dHistoricalVolatility = 0;  // percent
  double dSum = 0;         // sum of the log returns
  double dSquareSum = 0;   // sum of their squares
};

}  // namespace autopanel
