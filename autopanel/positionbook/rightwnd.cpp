// The position book's chart pane: an empty bottom tab strip and the chart filling the pane.
#include "autopanel/positionbook.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "positionbook/expirationchart.h"

namespace autopanel {

// Hosts the chart in a child window that owns itself. Creation makes the tab strip and then the
// chart, sizing hands the whole client area to the chart, and the two setters pass the grid and
// the property record on to it. The chart exists only from OnCreate on, so the setters have an
// effect only after the window is created.
IMPLEMENT_DYNCREATE(COPBRightWnd, CWnd)

BEGIN_MESSAGE_MAP(COPBRightWnd, CWnd)
  ON_WM_DESTROY()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COPBRightWnd::COPBRightWnd() = default;

COPBRightWnd::~COPBRightWnd() { delete m_pChart; }

int COPBRightWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CreateTabCtrl();
  CreateChildPage();
  return 0;
}

BOOL COPBRightWnd::CreateTabCtrl() {
  if (!m_tab.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(0, 0, 0, 0), this, kTabId)) return FALSE;
  m_tab.SetTopTabHeightGap(2);
  m_tab.SendMessage(TCM_SETMINTABWIDTH, 0, 85);
  m_tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()), TRUE);
  m_tab.SendMessage(TCM_SETPADDING, 0, MAKELPARAM(6, 3));
  m_tab.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  return TRUE;
}

BOOL COPBRightWnd::CreateChildPage() {
  m_pChart = new COPBExpirationPnLChart;
  return m_pChart->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                          this, kChartId);
}

void COPBRightWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The strip is held at zero size, so the chart can start at the top left corner and take the
  // full cx by cy.
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.MoveWindow(0, 0, 0, 0);
  if (m_pChart != nullptr && m_pChart->GetSafeHwnd() != nullptr) m_pChart->MoveWindow(0, 0, cx, cy);
}

// Reporting the background as erased avoids a flicker before the chart paints over the same area.
BOOL COPBRightWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void COPBRightWnd::SetGridWnd(COPBBaseGrid* pGrid) {
  if (m_pChart != nullptr) m_pChart->SetGridWnd(pGrid);
}

void COPBRightWnd::SetProperty(OPB_PROPERTY* pProperty) {
  if (m_pChart != nullptr) m_pChart->SetProperty(pProperty);
}

void COPBRightWnd::OnDestroy() {
  DestroyOwnedWindow(m_pChart);
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.DestroyWindow();
  CWnd::OnDestroy();
}

// The object must come from new, and no pointer to it may be used once its window is destroyed.
void COPBRightWnd::PostNcDestroy() { delete this; }

}  // namespace autopanel
