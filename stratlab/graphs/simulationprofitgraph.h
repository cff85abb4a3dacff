#pragma once
// The profit graph of the graph page: the cumulative result of the back-test at every bar of
// its result series, as a line over the bars' dates.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationProfitGraph : public CSimulationSeriesGraph {
 public:
  CSimulationProfitGraph();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
};
