#include "stratlab/graphs/simulationaccumtradegraph.h"

#include "stratlab/reports/performancegraphrecords.h"

CSimulationAccumTradeGraph::CSimulationAccumTradeGraph() : CSimulationSeriesGraph(kStyleLine, 6, FALSE) {}

void CSimulationAccumTradeGraph::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* point = static_cast<const TRADE_POINT*>(pItem);
  llKey = static_cast<LONGLONG>(point->Number);
  dValue = point->Value;
}
