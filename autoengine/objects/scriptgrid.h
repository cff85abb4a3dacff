#pragma once
// CScriptGrid, the script class Grid: a pop-up grid window.
#include "objects/scriptobject.h"

class CScriptGrid : public CScriptPlainObject {
 public:
  CScriptGrid() : CScriptPlainObject(autoshared::SPOT_OBJECT_GRID) {}
};
