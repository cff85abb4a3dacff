#pragma once
// Export macro, start-up and resource access of the older control library.
#include "platform/afxwin.h"

#ifndef WIDGETLEGACY_API
#define WIDGETLEGACY_API PLATFORM_EXPORT
#endif

namespace widgetlegacy {

// The library's start-up, run when it is loaded: registers it as an extension library
// and binds the common libraries' language resource library (kitres in the Chinese
// edition) through the legacy base library. Returns TRUE when the library is usable;
// a failed start-up is retried by the next call (a host that changed the program
// folder or the language may call it again). LoadLibrary of the library fails while
// it returns FALSE.
WIDGETLEGACY_API BOOL InitWidgetLegacy();
// TRUE after a successful start-up.
WIDGETLEGACY_API BOOL IsWidgetLegacyReady();
// The bound resource library, or NULL before a successful start-up.
WIDGETLEGACY_API HINSTANCE GetKitResourceHandle();
// A string of the resource library (empty when it is absent).
WIDGETLEGACY_API CString LoadKitString(UINT nID);
// A bitmap of the resource library by number or name (NULL when absent); the caller
// owns it.
WIDGETLEGACY_API HBITMAP LoadKitBitmap(LPCSTR lpszName);
inline HBITMAP LoadKitBitmap(UINT nID) { return LoadKitBitmap(MAKEINTRESOURCE(nID)); }

// Makes the library's resource library the current resource source for the lifetime
// of the object (templates and strings loaded by the framework come from it).
class WIDGETLEGACY_API CKitResourceSwitch {
 public:
  CKitResourceSwitch();
  ~CKitResourceSwitch();

 private:
  CKitResourceSwitch(const CKitResourceSwitch&) = delete;
  CKitResourceSwitch& operator=(const CKitResourceSwitch&) = delete;
  HINSTANCE m_hOld;
};

}  // namespace widgetlegacy
