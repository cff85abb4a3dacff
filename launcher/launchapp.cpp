// The launcher's application object and hidden frame: single copy, outside programs,
// language library, sign-in, the start of the terminal and the hand-over.
#include "launchapp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "basekit/cipher.h"
#include "basekit/programwindows.h"
#include "basekit/restartcredentials.h"
#include "launcher.h"
#include "launcherimpl.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/ownerfiles.h"
#include "platform/secrets.h"
#include "platform/winprocess.h"

#include "signindlg.h"

namespace {

// The leading ".\\" ties these paths to the working folder. The profile functions would look for a
// bare file name in the Windows folder instead.
constexpr char kMultiRunFile[] = ".\\SysFiles\\Default\\MultiRunMode.ini";
constexpr char kLauncherIni[] = ".\\SysFiles\\User\\launcher.ini";
constexpr char kAutoReconnectLog[] = ".\\SysFiles\\User\\AutoReconnect.log";

// CreateProcess may write into its command line, so it gets a private, writable copy. Both handles
// are closed at once, which does not end the program. TRUE means only that the process was
// created; that the terminal is up is learned later, from WM_TIV_TERMINAL_READY.
BOOL DefaultStartProcess(LPCSTR lpszCmdLine) {
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line(lpszCmdLine ? lpszCmdLine : "");
  // No program path: the first word names the program (found beside the launcher).
  if (!::CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return FALSE;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return TRUE;
}

// Never null: SetTerminalStartHook puts DefaultStartProcess back when it is given null, so
// StartTerminal calls it unchecked.
LAUNCHER_START_PROCESS g_pfnStartProcess = DefaultStartProcess;
HMODULE g_hLanguage = nullptr;

// The frame of the unattended mode (null: none).
CMainFrame* g_pAutoFrame = nullptr;

}  // namespace

int LauncherAutoMessageBox(HWND, LPCSTR lpszText, LPCSTR, UINT nType) {
  std::fprintf(stderr, "launcher: %s\n", lpszText ? lpszText : "");
  std::fflush(stderr);
  // Posted, not sent: the box returns its answer first, and the dialog handles the cancel once its
  // message loop runs again. Before the frame exists, or while no dialog is running, the text is
  // only printed and answered.
  if (g_pAutoFrame != nullptr) {
    if (CWnd* pDlg = g_pAutoFrame->GetSignInDialog())
      if (pDlg->GetSafeHwnd()) pDlg->PostMessage(WM_TIV_LAUNCHER_CANCEL, 0, 0);
  }
  // One row for each box type, MB_OK (0) to MB_RETRYCANCEL (5), and one column for each default
  // button. MB_YESNO | MB_DEFBUTTON2 is 0x104: row 4, column 1, so IDNO. Short rows are filled up
  // with an answer the box does have.
  static const int kAnswers[][3] = {
      {IDOK, IDOK, IDOK},          {IDOK, IDCANCEL, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},     {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
  };
  UINT kind = nType & MB_TYPEMASK;
  // A type past the table is answered like MB_OK, and a fourth default button like the first, so
  // the table is never read out of bounds.
  if (kind >= sizeof kAnswers / sizeof kAnswers[0]) kind = 0;
  UINT def = (nType & MB_DEFMASK) >> 8;
  if (def > 2) def = 0;
  return kAnswers[kind][def];
}

// ---------------------------------------------------------------------------------------
// Language library

char LanguageLetterOf(LPCSTR lpszLanguage) {
  CString value(lpszLanguage ? lpszLanguage : "");
  if (value.CompareNoCase("KOREAN") == 0) return 'K';
  if (value.CompareNoCase("ENGLISH") == 0) return 'E';
  if (value.CompareNoCase("CHINA") == 0) return 'C';
  return 'J';
}

// A missing file or entry gives the default "KOREAN" and so 'K', while a value that is present but
// unknown gives 'J'.
char GetLanguageLetter() {
  char value[129] = {0};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "KOREAN", value, sizeof value, kLauncherIni);
  return LanguageLetterOf(value);
}

CString LanguageLibraryPath(char cLetter) {
  char dir[MAX_PATH] = {0};
  ::GetCurrentDirectory(MAX_PATH, dir);
  CString folder(dir);
  // The separators are unified first, so that the loop has only '/' to trim: "C:\\Apps\\" becomes
  // "C:/Apps/", then "C:/Apps", and the letter 'E' gives "C:/Apps/launchreseng.dll".
  folder.Replace('\\', '/');
  while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/') folder.Delete(folder.GetLength() - 1);
  switch (cLetter) {
    case 'J': return folder + "/launchresjap.dll";
    case 'E': return folder + "/launchreseng.dll";
    case 'C': return folder + "/launchres.dll";
    default: return folder + "/launchreskor.dll";
  }
}

HMODULE LoadLanguageLibrary() {
  // Only a success is remembered: after a failed load the handle is still null, and the next call
  // reads the setting and tries again.
  if (g_hLanguage == nullptr) g_hLanguage = ::LoadLibrary(LanguageLibraryPath(GetLanguageLetter()));
  return g_hLanguage;
}

// Said without resources, since they are what is missing: on standard error and in a plain
// box (which the unattended mode answers on standard error too).
void ReportMissingLanguageLibrary() {
  // The setting is read again as text because the message quotes the value as configured, which
  // the letter no longer tells: any unknown word has become 'J'.
  char value[129] = {0};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "KOREAN", value, sizeof value, kLauncherIni);
  const CString path = LanguageLibraryPath(LanguageLetterOf(value));
  CString text;
  text.Format("无法加载语言资源库 %s (SysFiles\\User\\launcher.ini [CUSTOM] LANGUAGE=%s).\n"
              "Cannot load the language library %s (SysFiles\\User\\launcher.ini [CUSTOM] LANGUAGE=%s).",
              LPCSTR(path), value, LPCSTR(path), value);
  std::fprintf(stderr, "launcher: %s\n", LPCSTR(text));
  std::fflush(stderr);
  AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------------------------------
// Command lines

CString FirstCommandArgument(LPCSTR lpszCmdLine) {
  CString line(lpszCmdLine ? lpszCmdLine : "");
  int pos = 0;
  for (;;) {
    CString word = line.Tokenize(" \t", pos);
    // Tokenize sets pos to -1 when no word is left, which ends the loop. Runs of blanks count as
    // one separator, and quotes have no meaning, so an argument cannot contain a blank.
    if (pos < 0 || word.IsEmpty()) return CString();
    if (word.Left(2) != "--") return word;
  }
}

BOOL HasCommandOption(LPCSTR lpszCmdLine, LPCSTR lpszOption) {
  CString line(lpszCmdLine ? lpszCmdLine : "");
  int pos = 0;
  for (;;) {
    CString word = line.Tokenize(" \t", pos);
    if (pos < 0 || word.IsEmpty()) return FALSE;
    // The whole word must match, case included: "--auto-signin=1" or "--Auto-SignIn" does not
    // count as "--auto-signin".
    if (word == lpszOption) return TRUE;
  }
}

CString BuildLogonCommandLine(BOOL bUpdateFlag, BOOL bLanguageFlag, LPCSTR lpszCredential, LPCSTR lpszReconnect) {
  CString line;
  // Empty values keep their '|', so each field stays at its number, counted from 0. With only the
  // update flag set and a handle H the line ends in "|0100|1||H||": field 2 is "1", 3 is empty, 4
  // is H and 5 is empty.
  line.Format("terminal.exe ChinaVerLogOnFinished|0100|%s|%s|%s|%s|", bUpdateFlag ? "1" : "", bLanguageFlag ? "1" : "",
              lpszCredential ? lpszCredential : "", lpszReconnect ? lpszReconnect : "");
  return line;
}

LAUNCHER_RESTART_LINE ApplyRestartLine(LPCSTR lpszCmdLine) {
  LAUNCHER_RESTART_LINE r;
  CString arg = FirstCommandArgument(lpszCmdLine);
  const int nMarker = int(std::strlen(LAUNCHER_RESTART_MARKER));
  // Only the beginning is compared, so text may follow the marker before the first '|'. Without
  // the marker every field stays empty, whatever the argument holds.
  r.bRestart = arg.Left(nMarker) == LAUNCHER_RESTART_MARKER;
  if (!r.bRestart) return r;
  CString handle;
  AfxExtractSubString(handle, arg, 1, '|');
  // Anything but a handle (an older line's 56 numbers) is never read as credentials.
  if (IsRestartCredentialHandle(handle)) r.strHandle = handle;
  // Wiped even when it was refused as a handle, since an older line carries credentials in this
  // place.
  WipeSecretText(handle);
  AfxExtractSubString(r.strReason, arg, 2, '|');
  AfxExtractSubString(r.strReconnect, arg, 3, '|');
  return r;
}

// ---------------------------------------------------------------------------------------
// Start-up checks, hand-over file, process start

BOOL MultiRunAllowed() { return ::GetPrivateProfileInt("MultiRun", "Check", 0, kMultiRunFile) == 1; }

HWND FindRunningCopy(BOOL bRestartLine) {
  if (MultiRunAllowed()) return nullptr;
  // A restarted launcher tolerates a launcher that is still closing, never a terminal.
  if (!bRestartLine)
    if (HWND h = ::FindWindow(kLauncherWndClass, nullptr)) return h;
  return ::FindWindow(kTerminalWndClass, nullptr);
}

BOOL WriteHandoverFile(LPCSTR lpszPath, const std::string& block) {
  if (lpszPath == nullptr || *lpszPath == '\0') return FALSE;
  // Owner-only, and one replacement of the name: a reader sees the old file or the whole
  // new one, and a link that held the name is replaced, never followed.
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath), block, 0600);
}

// Gives back the previous hook, so that a caller can restore it afterwards.
LAUNCHER_START_PROCESS SetTerminalStartHook(LAUNCHER_START_PROCESS pfnHook) {
  LAUNCHER_START_PROCESS old = g_pfnStartProcess;
  g_pfnStartProcess = pfnHook ? pfnHook : DefaultStartProcess;
  return old;
}

BOOL LauncherStartChecks(LPCSTR lpszCmdLine) {
  CString arg = FirstCommandArgument(lpszCmdLine);
  const BOOL bRestart = arg.Left(int(std::strlen(LAUNCHER_RESTART_MARKER))) == LAUNCHER_RESTART_MARKER;
  const BOOL bEmpty = arg.IsEmpty();
  // Both answers are taken from the argument before it is wiped. Options do not count as an
  // argument: with "--auto-signin" alone bEmpty is TRUE and the renames below still run.
  WipeSecretText(arg);
  if (HWND hOther = FindRunningCopy(bRestart)) {
    if (::IsIconic(hOther)) ::ShowWindow(hOther, SW_RESTORE);
    ::SetForegroundWindow(hOther);
    return FALSE;
  }
  // Reached only when no copy stands in the way, so a start that merely brings another window
  // forward moves no files.
  if (bEmpty) ApplyOutProgramRenames();
  return TRUE;
}

BOOL RegisterLauncherWindowClass() {
  WNDCLASS wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  // FALSE for a class that already exists, so that ExitInstance unregisters only what this call
  // registered.
  if (::GetClassInfo(hInst, kLauncherWndClass, &wc)) return FALSE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = hInst;
  wc.hIcon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_LAUNCHER_MAINFRAME));
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kLauncherWndClass;
  return AfxRegisterClass(&wc);
}

// ---------------------------------------------------------------------------------------
// CTivLoginApp

BEGIN_MESSAGE_MAP(CTivLoginApp, CWinApp)
END_MESSAGE_MAP()

CTivLoginApp::CTivLoginApp() = default;

BOOL CTivLoginApp::InitInstance() {
  // The password typed or handed in lives in this process: no core file of it is written.
  platform::KeepOutOfCoreFiles();
  LPCSTR cmd = m_lpCmdLine ? m_lpCmdLine : "";
  if (HasCommandOption(cmd, LAUNCHER_AUTO_SIGNIN_OPTION)) {
    // The credentials come on standard input, never from the arguments or environment.
    m_bAutoSignIn = TRUE;
    std::string user, password;
    std::getline(std::cin, user);
    std::getline(std::cin, password);
    // Strips the line end, with the '\r' of a CRLF input, then limits the text to 64 bytes. A
    // missing line simply leaves an empty string.
    auto cut = [](std::string& s) {
      while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
      if (s.size() > 64) s.resize(64);
    };
    cut(user);
    cut(password);
    m_strAutoUserID = user.c_str();
    m_strAutoPassword = password.c_str();
    platform::SecureWipe(password.data(), password.size());
    WipeSecretBytes(user.data(), user.size());
    WipeSecretBytes(password.data(), password.size());
    // Set before the start checks and the language library, so that a failure there is printed and
    // answered instead of waiting for a click nobody makes.
    AfxSetMessageBoxHook(LauncherAutoMessageBox);
  }

  if (!LauncherStartChecks(cmd)) {
    // An unattended start that finds another copy running reports a failed sign-in, since none
    // took place. An ordinary start has done its work by showing that copy.
    m_nExitCode = m_bAutoSignIn ? LAUNCHER_EXIT_SIGNIN_FAILED : LAUNCHER_EXIT_OK;
    return FALSE;
  }

  m_bClassRegistered = RegisterLauncherWindowClass() ? 1 : 0;
  AddDocTemplate(new CSingleDocTemplate(IDR_LAUNCHER_MAINFRAME, RUNTIME_CLASS(CTivLoginDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CTivLoginView)));
  HMODULE hLanguage = LoadLanguageLibrary();
  if (hLanguage == nullptr) {
    ReportMissingLanguageLibrary();
    m_nExitCode = LAUNCHER_EXIT_NO_LANGUAGE;
    return FALSE;
  }
  // Must come before LoadFrame, which loads the frame's resources through this handle.
  AfxSetResourceHandle(hLanguage);

  auto* pFrame = new CMainFrame;
  if (m_bAutoSignIn) {
    // Handed over before the window is created, because OnCreate posts the message that starts the
    // sign-in.
    pFrame->SetAutoSignIn(m_strAutoUserID, m_strAutoPassword);
    WipeSecretText(m_strAutoUserID);
    WipeSecretText(m_strAutoPassword);
  }
  // A frame whose creation failed has deleted itself with its window.
  if (!pFrame->LoadFrame(IDR_LAUNCHER_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  m_pMainWnd = pFrame;
  pFrame->ShowWindow(SW_SHOW);
  pFrame->UpdateWindow();
  return TRUE;
}

int CTivLoginApp::ExitInstance() {
  if (m_bClassRegistered) ::UnregisterClass(kLauncherWndClass, AfxGetInstanceHandle());
  int nCode = CWinApp::ExitInstance();
  // A failure recorded by the launcher wins over the code the message loop ended with.
  return m_nExitCode != LAUNCHER_EXIT_OK ? m_nExitCode : nCode;
}

// ---------------------------------------------------------------------------------------
// Document and view: empty, for the template.

IMPLEMENT_DYNCREATE(CTivLoginDoc, CDocument)
BEGIN_MESSAGE_MAP(CTivLoginDoc, CDocument)
END_MESSAGE_MAP()
CTivLoginDoc::CTivLoginDoc() = default;

IMPLEMENT_DYNCREATE(CTivLoginView, CView)
BEGIN_MESSAGE_MAP(CTivLoginView, CView)
END_MESSAGE_MAP()
CTivLoginView::CTivLoginView() = default;
void CTivLoginView::OnDraw(CDC*) {}

// ---------------------------------------------------------------------------------------
// CMainFrame

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(WM_TIV_LAUNCHER_SIGN_IN, &CMainFrame::OnSignIn)
  ON_MESSAGE(WM_TIV_LAUNCHER_START_TERMINAL, &CMainFrame::OnStartTerminal)
  ON_MESSAGE(WM_TIV_TERMINAL_READY, &CMainFrame::OnTerminalReady)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  // Filled with blanks and without a terminating zero: until OnSignIn enciphers into them, neither
  // field may be read as a C string.
  std::memset(m_szUserID, ' ', sizeof m_szUserID);
  std::memset(m_szPassword, ' ', sizeof m_szPassword);
}

CMainFrame::~CMainFrame() {
  WipeSecrets();
  if (g_pAutoFrame == this) g_pAutoFrame = nullptr;
}

// Runs from OnDestroy and again from the destructor, so it must work on members that are already
// empty. The destructor's call also covers a frame whose window was never created.
void CMainFrame::WipeSecrets() {
  WipeSecretBytes(m_szUserID, sizeof m_szUserID);
  WipeSecretBytes(m_szPassword, sizeof m_szPassword);
  if (!m_handOver.empty()) WipeSecretBytes(m_handOver.data(), m_handOver.size());
  m_handOver.clear();
  m_nHandOverLength = 0;
  WipeSecretText(m_strUserID);
  WipeSecretText(m_strPassword);
  WipeSecretText(m_strAutoUserID);
  WipeSecretText(m_strAutoPassword);
}

void CMainFrame::SetAutoSignIn(const CString& strUserID, const CString& strPassword) {
  m_bAutoSignIn = TRUE;
  m_strAutoUserID = strUserID;
  m_strAutoPassword = strPassword;
  g_pAutoFrame = this;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Nothing of the frame is ever seen: a borderless pop-up of no size at the origin.
  cs.style = WS_POPUP;
  cs.dwExStyle = 0;
  cs.x = cs.y = cs.cx = cs.cy = 0;
  cs.hMenu = nullptr;
  cs.lpszName = nullptr;
  // The class must be registered before the frame is created. It is also the name by which
  // FindRunningCopy finds this launcher from a second one.
  cs.lpszClass = kLauncherWndClass;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  SetWindowText(LauncherString(IDR_LAUNCHER_MAINFRAME));
  if (!m_bCmdLineSet) {
    CWinApp* pApp = AfxGetApp();
    m_strCmdLine = pApp && pApp->m_lpCmdLine ? pApp->m_lpCmdLine : "";
  }
  CString arg = FirstCommandArgument(m_strCmdLine);
  // The reconnect mark is field 3 of whatever the first argument is, with or without the restart
  // marker. The handle and the reason below are taken only from a restart line.
  AfxExtractSubString(m_strReconnectMark, arg, 3, '|');
  WipeSecretText(arg);
  LAUNCHER_RESTART_LINE restart = ApplyRestartLine(m_strCmdLine);
  m_strRestartHandle = restart.strHandle;
  m_strRestartReason = restart.strReason;
  WipeSecretText(m_strCmdLine);
  // Posted, so that creation is finished before OnSignIn opens its modal dialog.
  PostMessage(WM_TIV_LAUNCHER_SIGN_IN, 0, 0);
  return 0;
}

void CMainFrame::OnDestroy() {
  if (m_nTimerID) KillTimer(m_nTimerID);
  m_nTimerID = 0;
  WipeSecrets();
  CMDIFrameWnd::OnDestroy();
}

// The "::" is needed: without it the method would call itself without end.
char CMainFrame::GetLanguageLetter() const { return ::GetLanguageLetter(); }

BOOL CMainFrame::TakeRestartCredentials(CString& rUserID, CString& rPassword) {
  if (m_strRestartHandle.IsEmpty()) return FALSE;
  CString handle = m_strRestartHandle;
  // Emptied before the file is read, so a handle is tried only once: a second call returns FALSE
  // even if the first could not read the file.
  m_strRestartHandle.Empty();
  return TakeRestartCredentialFile(handle, rUserID, rPassword);
}

CString CMainFrame::GetRestartReason() const { return m_strRestartReason; }

BOOL CMainFrame::TakeAutoSignIn(CString& rUserID, CString& rPassword) {
  // Once, and even when empty: the dialog then refuses them and the unattended run ends.
  if (!m_bAutoSignIn || m_bAutoTaken) return FALSE;
  m_bAutoTaken = TRUE;
  rUserID = m_strAutoUserID;
  rPassword = m_strAutoPassword;
  WipeSecretText(m_strAutoUserID);
  WipeSecretText(m_strAutoPassword);
  return TRUE;
}

void CMainFrame::ClearReconnectMark() {
  if (m_strReconnectMark.IsEmpty()) return;
  m_strReconnectMark.Empty();
  // Tries up to five times, 100 ms apart, while the log exists but cannot be deleted. A log that
  // is already gone counts as done. At worst this holds up the window's thread for half a second.
  for (int i = 0; i < 5; ++i) {
    if (::DeleteFile(kAutoReconnectLog) || ::GetFileAttributes(kAutoReconnectLog) == INVALID_FILE_ATTRIBUTES) break;
    ::Sleep(100);
  }
}

void CMainFrame::SetHandOver(const std::string& block, LONG lKey) {
  // The old block is overwritten before the assignment, which may free its memory or leave part of
  // it behind a shorter block.
  if (!m_handOver.empty()) WipeSecretBytes(m_handOver.data(), m_handOver.size());
  m_handOver = block;
  m_nHandOverLength = int(block.size());
  m_lHandOverKey = lKey;
}

void CMainFrame::SetSignInResult(const CString& strUserID, const CString& strPassword, BOOL bUpdateFlag,
                                 BOOL bLanguageFlag) {
  m_strUserID = strUserID;
  m_strPassword = strPassword;
  m_bUpdateFlag = bUpdateFlag;
  m_bLanguageFlag = bLanguageFlag;
}

INT_PTR CMainFrame::RunSignInDialog() {
  CTivLoginDlg dlg(this, this);
  // The dialog lives on this stack frame, so the pointer is valid only during DoModal.
  // LauncherAutoMessageBox uses it to cancel a running sign-in.
  m_pSignInDlg = &dlg;
  INT_PTR nResult = dlg.DoModal();
  m_pSignInDlg = nullptr;
  return nResult;
}

// The code is passed on only in the unattended mode. DestroyWindow ends in the frame deleting
// itself, so callers must not touch a member afterwards; they only return.
void CMainFrame::EndLauncher(int nExitCode) {
  if (auto* pApp = dynamic_cast<CTivLoginApp*>(AfxGetApp())) {
    if (m_bAutoSignIn) pApp->SetExitCode(nExitCode);
  }
  DestroyWindow();
}

LRESULT CMainFrame::OnSignIn(WPARAM, LPARAM) {
  if (!AfxSocketInit()) {
    AfxMessageBox(LauncherString(57364), MB_OK);
    EndLauncher(LAUNCHER_EXIT_SIGNIN_FAILED);
    return 0;
  }
  if (RunSignInDialog() == IDOK) {
    EncipherCredentialFields(m_strUserID, m_strPassword, m_szUserID, m_szPassword);
    WipeSecretText(m_strUserID);
    WipeSecretText(m_strPassword);
    // The plain texts are wiped before the terminal is started. SendMessage runs StartTerminal
    // within this call, and a failed start destroys the frame there, so nothing but the return may
    // follow.
    SendMessage(WM_TIV_LAUNCHER_START_TERMINAL, 0, 0);
    return 0;
  }
  if (!m_strReconnectMark.IsEmpty()) ClearReconnectMark();
  EndLauncher(LAUNCHER_EXIT_SIGNIN_FAILED);
  return 0;
}

LRESULT CMainFrame::OnStartTerminal(WPARAM, LPARAM) {
  StartTerminal();
  return 0;
}

BOOL CMainFrame::StartTerminal() {
  // The credentials never go on the command line, which every local user can read. A
  // normal start leaves field 4 empty (they travel in the hand-over); a start that will
  // restart the launcher after its own update names a one-time file for it.
  CString credential;
  if (m_bUpdateFlag) {
    m_strOneTimeHandle = WriteRestartCredentials(m_szUserID, m_szPassword);
    credential = m_strOneTimeHandle;
  }
  m_strLogonLine = BuildLogonCommandLine(m_bUpdateFlag, m_bLanguageFlag, credential, m_strReconnectMark);
  if (g_pfnStartProcess(m_strLogonLine)) {
    // Started only once the process exists. From here either OnTerminalReady or OnTimer ends the
    // launcher.
    m_nTimerID = SetTimer(kTerminalWaitTimer, m_nTerminalWaitMs, nullptr);
    return TRUE;
  }
  // Takes back what an update start had prepared: the launcher copy, and the one-time credential
  // file that no restarted launcher will now collect.
  if (m_bUpdateFlag) {
    CUpdateFiles::DiscardLauncherCopy();
    DeleteRestartCredentialFile(m_strOneTimeHandle);
  }
  ShowFailure(57361);
  EndLauncher(LAUNCHER_EXIT_TERMINAL_FAILED);
  return FALSE;
}

void CMainFrame::ShowFailure(UINT nID) {
  CWnd* pDesktop = CWnd::FromHandle(::GetDesktopWindow());
  pDesktop->MessageBox(LauncherString(nID), AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTerminalWaitTimer) {
    CMDIFrameWnd::OnTimer(nIDEvent);
    return;
  }
  // Stopped before the message box: the box handles messages while it is open, and a repeating
  // timer would come back here and open another. The wait is over after 20 seconds by default; the
  // terminal process itself is not ended.
  KillTimer(kTerminalWaitTimer);
  m_nTimerID = 0;
  if (m_bUpdateFlag) {
    CUpdateFiles::DiscardLauncherCopy();
    DeleteRestartCredentialFile(m_strOneTimeHandle);
  }
  ShowFailure(57360);
  EndLauncher(LAUNCHER_EXIT_TERMINAL_FAILED);
}

LRESULT CMainFrame::OnTerminalReady(WPARAM, LPARAM) {
  if (m_nTimerID) KillTimer(m_nTimerID);
  m_nTimerID = 0;
  int nExit = LAUNCHER_EXIT_TERMINAL_FAILED;
  HWND hTerminal = ::FindWindow(kTerminalWndClass, nullptr);
  // The order matters: the file is written only when there is a window to tell and a block to
  // give, and it is complete before the message goes out. SendMessage waits for the answer, so the
  // frame and its key outlive the terminal's reading.
  if (hTerminal != nullptr && !m_handOver.empty() && WriteHandoverFile(LAUNCHER_HANDOVER_FILE, m_handOver)) {
    LRESULT r = ::SendMessage(hTerminal, WM_TIV_START_SESSION, 0, m_lHandOverKey);
    if (r == 1) {
      nExit = LAUNCHER_EXIT_OK;
    } else {
      // Not taken: the terminal deletes what it reads, so what is left is unread.
      ::DeleteFile(LAUNCHER_HANDOVER_FILE);
    }
  }
  // Ends the launcher in either case. The code is still LAUNCHER_EXIT_TERMINAL_FAILED unless the
  // terminal answered 1.
  EndLauncher(nExit);
  return 0;
}
