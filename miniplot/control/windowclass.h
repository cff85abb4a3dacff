#pragma once
// The window classes of the chart control and its position display.
#include "platform/afxwin.h"

namespace miniplot_detail {

// Registers lpszClass in hInstance (double clicks, the arrow cursor, the default window
// procedure) unless it is there already; TRUE when it is registered.
inline BOOL RegisterControlClass(HINSTANCE hInstance, const char* lpszClass) {
  WNDCLASSA wc{};
  if (::GetClassInfo(hInstance, lpszClass, &wc)) return TRUE;
  wc = WNDCLASSA{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = lpszClass;
  return AfxRegisterClass(&wc);
}

}  // namespace miniplot_detail
