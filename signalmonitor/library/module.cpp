// The library's start: its place on the framework's chain of extension modules with the
// terminal's language resources, without which it does not load.
#include <cstdio>

#include "basekit/kitdata.h"
#include "signalmonitor/systemmonitor.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

BOOL Attach() {
  if (g_bReady) return TRUE;
  HINSTANCE hResources = LoadResourceDll();
  if (!hResources) {
    std::fprintf(stderr, "signalmonitor: the terminal's language resources are missing; the library is not loaded\n");
    return FALSE;
  }
  if (!g_module.bInitialized && !AfxInitExtensionModule(g_module, ::GetModuleHandle("signalmonitor"))) return FALSE;
  g_module.hResource = hResources;
  new CDynLinkLibrary(g_module);  // owned by the chain
  g_bReady = TRUE;
  return TRUE;
}

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!Attach()) std::fprintf(stderr, "signalmonitor: the library could not join the extension chain\n");
  }
} g_startup;

}  // namespace

extern "C" SIGNALMONITOR_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return Attach();
  if (reason == DLL_PROCESS_DETACH && g_bReady) {
    AfxTermExtensionModule(g_module);
    g_bReady = FALSE;
  }
  return TRUE;
}
