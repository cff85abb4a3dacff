#pragma once
// CScriptDataBase, the script class DataBase: an ODBC data source.
#include "objects/scriptobject.h"

class CScriptDataBase : public CScriptPlainObject {
 public:
  CScriptDataBase() : CScriptPlainObject(autoshared::SPOT_OBJECT_DATABASE) {}
};
