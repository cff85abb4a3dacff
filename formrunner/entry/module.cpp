// The library's entry: it joins the framework's chain of extension libraries while it is
// loaded, so that its classes are found by the programs that load it.
#include <cstdio>

#include "platform/afxwin.h"

namespace {

struct ExtensionModule {
  AFX_EXTENSION_MODULE state{};
  BOOL joined = FALSE;
  // Runs when the library is mapped, as the process-attach notification does.
  ExtensionModule() {
    if (AfxInitExtensionModule(state, ::GetModuleHandle("formrunner"))) {
      new CDynLinkLibrary(state);  // owned by the chain
      joined = TRUE;
    } else {
      std::fprintf(stderr, "formrunner: the library could not join the extension chain\n");
    }
  }
  ~ExtensionModule() {
    if (joined) AfxTermExtensionModule(state);
  }
};

ExtensionModule g_module;

}  // namespace

// LoadLibrary of the library fails when it could not join the chain.
extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return g_module.joined;
  return TRUE;
}
