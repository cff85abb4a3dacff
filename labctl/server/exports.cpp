// The in-process server's entry points: the class object of TivATLChart, the
// unload check and the registration of the library's registry script.
#include <string>

#include "control/chartcontrol.h"
#include "server/module.h"
#include "platform/afxstate.h"
#include "platform/classfactory.h"
#include "platform/registrar.h"
#include "platform/winmodule.h"

namespace {

HINSTANCE g_hModule = nullptr;
std::atomic<long> g_locks{0};

using Factory = platform::ClassFactory<CTivATLChart>;

// The library's folder, with a trailing '/'; empty when unknown.
CString ModuleFolder() {
  char path[MAX_PATH * 4] = {};
  const DWORD n = g_hModule != nullptr ? ::GetModuleFileName(g_hModule, path, sizeof path) : 0;
  if (n == 0 || n >= sizeof path) return CString();
  const std::string text(path, n);
  const size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? CString() : CString(text.substr(0, slash + 1).c_str());
}

HRESULT RunScript(bool bRegister) {
  AFX_MANAGE_STATE(LabctlModuleState());
  return RunModuleRegistryScript(g_hModule, kRegistryScript, bRegister);
}

}  // namespace

// The loader's attach and detach notifications.
extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_hModule = hInstance;
    return StartLabctl(hInstance, ModuleFolder());
  }
  if (reason == DLL_PROCESS_DETACH) StopLabctl();
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_TivATLChart) return CLASS_E_CLASSNOTAVAILABLE;
  AFX_MANAGE_STATE(LabctlModuleState());
  // Asked for the interface itself, the answer is a control object (hosts ask either way).
  if (riid == IID_ITivATLChart || riid == IID_IDispatch) return Factory::NewObject(riid, ppv);
  return Factory::Answer(riid, ppv, LabctlObjectCount(), g_locks);
}

STDAPI DllCanUnloadNow() { return LabctlObjectCount() == 0 && g_locks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return RunScript(true); }

STDAPI DllUnregisterServer() { return RunScript(false); }
