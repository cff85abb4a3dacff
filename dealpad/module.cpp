#include "dealpad/module.h"

#include <cstdio>

#include "basekit/kitdata.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!InitDealpad()) std::fprintf(stderr, "dealpad: the terminal's language resource library is missing\n");
  }
} g_startup;

}  // namespace

BOOL InitDealpad() {
  if (g_bReady) return TRUE;
  if (!JoinExtensionChainWithResources(g_module, "dealpad")) return FALSE;
  g_bReady = TRUE;
  return TRUE;
}

BOOL IsDealpadReady() { return g_bReady; }

// LoadLibrary of the library fails when its resources could not be bound.
extern "C" DEALPAD_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return InitDealpad();
  return TRUE;
}
