#pragma once
// CScriptDDE, the script class DDE: a DDE server's items.
#include "objects/scriptobject.h"

class CScriptDDE : public CScriptPlainObject {
 public:
  CScriptDDE() : CScriptPlainObject(autoshared::SPOT_OBJECT_DDE) {}
};
