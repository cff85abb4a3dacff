#pragma once
// The efficiency graph of the graph page: the total (draw mode 0), entry (1) or exit (2)
// efficiency of each closed trade (TRADE_EFFICIENCY), in percent, as markers over the trade
// numbers.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationEfficiencyGraph : public CSimulationSeriesGraph {
 public:
  CSimulationEfficiencyGraph();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
};
