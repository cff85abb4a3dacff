#include "plotwindows/module.h"

#include <cstdio>

#include "basekit/kitdata.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!InitPlotwindows()) std::fprintf(stderr, "plotwindows: the terminal's language resource library is missing\n");
  }
} g_startup;

}  // namespace

AFX_MODULE_STATE* PlotwindowsModuleState() {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  if (state->m_hCurrentInstanceHandle == nullptr) state->m_hCurrentInstanceHandle = ::GetModuleHandle("plotwindows");
  if (state->m_hCurrentResourceHandle == nullptr && g_bReady) state->m_hCurrentResourceHandle = g_module.hResource;
  return state;
}

BOOL InitPlotwindows() {
  if (g_bReady) return TRUE;
  if (!JoinExtensionChainWithResources(g_module, "plotwindows")) return FALSE;
  g_bReady = TRUE;
  PlotwindowsModuleState();
  return TRUE;
}

BOOL IsPlotwindowsReady() { return g_bReady; }

// LoadLibrary of the library fails when its resources could not be bound.
extern "C" PLOTWINDOWS_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return InitPlotwindows();
  return TRUE;
}
