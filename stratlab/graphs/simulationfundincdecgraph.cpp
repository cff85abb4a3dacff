#include "stratlab/graphs/simulationfundincdecgraph.h"

#include <algorithm>
#include <cmath>

#include "stratlab/graphs/simulationgraphrecords.h"

void CSimulationFundIncDecGraph::BuildPoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  for (int i = 0; i < m_nPointCount; ++i) {
    const auto* item = static_cast<const GRAPH_TRADE_EXCURSION*>(m_pDataSource->GetAt(i));
    const double value = m_nDrawMode == 4 ? item->RunUp : item->RunDown;
    m_pValues[i].x = item->Number;
    m_pValues[i].y = value;
    m_pPositions[i].key = static_cast<LONGLONG>(item->Number);
    m_pPositions[i].x = BuiltPointX(i);
    m_dRange[1][0] = std::min(m_dRange[1][0], value);
    m_dRange[1][1] = std::max(m_dRange[1][1], value);
  }
  WidenEqualRange();
  // A tenth of the range's other end more room on either side.
  const double low = m_dRange[1][0], high = m_dRange[1][1];
  m_dRange[1][0] = low - std::fabs(high / 10);
  m_dRange[1][1] = high + std::fabs(low / 10);
}

void CSimulationFundIncDecGraph::DrawGraph(CDC* pDC) {
  const int saved = pDC->SaveDC();
  DrawTradeFrame(pDC, 2);
  if (m_nDrawMode == 0) DrawPointMarkers(pDC, kFall, 4);
  if (m_nDrawMode == 4) DrawPointMarkers(pDC, kRise, 2);
  pDC->RestoreDC(saved);
}

void CSimulationFundIncDecGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex)) return;
  const auto* item = static_cast<const GRAPH_TRADE_EXCURSION*>(m_pDataSource->GetAt(nIndex));
  PointText text(*this, bErase, m_rcPlot.left + 3, m_rcPlot.top + 3);
  text.Date(item->ExitStamp);
  text.Money(m_pValues[nIndex].y);
  NotePointShown(nIndex, bErase);
}
