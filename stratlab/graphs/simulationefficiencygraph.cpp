#include "stratlab/graphs/simulationefficiencygraph.h"

#include <algorithm>

#include "stratlab/graphs/simulationgraphrecords.h"

void CSimulationEfficiencyGraph::BuildPoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  double sum = 0;
  for (int i = 0; i < m_nPointCount; ++i) {
    const auto* item = static_cast<const GRAPH_TRADE_EFFICIENCY*>(m_pDataSource->GetAt(i));
    double number = item->TotalNumber, value = item->TotalEfficiency;
    if (m_nDrawMode == 1) number = item->EntryNumber, value = item->EntryEfficiency;
    if (m_nDrawMode == 2) number = item->ExitNumber, value = item->ExitEfficiency;
    m_pValues[i].x = i;
    m_pValues[i].y = value;
    m_pPositions[i].key = static_cast<LONGLONG>(number);
    m_pPositions[i].x = BuiltPointX(i);
    m_dRange[1][0] = std::min(m_dRange[1][0], value);
    m_dRange[1][1] = std::max(m_dRange[1][1], value);
    sum += value;
  }
  m_dSummary[0] = m_nPointCount > 0 ? sum / m_nPointCount : 0;
  WidenEqualRange();
}

void CSimulationEfficiencyGraph::DrawGraph(CDC* pDC) {
  const int saved = pDC->SaveDC();
  DrawTradeFrame(pDC, 7);
  DrawAverageAndMarkers(pDC, m_nDrawMode);
  pDC->RestoreDC(saved);
}

void CSimulationEfficiencyGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex)) return;
  const auto* item = static_cast<const GRAPH_TRADE_EFFICIENCY*>(m_pDataSource->GetAt(nIndex));
  PointText text(*this, bErase, m_rcPlot.left + 3, m_rcPlot.top + 3);
  text.Date(m_nDrawMode == 1 ? item->EntryStamp : item->ExitStamp);
  text.Money(m_pValues[nIndex].y);
  NotePointShown(nIndex, bErase);
}
