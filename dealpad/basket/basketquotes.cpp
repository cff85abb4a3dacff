// The basket's quotes: the TR 1110 request items, the answer's records, the price look-up by
// side and price kind, the order-type lists and the side texts.
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/basket.h"
#include "dealpad/ordertexts.h"

namespace dealpad {

namespace {
constexpr UINT kStrSides = 62629;  // 买入|卖出|卖出平仓|买入平仓|修改|取消
constexpr int kCountWidth = 5;

// Offsets of the fields of a TR 1110 record.
constexpr int kRecExchange = 0, kRecCode = 9, kRecCurrent = 40, kRecBid = 109, kRecAsk = 135, kRecUpper = 290,
              kRecLower = 306, kPriceWidth = 16;

// The fields are fixed-width text without a terminator, so the length is passed explicitly.
int ScaledField(const char* pRecord, int nOffset, int nDecimals) {
  return BasketScaledPrice(ConvertStringToDouble(CString(pRecord + nOffset, kPriceWidth)), nDecimals);
}
}  // namespace

// 0 is the buying side and 1 the selling side. Kinds 2, 3, 8 and 9 have a text in BasketSideText
// but no side here; for them FindBasketPrice falls back to the current price.
int BasketSide(int nOrderKind) {
  switch (nOrderKind) {
    case 0: case 4: case 7: return 0;
    case 1: case 5: case 6: return 1;
    default: return -1;
  }
}

int BasketScaledPrice(double dPrice, int nDecimals) {
  // Rounding matters: a product such as 12344.999999 must become 12345, and a plain cast would cut
  // it to 12344. The limits are checked as double because converting an out-of-range value to int
  // is undefined.
  const double v = std::llround(dPrice * std::pow(10.0, nDecimals));
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483647.0) return -2147483647;
  return static_cast<int>(v);
}

// Builds one 40-byte item per distinct code: exchange at 0, code at 9, the rest blanks. Frames
// without a code record are skipped, so the result can be empty.
std::vector<char> BasketQuoteItems(const CPtrArray& arrFrames) {
  std::vector<char> items;
  for (INT_PTR i = 0; i < arrFrames.GetSize(); ++i) {
    const auto* f = static_cast<const ORDER_COMMONFRAME*>(arrFrames.GetAt(i));
    if (f == nullptr || f->pCodeTable == nullptr) continue;
    const CODE_TABLE* c = f->pCodeTable;
    bool seen = false;
    for (size_t at = 0; at < items.size() && !seen; at += 40)
      seen = std::memcmp(&items[at + 9], c->szCode, sizeof c->szCode) == 0;
    if (seen) continue;
    const size_t at = items.size();
    items.resize(at + 40, ' ');
    std::memcpy(&items[at], c->szExchangeId, sizeof c->szExchangeId);
    std::memcpy(&items[at + 9], c->szCode, sizeof c->szCode);
  }
  return items;
}

std::vector<PACKAGE_PRICE_ITEM> ReadBasketQuotes(const char* pData, int nLength) {
  std::vector<PACKAGE_PRICE_ITEM> out;
  if (pData == nullptr || nLength < kCountWidth) return out;
  int count = std::atoi(CString(pData, kCountWidth));
  // The announced count is cut to the whole records that really arrived: with room for two and a
  // half records, a count of 5 becomes 2. A negative count reads nothing.
  const int covered = (nLength - kCountWidth) / kBasketQuoteRecord;
  if (count > covered) count = covered;
  for (int i = 0; i < count; ++i) {
    const char* r = pData + kCountWidth + static_cast<size_t>(i) * kBasketQuoteRecord;
    CODE_TABLE* c = CCodeTableMan::GetCodeRecord(FieldText(r + kRecCode, 31, FieldTrim::TrailingSpaces), FieldText(r + kRecExchange, 9, FieldTrim::TrailingSpaces));
    // Without the code record the number of decimals is unknown and the prices could not be
    // scaled.
    if (c == nullptr) continue;
    const int d = PriceDecimals(c);
    PACKAGE_PRICE_ITEM item;
    // The code comes from the table rather than the record, so its padding matches the frames'
    // codes in the memcmp look-ups.
    std::memcpy(item.szCode, c->szCode, sizeof item.szCode);
    item.nUpper = ScaledField(r, kRecUpper, d);
    item.nLower = ScaledField(r, kRecLower, d);
    item.nCurrent = ScaledField(r, kRecCurrent, d);
    item.nAsk = ScaledField(r, kRecAsk, d);
    item.nBid = ScaledField(r, kRecBid, d);
    out.push_back(item);
  }
  return out;
}

// pCode must point to a full code field, since all bytes of szCode are compared, padding included.
int FindBasketPrice(const std::vector<PACKAGE_PRICE_ITEM>& items, const char* pCode, int nOrderKind, int nPriceKind) {
  const PACKAGE_PRICE_ITEM* p = nullptr;
  for (const PACKAGE_PRICE_ITEM& item : items)
    if (std::memcmp(item.szCode, pCode, sizeof item.szCode) == 0) {
      p = &item;
      break;
    }
  if (p == nullptr) return kBasketNoPrice;
  const int side = BasketSide(nOrderKind);
  switch (nPriceKind) {
    // With bid 100 and ask 101, the opposite price is 101 for a buy and 100 for a sell; the
    // same-side price is the reverse.
    case kBasketOpposite: return side == 0 ? p->nAsk : side == 1 ? p->nBid : p->nCurrent;
    case kBasketSameSide: return side == 0 ? p->nBid : side == 1 ? p->nAsk : p->nCurrent;
    case kBasketCurrent: return p->nCurrent;
    case kBasketUpper: return p->nUpper;
    case kBasketLower: return p->nLower;
    default: return kBasketNoPrice;
  }
}

CString BasketOrderTypeList(const CODE_TABLE* pCode) {
  if (pCode == nullptr || (pCode->cInstKind != '4' && pCode->cInstKind != '6')) return CString();
  CString list = ExchangeDealKinds();
  if (IsShanghaiType(FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces))) {
    // Shanghai-type exchanges keep only the first order type of the list.
    const int end = list.Find('\n');
    if (end >= 0) list = list.Left(end + 1);
  }
  return list;
}

CString BasketSideText(int nOrderKind, COLORREF* pColour) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  int piece = -1;
  COLORREF clr = kit.clrTextUp;
  switch (nOrderKind) {
    case 0: case 4: piece = 0; break;
    case 1: case 6: piece = 1; clr = kit.clrTextDown; break;
    case 5: piece = 2; clr = kit.clrTextDown; break;
    case 7: piece = 3; break;
    // Kinds 2 and 3 share their texts with 5 and 7 but use the steady colour.
    case 2: piece = 2; clr = kit.clrTextSteady; break;
    case 3: piece = 3; clr = kit.clrTextSteady; break;
    case 8: piece = 4; clr = kit.clrTextSteady; break;   // 修改
    case 9: piece = 5; clr = kit.clrTextSteady; break;   // 取消
    default: break;
  }
  if (pColour) *pColour = clr;
  // An unknown kind gives a blank, yet the colour is still set.
  return piece < 0 ? CString(" ") : ResPiece(kStrSides, piece);
}

}  // namespace dealpad
