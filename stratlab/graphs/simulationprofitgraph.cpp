#include "stratlab/graphs/simulationprofitgraph.h"

#include "formulacore/backtest.h"

CSimulationProfitGraph::CSimulationProfitGraph() : CSimulationSeriesGraph(kStyleLine, 6, TRUE) {}

void CSimulationProfitGraph::ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const {
  const auto* bar = static_cast<const SIGNAL_RESULT*>(pItem);
  // A bar that was not available keeps the place of the one before it.
  llKey = bar->Stamp >= 0 ? bar->Stamp : (nIndex > 0 ? m_pPositions[nIndex - 1].key : 0);
  dValue = bar->Equity;
}
