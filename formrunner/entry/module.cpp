// The library's entry: it joins the framework's chain of extension libraries while it is
// loaded, so that its classes are found by the programs that load it.
#include "formparts/extensionentry.h"

namespace {

formparts::CExtensionEntry g_entry("formrunner");

}  // namespace

// LoadLibrary of the library fails when it could not join the chain.
extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return g_entry.IsJoined();
  return TRUE;
}
