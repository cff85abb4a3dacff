// The main frame's answers of the main-window protocol that are not about accounts.
#include <cstdlib>
#include <cstring>

#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "bars/settings/setting_files.h"
#include "core/connection/server_time.h"
#include "core/mainframe/mainframe.h"
#include "core/mainframe/registered_windows.h"
#include "dock.h"
#include "greeks/optgreeks.h"
#include "platform/afxfile.h"
#include "trade.h"

// Answers the main-window protocol apart from accounts: connections, data, orders, screens,
// settings, lock and menu commands. Most handlers unpack wParam and lParam, call one member that
// does the work and turn its result into an LRESULT. Pointers travel as plain integers, so sender
// and handler must agree on their types. Shared flags tie handlers together: m_bLinkSuspended
// holds back symbol links while a work group loads, m_bFullScreen rules the size handlers and
// m_nLocked decides whether the frame may open. Broadcasts go out through CollectStationScreens,
// SendToTicker and RegisteredWindowList.
UINT g_nTivHitCapButtonMsg = ::RegisterWindowMessageA(TIV_MSGNAME_HITCAPBUTTON);
UINT g_nTivFakeMaximizeMsg = ::RegisterWindowMessageA(TIV_MSGNAME_FAKEMAXIMIZE);

UINT TivHitCapButtonMessage() {
  // Tries again if the start-up registration gave 0. Windows returns the same number for the same
  // name during a session, so a repeated call does no harm.
  if (g_nTivHitCapButtonMsg == 0) g_nTivHitCapButtonMsg = ::RegisterWindowMessageA(TIV_MSGNAME_HITCAPBUTTON);
  return g_nTivHitCapButtonMsg;
}

UINT TivFakeMaximizeMessage() {
  if (g_nTivFakeMaximizeMsg == 0) g_nTivFakeMaximizeMsg = ::RegisterWindowMessageA(TIV_MSGNAME_FAKEMAXIMIZE);
  return g_nTivFakeMaximizeMsg;
}

namespace {

// Sends a message to a window and every window inside it.
void SendToWindowTree(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // The check is repeated at each level, since a handler may have destroyed windows further down
  // before the walk reaches them.
  if (!::IsWindow(hWnd)) return;
  ::SendMessage(hWnd, nMsg, wParam, lParam);
  // Only direct children are listed here; the recursion takes in their children, so the parent
  // gets the message before its descendants.
  for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    SendToWindowTree(hChild, nMsg, wParam, lParam);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Log-in hand-over, connections and exit

LRESULT CMainFrame::OnTivSimSocketState(WPARAM wParam, LPARAM lParam) {
  HandleConnectionState(wParam, lParam);
  return 1;
}

LRESULT CMainFrame::OnTivCancelLogin(WPARAM, LPARAM) {
  CancelLogin();
  return 1;
}

LRESULT CMainFrame::OnTivNetworkError(WPARAM wParam, LPARAM lParam) {
  HandleSocketError((int)wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnTivNetworkErrorAck(WPARAM, LPARAM) {
  AcknowledgeNetworkError();
  return 1;
}

LRESULT CMainFrame::OnTivExitProgram(WPARAM, LPARAM) {
  // The flag is set before ExitProgram runs, so a second request that arrives during the exit gets
  // 0 and does not start it again.
  if (m_bExitRequested) return 0;
  m_bExitRequested = 1;
  ExitProgram();
  return 1;
}

LRESULT CMainFrame::OnTivAnswerOne(WPARAM, LPARAM) { return 1; }
LRESULT CMainFrame::OnTivAnswerZero(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnTivGetReconnectLog(WPARAM wParam, LPARAM) {
  auto* pLines = reinterpret_cast<CStringArray*>(wParam);
  CStdioFile file;
  // A missing file or a null array gives FALSE and leaves the array as it was. Lines are added to
  // what the array already holds; it is not cleared first.
  if (pLines == nullptr || !file.Open(".\\SysFiles\\User\\AutoReconnect.log", CFile::modeRead | CFile::typeText))
    return FALSE;
  CString line;
  while (file.ReadString(line)) pLines->Add(line);
  file.Close();
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Data requests, real-time data, greeks, time

LRESULT CMainFrame::OnTivRequestData(WPARAM wParam, LPARAM lParam) {
  return QueueDataRequest(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<void*>(lParam));
}

LRESULT CMainFrame::OnTivRequestDataRaw(WPARAM wParam, LPARAM lParam) {
  return QueueRawPacket(reinterpret_cast<RAW_REQUEST_INFO*>(wParam), reinterpret_cast<void*>(lParam));
}

LRESULT CMainFrame::OnTivRcvData(WPARAM wParam, LPARAM lParam) {
  return HandleOwnDataReply((int)wParam, reinterpret_cast<void*>(lParam));
}

LRESULT CMainFrame::OnTivRegisterRealtime(WPARAM wParam, LPARAM lParam) {
  return RegisterRealtime(reinterpret_cast<CIFAutoCommRcv*>(wParam), reinterpret_cast<void*>(lParam));
}

LRESULT CMainFrame::OnTivGetRealtimeSnapshot(WPARAM wParam, LPARAM lParam) {
  return (LRESULT)GetRealtimeSnapshot(reinterpret_cast<CIFAutoCommRcv*>(wParam), reinterpret_cast<int*>(lParam));
}

LRESULT CMainFrame::OnTivGetLastQuote(WPARAM, LPARAM lParam) {
  return GetLastQuote(reinterpret_cast<char*>(lParam));
}

LRESULT CMainFrame::OnTivGetDayLimits(WPARAM, LPARAM lParam) { return GetDayLimits(reinterpret_cast<char*>(lParam)); }

LRESULT CMainFrame::OnTivRequestGreeks(WPARAM wParam, LPARAM lParam) {
  // The thread is held by a general pointer, so the cast also covers the case of no thread: both a
  // null pointer and another thread type give 0.
  auto* pGreeks = dynamic_cast<COptGreeksThread*>(m_pGreeksThread);
  return pGreeks != nullptr ? pGreeks->SendAutoGreeks(wParam, lParam) : 0;
}

LRESULT CMainFrame::OnTivGetVolatilityPeriod(WPARAM, LPARAM) {
  CProfile profile(".\\SysFiles\\User\\launcher.ini", "Greeks");
  // 60 is the answer when the file or the key is missing. The file is read anew at each call, so a
  // changed setting takes effect without a restart.
  return profile.GetProfileIntA("VOLATILITY_PERIOD", 60);
}

LRESULT CMainFrame::OnTivGetCDInterest(WPARAM, LPARAM) {
  CProfile profile(".\\SysFiles\\User\\launcher.ini", "Greeks");
  return profile.GetProfileIntA("CDINTEREST", 0);
}

LRESULT CMainFrame::OnTivCheckServerTime(WPARAM, LPARAM) { return StartServerTimeCheck(); }

LRESULT CMainFrame::OnTivGetServerTime(WPARAM, LPARAM) {
  // 0 tells the caller that no clock thread exists. OnTivGetToday follows the same rule, and the
  // image file name in the screen capture is built from its answer.
  return m_ServerTime.pThread != nullptr ? GetServerTimeNow() : 0;
}

LRESULT CMainFrame::OnTivGetToday(WPARAM, LPARAM) { return m_ServerTime.pThread != nullptr ? GetServerToday() : 0; }

LRESULT CMainFrame::OnTivGetTradeDate(WPARAM, LPARAM) {
  // The date is worked out on first use; 0 means not yet known, and later calls reuse the stored
  // value.
  if (m_ServerTime.nTradeDate == 0) ComputeTradeDate();
  return m_ServerTime.nTradeDate;
}

LRESULT CMainFrame::OnTivSimRequest(WPARAM wParam, LPARAM lParam) { return SimulationRequest(wParam, lParam); }

LRESULT CMainFrame::OnTivSimRelease(WPARAM wParam, LPARAM lParam) {
  SimulationRelease(wParam, lParam);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Orders and the trade manager

LRESULT CMainFrame::OnTivSendOrder(WPARAM wParam, LPARAM lParam) { return TradeManagerSendOrder(wParam, lParam); }

LRESULT CMainFrame::OnTivSendIntegrationOrder(WPARAM, LPARAM lParam) {
  return TradeManagerSendIntegrationOrder(lParam);
}

// Sends a list of order records held as raw pointers. The caller keeps the list and the records,
// and each record must reach at least to byte 40, the confirmation character read and written
// below.
LRESULT CMainFrame::OnTivSendOrderList(WPARAM wParam, LPARAM lParam) {
  auto* pOrders = reinterpret_cast<CPtrArray*>(lParam);
  if (pOrders == nullptr || pOrders->GetSize() == 0) return 0;
  // One order goes straight to the single-order path, which leaves its confirmation character
  // alone. Only 3 counts as sent there.
  if (pOrders->GetSize() == 1) return OnTivSendIntegrationOrder(0, (LPARAM)pOrders->GetAt(0)) == 3 ? 1 : 0;
  const int nCommonFirst = LoadCommonOrderSetting();
  const char cConfirm = static_cast<const char*>(pOrders->GetAt(0))[40];
  // The first order decides for the whole list: '2' always asks, '1' asks just when the common
  // setting is 1, and other characters do not ask.
  if (cConfirm == '2' || (cConfirm == '1' && nCommonFirst == 1)) {
    CWnd* pOwner = wParam ? CWnd::FromHandle(reinterpret_cast<HWND>(wParam)) : this;
    if (!ConfirmOrderList(pOwner, pOrders)) return 0;
  }
  for (INT_PTR i = 0; i < pOrders->GetSize(); ++i) {
    // The question has been settled for the whole list, so '0' replaces the mark in every record.
    // This changes the caller's own records, and a list sent again will not ask here.
    static_cast<char*>(pOrders->GetAt(i))[40] = '0';
    OnTivSendIntegrationOrder(0, (LPARAM)pOrders->GetAt(i));
  }
  // For two or more orders, 1 means the list was gone through; the answers of the single orders
  // are not collected.
  return 1;
}

LRESULT CMainFrame::OnTivSendTrade(WPARAM wParam, LPARAM) {
  void* pHead = reinterpret_cast<void*>(wParam);
  if (pHead == nullptr) return 0;
  // The packet must begin with an int that names its kind. That number picks the connection and
  // goes along with the packet or the local answer.
  const int nKind = *static_cast<const int*>(pHead);
  CString server;
  const int nState = FindTradeConnection(nKind, server);
  if (nState < 0) return 0;  // no such connection or no thread
  // States 6 and 13 let a packet go out; any other state that is not negative gets a local answer
  // below.
  if (nState == 6 || nState == 13) {
    // A quote-only log-in has a usable connection but may not trade, so the sender gets an answer
    // with code 1000005 in place of a server reply. The return is still 1, because the request was
    // answered.
    if (m_LoginInfo.cQuoteOnly == 'Y') {
      CString text;
      text.LoadString(6051);
      AnswerTradeLocally(nKind, pHead, 1000005, text);
      return 1;
    }
    return PassTradePacket(nKind, pHead);
  }
  CString format, text;
  format.LoadString(63081);
  text = format;
  // The resource text marks the place of the server name with %1. CString::Format would not fill
  // that marker, hence Replace.
  text.Replace("%1", server);
  AnswerTradeLocally(nKind, pHead, 1000100, text);
  return 1;
}

LRESULT CMainFrame::OnTivSendTradeText(WPARAM wParam, LPARAM lParam) {
  return AnswerTradeText(reinterpret_cast<void*>(wParam), reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CMainFrame::OnTivRcvTrade(WPARAM wParam, LPARAM) { return TradeManagerRcvTrade(wParam); }
LRESULT CMainFrame::OnTivNotifyTrade(WPARAM wParam, LPARAM lParam) { return HandleTradeNotice(wParam, lParam); }

LRESULT CMainFrame::OnTivAccountQueryDone(WPARAM wParam, LPARAM lParam) {
  AccountQueryDone(wParam, lParam);
  return 1;
}

LRESULT CMainFrame::OnTivRelayTradeNotice(WPARAM wParam, LPARAM lParam) {
  // Goes to every window inside every collected screen, since a window that shows orders may sit
  // at any depth. The system order manager gets its own message, at its top window only.
  CPtrArray screens;
  CollectStationScreens(screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    SendToWindowTree(static_cast<CWnd*>(screens[i])->GetSafeHwnd(), WM_TIV_NOTIFY_TRADE, wParam, lParam);
  if (CWnd* pMan = GetSystemOrderManWnd()) pMan->SendMessage(WM_TIV_NOTIFY_TRADE, wParam, lParam);
  return 0;
}

// wParam 1 adds, 2 removes, and other values do nothing. The array holds plain pointers, so a
// window has to be taken out before its object is deleted. OnCopyData sends account data to the
// windows listed here.
LRESULT CMainFrame::OnTivRegisterOrderWindow(WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = reinterpret_cast<CWnd*>(lParam);
  if (wParam == 1) {
    m_OrderWindows.Add(pWnd);
  } else if (wParam == 2) {
    // Adding does not look for duplicates and removal drops one match, so a window added twice
    // must be removed twice.
    for (INT_PTR i = 0; i < m_OrderWindows.GetSize(); ++i) {
      if (m_OrderWindows[i] == pWnd) {
        m_OrderWindows.RemoveAt(i);
        break;
      }
    }
  }
  return 0;
}

LRESULT CMainFrame::OnTivForwardToTradeManager(WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = GetTradeManagerWnd();
  // The message is passed on unchanged. Without a trade manager window the sender gets 0, the same
  // as an answer of 0 from it.
  return pWnd != nullptr ? pWnd->SendMessage(WM_TIV_FORWARD_TO_TRADE_MANAGER, wParam, lParam) : 0;
}

LRESULT CMainFrame::OnTivForwardToSystemOrderMan(WPARAM wParam, LPARAM lParam) {
  if (CWnd* pWnd = GetSystemOrderManWnd()) pWnd->SendMessage(WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnTivAddAccountListener(WPARAM wParam, LPARAM) { return TradeManagerAccountListener(wParam, TRUE); }

LRESULT CMainFrame::OnTivRemoveAccountListener(WPARAM wParam, LPARAM) {
  return TradeManagerAccountListener(wParam, FALSE);
}

LRESULT CMainFrame::OnTivGetOrderLog(WPARAM wParam, LPARAM lParam) {
  TradeManagerGetOrderLog(reinterpret_cast<CStringArray*>(wParam), (int)lParam);
  return 0;
}

LRESULT CMainFrame::OnTivGetSystemAccountInfo(WPARAM, LPARAM) { return (LRESULT)GetSystemAccountInfo(); }
LRESULT CMainFrame::OnTivGetTradeManager(WPARAM, LPARAM) { return (LRESULT)GetTradeManager(); }

LRESULT CMainFrame::OnTivOpenOrderSetup(WPARAM, LPARAM lParam) {
  // Without an owner handle the frame itself owns the dialog. The last argument is 2 here and 1
  // from the menu command.
  OpenOrderSetup(lParam ? CWnd::FromHandle(reinterpret_cast<HWND>(lParam)) : this, 2);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Screens and the work space

LRESULT CMainFrame::OnTivGetScreenClass(WPARAM wParam, LPARAM) { return (LRESULT)GetScreenClass((int)wParam); }

LRESULT CMainFrame::OnTivOpenScreen(WPARAM wParam, LPARAM lParam) {
  OpenScreen((int)wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnTivCanOpenScreen(WPARAM wParam, LPARAM lParam) {
  return CanOpenScreen(reinterpret_cast<CDockStation*>(wParam), reinterpret_cast<void*>(lParam));
}

LRESULT CMainFrame::OnTivGetDockStation(WPARAM, LPARAM) { return (LRESULT)GetActiveDockStation(); }

LRESULT CMainFrame::OnTivFindOpenScreens(WPARAM wParam, LPARAM lParam) {
  FindOpenScreens(reinterpret_cast<CPtrList*>(wParam), (int)lParam);
  return 1;
}

LRESULT CMainFrame::OnTivGetOwnerScreen(WPARAM wParam, LPARAM) {
  // The search starts at the window itself, so a screen passed in is its own answer. A window
  // outside any screen gives 0.
  for (CWnd* pWnd = reinterpret_cast<CWnd*>(wParam); pWnd != nullptr; pWnd = pWnd->GetParent())
    if (pWnd->IsKindOf(RUNTIME_CLASS(CScreenBase))) return (LRESULT)pWnd;
  return 0;
}

LRESULT CMainFrame::OnTivForwardCommandToScreen(WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = reinterpret_cast<CWnd*>(lParam);
  // Unlike OnTivGetOwnerScreen this starts at the parent, so a screen that sends a command does
  // not get it back itself.
  for (CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr; pParent != nullptr; pParent = pParent->GetParent()) {
    if (pParent->IsKindOf(RUNTIME_CLASS(CScreenBase))) {
      // lParam 0 makes it look like a menu command, with no control as its source. The screen's
      // address is returned so that the sender knows who got it.
      pParent->SendMessage(WM_COMMAND, wParam, 0);
      return (LRESULT)pParent;
    }
  }
  return 0;
}

LRESULT CMainFrame::OnTivForwardToActiveView(WPARAM wParam, LPARAM lParam) {
  CFrameWnd* pFrame = GetActiveFrame();
  // Either the frame or its view may be missing, for example when no document is open; the answer
  // is then 0.
  CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
  return pView != nullptr ? pView->SendMessage(WM_TIV_FORWARD_TO_ACTIVE_VIEW, wParam, lParam) : 0;
}

LRESULT CMainFrame::OnTivForwardToStrategyCharts(WPARAM wParam, LPARAM lParam) {
  return ForwardToStrategyCharts(wParam, lParam);
}

LRESULT CMainFrame::OnTivBroadcast2524(WPARAM wParam, LPARAM lParam) {
  // A zero wParam is dropped before anything is sent, so receivers need not expect one from here.
  if (wParam == 0) return 0;
  SendToTicker(WM_TIV_BROADCAST_2524, wParam, lParam);
  CPtrArray screens;
  CollectStationScreens(screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    static_cast<CWnd*>(screens[i])->SendMessage(WM_TIV_BROADCAST_2524, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnTivStartSymbolLink(WPARAM, LPARAM lParam) {
  auto* pLink = reinterpret_cast<const SYMBOL_LINK_RECORD*>(lParam);
  if (pLink == nullptr) return 0;
  // Bit 0 must be set in all flag bytes: 1, 1, 3 passes, while 1, 2 fails because 2 has bit 0
  // clear.
  for (BYTE flag : pLink->bFlags)
    if (!(flag & 1)) return 0;
  if (pLink->pSource == nullptr || pLink->pLinkData == nullptr) return 0;
  // While links are held back the request is accepted but not carried out, so 1 does not prove
  // that other screens followed.
  if (m_bLinkSuspended) return 1;
  // The setting is read at the first request that finds the flag clear. If ScreenLink is 0 the
  // flag stays set, and later requests stop at the test above.
  m_bLinkSuspended = m_SetupInfo.ScreenLink == 0 ? 1 : 0;
  if (!m_bLinkSuspended) StartMDIInterlocking(pLink->pSource, pLink->pLinkData, m_SetupInfo.VirtualScreenCouple);
  return 1;
}

int CMainFrame::OpenWorkGroupByName(LPCSTR lpszName, int nLength) {
  // Screens that start a symbol link while the group loads are held back, so they do not change
  // one another half way through. Afterwards the flag is set from the user's ScreenLink setting,
  // not from its earlier value.
  m_bLinkSuspended = 1;
  int nResult = LoadWorkGroup(lpszName, nLength);
  m_bLinkSuspended = m_SetupInfo.ScreenLink == 0 ? 1 : 0;
  return nResult;
}

LRESULT CMainFrame::OnTivUpdateScreenButton(WPARAM wParam, LPARAM) {
  UpdateScreenButton(reinterpret_cast<CWnd*>(wParam));
  return 1;
}

LRESULT CMainFrame::OnTivCloseScreenByButton(WPARAM wParam, LPARAM) {
  CloseScreenByButton(reinterpret_cast<CScreenBase*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnTivAddScreenButton(WPARAM wParam, LPARAM lParam) {
  return AddScreenButton(reinterpret_cast<CWnd*>(wParam), (int)lParam);
}

LRESULT CMainFrame::OnTivRemoveScreenButton(WPARAM wParam, LPARAM) {
  RemoveScreenButton(reinterpret_cast<CWnd*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnTivRecalcScreenButtons(WPARAM, LPARAM) {
  RecalcScreenButtons();
  return 0;
}

LRESULT CMainFrame::OnTivRefreshScreenList(WPARAM, LPARAM) {
  RefreshScreenList();
  return 0;
}

LRESULT CMainFrame::OnTivGetScreenPlacement(WPARAM wParam, LPARAM lParam) {
  return (LRESULT)GetScreenPlacement(reinterpret_cast<CWnd*>(wParam), (int)lParam);
}

LRESULT CMainFrame::OnTivNewScreenPlacement(WPARAM wParam, LPARAM lParam) {
  return (LRESULT)NewScreenPlacement(reinterpret_cast<CWnd*>(wParam), reinterpret_cast<void*>(lParam));
}

LRESULT CMainFrame::OnTivGetFrameValueD(WPARAM, LPARAM) { return GetMDIMode(); }

LRESULT CMainFrame::OnTivOpenWorkgroup(WPARAM wParam, LPARAM lParam) {
  OpenWorkGroupByName(reinterpret_cast<LPCSTR>(wParam), (int)lParam);
  return 0;
}

LRESULT CMainFrame::OnTivSaveWorkgroup(WPARAM wParam, LPARAM) {
  // wParam points to a CString here, while OnTivOpenWorkgroup takes a plain character pointer.
  // Mixing the two up would read the wrong memory.
  const CString* pName = reinterpret_cast<const CString*>(wParam);
  return pName != nullptr ? SaveWorkGroup(*pName) : 0;
}

LRESULT CMainFrame::OnTivIsClosing(WPARAM, LPARAM) { return m_bClosingProgram ? 1 : 0; }

LRESULT CMainFrame::OnTivHitCapButton(WPARAM wParam, LPARAM) {
  if (wParam == TIV_CAPBUTTON_HOMEPAGE) OpenHomePage();
  return 0;
}

LRESULT CMainFrame::OnTivFakeMaximize(WPARAM wParam, LPARAM lParam) {
  FakeMaximize(reinterpret_cast<CWnd*>(wParam), (int)lParam);
  return 1;
}

// ---------------------------------------------------------------------------------------
// Bars, theme, settings and shared lists

LRESULT CMainFrame::OnTivBuildMenuButtons(WPARAM, LPARAM) {
  BuildMenuButtons();
  return 0;
}

LRESULT CMainFrame::OnTivReloadMainMenu(WPARAM, LPARAM) {
  ReloadMainMenu();
  return 0;
}

LRESULT CMainFrame::OnTivApplySkin(WPARAM, LPARAM) {
  // The resources are loaded first, because the receivers of WM_TIV_SKIN_CHANGED may draw at once.
  // The ticker, the screens and the registered windows are three separate groups, and each needs
  // its own send.
  ReloadSkinResources();
  SendToTicker(WM_TIV_SKIN_CHANGED, 0, 0);
  CPtrArray screens;
  CollectStationScreens(screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    static_cast<CWnd*>(screens[i])->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  RegisteredWindowList::SendToAll(WM_TIV_SKIN_CHANGED, 0, 0);
  return 0;
}

LRESULT CMainFrame::OnTivApplySettings(WPARAM wParam, LPARAM) {
  ApplySettings(reinterpret_cast<const SETUP_INFO*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnTivOpenSettings(WPARAM, LPARAM) { return OpenSettingsDlg(0); }
LRESULT CMainFrame::OnTivOpenSettingsPage3(WPARAM, LPARAM) { return OpenSettingsDlg(3); }
// wParam the ticker cell the ticker page selects, or 0.
LRESULT CMainFrame::OnTivOpenSettingsPage5(WPARAM wParam, LPARAM) {
  // OpenSettingsDlg takes a page number only, so the cell travels in a member. It goes back to 0
  // afterwards so that a later opening of the settings does not pick up an old cell.
  m_nSettingsTickerCell = (int)wParam;
  const int nAnswer = OpenSettingsDlg(5);
  m_nSettingsTickerCell = 0;
  return nAnswer;
}

LRESULT CMainFrame::OnTivSetSetupValue(WPARAM wParam, LPARAM) {
  // The new value is stored before saving, so the files get it, and the colours are applied before
  // OnTivApplySkin tells the windows to redraw.
  m_SetupInfo.ScreenColorSel = (int)wParam;
  SaveSetupFilesReported(&m_SetupInfo, this);
  ApplyColorScheme((int)wParam);
  OnTivApplySkin(0, 0);
  return 1;
}

LRESULT CMainFrame::OnTivReloadToolbar(WPARAM wParam, LPARAM) {
  return ReloadToolbar(reinterpret_cast<LPCSTR>(wParam));
}

LRESULT CMainFrame::OnTivRunCommand8128(WPARAM, LPARAM) {
  ToggleBar(8128);
  return 0;
}

LRESULT CMainFrame::OnTivFullScreenOff(WPARAM, LPARAM) {
  LeaveFullScreen();
  return 1;
}

LRESULT CMainFrame::OnTivGetSharedCursor(WPARAM, LPARAM lParam) { return (LRESULT)GetSharedCursor((UINT)lParam); }

LRESULT CMainFrame::OnTivSetCaptionTime(WPARAM wParam, LPARAM) {
  const int64_t* pTime = reinterpret_cast<const int64_t*>(wParam);
  if (pTime == nullptr) return -1;
  // The clock thread's own block is read under its lock and handed back to it.
  SERVER_TIME_BLOCK taken;
  // When wParam is not a block of the clock thread, or there is no such thread, the time is read
  // directly from the sender's pointer.
  if (m_ServerTime.pThread != nullptr && m_ServerTime.pThread->TakeTimeBlock(wParam, taken)) {
    // The local copy gives ShowCaptionTime the address of a plain 64-bit value that nothing else
    // changes.
    const int64_t server = taken.tServer;
    ShowCaptionTime(&server);
  } else {
    ShowCaptionTime(pTime);
  }
  return 0;
}

LRESULT CMainFrame::OnTivGetFrameValueE(WPARAM, LPARAM) { return m_SetupInfo.UseOneClickCode; }
LRESULT CMainFrame::OnTivGetFrameValueF(WPARAM, LPARAM) { return m_ServerTime.nStrikePriceSort; }

// The three mapping handlers pass their own message number, which is how GetRecentMapping tells
// them apart. GetCodeListWnd below is used in the same way.
LRESULT CMainFrame::OnTivGetFrameValueA(WPARAM, LPARAM) { return (LRESULT)GetRecentMapping(WM_TIV_GET_FRAME_VALUE_A); }
LRESULT CMainFrame::OnTivGetFrameValueB(WPARAM, LPARAM) { return (LRESULT)GetRecentMapping(WM_TIV_GET_FRAME_VALUE_B); }
LRESULT CMainFrame::OnTivGetFrameValueC(WPARAM, LPARAM) { return (LRESULT)GetRecentMapping(WM_TIV_GET_FRAME_VALUE_C); }
LRESULT CMainFrame::OnTivGetFrameBlockA(WPARAM, LPARAM) { return (LRESULT)GetCodeListWnd(WM_TIV_GET_FRAME_BLOCK_A); }
LRESULT CMainFrame::OnTivGetFrameBlockB(WPARAM, LPARAM) { return (LRESULT)GetCodeListWnd(WM_TIV_GET_FRAME_BLOCK_B); }

// The latest futures contract of the symbol master is never known in this system, so
// the caller's record is left as it is.
LRESULT CMainFrame::OnTivGetNearestFuture(WPARAM, LPARAM) { return FALSE; }

LRESULT CMainFrame::OnTivGetCodeListByKind(WPARAM wParam, LPARAM lParam) {
  return GetCodeListByKind((char)wParam, reinterpret_cast<CPtrArray*>(lParam));
}

LRESULT CMainFrame::OnTivGetOptionSiseWnd(WPARAM, LPARAM) { return (LRESULT)GetOptionSiseWnd(); }

LRESULT CMainFrame::OnTivDestroyOptionSiseWnd(WPARAM, LPARAM) {
  DestroyOptionSiseWnd();
  return 1;
}

// ---------------------------------------------------------------------------------------
// Messages, logs and notices; the screen lock

LRESULT CMainFrame::OnTivShowMessage(WPARAM wParam, LPARAM) { return ShowMessageRecord(reinterpret_cast<void*>(wParam)); }

LRESULT CMainFrame::OnTivShowNotice62606(WPARAM, LPARAM) {
  CString all, title, text, tail;
  all.LoadString(62606);
  // The resource holds fields parted by '|', and fields 0, 1 and 4 are used: "A|B|C|D|E" gives the
  // title "A" and the text "BE".
  AfxExtractSubString(title, all, 0, '|');
  AfxExtractSubString(text, all, 1, '|');
  AfxExtractSubString(tail, all, 4, '|');
  text += tail;
  if (ScreenMsgBox(4, 0, this, MB_OKCANCEL | MB_ICONQUESTION, text, title) == IDOK) LockScreen();
  return 0;
}

void CMainFrame::LockScreen() {
  // With a modal dialog open the lock is only noted in m_nDeferredLock, and the frame stays open.
  // The caller gets no sign of the delay.
  if (InModalState()) {
    m_nDeferredLock = 1;
    return;
  }
  HideStationForLock();
  ShowWindow(SW_MINIMIZE);
  // Set after the frame has been minimized; from here on OnProtoQueryOpen asks before it lets the
  // frame open. A lock that goes through also clears any deferred one.
  m_nLocked = 1;
  m_nDeferredLock = 0;
  HideWindowsForLock();
}

LRESULT CMainFrame::OnProtoQueryOpen(WPARAM, LPARAM) {
  if (!m_nLocked) return TRUE;
  // With a modal dialog open the answer is no at once, so the unlock question is not put on top of
  // another dialog.
  if (InModalState()) return FALSE;
  if (AskUnlock() != IDOK) return FALSE;
  m_nLocked = 0;
  return TRUE;
}

void CMainFrame::OnCmdLockScreen() { LockScreen(); }

LRESULT CMainFrame::OnTivShowTradeNotifyView(WPARAM, LPARAM) {
  ShowTradeNotifyView();
  return 0;
}

LRESULT CMainFrame::OnTivPopupNotify(WPARAM wParam, LPARAM lParam) { return PopupNotify(wParam, lParam); }

// Request codes that answer from the main frame's data blocks or the registered window
// list; every other code goes to the request handler.
LRESULT CMainFrame::OnTivMainframeRequest(WPARAM, LPARAM lParam) {
  auto* pRequest = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
  if (pRequest == nullptr) return 0;
  // pData means something different for each request code. It is read as an int only in the cases
  // that expect one, and each of them tests for null first.
  const int* pInt = static_cast<const int*>(pRequest->pData);
  switch (pRequest->nRequestCode) {
    case 3:
      return m_nSpareRequestA;
    case 6:
      // Only a value of 1 registers the sender; null data or any other number removes it.
      // Registered windows get the skin change message from OnTivApplySkin.
      if (pInt != nullptr && *pInt == 1)
        RegisteredWindowList::Add(pRequest->hSender);
      else
        RegisteredWindowList::Remove(pRequest->hSender);
      return 1;
    case 21:
      return (LRESULT)m_LoginInfo.szShared1;
    case 1025:
      // Copies the whole field, so the caller's buffer must be at least as large as szShared2.
      // Null data is accepted and still answered with 1.
      if (pRequest->pData != nullptr) std::memcpy(pRequest->pData, m_LoginInfo.szShared2, sizeof(m_LoginInfo.szShared2));
      return 1;
    case 1026:
      // The answer is either an address or the number 1, so the caller has to know which value it
      // sent before using the result as a pointer.
      return (pInt != nullptr && *pInt == 0) ? (LRESULT)m_LoginInfo.szShared2 : 1;
    case 1036:
      return (pInt != nullptr && *pInt == 1) ? m_nSpareRequestB : 1;
    default:
      return HandleMainframeRequest(pRequest);
  }
}

// ---------------------------------------------------------------------------------------
// Standard messages

void CMainFrame::OnActivateApp(BOOL, DWORD) {}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  // The base class fills the structure first; the full-screen values have to come after it or they
  // would be overwritten.
  CXTPMDIFrameWnd::OnGetMinMaxInfo(lpMMI);
  if (m_bFullScreen) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    lpMMI->ptMaxSize = CPoint(cx, cy);
    lpMMI->ptMaxPosition = CPoint(0, 0);
    // The track size has to be raised too, since it limits how large the window may become. On a
    // 1920 by 1080 screen both sizes are 1920 by 1080.
    lpMMI->ptMaxTrackSize = CPoint(cx, cy);
  }
}

void CMainFrame::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CXTPMDIFrameWnd::OnWindowPosChanging(lpwndpos);
  // Any move or resize is turned back into the full primary screen while the flag is set, so the
  // flag must be cleared before the frame can take another size.
  if (m_bFullScreen) {
    lpwndpos->x = 0;
    lpwndpos->y = 0;
    lpwndpos->cx = ::GetSystemMetrics(SM_CXSCREEN);
    lpwndpos->cy = ::GetSystemMetrics(SM_CYSCREEN);
  }
}

// TRUE tells Windows that erasing is done, so no background is painted before the frame's own
// drawing.
BOOL CMainFrame::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CMainFrame::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  // Only the system's own processes may ask anything of the frame.
  if (pCopyDataStruct == nullptr || !IsTrustedCopyDataSender(pWnd ? pWnd->GetSafeHwnd() : nullptr)) return FALSE;
  if (pCopyDataStruct->dwData == 1000) {
    // An empty record is refused before any order window is told.
    if (pCopyDataStruct->lpData == nullptr || pCopyDataStruct->cbData == 0) return FALSE;
    for (INT_PTR i = 0; i < m_OrderWindows.GetSize(); ++i) {
      // Sent and not posted, because the data of a WM_COPYDATA message is valid only until this
      // handler returns. Receivers must copy what they want to keep. The answer is TRUE even if no
      // order window is open.
      CWnd* pOrder = static_cast<CWnd*>(m_OrderWindows[i]);
      if (pOrder != nullptr && ::IsWindow(pOrder->GetSafeHwnd()))
        pOrder->SendMessage(WM_TIV_CTI_ACCOUNT_INFO, (WPARAM)pCopyDataStruct->cbData,
                            (LPARAM)pCopyDataStruct->lpData);
    }
    return TRUE;
  }
  return HandleCopyDataRequest(pWnd, pCopyDataStruct);
}

// ---------------------------------------------------------------------------------------
// Menu commands

BOOL CMainFrame::OnCmdWorkGroup(UINT nID) {
  WorkGroupCommand(nID);
  return TRUE;
}

BOOL CMainFrame::OnCmdSettingsPage(UINT nID) {
  int nPage = 0;
  // Maps menu IDs to dialog pages. The numbers do not run in step: 8207 opens page 5, 8208 page 7,
  // and 8212 and 33031 share page 9. An ID without a case opens page 0.
  switch (nID) {
    case 8202: nPage = 2; break;
    case 8203: nPage = 3; break;
    case 8204: nPage = 4; break;
    case 8207: nPage = 5; break;
    case 33039: nPage = 6; break;
    case 8208: nPage = 7; break;
    case 8212:
    case 33031: nPage = 9; break;
    default: nPage = 0; break;
  }
  OpenSettingsDlg(nPage);
  return TRUE;
}

void CMainFrame::OnCmdOrderSetup() { OpenOrderSetup(this, 1); }
void CMainFrame::OnCmdPasswordChange() { OpenPasswordChangeDlg(); }

BOOL CMainFrame::OnCmdToggleBar(UINT nID) {
  ToggleBar(nID);
  return TRUE;
}

void CMainFrame::OnCmdFullScreen() { ToggleFullScreen(); }

void CMainFrame::OnCmdEscape() {
  // In full screen Escape is used up by leaving it; the MDI client hears of the key only
  // otherwise.
  if (m_bFullScreen) {
    LeaveFullScreen();
  } else if (m_hWndMDIClient != nullptr) {
    ::SendMessage(m_hWndMDIClient, WM_TIV_MDI_ESCAPE, 0, 0);
  }
}

void CMainFrame::OnCmdToggleTitlePanes() { ToggleTitlePanes(); }

BOOL CMainFrame::OnCmdToggleMonitor(UINT nID) {
  ToggleMonitor(nID);
  return TRUE;
}

void CMainFrame::OnCmdExpiryNotify() { ShowExpiryNotify(); }
// Posted, so this command handler returns before the frame starts to close.
void CMainFrame::OnCmdExit() { PostMessage(WM_CLOSE); }

BOOL CMainFrame::OnCmdFrameTool(UINT nID) {
  RunFrameTool(nID);
  return TRUE;
}

BOOL CMainFrame::OnCmdOutsideProgram(UINT nID) {
  RunOutsideProgram(nID);
  return TRUE;
}

void CMainFrame::OnCmdTransfer() {
  if (m_pTransferDlg != nullptr) {
    // A dialog that is already on screen is brought to the front, and no second one is made.
    if (::IsWindow(m_pTransferDlg->GetSafeHwnd()) && m_pTransferDlg->IsWindowVisible()) {
      m_pTransferDlg->ShowWindow(SW_SHOW);
      m_pTransferDlg->SetActiveWindow();
      return;
    }
    // A dialog that exists but is hidden is not shown again; it is destroyed and a new one built.
    // The pointer is cleared by hand in case there was no window left to destroy.
    if (::IsWindow(m_pTransferDlg->GetSafeHwnd())) m_pTransferDlg->DestroyWindow();  // deletes itself
    m_pTransferDlg = nullptr;
  }
  auto* pDlg = new CTransferDlg(this);
  // Create gets the address of the member, so the dialog can keep the frame's pointer in step with
  // its own life.
  if (!pDlg->Create(&m_pTransferDlg)) {
    // The dialog deletes itself when its window goes, which cannot happen without a window, so
    // this is the one place that deletes it directly.
    delete pDlg;  // no window was made
    m_pTransferDlg = nullptr;
  }
}

void CMainFrame::OnCmdPing10843() { SendMessage(WM_TIV_RESERVED_10843, 0, 0); }

BOOL CMainFrame::OnCmdPrint(UINT nID) {
  // The ID is passed on because it chooses between capture and print.
  PrintScreen(nID);
  return TRUE;
}

void CMainFrame::OnCmdNothing() {}

// The menu item's own ID is the bar's ID, so one handler serves all bar items. The monitor items
// below work the same way.
void CMainFrame::OnUpdateBarCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsBarVisible(pCmdUI->m_nID) ? 1 : 0); }
void CMainFrame::OnUpdateTitlePanes(CCmdUI* pCmdUI) { UpdateTitlePaneCommand(pCmdUI); }
void CMainFrame::OnUpdateMonitorCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsMonitorShowing(pCmdUI->m_nID) ? 1 : 0); }
