#include "stratlab/graphs/simulationfundincdecgraph.h"

#include "stratlab/reports/performancegraphrecords.h"

CSimulationFundIncDecGraph::CSimulationFundIncDecGraph() : CSimulationSeriesGraph(kStyleMarkers, 8, FALSE) {}

void CSimulationFundIncDecGraph::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* trade = static_cast<const TRADE_RUN_RECORD*>(pItem);
  llKey = static_cast<LONGLONG>(trade->Number);
  dValue = m_nDrawMode >= 4 ? trade->RunUp : trade->RunDown;
}
