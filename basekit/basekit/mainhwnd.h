#pragma once
// The main window's handle, for screens that post to it or hang boxes on it.
#include "basekit/mainwnd.h"

// The main window's handle while it has one; nullptr before it is made and after it is gone.
inline HWND GetLiveMainHwnd() {
  CWnd* main = GetLiveMainWnd();
  return main != nullptr ? main->GetSafeHwnd() : nullptr;
}
