#pragma once
// CScriptChart, the script class Chart: a chart window of the terminal.
#include "objects/scriptobject.h"

class CScriptChart : public CScriptPlainObject {
 public:
  CScriptChart() : CScriptPlainObject(autoshared::SPOT_OBJECT_CHART) {}
};
