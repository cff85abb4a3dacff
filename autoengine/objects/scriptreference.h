#pragma once
// CScriptReference, the script class Reference: investor information by category from the host.
// Part of the core, named "Reference"; its instance is built only where the strategy file asks
// for it, by BuildInstance, with its one member offered whatever the catalogue lists.
#include "objects/scriptobject.h"

class CScriptReference : public CScriptObject {
 public:
  CScriptReference() {
    m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_REFERENCE);
    m_pData->SetObjectName("Reference");
  }
  const SCRIPT_CLASS* GetScriptClass() const override;
  // 15: stores core and host and builds the instance: 1 built.
  virtual int BuildInstance(CSpotCoreManager* pCore);
};
