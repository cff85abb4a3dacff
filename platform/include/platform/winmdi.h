#pragma once
// The multiple-document interface: the "MDIClient" window class and the default
// procedures of MDI frames and children.
#include "platform/winuser.h"

#ifndef PLATFORM_AFX_API
#define PLATFORM_AFX_API PLATFORM_EXPORT
#endif

typedef struct tagCLIENTCREATESTRUCT {
  HANDLE hWindowMenu;
  UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
} MDICREATESTRUCTA, MDICREATESTRUCT, *LPMDICREATESTRUCT;

#define MDIS_ALLCHILDSTYLES 0x0001
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDITILE_ZORDER 0x0004

// Registers "MDIClient" (once per process; every call after the first is a no-op).
PLATFORM_AFX_API void WINAPI RegisterMDIClientClass();
PLATFORM_AFX_API LRESULT WINAPI DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_AFX_API LRESULT WINAPI DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_AFX_API HWND WINAPI CreateMDIWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                             int width, int height, HWND parent, HINSTANCE instance, LPARAM lParam);
PLATFORM_AFX_API BOOL WINAPI TranslateMDISysAccel(HWND mdiClient, LPMSG msg);
// Arrangement of the children of parent (NULL: the desktop); returns the number arranged.
PLATFORM_AFX_API WORD WINAPI CascadeWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);
PLATFORM_AFX_API WORD WINAPI TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);
#define DefFrameProcA DefFrameProc
#define DefMDIChildProcA DefMDIChildProc
#define CreateMDIWindowA CreateMDIWindow
