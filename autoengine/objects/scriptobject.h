#pragma once
// CScriptObject: the base of every object a strategy's script sees. Each owns its data object
// of the automation base and one script instance in the strategy's context, whose internal
// field 0 holds an External of the object. Its 15 virtual operations are in their slot order.
#include "autoengine/objectinfo.h"
#include "autoengine/spotcoremanager.h"
#include "autoshared/objects.h"
#include "objects/scriptwstring.h"
#include "platform/afxcoll.h"
#include "platform/msxml.h"
#include "platform/scriptruntime_v8.h"

class CSpotCoreManager;
class CScriptObject;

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

  // Handler name "<object name>_<event>".
  CString HandlerName(const char* lpszEvent) const;
  BOOL HasEventHandler(const char* lpszEvent);
  // Calls the handler when it is a function, as one entry under the engine's limits: 0 when
  // it threw (reported), else 1 (also without a handler).
  int FireEvent(const char* lpszEvent, int argc, v8::Local<v8::Value>* argv);

  v8::Local<v8::Object> GetInstance(v8::Isolate* isolate) const { return m_instance.Get(isolate); }
  BOOL HasInstance() const { return !m_instance.IsEmpty(); }
  autoshared::CBaseObject* GetData() const { return m_pData; }
  CString GetName() const { return m_pData != nullptr ? m_pData->GetObjectName() : CString(); }
  int GetKind() const { return m_pData != nullptr ? m_pData->GetObjectID() : -1; }
  CSpotCoreManager* GetCore() const { return m_pCore; }

  // The object of a data-object kind (index = kind - 1), made and bound to the core; null for
  // kinds without a script object.
  static CScriptObject* CreateScriptObject(CSpotCoreManager* pCore, int nIndex);
  // The object behind a script instance, or null.
  static CScriptObject* FromInstance(v8::Local<v8::Object> instance);

 protected:
  // Makes the instance from the template (given one internal field here) and keeps it.
  int BindInstance(v8::Local<v8::ObjectTemplate> templ);
  // Stores the core and its host.
  void Attach(CSpotCoreManager* pCore);

  CSpotCoreManager* m_pCore = nullptr;
  autoshared::CBaseObject* m_pData = nullptr;
  ISpotCoreManager* m_pHost = nullptr;
  v8::Global<v8::Object> m_instance;
  SPOTCORE_OBJECT* m_pInfo = nullptr;
  SPOT_EVENT_ENTRY* m_pEvents = nullptr;
  int m_nEvents = 0;
};

// A script object of a kind whose members come later: its data object and an instance without
// members.
class CScriptPlainObject : public CScriptObject {
 public:
  explicit CScriptPlainObject(int nKind) { m_pData = autoshared::CBaseObject::CreateObject(nKind); }
  int Initialize(CSpotCoreManager* pCore) override;
};
