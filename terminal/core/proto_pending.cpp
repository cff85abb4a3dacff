// Work of the main-window protocol that belongs to later parts of the terminal. Each
// member does the least and answers the default its message documents; the parts that
// build connections, screens, bars, dialogs and the trade manager replace these bodies.
#include "core/mainframe.h"
#include "plotwindows/chartwindow.h"
#include "tradewatch/monitors.h"

// Connections, gateway poll and routing.
int CMainFrame::HandleCopyDataRequest(CWnd*, COPYDATASTRUCT*) { return FALSE; }

// Real-time records.
int CMainFrame::RegisterRealtime(CIFAutoCommRcv*, void*) { return 0; }
// The count is cleared as well, so a caller that loops by it sees an empty set. pCount may be
// null.
void* CMainFrame::GetRealtimeSnapshot(CIFAutoCommRcv*, int* pCount) {
  if (pCount != nullptr) *pCount = 0;
  return nullptr;
}
// FALSE leaves the caller's buffer unwritten.
BOOL CMainFrame::GetLastQuote(char*) { return FALSE; }

// Simulation server.

// Trade manager, order entry and the strategy order manager.
CWnd* CMainFrame::GetTradeManagerWnd() { return nullptr; }
// OnTivGetTradeManager passes this on as 0, so senders of that message must test the answer.
CTradeManger* CMainFrame::GetTradeManager() { return nullptr; }
void* CMainFrame::GetSystemAccountInfo() { return nullptr; }
// Unlike its neighbours this asks a real owner, the chart window class. The result may be null,
// and the two handlers that send to this window test for it.
CWnd* CMainFrame::GetSystemOrderManWnd() { return CTivChartWindow::GetSystemOrderMan(); }
int CMainFrame::TradeManagerSendOrder(WPARAM, LPARAM) { return 0; }
// OnTivSendOrderList takes 3 as success, so with 0 a list of one order is answered as not sent.
int CMainFrame::TradeManagerSendIntegrationOrder(LPARAM) { return 0; }
int CMainFrame::TradeManagerRcvTrade(WPARAM) { return 0; }
int CMainFrame::TradeManagerAccountListener(WPARAM, BOOL) { return 0; }
void CMainFrame::TradeManagerGetOrderLog(CStringArray*, int) {}
// With 0, a list whose first order has '1' at byte 40 goes out without a question; '2' still asks.
int CMainFrame::LoadCommonOrderSetting() { return 0; }
// FALSE counts as a refusal: OnTivSendOrderList then returns before it sends or changes any order.
BOOL CMainFrame::ConfirmOrderList(CWnd*, CPtrArray*) { return FALSE; }
// A negative state makes OnTivSendTrade answer 0 at once, so the server name is not needed.
int CMainFrame::FindTradeConnection(int, CString&) { return -1; }
int CMainFrame::PassTradePacket(int, void*) { return 0; }
void CMainFrame::AnswerTradeLocally(int, void*, int, LPCSTR) {}
void CMainFrame::AccountQueryDone(WPARAM, LPARAM) {}
void CMainFrame::OpenOrderSetup(CWnd*, int) {}
int CMainFrame::PopupNotify(WPARAM, LPARAM) { return 0; }
void CMainFrame::ShowTradeNotifyView() {}
void CMainFrame::ToggleMonitor(UINT) {}
// 34008 asks for the automatic trading monitor; any other ID falls to the log-in monitor.
// OnUpdateMonitorCheck turns the answer into the menu tick.
BOOL CMainFrame::IsMonitorShowing(UINT nID) {
  return nID == 34008 ? CAutoTradeMonitorWnd::IsShowingNow() : CReLoginMonitorWnd::IsShowingNow();
}

// Account dialogs.
int CMainFrame::RunAccountPasswordDlg(CWnd*, int, int) { return 0; }
void CMainFrame::OpenPasswordChangeDlg() {}
void CMainFrame::OpenAccountRegistration() {}

// Screens, dock stations and work groups.
void CMainFrame::CollectStationScreens(CPtrArray& screens) { screens.RemoveAll(); }
CRuntimeClass* CMainFrame::GetScreenClass(int) { return nullptr; }
int CMainFrame::OpenScreen(int, LPARAM) { return 0; }
// The permissive default: a caller that asks first is not held back.
BOOL CMainFrame::CanOpenScreen(CDockStation*, void*) { return TRUE; }
// Null makes the printing command return without doing anything.
CDockStation* CMainFrame::GetActiveDockStation() { return nullptr; }
void CMainFrame::FindOpenScreens(CPtrList*, int) {}
int CMainFrame::ForwardToStrategyCharts(WPARAM, LPARAM) { return 0; }
void CMainFrame::StartMDIInterlocking(CScreenBase*, void*, int) {}
void CMainFrame::UpdateScreenButton(CWnd*) {}
void CMainFrame::CloseScreenByButton(CScreenBase*) {}
BOOL CMainFrame::AddScreenButton(CWnd*, int) { return FALSE; }
void CMainFrame::RemoveScreenButton(CWnd*) {}
void CMainFrame::RecalcScreenButtons() {}
void CMainFrame::RefreshScreenList() {}
void* CMainFrame::GetScreenPlacement(CWnd*, int) { return nullptr; }
// Hands back the window it was given, so the caller can go on with the answer as its window.
CWnd* CMainFrame::NewScreenPlacement(CWnd* pWnd, void*) { return pWnd; }
int CMainFrame::GetMDIMode() { return 0; }
int CMainFrame::LoadWorkGroup(LPCSTR, int) { return 0; }
int CMainFrame::SaveWorkGroup(LPCSTR) { return 0; }
int CMainFrame::FakeMaximize(CWnd*, int) { return 1; }
void CMainFrame::HideStationForLock() {}
void CMainFrame::ToggleTitlePanes() {}
BOOL CMainFrame::AreTitlePanesHidden() { return FALSE; }
void CMainFrame::WorkGroupCommand(UINT) {}

// Bars, menus, theme, settings and shared lists.
void CMainFrame::SendToTicker(UINT, WPARAM, LPARAM) {}
void CMainFrame::BuildMenuButtons() {}
void CMainFrame::ReloadMainMenu() {}
void CMainFrame::ReloadSkinResources() {}
void CMainFrame::ApplySettings(const SETUP_INFO*) {}
int CMainFrame::OpenSettingsDlg(int) { return 0; }
void CMainFrame::ApplyColorScheme(int) {}
int CMainFrame::ReloadToolbar(LPCSTR) { return 0; }
void CMainFrame::ToggleBar(UINT) {}
BOOL CMainFrame::IsBarVisible(UINT) { return FALSE; }
// Clearing the flag is the part that matters to the size handlers: while it is set,
// OnGetMinMaxInfo and OnWindowPosChanging force the frame to the full screen.
void CMainFrame::LeaveFullScreen() { m_bFullScreen = 0; }
void CMainFrame::ToggleFullScreen() {}
HCURSOR CMainFrame::GetSharedCursor(UINT) { return nullptr; }
void* CMainFrame::GetRecentMapping(UINT) { return nullptr; }
CWnd* CMainFrame::GetCodeListWnd(UINT) { return nullptr; }
int CMainFrame::GetCodeListByKind(char, CPtrArray*) { return 0; }
COptionSiseWnd* CMainFrame::GetOptionSiseWnd() { return nullptr; }
void CMainFrame::DestroyOptionSiseWnd() {}

// Messages, notices, lock, outside programs, printing.
int CMainFrame::ShowMessageRecord(void*) { return 0; }
// Anything but IDOK keeps the lock, so OnProtoQueryOpen refuses to open a locked frame.
int CMainFrame::AskUnlock() { return IDCANCEL; }
// Gets the request codes that OnTivMainframeRequest does not answer itself, with a request pointer
// already tested for null.
int CMainFrame::HandleMainframeRequest(MAINFRAME_REQUEST*) { return 0; }
void CMainFrame::OpenHomePage() {}
void CMainFrame::ShowExpiryNotify() {}
void CMainFrame::RunFrameTool(UINT) {}
void CMainFrame::RunOutsideProgram(UINT) {}
void CMainFrame::PrintScreen(UINT) {}
