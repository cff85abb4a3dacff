// The library's start: it joins the framework's chain of extension libraries with its own
// resources.
#include <cstdio>

#include "miniplot/miniplot.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!miniplot::InitMiniplot()) std::fprintf(stderr, "miniplot: the library could not join the extension chain\n");
  }
} g_startup;

}  // namespace

namespace miniplot {

BOOL InitMiniplot() {
  if (g_bReady) return TRUE;
  if (!g_module.bInitialized && !AfxInitExtensionModule(g_module, ::GetModuleHandle("miniplot"))) return FALSE;
  new CDynLinkLibrary(g_module);  // owned by the chain
  g_bReady = TRUE;
  return TRUE;
}

HMODULE MiniplotModule() {
  // The bundle beside the program, opened once as data; without it the code module, which
  // holds no resources.
  static const HMODULE resources = [] {
    HMODULE h = ::LoadLibraryEx("miniplot.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return h ? h : ::GetModuleHandle("miniplot");
  }();
  return resources;
}

}  // namespace miniplot

// LoadLibrary of the library fails when it cannot join the chain.
extern "C" MINIPLOT_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return miniplot::InitMiniplot();
  return TRUE;
}
