// The library joins the framework's chain of extension libraries while it is loaded, so
// that its run-time classes are found by the programs that load it; its dialogs, strings
// and bitmaps come from the terminal's language resources, the process's resource handle.
#include "symbolpick/symbolpick.h"

namespace {

struct ExtensionModule {
  AFX_EXTENSION_MODULE state{};
  ExtensionModule() {
    HMODULE self = ::GetModuleHandle("symbolpick");
    if (AfxInitExtensionModule(state, self)) new CDynLinkLibrary(state);  // owned by the chain
  }
  ~ExtensionModule() { AfxTermExtensionModule(state); }
};

ExtensionModule g_module;

}  // namespace
