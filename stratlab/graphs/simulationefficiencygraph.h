#pragma once
// The efficiency graph of the performance report: the total (draw mode 0), entry (1) or exit
// (2) efficiency of each closed trade (GRAPH_TRADE_EFFICIENCY items), in percent, as markers
// over the trade numbers with a line at their average.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationEfficiencyGraph : public CSimulationGraph {
 public:
  // 0 total, 1 entry, 2 exit efficiency; the page sets it before the set-up.
  int m_nDrawMode = 0;

  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  // The entry date (entry efficiency) or the exit date, and the efficiency of a point.
  void ShowPointInfo(int nIndex, BOOL bErase) override;
};
