#include "stratlab/graphs/simulationgraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "stratlab/graphs/graphsteps.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/series/bartimetext.h"

namespace {

using graphsteps::Trunc;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The average line's and the markers' colours and the marker shape of a trade list kind.
struct KindStyle {
  COLORREF line, marker;
  int shape;
};
constexpr KindStyle kKindStyles[3] = {
    {RGB(0, 0, 128), RGB(0, 255, 0), 1},     // all trades: navy line, green circles
    {RGB(0, 255, 0), RGB(223, 2, 2), 2},     // winning trades: green line, red up-triangles
    {RGB(255, 0, 255), RGB(0, 0, 206), 4},   // losing trades: magenta line, blue down-triangles
};

}  // namespace

// ---- Building and redrawing ----------------------------------------------------------------

void CSimulationGraph::InitGraph() {
  if (!m_pDataSource || !GetSafeHwnd()) return;
  BuildAndDraw([this] { return m_pValues && m_pPositions && m_pDataSource && m_nPointCount > 0; });
}

void CSimulationGraph::Redraw(int nReason) {
  if (!GetSafeHwnd()) return;
  CDC dc;
  PrepareMemDC(dc);
  if (m_nPointCount > 0 && m_pValues) {
    if (nReason == 0) {
      Layout(&dc);
      FitToView();
      UpdateScrollBar();
    } else if (nReason == 2) {
      FitToView();
      UpdateScrollBar();
    }
    dc.Rectangle(m_rcPlot);
    DrawGraph(&dc);
    ReleaseMemDC(dc);
    Invalidate(FALSE);
    return;
  }
  ReleaseMemDC(dc);
}

void CSimulationGraph::RenewPointValues(PointValue*& pArray) const {
  delete[] pArray;
  pArray = nullptr;
  if (m_nPointCount <= 0) return;
  if (static_cast<unsigned long long>(m_nPointCount) * sizeof(PointValue) > 0xFFFFFFFFull) AfxThrowMemoryException();
  try {
    pArray = new PointValue[m_nPointCount]();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

int CSimulationGraph::FirstPointX() const { return m_rcPlot.left + std::max(1, Trunc(m_dSpacing * 0.5)); }

int CSimulationGraph::BuiltPointX(int nIndex) const { return FirstPointX() + Trunc(nIndex * m_dSpacing); }

void CSimulationGraph::RecalcPositions() {
  if (!m_pPositions || m_nPointCount <= 0) return;
  const int x0 = FirstPointX();
  for (int i = 0; i < m_nPointCount; ++i)
    m_pPositions[i].x = i >= m_nFirst ? x0 + Trunc((i - m_nFirst) * m_dSpacing) : x0 - Trunc((m_nFirst - i) * m_dSpacing);
}

void CSimulationGraph::FitToView() {
  if (!m_pPositions || m_nPointCount <= 0) return;
  const int firstX = m_pPositions[0].x, lastX = m_pPositions[m_nPointCount - 1].x;
  const bool scrolled = firstX < m_rcPlot.left;
  if (!scrolled || lastX > m_rcPlot.right) {
    const int u = FirstPointX();
    for (int i = m_nFirst; i < m_nPointCount; ++i) m_pPositions[i].x = u + Trunc((i - m_nFirst) * m_dSpacing);
    for (int d = 1; d <= m_nFirst; ++d) m_pPositions[m_nFirst - d].x = u - Trunc(d * m_dSpacing);
  } else {
    const int step = std::max(1, Trunc(m_dSpacing));
    m_nFirst = std::max(0, m_nFirst - (m_rcPlot.right - Trunc(m_dSpacing / 2) - lastX) / step);
    RecalcPositions();
  }
}

// ---- Trade points ----------------------------------------------------------------------------

void CSimulationGraph::BuildTradePoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  double sum = 0;
  for (int i = 0; i < m_nPointCount; ++i) {
    const auto* item = static_cast<const GRAPH_ACCUM_TRADE*>(m_pDataSource->GetAt(i));
    m_pValues[i].x = i;
    m_pValues[i].y = item->Value;
    m_pPositions[i].key = static_cast<LONGLONG>(item->Number);
    m_pPositions[i].x = BuiltPointX(i);
    m_dRange[1][0] = std::min(m_dRange[1][0], item->Value);
    m_dRange[1][1] = std::max(m_dRange[1][1], item->Value);
    sum += item->Value;
  }
  m_dSummary[0] = m_nPointCount > 0 ? sum / m_nPointCount : 0;
  WidenEqualRange();
}

void CSimulationGraph::WidenEqualRange() {
  if (m_dRange[1][0] == m_dRange[1][1]) {
    m_dRange[1][0] -= 1;
    m_dRange[1][1] += 1;
  }
}

// ---- Drawing -------------------------------------------------------------------------------

void CSimulationGraph::DrawTradeFrame(CDC* pDC, int nCaption) { DrawValueFrame(pDC, nCaption, true, 1); }

void CSimulationGraph::DrawValueFrame(CDC* pDC, int nCaption, bool bIndexAxis, int nXCaption) {
  const CRect& r = m_rcRightAxis;
  DrawValueAxis(pDC, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
  DrawCaptionLeft(pDC, r.left, r.top, r.right, r.bottom, ExtractField(m_strCaptions, nCaption, '|'));
  if (bIndexAxis) DrawIndexAxis(pDC);
  else DrawXAxis(pDC);
  DrawXAxisCaption(pDC, m_rcXAxis.left, m_rcXAxis.top, m_rcXAxis.right, m_rcXAxis.bottom,
                   ExtractField(m_strCaptions, nXCaption, '|'));
  pDC->IntersectClipRect(m_rcPlot.left + 2, m_rcPlot.top + 1, m_rcPlot.right, m_rcPlot.bottom);
}

void CSimulationGraph::DrawAverageAndMarkers(CDC* pDC, int nKind) {
  if (nKind < 0 || nKind > 2) return;
  const KindStyle& style = kKindStyles[nKind];
  const CRect& r = m_rcRightAxis;
  DrawValueLine(pDC, m_dSummary[0], m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom, 2, style.line);
  DrawPointMarkers(pDC, style.marker, style.shape);
}

void CSimulationGraph::DrawValueLineSeries(CDC* pDC, const PointValue* pValues, double dLow, double dHigh,
                                           const CRect& rcArea, COLORREF clr) {
  if (!pValues || !m_pPositions || m_nPointCount <= 0) return;
  const int from = std::max(m_nFirst - 1, 0), to = std::min(m_nLast + 1, m_nPointCount - 1);
  if (to < from) return;
  std::vector<POINT> points;
  points.reserve(static_cast<size_t>(to - from + 1));
  for (int i = from; i <= to; ++i)
    points.push_back(
        {m_pPositions[i].x, ValueToY(pValues[i].y, dLow, dHigh, rcArea.left, rcArea.top, rcArea.right, rcArea.bottom)});
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = pDC->SelectObject(&pen);
  if (points.size() > 1) pDC->Polyline(points.data(), static_cast<int>(points.size()));
  pDC->SelectObject(old);
}

// ---- Point texts -----------------------------------------------------------------------------

BOOL CSimulationGraph::CanShowPoint(int nIndex) const {
  return m_nPointCount > 0 && m_pPositions && m_pValues && m_pDataSource && nIndex >= 0 &&
         nIndex < m_pDataSource->GetSize() && nIndex < m_nPointCount;
}

CSimulationGraph::PointText::PointText(CSimulationGraph& graph, BOOL bErase, int x, int y)
    : m_graph(graph), m_dc(&graph), m_pOldFont(nullptr), m_bErase(bErase), m_x(x), m_y(y), m_start(x) {
  graph.CreateNormalFont();
  m_pOldFont = m_dc.SelectObject(&graph.m_fontNormal);
  m_dc.SetViewportOrg(1, 1);
  m_dc.SetBkMode(TRANSPARENT);
}

CSimulationGraph::PointText::~PointText() {
  m_dc.SelectObject(m_pOldFont);
  if (m_graph.m_fontNormal.GetSafeHandle()) m_graph.m_fontNormal.DeleteObject();
}

void CSimulationGraph::PointText::Write(const CString& strText, COLORREF clr, BOOL bGap) {
  const COLORREF old = m_dc.SetTextColor(m_bErase ? kWhite : clr);
  m_dc.TextOut(m_x, m_y, strText);
  m_dc.SetTextColor(old);
  m_x += m_dc.GetTextExtent(strText).cx + (bGap ? 10 : 0);
}

void CSimulationGraph::PointText::Date(LONGLONG llStamp) {
  if (!m_graph.m_bDateAxis) return;
  Write(FormatReportDateTime(llStamp, m_graph.m_nXAxisKind, m_graph.m_bHideSeconds ? 0 : 1), kBlack, TRUE);
}

void CSimulationGraph::PointText::Plain(const CString& strText, BOOL bGap) { Write(strText, kBlack, bGap); }

void CSimulationGraph::PointText::Value(double dValue, COLORREF clrNonZero, BOOL bGap) {
  if (dValue == 0) {
    Write("0", kBlack, bGap);
    return;
  }
  CString text;
  m_graph.FormatValue(&text, dValue, 0, -1);
  Write(text, clrNonZero, bGap);
}
