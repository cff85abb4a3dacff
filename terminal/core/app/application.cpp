/*
 * Runs the terminal's process from launch to exit. InitInstance accepts only a command line that
 * begins with the launcher's keyword; it then either swaps in the launcher's downloaded files and
 * ends the process, or loads the language resources and builds the hidden main frame. The parsed
 * line is kept process-wide because its identity field goes back to the launcher when ExitInstance
 * carries out a requested restart. Both restarts, after an update and at exit, pass through
 * RestartLauncher and the replaceable start hook.
 */
#include "core/app/application.h"

#include <cstdlib>
#include <cstring>

#include "basekit/cipher.h"
#include "basekit/kitdata.h"
#include "core/mainframe/mainframe.h"
#include "core/protocol/window_messages.h"
#include "gateway/commthread.h"
#include "platform/afxdisp.h"
#include "platform/secrets.h"
#include "platform/winprocess.h"
#include "core/app/document_manager.h"
#include "core/diagnostics/road_hooks.h"

namespace {

CIFTivExceptionHandle* g_pExceptionHandler = nullptr;
TERMINAL_CMDLINE g_cmdline;
TERMINAL_START_PROCESS g_pfnStartProcess = nullptr;

// A missing, empty or non-numeric field counts as 0. In "ChinaVerLogOnFinished|7|0|0|abc|2" the
// keyword is field 0 and field 5 gives 2.
int FieldNumber(LPCSTR lpszCmdLine, int nField) {
  CString field;
  AfxExtractSubString(field, lpszCmdLine, nField, '|');
  return field.IsEmpty() ? 0 : atoi(field);
}

BOOL FileExists(LPCSTR lpszPath) {
  DWORD attr = ::GetFileAttributes(lpszPath);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL StartProcess(LPCSTR lpszCmdLine) {
  if (g_pfnStartProcess) return g_pfnStartProcess(lpszCmdLine);
  // CreateProcess takes a writable command line, hence the copy. With no application name passed,
  // the program to run is the first word of that line.
  CString line(lpszCmdLine);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcess(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return FALSE;
  line.ReleaseBuffer();
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return TRUE;
}

// The old name is released with free, so the new one must come from strdup; a string literal
// stored here would break the next free.
void SetAppName(CWinApp* pApp, LPCSTR lpszName) {
  std::free(const_cast<char*>(pApp->m_pszAppName));
  pApp->m_pszAppName = ::strdup(lpszName);
}

// The running terminal of another process, unless several may run.
BOOL CheckSingleInstance() {
  // A value of 1 in the ini file skips the check. The path is relative, so the current folder
  // decides which file is read.
  if (::GetPrivateProfileInt("MultiRun", "Check", 0, ".\\SysFiles\\Default\\MultiRunMode.ini") == 1) return TRUE;
  HWND hWnd = ::FindWindow(kTerminalWndClass, nullptr);
  if (!hWnd) return TRUE;
  // A minimized window would stay an icon if it were only brought to the foreground.
  if (::IsIconic(hWnd)) ::ShowWindow(hWnd, SW_RESTORE);
  ::SetForegroundWindow(hWnd);
  return FALSE;
}

}  // namespace

void SetTivExceptionHandler(CIFTivExceptionHandle* pHandler) { g_pExceptionHandler = pHandler; }
CIFTivExceptionHandle* GetTivExceptionHandler() { return g_pExceptionHandler; }
const TERMINAL_CMDLINE& TerminalCommandLine() { return g_cmdline; }

TERMINAL_START_KIND ParseTerminalCommandLine(LPCSTR lpszCmdLine, TERMINAL_CMDLINE* pInfo) {
  const size_t nKeyword = strlen(kLogonKeyword);
  if (!lpszCmdLine || !*lpszCmdLine || strncmp(lpszCmdLine, kLogonKeyword, nKeyword) != 0) return kStartRefused;
  TERMINAL_CMDLINE info;
  info.nVersion = FieldNumber(lpszCmdLine, 1);
  info.nUpdate = FieldNumber(lpszCmdLine, 2);
  info.nMode = FieldNumber(lpszCmdLine, 3);
  AfxExtractSubString(info.strIdentity, lpszCmdLine, 4, '|');
  info.nReconnect = FieldNumber(lpszCmdLine, 5);
  // Either field alone is enough: "...|7|0|1|abc|0" has update 0 and mode 1 and is an update
  // start, while 0 in both is a normal one.
  TERMINAL_START_KIND kind = (info.nUpdate != 0 || info.nMode != 0) ? kStartUpdate : kStartNormal;
  if (pInfo) *pInfo = info;
  return kind;
}

CString BuildLauncherRestartLine(LPCSTR lpszIdentity, const RESTART_REQUEST& request) {
  CString line;
  line.Format(".\\launcher.exe %s|%s|", kRestartKeyword, lpszIdentity ? lpszIdentity : "");
  // Bit 0 fills the first slot; bits 1 and 2 share the second, where bit 1 wins. Options 5 gives
  // "1/2/", 6 gives "/1/", and 0 leaves the whole field empty.
  if (request.nOptions != 0) {
    if (request.nOptions & 1) line += "1";
    line += "/";
    if (request.nOptions & 2)
      line += "1";
    else if (request.nOptions & 4)
      line += "2";
    line += "/";
  }
  line += "|";
  CString count;
  count.Format("%d|", request.nReconnect);
  line += count;

  // The text field keeps its 40 numbers, but a command line is readable by every local
  // user: the requested text (a new password) is never put into it, only blanks.
  char buffer[sizeof(request.szBuffer)];
  memset(buffer, ' ', sizeof(buffer));
  CZMCLibrary cipher;
  cipher.Encryption(buffer, sizeof(buffer), 1);
  for (char c : buffer) {
    CString number;
    // The cast to signed char fixes the range at -128 to 127 whatever the signedness of plain
    // char: a result byte of 0xF0 is written as "-16/".
    number.Format("%d/", (int)(signed char)(c ^ kCredentialMask));
    line += number;
  }
  line += "|";
  return line;
}

// Returns the previous hook so that a caller can put it back; null selects the real CreateProcess
// again.
TERMINAL_START_PROCESS SetLauncherStartHook(TERMINAL_START_PROCESS pfnHook) {
  TERMINAL_START_PROCESS old = g_pfnStartProcess;
  g_pfnStartProcess = pfnHook;
  return old;
}

BOOL RestartLauncher(LPCSTR lpszIdentity, const RESTART_REQUEST& request) {
  CString handle;
  if (request.bCredentials) handle = WriteRestartCredentials(request.szUserID, request.szPassword);
  // An empty handle means that no credentials were asked for or that their file could not be
  // written. The restart then still goes ahead, with the plain identity.
  CString line = BuildLauncherRestartLine(handle.IsEmpty() ? lpszIdentity : handle.GetString(), request);
  if (StartProcess(line)) return TRUE;
  // Deleted before the message box, which would otherwise keep the credential file on disk until
  // the user answers.
  if (!handle.IsEmpty()) DeleteRestartCredentialFile(handle);
  CString text;
  text.Format("Programs fail to create.[%s]", ".\\launcher.exe");
  AfxMessageBox(text, MB_OK);
  return FALSE;
}

BOOL ApplyPendingUpdate(LPCSTR lpszPath) {
  CString name(lpszPath ? lpszPath : "");
  // The later of the two separators ends the folder part. With neither, nSlash stays -1 and Mid(0)
  // keeps the whole name.
  int nSlash = name.ReverseFind('/');
  if (name.ReverseFind('\\') > nSlash) nSlash = name.ReverseFind('\\');
  name = name.Mid(nSlash + 1);
  // Two suffixes of three characters are cut off below, so at least one character must remain for
  // the target. "launcher.exe.cp.dn" has 18, the download 15 and the target 12.
  if (name.GetLength() <= 6) return FALSE;
  CString download = name.Left(name.GetLength() - 3);     // "launcher.exe.cp"
  CString target = download.Left(download.GetLength() - 3);  // "launcher.exe"
  if (!FileExists(download)) return FALSE;
  // One rename over the target: the old file stays in place until the new one replaces it.
  // A file still held by the closing launcher is retried.
  for (DWORD waited = 0;; waited += kUpdateRetryMs) {
    // Tries at 0, 10, ... 5000 ms of counted sleep, so at most 501 attempts. The time spent in the
    // calls themselves is not counted.
    if (::MoveFileEx(download, target, MOVEFILE_REPLACE_EXISTING)) return TRUE;
    if (waited >= kUpdateFileBoundMs) return FALSE;
    ::Sleep(kUpdateRetryMs);
  }
}

int ApplyLauncherUpdates() {
  static const char* const kPending[] = {
      "./launcher.exe.cp.dn",    "./launchreskor.dll.cp.dn", "./launchreseng.dll.cp.dn",
      "./launchresjap.dll.cp.dn", "./launchres.dll.cp.dn",
  };
  int nApplied = 0;
  // A file that fails does not stop the rest, but each one can use up its full bound: five held
  // files take about 25 seconds.
  for (LPCSTR path : kPending)
    if (ApplyPendingUpdate(path)) ++nApplied;
  return nApplied;
}

int RunUpdateMode(const TERMINAL_CMDLINE& info, DWORD dwCloseBoundMs) {
  HWND hLauncher = ::FindWindow(kLauncherWndClass, nullptr);
  if (!hLauncher) return -1;
  ::SendMessage(hLauncher, WM_CLOSE, 0, 0);
  // SendMessage returns once the launcher has handled WM_CLOSE, which need not mean that its
  // window is gone, so the window class is polled until it disappears or the bound is reached.
  for (DWORD waited = 0; ::FindWindow(kLauncherWndClass, nullptr); waited += kUpdateRetryMs) {
    if (waited >= dwCloseBoundMs) break;  // the files held by it will not rename
    ::Sleep(kUpdateRetryMs);
  }
  int nApplied = ApplyLauncherUpdates();
  if (nApplied > 0) {
    // The defaults carry no options, a reconnect count of 0 and no credentials, so the line reads
    // "identity||0|" after the keyword. RestartLauncher does not look at nRestart.
    RESTART_REQUEST request;
    RestartLauncher(info.strIdentity, request);
  }
  return nApplied;
}

BOOL RegisterTerminalWindowClass() {
  WNDCLASS wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  // Registering a class name twice fails, so an existing registration counts as success.
  if (::GetClassInfo(hInst, kTerminalWndClass, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = hInst;
  // The icon comes from the current resource handle, so InitInstance must have set the language
  // library before this runs.
  wc.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_TERMINAL_MAINFRAME));
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  // Without a class brush Windows does not erase the background; the frame has to paint its whole
  // area.
  wc.hbrBackground = nullptr;
  wc.lpszMenuName = MAKEINTRESOURCE(IDR_TERMINAL_MAINFRAME);
  wc.lpszClassName = kTerminalWndClass;
  return AfxRegisterClass(&wc);
}

BOOL StartTerminalFrame(CWinApp* pApp, const TERMINAL_CMDLINE& info) {
  int nError = 0;
  if (!_SocketInit(&nError)) {
    AfxMessageBox(35001, MB_OK);
    return FALSE;
  }
  RegisterTerminalWindowClass();
  if (!AfxOleInit()) {
    AfxMessageBox("프로그램 초기화에 실패하였습니다.\n프로그램을 종료합니다.[OLE]", MB_OK);
    return FALSE;
  }
  // The terminal keeps its profile under the launcher's key.
  pApp->SetRegistryKey(kLauncherWndClass);
  // Reads up to four recent files from the profile, so the registry key must be set first.
  pApp->LoadStdProfileSettings(4);

  // The manager is replaced before the template is added, so that the template lands in
  // CDocManagerEx. Its OpenNewFrame works only with exactly one template registered.
  delete pApp->m_pDocManager;
  pApp->m_pDocManager = new CDocManagerEx;
  pApp->AddDocTemplate(new CMultiDocTemplateEx(IDR_TERMINAL_MAINFRAME, RUNTIME_CLASS(CTivMain_ChinaDoc),
                                               RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CTivMain_ChinaView)));

  CMainFrame* pFrame = new CMainFrame;
  // A frame whose creation failed has deleted itself with its window.
  if (!pFrame->LoadFrame(IDR_TERMINAL_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  pApp->m_pMainWnd = pFrame;

  CCommandLineInfo cmdInfo;
  // The default shell command is FileNew, which would open a child frame at once. The launcher's
  // line is not parsed here, so it cannot be taken for a file name.
  cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
  if (!pApp->ProcessShellCommand(cmdInfo)) return FALSE;

  // Hidden until the log-in has completed.
  pFrame->ShowWindow(SW_HIDE);
  pFrame->UpdateWindow();
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// CTivMain_ChinaApp

BEGIN_MESSAGE_MAP(CTivMain_ChinaApp, CWinApp)
  ON_COMMAND(64004, &CTivMain_ChinaApp::OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

CTivMain_ChinaApp::CTivMain_ChinaApp() = default;

// Clears the global pointer only while it still names this object, so a handler installed by
// someone else survives.
CTivMain_ChinaApp::~CTivMain_ChinaApp() {
  if (GetTivExceptionHandler() == this) SetTivExceptionHandler(nullptr);
}

BOOL CTivMain_ChinaApp::InitInstance() {
  // The session's password lives in this process: no core file of it is written.
  platform::KeepOutOfCoreFiles();
  // Only a terminal the launcher started closes its connections after a fault.
  if (m_lpCmdLine != nullptr && *m_lpCmdLine != '\0') SetTivExceptionHandler(this);

  TERMINAL_CMDLINE info;
  TERMINAL_START_KIND kind = ParseTerminalCommandLine(m_lpCmdLine, &info);
  if (kind == kStartRefused) return FALSE;
  g_cmdline = info;
  m_bUpdateMode = kind == kStartUpdate;
  TIV_AFX_DATA::GetData().nLibraryUsage = 0;

  // Despite its name the function yields a language letter. The name has to be set before
  // StartTerminalFrame, because SetRegistryKey copies it as the profile name.
  switch (IsKoreanVersion()) {
    case 'C': SetAppName(this, "TivTrader(China)"); break;
    case 'E': SetAppName(this, "TivTrader(English)"); break;
    case 'J': SetAppName(this, "TivTrader(Japan)"); break;
    default: SetAppName(this, "TivTrader"); break;
  }

  if (!CheckSingleInstance()) return FALSE;

  HINSTANCE hRes = LoadResourceDll();
  if (!hRes) {
    AfxMessageBox("Can't Find Resource File", MB_OK);
    return FALSE;
  }
  AfxSetResourceHandle(hRes);

  // Update mode needs no sockets or frame; returning FALSE ends the process after the files are
  // handled.
  if (m_bUpdateMode) {
    RunUpdateMode(info);
    return FALSE;
  }
  LoadNamedRoadLibrary();
  if (!StartTerminalFrame(this, info)) return FALSE;
  m_bSocketsStarted = TRUE;
  return TRUE;
}

int CTivMain_ChinaApp::ExitInstance() {
  // Must run before the wipe below, since RestartLauncher reads the enciphered fields.
  if (m_restart.nRestart == 1) RestartLauncher(g_cmdline.strIdentity, m_restart);
  // The enciphered sign-in is kept no longer than the restart needs it.
  WipeSecretBytes(m_restart.szPassword, sizeof(m_restart.szPassword));
  m_restart.bCredentials = FALSE;
  // ExitInstance also runs after InitInstance has returned FALSE, for example in update mode, when
  // no sockets were started.
  if (m_bSocketsStarted) {
    int nError = 0;
    _SocketClose(&nError);
    m_bSocketsStarted = FALSE;
  }
  return CWinApp::ExitInstance();
}

BOOL CTivMain_ChinaApp::OnIdle(LONG lCount) {
  DWORD now = ::GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 is
  // 512 ms, above the 370 ms limit.
  if (now - m_dwLastIdle <= kIdleThrottleMs) return FALSE;
  if (CWinApp::OnIdle(lCount)) {
    m_dwLastIdle = now;
    return TRUE;
  }
  return FALSE;
}

// Leaves the credential fields alone, so this and SetRestartCredentials can be called in either
// order.
void CTivMain_ChinaApp::SetRestartRequest(int nRestart, int nOptions, int nReconnect, LPCSTR lpszText) {
  m_restart.nRestart = nRestart;
  m_restart.nOptions = nOptions;
  m_restart.nReconnect = nReconnect;
  m_restart.strText = lpszText ? lpszText : "";
}

// Both texts must be non-empty; otherwise the flag is cleared and RestartLauncher uses the
// identity.
void CTivMain_ChinaApp::SetRestartCredentials(LPCSTR lpszUserID, LPCSTR lpszPassword) {
  m_restart.bCredentials = lpszUserID && *lpszUserID && lpszPassword && *lpszPassword;
  if (m_restart.bCredentials) EncipherCredentialFields(lpszUserID, lpszPassword, m_restart.szUserID, m_restart.szPassword);
}

void CTivMain_ChinaApp::OnTivUnhandledException() {
  // The report is already written; the closes never wait for the faulting thread.
  if (CMainFrame* pFrame = TerminalMainFrame()) pFrame->CloseConnectionsBounded(kCrashCloseBoundMs, TRUE);
}

void CTivMain_ChinaApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

CTivMain_ChinaApp* TerminalApp() { return dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp()); }

// Null until StartTerminalFrame has stored the frame, and also when the main window is of another
// class, so callers must check.
CMainFrame* TerminalMainFrame() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? dynamic_cast<CMainFrame*>(pApp->m_pMainWnd) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Document and view

IMPLEMENT_DYNCREATE(CTivMain_ChinaDoc, CDocument)

BEGIN_MESSAGE_MAP(CTivMain_ChinaDoc, CDocument)
END_MESSAGE_MAP()

CTivMain_ChinaDoc::CTivMain_ChinaDoc() = default;
CTivMain_ChinaDoc::~CTivMain_ChinaDoc() = default;
BOOL CTivMain_ChinaDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

IMPLEMENT_DYNCREATE(CTivMain_ChinaView, CView)

BEGIN_MESSAGE_MAP(CTivMain_ChinaView, CView)
  ON_WM_CREATE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CTivMain_ChinaView::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CTivMain_ChinaView::CTivMain_ChinaView() = default;
CTivMain_ChinaView::~CTivMain_ChinaView() = default;

void CTivMain_ChinaView::OnDraw(CDC* pDC) {}

BOOL CTivMain_ChinaView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return CView::PreCreateWindow(cs);
}

int CTivMain_ChinaView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  // CView::PreCreateWindow can turn a border style into a client edge after the override has
  // cleared it, so the edge is removed again from the finished window.
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  return 0;
}

LRESULT CTivMain_ChinaView::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

// ---------------------------------------------------------------------------------------
// About dialog

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(10496, &CAboutDlg::OnHomePage)
END_MESSAGE_MAP()

// The maker's home page, opened with the shell.
void CAboutDlg::OnHomePage() { ::ShellExecute(m_hWnd, "open", "http://www.tivtrader.com.cn", nullptr, nullptr, SW_SHOWNORMAL); }

CAboutDlg::CAboutDlg() : CDialog(IDD) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString user;
  if (CWnd* pMain = AfxGetMainWnd()) {
    auto* pLogin = reinterpret_cast<const char*>(pMain->SendMessage(WM_TIV_GET_SESSION_INFO, 0, 0));
    // Reads at most 15 characters, even if no terminator follows; with no reply the field is left
    // empty.
    if (pLogin) user = CString(pLogin, (int)strnlen(pLogin, 15));
  }
  SetDlgItemText(10263, user);
  if (CWnd* p = GetDlgItem(10241)) p->ShowWindow(SW_HIDE);
  if (CWnd* p = GetDlgItem(10244)) p->ShowWindow(SW_HIDE);
  return TRUE;
}

void CAboutDlg::OnPaint() {
  CPaintDC dc(this);
  CString path;
  char szDir[MAX_PATH] = {0};
  ::GetCurrentDirectory(MAX_PATH, szDir);
  path.Format("%s\\SysFiles\\default\\Image\\About.bmp", szDir);
  HBITMAP hBmp = (HBITMAP)::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  CBrush black(RGB(0, 0, 0));
  // The frame is 414 by 172 pixels with a one-pixel line, which leaves exactly the 412 by 170 the
  // picture is stretched to. It is drawn even when the bitmap is missing.
  dc.FrameRect(CRect(13, 9, 427, 181), &black);
  if (!hBmp) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  // The previous bitmap is kept so it can be selected back; a bitmap still selected into a device
  // context cannot be deleted.
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), hBmp);
  BITMAP bm{};
  ::GetObject(hBmp, sizeof(bm), &bm);
  dc.StretchBlt(14, 10, 412, 170, &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
  ::DeleteObject(hBmp);
}
