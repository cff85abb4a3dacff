#pragma once
// CScriptChartEx, the script class ChartEx: a strategy chart the strategy opens.
#include "objects/scriptobject.h"

class CScriptChartEx : public CScriptPlainObject {
 public:
  CScriptChartEx() : CScriptPlainObject(autoshared::SPOT_OBJECT_CHARTEX) {}
};
