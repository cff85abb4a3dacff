// The script object base: binding to the core, events, and reports to the host and the editor.
#include "objects/scriptobject.h"

#include "autoengine/editorlink.h"
#include "autoshared/messages.h"
#include "engine/core/spotcore.h"

using platform::script::Runtime;

// The data object and the event table belong to this object, so a derived class must hand over an
// event table made with new[] and must not delete either one itself. The core, the host and the
// catalogue entry are borrowed pointers and are left alone.
CScriptObject::~CScriptObject() {
  delete m_pData;
  m_pData = nullptr;
  delete[] m_pEvents;
  m_pEvents = nullptr;
}

// The host is read once here and kept, so a null core clears both pointers, and a host the core
// gets later is seen only after another Attach.
void CScriptObject::Attach(CSpotCoreManager* pCore) {
  m_pCore = pCore;
  m_pHost = pCore != nullptr ? pCore->GetHost() : nullptr;
}

// The base stores the pointers and makes no script instance, so HasInstance stays false until a
// derived class goes through BindInstance.
int CScriptObject::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  return 1;
}

// Attach must have run with a real core, because the isolate and the context are taken from it
// without a check. When the instance can't be made the answer is 0 and m_instance keeps what it
// held.
int CScriptObject::BindInstance(v8::Local<v8::ObjectTemplate> templ, const SCRIPT_CLASS* pClass) {
  v8::Isolate* isolate = m_pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  // The count has to be set before NewInstance, since an instance gets the number of fields its
  // template has at that moment.
  templ->SetInternalFieldCount(2);
  v8::Local<v8::Context> context = m_pCore->GetContext();
  v8::Local<v8::Object> instance;
  if (!templ->NewInstance(context).ToLocal(&instance)) return 0;
  // The External carries a bare address and doesn't keep the C++ object alive.
  instance->SetInternalField(0, v8::External::New(isolate, this));
  // The class tag: a member reads the object only from an instance of its own class.
  instance->SetInternalField(1, v8::External::New(isolate, const_cast<SCRIPT_CLASS*>(pClass)));
  // A Global is needed because the local handle ends with the scope above.
  m_instance.Reset(isolate, instance);
  return 1;
}

// Instances with fewer than two fields, or with something other than an External in field 0, give
// null here. The class isn't checked, so the caller must know what it may cast the result to.
CScriptObject* CScriptObject::FromInstance(v8::Local<v8::Object> instance) {
  if (instance.IsEmpty() || instance->InternalFieldCount() < 2) return nullptr;
  v8::Local<v8::Value> field = instance->GetInternalField(0);
  if (!field->IsExternal()) return nullptr;
  return static_cast<CScriptObject*>(field.As<v8::External>()->Value());
}

// The tag in field 1 is tested before the object's address is used. Owns compares addresses, so
// the member must be the very entry of the class's table and not a copy of it. A null tag, which
// BindInstance stores when no class is given, owns no member.
CScriptObject* CScriptObject::FromInstance(v8::Local<v8::Object> instance, const SCRIPT_MEMBER* member) {
  if (instance.IsEmpty() || instance->InternalFieldCount() < 2) return nullptr;
  v8::Local<v8::Value> tag = instance->GetInternalField(1);
  if (!tag->IsExternal()) return nullptr;
  const auto* cls = static_cast<const SCRIPT_CLASS*>(tag.As<v8::External>()->Value());
  if (cls == nullptr || !cls->Owns(member)) return nullptr;
  return FromInstance(instance);
}

// With kExactly and count 2, a call with 3 arguments throws message 23 with the name and the 2.
// After false a script exception is pending, so the caller should return to the script at once.
bool CheckScriptArgs(v8::Isolate* isolate, const char* name, ScriptArgs rule, int count, int argc,
                     autoengine::ScriptErrorKind atMostKind) {
  CString text;
  autoengine::ScriptErrorKind kind = autoengine::ScriptErrorKind::kTypeError;
  switch (rule) {
    case ScriptArgs::kAny: return true;
    case ScriptArgs::kNone:
      if (argc == 0) return true;
      text.Format(autoshared::GetSpotMsg(26), name);
      break;
    case ScriptArgs::kExactly:
      if (argc == count) return true;
      text.Format(autoshared::GetSpotMsg(23), name, count);
      break;
    case ScriptArgs::kAtLeast:
      if (argc >= count) return true;
      text.Format(autoshared::GetSpotMsg(24), name, count);
      break;
    case ScriptArgs::kAtMost:
      if (argc <= count) return true;
      text.Format(autoshared::GetSpotMsg(25), name, count);
      // This is the one rule whose error kind the member chooses; the others keep the TypeError
      // set above.
      kind = atMostKind;
      break;
  }
  // A count that fits has already returned from inside the switch, so this point is reached with a
  // formatted text.
  autoengine::ThrowScriptError(isolate, kind, text);
  return false;
}

namespace member_binding {

using autoengine::ScriptErrorKind;

bool CheckArgumentCount(v8::Isolate* isolate, const SCRIPT_MEMBER& member, int argc) {
  return CheckScriptArgs(isolate, member.name, member.rule, member.count, argc, member.atMostKind);
}

void ThrowOtherReceiver(v8::Isolate* isolate, const SCRIPT_MEMBER& member) {
  CString text;
  text.Format("%s : called on an object that is not its own", member.name);
  autoengine::ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
}

// The body inside the runtime's guard, so that what its C++ code throws becomes a script Error.
void RunBody(const SCRIPT_MEMBER& member, CScriptObject& object, ScriptCall& call) {
  // Without a runtime or a body the return value is left unset, and the script receives undefined.
  Runtime* rt = Runtime::Instance();
  if (rt == nullptr || member.body == nullptr) return;
  // One pointer captured, so that the guard's function holds it without an allocation.
  struct Invocation {
    const SCRIPT_MEMBER& member;
    CScriptObject& object;
    ScriptCall& call;
  } invocation{member, object, call};
  // The invocation lives in this stack frame, so the guarded function must not be kept beyond the
  // Guard call.
  const Invocation* p = &invocation;
  rt->Guard([p] { p->member.body(p->object, p->call); });
}

// The count is checked before the receiver, so a call that is wrong in both ways reports its
// argument count.
void MethodCallback(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::HandleScope scope(isolate);
  const auto* member = static_cast<const SCRIPT_MEMBER*>(info.Data().As<v8::External>()->Value());
  if (!CheckArgumentCount(isolate, *member, info.Length())) return;
  CScriptObject* object = CScriptObject::FromInstance(info.Holder(), member);
  if (object == nullptr) return ThrowOtherReceiver(isolate, *member);
  ScriptCall call(isolate, *member, &info, info.GetReturnValue());
  RunBody(*member, *object, call);
}

// A getter has no arguments to check. It hands ScriptCall a null argument list, for which Length
// gives 0 and Arg gives undefined.
void GetterCallback(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::HandleScope scope(isolate);
  const auto* member = static_cast<const SCRIPT_MEMBER*>(info.Data().As<v8::External>()->Value());
  CScriptObject* object = CScriptObject::FromInstance(info.Holder(), member);
  if (object == nullptr) return ThrowOtherReceiver(isolate, *member);
  ScriptCall call(isolate, *member, nullptr, info.GetReturnValue());
  RunBody(*member, *object, call);
}

}  // namespace member_binding

// Needs Attach first. The class and its member table must outlive the instance, because the tag
// and the callbacks' data hold their addresses and not copies.
int CScriptObject::BuildFromTable(const SCRIPT_CLASS& cls, bool bCatalogue) {
  v8::Isolate* isolate = m_pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  if (bCatalogue) {
    // Without bCatalogue, m_pInfo isn't touched, so a caller that did its own lookup keeps its
    // entry.
    m_pInfo = autoengine::GetSpotObjManager().FindObject(cls.name);
    if (m_pInfo == nullptr) return 0;  // not offered: no instance, no members
  }
  v8::Local<v8::ObjectTemplate> templ = v8::ObjectTemplate::New(isolate);
  auto offered = [&](const SCRIPT_MEMBER& member) {
    // This test comes first because m_pInfo may be null when the catalogue isn't used.
    if (!bCatalogue || !member.gated) return true;
    return (member.property ? m_pInfo->HasProperty(member.name) : m_pInfo->HasMethod(member.name)) != FALSE;
  };
  // Properties first, then methods, each in table order as the script lists them. The template
  // instantiates its accessors last registered first, so they are registered from the end.
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n < cls.count; ++n) {
      // With three members, pass 0 visits indexes 2, 1, 0 and pass 1 visits 0, 1, 2.
      const SCRIPT_MEMBER& member = cls.members[pass == 0 ? cls.count - 1 - n : n];
      // Every member is visited in both passes, but its property flag matches just one of them, so
      // it is registered at most once.
      if (member.property != (pass == 0) || !offered(member)) continue;
      v8::Local<v8::External> data = v8::External::New(isolate, const_cast<SCRIPT_MEMBER*>(&member));
      if (member.property) {
        v8::Local<v8::String> name =
            v8::String::NewFromUtf8(isolate, member.name, v8::NewStringType::kInternalized).ToLocalChecked();
        // No setter is given, which keeps the property read-only.
        templ->SetAccessor(name.As<v8::Name>(), member_binding::GetterCallback, nullptr, data);
      } else {
        v8::Local<v8::String> name = v8::String::NewFromUtf8(isolate, member.name).ToLocalChecked();
        // The function template carries no signature, so a script can call the method on a foreign
        // receiver; that is why MethodCallback has to check the class tag.
        templ->Set(name, v8::FunctionTemplate::New(isolate, member_binding::MethodCallback, data));
      }
    }
  }
  // Binding comes last because the instance is made from the template as it stands then.
  return BindInstance(templ, &cls);
}

// After false the exception is already thrown, so the body should return without using the
// argument.
bool ScriptCall::NeedArray(int i) {
  if (Arg(i)->IsArray()) return true;
  Throw(autoengine::ScriptErrorKind::kTypeError, 44, GetName(), i + 1);
  return false;
}

// Only null and undefined are refused; 0, false and an empty string pass.
bool ScriptCall::NeedValue(int i) {
  if (!Arg(i)->IsNullOrUndefined()) return true;
  Throw(autoengine::ScriptErrorKind::kTypeError, 51, GetName(), i + 1);
  return false;
}

void ScriptCall::BadArgument(int i) { Throw(autoengine::ScriptErrorKind::kTypeError, 50, GetName(), i + 1); }

int CScriptObject::LoadObject(IXMLDOMElementPtr pElement) { return m_pData != nullptr ? m_pData->LoadObject(pElement) : 0; }

// The run mode is handed on as it is, so a caller that wants a plain yes compares it with 1, as
// CScriptOption::Prepare does.
int CScriptObject::Prepare() { return m_pCore != nullptr ? m_pCore->GetRunMode() : 0; }

int CScriptObject::RcvData(void*, int) { return 0; }

int CScriptObject::RcvUpdate(void*, int) { return 0; }

void CScriptObject::AddPendingData(CPtrArray*) {}

void CScriptObject::RemovePendingData(CPtrArray*) {}

// Returns 0 when there is nothing to report, otherwise the result of sending to the editor. The
// TryCatch must still hold the exception, so FireEvent calls this before it finishes the entry.
int CScriptObject::ReportScriptError(v8::TryCatch* pTryCatch) {
  if (m_pCore == nullptr || pTryCatch == nullptr || !pTryCatch->HasCaught()) return 0;
  v8::Isolate* isolate = m_pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = m_pCore->GetContext();
  const CString exception = autoengine::DBCSValue(isolate, pTryCatch->Exception());
  v8::Local<v8::Message> message = pTryCatch->Message();
  CString text;
  int nLine = -1;
  int nColumn = -1;
  if (message.IsEmpty()) {
    text.Format("Unknown error : %s", exception.GetString());
  } else {
    const int nScriptLine = message->GetLineNumber(context).FromMaybe(0);
    nLine = nScriptLine - m_pCore->GetPreludeLines();
    nColumn = message->GetEndColumn(context).FromMaybe(-1);
    text = exception;
    // An unknown line is 0 and skips the search. A known line that falls at or before the
    // prelude's end is looked up among the modules.
    if (nScriptLine > 0 && nLine <= 0) {
      // In a user module put in front of the strategy's own code: its name and its line.
      int nFirst = 0;
      const CPtrArray& modules = m_pCore->GetModuleCode();
      for (INT_PTR i = 0; i < modules.GetSize(); ++i) {
        const auto* module = static_cast<const SPOT_MODULE_CODE*>(modules.GetAt(i));
        if (nScriptLine <= nFirst + module->nLines) {
          // The line within the module's body, after its function line and brace.
          text.Format(autoshared::GetSpotMsg(9), module->strName.GetString(), nScriptLine - nFirst - 2,
                      exception.GetString());
          break;
        }
        nFirst += module->nLines;
      }
    }
  }
  // For an error in front of the strategy's code, nLine is still zero or negative here; the
  // module's line is found only in the text.
  m_pCore->NoteScriptError(text, nLine);
  if (m_pHost != nullptr) m_pHost->PrintMessage(text);
  return autoengine::SendMessageToScriptEditor(m_pCore->GetStrategyName(), text, kScriptMessageError, nLine, nColumn);
}

int CScriptObject::ReportError(const char* lpszText, int nLevel) {
  if (m_pHost != nullptr) m_pHost->PrintMessage(lpszText != nullptr ? lpszText : "");
  return autoengine::SendMessageToScriptEditor(m_pCore != nullptr ? m_pCore->GetStrategyName().GetString() : "",
                                               lpszText, nLevel);
}

int CScriptObject::OutputMessage(const char* lpszText, int nLength) {
  if (m_pHost != nullptr) m_pHost->PrintMessage(lpszText != nullptr ? lpszText : "");
  return autoengine::SendPrintToScriptEditor(m_pCore != nullptr ? m_pCore->GetStrategyName().GetString() : "",
                                             lpszText, nLength);
}

int CScriptObject::ClearOutput() { return autoengine::SendClearToScriptEditor(); }

void CScriptObject::ReleaseData() {}

// The flags are a snapshot of the script's globals at this moment, and IsEventHandled answers from
// them. FireEvent doesn't use them and looks the handler up itself.
void CScriptObject::CheckEventHandlers() {
  for (int i = 0; i < m_nEvents; ++i) m_pEvents[i].handled = HasEventHandler(m_pEvents[i].name) ? 1 : 0;
}

// Drops the V8 handles only; the data object and the event table stay until the destructor. Cached
// names are built again when next asked for.
void CScriptObject::Dispose() {
  m_instance.Reset();
  m_handlerNames.clear();
}

// An object named Main and the event OnNotifyFill give Main_OnNotifyFill. Without a data object
// the object's part is empty.
CString CScriptObject::HandlerName(const char* lpszEvent) const {
  CString name;
  name.Format("%s_%s", GetName().GetString(), lpszEvent != nullptr ? lpszEvent : "");
  return name;
}

v8::Local<v8::String> CScriptObject::HandlerScriptName(v8::Isolate* isolate, const char* lpszEvent) {
  const char* event = lpszEvent != nullptr ? lpszEvent : "";
  const CString object = GetName();
  for (HANDLER_NAME& entry : m_handlerNames)
    if (entry.event == event) {
      // The object's name can change after the entry was made, and a stale string would look up
      // the handler of the old name. Only the entry asked for is rebuilt.
      if (entry.object != object) {
        entry.object = object;
        entry.name.Reset(isolate, autoengine::ToScript(isolate, HandlerName(event)));
      }
      return entry.name.Get(isolate);
    }
  HANDLER_NAME& entry = m_handlerNames.emplace_back();
  entry.event = event;
  entry.object = object;
  entry.name.Reset(isolate, autoengine::ToScript(isolate, HandlerName(event)));
  return entry.name.Get(isolate);
}

// Enters the context itself, so it can be called from outside the script. An exception raised by
// the lookup is swallowed and counts as no handler.
BOOL CScriptObject::HasEventHandler(const char* lpszEvent) {
  if (m_pCore == nullptr || !m_pCore->HasContext()) return FALSE;
  v8::Isolate* isolate = m_pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = m_pCore->GetContext();
  v8::Context::Scope enter(context);
  v8::TryCatch quiet(isolate);
  v8::Local<v8::Value> handler;
  return context->Global()->Get(context, HandlerScriptName(isolate, lpszEvent)).ToLocal(&handler) &&
         handler->IsFunction();
}

// A missing context, runtime or handler counts as success, so 0 means that the event was attempted
// and failed.
int CScriptObject::FireEvent(const char* lpszEvent, int argc, v8::Local<v8::Value>* argv) {
  if (m_pCore == nullptr || !m_pCore->HasContext()) return 1;
  Runtime* rt = Runtime::Instance();
  if (rt == nullptr) return 1;
  v8::Isolate* isolate = m_pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = m_pCore->GetContext();
  // The lookup can itself run script when the global is an accessor, so the entry with its time
  // limit is opened before it.
  Runtime::Entry entry(*rt, context, m_pCore->GetTimeLimitMs());
  v8::Local<v8::Value> handler;
  if (!context->Global()->Get(context, HandlerScriptName(isolate, lpszEvent)).ToLocal(&handler) ||
      !handler->IsFunction()) {
    entry.Finish(true, nullptr);
    return 1;
  }
  v8::Local<v8::Value> result;
  const bool ran = handler.As<v8::Function>()->Call(context, context->Global(), argc, argv).ToLocal(&result);
  // A terminated run is kept out of this branch, because it is no ordinary script exception; it
  // goes on to Finish below, which supplies the error.
  if (!ran && entry.tryCatch().HasCaught() && !entry.tryCatch().HasTerminated()) {
    ReportScriptError(&entry.tryCatch());
    entry.Finish(false, nullptr);
    // The promise jobs the handler queued before it threw finish within its event, not in a
    // later one's.
    Runtime::Entry jobs(*rt, context, m_pCore->GetTimeLimitMs());
    jobs.Finish(true, nullptr);
    return 0;
  }
  platform::ScriptError error;
  if (!entry.Finish(ran, &error)) {
    // Only a stopped run is reported from here, under the handler's full name; other failures at
    // this point just give 0.
    if (error.kind == platform::ScriptError::kStopped) m_pCore->ReportStopped(error, HandlerName(lpszEvent));
    return 0;
  }
  return 1;
}

// The template is empty and no class is passed, so the instance has no members and its tag is
// null.
int CScriptPlainObject::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  v8::Isolate* isolate = pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  return BindInstance(v8::ObjectTemplate::New(isolate));
}
