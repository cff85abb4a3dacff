// Prices the market does not take (zero or below, outside the day's limits, off the tick
// grid) and the question before a split into very many orders.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "gateway/orderrecords.h"
#include "checks/tickdecimals.h"
#include "ledger/fixedfields.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ordercheck.h"

namespace ordercheck {

namespace {

using fixedfields::TextLength;

// A limit as quotes carry it: finite, above zero and not the no-value marker.
bool IsLimit(double v) { return std::isfinite(v) && v > 0.0 && v < DBL_MAX / 2; }

CString Scaled(long long nValue, int nDecimals) {
  CString text;
  text.Format("%.*f", nDecimals, static_cast<double>(nValue) / std::pow(10.0, nDecimals));
  return text;
}

const char* BuiltIn(UINT nId) {
  switch (nId) {
    case kTextPriceNotPositive: return "下单价格必须大于零, 下单被拒绝.";
    case kTextPriceAboveUpper: return "下单价格%s高于今日涨停价%s, 下单被拒绝.";
    case kTextPriceBelowLower: return "下单价格%s低于今日跌停价%s, 下单被拒绝.";
    case kTextPriceOffTick: return "下单价格%s不是最小变动价位%s的整数倍, 下单被拒绝.";
    case kTextLargeSplit: return "总数量%d手将分成%lld笔订单发送.\n确定要发送吗?";
    default: return "";
  }
}

CString Text(UINT nId) {
  CString text;
  if (!text.LoadString(nId) || text.IsEmpty()) text = BuiltIn(nId);
  return text;
}

}  // namespace

PriceFault CheckOrderPrice(const CODE_TABLE* pCode, long long nPrice, const DAY_LIMITS& limits) {
  if (nPrice <= 0) return kPriceNotPositive;
  if (limits.bKnown) {
    if (limits.nUpper > 0 && nPrice > limits.nUpper) return kPriceAboveUpper;
    if (limits.nLower > 0 && nPrice < limits.nLower) return kPriceBelowLower;
  }
  if (pCode != nullptr && std::isfinite(pCode->dPriceTick) && pCode->dPriceTick > 0.0) {
    const long long tick = std::llround(pCode->dPriceTick * std::pow(10.0, Decimals(pCode)));
    if (tick > 1 && nPrice % tick != 0) return kPriceOffTick;
  }
  return kPriceAllowed;
}

BOOL HasCheckedPrice(const ORDER_COMMONFRAME& frame) {
  const bool priced = frame.nOrderKind == ORDERKIND_MODIFY ||
                      (frame.nOrderKind >= ORDERKIND_BUY_OPEN && frame.nOrderKind <= ORDERKIND_BUY_CLOSE);
  return priced && frame.nPriceType == orders::kPriceLimit ? TRUE : FALSE;
}

CString PriceRefusalText(PriceFault fault, const CODE_TABLE* pCode, long long nPrice, const DAY_LIMITS& limits) {
  const int d = Decimals(pCode);
  CString text;
  switch (fault) {
    case kPriceNotPositive:
      return Text(kTextPriceNotPositive);
    case kPriceAboveUpper:
      text.Format(Text(kTextPriceAboveUpper), Scaled(nPrice, d).GetString(), Scaled(limits.nUpper, d).GetString());
      return text;
    case kPriceBelowLower:
      text.Format(Text(kTextPriceBelowLower), Scaled(nPrice, d).GetString(), Scaled(limits.nLower, d).GetString());
      return text;
    case kPriceOffTick: {
      const long long tick = pCode != nullptr ? std::llround(pCode->dPriceTick * std::pow(10.0, d)) : 0;
      text.Format(Text(kTextPriceOffTick), Scaled(nPrice, d).GetString(), Scaled(tick, d).GetString());
      return text;
    }
    default:
      return CString();
  }
}

long long SplitPieceCount(int nQty, int nMax) {
  if (nQty <= 0) return 0;
  if (nMax <= 0) return 1;
  return (static_cast<long long>(nQty) + nMax - 1) / nMax;
}

CString LargeSplitQuestion(int nQty, long long nPieces) {
  CString text;
  text.Format(Text(kTextLargeSplit), nQty, nPieces);
  return text;
}

DAY_LIMITS DayLimitsScaled(HWND hMain, HWND hSelf, const CODE_TABLE* pCode) {
  DAY_LIMITS limits{FALSE, 0, 0};
  if (pCode == nullptr || hMain == nullptr) return limits;
  char buffer[kDayLimitsBuffer] = {};
  std::memcpy(buffer, pCode->szExchangeId, TextLength(pCode->szExchangeId, sizeof pCode->szExchangeId));
  std::memcpy(buffer + 9, pCode->szCode, TextLength(pCode->szCode, sizeof pCode->szCode));
  if (::SendMessage(hMain, WM_TIV_GET_DAY_LIMITS, reinterpret_cast<WPARAM>(hSelf), reinterpret_cast<LPARAM>(buffer)) == 0)
    return limits;
  double upper = 0.0, lower = 0.0;
  std::memcpy(&upper, buffer + 40, sizeof upper);
  std::memcpy(&lower, buffer + 48, sizeof lower);
  const double scale = std::pow(10.0, Decimals(pCode));
  if (IsLimit(upper)) limits.nUpper = std::llround(upper * scale);
  if (IsLimit(lower)) limits.nLower = std::llround(lower * scale);
  limits.bKnown = limits.nUpper > 0 || limits.nLower > 0 ? TRUE : FALSE;
  return limits;
}

}  // namespace ordercheck
