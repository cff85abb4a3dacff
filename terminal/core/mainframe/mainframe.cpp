#include "core/mainframe/mainframe.h"

#include <cstring>
#include <vector>

#include "autoengine/wrapspotcore.h"
#include "bars/frame_bars.h"
#include "bars/ticker/dock_ticker.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "core/app/application.h"
#include "core/app/resource_texts.h"
#include "core/connection/connection_setup.h"
#include "core/mdi/dock_stations.h"
#include "core/mdi/mdi_client.h"
#include "core/diagnostics/road_hooks.h"
#include "gateway/commdef.h"
#include "greeks/optgreeks.h"
#include "platform/afxcmn.h"
#include "platform/winprocess.h"
#include "platform/msgsender.h"
#include "symboltable/symboltable.h"
#include "bars/settings/setting_files.h"

namespace {

constexpr const char kBarStateProfile[] = "TivControl Bar State";
constexpr UINT kBarTitlesString = 62700;
constexpr UINT kCloseQuestionString = 63475;
constexpr UINT kFirstGroupCommand = 34000;
constexpr int kProgramLogTail = 6000;
constexpr int kProgramLogTR = 6440;

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_QUERYENDSESSION()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_START_SESSION, &CMainFrame::OnStartSession)
  ON_MESSAGE(WM_TIV_LOGIN_COMPLETE, &CMainFrame::OnLoginComplete)
  ON_MESSAGE(WM_TIV_IS_RECONNECT_START, &CMainFrame::OnIsReconnectStart)
  ON_MESSAGE(WM_TIV_CREATE_BAR_WINDOWS, &CMainFrame::OnCreateBarWindows)
  ON_COMMAND_RANGE(34000, 34005, &CMainFrame::OnSelectScreenGroup)
  ON_UPDATE_COMMAND_UI_RANGE(34000, 34005, &CMainFrame::OnUpdateSelectScreenGroup)
  // The main-window protocol.
  // Log-in hand-over, connections and exit.
  ON_MESSAGE(WM_TIV_CONNECTION_STATE, &CMainFrame::OnTivSimSocketState)
  ON_MESSAGE(WM_TIV_CANCEL_LOGIN, &CMainFrame::OnTivCancelLogin)
  ON_MESSAGE(WM_TIV_NETWORK_ERROR, &CMainFrame::OnTivNetworkError)
  ON_MESSAGE(WM_TIV_NETWORK_ERROR_ACK, &CMainFrame::OnTivNetworkErrorAck)
  ON_MESSAGE(WM_TIV_EXIT_PROGRAM, &CMainFrame::OnTivExitProgram)
  ON_MESSAGE(WM_TIV_PING, &CMainFrame::OnTivAnswerOne)
  ON_MESSAGE(WM_TIV_RESERVED_10843, &CMainFrame::OnTivAnswerOne)
  ON_MESSAGE(WM_TIV_GET_RECONNECT_LOG, &CMainFrame::OnTivGetReconnectLog)
  // Data requests, real-time data, greeks, time.
  ON_MESSAGE(WM_TIV_REQUEST_DATA, &CMainFrame::OnTivRequestData)
  ON_MESSAGE(WM_TIV_REQUEST_DATA_RAW, &CMainFrame::OnTivRequestDataRaw)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CMainFrame::OnTivRcvData)
  ON_MESSAGE(WM_TIV_REGISTER_REALTIME, &CMainFrame::OnTivRegisterRealtime)
  ON_MESSAGE(WM_TIV_GET_REALTIME_SNAPSHOT, &CMainFrame::OnTivGetRealtimeSnapshot)
  ON_MESSAGE(WM_TIV_GET_LAST_QUOTE, &CMainFrame::OnTivGetLastQuote)
  ON_MESSAGE(WM_TIV_GET_DAY_LIMITS, &CMainFrame::OnTivGetDayLimits)
  ON_MESSAGE(WM_TIV_REQUEST_GREEKS, &CMainFrame::OnTivRequestGreeks)
  ON_MESSAGE(WM_TIV_GET_VOLATILITY_PERIOD, &CMainFrame::OnTivGetVolatilityPeriod)
  ON_MESSAGE(WM_TIV_GET_CD_INTEREST, &CMainFrame::OnTivGetCDInterest)
  ON_MESSAGE(WM_TIV_CHECK_SERVER_TIME, &CMainFrame::OnTivCheckServerTime)
  ON_MESSAGE(WM_TIV_GET_SERVER_TIME, &CMainFrame::OnTivGetServerTime)
  ON_MESSAGE(WM_TIV_GET_TODAY, &CMainFrame::OnTivGetToday)
  ON_MESSAGE(WM_TIV_GET_TRADING_DATE, &CMainFrame::OnTivGetTradeDate)
  ON_MESSAGE(WM_TIV_SIM_REQUEST, &CMainFrame::OnTivSimRequest)
  ON_MESSAGE(WM_TIV_SIM_RELEASE, &CMainFrame::OnTivSimRelease)
  // Orders and the trade manager.
  ON_MESSAGE(WM_TIV_SEND_ORDER, &CMainFrame::OnTivSendOrder)
  ON_MESSAGE(WM_TIV_SEND_INTEGRATION_ORDER, &CMainFrame::OnTivSendIntegrationOrder)
  ON_MESSAGE(WM_TIV_SEND_ORDER_LIST, &CMainFrame::OnTivSendOrderList)
  ON_MESSAGE(WM_TIV_SEND_TRADE, &CMainFrame::OnTivSendTrade)
  ON_MESSAGE(WM_TIV_SEND_TRADE_TEXT, &CMainFrame::OnTivSendTradeText)
  ON_MESSAGE(WM_TIV_RCV_TRADE, &CMainFrame::OnTivRcvTrade)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CMainFrame::OnTivNotifyTrade)
  ON_MESSAGE(WM_TIV_ACCOUNT_QUERY_DONE, &CMainFrame::OnTivAccountQueryDone)
  ON_MESSAGE(WM_TIV_RELAY_TRADE_NOTICE, &CMainFrame::OnTivRelayTradeNotice)
  ON_MESSAGE(WM_TIV_REGISTER_ORDER_WINDOW, &CMainFrame::OnTivRegisterOrderWindow)
  ON_MESSAGE(WM_TIV_FORWARD_TO_TRADE_MANAGER, &CMainFrame::OnTivForwardToTradeManager)
  ON_MESSAGE(WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN, &CMainFrame::OnTivForwardToSystemOrderMan)
  ON_MESSAGE(WM_TIV_ADD_ACCOUNT_LISTENER, &CMainFrame::OnTivAddAccountListener)
  ON_MESSAGE(WM_TIV_REMOVE_ACCOUNT_LISTENER, &CMainFrame::OnTivRemoveAccountListener)
  ON_MESSAGE(WM_TIV_GET_ORDER_LOG, &CMainFrame::OnTivGetOrderLog)
  ON_MESSAGE(WM_TIV_GET_SYSTEM_ACCOUNT_INFO, &CMainFrame::OnTivGetSystemAccountInfo)
  ON_MESSAGE(WM_TIV_GET_TRADE_MANAGER, &CMainFrame::OnTivGetTradeManager)
  ON_MESSAGE(WM_TIV_GET_ORDER_SETTING, &CMainFrame::OnTivGetOrderSetting)
  ON_MESSAGE(WM_TIV_OPEN_ORDER_SETUP, &CMainFrame::OnTivOpenOrderSetup)
  ON_MESSAGE(WM_TIV_RESERVED_3579, &CMainFrame::OnTivAnswerZero)
  ON_MESSAGE(WM_TIV_RESERVED_3580, &CMainFrame::OnTivAnswerZero)
  // Accounts, log-in and server data.
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_TABLE, &CMainFrame::OnTivGetAccountTable)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_TABLE_EX, &CMainFrame::OnTivGetAccountTable)
  ON_MESSAGE(WM_TIV_SET_ACCOUNT_LIST, &CMainFrame::OnTivSetAccountList)
  ON_MESSAGE(WM_TIV_GET_ACCOUNTS_WITH_PASSWORD, &CMainFrame::OnTivGetAccountsWithPassword)
  ON_MESSAGE(WM_TIV_CHECK_ACCOUNT, &CMainFrame::OnTivCheckAccount)
  ON_MESSAGE(WM_TIV_ADD_ACCOUNT_DETAIL, &CMainFrame::OnTivAddAccountDetail)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_PASSWORD, &CMainFrame::OnTivGetAccountPassword)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_NAME, &CMainFrame::OnTivGetAccountName)
  ON_MESSAGE(WM_TIV_IS_ACCOUNT_MARKED, &CMainFrame::OnTivIsAccountMarked)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_STRING, &CMainFrame::OnTivGetAccountString)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_INFO, &CMainFrame::OnTivGetAccountInfo)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_RECORD, &CMainFrame::OnTivGetAccountRecord)
  ON_MESSAGE(WM_TIV_FIND_TABLE_ENTRY_A, &CMainFrame::OnTivFindTableEntryA)
  ON_MESSAGE(WM_TIV_FIND_TABLE_ENTRY_B, &CMainFrame::OnTivFindTableEntryB)
  ON_MESSAGE(WM_TIV_OPEN_ACCOUNT_PASSWORD_DLG, &CMainFrame::OnTivOpenAccountPasswordDlg)
  ON_MESSAGE(WM_TIV_OPEN_ACCOUNT_MANAGER, &CMainFrame::OnTivOpenAccountManager)
  ON_MESSAGE(WM_TIV_GET_LOGIN_INFO, &CMainFrame::OnTivGetLoginInfo)
  ON_MESSAGE(WM_TIV_GET_SESSION_INFO, &CMainFrame::OnTivGetSessionInfo)
  ON_MESSAGE(WM_TIV_GET_SERVER_INFO, &CMainFrame::OnTivGetServerInfo)
  ON_MESSAGE(WM_TIV_GET_SERVER_KIND, &CMainFrame::OnTivGetServerKind)
  ON_MESSAGE(WM_TIV_IS_SIMULATION, &CMainFrame::OnTivIsSimulation)
  ON_MESSAGE(WM_TIV_GET_CONNECT_MODE, &CMainFrame::OnTivGetConnectMode)
  ON_MESSAGE(WM_TIV_GET_SESSION_FLAG_A, &CMainFrame::OnTivGetSessionFlagA)
  ON_MESSAGE(WM_TIV_GET_SESSION_FLAG_B, &CMainFrame::OnTivGetSessionFlagB)
  ON_MESSAGE(WM_TIV_SET_SESSION_FLAG_B, &CMainFrame::OnTivSetSessionFlagB)
  ON_MESSAGE(WM_TIV_GET_SESSION_BLOCK_A, &CMainFrame::OnTivGetSessionBlockA)
  ON_MESSAGE(WM_TIV_GET_SESSION_BLOCK_B, &CMainFrame::OnTivGetSessionBlockB)
  ON_MESSAGE(WM_TIV_GET_SITE_KIND, &CMainFrame::OnTivGetSiteKind)
  ON_MESSAGE(WM_TIV_GET_USER_BLOCK, &CMainFrame::OnTivGetUserBlock)
  ON_MESSAGE(WM_TIV_GET_MODE_CODE, &CMainFrame::OnTivGetModeCode)
  ON_MESSAGE(WM_TIV_RESERVED_10829, &CMainFrame::OnTivAnswerZero)
  ON_MESSAGE(WM_TIV_RESERVED_1556, &CMainFrame::OnTivAnswerZero)
  // Screens and the work space.
  ON_MESSAGE(WM_TIV_GET_SCREEN_CLASS, &CMainFrame::OnTivGetScreenClass)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CMainFrame::OnTivOpenScreen)
  ON_MESSAGE(WM_TIV_CAN_OPEN_SCREEN, &CMainFrame::OnTivCanOpenScreen)
  ON_MESSAGE(WM_TIV_GET_DOCK_STATION, &CMainFrame::OnTivGetDockStation)
  ON_MESSAGE(WM_TIV_FIND_OPEN_SCREENS, &CMainFrame::OnTivFindOpenScreens)
  ON_MESSAGE(WM_TIV_GET_OWNER_SCREEN, &CMainFrame::OnTivGetOwnerScreen)
  ON_MESSAGE(WM_TIV_FORWARD_COMMAND_TO_SCREEN, &CMainFrame::OnTivForwardCommandToScreen)
  ON_MESSAGE(WM_TIV_FORWARD_TO_ACTIVE_VIEW, &CMainFrame::OnTivForwardToActiveView)
  ON_MESSAGE(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, &CMainFrame::OnTivForwardToStrategyCharts)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CMainFrame::OnTivBroadcast2524)
  ON_MESSAGE(WM_TIV_START_SYMBOL_LINK, &CMainFrame::OnTivStartSymbolLink)
  ON_MESSAGE(WM_TIV_UPDATE_SCREEN_BUTTON, &CMainFrame::OnTivUpdateScreenButton)
  ON_MESSAGE(WM_TIV_CLOSE_SCREEN_BY_BUTTON, &CMainFrame::OnTivCloseScreenByButton)
  ON_MESSAGE(WM_TIV_ADD_SCREEN_BUTTON, &CMainFrame::OnTivAddScreenButton)
  ON_MESSAGE(WM_TIV_REMOVE_SCREEN_BUTTON, &CMainFrame::OnTivRemoveScreenButton)
  ON_MESSAGE(WM_TIV_RECALC_SCREEN_BUTTONS, &CMainFrame::OnTivRecalcScreenButtons)
  ON_MESSAGE(WM_TIV_REFRESH_SCREEN_LIST, &CMainFrame::OnTivRefreshScreenList)
  ON_MESSAGE(WM_TIV_GET_SCREEN_PLACEMENT, &CMainFrame::OnTivGetScreenPlacement)
  ON_MESSAGE(WM_TIV_NEW_SCREEN_PLACEMENT, &CMainFrame::OnTivNewScreenPlacement)
  ON_MESSAGE(WM_TIV_GET_FRAME_VALUE_D, &CMainFrame::OnTivGetFrameValueD)
  ON_MESSAGE(WM_TIV_OPEN_WORKGROUP, &CMainFrame::OnTivOpenWorkgroup)
  ON_MESSAGE(WM_TIV_SAVE_WORKGROUP, &CMainFrame::OnTivSaveWorkgroup)
  ON_MESSAGE(WM_TIV_IS_CLOSING, &CMainFrame::OnTivIsClosing)
  ON_REGISTERED_MESSAGE(g_nTivHitCapButtonMsg, &CMainFrame::OnTivHitCapButton)
  ON_REGISTERED_MESSAGE(g_nTivFakeMaximizeMsg, &CMainFrame::OnTivFakeMaximize)
  // Bars, theme, settings and shared lists.
  ON_MESSAGE(WM_TIV_BUILD_MENU_BUTTONS, &CMainFrame::OnTivBuildMenuButtons)
  ON_MESSAGE(WM_TIV_RELOAD_MAIN_MENU, &CMainFrame::OnTivReloadMainMenu)
  ON_MESSAGE(WM_TIV_APPLY_SKIN, &CMainFrame::OnTivApplySkin)
  ON_MESSAGE(WM_TIV_APPLY_SETTINGS, &CMainFrame::OnTivApplySettings)
  ON_MESSAGE(WM_TIV_OPEN_SETTINGS, &CMainFrame::OnTivOpenSettings)
  ON_MESSAGE(WM_TIV_OPEN_SETTINGS_PAGE3, &CMainFrame::OnTivOpenSettingsPage3)
  ON_MESSAGE(WM_TIV_OPEN_SETTINGS_PAGE5, &CMainFrame::OnTivOpenSettingsPage5)
  ON_MESSAGE(WM_TIV_SET_SETUP_VALUE, &CMainFrame::OnTivSetSetupValue)
  ON_MESSAGE(WM_TIV_RELOAD_TOOLBAR, &CMainFrame::OnTivReloadToolbar)
  ON_MESSAGE(WM_TIV_RUN_COMMAND_8128, &CMainFrame::OnTivRunCommand8128)
  ON_MESSAGE(WM_TIV_RUN_COMMAND_33034, &CMainFrame::OnTivRunCommand33034)
  ON_MESSAGE(WM_TIV_FULLSCREEN_OFF, &CMainFrame::OnTivFullScreenOff)
  ON_MESSAGE(WM_TIV_GET_SHARED_CURSOR, &CMainFrame::OnTivGetSharedCursor)
  ON_MESSAGE(WM_TIV_SET_CAPTION_TIME, &CMainFrame::OnTivSetCaptionTime)
  ON_MESSAGE(WM_TIV_GET_FRAME_VALUE_E, &CMainFrame::OnTivGetFrameValueE)
  ON_MESSAGE(WM_TIV_GET_FRAME_VALUE_F, &CMainFrame::OnTivGetFrameValueF)
  ON_MESSAGE(WM_TIV_GET_FRAME_VALUE_A, &CMainFrame::OnTivGetFrameValueA)
  ON_MESSAGE(WM_TIV_GET_FRAME_VALUE_B, &CMainFrame::OnTivGetFrameValueB)
  ON_MESSAGE(WM_TIV_GET_FRAME_VALUE_C, &CMainFrame::OnTivGetFrameValueC)
  ON_MESSAGE(WM_TIV_GET_FRAME_BLOCK_A, &CMainFrame::OnTivGetFrameBlockA)
  ON_MESSAGE(WM_TIV_GET_FRAME_BLOCK_B, &CMainFrame::OnTivGetFrameBlockB)
  ON_MESSAGE(WM_TIV_GET_NEAREST_FUTURE, &CMainFrame::OnTivGetNearestFuture)
  ON_MESSAGE(WM_TIV_GET_CODE_LIST_BY_KIND, &CMainFrame::OnTivGetCodeListByKind)
  ON_MESSAGE(WM_TIV_GET_OPTION_SISE_WND, &CMainFrame::OnTivGetOptionSiseWnd)
  ON_MESSAGE(WM_TIV_DESTROY_OPTION_SISE_WND, &CMainFrame::OnTivDestroyOptionSiseWnd)
  // Messages, logs and notices.
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &CMainFrame::OnTivShowMessage)
  ON_MESSAGE(WM_TIV_SHOW_NOTICE_62606, &CMainFrame::OnTivShowNotice62606)
  ON_MESSAGE(WM_TIV_SHOW_TRADE_NOTIFY_VIEW, &CMainFrame::OnTivShowTradeNotifyView)
  ON_MESSAGE(WM_TIV_POPUP_NOTIFY, &CMainFrame::OnTivPopupNotify)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CMainFrame::OnTivMainframeRequest)
  ON_MESSAGE(WM_TIV_RESERVED_4191, &CMainFrame::OnTivAnswerZero)
  // Standard messages.
  ON_WM_ACTIVATEAPP()
  ON_WM_GETMINMAXINFO()
  ON_WM_WINDOWPOSCHANGING()
  ON_MESSAGE(WM_QUERYOPEN, &CMainFrame::OnProtoQueryOpen)
  ON_WM_ERASEBKGND()
  ON_WM_COPYDATA()
  // Menu commands.
  ON_COMMAND_EX(8193, &CMainFrame::OnCmdWorkGroup)
  ON_COMMAND_EX(8197, &CMainFrame::OnCmdWorkGroup)
  ON_COMMAND_EX(8198, &CMainFrame::OnCmdWorkGroup)
  ON_COMMAND_EX(8199, &CMainFrame::OnCmdWorkGroup)
  ON_COMMAND_EX(33030, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(8202, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(8203, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(8204, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(8207, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(33039, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(8208, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(8212, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND_EX(33031, &CMainFrame::OnCmdSettingsPage)
  ON_COMMAND(33033, &CMainFrame::OnCmdOrderSetup)
  ON_COMMAND(33122, &CMainFrame::OnCmdPasswordChange)
  ON_COMMAND(33035, &CMainFrame::OnCmdAccountRegistration)
  ON_COMMAND(33034, &CMainFrame::OnCmdAccountPasswordSetup)
  ON_COMMAND(8146, &CMainFrame::OnCmdAccountManager)
  ON_COMMAND_EX(33109, &CMainFrame::OnCmdToggleBar)
  ON_COMMAND_EX(33036, &CMainFrame::OnCmdToggleBar)
  ON_COMMAND_EX(33037, &CMainFrame::OnCmdToggleBar)
  ON_COMMAND_EX(8128, &CMainFrame::OnCmdToggleBar)
  ON_COMMAND(8194, &CMainFrame::OnCmdFullScreen)
  ON_COMMAND(8195, &CMainFrame::OnCmdEscape)
  ON_COMMAND(8196, &CMainFrame::OnCmdToggleTitlePanes)
  ON_COMMAND_EX(34008, &CMainFrame::OnCmdToggleMonitor)
  ON_COMMAND_EX(33121, &CMainFrame::OnCmdToggleMonitor)
  ON_COMMAND(33123, &CMainFrame::OnCmdExpiryNotify)
  ON_COMMAND(8134, &CMainFrame::OnCmdLockScreen)
  ON_COMMAND(8135, &CMainFrame::OnCmdExit)
  ON_COMMAND_EX(8133, &CMainFrame::OnCmdFrameTool)
  ON_COMMAND_EX(33044, &CMainFrame::OnCmdFrameTool)
  ON_COMMAND_EX(33120, &CMainFrame::OnCmdFrameTool)
  ON_COMMAND_EX(33098, &CMainFrame::OnCmdFrameTool)
  ON_COMMAND_EX(33105, &CMainFrame::OnCmdFrameTool)
  ON_COMMAND_EX(2002, &CMainFrame::OnCmdFrameTool)
  ON_COMMAND_EX(8143, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64001, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64000, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64032, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64033, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64034, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64013, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64041, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND(64012, &CMainFrame::OnCmdTransfer)
  ON_COMMAND_EX(64002, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64003, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64005, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64006, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64007, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64009, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64014, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64036, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64037, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64038, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND(64042, &CMainFrame::OnCmdPing10843)
  ON_COMMAND_EX(64043, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(64010, &CMainFrame::OnCmdOutsideProgram)
  ON_COMMAND_EX(34009, &CMainFrame::OnCmdPrint)
  ON_COMMAND_EX(57607, &CMainFrame::OnCmdPrint)
  ON_COMMAND(35328, &CMainFrame::OnCmdNothing)
  ON_COMMAND(33110, &CMainFrame::OnCmdNothing)
  ON_COMMAND(64031, &CMainFrame::OnCmdNothing)
  // Command-state updates.
  ON_UPDATE_COMMAND_UI(8128, &CMainFrame::OnUpdateBarCheck)
  ON_UPDATE_COMMAND_UI(33037, &CMainFrame::OnUpdateBarCheck)
  ON_UPDATE_COMMAND_UI(33036, &CMainFrame::OnUpdateBarCheck)
  ON_UPDATE_COMMAND_UI(33109, &CMainFrame::OnUpdateBarCheck)
  ON_UPDATE_COMMAND_UI(8196, &CMainFrame::OnUpdateTitlePanes)
  ON_UPDATE_COMMAND_UI(34008, &CMainFrame::OnUpdateMonitorCheck)
  ON_UPDATE_COMMAND_UI(33121, &CMainFrame::OnUpdateMonitorCheck)
  // Program log, registered windows and the close-all of screens.
  ON_MESSAGE(WM_TIV_WRITE_LOG, &CMainFrame::OnWriteLog)
  ON_MESSAGE(WM_TIV_LOG_STRING_ID, &CMainFrame::OnLogStringId)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMainFrame::OnIdleUpdateCmdUIEx)
  ON_MESSAGE(WM_TIV_CLOSE_ALL_SCREENS, &CMainFrame::OnCloseAllScreens)
  // Connection set-up.
  ON_REGISTERED_MESSAGE(g_nTivConnectSetupEndMsg, &CMainFrame::OnConnectSetupEnd)
  ON_REGISTERED_MESSAGE(g_nTivDataLinkRestoredMsg, &CMainFrame::OnDataLinkRefresh)
  // Commands and bar windows.
  ON_WM_SIZE()
  // Screen lock.
  ON_WM_SYSCOMMAND()
  ON_REGISTERED_MESSAGE(g_nTivLockEnforceMsg, &CMainFrame::OnLockEnforce)
  // Server time has no entries (timer 206 runs with its own callback, message 2267 needs no
  // handler), nor have the notices (message 10061 is mapped by the protocol and reaches
  // CTivPopupControl through PopupNotify).
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() { StopGreeksThread(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CXTPMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  RegisterTerminalWindowClass();
  cs.lpszClass = kTerminalWndClass;
  return TRUE;
}

void CMainFrame::LogLine(LPCSTR lpszText) {
  if (GetSafeHwnd()) SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM)lpszText);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTPMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);

  OpenProgramLog();
  LoadSetupFiles(&m_SetupInfo);
  m_ServerTime.nStrikePriceSort = m_SetupInfo.StrikePriceSort;
  if (CMDIClient* pClient = GetMDIClient()) pClient->SetMDIMode(m_SetupInfo.SelectScreenMode == 1);
  m_ShortNames.InitData();
  OpenRecentScreenFile();
  CreateScreenLists();
  RegisterUserFunctionFolder();
  InstallHooks();
  // Trade pop-ups wait for the unlock as the terminal's own notices do.
  tradenotices::SetPopupDeferral([this](std::function<void()> fn) { return DeferWhileLocked(std::move(fn)) != FALSE; });
  // The user-data server program, when both of its switches are on and it is installed.
  if (m_SetupInfo.AlwaysScreen && m_SetupInfo.UseSeriesfeed) {
    char szLine[] = ".\\seriesfeed.exe";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (::CreateProcess(nullptr, szLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      ::CloseHandle(pi.hThread);
      ::CloseHandle(pi.hProcess);
    }
  }

  // A start of its own (not made by automatic reconnection) forgets the reconnection files.
  if (TerminalCommandLine().nReconnect <= 0) {
    ::DeleteFile(".\\SysFiles\\User\\ReconnUserInfo.tmp");
    ::DeleteFile(".\\SysFiles\\User\\AutoReconnect.log");
  }

  CreateSharedFonts();
  ApplySkinColor(m_SetupInfo.ScreenColorSel);
  m_caption.Install(this, CAPTION_TYPE_MAIN);

  if (!InitCommandBars()) return -1;
  CCodeTableMan::SetMainFrameWnd(this);
  if (!GetCommandBars()) return -1;
  if (!CreateFrameBars()) return -1;
  CreateTradeManager();  // it loads the order settings itself

  // The launcher answers 2115 with the hand-over (2114); a terminal that is never handed
  // over ends after the bound instead of staying hidden.
  if (HWND hLauncher = ::FindWindow(kLauncherWndClass, nullptr))
    ::SendMessage(hLauncher, WM_TIV_TERMINAL_READY, 0, 0);
  m_bWaitingForLauncher = TRUE;
  SetTimer(kLauncherReplyTimer, kLauncherReplyBoundMs, nullptr);

  // The greeks service: a failure is logged and the start-up goes on.
  m_pGreeksThread = StartGreeksThread();
  if (!m_pGreeksThread) LogLine("Greeks service thread could not be created; option greeks are unavailable");

  if (m_wndToolTip.Create(this)) {
    m_wndToolTip.Activate(TRUE);
    m_wndToolTip.AddTool(this, "Help");
  }
  PostMessage(WM_TIV_CREATE_BAR_WINDOWS, 0, 0);
  SelectScreenGroup(0);
  m_bStartStepsDone = TRUE;
  return 0;
}

void CMainFrame::CreateSharedFonts() {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CString face = basekit::ResourceString(60229);
  CString faceAlt = basekit::ResourceString(60230);
  if (face.IsEmpty()) face = "宋体";
  if (faceAlt.IsEmpty()) faceAlt = face;
  auto make = [](CFont& font, int nHeight, int nWeight, LPCSTR lpszFace, BYTE outPrecision, BYTE clipPrecision) {
    font.DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
  };
  make(data.fontNormal, -15, FW_NORMAL, face, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS);
  make(data.fontBold, -15, FW_BOLD, face, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS);
  make(data.fontSmallBoldAlt, -12, FW_BOLD, faceAlt, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS);
  make(data.fontSmall, -12, FW_NORMAL, face, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS);
  make(data.fontSmallBold, -12, FW_BOLD, face, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS);
}

BOOL CMainFrame::CreateFrameBars() {
  CXTPCommandBars* pBars = GetCommandBars();
  CString titles = basekit::ResourceString(kBarTitlesString);
  auto title = [&](int n) { return ConvertStringTable(titles, n); };

  CXTPMenuBar* pMenuBar = pBars->SetMenu(title(0), IDR_TERMINAL_MAINFRAME);
  if (!pMenuBar) return FALSE;
  pMenuBar->SetFlags(xtpFlagAlignTop | xtpFlagStretched, xtpFlagAlignAny & ~xtpFlagAlignTop);
  pMenuBar->EnableCustomization(FALSE);

  struct BarSpec {
    int nTitle;
    XTPBarPosition position;
    CRuntimeClass* pClass;
    UINT nID;
  } const specs[] = {
      {1, xtpBarTop, CMainToolbar::GetThisClass(), kMainToolbarID},
      {3, xtpBarBottom, CSCreenListToolBar::GetThisClass(), kScreenListBarID},
      {4, xtpBarBottom, CTickerToolbar::GetThisClass(), kTickerBarID},
  };
  for (const BarSpec& spec : specs) {
    CXTPToolBar* pBar = pBars->Add(title(spec.nTitle), spec.position, spec.pClass);
    if (!pBar) continue;
    pBar->SetBarID(spec.nID);
    pBar->ShowGripper(TRUE);
    pBar->EnableDocking(xtpFlagAlignAny);
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainToolbar, pBar)) {
      pMain->SetLayoutInfo(&m_SetupInfo.MainTB_Version);
      CLeadingTheme::SetTwoRowToolbar(m_SetupInfo.MainTB_DoubleLine ? 1 : 0);
    }
  }
  if (CXTPToolTipContext* pTips = pBars->GetToolTipContext()) pTips->SetMargin(CRect(10, 5, 10, 5));
  LoadCommandBars(kBarStateProfile);
  pBars->RedrawCommandBars();
  return TRUE;
}

CWinThread* CMainFrame::StartGreeksThread() {
  auto* pThread = new COptGreeksThread;
  pThread->SetDataInfo(this, this);
  pThread->m_bAutoDelete = FALSE;  // the frame waits for its end
  if (!pThread->CreateThread(CREATE_SUSPENDED)) {
    delete pThread;
    return nullptr;
  }
  pThread->ResumeThread();
  return pThread;
}

void CMainFrame::StopGreeksThread() {
  if (!m_pGreeksThread) return;
  auto* pThread = static_cast<COptGreeksThread*>(m_pGreeksThread);
  m_pGreeksThread = nullptr;
  pThread->WaitReady(2000);
  // The service window ends its own thread's loop; a quit posted from here would end the
  // frame's loop instead, before the log-out and the frame's destruction.
  pThread->SetStopThread();
  if (pThread->m_hThread) ::WaitForSingleObject(pThread->m_hThread, 5000);
  delete pThread;
}

CMainToolbar* CMainFrame::GetMainToolbar() const {
  CXTPCommandBars* pBars = GetCommandBars();
  return pBars ? dynamic_cast<CMainToolbar*>(pBars->GetToolBar(kMainToolbarID)) : nullptr;
}

CSCreenListToolBar* CMainFrame::GetScreenListBar() const {
  CXTPCommandBars* pBars = GetCommandBars();
  return pBars ? dynamic_cast<CSCreenListToolBar*>(pBars->GetToolBar(kScreenListBarID)) : nullptr;
}

CTickerToolbar* CMainFrame::GetTickerBar() const {
  CXTPCommandBars* pBars = GetCommandBars();
  return pBars ? dynamic_cast<CTickerToolbar*>(pBars->GetToolBar(kTickerBarID)) : nullptr;
}

// ---------------------------------------------------------------------------------------
// The hand-over from the launcher

BOOL CMainFrame::AcceptStartSession() {
  if (!m_bWaitingForLauncher) return FALSE;
  KillTimer(kLauncherReplyTimer);
  m_bWaitingForLauncher = FALSE;
  m_bStartSessionTaken = TRUE;
  return TRUE;
}

void CMainFrame::OnLauncherReplyTimeout() {
  KillTimer(kLauncherReplyTimer);
  if (!m_bWaitingForLauncher) return;
  m_bWaitingForLauncher = FALSE;
  LogLine("No hand-over from the launcher within 60 seconds; the terminal ends");
  DestroyWindow();
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == lockkeys::kIdleLockTimer) {
    OnIdleLockTimer();
    return;
  }
  if (nIDEvent == kLauncherReplyTimer) {
    OnLauncherReplyTimeout();
    return;
  }
  CXTPMDIFrameWnd::OnTimer(nIDEvent);
}

LRESULT CMainFrame::OnStartSession(WPARAM wParam, LPARAM lParam) {
  // Only the launcher that started this terminal hands over, and only inside the wait
  // (a second hand-over, or one after the bound, does nothing).
  if (!IsHandoverSenderAllowed()) {
    LogLine("Hand-over refused: not sent by the launcher that started the terminal");
    return 0;
  }
  if (!m_bStartStepsDone && !m_bWaitingForLauncher && !m_bStartSessionTaken && GetSafeHwnd() &&
      m_dwLauncherPid != 0 && ::GetMessageSenderProcessId() == m_dwLauncherPid) {
    // The launcher hands over from inside its answer to our 2115, which the frame sends
    // before its wait is open: the wait opens here, and closes once the frame stands.
    m_bWaitingForLauncher = TRUE;
    PostMessage(g_nTivConnectSetupEndMsg, kSetupEndCloseWait, 0);
  }
  if (!AcceptStartSession()) return 0;
  // The set-up answers the launcher (ReplyMessage) once the hand-over file is read.
  SetupConnections(static_cast<LONG>(lParam));
  return 1;
}

LRESULT CMainFrame::OnLoginComplete(WPARAM, LPARAM) {
  auto anyConnected = [this] {
    for (int i = 0; i < m_ConnList.GetCount(); ++i) {
      const CONNECTION_ENTRY* p = m_ConnList.GetAt(i);
      if (p->bEnabled && p->nState == CONN_CONNECTED) return true;
    }
    return false;
  };
  CloseCertWaitDlg();
  ShowWindow(SW_SHOW);
  UpdateWindow();
  SendProgramLog();
  SetActiveWindow();
  if (!ShowInitProgress() || !anyConnected()) return 0;
  OpenRecentSymbolFiles();
  CreateSymbolLists();
  LoadFormulaListFile();
  COptionSiseWnd::CreateOptGoodsTbl();
  if (!anyConnected()) return 0;
  ReloginFurtherAccounts();
  BeginWaitCursor();
  if (CTickerToolbar* pTicker = GetTickerBar()) pTicker->RestartTicker();
  if (m_SetupInfo.ShowLastScreen) OpenFinishWorkspace();
  if (m_SetupInfo.AlwaysScreen && m_SetupInfo.ShowUserScreen) OpenStartupScreen();
  ShowAllServerPopups();
  ShowExpNotifyAtLogin();
  if (CMainToolbar* pMain = GetMainToolbar()) {
    pMain->SetReady(TRUE);
    pMain->EnableWindow(TRUE);
  }
  EndWaitCursor();
  RoadLoginComplete(this);
  return 1;
}

LRESULT CMainFrame::OnIsReconnectStart(WPARAM, LPARAM) { return TerminalCommandLine().nReconnect > 0 ? 1 : 0; }

LRESULT CMainFrame::OnCreateBarWindows(WPARAM, LPARAM) {
  CRect rc;
  GetClientRect(rc);
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->CreateToolbarWnd(this, rc.left, rc.top, rc.right, rc.bottom);
  if (CTickerToolbar* pTicker = GetTickerBar()) {
    pTicker->CreateDockTicker(this, rc.left, rc.top, rc.right, rc.bottom);
    if (CDockTicker* pControl = pTicker->GetDockTicker()) pControl->SetInToolbar(1);
  }
  if (CSCreenListToolBar* pList = GetScreenListBar()) {
    pList->CreateScreenListWnd(this, rc.left, rc.top, rc.right, rc.bottom);
    pList->SetDisplayValue(m_SetupInfo.SelectScreenMode);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// Work-space groups

int CMainFrame::GetGroupScreens(int nGroup, CPtrArray& screens) {
  return CollectButtonScreens(FindGroupStation(m_hWndMDIClient, nGroup), screens);
}

void CMainFrame::SelectScreenGroup(int nGroup) {
  if (nGroup < 0 || nGroup >= kScreenGroupCount) return;
  m_nScreenGroup = nGroup;
  ShowGroupStation(m_hWndMDIClient, nGroup);
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->SelectGroupTab(nGroup);
  if (CSCreenListToolBar* pList = GetScreenListBar()) {
    pList->SetShowButtons(0);
    pList->RemoveAllButtons();
    CPtrArray screens;
    GetGroupScreens(nGroup, screens);
    for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
      auto* pScreen = static_cast<CScreenBase*>(screens[i]);
      if (pScreen != nullptr) pList->AddScreenButton(pScreen, (int)pScreen->GetScreenTR(), m_SetupInfo.SelectScreenMode);
    }
    pList->SetShowButtons(1);
  }
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CMainFrame::OnSelectScreenGroup(UINT nID) { SelectScreenGroup((int)((nID - kFirstGroupCommand) % 8)); }

void CMainFrame::OnUpdateSelectScreenGroup(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck((int)(pCmdUI->m_nID - kFirstGroupCommand) == m_nScreenGroup);
}

// ---------------------------------------------------------------------------------------
// Closing

int CMainFrame::QueryCloseProgram(int bWmClose) {
  CTivMain_ChinaApp* pApp = TerminalApp();
  if (!pApp || !pApp->IsRestartRequested()) {
    if (!CheckCloseAllStations(m_hWndMDIClient)) {
      if (AfxMessageBox(basekit::ResourceString(kCloseQuestionString), MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
    // The user's own close of a logged-in session asks through the log-out dialog.
    if (bWmClose && !ConfirmLogOutOnClose(this)) return 0;
  }
  NotifyScreensClosing();
  if (m_bFinishWorkspace) SaveFinishWorkspace();
  m_bClosingProgram = TRUE;
  return 1;
}

void CMainFrame::OnClose() {
  if (!QueryCloseProgram(1)) return;
  // Logs out first; the exit message then ends the frame.
  BeginProgramClose();
}

BOOL CMainFrame::OnQueryEndSession() { return QueryCloseProgram(0) ? TRUE : FALSE; }

void CMainFrame::OnDestroy() {
  m_caption.UnInstall();
  KillTimer(kLauncherReplyTimer);
  m_bWaitingForLauncher = FALSE;
  StopGreeksThread();
  StopServerTimeThread();
  CloseConnectionsBounded(kCloseWaitBoundMs, FALSE);
  CloseAllConnections();
  DestroyTradeManager();
  tradenotices::SetPopupDeferral({});
  CTivPopupControl::DelAllPopupControl();
  FreeTerminalBrokerList();
  DestroyScreenLists();  // the recent list holds the mapped file
  CloseRecentFiles();
  if (CExpNotifyWnd::s_pWnd != nullptr && CExpNotifyWnd::s_pWnd->GetSafeHwnd() != nullptr)
    CExpNotifyWnd::s_pWnd->DestroyWindow();
  DeleteProgramLog();
  // The strategies' script engine ends with the screens (it waits for an engine still alive).
  CWrapSpotCore::LeaveScript();
  CXTPMDIFrameWnd::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Finish work space and program log upload

void CMainFrame::OpenFinishWorkspace() { LoadFinishWorkGroup(); }

void CMainFrame::SaveFinishWorkspace() { SaveFinishWorkGroup(); }

void CMainFrame::SendProgramLog() {
  const char* kLog = ".\\terminal.LOG";
  DWORD attr = ::GetFileAttributes(kLog);
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return;
  ::SetFileAttributes(kLog, attr & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

  CString text;
  try {
    CFile file(kLog, CFile::modeRead | CFile::shareDenyNone);
    ULONGLONG nSize = file.GetLength();
    UINT nRead = (UINT)(nSize > (ULONGLONG)kProgramLogTail ? kProgramLogTail : nSize);
    file.Seek(-(LONGLONG)nRead, CFile::end);
    std::vector<char> bytes(nRead);
    nRead = file.Read(bytes.data(), nRead);
    text = CString(bytes.data(), (int)nRead);
  } catch (CException* e) {
    e->Delete();
    return;
  }

  // Body: the user id in a 32-byte field, the length as 8 characters, then the text.
  char szUser[32];
  memset(szUser, ' ', sizeof(szUser));
  auto* pLogin = reinterpret_cast<const char*>(SendMessage(WM_TIV_GET_SESSION_INFO, 0, 0));
  if (pLogin) memcpy(szUser, pLogin, strnlen(pLogin, 15));
  std::vector<BYTE> body(sizeof(szUser));
  memcpy(body.data(), szUser, sizeof(szUser));
  CString length = GetLongSignString(text.GetLength(), 8, 0);
  body.insert(body.end(), (LPCSTR)length, (LPCSTR)length + length.GetLength());
  body.insert(body.end(), (LPCSTR)text, (LPCSTR)text + text.GetLength());

  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nTrCode = kProgramLogTR;
  request.pInData = body.data();
  SendMessage(WM_TIV_REQUEST_DATA, (WPARAM)GetSafeHwnd(), (LPARAM)&request);
}

void CMainFrame::DeleteProgramLog() {
  const char* kLog = ".\\terminal.LOG";
  DWORD attr = ::GetFileAttributes(kLog);
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return;
  ::SetFileAttributes(kLog, attr & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ::DeleteFile(kLog);
}
