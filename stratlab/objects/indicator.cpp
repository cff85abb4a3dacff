#include "stratlab/objects/indicator.h"

#include "stratlab/objects/stock.h"

CIndicator::CIndicator(CStock* pStock) : CFormulaChart(FORMULA_OBJECT_INDICATOR, _FORMULA_BASICINFO(), pStock) {}

CIndicator::CIndicator(const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CFormulaChart(FORMULA_OBJECT_INDICATOR, formula, pStock) {}

CIndicator::~CIndicator() = default;

int CIndicator::GetBarCount() const {
  if (m_nBarCount >= 0) return m_nBarCount;
  return m_pStock ? m_pStock->GetMainStockDataCount() : 0;
}

int CIndicator::ValueToY(double dValue, int) { return GetYPos(dValue); }
