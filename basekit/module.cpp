// The library joins the framework's chain of extension libraries while it is loaded.
#include "kitimpl.h"

namespace {

struct ExtensionModule {
  AFX_EXTENSION_MODULE state{};
  ExtensionModule() {
    HMODULE self = ::GetModuleHandle("basekit");
    if (AfxInitExtensionModule(state, self)) new CDynLinkLibrary(state);  // owned by the chain
  }
  ~ExtensionModule() { AfxTermExtensionModule(state); }
};

ExtensionModule g_module;

}  // namespace
