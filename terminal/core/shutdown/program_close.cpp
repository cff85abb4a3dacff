// The bounded close of the connections and the restart count-down dialog.
#include "core/mainframe/mainframe.h"

#include "core/shutdown/shutdown.h"
#include "gateway/commthread.h"

// ---------------------------------------------------------------------------------------
// CMainFrame

int CMainFrame::CloseConnectionsBounded(DWORD nBoundMs, BOOL bSkipCurrentThread) {
  const DWORD self = ::GetCurrentThreadId();
  const int nCount = m_ConnList.GetCount();
  // Every socket first, so the threads end side by side under the one bound.
  for (int i = nCount - 1; i >= 0; --i) {
    CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
    CCommThread* pThread = p != nullptr ? p->GetThread() : nullptr;
    if (pThread == nullptr || !p->bThreadStarted) continue;
    pThread->CloseSocket();
  }
  auto running = [&]() {
    int n = 0;
    for (int i = nCount - 1; i >= 0; --i) {
      CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
      CCommThread* pThread = p != nullptr ? p->GetThread() : nullptr;
      if (pThread == nullptr || !p->bThreadStarted) continue;
      if (bSkipCurrentThread && pThread->m_nThreadID == self) continue;
      ++n;
    }
    return n;
  };
  const DWORD start = ::GetTickCount();
  int nLeft = running();
  while (nLeft > 0 && ::GetTickCount() - start < nBoundMs) {
    ::Sleep(10);
    nLeft = running();
  }
  return nLeft;
}

void CMainFrame::BeginProgramClose() {
  SendMessage(WM_SETREDRAW, FALSE, 0);
  CloseWorkspaceScreens(0);
  SendMessage(WM_SETREDRAW, TRUE, 0);
  DestroyOptionSiseWnd();
  StopGreeksThread();
  LogoutConnections();
}

INT_PTR CMainFrame::RunReLoginConfirm() {
  CReLoginConfirmDlg dlg(this);
  return dlg.DoModal();
}

// ---------------------------------------------------------------------------------------
// CReLoginConfirmDlg

BEGIN_MESSAGE_MAP(CReLoginConfirmDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CReLoginConfirmDlg::CReLoginConfirmDlg(CWnd* pParent) : CDialog(IDD_RELOGIN_CONFIRM, pParent) {}

void CReLoginConfirmDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RELOGIN_COUNTDOWN, m_stcCountdown);
}

BOOL CReLoginConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nSecondsLeft = kReLoginCountdownSeconds;
  m_nTimer = SetTimer(kReLoginCountdownTimer, 1000, nullptr);
  m_stcCountdown.GetWindowText(m_strFormat);
  ShowCountdown();
  return TRUE;
}

void CReLoginConfirmDlg::ShowCountdown() {
  CString seconds;
  seconds.Format("%d", m_nSecondsLeft);
  LPCSTR inserts[1] = {seconds};
  CString text;
  AfxFormatStrings(text, m_strFormat, inserts, 1);
  m_stcCountdown.SetWindowText(text);
}

void CReLoginConfirmDlg::OnTimer(UINT_PTR nIDEvent) {
  if (m_nTimer == 0 || nIDEvent != m_nTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  --m_nSecondsLeft;
  ShowCountdown();
  if (m_nSecondsLeft <= 0) EndDialog(IDOK);
}

void CReLoginConfirmDlg::OnDestroy() {
  if (m_nTimer != 0) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
  CDialog::OnDestroy();
}
