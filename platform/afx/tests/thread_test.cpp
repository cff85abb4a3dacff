// CWinThread: user-interface threads with a thread message map, suspended creation,
// worker threads, auto-deletion while the creator waits.
#include <atomic>

#include "afxtest.h"

using afxtest::AfxTest;
using afxtest::App;

namespace {

constexpr UINT WM_THREAD_ADD = WM_APP + 1;
UINT StopMessage() {
  static UINT msg = ::RegisterWindowMessage("AfxTestThreadStop");
  return msg;
}
const UINT g_stopMessage = StopMessage();

class UiThread : public CWinThread {
  DECLARE_DYNCREATE(UiThread)
 public:
  static HANDLE ready;
  static std::atomic<bool> started;
  static HWND mainSeen;
  static bool selfSeen;
  long total = 0;

  BOOL InitInstance() override {
    started = true;
    selfSeen = AfxGetThread() == this;
    mainSeen = AfxGetMainWnd()->GetSafeHwnd();
    MSG m;
    ::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
    ::SetEvent(ready);
    return TRUE;
  }
  int ExitInstance() override { return CWinThread::ExitInstance() + 1000; }

 protected:
  afx_msg void OnAdd(WPARAM w, LPARAM l) { total += (long)(w * l); }
  afx_msg void OnStop(WPARAM, LPARAM) { ::PostQuitMessage((int)total); }
  DECLARE_MESSAGE_MAP()
};
HANDLE UiThread::ready = nullptr;
std::atomic<bool> UiThread::started{false};
HWND UiThread::mainSeen = nullptr;
bool UiThread::selfSeen = false;
IMPLEMENT_DYNCREATE(UiThread, CWinThread)
BEGIN_MESSAGE_MAP(UiThread, CWinThread)
  ON_THREAD_MESSAGE(WM_THREAD_ADD, &UiThread::OnAdd)
  ON_REGISTERED_THREAD_MESSAGE(g_stopMessage, &UiThread::OnStop)
END_MESSAGE_MAP()

using ThreadTest = AfxTest;

TEST_F(ThreadTest, UserInterfaceThreadDispatchesThreadMessagesFromItsMap) {
  CWnd mainWnd;
  ASSERT_TRUE(mainWnd.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
  Track(mainWnd.m_hWnd);
  App().m_pMainWnd = &mainWnd;
  UiThread::ready = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  UiThread::started = false;

  auto* thread = (UiThread*)AfxBeginThread(RUNTIME_CLASS(UiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  EXPECT_FALSE(UiThread::started);  // suspended: InitInstance has not run
  thread->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(UiThread::ready, 10000), WAIT_OBJECT_0);

  EXPECT_TRUE(thread->PostThreadMessage(WM_THREAD_ADD, 2, 3));
  EXPECT_TRUE(thread->PostThreadMessage(WM_THREAD_ADD, 4, 5));
  EXPECT_TRUE(thread->PostThreadMessage(g_stopMessage, 0, 0));
  ASSERT_EQ(::WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);

  DWORD code = 0;
  ASSERT_TRUE(::GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, 26u + 1000u);  // the quit code through ExitInstance
  EXPECT_EQ(thread->total, 26);
  EXPECT_TRUE(UiThread::selfSeen);
  EXPECT_EQ(UiThread::mainSeen, mainWnd.m_hWnd);  // the application's main window
  delete thread;
  ::CloseHandle(UiThread::ready);
}

// A receiver thread shaped like the system's: its own worker function, created
// suspended, auto-deleting; its destructor clears the creator's slot.
struct Worker;
struct WorkerParams {
  Worker* pThread;
  HWND owner;
  std::atomic<LONG> running;  // the owner's stop, read by the worker
};

class Worker : public CWinThread {
 public:
  explicit Worker(std::atomic<Worker*>* slot) : slot_(slot) {}
  ~Worker() override {
    delete params_;
    slot_->store(nullptr);
  }
  void SetParams(WorkerParams* p) {
    params_ = p;
    p->pThread = this;
    p->running = 1;
    m_pThreadParams = p;
  }
  static UINT AFX_CDECL Proc(LPVOID pv) {
    auto* p = static_cast<WorkerParams*>(pv);
    while (p->running) ::Sleep(1);
    // A last notification, sent while the creator is already waiting for the end.
    ::SendMessage(p->owner, WM_USER + 77, 0, 0);
    return 0;
  }

 private:
  std::atomic<Worker*>* slot_;
  WorkerParams* params_ = nullptr;
};

class OwnerWnd : public CWnd {
 public:
  int notified = 0;

 protected:
  afx_msg LRESULT OnNotified(WPARAM, LPARAM) {
    ++notified;
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OwnerWnd, CWnd)
  ON_MESSAGE(WM_USER + 77, &OwnerWnd::OnNotified)
END_MESSAGE_MAP()

TEST_F(ThreadTest, AutoDeletingThreadClearsTheSlotItsCreatorWaitsOn) {
  OwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
  Track(owner.m_hWnd);

  std::atomic<Worker*> slot{nullptr};
  auto* worker = new Worker(&slot);
  slot = worker;
  worker->m_pfnThreadProc = &Worker::Proc;
  auto* params = new WorkerParams{nullptr, owner.m_hWnd, 0};
  worker->SetParams(params);
  EXPECT_TRUE(worker->m_bAutoDelete);
  ASSERT_TRUE(worker->CreateThread(CREATE_SUSPENDED, 0, nullptr));
  worker->ResumeThread();

  params->running = 0;  // the owner's stop; from here on it no longer touches the object
  // The wait keeps serving sent messages, so the worker's last notification gets through.
  for (int i = 0; i < 20000 && slot.load(); ++i) {
    MSG m;
    ::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    ::Sleep(1);
  }
  EXPECT_EQ(slot.load(), nullptr);
  EXPECT_EQ(owner.notified, 1);
}

UINT AFX_CDECL EndsEarly(LPVOID pv) {
  *static_cast<int*>(pv) = 1;
  AfxEndThread(42, FALSE);
}

UINT AFX_CDECL Doubles(LPVOID pv) { return *static_cast<UINT*>(pv) * 2; }

TEST_F(ThreadTest, WorkerThreadsReturnTheirCode) {
  UINT input = 21;
  CWinThread* t = AfxBeginThread(Doubles, &input, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(t->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, 42u);
  delete t;

  int ran = 0;
  t = AfxBeginThread(EndsEarly, &ran, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(t->m_hThread, 10000), WAIT_OBJECT_0);
  ::GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(ran, 1);
  delete t;
}

}  // namespace
