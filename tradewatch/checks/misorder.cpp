// The erroneous-order check: the price band around the current price and the quantity limit.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dealpad/orderset.h"
#include "gateway/orderrecords.h"
#include "checks/tickdecimals.h"
#include "ledger/fixedfields.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ordercheck.h"

namespace ordercheck {

namespace {

using fixedfields::TextLength;

}  // namespace

long long CurrentPriceScaled(HWND hMain, HWND hSelf, const CODE_TABLE* pCode, double dRefPrice) {
  const double scale = std::pow(10.0, Decimals(pCode));
  if (pCode != nullptr && hMain != nullptr) {
    char buffer[kLastQuoteBuffer] = {};
    std::memcpy(buffer, pCode->szExchangeId, TextLength(pCode->szExchangeId, sizeof pCode->szExchangeId));
    std::memcpy(buffer + 9, pCode->szCode, TextLength(pCode->szCode, sizeof pCode->szCode));
    if (::SendMessage(hMain, WM_TIV_GET_LAST_QUOTE, reinterpret_cast<WPARAM>(hSelf), reinterpret_cast<LPARAM>(buffer)) != 0) {
      char text[17] = {};
      std::memcpy(text, buffer + 40, 16);
      char* end = nullptr;
      const double price = std::strtod(text, &end);
      if (end != text && std::isfinite(price)) return std::llround(price * scale);
    }
  }
  return std::llround(dRefPrice * scale);
}

int CheckMisOrder(const ORDER_COMMONFRAME& frame, const ORDERSET_FUOPT& settings, HWND hMain, HWND hSelf) {
  if (frame.nOrderKind < ORDERKIND_BUY_OPEN || frame.nOrderKind > ORDERKIND_BUY_CLOSE) return kCheckPassed;
  if (frame.cErrOrderCheck != '1') return kCheckPassed;
  CODE_TABLE* pCode = frame.pCodeTable;
  const char market = pCode != nullptr ? pCode->cInstKind : 0;
  const double scale = std::pow(10.0, Decimals(pCode));
  int result = kCheckPassed;
  const double order = frame.nPrice / scale;
  if ((market == '4' || market == '6') && settings.nFutureLimitPrice != 0 && frame.nPrice != 0) {
    const double current = static_cast<double>(CurrentPriceScaled(hMain, hSelf, pCode, frame.dRefPrice)) / scale;
    if (!IsEnableOrderPrice(pCode, current, order, frame.nOrderKind, settings.nFutureLimitPriceValue))
      result = kCheckPriceBand;
  }
  const QTY_LIMIT limit{settings.nFutureLimitVol != 0, settings.nFutureLimitVolValue};
  if (!IsEnableOrderQty(market, frame.nQty, limit)) result = kCheckQuantity;
  return result;
}

}  // namespace ordercheck
