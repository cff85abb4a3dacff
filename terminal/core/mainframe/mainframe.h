#pragma once
// The main frame: the hidden top-level window created at start-up, the host of the command
// bars, the MDI client with its dock stations and the main-window message protocol.
#include <memory>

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

  // ---- Start-up progress after the log-in (core/app/startup_progress.cpp) ----
 public:
  // 1 when the start-up queries succeeded.
  int ShowInitProgress();

  // ---- The first showing (core/mainframe/first_show.cpp) ----
 public:
  // The frame's first showing restores the bars and the placement of the last exit.
  static int s_bFirstShow;

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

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

  // ---- The other families: one fragment each, its first line names the family and sources ----

  // Members kept by the other parts of the frame; each file states its own access.
#include "core/mainframe/data_members.inc"
#include "core/mainframe/protocol_members.inc"
#include "core/mainframe/log_and_windows_members.inc"
#include "core/mainframe/connection_members.inc"
#include "core/mainframe/poll_members.inc"
#include "core/mainframe/relogin_members.inc"
#include "core/mainframe/server_time_members.inc"
#include "core/mainframe/realtime_members.inc"
#include "core/mainframe/screens_members.inc"
#include "core/mainframe/workspace_members.inc"
#include "core/mainframe/commands_members.inc"
#include "core/mainframe/notices_members.inc"
#include "core/mainframe/accounts_members.inc"
#include "core/mainframe/lock_members.inc"
#include "core/mainframe/shutdown_members.inc"
#include "core/mainframe/outside_members.inc"

 protected:
  DECLARE_MESSAGE_MAP()
};
