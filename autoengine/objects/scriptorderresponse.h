#pragma once
// CScriptOrderResponse, the script class OrderResponse: the order answer handed to Main_OnOrderResponse, part of the core.
#include "objects/scriptobject.h"

class CScriptOrderResponse : public CScriptObject {
 public:
  // Binds an instance without members to the core (its properties come with its own code).
  int Initialize(CSpotCoreManager* pCore) override {
    Attach(pCore);
    v8::HandleScope scope(v8::Isolate::GetCurrent());
    v8::Local<v8::ObjectTemplate> templ = v8::ObjectTemplate::New(v8::Isolate::GetCurrent());
    return BindInstance(templ);
  }

  SPOT_ORDER_RESPONSE* m_pResponse = nullptr;  // during the event only
};
