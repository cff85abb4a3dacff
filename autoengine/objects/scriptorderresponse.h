#pragma once
// CScriptOrderResponse, the script class OrderResponse: the order answer handed to
// Main_OnOrderResponse, part of the core. Attached to one answer during its handler; between
// answers its properties show defaults.
#include "objects/scriptobject.h"

class CScriptOrderResponse : public CScriptAttachedRecord<SPOT_ORDER_RESPONSE> {
 public:
  const SCRIPT_CLASS* GetScriptClass() const override;
};
