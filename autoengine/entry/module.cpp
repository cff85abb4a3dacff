// The library's start: the extension-library chain, the module folder, the exchange folders
// and the switches.
#include <cstdio>

#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "objects/categorycache.h"
#include "platform/afxwin.h"
#include "platform/winfile.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!autoengine::InitAutoengine()) std::fprintf(stderr, "autoengine: the library could not join the extension chain\n");
  }
} g_startup;

}  // namespace

namespace autoengine {

BOOL InitAutoengine() {
  if (g_bReady) return TRUE;
  if (!g_module.bInitialized && !AfxInitExtensionModule(g_module, ::GetModuleHandle("autoengine"))) return FALSE;
  // The module folder is the automation base's, taken from the running program.
  const CString folder = autoshared::GetSpotBaseFolder();
  new CDynLinkLibrary(g_module);  // owned by the chain
  ::MakeSureDirectoryPathExists(folder + "Spot\\Import\\");  // a failure is ignored
  ::MakeSureDirectoryPathExists(folder + "Spot\\Export\\");
  LoadSpotConfig(kEngineSettingsFile);
  g_bReady = TRUE;
  return TRUE;
}

}  // namespace autoengine

// LoadLibrary of the library fails when it cannot join the chain.
extern "C" AUTOENGINE_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return autoengine::InitAutoengine();
  if (reason == DLL_PROCESS_DETACH) ClearCategoryCache();
  return TRUE;
}
