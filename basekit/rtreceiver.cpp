// Receiver threads: the queue of pushed records, the 5 ms worker and its notification,
// the registrations a receiver remembers and its stop order.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "basekit/basekit.h"

namespace basekit_detail {

// Workers told to stop end within a poll, or within a notification's wait when the owner
// does not answer, and free themselves. A process that ends meanwhile would tear down what
// they still use, so its exit waits for them, at most a little longer than that wait.
class EndingWorkers {
 public:
  static void Add(HANDLE hThread) {
    HANDLE h = NULL;
    if (!::DuplicateHandle(::GetCurrentProcess(), hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
      return;
    static const bool registered = (std::atexit(WaitAtExit), true);
    (void)registered;
    std::lock_guard<std::mutex> g(Lock());
    Prune();
    Handles().push_back(h);
  }

 private:
  static constexpr DWORD kExitWaitMs = basekit::kNotifyWaitMs + 500;
  static std::mutex& Lock() {
    static std::mutex* m = new std::mutex;  // lives through the exit
    return *m;
  }
  static std::vector<HANDLE>& Handles() {
    static auto* v = new std::vector<HANDLE>;
    return *v;
  }
  // Forgets the workers that have ended.
  static void Prune() {
    auto& v = Handles();
    for (size_t i = 0; i < v.size();) {
      if (::WaitForSingleObject(v[i], 0) == WAIT_OBJECT_0) {
        ::CloseHandle(v[i]);
        v[i] = v.back();
        v.pop_back();
      } else {
        ++i;
      }
    }
  }
  static void WaitAtExit() {
    std::vector<HANDLE> v;
    {
      std::lock_guard<std::mutex> g(Lock());
      v.swap(Handles());
    }
    const ULONGLONG until = ::GetTickCount64() + kExitWaitMs;
    for (HANDLE h : v) {
      const ULONGLONG now = ::GetTickCount64();
      ::WaitForSingleObject(h, now < until ? static_cast<DWORD>(until - now) : 0);
      ::CloseHandle(h);
    }
  }
};

// The two receivers differ only in their node (the push head) and parameter record;
// everything else is written once here.
template <class Thread, class Node, class Param>
struct RcvThreadOps {
  static constexpr LONG HeadLen() {
    return std::is_same_v<Node, RT_PUSH> ? basekit::kRtPushHeadLen : basekit::kGreeksPushHeadLen;
  }

  struct Guard {
    CRITICAL_SECTION& cs;
    explicit Guard(CRITICAL_SECTION& c) : cs(c) { ::EnterCriticalSection(&cs); }
    ~Guard() { ::LeaveCriticalSection(&cs); }
  };

  static Param* ParamOf(Thread& t) { return static_cast<Param*>(t.m_pThreadParams); }

  static void Construct(Thread& t) {
    ::InitializeCriticalSection(&t.m_csQueue);
    t.m_hWakeEvent = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    t.m_bAutoDelete = TRUE;
  }

  static void Destruct(Thread& t) {
    {
      Guard g(t.m_csQueue);
      CleanRead(t);
    }
    delete ParamOf(t);
    t.m_pThreadParams = NULL;
    if (t.m_hWakeEvent) ::CloseHandle(t.m_hWakeEvent);
    t.m_hWakeEvent = NULL;
    ::DeleteCriticalSection(&t.m_csQueue);
  }

  static void FreeNode(Node* pNode) {
    if (!pNode) return;
    delete[] pNode->pData;
    delete pNode;
  }

  // The owner's window handle, read on the owner's thread (the lock is held).
  static void TakeOwnerHandle(Thread& t) {
    Param* p = ParamOf(t);
    if (!p || !p->pOwnerWnd) return;
    HWND h = p->pOwnerWnd->GetSafeHwnd();
    if (h) t.m_hOwnerWnd = h;
  }

  static void SetParams(Thread& t, Param* pParam) {
    Guard g(t.m_csQueue);
    Param* old = ParamOf(t);
    if (old && old != pParam) delete old;
    if (pParam) {
      pParam->pThread = &t;
      pParam->bRunning = 1;
    }
    t.m_pThreadParams = pParam;
    TakeOwnerHandle(t);
  }

  static void SetSuspend(Thread& t, int nMode) {
    Guard g(t.m_csQueue);
    t.m_bDeliver = nMode;
    TakeOwnerHandle(t);
  }

  static void Destroy(Thread& t) {
    Guard g(t.m_csQueue);
    if (Param* p = ParamOf(t)) p->bRunning = 0;
    t.m_bStopped = 1;
    // Ends the worker's wait at once; the worker cannot free the object before the
    // lock is left.
    if (t.m_hWakeEvent) ::SetEvent(t.m_hWakeEvent);
  }

  static void SetScreen(Thread& t, LONG nScreenID) {
    Guard g(t.m_csQueue);
    std::atomic_ref<UINT>(t.m_nScreenID).store(static_cast<UINT>(nScreenID), std::memory_order_relaxed);
  }

  static UINT GetScreen(Thread& t) {
    return std::atomic_ref<UINT>(t.m_nScreenID).load(std::memory_order_relaxed);
  }

  static BOOL IsRunning(Thread& t) {
    Guard g(t.m_csQueue);
    Param* p = ParamOf(t);
    return p && p->bRunning ? TRUE : FALSE;
  }

  static int Take(Thread& t, LONG nLen, const BYTE* pData) {
    if (!pData || nLen < HeadLen()) return 0;
    const LONG nBody = nLen - HeadLen();
    if (nBody > basekit::kMaxPushBody) return 0;
    // The pusher's head ends at the body pointer; the length is the queue's own.
    Node head{};
    std::memcpy(&head, pData, offsetof(Node, nBodyLen));
    if (nBody > 0 && !head.pData) return 0;
    head.nBodyLen = nBody;
    // Copied outside the lock: the pusher holds it only to append.
    Node* pNode = new (std::nothrow) Node(head);
    if (!pNode) return 0;
    pNode->pData = NULL;
    if (nBody > 0) {
      pNode->pData = new (std::nothrow) BYTE[static_cast<size_t>(nBody)];
      if (!pNode->pData) {
        delete pNode;
        return 0;
      }
      std::memcpy(pNode->pData, head.pData, static_cast<size_t>(nBody));
    }
    {
      Guard g(t.m_csQueue);
      if (!t.m_bStopped) {
        try {
          t.m_arQueue.Add(pNode);
          return 1;
        } catch (CException* e) {
          e->Delete();
        }
      }
    }
    FreeNode(pNode);
    return 0;
  }

  static void TakeAll(Thread& t, CPtrArray* pArray) {
    if (!pArray) return;
    Guard g(t.m_csQueue);
    if (t.m_arQueue.GetSize() == 0) return;
    const INT_PTR nBefore = pArray->GetSize();
    try {
      pArray->Append(t.m_arQueue);
      t.m_arQueue.RemoveAll();
    } catch (CException* e) {
      // Out of memory: the queue keeps its nodes, the caller's array is as it was.
      e->Delete();
      if (pArray->GetSize() > nBefore) pArray->SetSize(nBefore);
    }
  }

  static int ReadAll(Thread& t, CPtrArray* pArray) {
    if (!pArray) return 0;
    Guard g(t.m_csQueue);
    if (t.m_arQueue.GetSize() == 0) return 0;
    const INT_PTR nBefore = pArray->GetSize();
    try {
      pArray->Append(t.m_arQueue);
    } catch (CException* e) {
      e->Delete();
      if (pArray->GetSize() > nBefore) pArray->SetSize(nBefore);
      return 0;
    }
    return 1;
  }

  static void CleanRead(Thread& t) {
    for (INT_PTR i = t.m_arQueue.GetSize() - 1; i >= 0; --i) FreeNode(static_cast<Node*>(t.m_arQueue[i]));
    t.m_arQueue.RemoveAll();
  }

  static void CleanUp(Thread& t) {
    Guard g(t.m_csQueue);
    CleanRead(t);
  }

  static int Run(Thread& t) {
    while (t.IsRunning()) {
      const DWORD w = ::WaitForSingleObject(t.m_hWakeEvent, basekit::kRcvPollMs);
      if (w == WAIT_TIMEOUT)
        t.CalcRcvData();
      else if (w != WAIT_OBJECT_0)
        ::Sleep(basekit::kRcvPollMs);  // a failed wait must not spin
    }
    return 1;
  }

  static void Calc(Thread& t) {
    bool go;
    {
      Guard g(t.m_csQueue);
      go = t.m_bDeliver && !t.m_bStopped && t.m_arQueue.GetSize() > 0;
    }
    if (go) t.NotifyRcvData();
  }

  // Sends the notification to the owner's window handle. A window that is gone fails
  // the send cleanly; an owner that does not answer within kNotifyWaitMs is given up
  // (the next poll tries again while records wait), so the worker can always see a stop.
  static void Notify(Thread& t, UINT nMsg) {
    HWND h;
    {
      Guard g(t.m_csQueue);
      Param* p = ParamOf(t);
      if (!p || !p->pOwnerWnd) return;
      h = t.m_hOwnerWnd;
    }
    if (!h || !::IsWindow(h)) return;
    DWORD_PTR result = 0;
    ::SendMessageTimeout(h, nMsg, 0, 0, SMTO_NORMAL, basekit::kNotifyWaitMs, &result);
  }

  static CIFAutoCommRcv* Receiver(Thread& t) { return static_cast<CIFAutoCommRcv*>(&t); }

  static LRESULT SendRegistration(Thread& t, HWND hRegistrar, UINT nMsg, void* pRequest) {
    if (!hRegistrar || !::IsWindow(hRegistrar)) return 0;
    int i = 0;
    while (i < t.m_nRegistrars && !(t.m_hRegistrar[i] == hRegistrar && t.m_nRegistrarMsg[i] == nMsg)) ++i;
    if (i == t.m_nRegistrars) {
      if (t.m_nRegistrars == basekit::kMaxRegistrars) return 0;
      // Remembered before the send, so that a partly made registration is removed too.
      t.m_hRegistrar[i] = hRegistrar;
      t.m_nRegistrarMsg[i] = nMsg;
      ++t.m_nRegistrars;
    }
    return ::SendMessage(hRegistrar, nMsg, reinterpret_cast<WPARAM>(Receiver(t)), reinterpret_cast<LPARAM>(pRequest));
  }

  static void UnregisterAll(Thread& t) {
    while (t.m_nRegistrars > 0) {
      const int i = --t.m_nRegistrars;
      const HWND h = t.m_hRegistrar[i];
      const UINT msg = t.m_nRegistrarMsg[i];
      t.m_hRegistrar[i] = NULL;
      t.m_nRegistrarMsg[i] = 0;
      if (::IsWindow(h)) ::SendMessage(h, msg, reinterpret_cast<WPARAM>(Receiver(t)), 0);
    }
  }

  static void Stop(Thread& t, HANDLE* phEnded) {
    if (phEnded) *phEnded = NULL;
    t.UnregisterAll();
    t.SetSuspendMode(0);
    t.CleanUp();
    if (!t.m_hThread) {
      delete &t;  // never created: no worker will free it
      return;
    }
    if (phEnded)
      ::DuplicateHandle(::GetCurrentProcess(), t.m_hThread, ::GetCurrentProcess(), phEnded, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    EndingWorkers::Add(t.m_hThread);
    ::ResumeThread(t.m_hThread);  // a worker created suspended and never resumed must run to its end
    t.DestroyThread();            // last: from here on the worker may free the object
  }

  static void DeleteBuffer(CPtrArray* pArray) {
    if (!pArray) return;
    for (INT_PTR i = 0; i < pArray->GetSize(); ++i) FreeNode(static_cast<Node*>(pArray->GetAt(i)));
    pArray->RemoveAll();
  }
};

}  // namespace basekit_detail

// ---- CCurPriceUpdateRcvThread -------------------------------------------------------------

using CurOps = basekit_detail::RcvThreadOps<CCurPriceUpdateRcvThread, RT_PUSH, UpdateRcvThreadParam>;

IMPLEMENT_DYNCREATE(CCurPriceUpdateRcvThread, CWinThread)

BEGIN_MESSAGE_MAP(CCurPriceUpdateRcvThread, CWinThread)
END_MESSAGE_MAP()

CCurPriceUpdateRcvThread::CCurPriceUpdateRcvThread() { CurOps::Construct(*this); }
CCurPriceUpdateRcvThread::~CCurPriceUpdateRcvThread() { CurOps::Destruct(*this); }

UINT CCurPriceUpdateRcvThread::ThreadFunc(LPVOID pParam) {
  auto* p = static_cast<UpdateRcvThreadParam*>(pParam);
  if (p && p->pThread) p->pThread->ThreadRun(p);
  return 0;
}

int CCurPriceUpdateRcvThread::ThreadRun(UpdateRcvThreadParam*) { return CurOps::Run(*this); }
void CCurPriceUpdateRcvThread::CalcRcvData() { CurOps::Calc(*this); }
void CCurPriceUpdateRcvThread::CleanUp() { CurOps::CleanUp(*this); }

void CCurPriceUpdateRcvThread::NotifyRcvData() {
  UINT msg = 0;
  {
    CurOps::Guard g(m_csQueue);
    if (auto* p = CurOps::ParamOf(*this)) msg = p->nNotifyMsg;
  }
  CurOps::Notify(*this, msg);
}

void CCurPriceUpdateRcvThread::SetThreadProc(AFX_THREADPROC pfnThreadProc) { m_pfnThreadProc = pfnThreadProc; }
void CCurPriceUpdateRcvThread::SetThreadParams(UpdateRcvThreadParam* pParam) { CurOps::SetParams(*this, pParam); }
void CCurPriceUpdateRcvThread::SetSuspendMode(int nMode) { CurOps::SetSuspend(*this, nMode); }
void CCurPriceUpdateRcvThread::DestroyThread() { CurOps::Destroy(*this); }
void CCurPriceUpdateRcvThread::SetScreenID(LONG nScreenID) { CurOps::SetScreen(*this, nScreenID); }
unsigned int CCurPriceUpdateRcvThread::GetScreenID() { return CurOps::GetScreen(*this); }
BOOL CCurPriceUpdateRcvThread::IsRunning() { return CurOps::IsRunning(*this); }
void CCurPriceUpdateRcvThread::TakeOwnerHandle() {
  CurOps::Guard g(m_csQueue);
  CurOps::TakeOwnerHandle(*this);
}

int CCurPriceUpdateRcvThread::RcvAutoUpdateData(LONG nLen, BYTE* pData) { return CurOps::Take(*this, nLen, pData); }
void CCurPriceUpdateRcvThread::GetAutoUpdateRcvBuffer(CPtrArray* pArray) { CurOps::TakeAll(*this, pArray); }
int CCurPriceUpdateRcvThread::GetReadBuffer(CPtrArray* pArray) { return CurOps::ReadAll(*this, pArray); }
void CCurPriceUpdateRcvThread::CleanReadBuffer() { CurOps::CleanRead(*this); }

LRESULT CCurPriceUpdateRcvThread::SendRegistration(HWND hRegistrar, UINT nMsg, void* pRequest) {
  return CurOps::SendRegistration(*this, hRegistrar, nMsg, pRequest);
}
void CCurPriceUpdateRcvThread::UnregisterAll() { CurOps::UnregisterAll(*this); }
void CCurPriceUpdateRcvThread::StopThread(HANDLE* phEnded) { CurOps::Stop(*this, phEnded); }
void CCurPriceUpdateRcvThread::DeleteRcvBuffer(CPtrArray* pArray) { CurOps::DeleteBuffer(pArray); }

// ---- CGreeksUpdateRcvThread ---------------------------------------------------------------

using GreeksOps = basekit_detail::RcvThreadOps<CGreeksUpdateRcvThread, GREEKS_PUSH, GreeksUpdateRcvThreadParam>;

IMPLEMENT_DYNCREATE(CGreeksUpdateRcvThread, CWinThread)

BEGIN_MESSAGE_MAP(CGreeksUpdateRcvThread, CWinThread)
END_MESSAGE_MAP()

CGreeksUpdateRcvThread::CGreeksUpdateRcvThread() { GreeksOps::Construct(*this); }
CGreeksUpdateRcvThread::~CGreeksUpdateRcvThread() { GreeksOps::Destruct(*this); }

UINT CGreeksUpdateRcvThread::ThreadFunc(LPVOID pParam) {
  auto* p = static_cast<GreeksUpdateRcvThreadParam*>(pParam);
  if (p && p->pThread) p->pThread->ThreadRun(p);
  return 0;
}

int CGreeksUpdateRcvThread::ThreadRun(GreeksUpdateRcvThreadParam*) { return GreeksOps::Run(*this); }
void CGreeksUpdateRcvThread::CalcRcvData() { GreeksOps::Calc(*this); }
void CGreeksUpdateRcvThread::CleanUp() { GreeksOps::CleanUp(*this); }
void CGreeksUpdateRcvThread::NotifyRcvData() { GreeksOps::Notify(*this, WM_TIV_GREEKS_UPDATE_NOTIFY); }

void CGreeksUpdateRcvThread::SetThreadProc(AFX_THREADPROC pfnThreadProc) { m_pfnThreadProc = pfnThreadProc; }
void CGreeksUpdateRcvThread::SetThreadParams(GreeksUpdateRcvThreadParam* pParam) {
  GreeksOps::SetParams(*this, pParam);
}
void CGreeksUpdateRcvThread::SetSuspendMode(int nMode) { GreeksOps::SetSuspend(*this, nMode); }
void CGreeksUpdateRcvThread::DestroyThread() { GreeksOps::Destroy(*this); }
void CGreeksUpdateRcvThread::SetScreenID(LONG nScreenID) { GreeksOps::SetScreen(*this, nScreenID); }
unsigned int CGreeksUpdateRcvThread::GetScreenID() { return GreeksOps::GetScreen(*this); }
BOOL CGreeksUpdateRcvThread::IsRunning() { return GreeksOps::IsRunning(*this); }
void CGreeksUpdateRcvThread::TakeOwnerHandle() {
  GreeksOps::Guard g(m_csQueue);
  GreeksOps::TakeOwnerHandle(*this);
}

int CGreeksUpdateRcvThread::RcvAutoUpdateData(LONG nLen, BYTE* pData) { return GreeksOps::Take(*this, nLen, pData); }
void CGreeksUpdateRcvThread::GetAutoUpdateRcvBuffer(CPtrArray* pArray) { GreeksOps::TakeAll(*this, pArray); }
int CGreeksUpdateRcvThread::GetReadBuffer(CPtrArray* pArray) { return GreeksOps::ReadAll(*this, pArray); }
void CGreeksUpdateRcvThread::CleanReadBuffer() { GreeksOps::CleanRead(*this); }

LRESULT CGreeksUpdateRcvThread::SendRegistration(HWND hRegistrar, UINT nMsg, void* pRequest) {
  return GreeksOps::SendRegistration(*this, hRegistrar, nMsg, pRequest);
}
void CGreeksUpdateRcvThread::UnregisterAll() { GreeksOps::UnregisterAll(*this); }
void CGreeksUpdateRcvThread::StopThread(HANDLE* phEnded) { GreeksOps::Stop(*this, phEnded); }
void CGreeksUpdateRcvThread::DeleteRcvBuffer(CPtrArray* pArray) { GreeksOps::DeleteBuffer(pArray); }
