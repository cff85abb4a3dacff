#pragma once
// The application object, its document and view, the about dialog, the command line the
// launcher starts the terminal with and the update mode that replaces the launcher's files.
#include "terminal.h"

// ---------------------------------------------------------------------------------------
// Command line: "ChinaVerLogOnFinished|version|update|mode|identity|reconnect count".

inline constexpr const char kLogonKeyword[] = "ChinaVerLogOnFinished";
inline constexpr const char kRestartKeyword[] = "TivTraderRestartV0001";

struct TERMINAL_CMDLINE {
  int nVersion = 0;     // field 1, not used
  int nUpdate = 0;      // field 2
  int nMode = 0;        // field 3
  CString strIdentity;  // field 4, handed back to the launcher unchanged
  int nReconnect = 0;   // field 5, above 0 for a start made by automatic reconnection
};

enum TERMINAL_START_KIND {
  kStartRefused = 0,  // not started by the launcher: the process ends silently
  kStartNormal = 1,
  kStartUpdate = 2,   // field 2 or field 3 non-zero
};

// Decides how the process runs; fills pInfo (may be null) for every start but a refused one.
TERMINAL_API TERMINAL_START_KIND ParseTerminalCommandLine(LPCSTR lpszCmdLine, TERMINAL_CMDLINE* pInfo);

// ---------------------------------------------------------------------------------------
// Restart of the launcher.

struct RESTART_REQUEST {
  int nRestart = 0;      // 1: start the launcher again at exit
  int nOptions = 0;      // bits 0-2
  int nReconnect = 0;
  CString strText;       // handed over enciphered (a new password), else empty
  char szBuffer[40];     // work buffer of the restart line
  // The sign-in to repeat (a reconnection): the enciphered fields of the one-time
  // credential file that the restart line names instead of an identity.
  BOOL bCredentials = FALSE;
  char szUserID[16];
  char szPassword[40];
  RESTART_REQUEST() {
    memset(szBuffer, ' ', sizeof(szBuffer));
    memset(szUserID, 0, sizeof(szUserID));
    memset(szPassword, 0, sizeof(szPassword));
  }
};

// ".\launcher.exe TivTraderRestartV0001|identity|options|count|40 numbers/|".
TERMINAL_API CString BuildLauncherRestartLine(LPCSTR lpszIdentity, const RESTART_REQUEST& request);

// Starts a process from a command line: TRUE when started. Replaceable for tests.
typedef BOOL (*TERMINAL_START_PROCESS)(LPCSTR lpszCmdLine);
TERMINAL_API TERMINAL_START_PROCESS SetLauncherStartHook(TERMINAL_START_PROCESS pfnHook);
// Starts the launcher with the restart line; a failure shows "Programs fail to create.[...]".
// A request with credentials puts them in a one-time file and names its handle in place
// of lpszIdentity (the file goes again when the launcher cannot be started).
TERMINAL_API BOOL RestartLauncher(LPCSTR lpszIdentity, const RESTART_REQUEST& request);

// ---------------------------------------------------------------------------------------
// Update mode.

// Bound of each retried file operation and of the wait for the launcher to close.
inline constexpr DWORD kUpdateRetryMs = 10;
inline constexpr DWORD kUpdateFileBoundMs = 5000;
inline constexpr DWORD kLauncherCloseBoundMs = 10000;

// Applies one finished download: for "./launcher.exe.cp.dn" the download "launcher.exe.cp"
// replaces "launcher.exe" in the current folder by one rename over it, so the old file
// stays until the new one is in place. TRUE when a download was applied; FALSE when there
// was none or the rename kept failing (the download then stays for the next start).
TERMINAL_API BOOL ApplyPendingUpdate(LPCSTR lpszPath);
// Applies each of the launcher's pending downloads on its own (program first, then its
// language libraries); the number applied.
TERMINAL_API int ApplyLauncherUpdates();
// The whole update mode: closes the launcher window, waits for it to go, applies the
// pending files and restarts the launcher when anything was applied. The number of files
// applied, -1 when no launcher window exists.
TERMINAL_API int RunUpdateMode(const TERMINAL_CMDLINE& info, DWORD dwCloseBoundMs = kLauncherCloseBoundMs);

// ---------------------------------------------------------------------------------------
// Normal start, on any application object: sockets, the window class, the profile key, the
// document template and the hidden main frame. FALSE ends the process.
TERMINAL_API BOOL RegisterTerminalWindowClass();
TERMINAL_API BOOL StartTerminalFrame(CWinApp* pApp, const TERMINAL_CMDLINE& info);

// The command line of the running process (field 4 and 5 are read by the frame).
TERMINAL_API const TERMINAL_CMDLINE& TerminalCommandLine();

// The minimum time between two idle passes.
inline constexpr DWORD kIdleThrottleMs = 370;

class TERMINAL_API CTivMain_ChinaApp : public CWinApp, public CIFTivExceptionHandle {
 public:
  CTivMain_ChinaApp();
  ~CTivMain_ChinaApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;

  void SetRestartRequest(int nRestart, int nOptions, int nReconnect, LPCSTR lpszText);
  // The sign-in the restarted launcher repeats by itself (kept enciphered until then).
  void SetRestartCredentials(LPCSTR lpszUserID, LPCSTR lpszPassword);
  int IsRestartRequested() const { return m_restart.nRestart; }
  const RESTART_REQUEST& GetRestartRequest() const { return m_restart; }
  BOOL IsUpdateMode() const { return m_bUpdateMode; }

  void OnTivUnhandledException() override;

  afx_msg void OnAppAbout();

 protected:
  RESTART_REQUEST m_restart;
  DWORD m_dwLastIdle = 0;
  BOOL m_bUpdateMode = FALSE;
  BOOL m_bSocketsStarted = FALSE;
  DECLARE_MESSAGE_MAP()
};

// The document of the template: no data.
class TERMINAL_API CTivMain_ChinaDoc : public CDocument {
  DECLARE_DYNCREATE(CTivMain_ChinaDoc)
 public:
  CTivMain_ChinaDoc();
  ~CTivMain_ChinaDoc() override;
  BOOL OnNewDocument() override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDockTab;

// The view of a child frame: draws nothing itself, holds the frame's dock tab.
class TERMINAL_API CTivMain_ChinaView : public CView {
  DECLARE_DYNCREATE(CTivMain_ChinaView)
 public:
  CTivMain_ChinaView();
  ~CTivMain_ChinaView() override;
  void OnDraw(CDC* pDC) override;
  CDockTab* GetDockTab() const { return m_pDockTab; }
  void SetDockTab(CDockTab* pTab) { m_pDockTab = pTab; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  CDockTab* m_pDockTab = nullptr;
  DECLARE_MESSAGE_MAP()
};

// The about dialog (15002).
class TERMINAL_API CAboutDlg : public CDialog {
 public:
  enum { IDD = 15002 };
  CAboutDlg();
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnHomePage();
  DECLARE_MESSAGE_MAP()
};
