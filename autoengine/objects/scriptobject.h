#pragma once
// CScriptObject: the base of every object a strategy's script sees. Each owns its data object
// of the automation base and one script instance in the strategy's context, whose internal
// field 0 holds an External of the object. Its 15 virtual operations are in their slot order.
#include <vector>

#include "autoengine/objectinfo.h"
#include "autoengine/spotcoremanager.h"
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "objects/scriptwstring.h"
#include "platform/afxcoll.h"
#include "platform/msxml.h"
#include "platform/scriptruntime_v8.h"

class CSpotCoreManager;
class CScriptObject;
class ScriptCall;

// How a member checks its argument count: messages 23 (exactly), 24 (at least), 25 (at most)
// and 26 (none); kAny leaves the count to the member.
enum class ScriptArgs { kAny, kNone, kExactly, kAtLeast, kAtMost };

// The count check of a member called name (messages 23 to 26): true when argc fits the rule;
// else the message is thrown as a script error, of atMostKind for the at-most rule and a
// TypeError for the others.
bool CheckScriptArgs(v8::Isolate* isolate, const char* name, ScriptArgs rule, int count, int argc,
                     autoengine::ScriptErrorKind atMostKind = autoengine::ScriptErrorKind::kTypeError);

// A member's body: called after the receiver and count checks, inside the runtime's guard.
using ScriptMemberBody = void (*)(CScriptObject& object, ScriptCall& call);

// One entry of a class's member table.
struct SCRIPT_MEMBER {
  const char* name;  // the script name
  bool property;     // a read-only property; else a method
  bool gated;        // offered only when the class's catalogue entry lists it
  ScriptArgs rule;
  int count;
  autoengine::ScriptErrorKind atMostKind;  // the error of the at-most rule
  ScriptMemberBody body;
};

// Rows of a member table that are offered whether or not the class's catalogue entry lists them:
// a read-only property, and a method whose count rule raises a TypeError.
constexpr SCRIPT_MEMBER OpenProperty(const char* name, ScriptMemberBody body) {
  return {name, true, false, ScriptArgs::kAny, 0, autoengine::ScriptErrorKind::kTypeError, body};
}
constexpr SCRIPT_MEMBER OpenMethod(const char* name, ScriptArgs rule, int count, ScriptMemberBody body) {
  return {name, false, false, rule, count, autoengine::ScriptErrorKind::kTypeError, body};
}

// A class's script name (its catalogue entry) and member table in registration order. Its
// address is the class tag that an instance carries beside the object's address.
struct SCRIPT_CLASS {
  const char* name;
  const SCRIPT_MEMBER* members;
  int count;
  bool Owns(const SCRIPT_MEMBER* member) const { return member >= members && member < members + count; }
};

// One call of a member as its body sees it: the arguments, the result and the errors.
class ScriptCall {
 public:
  ScriptCall(v8::Isolate* isolate, const SCRIPT_MEMBER& member, const v8::FunctionCallbackInfo<v8::Value>* args,
             v8::ReturnValue<v8::Value> result)
      : m_pIsolate(isolate), m_member(member), m_pArgs(args), m_result(result) {}

  v8::Isolate* GetIsolate() const { return m_pIsolate; }
  v8::Local<v8::Context> GetContext() const { return m_pIsolate->GetCurrentContext(); }
  const char* GetName() const { return m_member.name; }
  int Length() const { return m_pArgs != nullptr ? m_pArgs->Length() : 0; }
  // Argument i counted from 0; undefined beyond the call's arguments.
  v8::Local<v8::Value> Arg(int i) const {
    return m_pArgs != nullptr ? (*m_pArgs)[i] : v8::Undefined(m_pIsolate).As<v8::Value>();
  }
  int Int(int i) const { return Arg(i)->Int32Value(GetContext()).FromMaybe(0); }
  double Number(int i) const { return Arg(i)->NumberValue(GetContext()).FromMaybe(0); }
  bool Bool(int i) const { return Arg(i)->BooleanValue(m_pIsolate); }
  CString Text(int i) const { return autoengine::DBCSValue(m_pIsolate, Arg(i)); }
  bool IsText(int i) const { return Arg(i)->IsString(); }

  // Checks of argument i (counted from 0; the messages count from 1): message 44 when it is
  // not an array, 51 when it is null or undefined; false after throwing.
  bool NeedArray(int i);
  bool NeedValue(int i);
  // Message 50: argument i is not valid.
  void BadArgument(int i);

  void Return(v8::Local<v8::Value> value) { m_result.Set(value); }
  void ReturnInt(int n) { m_result.Set(n); }
  void ReturnUnsigned(unsigned n) { m_result.Set(static_cast<uint32_t>(n)); }
  void ReturnNumber(double d) { m_result.Set(d); }
  void ReturnBool(bool b) { m_result.Set(b); }
  void ReturnText(LPCSTR lpszText) { m_result.Set(CScriptWString(lpszText).ToV8(m_pIsolate)); }
  void ReturnNull() { m_result.SetNull(); }

  // Throws an engine message, formatted with the values given (the member's name first where
  // the message starts with it).
  template <typename... A>
  void Throw(autoengine::ScriptErrorKind kind, int nMessage, A... args);
  void ThrowText(autoengine::ScriptErrorKind kind, LPCSTR lpszText) {
    autoengine::ThrowScriptError(m_pIsolate, kind, lpszText);
  }

 private:
  v8::Isolate* m_pIsolate;
  const SCRIPT_MEMBER& m_member;
  const v8::FunctionCallbackInfo<v8::Value>* m_pArgs;
  v8::ReturnValue<v8::Value> m_result;
};

template <typename... A>
void ScriptCall::Throw(autoengine::ScriptErrorKind kind, int nMessage, A... args) {
  CString text;
  text.Format(autoshared::GetSpotMsg(nMessage), args...);
  ThrowText(kind, text);
}

// An object's initial data still awaited before a live run starts.
struct SPOT_PENDING_REQ {
  CScriptObject* pObject = nullptr;
  CDWordArray arKinds;
};

// One event of an object: its script name and whether the script defines its handler.
struct SPOT_EVENT_ENTRY {
  const char* name;
  int handled;
};

class CScriptObject {
 public:
  CScriptObject() = default;
  CScriptObject(const CScriptObject&) = delete;
  CScriptObject& operator=(const CScriptObject&) = delete;

  // 0: deletes the data object and the event table.
  virtual ~CScriptObject();
  // 1: binds the object to the core: 1 bound, 0 when its class has no catalogue entry.
  virtual int Initialize(CSpotCoreManager* pCore);
  // 2: loads the data object from the strategy file's element (raises its _com_error).
  virtual int LoadObject(IXMLDOMElementPtr pElement);
  // 3: 1 when the object may start; the base answers the core's run mode.
  virtual int Prepare();
  // 4: non-zero when the reply was this object's.
  virtual int RcvData(void* pData, int nKind);
  // 5: non-zero when the update changed the object.
  virtual int RcvUpdate(void* pData, int nKind);
  // 6 and 7: the object's entry in the core's list of awaited initial data.
  virtual void AddPendingData(CPtrArray* pPending);
  virtual void RemovePendingData(CPtrArray* pPending);
  // 8: a caught script exception to the host and the editor.
  virtual int ReportScriptError(v8::TryCatch* pTryCatch);
  // 9: a text of a kind (1 information, 2 error) to the host and the editor.
  virtual int ReportError(const char* lpszText, int nLevel);
  // 10: printed text to the host and the editor.
  virtual int OutputMessage(const char* lpszText, int nLength);
  // 11: clears the editor's messages.
  virtual int ClearOutput();
  // 12: ends the object's real-time registration.
  virtual void ReleaseData();
  // 13: which handlers of the event table the script defines.
  virtual void CheckEventHandlers();
  // 14: releases the script instance.
  virtual void Dispose();

  // The member table of the class (null for classes that bind themselves).
  virtual const SCRIPT_CLASS* GetScriptClass() const { return nullptr; }

  // Handler name "<object name>_<event>".
  CString HandlerName(const char* lpszEvent) const;
  BOOL HasEventHandler(const char* lpszEvent);
  // The handled flag of the event table's entry (0 beyond the table).
  int IsEventHandled(int nEvent) const { return nEvent >= 0 && nEvent < m_nEvents ? m_pEvents[nEvent].handled : 0; }
  // Calls the handler when it is a function, as one entry under the engine's limits: 0 when
  // it threw (reported), else 1 (also without a handler).
  int FireEvent(const char* lpszEvent, int argc, v8::Local<v8::Value>* argv);

  v8::Local<v8::Object> GetInstance(v8::Isolate* isolate) const { return m_instance.Get(isolate); }
  BOOL HasInstance() const { return !m_instance.IsEmpty(); }
  autoshared::CBaseObject* GetData() const { return m_pData; }
  CString GetName() const { return m_pData != nullptr ? m_pData->GetObjectName() : CString(); }
  int GetKind() const { return m_pData != nullptr ? m_pData->GetObjectID() : -1; }
  CSpotCoreManager* GetCore() const { return m_pCore; }
  ISpotCoreManager* GetHost() const { return m_pHost; }

  // The object of a data-object kind (index = kind - 1), made and bound to the core; null for
  // kinds without a script object.
  static CScriptObject* CreateScriptObject(CSpotCoreManager* pCore, int nIndex);
  // The object behind a script instance, or null.
  static CScriptObject* FromInstance(v8::Local<v8::Object> instance);
  // The object behind a script instance of the class that owns the member, or null.
  static CScriptObject* FromInstance(v8::Local<v8::Object> instance, const SCRIPT_MEMBER* member);

 protected:
  // Makes the instance from the template (given two internal fields here: the object and its
  // class tag) and keeps it.
  int BindInstance(v8::Local<v8::ObjectTemplate> templ, const SCRIPT_CLASS* pClass = nullptr);
  // Builds the instance from the class's member table: with bCatalogue, gated members only where
  // the class's catalogue entry lists them, and no instance (0) without an entry.
  int BuildFromTable(const SCRIPT_CLASS& cls, bool bCatalogue = true);
  // Stores the core and its host.
  void Attach(CSpotCoreManager* pCore);
  // Initialize of a class with a member table: Attach, then BuildFromTable of GetScriptClass.
  int InitializeFromTable(CSpotCoreManager* pCore, bool bCatalogue = true) {
    Attach(pCore);
    return BuildFromTable(*GetScriptClass(), bCatalogue);
  }

  CSpotCoreManager* m_pCore = nullptr;
  autoshared::CBaseObject* m_pData = nullptr;
  ISpotCoreManager* m_pHost = nullptr;
  v8::Global<v8::Object> m_instance;
  SPOTCORE_OBJECT* m_pInfo = nullptr;
  SPOT_EVENT_ENTRY* m_pEvents = nullptr;
  int m_nEvents = 0;

 private:
  // The handler's name as a script string, built once per event name (and again should the
  // object's name change); released with the instance.
  v8::Local<v8::String> HandlerScriptName(v8::Isolate* isolate, const char* lpszEvent);
  struct HANDLER_NAME {
    CString event, object;
    v8::Global<v8::String> name;
  };
  std::vector<HANDLER_NAME> m_handlerNames;
};

// A core object the script sees in one handler of Main: attached to its record for the
// handler's call, its properties show their defaults between calls.
template <class Record>
class CScriptAttachedRecord : public CScriptObject {
 public:
  int Initialize(CSpotCoreManager* pCore) override { return InitializeFromTable(pCore); }
  // The handler's argument: the instance, or undefined without one (no catalogue entry).
  v8::Local<v8::Value> AsArgument(v8::Isolate* isolate) const {
    return HasInstance() ? GetInstance(isolate).As<v8::Value>() : v8::Undefined(isolate).As<v8::Value>();
  }

  Record* m_pRecord = nullptr;  // during the event only
};

// A script object of a kind whose members come later: its data object and an instance without
// members.
class CScriptPlainObject : public CScriptObject {
 public:
  explicit CScriptPlainObject(int nKind) { m_pData = autoshared::CBaseObject::CreateObject(nKind); }
  int Initialize(CSpotCoreManager* pCore) override;
};
