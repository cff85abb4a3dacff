#pragma once
// Messages that pass only between the option screens' own windows (the numbers that cross
// libraries are in basekit/window_messages.h).

// A view or main window to its screen: lParam the address of the new title (CString*, may
// be null); 1.
#ifndef WM_TIV_CHANGE_SCREEN_TITLE
#define WM_TIV_CHANGE_SCREEN_TITLE 19026
#endif
