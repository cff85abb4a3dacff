#pragma once
// The run-down and run-up graph of the graph page: the run-down (draw mode 0) or the run-up (4)
// of each closed trade (TRADE_RUN_RECORD) as markers over the trade numbers.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationFundIncDecGraph : public CSimulationSeriesGraph {
 public:
  CSimulationFundIncDecGraph();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
};
