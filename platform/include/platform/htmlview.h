#pragma once
// The HTML view: a window class that lays out and draws an HTML page (with its CSS) through
// the layer's DC, scrolls it, and tells its parent about link clicks and navigations.
// CHtmlView (afxhtml.h) hosts it the way the framework's HTML view hosts a browser.
//
// The view reads pages, style sheets and images from local files only. A link to a web
// address is reported to the parent (HVN_BEFORENAVIGATE) and never fetched: what happens
// with it is the parent's choice (HVM_LOADHTML with text it fetched itself, or
// ShellExecute to hand it to the desktop's browser).
#include "platform/winuser.h"

#ifndef PLATFORM_OLE_API
#define PLATFORM_OLE_API PLATFORM_EXPORT
#endif

extern "C++" {

#define HTMLVIEW_CLASS "PlatformHtmlView"

// Messages (the texts are in the system code page unless the name says UTF8).
#define HVM_FIRST (WM_USER + 0x0A00)
// lParam: the page text; wParam: its address or base (LPCSTR, NULL for none). TRUE.
#define HVM_LOADHTML (HVM_FIRST + 0)
#define HVM_LOADHTMLUTF8 (HVM_FIRST + 1)
// lParam: a file path or a file: address (LPCSTR). Asks the parent first
// (HVN_BEFORENAVIGATE). TRUE when the page was loaded; FALSE when cancelled, not a local
// page, or not readable.
#define HVM_NAVIGATE (HVM_FIRST + 2)
// The current address / title into lParam (a buffer of wParam bytes); the length.
#define HVM_GETURL (HVM_FIRST + 3)
#define HVM_GETTITLE (HVM_FIRST + 4)
// wParam: the vertical scroll position in pixels. HVM_GETSCROLLPOS answers it.
#define HVM_SCROLLTO (HVM_FIRST + 5)
#define HVM_GETSCROLLPOS (HVM_FIRST + 6)
// The laid-out page: MAKELRESULT(width, height) clipped to 16 bits each; lParam, when
// not NULL, is a SIZE* that receives the full size.
#define HVM_GETDOCSIZE (HVM_FIRST + 7)
// Reloads the current page.
#define HVM_REFRESH (HVM_FIRST + 8)
// wParam: the client point (MAKEWPARAM(x, y)); lParam: a buffer of MAX_PATH*2 bytes for
// the address of the link there. The length, 0 when there is no link.
#define HVM_LINKATPOINT (HVM_FIRST + 9)

// Notifications (WM_NOTIFY to the parent, NMHTMLVIEW).
#define HVN_FIRST (0U - 1700U)
// A link was clicked (pszUrl: the resolved address). A non-zero answer stops the view
// from following it.
#define HVN_LINKCLICK (HVN_FIRST - 0)
// The view is about to load pszUrl (a link it follows or HVM_NAVIGATE). A non-zero
// answer cancels.
#define HVN_BEFORENAVIGATE (HVN_FIRST - 1)
#define HVN_NAVIGATECOMPLETE (HVN_FIRST - 2)
#define HVN_TITLECHANGE (HVN_FIRST - 3)

typedef struct tagNMHTMLVIEW {
  NMHDR hdr;
  LPCSTR pszUrl;    // system code page
  LPCSTR pszTitle;  // HVN_TITLECHANGE
} NMHTMLVIEW, *LPNMHTMLVIEW;

}  // extern "C++"

namespace platform {
// Registers the class (done when the library loads); returns its atom.
PLATFORM_OLE_API ATOM RegisterHtmlViewClass();
}  // namespace platform
