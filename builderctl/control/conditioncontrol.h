#pragma once
// CTivATLConditionbuilder: the control object behind the coclass. It owns at most one
// wizard object and passes the four methods on to it, each in the library's module state.
#include <atomic>

#include "builderctl/tivatlconditionbuilder.h"
#include "platform/comserver.h"

class CConditionbuilder;
struct AFX_MODULE_STATE;

// The library's module state, current inside every method.
AFX_MODULE_STATE* BuilderctlModuleState();

// Live objects, for DllCanUnloadNow.
std::atomic<long>& BuilderctlObjectCount();

// The four methods in DISPID order, which the dispatch side serves.
const platform::DispatchTable& BuilderctlMethodTable();

#define BUILDERCTL_DECLARE_METHOD(dispid, name, help, params) STDMETHOD(name) params override;

class CTivATLConditionbuilder final
    : public platform::TableDispatch<ITivATLConditionbuilder, &BuilderctlMethodTable>, public ISupportErrorInfo {
 public:
  CTivATLConditionbuilder();
  ~CTivATLConditionbuilder();
  CTivATLConditionbuilder(const CTivATLConditionbuilder&) = delete;
  CTivATLConditionbuilder& operator=(const CTivATLConditionbuilder&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) override;

  BUILDERCTL_METHODS(BUILDERCTL_DECLARE_METHOD)

  // The wizard object the control holds; null before the first Create.
  CConditionbuilder* Wizard() const { return m_pWizard; }

 private:
  std::atomic<ULONG> m_refs{1};
  CConditionbuilder* m_pWizard = nullptr;
};

#undef BUILDERCTL_DECLARE_METHOD
