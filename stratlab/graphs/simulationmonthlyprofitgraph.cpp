#include "stratlab/graphs/simulationmonthlyprofitgraph.h"

#include "stratlab/reports/performancegraphrecords.h"

CSimulationMonthlyProfitGraph::CSimulationMonthlyProfitGraph() : CSimulationSeriesGraph(kStyleBars, 2, TRUE) {}

void CSimulationMonthlyProfitGraph::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* period = static_cast<const MONTH_RESULT*>(pItem);
  llKey = period->Stamp;
  dValue = period->Result;
}
