#pragma once
// Window classes of plain windows.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Registers the window class lpszName of this module: double clicks, the default window
// procedure, the arrow cursor and stock brush nStockBrush as its background; whether it is
// registered (as AfxRegisterClass answers).
BASEKIT_API BOOL RegisterPlainWndClass(LPCSTR lpszName, int nStockBrush);
