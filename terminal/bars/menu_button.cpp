#include "bars/menu_button.h"

IMPLEMENT_DYNCREATE(CMenuButton, CXTPControlButton)

CMenuButton::CMenuButton(int nCommandID) : m_nCommandID(nCommandID) { SetStyle(xtpButtonIconAndCaption); }

void CMenuButton::OnExecute() {
  CXTPCommandBar* pBar = GetParent();
  CXTPCommandBars* pBars = pBar ? pBar->GetCommandBars() : nullptr;
  CFrameWnd* pSite = pBar ? pBar->GetSite() : nullptr;
  const int nCommand = m_nCommandID;
  if (pBars) pBars->ClosePopups();
  if (pSite && pSite->m_hWnd && nCommand) pSite->SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
}

void CMenuButton::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlButton::Copy(pControl, bRecursive);
  if (auto* pOther = DYNAMIC_DOWNCAST(CMenuButton, pControl)) {
    m_nCommandID = pOther->m_nCommandID;
    m_cKind = pOther->m_cKind;
  }
}

CMenuButton::~CMenuButton() = default;

int IsUserMenuVisible(char cKind, LPCSTR /*lpszName*/, LPCSTR lpszNumber) {
  if (cKind == 'P') return 1;
  if (lpszNumber == nullptr || *lpszNumber == '\0') return 1;
  // A missing key keeps the entry: the default is any positive number.
  const int nValue = (int)::GetPrivateProfileInt("Screen", lpszNumber, 1, ".\\SysFiles\\User\\Usermenulist.ini");
  return nValue > 0 ? 1 : 0;
}
