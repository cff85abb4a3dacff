#pragma once
// The run-down and run-up graph of the performance report: the largest unrealised loss (draw
// mode 0) or profit (4) of each closed trade (GRAPH_TRADE_EXCURSION items) as markers over the
// trade numbers.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationFundIncDecGraph : public CSimulationGraph {
 public:
  // 0 run-down, 4 run-up; the page sets it before the set-up.
  int m_nDrawMode = 0;

  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  // The exit date and the run-down or run-up of a point.
  void ShowPointInfo(int nIndex, BOOL bErase) override;
};
