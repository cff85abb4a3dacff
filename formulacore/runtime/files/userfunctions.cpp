// The reader of user-function files in the registered folders.
#include <cstring>
#include <new>

#include "formulacore/formulafiles.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/mbstring.h"

BOOL IsUserFunctionFileName(LPCSTR lpszName) {
  if (lpszName == nullptr || *lpszName == '\0') return FALSE;
  const size_t length = std::strlen(lpszName);
  if (length > 255 || std::strstr(lpszName, "..") != nullptr) return FALSE;
  const auto* p = reinterpret_cast<const unsigned char*>(lpszName);
  const auto* end = p + length;
  while (p < end) {
    const unsigned char* next = _mbsinc(p);
    if (next <= p || next > end) next = p + 1;
    // A separator byte inside a double-byte character belongs to that character.
    if (next == p + 1 && (*p < 0x20 || *p == 0x7F || *p == '\\' || *p == '/')) return FALSE;
    p = next;
  }
  return TRUE;
}

CString ReadUserFunctionBody(LPCSTR lpszName, const CString* folders, int nFolders, char& dialect,
                             char& returnType) {
  if (!IsUserFunctionFileName(lpszName)) return CString();
  for (int i = 0; i < nFolders; ++i) {
    CString path = folders[i];
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/')
      path += '\\';
    path += lpszName;
    path += ".qfu";
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) continue;
    try {
      CArchive ar(&file, CArchive::load, 4096);
      FUNCTION function;
      SealedItems items(ar);
      int result = ReadFormulaCommonPart(items, function.header, function.security);
      if (result == 0) result = ReadFunctionPart(items, function);
      // A value that cannot be deciphered ends the read like an exception.
      if (result == kFormulaFileBadValue || result == kFormulaFileNoMemory) return CString();
      dialect = function.header.dialect;
      returnType = function.header.returnType;
      if (result != 0 || function.header.verified == 0) return CString();
      return function.body.text;
    } catch (CException* e) {
      e->Delete();
      return CString();
    } catch (const std::bad_alloc&) {
      return CString();
    }
  }
  return CString();
}

// ---- UserFunctionFolders --------------------------------------------------------------------

UserFunctionFolders::~UserFunctionFolders() = default;

void UserFunctionFolders::Add(const CString& folder) {
  for (const CString& known : m_folders)
    if (known.CompareNoCase(folder) == 0) return;
  m_folders.push_back(folder);
}

void UserFunctionFolders::Reset() { m_folders.clear(); }

std::string UserFunctionFolders::GetUserFunctionBody(const char* name, char* selector,
                                                     char* returnType) const {
  if (m_folders.empty()) return std::string();
  char dialect = selector ? *selector : 0;
  char type = returnType ? *returnType : 0;
  const CString text = ReadUserFunctionBody(name, m_folders.data(), GetCount(), dialect, type);
  if (selector) *selector = dialect;
  if (returnType) *returnType = type;
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}
