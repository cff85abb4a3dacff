// The data server's link kept up while the exchange API stays connected: a loss is told,
// the thread connects again with a bounded back-off and logs in anew, with no restart.
#include "core/connection/relogin.h"

#include "basekit/window_messages.h"
#include "core/mainframe/mainframe.h"
#include "core/mainframe/registered_windows.h"
#include "gateway/commthread.h"

UINT g_nTivDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

namespace {

constexpr int kStatusPopupID = 101;
constexpr UINT kReconnectingText = 60063;  // "重新连接数据服务器(%1)中…"
constexpr UINT kReconnectedText = 60064;   // "数据服务器(%1)连接成功。"
constexpr UINT kGoingOnText = 60066;       // "数据服务器(%1)多次重新连接失败…每30秒…"

CString NamedText(UINT nID, const CString& name) {
  CString text;
  text.LoadString(nID);
  text.Replace("%1", name);
  return text;
}

}  // namespace

UINT DataLinkBackoffMs(int nAttempt) {
  if (nAttempt < 0) return 0;
  if (nAttempt >= kMaxAutoReconnects) return kDataLinkSteadyRetryMs;
  UINT nMs = 1000;
  for (int i = 0; i < nAttempt && nMs < 8000; ++i) nMs *= 2;
  return nMs;
}

UINT CMainFrame::DataLinkRetryDelayMs(int nAttempt) const { return DataLinkBackoffMs(nAttempt); }

void CMainFrame::StartDataLinkRecovery(CONNECTION_ENTRY* pEntry) {
  if (pEntry == nullptr || pEntry->nKind != CONN_KIND_TIVSVR) return;
  m_bDataLinkRecovering = TRUE;
  m_nDataLinkAttempts = 0;
  WriteReloginLog("Data server lost: connecting again");
  ShowConnStatusNotice(kStatusPopupID, FALSE, NamedText(kReconnectingText, ConnectionName(pEntry)));
  ScheduleDataLinkRetry();
}

void CMainFrame::ScheduleDataLinkRetry() {
  const UINT nDelay = DataLinkRetryDelayMs(m_nDataLinkAttempts);
  if (nDelay == 0) {
    m_bDataLinkRecovering = FALSE;
    return;
  }
  if (m_nDataLinkAttempts == kMaxAutoReconnects) {
    // The fast attempts are spent: told once, the link is tried on at the steady interval.
    CString line;
    line.Format("Data server not reached in %d attempts: trying every %u s", m_nDataLinkAttempts, nDelay / 1000);
    WriteReloginLog(line);
    if (CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(CONN_KIND_TIVSVR))
      ShowConnStatusNotice(kStatusPopupID, TRUE, NamedText(kGoingOnText, ConnectionName(pEntry)));
  }
  SetTimer(kDataLinkRetryTimer, nDelay, &CMainFrame::ReloginTimerProc);
}

void CMainFrame::OnDataLinkRetryTimer() {
  KillTimer(kDataLinkRetryTimer);
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(CONN_KIND_TIVSVR);
  if (!m_bDataLinkRecovering || pEntry == nullptr || m_bLogoutWaitRunning || m_bFrameClosing) return;
  ++m_nDataLinkAttempts;
  CString line;
  line.Format("Data server: attempt %d", m_nDataLinkAttempts);
  WriteReloginLog(line);
  CCommThread* pThread = pEntry->GetThread();
  pEntry->bLoginDone = 0;
  pEntry->nState = CONN_STARTING;
  if (pThread == nullptr || !pThread->ReConnect()) {
    DataLinkAttemptFailed(pEntry);
    return;
  }
  if (pEntry->nTimerID != 0) SetTimer(pEntry->nTimerID, kDataLinkConnectTimeoutMs, &CMainFrame::ReloginTimerProc);
}

BOOL CMainFrame::HandleDataLinkResult(CONNECTION_ENTRY* pEntry, int nCode) {
  if (!m_bDataLinkRecovering || pEntry == nullptr || pEntry->nKind != CONN_KIND_TIVSVR) return FALSE;
  switch (nCode) {
    case CONNRES_CONNECTED:
    case CONNRES_RECONNECTED:
      // Connected again: the own log-in follows (TR 501, its answer bounded by timer 209).
      OnConnectionConnected(pEntry);
      return TRUE;
    case CONNRES_FAILED:
    case CONNRES_SOCKET_ERROR:
    case CONNRES_LOST:
      DataLinkAttemptFailed(pEntry);
      return TRUE;
    default:
      return FALSE;  // a refusal of the log-in ends the terminal as at the first log-in
  }
}

void CMainFrame::DataLinkAttemptFailed(CONNECTION_ENTRY* pEntry) {
  if (pEntry->nTimerID != 0) KillTimer(pEntry->nTimerID);
  if (m_bLoginAnswerWaitRunning) {
    KillTimer(kLoginAnswerTimer);
    m_bLoginAnswerWaitRunning = 0;
  }
  pEntry->nState = CONN_LOST;
  pEntry->bLoginDone = 0;
  if (pEntry->pTrayIcon != nullptr && ::IsWindow(pEntry->pTrayIcon->GetSafeHwnd())) pEntry->pTrayIcon->SetTrayIconState(1);
  ScheduleDataLinkRetry();
}

void CMainFrame::OnDataLinkRestored(CONNECTION_ENTRY* pEntry) {
  m_bDataLinkRecovering = FALSE;
  CString line;
  line.Format("Data server logged in again after %d attempt(s)", m_nDataLinkAttempts);
  WriteReloginLog(line);
  m_nDataLinkAttempts = 0;
  ReregisterRealtime(pEntry);
  ShowConnStatusNotice(kStatusPopupID, TRUE, NamedText(kReconnectedText, ConnectionName(pEntry)));
  // Out of the log-in answer's drain: the screens' requests then go to the new link.
  PostMessage(g_nTivDataLinkRestoredMsg, 0, 0);
}

LRESULT CMainFrame::OnDataLinkRefresh(WPARAM, LPARAM) {
  const CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(CONN_KIND_TIVSVR);
  if (m_bFrameClosing || pEntry == nullptr || pEntry->nState != CONN_CONNECTED || !pEntry->bLoginDone) return 0;
  WriteReloginLog("Data server logged in again: the screens ask for their data again");
  SendToTickerWindows(g_nTivDataLinkRestoredMsg, 0, 0);
  // Handles first: a window may go while another one is told.
  CArray<HWND, HWND> windows;
  CPtrArray screens;
  CollectStationScreens(screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) windows.Add(static_cast<CWnd*>(screens[i])->GetSafeHwnd());
  for (int i = RegisteredWindowList::GetCount() - 1; i >= 0; --i) windows.Add(RegisteredWindowList::GetAt(i));
  for (INT_PTR i = 0; i < windows.GetSize(); ++i) {
    const HWND hWnd = windows[i];
    if (!::IsWindow(hWnd)) continue;
    ::SendMessage(hWnd, g_nTivDataLinkRestoredMsg, 0, 0);
    if (::IsWindow(hWnd)) CWnd::SendMessageToDescendants(hWnd, g_nTivDataLinkRestoredMsg, 0, 0, TRUE, FALSE);
  }
  return 1;
}
