// The in-process server's entry points: the class object of TivATLConditionbuilder, the
// unload check and the registration of the library's registry script.
#include <cstring>
#include <string>

#include "control/conditioncontrol.h"
#include "server/module.h"
#include "platform/registrar.h"
#include "platform/afxstate.h"
#include "platform/winmodule.h"
#include "platform/winres.h"

namespace {

HINSTANCE g_hModule = nullptr;
std::atomic<long> g_locks{0};

class CTivATLConditionbuilderFactory final : public IClassFactory {
 public:
  CTivATLConditionbuilderFactory() { ++BuilderctlObjectCount(); }
  ~CTivATLConditionbuilderFactory() { --BuilderctlObjectCount(); }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }
  STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (pOuter != nullptr) return CLASS_E_NOAGGREGATION;
    auto* control = new CTivATLConditionbuilder;
    const HRESULT hr = control->QueryInterface(riid, ppv);
    control->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL fLock) override {
    fLock ? ++g_locks : --g_locks;
    return S_OK;
  }

 private:
  std::atomic<ULONG> m_refs{1};
};

std::string ModulePath() {
  char path[MAX_PATH * 4] = {};
  const DWORD n = g_hModule != nullptr ? ::GetModuleFileName(g_hModule, path, sizeof path) : 0;
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

CString FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? CString() : CString(path.substr(0, slash + 1).c_str());
}

// The registry script of the library's own bundle; empty when it is missing.
std::string RegistryScript() {
  HRSRC found = ::FindResource(g_hModule, MAKEINTRESOURCE(kRegistryScript), "REGISTRY");
  HGLOBAL data = found != nullptr ? ::LoadResource(g_hModule, found) : nullptr;
  const char* bytes = data != nullptr ? static_cast<const char*>(::LockResource(data)) : nullptr;
  return bytes != nullptr ? std::string(bytes, ::SizeofResource(g_hModule, found)) : std::string();
}

HRESULT RunScript(bool bRegister) {
  AFX_MANAGE_STATE(BuilderctlModuleState());
  const std::string script = RegistryScript();
  const std::string path = ModulePath();
  if (script.empty() || path.empty()) return SELFREG_E_CLASS;
  return RunRegistryScript(script, {{"MODULE", path}}, bRegister) == S_OK ? S_OK : SELFREG_E_CLASS;
}

}  // namespace

// The loader's attach and detach notifications.
extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_hModule = hInstance;
    return StartBuilderctl(hInstance, FolderOf(ModulePath()));
  }
  if (reason == DLL_PROCESS_DETACH) StopBuilderctl();
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_TivATLConditionbuilder) return CLASS_E_CLASSNOTAVAILABLE;
  AFX_MANAGE_STATE(BuilderctlModuleState());
  // Asked for the interface itself, the answer is a control object (hosts ask either way).
  if (riid == IID_ITivATLConditionbuilder || riid == IID_IDispatch) {
    auto* control = new CTivATLConditionbuilder;
    const HRESULT hr = control->QueryInterface(riid, ppv);
    control->Release();
    return hr;
  }
  auto* factory = new CTivATLConditionbuilderFactory;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

STDAPI DllCanUnloadNow() { return BuilderctlObjectCount() == 0 && g_locks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return RunScript(true); }

STDAPI DllUnregisterServer() { return RunScript(false); }
