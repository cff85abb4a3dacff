/*
 * Shows one marker per trade with an average line, leaving the points and drawing to its base
 * class and passing on its own draw mode.
 */
#include "stratlab/graphs/simulationtradegraph.h"

#include "stratlab/graphs/simulationgraphrecords.h"

void CSimulationTradeGraph::BuildPoints() { BuildTradePoints(); }

void CSimulationTradeGraph::DrawGraph(CDC* pDC) {
  const int saved = pDC->SaveDC();
  DrawTradeFrame(pDC, 2);
  DrawAverageAndMarkers(pDC, m_nDrawMode);
  pDC->RestoreDC(saved);
}

void CSimulationTradeGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex)) return;
  // The cast relies on the list holding only GRAPH_ACCUM_TRADE items.
  const auto* item = static_cast<const GRAPH_ACCUM_TRADE*>(m_pDataSource->GetAt(nIndex));
  PointText text(*this, bErase, m_rcPlot.left + 3, m_rcPlot.top + 3);
  text.Date(item->ExitStamp);
  text.Money(m_pValues[nIndex].y);
  NotePointShown(nIndex, bErase);
}
