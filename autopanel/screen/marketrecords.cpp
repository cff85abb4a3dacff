// The server's number texts into the engine's market-data records.
#include "screen/marketrecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "basekit/convert.h"
#include "dealpad/amounts.h"
#include "gateway/orderrecords.h"
#include "symboltable/symboltable.h"

namespace autopanel {

namespace {

// The bytes are compared directly, so the locale plays no part and the negative char values of
// double-byte text simply fail both tests.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The field's bytes without their padding. White space is a byte of its own in the code
// page: no byte of a double-byte character is one.
struct Span {
  const char* p;
  int n;
};
// The field ends at the first NUL or at nWidth, whichever comes first, so it needs no terminator.
// A field of blanks alone gives n 0. The span points into the caller's buffer and is good only as
// long as that buffer.
Span Field(const char* pText, int nWidth) {
  if (pText == nullptr || nWidth <= 0) return {pText, 0};
  size_t begin = 0, end = ::strnlen(pText, static_cast<size_t>(nWidth));
  while (begin < end && IsWhiteSpace(pText[begin])) ++begin;
  while (end > begin && IsWhiteSpace(pText[end - 1])) --end;
  return {pText + begin, static_cast<int>(end - begin)};
}

// The finite test and both limits come before the cast, because casting a NaN or an out-of-range
// double to an integer is undefined. Truncation goes toward zero: 12.9 gives 12, and -3.7 gives -3
// for int32_t but 0 for uint32_t. The limits use >= and <= since the largest uint64_t rounds up to
// 2^64 as a double and must be caught as well.
template <class T>
T Clamped(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

}  // namespace

int32_t TextInt(const char* pText, int nWidth) {
  return pText != nullptr ? Clamped<int32_t>(ConvertFieldToDouble(pText, nWidth)) : 0;
}

// Ten-digit times need the unsigned range: 2200000000 fits here, while TextInt would clamp it to
// 2147483647. Negative numbers become 0.
uint32_t TextUInt(const char* pText, int nWidth) {
  return pText != nullptr ? Clamped<uint32_t>(ConvertFieldToDouble(pText, nWidth)) : 0;
}

double TextDouble(const char* pText, int nWidth) {
  if (pText == nullptr) return 0.0;
  const double v = ConvertFieldToDouble(pText, nWidth);
  return std::isfinite(v) ? v : 0.0;
}

// Writes exactly 40 bytes and no terminator. The blank fill comes first, so short texts are
// already padded and a null symbol leaves an all-blank key. The caps of 31 and 9 keep the code out
// of the exchange's place and the exchange inside the buffer.
void FillKey(char* pKey40, CODE_TABLE* pCode) {
  std::memset(pKey40, ' ', 40);
  if (pCode == nullptr) return;
  const Span code = Field(pCode->szCode, sizeof pCode->szCode);
  const Span exchange = Field(pCode->szExchangeId, sizeof pCode->szExchangeId);
  std::memcpy(pKey40, code.p, std::min(code.n, 31));
  std::memcpy(pKey40 + 31, exchange.p, std::min(exchange.n, 9));
}

bool FillQuoteRecord(SPOT_QUOTE_REC& rec, const char* p, int n, CODE_TABLE* pCode, int nDate) {
  std::memset(&rec, 0, sizeof rec);
  // 537 is the end of the last field read below (527 + 10), so this one test covers all the fixed
  // offsets. On false the record is left zeroed.
  if (p == nullptr || n < 537) return false;
  FillKey(rec.key, pCode);
  rec.date = nDate;
  rec.time = TextUInt(p + 247, 10);
  // Other kinds, and a kind '6' with another option type, keep the zeros of the memset. For
  // example, kind '6' with type '2' gives category 6 and categoryEx 32.
  if (pCode != nullptr) {
    if (pCode->cInstKind == '4') {
      rec.category = 4;
      rec.categoryEx = 21;
    } else if (pCode->cInstKind == '6') {
      rec.category = 6;
      if (pCode->cOptionType == '1') rec.categoryEx = 31;
      else if (pCode->cOptionType == '2') rec.categoryEx = 32;
    }
  }
  rec.tradeUnit = pCode != nullptr ? GetTradeUnit(pCode) : 0;
  rec.settlementPrice = TextDouble(p + 93, 16);
  rec.codeTable = pCode;
  rec.current = TextDouble(p + 40, 16);
  rec.flagChar = static_cast<signed char>(p[56]);
  rec.contrast = TextDouble(p + 57, 16);
  rec.open = TextDouble(p + 109, 16);
  rec.high = TextDouble(p + 125, 16);
  rec.low = TextDouble(p + 141, 16);
  rec.volumeTotal = TextInt(p + 73, 10);
  rec.openInterest = TextInt(p + 83, 10);
  rec.limitUp = TextDouble(p + 173, 16);
  rec.limitDn = TextDouble(p + 189, 16);
  rec.prevClose = TextDouble(p + 157, 16);
  // A level takes 52 bytes, ask before bid: ask price at 257, ask amount at 273, bid price at 283,
  // bid amount at 299. The last level's bid amount starts at 299 + 208 = 507 and ends at 517,
  // where the totals begin.
  for (int k = 0; k < 5; ++k) {
    SPOT_DEPTH_LEVEL& level = rec.depth.levels[k];
    level.bid = TextDouble(p + 283 + 52 * k, 16);
    level.ask = TextDouble(p + 257 + 52 * k, 16);
    level.bidAmount = TextInt(p + 299 + 52 * k, 10);
    level.askAmount = TextInt(p + 273 + 52 * k, 10);
  }
  rec.depth.bidTotalAmount = TextInt(p + 527, 10);
  rec.depth.askTotalAmount = TextInt(p + 517, 10);
  return true;
}

// There is no length here to test: the caller must supply a whole row, as ReadDailyRows does by
// limiting its count.
void FillDailyRecord(SPOT_DAILY_REC& rec, const char* p) {
  std::memset(&rec, 0, sizeof rec);
  rec.hostValue = TextInt(p, 8);
  rec.date = TextInt(p + 8, 8);
  rec.open = TextDouble(p + 36, 16);
  rec.high = TextDouble(p + 52, 16);
  rec.low = TextDouble(p + 68, 16);
  rec.close = TextDouble(p + 84, 16);
  rec.volume = TextUInt(p + 100, 10);
  rec.openInterest = TextUInt(p + 112, 10);
  // Up to 15 digits stay below 2^53, so an integer amount passes through the double exactly. Zero
  // and negative amounts are stored as 0.
  const double money = TextDouble(p + 124, 15);
  rec.money = money > 0 ? Clamped<uint64_t>(money) : 0;
  rec.upVol = TextUInt(p + 140, 10);
  rec.dnVol = TextUInt(p + 152, 10);
  rec.upTicks = TextUInt(p + 164, 10);
  rec.dnTicks = TextUInt(p + 176, 10);
}

int ReadDailyRows(const char* pBody, int nLength, std::vector<SPOT_DAILY_REC>& rows) {
  constexpr int kHead = 48, kRow = 188;
  if (pBody == nullptr || nLength < kHead) return -1;
  char count[4];
  std::memcpy(count, pBody + 44, sizeof count);
  // The stated count is limited to the whole rows that fit: a count of 5 in a body of 48 + 3 * 188
  // + 100 bytes gives 3. A result of 0 therefore means a head without rows, unlike the -1 above.
  const int n = std::clamp(atoin(count, 4), 0, (nLength - kHead) / kRow);
  for (int i = 0; i < n; ++i) {
    SPOT_DAILY_REC rec;
    FillDailyRecord(rec, pBody + kHead + i * kRow);
    rows.push_back(rec);
  }
  return n;
}

// The bytes are read in place through RT_TICK, so pData must hold a complete one. Widths come from
// the struct's own arrays, which need no terminators.
void FillTickUpdate(SPOT_TICK_UPDATE& rec, const char* pData) {
  const auto& t = *reinterpret_cast<const RT_TICK*>(pData);
  std::memset(&rec, 0, sizeof rec);
  rec.current = TextDouble(t.szPrice, sizeof t.szPrice);
  rec.flagChar = static_cast<signed char>(t.cSign);
  rec.contrast = TextDouble(t.szChange, sizeof t.szChange);
  rec.open = TextDouble(t.szOpen, sizeof t.szOpen);
  rec.high = TextDouble(t.szHigh, sizeof t.szHigh);
  rec.low = TextDouble(t.szLow, sizeof t.szLow);
  rec.volume = TextInt(t.szTickVolume, sizeof t.szTickVolume);
  rec.volumeTotal = TextInt(t.szVolume, sizeof t.szVolume);
  rec.openInterest = TextInt(t.szOpenInt, sizeof t.szOpenInt);
  rec.businessDate = TextInt(t.szHead, sizeof t.szHead);
}

void FillDepthUpdate(SPOT_DEPTH_REC& rec, const char* pData) {
  const auto& h = *reinterpret_cast<const RT_HOKA*>(pData);
  std::memset(&rec, 0, sizeof rec);
  for (int k = 0; k < 5; ++k) {
    rec.levels[k].bid = TextDouble(h.level[k].szBid, sizeof h.level[k].szBid);
    rec.levels[k].ask = TextDouble(h.level[k].szAsk, sizeof h.level[k].szAsk);
    rec.levels[k].bidAmount = TextInt(h.level[k].szBidVol, sizeof h.level[k].szBidVol);
    rec.levels[k].askAmount = TextInt(h.level[k].szAskVol, sizeof h.level[k].szAskVol);
  }
  // The second total is the bid side and the first the ask side, the same order as in the quote
  // reply, where the ask total at 517 precedes the bid total at 527.
  rec.bidTotalAmount = TextInt(h.szTotal2, sizeof h.szTotal2);
  rec.askTotalAmount = TextInt(h.szTotal1, sizeof h.szTotal1);
}

}  // namespace autopanel
