// Screen libraries: a library form names a library whose CreateDLLScreen makes the screen.
#include "formrunner/screen.h"

namespace {

constexpr char kMissingLibrary[] = "DLL 파일이 존재하지 않습니다.";

// The program's folder with its trailing separator.
CString ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileName(nullptr, path, MAX_PATH);
  CString folder(path, static_cast<int>(n));
  const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  return slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
}

}  // namespace

BOOL CScreenManager::IsSafeLibraryName(const CString& strName) {
  if (strName.IsEmpty() || strName.Find("..") >= 0) return FALSE;
  for (int i = 0; i < strName.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(strName[i]);
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_' && c != '-' && c != '.') return FALSE;
  }
  return TRUE;
}

CString CScreenManager::LibraryPathOf(const CString& strName) {
  CString file;
  file.Format("%s.dll", strName.GetString());
  return ProgramFolder() + file;
}

void CScreenManager::LoadLibraryScreen() {
  const CString name = GetDLLName();
  // A form comes from outside: only a bare name, and only from the program folder.
  HINSTANCE library = IsSafeLibraryName(name) ? ::LoadLibraryA(LibraryPathOf(name)) : nullptr;
  if (library == nullptr) {
    ::AfxMessageBox(kMissingLibrary, MB_OK);
    return;
  }
  auto create = reinterpret_cast<PFN_CREATEDLLSCREEN>(::GetProcAddress(library, "CreateDLLScreen"));
  if (create == nullptr) {
    ::FreeLibrary(library);
    return;
  }
  m_hDLL = library;
  CRect client;
  GetClientRect(&client);
  CEntry entry(this);
  m_pDLLScreen = create(this, client, this, GetDLLArgument(), m_sizeDesign);
}
