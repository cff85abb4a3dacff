#pragma once
// Real-time records built from the exchange's depth updates: ticks, order books and price
// limits, with the builders and field writers that make them.
#include <cstddef>
#include <cstdint>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/rtreceiver.h"
#include "symboltable/symboltable.h"
#include "terminal.h"

struct AUTOUPDATE_CODEINFO;
class CAutoUpdateCodeMemInfoMan;

// RT_TICK (kinds 50000, 50002), RT_HOKA (50001) and RT_EXTRA (50003) are the symbol
// master's records; the symbol pointer is a real pointer, so the fields after it sit 4
// bytes later than in a 32-bit build. Text fields are left-aligned, blank-filled and not
// terminated.

static_assert(offsetof(RT_TICK, szRate) == 75);
static_assert(offsetof(RT_TICK, szPrevSettle) == 107);
static_assert(offsetof(RT_TICK, szPrevClose) == 123);
static_assert(offsetof(RT_TICK, szHigh) == 165);
static_assert(offsetof(RT_TICK, szLow) == 181);
static_assert(offsetof(RT_TICK, szTurnover) == 207);
static_assert(offsetof(RT_TICK, szTickVolume) == 222 && sizeof(RT_TICK::szTickVolume) == 10);
static_assert(offsetof(RT_TICK, szTickTurnover) == 232 && sizeof(RT_TICK::szTickTurnover) == 15);
static_assert(offsetof(RT_TICK, szOpenIntChange) == 257 && sizeof(RT_TICK::szOpenIntChange) == 10);
static_assert(offsetof(RT_TICK, szLower) == 299);
static_assert(offsetof(RT_TICK, szPrevDelta) == 315);
static_assert(offsetof(RT_TICK, szCurDelta) == 331);
static_assert(offsetof(RT_TICK, szBidVol1) == 363);
static_assert(offsetof(RT_TICK, szAskVol1) == 389);
static_assert(offsetof(RT_TICK, szTotal2) == 409);
static_assert(offsetof(RT_TICK, pCodeTable) == 419 && sizeof(RT_TICK::pCodeTable) == sizeof(void*));
static_assert(offsetof(RT_TICK, szDate) == 419 + sizeof(void*));
static_assert(sizeof(RT_TICK) == 427 + sizeof(void*));
static_assert(offsetof(RT_HOKA, szTime) == 8);
static_assert(offsetof(RT_HOKA, szPrice1) == 58);
static_assert(offsetof(RT_HOKA, szPrice2) == 74);
static_assert(offsetof(RT_HOKA, level[1]) == 90 + 52);
static_assert(offsetof(RT_HOKA_LEVEL, szAsk) == 26);
static_assert(offsetof(RT_HOKA, szTotal2) == 360);
static_assert(offsetof(RT_HOKA, szDate) == 370 + sizeof(void*));
static_assert(sizeof(RT_HOKA) == 378 + sizeof(void*));

// The head handed to a receiver is basekit's RT_PUSH; its length counts the head's four
// integers and the body.
using RT_NOTIFY = RT_PUSH;
static_assert(offsetof(RT_PUSH, nKind) == 12 && offsetof(RT_PUSH, pData) == 16);

namespace termrt {

inline constexpr int kRegisterPacketEntries = 15;  // subscription entries per send

// Record builders. The update is the one already stored in the entry (SetCurrentSiseValue);
// the entry gives the derived values, the decimals and the symbol.
TERMINAL_API void BuildTick(const AUTOUPDATE_CODEINFO* pInfo, const CThostFtdcDepthMarketDataField* pQuote,
                            RT_TICK* pOut, int* pnWindowCode = nullptr);
TERMINAL_API void BuildHoka(const AUTOUPDATE_CODEINFO* pInfo, const CThostFtdcDepthMarketDataField* pQuote,
                            RT_HOKA* pOut);
TERMINAL_API void BuildExtra(const AUTOUPDATE_CODEINFO* pInfo, const CThostFtdcDepthMarketDataField* pQuote,
                             RT_EXTRA* pOut);
// The exchange corrections of an update before it is stored: the average price divided by
// the multiplier for DCE, CFFEX and the Shanghai-type exchanges, the turnover multiplied by
// it for CZCE.
TERMINAL_API void CorrectByExchange(const CODE_TABLE* pCode, CThostFtdcDepthMarketDataField* pQuote);

// A price field: ConvertDoubleToString with the decimals, all 'F' for a value the exchange
// marks as absent, cut at the width.
TERMINAL_API void PutPrice(char* pField, int nWidth, double dValue, int nDecimals);
// Text left-aligned, blank-filled, cut at the width.
TERMINAL_API void PutText(char* pField, int nWidth, const char* pszText);

// Told of every update the real-time drain stores in a registration entry, with that entry;
// null stops it. A diagnostic: the end-to-end watch counts the updates per code with it.
using UpdateObserver = void (*)(const AUTOUPDATE_CODEINFO* pInfo);
TERMINAL_API TERMINAL_EXPORT void SetUpdateObserver(UpdateObserver observer);

}  // namespace termrt
