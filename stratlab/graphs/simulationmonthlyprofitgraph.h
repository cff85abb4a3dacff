#pragma once
// The period profit graph of the graph page: the result of every month or day (MONTH_RESULT)
// as bars over the periods' dates.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationMonthlyProfitGraph : public CSimulationSeriesGraph {
 public:
  CSimulationMonthlyProfitGraph();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
};
