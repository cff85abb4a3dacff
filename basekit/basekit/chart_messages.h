#pragma once
// The main frame's messages that the chart windows send besides those of window_messages.h:
// simulation requests, the trade manager's account state, session flags and code lists.
// Nothing but #defines; the terminal's protocol header includes it.

#define WM_TIV_SIM_REQUEST 2084                 // wParam owner, lParam request
#define WM_TIV_SIM_RELEASE 2085                 // wParam owner key, lParam 0 or 1; 0
#define WM_TIV_GET_SYSTEM_ACCOUNT_INFO 3552     // CIFSystemAccountInfo*
#define WM_TIV_GET_SESSION_FLAG_A 10826         // log-in block + 224
#define WM_TIV_RESERVED_1556 1556               // 0
#define WM_TIV_GET_CODE_LIST_BY_KIND 1572       // wParam kind, lParam CPtrArray*
