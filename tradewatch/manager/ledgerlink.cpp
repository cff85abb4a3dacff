// The ledger link's relay: queries to the connection, their answers to the window that asked.
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "tradewatch/trademanager.h"

namespace {
// Passed to CreateEx as the child window's identifier within its owner.
constexpr UINT kLedgerCtrlId = 1234;

}  // namespace

CTradeLedgerLink::CTradeLedgerLink() = default;

CTradeLedgerLink::~CTradeLedgerLink() { DestroyLedgerWnd(); }

// The main window handle is stored before the checks, so a call that returns FALSE still changes
// where TransData sends. A second call while the window exists creates nothing.
BOOL CTradeLedgerLink::CreateLedgerWnd(CWnd* pOwner, HWND hMain) {
  m_hMain = hMain;
  if (pOwner == nullptr || m_wnd.GetSafeHwnd() != nullptr) return FALSE;
  // A child without WS_VISIBLE and with an empty rectangle: it is there for messages, not for
  // display.
  return m_wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), pOwner, kLedgerCtrlId);
}

// DestroyWindow clears the handle in m_wnd, so a repeated call does nothing and CreateLedgerWnd
// may follow.
void CTradeLedgerLink::DestroyLedgerWnd() {
  if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
}

BOOL CTradeLedgerLink::TransData(UINT, REQ_TRADE* pReq) {
  if (pReq == nullptr || m_hMain == nullptr) return FALSE;
  // Waits for the main window; only a reply of exactly 1 counts as sent.
  return ::SendMessage(m_hMain, WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(pReq), 0) == 1;
}

BOOL CTradeLedgerLink::OnNotifyFill(TRADE_NOTIFY_HEADER* pHead, void* pData, const char*) {
  return OnNotifyTrade(pHead, pData, FALSE);
}

BOOL CTradeLedgerLink::OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, BOOL) {
  if (pHead == nullptr) return TRUE;
  // Both ends of the code range are included; answers outside it are not relayed.
  if (pHead->nTrCode < orders::kTrQueryPositions || pHead->nTrCode > orders::kTrQueryExercises) return TRUE;
  // A zero nReqWnd names no asker. The IsWindow check covers an asker closed before its answer
  // came, and the result is TRUE either way.
  const HWND hAsker = pHead->nReqWnd != 0 ? gateway::IntToHandle(pHead->nReqWnd) : nullptr;
  if (hAsker != nullptr && ::IsWindow(hAsker))
    ::SendMessage(hAsker, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(pHead), reinterpret_cast<LPARAM>(pData));
  return TRUE;
}

BOOL CTradeLedgerLink::OnNotifyWaitTrade(UINT, LPARAM) { return TRUE; }
LRESULT CTradeLedgerLink::OnIsExistYdPosition(WPARAM, LPARAM) { return 0; }
BOOL CTradeLedgerLink::IsManagedAccount(const char*) { return FALSE; }
void CTradeLedgerLink::SetTivSpotScreen(CWnd*) {}
void CTradeLedgerLink::RefreshAccountInfo(long, HWND, const char*) {}
GWMICHE_ITEM* CTradeLedgerLink::FindUncontractItem(const char*, const char*) { return nullptr; }
void CTradeLedgerLink::ClearMemory() {}
