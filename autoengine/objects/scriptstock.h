#pragma once
// CScriptStock, the script class MarketData: one symbol's quotes.
#include "objects/scriptobject.h"

class CScriptStock : public CScriptPlainObject {
 public:
  CScriptStock() : CScriptPlainObject(autoshared::SPOT_OBJECT_MARKETDATA) {}
  CString GetItemName() const { return static_cast<autoshared::CBaseStock*>(m_pData)->GetItemName(); }
};
