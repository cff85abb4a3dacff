// The language of the formula manager and its language library, and the resource switcher
// through which the manager's dialogs, strings, bitmaps and menus are loaded.
#include "formulacore/catalogue.h"
#include "formulacore/modulefolder.h"
#include "formulaui/manager.h"
#include "manager/libraryfolder.h"
#include "platform/afxdlg.h"
#include "platform/afxgdi.h"
#include "platform/afxstate.h"
#include "platform/afxwin.h"
#include "platform/winmodule.h"
#include "platform/winnls.h"
#include "platform/winprofile.h"

HINSTANCE CResrcSwitcher::m_hExtResInstance = nullptr;
HINSTANCE CResrcSwitcher::m_hAppResInstance = nullptr;
UINT CResrcSwitcher::m_nCallCount = 0;

namespace {

constexpr char kSettingsFile[] = ".\\TivLib.ini";

// The handle current when each alive switcher was made, in creation order.
CUIntArray& SavedHandles() {
  static CUIntArray saved;
  return saved;
}

}  // namespace

CString formulaui_files::LibraryFolder() { return LoadedModuleFolder("formulaui"); }

CString ReadFormulaLanguageSetting() {
  char value[129] = {};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "", value, 128, kSettingsFile);
  return CString(value);
}

CString FormulaLanguageText(LPCSTR lpszSetting, LANGID systemLanguage) {
  if (lpszSetting != nullptr && *lpszSetting != '\0') return CString(lpszSetting);
  switch (PRIMARYLANGID(systemLanguage)) {
    case LANG_CHINESE: return "CHINA";
    case LANG_JAPANESE: return "JAPAN";
    case LANG_KOREAN: return "KOREA";
    default: return "ENGLISH";
  }
}

FormulaLanguage ChooseFormulaLanguage(const CString& languageText) {
  if (languageText.CompareNoCase("JAPAN") == 0) return {17, "formulauiresjap.dll"};
  if (languageText.CompareNoCase("ENGLISH") == 0) return {9, "formulauireseng.dll"};
  if (languageText.CompareNoCase("CHINA") == 0) return {4, "formulauireschs.dll"};
  return {18, "formulauireskor.dll"};
}

char GetFormulaLanguageLetter() {
  char value[129] = {};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "KOREAN", value, 128, kSettingsFile);
  const CString language(value);
  if (language.CompareNoCase("KOREAN") == 0) return 'K';
  if (language.CompareNoCase("ENGLISH") == 0) return 'E';
  if (language.CompareNoCase("CHINA") == 0) return 'C';
  if (language.CompareNoCase("JAPAN") == 0) return 'J';
  return 'K';
}

HINSTANCE LoadFormulaLanguageLibrary() {
  const CString setting = ReadFormulaLanguageSetting();
  const FormulaLanguage language = ChooseFormulaLanguage(FormulaLanguageText(setting, ::GetSystemDefaultLangID()));
  SetFormulaLanguage(language.engineLanguage);
  // Only the program folder's copy, never one found along a search path.
  const CString folder = formulaui_files::LibraryFolder();
  if (folder.IsEmpty()) return nullptr;
  return ::LoadLibrary(folder + language.library);
}

// ---- CResrcSwitcher ----------------------------------------------------------------------------

CResrcSwitcher::CResrcSwitcher() {
  if (m_nCallCount == 0 && m_hExtResInstance == nullptr) m_hExtResInstance = LoadFormulaLanguageLibrary();
  SavedHandles().Add(static_cast<UINT>(reinterpret_cast<UINT_PTR>(AfxGetResourceHandle())));
  ++m_nCallCount;
}

CResrcSwitcher::~CResrcSwitcher() {
  CUIntArray& saved = SavedHandles();
  if (m_nCallCount > 0) {
    --m_nCallCount;
    if (static_cast<INT_PTR>(m_nCallCount) < saved.GetSize()) saved.RemoveAt(m_nCallCount);
  }
  if (m_nCallCount == 0 && m_hExtResInstance != nullptr) {
    ::FreeLibrary(m_hExtResInstance);
    m_hExtResInstance = nullptr;
    m_hAppResInstance = nullptr;
    m_nCallCount = 0;
    saved.RemoveAll();
  }
}

int CResrcSwitcher::SwitchInstance() {
  if (m_hExtResInstance == nullptr || SavedHandles().GetSize() == 0) return 0;
  AfxSetResourceHandle(m_hExtResInstance);
  return 1;
}

int CResrcSwitcher::RestoreInstance() {
  CUIntArray& saved = SavedHandles();
  if (m_hExtResInstance == nullptr || saved.GetSize() == 0 || m_nCallCount == 0 ||
      AfxGetResourceHandle() != m_hExtResInstance)
    return 0;
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(saved.GetAt(m_nCallCount - 1))));
  return 1;
}

namespace {

// The call's answer, made with the language library's resources in use and the earlier
// handle back afterwards.
template <class Call>
auto Switched(CResrcSwitcher& switcher, Call call) {
  switcher.SwitchInstance();
  auto result = call();
  switcher.RestoreInstance();
  return result;
}

}  // namespace

BOOL CResrcSwitcher::LoadBitmap(UINT nID, CBitmap& bitmap) { return LoadBitmap(MAKEINTRESOURCE(nID), bitmap); }

BOOL CResrcSwitcher::LoadBitmap(LPCSTR lpszName, CBitmap& bitmap) {
  return Switched(*this, [&] { return bitmap.LoadBitmap(lpszName); });
}

CString CResrcSwitcher::LoadString(UINT nID) {
  return Switched(*this, [&] {
    CString text;
    if (!text.LoadString(nID)) text.Empty();
    return text;
  });
}

BOOL CResrcSwitcher::LoadMenu(UINT nID, CMenu& menu) { return LoadMenu(MAKEINTRESOURCE(nID), menu); }

BOOL CResrcSwitcher::LoadMenu(LPCSTR lpszName, CMenu& menu) {
  return Switched(*this, [&] { return menu.LoadMenu(lpszName); });
}

INT_PTR CResrcSwitcher::DoModal(CDialog* pDialog) {
  if (pDialog == nullptr) return -1;
  return Switched(*this, [&] { return pDialog->DoModal(); });
}

int CResrcSwitcher::MessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  return Switched(*this, [&] { return AfxMessageBox(nIDPrompt, nType, nIDHelp); });
}

HINSTANCE CResrcSwitcher::GetExtResrcInstance() { return m_hExtResInstance; }

HINSTANCE CResrcSwitcher::GetAppResrcInstance() {
  CUIntArray& saved = SavedHandles();
  if (m_nCallCount == 0 || static_cast<INT_PTR>(m_nCallCount) > saved.GetSize()) AfxThrowInvalidArgException();
  return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(saved.GetAt(m_nCallCount - 1)));
}
