// The password edit and its keyboard-protection launcher.
#include <cstring>
#include <vector>

#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

namespace {
CKDefenseLancher* g_pLauncher = nullptr;

template <typename Fn>
Fn Bind(HMODULE hModule, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hModule, name)));
}
}  // namespace

void SetKDefenseLauncherForEdit(CObject* pLauncher) { g_pLauncher = static_cast<CKDefenseLancher*>(pLauncher); }

CKDefenseLancher::CKDefenseLancher() { Init(false); }

CKDefenseLancher::~CKDefenseLancher() {
  if (m_hModule != nullptr) {
    typedef void (*PFN_CLEAN)();
    PFN_CLEAN pfnClean = Bind<PFN_CLEAN>(m_hModule, "kdfAutoStartClean");
    if (pfnClean != nullptr) pfnClean();
    ::FreeLibrary(m_hModule);
  }
}

bool CKDefenseLancher::Init(bool bForget) {
  // Only the program folder's copy: no other folder may put a library in its place.
  HMODULE hModule = ::LoadLibraryExA("kdfapi2.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  if (hModule == nullptr) return false;
  m_hModule = hModule;
  m_pfnAutoStart = Bind<PFN_AUTOSTART>(hModule, "kdfAutoStart");
  m_pfnProtectModeOn = Bind<PFN_VOID>(hModule, "kdfProtectModeOn");
  m_pfnProtectModeCheck = Bind<PFN_VOID>(hModule, "kdfProtectModeCheck");
  m_pfnAddEditCtrl = Bind<PFN_ADDEDIT>(hModule, "kdfAddEditCtrl");
  m_pfnDelEditCtrl = Bind<PFN_DELEDIT>(hModule, "kdfDelEditCtrl");
  m_pfnGetPassword = Bind<PFN_GETPASSWORD>(hModule, "kdfGetPassword");
  m_pfnSetPassword = Bind<PFN_SETPASSWORD>(hModule, "kdfSetPassword");
  if (!m_pfnAutoStart || !m_pfnProtectModeOn || !m_pfnProtectModeCheck) return false;
  if (bForget) m_hModule = nullptr;
  return true;
}

bool CKDefenseLancher::kdfAutoStart() {
  if (m_pfnAutoStart == nullptr || m_pfnAutoStart(0, 0, 0x10001) == 0) return false;
  if (m_pfnProtectModeCheck != nullptr && m_pfnProtectModeCheck() != 0) return true;
  return m_pfnProtectModeOn != nullptr && m_pfnProtectModeOn() != 0;
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPasswordEdit, CEdit)
  ON_WM_CREATE()
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPasswordEdit::CPasswordEdit() : m_bRegistered(0) {}

CPasswordEdit::~CPasswordEdit() = default;

void CPasswordEdit::PreSubclassWindow() { CEdit::PreSubclassWindow(); }

BOOL CPasswordEdit::PreCreateWindow(CREATESTRUCT& cs) { return CEdit::PreCreateWindow(cs); }

BOOL CPasswordEdit::CreateEditWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
                                  void* lpParam) {
  return CreateEx(dwExStyle, "EDIT", "", dwStyle, rect, pParent, nID, lpParam);
}

int CPasswordEdit::OnCreate(LPCREATESTRUCT lpcs) {
  if (CEdit::OnCreate(lpcs) == -1) return -1;
  RegEditControl();
  return 0;
}

void CPasswordEdit::OnNcDestroy() {
  UnRegEditControl();
  CEdit::OnNcDestroy();
}

HBRUSH CPasswordEdit::CtlColor(CDC*, UINT) { return nullptr; }

BOOL CPasswordEdit::RegEditControl() {
  if (m_bRegistered || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return FALSE;
  if (!(GetStyle() & ES_PASSWORD)) return FALSE;
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent == nullptr || g_pLauncher == nullptr || g_pLauncher->m_pfnAddEditCtrl == nullptr) return FALSE;
  g_pLauncher->m_pfnAddEditCtrl(m_hWnd, hParent);
  m_bRegistered = 1;
  return TRUE;
}

BOOL CPasswordEdit::UnRegEditControl() {
  if (!m_bRegistered || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return FALSE;
  if (g_pLauncher != nullptr && g_pLauncher->m_pfnDelEditCtrl != nullptr) g_pLauncher->m_pfnDelEditCtrl(m_hWnd);
  m_bRegistered = 0;
  return TRUE;
}

int CPasswordEdit::GetWindowTextA(char* lpszBuffer, int nSize) {
  if (lpszBuffer == nullptr || nSize <= 0) return 0;
  std::memset(lpszBuffer, 0, (size_t)nSize);
  if (nSize == 1) return 0;
  std::vector<char> work((size_t)nSize + 1, 0);
  if (m_bRegistered && g_pLauncher != nullptr && g_pLauncher->m_pfnGetPassword != nullptr)
    g_pLauncher->m_pfnGetPassword(m_hWnd, work.data(), nSize);
  else if (m_hWnd != nullptr)
    ::GetWindowTextA(m_hWnd, work.data(), nSize);
  work[(size_t)nSize - 1] = 0;
  size_t n = std::strlen(work.data());
  std::memcpy(lpszBuffer, work.data(), n);
  return (int)n;
}

void CPasswordEdit::GetWindowTextA(CString& rText) {
  rText.Empty();
  char buffer[100];
  GetWindowTextA(buffer, (int)sizeof(buffer));
  rText = buffer;
}

int CPasswordEdit::GetWindowTextLengthA() {
  CString text;
  GetWindowTextA(text);
  return text.GetLength();
}

void CPasswordEdit::SetWindowTextA(const char* lpszText) {
  if (lpszText == nullptr) lpszText = "";
  if (m_bRegistered && g_pLauncher != nullptr && g_pLauncher->m_pfnSetPassword != nullptr)
    g_pLauncher->m_pfnSetPassword(m_hWnd, lpszText, (int)std::strlen(lpszText));
  else if (m_hWnd != nullptr)
    ::SetWindowTextA(m_hWnd, lpszText);
}

}  // namespace widgetlegacy
