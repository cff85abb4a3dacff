#include "stratlab/reports/systemperformancewnd.h"

void CSystemPerformanceWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString CSystemPerformanceWnd::GetOwnTitle() const { return "策略绩效报告"; }
