#pragma once
// The start of the automation file targets, once for the process: boxes are answered OK
// without showing, and COM is started.
#include "platform/afxwin.h"
#include "platform/objbase.h"

inline void QuietStart() {
  static const AFX_MESSAGEBOX_HOOK quiet = AfxSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
  (void)quiet;
  static const HRESULT com = ::CoInitialize(nullptr);
  (void)com;
}
