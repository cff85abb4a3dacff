#include "stratlab/graphs/simulationprofitgraph.h"

#include "formulacore/backtest.h"

CSimulationProfitGraph::CSimulationProfitGraph() : CSimulationSeriesGraph(kStyleLine, 6, TRUE) {}

void CSimulationProfitGraph::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* bar = static_cast<const SIGNAL_RESULT*>(pItem);
  llKey = bar->Stamp;
  dValue = bar->Equity;
}
