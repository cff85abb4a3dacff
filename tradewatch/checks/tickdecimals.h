#pragma once
// The price decimals the order checks read from a symbol.
#include "symboltable/symboltable.h"

namespace ordercheck {

// The symbol's tick-decimals digit as a number; 0 without a symbol or a digit.
inline int Decimals(const CODE_TABLE* pCode) {
  return pCode != nullptr && pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9' ? pCode->cTickDecimals - '0'
                                                                                         : 0;
}

}  // namespace ordercheck
