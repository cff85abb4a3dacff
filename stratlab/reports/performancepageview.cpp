/*
 * Keeps the lParam of each update message and the flag of each pip-view message in two lists, in
 * arrival order, and answers both with 0. The page itself paints only the window background. The
 * two helpers serve pages with controls: fonts have to be set before the top row is laid out,
 * since the labels are measured in the first label's font.
 */
#include "stratlab/reports/performancepageview.h"

#include <algorithm>

#include "legacykit.h"
#include "stratlab/reports/performancereport.h"

IMPLEMENT_DYNAMIC(CSystemPerformancePageView, CView)

BEGIN_MESSAGE_MAP(CSystemPerformancePageView, CView)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformancePageView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformancePageView::OnPipView)
END_MESSAGE_MAP()

CSystemPerformancePageView::CSystemPerformancePageView() = default;
CSystemPerformancePageView::~CSystemPerformancePageView() = default;

void CSystemPerformancePageView::GetReportText(CString&) {}

void CSystemPerformancePageView::UseStandardFont(std::initializer_list<CWnd*> controls) {
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont())
    for (CWnd* control : controls) control->SetFont(font);
}

// With label texts 40 and 60 wide and cx 500, the combos start at 40 and 200 and rest gets 300 to
// 500; with cx 250 its width is held at 0.
void CSystemPerformancePageView::LayOutTopRow(std::initializer_list<std::pair<CStatic*, CComboBox*>> fields,
                                              CStatic& rest, int cx) {
  CClientDC dc(this);
  CFont* old = fields.size() > 0 ? dc.SelectObject(fields.begin()->first->GetFont()) : nullptr;
  int x = 0;
  CString text;
  for (const auto& [label, combo] : fields) {
    label->GetWindowText(text);
    const int w = dc.GetTextExtent(text).cx;
    label->MoveWindow(x, 0, w, 20);
    x += w;
    combo->MoveWindow(x, 0, 100, 200);
    x += 100;
  }
  rest.MoveWindow(x, 0, std::max(0, cx - x), 20);
  if (old) dc.SelectObject(old);
}

void CSystemPerformancePageView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(rect, ::GetSysColor(COLOR_WINDOW));
}

// OnDraw fills the whole client area, so erasing first would only add flicker.
BOOL CSystemPerformancePageView::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CSystemPerformancePageView::OnPerformanceUpdate(WPARAM, LPARAM lParam) {
  m_updates.push_back(lParam);
  return 0;
}

LRESULT CSystemPerformancePageView::OnPipView(WPARAM wParam, LPARAM) {
  m_pipChanges.push_back(static_cast<int>(wParam));
  return 0;
}
