// An in-process server for the tests: one automation class, registered under
// HKEY_CLASSES_ROOT by DllRegisterServer with this library's own file name.
#include <atomic>
#include <cstring>
#include <string>

#include "platform/oleauto.h"
#include "platform/winmodule.h"
#include "platform/winreg.h"

namespace {

// {6B3E2A10-4C1D-4E8B-9A57-1F2E3D4C5B6A}
constexpr CLSID kAdderClass = {0x6B3E2A10, 0x4C1D, 0x4E8B, {0x9A, 0x57, 0x1F, 0x2E, 0x3D, 0x4C, 0x5B, 0x6A}};
const char kClassKey[] = "CLSID\\{6B3E2A10-4C1D-4E8B-9A57-1F2E3D4C5B6A}";

// Set by DllMain at process attach and read by DllRegisterServer, so the path that gets registered
// is this library's and not that of the program that loaded it.
HINSTANCE gModule = nullptr;
// Counts live Adder and Factory objects together: constructors raise it, destructors lower it, and
// DllCanUnloadNow refuses to unload while it is above zero.
std::atomic<long> gObjects{0};
std::atomic<long> gLocks{0};

// Add(a, b) -> a + b (DISPID 1); Total (DISPID 2): the sum of all results so far.
class Adder final : public IDispatch {
 public:
  Adder() { ++gObjects; }
  ~Adder() { --gObjects; }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      // The pointer handed out carries a reference of its own, which the caller gives back with
      // Release.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The new count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    ULONG r = --refs_;
    if (!r) delete this;
    return r;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Only names[0] is looked up as a member. Further names would be argument names, which this
  // class does not have, so they get DISPID_UNKNOWN and the whole call fails: {"Add", "a"} yields
  // ids {1, DISPID_UNKNOWN} and DISP_E_UNKNOWNNAME.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    std::u16string n(names[0]);
    ids[0] = n == u"Add" ? 1 : n == u"Total" ? 2 : DISPID_UNKNOWN;
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    if (id == 1 && (flags & DISPATCH_METHOD)) {
      if (p->cArgs != 2 || p->cNamedArgs) return DISP_E_BADPARAMCOUNT;
      VARIANT a, b;
      VariantInit(&a);
      VariantInit(&b);
      // Arguments arrive last first: for Add(2, 3), rgvarg[1] holds 2 and rgvarg[0] holds 3. Both
      // are converted to double before total_ is touched, so a failed conversion leaves the sum as
      // it was.
      if (FAILED(VariantChangeType(&a, &p->rgvarg[1], 0, VT_R8)) ||
          FAILED(VariantChangeType(&b, &p->rgvarg[0], 0, VT_R8)))
        return DISP_E_TYPEMISMATCH;
      total_ += a.dblVal + b.dblVal;
      // A caller that discards the result passes null; the sum has been updated by then all the
      // same.
      if (result) {
        result->vt = VT_R8;
        result->dblVal = a.dblVal + b.dblVal;
      }
      return S_OK;
    }
    if (id == 2 && (flags & DISPATCH_PROPERTYGET)) {
      if (result) {
        result->vt = VT_R8;
        result->dblVal = total_;
      }
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Starts at one, the reference held by whoever called new. CreateInstance gives it back after
  // QueryInterface.
  std::atomic<ULONG> refs_{1};
  double total_ = 0;
};

class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG r = --refs_;
    if (!r) delete this;
    return r;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* a = new Adder;
    // On success the count goes 1, 2, 1 and the caller holds the last reference. For an
    // unsupported interface it goes from 1 to 0, so Release deletes the object and nothing leaks.
    HRESULT hr = a->QueryInterface(riid, ppv);
    a->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    lock ? ++gLocks : --gLocks;
    return S_OK;
  }
  Factory() { ++gObjects; }
  ~Factory() { --gObjects; }

 private:
  std::atomic<ULONG> refs_{1};
};

// Writes the unnamed default value of a key under HKEY_CLASSES_ROOT. An existing key is opened
// instead of created, so registering again overwrites the old value.
bool SetDefault(const std::string& subKey, const std::string& value) {
  HKEY key;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size of a REG_SZ value includes the terminating null, hence the + 1.
  LONG r = RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

}  // namespace

extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) gModule = instance;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != kAdderClass) return CLASS_E_CLASSNOTAVAILABLE;
  // Same reference handling as in CreateInstance: the creator's reference is dropped after
  // QueryInterface, whether or not it succeeded.
  auto* f = new Factory;
  HRESULT hr = f->QueryInterface(riid, ppv);
  f->Release();
  return hr;
}

STDAPI DllCanUnloadNow() { return gObjects == 0 && gLocks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  char path[MAX_PATH * 4];
  if (!GetModuleFileName(gModule, path, sizeof path)) return SELFREG_E_CLASS;
  // The chain stops at the first key that cannot be written, and the keys before it stay in place.
  bool ok = SetDefault(kClassKey, "Test adder") && SetDefault(std::string(kClassKey) + "\\InprocServer32", path) &&
            SetDefault(std::string(kClassKey) + "\\ProgID", "ComTest.Adder.1") &&
            SetDefault("ComTest.Adder\\CurVer", "ComTest.Adder.1") &&
            SetDefault("ComTest.Adder.1\\CLSID", "{6B3E2A10-4C1D-4E8B-9A57-1F2E3D4C5B6A}");
  return ok ? S_OK : SELFREG_E_CLASS;
}

// The results of the deletions are not looked at, so unregistering a class that is not registered
// succeeds too.
STDAPI DllUnregisterServer() {
  RegDeleteTree(HKEY_CLASSES_ROOT, kClassKey);
  RegDeleteTree(HKEY_CLASSES_ROOT, "ComTest.Adder");
  RegDeleteTree(HKEY_CLASSES_ROOT, "ComTest.Adder.1");
  return S_OK;
}
