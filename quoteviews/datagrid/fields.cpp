// Field helpers of the quote grids.
#include "fields.h"

#include "basekit/rtreceiver.h"

namespace quoteviews {

long long FieldDigits(const char* p, size_t n) {
  long long v = 0;
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

CString StrikeText(const CODE_TABLE* p) {
  const int decimals = p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 0;
  CString s;
  s.Format("%.*f", decimals, p->dStrikePrice);
  return s;
}

bool IsUsableQuote(const void* pItem) {
  const auto* p = static_cast<const RT_PUSH*>(pItem);
  return basekit::PushRecord<const RT_TICK>(p) != nullptr && p->nReserved == 0 &&
         (p->nKind == TIV_PUSH_TICK || p->nKind == TIV_PUSH_FIRST_TICK);
}

}  // namespace quoteviews
