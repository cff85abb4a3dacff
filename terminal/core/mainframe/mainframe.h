#pragma once
// The main frame: the hidden top-level window created at start-up, the host of the command
// bars, the MDI client with its dock stations and the main-window message protocol.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "terminal.h"
#include "toolkitpro_frame.h"
#include "basekit/rtreceiver.h"
#include "navigator/shortnames.h"
#include "platform/afxbars.h"
#include "platform/afxcmn.h"
#include "widgetbase/tivcaption.h"
#include "core/mainframe/frame_data.h"
#include "core/protocol/window_messages.h"
#include "core/protocol/protocol_types.h"
#include "core/connection/relogin.h"
#include "core/connection/poll_routing.h"
#include "core/connection/connection_list.h"
#include "core/realtime/formula_list.h"
#include "core/realtime/realtime_records.h"
#include "core/realtime/recent_lists.h"
#include "core/screens/screens.h"
#include "core/mdi/mdi_client.h"
#include "core/commands/commands.h"
#include "core/notices/notices.h"
#include "core/accounts/account_data.h"
#include "core/lock/screen_lock.h"
#include "core/shutdown/shutdown.h"
#include "core/outside/outside_requests.h"

class CProgramLog;
class CMainToolbar;
class CSCreenListToolBar;
class CTickerToolbar;

// Timers of the start-up.
inline constexpr UINT_PTR kLauncherReplyTimer = 2115;   // the wait for 2114
inline constexpr UINT kLauncherReplyBoundMs = 60000;    // a terminal never handed over ends
inline constexpr UINT kCaptionButtonHelp = 1105;

class TERMINAL_API CMainFrame : public CXTPMDIFrameWnd, public CIFAutoCommRcv {
  DECLARE_DYNCREATE(CMainFrame)

  // Families in the order of their sources: the frame's own file first, then by path under
  // core/. Every data member is in the State section at the end, in the order of the object.

  // ---- Creation, the start-up steps, the close and the bars (core/mainframe/mainframe.cpp) ----
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Real-time receiver: the frame itself takes no pushed records.
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override { return 0; }
  unsigned int GetScreenID() override { return 0; }

  // 0 refuses the close; bWmClose 1 for WM_CLOSE, 0 for the end of the log-on session.
  int QueryCloseProgram(int bWmClose);
  void OpenFinishWorkspace();
  void SaveFinishWorkspace();
  void SendProgramLog();
  void DeleteProgramLog();
  // Work-space group 0 to 5.
  void SelectScreenGroup(int nGroup);
  int GetScreenGroup() const { return m_nScreenGroup; }
  // The screens with buttons of a group's station; the count.
  int GetGroupScreens(int nGroup, CPtrArray& screens);

  // The bars made by OnCreate (null when missing).
  CMainToolbar* GetMainToolbar() const;
  CSCreenListToolBar* GetScreenListBar() const;
  CTickerToolbar* GetTickerBar() const;

  // Start-up state the tests and the log-in completion read.
  BOOL IsGreeksThreadRunning() const { return m_pGreeksThread != nullptr; }
  CWinThread* GetGreeksThread() const { return m_pGreeksThread; }
  BOOL IsInitQueryDone() const { return m_bInitQueryDone; }
  void SetInitQueryDone(BOOL bDone) { m_bInitQueryDone = bDone; }
  BOOL IsFinishWorkspaceUsed() const { return m_bFinishWorkspace; }
  BOOL IsClosingProgram() const { return m_bClosingProgram; }
  BOOL IsStartStepsDone() const { return m_bStartStepsDone; }
  // The hand-over from the launcher (2114) is taken only while the frame waits for it;
  // TRUE (once) inside that window.
  BOOL AcceptStartSession();
  BOOL IsWaitingForLauncher() const { return m_bWaitingForLauncher; }
  BOOL IsStartSessionTaken() const { return m_bStartSessionTaken; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The greeks service thread, created suspended and resumed; null when it cannot be made.
  virtual CWinThread* StartGreeksThread();
  void StopGreeksThread();
  BOOL CreateFrameBars();
  void CreateSharedFonts();
  // A line of the program log (when the log is open).
  void LogLine(LPCSTR lpszText);
  void OnLauncherReplyTimeout();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnStartSession(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoginComplete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsReconnectStart(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCreateBarWindows(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSelectScreenGroup(UINT nID);
  afx_msg void OnUpdateSelectScreenGroup(CCmdUI* pCmdUI);

  // ---- The account password dialog (core/accounts/account_password_dialog.cpp) ----
 protected:
  int RunAccountPasswordDlg(CWnd* pOwner, int nLedgerMode, int nBanner);

  // ---- The account registration dialog (core/accounts/account_registration_dialog.cpp) ----
 public:
  // The log-in values that key the registration file.
  ACCT_OWNER GetAccountOwner() const;

 protected:
  void OpenAccountRegistration();

  // ---- The log-in password change (core/accounts/login_password_change.cpp) ----
 protected:
  void OpenPasswordChangeDlg();
  virtual int RunPasswordChange(CString& strNewPassword);

  // ---- The settlement statement and its confirmation (core/accounts/settlement_statement.cpp) ----
 public:
  // Command 64043: opens the statement window, or brings the open one to the front.
  void OpenSettlementWindow();
  CBalanceSheetWnd* GetSettlementWindow() const { return m_pBalanceSheetWnd; }
  // The statement window's handle; NULL while none is open.
  HWND GetSettlementWindowHandle() const;

 protected:
  void AccountQueryDone(WPARAM wNotice, LPARAM lData);

  // Runs the settlement confirmation dialog (overridden by tests).
  virtual INT_PTR RunSettlementConfirm(const BYTE* pAnswer, const CString& userKey);

  // ---- Trade requests and their local refusals (core/accounts/trade_requests.cpp) ----
 protected:
  int FindTradeConnection(int nKind, CString& strServerName);
  int PassTradePacket(int nKind, void* pHead);
  void AnswerTradeLocally(int nKind, void* pHead, int nCode, LPCSTR lpszText);

  // ---- The document manager's close of the work space's screens (core/app/document_manager.cpp) ----
 public:
  // Number of screens open in the work space's stations, and the close of the screens of
  // the current group (bCurrentGroupOnly 1) or of every group (0).
  int CountWorkspaceScreens();
  void CloseWorkspaceScreens(int bCurrentGroupOnly);
  // The visible report windows and settlement statement the frame owns (closed with the screens).
  std::vector<HWND> OwnedScreenWindows();

 protected:
  afx_msg LRESULT OnCloseAllScreens(WPARAM wParam, LPARAM lParam);    // 9990

  // ---- Start-up progress after the log-in (core/app/startup_progress.cpp) ----
 public:
  // 1 when the start-up queries succeeded.
  int ShowInitProgress();

  // ---- The frame's own commands: bars, full screen, skin and settings (core/commands/frame_commands.cpp) ----
 public:
  // The frame's short screen names: loaded in OnCreate, reloaded when settings apply.
  CShortScreenName& GetShortNames() { return m_ShortNames; }
  void LayoutBarWindows(int cx, int cy);
  void SetFullScreen(int bOn);
  int IsFullScreen() const { return m_bFullScreen; }
  CWnd* GetFullScreenOffDlg() const { return m_pFullScreenOff; }
  void ApplySkinColor(int nIndex);
  // Applies a changed settings record, old against new, in the documented order.
  void ApplySettingsChange(const SETUP_INFO& oldInfo, const SETUP_INFO& newInfo);
  // 1 for OK, 0 otherwise.
  int OpenSettingsDialog(int nPage);
  // Command 11292: to the front, restored or shown; nothing while the screen lock holds it.
  void BringMainWindowToFront();
  // Sends request 9000 to every open screen of all groups.
  void NotifyScreensClosing();
  CScreenBase* FindScreenByIdName(LPCSTR lpszIdName);
  CWnd* OpenScreenFrame(CWnd* pRefWnd, CScreenBase* pScreen);
  CWnd* OpenPopupFrame(CWnd* pRefWnd);
  void AskLockScreen();
  // Command 8196 state: disabled in MDI mode, else the text of the title-pane flag.
  void UpdateTitlePaneCommand(CCmdUI* pCmdUI);

  // The screen lock's say on windows being restored or brought forward (1 = allowed).
  BOOL IsRestoreAllowed();

  // Frame values of this part, read by tests and the other parts.
  HBRUSH GetSkinBrush() const { return m_hSkinBrush; }
  int GetSavedBarVisibility(int nIndex) const { return m_nSavedBarVisible[nIndex]; }

 protected:
  int ForwardToStrategyCharts(WPARAM wParam, LPARAM lParam);
  void SendToTicker(UINT nMsg, WPARAM wParam, LPARAM lParam);
  // The ticker bar's window and every window inside it (its lines and cells).
  void SendToTickerWindows(UINT nMsg, WPARAM wParam, LPARAM lParam);
  void UpdateScreenButton(CWnd* pScreen);
  void CloseScreenByButton(CScreenBase* pScreen);
  BOOL AddScreenButton(CWnd* pScreen, int nGroup);
  void RemoveScreenButton(CWnd* pScreen);
  void RecalcScreenButtons();
  void RefreshScreenList();
  void* GetScreenPlacement(CWnd* pWnd, int nFlag);
  CWnd* NewScreenPlacement(CWnd* pWnd, void* pMenu);
  void ReloadSkinResources();
  void ApplySettings(const SETUP_INFO* pInfo);
  int OpenSettingsDlg(int nPage);
  void ApplyColorScheme(int nScheme);
  int ReloadToolbar(LPCSTR lpszList);
  void ToggleBar(UINT nID);
  BOOL IsBarVisible(UINT nID);
  void LeaveFullScreen();
  void ToggleFullScreen();
  HCURSOR GetSharedCursor(UINT nResID);
  COptionSiseWnd* GetOptionSiseWnd();
  void DestroyOptionSiseWnd();
  int ShowMessageRecord(void* pRecord);
  void RunFrameTool(UINT nID);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // Runs the settings dialog on a page with result as its working record; IDOK or not.
  virtual int RunSettingsDialog(int nPage, SETUP_INFO& result);
  // Copy-data 1100: a window by class and name; 0 when the record does not name one.
  HWND FindWindowForCopyData(HWND hSender, const COPYDATASTRUCT* pData);

  // ---- The menu bar, the start-up screen and the server pop-ups (core/commands/menu_bar.cpp) ----
 public:
  // 1 when the menu bar exists and was rebuilt, else 0.
  int RebuildMenuBar();
  void SetManagementMenuIcons();
  // The made-user-screen pop-up of the first menu (message 1224); 1 when built.
  int RebuildUserScreenMenu();
  // 0 when an open screen was used for the record (or an argument is null), 1 when a new
  // screen is to be opened.
  int ActivateOpenScreen(CDockStation* pStation, MAINMENU* pRecord);
  // Opens what field 1 of a '|'-separated text names.
  void OpenScreenFromEntry(LPCSTR lpszText);
  void OpenStartupScreen();
  void OpenPathglowMenuMaker();
  void ShowServerPopup(LPCSTR lpszId, BOOL bForced);
  void ShowAllServerPopups();

 protected:
  BOOL CanOpenScreen(CDockStation* pStation, void* pMenu);
  void BuildMenuButtons();
  void ReloadMainMenu();
  // Loads the main menu table; a table that cannot be read is named in the program log.
  BOOL LoadMainMenuReported();
  // The open screens (all groups) whose screen id is the number.
  void CollectScreensById(int nScreenID, CPtrArray& screens);
  CXTPCommandBar* GetFrameMenuBar() const;
  CXTPControls* GetManagementMenuControls() const;

  // ---- The request message 1614 (core/commands/request_message.cpp) ----
 protected:
  LRESULT HandleMainframeRequest(MAINFRAME_REQUEST* pRequest);
  // Request codes that answer from the bars, screens and dialogs (some with addresses).
  LRESULT AnswerFrameRequest(MAINFRAME_REQUEST* pRequest);
  // Request 1033: the screen registered with the auto-trade monitor.
  int RegisterAutoTradeScreen(BYTE* pData);

  // ---- The log-in hand-over and the connection set-up (core/connection/connection_setup.cpp) ----
 public:
  CONNECTION_ENTRY* GetConnection(int nKind) const { return m_ConnList.FindKind(nKind); }

  // The set-up of 2114 after the reply: reads the hand-over file with the key, builds both
  // entries, starts the poll and the first connection. FALSE when none could be started
  // (the program then logs out and closes).
  BOOL SetupConnections(LONG nKey);
  // From the entry after pAfter (null: the first), start the first idle, enabled entry
  // with a 60 s time-out. 1 when one was started.
  int StartNextConnection(CONNECTION_ENTRY* pAfter);
  // From the last entry to the first: close each thread and wait (bounded) until the
  // gateway has cleared the entry's thread field.
  void CloseAllConnections();

  // Reads and deletes ".\formula.org" (the hand-over file) under the key and fills the
  // log-in block, the server block, the product table and the account table. FALSE when
  // there was no readable file. A user level 'N' ends the program (m_bHandoverRefused).
  BOOL ReadHandoverFile(LONG nKey);
  // The product id and authentication code of a site (trimmed); "brevanto" and "" when
  // no product entry matches.
  void LookupProduct(LPCSTR lpszSite, char cSimulation, CString& strProductID, CString& strAuthCode) const;
  void CloseCertWaitDlg();

 protected:
  afx_msg LRESULT OnConnectSetupEnd(WPARAM wParam, LPARAM lParam);
  BOOL BuildCtpThread(CONNECTION_ENTRY* pEntry);
  BOOL BuildTivSvrThread(CONNECTION_ENTRY* pEntry);
  void SetupTrayIcon(CONNECTION_ENTRY* pEntry, LPCSTR lpszName);
  // Starts one entry's thread and its time-out timer.
  BOOL StartConnection(CONNECTION_ENTRY* pEntry, UINT nTimeoutMs);
  void BuildAccountTable();
  void ApplyUserLevel();
  // Removes the management entries the user may not use from the menu bar's first pop-up.
  void AdaptManagementMenu(BOOL bView);
  void AdaptManagementControls(CXTPControls* pControls, BOOL bView);
  // The registered further accounts as record texts ('|'-separated: field 2 broker, 3
  // number, 4 site); the count. None until the registration file is read here.
  virtual int ReadRegisteredAccountTexts(CStringArray& records);
  // Message boxes of the set-up (tests replace them); caption null: the program title.
  virtual int ConnectMessageBox(LPCSTR lpszText, UINT nType, LPCSTR lpszCaption = nullptr);
  // Test seam: the 2114 sender check (TRUE when the sender may hand over).
  virtual BOOL IsHandoverSenderAllowed();

  // ---- The poll of the connection threads and its routing (core/connection/poll_routing.cpp) ----
 public:
  // Starts the 10 ms poll of the connection threads (timer 10000, never stopped).
  void StartPollTimer();
  static void CALLBACK PollTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);
  // One poll tick: for each connection with a thread the data, trade and real-time
  // drains, then the simulation-server nudge.
  void OnPollTick();
  // The frame timers this part dispatches (10000; 12345/12346 to the connection time-out):
  // TRUE when the id was one of them.
  BOOL DispatchFrameTimer(UINT_PTR nIDEvent);
  // While the program closes the real-time drain stops; data and trade drains go on.
  BOOL IsRealtimeDrainStopped() const;
  // The lookup of the closing question: the connected entry nearest the end, or null.
  CONNECTION_ENTRY* FindConnectedEntry() const;
  // The send step of a data request to one connection (result of 2033/2038).
  int SendDataToConnection(CONNECTION_ENTRY* pEntry, HWND hReqWnd, const DATA_REQHEADER* pHead, int nLength);

 protected:
  BOOL QueueDataRequest(CWnd* pWnd, void* pRequest);
  BOOL QueueRawPacket(RAW_REQUEST_INFO* pInfo, void* pPacket);
  int HandleOwnDataReply(int nLength, void* pPacket);
  int AnswerTradeText(void* pFrame, LPCSTR lpszText);

  void DrainDataReplies(CONNECTION_ENTRY* pEntry);
  void DrainTradeResults(CONNECTION_ENTRY* pEntry);
  void DrainRealtime(CONNECTION_ENTRY* pEntry);
  // Own replies by TR.
  void OnEmergencyNoticeReply(const BYTE* pReply, int nLength);
  void OnDuplicateLoginReply(const BYTE* pReply, int nLength);

  // ---- Connection results, reconnection and relogin (core/connection/relogin.cpp) ----
 public:
  // Own-server log-in (TR 501) and log-out (TR 502) answers: pHead is the 2025 reply (head,
  // then the body), nLen its length.
  int OnOwnLoginReply(DATA_RCVHEADER* pHead, int nLen);
  int OnOwnLogoutReply(DATA_RCVHEADER* pHead, int nLen);
  // Connection time-outs (12345 own server, 12346 exchange API), the log-out wait (202) and
  // the own-server log-in time-out (209).
  void OnConnectionTimeout(UINT_PTR nTimer);
  void OnLogoutWaitTimer();
  void OnLoginAnswerTimer();
  static void CALLBACK ReloginTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);
  // A lost connection (code -1, or the exchange API's disconnection notice with its text).
  void HandleConnectionLost(CONNECTION_ENTRY* pEntry, LPCSTR lpszText);
  // Log out of the own server and arrange the exit.
  void LogoutConnections();
  void CloseModalDialogs();
  void CloseModalDialogsAndQuit();
  // TR 502 on that thread; 1 when the pending log-out list is not empty afterwards.
  int SendLogoutRequest(CCommThread* pThread);
  // Posts 2116 (once) when every enabled entry is connected or failed and logged in.
  BOOL CheckLoginComplete();
  // Relogin mode: every further account with a password is logged in again (52010);
  // otherwise the account manager may open. Step 4 of the log-in completion.
  void ReloginFurtherAccounts();
  // Relogin mode: the further accounts of ReconnUserInfo.tmp (the file is deleted); -1 when
  // there are none to take.
  int ReadReconnectFile(std::vector<ACCOUNT_RECORD>& rOut);

  // ---- The data server's link kept up (core/connection/data_link_recovery.cpp) ----
  // While the exchange API stays up, a lost data-server connection is told (tray icon,
  // one pop-up naming the server) and made again by the thread itself, after 1 s, then
  // twice as long each time up to 8 s, kMaxAutoReconnects times; then, told once, every
  // kDataLinkSteadyRetryMs until the server answers. Its new log-in sends the registrations
  // of its table again, without a restart.
  void StartDataLinkRecovery(CONNECTION_ENTRY* pEntry);
  BOOL IsDataLinkRecovering() const { return m_bDataLinkRecovering; }
  int GetDataLinkAttempts() const { return m_nDataLinkAttempts; }
  void OnDataLinkRetryTimer();

 protected:
  // A result of the data-server entry while its link is made again: TRUE when taken here.
  BOOL HandleDataLinkResult(CONNECTION_ENTRY* pEntry, int nCode);
  // The attempt failed (refused, timed out, lost or no log-in answer): the next one, or the end.
  void DataLinkAttemptFailed(CONNECTION_ENTRY* pEntry);
  void ScheduleDataLinkRetry();
  void OnDataLinkRestored(CONNECTION_ENTRY* pEntry);
  // Posted to itself after the new log-in: the ticker, the screens with their descendants
  // and the registered windows are told, and those showing server data ask for it again.
  afx_msg LRESULT OnDataLinkRefresh(WPARAM wParam, LPARAM lParam);
  // Test seam: the wait before the attempt of that number (0 the first); 0 ends the attempts.
  virtual UINT DataLinkRetryDelayMs(int nAttempt) const;
  BOOL m_bDataLinkRecovering = FALSE;
  int m_nDataLinkAttempts = 0;  // attempts made since the loss

 public:

 protected:
  int HandleConnectionState(WPARAM nState, LPARAM lEntry);
  void CancelLogin();
  void ExitProgram();

  void ProcessConnectionResult(CONNECTION_ENTRY* pEntry, int nCode, int nErrorNo, LPCSTR lpszText, BOOL bTimeout,
                               BOOL* pConfirmed);
  void OnConnectionConnected(CONNECTION_ENTRY* pEntry);
  void SendOwnLoginRequest(CONNECTION_ENTRY* pEntry);
  // After the market-data side reconnected: every registered symbol is subscribed again.
  void ReregisterRealtime(CONNECTION_ENTRY* pEntry);
  void StopEntryTimer(CONNECTION_ENTRY* pEntry);
  void PostCommClose(CONNECTION_ENTRY* pEntry);
  void WriteReloginLog(LPCSTR lpszText);
  void StoreRestart(int nOptions, int nCount, LPCSTR lpszText);
  CString ConnectionName(const CONNECTION_ENTRY* pEntry) const;
  int IsReloginMode() const;
  // Status notices of the connections (pop-up 100 market data, 101 trading).
  virtual void ShowConnStatusNotice(int nPopupID, BOOL bLong, LPCSTR lpszText);
  // Seams of the dialogs this code opens (tests replace them).
  virtual int ReloginMessageBox(LPCSTR lpszText, UINT nType);
  virtual INT_PTR RunConnLostDialog(CAlertNetworkStateDlg* pDlg);
  virtual int CurrentHhmmss();

  // ---- Server time and the trading date (core/connection/server_time.cpp) ----
 public:
  // The trading date of a date yyyymmdd and a time hhmmss (both 0: the local clock); an
  // invalid date leaves it as it was. Answers the trading date.
  int ComputeTradeDateFrom(int nDate, int nTime);
  // The frame's own TR 1093 answer: pReply is the DATA_RCVHEADER with the body behind it.
  void HandleServerTimeReply(int nBodyLength, const void* pReply);
  // The own server's log-in answer: date yyyymmdd and time HHMMSS.. of its body.
  void ApplyLoginServerTime(LPCSTR pDate8, LPCSTR pTime8);
  // Kills timer 206, stops the server-time thread and forgets it.
  void StopServerTimeThread();

 protected:
  int StartServerTimeCheck();
  int GetServerTimeNow();
  int GetServerToday();
  void ComputeTradeDate();
  void ShowCaptionTime(const int64_t* pTime);

  // Copies the thread's date and time into the frame, once, when the first answer sets them.
  void RunStartupServerDate();
  static void CALLBACK ServerTimeTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);

  // ---- Trade notices, the simulation server and the network errors (core/connection/trade_notices.cpp) ----
 public:
  // The state message (2051) of the simulation socket: TRUE when lParam was that socket.
  BOOL HandleSimSocketState(WPARAM wParam, LPARAM lParam);
  CSimulationLink* GetSimulationLink() { return &m_SimLink; }

 protected:
  void HandleSocketError(int nCode, LPARAM lSocket);
  void AcknowledgeNetworkError();
  int SimulationRequest(WPARAM wOwner, LPARAM lRequest);
  void SimulationRelease(WPARAM wOwnerKey, LPARAM lFlag);
  int HandleTradeNotice(WPARAM wNotice, LPARAM lData);
  void NudgeSimulationSocket();
  void OnExchangeStatusReply(const BYTE* pReply, int nLength);
  void FailSimulationRequests();

  // ---- The program log (core/diagnostics/program_log.cpp) ----
 public:
  // Decides the program log's file name from the switch file and clears old logs (once,
  // from OnCreate); the name stays empty while logging is off.
  void OpenProgramLog();
  // Appends one line (secrets the frame holds blanked); 1 written, 0 off or failed.
  BOOL WriteLog(LPCSTR lpszText);
  const CString& GetProgramLogFile() const { return m_strProgramLogFile; }

 protected:
  afx_msg LRESULT OnWriteLog(WPARAM wParam, LPARAM lParam);       // 1538
  afx_msg LRESULT OnLogStringId(WPARAM wParam, LPARAM lParam);    // 1537

  // ---- Accelerators and the thread hooks (core/lock/keys_and_hooks.cpp) ----
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Installs the mouse, window-procedure and restore-guard hooks of this thread, once.
  void InstallHooks();
  // The screen that receives the hook messages for a window, or null.
  CWnd* FindContextScreen(CWnd* pWnd);
  // The accelerator file read for Ctrl/Shift keys.
  virtual CString GetAccelFilePath() const { return ".\\SysFiles\\user\\AccelFile.ini"; }

 protected:
  BOOL HandleAccelKey(MSG* pMsg);
  void ForwardStationRightClick(MSG* pMsg);

  // ---- The screen lock and the idle lock timer (core/lock/screen_lock.cpp) ----
 public:
  // Timer 208: the idle wait ran out.
  void OnIdleLockTimer();
  BOOL IsScreenLocked() const { return m_nLocked != 0; }
  // While locked keeps a message for the main window and returns TRUE; it is posted again
  // at unlock. Pop-ups and notices call this first.
  BOOL QueueWhileLocked(UINT nMsg, WPARAM wParam, LPARAM lParam);
  // While locked keeps a call (a notice pop-up with copies of its texts) and returns TRUE;
  // the calls run in order at unlock.
  BOOL DeferWhileLocked(std::function<void()> fnShow);
  // Hides the visible top-level windows of the thread (lock) or shows them again (unlock).
  void HideWindowsForLock();
  void ShowWindowsAfterUnlock();

 protected:
  int AskUnlock();

  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

  afx_msg LRESULT OnLockEnforce(WPARAM wParam, LPARAM lParam);

  // ---- The first showing (core/mainframe/first_show.cpp) ----
 public:
  // The frame's first showing restores the bars and the placement of the last exit.
  static int s_bFirstShow;

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

  // ---- The idle update pass to the registered windows (core/mainframe/registered_windows.cpp) ----
 protected:
  afx_msg LRESULT OnIdleUpdateCmdUIEx(WPARAM wParam, LPARAM lParam);  // WM_IDLEUPDATECMDUI

  // ---- MDI client, dock stations, work groups and the bar theme (core/mdi/frame_workspace.cpp) ----
 public:
  CMDIClient* GetMDIClient() { return &m_wndMDIClient; }
  // Whether a restore or bring-forward path may go on: not while the screen is locked.
  BOOL CanRestoreWhileLocked();
  // Work-group files by path: 1 done, 0 not.
  int LoadWorkGroupFile(LPCSTR lpszPath);
  int SaveWorkGroupFile(LPCSTR lpszPath);
  // The path of a named work group ("" when the name is refused).
  CString GetWorkGroupPath(LPCSTR lpszName, LPCSTR lpszExt = ".qwf");
  CString GetFinishWorkGroupPath();
  void SetWorkGroupName(LPCSTR lpszName);
  void ShowWorkGroupName();
  CString GetWorkGroupName() const { return m_strWorkGroupName; }
  // Finish work group: loaded at start when present, saved at exit.
  void LoadFinishWorkGroup();
  void SaveFinishWorkGroup();
  // Work-group commands 8193, 8197, 8198, 8199.
  void OnWorkGroupNew();
  void OnWorkGroupSave();
  CString OnWorkGroupSaveAs();
  void OnWorkGroupOpen();
  // Command-bar theme.
  void ReloadCommandBarTheme();
  // The installed theme (null when another paint manager is in use).
  CLeadingTheme* GetLeadingTheme() const;
  int GetHideTabTitles() const { return m_nHideTabTitles; }

 protected:
  void CollectStationScreens(CPtrArray& screens);
  CDockStation* GetActiveDockStation();
  void FindOpenScreens(CPtrList* pList, int nScreenNo);
  void StartMDIInterlocking(CScreenBase* pSource, void* pLinkData, int bAllGroups);
  int GetMDIMode();
  int LoadWorkGroup(LPCSTR lpszName, int nLength);
  int SaveWorkGroup(LPCSTR lpszName);
  void HideStationForLock();
  void ToggleTitlePanes();
  BOOL AreTitlePanesHidden();
  void WorkGroupCommand(UINT nID);

  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  // Asks 60025 when a screen wants the user asked before closing; FALSE to stop.
  BOOL ConfirmCloseWorkSpace(BOOL bAllStations);
  // Asks 60091 to save a work space that holds screens; FALSE when cancelled.
  BOOL OfferSaveWorkSpace(BOOL bNewGroup);

  // ---- The emergency notice viewer and the expiry list (core/notices/emergency_and_expiry.cpp) ----
 public:
  // The emergency notice of the own data server; 1 when the viewer is shown.
  int ShowEmergencyNotice(LPCSTR lpszTitle, int nTitleLen, LPCSTR lpszText, int nTextLen);
  // The same from the body of transaction 101 (title 128, text length as 4 decimal
  // characters, text); a body shorter than its head shows nothing. 1 when shown.
  int ShowEmergencyNoticeBody(const BYTE* pBody, int nLength);

  // The expiry list: after the log-in (shown when positions near expiry were found) and
  // by command 33123 (shown always, the positions asked again).
  int ShowExpNotifyAtLogin();
  void ShowExpNotifyOnCommand();

 protected:
  void ShowExpiryNotify();

  // ---- Notification pop-ups (core/notices/notification_popups.cpp) ----
 public:
  // Connection-state pop-up (300 x 101, bottom-right); replaces a shown pop-up of the id.
  void ShowCommStatusNotify(int nPopupID, BOOL bLong, int nMsgID, LPCSTR lpszArg, LPCSTR lpszText);
  // General multi-line pop-up; general pop-ups stack. lpszHeading may be null.
  void ShowGlobalNotify(LPCSTR lpszText, LPCSTR lpszHeading, int nSeconds, int nPlacement);
  // Guidance pop-ups at the bottom-left (ids 4 and 5).
  void ShowLoginDupCheckNotify(LPCSTR lpszText);
  void ShowNetWorkStatusNotify(LPCSTR lpszText);
  // Strategy-signal pop-up; a null record shows nothing.
  void ShowSysSignalNotify(const SIGNAL_NOTICE_INFO* pInfo);
  // The same for a request record of code 9 (its data the signal); null shows nothing.
  void ShowSysSignalNotify(const MAINFRAME_REQUEST* pRequest);

 protected:
  int PopupNotify(WPARAM wParam, LPARAM lParam);

  // Finishes a pop-up: theme, display settings, placement, the shown list, Show.
  void FinishNoticePopup(CTivPopupControl* pPopup, CTivPopupControlPaintMan* pPaint, UINT nShowMs,
                         UINT nAnimateMs);
  void ShowGuidanceNotify(CTivPopupControl* pPopup, UINT nHeadingID, LPCSTR lpszText);

  // ---- The tray icons of the connections (core/notices/tray_icons.cpp) ----
 public:
  // Brings every connection's tray icon in line with ShowTrayICon and its state.
  void RefreshTrayIcons();
  // Puts a strategy signal on the icon of the signal's connection (blinks 10 s).
  void ShowSignalOnTrayIcon(const SIGNAL_NOTICE_INFO* pInfo);

  // ---- Copy-data requests and their gate (core/outside/copy_data.cpp) ----
 public:
  // The copy-data gate: the sending window must belong to the process that sent the
  // message (or to this process for a call within the thread), and that process must be
  // one of the system's programs. Every copy-data code passes it before it is acted on.
  BOOL IsTrustedCopyDataSender(HWND hSender);
  // The studio window (class from autoengine.ini), only when it belongs to the same
  // process as the verified sender window; else null.
  HWND FindStudioWindowFor(HWND hSender);

 protected:
  int HandleCopyDataRequest(CWnd* pWnd, COPYDATASTRUCT* pData);

  BOOL SendAccountListReply(HWND hStudio);
  // The symbol dialog (pages of flags 6) for the studio; the chosen symbol as reply 2000.
  BOOL SelectSymbolForStudio(HWND hStudio);
  BOOL ForwardToAutomationScreen(COPYDATASTRUCT* pData);

  // ---- Outside programs, web links and web notices (core/outside/outside_programs.cpp) ----
 public:
  // Web links of WebLinkURL.ini.
  CString ReadWebLinkValue(LPCSTR lpszSection, LPCSTR lpszKey);
  BOOL OpenWebLink(LPCSTR lpszSection, LPCSTR lpszKey = "URL");

 protected:
  void OpenHomePage();
  void RunOutsideProgram(UINT nID);
  void ShowWebNotice(LPCSTR lpszSection, UINT nTitleID, BOOL bSetText, const CString& strAddress);
  // Brings a running formula editor forward or starts it; a failed start says so.
  void RunFormulaEditor(CWnd* pParent = nullptr);
  // With bTellFailure, a missing or failed seriesfeed says so in a message box.
  void RunSeriesFeed(BOOL bTellFailure = FALSE);
  void RunAutomationStudio();
  // The strategy composition manager for the user id, modal over the frame.
  void OpenCompositionManager();
  // Registers the user-function folder of the formula engine ("." + the kind-2 folder).
  void RegisterUserFunctionFolder();
  CString LoginUserId(BOOL bTrim) const;

  // ---- Screen printing (core/outside/printing.cpp) ----
 protected:
  void PrintScreen(UINT nID);

  // ---- Protocol answers about accounts, the log-in and the servers (core/protocol/account_answers.cpp) ----
 public:
  // The account manager (command 8146, message 1547).
  int RunAccountManager(CWnd* pOwner, int nBanner);

 protected:
  afx_msg LRESULT OnTivGetOrderSetting(WPARAM wParam, LPARAM lParam);
  // Accounts, log-in and server data.
  afx_msg LRESULT OnTivGetAccountTable(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSetAccountList(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetAccountsWithPassword(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivCheckAccount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivAddAccountDetail(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetAccountPassword(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetAccountName(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivIsAccountMarked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetAccountString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetAccountInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetAccountRecord(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivFindTableEntryA(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivFindTableEntryB(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenAccountPasswordDlg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenAccountManager(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetLoginInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSessionInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetServerInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetServerKind(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivIsSimulation(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetConnectMode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSessionFlagA(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSessionFlagB(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSetSessionFlagB(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSessionBlockA(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSessionBlockB(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSiteKind(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetUserBlock(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetModeCode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRunCommand33034(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCmdAccountRegistration();
  afx_msg void OnCmdAccountPasswordSetup();
  afx_msg void OnCmdAccountManager();

  // ---- The account interface of the formula language (core/protocol/account_info_hosting.cpp) ----
 protected:
  void* GetSystemAccountInfo();

  // ---- The other protocol answers, standard messages and menu commands (core/protocol/message_answers.cpp) ----
 public:
  // Screen lock: locks at once, or marks the lock postponed while a modal state is active.
  void LockScreen();
  // Opens the work group through the loader, with symbol links suspended meanwhile.
  int OpenWorkGroupByName(LPCSTR lpszName, int nLength);

 protected:
  // Log-in hand-over, connections and exit.
  afx_msg LRESULT OnTivSimSocketState(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivCancelLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivNetworkError(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivNetworkErrorAck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivExitProgram(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivAnswerOne(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivAnswerZero(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetReconnectLog(WPARAM wParam, LPARAM lParam);
  // Data requests, real-time data, greeks, time.
  afx_msg LRESULT OnTivRequestData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRequestDataRaw(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRegisterRealtime(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetRealtimeSnapshot(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetLastQuote(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetDayLimits(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRequestGreeks(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetVolatilityPeriod(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetCDInterest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivCheckServerTime(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetServerTime(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetToday(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetTradeDate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSimRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSimRelease(WPARAM wParam, LPARAM lParam);
  // Orders and the trade manager.
  afx_msg LRESULT OnTivSendOrder(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSendIntegrationOrder(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSendOrderList(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSendTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSendTradeText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRcvTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivAccountQueryDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRelayTradeNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRegisterOrderWindow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivForwardToTradeManager(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivForwardToSystemOrderMan(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivAddAccountListener(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRemoveAccountListener(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetOrderLog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSystemAccountInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetTradeManager(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenOrderSetup(WPARAM wParam, LPARAM lParam);
  // Screens and the work space.
  afx_msg LRESULT OnTivGetScreenClass(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivCanOpenScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetDockStation(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivFindOpenScreens(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetOwnerScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivForwardCommandToScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivForwardToActiveView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivForwardToStrategyCharts(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivBroadcast2524(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivStartSymbolLink(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivUpdateScreenButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivCloseScreenByButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivAddScreenButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRemoveScreenButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRecalcScreenButtons(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRefreshScreenList(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetScreenPlacement(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivNewScreenPlacement(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameValueD(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenWorkgroup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSaveWorkgroup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivIsClosing(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivHitCapButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivFakeMaximize(WPARAM wParam, LPARAM lParam);
  // Bars, theme, settings and shared lists.
  afx_msg LRESULT OnTivBuildMenuButtons(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivReloadMainMenu(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivApplySkin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivApplySettings(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenSettings(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenSettingsPage3(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivOpenSettingsPage5(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSetSetupValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivReloadToolbar(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivRunCommand8128(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivFullScreenOff(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetSharedCursor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivSetCaptionTime(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameValueE(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameValueF(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameValueA(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameValueB(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameValueC(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameBlockA(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetFrameBlockB(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetNearestFuture(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetCodeListByKind(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivGetOptionSiseWnd(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivDestroyOptionSiseWnd(WPARAM wParam, LPARAM lParam);
  // Messages, logs and notices.
  afx_msg LRESULT OnTivShowMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivShowNotice62606(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivShowTradeNotifyView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivPopupNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTivMainframeRequest(WPARAM wParam, LPARAM lParam);
  // Standard messages.
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg LRESULT OnProtoQueryOpen(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  // Menu commands.
  afx_msg BOOL OnCmdWorkGroup(UINT nID);
  afx_msg BOOL OnCmdSettingsPage(UINT nID);
  afx_msg void OnCmdOrderSetup();
  afx_msg void OnCmdPasswordChange();
  afx_msg BOOL OnCmdToggleBar(UINT nID);
  afx_msg void OnCmdFullScreen();
  afx_msg void OnCmdEscape();
  afx_msg void OnCmdToggleTitlePanes();
  afx_msg BOOL OnCmdToggleMonitor(UINT nID);
  afx_msg void OnCmdExpiryNotify();
  afx_msg void OnCmdLockScreen();
  afx_msg void OnCmdExit();
  afx_msg BOOL OnCmdFrameTool(UINT nID);
  afx_msg BOOL OnCmdOutsideProgram(UINT nID);
  afx_msg void OnCmdTransfer();
  afx_msg void OnCmdPing10843();
  afx_msg BOOL OnCmdPrint(UINT nID);
  afx_msg void OnCmdNothing();
  afx_msg void OnUpdateBarCheck(CCmdUI* pCmdUI);
  afx_msg void OnUpdateTitlePanes(CCmdUI* pCmdUI);
  afx_msg void OnUpdateMonitorCheck(CCmdUI* pCmdUI);

  // ---- Protocol work of later parts, answering the documented default (core/protocol/pending_answers.cpp) ----
 protected:
  CWnd* GetSystemOrderManWnd();
  int LoadCommonOrderSetting();
  BOOL ConfirmOrderList(CWnd* pOwner, CPtrArray* pOrders);
  void OpenOrderSetup(CWnd* pOwner, int nMode);
  int FakeMaximize(CWnd* pChildFrame, int bFlag);
  void ShowTradeNotifyView();
  void ToggleMonitor(UINT nID);
  BOOL IsMonitorShowing(UINT nID);

  // ---- The trade manager the frame hosts (core/protocol/trade_manager_hosting.cpp) ----
 protected:
  CWnd* GetTradeManagerWnd();
  CTradeManger* GetTradeManager();
  int TradeManagerSendOrder(WPARAM nKind, LPARAM lFrame);
  int TradeManagerSendIntegrationOrder(LPARAM lFrame);
  int TradeManagerRcvTrade(WPARAM wRecord);
  int TradeManagerAccountListener(WPARAM wWnd, BOOL bAdd);
  void TradeManagerGetOrderLog(CStringArray* pLines, int nKind);
  LRESULT TradeManagerLogWindow(HWND hSender, const void* pData);
  LRESULT TradeManagerLedgerRequest(MAINFRAME_REQUEST* pRequest);
  BOOL CreateTradeManager();
  void DestroyTradeManager();

  // ---- The formula list (core/realtime/formula_list.cpp) ----
 public:
  // Formula list: the settings file at log-in completion, replies of TR 7001.
  void LoadFormulaListFile();
  void AddFormulaListReply(const BYTE* pReply, int nBodyLength);

 protected:
  int GetCodeListByKind(char cKind, CPtrArray* pArray);

  // ---- Real-time registration and records (core/realtime/realtime_records.cpp) ----
 public:
  // The real-time drain of one connection: each queued depth update becomes RT_TICK,
  // RT_HOKA and RT_EXTRA records for the receivers registered on its symbol (and on the
  // continuous code that stands for it).
  void DispatchRealtimeRecords(CONNECTION_ENTRY* pEntry);
  // The exchange-API connection whose registration table serves real-time (null: none).
  CONNECTION_ENTRY* GetRealtimeEntry() const;

 protected:
  int RegisterRealtime(CIFAutoCommRcv* pReceiver, void* pRegistration);
  void* GetRealtimeSnapshot(CIFAutoCommRcv* pReceiver, int* pCount);
  BOOL GetLastQuote(char* pBuffer);
  // The day's upper and lower limits of the last quote: doubles at 40 and 48 of the buffer
  // (56 bytes, exchange at 0, code at 9); FALSE when no quote carries them.
  BOOL GetDayLimits(char* pBuffer);

  // Builds and hands out the records of one update for one registration entry.
  void DispatchUpdate(CAutoUpdateCodeMemInfoMan* pTable, AUTOUPDATE_CODEINFO* pInfo, CThostFtdcDepthMarketDataField* pQuote, const RT_NOTIFY& head);
  void NotifyReceivers(CAutoUpdateCodeMemInfoMan* pTable, AUTOUPDATE_CODEINFO* pInfo, int nKey, RT_NOTIFY& head, int nKind, void* pBody, LONG nLen);
  // Sends the subscription block in packets of at most 15 entries after the continuous
  // codes are translated; the last send's result (1 with nothing to send).
  int SendSubscription(CONNECTION_ENTRY* pEntry, const BYTE* pBlock, int nSize);
  void LogRegistration(const void* pRegistration);

  // ---- Recent lists and the screen combos' shared lists (core/realtime/recent_lists.cpp) ----
 public:
  // Recent lists: opened at log-in completion (symbols) and in OnCreate (screens), written
  // back in OnDestroy.
  void OpenRecentSymbolFiles();
  void OpenRecentScreenFile();
  // The screen combos' shared lists (CScreenComboList), pop-ups of the desktop window: the
  // recent screens bound to ScreenCombo.dat (10146) and the search list (10147).
  void CreateScreenLists();
  void DestroyScreenLists();
  void CreateSymbolLists();
  void CloseRecentFiles();
  // The lists of request code 20 of 1614: nData 0 the search list, 1 the recent screens,
  // null for any other value or before they are made.
  CWnd* GetScreenComboList(int nData);
  const CRecentListFiles& GetRecentFiles() const { return m_RecentFiles; }

 protected:
  void* GetRecentMapping(UINT nMsg);
  CWnd* GetCodeListWnd(UINT nMsg);

  // ---- Screens from menu records (core/screens/screen_factory.cpp) ----
 public:
  // With screen option 16: the station's extra-argument kind from the record's argument
  // byte and its extra argument from the value of the next byte ("" for 0).
  void PrepareScreenExtArgument(CDockStation* pStation, MAINMENU* pMenu);
  // The screen part of OpenScreen: a new screen of a menu record in the station and, in
  // MDI mode, in a new child frame; null when none was made.
  CScreenBase* OpenMenuScreen(CDockStation* pStation, MAINMENU* pMenu, LPARAM lValue, int bMDIMode);

 protected:
  CRuntimeClass* GetScreenClass(int nScreenID);
  int OpenScreen(int nScreenNo, LPARAM lValue);

  // ---- The bounded end of the connections and the close (core/shutdown/program_close.cpp) ----
 public:
  // Closes every connection's socket, last to first, then waits until their threads have
  // gone or nBoundMs has passed, whichever is first: one bound for all of them. With
  // bSkipCurrentThread a thread that is the caller (a faulting communication thread) is
  // told to end but never waited for. Entries and threads are not freed here. Answers the
  // number of threads still running at the end.
  int CloseConnectionsBounded(DWORD nBoundMs, BOOL bSkipCurrentThread);
  // Shows the restart count-down; IDOK when the restart goes on.
  INT_PTR RunReLoginConfirm();
  // The close of WM_CLOSE once the closing question agreed: every screen of every group
  // closed (redraw off meanwhile), the option quote window and the greeks thread ended
  // (bounded), then the own-server log-out, which posts 2074 at once when none runs.
  void BeginProgramClose();

  // ---- State: the data members, in the order they are built ----
 protected:
  // Start-up and bars (mainframe/mainframe.cpp).
  CWinThread* m_pGreeksThread = nullptr;  // COptGreeksThread, stopped at the frame's end
  CTradeManger* m_pTradeManager = nullptr;  // its window a child of the frame, made in OnCreate
  CToolTipCtrl m_wndToolTip;
  CTivCaption m_caption;     // the custom caption bar of the main window
  CStatusBar m_wndStatusBar;  // embedded control bar; hidden at the first showing when it has a window
  BOOL m_bInitQueryDone = FALSE;
  BOOL m_bFinishWorkspace = FALSE;
  BOOL m_bClosingProgram = FALSE;
  BOOL m_bStartStepsDone = FALSE;  // steps after the greeks thread ran
  BOOL m_bWaitingForLauncher = FALSE;
  BOOL m_bStartSessionTaken = FALSE;
  int m_nScreenGroup = 0;

 public:
  // The data blocks and accounts the frame shares (mainframe/frame_data.h).
  CMainFrameData m_MFData;
  SETUP_INFO& m_SetupInfo = m_MFData.m_SetupInfo;
  SESSION_BLOCK& m_Session = m_MFData.m_Session;
  LOGIN_INFO_BLOCK& m_LoginInfo = m_MFData.m_Session.login;
  ACCOUNT_TABLE& m_AccTable = m_MFData.m_AccTable;
  CPtrArray& m_AddedAccounts = m_MFData.m_AddedAccounts;
  SERVER_TIME_VALUES& m_ServerTime = m_MFData.m_ServerTime;

  // Single values named by the protocol.
  int m_nSpareRequestA = -1;              // answered by request code 3
  int m_nSpareRequestB = 0;               // answered by request code 1036
  CWnd* m_pEmergencyViewer = nullptr;     // at most one emergency notice viewer
  CTransferDlg* m_pTransferDlg = nullptr; // the transfer dialog of command 64012
  int m_nLocked = 0;                      // screen lock
  int m_nDeferredLock = 0;
  int m_nIdleTimerRunning = 0;
  int m_bLinkSuspended = 0;               // symbol links suspended
  int m_bExitRequested = 0;               // 2074 was answered once
  int m_bFullScreen = 0;                  // full-screen mode
  CPtrArray m_OrderWindows;               // CWnd* of 3577, duplicates allowed

 protected:
  // The program log (diagnostics/program_log.cpp).
  CString m_strProgramLogFile;  // empty: logging off
  std::shared_ptr<CProgramLog> m_pProgramLog;  // the log that keeps the file open

 public:
  // The connections and the hand-over (connection/connection_setup.cpp).
  // The connection list: the exchange-API entry first, the own-server entry second.
  CConnectionList m_ConnList;

  // The number of exchange-API log-ins accepted by the last build of its thread and the
  // time-out its first start used.
  int m_nCtpLoginCount = 0;
  UINT m_nCtpTimeoutMs = 0;
  BOOL m_bHandoverRead = FALSE;      // the hand-over file was read (once per process)
  BOOL m_bHandoverRefused = FALSE;   // the log-in level forbids the use; the program ends
  // The process id of the launcher that started this terminal (its command line); 0 when
  // unknown. Only a 2114 sent by that process is taken.
  DWORD m_dwLauncherPid = 0;
  char m_cHandoverMedia = 0;          // exchange-API letter of the log-in's site
  BOOL m_bOrderLogRequested = FALSE;  // the level's order-log flag (the trade manager's order log)
  CString m_strMenuLevels;            // the menu levels applied, blank-separated ("S2 S1")
  CString m_strTitle;                 // the window title set after the hand-over
  CString m_strOwnServerAddress;      // where the own-server thread connects
  UINT m_nOwnServerPort = 0;
  // The authentication-wait box while the session starts (null: none).
  CWnd* m_pCertWaitDlg = nullptr;

 protected:
  // The poll's send buffer and the simulation link (connection/).
  std::vector<BYTE> m_SendBuffer;  // built packets before they are queued
  CSimulationLink m_SimLink;

 public:
  // Reconnection and relogin (connection/relogin.cpp).
  int m_nReconnectCount = StartupReconnectCount();  // automatic reconnections in a row
  CPendingLogoutList m_PendingLogouts;
  CString m_strLoginRefusal;           // the own server's refusal text (-12)
  int m_bLogoutWaitRunning = 0;        // timer 202 runs
  int m_bLoginAnswerWaitRunning = 0;   // timer 209 runs
  int m_bLoginCompletePosted = 0;
  int m_bFrameClosing = 0;             // set by 2074: no more real-time drain
  CString m_strLastConnStatus;         // the last status text of a connection notice

  // Server time (connection/server_time.cpp).
  int m_bTimeChangeSeen = 0;  // a change of the PC's clock already asked the server

 protected:
  BOOL m_bStartupServerDateDone = FALSE;

  // Recent lists, the shared lists and the registration count (realtime/).
  CRecentListFiles m_RecentFiles;
  CWnd* m_pRecentCodeList = nullptr;    // 10144
  CWnd* m_pTotalCodeList = nullptr;     // 10145
  CWnd* m_pRecentScreenList = nullptr;  // 10146
  CWnd* m_pScreenList = nullptr;        // 10147
  unsigned m_nRtRegChanges = 0;         // counts registrations (entries may be freed)
  // Counts the market-data reconnections; per exchange and code, the count its last quote
  // came under: the first quote after a reconnection is the exchange's snapshot, no tick.
  unsigned m_nRealtimeGeneration = 0;
  std::map<std::string, unsigned> m_quoteGenerations;

  // The work space (mdi/frame_workspace.cpp).
  CMDIClient m_wndMDIClient;
  CString m_strWorkGroupName;
  int m_nHideTabTitles = 0;  // 1: the stations show panes without title bars

  // Commands and bars (commands/frame_commands.cpp).
  CWnd* m_pFullScreenOff = nullptr;   // the leave-full-screen pop-up while it exists
  WINDOWPLACEMENT m_wpFullScreenSaved{};
  int m_bFullScreenWasMaximized = 0;
  int m_nSavedBarVisible[4] = {0, 0, 0, 0};  // menu bar, 1005, 1004, 1003
  HBRUSH m_hSkinBrush = nullptr;
  int m_nSettingsTickerCell = 0;  // the ticker cell the settings dialog selects (1598)
  CString m_strSettingsUnsaved;    // the files the settings dialog's OK could not write
  struct SHARED_CURSOR {
    int nResID;
    HCURSOR hCursor;
  };
  SHARED_CURSOR m_sharedCursors[8]{};  // filled once, on first use
  int m_nSharedCursorCount = -1;       // -1 until filled
  COptionSiseWnd* m_pOptionSiseWnd = nullptr;
  int m_bAutoTrading = 0;
  CShortScreenName m_ShortNames;

  // The settlement window (accounts/settlement_statement.cpp).
  CBalanceSheetWnd* m_pBalanceSheetWnd = nullptr;

 public:
  // The screen lock (lock/).
  int m_bIdleTimerRunning = 0;
  int m_bAskingUnlock = 0;  // the unlock dialog and its boxes stay visible
  struct LockedMessage {
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
  };
  CArray<LockedMessage, const LockedMessage&> m_lockedMessages;
  std::vector<std::function<void()>> m_lockedCalls;
  CArray<HWND, HWND> m_lockHidden;  // windows hidden by the lock

 protected:
  DECLARE_MESSAGE_MAP()
};
