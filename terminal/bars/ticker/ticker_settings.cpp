#include "bars/ticker/ticker_settings.h"

#include <iterator>

#include "bars/settings/setting_files.h"
#include "basekit/kitpath.h"
#include "basekit/profilebounds.h"
#include "platform/afxfilefind.h"

namespace ticker {

CString SettingFilePath(const char* pszFile, int nCopy) {
  CString strFolder = GetCurrentDirectoryA() + (nCopy == kCopyDefault ? "\\SysFiles\\default" : "\\SysFiles\\user");
  CString strPath = strFolder + "\\" + pszFile;
  CFileFind finder;
  if (!finder.FindFile(strPath)) MakeDirectory(strFolder);
  finder.Close();
  return strPath;
}

namespace {

struct Bound {
  const char* pszKey;
  int nMin, nMax;
};

// The first key of the file out of its bounds, as its section and key; FALSE when none is.
BOOL DamagedKey(const CString& strFile, bool bBase, CString* pSection, CString* pKey) {
  static const Bound kLine[] = {{"Line_Check", 0, 1}, {"Line_ShowBtn", 0, kMaxCellsPerLine}};
  static const Bound kBaseCell[] = {{"TICKER_ShowGubun", 0, 4}};
  static const Bound kInterestCell[] = {
      {"INTEREST_Info", 0, 1023}, {"INTEREST_Time", 1, 3600}, {"INTEREST_Screen", -1, 99999}};
  auto check = [&](const CString& section, const Bound* pBounds, size_t nCount) {
    for (size_t i = 0; i < nCount; ++i) {
      if (ProfileIntInBounds(strFile, section, pBounds[i].pszKey, pBounds[i].nMin, pBounds[i].nMax)) continue;
      *pSection = section;
      *pKey = pBounds[i].pszKey;
      return true;
    }
    return false;
  };
  for (int nLine = 0; nLine < 2; ++nLine) {
    if (bBase && check(LineSection(nLine), kLine, std::size(kLine))) return TRUE;
    for (int nPos = 0; nPos < kMaxCellsPerLine; ++nPos) {
      const CString cell = CellSection(nLine * 10 + nPos);
      if (bBase ? check(cell, kBaseCell, std::size(kBaseCell)) : check(cell, kInterestCell, std::size(kInterestCell)))
        return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

CString ReadableFilePath(const char* pszFile, BOOL bLog) {
  // Both files start with the section the ticker reads first.
  const bool bBase = CString(pszFile) == kBaseFile;
  const char* pszSection = bBase ? "Line_0" : "0_00";
  const CString strUser = SettingFilePath(pszFile), strFactory = SettingFilePath(pszFile, kCopyDefault);
  const CString strFile = ReadableSettingFile(strUser, strFactory, pszSection, bLog);
  CString section, key;
  if (strFile != strUser || ::GetFileAttributes(strUser) == INVALID_FILE_ATTRIBUTES ||
      !DamagedKey(strUser, bBase, &section, &key))
    return strFile;
  return FactoryForDamagedKey(strUser, strFactory, pszSection, section, key, bLog);
}

CString CellSection(int nCell) {
  CString s;
  s.Format("%d_%02d", nCell / 10, nCell % 10);
  return s;
}

CString LineSection(int nLine) {
  CString s;
  s.Format("Line_%d", nLine);
  return s;
}

}  // namespace ticker
