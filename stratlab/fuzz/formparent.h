#pragma once
// The hidden window the chart form targets read their canvases into, made once with the
// application, the collected boxes and the chart settings file a terminal has.
#include <cstdlib>

#include "legacykit.h"
#include "platform/afxwin.h"

// The form parent, made on the first call with an application named pszApp.
inline CWnd& FormParent(const char* pszApp) {
  static CWnd* parent = [pszApp] {
    if (!AfxGetApp()) new CWinApp(pszApp);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    // Boxes that ask nothing are collected instead of shown.
    legacykit::TIV_AFX_DATA::GetData().nLoadCount = 1;
    // The chart settings file, as a terminal has it once chart settings were saved: were it
    // missing, each of the hundred settings reads of every new canvas would look for it.
    if (::GetFileAttributes(".\\TivCanvas.ini") == INVALID_FILE_ATTRIBUTES &&
        !::WritePrivateProfileString("Fuzz", "Made", "1", ".\\TivCanvas.ini"))
      std::abort();
    auto* wnd = new CWnd;
    wnd->CreateEx(0, AfxRegisterWndClass(0), "form parent", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    return wnd;
  }();
  return *parent;
}
