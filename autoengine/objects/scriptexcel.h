#pragma once
// CScriptExcel, the script class Excel: a workbook.
#include "objects/scriptobject.h"

class CScriptExcel : public CScriptPlainObject {
 public:
  CScriptExcel() : CScriptPlainObject(autoshared::SPOT_OBJECT_EXCEL) {}
};
