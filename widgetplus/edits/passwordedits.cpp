// Keyboard-protection launcher, password edits and the serial-number edit.
#include "widgetplus/edits.h"

#include <cstring>

#include "platform/winimm.h"
#include "widgetplus/accounts.h"

namespace {

CKDefenseLancher* g_pEditLauncher = nullptr;

template <class T>
T Entry(HMODULE h, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(h, name)));
}

}  // namespace

CKDefenseLancher::CKDefenseLancher() {
  Clear();
  Init(false);
}

CKDefenseLancher::CKDefenseLancher(const CKDefenseLancher& other) : CObject() { CopyFrom(other); }

CKDefenseLancher& CKDefenseLancher::operator=(const CKDefenseLancher& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CKDefenseLancher::~CKDefenseLancher() {
  if (m_hModule) {
    typedef int (*PFN_CLEAN)();
    if (auto pfnClean = Entry<PFN_CLEAN>(m_hModule, "kdfAutoStartClean")) pfnClean();
    ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
  }
}

void CKDefenseLancher::Clear() {
  m_hModule = nullptr;
  m_pfnAutoStart = nullptr;
  m_pfnGetVersion = m_pfnProtectModeOn = m_pfnProtectModeCheck = nullptr;
  m_pfnExOption = nullptr;
  m_pfnAddEditCtrl = nullptr;
  m_pfnDelEditCtrl = nullptr;
  m_pfnGetPassword = nullptr;
  m_pfnSetPassword = nullptr;
}

void CKDefenseLancher::CopyFrom(const CKDefenseLancher& o) {
  m_hModule = o.m_hModule;
  m_pfnAutoStart = o.m_pfnAutoStart;
  m_pfnGetVersion = o.m_pfnGetVersion;
  m_pfnProtectModeOn = o.m_pfnProtectModeOn;
  m_pfnProtectModeCheck = o.m_pfnProtectModeCheck;
  m_pfnExOption = o.m_pfnExOption;
  m_pfnAddEditCtrl = o.m_pfnAddEditCtrl;
  m_pfnDelEditCtrl = o.m_pfnDelEditCtrl;
  m_pfnGetPassword = o.m_pfnGetPassword;
  m_pfnSetPassword = o.m_pfnSetPassword;
}

CString CKDefenseLancher::LibraryPath() {
  char path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileName(nullptr, path, MAX_PATH);
  CString folder(path, (int)n);
  int slash = folder.ReverseFind('\\');
  int slash2 = folder.ReverseFind('/');
  if (slash2 > slash) slash = slash2;
  folder = slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
  return folder + "kdfapi2.dll";
}

bool CKDefenseLancher::Init(bool bKeepLoaded) {
  if (m_hModule) return m_pfnAutoStart != nullptr;
  CString path = LibraryPath();
  // Only a library that is really there, so that no search path is ever consulted.
  if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return false;
  HMODULE h = ::LoadLibraryA(path);
  if (!h) return false;
  m_pfnAutoStart = Entry<PFN_AUTOSTART>(h, "kdfAutoStart");
  m_pfnGetVersion = Entry<PFN_VOID>(h, "kdfGetVersion");
  m_pfnProtectModeOn = Entry<PFN_VOID>(h, "kdfProtectModeOn");
  m_pfnProtectModeCheck = Entry<PFN_VOID>(h, "kdfProtectModeCheck");
  m_pfnExOption = Entry<PFN_EXOPTION>(h, "kdfExOption");
  m_pfnAddEditCtrl = Entry<PFN_ADDEDIT>(h, "kdfAddEditCtrl");
  m_pfnDelEditCtrl = Entry<PFN_DELEDIT>(h, "kdfDelEditCtrl");
  m_pfnGetPassword = Entry<PFN_GETPASSWORD>(h, "kdfGetPassword");
  m_pfnSetPassword = Entry<PFN_SETPASSWORD>(h, "kdfSetPassword");
  if (!m_pfnAutoStart || !m_pfnGetVersion || !m_pfnProtectModeOn || !m_pfnProtectModeCheck) {
    ::FreeLibrary(h);
    Clear();
    return false;
  }
  m_hModule = bKeepLoaded ? nullptr : h;
  return true;
}

bool CKDefenseLancher::kdfAutoStart() {
  if (!m_pfnAutoStart || !m_pfnAutoStart(0, 0, 0x10001)) return false;
  if (m_pfnProtectModeCheck && m_pfnProtectModeCheck()) return true;
  return m_pfnProtectModeOn && m_pfnProtectModeOn() != 0;
}

void SetKDefenseLauncherForEdit(CObject* pLauncher) { g_pEditLauncher = static_cast<CKDefenseLancher*>(pLauncher); }
CKDefenseLancher* GetKDefenseLauncherForEdit() { return g_pEditLauncher; }

// ---- CPassWordEditExt -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPassWordEditExt, CEdit)

BEGIN_MESSAGE_MAP(CPassWordEditExt, CEdit)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CPassWordEditExt::CPassWordEditExt() = default;
CPassWordEditExt::~CPassWordEditExt() = default;

BOOL CPassWordEditExt::CreateEditWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
                                     void* pParam) {
  return CreateEx(dwExStyle, "EDIT", "", dwStyle, rect, pParent, nID, pParam);
}

int CPassWordEditExt::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd* pParent = GetParent();
  if (pParent && g_pEditLauncher && g_pEditLauncher->m_pfnAddEditCtrl)
    g_pEditLauncher->m_pfnAddEditCtrl(m_hWnd, pParent->GetSafeHwnd());
  return 0;
}

int CPassWordEditExt::GetWindowText(LPSTR lpszBuffer, int nSize) const {
  if (!lpszBuffer || nSize <= 0) return 0;
  std::memset(lpszBuffer, 0, (size_t)nSize);
  if (g_pEditLauncher && g_pEditLauncher->m_pfnGetPassword) {
    CString scratch;
    char* buf = scratch.GetBufferSetLength(nSize + 1);
    std::memset(buf, 0, (size_t)nSize + 1);
    g_pEditLauncher->m_pfnGetPassword(m_hWnd, buf, nSize);
    int n = (int)strnlen(buf, (size_t)nSize);
    if (n > nSize - 1) n = nSize - 1;
    std::memcpy(lpszBuffer, buf, (size_t)n);
    WpSecureZero(buf, (size_t)nSize + 1);
    scratch.ReleaseBuffer(0);
    return n;
  }
  return CEdit::GetWindowText(lpszBuffer, nSize);
}

void CPassWordEditExt::GetWindowText(CString& rString) const {
  char buf[101];
  int n = GetWindowText(buf, sizeof(buf));
  rString = CString(buf, n);
  WpSecureZero(buf, sizeof(buf));
}

int CPassWordEditExt::GetWindowTextLength() const {
  char buf[101];
  int n = GetWindowText(buf, sizeof(buf));
  WpSecureZero(buf, sizeof(buf));
  return n;
}

void CPassWordEditExt::SetWindowText(LPCSTR lpszText) {
  if (g_pEditLauncher && g_pEditLauncher->m_pfnSetPassword) {
    g_pEditLauncher->m_pfnSetPassword(m_hWnd, lpszText ? lpszText : "", lpszText ? (int)std::strlen(lpszText) : 0);
    return;
  }
  CEdit::SetWindowText(lpszText);
}

// ---- CColorKejaPasswordEdit -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorKejaPasswordEdit, CVCBaseEdit)

CColorKejaPasswordEdit::CColorKejaPasswordEdit() = default;
CColorKejaPasswordEdit::~CColorKejaPasswordEdit() = default;

BOOL CColorKejaPasswordEdit::Create(CWnd* pParent, RECT rect, UINT nID, int, DWORD dwExtraStyle) {
  return CVCBaseEdit::Create(dwExtraStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, rect,
                             pParent, nID);
}

BOOL CColorKejaPasswordEdit::InitControls() {
  BOOL b = CVCBaseEdit::InitControls();
  SetMargins(1, 1);
  return b;
}

// ---- CVCOTPSerialEdit -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVCOTPSerialEdit, CVCEdit)

CVCOTPSerialEdit::CVCOTPSerialEdit() = default;
CVCOTPSerialEdit::~CVCOTPSerialEdit() = default;

void CVCOTPSerialEdit::PlainInput() {
  if (HIMC himc = ::ImmGetContext(m_hWnd)) {
    ::ImmSetConversionStatus(himc, IME_CMODE_ALPHANUMERIC, 0);
    ::ImmReleaseContext(m_hWnd, himc);
  }
}

LRESULT CVCOTPSerialEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      PlainInput();
      break;
    case WM_IME_COMPOSITION:
      PlainInput();
      return 0;
    case WM_CHAR:
      if (wParam >= 'a' && wParam <= 'z') wParam = wParam - 'a' + 'A';
      break;
    default:
      break;
  }
  return CVCEdit::WindowProc(message, wParam, lParam);
}
