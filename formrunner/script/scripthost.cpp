// CActiveFormrunner: the script host of a user screen. It owns the engine
// "JavaScript", is its site and site window through interface parts of its automation object,
// and answers its class information from formrunner's type library.
#include <atomic>
#include <cstring>
#include <string>

#include "formrunner/scripthost.h"
#include "platform/afxstate.h"
#include "platform/objbase.h"
#include "platform/winnls.h"

namespace {

// Runs a screen's JavaScript in a script engine and answers the engine's questions. InitFormrunner
// creates the engine, gives it the site and registers "Screen"; AddNamedItem adds further objects,
// and RunScriptText runs code and connects the engine. The engine calls back through the interface
// parts, which forward to the OnSite and OnGet methods while the owner lives. Named objects are
// stored without a reference, so whoever adds one must keep it alive until the engine is released.
// A new start or ReleaseScriptEngine empties that map.
constexpr DWORD kItemFlags = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS;  // 14
constexpr DWORD kScriptTextFlags = SCRIPTTEXT_ISVISIBLE | SCRIPTTEXT_ISPERSISTENT;                   // 0x42
constexpr LCID kEnglish = 9;

// A wide text in the thread's code page.
CString ToMultiByte(LPCOLESTR text) {
  CString out;
  if (!text || !*text) return out;
  // With length -1 the count includes the closing zero, so 1 means an empty result and 0 a failed
  // conversion.
  int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return out;
  std::string buf(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, buf.data(), n, nullptr, nullptr);
  out = buf.c_str();
  return out;
}

// Compares without regard to ASCII case, and the name must not be null. Both texts must end
// together: "SCREEN" matches, while "Screens" stops with its last letter left over and does not.
bool IsScreenName(LPCOLESTR name) {
  static const char16_t kScreen[] = u"screen";
  size_t i = 0;
  for (; name[i] && kScreen[i]; ++i) {
    char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? static_cast<char16_t>(name[i] + 32) : name[i];
    if (c != kScreen[i]) return false;
  }
  return !name[i] && !kScreen[i];
}

// Case matters here, unlike in IsScreenName. AddNamedItem uses the answer to decide whether to
// connect the engine at once.
bool IsJavaScript(LPCOLESTR name) { return name && std::u16string_view(name) == u"JavaScript"; }

// The library's module state while a part runs: an extension library runs in the program's.
AFX_MODULE_STATE* LibraryModuleState() { return AfxGetAppModuleState(); }

}  // namespace

// ---- The interface parts ------------------------------------------------------------------

// The three parts share the object's identity and reference count. The parts outlive the C++
// object while a reference to one is held (the COM object does too); they then answer
// E_UNEXPECTED.
struct CActiveFormrunner::InterfaceParts {
  // Set to null by the owner's destructor; from then on the parts answer by themselves.
  CActiveFormrunner* owner;
  // A counted reference here would keep the object alive for as long as its own parts exist.
  IDispatch* identity;        // the object's COM identity (no reference of its own)
  std::atomic<long> held{0};  // references taken through the parts

  ULONG AddRef() {
    ++held;
    return identity->AddRef();
  }
  ULONG Release() {
    // Everything needed later is copied first, because the identity's Release may destroy the
    // owner. Its destructor then finds held at 0 and deletes these parts, so no member may be
    // touched afterwards. If the owner went earlier, orphaned is true for the last reference and
    // the parts are deleted here instead.
    IDispatch* id = identity;
    long left = --held;
    bool orphaned = owner == nullptr && left == 0;
    ULONG r = id->Release();
    if (orphaned) delete this;
    return r;
  }
  // Asking the object itself keeps COM identity: a part and the object answer the same interfaces.
  // The request comes back to GetInterfacePart for the parts' own interfaces.
  HRESULT QueryInterface(REFIID iid, void** ppv) { return identity->QueryInterface(iid, ppv); }

  class Site final : public IActiveScriptSite {
   public:
    explicit Site(InterfaceParts* p) : p_(p) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return p_->QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return p_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return p_->Release(); }
    STDMETHODIMP GetLCID(LCID* plcid) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      return p_->owner ? p_->owner->OnSiteGetLCID(plcid) : E_UNEXPECTED;
    }
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** unk, ITypeInfo** ti) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      return p_->owner ? p_->owner->OnSiteGetItemInfo(name, mask, unk, ti) : E_UNEXPECTED;
    }
    STDMETHODIMP GetDocVersionString(BSTR* version) override {
      if (version) *version = nullptr;
      return E_NOTIMPL;
    }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      // Once the owner has gone, the error is dropped unlogged and the answer is S_OK, unlike the
      // other forwarded calls.
      return p_->owner ? p_->owner->OnSiteScriptError(error) : S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }

   private:
    InterfaceParts* p_;
  };

  class SiteWindow final : public IActiveScriptSiteWindow {
   public:
    explicit SiteWindow(InterfaceParts* p) : p_(p) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return p_->QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return p_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return p_->Release(); }
    STDMETHODIMP GetWindow(HWND* phwnd) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      if (!p_->owner) {
        if (phwnd) *phwnd = nullptr;
        return E_UNEXPECTED;
      }
      return p_->owner->OnSiteGetWindow(phwnd);
    }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

   private:
    InterfaceParts* p_;
  };

  class ClassInfo final : public IProvideMultipleClassInfo {
   public:
    explicit ClassInfo(InterfaceParts* p) : p_(p) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return p_->QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return p_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return p_->Release(); }
    STDMETHODIMP GetClassInfo(ITypeInfo** ppTI) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      if (!p_->owner) {
        if (ppTI) *ppTI = nullptr;
        return E_UNEXPECTED;
      }
      return p_->owner->OnGetClassInfo(ppTI);
    }
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      if (!p_->owner) {
        if (guid) *guid = GUID_NULL;
        return E_UNEXPECTED;
      }
      return p_->owner->OnGetGUID(kind, guid);
    }
    STDMETHODIMP GetMultiTypeInfoCount(ULONG* count) override {
      // The one index counted here is 0, the one that OnGetInfoOfIndex accepts.
      if (!count) return E_POINTER;
      *count = 1;
      return S_OK;
    }
    STDMETHODIMP GetInfoOfIndex(ULONG iti, DWORD flags, ITypeInfo** coclass, DWORD* tiFlags, ULONG* reserved,
                                IID* primary, IID* source) override {
      AFX_MANAGE_STATE(LibraryModuleState());
      if (!p_->owner) {
        if (coclass) *coclass = nullptr;
        return E_UNEXPECTED;
      }
      return p_->owner->OnGetInfoOfIndex(iti, flags, coclass, tiFlags, reserved, primary, source);
    }

   private:
    InterfaceParts* p_;
  };

  explicit InterfaceParts(CActiveFormrunner* o) : owner(o), identity(o->GetIDispatch(FALSE)), site(this), window(this), info(this) {}
  Site site;
  SiteWindow window;
  ClassInfo info;
};

// ---- The object ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CActiveFormrunner, COleControl)

CActiveFormrunner::CActiveFormrunner(const platform::AutomationClass& cls) : COleControl(cls), m_pParts(nullptr) {
  RegisterFormrunnerClass(cls);
  m_pParts = new InterfaceParts(this);
}

CActiveFormrunner::~CActiveFormrunner() {
  // The engine goes first, while the parts still have their owner, because closing it gives back
  // the site references that the test of held below depends on.
  ReleaseScriptEngine();
  m_mapNamedItems.RemoveAll();
  if (m_pEventTypeInfo) m_pEventTypeInfo->Release();
  if (m_pDispTypeInfo) m_pDispTypeInfo->Release();
  if (m_pTypeLib) m_pTypeLib->Release();
  m_pEventTypeInfo = m_pDispTypeInfo = nullptr;
  m_pTypeLib = nullptr;
  // Parts still held (by a caller that kept a site) go when their last reference does.
  m_pParts->owner = nullptr;
  // With references left, the last InterfaceParts::Release deletes the parts.
  if (m_pParts->held == 0) delete m_pParts;
  m_pParts = nullptr;
}

// One part serves all three class-information interfaces, since each of them extends the one
// before. A part handed out here is counted in held, and its Release takes that count back.
IUnknown* CActiveFormrunner::GetInterfacePart(REFIID iid) {
  if (!m_pParts) return nullptr;
  IUnknown* part = nullptr;
  if (iid == IID_IActiveScriptSite) part = &m_pParts->site;
  else if (iid == IID_IActiveScriptSiteWindow) part = &m_pParts->window;
  else if (iid == IID_IProvideMultipleClassInfo || iid == IID_IProvideClassInfo2 || iid == IID_IProvideClassInfo)
    part = &m_pParts->info;
  // QueryInterface adds the reference through the object; the parts count it as theirs.
  if (part) ++m_pParts->held;
  return part;
}

BOOL CActiveFormrunner::InitFormrunner() {
  // 1. The engine's name; what a start before left goes.
  m_lpszEngineName = u"JavaScript";
  // This also empties the named items, so objects added before a restart have to be added again.
  ReleaseScriptEngine();
  // The process's runtime, with the heap limit of .\formrunner.ini (its refusal shows as an
  // engine that cannot be created).
  FormrunnerScriptRuntime();
  // 2. The engine's class.
  CLSID clsid;
  // An unregistered engine ends the start here without a log line; the later failures are logged.
  if (FAILED(CLSIDFromProgID(m_lpszEngineName, &clsid))) return FALSE;
  // 3. The engine, its parser, the site, InitNew.
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IActiveScript, reinterpret_cast<void**>(&m_pScriptEngine));
  // A success code with a null pointer is turned into a failure, so the steps below can use the
  // pointer. Each step runs only while hr is a success, so the first failure is the one logged.
  if (SUCCEEDED(hr) && !m_pScriptEngine) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr))
    hr = m_pScriptEngine->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&m_pScriptParse));
  if (SUCCEEDED(hr) && !m_pScriptParse) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = m_pScriptEngine->SetScriptSite(&m_pParts->site);
  if (SUCCEEDED(hr)) hr = m_pScriptParse->InitNew();
  // The time limit of each entry, read now (settings are read at each use).
  if (SUCCEEDED(hr)) platform::SetScriptEngineTimeLimit(m_pScriptEngine, ReadScriptLimits().nTimeLimitMs);
  // 4. "Screen": this object.
  if (SUCCEEDED(hr)) {
    // Taken without a reference, as the host would otherwise keep itself alive.
    m_mapNamedItems.SetAt("Screen", GetIDispatch(FALSE));
    // The result is not checked: a type library that cannot be added does not stop the start.
    m_pScriptEngine->AddTypeLib(LIBID_Formrunner, kFormrunnerLibMajor, kFormrunnerLibMinor, 0);
    hr = m_pScriptEngine->AddNamedItem(u"Screen", kItemFlags);
  }
  // 5. Started.
  if (SUCCEEDED(hr)) hr = m_pScriptEngine->SetScriptState(SCRIPTSTATE_STARTED);
  if (SUCCEEDED(hr)) return TRUE;
  // 6. The start ends.
  WriteScriptLogF("### Script Error: %X ###", static_cast<unsigned>(hr));
  ReleaseScriptEngine();
  return FALSE;
}

BOOL CActiveFormrunner::AddNamedItem(LPCOLESTR lpszName, LPDISPATCH pDispatch) {
  if (!m_pScriptEngine || !pDispatch || !lpszName || !*lpszName) return FALSE;
  // Stored before the engine hears the name, because it may ask for the item through
  // OnSiteGetItemInfo during the call.
  m_mapNamedItems.SetAt(ToMultiByte(lpszName), pDispatch);
  HRESULT hr = m_pScriptEngine->AddNamedItem(lpszName, kItemFlags);
  // In the connected state the engine also handles events of the named objects, which it does not
  // in the started state.
  if (SUCCEEDED(hr) && IsJavaScript(m_lpszEngineName)) hr = m_pScriptEngine->SetScriptState(SCRIPTSTATE_CONNECTED);
  if (SUCCEEDED(hr)) return TRUE;
  WriteScriptLogF("### Script Error: %x ###", static_cast<unsigned>(hr));
  return FALSE;
}

BOOL CActiveFormrunner::RunScriptText(LPCOLESTR lpszScript) {
  if (!m_pScriptParse || !m_pScriptEngine) return FALSE;
  EXCEPINFO excep;
  // Zeroed so that the strings can be freed whatever the parser filled in; SysFreeString accepts
  // null.
  std::memset(&excep, 0, sizeof excep);
  // A null script runs as an empty one. The text of a script error is logged by OnSiteScriptError;
  // this method logs just the result code.
  HRESULT hr = m_pScriptParse->ParseScriptText(lpszScript ? lpszScript : u"", nullptr, nullptr, nullptr, 0, 0,
                                               kScriptTextFlags, nullptr, &excep);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  if (SUCCEEDED(hr)) hr = m_pScriptEngine->SetScriptState(SCRIPTSTATE_CONNECTED);
  if (SUCCEEDED(hr)) return TRUE;
  WriteScriptLogF("### Script Error: %x ###", static_cast<unsigned>(hr));
  return FALSE;
}

void CActiveFormrunner::ReleaseScriptEngine() {
  if (m_pScriptParse) {
    m_pScriptParse->Release();
    m_pScriptParse = nullptr;
  }
  if (m_pScriptEngine) {
    IActiveScript* engine = m_pScriptEngine;
    // Cleared before Close, which can call back into this object; such a call then finds no engine
    // to use.
    m_pScriptEngine = nullptr;
    engine->Close();
    engine->Release();
  }
  // Emptied after Close, so the names can still be looked up while the engine shuts down.
  m_mapNamedItems.RemoveAll();
}

// The pointer comes back without a reference of its own, so a caller that keeps it must add one.
LPDISPATCH CActiveFormrunner::LookupNamedItem(const char* lpszName) const {
  void* p = nullptr;
  if (!lpszName || !m_mapNamedItems.Lookup(lpszName, p)) return nullptr;
  return static_cast<LPDISPATCH>(p);
}

// Fires the event if it is allowed; otherwise it frees the arguments itself, fills in a default
// result and answers S_FALSE. The default is an empty string for a string event and zero in the
// declared type for others, such as FALSE for VT_BOOL. An event without a result leaves it empty.
HRESULT CActiveFormrunner::FireKeyedEvent(DISPID dispid, std::vector<VARIANT> args, VARIANT* result) {
  if (IsEventAllowed(dispid)) return FireEvent(dispid, std::move(args), result);
  for (VARIANT& a : args) VariantClear(&a);
  if (result) {
    // Whatever the result held is overwritten, not freed, so the caller must not pass in a live
    // value.
    VariantInit(result);
    const auto& events = automationClass().events;
    if (dispid >= 1 && static_cast<size_t>(dispid) <= events.size()) {
      // Event numbers start at 1 and the table at 0, so event 3 is found at index 2.
      VARTYPE vt = events[static_cast<size_t>(dispid) - 1].result;
      if (vt == VT_BSTR) {
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(u"");
      } else if (vt != VT_EMPTY) {
        VARIANT zero;
        zero.vt = VT_I4;
        zero.lVal = 0;
        VariantChangeType(result, &zero, 0, vt);
      }
    }
  }
  return S_FALSE;
}

// ---- Site operations ----------------------------------------------------------------------

HRESULT CActiveFormrunner::OnSiteGetLCID(LCID* plcid) {
  if (!plcid) return E_POINTER;
  *plcid = kEnglish;
  return S_OK;
}

HRESULT CActiveFormrunner::OnSiteGetItemInfo(LPCOLESTR pstrName, DWORD dwReturnMask, IUnknown** ppiunkItem,
                                             ITypeInfo** ppti) {
  // The mask may ask for the type information, the object or both. Each requested output must be
  // present, and is set to null before anything can fail.
  if (dwReturnMask & SCRIPTINFO_ITYPEINFO) {
    if (!ppti) return E_INVALIDARG;
    *ppti = nullptr;
  }
  if (dwReturnMask & SCRIPTINFO_IUNKNOWN) {
    if (!ppiunkItem) return E_INVALIDARG;
    *ppiunkItem = nullptr;
  }
  if (!pstrName) return E_INVALIDARG;

  // "Screen" is answered here, in any case of letters, without looking in the map.
  if (IsScreenName(pstrName)) {
    // The type information comes first because it can fail; returning then leaves no object
    // reference behind.
    if (dwReturnMask & SCRIPTINFO_ITYPEINFO) {
      ITypeLib* lib = nullptr;
      HRESULT hr = GetFormrunnerTypeLib(&lib);
      if (SUCCEEDED(hr)) {
        hr = lib->GetTypeInfoOfGuid(GetClassID(), ppti);
        lib->Release();
      }
      if (FAILED(hr)) return hr;
    }
    // TRUE takes a reference, which the engine releases.
    if (dwReturnMask & SCRIPTINFO_IUNKNOWN) *ppiunkItem = GetIDispatch(TRUE);
    return S_OK;
  }

  void* entry = nullptr;
  if (!m_mapNamedItems.Lookup(ToMultiByte(pstrName), entry)) return TYPE_E_ELEMENTNOTFOUND;
  if (!entry) {
    WriteScriptLog("No IUnknown for item!\n");
    return E_FAIL;
  }
  auto* dispatch = static_cast<IDispatch*>(entry);
  if (dwReturnMask & SCRIPTINFO_ITYPEINFO) {
    IProvideClassInfo* info = nullptr;
    HRESULT hr = E_FAIL;
    if (SUCCEEDED(dispatch->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&info))) && info) {
      hr = info->GetClassInfo(ppti);
      info->Release();
    }
    // The fallback, a type library named by the program's own file, would find nothing for
    // the program's objects: no such library is kept.
    if (FAILED(hr) || !*ppti) {
      if (*ppti) (*ppti)->Release();
      *ppti = nullptr;
      return E_FAIL;
    }
  }
  if (dwReturnMask & SCRIPTINFO_IUNKNOWN) {
    // The map holds no reference, so the engine needs one of its own. It is added last, after the
    // type information can no longer fail.
    dispatch->AddRef();
    *ppiunkItem = dispatch;
  }
  return S_OK;
}

HRESULT CActiveFormrunner::OnSiteScriptError(IActiveScriptError* pError) {
  if (!pError) return E_POINTER;
  EXCEPINFO excep;
  // If the engine fills in nothing, the strings stay null: they print as empty text and can still
  // be freed.
  std::memset(&excep, 0, sizeof excep);
  pError->GetExceptionInfo(&excep);
  DWORD context = 0;
  ULONG line = 0;
  LONG column = 0;
  pError->GetSourcePosition(&context, &line, &column);
  BSTR lineText = nullptr;
  pError->GetSourceLineText(&lineText);
  CString description = ToMultiByte(excep.bstrDescription);
  CString source = ToMultiByte(lineText);
  // The engine counts lines from 0, an editor from 1.
  WriteScriptLogF("%s\nSrc: %s\nLine:%d Error:%d Scode:%x\n", description.GetString(), source.GetString(),
                  static_cast<int>(line) + 1, static_cast<int>(excep.wCode), static_cast<unsigned>(excep.scode));
  SysFreeString(lineText);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  return S_OK;
}

HRESULT CActiveFormrunner::OnSiteGetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  CWnd* main = AfxGetMainWnd();
  *phwnd = main ? main->GetSafeHwnd() : nullptr;
  // Without a main window the handle is null and the answer is E_FAIL.
  return *phwnd ? S_OK : E_FAIL;
}

// ---- Class information --------------------------------------------------------------------

HRESULT CActiveFormrunner::LoadTypeInfo(BOOL bEventInfo) {
  return LoadFormrunnerTypeInfo(&m_pTypeLib, automationClass().dispatchIid, automationClass().eventIid,
                                &m_pDispTypeInfo, bEventInfo ? &m_pEventTypeInfo : nullptr);
}

HRESULT CActiveFormrunner::OnGetClassInfo(ITypeInfo** ppTI) {
  if (!ppTI) return E_POINTER;
  *ppTI = nullptr;
  // Needed for m_pTypeLib, which the next call uses; the event information is not asked for.
  HRESULT hr = LoadTypeInfo(FALSE);
  if (FAILED(hr)) return hr;
  return m_pTypeLib->GetTypeInfoOfGuid(GetClassID(), ppTI);
}

HRESULT CActiveFormrunner::OnGetGUID(DWORD dwGuidKind, GUID* pGUID) {
  if (!pGUID) return E_POINTER;
  // The default event interface is the one kind answered; for others the output is cleared as
  // well.
  if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
    *pGUID = GUID_NULL;
    return E_INVALIDARG;
  }
  *pGUID = GetEventIID();
  return S_OK;
}

HRESULT CActiveFormrunner::OnGetInfoOfIndex(ULONG iti, DWORD dwFlags, ITypeInfo** pptiCoClass, DWORD* pdwTIFlags,
                                            ULONG* pcdispidReserved, IID* piidPrimary, IID* piidSource) {
  if (pptiCoClass) *pptiCoClass = nullptr;
  if (iti != 0) return E_INVALIDARG;
  // A class without a dispatch interface has nothing to describe.
  if (automationClass().dispatchIid == GUID_NULL) return E_NOTIMPL;
  if (pdwTIFlags) *pdwTIFlags = 0;
  if ((dwFlags & MULTICLASSINFO_GETNUMRESERVEDDISPIDS) && pcdispidReserved) *pcdispidReserved = 0;
  if ((dwFlags & MULTICLASSINFO_GETIIDPRIMARY) && piidPrimary) *piidPrimary = automationClass().dispatchIid;
  if ((dwFlags & MULTICLASSINFO_GETIIDSOURCE) && piidSource) *piidSource = GetEventIID();
  if ((dwFlags & MULTICLASSINFO_GETTYPEINFO) && pptiCoClass) {
    // Index 0 answers with the type info of the dispatch interface (locale 9).
    HRESULT hr = LoadTypeInfo(FALSE);
    if (FAILED(hr)) return hr;
    // The member keeps its own reference until the destructor, so the caller gets a separate one
    // to release.
    m_pDispTypeInfo->AddRef();
    *pptiCoClass = m_pDispTypeInfo;
  }
  return S_OK;
}

// The key has one character per event, and '1' allows it. With "101", events 1 and 3 are allowed,
// 2 is not, and 4 lies past the end and is refused. A null key allows nothing.
BOOL EventKeyAllows(const char* lpszEventKey, DISPID dispid) {
  if (!lpszEventKey || dispid < 1) return FALSE;
  size_t n = std::strlen(lpszEventKey);
  return static_cast<size_t>(dispid) <= n && lpszEventKey[dispid - 1] == '1';
}
