#include "stratlab/graphs/simulationefficiencygraph.h"

#include "stratlab/reports/performancegraphrecords.h"

CSimulationEfficiencyGraph::CSimulationEfficiencyGraph() : CSimulationSeriesGraph(kStyleMarkers, 7, FALSE) {}

void CSimulationEfficiencyGraph::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* trade = static_cast<const TRADE_EFFICIENCY*>(pItem);
  switch (m_nDrawMode) {
    case 1:
      llKey = static_cast<LONGLONG>(trade->EntryNumber);
      dValue = trade->EntryEfficiency;
      break;
    case 2:
      llKey = static_cast<LONGLONG>(trade->ExitNumber);
      dValue = trade->ExitEfficiency;
      break;
    default:
      llKey = static_cast<LONGLONG>(trade->TotalNumber);
      dValue = trade->TotalEfficiency;
      break;
  }
}
