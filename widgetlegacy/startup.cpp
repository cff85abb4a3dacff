// Start-up of the older control library: the extension-library record, the language
// resource library and the library's registered window messages.
#include <cstdio>

#include "legacykit.h"
#include "platform/winres.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/common.h"

namespace widgetlegacy {

// These stay 0 until RegisterMessages runs. The numbers are handed out at run time, so they can't
// serve as case labels.
UINT WM_COLOR_COLORBUTTON_CLICKED = 0;
UINT WM_COLOR_COLORBUTTON_DBLCLICKED = 0;
UINT WM_COLOR_CHECKBOX_CLICKED = 0;
UINT WM_COLOR_CHECKBOX_DBLCLICKED = 0;

namespace {

AFX_EXTENSION_MODULE g_module = {};
CDynLinkLibrary* g_pDynLink = nullptr;
HINSTANCE g_hKitRes = nullptr;
BOOL g_bReady = FALSE;

void RegisterMessages() {
  WM_COLOR_COLORBUTTON_CLICKED = ::RegisterWindowMessage("WM_COLOR_COLORBUTTON_CLICKED");
  WM_COLOR_COLORBUTTON_DBLCLICKED = ::RegisterWindowMessage("WM_COLOR_COLORBUTTON_DBLCLICKED");
  WM_COLOR_CHECKBOX_CLICKED = ::RegisterWindowMessage("WM_COLOR_CHECKBOX_CLICKED");
  WM_COLOR_CHECKBOX_DBLCLICKED = ::RegisterWindowMessage("WM_COLOR_CHECKBOX_DBLCLICKED");
}

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  // As a static object this is constructed before DllMain gets the attach notification, so the
  // InitWidgetLegacy call there normally finds the work done, or tries again after a failure.
  LoadTimeStartup() {
    RegisterMessages();
    if (!InitWidgetLegacy())
      std::fprintf(stderr, "widgetlegacy: the language resource library of the common libraries is missing\n");
  }
} g_startup;

}  // namespace

// May be called repeatedly. Each step that succeeded is remembered, so a retry after a missing
// resource library neither initialises the module nor creates the CDynLinkLibrary twice.
BOOL InitWidgetLegacy() {
  if (g_bReady) return TRUE;
  if (!g_module.bInitialized) {
    HMODULE self = ::GetModuleHandle("widgetlegacy.dll");
    if (!AfxInitExtensionModule(g_module, self)) return FALSE;
  }
  HINSTANCE h = legacykit::LoadResourceDll();
  if (!h) return FALSE;
  g_hKitRes = h;
  // Must come after AfxInitExtensionModule, which sets hResource to the module itself, and before
  // the CDynLinkLibrary constructor, which copies it.
  g_module.hResource = h;
  if (!g_pDynLink) g_pDynLink = new CDynLinkLibrary(g_module);
  g_bReady = TRUE;
  return TRUE;
}

BOOL IsWidgetLegacyReady() { return g_bReady; }

HINSTANCE GetKitResourceHandle() { return g_hKitRes; }

// Gives an empty text if the resource library is not loaded or has no such string; a text longer
// than 1023 characters is cut.
CString LoadKitString(UINT nID) {
  CString text;
  if (!g_hKitRes) return text;
  char buf[1024];
  int n = ::LoadString(g_hKitRes, nID, buf, sizeof buf);
  if (n > 0) text = CString(buf, n);
  return text;
}

// The caller owns the bitmap and has to delete it.
HBITMAP LoadKitBitmap(LPCSTR lpszName) {
  if (!g_hKitRes) return nullptr;
  return ::LoadBitmap(g_hKitRes, lpszName);
}

// Switches MFC's resource handle for the lifetime of the object. Nested objects must end in
// reverse order, as each puts back the handle it found.
CKitResourceSwitch::CKitResourceSwitch() : m_hOld(AfxGetResourceHandle()) {
  if (g_hKitRes) AfxSetResourceHandle(g_hKitRes);
}

CKitResourceSwitch::~CKitResourceSwitch() { AfxSetResourceHandle(m_hOld); }

}  // namespace widgetlegacy

// LoadLibrary of the library fails when the start-up could not bind its resources.
extern "C" WIDGETLEGACY_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return widgetlegacy::InitWidgetLegacy();
  return TRUE;
}
