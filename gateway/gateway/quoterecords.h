#pragma once
// The request bodies and reply records of the current-price (TR 1110), chart-bar (TR 1123)
// and daily-history (TR 1140) transactions as the screens exchange them with the main frame, and readers of
// the replies bounded by the length delivered. Text fields are fixed-width and
// space-padded; the records are byte-packed.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gateway/commdef.h"
#include "gateway/packetconv.h"

#pragma pack(push, 1)
// One symbol of a TR 1110 request: a row of TR1110_INPUT.
struct QuoteRequestItem {
  char szExchange[9];
  char szCode[31];
};

// The TR 1140 request body: the symbol and the number of days, four digits and a NUL.
struct TR1140_INPUT {
  char szExchange[9];
  char szCode[31];
  char szDays[5];
};

// One record of a TR 1110 reply.
struct TR1110_ROW {
  char szExchange[9];     // 0
  char szCode[31];        // 9
  char szPrice[16];       // 40
  char cSign;             // 56
  char szChange[16];      // 57
  char szRate[16];        // 73
  char szVolume[10];      // 89
  char szTradeVolume[10]; // 99
  char szBid[16];         // 109
  char szBidQty[10];      // 125
  char szAsk[16];         // 135
  char szAskQty[10];      // 151
  char szOpen[16];        // 161
  char szHigh[16];        // 177
  char szLow[16];         // 193
  char szReserved1[66];   // 209
  char szAmount[15];      // 275
  char szReserved2[32];   // 290
  char szOpenInterest[10];// 322
  char szOIChange[10];    // 332
  char szReserved3[16];   // 342
};

// The TR 1123 request body, space-filled: the symbol, the reference mark, the number of
// bars, the period ('4' daily, '3' minute) and its interval, four digits each.
struct TR1123_INPUT {
  char szExchange[8];
  char szCode[30];
  char cReference;        // 38: '1' for a reference futures
  char cSpace;
  char szCount[4];        // 40
  char cPeriod;           // 44
  char szSpaces[3];
  char szInterval[4];     // 48
};

// The head of a TR 1123 reply body, followed by the bars.
struct TR1123_HEAD {
  char szExchange[8];
  char szCode[31];        // 8
  char cReference;        // 39
  char cPeriod;           // 40
  char szInterval[4];     // 41
  char szReserved[7];
  char szCount[4];        // 52
};

// One bar of a TR 1123 reply.
struct TR1123_ROW {
  char szSeq[8];
  char szDate[8];         // 8
  char szTime[10];        // 16: HHMMSS x 10000
  char szReserved1[2];
  char szDate2[8];        // 28
  char szTime2[10];       // 36
  char szReserved2[2];
  char szOpen[16];        // 48
  char szHigh[16];        // 64
  char szLow[16];         // 80
  char szPrice[16];       // 96
  char szVolume[16];      // 112
  char szOpenInterest[10];// 128
  char szTurnover[16];    // 138
  char szReserved3[14];   // 154
};

// The head of a TR 1140 reply body, followed by the daily records.
struct TR1140_HEAD {
  char szExchange[9];
  char szCode[31];
  char szCount[5];
};

// One daily record of a TR 1140 reply.
struct TR1140_ROW {
  char szDate[9];
  char szClose[17];       // 9
  char szPrevClose[17];   // 26
  char szReserved[40];    // 43
};
#pragma pack(pop)

static_assert(sizeof(QuoteRequestItem) == 40);
static_assert(sizeof(TR1140_INPUT) == 45);
static_assert(sizeof(TR1110_ROW) == 358);
static_assert(offsetof(TR1110_ROW, cSign) == 56);
static_assert(offsetof(TR1110_ROW, szBid) == 109);
static_assert(offsetof(TR1110_ROW, szAsk) == 135);
static_assert(offsetof(TR1110_ROW, szLow) == 193);
static_assert(offsetof(TR1110_ROW, szAmount) == 275);
static_assert(offsetof(TR1110_ROW, szOpenInterest) == 322);
static_assert(sizeof(TR1123_INPUT) == 52);
static_assert(offsetof(TR1123_INPUT, cReference) == 38);
static_assert(offsetof(TR1123_INPUT, szCount) == 40);
static_assert(offsetof(TR1123_INPUT, cPeriod) == 44);
static_assert(offsetof(TR1123_INPUT, szInterval) == 48);
static_assert(sizeof(TR1123_HEAD) == 56);
static_assert(offsetof(TR1123_HEAD, szCount) == 52);
static_assert(sizeof(TR1123_ROW) == 168);
static_assert(offsetof(TR1123_ROW, szDate2) == 28);
static_assert(offsetof(TR1123_ROW, szPrice) == 96);
static_assert(offsetof(TR1123_ROW, szOpenInterest) == 128);
static_assert(sizeof(TR1140_HEAD) == 45);
static_assert(sizeof(TR1140_ROW) == 83);
static_assert(offsetof(TR1140_ROW, szPrevClose) == 26);

namespace gateway {

// A fixed-width text field as a number (leading blanks allowed); 0 when it holds none.
inline double FieldNumber(const char* pField, size_t nSize) {
  char buffer[40] = {};
  std::memcpy(buffer, pField, nSize < sizeof buffer - 1 ? nSize : sizeof buffer - 1);
  return std::atof(buffer);
}

// A fixed-width text field with trailing blanks and NULs removed.
inline std::string FieldString(const char* pField, size_t nSize) {
  size_t n = 0;
  while (n < nSize && pField[n] != '\0') ++n;
  while (n > 0 && pField[n - 1] == ' ') --n;
  return std::string(pField, n);
}

// The rows a reply body holds: what its count says, but no more than the bytes behind its
// head make whole rows, and none for a count below 1.
inline int BoundedRowCount(long long said, long long held) {
  return static_cast<int>(said < held ? (said > 0 ? said : 0) : held);
}

// The rows of a TR 1110 reply body of nLength bytes: at most what the count says and what
// the body holds.
struct QuoteReply {
  const TR1110_ROW* rows = nullptr;
  int count = 0;
};

inline QuoteReply ReadQuoteReply(const BYTE* pBody, long nLength) {
  QuoteReply reply;
  if (pBody == nullptr || nLength < 5) return reply;
  const long long said = DecimalCount(reinterpret_cast<const char*>(pBody), 5);
  reply.count = BoundedRowCount(said, (nLength - 5) / static_cast<long>(sizeof(TR1110_ROW)));
  reply.rows = reinterpret_cast<const TR1110_ROW*>(pBody + 5);
  return reply;
}

// The head and rows of a reply body of nLength bytes whose head counts the rows in the
// nCountDigits digits of its szCount, bounded like the others; the head is null when the
// body is shorter than it.
template <class Head, class Row>
struct HeadedReply {
  const Head* head = nullptr;
  const Row* rows = nullptr;
  int count = 0;
};

template <class Head, class Row>
inline HeadedReply<Head, Row> ReadHeadedReply(const BYTE* pBody, long nLength, int nCountDigits) {
  HeadedReply<Head, Row> reply;
  if (pBody == nullptr || nLength < static_cast<long>(sizeof(Head))) return reply;
  reply.head = reinterpret_cast<const Head*>(pBody);
  const long long said = DecimalCount(reply.head->szCount, nCountDigits);
  reply.count = BoundedRowCount(said, (nLength - static_cast<long>(sizeof(Head))) / static_cast<long>(sizeof(Row)));
  reply.rows = reinterpret_cast<const Row*>(pBody + sizeof(Head));
  return reply;
}

// The head and bars of a TR 1123 reply (a count of four digits).
using ChartBarsReply = HeadedReply<TR1123_HEAD, TR1123_ROW>;

inline ChartBarsReply ReadChartBarsReply(const BYTE* pBody, long nLength) {
  return ReadHeadedReply<TR1123_HEAD, TR1123_ROW>(pBody, nLength, 4);
}

// The head and daily rows of a TR 1140 reply (a count of five digits).
using HistoryReply = HeadedReply<TR1140_HEAD, TR1140_ROW>;

inline HistoryReply ReadHistoryReply(const BYTE* pBody, long nLength) {
  return ReadHeadedReply<TR1140_HEAD, TR1140_ROW>(pBody, nLength, 5);
}

}  // namespace gateway
