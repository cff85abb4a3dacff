#include "stratlab/reports/popupviewwnd.h"

#include "legacykit.h"

CPopUpViewWnd::CPopUpViewWnd() : m_ppSelf(nullptr) {}

CPopUpViewWnd::~CPopUpViewWnd() = default;

BOOL CPopUpViewWnd::RestoreWindowPos() { return FALSE; }

BOOL CPopUpViewWnd::CreatePopUp(void** ppSelf) {
  HWND owner = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  if (owner && !::IsWindow(owner)) owner = nullptr;
  if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), GetOwnTitle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                0, 0, 600, 400, owner, nullptr))
    return FALSE;
  m_ppSelf = ppSelf;
  return TRUE;
}

void CPopUpViewWnd::PostNcDestroy() {
  if (m_ppSelf) *m_ppSelf = nullptr;
  HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  delete this;
  if (main && ::IsWindow(main)) {
    ::InvalidateRect(main, nullptr, TRUE);
    ::UpdateWindow(main);
  }
}
