// The main frame's poll of the connection threads and the routing of what they queued:
// data replies to the requesting window, trade results to the trade manager, real-time
// updates to the registered receivers; data requests from the screens to the connection
// they name.
#include "core/connection/poll_routing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/mainframe/mainframe.h"
#include "gateway/commthread.h"
#include "gateway/exchapi.h"
#include "gateway/packetconv.h"
#include "gateway/rtregister.h"
#include "gateway/simulport.h"

using gateway::HandleToInt;
using gateway::IntToHandle;

namespace termpoll {

// Moves what the connection threads have queued to the terminal's windows, and the screens'
// requests to the threads. On each timer tick OnPollTick walks the connection list and drains data
// replies, trade results and real-time records in that order; data and trade elements become flat
// records, are handed over by a synchronous SendMessage and are then freed. Outgoing requests are
// laid out in the shared m_SendBuffer and passed on by SendDataToConnection, which queues a local
// error reply when the connection is down. Replies to the frame's own requests are sorted by
// nTrCode in HandleOwnDataReply.
int BoundedAtoi(const BYTE* p, int nChars) {
  char text[32] = {};
  // At most 31 characters are copied, so the zero-filled buffer keeps a terminator for atoi, which
  // the fixed-width source field need not have. "0012" with nChars 4 gives 12, a blank field 0.
  const int n = std::min(nChars, static_cast<int>(sizeof text) - 1);
  std::memcpy(text, p, n);
  return std::atoi(text);
}

void BuildTradeRecord(const TRADE_RCVITEM* pItem, long nDeviceID, long nDeviceNo, RCV_TRADE* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  const BYTE* h = pItem->tradeHead;
  pOut->nDeviceID = static_cast<int>(nDeviceID);
  pOut->nDeviceNo = static_cast<int>(nDeviceNo);
  std::memcpy(pOut->szReqTag, pItem->head.szReqTag, sizeof pOut->szReqTag);
  pOut->nReqWnd = pItem->head.nRequester;
  pOut->nTrCode = pItem->head.nTrCode;
  pOut->nResult = pItem->head.nResult;
  // Three decimal text fields, 4, 4 and 11 wide, fill bytes 0 to 18, so the flag follows at 19.
  pOut->nValue1 = BoundedAtoi(h + 0, 4);
  pOut->nValue2 = BoundedAtoi(h + 4, 4);
  pOut->nValue3 = BoundedAtoi(h + 8, 11);
  // Header bytes 19 to 40, 59 to 79 and 80 to 110 carry REQ_TRADE +49 to +70, +71 to +91
  // and +92 to +122 of the request answered.
  pOut->cReqFlag = static_cast<char>(h[19]);
  std::memcpy(pOut->szAccountNo, h + 20, 15);
  std::memcpy(pOut->szReserved1, h + 35, 5);
  pOut->cReserved2 = static_cast<char>(h[40]);
  // From here the integers are binary, not text, and lie at offsets such as 59 and 63 that are not
  // aligned, hence memcpy instead of a cast.
  std::memcpy(&pOut->nTargetFrontNo, h + 59, 4);
  std::memcpy(&pOut->nTargetSessionNo, h + 63, 4);
  std::memcpy(pOut->szTargetOrderRef, h + 67, 13);
  std::memcpy(&pOut->nOrderKind, h + 80, 4);
  std::memcpy(pOut->szBrokerID, h + 84, 11);
  std::memcpy(pOut->szAccountID, h + 95, 16);
  pOut->nBodyLen = pItem->head.nBodyLen;
  // Only the pointer is taken: the record is good until the caller frees the element, so a
  // receiver that keeps the body has to copy it first.
  pOut->pBody = pItem->pBody;
}

void BuildRawReply(const DATA_RCVITEM* pItem, long nDeviceID, long nDeviceNo, BYTE* pOut) {
  DATA_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nDeviceID = static_cast<int>(nDeviceID);
  head.nDeviceNo = static_cast<int>(nDeviceNo);
  head.cStatus = pItem->appHead.cStatus;
  std::memcpy(head.szReqTag, pItem->head.szReqTag, sizeof head.szReqTag);
  head.nResult = pItem->head.nResult;
  head.nTrCode = pItem->head.nTrCode;
  // The message text trimmed on both sides, NUL-padded.
  const char* text = pItem->appHead.szMessage;
  // last is an exclusive end. For a field starting "  OK" and blank after that, first stops at 2
  // and last at 4, so two bytes are copied; an all-blank field ends with first equal to last and
  // leaves the zeroed message empty.
  int first = 0, last = static_cast<int>(sizeof pItem->appHead.szMessage);
  while (first < last && (text[first] == ' ' || text[first] == '\0')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\0')) --last;
  std::memcpy(head.szMessage, text + first, last - first);
  std::memcpy(pOut, &head, sizeof head);
  // Without a body only the head is written. DrainDataReplies sizes the buffer by the same rule,
  // counting a negative length as 0.
  if (pItem->head.nBodyLen > 0 && pItem->pBody != nullptr)
    std::memcpy(pOut + sizeof head, pItem->pBody, pItem->head.nBodyLen);
}

// Compares exactly six bytes, upper case only, and looks for no terminator, so the tag must have
// at least six readable bytes.
BOOL IsScriptTag(const char* pszTag) { return std::memcmp(pszTag, "SCRIPT", 6) == 0; }

BOOL SplitTradeText(LPCSTR lpszText, int* pnCount, CString& strMessage) {
  *pnCount = 0;
  // Both outputs are reset before the null check, so a caller that ignores the return value still
  // sees 0 and an empty message.
  strMessage.Empty();
  if (lpszText == nullptr) return FALSE;
  const char* bar = std::strchr(lpszText, '|');
  // "3|Refused|x" gives 3 and "Refused"; what follows the second bar is dropped. "5" alone gives 5
  // and no message.
  CString count = bar != nullptr ? CString(lpszText, static_cast<int>(bar - lpszText)) : CString(lpszText);
  *pnCount = std::atoi(count);
  if (bar != nullptr) {
    const char* end = std::strchr(bar + 1, '|');
    strMessage = end != nullptr ? CString(bar + 1, static_cast<int>(end - bar - 1)) : CString(bar + 1);
  }
  // TRUE says only that there was a text: "abc" also returns TRUE, with the count at 0.
  return TRUE;
}

int AddLocalTradeAnswer(CCommThread* pThread, const void* pHead, int nResult, const CString& strText) {
  // The whole head is copied first, so pHead must have kTradeHeadSize readable bytes, whichever
  // fields are used below.
  BYTE request[gateway::kTradeHeadSize];
  std::memcpy(request, pHead, sizeof request);
  COMM_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  // The length leaves out the terminating zero, so the receiver has to go by nBodyLen.
  head.nBodyLen = strText.GetLength();
  head.nFlags = 2;
  std::memcpy(&head.nRequester, request + 29, 4);
  head.nMsgKind = 3;
  std::memcpy(head.szReqTag, request + 9, sizeof head.szReqTag);
  std::memcpy(&head.nTrCode, request + 33, 4);
  head.nResult = nResult;
  BYTE result[gateway::kTradeResultHeadSize];
  // Each array is one byte longer than the field copied into it (11 and 16), which keeps both
  // strings terminated.
  char szBroker[12] = {}, szUser[17] = {};
  std::memcpy(szBroker, request + 96, 11);
  std::memcpy(szUser, request + 107, 16);
  CCommRcvDataManCTPSvrThread::BuildTradeResultHead(result, request, szBroker, szUser);
  return pThread->AddTradeRcvData(&head, result, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(strText)));
}

UINT TagWindowValue(const char* pszTag) {
  // Eight digits and a zero for strtoul, which stops at the first character that is not
  // hexadecimal. The tag "W0001A2B4" gives 0x1A2B4; a blank tag gives 0.
  char hex[9] = {};
  std::memcpy(hex, pszTag + 1, 8);
  return static_cast<UINT>(std::strtoul(hex, nullptr, 16));
}

}  // namespace termpoll

// ---------------------------------------------------------------------------------------
// The poll

void CMainFrame::StartPollTimer() { SetTimer(kPollTimerID, kPollPeriodMs, &CMainFrame::PollTimerProc); }

// Being passed to SetTimer, this procedure is called straight from message dispatch.
// FromHandlePermanent makes no temporary wrapper, so a handle without a CMainFrame behind it
// yields null and the tick is dropped.
void CALLBACK CMainFrame::PollTimerProc(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD) {
  if (nIDEvent != kPollTimerID) return;
  auto* pFrame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hWnd));
  if (pFrame != nullptr) pFrame->OnPollTick();
}

// TRUE means the timer was one of these and is dealt with; on FALSE the caller still has to handle
// it.
BOOL CMainFrame::DispatchFrameTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPollTimerID) {
    OnPollTick();
    return TRUE;
  }
  if (nIDEvent == kTivSvrTimeoutTimer || nIDEvent == kCtpApiTimeoutTimer) {
    OnConnectionTimeout(nIDEvent);
    return TRUE;
  }
  return FALSE;
}

BOOL CMainFrame::IsRealtimeDrainStopped() const {
  if (m_bFrameClosing) return TRUE;
  return m_bClosingProgram;
}

void CMainFrame::OnPollTick() {
  // The count is read once, so an entry appended by a window procedure during the drains waits for
  // the next tick.
  const int nCount = m_ConnList.GetCount();
  for (int i = 0; i < nCount; ++i) {
    CONNECTION_ENTRY* pEntry = m_ConnList.GetAt(i);
    if (pEntry == nullptr || pEntry->GetThread() == nullptr) continue;
    DrainDataReplies(pEntry);
    DrainTradeResults(pEntry);
    DrainRealtime(pEntry);
  }
  NudgeSimulationSocket();
}

// Searches from the end, so of several connected entries the one added last is returned.
CONNECTION_ENTRY* CMainFrame::FindConnectedEntry() const {
  for (int i = m_ConnList.GetCount() - 1; i >= 0; --i) {
    CONNECTION_ENTRY* pEntry = m_ConnList.GetAt(i);
    if (pEntry != nullptr && pEntry->nState == CONN_CONNECTED) return pEntry;
  }
  return nullptr;
}

void CMainFrame::DrainDataReplies(CONNECTION_ENTRY* pEntry) {
  CCommThread* pThread = pEntry->GetThread();
  // Asked again although OnPollTick has just checked: the windows' handlers run inside the drains,
  // and the thread may be gone by the time the next drain starts.
  if (pThread == nullptr) return;
  CPtrArray items;
  if (!pThread->GetDataSvrData(items)) return;
  const long nDeviceID = pThread->GetDeviceID();
  const long nDeviceNo = pThread->GetDeviceNo();
  // One buffer serves the whole batch and only grows. With the 117-byte head a 200-byte body needs
  // 337 bytes; a 100-byte body after it needs 237 and reuses the buffer.
  BYTE* pBuffer = nullptr;
  size_t nCapacity = 0;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* pItem = static_cast<DATA_RCVITEM*>(items[i]);
    const int nBodyLen = std::max(pItem->head.nBodyLen, 0);
    const size_t nNeed = sizeof(DATA_RCVHEADER) + nBodyLen + kReplySpare;
    if (nNeed > nCapacity) {
      delete[] pBuffer;
      pBuffer = new (std::nothrow) BYTE[nNeed];
      // After a failed allocation the capacity goes back to 0, so this reply is dropped but the
      // next one tries to allocate again.
      nCapacity = pBuffer != nullptr ? nNeed : 0;
    }
    if (pBuffer != nullptr) {
      // Clears the bytes left by the previous reply, and the spare bytes behind the body too, so a
      // text body is followed by zeros.
      std::memset(pBuffer, 0, nNeed);
      BOOL bDeliver = TRUE;
      // Replies to user screens keep their body as received; the rest go through the converter,
      // and a result other than 1 means nothing is delivered.
      if (termpoll::IsScriptTag(pItem->head.szReqTag))
        termpoll::BuildRawReply(pItem, nDeviceID, nDeviceNo, pBuffer);
      else
        bDeliver = ConvDataServerRcvPacket(pItem, pBuffer, nDeviceID, nDeviceNo) == 1;
      if (bDeliver) {
        // Requester 0 stands for the main frame itself. The send is synchronous, so the buffer can
        // be reused once it returns, and the receiver must copy what it wants to keep. WPARAM is
        // the body length without the head.
        HWND hTarget = pItem->head.nRequester != 0 ? IntToHandle(pItem->head.nRequester) : m_hWnd;
        ::SendMessage(hTarget, WM_TIV_RCV_DATA, static_cast<WPARAM>(pItem->head.nBodyLen),
                      reinterpret_cast<LPARAM>(pBuffer));
      }
    }
    // Outside the conditions above, so an element that was not delivered is released as well.
    FreeDataRcvItem(pItem);
  }
  delete[] pBuffer;
}

void CMainFrame::DrainTradeResults(CONNECTION_ENTRY* pEntry) {
  CCommThread* pThread = pEntry->GetThread();
  if (pThread == nullptr) return;
  CPtrArray items;
  if (!pThread->GetTradeDataSvrData(items)) return;
  const long nDeviceID = pThread->GetDeviceID();
  const long nDeviceNo = pThread->GetDeviceNo();
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* pItem = static_cast<TRADE_RCVITEM*>(items[i]);
    // A stack record is enough because SendMessage returns only when the handler has finished.
    // Trade results go to the main frame whoever asked; the requester travels in nReqWnd.
    RCV_TRADE record;
    termpoll::BuildTradeRecord(pItem, nDeviceID, nDeviceNo, &record);
    ::SendMessage(m_hWnd, WM_TIV_RCV_TRADE, reinterpret_cast<WPARAM>(&record), 0);
    // Only after the send, since record.pBody points into this element.
    FreeTradeRcvItem(pItem);
  }
}

// Each depth update goes to the receivers registered for its symbol, as RT_PUSH with the
// exchange's record as the body: quote receivers get every update (the first one after a
// registration as its own kind), price-level receivers the updates that touch the book.
void CMainFrame::DrainRealtime(CONNECTION_ENTRY* pEntry) { DispatchRealtimeRecords(pEntry); }

// ---------------------------------------------------------------------------------------
// Requests of the screens

BOOL CMainFrame::QueueDataRequest(CWnd* pWnd, void* pRequest) {
  auto* pRecord = static_cast<DATA_REQRECORD*>(pRequest);
  if (pRecord == nullptr) return 0;
  // The buffer gets its full size on first use and is then shared by all requests, so its contents
  // count only until the next request is built.
  if (m_SendBuffer.size() < static_cast<size_t>(kSendBufferSize)) m_SendBuffer.assign(kSendBufferSize, 0);
  const HWND hReqWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
  int nLength = 0, nSpare = 0;
  if (MakeDataServerSndPacket(hReqWnd, pRecord, m_SendBuffer.data(), &nLength, &nSpare) != 1) return 0;
  // A kind that is not found comes back as null, which SendDataToConnection turns into 0.
  return SendDataToConnection(m_ConnList.FindKind(pRecord->hdr.nDeviceID, TRUE), hReqWnd, &pRecord->hdr, nLength);
}

BOOL CMainFrame::QueueRawPacket(RAW_REQUEST_INFO* pInfo, void* pPacket) {
  auto* pRecord = static_cast<DATA_REQRECORD*>(pPacket);
  if (pInfo == nullptr || pRecord == nullptr) return 0;
  const int nLength = pInfo->nLength;
  // A zero length with a null pInData is accepted and sends an empty body; the upper bound keeps
  // the copy below inside m_SendBuffer.
  if (nLength < 0 || nLength > kSendBufferSize || (nLength > 0 && pRecord->pInData == nullptr)) return 0;
  if (m_SendBuffer.size() < static_cast<size_t>(kSendBufferSize)) m_SendBuffer.assign(kSendBufferSize, 0);
  if (nLength > 0) std::memcpy(m_SendBuffer.data(), pRecord->pInData, nLength);
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(pRecord->hdr.nDeviceID, TRUE);
  if (pEntry == nullptr) return 0;
  return SendDataToConnection(pEntry, pInfo->pWnd != nullptr ? pInfo->pWnd->GetSafeHwnd() : nullptr, &pRecord->hdr,
                              nLength);
}

int CMainFrame::SendDataToConnection(CONNECTION_ENTRY* pEntry, HWND hReqWnd, const DATA_REQHEADER* pHead,
                                     int nLength) {
  // The caller must already have put nLength bytes into m_SendBuffer. 0 means there was no entry
  // or no thread, so no reply will follow.
  if (pEntry == nullptr) return 0;
  CCommThread* pThread = pEntry->GetThread();
  if (pThread == nullptr) return 0;
  if (pEntry->nState == CONN_CONNECTED)
    return pThread->SendDataPacket(hReqWnd, pHead, m_SendBuffer.data(), nLength, 0);

  // Not connected: a local error reply on the same path as every answer.
  CString format, text;
  format.LoadString(63081);
  text = format;
  text.Replace("%1", pEntry->pTrayIcon != nullptr ? pEntry->pTrayIcon->m_strName : CString());
  COMM_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nBodyLen = 0;
  head.nFlags = pHead->nReserved == 1 ? 2 : 0;
  head.nRequester = HandleToInt(hReqWnd);
  head.nMsgKind = gateway::kMessageKindData;
  std::memcpy(head.szReqTag, pHead->szReqTag, sizeof head.szReqTag);
  head.nTrCode = pHead->nTrCode;
  head.nResult = kLocalErrorResult;
  SVR_APPHEADER app;
  // Blanks, not zeros: BuildRawReply trims them off again on delivery.
  std::memset(&app, ' ', sizeof app);
  app.cStatus = 'N';
  // A longer text is cut to the field and gets no terminator.
  const int nText = std::min(text.GetLength(), static_cast<int>(sizeof app.szMessage));
  std::memcpy(app.szMessage, static_cast<LPCSTR>(text), nText);
  pThread->AddDataRcvData(&head, &app, nullptr);
  // Reported as accepted, because the requester still gets an answer: the queued error, picked up
  // by DrainDataReplies on a later tick.
  return 1;
}

int CMainFrame::AnswerTradeText(void* pFrame, LPCSTR lpszText) {
  const BYTE* pHead = static_cast<const BYTE*>(pFrame);
  if (pHead == nullptr) return 0;
  int nKind = 0;
  // The first four bytes of the request head name the kind of connection whose queue takes the
  // answer.
  std::memcpy(&nKind, pHead, 4);
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(nKind, TRUE);
  CCommThread* pThread = pEntry != nullptr ? pEntry->GetThread() : nullptr;
  if (pThread == nullptr) return 0;
  int nCount = 0;
  CString message;
  termpoll::SplitTradeText(lpszText, &nCount, message);
  // The number before the bar becomes the answer's result code, so "3|Refused" is queued as result
  // 3. With 0, a negative number or no text nothing is queued.
  if (nCount <= 0) return 0;

  return termpoll::AddLocalTradeAnswer(pThread, pHead, nCount, message);
}

// ---------------------------------------------------------------------------------------
// The main frame's own replies

int CMainFrame::HandleOwnDataReply(int nLength, void* pPacket) {
  const BYTE* pReply = static_cast<const BYTE*>(pPacket);
  if (pReply == nullptr) return 0;
  const auto* pHead = reinterpret_cast<const DATA_RCVHEADER*>(pReply);
  const BYTE* pBody = pReply + sizeof(DATA_RCVHEADER);
  switch (pHead->nTrCode) {
    case 101:
      if (pHead->nResult == 0) OnEmergencyNoticeReply(pReply, nLength);
      break;
    case 102:
      if (pHead->nResult == 0) OnDuplicateLoginReply(pReply, nLength);
      break;
    case 501:
      // These take the whole record's length (head and body).
      OnOwnLoginReply(const_cast<DATA_RCVHEADER*>(pHead), nLength + static_cast<int>(sizeof(DATA_RCVHEADER)));
      break;
    case 502:
      OnOwnLogoutReply(const_cast<DATA_RCVHEADER*>(pHead), nLength + static_cast<int>(sizeof(DATA_RCVHEADER)));
      break;
    case 1093:
      HandleServerTimeReply(nLength, pPacket);
      break;
    case 7001:
      AddFormulaListReply(pReply, nLength);
      break;
    case 4001:
      // From now on OnOwnLoginReply no longer sends the 4001 request, and a timeout of the
      // exchange connection may be accepted by the user.
      if (pHead->nResult == 0) m_LoginInfo.cReg = 'Y';
      break;
    case 6440:
      // The length test comes before the read of byte 34, which a shorter body does not have.
      if (pHead->nResult == 0 && nLength > 34 && pBody[34] == '0') DeleteProgramLog();
      break;
    case 59000:
      if (pHead->nResult == 0) OnExchangeStatusReply(pReply, nLength);
      break;
    default:
      break;
  }
  return 0;
}

void CMainFrame::OnEmergencyNoticeReply(const BYTE* pReply, int nLength) {
  // Shown by the notice viewer once it exists; the title and text are checked here.
  if (nLength < 132) return;
  const BYTE* pBody = pReply + sizeof(DATA_RCVHEADER);
  // The body is a 128-byte title, a 4-digit text length and the text from byte 132 on.
  const int nText = termpoll::BoundedAtoi(pBody + 128, 4);
  CString title(reinterpret_cast<const char*>(pBody), 128);
  title.TrimRight();
  CString text;
  // The stated length is checked against what arrived: "0050" needs a body of at least 182 bytes.
  // Otherwise the text stays empty and the notice is still logged and shown.
  if (nText >= 1 && 132 + nText <= nLength) text = CString(reinterpret_cast<const char*>(pBody + 132), nText);
  CString line;
  line.Format("Emergency notice [%s] (%d bytes)", static_cast<LPCSTR>(title), text.GetLength());
  LogLine(line);
  ShowEmergencyNoticeBody(pBody, nLength);
}

void CMainFrame::OnDuplicateLoginReply(const BYTE* pReply, int nLength) {
  if (nLength < 1) return;
  const BYTE* pBody = pReply + sizeof(DATA_RCVHEADER);
  // Only 'N' closes the connections; with any other first byte the notice is just logged and
  // shown.
  if (pBody[0] == 'N') {
    for (int i = m_ConnList.GetCount() - 1; i >= 0; --i) {
      CONNECTION_ENTRY* pEntry = m_ConnList.GetAt(i);
      if (pEntry == nullptr || !pEntry->bEnabled) continue;
      if (pEntry->nState != CONN_STARTING && pEntry->nState != CONN_CONNECTED) continue;
      if (pEntry->nState == CONN_CONNECTED) {
        if (CCommThread* pThread = pEntry->GetThread()) pThread->PostThreadMessage(WM_TIV_COMM_CLOSE, 0, 0);
      }
      // Set for a connection still starting too, which is not told to close here: when its result
      // arrives, HandleConnectionState finds CONN_CLOSED and posts the close then.
      pEntry->nState = CONN_CLOSED;
      if (pEntry->nTimerID != 0) {
        KillTimer(pEntry->nTimerID);
        pEntry->nTimerID = 0;
      }
      if (pEntry->pTrayIcon != nullptr && pEntry->pTrayIcon->GetSafeHwnd() != nullptr)
        pEntry->pTrayIcon->SetTrayIconState(1);
    }
  }
  // Byte 0 is the flag, so the text is one shorter than the body. The length check at the top
  // keeps this count from going negative.
  CString text(reinterpret_cast<const char*>(pBody + 1), nLength - 1);
  LogLine("Duplicate log-in notice: " + text);
  ShowLoginDupCheckNotify(text);
}
