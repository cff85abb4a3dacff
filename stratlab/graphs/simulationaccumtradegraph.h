#pragma once
// The accumulated-trades graph of the performance report: the accumulated profit after each
// closed trade (GRAPH_ACCUM_TRADE items) as a red line over the trade numbers.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationAccumTradeGraph : public CSimulationGraph {
 public:
  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  // The exit date, the trade number and the accumulated profit of a point.
  void ShowPointInfo(int nIndex, BOOL bErase) override;
};
