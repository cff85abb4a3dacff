// CWinApp: the application object, its profile, the program entry and message boxes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "afximpl.h"
#include "platform/afxstate.h"
#include "platform/commctrl.h"
#include "platform/detail/resources.h"
#include "platform/winglobal.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_pApp = nullptr;
// Set by AfxSetResourceHandle; null makes AfxGetResourceHandle fall back to the instance handle.
HINSTANCE g_hResource = nullptr;
AFX_MESSAGEBOX_HOOK g_pfnMessageBox = nullptr;

char* Dup(LPCSTR s) { return s ? ::strdup(s) : nullptr; }
// For strings made by Dup. Taking the pointer by reference lets it be nulled, so freeing twice or
// freeing an unset name does nothing.
void Free(LPCSTR& s) {
  std::free(const_cast<char*>(s));
  s = nullptr;
}

// The program's file name without folder and extension.
std::string ExeName() {
  char path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileName(nullptr, path, sizeof path);
  std::string s(path, n);
  size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s.erase(0, slash + 1);
  size_t dot = s.rfind('.');
  // Only the last extension goes: "/opt/tool.v2.exe" gives "tool.v2". A dot in first place is
  // kept, so ".tool" does not become empty.
  if (dot != std::string::npos && dot > 0) s.erase(dot);
  return s.empty() ? std::string("app") : s;
}

}  // namespace

int afximpl::ShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  if (g_pfnMessageBox) return g_pfnMessageBox(hWndOwner, lpszText, lpszCaption, nType);
  return ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
}

BOOL afximpl::LoadString(UINT nID, CString& out) { return out.LoadString(nID); }

AFX_MESSAGEBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook) {
  AFX_MESSAGEBOX_HOOK old = g_pfnMessageBox;
  g_pfnMessageBox = pfnHook;
  return old;
}

// The module state current at construction decides the role: in a library the object is recorded
// in that module only, while in the program it becomes g_pApp and the current thread's CWinThread.
// lpszAppName may be null; InitApplication then finds a name.
CWinApp::CWinApp(LPCSTR lpszAppName) {
  m_pszAppName = Dup(lpszAppName);
  AFX_MODULE_STATE* module = AfxGetModuleState();
  if (module != AfxGetAppModuleState()) {
    // A library's application object: its module's, not the process's.
    module->m_pCurrentWinApp = this;
    m_bAutoDelete = FALSE;
    return;
  }
  g_pApp = this;
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  st->m_pCurrentWinThread = this;
  m_hThread = ::GetCurrentThread();
  m_nThreadID = ::GetCurrentThreadId();
  m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
  delete m_pDocManager;
  m_pDocManager = nullptr;
  if (m_pTemplateList) {
    delete m_pTemplateList;
    m_pTemplateList = nullptr;
  }
  // These names are handed to free, so code that assigns one directly has to store a heap copy
  // such as Dup makes, not a literal.
  Free(m_pszAppName);
  Free(m_pszExeName);
  Free(m_pszProfileName);
  Free(m_pszRegistryKey);
  Free(m_pszHelpFilePath);
  std::free(m_lpCmdLine);
  m_lpCmdLine = nullptr;
  if (m_hDevMode) ::GlobalFree(m_hDevMode);
  if (m_hDevNames) ::GlobalFree(m_hDevNames);
  m_hDevMode = m_hDevNames = nullptr;
  // Cleared only where it still points here, so a later application object stays registered.
  if (g_pApp == this) g_pApp = nullptr;
  AFX_MODULE_STATE* module = AfxGetModuleState();
  if (module->m_pCurrentWinApp == this) module->m_pCurrentWinApp = nullptr;
  m_hThread = nullptr;  // the pseudo-handle is not closed
}

// Fills in only the names still null, so values set earlier stay. The order matters: the program
// name is the fallback for the title and the stem of the settings file, so /opt/tool.exe without a
// title resource gives "tool", "tool" and "tool.INI".
BOOL CWinApp::InitApplication() {
  if (!m_pszExeName) m_pszExeName = Dup(ExeName().c_str());
  if (!m_pszAppName) {
    CString title;
    m_pszAppName = Dup(afximpl::LoadString(AFX_IDS_APP_TITLE, title) ? title.GetString() : m_pszExeName);
  }
  if (!m_pszProfileName) m_pszProfileName = Dup((std::string(m_pszExeName) + ".INI").c_str());
  return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  if (!m_pMainWnd) ::PostQuitMessage(0);  // nothing to run for
  return CWinThread::Run();
}

// Idle work comes in two steps: count 0 does the base class's first step and asks for more by
// returning TRUE, count 1 does the second and returns FALSE. Higher counts do nothing, so the loop
// can go back to waiting.
BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWinThread::OnIdle(lCount);
    return TRUE;  // more idle work: the temporary maps next
  }
  if (lCount == 1) CWinThread::OnIdle(lCount);
  return lCount < 1;
}

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  HWND owner = nullptr;
  if (CWnd* pMain = AfxGetMainWnd()) owner = pMain->GetSafeHwnd();
  return afximpl::ShowMessageBox(owner, lpszPrompt, m_pszAppName, nType);
}

void CWinApp::OnAppExit() {
  // Goes through WM_CLOSE rather than destroying the window, so that its close handling can still
  // refuse.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------------------
// Profile.

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  Free(m_pszRegistryKey);
  // A non-null m_pszRegistryKey is what switches the profile functions from the settings file to
  // the registry.
  m_pszRegistryKey = Dup(lpszRegistryKey);
  if (!m_pszAppName) InitApplication();
  // The profile name becomes the application's name without ".INI", because it is now the last
  // part of a registry path. This has to follow InitApplication, which may just have set the
  // settings-file name.
  Free(m_pszProfileName);
  m_pszProfileName = Dup(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  afximpl::LoadString(nIDRegistryKey, key);
  SetRegistryKey(key);
}

// Registry key "Key" and profile "Tool" give Software\Key\Tool under HKEY_CURRENT_USER. The key is
// created if missing, and the caller closes it.
HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  std::string path = std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
  HKEY hAppKey = nullptr;
  DWORD disp = 0;
  if (::RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                       nullptr, &hAppKey, &disp) != ERROR_SUCCESS)
    return nullptr;
  return hAppKey;
}

// The section is a subkey, created if missing even when the caller only reads. The caller closes
// the returned key; the application key can be closed here because an open subkey does not depend
// on it.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
  HKEY hAppKey = GetAppRegistryKey();
  if (!hAppKey) return nullptr;
  HKEY hSectionKey = nullptr;
  DWORD disp = 0;
  LONG rc = ::RegCreateKeyEx(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                             nullptr, &hSectionKey, &disp);
  ::RegCloseKey(hAppKey);
  return rc == ERROR_SUCCESS ? hSectionKey : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return (UINT)nDefault;
    DWORD value = 0, type = 0, size = sizeof value;
    LONG rc = ::RegQueryValueEx(hKey, lpszEntry, nullptr, &type, (LPBYTE)&value, &size);
    ::RegCloseKey(hKey);
    // A value of another type or size counts as missing, so the default comes back rather than
    // misread bytes.
    return rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? (UINT)value : (UINT)nDefault;
  }
  return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return FALSE;
    DWORD value = (DWORD)nValue;
    LONG rc = ::RegSetValueEx(hKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof value);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", nValue);
  return ::WritePrivateProfileString(lpszSection, lpszEntry, buf, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return CString(lpszDefault);
    DWORD type = 0, size = 0;
    CString value;
    LONG rc = ::RegQueryValueEx(hKey, lpszEntry, nullptr, &type, nullptr, &size);
    if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
      LPSTR buf = value.GetBufferSetLength((int)size);
      rc = ::RegQueryValueEx(hKey, lpszEntry, nullptr, &type, (LPBYTE)buf, &size);
      // The size stored by WriteProfileString counts the terminating null; ReleaseBuffer sets the
      // length by the first null, so "abc", stored as 4 bytes, has length 3.
      value.ReleaseBuffer();
    } else if (rc == ERROR_SUCCESS) {
      rc = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS ? value : CString(lpszDefault);
  }
  if (!lpszDefault) lpszDefault = "";
  char buf[4096];
  ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, buf, sizeof buf, m_pszProfileName);
  return CString(buf);
}

// A null lpszEntry deletes the whole section and a null lpszValue deletes one entry. In the
// registry, deleting something that is not there counts as success.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
  if (m_pszRegistryKey) {
    if (!lpszEntry) {  // the whole section goes
      HKEY hAppKey = GetAppRegistryKey();
      if (!hAppKey) return FALSE;
      LONG rc = ::RegDeleteTree(hAppKey, lpszSection);
      ::RegCloseKey(hAppKey);
      return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return FALSE;
    LONG rc;
    if (!lpszValue)
      rc = ::RegDeleteValue(hKey, lpszEntry);
    else
      rc = ::RegSetValueEx(hKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)std::strlen(lpszValue) + 1);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS || (!lpszValue && rc == ERROR_FILE_NOT_FOUND);
  }
  return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// In a settings file a binary value is text: two letters per byte, 'A' plus the low and
// then the high half.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  *ppData = nullptr;
  *pBytes = 0;
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return FALSE;
    DWORD type = 0, size = 0;
    LONG rc = ::RegQueryValueEx(hKey, lpszEntry, nullptr, &type, nullptr, &size);
    // A zero-length value still gets a one-byte array, so *ppData is non-null on success and the
    // caller has something to delete[].
    if (rc == ERROR_SUCCESS && type == REG_BINARY) {
      *ppData = new BYTE[size ? size : 1];
      rc = ::RegQueryValueEx(hKey, lpszEntry, nullptr, &type, *ppData, &size);
      if (rc == ERROR_SUCCESS) {
        *pBytes = size;
      } else {
        delete[] *ppData;
        *ppData = nullptr;
      }
    } else if (rc == ERROR_SUCCESS) {
      rc = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
  }
  CString text = GetProfileString(lpszSection, lpszEntry, nullptr);
  int n = text.GetLength();
  // A missing entry arrives here as an empty text, and an odd length cannot be whole bytes.
  if (n == 0 || n % 2) return FALSE;
  const char* s = text.GetString();
  for (int i = 0; i < n; ++i)
    if (s[i] < 'A' || s[i] > 'P') return FALSE;
  *pBytes = (UINT)(n / 2);
  *ppData = new BYTE[*pBytes];
  // "LE" decodes to 0x4B: 'E' gives 4 for the high half, 'L' gives 11 (0xB) for the low one. The
  // check above keeps both halves within 0 to 15.
  for (UINT i = 0; i < *pBytes; ++i) (*ppData)[i] = (BYTE)(((s[2 * i + 1] - 'A') << 4) | (s[2 * i] - 'A'));
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  if (m_pszRegistryKey) {
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey) return FALSE;
    LONG rc = ::RegSetValueEx(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
  }
  std::string text(nBytes * 2, 'A');
  for (UINT i = 0; i < nBytes; ++i) {
    text[2 * i] = (char)('A' + (pData[i] & 0x0F));
    text[2 * i + 1] = (char)('A' + (pData[i] >> 4));
  }
  return WriteProfileString(lpszSection, lpszEntry, text.c_str());
}

void CWinApp::LoadStdProfileSettings(UINT) {}

// ---------------------------------------------------------------------------------------
// Globals.

// The current module state's application object, else the process's.
CWinApp* AFXAPI AfxGetApp() {
  CWinApp* pModuleApp = AfxGetModuleState()->m_pCurrentWinApp;
  return pModuleApp != nullptr ? pModuleApp : g_pApp;
}

// Asks the calling thread's CWinThread, so the answer can differ between threads; a thread without
// one gets null.
CWnd* AFXAPI AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  if (pThread) return pThread->GetMainWnd();
  return nullptr;
}

// A library's own handle while its state is current (AFX_MANAGE_STATE), else the program's.
HINSTANCE AFXAPI AfxGetInstanceHandle() {
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (pState != AfxGetAppModuleState() && pState->m_hCurrentInstanceHandle != nullptr)
    return pState->m_hCurrentInstanceHandle;
  // Until AfxWinInit has stored m_hInstance, the module handle of the program itself is returned.
  if (g_pApp && g_pApp->m_hInstance) return g_pApp->m_hInstance;
  return ::GetModuleHandle(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

namespace {

// The resource layer (CString::LoadString, FindResourceHandle) asks the framework for
// its resource handle.
const bool g_resourceHooks = [] {
  platform::SetResourceHandleHooks(AfxGetResourceHandle, AfxSetResourceHandle);
  return true;
}();

}  // namespace

LPCSTR AFXAPI AfxGetAppName() {
  CWinApp* pApp = AfxGetApp();
  return pApp && pApp->m_pszAppName ? pApp->m_pszAppName : "";
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  ::InitCommonControls();  // the standard and common control classes
  CWinApp* pApp = AfxGetApp();
  if (pApp) {
    pApp->m_hInstance = hInstance ? hInstance : ::GetModuleHandle(nullptr);
    // Freed first so that a repeated call does not leak; the new copy comes from strdup to match
    // the free in ~CWinApp.
    std::free(pApp->m_lpCmdLine);
    pApp->m_lpCmdLine = ::strdup(lpCmdLine ? lpCmdLine : "");
    pApp->m_nCmdShow = nCmdShow;
  }
  afximpl::RegisterStandardClasses();
  return TRUE;
}

namespace afximpl {
void DestroyThreadToolTip();
}  // namespace afximpl

// The program's thread ends as a framework thread does: its tool tip goes while window
// procedures still run, so the control frees what it holds.
void AFXAPI AfxWinTerm() {
  afximpl::DestroyThreadToolTip();
  afximpl::DeleteTempMaps();
}

// Setup runs in a fixed order: window classes and instance data, InitApplication for the names,
// InitInstance, then Run. A return before InitInstance yields -1. When InitInstance refuses, the
// message loop is skipped, the main window is destroyed and ExitInstance supplies the code.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  int nReturnCode = -1;
  CWinThread* pThread = AfxGetThread();
  CWinApp* pApp = AfxGetApp();
  if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return nReturnCode;
  if (pApp && !pApp->InitApplication()) return nReturnCode;
  if (!pThread) pThread = pApp;
  if (!pThread) return nReturnCode;
  if (!pThread->InitInstance()) {
    if (pThread->m_pMainWnd) pThread->m_pMainWnd->DestroyWindow();
    nReturnCode = pThread->ExitInstance();
  } else {
    nReturnCode = pThread->Run();
  }
  AfxWinTerm();
  return nReturnCode;
}

int AFXAPI AfxRunMain(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    // Quotes are added only when there are two or more arguments: the arguments a b and c give "a
    // b" c, while a lone a b is passed bare and fills the whole line.
    bool quote = std::strchr(argv[i], ' ') != nullptr && argc > 2;
    if (quote) line += '"';
    line += argv[i];
    if (quote) line += '"';
  }
  return AfxWinMain(::GetModuleHandle(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}

namespace {
// Carries AfxMessageBox's arguments to another thread through a single void pointer. The text is
// borrowed, not copied, so it has to stay valid until the box is closed.
struct ForeignBox {
  LPCSTR text;
  UINT type;
  UINT help;
};
}  // namespace

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  // When AfxGetForeignMainWindow gives a window, the same function is called again on that
  // window's thread. box is on this stack frame and the lambda's result becomes the return value,
  // so this relies on AfxCallOnWindowThread returning only after the lambda has run.
  if (HWND main = AfxGetForeignMainWindow()) {
    ForeignBox box{lpszText, nType, nIDHelp};
    return static_cast<int>(AfxCallOnWindowThread(
        main,
        [](void* context) -> LRESULT {
          auto* b = static_cast<ForeignBox*>(context);
          return AfxMessageBox(b->text, b->type, b->help);
        },
        &box));
  }
  CWinApp* pApp = AfxGetApp();
  if (pApp) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return afximpl::ShowMessageBox(nullptr, lpszText, "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  // A missing string still gives a box, showing the ID as a decimal number, for instance "1234".
  if (!afximpl::LoadString(nIDPrompt, text)) text.Format("%u", nIDPrompt);
  // A help ID of -1 means that the prompt's own ID is used.
  return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

void AFXAPI AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString) {
  std::string out;
  for (const char* p = lpszFormat ? lpszFormat : ""; *p; ++p) {
    // Only %1 to %9 are placeholders; another %, such as the one in %0 or before a letter, is
    // copied as it is. "%1 of %2" with the single argument "3" gives "3 of ?", while a null
    // argument within nString adds nothing.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
      int i = p[1] - '1';
      if (i < nString) {
        if (rglpsz[i]) out += rglpsz[i];
      } else {
        out += '?';  // an argument that was not given
      }
      ++p;
    } else {
      out += *p;
    }
  }
  // Assigned only when the text is complete, so lpszFormat may point into rString itself.
  rString = out.c_str();
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
  CString format;
  afximpl::LoadString(nIDS, format);
  AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
  CString format;
  afximpl::LoadString(nIDS, format);
  LPCSTR args[2] = {lpsz1, lpsz2};
  AfxFormatStrings(rString, format, args, 2);
}
