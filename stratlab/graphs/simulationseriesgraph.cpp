/*
 * Turns the page's list into points and paints them as a line, bars or markers over a shared value
 * scale. A redraw for reason 0 lays out the graph, counts the points and has BuildPoints read the
 * items through ReadPoint and ReadSecond. DrawGraph then paints from the stored arrays and never
 * goes back to the list. Values, second values and positions are parallel arrays indexed by point,
 * so they must be rebuilt together.
 */
#include "stratlab/graphs/simulationseriesgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr COLORREF kLineColour = RGB(0, 0, 160);
constexpr COLORREF kRise = RGB(223, 2, 2);
constexpr COLORREF kFall = RGB(0, 0, 206);
constexpr COLORREF kSecondColour = RGB(255, 0, 255);

}  // namespace

CSimulationSeriesGraph::CSimulationSeriesGraph(int nStyle, int nCaption, BOOL bDateAxis)
    : m_nStyle(nStyle), m_nCaption(nCaption) {
  m_bDateAxis = bDateAxis ? 1 : 0;
}

CSimulationSeriesGraph::~CSimulationSeriesGraph() { delete[] m_pSecond; }

// Gives 0 for an index out of range or before the points are built, so a 0 does not prove that the
// point exists.
double CSimulationSeriesGraph::GetPointValue(int nIndex) const {
  return m_pValues && nIndex >= 0 && nIndex < m_nPointCount ? m_pValues[nIndex].y : 0;
}

// Needs m_nPointCount already set, because all the arrays are sized from it. It can run again on
// the same object, hence the deletes before the new arrays.
void CSimulationSeriesGraph::BuildPoints() {
  AllocPositions();
  delete[] m_pValues;
  delete[] m_pSecond;
  m_pValues = m_nPointCount > 0 ? new PointValue[m_nPointCount]() : nullptr;
  m_pSecond = nullptr;
  double low = DBL_MAX, high = -DBL_MAX;
  auto take = [&](double v) {
    // A NaN or infinite value keeps its point but must not stretch the value range.
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  };
  for (int i = 0; i < m_nPointCount; ++i) {
    const void* item = m_pDataSource->GetAt(i);
    LONGLONG key = i + 1;
    double value = 0, second = 0;
    if (item) ReadPoint(item, i, key, value);
    m_pPositions[i].key = key;
    m_pValues[i].x = m_bDateAxis ? i + 1 : static_cast<double>(key);
    m_pValues[i].y = value;
    take(m_pValues[i].y);
    if (item && ReadSecond(item, second)) {
      // Allocated at the first second value found, so a null m_pSecond means that no item had one.
      // The array starts zeroed.
      if (!m_pSecond) m_pSecond = new double[m_nPointCount]();
      m_pSecond[i] = second;
      take(m_pSecond[i]);
    }
  }
  // A date axis needs a date at every point: an item without one takes its neighbour's.
  if (m_bDateAxis && m_nPointCount > 0) {
    // The first pass carries dates forward, the second fills what is left at the start: keys 0, 5,
    // 0, 7 become 0, 5, 5, 7 and then 5, 5, 5, 7.
    LONGLONG known = 0;
    for (int i = 0; i < m_nPointCount; ++i)
      if (m_pPositions[i].key > 0)
        known = m_pPositions[i].key;
      else
        m_pPositions[i].key = known;
    for (int i = m_nPointCount - 1; i >= 0; --i)
      if (m_pPositions[i].key > 0)
        known = m_pPositions[i].key;
      else
        m_pPositions[i].key = known;
  }
  // Low still exceeds high when no finite value was seen; the range then stays as it was.
  if (m_nPointCount <= 0 || low > high) return;
  if (m_nStyle == kStyleBars || m_pSecond) low = std::min(low, 0.0), high = std::max(high, 0.0);
  // Values from 0 to 200 get a pad of 10, giving -10 to 210. Equal values would leave a range of
  // no height, so a line flat at 50 gets 45 to 55 and one flat at 0 gets -1 to 1.
  const double pad = high > low ? (high - low) * 0.05 : std::max(1.0, std::fabs(high) * 0.1);
  SetValueRange(low - pad, high + pad);
}

void CSimulationSeriesGraph::InitGraph() {
  if (!GetSafeHwnd()) return;
  Redraw(0);
}

void CSimulationSeriesGraph::Redraw(int nReason) {
  if (!GetSafeHwnd()) return;
  CDC dc;
  PrepareMemDC(dc);
  // Only reason 0 reads the list again; other reasons reuse the stored points, and reason 3 also
  // skips the fit and the scroll bar.
  if (nReason == 0) {
    Layout(&dc);
    m_nPointCount = 0;
    SetPointCount();
    BuildPoints();
  }
  if (nReason != 3) {
    FitToView();
    UpdateScrollBar();
  }
  DrawGraph(&dc);
  ReleaseMemDC(dc);
  Invalidate();
}

void CSimulationSeriesGraph::DrawGraph(CDC* pDC) {
  // The null brush makes Rectangle draw only the frame, which appears even when there are no
  // points.
  HGDIOBJ brush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(m_rcPlot);
  pDC->SelectObject(static_cast<HBRUSH>(brush));
  if (m_nPointCount <= 0 || !m_pValues || !m_pPositions) return;
  const CRect& r = m_rcRightAxis;
  const double low = m_dRange[1][0], high = m_dRange[1][1];
  DrawValueAxis(pDC, low, high, r.left, r.top, r.right, r.bottom);
  DrawCaptionLeft(pDC, m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom,
                  ExtractField(m_strCaptions, m_nCaption, '|'));
  if (m_bDateAxis) {
    DrawXAxis(pDC);
    DrawXAxisCaption(pDC, m_rcXAxis.left, m_rcXAxis.top, m_rcXAxis.right, m_rcXAxis.bottom,
                     ExtractField(m_strCaptions, 0, '|'));
  } else {
    DrawIndexAxis(pDC);
    DrawXAxisCaption(pDC, m_rcXAxis.left, m_rcXAxis.top, m_rcXAxis.right, m_rcXAxis.bottom,
                     ExtractField(m_strCaptions, 1, '|'));
  }
  // The series stay inside the plot frame.
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(m_rcPlot.left + 1, m_rcPlot.top + 1, m_rcPlot.right - 1, m_rcPlot.bottom - 1);
  if (low < 0 && high > 0) DrawValueLine(pDC, 0, low, high, r.left, r.top, r.right, r.bottom, 1, RGB(128, 128, 128));
  const int last = std::min(m_nLast, m_nPointCount - 1);
  const int zero = ValueToY(0, low, high, r.left, r.top, r.right, r.bottom);
  if (m_nStyle == kStyleLine) {
    CPen pen(PS_SOLID, 1, kLineColour);
    CPen* old = pDC->SelectObject(&pen);
    for (int i = m_nFirst; i <= last; ++i) {
      const int y = ValueToY(m_pValues[i].y, low, high, r.left, r.top, r.right, r.bottom);
      if (i == m_nFirst)
        pDC->MoveTo(m_pPositions[i].x, y);
      else
        pDC->LineTo(m_pPositions[i].x, y);
    }
    // The pen is local to this block and must leave the DC before it is destroyed.
    pDC->SelectObject(old);
  } else if (m_nStyle == kStyleBars) {
    // A width of 5 gives a half of 2 and a bar 5 pixels wide; a width under 2 still leaves one
    // pixel.
    const int half = std::max(0, static_cast<int>(m_dBarWidth / 2));
    for (int i = m_nFirst; i <= last; ++i) {
      const int y = ValueToY(m_pValues[i].y, low, high, r.left, r.top, r.right, r.bottom);
      const int x = m_pPositions[i].x;
      // The extra pixel at the bottom keeps a bar of value 0 visible, in the fall colour.
      pDC->FillSolidRect(CRect(x - half, std::min(y, zero), x + half + 1, std::max(y, zero) + 1),
                         m_pValues[i].y > 0 ? kRise : kFall);
    }
  } else {
    for (int i = m_nFirst; i <= last; ++i) {
      const int y = ValueToY(m_pValues[i].y, low, high, r.left, r.top, r.right, r.bottom);
      DrawMarker(pDC, m_pPositions[i].x, y, 3, m_pValues[i].y > 0 ? kRise : kFall, 1, 0x20000);
    }
  }
  if (m_pSecond)
    for (int i = m_nFirst; i <= last; ++i) {
      const int y = ValueToY(m_pSecond[i], low, high, r.left, r.top, r.right, r.bottom);
      DrawMarker(pDC, m_pPositions[i].x, y, 3, kSecondColour, 2, 0x20000);
    }
  pDC->RestoreDC(saved);
}

void CSimulationSeriesGraph::Print() {
  ++m_nPrints;
  CTiv2DGraph::Print();
}
