// The script object factory: one class per data-object kind.
#include "objects/scriptaccount.h"
#include "objects/scriptchart.h"
#include "objects/scriptchartex.h"
#include "objects/scriptdatabase.h"
#include "objects/scriptdde.h"
#include "objects/scriptexcel.h"
#include "objects/scriptfx.h"
#include "objects/scriptgrid.h"
#include "objects/scriptlibrary.h"
#include "objects/scriptoption.h"
#include "objects/scriptstock.h"

// Turns a zero-based index into a new script object of the matching class and initializes it with
// the core. An index that matches no kind gives null, so the caller has to check the result. A
// returned object is not proof of a successful setup, because it comes back even when Initialize
// fails.
CScriptObject* CScriptObject::CreateScriptObject(CSpotCoreManager* pCore, int nIndex) {
  CScriptObject* object = nullptr;
  // The kind constants are one higher than the index: index 4 selects the kind whose value is 5.
  switch (nIndex + 1) {
    case autoshared::SPOT_OBJECT_OPTION: object = new CScriptOption; break;
    case autoshared::SPOT_OBJECT_MARKETDATA: object = new CScriptStock; break;
    case autoshared::SPOT_OBJECT_ACCOUNT: object = new CScriptAccount; break;
    case autoshared::SPOT_OBJECT_CHART: object = new CScriptChart; break;
    case autoshared::SPOT_OBJECT_CHARTEX: object = new CScriptChartEx; break;
    case autoshared::SPOT_OBJECT_LIBRARY: object = new CScriptLibrary; break;
    case autoshared::SPOT_OBJECT_DATABASE: object = new CScriptDataBase; break;
    case autoshared::SPOT_OBJECT_EXCEL: object = new CScriptExcel; break;
    case autoshared::SPOT_OBJECT_DDE: object = new CScriptDDE; break;
    case autoshared::SPOT_OBJECT_GRID: object = new CScriptGrid; break;
    case autoshared::SPOT_OBJECT_MARKETDATAFX: object = new CScriptFX; break;
    default: return nullptr;
  }
  // Called after construction is complete, so that the virtual call reaches the override of the
  // class just made.
  object->Initialize(pCore);  // its answer is not looked at
  return object;
}
