// The in-process server kit: the application object, the class factory and the entry
// points' bodies of InprocServer, and the table walk of DispatchTable.
#include "platform/comserver.h"

#include <cstring>
#include <string>

#include "platform/afxstate.h"
#include "platform/afxwin.h"
#include "platform/registrar.h"
#include "platform/winmodule.h"
#include "platform/winnls.h"

namespace platform {

InprocServerApp::InprocServerApp(const InprocServerClass& cls, HINSTANCE hInstance, const CString& folder)
    : CWinApp(cls.appName), m_class(cls), m_folder(folder) {
  m_hInstance = hInstance;
  m_pszExeName = ::strdup(cls.exeName);
  InitApplication();
}

BOOL InprocServerApp::InitInstance() {
  m_hLanguage = m_class.loadLanguage(m_folder);
  AFX_MODULE_STATE* state = m_class.moduleState();
  state->m_hCurrentResourceHandle = m_hLanguage != nullptr ? m_hLanguage : m_hInstance;
  AfxSetResourceHandle(state->m_hCurrentResourceHandle);
  return CWinApp::InitInstance();
}

int InprocServerApp::ExitInstance() {
  if (m_hLanguage != nullptr) ::FreeLibrary(m_hLanguage);
  m_hLanguage = nullptr;
  return CWinApp::ExitInstance();
}

namespace {

// The class object: it makes the server's objects, refuses aggregation, and counts itself
// among the live objects, and its locks, for the unload check.
class ServerClassFactory final : public IClassFactory {
 public:
  ServerClassFactory(const InprocServerClass& cls, std::atomic<long>& locks) : m_class(cls), m_locks(locks) {
    ++m_class.objectCount();
  }
  ~ServerClassFactory() { --m_class.objectCount(); }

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
    return m_class.newObject(riid, ppv);
  }
  STDMETHODIMP LockServer(BOOL fLock) override {
    fLock ? ++m_locks : --m_locks;
    return S_OK;
  }

 private:
  std::atomic<ULONG> m_refs{1};
  const InprocServerClass& m_class;
  std::atomic<long>& m_locks;
};

bool SameNameNoCase(const char16_t* wide, const char* name) {
  for (; *wide != 0 && *name != 0; ++wide, ++name) {
    char16_t a = *wide, b = static_cast<unsigned char>(*name);
    if (a >= 'A' && a <= 'Z') a = static_cast<char16_t>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char16_t>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *wide == 0 && *name == 0;
}

}  // namespace

BOOL InprocServer::Start(HINSTANCE hInstance, const CString& programFolder) {
  if (m_pApp != nullptr) return TRUE;
  AFX_MODULE_STATE* state = m_class.moduleState();
  state->m_hCurrentInstanceHandle = hInstance;
  state->m_hCurrentResourceHandle = hInstance;
  AFX_MANAGE_STATE(state);
  m_pApp = m_class.newApp(m_class, hInstance, programFolder);
  return m_pApp->InitInstance();
}

void InprocServer::Stop() {
  if (m_pApp == nullptr) return;
  AFX_MANAGE_STATE(m_class.moduleState());
  m_pApp->ExitInstance();
  delete m_pApp;
  m_pApp = nullptr;
}

HINSTANCE InprocServer::LanguageHandle() const { return m_pApp != nullptr ? m_pApp->m_hLanguage : nullptr; }

CString InprocServer::ModuleFolder() const {
  char path[MAX_PATH * 4] = {};
  const DWORD n = m_hModule != nullptr ? ::GetModuleFileName(m_hModule, path, sizeof path) : 0;
  if (n == 0 || n >= sizeof path) return CString();
  const std::string text(path, n);
  const size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? CString() : CString(text.substr(0, slash + 1).c_str());
}

BOOL InprocServer::Main(HINSTANCE hInstance, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    m_hModule = hInstance;
    return Start(hInstance, ModuleFolder());
  }
  if (reason == DLL_PROCESS_DETACH) Stop();
  return TRUE;
}

HRESULT InprocServer::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != m_class.clsid) return CLASS_E_CLASSNOTAVAILABLE;
  AFX_MANAGE_STATE(m_class.moduleState());
  if (riid == m_class.iid || riid == IID_IDispatch) return m_class.newObject(riid, ppv);
  auto* factory = new ServerClassFactory(m_class, m_locks);
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

HRESULT InprocServer::CanUnloadNow() const { return m_class.objectCount() == 0 && m_locks == 0 ? S_OK : S_FALSE; }

HRESULT InprocServer::Register(bool bRegister) const {
  AFX_MANAGE_STATE(m_class.moduleState());
  return RunModuleRegistryScript(m_hModule, m_class.registryScript, bRegister);
}

DispatchTable::DispatchTable(const char* className, REFCLSID clsid, REFIID iid, const DispatchMethod* rows,
                             int count)
    : m_rows(rows), m_count(count), m_described{className, clsid, iid, IID_NULL, {}, {}} {
  for (int i = 0; i < count; ++i)
    m_described.members.push_back({rows[i].name, AutomationMember::kMethod, VT_I4,
                                   std::vector<VARTYPE>(rows[i].argumentTypes,
                                                        rows[i].argumentTypes + rows[i].argumentCount)});
}

const DispatchMethod* DispatchTable::Rows(int* count) const {
  if (count != nullptr) *count = m_count;
  return m_rows;
}

const DispatchMethod* DispatchTable::Find(DISPID id) const {
  return id >= 1 && id <= m_count ? &m_rows[id - 1] : nullptr;
}

HRESULT DispatchTable::GetTypeInfoCount(UINT* pctinfo) const {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 1;
  return S_OK;
}

HRESULT DispatchTable::GetTypeInfo(UINT iTInfo, ITypeInfo** ppTInfo) const {
  if (ppTInfo == nullptr) return E_POINTER;
  *ppTInfo = nullptr;
  if (iTInfo != 0) return DISP_E_BADINDEX;
  ITypeInfo* coclass = nullptr;
  HRESULT hr = CreateClassTypeInfo(m_described, &coclass);
  if (FAILED(hr)) return hr;
  HREFTYPE ref = 0;
  hr = coclass->GetRefTypeOfImplType(0, &ref);
  if (SUCCEEDED(hr)) hr = coclass->GetRefTypeInfo(ref, ppTInfo);
  coclass->Release();
  return hr;
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const {
  if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_POINTER;
  HRESULT hr = S_OK;
  rgDispId[0] = DISPID_UNKNOWN;
  for (int i = 0; i < m_count; ++i)
    if (rgszNames[0] != nullptr && SameNameNoCase(rgszNames[0], m_rows[i].name)) rgDispId[0] = m_rows[i].dispid;
  if (rgDispId[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  for (UINT i = 1; i < cNames; ++i) {
    rgDispId[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchTable::Invoke(IDispatch* object, DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                              VARIANT* pVarResult, UINT* puArgErr) const {
  const DispatchMethod* method = Find(dispIdMember);
  if (method == nullptr || (wFlags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  const HRESULT hr = method->invoke(object, pDispParams != nullptr ? pDispParams : &none, puArgErr);
  // A method's status is its answer: negative ones fail the call as they would in the table.
  if (pVarResult != nullptr && SUCCEEDED(hr)) {
    VariantInit(pVarResult);
    pVarResult->vt = VT_I4;
    pVarResult->lVal = hr;
  }
  return hr;
}

namespace dispatch_detail {

const VARIANT* ArgumentReader::At(UINT index) const {
  const VARIANT* v = &m_params->rgvarg[m_params->cArgs - 1 - index];
  return v->vt == (VT_BYREF | VT_VARIANT) ? v->pvarVal : v;
}

void ArgumentReader::Fail(UINT index) {
  if (m_status != S_OK) return;
  m_status = DISP_E_TYPEMISMATCH;
  m_failed = m_params->cArgs - 1 - index;
}

LPSTR ArgumentReader::Text(UINT index) {
  const VARIANT* v = At(index);
  if (v->vt == VT_NULL || v->vt == VT_EMPTY) return nullptr;
  if (v->vt != VT_BSTR) {
    Fail(index);
    return nullptr;
  }
  const int length = v->bstrVal != nullptr ? static_cast<int>(SysStringLen(v->bstrVal)) : 0;
  std::string& text = m_texts.emplace_back(static_cast<size_t>(length) * 4 + 1, '\0');
  const int n = length > 0 ? ::WideCharToMultiByte(CP_ACP, 0, v->bstrVal, length, text.data(),
                                                  static_cast<int>(text.size()) - 1, nullptr, nullptr)
                           : 0;
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text.data();
}

LONG* ArgumentReader::LongRef(UINT index) {
  const VARIANT* v = At(index);
  if (v->vt == (VT_BYREF | VT_I4)) return v->plVal;
  Fail(index);
  return nullptr;
}

LONG_PTR* ArgumentReader::PointerRef(UINT index) {
  const VARIANT* v = At(index);
  if (v->vt == (VT_BYREF | VT_I8)) return reinterpret_cast<LONG_PTR*>(v->pllVal);
  Fail(index);
  return nullptr;
}

double* ArgumentReader::DoubleRef(UINT index) {
  const VARIANT* v = At(index);
  if (v->vt == (VT_BYREF | VT_R8)) return v->pdblVal;
  Fail(index);
  return nullptr;
}

LONGLONG ArgumentReader::Number(UINT index) {
  VARIANT wide;
  VariantInit(&wide);
  if (FAILED(VariantChangeType(&wide, At(index), 0, VT_I8))) {
    Fail(index);
    return 0;
  }
  return wide.llVal;
}

}  // namespace dispatch_detail

}  // namespace platform
