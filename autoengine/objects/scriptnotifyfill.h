#pragma once
// CScriptNotifyFill, the script class NotifyFill: the fill handed to Main_OnNotifyFill, part of
// the core. Attached to one fill during its handler; between fills its properties show defaults.
#include "objects/scriptobject.h"

class CScriptNotifyFill : public CScriptAttachedRecord<SPOT_FILL_NOTICE> {
 public:
  const SCRIPT_CLASS* GetScriptClass() const override;
};
