#include "bars/settings/pages/user_menu_list.h"

#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"

CString UserMenuListPath(BOOL bDefault) {
  return GetCurrentDirectoryA() + (bDefault ? "\\SysFiles\\Default\\" : "\\SysFiles\\User\\") + kUserMenuListFile;
}

BOOL GetDefaultUserMenuEntry(LPCSTR lpszSection, LPCSTR lpszKey) {
  CProfile profile(UserMenuListPath(TRUE), lpszSection);
  return profile.GetProfileIntA(lpszKey, 1) > 0;
}

int IsUserMenuEntryShown(char cKind, LPCSTR /*lpszName*/, LPCSTR lpszNumber) {
  if (cKind == 'P') return 1;
  const CString number = FieldText(lpszNumber, 4, FieldTrim::TrailingWhiteSpace);
  if (number.IsEmpty()) return 1;
  const int nDefault = GetDefaultUserMenuEntry("Screen", number) ? 1 : 0;
  CProfile profile(UserMenuListPath(FALSE), "Screen");
  return profile.GetProfileIntA(number, nDefault) > 0 ? 1 : 0;
}

void WriteUserMenuEntry(CProfileWriter& writer, char cKind, LPCSTR lpszName, LPCSTR lpszNumber, int bShown) {
  const BOOL bPopup = cKind == 'P';
  const CString key = bPopup ? FieldText(lpszName, 40, FieldTrim::TrailingWhiteSpace) : FieldText(lpszNumber, 4, FieldTrim::TrailingWhiteSpace);
  // A key the file cannot hold would refuse the whole save; it could never be read either.
  if (key.IsEmpty() || key.FindOneOf("=\r\n") >= 0) return;
  writer.WriteProfileInt(bPopup ? "Popup" : "Screen", key, bShown == 1 ? 1 : 0);
}
