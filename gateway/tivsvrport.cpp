// The data-server port and its connection thread.
#include <cstring>
#include <new>

#include "commlog.h"
#include "gateway/packetconv.h"
#include "gateway/tivsvrport.h"

using namespace gateway;

// ---- CCommClientTivSvrPort ----

IMPLEMENT_DYNAMIC(CCommClientTivSvrPort, CCommClientSocket)

namespace {

// Requesters are kept while they are windows; the list is pruned when it grows.
constexpr INT_PTR kRequesterPruneAt = 256;
// The result of a request that could not be sent: that of a request to a connection that is down.
constexpr int kResultNotSent = 1000100;

// Fills a fixed-width field: longer text is cut at n, shorter text is padded with blanks, and no
// terminating zero is written. A null text leaves the field blank.
void FillText(char* p, size_t n, LPCSTR text) {
  memset(p, ' ', n);
  if (!text) return;
  size_t len = strlen(text);
  memcpy(p, text, len < n ? len : n);
}

}  // namespace

// The wait table exists from the start, so requests can be tracked or held before any connection.
// The request buffer is made only in OnConnected. The thread is borrowed and not deleted by the
// port.
CCommClientTivSvrPort::CCommClientTivSvrPort(CCommThread* pThread) : m_pThread(pThread) {
  m_pReqWaitMan = new CReqWaitMan;
}

CCommClientTivSvrPort::~CCommClientTivSvrPort() {
  delete[] m_pReqBuff;
  m_pReqBuff = nullptr;
  delete m_pReqWaitMan;
  m_pReqWaitMan = nullptr;
}

// The port has no lock of its own and uses its thread's, so its error state and the thread's port
// pointer share one lock. Without a thread nothing is locked.
void CCommClientTivSvrPort::LockState() {
  if (m_pThread) m_pThread->Lock();
}

void CCommClientTivSvrPort::UnlockState() {
  if (m_pThread) m_pThread->Unlock();
}

// Records who may receive replies, each window once. A null window is not recorded, because
// requester 0 is let through without a lookup. At 256 entries the windows that no longer exist are
// dropped; live ones stay, so the list can still grow past that.
void CCommClientTivSvrPort::AddRequester(HWND hWnd) {
  const DWORD v = static_cast<DWORD>(HandleToInt(hWnd));
  if (!v) return;
  for (INT_PTR i = 0; i < m_arRequesters.GetSize(); ++i)
    if (m_arRequesters[i] == v) return;
  if (m_arRequesters.GetSize() >= kRequesterPruneAt) {
    // Runs from the end because RemoveAt moves the later entries down, and a forward loop would
    // skip the one after each removal.
    for (INT_PTR i = m_arRequesters.GetSize() - 1; i >= 0; --i)
      if (!::IsWindow(IntToHandle(static_cast<int>(m_arRequesters[i])))) m_arRequesters.RemoveAt(i);
  }
  m_arRequesters.Add(v);
}

void CCommClientTivSvrPort::RemoveRequester(HWND hWnd) {
  const DWORD v = static_cast<DWORD>(HandleToInt(hWnd));
  for (INT_PTR i = 0; i < m_arRequesters.GetSize(); ++i) {
    if (m_arRequesters[i] == v) {
      // One removal is enough, as AddRequester keeps the entries unique.
      m_arRequesters.RemoveAt(i);
      return;
    }
  }
}

BOOL CCommClientTivSvrPort::IsRequester(int nRequester) {
  const DWORD v = static_cast<DWORD>(nRequester);
  for (INT_PTR i = 0; i < m_arRequesters.GetSize(); ++i)
    if (m_arRequesters[i] == v) return TRUE;
  return FALSE;
}

// Frees the previous buffer first, so it can run again on each new connection. On failure it
// reports a status and returns 0, and OnConnected then sends nothing.
int CCommClientTivSvrPort::CreateReqDefMemory() {
  delete[] m_pReqBuff;
  m_pReqBuff = new (std::nothrow) BYTE[kRequestBufferSize];
  if (!m_pReqBuff) {
    SetLastError(kStatusNoRequestBuffer, -1000, "CreateReqDefMemory");
    return 0;
  }
  return 1;
}

// Stores code and text together under the lock, so a reader does not get the code of one error
// with the text of another. The status is posted after the lock is released.
void CCommClientTivSvrPort::SetLastError(int nStatus, int nCode, LPCSTR lpszText) {
  LockState();
  m_nLastErrCode = nCode;
  m_strLastErrText = lpszText ? lpszText : "";
  UnlockState();
  SendSessionStausNotify(nStatus, nCode);
}

// Reading clears the error: a second call returns 0 and an empty text until another error is
// stored.
int CCommClientTivSvrPort::GetLastError(CString& strText) {
  LockState();
  int code = m_nLastErrCode;
  strText = m_strLastErrText;
  m_nLastErrCode = 0;
  m_strLastErrText.Empty();
  UnlockState();
  return code;
}

// Returns 1 when the request is held in the wait table, 0 when it is refused, and otherwise the
// result of PutData. The frame is built in one shared buffer without a lock, so calls belong on
// the connection thread; other threads go through the send queue.
int CCommClientTivSvrPort::SendRequest(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nLen,
                                       int nCheck, int nWait) {
  if (!pHead) return 0;  // nothing to send without a head, checked or not
  (void)nCheck;
  if (nLen < 0 || !pBody) nLen = 0;
  // Refused before the window is recorded and before the wait table or the buffer is touched, so
  // an oversized body leaves no trace but the log line.
  if (nLen > kMaxRequestBody) {
    CString text;
    text.Format("SendRequest => TR[%d] body of %d bytes refused", pHead->nTrCode, nLen);
    MessageOutString(text);
    return 0;
  }
  // Has to come before the send, and also covers requests that are held: RcvDataNotify drops
  // replies for windows not in this list.
  AddRequester(hReqWnd);
  // A result of 1 means an earlier request is still in flight and this one goes out later. With 0
  // it is sent now. Requests that come from the table itself pass nWait 0, or they would be
  // entered a second time.
  if (nWait == 1 && m_pReqWaitMan && m_pReqWaitMan->AddWaitRequest(hReqWnd, pHead, pBody, nLen) == 1) return 1;
  if (!m_pReqBuff) return 0;  // not connected yet
  NetWorkInOutHeader h;
  h.nRequester = HandleToInt(hReqWnd);
  h.nMsgKind = kMessageKindData;
  memcpy(h.szReqTag, pHead->szReqTag, sizeof h.szReqTag);
  h.nTrCode = pHead->nTrCode;
  h.nResult = 0;
  h.nFlags = 0;
  int total;
  // The connection-init request goes out as the bare body; all other TRs get an application header
  // in front.
  if (pHead->nTrCode == kTrConnectInit) {
    if (nLen) memcpy(m_pReqBuff, pBody, static_cast<size_t>(nLen));
    total = nLen;
  } else {
    memset(m_pReqBuff, ' ', kAppHeaderSize);
    // Only the second and third flags travel in the blank-filled header: "NY0Y" puts 'Y' and '0'
    // in its first two bytes. The fourth flag stays on this side, where it controls the tracking.
    m_pReqBuff[0] = static_cast<BYTE>(pHead->szFlags[1]);
    m_pReqBuff[1] = static_cast<BYTE>(pHead->szFlags[2]);
    if (nLen) memcpy(m_pReqBuff + kAppHeaderSize, pBody, static_cast<size_t>(nLen));
    total = kAppHeaderSize + nLen;
  }
  return PutData(&h, m_pReqBuff, total);
}

// Sent with a null window, so no requester is recorded for it. The converter fills the body and
// sets its length for the device number in the head.
int CCommClientTivSvrPort::SendConnectInit() {
  DATA_REQRECORD rec;
  rec.hdr.Init();
  rec.hdr.nDeviceID = m_pThread ? static_cast<int>(m_pThread->GetDeviceID()) : kDeviceOwnServer;
  rec.hdr.nTrCode = kTrConnectInit;
  rec.pInData = nullptr;
  BYTE body[16];
  int len = 0, spare = 0;
  MakeDataServerSndPacket(nullptr, &rec, body, &len, &spare);
  return SendRequest(nullptr, &rec.hdr, body, len, 0, 1);
}

// The buffer has to exist first, since SendRequest returns 0 without one and the init request
// would be lost.
void CCommClientTivSvrPort::OnConnected() {
  if (!CreateReqDefMemory()) return;
  SendConnectInit();
  if (m_pThread) m_pThread->SuspendTimer();
}

// A failed connect stores the socket error and its text before posting the status. A lost
// connection only posts, so an earlier stored error stays readable. For status 1 nothing is posted
// yet: RecvConnectInitNotify does it once the server has answered.
int CCommClientTivSvrPort::IsSessionStatusSend(int nStatus) {
  if (nStatus == 0)
    SetLastError(kStatusConnectFailed, GetSocketLastError(), "Socket Connect Fail!");
  else if (nStatus == -1)
    SendSessionStausNotify(kStatusLost, 0);
  // 1: the status waits for the server's connection-init notice.
  return 0;
}

// Without a target window or message number nothing is posted and the result is 0. The lParam
// tells the receiver which connection is meant: the network info if one was set, or else the port
// itself.
int CCommClientTivSvrPort::SendSessionStausNotify(int nStatus, int) {
  if (!m_hNotifyWnd || !m_nStatusMsg) return 0;
  void* info = m_pNetworkInfo ? m_pNetworkInfo : this;
  PostNotify(m_hNotifyWnd, m_nStatusMsg, static_cast<WPARAM>(nStatus), reinterpret_cast<LPARAM>(info));
  return 1;
}

void CCommClientTivSvrPort::SelfAutoReConnect() {}

void CCommClientTivSvrPort::RecvConnectInitNotify() {
  // The same server notice ends a first connect and a reconnect; this flag decides which of the
  // two statuses the window gets.
  if (m_nReconnecting) {
    MessageOutString("RecvConnectInitNotify(ReConnect)");
    SendSessionStausNotify(kStatusReconnected, 0);
  } else {
    MessageOutString("RecvConnectInitNotify");
    SendSessionStausNotify(kStatusConnected, 0);
  }
}

int CCommClientTivSvrPort::RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) {
  COMM_RCVHEADER head;
  head.nBodyLen = nLen;
  head.nFlags = pHeader->nFlags;
  head.nRequester = pHeader->nRequester;
  head.nMsgKind = pHeader->nMsgKind;
  memcpy(head.szReqTag, pHeader->szReqTag, sizeof head.szReqTag);
  head.nTrCode = pHeader->nTrCode;
  head.nResult = pHeader->nResult;
  // Checked ahead of the message kind, so the notice is recognised whatever kind it carries. It is
  // used up here and does not reach the data store.
  if (head.nTrCode == kTrConnectInit) {
    RecvConnectInitNotify();
    return 1;
  }
  if (head.nMsgKind == kMessageKindData) return RcvDataNotify(&head, pBody);
  return 0;
}

int CCommClientTivSvrPort::RcvDataNotify(COMM_RCVHEADER* pHead, BYTE* pBody) {
  // A body too short for the application header is dropped before anything is copied from it.
  if (pHead->nBodyLen < kAppHeaderSize) return 0;
  SVR_APPHEADER app;
  memcpy(&app, pBody, sizeof app);
  // From here the length counts only the data after the header, while pBody still points at the
  // header. That is why the store call below adds kAppHeaderSize.
  pHead->nBodyLen -= kAppHeaderSize;
  // This comes before the store and the wait table, so a dropped reply cannot finish a waiting
  // request either. Requester 0 passes, as it names no window.
  if (pHead->nRequester != 0 && !IsRequester(pHead->nRequester)) {
    // The requester is the peer's echo: only windows that asked get replies.
    ++m_nDroppedReplies;
    CString text;
    text.Format("RcvDataNotify => TR[%d] unknown requester[%d] dropped", pHead->nTrCode, pHead->nRequester);
    MessageOutString(text);
    return 0;
  }
  // A reply without data is passed as length 0 with a null pointer, the form in which the store
  // accepts an empty record.
  int stored = m_pThread ? m_pThread->AddDataRcvData(pHead, &app, pHead->nBodyLen ? pBody + kAppHeaderSize : nullptr)
                         : 0;
  if (m_pReqWaitMan) {
    // Done after the reply is stored, so the finished request's answer is in the store before the
    // next request goes out. An index of -1 means that nothing was finished, for example because
    // more answers follow.
    int index = m_pReqWaitMan->FindAnsweredRequest(pHead, &app);
    if (index >= 0) {
      if (REQWAIT_ENTRY* next = m_pReqWaitMan->RemoveRequest(index)) {
        // A send time above 0 means the entry is already in flight, and sending it again would
        // produce a second request.
        if (next->nSendTime <= 0) {
          // Set before the send so the time-out counts from now. Should the send fail, the entry
          // stays in the table and is ended by that time-out.
          next->nSendTime = CCommThread::GetCurrentSeconds();
          SendRequest(next->hReqWnd, &next->head, next->pBody, next->nBodyLen, 1, 0);
        }
      }
    }
  }
  return stored;
}

// Builds a record that looks like a server reply without data, so the screen gets it the same way
// as a real answer. Status 'N' says that nothing more follows, and the copied tag and TR code let
// the window match it to its request.
void CCommClientTivSvrPort::StoreErrorRecord(HWND hReqWnd, const DATA_REQHEADER* pHead, int nResult,
                                             const char* pszText) {
  if (!m_pThread || !pHead) return;
  COMM_RCVHEADER head{};
  head.nBodyLen = 0;
  head.nRequester = HandleToInt(hReqWnd);
  head.nMsgKind = kMessageKindData;
  memcpy(head.szReqTag, pHead->szReqTag, sizeof head.szReqTag);
  head.nTrCode = pHead->nTrCode;
  head.nResult = nResult;
  SVR_APPHEADER app;
  memset(&app, ' ', sizeof app);
  app.cStatus = 'N';
  FillText(app.szMessage, sizeof app.szMessage, pszText);
  m_pThread->AddDataRcvData(&head, &app, nullptr);
}

// Only reads the entry. The caller still owns it and frees it afterwards.
void CCommClientTivSvrPort::StoreTimeoutRecord(const REQWAIT_ENTRY* pEntry) {
  if (!pEntry) return;
  StoreErrorRecord(pEntry->hReqWnd, &pEntry->head, kResultRequestTimeout, "Timeout");
  CString text;
  text.Format("ReqWait => TR[%d] timed out", pEntry->head.nTrCode);
  MessageOutString(text);
}

void CCommClientTivSvrPort::StoreNotSentRecord(HWND hReqWnd, const DATA_REQHEADER* pHead) {
  if (!pHead) return;
  StoreErrorRecord(hReqWnd, pHead, kResultNotSent, "Not connected");
  CString text;
  text.Format("SendRequest => TR[%d] not sent", pHead->nTrCode);
  MessageOutString(text);
}

// Each pass drops one expired request, reports it and sends the one that was waiting behind it.
// The loop ends when nothing has expired or nobody is waiting behind the dropped one.
void CCommClientTivSvrPort::OnOneSecondMessage() {
  if (!m_pReqWaitMan) return;
  for (;;) {
    REQWAIT_ENTRY* dropped = nullptr;
    REQWAIT_ENTRY* next = m_pReqWaitMan->PopTimedOutRequest(&dropped);
    if (!dropped) return;
    // The screen learns that no answer will come.
    StoreTimeoutRecord(dropped);
    // Comes after StoreTimeoutRecord, which still reads the window and the head from this entry.
    CReqWaitMan::FreeEntry(dropped);
    if (!next) return;
    // Without a fresh time the entry would still look unsent, and its own time-out would not start
    // from this send.
    next->nSendTime = CCommThread::GetCurrentSeconds();
    SendRequest(next->hReqWnd, &next->head, next->pBody, next->nBodyLen, 1, 0);
  }
}

// ---- CCommRcvDataManTivSvrThread ----

IMPLEMENT_DYNAMIC(CCommRcvDataManTivSvrThread, CCommThread)

namespace {
// Hands a reconnection from another thread to the connection thread.
UINT ReConnectMessage() {
  // Registering the same string returns the same number throughout the session, and the static
  // keeps it after the first call.
  static const UINT msg = ::RegisterWindowMessage("TivCommDataServerReConnect");
  return msg;
}
// The message map stores the address of a variable for a registered message, so the number has to
// live in one and cannot be a call in the map.
const UINT g_reConnectMessage = ReConnectMessage();
}  // namespace

// These handlers run on the connection thread. Timer ticks, closing and reconnecting arrive as
// messages, so the work on the port is done there and not on the sender's thread.
BEGIN_MESSAGE_MAP(CCommRcvDataManTivSvrThread, CCommThread)
  ON_THREAD_MESSAGE(WM_TIV_COMM_ONE_SECOND, &CCommRcvDataManTivSvrThread::OnOneSecTimer)
  ON_THREAD_MESSAGE(WM_TIV_COMM_CLOSE, &CCommRcvDataManTivSvrThread::OnCloseSocket)
  ON_REGISTERED_THREAD_MESSAGE(g_reConnectMessage, &CCommRcvDataManTivSvrThread::OnReConnectRequest)
END_MESSAGE_MAP()

CCommRcvDataManTivSvrThread::CCommRcvDataManTivSvrThread(long nDeviceID, long nDeviceNo)
    : CCommThread(nDeviceID, nDeviceNo) {
  // Only the data store is made here. The port follows in Running, so until then the accessors
  // below find a null port.
  m_pDataMan = new CCommDataDataMan;
}

CCommRcvDataManTivSvrThread::~CCommRcvDataManTivSvrThread() {
  delete m_pParam;
  m_pParam = nullptr;
  // The pointer is taken out under the lock and deleted outside it. A caller that gets the lock
  // afterwards finds null and not a port being destroyed.
  Lock();
  CCommClientTivSvrPort* port = m_pPort;
  m_pPort = nullptr;
  Unlock();
  delete port;
}

// Takes ownership of the parameters: an earlier set is deleted unless the same pointer is passed
// again, and the destructor deletes the last one.
void CCommRcvDataManTivSvrThread::SetThreadParams(RcvDataBuffManParam* pParam) {
  if (m_pParam && m_pParam != pParam) delete m_pParam;
  m_pParam = pParam;
  if (m_pParam) m_pParam->pThread = this;
}

int CCommRcvDataManTivSvrThread::Running() {
  auto* port = new (std::nothrow) CCommClientTivSvrPort(this);
  if (!port) return 0;
  Lock();
  m_pPort = port;
  Unlock();
  // Without connect-at-start the thread runs with an unconnected port and returns 1, since a
  // result of 0 would end the thread.
  if (!m_pParam || m_pParam->nConnectAtStart != 1) return 1;
  // Set before Connect, so the status messages of this attempt already carry the network info and
  // not the port's address.
  port->SetNetworkInfo(GetNetworkInfo());
  return port->Connect(m_strAddress, m_nPort, m_hNotifyWnd, 0, 0, m_nStatusMsg, m_nIOErrorMsg);
}

void CCommRcvDataManTivSvrThread::Exit() {
  if (m_pPort) m_pPort->CloseSocket();
}

int CCommRcvDataManTivSvrThread::ReConnect() {
  Lock();
  const bool hasPort = m_pPort != nullptr;
  Unlock();
  if (!hasPort) return 0;
  // Reconnecting is left to the connection thread. For a call from another thread, 1 therefore
  // means only that the message was posted; the outcome comes as a status message.
  if (::GetCurrentThreadId() != m_nThreadID)
    return PostThreadWithRetry(g_reConnectMessage, 0, 0) ? 1 : 0;
  return DoReConnect();
}

int CCommRcvDataManTivSvrThread::DoReConnect() {
  if (!m_pPort) return 0;
  int r = m_pPort->ReConnect(m_strAddress, m_nPort, m_hNotifyWnd, 0, 0, m_nStatusMsg, m_nIOErrorMsg);
  if (r) m_pPort->SetNetworkInfo(GetNetworkInfo());
  return r;
}

void CCommRcvDataManTivSvrThread::OnReConnectRequest(WPARAM, LPARAM) { DoReConnect(); }

int CCommRcvDataManTivSvrThread::IsConnectStatus() {
  Lock();
  // Both conditions are needed: a socket handle exists and the port reports itself connected.
  // Holding the lock keeps the destructor from taking the port away between these checks.
  int r = m_pPort && m_pPort->GetSocketHandle() != INVALID_SOCKET && m_pPort->IsConnectStatus();
  Unlock();
  return r;
}

int CCommRcvDataManTivSvrThread::GetSocketLastError() {
  Lock();
  // -1 stands for a missing port.
  int r = m_pPort ? m_pPort->GetSocketLastError() : -1;
  Unlock();
  return r;
}

SOCKET CCommRcvDataManTivSvrThread::GetSocketHandle() {
  Lock();
  // INVALID_SOCKET is turned into 0, so callers compare with 0 both for a missing port and for one
  // without a socket.
  SOCKET s = m_pPort && m_pPort->GetSocketHandle() != INVALID_SOCKET ? m_pPort->GetSocketHandle() : 0;
  Unlock();
  return s;
}

int CCommRcvDataManTivSvrThread::GetLocalIPnPort(CString& strIP, UINT& nPort) {
  Lock();
  // Without a port the result is 0 and the caller's address and port number are left as they were.
  int r = m_pPort ? m_pPort->GetLocalIPnPort(strIP, nPort) : 0;
  Unlock();
  return r;
}

int CCommRcvDataManTivSvrThread::GetLastError(CString& strText) {
  Lock();
  // The port's GetLastError takes this same lock again through LockState. That works only because
  // a thread may enter a critical section it already holds.
  int r = m_pPort ? m_pPort->GetLastError(strText) : 0;
  Unlock();
  return r;
}

// Called from any thread, it only queues the request. A result of 1 does not mean it was sent; if
// sending fails later, the window gets an error record instead.
int CCommRcvDataManTivSvrThread::SendDataPacket(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody,
                                                int nBodyLen, int nPark) {
  Lock();
  const bool hasPort = m_pPort != nullptr;
  Unlock();
  // The append takes the lock itself; the wake-up is posted outside it.
  return hasPort ? CCommThread::SendDataPacket(hReqWnd, pHead, pBody, nBodyLen, nPark) : 0;
}

int CCommRcvDataManTivSvrThread::OnNotifySendPacketData() {
  if (!m_pPort) return 0;
  CPtrArray entries;
  // Takes the whole queue at once. The entries now belong to this function, and it frees every one
  // of them, whatever became of the request.
  GetSendPacket(entries);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* e = static_cast<SEND_PACKET_ENTRY*>(entries[i]);
    if (e->nKind == kSendData && e->pData) {
      // Unpacks the block written when the request was queued: window at 0, head at 4, length at
      // 44, body after that. memcpy is used because the block is plain bytes with no promised
      // alignment.
      int wnd, len;
      DATA_REQHEADER head;
      memcpy(&wnd, e->pData, 4);
      memcpy(&head, e->pData + 4, sizeof head);
      memcpy(&len, e->pData + 44, 4);
      const BOOL sent =
          m_pPort->SendRequest(IntToHandle(wnd), &head, len > 0 ? e->pData + kDataBlockHeadSize : nullptr, len, 1, 1);
      // The wait table answers its own requests with their time-out.
      const bool waited = m_pPort->GetReqWaitMan() && head.szFlags[3] == 'Y' && CReqWaitMan::IsWaitTrCode(head.nTrCode);
      // Only an untracked request gets the record here. A tracked one is in the wait table and
      // will be answered by its time-out, so the window would otherwise hear of the same failure
      // twice.
      if (!sent && !waited) m_pPort->StoreNotSentRecord(IntToHandle(wnd), &head);
    }
    FreeSendPacketEntry(e);
  }
  return 1;
}

void CCommRcvDataManTivSvrThread::OnOneSecTimer(WPARAM wParam, LPARAM) {
  const int now = static_cast<int>(wParam);
  // A result of 1 means the connection is up. The seconds since the last connected tick then go to
  // the poll timer: a last tick at 100 and one now at 103 count as 3, so late ticks are not lost.
  if (m_pPort && m_pPort->ForceRecvPacket() == 1) {
    const int seconds = now - m_nLastTickTime;
    if (m_pPort->CheckPollTimer(seconds)) m_pPort->SendPollPacket();
    m_nLastTickTime = now;
    return;
  }
  // Not connected: requests still waiting time out with their error records; once none is
  // left the timer stops until the next connect.
  CReqWaitMan* waits = m_pPort ? m_pPort->GetReqWaitMan() : nullptr;
  // The timer has to keep running while requests wait, because without a connection these ticks
  // are what ends them.
  if (waits && waits->GetCount() > 0) {
    m_pPort->OnOneSecondMessage();
    return;
  }
  if (m_pOneSecWnd) m_pOneSecWnd->StopTimer();
}

void CCommRcvDataManTivSvrThread::OnCloseSocket(WPARAM, LPARAM) {
  // Runs as a message handler, so the socket is closed on the connection thread even when another
  // thread asked for it.
  if (m_pPort) m_pPort->CloseSocketEx();
}
