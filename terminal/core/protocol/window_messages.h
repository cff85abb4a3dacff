#pragma once
// Numbers of the messages the terminal's main window answers, and of the few messages
// the main frame sends or posts itself. Every screen and library reaches the main frame
// with these numbers; other headers of the system define some of the same names with
// the same values, so each one is guarded and written as a plain decimal.

// Log-in hand-over, connections and exit.
#ifndef WM_TIV_START_SESSION
#define WM_TIV_START_SESSION 2114               // lParam: key of the hand-over file; 1
#endif
#ifndef WM_TIV_TERMINAL_READY
#define WM_TIV_TERMINAL_READY 2115              // to the launcher: the main frame stands
#endif
#ifndef WM_TIV_LOGIN_COMPLETE
#define WM_TIV_LOGIN_COMPLETE 2116              // posted to itself: every connection logged in
#endif
#ifndef WM_TIV_SIM_SOCKET_STATE
#define WM_TIV_SIM_SOCKET_STATE 2051            // wParam state, lParam connection entry; 1
#endif
#ifndef WM_TIV_CANCEL_LOGIN
#define WM_TIV_CANCEL_LOGIN 2052                // posted by the authentication wait; 1
#endif
#ifndef WM_TIV_NETWORK_ERROR
#define WM_TIV_NETWORK_ERROR 2104               // wParam error code, lParam socket; 0
#endif
#ifndef WM_TIV_NETWORK_ERROR_ACK
#define WM_TIV_NETWORK_ERROR_ACK 2105           // 1
#endif
#ifndef WM_TIV_EXIT_PROGRAM
#define WM_TIV_EXIT_PROGRAM 2074                // 1 the first time, 0 afterwards
#endif
#ifndef WM_TIV_PING
#define WM_TIV_PING 2123                        // 1
#endif
#ifndef WM_TIV_RESERVED_10843
#define WM_TIV_RESERVED_10843 10843             // 1
#endif
#ifndef WM_TIV_IS_RECONNECT_START
#define WM_TIV_IS_RECONNECT_START 1334          // BOOL
#endif
#ifndef WM_TIV_GET_RECONNECT_LOG
#define WM_TIV_GET_RECONNECT_LOG 1344           // wParam CStringArray*; BOOL
#endif

// Data requests, real-time data, greeks, time.
#ifndef WM_TIV_REQUEST_DATA
#define WM_TIV_REQUEST_DATA 2033                // wParam window, lParam DATA_REQHEADER + body
#endif
#ifndef WM_TIV_REQUEST_DATA_RAW
#define WM_TIV_REQUEST_DATA_RAW 2038            // wParam {window, length}, lParam ready packet
#endif
#ifndef WM_TIV_RCV_DATA
#define WM_TIV_RCV_DATA 2025                    // wParam length, lParam reply packet
#endif
#ifndef WM_TIV_REGISTER_REALTIME
#define WM_TIV_REGISTER_REALTIME 2034           // wParam CIFAutoCommRcv*, lParam registration
#endif
#ifndef WM_TIV_GET_REALTIME_SNAPSHOT
#define WM_TIV_GET_REALTIME_SNAPSHOT 2036       // wParam receiver, lParam int* count; array or 0
#endif
#ifndef WM_TIV_GET_LAST_QUOTE
#define WM_TIV_GET_LAST_QUOTE 2037              // lParam symbol and exchange text; BOOL
#endif
#ifndef WM_TIV_REQUEST_GREEKS
#define WM_TIV_REQUEST_GREEKS 2041              // wParam receiver, lParam request
#endif
#ifndef WM_TIV_GET_VOLATILITY_PERIOD
#define WM_TIV_GET_VOLATILITY_PERIOD 6624       // int, default 60
#endif
#ifndef WM_TIV_GET_CD_INTEREST
#define WM_TIV_GET_CD_INTEREST 6625             // int, default 0
#endif
#ifndef WM_TIV_CHECK_SERVER_TIME
#define WM_TIV_CHECK_SERVER_TIME 2050
#endif
#ifndef WM_TIV_GET_SERVER_TIME
#define WM_TIV_GET_SERVER_TIME 1554             // time or 0
#endif
#ifndef WM_TIV_GET_TODAY
#define WM_TIV_GET_TODAY 1610                   // yyyymmdd or 0
#endif
#ifndef WM_TIV_GET_TRADE_DATE
#define WM_TIV_GET_TRADE_DATE 1612              // yyyymmdd
#endif
#ifndef WM_TIV_SIM_REQUEST
#define WM_TIV_SIM_REQUEST 2084                 // wParam owner, lParam request
#endif
#ifndef WM_TIV_SIM_RELEASE
#define WM_TIV_SIM_RELEASE 2085                 // wParam owner key, lParam 0 or 1; 0
#endif

// Orders and the trade manager.
#ifndef WM_TIV_SEND_ORDER
#define WM_TIV_SEND_ORDER 2032                  // wParam kind, lParam request frame; 3 = accepted
#endif
#ifndef WM_TIV_SEND_INTEGRATION_ORDER
#define WM_TIV_SEND_INTEGRATION_ORDER 3525      // lParam ORDER_COMMONFRAME*; 3 = accepted
#endif
#ifndef WM_TIV_SEND_ORDER_LIST
#define WM_TIV_SEND_ORDER_LIST 3526             // wParam owner or 0, lParam CPtrArray*; BOOL
#endif
#ifndef WM_TIV_SEND_TRADE
#define WM_TIV_SEND_TRADE 3574                  // wParam REQ_TRADE head
#endif
#ifndef WM_TIV_SEND_TRADE_TEXT
#define WM_TIV_SEND_TRADE_TEXT 3576             // wParam request frame, lParam "code|message"
#endif
#ifndef WM_TIV_RCV_TRADE
#define WM_TIV_RCV_TRADE 2048                   // wParam RCV_TRADE record
#endif
#ifndef WM_TIV_NOTIFY_TRADE
#define WM_TIV_NOTIFY_TRADE 2046                // wParam notice record, lParam data
#endif
#ifndef WM_TIV_ACCOUNT_QUERY_DONE
#define WM_TIV_ACCOUNT_QUERY_DONE 2106          // 1
#endif
#ifndef WM_TIV_RELAY_TRADE_NOTICE
#define WM_TIV_RELAY_TRADE_NOTICE 3575          // wParam notice record, lParam data; 0
#endif
#ifndef WM_TIV_REGISTER_ORDER_WINDOW
#define WM_TIV_REGISTER_ORDER_WINDOW 3577       // wParam 1 add / 2 remove, lParam window; 0
#endif
#ifndef WM_TIV_ORDER_WINDOW_DATA
#define WM_TIV_ORDER_WINDOW_DATA 3578           // to order windows: wParam length, lParam data
#endif
#ifndef WM_TIV_FORWARD_TO_TRADE_MANAGER
#define WM_TIV_FORWARD_TO_TRADE_MANAGER 3582
#endif
#ifndef WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN
#define WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN 4570 // 0
#endif
#ifndef WM_TIV_ADD_ACCOUNT_LISTENER
#define WM_TIV_ADD_ACCOUNT_LISTENER 3538        // wParam window
#endif
#ifndef WM_TIV_REMOVE_ACCOUNT_LISTENER
#define WM_TIV_REMOVE_ACCOUNT_LISTENER 3539     // wParam window
#endif
#ifndef WM_TIV_GET_ORDER_LOG
#define WM_TIV_GET_ORDER_LOG 3545               // wParam CStringArray*, lParam kind; 0
#endif
#ifndef WM_TIV_GET_SYSTEM_ACCOUNT_INFO
#define WM_TIV_GET_SYSTEM_ACCOUNT_INFO 3552     // CIFSystemAccountInfo*
#endif
#ifndef WM_TIV_GET_TRADE_MANAGER
#define WM_TIV_GET_TRADE_MANAGER 1639           // CTradeManger* or 0
#endif
#ifndef WM_TIV_GET_ORDER_SETTING
#define WM_TIV_GET_ORDER_SETTING 1559           // int
#endif
#ifndef WM_TIV_OPEN_ORDER_SETUP
#define WM_TIV_OPEN_ORDER_SETUP 1611            // lParam owner; 0
#endif
#ifndef WM_TIV_RESERVED_3579
#define WM_TIV_RESERVED_3579 3579               // 0
#endif
#ifndef WM_TIV_RESERVED_3580
#define WM_TIV_RESERVED_3580 3580               // 0
#endif

// Accounts, log-in and server data.
#ifndef WM_TIV_GET_ACCOUNT_TABLE
#define WM_TIV_GET_ACCOUNT_TABLE 1528           // ACCOUNT_TABLE*
#endif
#ifndef WM_TIV_GET_ACCOUNT_TABLE_EX
#define WM_TIV_GET_ACCOUNT_TABLE_EX 1628        // ACCOUNT_TABLE*
#endif
#ifndef WM_TIV_SET_ACCOUNT_LIST
#define WM_TIV_SET_ACCOUNT_LIST 1627            // wParam records, lParam MAKELONG(flag, count)
#endif
#ifndef WM_TIV_GET_ACCOUNTS_WITH_PASSWORD
#define WM_TIV_GET_ACCOUNTS_WITH_PASSWORD 1529  // wParam 0 = only empty, lParam CPtrArray*
#endif
#ifndef WM_TIV_CHECK_ACCOUNT
#define WM_TIV_CHECK_ACCOUNT 1531               // wParam number text; ACCOUNT_RECORD* or 0
#endif
#ifndef WM_TIV_ADD_ACCOUNT_DETAIL
#define WM_TIV_ADD_ACCOUNT_DETAIL 1532          // wParam ACCOUNT_RECORD*; 0
#endif
#ifndef WM_TIV_GET_ACCOUNT_PASSWORD
#define WM_TIV_GET_ACCOUNT_PASSWORD 1533        // wParam 41-byte buffer or 0, lParam number text
#endif
#ifndef WM_TIV_GET_ACCOUNT_NAME
#define WM_TIV_GET_ACCOUNT_NAME 3528            // wParam 81-byte buffer or 0, lParam number text
#endif
#ifndef WM_TIV_IS_ACCOUNT_MARKED
#define WM_TIV_IS_ACCOUNT_MARKED 1555           // wParam 15-byte number; BOOL
#endif
#ifndef WM_TIV_GET_ACCOUNT_STRING
#define WM_TIV_GET_ACCOUNT_STRING 3527          // wParam kind flags, lParam output buffer; 0
#endif
#ifndef WM_TIV_GET_ACCOUNT_INFO
#define WM_TIV_GET_ACCOUNT_INFO 3533            // wParam kind flags, lParam 15-byte number in/out
#endif
#ifndef WM_TIV_GET_ACCOUNT_RECORD
#define WM_TIV_GET_ACCOUNT_RECORD 10840         // wParam number text or 0; broker-id address
#endif
#ifndef WM_TIV_FIND_TABLE_ENTRY_A
#define WM_TIV_FIND_TABLE_ENTRY_A 1543          // lParam site name; product-id address or 0
#endif
#ifndef WM_TIV_FIND_TABLE_ENTRY_B
#define WM_TIV_FIND_TABLE_ENTRY_B 1544          // lParam site name; auth-code address or 0
#endif
#ifndef WM_TIV_OPEN_ACCOUNT_PASSWORD_DLG
#define WM_TIV_OPEN_ACCOUNT_PASSWORD_DLG 1626   // wParam skip flag, lParam owner
#endif
#ifndef WM_TIV_OPEN_ACCOUNT_MANAGER
#define WM_TIV_OPEN_ACCOUNT_MANAGER 1547        // wParam owner or 0, lParam banner flag
#endif
#ifndef WM_TIV_GET_LOGIN_INFO
#define WM_TIV_GET_LOGIN_INFO 10825             // LOGIN_INFO_BLOCK*
#endif
#ifndef WM_TIV_GET_SESSION_INFO
#define WM_TIV_GET_SESSION_INFO 10828           // wParam 0 log-in block, 1 server part
#endif
#ifndef WM_TIV_GET_SERVER_INFO
#define WM_TIV_GET_SERVER_INFO 10841            // log-in block + 127
#endif
#ifndef WM_TIV_GET_SERVER_KIND
#define WM_TIV_GET_SERVER_KIND 10838            // 'S' or 'C'
#endif
#ifndef WM_TIV_IS_SIMULATION
#define WM_TIV_IS_SIMULATION 10834              // BOOL
#endif
#ifndef WM_TIV_GET_CONNECT_MODE
#define WM_TIV_GET_CONNECT_MODE 10827           // log-in block + 221
#endif
#ifndef WM_TIV_GET_SESSION_FLAG_A
#define WM_TIV_GET_SESSION_FLAG_A 10826         // log-in block + 224
#endif
#ifndef WM_TIV_GET_SESSION_FLAG_B
#define WM_TIV_GET_SESSION_FLAG_B 10831         // log-in block + 222
#endif
#ifndef WM_TIV_SET_SESSION_FLAG_B
#define WM_TIV_SET_SESSION_FLAG_B 10832         // lParam 1 or other; 1
#endif
#ifndef WM_TIV_GET_SESSION_BLOCK_A
#define WM_TIV_GET_SESSION_BLOCK_A 10833        // log-in block + 182
#endif
#ifndef WM_TIV_GET_SESSION_BLOCK_B
#define WM_TIV_GET_SESSION_BLOCK_B 10842        // log-in block + 142
#endif
#ifndef WM_TIV_GET_SITE_KIND
#define WM_TIV_GET_SITE_KIND 10837              // 0, 1, 2 or -1
#endif
#ifndef WM_TIV_GET_USER_BLOCK
#define WM_TIV_GET_USER_BLOCK 1541              // the 78-byte shared user area
#endif
#ifndef WM_TIV_GET_MODE_CODE
#define WM_TIV_GET_MODE_CODE 1540               // '0'
#endif
#ifndef WM_TIV_RESERVED_10829
#define WM_TIV_RESERVED_10829 10829             // 0
#endif
#ifndef WM_TIV_RESERVED_1556
#define WM_TIV_RESERVED_1556 1556               // 0
#endif

// Screens and the work space.
#ifndef WM_TIV_GET_SCREEN_CLASS
#define WM_TIV_GET_SCREEN_CLASS 4132            // wParam screen id; CRuntimeClass* or 0
#endif
#ifndef WM_TIV_OPEN_SCREEN
#define WM_TIV_OPEN_SCREEN 1577                 // wParam screen number, lParam value; 0
#endif
#ifndef WM_TIV_CAN_OPEN_SCREEN
#define WM_TIV_CAN_OPEN_SCREEN 1630             // wParam dock station, lParam MAINMENU*
#endif
#ifndef WM_TIV_GET_DOCK_STATION
#define WM_TIV_GET_DOCK_STATION 1629            // CDockStation*
#endif
#ifndef WM_TIV_FIND_OPEN_SCREENS
#define WM_TIV_FIND_OPEN_SCREENS 4128           // wParam CPtrList*, lParam screen number; 1
#endif
#ifndef WM_TIV_GET_OWNER_SCREEN
#define WM_TIV_GET_OWNER_SCREEN 4163            // wParam window; CScreenBase* or 0
#endif
#ifndef WM_TIV_FORWARD_COMMAND_TO_SCREEN
#define WM_TIV_FORWARD_COMMAND_TO_SCREEN 4162   // wParam command id, lParam window
#endif
#ifndef WM_TIV_FORWARD_TO_ACTIVE_VIEW
#define WM_TIV_FORWARD_TO_ACTIVE_VIEW 1552
#endif
#ifndef WM_TIV_FORWARD_TO_STRATEGY_CHARTS
#define WM_TIV_FORWARD_TO_STRATEGY_CHARTS 4571
#endif
#ifndef WM_TIV_BROADCAST_2524
#define WM_TIV_BROADCAST_2524 2524              // wParam 0 = ignored; 0
#endif
#ifndef WM_TIV_START_SYMBOL_LINK
#define WM_TIV_START_SYMBOL_LINK 1584           // lParam link record; BOOL
#endif
#ifndef WM_TIV_INTERLOCKING
#define WM_TIV_INTERLOCKING 1585
#endif
#ifndef WM_TIV_UPDATE_SCREEN_BUTTON
#define WM_TIV_UPDATE_SCREEN_BUTTON 4145        // wParam screen window; 1
#endif
#ifndef WM_TIV_CLOSE_SCREEN_BY_BUTTON
#define WM_TIV_CLOSE_SCREEN_BY_BUTTON 4146      // wParam CScreenBase*; 0
#endif
#ifndef WM_TIV_ADD_SCREEN_BUTTON
#define WM_TIV_ADD_SCREEN_BUTTON 4184           // wParam screen window, lParam group; BOOL
#endif
#ifndef WM_TIV_REMOVE_SCREEN_BUTTON
#define WM_TIV_REMOVE_SCREEN_BUTTON 4187        // wParam screen; 0
#endif
#ifndef WM_TIV_RECALC_SCREEN_BUTTONS
#define WM_TIV_RECALC_SCREEN_BUTTONS 4199       // 0
#endif
#ifndef WM_TIV_REFRESH_SCREEN_LIST
#define WM_TIV_REFRESH_SCREEN_LIST 1607         // 0
#endif
#ifndef WM_TIV_GET_SCREEN_PLACEMENT
#define WM_TIV_GET_SCREEN_PLACEMENT 4177        // wParam window, lParam flag
#endif
#ifndef WM_TIV_NEW_SCREEN_PLACEMENT
#define WM_TIV_NEW_SCREEN_PLACEMENT 4178        // wParam window, lParam screen record
#endif
#ifndef WM_TIV_GET_FRAME_VALUE_D
#define WM_TIV_GET_FRAME_VALUE_D 4179           // MDI-mode flag
#endif
#ifndef WM_TIV_OPEN_WORKGROUP
#define WM_TIV_OPEN_WORKGROUP 1591              // wParam name, lParam length; 0
#endif
#ifndef WM_TIV_SAVE_WORKGROUP
#define WM_TIV_SAVE_WORKGROUP 1592              // wParam name
#endif
#ifndef WM_TIV_CLOSE_ALL_SCREENS
#define WM_TIV_CLOSE_ALL_SCREENS 9990
#endif
#ifndef WM_TIV_IS_CLOSING
#define WM_TIV_IS_CLOSING 4151                  // BOOL
#endif
#ifndef WM_TIV_MDI_ESCAPE
#define WM_TIV_MDI_ESCAPE 4137                  // to the MDI client: Escape in the work space
#endif

// Bars, theme, settings and shared lists.
#ifndef WM_TIV_CREATE_BAR_WINDOWS
#define WM_TIV_CREATE_BAR_WINDOWS 6900          // posted by OnCreate; 0
#endif
#ifndef WM_TIV_BUILD_MENU_BUTTONS
#define WM_TIV_BUILD_MENU_BUTTONS 1224          // 0
#endif
#ifndef WM_TIV_RELOAD_MAIN_MENU
#define WM_TIV_RELOAD_MAIN_MENU 1632            // 0
#endif
#ifndef WM_TIV_APPLY_SKIN
#define WM_TIV_APPLY_SKIN 1580                  // 0
#endif
#ifndef WM_TIV_SKIN_CHANGED
#define WM_TIV_SKIN_CHANGED 1581                // to screens and bars after a skin change
#endif
#ifndef WM_TIV_APPLY_SETTINGS
#define WM_TIV_APPLY_SETTINGS 1597              // wParam SETUP_INFO*; 0
#endif
#ifndef WM_TIV_OPEN_SETTINGS
#define WM_TIV_OPEN_SETTINGS 1602
#endif
#ifndef WM_TIV_OPEN_SETTINGS_PAGE3
#define WM_TIV_OPEN_SETTINGS_PAGE3 1599
#endif
#ifndef WM_TIV_OPEN_SETTINGS_PAGE5
#define WM_TIV_OPEN_SETTINGS_PAGE5 1598
#endif
#ifndef WM_TIV_SET_SETUP_VALUE
#define WM_TIV_SET_SETUP_VALUE 9991             // wParam colour scheme; 1
#endif
#ifndef WM_TIV_RELOAD_TOOLBAR
#define WM_TIV_RELOAD_TOOLBAR 1604              // wParam list name
#endif
#ifndef WM_TIV_RUN_COMMAND_8128
#define WM_TIV_RUN_COMMAND_8128 1567            // 0
#endif
#ifndef WM_TIV_RUN_COMMAND_33034
#define WM_TIV_RUN_COMMAND_33034 1600           // 0
#endif
#ifndef WM_TIV_FULLSCREEN_OFF
#define WM_TIV_FULLSCREEN_OFF 444               // 1
#endif
#ifndef WM_TIV_GET_SHARED_CURSOR
#define WM_TIV_GET_SHARED_CURSOR 1535           // lParam resource id; cursor or 0
#endif
#ifndef WM_TIV_SET_CAPTION_TIME
#define WM_TIV_SET_CAPTION_TIME 1633            // wParam 64-bit time*; 0 or -1
#endif
#ifndef WM_TIV_GET_FRAME_VALUE_E
#define WM_TIV_GET_FRAME_VALUE_E 1574           // SETUP_INFO int at byte 20
#endif
#ifndef WM_TIV_GET_FRAME_VALUE_F
#define WM_TIV_GET_FRAME_VALUE_F 6626           // strike-price sort
#endif
#ifndef WM_TIV_GET_FRAME_VALUE_A
#define WM_TIV_GET_FRAME_VALUE_A 4126           // recent-symbols mapping
#endif
#ifndef WM_TIV_GET_FRAME_VALUE_B
#define WM_TIV_GET_FRAME_VALUE_B 4144           // recent-screens mapping
#endif
#ifndef WM_TIV_GET_FRAME_VALUE_C
#define WM_TIV_GET_FRAME_VALUE_C 4160           // second recent-symbols mapping
#endif
#ifndef WM_TIV_GET_FRAME_BLOCK_A
#define WM_TIV_GET_FRAME_BLOCK_A 1569           // all-symbols code list window
#endif
#ifndef WM_TIV_GET_FRAME_BLOCK_B
#define WM_TIV_GET_FRAME_BLOCK_B 1570           // recent-symbols code list window
#endif
#ifndef WM_TIV_GET_NEAREST_FUTURE
#define WM_TIV_GET_NEAREST_FUTURE 3536          // wParam 31-byte output, lParam underlying
#endif
#ifndef WM_TIV_GET_CODE_LIST_BY_KIND
#define WM_TIV_GET_CODE_LIST_BY_KIND 1572       // wParam kind, lParam CPtrArray*
#endif
#ifndef WM_TIV_GET_OPTION_SISE_WND
#define WM_TIV_GET_OPTION_SISE_WND 5024         // COptionSiseWnd*
#endif
#ifndef WM_TIV_DESTROY_OPTION_SISE_WND
#define WM_TIV_DESTROY_OPTION_SISE_WND 5026     // 1
#endif

// Messages, logs and notices.
#ifndef WM_TIV_SHOW_MESSAGE
#define WM_TIV_SHOW_MESSAGE 1571                // wParam message record
#endif
#ifndef WM_TIV_WRITE_LOG
#define WM_TIV_WRITE_LOG 1538                   // wParam 0 or 1, lParam text
#endif
#ifndef WM_TIV_LOG_STRING_ID
#define WM_TIV_LOG_STRING_ID 1537               // lParam string id; 0
#endif
#ifndef WM_TIV_SHOW_NOTICE_62606
#define WM_TIV_SHOW_NOTICE_62606 1601           // the screen-lock question; 0
#endif
#ifndef WM_TIV_SHOW_TRADE_NOTIFY_VIEW
#define WM_TIV_SHOW_TRADE_NOTIFY_VIEW 4156      // 0
#endif
#ifndef WM_TIV_POPUP_NOTIFY
#define WM_TIV_POPUP_NOTIFY 10061
#endif
#ifndef WM_TIV_MAINFRAME_REQUEST
#define WM_TIV_MAINFRAME_REQUEST 1614           // lParam MAINFRAME_REQUEST*
#endif
#ifndef WM_TIV_RESERVED_4191
#define WM_TIV_RESERVED_4191 4191               // 0
#endif

// Thread messages and messages of the frame's own helpers.
#ifndef WM_TIV_COMM_CLOSE
#define WM_TIV_COMM_CLOSE 2024                  // posted to an exchange-API thread when given up
#endif
#ifndef WM_TIV_STOP_SERVICE
#define WM_TIV_STOP_SERVICE 1625                // to the greeks thread's window: end the thread
#endif
#ifndef WM_TIV_PAINT_CAPTION_BUTTONS
#define WM_TIV_PAINT_CAPTION_BUTTONS 10225      // from the caption bar: wParam its DC
#endif
#ifndef WM_TIV_GET_SCREEN_TITLE
#define WM_TIV_GET_SCREEN_TITLE 4127            // wParam 80-character buffer, lParam 1
#endif

// Registered messages (RegisterWindowMessage at program start).
#define TIV_MSGNAME_HITCAPBUTTON "WMU_HITCAPBUTTON--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"
#define TIV_MSGNAME_FAKEMAXIMIZE "WMU_FAKEMAXIMIZE--{13AC4BA2-ABE8-31ab-E4AC-C2B1D5D15345}"
