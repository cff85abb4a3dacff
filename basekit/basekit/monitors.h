#pragma once
// Monitors and the corner next to the task bar.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Where CheckTaskBarPosition found the task bar.
#define TASKBAR_AT_LEFT 0
#define TASKBAR_AT_TOP 1
#define TASKBAR_AT_RIGHT 2    // also a hidden task bar
#define TASKBAR_AT_BOTTOM 3

// Appends a new RECT (the caller deletes it) for every monitor in the system's order and
// returns the enumeration's result; without a monitor count, one RECT of the screen.
BASEKIT_API int GetAllMonitorRect(CPtrArray* pRects);
// Places a cx x cy rectangle in the corner of the work area next to the task bar
// (bottom right when it is at the bottom, the right or hidden; top right when at the
// top; bottom left when at the left) and returns TASKBAR_AT_*.
BASEKIT_API int CheckTaskBarPosition(CRect& rect, LONG cx, LONG cy);
