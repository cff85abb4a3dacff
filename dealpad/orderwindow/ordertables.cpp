// The tables of the order window: order kinds of the modes, the price kinds of the order
// settings, and the quote answer it starts from.
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "dealpad/orderwindow.h"

namespace dealpad {

namespace {
constexpr int kSnapshotLength = 257 + 26 * 9 + 16;  // through the fifth bid

double Scaled(const char* pField, int nDecimals) {
  const double x = ConvertStringToDouble(CString(pField, 16));
  return std::round(x * std::pow(10.0, nDecimals));
}
}  // namespace

int OrderKindOfMode(int nMode, char cMarket) {
  if (nMode < 0 || nMode > 5) return ORDERKIND_NONE;
  if (cMarket && std::strchr("1289L", cMarket)) {
    static const int kinds[6] = {0, 1, ORDERKIND_NONE, ORDERKIND_NONE, 2, 3};
    return kinds[nMode];
  }
  if (cMarket && std::strchr("46ES", cMarket)) {
    static const int kinds[6] = {ORDERKIND_BUY_OPEN,  ORDERKIND_SELL_OPEN, ORDERKIND_SELL_CLOSE,
                                 ORDERKIND_BUY_CLOSE, ORDERKIND_MODIFY,    ORDERKIND_CANCEL};
    return kinds[nMode];
  }
  return ORDERKIND_NONE;
}

int WorkingOrderKind(int nOrderKind) {
  switch (nOrderKind) {
    case 0: case 4: return 0;
    case 1: case 6: return 1;
    case 5: return 2;
    case 7: return 3;
    case 2: case 8: return 4;
    case 3: case 9: return 5;
    default: return nOrderKind;
  }
}

bool PriceOfKind(const MiniMarket& m, int nKind, double& dPrice) {
  if (nKind == 1) dPrice = m.dUpper;
  else if (nKind >= 2 && nKind <= 6) dPrice = m.dAsk[6 - nKind];
  else if (nKind == 7) dPrice = m.dCurrent;
  else if (nKind >= 8 && nKind <= 12) dPrice = m.dBid[nKind - 8];
  else if (nKind == 13) dPrice = m.dLower;
  else return false;
  return true;
}

bool ReadSnapshot(const char* pBody, int nLength, int nDecimals, MiniMarket& out) {
  if (pBody == nullptr || nLength < kSnapshotLength) return false;
  out.dUpper = Scaled(pBody + 173, nDecimals);
  out.dLower = Scaled(pBody + 189, nDecimals);
  out.dCurrent = Scaled(pBody + 40, nDecimals);
  for (int i = 0; i < 5; ++i) {
    out.dAsk[i] = Scaled(pBody + 257 + 52 * i, nDecimals);
    out.dBid[i] = Scaled(pBody + 283 + 52 * i, nDecimals);
  }
  return true;
}

}  // namespace dealpad
