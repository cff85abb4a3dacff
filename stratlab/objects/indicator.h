#pragma once
// The indicator drawn in a pane (object kind 151), as far as the panes read it until the
// chart formula objects replace it: its plots with their settings and one value a bar of
// its price series, and the decimals of its formula.
#include <vector>

#include "stratlab/objects/formulachart.h"

enum : int { CHART_OBJECT_INDICATOR = FORMULA_OBJECT_INDICATOR };

struct INDICATOR_PLOT {
  COLORREF color = 0;
  int lineWidth = 1;
  int shown = 1;        // drawn at all
  int shownOnAxis = 1;  // its last value tagged on the value axis
  std::vector<double> values;  // one a bar of the price series
};

class STRATLAB_API CIndicator : public CFormulaChart {
 public:
  explicit CIndicator(CStock* pStock = nullptr);
  CIndicator(const _FORMULA_BASICINFO& formula, CStock* pStock);
  ~CIndicator() override;

  std::vector<INDICATOR_PLOT>& GetPlots() { return m_Plots; }
  int GetDecimals() const { return m_nDecimals; }
  void SetDecimals(int nDecimals) { m_nDecimals = nDecimals; }
  // The bars of the price series; the plots' arrays hold one value each.
  int GetBarCount() const;
  void SetBarCount(int nCount) { m_nBarCount = nCount; }
  // The row of a value on the indicator's scale.
  int ValueToY(double dValue, int nLineWidth);

 private:
  std::vector<INDICATOR_PLOT> m_Plots;
  int m_nDecimals = 2;
  int m_nBarCount = -1;  // -1: the price series' count
};
