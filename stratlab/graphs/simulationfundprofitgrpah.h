#pragma once
// The result-against-excursion graph of the graph page: the result of each closed trade
// (TRADE_RUN_RECORD) as a bar, with its run-down (draw mode 1) or its run-up (5) as a marker.
#include "stratlab/graphs/simulationseriesgraph.h"

class STRATLAB_API CSimulationFundProfitGrpah : public CSimulationSeriesGraph {
 public:
  CSimulationFundProfitGrpah();

 protected:
  void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const override;
  BOOL ReadSecond(const void* pItem, double& dValue) const override;
};
