#pragma once
// The application's main window, for libraries that ask it for screens, registrations and
// boxes, or post to it.
#include "platform/afxwin.h"

// The main window while it has a window; nullptr before it is made and after it is gone.
inline CWnd* GetLiveMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr ? app->m_pMainWnd
                                                                                                  : nullptr;
}

// Its handle, or nullptr likewise.
inline HWND GetLiveMainHwnd() {
  CWnd* main = GetLiveMainWnd();
  return main != nullptr ? main->GetSafeHwnd() : nullptr;
}
