/*
 * Hosts one chart view inside a splitter pane. During creation the frame sends
 * WM_CHART_CREATE_VIEW to its grandparent window, and a zero reply makes creation fail.
 * CreateChartView builds the view once and returns the same one afterwards, and OnSize keeps it
 * filling the client area.
 */
#include "stratlab/shell/interface/chart_frame.h"

#include "stratlab/shell/chartview.h"
#include "stratlab/shell/syntheticchart.h"

IMPLEMENT_DYNCREATE(CStratlabChartFrame, CWnd)

BEGIN_MESSAGE_MAP(CStratlabChartFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CStratlabChartFrame::CStratlabChartFrame() : m_pChartView(nullptr) {}
CStratlabChartFrame::~CStratlabChartFrame() = default;

int CStratlabChartFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd* splitter = GetParent();
  CWnd* top = splitter ? splitter->GetParent() : nullptr;
  if (top == nullptr || top->SendMessage(WM_CHART_CREATE_VIEW, reinterpret_cast<WPARAM>(this), 0) == 0) return -1;
  return 0;
}

CStratlabChart* CStratlabChartFrame::CreateChartView(CIFSystemChart* pHost, int nMode, int bToolBar) {
  if (m_pChartView) return m_pChartView;
  CRect client;
  GetClientRect(&client);
  auto* view = new CStratlabChart;
  CHART_CREATE_INFO info;
  info.hParent = GetSafeHwnd();
  info.host = pHost;
  info.rect = client;
  info.mode = nMode;
  info.withToolBar = bToolBar;
  if (!view->Create(info)) {
    delete view;
    return nullptr;
  }
  m_pChartView = view;
  return view;
}

void CStratlabChartFrame::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before the view exists, hence the null test.
  if (m_pChartView && m_pChartView->GetSafeHwnd()) m_pChartView->MoveWindow(0, 0, cx, cy, TRUE);
}

// Runs after the window's last message, so a frame must come from new and not be used afterwards.
void CStratlabChartFrame::PostNcDestroy() { delete this; }
