/*
 * Runs the start-up work on a second thread while a modal dialog shows its progress text. The
 * dialog starts the thread by posting itself step 0; the thread's hidden window then loads the
 * code tables inside its own creation and sends query 52002, whose answer triggers 52001. The
 * outcome returns to the dialog as the same step message with a non-zero result, which ends the
 * modal loop. The dialog owns the thread object and copies its failure text before deleting it,
 * and CMainFrame::ShowInitProgress turns the result into a go-ahead or a closing frame.
 */
#include "core/app/startup_progress.h"

#include <cstdio>
#include <cstring>

#include "basekit/screenmsg.h"
#include "core/mainframe/mainframe.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "symboltable/symboltable.h"

// ---------------------------------------------------------------------------------------
// CInitProgramDlg

BEGIN_MESSAGE_MAP(CInitProgramDlg, CDialog)
  ON_MESSAGE(kMsgInitProgressStep, &CInitProgramDlg::OnStep)
  ON_MESSAGE(kMsgInitProgressText, &CInitProgramDlg::OnText)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CInitProgramDlg::CInitProgramDlg(CWnd* pMainFrame) : CDialog(IDD, pMainFrame), m_pMainFrame(pMainFrame) {}

CInitProgramDlg::~CInitProgramDlg() { StopThread(); }

BOOL CInitProgramDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PostMessage(kMsgInitProgressStep, 0, 0);
  return TRUE;
}

// Step 0 starts the thread once; any other value becomes DoModal's result: 1 to go on, 2
// (IDCANCEL) for failed tables or a time-out.
LRESULT CInitProgramDlg::OnStep(WPARAM wParam, LPARAM) {
  if (wParam != 0) {
    EndDialog((int)wParam);
    return 0;
  }
  SetActiveWindow();
  if (m_pThread) return 0;
  auto* pThread = new CInitProgramThread;
  pThread->m_bAutoDelete = FALSE;  // the dialog waits for its end
  pThread->SetDataInfo(this, m_pMainFrame);
  // Suspended until m_pThread is set, so the thread cannot run before the dialog knows it.
  if (!pThread->CreateThread(CREATE_SUSPENDED)) {
    delete pThread;
    return 0;
  }
  m_pThread = pThread;
  pThread->ResumeThread();
  return 0;
}

LRESULT CInitProgramDlg::OnText(WPARAM wParam, LPARAM lParam) {
  // The length comes from wParam; the sender's SendMessage keeps the text alive until it is copied
  // here.
  CString text(reinterpret_cast<LPCSTR>(lParam), (int)wParam);
  text.Trim();
  SetDlgItemText(10946, text);
  return 0;
}

void CInitProgramDlg::StopThread() {
  if (!m_pThread) return;
  // The thread writes this text before it posts a failing result, so it is complete when that
  // result closes the dialog.
  m_strResultText = m_pThread->m_strText;
  // The thread's window may still be on its way: wait for it before asking it to quit.
  for (int i = 0; i < 500 && !m_pThread->m_hSinkWnd; ++i) {
    // At most 500 waits of 10 ms, about 5 seconds; a thread that ended without a window stops the
    // wait early.
    DWORD rc = ::WaitForSingleObject(m_pThread->m_hThread, 10);
    if (rc == WAIT_OBJECT_0) break;
  }
  if (HWND sink = m_pThread->m_hSinkWnd) ::SendMessage(sink, WM_TIV_STOP_SERVICE, 0, 0);
  else m_pThread->PostThreadMessage(WM_QUIT, 0, 0);
  // Serve what the thread still sends while it ends.
  while (::MsgWaitForMultipleObjects(1, &m_pThread->m_hThread, FALSE, 10000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    // PeekMessage delivers messages sent by other threads, while PM_NOREMOVE leaves posted ones
    // queued. Without it a SendMessage from the ending thread to this one would block both.
    MSG msg;
    ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  delete m_pThread;
  m_pThread = nullptr;
}

void CInitProgramDlg::OnDestroy() {
  // Stopped while the dialog's window still exists, because the thread sends to its handle. The
  // destructor's later call finds m_pThread null.
  StopThread();
  CDialog::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// CInitProgramThread

IMPLEMENT_DYNCREATE(CInitProgramThread, CWinThread)

CInitProgramThread::CInitProgramThread() = default;
CInitProgramThread::~CInitProgramThread() = default;

BOOL CInitProgramThread::InitInstance() {
  // Created on this thread so that its message loop serves the window. CreateSink returns only
  // after OnCreate has loaded the tables and tried the first query.
  m_pWnd = new CInitProgramThreadWnd(this);
  if (!m_pWnd->CreateSink()) {
    delete m_pWnd;
    m_pWnd = nullptr;
    return FALSE;  // no window: the thread ends at once
  }
  return TRUE;
}

int CInitProgramThread::ExitInstance() {
  if (m_pWnd) {
    if (m_pWnd->GetSafeHwnd()) m_pWnd->DestroyWindow();
    delete m_pWnd;
    m_pWnd = nullptr;
  }
  m_hSinkWnd = nullptr;
  return CWinThread::ExitInstance();
}

// ---------------------------------------------------------------------------------------
// CInitProgramThreadWnd

BEGIN_MESSAGE_MAP(CInitProgramThreadWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CInitProgramThreadWnd::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_STOP_SERVICE, &CInitProgramThreadWnd::OnQuit)
END_MESSAGE_MAP()

BOOL CInitProgramThreadWnd::CreateSink() {
  LPCSTR lpszClass = AfxRegisterWndClass(0);
  return CreateEx(0, lpszClass, "InitProgramThread window Notification Sink", 0, 0, 0, 0, 0, nullptr, nullptr);
}

int CInitProgramThreadWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Published before the long load, so that StopThread can find the window.
  m_pThread->m_hSinkWnd = m_hWnd;
  static const char kLoading[] = "Loading...";
  ::SendMessage(m_pThread->m_hDlg, kMsgInitProgressText, (WPARAM)strlen(kLoading), (LPARAM)kLoading);
  if (!LoadCodeTables()) {
    // Returning 0 keeps the window alive; the dialog stops the thread when it gets the result.
    Finish(IDCANCEL);
    return 0;
  }
  // A query that cannot be sent does not fail the start-up: it ends with 1, like a full run.
  if (!SendQuery(kInitQueryFirstTR, 103)) Finish(1);
  return 0;
}

// Loads the code tables; every bad file goes to standard error and the program log, and a
// failed load leaves the message the dialog's caller shows (63317, then the files).
BOOL CInitProgramThreadWnd::LoadCodeTables() {
  int loaded = 0;
  CString problems;
  try {
    loaded = CCodeTableMan::SetCodeTableOnMemory();
    problems = CCodeTableMan::GetLoadProblems();
  } catch (CException* e) {
    e->Delete();
    problems = "the trading date cannot be used for the code tables\n";
  }
  HWND hFrame = m_pThread->m_pMainFrame ? m_pThread->m_pMainFrame->GetSafeHwnd() : nullptr;
  CString shown;
  int pos = 0;
  // Tokenize skips empty lines and sets pos to -1 when nothing is left: "a\nb\n" gives a, then b,
  // then ends.
  for (CString line = problems.Tokenize("\n", pos); pos >= 0; line = problems.Tokenize("\n", pos)) {
    CString text = "code tables: " + line;
    std::fprintf(stderr, "terminal: %s\n", text.GetString());
    if (hFrame && ::IsWindow(hFrame)) ::SendMessage(hFrame, WM_TIV_WRITE_LOG, 0, reinterpret_cast<LPARAM>(text.GetString()));
    shown += "\r\n" + line;
  }
  std::fflush(stderr);
  // Problems alone do not stop the start-up; they are only logged when the load returned non-zero.
  if (loaded) return TRUE;
  CString text;
  text.LoadString(63317);
  if (text.IsEmpty()) text = "接收代码信息过程中，发生错误.\r\n请重新启动程序.";
  m_pThread->m_strText = text + "\r\n" + shown;
  return FALSE;
}

BOOL CInitProgramThreadWnd::SendQuery(int nTrCode, int nBodyLen) {
  CWnd* pFrame = m_pThread->m_pMainFrame;
  if (!pFrame || !::IsWindow(pFrame->GetSafeHwnd())) return FALSE;
  HWND hFrame = pFrame->GetSafeHwnd();
  auto* pBroker = reinterpret_cast<const char*>(::SendMessage(hFrame, WM_TIV_GET_ACCOUNT_RECORD, 0, 0));
  auto* pLogin = reinterpret_cast<const char*>(::SendMessage(hFrame, WM_TIV_GET_SESSION_INFO, 0, 0));

  REQ_TRADE req;
  memset(&req, 0, sizeof(req));
  const int nFirst = 2, nSecond = 1;
  memcpy(req.szHead0, &nFirst, sizeof(int));
  memcpy(req.szHead0 + 4, &nSecond, sizeof(int));
  // Window handles have 32 significant bits, so the int identifies this window and OnNotifyTrade
  // can match the answer by it.
  req.nReqWnd = (int)(INT_PTR)m_hWnd;
  req.nTrCode = nTrCode;
  memset(m_body, 0, sizeof(m_body));
  if (pBroker) {
    strncpy(req.szBrokerID, pBroker, sizeof(req.szBrokerID) - 1 < 15 ? sizeof(req.szBrokerID) - 1 : 15);
    memcpy(m_body, pBroker, strnlen(pBroker, 11));
  }
  if (pLogin) {
    strncpy(req.szUserID, pLogin, 15);
    // The body holds the first text in bytes 0-10 and the log-in text in 11-23; a full field has
    // no terminator.
    memcpy(m_body + 11, pLogin, strnlen(pLogin, 13));
  }
  req.nBodyLen = nBodyLen;
  req.pBody = m_body;
  if (::SendMessage(hFrame, WM_TIV_SEND_ORDER, 0, (LPARAM)&req) != 3) return FALSE;
  // The same timer id is used for both queries, so each one sent gets its own 30 seconds.
  SetTimer(kInitQueryTimer, kInitQueryTimeoutMs, nullptr);
  return TRUE;
}

void CInitProgramThreadWnd::Finish(int nResult) {
  ::PostMessage(m_pThread->m_hDlg, kMsgInitProgressStep, (WPARAM)nResult, 0);
}

LRESULT CInitProgramThreadWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  auto* pNotice = reinterpret_cast<const BYTE*>(wParam);
  if (!pNotice) return 0;
  int nWnd = 0, nTr = 0, nResult = 0;
  memcpy(&nWnd, pNotice + 24, sizeof(int));
  memcpy(&nTr, pNotice + 40, sizeof(int));
  memcpy(&nResult, pNotice + 48, sizeof(int));
  // Someone else's answer neither ends the wait nor stops its time-out.
  if (nWnd != (int)(INT_PTR)m_hWnd) return 0;
  KillTimer(kInitQueryTimer);
  if (nTr == kInitQueryFirstTR) {
    // The result code is not looked at for these two queries: any answer to this window moves the
    // sequence on.
    if (!SendQuery(kInitQuerySecondTR, 55)) Finish(1);
  } else if (nTr == kInitQuerySecondTR) {
    Finish(1);
  } else if (nTr == kAccountQueryTR) {
    if (nResult == 0 && m_pThread->m_pMainFrame)
      ::SendMessage(m_pThread->m_pMainFrame->GetSafeHwnd(), WM_TIV_ACCOUNT_QUERY_DONE, wParam, lParam);
    Finish(1);
  }
  return 0;
}

void CInitProgramThreadWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kInitQueryTimer) return;
  KillTimer(kInitQueryTimer);
  CString text;
  text.LoadString(60881);
  if (text.IsEmpty()) text = "服务器没有响应";
  m_pThread->m_strText = text;
  Finish(2);
}

// PostQuitMessage ends the loop of the thread it runs on, so the request has to arrive through
// this window.
LRESULT CInitProgramThreadWnd::OnQuit(WPARAM, LPARAM) {
  ::PostQuitMessage(0);
  return 0;
}

// ---------------------------------------------------------------------------------------
// CMainFrame::ShowInitProgress

int CMainFrame::ShowInitProgress() {
  CInitProgramDlg dlg(this);
  INT_PTR nResult = dlg.DoModal();
  if (nResult == IDCANCEL) {
    CString text = dlg.GetResultText();
    if (text.IsEmpty()) text.LoadString(63317);
    ScreenMsgBox(5, 0, this, MB_TOPMOST | MB_ICONERROR, text);
    // Posted, so this function returns to its caller before the frame begins to close.
    PostMessage(WM_CLOSE);
    return 0;
  }
  if (nResult > 0) {
    m_bInitQueryDone = TRUE;
    return 1;
  }
  return 0;
}
