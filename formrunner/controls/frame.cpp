// The frame every script-visible control shares: its type information from formrunner's
// library, its class information, the keyed events and the shared members.
#include <atomic>
#include <cstring>
#include <string>

#include "formparts/baseobject.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"
#include "platform/afxstate.h"
#include "platform/winnls.h"

namespace {

constexpr LCID kEnglish = 9;

}  // namespace

// The class-information part: it shares the control's identity and reference count, and
// outlives the control while a reference to it is held (answering E_UNEXPECTED then).
struct CScriptControl::ClassInfoPart final : public IProvideMultipleClassInfo {
  CScriptControl* owner;
  IDispatch* identity;
  std::atomic<long> held{0};

  explicit ClassInfoPart(CScriptControl* o) : owner(o), identity(o->GetIDispatch(false)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return identity->QueryInterface(iid, ppv); }
  STDMETHODIMP_(ULONG) AddRef() override {
    ++held;
    return identity->AddRef();
  }
  STDMETHODIMP_(ULONG) Release() override {
    IDispatch* id = identity;
    const long left = --held;
    const bool orphaned = owner == nullptr && left == 0;
    const ULONG r = id->Release();
    if (orphaned) delete this;
    return r;
  }
  STDMETHODIMP GetClassInfo(ITypeInfo** ppTI) override {
    AFX_MANAGE_STATE(AfxGetAppModuleState());
    if (!ppTI) return E_POINTER;
    *ppTI = nullptr;
    if (!owner) return E_UNEXPECTED;
    ITypeLib* lib = nullptr;
    HRESULT hr = owner->GetTypeLib(&lib);
    if (FAILED(hr)) return hr;
    GUID clsid;
    owner->GetClassID(&clsid);
    hr = lib->GetTypeInfoOfGuid(clsid, ppTI);
    lib->Release();
    return hr;
  }
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    if (!owner || kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
      *guid = GUID_NULL;
      return owner ? E_INVALIDARG : E_UNEXPECTED;
    }
    *guid = *owner->m_pEventIID;
    return S_OK;
  }
  STDMETHODIMP GetMultiTypeInfoCount(ULONG* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  // Index 0 gives the dispatch interface's type information where the coclass's is asked
  // for, whatever the flags; the other outputs are left as they are.
  STDMETHODIMP GetInfoOfIndex(ULONG iti, DWORD, ITypeInfo** coclass, DWORD*, ULONG*, IID*, IID*) override {
    AFX_MANAGE_STATE(AfxGetAppModuleState());
    if (!owner) return E_UNEXPECTED;
    if (iti != 0) return E_INVALIDARG;
    IID iid;
    if (!owner->GetDispatchIID(&iid)) return E_NOTIMPL;
    if (coclass) {
      *coclass = owner->m_pDispInfo;
      if (*coclass == nullptr) return TYPE_E_CANTLOADLIBRARY;
      (*coclass)->AddRef();
    }
    return S_OK;
  }
};

CScriptControl::CScriptControl(const platform::AutomationClass& cls, CIFControl* pBinding)
    : AutomationObject(cls),
      m_pBinding(pBinding),
      m_pTypeLib(nullptr),
      m_pCoClassInfo(nullptr),
      m_pDispInfo(nullptr),
      m_pEventIID(&cls.eventIid),
      m_pDispatchIID(&cls.dispatchIid),
      m_pClassInfo(new ClassInfoPart(this)) {
  RegisterFormrunnerClass(cls);
  if (FAILED(GetFormrunnerTypeLib(&m_pTypeLib))) {
    m_pTypeLib = nullptr;
    return;
  }
  if (FAILED(m_pTypeLib->GetTypeInfoOfGuid(cls.clsid, &m_pCoClassInfo))) m_pCoClassInfo = nullptr;
  ITypeInfo* dispatch = nullptr;
  if (SUCCEEDED(m_pTypeLib->GetTypeInfoOfGuid(cls.dispatchIid, &dispatch)) && dispatch) {
    // A dual interface is described by its dispinterface.
    TYPEATTR* attr = nullptr;
    bool dual = false;
    if (SUCCEEDED(dispatch->GetTypeAttr(&attr)) && attr) {
      dual = attr->typekind == TKIND_INTERFACE;
      dispatch->ReleaseTypeAttr(attr);
    }
    HREFTYPE ref = 0;
    if (dual && SUCCEEDED(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) &&
        SUCCEEDED(dispatch->GetRefTypeInfo(ref, &m_pDispInfo))) {
      dispatch->Release();
    } else {
      m_pDispInfo = dispatch;
    }
  }
}

CScriptControl::~CScriptControl() {
  Disconnect();
  if (m_pDispInfo) m_pDispInfo->Release();
  if (m_pCoClassInfo) m_pCoClassInfo->Release();
  if (m_pTypeLib) m_pTypeLib->Release();
  m_pClassInfo->owner = nullptr;
  if (m_pClassInfo->held == 0) delete m_pClassInfo;
}

BOOL CScriptControl::GetDispatchIID(IID* pIID) const {
  if (*m_pDispatchIID == GUID_NULL) return FALSE;
  if (pIID) *pIID = *m_pDispatchIID;
  return TRUE;
}

HRESULT CScriptControl::GetTypeLib(ITypeLib** ppLib) {
  if (!ppLib) return E_POINTER;
  *ppLib = m_pTypeLib;
  if (!m_pTypeLib) return TYPE_E_CANTLOADLIBRARY;
  m_pTypeLib->AddRef();
  return S_OK;
}

HRESULT CScriptControl::GetClassID(GUID* pOut) {
  if (pOut) *pOut = automationClass().clsid;
  return S_OK;
}

const std::vector<platform::AutomationEvent>& CScriptControl::GetEventMap() const { return automationClass().events; }

REFIID CScriptControl::GetConnectionHook(REFIID iid) const { return iid == *m_pEventIID ? *m_pEventIID : GUID_NULL; }

IUnknown* CScriptControl::GetInterfacePart(REFIID iid) {
  if (iid == IID_IProvideMultipleClassInfo || iid == IID_IProvideClassInfo2 || iid == IID_IProvideClassInfo) {
    // Without type information the class information fails, as the engine expects.
    ++m_pClassInfo->held;
    return m_pClassInfo;
  }
  return nullptr;
}

BOOL CScriptControl::IsEventEnabled(DISPID dispid) const {
  formparts::CBaseObject* object = m_pBinding != nullptr ? m_pBinding->GetBaseObject() : nullptr;
  if (object == nullptr) return FALSE;
  return EventKeyAllows(object->GetEventKey(), dispid);
}

void CScriptControl::FireKeyedEvent(DISPID dispid, std::vector<VARIANT> args) {
  if (!IsEventEnabled(dispid)) {
    for (VARIANT& arg : args) VariantClear(&arg);
    return;
  }
  FireEvent(dispid, std::move(args));
}

LONG CScriptControl::FireKeyedEventWithResult(DISPID dispid, std::vector<VARIANT> args) {
  if (!IsEventEnabled(dispid)) {
    for (VARIANT& arg : args) VariantClear(&arg);
    return 0;
  }
  VARIANT result;
  VariantInit(&result);
  FireEvent(dispid, std::move(args), &result);
  VARIANT number;
  VariantInit(&number);
  LONG value = 0;
  if (SUCCEEDED(VariantChangeType(&number, &result, 0, VT_I4))) value = number.lVal;
  VariantClear(&number);
  VariantClear(&result);
  return value;
}

// ---- Arguments and results ---------------------------------------------------------------------

CString CScriptControl::ArgText(const VARIANT& arg) {
  CString out;
  if (arg.vt != VT_BSTR || arg.bstrVal == nullptr || arg.bstrVal[0] == 0) return out;
  const int n = WideCharToMultiByte(CP_ACP, 0, arg.bstrVal, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return out;
  std::string buffer(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, arg.bstrVal, -1, buffer.data(), n, nullptr, nullptr);
  out = buffer.c_str();
  return out;
}

LONG CScriptControl::ArgLong(const VARIANT& arg) {
  if (arg.vt == VT_I4) return arg.lVal;
  if (arg.vt == VT_UI4) return static_cast<LONG>(arg.ulVal);
  VARIANT number;
  VariantInit(&number);
  LONG value = 0;
  if (SUCCEEDED(VariantChangeType(&number, &arg, 0, VT_I4))) value = number.lVal;
  VariantClear(&number);
  return value;
}

VARIANT CScriptControl::Text(const CString& strText) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  const int n = MultiByteToWideChar(CP_ACP, 0, strText.GetString(), -1, nullptr, 0);
  std::u16string wide(n > 0 ? static_cast<size_t>(n) : 1, u'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, strText.GetString(), -1, wide.data(), n);
  v.bstrVal = SysAllocString(wide.c_str());
  return v;
}

VARIANT CScriptControl::Long(LONG nValue) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = nValue;
  return v;
}

void CScriptControl::PutText(VARIANT* pResult, const CString& strText) {
  if (pResult) *pResult = Text(strText);
}

void CScriptControl::PutLong(VARIANT* pResult, LONG nValue) {
  if (pResult) *pResult = Long(nValue);
}

// ---- Shared members ----------------------------------------------------------------------------

void CScriptControl::SendFont(CWnd* pWnd, CFont* pFont) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
  pWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), TRUE);
}

void CScriptControl::HideWindow(CWnd* pWnd) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) pWnd->ShowWindow(SW_HIDE);
}

void CScriptControl::ShowAgain(CWnd* pWnd, formparts::CBaseObject* pObject) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pObject != nullptr && pObject->IsVisible())
    pWnd->ShowWindow(SW_SHOWNA);
}

void CScriptControl::ShowControl(CWnd* pWnd, LONG nShow) {
  formparts::CBaseObject* object = m_pBinding->GetBaseObject();
  if (object == nullptr || object->IsVisible() == nShow) return;
  object->SetVisible(nShow);
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) pWnd->ShowWindow(nShow != 0 ? SW_SHOWNA : SW_HIDE);
}

void CScriptControl::EnableControlWindow(CWnd* pWnd, LONG nEnable) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
  if (pWnd->IsWindowEnabled() == nEnable) return;
  if (formparts::CBaseObject* object = m_pBinding->GetBaseObject()) object->SetEnable(nEnable);
  pWnd->EnableWindow(nEnable);
}

HRESULT CScriptControl::InvokeWindowMember(CWnd* pWnd, DISPID id, const std::vector<VARIANT>& args) {
  using Step = void (*)(CScriptControl& control, CWnd* pWnd, const std::vector<VARIANT>& args);
  static const struct {
    const char* pszName;
    Step step;
  } kRows[] = {
      {"ShowWindow", [](CScriptControl& c, CWnd* w, const std::vector<VARIANT>& a) { c.ShowControl(w, ArgLong(a[0])); }},
      {"EnableWindow",
       [](CScriptControl& c, CWnd* w, const std::vector<VARIANT>& a) { c.EnableControlWindow(w, ArgLong(a[0])); }},
      {"SetFocus",
       [](CScriptControl&, CWnd* w, const std::vector<VARIANT>&) {
         if (w->GetSafeHwnd() != nullptr) w->SetFocus();
       }},
  };
  const std::vector<platform::AutomationMember>& members = automationClass().members;
  if (id < 1 || static_cast<size_t>(id) > members.size()) return DISP_E_MEMBERNOTFOUND;
  for (const auto& row : kRows) {
    if (std::strcmp(row.pszName, members[static_cast<size_t>(id) - 1].name) != 0) continue;
    row.step(*this, pWnd, args);
    return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

LONG CScriptControl::ControlEdge(int nEdge, LONG nInParent) {
  RECT rect{};
  m_pBinding->GetControlRect(&rect, nInParent != 0);
  switch (nEdge) {
    case 0:
      return rect.top;
    case 1:
      return rect.left;
    case 2:
      return rect.bottom;
    default:
      return rect.right;
  }
}

CScreenManager* CScriptControl::OwningManager() const {
  formparts::CBaseObject* object = m_pBinding != nullptr ? m_pBinding->GetBaseObject() : nullptr;
  auto* parent = object != nullptr ? static_cast<CWnd*>(object->GetParent()) : nullptr;
  if (parent == nullptr || !parent->IsKindOf(RUNTIME_CLASS(CScreenManager))) return nullptr;
  auto* manager = static_cast<CScreenManager*>(parent);
  return CScreenManager::IsLive(manager) ? manager : nullptr;
}
