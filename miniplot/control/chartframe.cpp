// The frame of a window that holds one chart control under a strip of controls.
#include "miniplot/chartframe.h"

#include <cstdlib>
#include <cstring>

namespace miniplot {

// Hosts one CChartControl as a child window and paints the surrounding area in the frame colour.
// CreateChart must succeed before PlaceChart has any effect, and PlaceChart is what fits the chart
// to a given width and height. DiscardChart stops the timer first and then gives up the chart.
IMPLEMENT_DYNAMIC(CChartFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CChartFrameWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CChartFrameWnd::CreateChart(const CRect& rcClient, int nTop, UINT nId) {
  m_pChart = new CChartControl;
  CRect chart = rcClient;
  chart.top += nTop;
  if (!m_pChart->Create(WS_CHILD | WS_VISIBLE, chart, this, nId)) {
    delete m_pChart;
    m_pChart = nullptr;
    return FALSE;
  }
  m_pChart->SetShowScrollBar(0);
  return TRUE;
}

void CChartFrameWnd::PlaceChart(int nTop, int cx, int cy) {
  if (m_pChart == nullptr || m_pChart->GetSafeHwnd() == nullptr) return;
  // One pixel stays free at the left, right and bottom: with cx 400, cy 300 and nTop 30 the chart
  // is 398 by 269 and ends at y 299.
  m_pChart->MoveWindow(1, nTop, cx - 2, cy - nTop - 1);
  m_pChart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CChartFrameWnd::DiscardChart() {
  if (m_nTimer != 0) KillTimer(m_nTimer);
  m_nTimer = 0;
  CChartControl::Discard(m_pChart);
}

void CChartFrameWnd::SetToolTipText(TOOLINFO* pTI, UINT nId) {
  CString tip;
  tip.LoadString(nId);
  const size_t n = static_cast<size_t>(tip.GetLength()) + 1;
  pTI->lpszText = static_cast<LPSTR>(std::malloc(n));
  if (pTI->lpszText != nullptr) std::memcpy(pTI->lpszText, tip.GetString(), n);
}

BOOL CChartFrameWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, FrameBackColor());
  return TRUE;
}

int CChartFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

}  // namespace miniplot
