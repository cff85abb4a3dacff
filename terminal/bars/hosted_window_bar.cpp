/*
 * Places one window in a toolbar as a custom control and finds it again by control id on each
 * call, so no second pointer can go stale. HostWindow has to come first; without a control, moving
 * and destroying do nothing. Showing the bar also refits the window to the frame, if there is one.
 */
#include "bars/hosted_window_bar.h"

IMPLEMENT_DYNAMIC(CHostedWindowBar, CXTPToolBar)

CXTPControlCustom* CHostedWindowBar::HostControl() const {
  return GetControls() != nullptr ? DYNAMIC_DOWNCAST(CXTPControlCustom, GetControls()->FindControl(m_nControlID))
                                  : nullptr;
}

CWnd* CHostedWindowBar::HostedWindow() const {
  CXTPControlCustom* pControl = HostControl();
  CWnd* pWnd = pControl != nullptr ? pControl->GetControl() : nullptr;
  return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) ? pWnd : nullptr;
}

// The bar takes ownership: pWnd must come from new and must not free itself when destroyed, since
// DestroyHostedWindow deletes it.
void CHostedWindowBar::HostWindow(CWnd* pWnd, int cx, int cy) {
  CXTPControlCustom* pControl = CXTPControlCustom::CreateControlCustom(pWnd);
  pControl->SetFlags(8);
  GetControls()->Add(pControl, m_nControlID);
  pControl->SetSize(cx, cy);
  RecalcLayout();
  pWnd->ShowWindow(IsVisible() ? SW_SHOW : SW_HIDE);
}

void CHostedWindowBar::MoveHostedWindow(int top, int cx, int cy) {
  CXTPControlCustom* pControl = HostControl();
  CWnd* pWnd = HostedWindow();
  if (pControl == nullptr || pWnd == nullptr) return;
  pControl->SetSize(cx, cy);
  pWnd->MoveWindow(10, top, cx, cy, TRUE);
  RecalcLayout();
}

void CHostedWindowBar::DestroyHostedWindow() {
  CXTPControlCustom* pControl = HostControl();
  if (pControl == nullptr) return;
  if (CWnd* pWnd = pControl->GetControl()) {
    if (pWnd->GetSafeHwnd() != nullptr) pWnd->DestroyWindow();
    delete pWnd;
  }
  // The control drops its pointer to the deleted window before it is removed itself.
  pControl->SetControl(nullptr);
  GetControls()->Remove(pControl);
}

BOOL CHostedWindowBar::SetVisible(BOOL bVisible) {
  const BOOL bResult = CXTPToolBar::SetVisible(bVisible);
  if (CWnd* pWnd = HostedWindow()) {
    pWnd->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    if (bVisible) {
      if (CWnd* pFrame = FitFrame()) {
        CRect rc;
        pFrame->GetClientRect(&rc);
        FitHostedWindow(rc);
      }
    }
  }
  return bResult;
}
