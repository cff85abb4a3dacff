// The screen lock: the unlock dialog, the idle timer's lock and keeping windows hidden.
#include "core/mainframe/mainframe.h"
#include "basekit/passwordstore.h"
#include "basekit/restartcredentials.h"

BEGIN_MESSAGE_MAP(CLockScreenDlg, CDialog)
  ON_EN_CHANGE(10313, &CLockScreenDlg::OnPasswordChange)
  ON_MESSAGE(WM_KICKIDLE, &CLockScreenDlg::OnKickIdle)
END_MESSAGE_MAP()

CLockScreenDlg::CLockScreenDlg(LPCSTR lpszUser, LPCSTR lpszPasswordName, CWnd* pParent)
    : CDialog(IDD, pParent), m_strUser(lpszUser), m_strPasswordName(lpszPasswordName) {}

BOOL CLockScreenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(10289, m_strUser);
  CString all, hint;
  all.LoadString(60665);
  AfxExtractSubString(hint, all, 0, '|');
  SetDlgItemText(10260, hint);
  // A plain edit in place of the template's, same styles and place: typed text stays ours.
  if (CWnd* pOld = GetDlgItem(10313)) {
    CRect rc;
    pOld->GetWindowRect(&rc);
    ScreenToClient(&rc);
    DWORD style = pOld->GetStyle(), exStyle = pOld->GetExStyle();
    pOld->DestroyWindow();
    m_editPassword.CreateEx(exStyle, "EDIT", "", style, rc, this, 10313);
    m_editPassword.SetFont(GetFont());
  }
  m_editPassword.LimitText(lockkeys::kLockPasswordChars);
  m_editPassword.SetFocus();
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->EnableWindow(FALSE);
  // The owner is minimised: centre on the screen, not on its icon.
  CenterWindow(CWnd::GetDesktopWindow());
  return FALSE;
}

LRESULT CLockScreenDlg::OnKickIdle(WPARAM, LPARAM) {
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->EnableWindow(m_editPassword.GetWindowTextLength() > 0);
  return 0;
}

void CLockScreenDlg::OnPasswordChange() {
  int n = m_editPassword.GetWindowTextLength();
  if (CWnd* pOk = GetDlgItem(IDOK)) {
    pOk->EnableWindow(n > 0);
    if (n >= lockkeys::kLockPasswordChars) pOk->SetFocus();
  }
}

void CLockScreenDlg::OnOK() {
  CString typed;
  m_editPassword.GetWindowText(typed);
  const bool same = passwordstore::Matches(m_strPasswordName, typed, static_cast<size_t>(typed.GetLength()), true);
  WipeSecretText(typed);
  if (same) {
    EndDialog(IDOK);
    return;
  }
  CString text;
  text.LoadString(60234);
  MessageBox(text, nullptr, MB_OK | MB_ICONSTOP | MB_TOPMOST);
  m_editPassword.SetWindowText("");
  m_editPassword.SetFocus();
}

int CMainFrame::AskUnlock() {
  // User name and password: the log-in's ID and password fields, up to their first NUL.
  auto field = [](const char* p, int n) {
    int len = 0;
    while (len < n && p[len] != 0) ++len;
    return CString(p, len);
  };
  CString user = field(m_LoginInfo.szLoginID, lockkeys::kLockUserChars);
  user.Trim();
  // Without a log-in password nothing can be typed that unlocks: the lock holds.
  if (!passwordstore::Has(passwordstore::kLogIn)) return IDCANCEL;
  CLockScreenDlg dlg(user, passwordstore::kLogIn, this);
  m_bAskingUnlock = 1;
  int nResult = static_cast<int>(dlg.DoModal());
  m_bAskingUnlock = 0;
  if (nResult == IDOK) {
    // Unlocked by the caller; bring back what the lock hid and replay the held messages.
    ::PostMessage(GetSafeHwnd(), g_nTivLockEnforceMsg, 1, 0);
  }
  return nResult;
}

void CMainFrame::OnIdleLockTimer() {
  KillTimer(lockkeys::kIdleLockTimer);
  LockScreen();
  m_bIdleTimerRunning = 0;
}

BOOL CMainFrame::QueueWhileLocked(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (!m_nLocked) return FALSE;
  m_lockedMessages.Add(LockedMessage{nMsg, wParam, lParam});
  return TRUE;
}

BOOL CMainFrame::DeferWhileLocked(std::function<void()> fnShow) {
  if (!m_nLocked || !fnShow) return FALSE;
  m_lockedCalls.push_back(std::move(fnShow));
  return TRUE;
}

namespace {
struct HideContext {
  HWND hMain;
  CArray<HWND, HWND>* pHidden;
};
BOOL CALLBACK HideTopLevel(HWND hWnd, LPARAM lParam) {
  auto* ctx = reinterpret_cast<HideContext*>(lParam);
  if (hWnd == ctx->hMain || !::IsWindowVisible(hWnd) || (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0) return TRUE;
  ::ShowWindow(hWnd, SW_HIDE);
  ctx->pHidden->Add(hWnd);
  return TRUE;
}
}  // namespace

void CMainFrame::HideWindowsForLock() {
  if (m_bAskingUnlock) return;
  HideContext ctx{GetSafeHwnd(), &m_lockHidden};
  ::EnumThreadWindows(::GetCurrentThreadId(), HideTopLevel, reinterpret_cast<LPARAM>(&ctx));
}

void CMainFrame::ShowWindowsAfterUnlock() {
  for (INT_PTR i = 0; i < m_lockHidden.GetSize(); ++i)
    if (::IsWindow(m_lockHidden[i])) ::ShowWindow(m_lockHidden[i], SW_SHOWNA);
  m_lockHidden.RemoveAll();
  for (INT_PTR i = 0; i < m_lockedMessages.GetSize(); ++i)
    ::PostMessage(GetSafeHwnd(), m_lockedMessages[i].nMsg, m_lockedMessages[i].wParam, m_lockedMessages[i].lParam);
  m_lockedMessages.RemoveAll();
  std::vector<std::function<void()>> calls;
  calls.swap(m_lockedCalls);
  for (auto& fn : calls) fn();
}

LRESULT CMainFrame::OnLockEnforce(WPARAM wParam, LPARAM) {
  if (m_nLocked) {
    HideWindowsForLock();
  } else if (wParam == 1) {
    ShowWindowsAfterUnlock();
  }
  return 0;
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  UINT cmd = nID & 0xFFF0;
  if (m_nLocked && (cmd == SC_RESTORE || cmd == SC_MAXIMIZE)) {
    // The user's restore asks for the password, also under a window the lock hid.
    if (AskUnlock() != IDOK) return;
    m_nLocked = 0;
  }
  CXTPMDIFrameWnd::OnSysCommand(nID, lParam);
}
