#pragma once
// The ShowMe object (kind 155): a search formula that marks the bars it finds, drawn over
// the price chart; and the bar-pattern ShowMe, a ShowMe of a candle-pattern formula that
// knows the pattern found at each bar. Stand-ins that draw only their caption entry.
#include <map>

#include "stratlab/objects/formulachart.h"

class STRATLAB_API CShowMe : public CFormulaChart {
 public:
  explicit CShowMe(const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr)
      : CFormulaChart(FORMULA_OBJECT_SHOWME, formula, pStock) {}
};

class STRATLAB_API CBPShowMe : public CShowMe {
 public:
  explicit CBPShowMe(const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr) : CShowMe(formula, pStock) {}
  // The index of the pattern found at the bar of the date-time stamp; -1 when none.
  int GetPatternIndex(LONGLONG llStamp) const;
  void SetPatternAt(LONGLONG llStamp, int nIndex) { m_Patterns[llStamp] = nIndex; }

 private:
  std::map<LONGLONG, int> m_Patterns;
};
