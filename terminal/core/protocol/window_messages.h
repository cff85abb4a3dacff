#pragma once
// Numbers of the messages the terminal's main window answers, and of the few messages
// the main frame sends or posts itself, that no other library names. The messages it
// shares with the libraries (screens, data, accounts, connections, the launcher) are in
// the base library's header, included here, as are the few of its own whose numbers a
// library's window uses for a message of its own; no number is written in both.
#include "basekit/chart_messages.h"
#include "basekit/window_messages.h"

// Log-in hand-over, connections and exit.
#define WM_TIV_LOGIN_COMPLETE 2116              // posted to itself: every connection logged in
#define WM_TIV_CANCEL_LOGIN 2052                // posted by the authentication wait; 1
#define WM_TIV_NETWORK_ERROR_ACK 2105           // 1
#define WM_TIV_EXIT_PROGRAM 2074                // 1 the first time, 0 afterwards
#define WM_TIV_RESERVED_10843 10843             // 1
#define WM_TIV_IS_RECONNECT_START 1334          // BOOL

// Data requests, real-time data, greeks, time.
#define WM_TIV_CHECK_SERVER_TIME 2050

// Orders and the trade manager.
#define WM_TIV_RCV_TRADE 2048                   // wParam RCV_TRADE record
#define WM_TIV_ACCOUNT_QUERY_DONE 2106          // 1
#define WM_TIV_GET_ORDER_SETTING 1559           // int
#define WM_TIV_RESERVED_3579 3579               // 0
#define WM_TIV_RESERVED_3580 3580               // 0

// Accounts, log-in and server data.
#define WM_TIV_GET_ACCOUNT_TABLE_EX 1628        // ACCOUNT_TABLE*
#define WM_TIV_SET_ACCOUNT_LIST 1627            // wParam records, lParam MAKELONG(flag, count)
#define WM_TIV_ADD_ACCOUNT_DETAIL 1532          // wParam ACCOUNT_RECORD*; 0
#define WM_TIV_IS_ACCOUNT_MARKED 1555           // wParam 15-byte number; BOOL
#define WM_TIV_GET_ACCOUNT_STRING 3527          // wParam kind flags, lParam output buffer; 0
#define WM_TIV_FIND_TABLE_ENTRY_A 1543          // lParam site name; product-id address or 0
#define WM_TIV_FIND_TABLE_ENTRY_B 1544          // lParam site name; auth-code address or 0
#define WM_TIV_OPEN_ACCOUNT_MANAGER 1547        // wParam owner or 0, lParam banner flag
#define WM_TIV_GET_SERVER_INFO 10841            // log-in block + 127
#define WM_TIV_GET_SERVER_KIND 10838            // 'S' or 'C'
#define WM_TIV_GET_SESSION_BLOCK_B 10842        // log-in block + 142
#define WM_TIV_GET_SITE_KIND 10837              // 0, 1, 2 or -1
#define WM_TIV_GET_USER_BLOCK 1541              // the 78-byte shared user area

// Screens and the work space.
#define WM_TIV_GET_SCREEN_CLASS 4132            // wParam screen id; CRuntimeClass* or 0
#define WM_TIV_CAN_OPEN_SCREEN 1630             // wParam dock station, lParam MAINMENU*
#define WM_TIV_GET_DOCK_STATION 1629            // CDockStation*
#define WM_TIV_FIND_OPEN_SCREENS 4128           // wParam CPtrList*, lParam screen number; 1
#define WM_TIV_FORWARD_TO_ACTIVE_VIEW 1552
#define WM_TIV_CLOSE_SCREEN_BY_BUTTON 4146      // wParam CScreenBase*; 0
#define WM_TIV_REFRESH_SCREEN_LIST 1607         // 0
#define WM_TIV_NEW_SCREEN_PLACEMENT 4178        // wParam window, lParam screen record
#define WM_TIV_GET_FRAME_VALUE_D 4179           // MDI-mode flag
#define WM_TIV_OPEN_WORKGROUP 1591              // wParam name, lParam length; 0
#define WM_TIV_SAVE_WORKGROUP 1592              // wParam name
#define WM_TIV_CLOSE_ALL_SCREENS 9990
#define WM_TIV_IS_CLOSING 4151                  // BOOL
#define WM_TIV_MDI_ESCAPE 4137                  // to the MDI client: Escape in the work space

// Bars, theme, settings and shared lists.
#define WM_TIV_CREATE_BAR_WINDOWS 6900          // posted by OnCreate; 0
#define WM_TIV_BUILD_MENU_BUTTONS 1224          // 0
#define WM_TIV_APPLY_SKIN 1580                  // 0
#define WM_TIV_APPLY_SETTINGS 1597              // wParam SETUP_INFO*; 0
#define WM_TIV_OPEN_SETTINGS 1602
#define WM_TIV_OPEN_SETTINGS_PAGE3 1599
#define WM_TIV_OPEN_SETTINGS_PAGE5 1598
#define WM_TIV_SET_SETUP_VALUE 9991             // wParam colour scheme; 1
#define WM_TIV_RELOAD_TOOLBAR 1604              // wParam list name
#define WM_TIV_RUN_COMMAND_8128 1567            // 0
#define WM_TIV_RUN_COMMAND_33034 1600           // 0
#define WM_TIV_FULLSCREEN_OFF 444               // 1
#define WM_TIV_SET_CAPTION_TIME 1633            // wParam 64-bit time*; 0 or -1
#define WM_TIV_GET_NEAREST_FUTURE 3536          // wParam 31-byte output, lParam underlying
#define WM_TIV_DESTROY_OPTION_SISE_WND 5026     // 1

// Messages, logs and notices.
#define WM_TIV_LOG_STRING_ID 1537               // lParam string id; 0
#define WM_TIV_SHOW_NOTICE_62606 1601           // the screen-lock question; 0
#define WM_TIV_SHOW_TRADE_NOTIFY_VIEW 4156      // 0
#define WM_TIV_POPUP_NOTIFY 10061
#define WM_TIV_RESERVED_4191 4191               // 0

// Registered messages (RegisterWindowMessage at program start).
#define TIV_MSGNAME_HITCAPBUTTON "WMU_HITCAPBUTTON--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"
