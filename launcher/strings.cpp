#include "launchapp.h"
#include "launcherimpl.h"

CString LauncherString(UINT nID) {
  HMODULE module = LoadLanguageLibrary();
  if (!module) return CString();
  char buf[1024] = {0};
  int n = ::LoadString(module, nID, buf, int(sizeof buf));
  if (n <= 0) return CString();
  return CString(buf);
}
