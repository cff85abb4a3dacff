#pragma once
// The PaintBar object (kind 156): an emphasis formula that colours the bars it finds, drawn
// over the price chart. A stand-in that draws only its caption entry.
#include "stratlab/objects/formulachart.h"

class STRATLAB_API CPaintBar : public CFormulaChart {
 public:
  explicit CPaintBar(const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr)
      : CFormulaChart(FORMULA_OBJECT_PAINTBAR, formula, pStock) {}
};
