// A script object for the tests of the object base: one member of every kind and argument rule,
// and one event, under the catalogue entry "TestObject".
#include <stdexcept>

#include "autoengine/enginetesting.h"
#include "engine/core/spotcore.h"
#include "objects/scriptobject.h"

namespace testobject_members {

using autoengine::ScriptErrorKind;
using E = ScriptErrorKind;
using A = ScriptArgs;

// The members below take a CScriptObject& and not this class, so one that needs the object's own
// state, such as Number, must cast down to it.
class CScriptTestObject : public CScriptObject {
 public:
  // The name lives in the m_pData object, where GetName, and so FindObject, is expected to find
  // it. The event array is value-initialised, so the fields of its one entry other than the name
  // start as zero. m_nEvents must stay equal to the array's length.
  explicit CScriptTestObject(LPCSTR lpszName) {
    m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_INPUTVAR);
    m_pData->SetObjectName(lpszName);
    m_nEvents = 1;
    m_pEvents = new SPOT_EVENT_ENTRY[1]();
    m_pEvents[0].name = "OnPing";
  }
  int Initialize(CSpotCoreManager* pCore) override;
  // Initialize passes this on to InitializeFromTable, so a change after Initialize has no effect
  // on that call; AddTestObject sets it in between.
  bool m_bCatalogue = true;
  const SCRIPT_CLASS* GetScriptClass() const override;
  double m_dNumber = 42.5;
};

// The cast is unchecked. It holds because kClass, the table that names this function, is handed
// out only by CScriptTestObject.
void Number(CScriptObject& object, ScriptCall& call) { call.ReturnNumber(static_cast<CScriptTestObject&>(object).m_dNumber); }
// The last four bytes form one character outside the basic plane, which takes two UTF-16 units, so
// a script sees a length of 4 for these three characters.
void Text(CScriptObject&, ScriptCall& call) { call.ReturnText("\xD6\xD0\xCE\xC4\x94\x39\xFC\x36"); }  // 中文 and U+1F600
void Hidden(CScriptObject&, ScriptCall& call) { call.ReturnInt(1); }
// Reads arguments 0 and 1 without a check of its own; the table's rule of exactly two covers that.
void Add(CScriptObject&, ScriptCall& call) { call.ReturnNumber(call.Number(0) + call.Number(1)); }
void Count(CScriptObject&, ScriptCall& call) { call.ReturnInt(call.Length()); }
void Nothing(CScriptObject&, ScriptCall& call) { call.ReturnText("none"); }
// As<v8::Array>() converts nothing, so NeedArray has to pass before the argument is treated as an
// array.
void Elements(CScriptObject&, ScriptCall& call) {
  if (call.NeedArray(0)) call.ReturnUnsigned(call.Arg(0).As<v8::Array>()->Length());
}
void Echo(CScriptObject&, ScriptCall& call) {
  if (call.NeedValue(0)) call.ReturnText(call.Text(0));
}
// Only a negative number is refused; 0 returns true.
void Positive(CScriptObject&, ScriptCall& call) {
  if (call.Int(0) < 0) return call.BadArgument(0);
  call.ReturnBool(true);
}
// Leaves by a C++ exception with no return value set, unlike Positive, which reports through the
// call.
void Fail(CScriptObject&, ScriptCall&) { throw std::runtime_error("failed inside"); }
void Report(CScriptObject& object, ScriptCall& call) { call.ReturnInt(object.ReportError(call.Text(0), 2)); }
// The local copy keeps the text alive for the call and makes the pointer and the length, counted
// in bytes, belong to the same string.
void Print(CScriptObject& object, ScriptCall& call) {
  const CString text = call.Text(0);
  call.ReturnInt(object.OutputMessage(text, text.GetLength()));
}

// Several rows share a function and differ only in their rule: Count serves "Count" (at least 1
// argument) and "UpTo2" (at most 2, with a range error).
const SCRIPT_MEMBER kMembers[] = {
    {"Number", true, true, A::kAny, 0, E::kTypeError, Number},
    {"Text", true, true, A::kAny, 0, E::kTypeError, Text},
    {"Hidden", true, true, A::kAny, 0, E::kTypeError, Hidden},
    {"Add", false, true, A::kExactly, 2, E::kTypeError, Add},
    {"Count", false, true, A::kAtLeast, 1, E::kTypeError, Count},
    {"UpTo2", false, true, A::kAtMost, 2, E::kRangeError, Count},
    {"Nothing", false, true, A::kNone, 0, E::kTypeError, Nothing},
    {"Elements", false, true, A::kExactly, 1, E::kTypeError, Elements},
    {"Echo", false, true, A::kExactly, 1, E::kTypeError, Echo},
    {"Positive", false, true, A::kExactly, 1, E::kTypeError, Positive},
    {"Fail", false, true, A::kNone, 0, E::kTypeError, Fail},
    {"Report", false, true, A::kExactly, 1, E::kTypeError, Report},
    {"Print", false, true, A::kExactly, 1, E::kTypeError, Print},
    {"Missing", false, true, A::kNone, 0, E::kTypeError, Nothing},
    {"Always", false, false, A::kNone, 0, E::kTypeError, Nothing},
};
const SCRIPT_CLASS kClass = {"TestObject", kMembers, static_cast<int>(sizeof kMembers / sizeof kMembers[0])};

int CScriptTestObject::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore, m_bCatalogue); }
const SCRIPT_CLASS* CScriptTestObject::GetScriptClass() const { return &kClass; }

// "Main" is tested first, so a listed object of that name is never reached. Among listed objects
// with equal names the first wins, and an unknown name gives null.
CScriptObject* FindObject(CSpotCoreManager* core, LPCSTR lpszName) {
  if (CString(lpszName) == "Main") return &core->GetMain();
  for (INT_PTR i = 0; i < core->GetObjects().GetSize(); ++i) {
    auto* object = static_cast<CScriptObject*>(core->GetObjects().GetAt(i));
    if (object->GetName() == lpszName) return object;
  }
  return nullptr;
}

}  // namespace testobject_members

namespace autoengine::testing {

// Gives 1 once a script can reach the object as a global of that name, else 0. Until Add the
// object belongs to this function, which deletes it when Initialize fails; after Add it is in the
// engine's list and is no longer deleted here.
int AddTestObject(CWrapSpotCore& engine, LPCSTR lpszName, int bCatalogue) {
  CSpotCoreManager* core = engine.GetCore();
  if (core == nullptr || !core->HasContext()) return 0;
  auto* object = new testobject_members::CScriptTestObject(lpszName);
  object->m_bCatalogue = bCatalogue != 0;
  if (!object->Initialize(core)) {
    delete object;
    return 0;
  }
  core->GetObjects().Add(object);
  v8::Isolate* isolate = core->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = core->GetContext();
  // Set gives an empty Maybe when a script exception stops it; FromMaybe(false) turns that into 0
  // too.
  return context->Global()->Set(context, autoengine::ToScript(isolate, lpszName), object->GetInstance(isolate)).FromMaybe(false)
             ? 1
             : 0;
}

int FireObjectEvent(CWrapSpotCore& engine, LPCSTR lpszObject, LPCSTR lpszEvent) {
  CSpotCoreManager* core = engine.GetCore();
  CScriptObject* object = core != nullptr ? testobject_members::FindObject(core, lpszObject) : nullptr;
  if (object == nullptr) return -1;
  v8::HandleScope scope(core->GetIsolate());
  return object->FireEvent(lpszEvent, 0, nullptr);
}

int ObjectEventHandled(CWrapSpotCore& engine, LPCSTR lpszObject, int nEvent) {
  CSpotCoreManager* core = engine.GetCore();
  CScriptObject* object = core != nullptr ? testobject_members::FindObject(core, lpszObject) : nullptr;
  if (object == nullptr) return -1;
  // The handlers are checked first, so that the answer takes in what the script has defined up to
  // this call.
  object->CheckEventHandlers();
  return object->IsEventHandled(nEvent);
}

// The TryCatch must stand before the throw, because it catches only what is thrown while it is the
// innermost handler. No script runs here; the exception is put in place directly.
int ReportThrownWithoutMessage(CWrapSpotCore& engine, LPCSTR lpszText) {
  CSpotCoreManager* core = engine.GetCore();
  if (core == nullptr || !core->HasContext()) return -1;
  v8::Isolate* isolate = core->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Context::Scope enter(core->GetContext());
  v8::TryCatch tryCatch(isolate);
  // With capture off the TryCatch holds the exception but its Message() is empty, so the report
  // has no line or source text to draw on.
  tryCatch.SetCaptureMessage(false);
  isolate->ThrowException(autoengine::ToScript(isolate, lpszText));
  return core->GetMain().ReportScriptError(&tryCatch);
}

}  // namespace autoengine::testing
