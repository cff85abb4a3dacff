#include "plotwindows/chartwindow.h"

#include <cstring>

#include "autoorders/records.h"
#include "plotwindows/alerts.h"
#include "plotwindows/systemorderman.h"
#include "plotwindows/userprice.h"

namespace {

CSysAlertDlg* g_pAlertWindow = nullptr;  // cleared by the window when it is destroyed

CWnd* ShowAlertWindow(CWnd* pParent) {
  if (g_pAlertWindow != nullptr && ::IsWindow(g_pAlertWindow->GetSafeHwnd())) {
    g_pAlertWindow->ShowWindow(g_pAlertWindow->IsIconic() ? SW_RESTORE : SW_SHOW);
    g_pAlertWindow->SetFocus();
  } else {
    g_pAlertWindow = new CSysAlertDlg(&g_pAlertWindow, pParent);
    if (!g_pAlertWindow->CreateAlert(pParent)) {
      delete g_pAlertWindow;
      g_pAlertWindow = nullptr;
      return nullptr;
    }
    g_pAlertWindow->ShowWindow(SW_SHOW);
  }
  g_pAlertWindow->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  if (pParent != nullptr && ::IsWindow(pParent->GetSafeHwnd())) {
    pParent->ShowWindow(pParent->IsIconic() ? SW_RESTORE : SW_SHOW);
    pParent->SetFocus();
  }
  return g_pAlertWindow;
}

}  // namespace

// The strategy order manager window of the process, once one was created.
CWnd* CTivChartWindow::GetSystemOrderMan() { return CSystemOrderManEX::GetInstance(); }

CWnd* CTivChartWindow::CreateSysAlertWnd() { return ShowAlertWindow(AfxGetMainWnd()); }

// A chart host knows the application's main window as its main frame.
CWnd* CTivChartWindow::CreateSystemAlertWnd() { return ShowAlertWindow(AfxGetMainWnd()); }

void CTivChartWindow::EditUserPriceSetup(void* pRecord, int nEntry, int bBothDirections) {
  auto* pBlock = static_cast<TRADE_EXTEND_INFO*>(pRecord);
  if (pBlock == nullptr) return;
  USER_ORDER& half = nEntry ? pBlock->Entry : pBlock->Exit;
  CUserOrderSettingDlg dlg(CWnd::GetActiveWindow());
  std::memcpy(&dlg.m_UserOrder, &half, sizeof half);
  dlg.m_nEntry = nEntry ? 1 : 0;
  dlg.m_bBothDirections = bBothDirections;
  if (dlg.DoModal() == IDOK) std::memcpy(&half, &dlg.m_UserOrder, sizeof half);
}
