// The connections of the main frame: the entries and their list, the tray icon of a
// connection, the set-up after the launcher's hand-over and the closing of every thread.
#include "core/connection/connection_setup.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/convert.h"
#include "core/app/application.h"
#include "core/app/resource_texts.h"
#include "core/connection/handover_file.h"
#include "core/mainframe/mainframe.h"
#include "tradewatch/trademanager.h"
#include "gateway/exchapi.h"
#include "gateway/rtregister.h"
#include "gateway/tivsvrport.h"
#include "platform/msgsender.h"
#include "platform/winprocess.h"
#include "symboltable/symboltable.h"

namespace {

void PutTrimmedText(char* pField, int nWidth, const char* pSrc, int nSrcWidth) {
  CString text = FieldText(pSrc, nSrcWidth, FieldTrim::Spaces);
  PutField(pField, nWidth, text);
  WipeMemory(text.GetBuffer(0), static_cast<size_t>(text.GetLength()));
  text.ReleaseBuffer(0);
}

}  // namespace

UINT g_nTivConnectSetupEndMsg = ::RegisterWindowMessage("TivConnectSetupEnd");

// ---------------------------------------------------------------------------------------
// The tray icon of a connection

IMPLEMENT_DYNAMIC(CTivTrayIcon, CXTTrayIcon)

BEGIN_MESSAGE_MAP(CTivTrayIcon, CXTTrayIcon)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTivTrayIcon::CTivTrayIcon() = default;

CTivTrayIcon::~CTivTrayIcon() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTivTrayIcon::CreateTrayIcon(LPCSTR lpszToolTip, CWnd* pParent, UINT nIconID, DWORD dwStyle) {
  BOOL bOk = Create(lpszToolTip, dwStyle, pParent, nIconID, 0, 0, false);
  if (!bOk) return FALSE;
  if (dwStyle & WS_VISIBLE)
    CXTTrayIcon::ShowIcon();
  else
    CXTTrayIcon::HideIcon();
  return TRUE;
}

BOOL CTivTrayIcon::ShowIcon() {
  m_nState = 0;
  return CXTTrayIcon::ShowIcon();
}

BOOL CTivTrayIcon::HideIcon() {
  m_nState = 0;
  return CXTTrayIcon::HideIcon();
}

void CTivTrayIcon::SetTrayIconState(int nState) {
  if (nState != 3) StopAnimation();
  CString tip = basekit::ResourceString(6039) + "(" + m_strName + ")";
  if (nState == 1) {
    SetTooltipText(tip);
    if (m_nDisconnectedIcon) SetIcon(m_nDisconnectedIcon);
  } else if (nState == 2) {
    tip += basekit::ResourceString(62488);
    SetTooltipText(tip);
    if (m_nConnectedIcon) SetIcon(m_nConnectedIcon);
  }
}

void CTivTrayIcon::StartAnimation(UINT uElapse) {
  CXTTrayIcon::StartAnimation(uElapse);
  if (!GetSafeHwnd()) return;
  if (m_nStopTimer) KillTimer(m_nStopTimer);
  m_nStopTimer = SetTimer(kTrayStopAnimTimer, 10000, nullptr);
}

void CTivTrayIcon::StopAnimation() {
  CXTTrayIcon::StopAnimation();
  if (m_nStopTimer && GetSafeHwnd()) KillTimer(m_nStopTimer);
  m_nStopTimer = 0;
}

void CTivTrayIcon::OnTimer(UINT_PTR nIDEvent) {
  CXTTrayIcon::OnTimer(nIDEvent);
  if (nIDEvent == kTrayStopAnimTimer) {
    StopAnimation();
    m_nState = 0;
  }
}

void CTivTrayIcon::OnDestroy() {
  if (m_nStopTimer) KillTimer(m_nStopTimer);
  m_nStopTimer = 0;
  CXTTrayIcon::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Entries and the list

CONNECTION_ENTRY::CONNECTION_ENTRY()
    : pTrayIcon(new CTivTrayIcon), pRegTable(new CAutoUpdateCodeMemInfoMan) {}

CONNECTION_ENTRY::~CONNECTION_ENTRY() {
  delete pTrayIcon;
  delete pRegTable;
}

CCommThread* CONNECTION_ENTRY::GetThread() const {
  // Cleared by the gateway from the connection's own thread.
  CWinThread* p = static_cast<CWinThread*>(
      ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(const_cast<CWinThread**>(&pThread)),
                                          nullptr, nullptr));
  return static_cast<CCommThread*>(p);
}

CConnectionList::~CConnectionList() { RemoveAll(); }

CONNECTION_ENTRY* CConnectionList::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  return static_cast<CONNECTION_ENTRY*>(m_arEntries[nIndex]);
}

void CConnectionList::Add(CONNECTION_ENTRY* pEntry) {
  if (pEntry != nullptr) m_arEntries.Add(pEntry);
}

int CConnectionList::IndexOf(const CONNECTION_ENTRY* pEntry) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arEntries[i] == pEntry) return i;
  return -1;
}

CONNECTION_ENTRY* CConnectionList::FromParam(LPARAM lParam) const {
  for (int i = 0; i < GetCount(); ++i)
    if (reinterpret_cast<LPARAM>(m_arEntries[i]) == lParam) return GetAt(i);
  return nullptr;
}

CONNECTION_ENTRY* CConnectionList::FindKind(int nKind, BOOL bFromEnd) const {
  const int n = GetCount();
  for (int k = 0; k < n; ++k) {
    CONNECTION_ENTRY* p = GetAt(bFromEnd ? n - 1 - k : k);
    if (p->nKind == nKind) return p;
  }
  return nullptr;
}

void CConnectionList::RemoveAll() {
  for (int i = GetCount() - 1; i >= 0; --i) {
    CONNECTION_ENTRY* p = GetAt(i);
    // A thread that would not end still holds the entry's address: the entry stays.
    if (CloseEntryThread(p, kCloseWaitBoundMs))
      delete p;
    else
      p->bAbandoned = 1;
  }
  m_arEntries.RemoveAll();
}

BOOL CloseEntryThread(CONNECTION_ENTRY* pEntry, DWORD nBoundMs) {
  if (pEntry == nullptr) return TRUE;
  CCommThread* pThread = pEntry->GetThread();
  if (pThread == nullptr) return TRUE;
  // The thread object knows whether it runs: an entry whose thread was started past the
  // set-up is not marked, and a running thread's object is its own to delete at its end.
  if (pThread->m_hThread == nullptr) {
    delete pThread;  // never ran: its destructor clears the field
    pEntry->pThread = nullptr;
    return TRUE;
  }
  pThread->CloseSocket();
  const DWORD start = ::GetTickCount();
  while (pEntry->GetThread() != nullptr && ::GetTickCount() - start < nBoundMs) ::Sleep(10);
  return pEntry->GetThread() == nullptr;
}

// ---------------------------------------------------------------------------------------
// Helpers

void FillCtpLoginInfo(const SESSION_BLOCK& session, CTPApiLoginInfo& info) {
  std::memset(&info, 0, sizeof info);
  info.nSessionType = 3;
  info.nApiSide = 2;
  std::memset(info.szZero, 0xFF, sizeof info.szZero);  // -1
  const LOGIN_INFO_BLOCK& login = session.login;
  PutTrimmedText(info.szBrokerID, 10, login.szBrokerID, 10);
  PutTrimmedText(info.szUserID, 15, login.szID, 15);
  passwordstore::CopyTo(passwordstore::kUser, info.szPassword, sizeof info.szPassword);  // the caller wipes it
  PutTrimmedText(info.szSiteID, 10, login.szSiteID, 10);
  CString product, auth;
  LookupProductEntry(session, FieldText(login.szSiteID, 10, FieldTrim::Spaces), login.cMode, product, auth);
  PutField(info.szUserProductInfo, 10, product);
  PutField(info.szAuthCode, 16, auth);
  WipeMemory(auth.GetBuffer(0), static_cast<size_t>(auth.GetLength()));
  auth.ReleaseBuffer(0);
}

void ResolveOwnServer(const SESSION_BLOCK& session, LPCSTR lpszSection, CString& strAddress, UINT& nPort) {
  CString address = FieldText(session.servers[0].szAddress, 20, FieldTrim::Spaces);
  CString port = FieldText(session.servers[0].szPort, 5, FieldTrim::Spaces);
  char buf[261] = {};
  ::GetPrivateProfileString(lpszSection, "IP", address, buf, sizeof buf, kManualServerFile);
  strAddress = buf;
  strAddress.Trim();
  nPort = static_cast<UINT>(::GetPrivateProfileInt(lpszSection, "Port", std::atoi(port), kManualServerFile));
}

DWORD GetStarterProcessId() {
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = ::GetCurrentProcessId();
  DWORD parent = 0;
  PROCESSENTRY32 pe{};
  pe.dwSize = sizeof pe;
  for (BOOL more = ::Process32First(snap, &pe); more; more = ::Process32Next(snap, &pe)) {
    if (pe.th32ProcessID == self) {
      parent = pe.th32ParentProcessID;
      break;
    }
  }
  ::CloseHandle(snap);
  return parent;
}

// ---------------------------------------------------------------------------------------
// The frame's set-up

BOOL CMainFrame::IsHandoverSenderAllowed() {
  // Of the other processes only the launcher that started this terminal hands over (a
  // process of the same user: the window service serves no other). A send within this
  // process (0: a direct call in this thread) is the program's own.
  const DWORD sender = ::GetMessageSenderProcessId();
  if (sender == 0 || sender == ::GetCurrentProcessId()) return TRUE;
  if (m_dwLauncherPid == 0) m_dwLauncherPid = GetStarterProcessId();
  return sender == m_dwLauncherPid;
}

void CMainFrame::CloseCertWaitDlg() {
  if (m_pCertWaitDlg == nullptr) return;
  CWnd* p = m_pCertWaitDlg;
  m_pCertWaitDlg = nullptr;
  if (p->GetSafeHwnd()) {
    p->ShowWindow(SW_HIDE);
    RedrawWindow();
    p->DestroyWindow();
  }
}

void CMainFrame::LookupProduct(LPCSTR lpszSite, char cSimulation, CString& strProductID, CString& strAuthCode) const {
  LookupProductEntry(m_MFData.m_Session, lpszSite, cSimulation, strProductID, strAuthCode);
}

BOOL CMainFrame::ReadHandoverFile(LONG nKey) {
  if (m_bHandoverRead) return FALSE;  // read once per process
  m_bHandoverRead = TRUE;
  CStringArray lines;
  HANDOVER_RESULT result;
  if (!LoadHandoverFile(kHandoverFileName, nKey, m_MFData, result, &lines)) {
    LogLine("Hand-over file not found or not readable");
    return FALSE;
  }
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) LogLine(lines[i]);
  m_cHandoverMedia = result.cMedia;

  LOGIN_INFO_BLOCK& login = m_LoginInfo;
  if (login.szLevel[0] == 'N') {
    // This ID may not use the terminal: the user is told (after the launcher got its
    // answer), the launcher restarts and the program ends.
    m_bHandoverRefused = TRUE;
    PostMessage(g_nTivConnectSetupEndMsg, kSetupEndRefusedId, 0);
    return TRUE;
  }
  login.cQuoteOnly = login.szLevel[2] == 'Y' ? 'N' : 'Y';
  if (login.szLevel[2] == 'Y') BuildAccountTable();
  // The order log of the trade manager follows the level's order-log flag.
  m_bOrderLogRequested = login.szLevel[3] == 'Y';
  if (m_bOrderLogRequested && m_pTradeManager != nullptr) m_pTradeManager->SetLogSave(1);
  ApplyUserLevel();
  return TRUE;
}

void CMainFrame::BuildAccountTable() {
  CStringArray lines;
  std::vector<ACCOUNT_RECORD> saved;
  std::vector<REGISTERED_ACCOUNT> registered;
  if (TerminalCommandLine().nReconnect > 0) {
    // Relogin mode: the further accounts saved before the automatic restart.
    if (ReadReconnectFile(saved) < 0) saved.clear();
  } else if (m_LoginInfo.cMultiMode != 'N') {
    CStringArray records;
    ReadRegisteredAccountTexts(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      REGISTERED_ACCOUNT a;
      if (ParseRegisteredAccount(records[i], a)) registered.push_back(a);
    }
  }
  BuildAccountRecords(m_MFData, saved.empty() ? nullptr : saved.data(), static_cast<int>(saved.size()),
                      registered.empty() ? nullptr : registered.data(), static_cast<int>(registered.size()), &lines);
  if (!saved.empty()) WipeMemory(saved.data(), saved.size() * sizeof(ACCOUNT_RECORD));
  ::DeleteFile(".\\SysFiles\\User\\ReconnUserInfo.tmp");
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) LogLine(lines[i]);
}

void CMainFrame::ApplyUserLevel() {
  const LOGIN_INFO_BLOCK& login = m_LoginInfo;
  const BOOL bView = ::GetPrivateProfileInt("IsViewMakeMenu", "VIEW", 0, ".\\MakeBrevantoPathglow.ini") == 1;
  const CString id = FieldText(login.szID, 15, FieldTrim::Spaces);
  auto apply = [&](const char* level) {
    CString code = CString(level) + id;
    CMainMenuMan::ConvUserLevel(code);
    m_strMenuLevels += CString(level) + " ";
  };
  m_strMenuLevels.Empty();
  const char cLevel = login.szLevel[0];
  const char cMedia = m_cHandoverMedia;
  if (cLevel == 'A') {
    apply("S2");
    if (bView) apply("S1");
  } else if (cLevel == 'S') {
    apply("S5");
  } else if (cLevel == 'U') {
    apply((cMedia == 'X' || cMedia == 'Y' || cMedia == 'Z') ? "C2" : "C3");
    if (login.cQuoteOnly == 'Y') apply("C4");
    if (login.cMode == 'Y') apply("C5");
    if (bView) apply("C1");
  } else {
    apply("C6");
  }
  m_strMenuLevels.TrimRight();
  LoadMainMenuReported();
  RebuildMenuBar();
  SetManagementMenuIcons();
  AdaptManagementMenu(bView);

  // The title: the program's name, and the simulation server's.
  CString title = basekit::ResourceString(6039) + " ";
  if (login.cMode == 'Y') {
    CString name(login.szName, static_cast<int>(strnlen(login.szName, sizeof login.szName)));
    name.TrimRight();
    CString part;
    part.Format("[%s] ", (LPCSTR)name);
    title += part;
  }
  m_strTitle = title;
  if (GetSafeHwnd()) SetWindowText(title);
}

void CMainFrame::AdaptManagementMenu(BOOL bView) {
  if (CXTPControls* pControls = GetManagementMenuControls()) {
    AdaptManagementControls(pControls, bView);
    return;
  }
  HMENU hBar = GetSafeHwnd() ? ::GetMenu(m_hWnd) : nullptr;
  HMENU hPopup = hBar ? ::GetSubMenu(hBar, 0) : nullptr;
  if (hPopup == nullptr) return;
  CMenu* pMenu = CMenu::FromHandle(hPopup);
  const LOGIN_INFO_BLOCK& login = m_LoginInfo;
  const int nAccounts = m_AccTable.nCount;
  // Items by their place in the layout, each checked to be the expected command.
  int nRemoved = 0;
  auto removeAt = [&](int nPos, UINT nCmd) {
    int at = nPos - nRemoved;
    if (pMenu->GetMenuItemID(at) != nCmd) return false;
    pMenu->RemoveMenu(at, MF_BYPOSITION);
    ++nRemoved;
    return true;
  };
  if (login.cMultiMode == 'N' || login.cQuoteOnly == 'Y') removeAt(7, 33033);
  if (nAccounts < 2 || login.nMultiCount < nAccounts - 1) {
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i) {
      if (pMenu->GetMenuItemID(i) == 33122) {
        pMenu->RemoveMenu(i, MF_BYPOSITION);
        break;
      }
    }
  }
  if (!(bView && login.szLevel[0] == 'A')) {
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i) {
      if (pMenu->GetMenuItemID(i) != 33121) continue;
      pMenu->RemoveMenu(i, MF_BYPOSITION);
      if (!bView && i < static_cast<int>(pMenu->GetMenuItemCount()) &&
          (pMenu->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR))
        pMenu->RemoveMenu(i, MF_BYPOSITION);
      break;
    }
  }
  ::DrawMenuBar(m_hWnd);
}

// The same rules on the menu bar's first pop-up, where separators are group marks.
void CMainFrame::AdaptManagementControls(CXTPControls* pControls, BOOL bView) {
  const LOGIN_INFO_BLOCK& login = m_LoginInfo;
  const int nAccounts = m_AccTable.nCount;
  auto remove = [&](int nCmd, BOOL bDropGroupMark) {
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CXTPControl* pControl = pControls->GetAt(i);
      if (pControl->GetID() != nCmd) continue;
      const BOOL bGroup = pControl->GetBeginGroup();
      pControls->Remove(i);
      // The separator below the item goes with it; the group mark above it moves down.
      if (i < pControls->GetCount()) {
        CXTPControl* pNext = pControls->GetAt(i);
        if (bDropGroupMark && !bGroup) pNext->SetBeginGroup(FALSE);
        else if (bGroup) pNext->SetBeginGroup(TRUE);
      }
      return;
    }
  };
  if (login.cMultiMode == 'N' || login.cQuoteOnly == 'Y') remove(33033, FALSE);
  if (nAccounts < 2 || login.nMultiCount < nAccounts - 1) remove(33122, FALSE);
  if (!(bView && login.szLevel[0] == 'A')) remove(33121, !bView);
}

void CMainFrame::SetupTrayIcon(CONNECTION_ENTRY* pEntry, LPCSTR lpszName) {
  CTivTrayIcon* pIcon = pEntry->pTrayIcon;
  if (pIcon == nullptr) return;
  pIcon->m_strName = lpszName;
  pIcon->m_nConnectedIcon = kTrayIconConnected;
  pIcon->m_nDisconnectedIcon = kTrayIconDisconnected;
  const UINT anim[2] = {kTrayIconSignal, kTrayIconConnected};
  pIcon->SetAnimationIcons(anim, 2);
  pIcon->CreateTrayIcon(basekit::ResourceString(6039), this, kTrayIconDisconnected, WS_POPUP);
}

BOOL CMainFrame::BuildCtpThread(CONNECTION_ENTRY* pEntry) {
  const CString name = ResStringField(63477, 0);
  SetupTrayIcon(pEntry, name);
  const int nRetry = m_SetupInfo.UseReLogin == 2 ? 1 : 0;
  auto* pThread = new CCommRcvDataManCTPSvrThread(CONN_KIND_CTPAPI, 1, nRetry);
  pEntry->pThread = pThread;

  auto* pParam = new CTPServerThreadParam;
  pParam->nReserved = pEntry->bEnabled;
  pParam->hStatusWnd = GetSafeHwnd();
  pParam->nStatusMsg = WM_TIV_CONNECTION_STATE;
  pParam->cProvideKind = static_cast<char>('0' + ::GetPrivateProfileInt("HOSTSET", "NetworkProvide", 0, kHostSetFile));
  pParam->cSimulFlag = m_LoginInfo.cMode == 'Y' ? 'Y' : 'N';
  pParam->nServerGroup = m_Session.servers[1].nValue;
  pParam->strSystemName = name;
  pParam->strMsgTemplates = basekit::ResourceString(6053);
  pThread->SetNetworkInfo(pEntry, pEntry->ThreadSlot());
  pThread->InitializeCriticalSec();
  pThread->SetCTPThreadParams(pParam);

  CTPApiLoginInfo info;
  FillCtpLoginInfo(m_Session, info);
  CString line;
  line.Format("CTP Login Site[%s] Broker[%s] User[%s] ProductID[%s]", (LPCSTR)FieldText(info.szSiteID, 10, FieldTrim::Spaces),
              info.szBrokerID, info.szUserID, info.szUserProductInfo);
  LogLine(line);
  m_nCtpLoginCount = 0;
  BOOL bAny = FALSE;
  if (m_LoginInfo.szLevel[1] == 'Y') {
    bAny = TRUE;
    info.nSessionType = 2;
    info.nApiSide = 1;
    if (pThread->AddInitLoginInfo(&info) > 0) ++m_nCtpLoginCount;
  }
  if (m_LoginInfo.szLevel[2] == 'Y') {
    bAny = TRUE;
    info.nSessionType = 1;
    info.nApiSide = 2;
    if (pThread->AddInitLoginInfo(&info) > 0) ++m_nCtpLoginCount;
  }
  WipeMemory(&info, sizeof info);
  if (!bAny) pEntry->bEnabled = 0;
  return pEntry->pThread != nullptr;
}

BOOL CMainFrame::BuildTivSvrThread(CONNECTION_ENTRY* pEntry) {
  CString address;
  UINT nPort = 0;
  ResolveOwnServer(m_Session, basekit::ResourceString(60699), address, nPort);
  SetupTrayIcon(pEntry, basekit::ResourceString(63478));
  auto* pParam = new RcvDataBuffManParam{nullptr, pEntry->bEnabled};
  auto* pThread = new CCommRcvDataManTivSvrThread(CONN_KIND_TIVSVR, 0);
  pEntry->pThread = pThread;
  pThread->SetNetworkInfo(pEntry, pEntry->ThreadSlot());
  pThread->InitializeCriticalSec();
  pThread->SetThreadParams(pParam);
  pThread->Connect(address, nPort, GetSafeHwnd(), WM_TIV_CONNECTION_STATE, WM_TIV_NETWORK_ERROR);
  m_strOwnServerAddress = address;
  m_nOwnServerPort = nPort;
  if (m_pTradeManager != nullptr) {
    CString front;
    front.Format("tcp://%s:%u", address.GetString(), nPort);
    m_pTradeManager->SetDataServerFront(front);  // the order log's server copy names this interface
  }
  return pEntry->pThread != nullptr;
}

BOOL CMainFrame::StartConnection(CONNECTION_ENTRY* pEntry, UINT nTimeoutMs) {
  CCommThread* pThread = pEntry->GetThread();
  if (pThread == nullptr || pEntry->bThreadStarted || !pThread->CreateThread()) return FALSE;
  pEntry->bThreadStarted = 1;
  pEntry->nState = CONN_STARTING;
  // The time-out's end belongs to the connection results.
  if (pEntry->nTimerID != 0) SetTimer(pEntry->nTimerID, nTimeoutMs, &CMainFrame::ReloginTimerProc);
  return TRUE;
}

BOOL CMainFrame::SetupConnections(LONG nKey) {
  // 1: the authentication wait, until the log-in completes or fails.
  CreateCertWaitDlg(this, &m_pCertWaitDlg);
  // 2: the hand-over (the log-in block, the server block, the products and accounts).
  ReadHandoverFile(nKey);
  // 3: the launcher may go now.
  if (::InSendMessage()) ::ReplyMessage(1);
  if (m_bHandoverRefused) return FALSE;

  SESSION_BLOCK& s = m_Session;
  // 4: the exchange-API entry.
  auto* pCtp = new CONNECTION_ENTRY;
  pCtp->nKind = CONN_KIND_CTPAPI;
  pCtp->nDeviceNo = 1;
  pCtp->nState = CONN_IDLE;
  pCtp->nTimerID = static_cast<int>(kCtpApiTimeoutTimer);
  pCtp->bEnabled = s.servers[1].cEnable == '0' ? 1 : 0;
  if (!BuildCtpThread(pCtp)) pCtp->bEnabled = 0;
  m_ConnList.Add(pCtp);

  // 5: the own-server entry.
  auto* pTiv = new CONNECTION_ENTRY;
  pTiv->nKind = CONN_KIND_TIVSVR;
  pTiv->nDeviceNo = 0;
  pTiv->nState = CONN_IDLE;
  pTiv->nTimerID = static_cast<int>(kTivSvrTimeoutTimer);
  pTiv->bEnabled = (s.servers[0].cEnable == '0' && FieldText(s.servers[0].szAddress, 20, FieldTrim::Spaces).GetLength() > 6) ? 1 : 0;
  if (!BuildTivSvrThread(pTiv)) pTiv->bEnabled = 0;
  m_ConnList.Add(pTiv);

  // 6: the poll of the threads.
  StartPollTimer();

  // 7: the first enabled entry starts; the next one when it has connected.
  BOOL bStarted = FALSE;
  for (int i = 0; i < m_ConnList.GetCount() && !bStarted; ++i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    if (p->nState != CONN_IDLE || !p->bEnabled) continue;
    UINT nTimeout = kConnectTimeoutMs;
    if (p->nTimerID == static_cast<int>(kCtpApiTimeoutTimer)) {
      nTimeout = CtpConnectTimeoutMs(m_nCtpLoginCount);
      m_nCtpTimeoutMs = nTimeout;
      CString line;
      line.Format("CTP TimeOut Count Max:[%d],Time[%d]", m_nCtpLoginCount, static_cast<int>(nTimeout));
      LogLine(line);
    }
    bStarted = StartConnection(p, nTimeout);
  }
  if (!bStarted) {
    // 8: nothing to connect to (told once the handler has returned).
    PostMessage(g_nTivConnectSetupEndMsg, kSetupEndNoConnection, 0);
    return FALSE;
  }
  return TRUE;
}

LRESULT CMainFrame::OnConnectSetupEnd(WPARAM wParam, LPARAM) {
  if (wParam == kSetupEndCloseWait) {
    // The frame's own wait for the hand-over opened after the hand-over came.
    if (IsStartSessionTaken()) {
      KillTimer(kLauncherReplyTimer);
      m_bWaitingForLauncher = FALSE;
    }
    return 1;
  }
  CloseCertWaitDlg();
  if (wParam == kSetupEndRefusedId) {
    CString text = basekit::ResourceString(63467), id = FieldText(m_LoginInfo.szID, 15, FieldTrim::Spaces);
    text.Replace("%1", id);
    ConnectMessageBox(text, MB_OK | MB_ICONERROR | MB_TOPMOST);
    if (auto* app = dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp())) app->SetRestartRequest(1, 1, 0, "");
    PostMessage(WM_TIV_EXIT_PROGRAM, 0, 0);
    return 1;
  }
  if (wParam == kSetupEndNoConnection) {
    ConnectMessageBox(basekit::ResourceString(62813), MB_OK | MB_ICONERROR | MB_TOPMOST);
    LogoutConnections();
    return 1;
  }
  return 0;
}

int CMainFrame::ReadRegisteredAccountTexts(CStringArray& records) {
  records.RemoveAll();
  if (!ReadRegisteredAccounts(GetAccountOwner(), FALSE, records)) records.RemoveAll();
  return static_cast<int>(records.GetSize());
}

int CMainFrame::ConnectMessageBox(LPCSTR lpszText, UINT nType, LPCSTR lpszCaption) {
  CString caption = lpszCaption ? CString(lpszCaption) : basekit::ResourceString(6039);
  return ::MessageBox(GetSafeHwnd(), lpszText, caption, nType);
}

int CMainFrame::StartNextConnection(CONNECTION_ENTRY* pAfter) {
  int nFrom = pAfter ? m_ConnList.IndexOf(pAfter) + 1 : 0;
  if (pAfter != nullptr && nFrom == 0) return 0;  // not an entry of the list
  for (int i = nFrom; i < m_ConnList.GetCount(); ++i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    if (p->nState != CONN_IDLE || !p->bEnabled) continue;
    if (StartConnection(p, kConnectTimeoutMs)) return 1;
  }
  return 0;
}

void CMainFrame::CloseAllConnections() {
  for (int i = m_ConnList.GetCount() - 1; i >= 0; --i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    if (p->GetThread() != nullptr && !CloseEntryThread(p, kCloseWaitBoundMs)) {
      CString line;
      line.Format("Connection thread %d did not end in %u ms", p->nKind, static_cast<unsigned>(kCloseWaitBoundMs));
      LogLine(line);
    }
  }
}
