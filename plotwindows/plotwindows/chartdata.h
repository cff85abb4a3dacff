#pragma once
// The chart data link's records and conversions: the data server's chart-data (TR 1001) and
// symbol-price (TR 1238) request bodies, the conversion of their answers into the chart's
// data blocks, the chart's symbol record from the code table, and the chart's update record
// from a pushed quote. The request bodies travel byte-exact (packed, little-endian ints as the
// gateway converts them); the chart's records are the engine's.
#include <cstdint>

#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct BAR_REQUEST;
struct BAR_RECORD;
struct BAR_REPLY_HEADER;
struct CODE_INFO;
struct CODE_TABLE;
struct PRICE_MASTER_REPLY;
struct RT_TICK;
struct UPDATECHART_DATA;

enum : int { kTrChartData = 1001, kTrSymbolPrices = 1238, kTrUserData = 13 };

#pragma pack(push, 1)
// TR 1001 request body (166 bytes).
struct TR1001_REQUEST {
  int32_t nKind;            // 2 period kind 7, 4 kind 8, 3 kind 9, else 1
  char szMarket[8];
  char szCode[30];          // its last two bytes spaces
  int32_t nDetail52, nDetail56, nDetail60;
  int32_t nPeriodKind;      // 1 for kinds 7, 8, 9
  int32_t nPeriod;          // 1 for kinds 7, 8, 9
  int32_t nDetail48, nDetail64, nDetail68, nDetail72, nDetail76;
  char szPeriodText[12];    // the chart's period as decimal text
  char szZero[32];
  char szExtra[40];         // the continuation key of a further part
};
static_assert(sizeof(TR1001_REQUEST) == 166);
static_assert(offsetof(TR1001_REQUEST, nDetail52) == 42 && offsetof(TR1001_REQUEST, nPeriodKind) == 54 &&
              offsetof(TR1001_REQUEST, szPeriodText) == 82 && offsetof(TR1001_REQUEST, szExtra) == 126);

// TR 1238 request body (40 bytes).
struct TR1238_REQUEST {
  char szMarket[9];
  char szCode[31];
};
static_assert(sizeof(TR1238_REQUEST) == 40);

// TR 1001 answer body as the gateway delivers it: a 222-byte head, then the bars.
struct TR1001_ANSWER {
  int32_t nMarketKind;      // 1, 2, 3 or 4
  char szMarket[8];         // read as the two ints at 4 and 8
  char szCode[30];
  int32_t nEcho42, nEcho46, nEcho50, nEcho54, nEcho58, nEcho62, nEcho66, nEcho70, nEcho74, nEcho78;
  char szNumber[12];
  char szZero[32];
  char szNextKey[40];       // the continuation key
  int32_t nPrice166, nPrice170, nPrice174, nPrice178, nValue182, nPrice186, nPrice190, nPrice194;
  int32_t nDecimals;
  int32_t nValue202, nValue206, nValue210, nValue214;
  int32_t nBarCount;
};
static_assert(sizeof(TR1001_ANSWER) == 222);
static_assert(offsetof(TR1001_ANSWER, nEcho42) == 42 && offsetof(TR1001_ANSWER, szNumber) == 82 &&
              offsetof(TR1001_ANSWER, szNextKey) == 126 && offsetof(TR1001_ANSWER, nPrice166) == 166 &&
              offsetof(TR1001_ANSWER, nDecimals) == 198 && offsetof(TR1001_ANSWER, nBarCount) == 218);
#pragma pack(pop)

// The receivers of a chart's price limits, as the chart lists them for GetStockMaster(48):
// entries the chart makes with new and the host frees with delete; each receiver's first
// virtual operation takes the upper and the lower limit of a pushed limit record (50003).
class CIFPriceLimitReceiver {
 public:
  virtual void SetPriceLimits(double dUpper, double dLower) = 0;
};
#pragma pack(push, 1)
struct STOCK_MASTER_ENTRY {
  char szCode[40];                     // 31 characters of code, then 9 of market, blank-filled
  CIFPriceLimitReceiver* pReceiver;    // at offset 40
};
#pragma pack(pop)
static_assert(offsetof(STOCK_MASTER_ENTRY, pReceiver) == 40);
constexpr LONG kStockMasterLimits = 48;

constexpr int kTr1001BarSize = 84;       // 21 ints a bar
constexpr int kTr1238AnswerSize = 104;

// The TR 1001 body of a chart's bar request for a code-table record; pExtra (at most 40
// bytes are taken) is the continuation key. FALSE without a record.
PLOTWINDOWS_API BOOL BuildChartDataRequest(const BAR_REQUEST& detail, const CODE_TABLE* pCode, const void* pExtra,
                                           int nExtraLen, TR1001_REQUEST& body);
PLOTWINDOWS_API void BuildSymbolPriceRequest(const CODE_TABLE& code, TR1238_REQUEST& body);

// count bars of 21 ints (pSource) into a new array of chart bars in reverse order; null for
// 0 bars. The caller frees the array with delete[].
PLOTWINDOWS_API BAR_RECORD* ConvertAnswerBars(const void* pSource, int nCount, double dFactor);
// The chart data head of a TR 1001 answer (the bars not yet set); bMore: more parts follow.
// Prices are multiplied by dFactor.
PLOTWINDOWS_API void FillChartDataHead(const TR1001_ANSWER& answer, BOOL bMore, double dFactor,
                                       BAR_REPLY_HEADER& head);
// The 72-byte record of a TR 1238 answer of at least kTr1238AnswerSize bytes.
PLOTWINDOWS_API void FillSymbolPriceReply(const char* pBody, PRICE_MASTER_REPLY& reply);

// Whether the product is listed in the night-market file (section "Info", "Code0" on, as
// many as "Count" names, never more than the keys the section holds or 1000).
PLOTWINDOWS_API BOOL IsNightMarketProduct(LPCSTR lpszProduct, LPCSTR lpszFile);

// The chart's symbol record from a code-table record: nDigits the price decimals, bFullName
// the record's own name (else the merged name of a link code). Fills the session table for
// the futures and option kinds and answers FALSE for other kinds.
PLOTWINDOWS_API BOOL FillCodeInfoFromCodeTable(CODE_INFO& info, const CODE_TABLE& code, int nDigits, BOOL bFullName);

// The chart's update record of a pushed quote.
PLOTWINDOWS_API void BuildUpdateChartData(const RT_TICK& tick, UPDATECHART_DATA& out);
