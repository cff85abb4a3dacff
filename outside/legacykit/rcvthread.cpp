// The receiver-thread base: the 5 ms loop that runs the derived packing step, its pause
// and its end.
#include "legacykit.h"

namespace legacykit {

namespace {

constexpr DWORD kPackPeriodMs = 5;

struct Lock {
  CRITICAL_SECTION& cs;
  explicit Lock(CRITICAL_SECTION& c) : cs(c) { ::EnterCriticalSection(&cs); }
  ~Lock() { ::LeaveCriticalSection(&cs); }
};

}  // namespace

CUpdateRcvBaseThread::CUpdateRcvBaseThread() {
  ::InitializeCriticalSection(&m_cs);
  m_hWake = ::CreateEvent(NULL, TRUE, FALSE, NULL);
  m_bAutoDelete = TRUE;
}

CUpdateRcvBaseThread::~CUpdateRcvBaseThread() {
  delete GetParams();
  m_pThreadParams = NULL;
  if (m_hWake) ::CloseHandle(m_hWake);
  ::DeleteCriticalSection(&m_cs);
}

UINT CUpdateRcvBaseThread::ThreadFunc(LPVOID pParam) {
  auto* p = static_cast<UpdateRcvThreadParam*>(pParam);
  if (p && p->pThread) p->pThread->ThreadRun(p);
  return 0;
}

void CUpdateRcvBaseThread::SetThreadProc(AFX_THREADPROC pfnThreadProc) { m_pfnThreadProc = pfnThreadProc; }

void CUpdateRcvBaseThread::SetThreadParams(UpdateRcvThreadParam* pParam) {
  Lock g(m_cs);
  UpdateRcvThreadParam* old = GetParams();
  if (old && old != pParam) delete old;
  if (pParam) {
    pParam->pThread = this;
    pParam->bRunning = 1;
  }
  m_pThreadParams = pParam;
}

UpdateRcvThreadParam* CUpdateRcvBaseThread::GetParams() { return static_cast<UpdateRcvThreadParam*>(m_pThreadParams); }

void CUpdateRcvBaseThread::SetScreenID(LONG nScreenID) {
  Lock g(m_cs);
  m_nScreenID = static_cast<UINT>(nScreenID);
}

unsigned int CUpdateRcvBaseThread::GetScreenID() {
  Lock g(m_cs);
  return m_nScreenID;
}

void CUpdateRcvBaseThread::SetSuspendMode(int nMode) {
  Lock g(m_cs);
  m_bSuspend = nMode ? 1 : 0;
}

int CUpdateRcvBaseThread::GetSuspendMode() {
  Lock g(m_cs);
  return m_bSuspend;
}

void CUpdateRcvBaseThread::DestroyThread() {
  if (!m_hThread) {
    CleanUp();
    delete this;  // never started: no worker will free it
    return;
  }
  Lock g(m_cs);
  if (UpdateRcvThreadParam* p = GetParams()) p->bRunning = 0;
  // Ends the worker's wait at once; it cannot free the object before the lock is left.
  if (m_hWake) ::SetEvent(m_hWake);
  ::ResumeThread(m_hThread);  // a worker still waiting to start runs to its end
}

int CUpdateRcvBaseThread::ThreadRun(UpdateRcvThreadParam*) {
  for (;;) {
    bool running;
    bool pack;
    {
      Lock g(m_cs);
      UpdateRcvThreadParam* p = GetParams();
      running = p && p->bRunning;
      pack = !m_bSuspend;
    }
    if (!running) break;
    if (pack) PackRcvData();
    const DWORD w = ::WaitForSingleObject(m_hWake, kPackPeriodMs);
    if (w == WAIT_FAILED) ::Sleep(kPackPeriodMs);  // a failed wait must not spin
  }
  // What was taken before the end is still packed, unless the owner paused the thread.
  bool pack;
  {
    Lock g(m_cs);
    pack = !m_bSuspend;
  }
  if (pack) PackRcvData();
  CleanUp();
  return 1;
}

int CUpdateRcvBaseThread::RcvAutoUpdateData(LONG, BYTE*) { return 0; }
void CUpdateRcvBaseThread::PackRcvData() {}
void CUpdateRcvBaseThread::CleanUp() {}
LONGLONG CUpdateRcvBaseThread::GetValidFirstDataTime() { return -1; }
CString CUpdateRcvBaseThread::GetStringLog() { return CString(); }

}  // namespace legacykit
