// CWinThread: creation, the message loop with idle processing, thread messages.
#include "afximpl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Thrown by AfxEndThread inside a framework thread; the entry catches it.
struct ThreadExit {
  UINT code;
};

}  // namespace

namespace afximpl {
void RelayToolTipMessage(MSG* pMsg);
void DestroyThreadToolTip();
}  // namespace afximpl

struct AfxThreadStart {
  CWinThread* pThread;
  HWND hAppMain;  // the application's main window when the thread was created

  static DWORD WINAPI Entry(LPVOID pv) {
    auto* start = static_cast<AfxThreadStart*>(pv);
    CWinThread* pThread = start->pThread;
    const HWND hAppMain = start->hAppMain;
    delete start;
    _AFX_THREAD_STATE* st = AfxGetThreadState();
    st->m_pCurrentWinThread = pThread;
    // The thread works for the application's main window unless it has its own.
    CWnd threadWnd;
    if (!pThread->m_pMainWnd && hAppMain) {
      threadWnd.Attach(hAppMain);
      pThread->m_pMainWnd = &threadWnd;
      st->m_pWndThreadMain = &threadWnd;
    }
    UINT nResult = 0;
    try {
      if (pThread->m_pfnThreadProc)
        nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
      else if (!pThread->InitInstance())
        nResult = (UINT)pThread->ExitInstance();
      else
        nResult = (UINT)pThread->Run();
    } catch (ThreadExit& e) {
      nResult = e.code;
    }
    // The object may be gone already when AfxEndThread deleted it.
    if (st->m_pCurrentWinThread == pThread) {
      if (pThread->m_pMainWnd == &threadWnd) pThread->m_pMainWnd = nullptr;
    }
    threadWnd.Detach();
    st->m_pWndThreadMain = nullptr;
    afximpl::DestroyThreadToolTip();
    afximpl::DeleteTempMaps();
    afximpl::UnhookThread();
    if (st->m_pCurrentWinThread == pThread) {
      st->m_pCurrentWinThread = nullptr;
      pThread->Delete();
    }
    return nResult;
  }
};

void CWinThread::CommonConstruct() {
  m_pMainWnd = nullptr;
  m_pActiveWnd = nullptr;
  m_bAutoDelete = TRUE;
  m_hThread = nullptr;
  m_nThreadID = 0;
}

CWinThread::CWinThread() { CommonConstruct(); }

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) {
  CommonConstruct();
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
  if (m_hThread && m_hThread != ::GetCurrentThread()) ::CloseHandle(m_hThread);
  m_hThread = nullptr;
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (st->m_pCurrentWinThread == this) st->m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // The application's main window is read here, on the creating thread that owns the
  // application object, never by the new thread.
  CWinApp* pApp = AfxGetApp();
  auto* start = new AfxThreadStart{this, pApp && pApp->m_pMainWnd ? pApp->m_pMainWnd->m_hWnd : nullptr};
  // Always created suspended, so the handle and id are stored before the thread runs.
  m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, &AfxThreadStart::Entry, start,
                             dwCreateFlags | CREATE_SUSPENDED, &m_nThreadID);
  if (!m_hThread) {
    delete start;
    return FALSE;
  }
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance() { return FALSE; }  // worker-style objects have no loop

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (e->nSig != AfxSig_thread) continue;
      if (e->pnMessage ? *e->pnMessage != pMsg->message : e->nMessage != pMsg->message) continue;
      AFX_MSGCALL call{pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, nullptr, 0};
      e->pfn(this, call);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg)) return TRUE;
  afximpl::RelayToolTipMessage(pMsg);  // the tip sees the mouse; the message goes on
  // Before the main window exists (or after it is gone) the walk goes up to the top.
  CWnd* pMainWnd = AfxGetMainWnd();
  HWND hWndMain = pMainWnd ? pMainWnd->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) return TRUE;
  if (hWndMain && pMsg->hwnd) {
    // A message for a window outside the main window (a modeless pop-up): the main
    // window gets its chance (accelerators) too.
    CWnd* pTop = CWnd::FromHandle(pMsg->hwnd)->GetTopLevelParent();
    if (!pTop || pTop->m_hWnd != hWndMain) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::ProcessMessageFilter(int code, LPMSG lpMsg) { return FALSE; }

BOOL CWinThread::PumpMessage() {
  if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
  AfxGetThreadState()->m_msgCur = m_msgCur;
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A mouse move to the same place (a synthesised one) does not restart idle work.
    if (st->m_ptCursorLast.x == pMsg->pt.x && st->m_ptCursorLast.y == pMsg->pt.y && pMsg->message == st->m_nMsgLast)
      return FALSE;
    st->m_ptCursorLast = pMsg->pt;
    st->m_nMsgLast = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* the caret's blink timer */;
}

// The thread's visible top-level frame windows other than the main window: they update their
// command states at idle time too.
static std::vector<HWND> OtherVisibleFrames(CWnd* pMainWnd) {
  struct Found {
    HWND main;
    std::vector<HWND> frames;
  } found{pMainWnd ? pMainWnd->m_hWnd : nullptr, {}};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) -> BOOL {
        auto* f = reinterpret_cast<Found*>(lParam);
        CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
        if (hWnd != f->main && wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && ::IsWindowVisible(hWnd))
          f->frames.push_back(hWnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.frames;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* pMainWnd = m_pMainWnd;
    if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible() &&
        ::GetWindowThreadProcessId(pMainWnd->m_hWnd, nullptr) == ::GetCurrentThreadId()) {
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    for (HWND hFrame : OtherVisibleFrames(pMainWnd)) {
      // An earlier frame's update may have destroyed this one.
      CWnd* frame = CWnd::FromHandlePermanent(hFrame);
      if (!frame || !::IsWindow(hFrame)) continue;
      AfxCallWndProc(frame, hFrame, WM_IDLEUPDATECMDUI, TRUE, 0);
      if (CWnd::FromHandlePermanent(hFrame) == frame) frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
  } else if (AfxGetThreadState()->m_nTempMapLock == 0) {
    afximpl::DeleteTempMaps();
  }
  return lCount < 0;
}

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  if (pMsg && pMsg->message == WM_CREATE) return -1;  // creation fails
  if (pMsg && pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
  return 0;
}

CWinThread* AFXAPI AfxGetThread() {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  return st->m_pCurrentWinThread;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CObject* pObject = pThreadClass ? pThreadClass->CreateObject() : nullptr;
  CWinThread* pThread = pObject && pObject->IsKindOf(RUNTIME_CLASS(CWinThread)) ? (CWinThread*)pObject : nullptr;
  if (!pThread) {
    delete pObject;
    return nullptr;
  }
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  CWinThread* pThread = st->m_pCurrentWinThread;
  if (pThread && pThread != (CWinThread*)AfxGetApp()) {
    if (bDelete) {
      st->m_pCurrentWinThread = nullptr;
      pThread->Delete();
    }
    throw ThreadExit{nExitCode};
  }
  ::ExitThread(nExitCode);
}
