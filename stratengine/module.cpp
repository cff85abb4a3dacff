// The library's start-up: the common libraries' resource library, and the library's place on
// the framework's chain of extension modules with its resources taken from that library.
#include <cstdio>

#include "platform/afxwin.h"
#include "resourcechain.h"
#include "stratengine/bases.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
bool g_bAttached = false;

BOOL Attach() {
  if (g_bAttached) return TRUE;
  if (!legacykit::AttachToResourceChain(g_module)) return FALSE;  // the engine's texts and templates are there
  g_bAttached = true;
  return TRUE;
}

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!Attach()) std::fprintf(stderr, "stratengine: the common libraries' resource library is missing\n");
  }
} g_startup;

}  // namespace

extern "C" STRATENGINE_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return Attach();
  if (reason == DLL_PROCESS_DETACH && g_bAttached) {
    legacykit::DetachFromResourceChain(g_module);
    g_bAttached = false;
  }
  return TRUE;
}
