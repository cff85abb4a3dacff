// Work of the main-window protocol that belongs to later parts of the terminal. Each
// member does the least and answers the default its message documents; the parts that
// build connections, screens, bars, dialogs and the trade manager replace these bodies.
#include "core/mainframe/mainframe.h"
#include "dealpad/confirm.h"
#include "dealpad/orderset.h"
#include "plotwindows/chartwindow.h"
#include "tradewatch/monitors.h"
#include "tradewatch/notices.h"
#include "tradewatch/trademanager.h"

// Connections, gateway poll and routing.

// Real-time records.

// Simulation server.

// Trade manager, order entry and the strategy order manager.
CWnd* CMainFrame::GetSystemOrderManWnd() { return CTivChartWindow::GetSystemOrderMan(); }
// "EnterWnd" of the user's order settings (1 when missing).
int CMainFrame::LoadCommonOrderSetting() {
  ORDERSET_COMMON set{};
  COrderSetupDlg::LoadCommonSetting(set);
  return set.nEnterWnd;
}
// The basket confirmation of order entry: TRUE when the user accepts the list.
BOOL CMainFrame::ConfirmOrderList(CWnd* pOwner, CPtrArray* pOrders) {
  return pOrders != nullptr && UserOrderPackageConFirm(pOwner, *pOrders) == 1;
}
// The order settings dialog, modal and one at a time. Afterwards, OK or Cancel, the trade
// manager reloads its copy of the settings and a shown notice list applies its options.
void CMainFrame::OpenOrderSetup(CWnd* pOwner, int nMode) {
  if (COrderSetupDlg::m_bCreate == 1) return;
  int nFlag = 1;
  COrderSetupDlg dlg(nFlag, nMode, pOwner ? pOwner : this);
  dlg.DoModal();
  if (m_pTradeManager != nullptr) m_pTradeManager->SetOrderSetLoad();
  CTradeNotifyListViewWnd::ModifyTradeNotifyViewWndOption();
}
// The notice list, opened (or brought to the front) and activated.
void CMainFrame::ShowTradeNotifyView() { CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(nullptr, nullptr); }
void CMainFrame::ToggleMonitor(UINT nID) {
  if (nID == 34008)
    CAutoTradeMonitorWnd::ToggleShowWindow();
  else
    CReLoginMonitorWnd::ToggleShowWindow();
}
BOOL CMainFrame::IsMonitorShowing(UINT nID) {
  return nID == 34008 ? CAutoTradeMonitorWnd::IsShowingNow() : CReLoginMonitorWnd::IsShowingNow();
}

// Screens, dock stations and work groups.
int CMainFrame::FakeMaximize(CWnd*, int) { return 1; }

// Bars, menus, theme, settings and shared lists.

// Messages, notices, lock, outside programs, printing.
