#include "stratlab/graphs/simulationaccumtradegraph.h"

#include "stratlab/graphs/simulationgraphrecords.h"

void CSimulationAccumTradeGraph::BuildPoints() { BuildTradePoints(); }

void CSimulationAccumTradeGraph::DrawGraph(CDC* pDC) {
  const int saved = pDC->SaveDC();
  DrawTradeFrame(pDC, 2);
  DrawValueLineSeries(pDC, m_pValues, m_dRange[1][0], m_dRange[1][1], m_rcRightAxis, kRise);
  pDC->RestoreDC(saved);
}

void CSimulationAccumTradeGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex)) return;
  const auto* item = static_cast<const GRAPH_ACCUM_TRADE*>(m_pDataSource->GetAt(nIndex));
  PointText text(*this, bErase, m_rcPlot.left + 3, m_rcPlot.top + 3);
  text.Date(item->ExitStamp);
  CString number;
  number.Format("%d", static_cast<int>(item->Number));
  text.Plain(number);
  text.Money(m_pValues[nIndex].y);
  NotePointShown(nIndex, bErase);
}
