// The connection thread base: start and end, the one-second window, the send queue and
// waiting list, the receive stores, bounded message posts.
#include <cstring>
#include <new>

#include "commlog.h"
#include "gateway/commthread.h"

using namespace gateway;

// ---- COneSecTimeWnd ----

BEGIN_MESSAGE_MAP(COneSecTimeWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kOneSecTimerID = 1000;
constexpr UINT kOneSecPeriod = 1000;
}  // namespace

COneSecTimeWnd::COneSecTimeWnd(CCommThread* pThread) : m_pThread(pThread) {}

// The window is destroyed while this class is still whole, so WM_DESTROY reaches OnDestroy through
// this message map and stops the timer. Win32 lets only the thread that created a window destroy
// it, so the delete belongs on the connection thread.
COneSecTimeWnd::~COneSecTimeWnd() {
  if (m_hWnd) DestroyWindow();
}

// Makes a window without size, parent or visible style, just to receive WM_TIMER in the creating
// thread's message loop. The timer is not started here; StartTimer needs the handle made here.
BOOL COneSecTimeWnd::CreateTimeWnd() {
  return CreateEx(0, AfxRegisterWndClass(0), "OneSecTime Window", 0, 0, 0, 0, 0, nullptr, nullptr);
}

// A toggle, in spite of the name: it stops a running timer and starts a stopped one, so two calls
// in a row restore the first state.
void COneSecTimeWnd::SuspendTimer() {
  if (m_nTimerID)
    StopTimer();
  else
    StartTimer();
}

void COneSecTimeWnd::StartTimer() {
  // A second start is ignored, so the running period is not restarted.
  if (m_nTimerID || !m_pThread || !m_hWnd) return;
  // SetTimer gives 0 on failure; m_nTimerID then stays 0 and a later call can try again.
  m_nTimerID = SetTimer(kOneSecTimerID, kOneSecPeriod, nullptr);
}

void COneSecTimeWnd::StopTimer() {
  if (!m_nTimerID) return;
  // Without a window there is nothing to kill, because the timer went with it; the id is cleared
  // in both cases so that StartTimer works again.
  if (m_hWnd) KillTimer(m_nTimerID);
  m_nTimerID = 0;
}

void COneSecTimeWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kOneSecTimerID || !m_pThread) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  m_pThread->PostThreadWithRetry(WM_TIV_COMM_ONE_SECOND, static_cast<WPARAM>(CCommThread::GetCurrentSeconds()), 0);
  // The queue is emptied at least once a second even when a wake-up was lost.
  m_pThread->OnNotifySendPacketData();
}

// StopTimer comes first because KillTimer still needs the window handle.
void COneSecTimeWnd::OnDestroy() {
  StopTimer();
  CWnd::OnDestroy();
}

// ---- CCommThread ----

IMPLEMENT_DYNAMIC(CCommThread, CWinThread)

BEGIN_MESSAGE_MAP(CCommThread, CWinThread)
  ON_THREAD_MESSAGE(WM_TIV_COMM_SEND, &CCommThread::OnAddSendData)
  ON_THREAD_MESSAGE(WM_TIV_COMM_THREAD_FINISHED, &CCommThread::OnThreadFinished)
END_MESSAGE_MAP()

CCommThread::CCommThread(long nDeviceID, long nDeviceNo) : m_nDeviceID(nDeviceID), m_nDeviceNo(nDeviceNo) {
  // The lock lives as long as the object, so that the creator's calls stay safe from
  // the thread's end until the object is gone.
  ::InitializeCriticalSection(&m_csLock);
  // FreeStores and FreeQueues take the lock only while this flag is set.
  m_bLockReady = TRUE;
}

// Stores and queues are freed here too, for a thread that never reached ExitInstance; after
// ExitInstance they are already empty and the calls do nothing. Both use the lock, so it is
// deleted after them.
CCommThread::~CCommThread() {
  FreeStores();
  FreeQueues();
  if (m_pOneSecWnd) {
    delete m_pOneSecWnd;
    m_pOneSecWnd = nullptr;
  }
  ::DeleteCriticalSection(&m_csLock);
  m_bLockReady = FALSE;
  // The creator's pointer is cleared last, so it does not go on pointing at a deleted thread
  // object.
  if (m_ppThreadSlot) {
    ::InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(m_ppThreadSlot), nullptr);
    m_ppThreadSlot = nullptr;
  }
}

// ppThreadSlot may be null; otherwise the variable it points to must outlive this object, since
// the destructor writes to it.
void CCommThread::SetNetworkInfo(void* pNetworkInfo, CWinThread** ppThreadSlot) {
  m_pNetworkInfo = pNetworkInfo;
  m_ppThreadSlot = ppThreadSlot;
}

void CCommThread::InitializeCriticalSec() {
  // Made by the constructor already; kept for the creator's order of calls.
}

void CCommThread::DeleteCriticalSec() {
  // Deleted by the destructor, after the last use.
}

// The base only records the address and the messages to report with; it opens no socket and
// returns 1.
int CCommThread::Connect(LPCSTR lpszAddress, UINT nPort, HWND hNotifyWnd, UINT nStatusMsg, UINT nIOErrorMsg) {
  m_strAddress = lpszAddress ? lpszAddress : "";
  m_nPort = nPort;
  m_hNotifyWnd = hNotifyWnd;
  m_nStatusMsg = nStatusMsg;
  m_nIOErrorMsg = nIOErrorMsg;
  return 1;
}

void CCommThread::Lock() { ::EnterCriticalSection(&m_csLock); }
void CCommThread::Unlock() { ::LeaveCriticalSection(&m_csLock); }

int CCommThread::GetCurrentSeconds() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  ULONGLONG t = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  constexpr ULONGLONG kEpoch = 116444736000000000ULL;  // 1970-01-01 in 100-ns units since 1601
  // Worked case: 116444736010000000 less kEpoch is 10000000, which divided by 10000000 gives 1
  // second. A clock set before 1970 gives 0, because the unsigned subtraction would wrap round.
  return t < kEpoch ? 0 : static_cast<int>((t - kEpoch) / 10000000ULL);
}

// ---- receive stores ----

int CCommThread::AddAutoRcvData(const COMM_RCVHEADER* pHead, const BYTE* pBody) {
  Lock();
  // The pointer is tested under the lock because FreeStores may delete the store from another
  // thread; after that the answer is 0. The store copies head and body, so the caller keeps its
  // buffers.
  int r = m_pAutoMan ? m_pAutoMan->Add(pHead, pBody) : 0;
  Unlock();
  return r;
}

int CCommThread::AddTradeRcvData(const COMM_RCVHEADER* pHead, const BYTE* pTradeHead, const BYTE* pBody) {
  Lock();
  int r = m_pTradeMan ? m_pTradeMan->Add(pHead, pTradeHead, pBody) : 0;
  Unlock();
  return r;
}

int CCommThread::AddDataRcvData(const COMM_RCVHEADER* pHead, const SVR_APPHEADER* pAppHead, const BYTE* pBody) {
  Lock();
  int r = m_pDataMan ? m_pDataMan->Add(pHead, pAppHead, pBody) : 0;
  Unlock();
  return r;
}

BOOL CCommThread::GetDataSvrData(CPtrArray& rArray) {
  Lock();
  // Items are moved, not copied: the caller owns them from here and must free them.
  if (m_pDataMan) m_pDataMan->MoveAll(rArray);
  Unlock();
  // Tells whether rArray holds anything, which includes items that were in it before the call.
  return rArray.GetSize() > 0;
}

BOOL CCommThread::GetTradeDataSvrData(CPtrArray& rArray) {
  Lock();
  if (m_pTradeMan) m_pTradeMan->MoveAll(rArray);
  Unlock();
  return rArray.GetSize() > 0;
}

BOOL CCommThread::GetAutoUpdateSvrData(CPtrArray& rArray) {
  Lock();
  if (m_pAutoMan) m_pAutoMan->MoveAll(rArray);
  Unlock();
  return rArray.GetSize() > 0;
}

void CCommThread::FreeStores() {
  if (m_bLockReady) Lock();
  // Each store's destructor frees the items still in it. The null pointers set below make later
  // Add calls return 0 and later Get calls add nothing.
  delete m_pDataMan;
  delete m_pAutoMan;
  delete m_pTradeMan;
  m_pDataMan = nullptr;
  m_pAutoMan = nullptr;
  m_pTradeMan = nullptr;
  if (m_bLockReady) Unlock();
}

void CCommThread::FreeQueues() {
  if (m_bLockReady) Lock();
  for (INT_PTR i = 0; i < m_arSendPacket.GetSize(); ++i)
    FreeSendPacketEntry(static_cast<SEND_PACKET_ENTRY*>(m_arSendPacket[i]));
  for (INT_PTR i = 0; i < m_arWaitSend.GetSize(); ++i)
    FreeSendPacketEntry(static_cast<SEND_PACKET_ENTRY*>(m_arWaitSend[i]));
  m_arSendPacket.RemoveAll();
  m_arWaitSend.RemoveAll();
  if (m_bLockReady) Unlock();
}

// ---- virtual operations of the base ----

void CCommThread::Exit() {}
// Run enters the message loop only when this returns 1, so a derived class has to override it to
// keep its thread alive.
int CCommThread::Running() { return 0; }
int CCommThread::IsConnectStatus() { return 0; }
SOCKET CCommThread::GetSocketHandle() { return 0; }
long CCommThread::GetDeviceID() { return m_nDeviceID; }
long CCommThread::GetDeviceNo() { return m_nDeviceNo; }
// Called for a send wake-up and on the one-second tick; the override in a derived class does the
// sending.
int CCommThread::OnNotifySendPacketData() { return 0; }
int CCommThread::ReConnect() { return 0; }
CString CCommThread::GetMessageLogFileName() { return CString(); }

// ---- send queue ----

int CCommThread::AddSendPacket(int nKind, BYTE* pData, int nPark) {
  // On success the queue owns pData; on 0 the caller still has to delete it. A non-zero nPark puts
  // the entry on the waiting list, which GetSendPacket does not empty.
  if (!pData) return 0;
  auto* entry = new (std::nothrow) SEND_PACKET_ENTRY{nKind, pData};
  if (!entry) return 0;
  Lock();
  // Add throws when the array cannot grow; the exception is caught here so that Unlock is still
  // reached.
  bool added = true;
  try {
    (nPark ? m_arWaitSend : m_arSendPacket).Add(entry);
  } catch (...) {
    added = false;
  }
  Unlock();
  if (!added) {
    delete entry;  // the block stays the caller's
    return 0;
  }
  // Posted after Unlock, since the post may sleep between tries and would hold up other users of
  // the lock.
  NotifyAddSendPacketMessage();
  return 1;
}

void CCommThread::NotifyAddSendPacketMessage() {
  // Losing a wake-up loses nothing: the one-second tick empties the queue too.
  if (m_nThreadID) PostThreadWithRetry(WM_TIV_COMM_SEND, 0, 0);
}

int CCommThread::SendDataPacket(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nBodyLen,
                                int nPark) {
  if (!pHead) return 0;
  // A negative length counts as an empty body, while a positive length without a body is refused
  // below.
  if (nBodyLen < 0) nBodyLen = 0;
  if (nBodyLen > kMaxRequestBody || (nBodyLen > 0 && !pBody)) return 0;
  const size_t size = static_cast<size_t>(kDataBlockHeadSize) + static_cast<size_t>(nBodyLen);
  BYTE* block = new (std::nothrow) BYTE[size];
  if (!block) return 0;
  int wnd = HandleToInt(hReqWnd);
  // Block layout: window handle at 0, request header from 4, body length at 44, body from
  // kDataBlockHeadSize.
  memcpy(block, &wnd, 4);
  memcpy(block + 4, pHead, sizeof(DATA_REQHEADER));
  memcpy(block + 44, &nBodyLen, 4);
  if (nBodyLen > 0) memcpy(block + kDataBlockHeadSize, pBody, static_cast<size_t>(nBodyLen));
  int r = AddSendPacket(kSendData, block, nPark);
  if (!r) delete[] block;
  return r;
}

int CCommThread::SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int nPark) {
  if (!pBlock || nLen <= 0 || nLen > kRequestBufferSize) return 0;
  BYTE* block = new (std::nothrow) BYTE[4 + static_cast<size_t>(nLen)];
  if (!block) return 0;
  // The length goes in front of the data: 10 bytes of data make a block of 14.
  memcpy(block, &nLen, 4);
  memcpy(block + 4, pBlock, static_cast<size_t>(nLen));
  int r = AddSendPacket(kSendAutoUpdate, block, nPark);
  if (!r) delete[] block;
  return r;
}

int CCommThread::SendTradePacket(const REQ_TRADE* pFrame, int nPark) {
  if (!pFrame) return 0;
  const int n = pFrame->nBodyLen;
  if (n < 0 || n > kRequestBufferSize || (n > 0 && !pFrame->pBody)) return 0;
  BYTE* block = new (std::nothrow) BYTE[static_cast<size_t>(kTradeHeadSize) + static_cast<size_t>(n)];
  if (!block) return 0;
  memcpy(block, pFrame, kTradeHeadSize);
  if (n > 0) memcpy(block + kTradeHeadSize, pFrame->pBody, static_cast<size_t>(n));
  auto* entry = new (std::nothrow) SEND_PACKET_ENTRY{kSendTrade, block};
  if (!entry) {
    delete[] block;
    return 0;
  }
  bool added = true;
  Lock();
  // A parked trade replaces an older parked one with the same head, even if the bodies differ.
  // Trades that are not parked are not compared, so two equal ones are both sent.
  SEND_PACKET_ENTRY* older = nullptr;
  if (nPark) {
    for (INT_PTR i = 0; i < m_arWaitSend.GetSize(); ++i) {
      auto* e = static_cast<SEND_PACKET_ENTRY*>(m_arWaitSend[i]);
      if (e->nKind == kSendTrade && memcmp(e->pData, block, kTradeHeadSize) == 0) {
        older = e;
        break;
      }
    }
  }
  try {
    (nPark ? m_arWaitSend : m_arSendPacket).Add(entry);
  } catch (...) {
    added = false;
  }
  // The older entry goes only once the new one is stored, so a failed Add keeps the earlier
  // request. The search is by pointer because both entries now have the same head.
  if (added && older) {
    for (INT_PTR i = 0; i < m_arWaitSend.GetSize(); ++i) {
      if (m_arWaitSend[i] == older) {
        m_arWaitSend.RemoveAt(i);
        break;
      }
    }
    FreeSendPacketEntry(older);
  }
  Unlock();
  if (!added) {
    FreeSendPacketEntry(entry);
    return 0;
  }
  NotifyAddSendPacketMessage();
  // A trade request waits for nobody: when the woken connection thread was placed on this
  // processor, it sends now rather than after the rest of the caller's work.
  if (!nPark && ::GetCurrentThreadId() != m_nThreadID) ::SwitchToThread();
  return 1;
}

int CCommThread::GetSendPacket(CPtrArray& rArray) {
  Lock();
  const INT_PTR n = m_arSendPacket.GetSize();
  // The entries pass to the caller in the order they were queued. The result counts just these,
  // not what rArray held before.
  for (INT_PTR i = 0; i < n; ++i) rArray.Add(m_arSendPacket[i]);
  m_arSendPacket.RemoveAll();
  Unlock();
  return static_cast<int>(n);
}

void CCommThread::OnAddSendData(WPARAM, LPARAM) { OnNotifySendPacketData(); }

// WM_QUIT ends the loop in CWinThread::Run, which then calls ExitInstance.
void CCommThread::OnThreadFinished(WPARAM, LPARAM) { ::PostQuitMessage(0); }

// ---- posting ----

BOOL CCommThread::PostThreadWithRetry(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Other threads retry with pauses of 10 ms: a limit of 3 would mean three posts and two pauses.
  // Without a thread id the loop is skipped and the message counts as dropped.
  const bool own = ::GetCurrentThreadId() == m_nThreadID;
  for (int i = 0; m_nThreadID; ++i) {
    if (::PostThreadMessage(m_nThreadID, nMsg, wParam, lParam)) return TRUE;
    // A full queue of this very thread empties only when it runs on: no point in waiting.
    if (own || i + 1 >= kMaxPostRetries) break;
    ::Sleep(10);
  }
  ::InterlockedIncrement(&m_nDroppedPosts);
  CString text;
  text.Format("PostThreadMessage => Msg[%u] dropped", nMsg);
  MessageOutString(text);
  return FALSE;
}

BOOL CCommThread::PostWithRetry(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (PostMessageBounded(hWnd, nMsg, wParam, lParam)) return TRUE;
  ::InterlockedIncrement(&m_nDroppedPosts);
  CString text;
  text.Format("PostMessage => Msg[%u] dropped", nMsg);
  MessageOutString(text);
  return FALSE;
}

// ---- thread life ----

BOOL CCommThread::InitInstance() { return TRUE; }

BOOL CCommThread::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int CCommThread::Run() {
  // Created inside Run so that the window belongs to this thread, whose loop delivers its timer
  // messages.
  m_pOneSecWnd = new (std::nothrow) COneSecTimeWnd(this);
  if (!m_pOneSecWnd || !m_pOneSecWnd->CreateTimeWnd()) {
    delete m_pOneSecWnd;
    m_pOneSecWnd = nullptr;
    // CWinThread::Run is not reached on this path, so the clean-up it would end with is called
    // directly.
    ExitInstance();
    return 0;
  }
  CheckMessageOutFile();
  if (Running() == 1) return CWinThread::Run();  // until WM_QUIT; ends with ExitInstance
  ExitInstance();
  return -1;
}

int CCommThread::ExitInstance() {
  // The flag lets the clean-up run once, whichever path comes here first.
  if (m_bCleanedUp) return 0;
  m_bCleanedUp = TRUE;
  if (m_pOneSecWnd) {
    delete m_pOneSecWnd;  // destroys the window and its timer
    m_pOneSecWnd = nullptr;
  }
  // Exit runs before the stores are freed, so data arriving while the derived class closes its
  // connection still finds a store.
  Exit();
  FreeStores();
  FreeQueues();
  return 0;
}

int CCommThread::CloseSocket() {
  ::InterlockedExchange(&m_nClosing, 1);
  // Asks the thread to end and returns without waiting for it; m_nClosing is already set when
  // WM_QUIT arrives.
  if (m_nThreadID) PostThreadWithRetry(WM_QUIT, 0, 0);
  return 1;
}

void CCommThread::SuspendTimer() {
  if (m_pOneSecWnd) m_pOneSecWnd->SuspendTimer();
}

BOOL CCommThread::IsTimerRunning() const { return m_pOneSecWnd && m_pOneSecWnd->IsTimerRunning(); }

// ---- network log ----

int CCommThread::CheckMessageOutFile() {
  int flag = ReadNetworkLogFlag();
  if (flag == 1) {
    CString name = GetMessageLogFileName();
    if (!name.IsEmpty()) m_strLogPath.Format(".\\SysFiles\\user\\%s", (LPCSTR)name);
  }
  return flag;
}

int CCommThread::MessageOutString(LPCSTR lpszText) { return WriteLogLine(m_strLogPath, lpszText); }

// ---- Winsock for the application ----

int _SocketInit(int*) { return AfxSocketInit() ? 1 : 0; }

// Nothing to undo here: MFC itself ends the Winsock use that AfxSocketInit began.
int _SocketClose(int*) { return 1; }
