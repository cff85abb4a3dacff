#pragma once
// CScriptNotifyFill, the script class NotifyFill: the fill handed to Main_OnNotifyFill, part of
// the core. Attached to one fill during its handler; between fills its properties show defaults.
#include "objects/scriptobject.h"

class CScriptNotifyFill : public CScriptObject {
 public:
  int Initialize(CSpotCoreManager* pCore) override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  SPOT_FILL_NOTICE* m_pNotice = nullptr;  // during the event only
};
