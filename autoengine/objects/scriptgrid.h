#pragma once
// CScriptGrid, the script class Grid: a pop-up grid window of the host that the script fills
// through ISpotGrid. The window is the host's; the object only keeps its interface.
#include "autoengine/spotgrid.h"
#include "objects/scriptobject.h"

class CScriptGrid : public CScriptObject {
 public:
  CScriptGrid() { m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_GRID); }

  int Initialize(CSpotCoreManager* pCore) override;
  // A verification asks for nothing; a live run asks the host for the window: 1 with one.
  int Prepare() override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  // Null before Prepare, in a verification run, or when the host made none.
  ISpotGrid* GetGrid() const { return m_pGrid; }

 private:
  ISpotGrid* m_pGrid = nullptr;
};
