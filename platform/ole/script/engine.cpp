// The Active Scripting engine "JavaScript" on the script runtime: named items as globals
// (their members too, with SCRIPTITEM_GLOBALMEMBERS), automation objects as script objects,
// the handler syntax, and errors reported to the site with their positions.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "ole_internal.h"
#include "platform/afx.h"
#include "platform/activscp.h"
#include "platform/automation.h"
#include "platform/typeinfo.h"
#include "platform/objbase.h"
#include "script/handler_syntax.h"
#include "platform/scriptruntime_v8.h"

namespace platform::script {

namespace {

// {8E1C4F27-53B0-4D9A-A6E2-71C9F0B3D845}: the engine's own limits.
constexpr IID IID_IScriptEngineLimits = {0x8E1C4F27, 0x53B0, 0x4D9A, {0xA6, 0xE2, 0x71, 0xC9, 0xF0, 0xB3, 0xD8, 0x45}};
interface IScriptEngineLimits : public IUnknown {
  STDMETHOD(SetTimeLimit)(int ms) PURE;
};

constexpr LCID kLcid = 0x0409;
// Marks the script objects that stand for automation objects (internal field 1).
const int kWrappedTag = 0;

// Error codes the site is given.
constexpr WORD kSyntaxCode = 1002;
constexpr SCODE kSyntaxScode = static_cast<SCODE>(0x800A03EA);
constexpr WORD kRuntimeCode = 5022;
constexpr SCODE kRuntimeScode = static_cast<SCODE>(0x800A139E);

class Engine;

// Host code the engine calls may run inside script (a handler that parses more text or adds
// an item): what it throws stops here, never in a V8 frame.
template <class F>
HRESULT Quietly(F&& f) {
  try {
    return f();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return E_UNEXPECTED;
}

enum class Kind { kUnknown, kProperty, kMethod };

struct Wrapped;
struct Member {
  Wrapped* owner;
  DISPID id;
  std::u16string name;
};

// An automation object as the engine's scripts see it. The engine holds a reference until it
// closes; after that every use is a script Error.
struct Wrapped {
  Engine* engine = nullptr;
  IDispatch* dispatch = nullptr;
  bool alive = true;
  std::map<DISPID, Kind> kinds;
  std::map<DISPID, v8::Global<v8::Function>> methods;
  std::vector<std::unique_ptr<Member>> members;
  v8::Global<v8::Object> object;
};

struct Item {
  std::u16string name;
  DWORD flags;
  Wrapped* wrapped;
  bool bound = false;  // its events were looked for
};

class EventSink;

struct Source {
  std::u16string text;  // as written
  ULONG startLine;
  DWORD_PTR cookie;
};

std::u16string ResourceName(size_t index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "script %zu", index);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

// The error given to the site's OnScriptError.
class ScriptErrorReport final : public IActiveScriptError, public ole::RefCounted {
 public:
  ScriptErrorReport(const ScriptError& e, DWORD_PTR cookie, std::u16string lineText)
      : error_(e), cookie_(cookie), lineText_(std::move(lineText)) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IActiveScriptError) {
      *ppv = static_cast<IActiveScriptError*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP GetExceptionInfo(EXCEPINFO* info) override {
    if (!info) return E_POINTER;
    std::memset(info, 0, sizeof *info);
    switch (error_.kind) {
      case ScriptError::kSyntax:
        info->wCode = kSyntaxCode;
        info->scode = kSyntaxScode;
        info->bstrSource = SysAllocString(u"JavaScript compilation error");
        break;
      case ScriptError::kStopped:
        info->wCode = 0;
        info->scode = error_.stop == ScriptError::kHeapLimit ? E_OUTOFMEMORY : E_ABORT;
        info->bstrSource = SysAllocString(u"JavaScript runtime error");
        break;
      default:
        info->wCode = kRuntimeCode;
        info->scode = kRuntimeScode;
        info->bstrSource = SysAllocString(u"JavaScript runtime error");
        break;
    }
    std::u16string description = error_.message;
    if (error_.kind == ScriptError::kStopped)
      description = error_.stop == ScriptError::kHeapLimit ? u"The script used more memory than its limit allows"
                                                           : u"The script ran longer than its time limit allows";
    info->bstrDescription = ole::MakeBstr(description);
    return S_OK;
  }
  STDMETHODIMP GetSourcePosition(DWORD* context, ULONG* line, LONG* column) override {
    if (context) *context = static_cast<DWORD>(cookie_);
    if (line) *line = static_cast<ULONG>(error_.line);
    if (column) *column = error_.column;
    return S_OK;
  }
  STDMETHODIMP GetSourceLineText(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = ole::MakeBstr(lineText_);
    return S_OK;
  }

 private:
  ScriptError error_;
  DWORD_PTR cookie_;
  std::u16string lineText_;
};

class Engine final : public IActiveScript, public IActiveScriptParse, public IScriptEngineLimits {
 public:
  Engine() = default;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IActiveScript) *ppv = static_cast<IActiveScript*>(this);
    else if (riid == IID_IActiveScriptParse) *ppv = static_cast<IActiveScriptParse*>(this);
    else if (riid == IID_IScriptEngineLimits) *ppv = static_cast<IScriptEngineLimits*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG r = --refs_;
    if (r == 0) {
      Close();
      delete this;
    }
    return r;
  }

  // IScriptEngineLimits
  STDMETHODIMP SetTimeLimit(int ms) override {
    if (ms <= 0) return E_INVALIDARG;
    timeLimitMs_ = ms;
    return S_OK;
  }

  // IActiveScript
  STDMETHODIMP SetScriptSite(IActiveScriptSite* site) override {
    if (!site) return E_POINTER;
    if (site_) return E_UNEXPECTED;
    if (state_ == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    if (!EnsureContext()) return E_FAIL;
    site_ = site;
    site_->AddRef();
    ChangeState(SCRIPTSTATE_INITIALIZED);
    return S_OK;
  }
  STDMETHODIMP GetScriptSite(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!site_) return S_FALSE;
    return site_->QueryInterface(riid, ppv);
  }
  STDMETHODIMP SetScriptState(SCRIPTSTATE ss) override;
  STDMETHODIMP GetScriptState(SCRIPTSTATE* ss) override {
    if (!ss) return E_POINTER;
    *ss = state_;
    return S_OK;
  }
  STDMETHODIMP Close() override;
  STDMETHODIMP AddNamedItem(LPCOLESTR name, DWORD flags) override;
  STDMETHODIMP AddTypeLib(REFGUID, DWORD, DWORD, DWORD) override {
    return state_ == SCRIPTSTATE_CLOSED ? E_UNEXPECTED : S_OK;
  }
  STDMETHODIMP GetScriptDispatch(LPCOLESTR, IDispatch** ppdisp) override {
    if (ppdisp) *ppdisp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetCurrentScriptThreadID(SCRIPTTHREADID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetScriptThreadID(DWORD, SCRIPTTHREADID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetScriptThreadState(SCRIPTTHREADID, SCRIPTTHREADSTATE*) override { return E_NOTIMPL; }
  STDMETHODIMP InterruptScriptThread(SCRIPTTHREADID, const EXCEPINFO*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Clone(IActiveScript** ppscript) override {
    if (ppscript) *ppscript = nullptr;
    return E_NOTIMPL;
  }

  // IActiveScriptParse
  STDMETHODIMP InitNew() override {
    if (state_ == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    return EnsureContext() ? S_OK : E_FAIL;
  }
  STDMETHODIMP AddScriptlet(LPCOLESTR, LPCOLESTR, LPCOLESTR, LPCOLESTR, LPCOLESTR, LPCOLESTR, DWORD_PTR, ULONG, DWORD,
                            BSTR* name, EXCEPINFO*) override {
    if (name) *name = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP ParseScriptText(LPCOLESTR code, LPCOLESTR itemName, IUnknown* context, LPCOLESTR delimiter,
                               DWORD_PTR cookie, ULONG startLine, DWORD flags, VARIANT* result,
                               EXCEPINFO* excepinfo) override;

  // ---- Inside ----------------------------------------------------------------------------

  Runtime* runtime() const { return rt_; }
  v8::Local<v8::Context> context() const { return context_.Get(rt_->isolate()); }

  // The script object of an automation object, made once per object.
  v8::Local<v8::Value> Wrap(IDispatch* dispatch);
  static Wrapped* Unwrap(v8::Local<v8::Object> object) {
    if (object->InternalFieldCount() != 2) return nullptr;
    if (object->GetAlignedPointerFromInternalField(1) != &kWrappedTag) return nullptr;
    return static_cast<Wrapped*>(object->GetAlignedPointerFromInternalField(0));
  }
  DispatchToScript ToScript() {
    return [this](IDispatch* d) { return Wrap(d); };
  }
  static ScriptToDispatch ToDispatch() {
    return [](v8::Local<v8::Object> o) -> IDispatch* {
      Wrapped* w = Unwrap(o);
      if (!w || !w->alive) return nullptr;
      w->dispatch->AddRef();
      return w->dispatch;
    };
  }

  // Members by name; false when the object does not know the name.
  bool Lookup(Wrapped* w, v8::Local<v8::Name> name, DISPID* id, std::u16string* text);
  // A member's value: a property's value, or a method as a function bound to its object.
  void GetMember(Wrapped* w, DISPID id, const std::u16string& name, v8::ReturnValue<v8::Value> ret);
  void PutMember(Wrapped* w, DISPID id, const std::u16string& name, v8::Local<v8::Value> value);
  // Whether a member is a method; asks the object once (a get without arguments).
  Kind KindOf(Wrapped* w, DISPID id, const std::u16string& name);
  // Methods and properties from the object's type information, when it has one, so that
  // its members need not be asked.
  void ReadKinds(Wrapped* w);
  static void CallMethod(const v8::FunctionCallbackInfo<v8::Value>& info);
  // Invokes with script values; false after throwing the script error.
  bool Invoke(Wrapped* w, DISPID id, const std::u16string& name, WORD flags, std::vector<VARIANT>& args,
              VARIANT* result, HRESULT* hrOut = nullptr, bool probing = false);
  const std::vector<Item>& items() const { return items_; }

  // Delivers one event of an item to its handler as an entry into script.
  HRESULT DeliverEvent(EventSink* sink, DISPID id, DISPPARAMS* params, VARIANT* result);

 private:
  // Advises one sink on an item's event connection point, named by its class information.
  void Bind(Item& item);
  // Finds each sink's handlers among the script's functions ("Item$$Event", letter case
  // ignored).
  void ResolveHandlers();
  ~Engine() = default;
  bool EnsureContext();
  void ChangeState(SCRIPTSTATE ss) {
    if (state_ == ss) return;
    state_ = ss;
    if (site_) Quietly([&] { return site_->OnStateChange(ss); });
  }
  // Runs one source as the top-level entry; reports an error to the site.
  HRESULT Execute(size_t index, DWORD flags, VARIANT* result);
  HRESULT Report(const ScriptError& e);

  std::atomic<ULONG> refs_{1};
  IActiveScriptSite* site_ = nullptr;
  SCRIPTSTATE state_ = SCRIPTSTATE_UNINITIALIZED;
  Runtime* rt_ = nullptr;
  v8::Global<v8::Context> context_;
  v8::Global<v8::ObjectTemplate> wrapTemplate_;
  int timeLimitMs_ = kScriptTimeLimitDefaultMs;
  std::vector<Item> items_;
  std::vector<std::unique_ptr<Wrapped>> wrapped_;
  std::map<IUnknown*, Wrapped*> byIdentity_;
  std::vector<Source> sources_;
  std::vector<size_t> pending_;  // parsed before the engine started
  std::vector<EventSink*> sinks_;
  bool stopped_ = false;         // an entry was stopped: no more script in this context
};

// The engine's sink on one item's event connection point.
class EventSink final : public IDispatch, public ole::RefCounted {
 public:
  EventSink(Engine* engine, std::u16string item, const IID& iid) : engine_(engine), item_(std::move(item)), iid_(iid) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    if (out) *out = nullptr;
    return DISP_E_BADINDEX;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (result) VariantInit(result);
    if (!engine_) return S_OK;
    return engine_->DeliverEvent(this, id, params, result);
  }

  Engine* engine_;
  std::u16string item_;
  IID iid_;
  std::map<DISPID, std::u16string> events;  // by DISPID, from the class information
  std::map<DISPID, v8::Global<v8::Function>> handlers;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
};

Engine* EngineOf(v8::Isolate* isolate) {
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  return context.IsEmpty() ? nullptr : static_cast<Engine*>(Runtime::OwnerOf(context));
}

std::u16string NameText(v8::Isolate* isolate, v8::Local<v8::Name> name) { return ToU16(isolate, name); }

void ThrowError(v8::Isolate* isolate, const std::u16string& text) {
  isolate->ThrowException(v8::Exception::Error(NewString(isolate, text)));
}

// ---- Interceptors ------------------------------------------------------------------------

// Item objects: every name the object knows is its member.
void WrappedGet(v8::Local<v8::Name> name, const v8::PropertyCallbackInfo<v8::Value>& info) {
  Wrapped* w = Engine::Unwrap(info.Holder());
  if (!w) return;
  if (!w->alive) return ThrowError(info.GetIsolate(), u"The object is no longer available");
  DISPID id;
  std::u16string text;
  if (w->engine->Lookup(w, name, &id, &text)) w->engine->GetMember(w, id, text, info.GetReturnValue());
}

void WrappedSet(v8::Local<v8::Name> name, v8::Local<v8::Value> value, const v8::PropertyCallbackInfo<v8::Value>& info) {
  Wrapped* w = Engine::Unwrap(info.Holder());
  if (!w) return;
  if (!w->alive) return ThrowError(info.GetIsolate(), u"The object is no longer available");
  DISPID id;
  std::u16string text;
  if (!w->engine->Lookup(w, name, &id, &text)) return;
  w->engine->PutMember(w, id, text, value);
  info.GetReturnValue().Set(value);
}

void WrappedQuery(v8::Local<v8::Name> name, const v8::PropertyCallbackInfo<v8::Integer>& info) {
  Wrapped* w = Engine::Unwrap(info.Holder());
  if (!w || !w->alive) return;
  DISPID id;
  std::u16string text;
  if (w->engine->Lookup(w, name, &id, &text)) info.GetReturnValue().Set(static_cast<int>(v8::None));
}

// The global object: names the script and the language do not define are looked up in the
// items added with SCRIPTITEM_GLOBALMEMBERS, in the order they were added.
bool FindGlobalMember(Engine* engine, v8::Local<v8::Name> name, Wrapped** w, DISPID* id, std::u16string* text) {
  if (!engine) return false;
  for (const Item& item : engine->items()) {
    if (!(item.flags & SCRIPTITEM_GLOBALMEMBERS) || !item.wrapped || !item.wrapped->alive) continue;
    if (engine->Lookup(item.wrapped, name, id, text)) {
      *w = item.wrapped;
      return true;
    }
  }
  return false;
}

void GlobalGet(v8::Local<v8::Name> name, const v8::PropertyCallbackInfo<v8::Value>& info) {
  Engine* engine = EngineOf(info.GetIsolate());
  Wrapped* w;
  DISPID id;
  std::u16string text;
  if (FindGlobalMember(engine, name, &w, &id, &text)) engine->GetMember(w, id, text, info.GetReturnValue());
}

void GlobalSet(v8::Local<v8::Name> name, v8::Local<v8::Value> value, const v8::PropertyCallbackInfo<v8::Value>& info) {
  Engine* engine = EngineOf(info.GetIsolate());
  Wrapped* w;
  DISPID id;
  std::u16string text;
  // A function is the script's own declaration (V8 declares through the setter): it becomes
  // the global's own property and comes first from then on; so does a method's name.
  if (value->IsFunction()) return;
  if (!FindGlobalMember(engine, name, &w, &id, &text)) return;
  if (engine->KindOf(w, id, text) == Kind::kMethod) return;
  engine->PutMember(w, id, text, value);
  info.GetReturnValue().Set(value);
}

void GlobalQuery(v8::Local<v8::Name> name, const v8::PropertyCallbackInfo<v8::Integer>& info) {
  Engine* engine = EngineOf(info.GetIsolate());
  Wrapped* w;
  DISPID id;
  std::u16string text;
  if (FindGlobalMember(engine, name, &w, &id, &text)) info.GetReturnValue().Set(static_cast<int>(v8::None));
}

// ---- Engine ------------------------------------------------------------------------------

bool Engine::EnsureContext() {
  if (rt_) return true;
  rt_ = Runtime::Acquire(0);
  if (!rt_) return false;
  v8::Isolate* isolate = rt_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::ObjectTemplate> global = v8::ObjectTemplate::New(isolate);
  global->SetInternalFieldCount(1);
  global->SetHandler(v8::NamedPropertyHandlerConfiguration(
      GlobalGet, GlobalSet, GlobalQuery, nullptr, nullptr, v8::Local<v8::Value>(),
      static_cast<v8::PropertyHandlerFlags>(static_cast<int>(v8::PropertyHandlerFlags::kNonMasking) |
                                            static_cast<int>(v8::PropertyHandlerFlags::kOnlyInterceptStrings))));
  v8::Local<v8::Context> context = rt_->NewContext(this, global);
  if (context.IsEmpty()) {
    Runtime::Release();
    rt_ = nullptr;
    return false;
  }
  context_.Reset(isolate, context);
  v8::Local<v8::ObjectTemplate> wrap = v8::ObjectTemplate::New(isolate);
  wrap->SetInternalFieldCount(2);
  wrap->SetHandler(v8::NamedPropertyHandlerConfiguration(WrappedGet, WrappedSet, WrappedQuery, nullptr, nullptr,
                                                         v8::Local<v8::Value>(),
                                                         v8::PropertyHandlerFlags::kOnlyInterceptStrings));
  wrapTemplate_.Reset(isolate, wrap);
  return true;
}

STDMETHODIMP Engine::Close() {
  if (state_ == SCRIPTSTATE_CLOSED) return S_OK;
  std::vector<EventSink*> sinks;
  sinks.swap(sinks_);
  for (EventSink* sink : sinks) {
    sink->engine_ = nullptr;
    sink->handlers.clear();
    if (sink->point) {
      sink->point->Unadvise(sink->cookie);
      sink->point->Release();
    }
    sink->Release();
  }
  if (rt_) {
    v8::HandleScope scope(rt_->isolate());
    for (auto& w : wrapped_) {
      w->alive = false;
      w->methods.clear();
      w->object.Reset();
      if (w->dispatch) w->dispatch->Release();
      w->dispatch = nullptr;
    }
  }
  items_.clear();
  byIdentity_.clear();
  context_.Reset();
  wrapTemplate_.Reset();
  // Script objects that outlive the context find their native side gone.
  if (rt_) {
    Runtime::Release();
    rt_ = nullptr;
  }
  sources_.clear();
  pending_.clear();
  IActiveScriptSite* site = site_;
  site_ = nullptr;
  state_ = SCRIPTSTATE_CLOSED;
  if (site) {
    Quietly([&] { return site->OnStateChange(SCRIPTSTATE_CLOSED); });
    site->Release();
  }
  return S_OK;
}

STDMETHODIMP Engine::SetScriptState(SCRIPTSTATE ss) {
  if (state_ == SCRIPTSTATE_CLOSED || state_ == SCRIPTSTATE_UNINITIALIZED) return E_UNEXPECTED;
  switch (ss) {
    case SCRIPTSTATE_STARTED:
    case SCRIPTSTATE_CONNECTED: {
      // After a stopped entry the context runs no more script.
      if (stopped_) return S_FALSE;
      if (state_ == SCRIPTSTATE_INITIALIZED) {
        ChangeState(ss);
        std::vector<size_t> run;
        run.swap(pending_);
        for (size_t index : run) {
          Execute(index, 0, nullptr);
          if (stopped_) return S_OK;
        }
      }
      ChangeState(ss);
      if (ss == SCRIPTSTATE_CONNECTED) {
        for (Item& item : items_)
          if (!item.bound) Quietly([&] { Bind(item); return S_OK; });
        ResolveHandlers();
      }
      return S_OK;
    }
    case SCRIPTSTATE_DISCONNECTED:
      if (state_ == SCRIPTSTATE_INITIALIZED) return E_UNEXPECTED;
      ChangeState(ss);
      return S_OK;
    case SCRIPTSTATE_CLOSED:
      return Close();
    default:
      return E_NOTIMPL;
  }
}

STDMETHODIMP Engine::AddNamedItem(LPCOLESTR name, DWORD flags) {
  if (!name || !*name) return E_INVALIDARG;
  if (state_ == SCRIPTSTATE_CLOSED || !site_ || !rt_) return E_UNEXPECTED;
  for (const Item& item : items_)
    if (std::u16string_view(name) == item.name) return E_INVALIDARG;
  IUnknown* unknown = nullptr;
  HRESULT hr = Quietly([&] { return site_->GetItemInfo(name, SCRIPTINFO_IUNKNOWN, &unknown, nullptr); });
  if (FAILED(hr)) return hr;
  if (!unknown) return E_FAIL;
  IDispatch* dispatch = nullptr;
  hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  unknown->Release();
  if (FAILED(hr) || !dispatch) return FAILED(hr) ? hr : E_NOINTERFACE;

  v8::Isolate* isolate = rt_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = this->context();
  v8::Context::Scope enter(context);
  v8::Local<v8::Value> object = Wrap(dispatch);
  dispatch->Release();
  Wrapped* w = object->IsObject() ? Unwrap(object.As<v8::Object>()) : nullptr;
  if (!w) return E_FAIL;
  items_.push_back({name, flags, w});
  if (flags & SCRIPTITEM_ISVISIBLE) {
    v8::Local<v8::Object> global = context->Global();
    if (global->DefineOwnProperty(context, NewString(isolate, name), object, v8::DontDelete).IsNothing())
      return E_FAIL;
  }
  // An item added to a connected engine is bound at once.
  if (state_ == SCRIPTSTATE_CONNECTED) {
    Quietly([&] { Bind(items_.back()); return S_OK; });
    ResolveHandlers();
  }
  return S_OK;
}

STDMETHODIMP Engine::ParseScriptText(LPCOLESTR code, LPCOLESTR itemName, IUnknown*, LPCOLESTR, DWORD_PTR cookie,
                                     ULONG startLine, DWORD flags, VARIANT* result, EXCEPINFO* excepinfo) {
  if (result) VariantInit(result);
  if (excepinfo) std::memset(excepinfo, 0, sizeof *excepinfo);
  if (state_ == SCRIPTSTATE_CLOSED || state_ == SCRIPTSTATE_UNINITIALIZED || !rt_) return E_UNEXPECTED;
  if (itemName && *itemName) return E_NOTIMPL;  // code in an item's own scope is not provided
  sources_.push_back({code ? code : u"", startLine, cookie});
  size_t index = sources_.size() - 1;
  if (state_ == SCRIPTSTATE_INITIALIZED && !(flags & SCRIPTTEXT_ISEXPRESSION)) {
    pending_.push_back(index);
    return S_OK;
  }
  if (stopped_) return E_UNEXPECTED;
  return Execute(index, flags, result);
}

HRESULT Engine::Execute(size_t index, DWORD flags, VARIANT* result) {
  AddRef();
  struct Hold {
    Engine* e;
    ~Hold() { e->Release(); }
  } hold{this};
  const Source& source = sources_[index];
  std::u16string text = source.text;
  RewriteHandlerNames(text);
  v8::Isolate* isolate = rt_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = this->context();
  const bool outermost = rt_->depth() == 0;
  if (outermost && site_) Quietly([&] { return site_->OnEnterScript(); });
  ScriptError error;
  bool ok;
  v8::Local<v8::Value> value;
  {
    Runtime::Entry entry(*rt_, context, timeLimitMs_);
    v8::ScriptOrigin origin(isolate, NewString(isolate, ResourceName(index)), static_cast<int>(source.startLine));
    v8::ScriptCompiler::Source compileSource(NewString(isolate, text), origin);
    v8::Local<v8::Script> script;
    if (!v8::ScriptCompiler::Compile(context, &compileSource).ToLocal(&script)) {
      ok = entry.Finish(false, &error, true);
    } else {
      ok = script->Run(context).ToLocal(&value);
      ok = entry.Finish(ok, &error);
      if (ok && result && (flags & SCRIPTTEXT_ISEXPRESSION)) ToVariant(context, value, result, ToDispatch());
    }
  }
  if (outermost && site_) Quietly([&] { return site_->OnLeaveScript(); });
  if (ok) return S_OK;
  return Report(error);
}

HRESULT Engine::Report(const ScriptError& e) {
  // A stop that unwinds through nested entries of this engine is reported once.
  if (e.kind == ScriptError::kStopped && stopped_) return S_OK;
  // The line as written, from the source the error is in.
  std::u16string lineText;
  DWORD_PTR cookie = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (ResourceName(i) != e.scriptName) continue;
    const Source& s = sources_[i];
    cookie = s.cookie;
    long want = static_cast<long>(e.line) - static_cast<long>(s.startLine);
    size_t begin = 0;
    for (long l = 0; l < want && begin != std::u16string::npos; ++l) {
      begin = s.text.find(u'\n', begin);
      if (begin != std::u16string::npos) ++begin;
    }
    if (want >= 0 && begin != std::u16string::npos) {
      size_t end = s.text.find(u'\n', begin);
      lineText = s.text.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin);
      if (!lineText.empty() && lineText.back() == u'\r') lineText.pop_back();
    }
    break;
  }
  if (e.kind == ScriptError::kStopped) {
    stopped_ = true;
    if (state_ == SCRIPTSTATE_STARTED || state_ == SCRIPTSTATE_CONNECTED) ChangeState(SCRIPTSTATE_DISCONNECTED);
  }
  HRESULT hr = SCRIPT_E_REPORTED;
  if (site_) {
    auto* report = new ScriptErrorReport(e, cookie, lineText);
    hr = Quietly([&] { return site_->OnScriptError(report); });
    report->Release();
  }
  // The site took the error and the script goes on.
  return SUCCEEDED(hr) ? S_OK : SCRIPT_E_REPORTED;
}

void Engine::Bind(Item& item) {
  item.bound = true;
  if (!(item.flags & SCRIPTITEM_ISSOURCE) || !item.wrapped || !item.wrapped->alive) return;
  IDispatch* d = item.wrapped->dispatch;
  // The default source interface and its events' names, from the class information.
  IProvideClassInfo* info = nullptr;
  if (FAILED(d->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&info))) || !info) return;
  ITypeInfo* coclass = nullptr;
  HRESULT hr = info->GetClassInfo(&coclass);
  IID iid = GUID_NULL;
  IProvideClassInfo2* info2 = nullptr;
  if (SUCCEEDED(info->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info2))) && info2) {
    info2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &iid);
    info2->Release();
  }
  info->Release();
  if (FAILED(hr) || !coclass) return;
  ITypeInfo* events = nullptr;
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(coclass->GetTypeAttr(&attr)) && attr) {
    for (UINT i = 0; i < attr->cImplTypes && !events; ++i) {
      INT flags = 0;
      HREFTYPE ref;
      if (SUCCEEDED(coclass->GetImplTypeFlags(i, &flags)) &&
          (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE) &&
          SUCCEEDED(coclass->GetRefTypeOfImplType(i, &ref)))
        coclass->GetRefTypeInfo(ref, &events);
    }
    coclass->ReleaseTypeAttr(attr);
  }
  coclass->Release();
  if (!events) return;
  auto* sink = new EventSink(this, item.name, iid);
  TYPEATTR* eventAttr = nullptr;
  if (SUCCEEDED(events->GetTypeAttr(&eventAttr)) && eventAttr) {
    if (sink->iid_ == GUID_NULL) sink->iid_ = eventAttr->guid;
    for (UINT i = 0; i < eventAttr->cFuncs; ++i) {
      FUNCDESC* f = nullptr;
      if (FAILED(events->GetFuncDesc(i, &f)) || !f) continue;
      BSTR name = nullptr;
      UINT n = 0;
      if (SUCCEEDED(events->GetNames(f->memid, &name, 1, &n)) && n == 1) sink->events[f->memid] = ole::BstrView(name);
      SysFreeString(name);
      events->ReleaseFuncDesc(f);
    }
    events->ReleaseTypeAttr(eventAttr);
  }
  events->Release();
  IConnectionPointContainer* container = nullptr;
  if (SUCCEEDED(d->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) && container) {
    if (SUCCEEDED(container->FindConnectionPoint(sink->iid_, &sink->point)) && sink->point &&
        FAILED(sink->point->Advise(static_cast<IDispatch*>(sink), &sink->cookie))) {
      sink->point->Release();
      sink->point = nullptr;
    }
    container->Release();
  }
  if (!sink->point) {
    sink->Release();
    return;
  }
  sinks_.push_back(sink);
}

namespace {
bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}
}  // namespace

void Engine::ResolveHandlers() {
  if (sinks_.empty() || !rt_) return;
  v8::Isolate* isolate = rt_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = this->context();
  v8::Context::Scope enter(context);
  v8::TryCatch quiet(isolate);
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Array> names;
  if (!global->GetOwnPropertyNames(context).ToLocal(&names)) return;
  for (EventSink* sink : sinks_) sink->handlers.clear();
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> key, value;
    if (!names->Get(context, i).ToLocal(&key) || !key->IsString()) continue;
    std::u16string name = ToU16(isolate, key);
    size_t sep = name.find(kHandlerSeparator);
    if (sep == std::u16string::npos || sep == 0) continue;
    std::u16string_view item(name.data(), sep), event(name.data() + sep + 2, name.size() - sep - 2);
    for (EventSink* sink : sinks_) {
      if (!SameText(item, sink->item_)) continue;
      for (auto& [id, eventName] : sink->events)
        if (SameText(event, eventName) && global->Get(context, key).ToLocal(&value) && value->IsFunction())
          sink->handlers[id].Reset(isolate, value.As<v8::Function>());
    }
  }
}

HRESULT Engine::DeliverEvent(EventSink* sink, DISPID id, DISPPARAMS* params, VARIANT* result) {
  if (state_ != SCRIPTSTATE_CONNECTED || stopped_ || !rt_) return S_OK;
  auto it = sink->handlers.find(id);
  if (it == sink->handlers.end()) return S_OK;
  // A handler may release the host's last reference to this engine.
  AddRef();
  struct Hold {
    Engine* e;
    ~Hold() { e->Release(); }
  } hold{this};
  v8::Isolate* isolate = rt_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = this->context();
  v8::Local<v8::Function> handler = it->second.Get(isolate);
  std::vector<v8::Local<v8::Value>> argv;
  if (params)
    for (UINT i = params->cArgs; i > 0; --i) argv.push_back(FromVariant(isolate, params->rgvarg[i - 1], ToScript()));
  const bool outermost = rt_->depth() == 0;
  if (outermost && site_) Quietly([&] { return site_->OnEnterScript(); });
  ScriptError error;
  bool ok;
  {
    Runtime::Entry entry(*rt_, context, timeLimitMs_);
    v8::Local<v8::Value> value;
    ok = handler->Call(context, context->Global(), static_cast<int>(argv.size()), argv.data()).ToLocal(&value);
    ok = entry.Finish(ok, &error);
    if (ok && result) {
      // true 1, false 0; undefined and null give nothing.
      if (value->IsBoolean()) {
        result->vt = VT_I4;
        result->lVal = value->IsTrue() ? 1 : 0;
      } else if (!value->IsNull()) {
        ToVariant(context, value, result, ToDispatch());
      }
    }
  }
  if (outermost && site_) Quietly([&] { return site_->OnLeaveScript(); });
  if (!ok) Report(error);
  return S_OK;
}

v8::Local<v8::Value> Engine::Wrap(IDispatch* dispatch) {
  v8::Isolate* isolate = rt_->isolate();
  if (!dispatch) return v8::Null(isolate);
  IUnknown* identity = nullptr;
  if (FAILED(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity)
    identity = dispatch;
  else
    identity->Release();  // only its address is kept, while the engine holds the object
  auto it = byIdentity_.find(identity);
  if (it != byIdentity_.end()) return it->second->object.Get(isolate);
  v8::EscapableHandleScope scope(isolate);
  v8::Local<v8::Object> object;
  if (!wrapTemplate_.Get(isolate)->NewInstance(context()).ToLocal(&object)) return v8::Null(isolate);
  auto w = std::make_unique<Wrapped>();
  w->engine = this;
  w->dispatch = dispatch;
  dispatch->AddRef();
  object->SetAlignedPointerInInternalField(0, w.get());
  object->SetAlignedPointerInInternalField(1, const_cast<int*>(&kWrappedTag));
  w->object.Reset(isolate, object);
  Quietly([&] { ReadKinds(w.get()); return S_OK; });
  byIdentity_[identity] = w.get();
  wrapped_.push_back(std::move(w));
  return scope.Escape(object);
}

bool Engine::Lookup(Wrapped* w, v8::Local<v8::Name> name, DISPID* id, std::u16string* text) {
  if (!name->IsString()) return false;
  *text = NameText(rt_->isolate(), name);
  if (text->empty()) return false;
  LPOLESTR names[1] = {text->data()};
  DISPID found = DISPID_UNKNOWN;
  HRESULT hr = E_FAIL;
  if (!rt_->Guard([&] { hr = w->dispatch->GetIDsOfNames(IID_NULL, names, 1, kLcid, &found); })) return false;
  if (FAILED(hr)) return false;
  *id = found;
  return true;
}

bool Engine::Invoke(Wrapped* w, DISPID id, const std::u16string& name, WORD flags, std::vector<VARIANT>& args,
                    VARIANT* result, HRESULT* hrOut, bool probing) {
  v8::Isolate* isolate = rt_->isolate();
  // DISPPARAMS hold the arguments last first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO excep;
  std::memset(&excep, 0, sizeof excep);
  UINT argErr = 0;
  HRESULT hr = E_FAIL;
  VariantInit(result);
  if (!rt_->Guard([&] { hr = w->dispatch->Invoke(id, IID_NULL, kLcid, flags, &params, result, &excep, &argErr); }))
    return false;
  if (hrOut) *hrOut = hr;
  std::u16string description = ole::BstrView(excep.bstrDescription).empty()
                                   ? std::u16string()
                                   : std::u16string(ole::BstrView(excep.bstrDescription));
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  if (SUCCEEDED(hr)) return true;
  VariantClear(result);
  if (probing && (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_PARAMNOTOPTIONAL))
    return false;
  switch (hr) {
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTOPTIONAL:
      ThrowError(isolate, u"Wrong number of arguments or invalid property assignment: " + name);
      break;
    case DISP_E_TYPEMISMATCH:
      isolate->ThrowException(v8::Exception::TypeError(NewString(isolate, u"Type mismatch: " + name)));
      break;
    case DISP_E_EXCEPTION:
      ThrowError(isolate, description.empty() ? name + u": the object reported an error" : description);
      break;
    case DISP_E_MEMBERNOTFOUND:
      ThrowError(isolate, u"Object doesn't support this property or method: " + name);
      break;
    default: {
      char buf[48];
      std::snprintf(buf, sizeof buf, ": failed (0x%08X)", static_cast<unsigned>(hr));
      ThrowError(isolate, name + std::u16string(buf, buf + std::char_traits<char>::length(buf)));
      break;
    }
  }
  return false;
}

void Engine::GetMember(Wrapped* w, DISPID id, const std::u16string& name, v8::ReturnValue<v8::Value> ret) {
  v8::Isolate* isolate = rt_->isolate();
  Kind kind = w->kinds.count(id) ? w->kinds[id] : Kind::kUnknown;
  if (kind != Kind::kMethod) {
    std::vector<VARIANT> none;
    VARIANT result;
    HRESULT hr = S_OK;
    bool ok = Invoke(w, id, name, DISPATCH_PROPERTYGET, none, &result, &hr, kind == Kind::kUnknown);
    if (ok) {
      w->kinds[id] = Kind::kProperty;
      ret.Set(FromVariant(isolate, result, ToScript()));
      VariantClear(&result);
      return;
    }
    if (kind == Kind::kProperty || FAILED(hr) == false || isolate->IsExecutionTerminating()) return;
    if (hr != DISP_E_MEMBERNOTFOUND && hr != DISP_E_BADPARAMCOUNT && hr != DISP_E_PARAMNOTOPTIONAL) return;
    w->kinds[id] = Kind::kMethod;
  }
  auto it = w->methods.find(id);
  if (it != w->methods.end()) {
    ret.Set(it->second.Get(isolate));
    return;
  }
  w->members.push_back(std::make_unique<Member>(Member{w, id, name}));
  v8::Local<v8::Function> fn;
  if (!v8::Function::New(context(), CallMethod, v8::External::New(isolate, w->members.back().get())).ToLocal(&fn))
    return;
  fn->SetName(NewString(isolate, name));
  w->methods[id].Reset(isolate, fn);
  ret.Set(fn);
}

void Engine::ReadKinds(Wrapped* w) {
  UINT count = 0;
  ITypeInfo* info = nullptr;
  if (!rt_->Guard([&] {
        if (SUCCEEDED(w->dispatch->GetTypeInfoCount(&count)) && count == 1) w->dispatch->GetTypeInfo(0, 0, &info);
      }) ||
      !info)
    return;
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* f = nullptr;
      if (FAILED(info->GetFuncDesc(i, &f)) || !f) continue;
      if (f->invkind & (INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF))
        w->kinds[f->memid] = Kind::kProperty;
      else if (!w->kinds.count(f->memid))
        w->kinds[f->memid] = Kind::kMethod;
      info->ReleaseFuncDesc(f);
    }
    info->ReleaseTypeAttr(attr);
  }
  info->Release();
}

Kind Engine::KindOf(Wrapped* w, DISPID id, const std::u16string& name) {
  auto it = w->kinds.find(id);
  if (it != w->kinds.end()) return it->second;
  std::vector<VARIANT> none;
  VARIANT result;
  HRESULT hr = S_OK;
  v8::TryCatch quiet(rt_->isolate());
  if (Invoke(w, id, name, DISPATCH_PROPERTYGET, none, &result, &hr, true)) {
    VariantClear(&result);
    return w->kinds[id] = Kind::kProperty;
  }
  if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_PARAMNOTOPTIONAL)
    return w->kinds[id] = Kind::kMethod;
  return Kind::kUnknown;
}

void Engine::PutMember(Wrapped* w, DISPID id, const std::u16string& name, v8::Local<v8::Value> value) {
  std::vector<VARIANT> args(1);
  ToVariant(context(), value, &args[0], ToDispatch());
  VARIANT result;
  Invoke(w, id, name, DISPATCH_PROPERTYPUT, args, &result);
  VariantClear(&result);
  VariantClear(&args[0]);
}

void Engine::CallMethod(const v8::FunctionCallbackInfo<v8::Value>& info) {
  auto* member = static_cast<Member*>(info.Data().As<v8::External>()->Value());
  Wrapped* w = member->owner;
  v8::Isolate* isolate = info.GetIsolate();
  if (!w->alive) return ThrowError(isolate, u"The object is no longer available");
  Engine* engine = w->engine;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  std::vector<VARIANT> args(static_cast<size_t>(info.Length()));
  for (int i = 0; i < info.Length(); ++i) ToVariant(context, info[i], &args[static_cast<size_t>(i)], ToDispatch());
  VARIANT result;
  std::u16string name = member->name;
  if (engine->Invoke(w, member->id, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &result))
    info.GetReturnValue().Set(FromVariant(isolate, result, engine->ToScript()));
  VariantClear(&result);
  for (VARIANT& a : args) VariantClear(&a);
}

HRESULT CreateEngine(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* engine = new Engine;
  // No engine without the runtime (V8 disposed of, or another thread's isolate).
  if (engine->InitNew() != S_OK) {
    engine->Release();
    return E_FAIL;
  }
  HRESULT hr = engine->QueryInterface(riid, ppv);
  engine->Release();
  return hr;
}

const ComClassRegistration gEngineClass(CLSID_JavaScriptEngine, CreateEngine, {"JavaScript"});

}  // namespace

}  // namespace platform::script

namespace platform {

HRESULT SetScriptEngineTimeLimit(IUnknown* engine, int ms) {
  if (!engine) return E_POINTER;
  script::IScriptEngineLimits* limits = nullptr;
  HRESULT hr = engine->QueryInterface(script::IID_IScriptEngineLimits, reinterpret_cast<void**>(&limits));
  if (FAILED(hr) || !limits) return E_NOINTERFACE;
  hr = limits->SetTimeLimit(ms);
  limits->Release();
  return hr;
}

}  // namespace platform
