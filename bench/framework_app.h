#pragma once
// The framework's application object the window benchmarks run under, made once a process.
#include "platform/afxwin.h"

inline CWinApp& BenchApp(const char* pszName) {
  static CWinApp* app = [pszName] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp(pszName);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return *app;
}
