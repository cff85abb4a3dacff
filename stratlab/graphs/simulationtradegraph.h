#pragma once
// The trade graph of the performance report: the profit or loss of each trade of its list
// (GRAPH_ACCUM_TRADE items of all, winning or losing trades) as markers over the trade
// numbers, with a line at the average.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationTradeGraph : public CSimulationGraph {
 public:
  // 0 all trades, 1 winning trades, 2 losing trades; the page sets it before the set-up.
  int m_nDrawMode = 0;

  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  // The trade's date-time and its profit or loss.
  void ShowPointInfo(int nIndex, BOOL bErase) override;
};
