// The trade-request path of the main window (message 3574): the connection of a request,
// handing the request to its thread, and local refusals that reach the requester as
// trade results.
#include "core/connection/poll_routing.h"
#include "core/mainframe/mainframe.h"
#include "gateway/commthread.h"

int CMainFrame::FindTradeConnection(int nKind, CString& strServerName) {
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(nKind);
  if (pEntry == nullptr || pEntry->GetThread() == nullptr) return -1;
  strServerName = pEntry->pTrayIcon != nullptr ? pEntry->pTrayIcon->m_strName : CString();
  return pEntry->nState;
}

int CMainFrame::PassTradePacket(int nKind, void* pHead) {
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(nKind);
  CCommThread* pThread = pEntry != nullptr ? pEntry->GetThread() : nullptr;
  if (pThread == nullptr || pHead == nullptr) return 0;
  return pThread->SendTradePacket(static_cast<const REQ_TRADE*>(pHead), 0);
}

void CMainFrame::AnswerTradeLocally(int nKind, void* pHead, int nCode, LPCSTR lpszText) {
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(nKind);
  CCommThread* pThread = pEntry != nullptr ? pEntry->GetThread() : nullptr;
  if (pThread == nullptr || pHead == nullptr) return;
  termpoll::AddLocalTradeAnswer(pThread, pHead, nCode, CString(lpszText != nullptr ? lpszText : ""));
}
