// Price steps of order prices.
#include <cmath>

#include "greeks/pricestep.h"
#include "symboltable/symboltable.h"

namespace greeks {

// dPrice plays no part: the record's one tick holds at every price. A null record gives 0.0, which
// makes GetHokaPrice return its price unmoved.
double GetHokaUnitPrice(const CODE_TABLE* pCode, double dPrice) { return pCode == nullptr ? 0.0 : pCode->dPriceTick; }

// One multiplication rather than one addition per tick: no accumulated rounding and no
// loop as long as the count.
double GetHokaPrice(const CODE_TABLE* pCode, double dPrice, int nTicks) {
  if (nTicks == 0) return dPrice;
  return dPrice + static_cast<double>(nTicks) * GetHokaUnitPrice(pCode, dPrice);
}

double roundup(double dValue, int nDecimals) {
  const double scale = std::pow(10.0, nDecimals);
  // Slightly more than a half is added, so that a decimal half held a little low in binary still
  // goes up: 1.000005 at 5 decimals gives 1.00001.
  return std::floor(dValue * scale + 0.500001) / scale;
}

double GetSignalPrice(const CODE_TABLE* pCode, double a, int nSide, double b, double c, double d, int nPriceKind) {
  // A zero b or c counts as absent, and d takes its place.
  const double alternative = nSide != 0 ? (b != 0.0 ? b : d) : (c != 0.0 ? c : d);
  // Kinds 1 to 5 follow the side, while 11 to 20 ignore it: 13 is three ticks up, 18 three down.
  const int direction = nSide != 0 ? 1 : -1;
  double price;
  if (nPriceKind == 0)
    price = d;
  else if (nPriceKind >= 1 && nPriceKind <= 5)
    price = GetHokaPrice(pCode, d, direction * nPriceKind);
  else if (nPriceKind == 7)
    price = -1.0;
  else if (nPriceKind == 8)
    price = alternative;
  else if (nPriceKind >= 11 && nPriceKind <= 15)
    price = GetHokaPrice(pCode, d, nPriceKind - 10);
  else if (nPriceKind >= 16 && nPriceKind <= 20)
    price = GetHokaPrice(pCode, d, -(nPriceKind - 15));
  else if (nPriceKind == 21)
    price = b;
  else if (nPriceKind == 22)
    price = c;
  else
    price = a;
  return roundup(price, 5);
}

}  // namespace greeks
