// The lower pane: the strategy order grid under its fill-state tabs.
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "signalmonitor/panes.h"

namespace {
constexpr UINT kTabTexts = 8401;  // 全部|成交|未成交
}  // namespace

IMPLEMENT_DYNCREATE(CSignalOrderWnd, CWnd)

BEGIN_MESSAGE_MAP(CSignalOrderWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_TAB_SELCHANGED, &CSignalOrderWnd::OnTabChanged)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CSignalOrderWnd::OnSkinChanged)
END_MESSAGE_MAP()

CSignalOrderWnd::CSignalOrderWnd() = default;
CSignalOrderWnd::~CSignalOrderWnd() = default;

void CSignalOrderWnd::PostNcDestroy() { delete this; }

int CSignalOrderWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  m_Tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_RAGGEDRIGHT, none, this, kIdPaneTab);
  m_Tab.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_Tab.SetBoxDrawMode(1);
  const CString tabs = monitortext::Resource(kTabTexts);
  for (int i = 2; i >= 0; --i) m_Tab.InsertItem(0, ConvertStringTable(tabs, i));
  m_Grid.Create(this, none, kIdOrderGrid, false);
  m_Grid.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_Tab.SetCurSel(0);
  EnableToolTips(TRUE);
  return 0;
}

void CSignalOrderWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 && cy == 0) return;
  if (::IsWindow(m_Tab.GetSafeHwnd())) m_Tab.MoveWindow(0, 0, cx, cy);
  if (::IsWindow(m_Grid.GetSafeHwnd())) m_Grid.MoveWindow(2, 24, cx - 4, cy - 26);
}

void CSignalOrderWnd::SetSelectedTab(int nTab) {
  if (::IsWindow(m_Tab.GetSafeHwnd())) m_Tab.SetCurSel(nTab);
}

LRESULT CSignalOrderWnd::OnTabChanged(WPARAM, LPARAM) {
  if (CSystemMonitor* pScreen = FindSystemMonitor(this)) pScreen->SetSystemSignalInfo(kReloadOrders);
  return 1;
}

LRESULT CSignalOrderWnd::OnSkinChanged(WPARAM, LPARAM) {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 1;
}

void CSignalOrderWnd::ClearOrders() {
  m_Grid.SetNumberRows(0, FALSE);
  m_Grid.ShowWindow(SW_HIDE);
}

int CSignalOrderWnd::AddOrder(const RISE_SIGNAL_INFO& record) {
  if (!OrderTabAccepts(GetSelectedTab(), record)) return 0;
  m_Grid.InsertRow(0);
  m_Grid.FillRow(0, record, false);
  return m_Grid.GetNumberRows() < kLiveRowLimit ? 1 : 0;
}

void CSignalOrderWnd::EndOrders(BOOL bAdded) {
  if (bAdded) m_Grid.RecolourBands();
  m_Grid.ShowWindow(SW_SHOW);
  m_Grid.RedrawAll();
}

void CSignalOrderWnd::AddLiveOrder(const RISE_SIGNAL_INFO& record) {
  if (!OrderTabAccepts(GetSelectedTab(), record)) return;
  if (m_Grid.GetNumberRows() >= kLiveRowLimit) m_Grid.DeleteRow(m_Grid.GetNumberRows() - 1);
  m_Grid.InsertRow(0);
  m_Grid.FillRow(0, record, false);
  m_Grid.RecolourBands();
  m_Grid.RedrawAll();
}

void CSignalOrderWnd::UpdateOrder(const RISE_SIGNAL_INFO& record) {
  const LONG nRow = m_Grid.FindRow(record.Detail.SignalSeq);
  const bool bPasses = OrderTabAccepts(GetSelectedTab(), record);
  if (bPasses && nRow >= 0) {
    m_Grid.FillRow(nRow, record, true);
    m_Grid.RedrawRow(nRow);
    m_Grid.SetListUpdateTimer(1000);
  } else if (bPasses != (nRow >= 0)) {
    if (CSystemMonitor* pScreen = FindSystemMonitor(this)) pScreen->SetSystemSignalInfo(kReloadOrders);
  }
}

int CSignalOrderWnd::GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) {
  if (!::IsWindow(m_Grid.GetSafeHwnd())) return 0;
  if (m_Grid.GetSafeHwnd() != hWnd && !::IsChild(m_Grid.GetSafeHwnd(), hWnd)) return 0;
  return m_Grid.FillLinkInfo(pLinkInfo);
}
