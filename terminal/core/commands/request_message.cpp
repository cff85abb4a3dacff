// The main frame's answers to the request message 1614 that reach the bars, the screens,
// the dialogs and the other windows of the terminal.
#include <algorithm>
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "core/commands/commands.h"
#include "bars/frame_bars.h"
#include "basekit/screenmsg.h"
#include "dock.h"
#include "gateway/commsocket.h"
#include "tradewatch/monitors.h"
#include "tradewatch/notices.h"

static_assert(kAutoTradeScreenOffset == offsetof(AUTOTRADE_MONITOR_ITEM, pScreen));
static_assert(kAutoTradeGroupOffset == offsetof(AUTOTRADE_MONITOR_ITEM, nVirtualScreen));
static_assert(kAutoTradeTrOffset == offsetof(AUTOTRADE_MONITOR_ITEM, nScreenNo));
static_assert(kAutoTradeNameOffset == offsetof(AUTOTRADE_MONITOR_ITEM, szName));

namespace {

// Whether p is one of the frame's open screens (compared, never read through).
bool IsOpenScreen(const void* p, const CPtrArray& screens) {
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    if (screens[i] == p) return true;
  return false;
}

const int* IntData(const MAINFRAME_REQUEST* pRequest) { return static_cast<const int*>(pRequest->pData); }

}  // namespace

LRESULT CMainFrame::HandleMainframeRequest(MAINFRAME_REQUEST* pRequest) {
  if (pRequest == nullptr) return 0;
  return AnswerFrameRequest(pRequest);
}

int CMainFrame::RegisterAutoTradeScreen(BYTE* pData) {
  // The pointer comes from another window: it is taken only when it is one of the open
  // screens, so that nothing is read through a pointer the frame does not know.
  CScreenBase* pScreen = nullptr;
  std::memcpy(&pScreen, pData + kAutoTradeScreenOffset, sizeof(pScreen));
  if (pScreen == nullptr) return 0;
  CPtrArray screens;
  CollectStationScreens(screens);
  const bool bKnown = IsOpenScreen(pScreen, screens);
  if (bKnown && pScreen->IsKindOf(RUNTIME_CLASS(CScreenBase))) {
    const int32_t nGroup = pScreen->GetOwnerVirtualScreenNumber();
    const int32_t nTr = (int32_t)pScreen->GetScreenTR();
    std::memcpy(pData + kAutoTradeGroupOffset, &nGroup, 4);
    std::memcpy(pData + kAutoTradeTrOffset, &nTr, 4);
    CString name;
    if (MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID((LONG)nTr, 0)) {
      name = CString(pRecord->title, sizeof(pRecord->title));
    } else {
      pScreen->GetWindowText(name);
      const int nAt = name.Find("] ");
      if (nAt >= 0) name = name.Mid(nAt + 2);
    }
    name.TrimRight();
    char* pName = reinterpret_cast<char*>(pData + kAutoTradeNameOffset);
    std::memset(pName, ' ', kAutoTradeNameLength);
    std::memcpy(pName, (LPCSTR)name, std::min<size_t>(kAutoTradeNameLength, (size_t)name.GetLength()));
  } else {
    // A chart may report its stop while its screen is already gone: the row goes from a
    // monitor that lists it (the pointer is compared, never read).
    if (pData[0] == 0 && CAutoTradeMonitorWnd::s_pWnd != nullptr) CAutoTradeMonitorWnd::s_pWnd->Run(pData);
    m_bAutoTrading = CAutoTradeMonitorWnd::GetAutoTraderCount() >= 1 ? 1 : 0;
    if (CTickerToolbar* pTicker = GetTickerBar()) pTicker->SetAutoTradeBlink(m_bAutoTrading ? 1 : 0);
    return 0;
  }
  CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(pData);
  m_bAutoTrading = CAutoTradeMonitorWnd::GetAutoTraderCount() >= 1 ? 1 : 0;
  if (CTickerToolbar* pTicker = GetTickerBar()) pTicker->SetAutoTradeBlink(m_bAutoTrading ? 1 : 0);
  return 1;
}

LRESULT CMainFrame::AnswerFrameRequest(MAINFRAME_REQUEST* pRequest) {
  const int* pInt = IntData(pRequest);
  CWnd* pSender = pRequest->hSender != nullptr ? CWnd::FromHandle(pRequest->hSender) : nullptr;
  switch (pRequest->nRequestCode) {
    case kRequestScreenComboList:
      if (pInt == nullptr || (*pInt != 0 && *pInt != 1)) return 0;
      return reinterpret_cast<LRESULT>(GetScreenComboList(*pInt));
    case kRequestMonitor: {
      const BYTE* pData = static_cast<const BYTE*>(pRequest->pData);
      if (pData == nullptr) return 1;
      int32_t nKind = 0;
      std::memcpy(&nKind, pData + 1, 4);
      if (nKind == 0) return CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(nullptr);
      if (nKind == 1) return CReLoginMonitorWnd::CreateReLoginMonitorWnd(nullptr);
      return 1;
    }
    case kRequestAutoTradeRegister:
      return pRequest->pData != nullptr ? RegisterAutoTradeScreen(static_cast<BYTE*>(pRequest->pData)) : 0;
    case kRequestTickerNotice: {
      const auto* pItem = static_cast<const TRADE_NOTIFY_ITEM*>(pRequest->pData);
      const int nNotice = pItem != nullptr ? pItem->nNoticeKind : 0;
      // Notices 200-204 leave the ticker alone; every other notice blinks its button.
      if (nNotice < 200 || nNotice > 204)
        if (CTickerToolbar* pTicker = GetTickerBar()) pTicker->StartNoticeBlink();
      return 1;
    }
    case kRequestSignal: {
      auto* pInfo = static_cast<const SIGNAL_NOTICE_INFO*>(pRequest->pData);
      ShowSignalOnTrayIcon(pInfo);
      if (m_SetupInfo.ShowTraySignal) ShowSysSignalNotify(pInfo);
      return 1;
    }
    case kRequestOrderLogWnd:
      return TradeManagerLogWindow(pRequest->hSender, pRequest->pData);
    case kRequestConvLong:
      return pRequest->pData != nullptr ? (int)CCommClientSocket::ConvLong(pRequest->pData) : 1;
    case kRequestAddScreenList: {
      // {int kind, int screen number}, kind 1 or 2: to the screen combo's recent list.
      const int* pDetail = static_cast<const int*>(pRequest->pData);
      if (pDetail == nullptr || (pDetail[0] != 1 && pDetail[0] != 2)) return 1;
      CString number;
      number.Format("%d", pDetail[1]);
      if (CMainToolbar* pMain = GetMainToolbar()) pMain->AddScreenListByMain(number);
      return 1;
    }
    case kRequestRestoreFrame: {
      if (pRequest->pData == nullptr) return 1;
      for (CWnd* pBar : {static_cast<CWnd*>(GetMainToolbar()), static_cast<CWnd*>(GetScreenListBar())})
        if (pBar != nullptr && ::IsWindow(pBar->GetSafeHwnd())) pBar->SendMessage(WM_CANCELMODE, 0, 0);
      if (CMainToolbar* pMain = GetMainToolbar()) pMain->CancelMode();
      if (!IsRestoreAllowed()) return 0;
      if (IsIconic()) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        GetWindowPlacement(&wp);
        wp.showCmd = SW_SHOWMAXIMIZED;
        SetWindowPlacement(&wp);
      } else {
        ActivateFrame(-1);
      }
      return 1;
    }
    case kRequestToStations: {
      for (int i = 0; i < kScreenGroupCount; ++i)
        if (CDockStation* pStation = GetMDIClient()->GetStation(i))
          pStation->SendMsgToScreenBaseNDescendants(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)pRequest);
      return 1;
    }
    case kRequestForwardWindow:
      return TradeManagerLedgerRequest(pRequest);
    case kRequestOrderSetup: {
      const int nMode = pInt == nullptr || *pInt == 0 ? 0 : (*pInt == 1 ? 1 : 2);
      OpenOrderSetup(pSender, nMode);
      return 1;
    }
    case kRequestOpen: {
      const auto* pOpen = static_cast<const OPEN_SCREEN_INFO*>(pRequest->pData);
      if (pOpen == nullptr) return 1;
      const int nID = static_cast<int>(pOpen->nScreenNo);
      if (nID == 257 || nID == 911) return 1;
      if (nID >= kDialogCommandBase) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain == nullptr) pMain = this;
        return (int)pMain->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
      }
      return (int)SendMessage(WM_TIV_OPEN_SCREEN, (WPARAM)nID, reinterpret_cast<LPARAM>(pOpen->pArgData));
    }
    case kRequestActivateScreen: {
      const auto* pDetail = static_cast<const ACTIVATE_SCREEN_INFO*>(pRequest->pData);
      // The screen may have closed since the sender took its pointer (a monitor row).
      CPtrArray screens;
      if (pDetail != nullptr) CollectStationScreens(screens);
      auto* pScreen = pDetail != nullptr && IsOpenScreen(pDetail->pScreen, screens)
                          ? DYNAMIC_DOWNCAST(CScreenBase, pDetail->pScreen)
                          : nullptr;
      if (pScreen == nullptr) return 0;
      GetMDIClient()->ActivateScreen(pScreen, pDetail->nShow == 1 ? 1 : 0);
      return 1;
    }
    case kRequestOptionRcvWnd:
      if (m_pOptionSiseWnd != nullptr && pInt != nullptr) m_pOptionSiseWnd->SetOptionRcvWnd(pRequest->hSender, *pInt);
      return 1;
    default:
      return 1;
  }
}
