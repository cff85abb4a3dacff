#include "stratlab/reports/systemportfoliopageview.h"

#include "stratlab/reports/systemportfolioreportwnd.h"

IMPLEMENT_DYNAMIC(CSystemPortfolioPageView, CView)

BEGIN_MESSAGE_MAP(CSystemPortfolioPageView, CView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSystemPortfolioPageView::CSystemPortfolioPageView() = default;
CSystemPortfolioPageView::~CSystemPortfolioPageView() = default;

void CSystemPortfolioPageView::RefreshView() {
  ++m_nRefreshes;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSystemPortfolioPageView::GetReportText(CString&) {}

CSystemPortfolioReportWnd* CSystemPortfolioPageView::GetPortfolioWnd() const {
  CWnd* tab = GetParent();
  return tab ? dynamic_cast<CSystemPortfolioReportWnd*>(tab->GetParent()) : nullptr;
}

void CSystemPortfolioPageView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(rect, ::GetSysColor(COLOR_WINDOW));
}

BOOL CSystemPortfolioPageView::OnEraseBkgnd(CDC*) { return TRUE; }
