#pragma once
// The host's converters into the engine's market-data records (autoengine/spotrecords.h):
// the quote answer, the daily rows, and the payloads of the quote and order-book updates.
#include <cstdint>
#include <vector>

#include "autoengine/spotrecords.h"
#include "platform/export.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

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
