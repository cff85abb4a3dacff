/*
 * Registers with MFC a window class that leaves its messages to DefWindowProc and paints its
 * background with a stock brush.
 */
#include "basekit/wndclass.h"

BOOL RegisterPlainWndClass(LPCSTR lpszName, int nStockBrush) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(nStockBrush));
  wc.lpszClassName = lpszName;
  return AfxRegisterClass(&wc);
}
