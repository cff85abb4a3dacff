// The account-password check and the price band and quantity limit of erroneous orders.
#include <cmath>
#include <cstring>

#include "checks/tickdecimals.h"
#include "dealpad/pricesteps.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ordercheck.h"

namespace ordercheck {

namespace {

long long Scaled(double price, int decimals) { return std::llround(price * std::pow(10.0, decimals)); }

size_t FieldLength(const char* p, int width) {
  if (p == nullptr || width <= 0) return 0;
  const void* nul = std::memchr(p, 0, static_cast<size_t>(width));
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : static_cast<size_t>(width);
}

}  // namespace

int IsEnableOrderPrice(CODE_TABLE* pCode, double dCurrent, double dOrder, int nOrderKind, int nSteps) {
  if (nSteps < 0) return 0;
  const int d = Decimals(pCode);
  switch (nOrderKind) {
    case 0:
    case 4:
    case 7:
      return Scaled(dOrder, d) > Scaled(GetHokaPrice(pCode, dCurrent, nSteps), d) ? 0 : 1;
    case 1:
    case 5:
    case 6:
      return Scaled(dOrder, d) < Scaled(GetHokaPrice(pCode, dCurrent, -nSteps), d) ? 0 : 1;
    default:
      return 1;
  }
}

int IsEnableOrderQty(char cMarketKind, int nQty, const QTY_LIMIT& limit) {
  if (nQty == 0) return 1;
  switch (cMarketKind) {
    case '4':
      return limit.bOn && nQty > limit.nMax ? 0 : 1;
    case '1':
    case '2':
    case '3':
    case '6':
    case '8':
    case '9':
    case 'L':
    case 'S':
      return 1;
    default:
      return nQty > 0 ? 0 : 1;
  }
}

BOOL PasswordMatches(const char* pStored, int nStoredWidth, const char* pGiven, int nGivenWidth) {
  const size_t a = FieldLength(pStored, nStoredWidth), b = FieldLength(pGiven, nGivenWidth);
  if (a == 0 || b == 0) return FALSE;
  // Every byte of the longer width is visited whatever the texts hold.
  const size_t width = static_cast<size_t>(nStoredWidth > nGivenWidth ? nStoredWidth : nGivenWidth);
  unsigned diff = a == b ? 0u : 1u;
  for (size_t i = 0; i < width; ++i) {
    const unsigned char x = i < a ? static_cast<unsigned char>(pStored[i]) : 0;
    const unsigned char y = i < b ? static_cast<unsigned char>(pGiven[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0 ? TRUE : FALSE;
}

CString MisOrderRefusalText(int nRepeatCount, const CString& strBase) {
  if (nRepeatCount < 2) return strBase;
  CString text;
  text.Format("%d회반복 주문이 ", nRepeatCount);
  return text + strBase;
}

}  // namespace ordercheck
