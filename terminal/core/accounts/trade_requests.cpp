// The trade-request path of the main window (message 3574): the connection of a request,
// handing the request to its thread, and local refusals that reach the requester as
// trade results.
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "gateway/commthread.h"
#include "gateway/exchapi.h"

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
  BYTE request[gateway::kTradeHeadSize];
  std::memcpy(request, pHead, sizeof request);
  const CString text(lpszText != nullptr ? lpszText : "");
  COMM_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nBodyLen = text.GetLength();
  head.nFlags = 2;
  std::memcpy(&head.nRequester, request + 29, 4);
  head.nMsgKind = 3;
  std::memcpy(head.szReqTag, request + 9, sizeof head.szReqTag);
  std::memcpy(&head.nTrCode, request + 33, 4);
  head.nResult = nCode;
  BYTE result[gateway::kTradeResultHeadSize];
  char szBroker[12] = {}, szUser[17] = {};
  std::memcpy(szBroker, request + 96, 11);
  std::memcpy(szUser, request + 107, 16);
  CCommRcvDataManCTPSvrThread::BuildTradeResultHead(result, request, szBroker, szUser);
  pThread->AddTradeRcvData(&head, result, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)));
}
