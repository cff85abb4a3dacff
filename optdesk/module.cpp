// The library's start.
#include "optdesk/module.h"

#include <cstdio>

#include "basekit/kitdata.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!InitOptdesk())
      std::fprintf(stderr, "optdesk: the library did not start (no language resource library, or no place in the extension chain)\n");
  }
} g_startup;

}  // namespace

BOOL InitOptdesk() {
  if (g_bReady) return TRUE;
  // The dialogs, menus and texts come from the terminal's language library; without it
  // the library does not load.
  if (!JoinExtensionChainWithResources(g_module, "optdesk")) return FALSE;
  g_bReady = TRUE;
  return TRUE;
}

// LoadLibrary of the library fails when it cannot join the chain.
extern "C" OPTDESK_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return InitOptdesk();
  return TRUE;
}
