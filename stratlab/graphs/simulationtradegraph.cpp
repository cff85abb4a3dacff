#include "stratlab/graphs/simulationtradegraph.h"

#include "stratlab/reports/performancegraphrecords.h"

CSimulationTradeGraph::CSimulationTradeGraph() : CSimulationSeriesGraph(kStyleBars, 2, FALSE) {}

void CSimulationTradeGraph::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* point = static_cast<const TRADE_POINT*>(pItem);
  llKey = static_cast<LONGLONG>(point->Number);
  dValue = point->Value;
}
