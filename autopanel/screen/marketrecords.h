#pragma once
// The market-data records the host builds for the engine's MarketData objects: the quote
// answer, the daily rows, and the payloads of the quote and order-book updates. Packed;
// in-process records, so the symbol record is a real pointer.
#include <cstdint>
#include <vector>

#include "platform/export.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

#pragma pack(push, 1)

struct SPOT_DEPTH_LEVEL {
  double dBid;
  double dAsk;
  int32_t nBidAmount;
  int32_t nAskAmount;
  int32_t nBidCount;
  int32_t nAskCount;
};

struct SPOT_DEPTH_REC {
  SPOT_DEPTH_LEVEL level[10];
  int32_t nBidTotalAmount;
  int32_t nAskTotalAmount;
  int32_t nBidTotalCount;
  int32_t nAskTotalCount;
  double dExpectedPrice;
};
static_assert(sizeof(SPOT_DEPTH_REC) == 344);

struct SPOT_QUOTE_REC {
  char szKey[40];
  int32_t nDate;
  uint32_t nTime;
  int32_t nCategory;
  int32_t nCategoryEx;
  int32_t nTradeUnit;
  int32_t nExpirationDate;
  int32_t nSettlementDate;
  int32_t nRemainDay;
  double dSettlementPrice;
  CODE_TABLE* pCodeTable;  // handed back to the host unread
  double dCurrent;
  int32_t nFlagChar;
  double dContrast;
  double dOpen;
  double dHigh;
  double dLow;
  int32_t nVolume;
  int32_t nVolumeTotal;
  int32_t nOpenInterest;
  double dLimitUp;
  double dLimitDn;
  double dPrevClose;
  int32_t nBusinessDate;
  SPOT_DEPTH_REC depth;
  double dCreditRatio;
};

struct SPOT_TICK_UPDATE {
  double dCurrent;
  int32_t nFlagChar;
  double dContrast;
  double dOpen;
  double dHigh;
  double dLow;
  int32_t nVolume;
  int32_t nVolumeTotal;
  int32_t nOpenInterest;
  int32_t nBusinessDate;
};
static_assert(sizeof(SPOT_TICK_UPDATE) == 60);

struct SPOT_DAILY_REC {
  int32_t nHostValue;
  int32_t nDate;
  double dOpen;
  double dHigh;
  double dLow;
  double dClose;
  uint32_t nVolume;
  uint32_t nOpenInterest;
  uint64_t nMoney;
  uint32_t nUpVol;
  uint32_t nDnVol;
  uint32_t nUpTicks;
  uint32_t nDnTicks;
  int32_t nAsks;
  int32_t nBids;
};
static_assert(sizeof(SPOT_DAILY_REC) == 80);

#pragma pack(pop)

namespace autopanel {
// The host's side of the records: number texts of the server's replies into fields.
// A value outside the field's range is clamped to it.
AUTOPANEL_API int32_t TextInt(const char* pText, int nWidth);
AUTOPANEL_API uint32_t TextUInt(const char* pText, int nWidth);  // times up to 2359599999 included
AUTOPANEL_API double TextDouble(const char* pText, int nWidth);

// One TR 1130 reply body (537 bytes) into a quote record for the symbol; the date is given.
// false when the body is too short.
AUTOPANEL_API bool FillQuoteRecord(SPOT_QUOTE_REC& rec, const char* pBody, int nLength, CODE_TABLE* pCode, int nDate);
// One 188-byte TR 1271 row into a daily record.
AUTOPANEL_API void FillDailyRecord(SPOT_DAILY_REC& rec, const char* pRow);
// The rows of a TR 1271 reply body (48 bytes, then 188-byte rows, their count in 4 digits at
// 44) appended to rows: as many as the count gives and the body holds. -1 when the body has no
// head.
AUTOPANEL_API int ReadDailyRows(const char* pBody, int nLength, std::vector<SPOT_DAILY_REC>& rows);
// A quote push body (RT_TICK) and an order-book push body (RT_HOKA) into update payloads.
AUTOPANEL_API void FillTickUpdate(SPOT_TICK_UPDATE& rec, const char* pTick);
AUTOPANEL_API void FillDepthUpdate(SPOT_DEPTH_REC& rec, const char* pHoka);
// The 40-character key of a symbol: its code (trailing blanks removed) at 0, its exchange
// at 31, blank-filled.
AUTOPANEL_API void FillKey(char* pKey40, CODE_TABLE* pCode);
}  // namespace autopanel

#include <vector>

#include "autoengine/spotrecords.h"

// A daily request that awaits its reply: the engine's request, the reply part handed to the
// engine (its records are the entry's rows) and the request's number in the requester tag.
struct SPOT_PENDING_DAILY {
  void* pOwner;
  CString strKey;
  int nCount;
  int nPeriod;
  int nReserved;
  SPOT_DAILY_REPLY reply;
  unsigned nNumber;
  std::vector<SPOT_DAILY_REC> rows;
};
