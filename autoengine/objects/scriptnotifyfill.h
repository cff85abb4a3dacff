#pragma once
// CScriptNotifyFill, the script class NotifyFill: the fill handed to Main_OnNotifyFill, part of the core.
#include "objects/scriptobject.h"

class CScriptNotifyFill : public CScriptObject {
 public:
  // Binds an instance without members to the core (its properties come with its own code).
  int Initialize(CSpotCoreManager* pCore) override {
    Attach(pCore);
    v8::HandleScope scope(v8::Isolate::GetCurrent());
    v8::Local<v8::ObjectTemplate> templ = v8::ObjectTemplate::New(v8::Isolate::GetCurrent());
    return BindInstance(templ);
  }

  SPOT_FILL_NOTICE* m_pNotice = nullptr;  // during the event only
};
