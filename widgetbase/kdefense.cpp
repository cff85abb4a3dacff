// The keyboard-protection launcher and the protected edit.
#include "widgetbase/kdefense.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace widgetbase {

namespace {
CKDefenseLancher* g_pLauncher = nullptr;

// An entry point of the library by name, as the pointer type it is called through.
template <class T>
T Entry(HMODULE hModule, const char* lpszName) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, lpszName)));
}
}

void SetKeyboardDefenseObject(CObject* pLauncher) { g_pLauncher = static_cast<CKDefenseLancher*>(pLauncher); }

CKDefenseLancher* GetKeyboardDefenseObject() { return g_pLauncher; }

CKDefenseLancher::CKDefenseLancher()
    : m_hModule(nullptr),
      m_pfnAutoStart(nullptr),
      m_pfnGetVersion(nullptr),
      m_pfnProtectModeOn(nullptr),
      m_pfnProtectModeCheck(nullptr),
      m_pfnExOption(nullptr),
      m_pfnAddEditCtrl(nullptr),
      m_pfnDelEditCtrl(nullptr),
      m_pfnGetPassword(nullptr),
      m_pfnSetPassword(nullptr) {
  Init(false);
}

CKDefenseLancher::CKDefenseLancher(const CKDefenseLancher& other) : CObject() { *this = other; }

CKDefenseLancher& CKDefenseLancher::operator=(const CKDefenseLancher& other) {
  m_hModule = other.m_hModule;
  m_pfnAutoStart = other.m_pfnAutoStart;
  m_pfnGetVersion = other.m_pfnGetVersion;
  m_pfnProtectModeOn = other.m_pfnProtectModeOn;
  m_pfnProtectModeCheck = other.m_pfnProtectModeCheck;
  m_pfnExOption = other.m_pfnExOption;
  m_pfnAddEditCtrl = other.m_pfnAddEditCtrl;
  m_pfnDelEditCtrl = other.m_pfnDelEditCtrl;
  m_pfnGetPassword = other.m_pfnGetPassword;
  m_pfnSetPassword = other.m_pfnSetPassword;
  return *this;
}

CKDefenseLancher::~CKDefenseLancher() {
  if (m_hModule != nullptr) {
    typedef void (*PFN_CLEAN)();
    PFN_CLEAN pfnClean = Entry<PFN_CLEAN>(m_hModule, "kdfAutoStartClean");
    if (pfnClean != nullptr) pfnClean();
    ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
  }
}

// The protection library is taken only from the program folder, by its full path, so that
// no search path can put another library in its place.
static CString DefenseLibraryPath() {
  char path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileName(nullptr, path, MAX_PATH);
  CString folder(path, static_cast<int>(n));
  int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  folder = slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
  return folder + "kdfapi2.dll";
}

bool CKDefenseLancher::Init(bool bForget) {
  CString path = DefenseLibraryPath();
  if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return false;
  HMODULE hModule = ::LoadLibraryA(path);
  if (hModule == nullptr) return false;
  m_hModule = hModule;
  m_pfnAutoStart = Entry<PFN_AUTOSTART>(hModule, "kdfAutoStart");
  m_pfnGetVersion = Entry<PFN_VOID>(hModule, "kdfGetVersion");
  m_pfnProtectModeOn = Entry<PFN_VOID>(hModule, "kdfProtectModeOn");
  m_pfnProtectModeCheck = Entry<PFN_VOID>(hModule, "kdfProtectModeCheck");
  m_pfnExOption = Entry<PFN_EXOPTION>(hModule, "kdfExOption");
  m_pfnAddEditCtrl = Entry<PFN_ADDEDIT>(hModule, "kdfAddEditCtrl");
  m_pfnDelEditCtrl = Entry<PFN_DELEDIT>(hModule, "kdfDelEditCtrl");
  m_pfnGetPassword = Entry<PFN_GETPASSWORD>(hModule, "kdfGetPassword");
  m_pfnSetPassword = Entry<PFN_SETPASSWORD>(hModule, "kdfSetPassword");
  if (!m_pfnAutoStart || !m_pfnGetVersion || !m_pfnProtectModeOn || !m_pfnProtectModeCheck) return false;
  if (bForget) m_hModule = nullptr;
  return true;
}

bool CKDefenseLancher::kdfAutoStart() {
  if (m_pfnAutoStart == nullptr || m_pfnAutoStart(0, 0, 0x10001) == 0) return false;
  if (m_pfnProtectModeCheck != nullptr && m_pfnProtectModeCheck() != 0) return true;
  return m_pfnProtectModeOn != nullptr && m_pfnProtectModeOn() != 0;
}

}  // namespace widgetbase

// ---------------------------------------------------------------------------------------

using widgetbase::GetKeyboardDefenseObject;

IMPLEMENT_DYNAMIC(CKeyDefenseEdit, CEdit)

BEGIN_MESSAGE_MAP(CKeyDefenseEdit, CEdit)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CKeyDefenseEdit::CKeyDefenseEdit() : m_bRegistered(0) {}

CKeyDefenseEdit::~CKeyDefenseEdit() = default;

BOOL CKeyDefenseEdit::RegEditControl() {
  if (m_bRegistered || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return FALSE;
  if (!(GetStyle() & ES_PASSWORD)) return FALSE;
  HWND hParent = ::GetParent(m_hWnd);
  auto* pLauncher = GetKeyboardDefenseObject();
  if (hParent == nullptr || pLauncher == nullptr || pLauncher->m_pfnAddEditCtrl == nullptr) return FALSE;
  pLauncher->m_pfnAddEditCtrl(m_hWnd, hParent);
  m_bRegistered = 1;
  return TRUE;
}

BOOL CKeyDefenseEdit::UnRegEditControl() {
  if (!m_bRegistered || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return FALSE;
  auto* pLauncher = GetKeyboardDefenseObject();
  if (pLauncher != nullptr && pLauncher->m_pfnDelEditCtrl != nullptr) pLauncher->m_pfnDelEditCtrl(m_hWnd);
  m_bRegistered = 0;
  return TRUE;
}

int CKeyDefenseEdit::GetWindowText(LPSTR lpszBuffer, int nSize) const {
  if (lpszBuffer == nullptr || nSize <= 0) return 0;
  std::memset(lpszBuffer, 0, (size_t)nSize);
  auto* pLauncher = GetKeyboardDefenseObject();
  if (m_bRegistered && pLauncher != nullptr && pLauncher->m_pfnGetPassword != nullptr) {
    std::vector<char> work((size_t)nSize + 1, 0);
    pLauncher->m_pfnGetPassword(m_hWnd, work.data(), nSize);
    work[(size_t)nSize] = 0;
    int n = (int)std::strlen(work.data());
    if (n > nSize - 1) n = nSize - 1;
    std::memcpy(lpszBuffer, work.data(), (size_t)n);
    return n;
  }
  return ::GetWindowText(m_hWnd, lpszBuffer, nSize);
}

void CKeyDefenseEdit::GetWindowText(CString& rString) const {
  if (m_bRegistered) {
    char buf[100];
    GetWindowText(buf, sizeof(buf));
    rString = buf;
    return;
  }
  CEdit::GetWindowText(rString);
}

int CKeyDefenseEdit::GetWindowTextLength() const {
  CString str;
  GetWindowText(str);
  return str.GetLength();
}

void CKeyDefenseEdit::SetWindowText(LPCSTR lpszText) {
  auto* pLauncher = GetKeyboardDefenseObject();
  if (m_bRegistered && pLauncher != nullptr && pLauncher->m_pfnSetPassword != nullptr) {
    pLauncher->m_pfnSetPassword(m_hWnd, lpszText ? lpszText : "", lpszText ? (int)std::strlen(lpszText) : 0);
    return;
  }
  CEdit::SetWindowText(lpszText);
}

void CKeyDefenseEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  RegEditControl();
}

void CKeyDefenseEdit::OnNcDestroy() {
  UnRegEditControl();
  CEdit::OnNcDestroy();
}
