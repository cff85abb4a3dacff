#pragma once
// CScriptLibrary, the script class Library: a user library.
#include "objects/scriptobject.h"

class CScriptLibrary : public CScriptPlainObject {
 public:
  CScriptLibrary() : CScriptPlainObject(autoshared::SPOT_OBJECT_LIBRARY) {}
};
