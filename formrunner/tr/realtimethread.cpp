// CRealDataThread: the screen's real-time worker. It queues pushes under its lock and, after
// each wait, sends the target window WM_TIV_REALDATA_READY while records wait.
#include <new>

#include "formrunner/tr.h"

CRealDataThread::CRealDataThread(HWND hTarget, int nWaitMs)
    : CWinThread(&CRealDataThread::ThreadProc, nullptr),
      m_hTarget(hTarget),
      m_dwWaitMs(nWaitMs > 0 ? static_cast<DWORD>(nWaitMs) : 1),
      m_hWake(::CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
  m_pThreadParams = this;
  m_bAutoDelete = TRUE;
}

CRealDataThread::~CRealDataThread() {
  ClearQueue();
  if (m_hWake != nullptr) ::CloseHandle(m_hWake);
  if (m_hEnded != nullptr) ::SetEvent(m_hEnded);
}

BOOL CRealDataThread::Start() {
  if (m_hWake == nullptr) return FALSE;
  return CreateThread(0);
}

UINT CRealDataThread::ThreadProc(LPVOID pParam) { return static_cast<CRealDataThread*>(pParam)->Loop(); }

UINT CRealDataThread::Loop() {
  for (;;) {
    ::WaitForSingleObject(m_hWake, m_dwWaitMs);
    HWND target = nullptr;
    {
      CSingleLock lock(&m_lock, TRUE);
      if (m_bStopping) break;
      if (m_bRunning && !m_queue.empty()) target = m_hTarget;
    }
    // Sent: the thread goes on once the window replies (it does so before spreading).
    if (target != nullptr) ::SendMessage(target, WM_TIV_REALDATA_READY, 0, 0);
  }
  return 1;
}

BOOL CRealDataThread::QueueRecord(const formrunner::AUTO_RCV_INFO* pHead, int nLength) {
  if (pHead == nullptr || nLength < 0 || (nLength > 0 && pHead->pData == nullptr)) return FALSE;
  CSingleLock lock(&m_lock, TRUE);
  if (m_bStopping) return FALSE;
  auto* record = new (std::nothrow) Record;
  if (record == nullptr) return FALSE;
  try {
    record->data.assign(pHead->pData, pHead->pData + nLength);
    m_queue.push_back(record);
  } catch (const std::bad_alloc&) {
    delete record;
    return FALSE;
  }
  record->head = *pHead;
  record->head.pData = record->data.data();
  return TRUE;
}

void CRealDataThread::TakeRecords(std::vector<Record*>& out) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_bStopping) return;
  out.insert(out.end(), m_queue.begin(), m_queue.end());
  m_queue.clear();
}

void CRealDataThread::ClearQueue() {
  CSingleLock lock(&m_lock, TRUE);
  for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) delete *it;
  m_queue.clear();
}

size_t CRealDataThread::QueuedCount() {
  CSingleLock lock(&m_lock, TRUE);
  return m_queue.size();
}

void CRealDataThread::SetRunning(BOOL bRunning) {
  CSingleLock lock(&m_lock, TRUE);
  if (!m_bStopping) m_bRunning = bRunning;
}

void CRealDataThread::Stop(HANDLE hEnded) {
  const bool started = m_hThread != nullptr;
  {
    CSingleLock lock(&m_lock, TRUE);
    m_bRunning = FALSE;
    m_bStopping = TRUE;
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) delete *it;
    m_queue.clear();
    m_hEnded = hEnded;
    // The loop wakes, sees the stop under this lock and ends; the object deletes itself
    // then, so nothing here touches it after the lock is left.
    if (started) ::SetEvent(m_hWake);
  }
  if (!started) delete this;
}
