// The library's start-up: its place on the framework's chain of extension modules, and the
// signal report file of an earlier run deleted.
#include <cstdio>

#include "autoorders/autoorders.h"
#include "platform/afxwin.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
bool g_bAttached = false;

BOOL Attach() {
  if (g_bAttached) return TRUE;
  if (!AfxInitExtensionModule(g_module, ::GetModuleHandle("autoorders"))) return FALSE;
  new CDynLinkLibrary(g_module);  // owned by the chain
  g_bAttached = true;
  try {
    CSystemOrderMan::RemoveRiseInfo();
  } catch (CException* e) {
    e->Delete();
    std::fprintf(stderr, "autoorders: the signal report file of an earlier run could not be deleted\n");
  }
  return TRUE;
}

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!Attach()) std::fprintf(stderr, "autoorders: the library could not join the extension chain\n");
  }
} g_startup;

}  // namespace

extern "C" AUTOORDERS_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return Attach();
  if (reason == DLL_PROCESS_DETACH && g_bAttached) {
    AfxTermExtensionModule(g_module);
    g_bAttached = false;
  }
  return TRUE;
}
