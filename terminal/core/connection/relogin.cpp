// Connection results, reconnection and relogin: the frame-free pieces.
#include "core/connection/relogin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/convert.h"
#include "core/app/resource_texts.h"
#include "platform/clock.h"
#include "platform/ownerfiles.h"
#include "platform/winfile.h"
#include "platform/winprofile.h"

// Takes the connections through log-in, loss, reconnection and log-out. Results reach
// HandleConnectionState as messages; it fetches the error text and passes the code to
// ProcessConnectionResult, which OnConnectionTimeout also calls. An own-server connection must be
// answered on its log-in request before it counts as done, and CheckLoginComplete posts completion
// once all enabled entries are settled. A lost connection is either remade in place or leads to a
// restart, for which StoreRestart has to run before the program closes, because ExitProgram reads
// the request. Log-out waits for the answers or a timer and then posts the exit.
bool AutoReconnectAllowed(int nUseReLogin, int nStart, int nEnd, int nNow, int nCount) {
  if (nUseReLogin != 1) return false;
  // A window whose end lies before its start is refused, so it cannot run across midnight. Both
  // ends are included: with 90000 to 150000, a time of exactly 150000 still passes.
  if (nEnd < nStart) return false;
  if (nNow < nStart || nNow > nEnd) return false;
  // nCount holds the attempts already made, so this one is allowed while fewer than
  // kMaxAutoReconnects have been used.
  return nCount < kMaxAutoReconnects;
}

int SetClockHhmmss(LPCSTR lpszStart, long long nElapsedSeconds) {
  if (lpszStart == nullptr || std::strlen(lpszStart) != 14 || nElapsedSeconds < 0) return -1;
  for (int i = 0; i < 14; ++i)
    if (lpszStart[i] < '0' || lpszStart[i] > '9') return -1;
  auto two = [lpszStart](int i) { return (lpszStart[i] - '0') * 10 + (lpszStart[i + 1] - '0'); };
  const int nMonth = two(4), nDay = two(6), nHour = two(8), nMinute = two(10), nSecond = two(12);
  // Month and day are only checked for range and do not enter the result; day 31 passes in any
  // month.
  if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour > 23 || nMinute > 59 || nSecond > 59) return -1;
  // Wraps at midnight: 23:59:50 is second 86390, and 20 seconds more give 86410 % 86400 = 10,
  // returned as 10 (00:00:10).
  const long long nOfDay = (nHour * 3600LL + nMinute * 60 + nSecond + nElapsedSeconds) % 86400;
  // Packs the second of the day as hhmmss: 3661 gives 10000 + 100 + 1 = 10101.
  return static_cast<int>(nOfDay / 3600 * 10000 + nOfDay / 60 % 60 * 100 + nOfDay % 60);
}

BOOL AppendReconnectJournal(LPCSTR lpszPath, int nHhmmss, LPCSTR lpszEvent, char cFlag) {
  // Append access with OPEN_ALWAYS creates the journal when missing and otherwise writes behind
  // the existing lines.
  HANDLE hFile = ::CreateFile(lpszPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  char line[160];
  // Time 93005 with event "Login" and flag '1' becomes "093005|Login|1|".
  int n = std::snprintf(line, sizeof(line), "%02d%02d%02d|%s|%c|\n", nHhmmss / 10000 % 100, nHhmmss / 100 % 100,
                        nHhmmss % 100, lpszEvent != nullptr ? lpszEvent : "", cFlag);
  if (n < 0) n = 0;
  // snprintf returns the length the full line would have had, so it is brought back to the 159
  // characters really in the buffer before it is used as a write size.
  if (n >= static_cast<int>(sizeof(line))) n = static_cast<int>(sizeof(line)) - 1;
  DWORD dwWritten = 0;
  BOOL bOk = ::WriteFile(hFile, line, static_cast<DWORD>(n), &dwWritten, nullptr) && dwWritten == static_cast<DWORD>(n);
  ::CloseHandle(hFile);
  return bOk;
}

namespace {

// Copies a fixed-width field (up to its first zero), trimmed, into a blank-filled target.
void PutBlankField(char* pDst, int nWidth, const char* pSrc, int nSrcWidth) {
  // Filled first, so a null or short source leaves blanks behind it.
  std::memset(pDst, ' ', nWidth);
  if (pSrc == nullptr) return;
  CString text = FieldText(pSrc, nSrcWidth, FieldTrim::Spaces);
  // A longer text is cut at the field's width, and no terminator is written: the neighbouring
  // field starts right behind.
  int n = text.GetLength() < nWidth ? text.GetLength() : nWidth;
  std::memcpy(pDst, static_cast<LPCSTR>(text), n);
}

// The same into a zero-filled target.
void PutZeroField(char* pDst, int nWidth, const char* pSrc, int nSrcWidth) {
  std::memset(pDst, 0, nWidth);
  if (pSrc == nullptr) return;
  CString text = FieldText(pSrc, nSrcWidth, FieldTrim::Spaces);
  int n = text.GetLength() < nWidth ? text.GetLength() : nWidth;
  std::memcpy(pDst, static_cast<LPCSTR>(text), n);
}

}  // namespace

void BuildOwnLoginBody(char* pBody, BOOL bLogout, const char* pBroker, const char* pLoginID, LPCSTR lpszLocalAddr,
                       char cLanguage) {
  // Broker at 0, log-in ID at 10, address at 25 and language at 45 are the same in both bodies;
  // the log-out body also has a flag at 46. pBody must hold the length of the body asked for.
  std::memset(pBody, ' ', bLogout ? kOwnLogoutBodyLen : kOwnLoginBodyLen);
  PutBlankField(pBody + 0, 10, pBroker, 10);
  PutBlankField(pBody + 10, 15, pLoginID, 15);
  PutBlankField(pBody + 25, 20, lpszLocalAddr, 20);
  pBody[45] = cLanguage != '\0' ? cLanguage : ' ';
  if (bLogout) pBody[46] = '0';
}

CString FormatLocalAddress(uint32_t nAddrNetOrder) {
  // In network order the first octet is the first byte in memory, so reading bytewise gives the
  // right order on any machine. Each part is padded to three digits (7 becomes 007), which makes
  // the text 15 characters long.
  const auto* b = reinterpret_cast<const unsigned char*>(&nAddrNetOrder);
  CString text;
  text.Format("%03d.%03d.%03d.%03d", b[0], b[1], b[2], b[3]);
  return text;
}

void BuildRegCheckBody(char* pBody, const char* pBroker, const char* pLoginID, const char* pAccountNo) {
  // This body is padded with zeros, unlike the log-in body with its blanks, and a null account
  // number leaves its field zeroed.
  std::memset(pBody, 0, kRegCheckBodyLen);
  PutZeroField(pBody + 0, 10, pBroker, 10);
  PutZeroField(pBody + 10, 15, pLoginID, 15);
  if (pAccountNo != nullptr) PutZeroField(pBody + 25, 15, pAccountNo, 15);
  pBody[105] = 'N';
  pBody[110] = 'N';
}

CString BuildConnectFailText(int nCode, int nErrorNo, LPCSTR lpszGatewayText, LPCSTR lpszName) {
  CString text;
  // A text from the gateway takes precedence; the resource patterns, with %1 for the name and %2
  // for the number, are used only without one.
  if (lpszGatewayText != nullptr && *lpszGatewayText != '\0') {
    text.Format("%s (ErrorCode : %d)", lpszGatewayText, nErrorNo);
    return text;
  }
  CString pattern;
  pattern.LoadString(nCode == CONNRES_FAILED ? 62655 : 62657);
  CString number;
  number.Format("%d", nErrorNo);
  pattern.Replace("%1", lpszName != nullptr ? lpszName : "");
  pattern.Replace("%2", number);
  return pattern;
}

BOOL CPendingLogoutList::MarkAnswered(CCommThread* pThread, int nBit) {
  // Searches from the newest entry and changes only the first match, so one answer never counts
  // for two waiting log-outs of the same thread.
  for (size_t i = m_entries.size(); i-- > 0;) {
    if (m_entries[i].pThread != pThread) continue;
    m_entries[i].nSeen |= nBit;
    // The entry goes once all expected bits are in. With nExpected 3, bit 1 leaves it waiting and
    // bit 2 completes it. TRUE means the thread was found, not that its entry is finished.
    if (m_entries[i].nSeen == m_entries[i].nExpected) m_entries.erase(m_entries.begin() + static_cast<long>(i));
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// The main frame's side

#include "core/app/application.h"
#include "core/connection/connection_list.h"
#include "basekit/kitdata.h"
#include "core/mainframe/mainframe.h"
#include "core/mainframe/registered_windows.h"
#include "gateway/exchapi.h"
#include "gateway/rtregister.h"
#include "gateway/tivsvrport.h"
#include "platform/winsock.h"
#include "tradewatch/trademanager.h"

namespace {

// The request head of an own-server request the frame sends itself.
void InitOwnHead(DATA_REQHEADER& head, int nDevice, int nTrCode) {
  std::memset(&head, 0, sizeof(head));
  head.nDeviceID = nDevice;
  head.nOption = 0;
  std::memcpy(head.szFlags, "NN0N", 4);
  // With 1 here, a local error reply made by SendDataToConnection gets nFlags 2 instead of 0.
  head.nReserved = 1;
  // A blank tag is not a script tag, so the replies to these requests pass through the converter.
  std::memset(head.szReqTag, ' ', sizeof(head.szReqTag));
  head.nTrCode = nTrCode;
}

}  // namespace

void CALLBACK CMainFrame::ReloginTimerProc(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD) {
  auto* pFrame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hWnd));
  // Without a frame behind the window nobody else would stop the timer, so it is killed here
  // instead of firing again.
  if (pFrame == nullptr) {
    ::KillTimer(hWnd, nIDEvent);
    return;
  }
  if (nIDEvent == kLogoutWaitTimer)
    pFrame->OnLogoutWaitTimer();
  else if (nIDEvent == kLoginAnswerTimer)
    pFrame->OnLoginAnswerTimer();
  else if (nIDEvent == kTivSvrTimeoutTimer || nIDEvent == kCtpApiTimeoutTimer)
    pFrame->OnConnectionTimeout(nIDEvent);
  else if (nIDEvent == kDataLinkRetryTimer)
    pFrame->OnDataLinkRetryTimer();
}

void CMainFrame::WriteReloginLog(LPCSTR lpszText) {
  // Sent, not posted, so the caller's text only has to live until this returns.
  if (m_hWnd != nullptr) ::SendMessage(m_hWnd, WM_TIV_WRITE_LOG, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CMainFrame::StoreRestart(int nOptions, int nCount, LPCSTR lpszText) {
  CTivMain_ChinaApp* pApp = TerminalApp();
  if (pApp == nullptr) return;
  pApp->SetRestartRequest(1, nOptions, nCount, lpszText);
  // A reconnection signs in again with the same credentials, which reach the restarted
  // launcher through its one-time file, never through the command line.
  CString id = FieldText(m_LoginInfo.szLoginID, sizeof m_LoginInfo.szLoginID, FieldTrim::Spaces);
  // The password passes through two local copies: the buffer is wiped once trimmed, the trimmed
  // text once handed over. A return added in between would leave one of them in memory.
  char pw[passwordstore::kMaxChars + 1] = {};
  passwordstore::CopyTo(passwordstore::kLogIn, pw, sizeof pw);
  CString trimmed = FieldText(pw, sizeof pw, FieldTrim::Spaces);
  WipeSecretBytes(pw, sizeof pw);
  pApp->SetRestartCredentials(id, trimmed);
  WipeSecretText(trimmed);
}

int StartupReconnectCount() {
  const int nCount = TerminalCommandLine().nReconnect;
  return nCount > 0 ? nCount : 0;
}

// Tells how this process was started, not whether it has reconnected since: m_nReconnectCount
// plays no part.
int CMainFrame::IsReloginMode() const { return TerminalCommandLine().nReconnect > 0 ? 1 : 0; }

CString CMainFrame::ConnectionName(const CONNECTION_ENTRY* pEntry) const {
  if (pEntry->pTrayIcon != nullptr && !pEntry->pTrayIcon->m_strName.IsEmpty()) return pEntry->pTrayIcon->m_strName;
  return pEntry->nKind == CONN_KIND_CTPAPI ? ResStringField(63477, 0) : basekit::ResourceString(63478);
}

// The local time, or, when TERMINAL_CLOCK names a start (YYYYMMDDHHMMSS), that time moving
// on from the first reading, so that the reconnection window can be run at any hour.
int CMainFrame::CurrentHhmmss() {
  // The variable is read once per process, so changing it later has no effect.
  static const CString s_start = [] {
    char buffer[32] = {};
    const DWORD n = ::GetEnvironmentVariable("TERMINAL_CLOCK", buffer, sizeof buffer);
    return CString(n > 0 && n < sizeof buffer ? buffer : "");
  }();
  // Fixed on the first call; the simulated time starts from there and follows the monotonic clock,
  // so setting the system clock does not move it.
  static const int64_t s_nFirst = platform::CurrentClock().MonotonicNanos();
  if (!s_start.IsEmpty()) {
    const long long nElapsed = (platform::CurrentClock().MonotonicNanos() - s_nFirst) / 1000000000LL;
    const int nNow = SetClockHhmmss(s_start, nElapsed);
    // A start that is not a valid 14-digit time gives -1, and the local time is used instead.
    if (nNow >= 0) return nNow;
  }
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  // 09:05:30 becomes 90530, the form in which the reconnection window's limits are compared.
  return st.wHour * 10000 + st.wMinute * 100 + st.wSecond;
}

int CMainFrame::ReloginMessageBox(LPCSTR lpszText, UINT nType) { return ::MessageBox(m_hWnd, lpszText, basekit::ResourceString(6039), nType); }

INT_PTR CMainFrame::RunConnLostDialog(CAlertNetworkStateDlg* pDlg) { return pDlg->DoModal(); }

// RunPasswordChange: with the password change dialog (accounts/login_password_change.cpp).

void CMainFrame::ShowConnStatusNotice(int nPopupID, BOOL bLong, LPCSTR lpszText) {
  // A null text becomes an empty one, and the log line and the notice below both use this stored
  // copy.
  m_strLastConnStatus = lpszText != nullptr ? lpszText : "";
  CString line;
  line.Format("ConnStatus[%d][%s] %s", nPopupID, bLong ? "L" : "S", static_cast<LPCSTR>(m_strLastConnStatus));
  WriteReloginLog(line);
  ShowCommStatusNotify(nPopupID, bLong, 0, "", m_strLastConnStatus);
}

void CMainFrame::StopEntryTimer(CONNECTION_ENTRY* pEntry) {
  if (pEntry->nTimerID != 0 && m_hWnd != nullptr) KillTimer(pEntry->nTimerID);
}

void CMainFrame::PostCommClose(CONNECTION_ENTRY* pEntry) {
  // Only queues the request; the thread may still be running, and still report a result, after
  // this returns.
  if (CWinThread* pThread = pEntry->pThread) ::PostThreadMessage(pThread->m_nThreadID, WM_TIV_COMM_CLOSE, 0, 0);
}

int CMainFrame::HandleConnectionState(WPARAM wParam, LPARAM lParam) {
  const int nCode = static_cast<int>(static_cast<INT_PTR>(wParam));
  CONNECTION_ENTRY* pEntry = m_ConnList.FromParam(lParam);
  if (pEntry == nullptr) {
    // The parameter is no connection of the list, so the simulation socket gets a chance to claim
    // it. The result is 1 either way.
    if (HandleSimSocketState(wParam, lParam)) return 1;
    if (::InSendMessage()) ::ReplyMessage(1);
    return 1;
  }
  int nErrorNo = 0;
  CString text;
  // The error text is fetched before the sender is released below, while the thread that reported
  // is still waiting for the answer.
  if (CCommThread* pThread = pEntry->GetThread()) {
    if (pEntry->nKind == CONN_KIND_TIVSVR && nCode == CONNRES_FAILED) {
      if (auto* pTiv = dynamic_cast<CCommRcvDataManTivSvrThread*>(pThread)) nErrorNo = pTiv->GetLastError(text);
    } else if (pEntry->nKind == CONN_KIND_CTPAPI && (nCode == CONNRES_FAILED || (nCode <= -20 && nCode >= -23))) {
      // Each post carries its own session type: the exchange API's two sessions may both
      // report before this window takes the first report.
      if (auto* pCtp = dynamic_cast<CCommRcvDataManCTPSvrThread*>(pThread)) nErrorNo = pCtp->TakeStatus(nCode, text);
    }
  }
  text.Trim();
  // Lets the sending thread go on at once; the handling below may open message boxes, and the
  // thread would otherwise be blocked until the user closed them.
  if (::InSendMessage()) ::ReplyMessage(1);
  // While a log-out is waiting, results are ignored, or a connection going down would bring up the
  // loss dialog during the exit.
  if (m_bLogoutWaitRunning) return 1;
  StopEntryTimer(pEntry);
  // A late result for an entry that was closed meanwhile, for example by the duplicate log-in
  // notice while it was still starting: its thread is told to close and nothing else happens.
  if (pEntry->nState == CONN_CLOSED) {
    PostCommClose(pEntry);
    return 1;
  }
  // A result that belongs to the data link being remade is used up here and does not reach the
  // normal failure handling, which would end in a log-out.
  if (HandleDataLinkResult(pEntry, nCode)) {
    RefreshTrayIcons();
    return 1;
  }
  // Only a log-in or a loss keeps the count of automatic reconnections, so repeated losses go on
  // counting towards the limit.
  if (pEntry->nKind == CONN_KIND_CTPAPI && nCode != CONNRES_CONNECTED && nCode != CONNRES_LOST) m_nReconnectCount = 0;
  ProcessConnectionResult(pEntry, nCode, nErrorNo, text, FALSE, nullptr);
  RefreshTrayIcons();
  // The completion rule after every result: a terminal without an own-server entry still
  // shows once the exchange API has logged in.
  CheckLoginComplete();
  return 1;
}

void CMainFrame::ProcessConnectionResult(CONNECTION_ENTRY* pEntry, int nCode, int nErrorNo, LPCSTR lpszText,
                                         BOOL bTimeout, BOOL* pConfirmed) {
  // Set at the start so that each of the many returns below leaves a defined answer; only the
  // user's Yes after a timeout turns it to TRUE.
  if (pConfirmed != nullptr) *pConfirmed = FALSE;
  const CString text(lpszText != nullptr ? lpszText : "");
  switch (nCode) {
    case CONNRES_CONNECTED:
      OnConnectionConnected(pEntry);
      StartNextConnection(pEntry);
      return;
    case CONNRES_RECONNECTED:
      ReloginMessageBox("재접속OK", MB_OK);
      return;
    case CONNRES_PASSWORD_EXPIRED: {
      pEntry->nState = CONN_PASSWORD_EXPIRED;
      CloseCertWaitDlg();
      CString question;
      question.Format(basekit::ResourceString(63492), static_cast<LPCSTR>(text));
      // Each outcome stores a restart request before LogoutConnections runs, because the log-out
      // may post the exit at once.
      if (ReloginMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CString newPassword;
        if (RunPasswordChange(newPassword) == IDOK)
          StoreRestart(RESTART_OPT_PASSWORD_CHANGED, 0, newPassword);
        else
          StoreRestart(RESTART_OPT_LOGIN_FAILED, 0, "");
        newPassword.Empty();
      } else {
        StoreRestart(RESTART_OPT_LOGIN_FAILED, 0, "");
      }
      LogoutConnections();
      return;
    }
    case CONNRES_API_NOTICE:
      // For the API codes nErrorNo carries the session type, not an error: 2 uses popup 100 and
      // any other value 101, so the notices of the two sessions have separate popups.
      ShowConnStatusNotice(nErrorNo == 2 ? 100 : 101, FALSE, text);
      return;
    case CONNRES_API_RECONNECTED:
    case CONNRES_API_RECONNECTING: {
      CString arg = nErrorNo == 2 ? ResStringField(63477, 1) : FieldText(m_LoginInfo.szID, 15, FieldTrim::Spaces);
      CString message = basekit::ResourceString(nCode == CONNRES_API_RECONNECTED ? 60062 : 60061);
      message.Replace("%1", arg);
      ShowConnStatusNotice(nErrorNo == 2 ? 100 : 101, nCode == CONNRES_API_RECONNECTED, message);
      // Only session 2 has its real-time registrations sent again; the other session goes on to
      // the trade manager below.
      if (nCode == CONNRES_API_RECONNECTED && nErrorNo == 2) {
        ReregisterRealtime(pEntry);
      }
      // The trading session: orders not yet answered become unknown while it reconnects and
      // are settled by the exchange's orders and fills once it is back.
      if (nErrorNo != 2 && m_pTradeManager != nullptr) {
        if (nCode == CONNRES_API_RECONNECTING)
          m_pTradeManager->OnTradeSessionLost();
        else
          m_pTradeManager->OnTradeSessionRestored();
      }
      return;
    }
    case CONNRES_LOGIN_REFUSED:
      // The text was stored by OnOwnLoginReply before it posted this code.
      ReloginMessageBox(m_strLoginRefusal, MB_OK | MB_ICONERROR | MB_TOPMOST);
      LogoutConnections();
      return;
    case CONNRES_LOST:
      HandleConnectionLost(pEntry, nullptr);
      return;
    default:
      break;
  }
  // 0, -10 and any other code: the connection failed.
  CloseCertWaitDlg();
  pEntry->nState = CONN_FAILED;
  CString message = BuildConnectFailText(nCode, nErrorNo, text, ConnectionName(pEntry));
  // Only a timeout of the exchange connection with cReg 'Y' offers to go on. Yes leaves the entry
  // CONN_FAILED but marks it done, which CheckLoginComplete accepts; No falls through to the
  // restart and log-out.
  if (bTimeout && pEntry->nKind == CONN_KIND_CTPAPI && m_LoginInfo.cReg == 'Y') {
    message += "\n\n";
    message += basekit::ResourceString(60174);
    if (ReloginMessageBox(message, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES) {
      if (pConfirmed != nullptr) *pConfirmed = TRUE;
      pEntry->bLoginDone = 1;
      return;
    }
  } else {
    ReloginMessageBox(message, MB_OK | MB_ICONERROR | MB_TOPMOST);
  }
  StoreRestart(RESTART_OPT_LOGIN_FAILED, 0, "");
  LogoutConnections();
}

void CMainFrame::OnConnectionConnected(CONNECTION_ENTRY* pEntry) {
  pEntry->nState = CONN_CONNECTED;
  if (pEntry->nKind == CONN_KIND_CTPAPI) {
    if (auto* pCtp = dynamic_cast<CCommRcvDataManCTPSvrThread*>(pEntry->GetThread())) {
      CThostFtdcInvestorField investor{};
      // The investor's name goes into the first account record whose trimmed number equals the
      // investor ID. It is cut to the field's width and, when it fills the field, has no
      // terminator.
      if (pCtp->GetCertSvrInvestorInfo(investor) == 1 && m_AccTable.nCount > 0 && m_AccTable.pRecords != nullptr) {
        CString id = FieldText(investor.InvestorID, sizeof(investor.InvestorID), FieldTrim::Spaces);
        for (int i = 0; i < m_AccTable.nCount; ++i) {
          ACCOUNT_RECORD& rec = m_AccTable.pRecords[i];
          if (FieldText(rec.szAccNo, 15, FieldTrim::Spaces) != id) continue;
          CString name = FieldText(investor.InvestorName, sizeof(investor.InvestorName), FieldTrim::Spaces);
          std::memset(rec.szAccName, 0, sizeof(rec.szAccName));
          std::memcpy(rec.szAccName, static_cast<LPCSTR>(name),
                      name.GetLength() < (int)sizeof(rec.szAccName) ? name.GetLength() : sizeof(rec.szAccName));
          break;
        }
      }
      // Only while no trade date is known, so a date already set is kept. The time loses its
      // colons first: "14:05:30" is passed on as 140530.
      if (m_ServerTime.nTradeDate == 0) {
        char szDate[16] = {}, szTime[16] = {};
        pCtp->GetCertSvrLoginDate(szDate, szTime);
        CString line;
        line.Format("Login Date : [%s] Time[%s]", szDate, szTime);
        WriteReloginLog(line);
        CString hhmmss(szTime);
        hhmmss.Remove(':');
        ComputeTradeDateFrom(std::atoi(szDate), std::atoi(hhmmss));
      }
      if (IsKoreanVersion() == 'C') {
        CThostFtdcRspInfoField info{};
        pCtp->GetTDLoginRspInfo(info);
        CString msg = FieldText(info.ErrorMsg, 81 < (int)sizeof(info.ErrorMsg) ? 81 : sizeof(info.ErrorMsg), FieldTrim::Spaces);
        if (!msg.IsEmpty()) ShowGlobalNotify(msg, nullptr, 0, 4);
      }
    }
    // The counterpart of the "Logout" line that HandleConnectionLost writes before an automatic
    // restart; an ordinary start writes nothing.
    if (IsReloginMode()) AppendReconnectJournal(RECONNECT_JOURNAL_FILE, CurrentHhmmss(), "Login", '1');
    // The exchange connection is logged in by the time it reports connected. The own server's is
    // marked done only when the reply to request 501 arrives.
    pEntry->bLoginDone = 1;
    if (m_pTradeManager != nullptr) m_pTradeManager->OnTradeSessionRestored();
  } else {
    SendOwnLoginRequest(pEntry);
  }
  if (pEntry->pTrayIcon != nullptr && ::IsWindow(pEntry->pTrayIcon->GetSafeHwnd())) pEntry->pTrayIcon->SetTrayIconState(2);
}

void CMainFrame::SendOwnLoginRequest(CONNECTION_ENTRY* pEntry) {
  // Stays as it is when there is no socket or its local name cannot be read, so the address field
  // still has its usual form.
  CString local("000.000.000.000");
  if (CCommThread* pThread = pEntry->GetThread()) {
    SOCKET s = pThread->GetSocketHandle();
    sockaddr_in addr{};
    int nLen = sizeof(addr);
    if (s != INVALID_SOCKET && ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &nLen) == 0)
      local = FormatLocalAddress(addr.sin_addr.s_addr);
  }
  const char* pBroker = reinterpret_cast<const char*>(::SendMessage(m_hWnd, WM_TIV_GET_ACCOUNT_RECORD, 0, 0));
  const char* pLogin = reinterpret_cast<const char*>(::SendMessage(m_hWnd, WM_TIV_GET_SESSION_INFO, 0, 0));
  // The login data serve as the fallback when the window messages return nothing.
  if (pBroker == nullptr) pBroker = m_LoginInfo.szBrokerID;
  if (pLogin == nullptr) pLogin = m_LoginInfo.szLoginID;
  // Sized for the longer log-out body, which also covers the log-in body built here. It may be a
  // local because the request is sent synchronously.
  char s_body[kOwnLogoutBodyLen];
  BuildOwnLoginBody(s_body, FALSE, pBroker, pLogin, local, IsKoreanVersion());
  DATA_REQRECORD rec;
  InitOwnHead(rec.hdr, pEntry->nKind, 501);
  rec.pInData = s_body;
  ::SendMessage(m_hWnd, WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&rec));
  SetTimer(kLoginAnswerTimer, kLoginAnswerMs, &CMainFrame::ReloginTimerProc);
  // Cleared by OnOwnLoginReply or OnLoginAnswerTimer, whichever comes first; each also kills the
  // timer.
  m_bLoginAnswerWaitRunning = 1;
}

int CMainFrame::OnOwnLoginReply(DATA_RCVHEADER* pHead, int nLen) {
  // The wait ends before the reply is checked, so a reply that is too short stops the timer as
  // well.
  if (m_bLoginAnswerWaitRunning) {
    KillTimer(kLoginAnswerTimer);
    m_bLoginAnswerWaitRunning = 0;
  }
  if (pHead == nullptr || nLen < static_cast<int>(sizeof(DATA_RCVHEADER))) return 0;
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(pHead->nDeviceID);
  // A device number that matches no entry is taken to mean the own server.
  if (pEntry == nullptr) pEntry = m_ConnList.FindKind(CONN_KIND_TIVSVR);
  if (pEntry == nullptr) return 0;
  if (pHead->nResult != 0) {
    CString text = FieldText(pHead->szMessage, sizeof(pHead->szMessage), FieldTrim::Spaces);
    // A refusal without a text keeps the message already stored, which ProcessConnectionResult
    // then shows.
    if (!text.IsEmpty()) m_strLoginRefusal = text;
    // Posted, not called: this runs inside the delivery of a reply, and the message box and
    // log-out should start only after that has returned.
    PostMessage(WM_TIV_CONNECTION_STATE, static_cast<WPARAM>(static_cast<INT_PTR>(CONNRES_LOGIN_REFUSED)),
                reinterpret_cast<LPARAM>(pEntry));
    return 1;
  }
  StartServerTimeCheck();
  const char* pBody = reinterpret_cast<const char*>(pHead) + sizeof(DATA_RCVHEADER);
  const int nBody = nLen - static_cast<int>(sizeof(DATA_RCVHEADER));
  if (pEntry->nKind == CONN_KIND_TIVSVR) {
    // Asked only while neither flag is 'Y'. A 4001 reply with result 0 sets cReg in
    // HandleOwnDataReply, so the next log-in skips the request.
    if (m_LoginInfo.cReg != 'Y' && m_LoginInfo.cQuoteOnly != 'Y') {
      char s_regBody[kRegCheckBodyLen];
      const char* pAccount = (m_AccTable.nCount > 0 && m_AccTable.pRecords != nullptr) ? m_AccTable.pRecords[0].szAccNo : nullptr;
      BuildRegCheckBody(s_regBody, m_LoginInfo.szBrokerID, m_LoginInfo.szLoginID, pAccount);
      DATA_REQRECORD rec;
      InitOwnHead(rec.hdr, 1, 4001);
      rec.pInData = s_regBody;
      ::SendMessage(m_hWnd, WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&rec));
    }
    // The two values start at 126 and 134, so the body must reach byte 142 before they are read.
    if (nBody >= 142) ApplyLoginServerTime(pBody + 126, pBody + 134);
  }
  pEntry->bLoginDone = 1;
  // A log-in made to restore the data link ends here and does not go on to the completion check.
  if (m_bDataLinkRecovering && pEntry->nKind == CONN_KIND_TIVSVR) {
    OnDataLinkRestored(pEntry);
    return 1;
  }
  CheckLoginComplete();
  return 1;
}

BOOL CMainFrame::CheckLoginComplete() {
  // The check runs after every result and timeout, so this flag makes sure that completion is
  // posted only once.
  if (m_bLoginCompletePosted) return FALSE;
  int nEnabled = 0;
  for (int i = 0; i < m_ConnList.GetCount(); ++i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    if (p == nullptr || !p->bEnabled) continue;
    ++nEnabled;
    // Each enabled entry must be connected or failed and also marked done. A failed one is marked
    // when the user chose to go on without it; one that is starting, lost or closed holds
    // completion back.
    if ((p->nState != CONN_CONNECTED && p->nState != CONN_FAILED) || !p->bLoginDone) return FALSE;
  }
  // With no enabled entry the loop finds nothing to object to, but that does not count as a
  // finished log-in.
  if (nEnabled == 0) return FALSE;
  m_bLoginCompletePosted = 1;
  PostMessage(WM_TIV_LOGIN_COMPLETE, 0, 0);
  return TRUE;
}

void CMainFrame::OnLoginAnswerTimer() {
  // A window timer repeats until killed, so without this the message would come up again after the
  // next period.
  KillTimer(kLoginAnswerTimer);
  m_bLoginAnswerWaitRunning = 0;
  // During a recovery a missing answer counts as one failed attempt and the terminal stays up; at
  // the first log-in it ends in a log-out.
  if (m_bDataLinkRecovering) {
    if (CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(CONN_KIND_TIVSVR)) DataLinkAttemptFailed(pEntry);
    return;
  }
  ReloginMessageBox(basekit::ResourceString(60881), MB_OK | MB_ICONERROR | MB_TOPMOST);
  LogoutConnections();
}

void CMainFrame::OnConnectionTimeout(UINT_PTR nTimer) {
  const int nKind = nTimer == kCtpApiTimeoutTimer ? CONN_KIND_CTPAPI : CONN_KIND_TIVSVR;
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(nKind);
  // Killed before the entry is checked and before any message box opens, since timer messages go
  // on being dispatched while a box is up.
  KillTimer(nTimer);
  if (pEntry == nullptr) return;
  if (nKind == CONN_KIND_TIVSVR && m_bDataLinkRecovering) {
    DataLinkAttemptFailed(pEntry);
    return;
  }
  // The close is queued before the question to the user, so the attempt is not left running while
  // the box is open.
  if (nKind == CONN_KIND_CTPAPI) PostCommClose(pEntry);
  BOOL bConfirmed = FALSE;
  ProcessConnectionResult(pEntry, CONNRES_FAILED, kTimeoutErrorNo, nullptr, TRUE, &bConfirmed);
  // The user chose to go on without the exchange connection, so the next one is started just as
  // after a success.
  if (bConfirmed) {
    StartNextConnection(pEntry);
  } else if (CCommThread* pThread = pEntry->GetThread()) {
    pThread->CloseSocket();
    // The gateway clears the field from the ending thread; bounded at 10 s.
    for (int i = 0; i < 1000 && pEntry->GetThread() != nullptr; ++i) ::SleepEx(10, FALSE);
  }
  CheckLoginComplete();
}

void CMainFrame::HandleConnectionLost(CONNECTION_ENTRY* pEntry, LPCSTR lpszText) {
  // Only a connected or starting entry can be lost. The state set below makes a second report for
  // the same loss return here.
  if (pEntry == nullptr || (pEntry->nState != CONN_CONNECTED && pEntry->nState != CONN_STARTING)) return;
  pEntry->nState = CONN_LOST;
  if (pEntry->nKind == CONN_KIND_CTPAPI) {
    PostCommClose(pEntry);
    if (m_pTradeManager != nullptr) m_pTradeManager->OnTradeSessionLost();
  }
  if (pEntry->pTrayIcon != nullptr && ::IsWindow(pEntry->pTrayIcon->GetSafeHwnd())) pEntry->pTrayIcon->SetTrayIconState(1);
  if (CanRestoreWhileLocked()) {
    if (IsIconic()) ShowWindow(SW_RESTORE);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus();
  }

  PlayNetErrorSound(m_SetupInfo);
  // A dialog still open from an earlier loss is cancelled, so the call that opened it returns
  // without a restart and this newer loss decides.
  if (CAlertNetworkStateDlg* pOpen = CAlertNetworkStateDlg::GetOpenDialog()) pOpen->EndModalLoop(IDCANCEL);

  BOOL bAuto = FALSE;
  // Only the exchange connection can restart the terminal by itself; for the own server bAuto
  // stays FALSE.
  if (pEntry->nKind == CONN_KIND_CTPAPI) {
    const int nNow = CurrentHhmmss();
    bAuto = AutoReconnectAllowed(m_SetupInfo.UseReLogin, m_SetupInfo.ReLoginStartTime_Number,
                                 m_SetupInfo.ReLoginEndTime_Number, nNow, m_nReconnectCount);
    CString line;
    line.Format("ReConnectCheck => S[%d] E[%d] C[%d] Count[%d]", m_SetupInfo.ReLoginStartTime_Number,
                m_SetupInfo.ReLoginEndTime_Number, nNow, m_nReconnectCount);
    WriteReloginLog(line);
  }

  BOOL bOtherConnected = FALSE;
  for (int i = 0; i < m_ConnList.GetCount(); ++i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    // The entry itself is left out, as are disabled ones. The result decides between a notice for
    // one connection and closing all windows.
    if (p != nullptr && p != pEntry && p->bEnabled && p->nState == CONN_CONNECTED) bOtherConnected = TRUE;
  }
  BOOL bShown = FALSE;
  INT_PTR nResult = IDCANCEL;
  if (bOtherConnected) {
    CString name = ConnectionName(pEntry);
    if (lpszText != nullptr && *lpszText != '\0') {
      name += "(";
      name += lpszText;
      name += ")";
    }
    if (pEntry->nKind == CONN_KIND_TIVSVR) {
      // The exchange API still carries quotes and orders: the data link is made again here.
      ShowNetWorkStatusNotify(name);
      // No restart in this case: the program keeps running while the data link is built up again.
      StartDataLinkRecovery(pEntry);
      return;
    }
    ShowNetWorkStatusNotify(name);
    if (!bAuto) {
      auto* pDlg = new CAlertNetworkStateOneDlg(name, this);
      pDlg->m_bTopMost = m_SetupInfo.TopmostNetErrorMsg;
      nResult = RunConnLostDialog(pDlg);
      delete pDlg;
      bShown = TRUE;
    }
  } else {
    // Nothing is connected any more, so dialogs and registered windows are closed before the
    // question is put.
    CloseModalDialogs();
    if (m_pEmergencyViewer != nullptr && ::IsWindow(m_pEmergencyViewer->GetSafeHwnd())) m_pEmergencyViewer->DestroyWindow();
    RegisteredWindowList::CloseAll();
    if (!bAuto) {
      auto* pDlg = new CAlertNetworkStateAllDlg(this);
      pDlg->m_bTopMost = m_SetupInfo.TopmostNetErrorMsg;
      nResult = RunConnLostDialog(pDlg);
      delete pDlg;
      bShown = TRUE;
    }
  }
  // In the manual case only IDOK leads to a restart.
  if (!bAuto && (!bShown || nResult != IDOK)) return;  // stays open without the connection

  if (bAuto) {
    // Raised before it is stored below, because the restarted program reads the count from its
    // command line and has to continue from it.
    ++m_nReconnectCount;
    if (m_AccTable.nCount >= 2 && m_AccTable.pRecords != nullptr) {
      CString secret = GetReconnectSecret(RECONNECT_SECRET_SETTINGS, TRUE);
      // The key depends on the number of record 0, so the file can be restored only after the same
      // first account has signed in again.
      WriteReconnectAccounts(RECONNECT_USER_FILE, m_AccTable, ReconnectFileKey(secret, m_AccTable.pRecords[0].szAccNo));
    }
    AppendReconnectJournal(RECONNECT_JOURNAL_FILE, CurrentHhmmss(), "Logout", '0');
  }
  // A restart chosen by hand passes 0, and ExitProgram then does not treat it as automatic and
  // deletes the account file.
  StoreRestart(RESTART_OPT_AUTO_RECONNECT, bAuto ? m_nReconnectCount : 0, "");
  // Closing goes through a posted WM_CLOSE, so this returns first and the restart request is
  // already in place when the frame closes.
  CloseModalDialogsAndQuit();
}

int CMainFrame::ReadReconnectFile(std::vector<ACCOUNT_RECORD>& rOut) {
  rOut.clear();
  // Record 0 must be filled in before this is called, since its number is part of the key.
  if (!IsReloginMode() || m_AccTable.nCount < 1 || m_AccTable.pRecords == nullptr) return -1;
  CString secret = GetReconnectSecret(RECONNECT_SECRET_SETTINGS, FALSE);
  // Without the secret the records cannot be restored, so the file is deleted rather than left
  // with passwords in it.
  if (secret.IsEmpty()) {
    ::DeleteFile(RECONNECT_USER_FILE);
    return -1;
  }
  return ReadReconnectAccounts(RECONNECT_USER_FILE, ReconnectFileKey(secret, m_AccTable.pRecords[0].szAccNo), rOut);
}

int CMainFrame::SendLogoutRequest(CCommThread* pThread) {
  // The return value tells whether any log-out is still waiting, not whether this one was sent: 1
  // is possible even for a thread that is not connected.
  if (pThread == nullptr || !pThread->IsConnectStatus()) return m_PendingLogouts.IsEmpty() ? 0 : 1;
  CONNECTION_ENTRY* pEntry = nullptr;
  for (int i = 0; i < m_ConnList.GetCount(); ++i)
    if (m_ConnList.GetAt(i)->GetThread() == pThread) pEntry = m_ConnList.GetAt(i);
  char s_body[kOwnLogoutBodyLen];
  CString local("000.000.000.000");
  SOCKET s = pThread->GetSocketHandle();
  sockaddr_in addr{};
  int nLen = sizeof(addr);
  if (s != INVALID_SOCKET && ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &nLen) == 0)
    local = FormatLocalAddress(addr.sin_addr.s_addr);
  BuildOwnLoginBody(s_body, TRUE, m_LoginInfo.szBrokerID, m_LoginInfo.szLoginID, local, IsKoreanVersion());
  DATA_REQRECORD rec;
  InitOwnHead(rec.hdr, pEntry != nullptr ? pEntry->nKind : CONN_KIND_TIVSVR, 502);
  rec.pInData = s_body;
  LRESULT lr = ::SendMessage(m_hWnd, WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&rec));
  // Only a request that was accepted is waited for; a refused one would never be answered and
  // would hold the exit until the timer.
  if (lr > 0) m_PendingLogouts.Add(pThread);
  return m_PendingLogouts.IsEmpty() ? 0 : 1;
}

void CMainFrame::LogoutConnections() {
  BOOL bPending = FALSE;
  for (int i = m_ConnList.GetCount() - 1; i >= 0; --i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    // Only own-server connections are asked to log out; exchange connections are passed over.
    if (p == nullptr || p->nKind != CONN_KIND_TIVSVR || p->nState != CONN_CONNECTED) continue;
    CCommThread* pThread = p->GetThread();
    if (pThread != nullptr && SendLogoutRequest(pThread) == 1) {
      // No longer CONN_CONNECTED, so a second call does not send the request again.
      p->nState = CONN_LOGGING_OUT;
      bPending = TRUE;
    }
  }
  if (bPending) {
    SetTimer(kLogoutWaitTimer, kLogoutWaitMs, &CMainFrame::ReloginTimerProc);
    m_bLogoutWaitRunning = 1;
  } else {
    // With nothing to wait for, the exit is posted at once.
    PostMessage(WM_TIV_EXIT_PROGRAM, 0, 0);
  }
}

void CMainFrame::OnLogoutWaitTimer() {
  KillTimer(kLogoutWaitTimer);
  // The flag goes down before the exit is posted, so an answer arriving after the timeout does not
  // post a second one.
  m_bLogoutWaitRunning = 0;
  PostMessage(WM_TIV_EXIT_PROGRAM, 0, 0);
}

int CMainFrame::OnOwnLogoutReply(DATA_RCVHEADER* pHead, int nLen) {
  // A refused log-out is not marked as answered; the timer then ends the wait.
  if (pHead == nullptr || nLen < static_cast<int>(sizeof(DATA_RCVHEADER)) || pHead->nResult != 0) return 0;
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(pHead->nDeviceID);
  if (pEntry == nullptr) pEntry = m_ConnList.FindKind(CONN_KIND_TIVSVR);
  if (pEntry == nullptr) return 0;
  m_PendingLogouts.MarkAnswered(pEntry->GetThread(), 1);
  // The exit is posted only when the last waiting log-out is answered and the timer has not ended
  // the wait already.
  if (m_PendingLogouts.IsEmpty() && m_bLogoutWaitRunning) {
    KillTimer(kLogoutWaitTimer);
    m_bLogoutWaitRunning = 0;
    PostMessage(WM_TIV_EXIT_PROGRAM, 0, 0);
  }
  return 1;
}

void CMainFrame::CloseModalDialogs() {
  // Only while something modal runs on the frame (it is disabled then).
  if (m_hWnd == nullptr || IsWindowEnabled()) return;
  HWND hWnd = ::GetWindow(m_hWnd, GW_HWNDFIRST);
  while (hWnd != nullptr) {
    // The next window is fetched first, because ending a dialog may change the window order that
    // the walk depends on.
    HWND hNext = ::GetWindow(hWnd, GW_HWNDNEXT);
    // Only dialogs that have a CDialog object of this program are ended; windows of others and
    // plain message boxes give null.
    if (auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd))) pDlg->EndDialog(0);
    hWnd = hNext;
  }
}

void CMainFrame::CloseModalDialogsAndQuit() {
  CloseModalDialogs();
  // Posted, so the modal loops ended above can return before the frame handles the close.
  PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::CancelLogin() {
  for (int i = 0; i < m_ConnList.GetCount(); ++i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    // Otherwise a connection timeout could still fire and bring up its message during the log-out.
    if (p != nullptr && p->nState == CONN_STARTING) StopEntryTimer(p);
  }
  CloseCertWaitDlg();
  StoreRestart(RESTART_OPT_LOGIN_FAILED, 0, "");
  LogoutConnections();
}

void CMainFrame::ExitProgram() {
  DestroyOptionSiseWnd();
  // From here IsRealtimeDrainStopped returns TRUE.
  m_bFrameClosing = 1;
  m_PendingLogouts.RemoveAll();
  // The further accounts' passwords stay on disk only for an automatic reconnection.
  const CTivMain_ChinaApp* pApp = TerminalApp();
  // All three conditions are needed: a restart was requested, it is a reconnection, and its count
  // is above 0. A restart chosen by hand has count 0, so its file is deleted.
  const BOOL bAutoRestart = pApp != nullptr && pApp->IsRestartRequested() &&
                            pApp->GetRestartRequest().nOptions == RESTART_OPT_AUTO_RECONNECT &&
                            pApp->GetRestartRequest().nReconnect > 0;
  if (!bAutoRestart) ::DeleteFile(RECONNECT_USER_FILE);
  CXTPMDIFrameWnd::OnClose();
}

void CMainFrame::ReloginFurtherAccounts() {
  if (m_AccTable.nCount <= 1 || m_AccTable.pRecords == nullptr) return;
  if (IsReloginMode()) {
    // Starts at 1, as record 0 is the account that has already signed in.
    for (int i = 1; i < m_AccTable.nCount; ++i) {
      const ACCOUNT_RECORD& acc = m_AccTable.pRecords[i];
      const CString name = passwordstore::AccountName(acc.szAccNo);
      // An account without a stored password is skipped and the others still log in.
      if (!passwordstore::Has(name)) continue;
      CTPApiLoginInfo info;
      std::memset(&info, 0, sizeof(info));
      info.nSessionType = 3;
      info.nApiSide = 2;
      int32_t minusOne = -1;
      std::memcpy(info.szZero, &minusOne, sizeof(minusOne));
      auto put = [](char* pDst, int nWidth, const CString& s) {
        // Copies at most one character less than the width, so the zeroed structure keeps a
        // terminator: a 16-byte field takes 15.
        int n = s.GetLength() < nWidth - 1 ? s.GetLength() : nWidth - 1;
        std::memcpy(pDst, static_cast<LPCSTR>(s), n);
      };
      put(info.szBrokerID, sizeof(info.szBrokerID), FieldText(acc.szBrokerID, sizeof(acc.szBrokerID), FieldTrim::Spaces));
      put(info.szUserID, sizeof(info.szUserID), FieldText(acc.szAccNo, sizeof(acc.szAccNo), FieldTrim::Spaces));
      // Trimmed, as the further accounts' log-ins always were.
      char stored[passwordstore::kMaxChars + 1] = {};
      passwordstore::CopyTo(name, stored, sizeof stored);
      // The blanks are skipped by moving a pointer inside the buffer, so no further copy of the
      // password is made that would need wiping.
      const char* from = stored;
      size_t n = std::strlen(stored);
      while (n > 0 && *from == ' ') ++from, --n;
      while (n > 0 && from[n - 1] == ' ') --n;
      std::memcpy(info.szPassword, from, n);
      WipeSecretBytes(stored, sizeof stored);
      put(info.szUserProductInfo, sizeof(info.szUserProductInfo), FieldText(acc.szProductID, sizeof(acc.szProductID), FieldTrim::Spaces));
      put(info.szAuthCode, sizeof(info.szAuthCode), FieldText(acc.szAuthCode, sizeof(acc.szAuthCode), FieldTrim::Spaces));
      put(info.szSiteID, sizeof(info.szSiteID), FieldText(acc.szSiteID, sizeof(acc.szSiteID), FieldTrim::Spaces));
      REQ_TRADE req;
      InitTradeRequest(req);
      req.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd));
      req.nTrCode = 52010;
      std::memcpy(req.szBrokerID, info.szBrokerID, sizeof(req.szBrokerID));
      std::memcpy(req.szUserID, info.szUserID, sizeof(req.szUserID));
      req.nBodyLen = static_cast<int>(sizeof(info));
      req.pBody = reinterpret_cast<BYTE*>(&info);
      ::SendMessage(m_hWnd, WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(&req), 0);
      // The request pointed at this structure, so it is wiped only after the synchronous send has
      // returned, and separately for each account.
      WipeSecretBytes(&info, sizeof(info));
    }
    return;
  }
  // A missing setting counts as 1, so the account manager opens unless the file says 0. In a
  // relogin this is never reached.
  if (::GetPrivateProfileInt("SHOWCONFIRM_WND", "START_POPUP", 1, ".\\SysFiles\\User\\launcher.ini") != 0)
    PostMessage(WM_TIV_OPEN_ACCOUNT_MANAGER, reinterpret_cast<WPARAM>(m_hWnd), 1);
}

void CMainFrame::ReregisterRealtime(CONNECTION_ENTRY* pEntry) {
  CCommThread* pThread = pEntry->GetThread();
  if (pEntry->pRegTable == nullptr || pThread == nullptr) return;
  int nSize = 0;
  HGLOBAL hBlock = pEntry->pRegTable->GetExchangeAutoUpdateSetList(nullptr, &nSize, 1);
  // The block is unlocked and freed here whether or not there was anything to send.
  if (hBlock != nullptr) {
    const auto* pBlock = static_cast<const BYTE*>(::GlobalLock(hBlock));
    if (pBlock != nullptr && nSize > 0) pThread->SendAutoUpdatePacket(pBlock, nSize, 0);
    ::GlobalUnlock(hBlock);
    ::GlobalFree(hBlock);
  }
  // The next update of every symbol counts as a first one again; it is the snapshot.
  pEntry->pRegTable->InitLastSiseData(nullptr);
  // Counted only when this entry is the current source of real-time data.
  if (pEntry == GetRealtimeEntry()) ++m_nRealtimeGeneration;
}
