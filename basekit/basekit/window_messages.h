#pragma once
// The window and thread messages that pass between the system's libraries, one line per
// message, grouped by who receives them. The main frame's messages that only the terminal
// itself sends are in the terminal's protocol header, which includes this one. A number is
// written in one file only: a message of one library's own windows stays in that library
// unless another library's message has its number, and then it is here (the last group).
//
// Some numbers serve several messages, told apart by the receiver, which never handles
// two of them: 1529 and 1531 (the main frame's accounts, the launcher's windows), 1538 (the
// main frame's log, a screen's status bar), 1625 (a connection thread, the greeks service
// window), 2024 (a connection thread, a progress window's owner), 2025 (the main frame's
// data, the launcher's update link) and 10224 (a caption bar's frame, the window that
// holds a screen search in make mode), and those of the last group. Where two libraries
// had two names for one message, the other name follows in brackets. A result follows a
// semicolon where the receiver returns one. Nothing but #defines, so every library
// includes it without cost. A library that cannot include it keeps its own definition of
// a number used here, and a "kept in" line names that definition beside the number.

// ---- To the main frame: screens, the work space and linking ----
// Sent by screens, grids, controls and the docking library.
#define WM_TIV_OPEN_SCREEN 1577                 // wParam screen (or menu) number, lParam its argument data; 0
#define WM_TIV_GET_OWNER_SCREEN 4163            // wParam a window; the CScreenBase* containing it or 0
#define WM_TIV_MAINFRAME_REQUEST 1614           // lParam MAINFRAME_REQUEST* {int code, HWND, void*}
#define WM_TIV_SCREEN_INIT_DELAYED 1615         // posted to a new screen after its start data: load the default symbol; 1 when loaded
// kept in plotwindows/screen/chartscreen.cpp: WM_TIV_SCREEN_INIT_DELAYED 1615 (the strategy chart screen's own, written before this one)
#define WM_TIV_SHOW_MESSAGE 1571                // wParam SCREEN_MSGBOX_INFO*; the button chosen or 0
#define WM_TIV_FORWARD_COMMAND_TO_SCREEN 4162   // wParam command id, lParam the window
#define WM_TIV_GET_SHARED_CURSOR 1535           // lParam a cursor's resource id; the cursor or 0
#define WM_TIV_WRITE_LOG 1538                   // wParam 0 or 1, lParam a line for the program log
#define WM_TIV_GET_FRAME_VALUE_E 1574           // non-zero: hover and click-linking on (SETUP_INFO byte 20)
#define WM_TIV_GET_FRAME_VALUE_B 4144           // the recent-screens mapping (ScreenCombo.dat)
#define WM_TIV_GET_FRAME_VALUE_A 4126           // the local history mapping (jongcombo.dat)
#define WM_TIV_GET_FRAME_VALUE_C 4160           // the exchange history mapping (jongcomboGts.dat) or 0
#define WM_TIV_GET_FRAME_BLOCK_A 1569           // the whole-code CCodeSelectList
#define WM_TIV_GET_FRAME_BLOCK_B 1570           // the local history CCodeSelectList
#define WM_TIV_GET_FRAME_VALUE_F 6626           // the strike order of option chains: 0 ascending, else descending
#define WM_TIV_START_SYMBOL_LINK 1584           // wParam CString* code, lParam TIV_CLICK_LINK*; BOOL
#define WM_TIV_INTERLOCKING 1585                // wParam the link data (screens answer it too)
#define WM_TIV_GET_TRADING_DATE 1612            // yyyymmdd, worked out from the clock while unknown
#define WM_TIV_GET_TAB_STATION 4131             // a tab without a station asks for one; CDockStation* or 0
#define WM_TIV_GET_SCREEN_PLACEMENT 4177        // wParam window, lParam 1 new child frame, 0 new pop-up frame
#define WM_TIV_ADD_SCREEN_BUTTON 4184           // wParam screen window, lParam its number (group); BOOL
#define WM_TIV_REMOVE_SCREEN_BUTTON 4187        // wParam the screen; 0
#define WM_TIV_UPDATE_SCREEN_BUTTON 4145        // wParam the screen, whose title changed; 1
#define WM_TIV_RECALC_SCREEN_BUTTONS 4199       // 0
#define WM_TIV_RELOAD_MAIN_MENU 1632            // reload the menu tables, rebuild the menus; 0

// ---- To the main frame: data requests, real time and greeks ----
// lParam NULL in a registration removes every registration of the receiver in wParam.
#define WM_TIV_REQUEST_DATA 2033                // wParam the requesting window, lParam DATA_REQHEADER + body
#define WM_TIV_REGISTER_REALTIME 2034           // wParam CIFAutoCommRcv*, lParam AUTOUPDATE_REQUEST* or NULL
#define WM_TIV_REQUEST_GREEKS 2041              // wParam CIFAutoCommRcv*, lParam GREEKS_REQ* or NULL
#define WM_TIV_GET_VOLATILITY_PERIOD 6624       // int, default 60
#define WM_TIV_GET_CD_INTEREST 6625             // int, default 0
#define WM_TIV_GET_OPTION_SISE_WND 5024         // COptionSiseWnd*
#define WM_TIV_GET_REALTIME_SNAPSHOT 2036       // wParam receiver, lParam int* count; array or 0
#define WM_TIV_GET_LAST_QUOTE 2037              // lParam symbol and exchange text; BOOL
#define WM_TIV_GET_DAY_LIMITS 2042              // lParam as 2037; upper, lower at 40, 48; BOOL
#define WM_TIV_GET_SERVER_TIME 1554             // hhmmss, 0 when unknown
#define WM_TIV_GET_TODAY 1610                   // yyyymmdd or 0
#define WM_TIV_GET_RECONNECT_LOG 1344           // wParam CStringArray* to fill with the reconnection log; BOOL

// ---- To the main frame: the session and the log-in block (the terminal, user-screen hosts) ----
#define WM_TIV_PING 2123                        // 1
#define WM_TIV_REQUEST_DATA_RAW 2038            // wParam {window, length}, lParam ready packet
#define WM_TIV_GET_LOGIN_INFO 10825             // LOGIN_INFO_BLOCK*
#define WM_TIV_IS_SIMULATION 10834              // BOOL
#define WM_TIV_GET_SESSION_FLAG_B 10831         // log-in block + 222
#define WM_TIV_SET_SESSION_FLAG_B 10832         // lParam 1 or other; 1
#define WM_TIV_GET_SESSION_BLOCK_A 10833        // log-in block + 182
#define WM_TIV_GET_MODE_CODE 1540               // '0'
#define WM_TIV_RESERVED_10829 10829             // 0

// ---- To the main frame: accounts and orders ----
#define WM_TIV_GET_ACCOUNT_TABLE 1528           // ACCOUNT_TABLE* {int count; records*} or 0
#define WM_TIV_GET_ACCOUNTS_WITH_PASSWORD 1529  // wParam 0 = only empty, lParam CPtrArray*
#define WM_TIV_CHECK_ACCOUNT 1531               // wParam number text; ACCOUNT_RECORD* or 0
#define WM_TIV_GET_ACCOUNT_NAME 3528            // wParam 81-byte buffer or 0, lParam number text
#define WM_TIV_GET_ACCOUNT_PASSWORD 1533        // wParam 41-byte buffer or 0, lParam number text
#define WM_TIV_GET_ACCOUNT_INFO 3533            // wParam kind flags, lParam 15-byte number in/out
#define WM_TIV_SEND_ORDER 2032                  // wParam kind, lParam the trade request frame; 3 = accepted
#define WM_TIV_ADD_ACCOUNT_LISTENER 3538        // wParam the window
#define WM_TIV_REMOVE_ACCOUNT_LISTENER 3539     // wParam the window
#define WM_TIV_REGISTER_ORDER_WINDOW 3577       // wParam 1 add, 2 remove; lParam the window; 0
#define WM_TIV_SEND_INTEGRATION_ORDER 3525      // lParam ORDER_COMMONFRAME*; 3 = accepted
#define WM_TIV_SEND_ORDER_LIST 3526             // wParam owner or 0, lParam CPtrArray* of ORDER_COMMONFRAME*; BOOL (WM_BOARD_SEND_ORDER_LIST)
#define WM_TIV_SEND_TRADE 3574                  // wParam REQ_TRADE head
#define WM_TIV_SEND_TRADE_TEXT 3576             // wParam request frame, lParam "code|message"
#define WM_TIV_RELAY_TRADE_NOTICE 3575          // wParam notice record, lParam data; 0
#define WM_TIV_FORWARD_TO_TRADE_MANAGER 3582    // answered by the trade manager: a yesterday position exists (kMsgYesterdayTest)
#define WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN 4570 // 0
#define WM_TIV_GET_ORDER_LOG 3545               // wParam CStringArray*, lParam kind; 0
#define WM_TIV_OPEN_ORDER_SETUP 1611            // lParam owner; 0
#define WM_TIV_GET_ACCOUNT_RECORD 10840         // wParam number text or 0; broker-id address
#define WM_TIV_GET_SESSION_INFO 10828           // wParam 0 log-in block, 1 server part (WM_BOARD_GET_SESSION_INFO)
#define WM_TIV_GET_CONNECT_MODE 10827           // log-in block + 221
#define WM_TIV_GET_TRADE_MANAGER 1639           // CTradeManger* or 0
#define WM_TIV_OPEN_ACCOUNT_PASSWORD_DLG 1626   // wParam skip flag, lParam owner

// ---- From the main frame to screens and order windows ----
#define WM_TIV_RCV_DATA 2025                    // wParam body length, lParam DATA_RCVHEADER + body
#define WM_TIV_NOTIFY_TRADE 2046                // wParam the notice head, lParam its data
#define WM_TIV_SPOT_ACCOUNT_UPDATE 1640         // to the automation screen: wParam SPOT_ACCOUNT_UPDATE*
#define WM_TIV_CTI_ACCOUNT_INFO 3578            // wParam byte count, lParam data of a copy-data request 1000
#define WM_TIV_ACCOUNTS_RELOADED 3583           // the account table was rebuilt
#define WM_TIV_BROADCAST_2524 2524              // wParam CPtrArray* of WATCHLIST_CHANGE* (or 0: ignored), lParam the kind; 0

// ---- To all windows ----
#define WM_TIV_SKIN_CHANGED 1581                // repaint; 1 (to grids: wParam non-zero, a new design area)
#define WM_TIV_REDRAW_ALL_CHILD 4138            // posted to itself: redraw with frame and children (a zoomed pop-up frame too); 0

// ---- To screens and their frames (answered by CScreenBase) ----
#define WM_TIV_INIT_SCREEN 4155                 // wParam the start data of a new screen
#define WM_TIV_SYMBOL_CLICKED 4192              // wParam CODE_TABLE*: passed to the screens linked in the station; 0
#define WM_TIV_GET_SCREEN_NUMBER 4148           // the screen's number
#define WM_TIV_WRITE_STATUS_TEXT 1538           // lParam a text for the status bar
#define WM_TIV_GET_RESIZE_MODE 4164             // 1 when the screen scales its controls
#define WM_TIV_GET_SCREEN_FONT 4168             // the screen's normal CFont*
#define WM_TIV_GET_SCREEN_BOLD_FONT 4169        // the screen's bold CFont*
#define WM_TIV_GET_RESIZE_RATIO 4170            // wParam double* x, lParam double* y; 1 when filled
#define WM_TIV_IS_RESIZING_NOW 4172             // 1: lay out proportionally now
#define WM_TIV_GET_BASE_RESIZING_MAN 4175       // the screen's base CResizingMan*, or 0
#define WM_TIV_GET_SCREEN_TITLE 4127            // to frames: wParam an 80-character buffer, lParam 1
#define WM_TIV_FIT_FRAME 4154                   // to frames: wParam -> {width, height} of the screen
#define WM_OPT_SELECT_ROW 19027                 // to an option board (WM_TIV_CHANGE_SELECTION_ROW): wParam CODE_TABLE*, select its row; 1 done
#define WM_TIV_SCRIPT_CODE_CHANGE 1539          // to a viewer or script window: wParam CODE_TABLE*, the linked symbol (WM_BOARD_SCRIPT_CODE_CHANGE)
#define WM_TIV_SHOW_FLOATING_TAB 4186           // to a tab window: wParam the tab; show its floating frame
#define WM_TIV_SET_DLLSCRIPT_FULLCODE 4214      // to a library's screen: wParam text for the host's script; 0

// ---- The resizing protocol (each answered 0 by a window that does not know it) ----
#define WM_TIV_RESIZE_START_RATE 1645           // to each recorded child: wParam, lParam double* (1.0, 1.0)
#define WM_TIV_RESIZE_EXCLUDE 4176              // 1: the child and everything inside it keep their places
#define WM_TIV_RESIZE_WANT_MOVED 4567           // 1: post WM_TIV_RESIZE_MOVED after every move
#define WM_TIV_RESIZE_MOVED 4568                // posted: the control was moved
#define WM_TIV_RESIZE_WANT_DEFSIZE 1542         // 1 (grids): send RESIZE_DEFSIZE, ask the mode, record children
#define WM_TIV_RESIZE_GET_MODE 1636             // the control's change-size mode byte
#define WM_TIV_RESIZE_DEFSIZE 4167              // wParam width, lParam height of the design rectangle; 1
#define WM_TIV_RESIZE_IS_CONTAINER 1644         // 1: a resizing container
#define WM_TIV_RESIZE_REGISTER 1646             // to the container: wParam the manager, lParam its CWnd*
#define WM_TIV_RESIZE_UNREGISTER 1647           // to the container: wParam the manager, which goes away
#define WM_TIV_RESIZE_OWN_LAYOUT 4165           // non-zero: the control places its own children

// ---- Grids to their owners ----
#define WM_TIV_ROWCOL_CLICKED 1524              // wParam column, lParam row
// kept in formulaui/formulaui/controls.h: WM_SHEET_TAB_CHANGED 1524 (page tabs to their parent)
#define WM_TIV_GRID_DBLCLICK 1525               // wParam column, lParam row
#define WM_TIV_OPTION_PICKED 1526               // option chain grid, on a double click: to its parent and the screen
#define WM_TIV_GRID_SCROLLED 1527               // a click scrolled: wParam 1 left column, 0 top row moved
#define WM_TIV_GRID_CODE_CLICKED 1573           // common grid to its parent: lParam const char* code
#define WM_TIV_ROWCOL_CLOSED 1608               // chooser to its button: the chooser is closing
#define WM_TIV_GRID_CHECKSTATE 1609             // posted: wParam any ticked, lParam all ticked
#define WM_TIV_GET_SELECT_CODE 4217             // to a grid: the CODE_TABLE* of the current cell

// ---- The grids' Excel export ----
#define WM_TIV_EXCEL_CANCEL 1724                // export thread to the grid
#define WM_TIV_EXCEL_FINISH 1725                // export thread to the grid
#define WM_TIV_EXCEL_PROGRESS (WM_APP + 0x2A6)  // worker to the progress window: wParam done, lParam total

// ---- Controls to their parents and owners ----
#define WM_TABSHEET_SELCHANGE 1563              // the user changed the tab of a sheet (WM_TIV_TABSHEET_SELCHANGE)
#define WM_TIV_SPIN_CHANGED 4002                // after a spin step: wParam direction, lParam the host
#define WM_TIV_QUERY_DROPDOWN_CHECK 6524        // before a drop-down opens: the item to check (<0 none) (WM_TEXTDROPDOWN_CURITEM)
#define WM_DROPDOWN_CURITEM 4524                // before an arrow drop-down opens: the item to tick
#define WM_DROPDOWN_ENABLE30006 4525            // 1: enable item 30006 (WM_CHART_CAN_TRADE_SIMULATION)
#define WM_DROPDOWN_ENABLE30005 4526            // 1: enable item 30005 (WM_CHART_NOT_OPTIMISING)
#define WM_TIV_TAB_SELCHANGED 10048             // wParam the id, lParam the tab control (WM_TIV_ORDER_TAB_CHANGED)
#define WM_TIV_SPLITTER_ACTIVE_PANE 10433       // wParam row, lParam column
#define WM_TIV_SPIN_DELTA 20000                 // posted by a bare spin button: wParam -delta, lParam its HWND
#define WM_TIV_HTML_OPEN_SCREEN 21024           // posted by the HTML control: wParam the screen number
#define WM_TIV_PROGRESS_CANCEL 2024             // to a progress window's owner: the user stopped (WM_PROGRESS_CANCEL)
#define WM_CODE_SELECTED 4124                   // code selector to its notify window: wParam CODE_TABLE*; non-zero links
#define WM_EXCHANGE_COMBO_CHANGED 1618          // exchange window to its notify window: lParam EXCHANGE_RECORD* or 0

// ---- The screen search control: to itself, from its result list, to its parent ----
#define WM_TIV_FIND_SCREEN_COUNT 1578           // wParam the number of results
#define WM_TIV_SCREEN_SEARCH_POS 1579           // wParam position (from 1), lParam count
#define WM_TIV_IS_SCREEN_IN_MENU 10224          // make mode: wParam MAINMENU*; non-zero when the menu holds it

// ---- The caption bar to its frame ----
#define WM_TIV_NCPAINT_REGION 10224             // as WM_NCPAINT, wParam the region
#define WM_TIV_PAINT_CAPTION_BUTTONS 10225      // after the bar is painted: wParam CDC* for the buttons

// ---- Connection threads (thread messages) and their reports to the main frame ----
#define WM_TIV_COMM_ONE_SECOND 6024             // wParam the current time in seconds
#define WM_TIV_COMM_SEND 6025                   // the send queue has entries
#define WM_TIV_COMM_CLOSE 2024                  // posted by the main frame: close the connection
#define WM_TIV_COMM_THREAD_FINISHED 1625        // end the thread's message loop
#define WM_TIV_CTP_SERVER_DESTROY 2039          // exchange-API thread: close
#define WM_TIV_CTP_DISCONNECTED 2040            // wParam 1 market data, 2 trading; lParam the adapter
#define WM_TIV_CONNECTION_STATE 2051            // wParam status, lParam the connection's network-info block; 1
#define WM_TIV_NETWORK_ERROR 2104               // wParam the frame-size error, lParam the socket; 0

// ---- The greeks service and the option quote cache ----
#define WM_TIV_STOP_SERVICE 1625                // to a service thread's window (greeks, start-up queries): end the thread
#define WM_TIV_GREEKS_UPDATE_NOTIFY 2053        // the greeks receiver to its owner window; wParam 0, lParam 0
#define WM_TIV_GREEKS_RT_NOTIFY 2054            // to the service window
#define WM_TIV_GREEKS_SERVICE_REQUEST (WM_APP + 0x122)  // a relayed registration: wParam, lParam of 2041
#define WM_TIV_OPTION_PRICE_NOTIFY 4588         // the quote cache's receivers
#define WM_TIV_OPTION_UPDATE 8324               // wParam 1, lParam OPTION_UPDATE_DATA*
#define WM_TIV_OPTION_COMPLETE 8326             // wParam 1, lParam CODE_TABLE*

// ---- The launcher and the terminal ----
#define WM_TIV_LAUNCHER_SIGN_IN 1529            // to the launcher's frame
#define WM_TIV_LAUNCHER_START_TERMINAL 1530     // to the launcher's frame
#define WM_TIV_LAUNCHER_CANCEL 1531             // posted to the sign-in dialog: acts as Cancel
#define WM_TIV_UPDATE_REPLY 2025                // update link: wParam kind-data length, lParam UPDATE_REPLY*
#define WM_TIV_UPDATE_STATUS 2027               // posted by the update link: wParam status, lParam detail
#define WM_TIV_START_SESSION 2114               // to the terminal: lParam key of the hand-over file; 1
#define WM_TIV_TERMINAL_READY 2115              // to the launcher: the main frame stands

// ---- Accounts dialogs: the account grid to its dialog (the terminal's and the engine's) ----
#define WM_ACCOUNT_CHECK_DONE 3529              // the check ended: enable the buttons (kMsgButtonsOn)
#define WM_ACCOUNT_EDIT_ENABLE 3530             // wParam 0 disable, 1 enable the buttons (kMsgEnableButtons)

// ---- Formulas and strategy charts ----
#define WM_TIV_FORMULA_FILE_CHANGED 10025       // lParam the formula path; non-zero: the receiver uses it (kMsgCloseFormulaDialog, kMsgFormulaChanged)
#define WM_TIV_FORWARD_TO_STRATEGY_CHARTS 4571  // to the main frame: passed to the strategy charts
#define WM_SYSTRADE_REALTIME_NOTICE 2054        // the engine's real-time receiver to a canvas

// ---- Messages of one library's own windows whose numbers other messages have too ----
#define WM_UG_CELLTYPE_NOTIFY (WM_USER + 100)   // tablekit: a cell type to its grid
#define WM_QV_SYMBOL_CHOSEN 1124                // quote views: wParam CODE_TABLE* to the message parent
#define WM_TIV_REALDATA_READY 1124              // user screens: sent by a screen's real-time thread to its window
#define WM_CHART_SPLITTER_RELAYOUT 1124         // strategy charts: posted to a chart frame's splitter to lay its views out again
// kept in miniplot/miniplot/control.h: WM_SCROLL_SLIDER 1124 (the small chart control includes no basekit)
#define WM_QV_GREEKS_QUOTE_NOTIFY 2054          // quote views: the real-time receiver to the greeks grid
#define WM_OPT_VALUATION_PRICE_NOTICE 2054      // option analysis: the price thread to the valuation chart: quotes buffered
#define WM_QV_GRID_DBLCLICK 1058                // quote views: a grid's double click to its parent; the symbol list's data window answers it too
#define WM_OPTINFO_PUT_CLICK 1058               // option information: the symbol grid to its list window: wParam column, lParam row (-1 futures)
#define WM_QV_AUTODATA_NOTIFY 1200              // quote views: the price thread to its window: quotes buffered
#define WM_OPTINFO_PRICE_UPDATE 1200            // option information: the price thread to its list window or chart pane: quotes buffered
#define WM_TIV_CODE_CHANGE 4124                 // quote views: wParam the symbol record, to the greeks grid
#define WM_TIV_NUMBER_PICKED 1524               // order pad: a number pop-up posts the chosen value to itself
#define WM_LIST_ITEM_CLICK 1524                 // symbol dialog: product list to the futures page: wParam CODE_TABLE* or 0
#define WM_GRID_MULTI_ADD 1526                  // symbol dialog: page in multi-selection mode to the holder: add the selection
#define WM_GRID_SELECT_NOTIFY 1530              // symbol dialog: a row or cell was chosen (wParam 1 double-click)
#define WM_BOARD_CHILD_CODE_CLICK 1573          // boards: a CODE_TABLE* (wParam to the screen, lParam to the tabs)
#define WM_CANVAS_TRADE_SETTING 1533            // strategy charts: frame to canvases: wParam 0 automatic orders become alert orders (WM_CHART_ACCOUNT_STATE)
#define WM_CANVAS_CHANGE_CODE 1538              // strategy charts: to a canvas: wParam the mode, lParam a 40-character code text
#define WM_IMAGELISTBOX_DBLCLK 1579             // strategy charts: image list box to its parent: wParam the list box, lParam 0
#define WM_CANVAS_END_REQUEST 2024              // strategy charts: a data request ended; wParam 1 for the main request
#define WM_CHART_2024 2024                      // strategy charts: to a chart frame, passed to its active canvas
#define WM_SIGNAL_MERGE_TREE_CLICK 2024         // condition wizard: a signal merge window posts itself after a tree click
#define WM_CANVAS_NOTIFY_DATA 2025              // strategy charts: data-load notice; the engine answers
#define WM_TIVSPOT_DEFEREVENT 2024              // strategy engine: posted to an engine core's window: wParam its deferred event item
#define WM_TIVSPOT_CHARTREADY 2025              // strategy engine: posted to an engine core's window: wParam the Chart object whose chart gave its data
#define WM_CHART_FORMULA_CHANGED 2051           // strategy charts: to a chart frame: a formula changed (kMsgFormulaChanged)
#define WM_CHART_4124 4124                      // strategy charts: to a chart frame and its top tool bar; 1
#define WM_CANVAS_TEXTTOOL_CLICK 4567           // strategy charts: lParam the text tool's click record
#define WM_CANVAS_THREAD_INIT 4571              // strategy charts: to a canvas
#define WM_TIV_CHART_QUERY_HOST 4567            // chart hosts: asks whether the window hosts a chart; 1
#define WM_TIV_CHART_ACTIVATE 4568              // chart hosts: makes the chart active; 0
#define WM_TIV_CHART_CHECK_IN 4571              // chart hosts: wParam name, lParam interface; 1 when the chart took it
#define WM_TIV_CHART_DATA_NOTIFY 4566           // chart order windows to their screen: wParam the data kind, lParam the state
// kept in stratlab/series/subcanvas.h: WM_SUBCANVAS_CAPTION_CLICK 4566 (the strategy charts include no basekit)
#define WM_CANVAS_EDIT_STRATEGY 6025            // strategy charts: frame to a canvas
#define WM_PIPE_FORCE_EXIT 6025                 // strategy charts: posted to a pipe window: wParam the chart, lParam the link
#define WM_TIVSPOT_REAL_UPDATE 11023           // the strategy host from its real-time receiver: records are waiting
#define WM_TIV_PRICE_RECEIVER_READY 11023      // the order price window from its own receiver thread

// ---- Registered messages (the number comes from RegisterWindowMessage of the name) ----
// Sent by the main frame to the ticker, every screen with its descendants and the registered
// windows once the data server's link is logged in again: a window that shows the server's
// data asks for it again (a chart its bars); 0.
#define TIV_MSGNAME_DATA_LINK_RESTORED "TivDataLinkRestored"
#define TIV_MSGNAME_FAKEMAXIMIZE "WMU_FAKEMAXIMIZE--{13AC4BA2-ABE8-31ab-E4AC-C2B1D5D15345}"  // caption bar and main frame
