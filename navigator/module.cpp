// The library joins the framework's chain of extension libraries while it is loaded, so
// that its run-time classes are found by the programs that load it.
#include "navigator/navigator.h"

namespace {

struct ExtensionModule {
  AFX_EXTENSION_MODULE state{};
  ExtensionModule() {
    HMODULE self = ::GetModuleHandle("navigator");
    if (AfxInitExtensionModule(state, self)) new CDynLinkLibrary(state);  // owned by the chain
  }
  ~ExtensionModule() { AfxTermExtensionModule(state); }
};

ExtensionModule g_module;

}  // namespace
