#pragma once
// The end of the terminal: the restart count-down dialog, the bounded close of the
// connections and the crash log.
#include "terminal.h"
#include "platform/afxdlg.h"
#include "platform/afxstdctl.h"

// ---------------------------------------------------------------------------------------
// Crash log

// Total bound of one crash report: writing, the application's hook and the close of
// the connections. When it is reached the process ends with the fault's signal.
inline constexpr unsigned kCrashReportBoundSec = 5;
// The part of that bound the application's hook gives the connection threads.
inline constexpr DWORD kCrashCloseBoundMs = 2000;

// Installs the fault handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and sets the log
// path to the program file with ".LOG" for its extension. Runs once at static start-up;
// later calls only re-install the handlers.
TERMINAL_API void InstallCrashLog();
// The log file (a Linux path). Tests point it into their temp folder.
TERMINAL_API void SetCrashLogPath(LPCSTR lpszPath);
TERMINAL_API LPCSTR GetCrashLogPath();
// The log path for a program file: everything from the last '.' of the file name
// replaced by ".LOG", or ".LOG" appended when the name has none.
TERMINAL_API CString CrashLogPathFor(LPCSTR lpszProgram);
// The fixed name of a system exception code ("ACCESS_VIOLATION" for C0000005), or
// an empty text.
TERMINAL_API LPCSTR CrashExceptionName(DWORD dwCode);
// The exception code a signal stands for (SIGSEGV: C0000005, SIGFPE by its si_code, ...).
TERMINAL_API DWORD CrashExceptionCode(int nSignal, int nSiCode);

// ---------------------------------------------------------------------------------------
// Restart count-down

inline constexpr UINT IDD_RELOGIN_CONFIRM = 766;
inline constexpr UINT IDC_RELOGIN_COUNTDOWN = 767;
inline constexpr UINT_PTR kReLoginCountdownTimer = 1060;
inline constexpr int kReLoginCountdownSeconds = 3;

// Shown before the terminal restarts itself for an update: "%1秒后自动开始." counts
// 3, 2, 1 and the dialog ends with IDOK; button 1 ends it at once, Escape with IDCANCEL.
class TERMINAL_API CReLoginConfirmDlg : public CDialog {
 public:
  explicit CReLoginConfirmDlg(CWnd* pParent = nullptr);

  int GetSecondsLeft() const { return m_nSecondsLeft; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void ShowCountdown();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CStatic m_stcCountdown;
  CString m_strFormat;
  int m_nSecondsLeft = kReLoginCountdownSeconds;
  UINT_PTR m_nTimer = 0;
};
#include "core/shutdown/logout_session.h"
