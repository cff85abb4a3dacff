#pragma once
// The launcher program: the application object, its empty document and view, and the
// hidden frame that runs the sign-in, starts the terminal and hands the sign-in answer
// over to it. The command lines of both programs are built and read here.
#include <string>

#include "basekit/restartcredentials.h"
#include "platform/afxwin.h"
#include "signinhost.h"

constexpr UINT IDR_LAUNCHER_MAINFRAME = 128;
constexpr UINT_PTR kTerminalWaitTimer = 8250;
constexpr UINT kTerminalWaitMs = 20000;

#define LAUNCHER_RESTART_MARKER "TivTraderRestartV0001"
#define LAUNCHER_AUTO_SIGNIN_OPTION "--auto-signin"
#define LAUNCHER_HANDOVER_FILE ".\\formula.org"

// Exit codes (the unattended mode's, and the one failure of any start).
enum {
  LAUNCHER_EXIT_OK = 0,
  LAUNCHER_EXIT_SIGNIN_FAILED = 1,
  LAUNCHER_EXIT_TERMINAL_FAILED = 2,
  LAUNCHER_EXIT_NO_LANGUAGE = 3,  // the language library named by launcher.ini is not there
};

// ---------------------------------------------------------------------------------------
// Language library.

// 'K', 'E', 'C' or 'J' for a LANGUAGE value (case ignored; anything unknown is 'J').
char LanguageLetterOf(LPCSTR lpszLanguage);
// The letter of SysFiles\User\launcher.ini [CUSTOM] LANGUAGE (default "KOREAN").
char GetLanguageLetter();
// The library file of a letter: the working folder with '/' separators, then the name.
CString LanguageLibraryPath(char cLetter);
// Loads the library of GetLanguageLetter; once loaded, later calls give the same handle
// (null while it cannot be loaded).
HMODULE LoadLanguageLibrary();

// ---------------------------------------------------------------------------------------
// Command lines.

// The first argument that is not an option (does not begin with "--"); empty when none.
CString FirstCommandArgument(LPCSTR lpszCmdLine);
// Whether an option word stands on the command line.
BOOL HasCommandOption(LPCSTR lpszCmdLine, LPCSTR lpszOption);


// "terminal.exe ChinaVerLogOnFinished|0100|update|language|credential|reconnect|".
CString BuildLogonCommandLine(BOOL bUpdateFlag, BOOL bLanguageFlag, LPCSTR lpszCredential, LPCSTR lpszReconnect);

// The fields of the launcher's restart line.
struct LAUNCHER_RESTART_LINE {
  BOOL bRestart = FALSE;  // the first argument begins with the marker
  CString strHandle;      // field 1: the one-time file's handle (empty, or 32 hex digits)
  CString strReason;      // field 2
  CString strReconnect;   // field 3
};
// Reads the first argument of a command line; field 4 is never read.
LAUNCHER_RESTART_LINE ApplyRestartLine(LPCSTR lpszCmdLine);


// ---------------------------------------------------------------------------------------
// Start-up checks and the hand-over file.

// SysFiles\Default\MultiRunMode.ini [MultiRun] Check is 1.
BOOL MultiRunAllowed();
// The window of a running copy to bring forward, or null: unless several copies are
// allowed, a launcher2010 window (not after a restart marker), else a terminal2010 one.
HWND FindRunningCopy(BOOL bRestartLine);
// The checks before anything is created: FALSE (the other copy's window brought to the
// front) when the program is to end; the downloaded outside programs are moved into place
// only when the command line holds no argument.
BOOL LauncherStartChecks(LPCSTR lpszCmdLine);

// Writes the (already scrambled) block to the path for its owner only: a fresh temporary
// file, then one rename over the name. FALSE, with nothing left behind, on any failure.
BOOL WriteHandoverFile(LPCSTR lpszPath, const std::string& block);

// Starts a process from a command line without a shell; TRUE when it started.
// Replaceable for tests.
typedef BOOL (*LAUNCHER_START_PROCESS)(LPCSTR lpszCmdLine);
LAUNCHER_START_PROCESS SetTerminalStartHook(LAUNCHER_START_PROCESS pfnHook);

// The message boxes of the unattended mode: the text goes to standard error as
// "launcher: <text>", the default button answers, and a box during the sign-in ends the
// dialog (WM_TIV_LAUNCHER_CANCEL): the sign-in failed.
int LauncherAutoMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);

// ---------------------------------------------------------------------------------------
// Application, document, view and frame.

class CTivLoginApp : public CWinApp {
 public:
  CTivLoginApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

  BOOL IsAutoSignIn() const { return m_bAutoSignIn; }
  void SetExitCode(int nCode) { m_nExitCode = nCode; }
  int GetExitCode() const { return m_nExitCode; }

 protected:
  int m_bClassRegistered = 0;
  BOOL m_bAutoSignIn = FALSE;
  int m_nExitCode = LAUNCHER_EXIT_OK;
  CString m_strAutoUserID;
  CString m_strAutoPassword;
  DECLARE_MESSAGE_MAP()
};

// Registers the window class launcher2010; TRUE when this call registered it.
BOOL RegisterLauncherWindowClass();

class CTivLoginDoc : public CDocument {
  DECLARE_DYNCREATE(CTivLoginDoc)
 public:
  CTivLoginDoc();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CTivLoginView : public CView {
  DECLARE_DYNCREATE(CTivLoginView)
 public:
  CTivLoginView();
  void OnDraw(CDC* pDC) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd, public ISignInHost {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  // ISignInHost
  char GetLanguageLetter() const override;
  BOOL TakeRestartCredentials(CString& rUserID, CString& rPassword) override;
  CString GetRestartReason() const override;
  BOOL TakeAutoSignIn(CString& rUserID, CString& rPassword) override;
  void ClearReconnectMark() override;
  void SetHandOver(const std::string& block, LONG lKey) override;
  void SetSignInResult(const CString& strUserID, const CString& strPassword, BOOL bUpdateFlag,
                       BOOL bLanguageFlag) override;

  // The command line the frame reads at creation (the application's by default).
  void SetCommandLine(LPCSTR lpszCmdLine) {
    m_strCmdLine = lpszCmdLine ? lpszCmdLine : "";
    m_bCmdLineSet = TRUE;
  }
  // How long the terminal may take to report (kTerminalWaitMs unless changed).
  void SetTerminalWait(UINT nMs) { m_nTerminalWaitMs = nMs; }
  // The unattended mode: credentials given, message boxes printed and answered.
  void SetAutoSignIn(const CString& strUserID, const CString& strPassword);

  BOOL StartTerminal();
  const CString& GetReconnectMark() const { return m_strReconnectMark; }
  const CString& GetRestartHandle() const { return m_strRestartHandle; }
  // The log-on line of the last StartTerminal (field 4 as sent).
  const CString& GetLogonLine() const { return m_strLogonLine; }
  UINT_PTR GetTimerID() const { return m_nTimerID; }
  // The dialog while it runs (null otherwise).
  CWnd* GetSignInDialog() const { return m_pSignInDlg; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Runs the sign-in dialog modally; replaceable for tests.
  virtual INT_PTR RunSignInDialog();
  void ShowFailure(UINT nID);
  void EndLauncher(int nExitCode);
  void WipeSecrets();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSignIn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartTerminal(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTerminalReady(WPARAM wParam, LPARAM lParam);

  BOOL m_bUpdateFlag = FALSE;
  BOOL m_bLanguageFlag = FALSE;
  CString m_strReconnectMark;
  char m_szUserID[16];
  char m_szPassword[40];
  std::string m_handOver;
  int m_nHandOverLength = 0;
  LONG m_lHandOverKey = 0;
  UINT_PTR m_nTimerID = 0;

  CString m_strCmdLine;
  BOOL m_bCmdLineSet = FALSE;
  CString m_strRestartHandle;  // field 1 of the restart line, until taken
  CString m_strRestartReason;
  CString m_strUserID;  // the dialog's result until enciphered
  CString m_strPassword;
  BOOL m_bAutoSignIn = FALSE;
  BOOL m_bAutoTaken = FALSE;
  CString m_strAutoUserID;
  CString m_strAutoPassword;
  CString m_strLogonLine;
  CString m_strOneTimeHandle;  // the file written for an update start
  UINT m_nTerminalWaitMs = kTerminalWaitMs;
  CWnd* m_pSignInDlg = nullptr;
  DECLARE_MESSAGE_MAP()
};
