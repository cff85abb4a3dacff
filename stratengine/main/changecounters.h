#pragma once
// The engine window's price-change bar counters, one per series (a private part of the
// real-time link; the window's destructor frees the table).
#include <map>

class CStockBase;

struct ChangeCounterTable {
  std::map<const CStockBase*, int> counters;
};
