#include "bars/ticker/ticker_settings.h"

#include "bars/settings/setting_files.h"
#include "basekit/kitpath.h"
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

CString ReadableFilePath(const char* pszFile, BOOL bLog) {
  // Both files start with the section the ticker reads first.
  const char* pszSection = CString(pszFile) == kBaseFile ? "Line_0" : "0_00";
  return ReadableSettingFile(SettingFilePath(pszFile), SettingFilePath(pszFile, kCopyDefault), pszSection, bLog);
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
