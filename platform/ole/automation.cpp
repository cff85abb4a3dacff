// Automation objects from member and event tables: IDispatch on the dispatch helper, one
// connection point for the events, and class information made in memory from the tables.
#include "platform/automation.h"

#include <cstring>
#include <string>

#include "ole_internal.h"

namespace platform {

namespace {

bool SameName(const OLECHAR* a, const char* b) {
  if (!a || !b) return false;
  size_t i = 0;
  for (; a[i] && b[i]; ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != static_cast<char16_t>(static_cast<unsigned char>(y))) return false;
  }
  return !a[i] && !b[i];
}

BSTR AsciiBstr(const char* s) {
  std::u16string w;
  for (; s && *s; ++s) w.push_back(static_cast<unsigned char>(*s));
  return ole::MakeBstr(w);
}

// One function of an interface's description.
struct FuncInfo {
  MEMBERID memid;
  INVOKEKIND invkind;
  const char* name;
  VARTYPE result;
  const std::vector<VARTYPE>* params;
  bool putValue;  // a put: one more parameter, the value
};

class TableTypeInfo final : public ITypeInfo, public ole::RefCounted {
 public:
  enum Mode { kCoclass, kDispatch, kEvents };
  TableTypeInfo(const AutomationClass& cls, Mode mode) : cls_(cls), mode_(mode) {
    if (mode == kDispatch) {
      for (size_t i = 0; i < cls.members.size(); ++i) {
        const AutomationMember& m = cls.members[i];
        MEMBERID id = static_cast<MEMBERID>(i + 1);
        if (m.kind == AutomationMember::kMethod) {
          funcs_.push_back({id, INVOKE_FUNC, m.name, m.result, &m.params, false});
        } else {
          funcs_.push_back({id, INVOKE_PROPERTYGET, m.name, m.result, &m.params, false});
          if (m.kind == AutomationMember::kProperty)
            funcs_.push_back({id, INVOKE_PROPERTYPUT, m.name, VT_EMPTY, &m.params, true});
        }
      }
    } else if (mode == kEvents) {
      for (size_t i = 0; i < cls.events.size(); ++i) {
        const AutomationEvent& e = cls.events[i];
        funcs_.push_back({static_cast<MEMBERID>(i + 1), INVOKE_FUNC, e.name, e.result, &e.params, false});
      }
    }
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
      *ppv = static_cast<ITypeInfo*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }

  STDMETHODIMP GetTypeAttr(TYPEATTR** out) override {
    if (!out) return E_INVALIDARG;
    auto* a = new TYPEATTR{};
    a->guid = mode_ == kCoclass ? cls_.clsid : mode_ == kDispatch ? cls_.dispatchIid : cls_.eventIid;
    a->memidConstructor = a->memidDestructor = DISPID_UNKNOWN;
    a->typekind = mode_ == kCoclass ? TKIND_COCLASS : TKIND_DISPATCH;
    a->cFuncs = static_cast<WORD>(funcs_.size());
    a->cImplTypes = mode_ == kCoclass ? 2 : 1;
    a->cbSizeVft = 7 * sizeof(void*);
    a->cbAlignment = 8;
    a->wMajorVerNum = 1;
    *out = a;
    return S_OK;
  }
  STDMETHODIMP GetTypeComp(ITypeComp** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetFuncDesc(UINT index, FUNCDESC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (index >= funcs_.size()) return TYPE_E_ELEMENTNOTFOUND;
    const FuncInfo& f = funcs_[index];
    size_t n = f.params->size() + (f.putValue ? 1 : 0);
    auto* d = new FUNCDESC{};
    d->memid = f.memid;
    d->funckind = FUNC_DISPATCH;
    d->invkind = f.invkind;
    d->callconv = CC_STDCALL;
    d->cParams = static_cast<SHORT>(n);
    d->lprgelemdescParam = n ? new ELEMDESC[n]{} : nullptr;
    for (size_t i = 0; i < f.params->size(); ++i) d->lprgelemdescParam[i].tdesc.vt = (*f.params)[i];
    if (f.putValue) d->lprgelemdescParam[n - 1].tdesc.vt = PropertyType(f.memid);
    d->elemdescFunc.tdesc.vt = f.result == VT_EMPTY ? static_cast<VARTYPE>(VT_VOID) : f.result;
    *out = d;
    return S_OK;
  }
  STDMETHODIMP GetVarDesc(UINT, VARDESC** out) override {
    if (out) *out = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetNames(MEMBERID memid, BSTR* names, UINT max, UINT* count) override {
    if (!names || !count) return E_INVALIDARG;
    *count = 0;
    for (const FuncInfo& f : funcs_)
      if (f.memid == memid) {
        if (max > 0) {
          names[0] = AsciiBstr(f.name);
          *count = 1;
        }
        return S_OK;
      }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetRefTypeOfImplType(UINT index, HREFTYPE* out) override {
    if (!out) return E_INVALIDARG;
    if (mode_ != kCoclass || index > 1) return TYPE_E_ELEMENTNOTFOUND;
    *out = index + 1;
    return S_OK;
  }
  STDMETHODIMP GetImplTypeFlags(UINT index, INT* out) override {
    if (!out) return E_INVALIDARG;
    if (mode_ != kCoclass || index > 1) return TYPE_E_ELEMENTNOTFOUND;
    *out = index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(LPOLESTR* names, UINT n, MEMBERID* ids) override {
    if (!names || !ids || n == 0) return E_INVALIDARG;
    for (UINT i = 0; i < n; ++i) ids[i] = DISPID_UNKNOWN;
    for (const FuncInfo& f : funcs_)
      if (SameName(names[0], f.name)) {
        ids[0] = f.memid;
        return n == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* context, BSTR* file) override {
    if (doc) *doc = nullptr;
    if (context) *context = 0;
    if (file) *file = nullptr;
    if (memid == DISPID_UNKNOWN) {
      if (name) *name = AsciiBstr(cls_.name);
      return S_OK;
    }
    for (const FuncInfo& f : funcs_)
      if (f.memid == memid) {
        if (name) *name = AsciiBstr(f.name);
        return S_OK;
      }
    if (name) *name = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  STDMETHODIMP GetRefTypeInfo(HREFTYPE ref, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (mode_ != kCoclass || (ref != 1 && ref != 2)) return TYPE_E_ELEMENTNOTFOUND;
    *out = new TableTypeInfo(cls_, ref == 1 ? kDispatch : kEvents);
    return S_OK;
  }
  STDMETHODIMP AddressOfMember(MEMBERID, INVOKEKIND, PVOID* out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, PVOID* out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetMops(MEMBERID, BSTR* out) override {
    if (out) *out = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetContainingTypeLib(ITypeLib** lib, UINT* index) override {
    if (lib) *lib = nullptr;
    if (index) *index = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR* a) override { delete a; }
  STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC* d) override {
    if (!d) return;
    delete[] d->lprgelemdescParam;
    delete d;
  }
  STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) override {}

 private:
  VARTYPE PropertyType(MEMBERID id) const {
    size_t i = static_cast<size_t>(id) - 1;
    return i < cls_.members.size() ? cls_.members[i].result : static_cast<VARTYPE>(VT_VARIANT);
  }
  const AutomationClass& cls_;
  Mode mode_;
  std::vector<FuncInfo> funcs_;
};

// Coerces one argument to a declared type; false when it does not convert.
bool Coerce(const VARIANT* in, VARTYPE type, VARIANT* out) {
  VariantInit(out);
  const VARIANT* v = ole::Deref(in);
  if (!v) return false;
  if (type == VT_VARIANT || type == VT_EMPTY) return SUCCEEDED(VariantCopy(out, const_cast<VARIANT*>(v)));
  if (type == VT_BOOL) {
    // The framework's BOOL is an int: true 1, false 0, a number keeps its value.
    if (v->vt == VT_BOOL) {
      out->vt = VT_I4;
      out->lVal = v->boolVal ? 1 : 0;
      return true;
    }
    return SUCCEEDED(VariantChangeType(out, const_cast<VARIANT*>(v), 0, VT_I4));
  }
  return SUCCEEDED(VariantChangeType(out, const_cast<VARIANT*>(v), 0, type));
}

}  // namespace

namespace {

class TableTypeLib final : public ITypeLib, public ole::RefCounted {
 public:
  TableTypeLib(const GUID& libid, WORD major, WORD minor, const char* name, std::vector<const AutomationClass*> classes)
      : libid_(libid), major_(major), minor_(minor), name_(name ? name : ""), classes_(std::move(classes)) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeLib) {
      *ppv = static_cast<ITypeLib*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  // Three descriptions a class: coclass, dispatch interface, event interface.
  STDMETHODIMP_(UINT) GetTypeInfoCount() override { return static_cast<UINT>(classes_.size() * 3); }
  STDMETHODIMP GetTypeInfo(UINT index, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (index >= GetTypeInfoCount()) return TYPE_E_ELEMENTNOTFOUND;
    *out = new TableTypeInfo(*classes_[index / 3], static_cast<TableTypeInfo::Mode>(index % 3));
    return S_OK;
  }
  STDMETHODIMP GetTypeInfoType(UINT index, TYPEKIND* kind) override {
    if (!kind) return E_INVALIDARG;
    if (index >= GetTypeInfoCount()) return TYPE_E_ELEMENTNOTFOUND;
    *kind = index % 3 == 0 ? TKIND_COCLASS : TKIND_DISPATCH;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    for (const AutomationClass* c : classes_) {
      if (guid == c->clsid) *out = new TableTypeInfo(*c, TableTypeInfo::kCoclass);
      else if (guid == c->dispatchIid) *out = new TableTypeInfo(*c, TableTypeInfo::kDispatch);
      else if (guid == c->eventIid) *out = new TableTypeInfo(*c, TableTypeInfo::kEvents);
      if (*out) return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetLibAttr(TLIBATTR** out) override {
    if (!out) return E_INVALIDARG;
    *out = new TLIBATTR{libid_, 0, 3, major_, minor_, 0};
    return S_OK;
  }
  STDMETHODIMP GetTypeComp(ITypeComp** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* context, BSTR* file) override {
    if (doc) *doc = nullptr;
    if (context) *context = 0;
    if (file) *file = nullptr;
    if (index == -1) {
      if (name) *name = AsciiBstr(name_.c_str());
      return S_OK;
    }
    if (index < 0 || static_cast<UINT>(index) >= GetTypeInfoCount()) return TYPE_E_ELEMENTNOTFOUND;
    if (name) *name = AsciiBstr(classes_[static_cast<size_t>(index) / 3]->name);
    return S_OK;
  }
  STDMETHODIMP IsName(LPOLESTR, ULONG, BOOL* found) override {
    if (found) *found = FALSE;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT* found) override {
    if (found) *found = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP_(void) ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

 private:
  GUID libid_;
  WORD major_, minor_;
  std::string name_;
  std::vector<const AutomationClass*> classes_;
};

}  // namespace

HRESULT CreateAutomationTypeLib(const GUID& libid, WORD major, WORD minor, const char* name,
                                std::vector<const AutomationClass*> classes, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = new TableTypeLib(libid, major, minor, name, std::move(classes));
  return S_OK;
}

HRESULT CreateClassTypeInfo(const AutomationClass& cls, ITypeInfo** coclass) {
  if (!coclass) return E_INVALIDARG;
  *coclass = new TableTypeInfo(cls, TableTypeInfo::kCoclass);
  return S_OK;
}

// ---- The COM object ----------------------------------------------------------------------

struct AutomationObject::Impl final : public ole::Dispatcher,
                                      public IConnectionPointContainer,
                                      public IConnectionPoint,
                                      public IProvideMultipleClassInfo {
  explicit Impl(AutomationObject* owner) : owner_(owner), cls_(owner->cls_) {
    for (size_t i = 0; i < cls_.members.size(); ++i)
      members_.push_back({cls_.members[i].name, static_cast<DISPID>(i + 1), {}});
  }

  // IUnknown, shared.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // A derived class's parts come before the object's own (a host may answer class
    // information its own way).
    IUnknown* part = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == cls_.dispatchIid)
      *ppv = static_cast<IDispatch*>(this);
    else if (owner_ && (part = owner_->GetInterfacePart(riid)) != nullptr)
      *ppv = part;
    else if (riid == IID_IConnectionPointContainer)
      *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2 || riid == IID_IProvideMultipleClassInfo)
      *ppv = static_cast<IProvideMultipleClassInfo*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRefImpl();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }

  // Dispatcher
  const std::vector<ole::DispMember>& Members() const override { return members_; }
  HRESULT InvokeMember(DISPID id, ole::DispArgs& args, VARIANT* result) override {
    if (!owner_) return E_UNEXPECTED;
    const AutomationMember& m = cls_.members[static_cast<size_t>(id) - 1];
    bool put = args.flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (m.kind == AutomationMember::kMethod) {
      if (!(args.flags & DISPATCH_METHOD) || put) return DISP_E_MEMBERNOTFOUND;
    } else if (put ? m.kind != AutomationMember::kProperty : !(args.flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) {
      return DISP_E_MEMBERNOTFOUND;
    }
    if (args.positional.size() != m.params.size()) return DISP_E_BADPARAMCOUNT;
    std::vector<VARIANT> coerced(m.params.size() + (put ? 1 : 0));
    HRESULT hr = S_OK;
    for (size_t i = 0; i < m.params.size() && SUCCEEDED(hr); ++i)
      if (!args.Arg(i) || !Coerce(args.Arg(i), m.params[i], &coerced[i])) hr = args.Arg(i) ? DISP_E_TYPEMISMATCH : DISP_E_PARAMNOTOPTIONAL;
    if (SUCCEEDED(hr) && put && (!args.value || !Coerce(args.value, m.result, &coerced.back()))) hr = DISP_E_TYPEMISMATCH;
    if (SUCCEEDED(hr)) {
      VARIANT raw;
      VariantInit(&raw);
      hr = owner_->InvokeMember(id, put ? DISPATCH_PROPERTYPUT : args.flags, coerced, &raw);
      if (SUCCEEDED(hr) && !put && m.result != VT_EMPTY && raw.vt != VT_EMPTY && result) {
        if (!Coerce(&raw, m.result, result)) hr = DISP_E_TYPEMISMATCH;
      } else if (SUCCEEDED(hr) && result) {
        VariantCopy(result, &raw);
      }
      VariantClear(&raw);
    }
    for (VARIANT& v : coerced) VariantClear(&v);
    return hr;
  }
  const char16_t* SourceName() const override { return u"Automation object"; }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    if (!n) return E_INVALIDARG;
    *n = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeInfo* coclass = nullptr;
    CreateClassTypeInfo(cls_, &coclass);
    HRESULT hr = coclass->GetRefTypeInfo(1, out);
    coclass->Release();
    return hr;
  }

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != cls_.eventIid || cls_.events.empty()) return CONNECT_E_NOCONNECTION;
    *out = static_cast<IConnectionPoint*>(this);
    AddRefImpl();
    return S_OK;
  }

  // IConnectionPoint
  STDMETHODIMP GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = cls_.eventIid;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override {
    if (!out) return E_POINTER;
    *out = static_cast<IConnectionPointContainer*>(this);
    AddRefImpl();
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    if (!owner_) return E_UNEXPECTED;
    IDispatch* d = nullptr;
    if (FAILED(sink->QueryInterface(cls_.eventIid, reinterpret_cast<void**>(&d))) || !d)
      if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))) || !d)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_.push_back({*cookie, d});
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
      if (it->cookie == cookie) {
        IDispatch* d = it->sink;
        sinks_.erase(it);
        d->Release();
        return S_OK;
      }
    return CONNECT_E_NOCONNECTION;
  }
  STDMETHODIMP EnumConnections(IEnumConnections** out) override;

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo** out) override { return CreateClassTypeInfo(cls_, out); }
  STDMETHODIMP GetGUID(DWORD kind, GUID* out) override {
    if (!out) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
      *out = GUID_NULL;
      return E_INVALIDARG;
    }
    *out = cls_.eventIid;
    return S_OK;
  }

  // IProvideMultipleClassInfo: one class.
  STDMETHODIMP GetMultiTypeInfoCount(ULONG* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetInfoOfIndex(ULONG index, DWORD flags, ITypeInfo** coclass, DWORD* infoFlags, ULONG* reserved,
                              IID* primary, IID* source) override {
    if (coclass) *coclass = nullptr;
    if (index != 0) return E_INVALIDARG;
    if (infoFlags) *infoFlags = 0;
    if ((flags & MULTICLASSINFO_GETTYPEINFO) && coclass) CreateClassTypeInfo(cls_, coclass);
    if ((flags & MULTICLASSINFO_GETNUMRESERVEDDISPIDS) && reserved) *reserved = 0;
    if ((flags & MULTICLASSINFO_GETIIDPRIMARY) && primary) *primary = cls_.dispatchIid;
    if ((flags & MULTICLASSINFO_GETIIDSOURCE) && source) *source = cls_.eventIid;
    return S_OK;
  }

  void Disconnect() {
    owner_ = nullptr;
    std::vector<Sink> sinks;
    sinks.swap(sinks_);
    for (Sink& s : sinks) s.sink->Release();
  }

  struct Sink {
    DWORD cookie;
    IDispatch* sink;
  };
  AutomationObject* owner_;
  const AutomationClass& cls_;
  std::vector<ole::DispMember> members_;
  std::vector<Sink> sinks_;
  DWORD nextCookie_ = 1;
};

namespace {

class ConnectionEnumerator final : public IEnumConnections, public ole::RefCounted {
 public:
  explicit ConnectionEnumerator(std::vector<CONNECTDATA> items) : items_(std::move(items)) {
    for (CONNECTDATA& c : items_) c.pUnk->AddRef();
  }
  ~ConnectionEnumerator() override {
    for (CONNECTDATA& c : items_) c.pUnk->Release();
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumConnections) {
      *ppv = static_cast<IEnumConnections*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP Next(ULONG n, CONNECTDATA* out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    ULONG got = 0;
    while (got < n && pos_ < items_.size()) {
      out[got] = items_[pos_++];
      out[got].pUnk->AddRef();
      ++got;
    }
    if (fetched) *fetched = got;
    return got == n ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG n) override {
    pos_ += n;
    if (pos_ > items_.size()) {
      pos_ = items_.size();
      return S_FALSE;
    }
    return S_OK;
  }
  STDMETHODIMP Reset() override {
    pos_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumConnections** out) override {
    if (!out) return E_POINTER;
    auto* e = new ConnectionEnumerator(items_);
    e->pos_ = pos_;
    *out = e;
    return S_OK;
  }

 private:
  std::vector<CONNECTDATA> items_;
  size_t pos_ = 0;
};

}  // namespace

STDMETHODIMP AutomationObject::Impl::EnumConnections(IEnumConnections** out) {
  if (!out) return E_POINTER;
  std::vector<CONNECTDATA> items;
  for (const Sink& s : sinks_) items.push_back({s.sink, s.cookie});
  *out = new ConnectionEnumerator(std::move(items));
  return S_OK;
}

AutomationObject::AutomationObject(const AutomationClass& cls) : cls_(cls), impl_(new Impl(this)) {}

AutomationObject::~AutomationObject() {
  impl_->Disconnect();
  impl_->Release();
}

IDispatch* AutomationObject::GetIDispatch(bool addRef) {
  if (addRef) impl_->AddRef();
  return static_cast<IDispatch*>(impl_);
}

void AutomationObject::Disconnect() { impl_->Disconnect(); }

ULONG AutomationObject::ExternalAddRef() { return impl_->AddRefImpl(); }

ULONG AutomationObject::ExternalRelease() { return impl_->ReleaseImpl(); }

HRESULT AutomationObject::ExternalQueryInterface(REFIID iid, void** ppv) { return impl_->QueryInterface(iid, ppv); }

IUnknown* AutomationObject::GetInterfacePart(REFIID) { return nullptr; }

HRESULT AutomationObject::FireEvent(DISPID id, std::vector<VARIANT> args, VARIANT* result) {
  if (result) VariantInit(result);
  if (id < 1 || static_cast<size_t>(id) > cls_.events.size()) return DISP_E_MEMBERNOTFOUND;
  const AutomationEvent& e = cls_.events[static_cast<size_t>(id) - 1];
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A sink may unadvise while it runs: fire to a copy.
  std::vector<IDispatch*> sinks;
  for (const Impl::Sink& s : impl_->sinks_) {
    s.sink->AddRef();
    sinks.push_back(s.sink);
  }
  impl_->AddRef();
  VARIANT last;
  VariantInit(&last);
  for (IDispatch* sink : sinks) {
    VARIANT answer;
    VariantInit(&answer);
    sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &answer, nullptr, nullptr);
    sink->Release();
    if (answer.vt != VT_EMPTY) {
      VariantClear(&last);
      last = answer;
    }
  }
  impl_->Release();
  for (VARIANT& a : args) VariantClear(&a);
  if (result && e.result != VT_EMPTY) {
    // An empty answer is 0 or "".
    if (last.vt == VT_EMPTY || last.vt == VT_NULL || !Coerce(&last, e.result, result)) {
      VariantClear(result);
      if (e.result == VT_BSTR) {
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(u"");
      } else {
        VARIANT zero;
        zero.vt = VT_I4;
        zero.lVal = 0;
        VariantChangeType(result, &zero, 0, e.result);
      }
    }
  }
  VariantClear(&last);
  return S_OK;
}

}  // namespace platform
