// The library's start-up and the state the wizard windows share: the count of living
// wizard windows and the wizard's font.
#include <cstdio>

#include "conditionbuilder/window.h"
#include "legacykit.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
CDynLinkLibrary* g_pDynLink = nullptr;
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!InitConditionbuilder())
      std::fprintf(stderr, "conditionbuilder: the language resource library of the common libraries is missing\n");
  }
} g_startup;

}  // namespace

// This library's own handle, wherever it was loaded from.
HMODULE SelfModule() {
  HMODULE self = nullptr;
  ::GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                      reinterpret_cast<LPCSTR>(&InitConditionbuilder), &self);
  return self;
}

BOOL InitConditionbuilder() {
  if (g_bReady) return TRUE;
  if (!g_module.bInitialized && !AfxInitExtensionModule(g_module, SelfModule())) return FALSE;
  // LoadResourceDll keeps the first library it loads as the process's resource handle.
  HINSTANCE resources = legacykit::LoadResourceDll();
  if (resources == nullptr) return FALSE;
  g_module.hResource = resources;
  if (g_pDynLink == nullptr) g_pDynLink = new CDynLinkLibrary(g_module);  // owned by the chain
  if (legacykit::TIV_AFX_DATA::GetData().hResourceDll == nullptr) legacykit::TIV_AFX_DATA::GetData().hResourceDll = resources;
  g_bReady = TRUE;
  return TRUE;
}

BOOL IsConditionbuilderReady() { return g_bReady; }

// LoadLibrary of the library fails when its resources could not be bound.
extern "C" CONDITIONBUILDER_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return InitConditionbuilder();
  if (reason == DLL_PROCESS_DETACH && g_module.bInitialized) AfxTermExtensionModule(g_module);
  return TRUE;
}
