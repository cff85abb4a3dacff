#pragma once
// The basic data of one simulated strategy as the report value conversion reads it: the
// instrument's decimals, its base price, the exchange rate, the price scale and the fraction
// format of its prices. Only these fields so far; the report file writer adds the rest.
#include "stratlab/shell/module.h"

struct SimBasicData {
  int PriceUnit = 2;          // decimals of the instrument's prices
  double BasePrice = 1.0;     // the contract's base price
  double ExchangeRate = 1.0;
  double PriceScale = 1.0;    // values shown in price units are divided by it
  int Bases = 1;              // fraction format: 1 and 0 for plain decimals
  int BasesLength = 0;
};
