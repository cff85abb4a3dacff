#include "stratlab/reports/systemportfolioreportwnd.h"

CSystemPortfolioReportWnd::CSystemPortfolioReportWnd() { m_bUpdateMainFrame = FALSE; }

BOOL CSystemPortfolioReportWnd::CreatePopUpWnd(CSystemPortfolioReportWnd** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), GetOwnTitle(), CRect(0, 0, 600, 400));
}

void CSystemPortfolioReportWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString CSystemPortfolioReportWnd::GetOwnTitle() const { return "组合报告"; }
