#pragma once
// The accumulated-trades graph of the graph page: the running sum of the results after each
// closed trade (TRADE_POINT), as a line over the trade numbers.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationAccumTradeGraph : public CSimulationSeriesGraph {
 public:
  CSimulationAccumTradeGraph();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
};
