// The library's start-up: the common libraries' resource library, and the library's place on
// the framework's chain of extension modules with its resources taken from that library.
#include <cstdio>

#include "platform/afxwin.h"
#include "resourcechain.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/sidebar.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
bool g_bAttached = false;

BOOL Attach() {
  if (g_bAttached) return TRUE;
  if (!legacykit::AttachToResourceChain(g_module)) return FALSE;  // the chart's texts and templates are there
  g_bAttached = true;
  return TRUE;
}

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!Attach()) std::fprintf(stderr, "stratlab: the common libraries' resource library is missing\n");
  }
} g_startup;

}  // namespace

namespace stratlab {
bool IsModuleAttached() { return g_bAttached; }
}  // namespace stratlab

extern "C" STRATLAB_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return Attach();
  if (reason == DLL_PROCESS_DETACH && g_bAttached) {
    stratlab::ReleaseProcessLists();
    sidebar::FreeSideBarData();
    legacykit::DetachFromResourceChain(g_module);
    g_bAttached = false;
  }
  return TRUE;
}
