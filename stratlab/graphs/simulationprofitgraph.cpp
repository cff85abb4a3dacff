#include "stratlab/graphs/simulationprofitgraph.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The leading fields of an item of the result series, read by bytes.
struct ProfitItem {
  int64_t Stamp;  // -1 or 0 when the point has none
  double Profit;
};

}  // namespace

void CSimulationProfitGraph::BuildPoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  for (int i = 0; i < m_nPointCount; ++i) {
    ProfitItem item;
    std::memcpy(&item, m_pDataSource->GetAt(i), sizeof item);
    m_pPositions[i].key = item.Stamp;
    m_pValues[i] = {static_cast<double>(i), item.Profit};
    m_dRange[1][0] = std::min(m_dRange[1][0], item.Profit);
    m_dRange[1][1] = std::max(m_dRange[1][1], item.Profit);
  }
  // A point without a date-time takes its neighbour's, so that the date axis stays in order.
  LONGLONG known = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < m_nPointCount; ++k) {
      const int i = pass == 0 ? k : m_nPointCount - 1 - k;
      if (m_pPositions[i].key > 0)
        known = m_pPositions[i].key;
      else
        m_pPositions[i].key = known;
    }
  // The pixel columns from the first point, with the boundary statistics of the date axis.
  m_nFirst = 0;
  CTiv2DGraph::RecalcPositions();
  WidenEqualRange();
}

void CSimulationProfitGraph::DrawGraph(CDC* pDC) {
  if (!m_pValues) return;
  const int saved = pDC->SaveDC();
  const CRect& r = m_rcRightAxis;
  DrawValueAxis(pDC, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
  DrawCaptionLeft(pDC, r.left, r.top, r.right, r.bottom, ExtractField(m_strCaptions, 2, '|'));
  DrawXAxis(pDC);
  DrawXAxisCaption(pDC, m_rcXAxis.left, m_rcXAxis.top, m_rcXAxis.right, m_rcXAxis.bottom,
                   ExtractField(m_strCaptions, 0, '|'));
  pDC->IntersectClipRect(m_rcPlot.left + 2, m_rcPlot.top + 1, m_rcPlot.right, m_rcPlot.bottom);
  DrawValueLineSeries(pDC, m_pValues, m_dRange[1][0], m_dRange[1][1], r, kRise);
  pDC->RestoreDC(saved);
}
