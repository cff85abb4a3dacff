#pragma once
// Message boxes and screen opening, asked of the application's main window: libraries
// show no boxes and open no screens themselves. Also the records these requests use,
// among them those the strategy charts hand to the main frame.
#include <cstddef>

#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Request codes of WM_TIV_MAINFRAME_REQUEST.
#define TIV_REQUEST_OPEN_SCREEN 1038    // data OPEN_SCREEN_INFO*
#define TIV_REQUEST_OPTION_RCV_WND 22   // data int*: 1 register, 0 unregister
#define TIV_REQUEST_ACTIVATE_SCREEN 1045  // data ACTIVATE_SCREEN_INFO*

// The record of WM_TIV_SHOW_MESSAGE; the sender's, valid during the call.
struct SCREEN_MSGBOX_INFO {
  int nSuppressible;     // 1: not shown while the user has switched messages off
  CWnd* pOwner;          // NULL: the main window
  LPCSTR lpszText;       // NULL: the string nStringID of the language resources
  LPCSTR lpszCaption;    // NULL: the terminal's default caption
  UINT nStringID;        // 0 with a NULL text: empty text
  UINT nStyle;           // MB_ flags
};

// The record of WM_TIV_MAINFRAME_REQUEST; the sender's, valid during the call.
struct MAINFRAME_REQUEST {
  int nRequestCode;
  HWND hSender;          // the window that asks, or NULL
  void* pData;           // the code's data, or NULL
};

// Data of TIV_REQUEST_OPEN_SCREEN.
struct OPEN_SCREEN_INFO {
  UINT nScreenNo;        // below 64000 a screen, from 64000 a menu command
  void* pArgData;        // handed to the new screen, or NULL
  CWnd* pRequestWnd;
};

// Data of TIV_REQUEST_ACTIVATE_SCREEN: the screen to bring to the front of its station.
struct ACTIVATE_SCREEN_INFO {
  CWnd* pScreen;         // a CScreenBase; NULL asks nothing
  int nIndex;            // -1
  int nShow;             // 1: also show it
};

// Data of request 9 of WM_TIV_MAINFRAME_REQUEST: a strategy signal as a chart window hands
// it over; an in-process record, fields in the order the charts fill them.
struct SIGNAL_NOTICE_INFO {
  int nConnKind = 0;         // 1 own server, 2 exchange API: the icon that shows it
  CString strStrategy;       // strategy name
  CString strText1;          // not read by the main frame
  CString strText2;          // not read by the main frame
  CString strSymbol;         // symbol name
  CString strText3;          // not read by the main frame
  int nMode = 0;             // 0 test run, 1 alert then order, 2 automatic order
  int nSignalType = 0;       // 1 to 4
  int nQuantity = 0;
  double dPrice = 0.0;
  int nMarketKind = 0;
  int nMarketSubKind = 0;
  int nDecimals = 0;
};
static_assert(sizeof(SIGNAL_NOTICE_INFO) == 5 * sizeof(CString) + 48);

#pragma pack(push, 1)
// Data of request 1033 of WM_TIV_MAINFRAME_REQUEST: one automatic trader, from a strategy
// chart. The chart fills the operation, both keys and the content; the terminal fills the
// screen fields.
struct AUTOTRADE_MONITOR_ITEM {
  BYTE cOperation;      // 0 remove the trader, 1 add it or move it to the top
  CWnd* pScreen;        // first key: the chart's screen window
  int nKey;             // second key: the strategy; -1 matches any
  int nVirtualScreen;   // 0-based
  int nScreenNo;
  char szName[40];      // blank padded
  int nContentLen;
  const char* pContent; // not NUL-terminated
};
#pragma pack(pop)
static_assert(offsetof(AUTOTRADE_MONITOR_ITEM, pScreen) == 1);
static_assert(offsetof(AUTOTRADE_MONITOR_ITEM, nKey) == 1 + sizeof(void*));
static_assert(offsetof(AUTOTRADE_MONITOR_ITEM, szName) == 13 + sizeof(void*));
static_assert(offsetof(AUTOTRADE_MONITOR_ITEM, pContent) == 57 + sizeof(void*));
static_assert(sizeof(AUTOTRADE_MONITOR_ITEM) == 57 + 2 * sizeof(void*));

// Sends WM_TIV_SHOW_MESSAGE to the main window and returns its answer: the button
// pressed, or 0 when the box was suppressed or there is no main window.
BASEKIT_API int ScreenMsgBox(int nSuppressible, UINT nStringID, CWnd* pOwner, UINT nStyle, LPCSTR lpszText = NULL,
                             LPCSTR lpszCaption = NULL);

// Asks the main window to open a screen; returns its answer, 0 without a main window.
BASEKIT_API int OpenScreenWindow(UINT nScreenNo, CWnd* pWnd);                // 0 for screen 0
BASEKIT_API int OpenScreenWindow(UINT nScreenNo, void* pArgData, CWnd* pWnd);
// The screen linked to item nItem of link group nGroup in ".\map\screenLink.ini";
// 0 when there is none.
BASEKIT_API int OpenScreenWindow(UINT nGroup, UINT nItem, void* pArgData, CWnd* pWnd);
