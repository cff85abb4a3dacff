// The library's start: an extension library of the framework's chain whose resources are
// the terminal's language library.
#include <cstdio>

#include "autopanel/screen.h"
#include "basekit/kitdata.h"

namespace {

AFX_EXTENSION_MODULE g_autopanelModule = {};
BOOL g_bAutopanelReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct AutopanelStartup {
  AutopanelStartup() {
    if (!autopanel::InitModule())
      std::fprintf(stderr, "autopanel: the library did not start (no language resource library, or no place in the extension chain)\n");
  }
} g_autopanelStartup;

}  // namespace

BOOL autopanel::InitModule() {
  if (g_bAutopanelReady) return TRUE;
  if (!JoinExtensionChainWithResources(g_autopanelModule, "autopanel")) return FALSE;
  g_bAutopanelReady = TRUE;
  return TRUE;
}

// LoadLibrary of the library fails when it cannot join the chain.
extern "C" AUTOPANEL_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return autopanel::InitModule();
  return TRUE;
}
