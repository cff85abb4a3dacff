#include "formulacore/modulefolder.h"

#include "platform/winmodule.h"

CString LoadedModuleFolder(const char* lpszModule) {
  HMODULE module = ::GetModuleHandle(lpszModule);
  char path[MAX_PATH * 4] = {};
  const DWORD n = module ? ::GetModuleFileName(module, path, sizeof(path)) : 0;
  if (n == 0 || n >= sizeof(path)) return CString();
  CString folder(path);
  const int slash = folder.ReverseFind('/') > folder.ReverseFind('\\') ? folder.ReverseFind('/')
                                                                       : folder.ReverseFind('\\');
  return slash < 0 ? CString() : folder.Left(slash + 1);
}
