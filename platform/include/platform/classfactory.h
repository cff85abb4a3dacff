#pragma once
// The class factory of an in-process server's one class: it makes T with new (T starts with
// one reference and answers its interfaces by QueryInterface), refuses aggregation, and
// counts itself among the server's live objects and its locks, for DllCanUnloadNow.
#include <atomic>

#include "platform/objbase.h"

namespace platform {

template <class T>
class ClassFactory final : public IClassFactory {
 public:
  ClassFactory(std::atomic<long>& objects, std::atomic<long>& locks) : m_objects(objects), m_locks(locks) {
    ++m_objects;
  }
  ~ClassFactory() { --m_objects; }

  // The factory, or a new object, as riid asks.
  static HRESULT Answer(REFIID riid, void** ppv, std::atomic<long>& objects, std::atomic<long>& locks) {
    auto* factory = new ClassFactory(objects, locks);
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  }
  static HRESULT NewObject(REFIID riid, void** ppv) {
    auto* object = new T;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }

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
    return NewObject(riid, ppv);
  }
  STDMETHODIMP LockServer(BOOL fLock) override {
    fLock ? ++m_locks : --m_locks;
    return S_OK;
  }

 private:
  std::atomic<ULONG> m_refs{1};
  std::atomic<long>& m_objects;
  std::atomic<long>& m_locks;
};

}  // namespace platform
