// The library's start: the extension-library chain and the language of its messages.
#include <cstdio>

#include "autoshared/messages.h"
#include "platform/afxwin.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!autoshared::InitAutoshared()) std::fprintf(stderr, "autoshared: the library could not join the extension chain\n");
  }
} g_startup;

}  // namespace

namespace autoshared {

BOOL InitAutoshared() {
  if (g_bReady) return TRUE;
  if (!g_module.bInitialized && !AfxInitExtensionModule(g_module, ::GetModuleHandle("autoshared"))) return FALSE;
  int nLangID = kSpotLangUnknown;
  GetRCPostfix(nLangID);
  SetLangID(nLangID);  // only Chinese and Korean have a table
  GetSpotBaseFolder();
  new CDynLinkLibrary(g_module);  // owned by the chain
  g_bReady = TRUE;
  return TRUE;
}

}  // namespace autoshared

// LoadLibrary of the library fails when it cannot join the chain.
extern "C" AUTOSHARED_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return autoshared::InitAutoshared();
  return TRUE;
}
