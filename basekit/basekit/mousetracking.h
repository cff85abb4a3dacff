#pragma once
// Asking a window's mouse-leave and hover notices.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Asks WM_MOUSELEAVE and WM_MOUSEHOVER (as flags says) for hWnd, hover after one
// millisecond; returns what TrackMouseEvent returns.
BASEKIT_API BOOL TrackMouseLeaveHover(HWND hWnd, DWORD flags = TME_LEAVE | TME_HOVER);
