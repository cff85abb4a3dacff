// The library's start-up: the language library, the program folder and the library's place
// on the framework's chain of extension modules.
#include <cstdio>

#include "formulaui/manager.h"
#include "platform/afxwin.h"
#include "platform/winmodule.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
HINSTANCE g_hLanguage = nullptr;  // loaded at start-up, kept for the life of the process
bool g_bAttached = false;

BOOL Attach() {
  if (g_bAttached) return TRUE;
  g_hLanguage = LoadFormulaLanguageLibrary();
  CFormulaManager::SetInitCurrentDirectory();
  HMODULE self = ::GetModuleHandle("formulaui");
  if (!AfxInitExtensionModule(g_module, g_hLanguage ? g_hLanguage : self)) return FALSE;
  new CDynLinkLibrary(g_module);  // owned by the chain
  if (g_hLanguage) AfxSetResourceHandle(g_hLanguage);
  g_bAttached = true;
  return TRUE;
}

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!Attach()) std::fprintf(stderr, "formulaui: the library could not join the extension modules\n");
  }
} g_startup;

}  // namespace

extern "C" FORMULAUI_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return Attach();
  if (reason == DLL_PROCESS_DETACH && g_bAttached) {
    AfxTermExtensionModule(g_module);
    g_bAttached = false;
  }
  return TRUE;
}
