#include "stratlab/reports/systemperformancewnd.h"

CSystemPerformanceWnd::CSystemPerformanceWnd() { m_bUpdateMainFrame = TRUE; }

BOOL CSystemPerformanceWnd::CreatePopUpWnd(CSystemPerformanceWnd** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), GetOwnTitle(), CRect(0, 0, 600, 400));
}

void CSystemPerformanceWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString CSystemPerformanceWnd::GetOwnTitle() const { return "策略绩效报告"; }
