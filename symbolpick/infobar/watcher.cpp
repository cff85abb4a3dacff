// The memo folder watcher: two change notifications, a 100 ms wait that only notices the
// stop request, and a sent message per change.
#include <atomic>

#include "basekit/kitpath.h"
#include "platform/winchange.h"
#include "symbolpick/infobar.h"

namespace {
// Runs a thread that tells a window when file names in the memo folder (kind 0) or folder names in
// the data folder (kind 1) change. The constructor opens the two notifications, SetParams must
// supply the target window and message before the thread starts, and WaitLoop runs until
// RequestStop clears the shared flag. The flag is guarded by a critical section because other
// threads set it. The thread object deletes itself when the loop ends, and LiveCount tells how
// many watchers still exist.
std::atomic<int> g_live{0};
constexpr DWORD kWaitMs = 100;
}  // namespace

CMemoFileNotifyThread::CMemoFileNotifyThread() {
  ++g_live;
  // The framework deletes the object when the thread ends, so a pointer to it must not be used
  // after that.
  m_bAutoDelete = TRUE;
  ::InitializeCriticalSection(&m_cs);
  const CString memo = symbolpick::MemoFolder();
  // Comes first because a notification cannot be opened on a folder that does not exist.
  CheckDirectory(memo);
  m_hNotify[0] = ::FindFirstChangeNotification(memo, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  m_hNotify[1] = ::FindFirstChangeNotification(symbolpick::DataFolder(), FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
}

CMemoFileNotifyThread::~CMemoFileNotifyThread() {
  // The parameter block belongs to the watcher, so it must come from new.
  delete m_pParam;
  for (HANDLE& h : m_hNotify) {
    if (h != INVALID_HANDLE_VALUE) ::FindCloseChangeNotification(h);
    h = INVALID_HANDLE_VALUE;
  }
  ::DeleteCriticalSection(&m_cs);
  --g_live;
}

int CMemoFileNotifyThread::LiveCount() { return g_live.load(); }

void CMemoFileNotifyThread::SetParams(MEMO_NOTIFY_PARAM* pParam) {
  // Takes over the new block, which must not be null or the one already held, since the old one is
  // deleted first.
  delete m_pParam;
  m_pParam = pParam;
  pParam->pThread = this;
  pParam->bRunning = 1;
  m_pThreadParams = pParam;
  m_pfnThreadProc = &CMemoFileNotifyThread::ThreadFunc;
}

UINT CMemoFileNotifyThread::ThreadFunc(LPVOID pParam) {
  auto* param = static_cast<MEMO_NOTIFY_PARAM*>(pParam);
  return static_cast<UINT>(param->pThread->WaitLoop(param));
}

bool CMemoFileNotifyThread::IsRunning() {
  ::EnterCriticalSection(&m_cs);
  const bool running = m_pParam && m_pParam->bRunning;
  ::LeaveCriticalSection(&m_cs);
  return running;
}

void CMemoFileNotifyThread::RequestStop() {
  ::EnterCriticalSection(&m_cs);
  if (m_pParam) m_pParam->bRunning = 0;
  ::LeaveCriticalSection(&m_cs);
}

int CMemoFileNotifyThread::WaitLoop(MEMO_NOTIFY_PARAM* pParam) {
  while (IsRunning()) {
    HANDLE handles[2];
    WPARAM kinds[2];
    DWORD n = 0;
    for (WPARAM k = 0; k < 2; ++k) {
      if (m_hNotify[k] == INVALID_HANDLE_VALUE) continue;
      handles[n] = m_hNotify[k];
      kinds[n++] = k;
    }
    // WaitForMultipleObjects refuses a count of zero and would return at once, turning the loop
    // into a busy one.
    if (n == 0) {
      // Nothing left to watch: idle until stopped; a new watcher takes over.
      ::Sleep(kWaitMs);
      continue;
    }
    // Dropped handles leave no gap in the array: if only the second is left, it sits at index 0
    // and kinds[0] is 1. The timeout bounds how long a stop request goes unnoticed while waiting.
    const DWORD r = ::WaitForMultipleObjects(n, handles, FALSE, kWaitMs);
    // A timeout and a failed wait both have values above the handle range, so both lead back to
    // the running test.
    if (r >= WAIT_OBJECT_0 + n) continue;
    const WPARAM kind = kinds[r - WAIT_OBJECT_0];
    // SendMessage waits for the window's thread to answer, so that thread must keep handling
    // messages while it waits for a watcher to end.
    if (::IsWindow(pParam->hWnd)) ::SendMessage(pParam->hWnd, pParam->nMsg, kind, 0);
    if (!::FindNextChangeNotification(m_hNotify[kind])) {
      ::FindCloseChangeNotification(m_hNotify[kind]);
      // Marked as invalid so that neither the next round nor the destructor uses the closed
      // handle.
      m_hNotify[kind] = INVALID_HANDLE_VALUE;
    }
  }
  return 1;
}
