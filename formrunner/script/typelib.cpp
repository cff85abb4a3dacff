// formrunner's type library, made in memory from the class tables its families register.
#include <mutex>
#include <vector>

#include "formrunner/scripthost.h"

namespace {

struct Registry {
  std::mutex lock;  // registration may run at static start-up of several libraries
  std::vector<const platform::AutomationClass*> classes;
  ITypeLib* lib = nullptr;  // of the classes above; NULL when a class came after it
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives to the process end, like the tables
  return *registry;
}

bool Shares(const platform::AutomationClass& a, const platform::AutomationClass& b) {
  auto same = [](const GUID& x, const GUID& y) { return x != GUID_NULL && x == y; };
  return same(a.clsid, b.clsid) || same(a.clsid, b.dispatchIid) || same(a.clsid, b.eventIid) ||
         same(a.dispatchIid, b.clsid) || same(a.dispatchIid, b.dispatchIid) || same(a.dispatchIid, b.eventIid) ||
         same(a.eventIid, b.clsid) || same(a.eventIid, b.dispatchIid) || same(a.eventIid, b.eventIid);
}

}  // namespace

bool RegisterFormrunnerClass(const platform::AutomationClass& cls) {
  Registry& r = TheRegistry();
  const platform::AutomationClass* clash = nullptr;
  {
    std::lock_guard<std::mutex> g(r.lock);
    for (const platform::AutomationClass* c : r.classes) {
      if (c == &cls) return true;
      if (Shares(*c, cls)) {
        clash = c;
        break;
      }
    }
    if (!clash) {
      r.classes.push_back(&cls);
      if (r.lib) {
        r.lib->Release();
        r.lib = nullptr;
      }
      return true;
    }
  }
  // Not under the lock: the log may reach other code.
  WriteScriptLogF("### Script class %s: its GUIDs are those of %s ###", cls.name ? cls.name : "",
                  clash->name ? clash->name : "");
  return false;
}

const platform::AutomationClass* FindFormrunnerClass(REFGUID guid) {
  if (guid == GUID_NULL) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  for (const platform::AutomationClass* c : r.classes)
    if (c->clsid == guid || c->dispatchIid == guid || c->eventIid == guid) return c;
  return nullptr;
}

HRESULT GetFormrunnerTypeLib(ITypeLib** ppLib) {
  if (!ppLib) return E_POINTER;
  *ppLib = nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  if (!r.lib) {
    HRESULT hr = platform::CreateAutomationTypeLib(LIBID_Formrunner, kFormrunnerLibMajor, kFormrunnerLibMinor,
                                                   "formrunner", r.classes, &r.lib);
    if (FAILED(hr)) return hr;
  }
  r.lib->AddRef();
  *ppLib = r.lib;
  return S_OK;
}

HRESULT LoadFormrunnerTypeInfo(ITypeLib** ppLib, REFIID dispIid, REFIID eventIid, ITypeInfo** ppDispInfo,
                               ITypeInfo** ppEventInfo) {
  if (!ppLib || !ppDispInfo) return E_POINTER;
  HRESULT hr = S_OK;
  // 1. The library, once.
  if (!*ppLib) {
    hr = GetFormrunnerTypeLib(ppLib);
    if (FAILED(hr)) return hr;
  }
  // A class registered after the library was cached is not in it: take the newer library.
  if (FindFormrunnerClass(dispIid) != nullptr) {
    ITypeInfo* probe = nullptr;
    if (FAILED((*ppLib)->GetTypeInfoOfGuid(dispIid, &probe))) {
      ITypeLib* newer = nullptr;
      if (SUCCEEDED(GetFormrunnerTypeLib(&newer))) {
        (*ppLib)->Release();
        *ppLib = newer;
      }
    } else {
      probe->Release();
    }
  }
  // 2. The dispatch interface.
  if (!*ppDispInfo) {
    hr = (*ppLib)->GetTypeInfoOfGuid(dispIid, ppDispInfo);
    if (FAILED(hr)) return hr;
  }
  // 3. The event interface; for an interface, the dispatch side of the dual interface.
  if (ppEventInfo && !*ppEventInfo) {
    ITypeInfo* info = nullptr;
    hr = (*ppLib)->GetTypeInfoOfGuid(eventIid, &info);
    if (FAILED(hr)) return hr;
    TYPEATTR* attr = nullptr;
    bool isInterface = false;
    if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
      isInterface = attr->typekind == TKIND_INTERFACE;
      info->ReleaseTypeAttr(attr);
    }
    if (isInterface) {
      HREFTYPE ref = 0;
      hr = info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref);
      if (SUCCEEDED(hr)) hr = info->GetRefTypeInfo(ref, ppEventInfo);
      info->Release();
      if (FAILED(hr)) return hr;
    } else {
      *ppEventInfo = info;
    }
  }
  return S_OK;
}
