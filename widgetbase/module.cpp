// The library joins the framework's chain of extension libraries while it is loaded.
#include "platform/afxwin.h"

namespace {

struct ExtensionModule {
  AFX_EXTENSION_MODULE state{};
  ExtensionModule() {
    HMODULE self = ::GetModuleHandle("widgetbase");
    if (AfxInitExtensionModule(state, self)) new CDynLinkLibrary(state);  // owned by the chain
  }
  ~ExtensionModule() { AfxTermExtensionModule(state); }
};

ExtensionModule g_module;

}  // namespace
