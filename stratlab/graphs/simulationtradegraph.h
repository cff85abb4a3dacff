#pragma once
// The trade graph of the graph page: the result of each trade of its list (TRADE_POINT: all,
// winning or losing trades, the draw mode 0, 1 or 2) as bars over the trade numbers.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationTradeGraph : public CSimulationSeriesGraph {
 public:
  CSimulationTradeGraph();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
};
