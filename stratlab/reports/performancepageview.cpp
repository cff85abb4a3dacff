#include "stratlab/reports/performancepageview.h"

#include "stratlab/reports/performancereport.h"

IMPLEMENT_DYNAMIC(CSystemPerformancePageView, CView)

BEGIN_MESSAGE_MAP(CSystemPerformancePageView, CView)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformancePageView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformancePageView::OnPipView)
END_MESSAGE_MAP()

CSystemPerformancePageView::CSystemPerformancePageView() = default;
CSystemPerformancePageView::~CSystemPerformancePageView() = default;

void CSystemPerformancePageView::GetReportText(CString&) {}

void CSystemPerformancePageView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(rect, ::GetSysColor(COLOR_WINDOW));
}

BOOL CSystemPerformancePageView::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CSystemPerformancePageView::OnPerformanceUpdate(WPARAM, LPARAM lParam) {
  m_updates.push_back(lParam);
  return 0;
}

LRESULT CSystemPerformancePageView::OnPipView(WPARAM wParam, LPARAM) {
  m_pipChanges.push_back(static_cast<int>(wParam));
  return 0;
}
