/*
 * Turns a click on a menu entry into messages to the main window and the target. The mouse acts
 * through OnLButtonUp and the keyboard through OnClick, which leaves mouse clicks alone so that
 * one click does not open the screen twice.
 */
#include "bars/menu_button.h"

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "bars/settings/pages/user_menu_list.h"

IMPLEMENT_DYNCREATE(CMenuButton, CXTPControlButton)

CMenuButton::CMenuButton(int nScreenNumber, char cKind, CWnd* pTarget)
    : m_nScreenNumber(nScreenNumber), m_cKind(cKind), m_pTarget(pTarget) {
  SetStyle(xtpButtonIconAndCaption);
}

CMenuButton::~CMenuButton() = default;

void CMenuButton::Copy(CXTPControl* pControl, BOOL bRecursive) { CXTPControlButton::Copy(pControl, bRecursive); }

CXTPControl* CMenuButton::Clone(BOOL bRecursive) {
  auto* pCopy = new CMenuButton(0, 'N', nullptr);
  pCopy->Copy(this, bRecursive);
  return pCopy;
}

void CMenuButton::OnExecute() {
  CXTPCommandBar* pBar = GetParent();
  if (CXTPCommandBars* pBars = pBar ? pBar->GetCommandBars() : nullptr) pBars->ClosePopups();
}

void CMenuButton::OnLButtonUp(CPoint point) {
  CXTPControlButton::OnLButtonUp(point);
  RunAction();
}

void CMenuButton::OnClick(BOOL bKeyboard, CPoint pt) {
  CXTPControlButton::OnClick(bKeyboard, pt);
  if (bKeyboard) RunAction();
}

void CMenuButton::RunAction() {
  if (!GetEnabled() || m_pTarget == nullptr || !::IsWindow(m_pTarget->GetSafeHwnd())) return;
  if (m_nScreenNumber <= 0) return;
  if (CWnd* pMain = AfxGetMainWnd(); pMain && ::IsWindow(pMain->GetSafeHwnd())) {
    // Both structures live on the stack, which works because SendMessage returns only after the
    // main window has handled the request. Without a main window this step is skipped and the
    // screen still opens.
    int detail[2] = {1, m_nScreenNumber};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request);
  }
  m_pTarget->SendMessage(WM_TIV_OPEN_SCREEN, (WPARAM)m_nScreenNumber, 0);
}

int IsUserMenuVisible(char cKind, LPCSTR lpszName, LPCSTR lpszNumber) {
  return IsUserMenuEntryShown(cKind, lpszName, lpszNumber);
}
