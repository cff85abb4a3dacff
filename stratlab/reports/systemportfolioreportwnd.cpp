#include "stratlab/reports/systemportfolioreportwnd.h"

void CSystemPortfolioReportWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString CSystemPortfolioReportWnd::GetOwnTitle() const { return "组合报告"; }
