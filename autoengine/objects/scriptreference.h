#pragma once
// CScriptReference, the script class Reference: the reference data, part of the core; named "Reference".
#include "objects/scriptobject.h"

class CScriptReference : public CScriptPlainObject {
 public:
  CScriptReference() : CScriptPlainObject(autoshared::SPOT_OBJECT_REFERENCE) { m_pData->SetObjectName("Reference"); }
};
