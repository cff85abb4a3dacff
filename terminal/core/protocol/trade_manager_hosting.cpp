// The main frame's trade manager: created with the frame as its child window, the order
// messages of the protocol passed to it, freed when the frame ends.
#include "core/mainframe/mainframe.h"
#include "tradewatch/trademanager.h"

#include <cstdint>
#include <cstring>

BOOL CMainFrame::CreateTradeManager() {
  if (m_pTradeManager != nullptr) return TRUE;
  auto* pManager = new CTradeManger;
  if (!pManager->CreateInFrame(this)) {
    delete pManager;
    LogLine("The trade manager's window could not be created; orders cannot be sent");
    return FALSE;
  }
  m_pTradeManager = pManager;
  return TRUE;
}

void CMainFrame::DestroyTradeManager() {
  delete m_pTradeManager;  // destroys its window and its ledger's
  m_pTradeManager = nullptr;
}

CWnd* CMainFrame::GetTradeManagerWnd() {
  return m_pTradeManager != nullptr && m_pTradeManager->GetSafeHwnd() != nullptr ? m_pTradeManager : nullptr;
}

CTradeManger* CMainFrame::GetTradeManager() { return m_pTradeManager; }

int CMainFrame::TradeManagerSendOrder(WPARAM nKind, LPARAM lFrame) {
  return m_pTradeManager != nullptr ? m_pTradeManager->OnSendJumun(nKind, lFrame) : 0;
}

int CMainFrame::TradeManagerSendIntegrationOrder(LPARAM lFrame) {
  return m_pTradeManager != nullptr ? m_pTradeManager->OnSendIntegrationOrder(0, lFrame) : 0;
}

int CMainFrame::TradeManagerRcvTrade(WPARAM wRecord) {
  return m_pTradeManager != nullptr ? m_pTradeManager->OnNotifyRcvMainTrade(wRecord, 0) : 0;
}

int CMainFrame::TradeManagerAccountListener(WPARAM wWnd, BOOL bAdd) {
  if (m_pTradeManager == nullptr) return 0;
  return bAdd ? m_pTradeManager->OnAddUpdateKejaInfoWnd(wWnd, 0) : m_pTradeManager->OnRemoveUpdateKejaInfoWnd(wWnd, 0);
}

void CMainFrame::TradeManagerGetOrderLog(CStringArray* pLines, int nKind) {
  if (m_pTradeManager != nullptr && pLines != nullptr) m_pTradeManager->GetLogOrderMsgInfo(*pLines, (UINT)nKind);
}

LRESULT CMainFrame::TradeManagerLogWindow(HWND hSender, const void* pData) {
  // {int 1 add or 0 remove, WORD the window's kind mask at 4}
  if (m_pTradeManager == nullptr || hSender == nullptr || pData == nullptr) return 1;
  int32_t nAdd = 0;
  uint16_t wMask = 0;
  std::memcpy(&nAdd, pData, 4);
  std::memcpy(&wMask, static_cast<const BYTE*>(pData) + 4, 2);
  if (nAdd == 1)
    m_pTradeManager->AddOneTivJumunLogWnd(hSender, wMask);
  else
    m_pTradeManager->DelOneTivJumunLogWnd(hSender, wMask);
  return 1;
}

LRESULT CMainFrame::TradeManagerLedgerRequest(MAINFRAME_REQUEST* pRequest) {
  CTradeLedgerLink* pLedger = m_pTradeManager != nullptr ? m_pTradeManager->GetGWManager() : nullptr;
  CWnd* pWnd = pLedger != nullptr ? pLedger->GetLedgerWnd() : nullptr;
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return 0;
  return pWnd->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(pRequest));
}
