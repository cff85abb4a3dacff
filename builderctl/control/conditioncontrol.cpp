// The control's four methods, each passed on to the wizard object in the library's module
// state. Without a wizard object (Create never called) they touch nothing: MoveWindow and
// ChangeColor answer S_OK and CheckOperation lets the host close.
#include "control/conditioncontrol.h"

#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxstate.h"

AFX_MODULE_STATE* BuilderctlModuleState() { return AfxGetStaticModuleState(); }

std::atomic<long>& BuilderctlObjectCount() {
  static std::atomic<long> count{0};
  return count;
}

#define BUILDERCTL_STATE AFX_MANAGE_STATE(BuilderctlModuleState())

CTivATLConditionbuilder::CTivATLConditionbuilder() { ++BuilderctlObjectCount(); }

CTivATLConditionbuilder::~CTivATLConditionbuilder() {
  BUILDERCTL_STATE;
  delete m_pWizard;
  --BuilderctlObjectCount();
}

STDMETHODIMP CTivATLConditionbuilder::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ITivATLConditionbuilder) {
    *ppv = static_cast<ITivATLConditionbuilder*>(this);
  } else if (riid == IID_ISupportErrorInfo) {
    *ppv = static_cast<ISupportErrorInfo*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CTivATLConditionbuilder::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CTivATLConditionbuilder::Release() {
  const ULONG refs = --m_refs;
  if (refs == 0) delete this;
  return refs;
}

STDMETHODIMP CTivATLConditionbuilder::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == IID_ITivATLConditionbuilder ? S_OK : S_FALSE;
}

// A further Create replaces the wizard object; the older one's window stays its parent's.
STDMETHODIMP CTivATLConditionbuilder::Create(LONG_PTR lpIConditionbuilder, LONG_PTR lpRect, LONG_PTR lpParent,
                                             LONG_PTR lpMainFrame) {
  BUILDERCTL_STATE;
  delete m_pWizard;
  m_pWizard = new CConditionbuilder;
  const int created = m_pWizard->Create(reinterpret_cast<_IConditionbuilder*>(lpIConditionbuilder),
                                        reinterpret_cast<RECT*>(lpRect), reinterpret_cast<CWnd*>(lpParent),
                                        reinterpret_cast<CWnd*>(lpMainFrame));
  return created != 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CTivATLConditionbuilder::MoveWindow(int x, int y, int cx, int cy) {
  BUILDERCTL_STATE;
  if (m_pWizard != nullptr) m_pWizard->MoveWindow(x, y, cx, cy);
  return S_OK;
}

STDMETHODIMP CTivATLConditionbuilder::CheckOperation() {
  BUILDERCTL_STATE;
  return m_pWizard != nullptr ? static_cast<HRESULT>(m_pWizard->CheckOperation()) : 1;
}

STDMETHODIMP CTivATLConditionbuilder::ChangeColor(LONGLONG pColorInfo) {
  BUILDERCTL_STATE;
  if (m_pWizard != nullptr) m_pWizard->ChangeColor(static_cast<INT_PTR>(pColorInfo));
  return S_OK;
}
