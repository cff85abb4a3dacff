#pragma once
// The fields of the symbol master's instrument record that the order vocabulary reads, by
// the names the order entry code uses. The stock-market fields (order class, trading-unit
// class and text, underlying stock code) lie in a span the master file leaves blank: the
// futures and options tables never fill them, so stock-like answers appear only for a
// record a caller has filled itself.
#include <cstddef>

#include "basekit/convert.h"
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"

namespace dealpad {

static_assert(offsetof(CODE_TABLE, szReserved3) == 500);

inline char MarketKind(const CODE_TABLE* p) { return p ? p->cInstKind : 0; }
// The price decimals, one digit character; 0 for anything else.
inline int PriceDecimals(const CODE_TABLE* p) {
  return p && p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 0;
}
inline int MaxOrderQuantity(const CODE_TABLE* p) { return p ? p->nMaxLimitOrderVolume : 0; }
inline bool MarketOrderAllowed(const CODE_TABLE* p) { return p && p->nMaxMarketOrderVolume > 0; }
inline char OrderClass(const CODE_TABLE* p) { return p->szReserved3[12]; }          // +512
inline char TradingUnitClass(const CODE_TABLE* p) { return p->szReserved3[23]; }    // +523
inline const char* TradingUnitText(const CODE_TABLE* p) { return p->szReserved3 + 31; }  // +531, 15
inline const char* UnderlyingStock(const CODE_TABLE* p) { return p->szReserved3 + 2; }   // +502, 6
constexpr int kTradingUnitTextWidth = 15;
constexpr int kUnderlyingStockWidth = 6;

inline CString SymbolName(const CODE_TABLE* p) { return FieldText(p->szName, sizeof p->szName, FieldTrim::Spaces); }

}  // namespace dealpad
