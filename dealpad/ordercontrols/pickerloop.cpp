// The picker loop: a modeless dialog pumped like a modal one that a click outside closes.
#include "dealpad/ordercontrols.h"

namespace dealpad {

// Shows the dialog modeless and pumps messages until it ends, then destroys the window and returns
// its modal result, or -1 when it could not be created. The owner is not disabled here.
INT_PTR RunPickerLoop(CDialog& dlg, CWnd* pOwner) {
  if (!dlg.Create(dlg.m_lpszTemplateName, pOwner)) return -1;
  // This is the result if the window disappears without EndDialog.
  dlg.m_nModalResult = IDCANCEL;
  dlg.m_nFlags |= WF_CONTINUEMODAL;
  dlg.ShowWindow(SW_SHOW);
  // The handle is kept because a handler may destroy the window while the loop runs.
  const HWND hDlg = dlg.GetSafeHwnd();
  CWinThread* pThread = AfxGetThread();
  LONG lIdleCount = 0;
  MSG msg;
  while (dlg.ContinueModal() && ::IsWindow(hDlg)) {
    bool bIdle = true;
    while (bIdle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!pThread || !pThread->OnIdle(lIdleCount++)) bIdle = false;
      if (!dlg.ContinueModal()) break;
    }
    if (!dlg.ContinueModal()) break;
    // WM_QUIT is posted again so that the outer message loop ends too.
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      dlg.m_nModalResult = IDCANCEL;
      break;
    }
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE && msg.hwnd == hDlg) {
      dlg.EndDialog(IDCANCEL);
      continue;
    }
    // The press is still dispatched below, so the window that was clicked receives it as well.
    if (msg.message == WM_LBUTTONDOWN && msg.hwnd != hDlg && !::IsChild(hDlg, msg.hwnd)) dlg.EndDialog(IDCANCEL);
    if (!CWnd::WalkPreTranslateTree(hDlg, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (!pThread || pThread->IsIdleMessage(&msg)) lIdleCount = 0;
  }
  const INT_PTR nResult = dlg.m_nModalResult;
  dlg.m_nFlags &= ~WF_CONTINUEMODAL;
  if (::IsWindow(hDlg)) dlg.DestroyWindow();
  return nResult;
}

}  // namespace dealpad
