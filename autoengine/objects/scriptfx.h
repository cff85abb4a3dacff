#pragma once
// CScriptFX, the script class MarketDataFX: one currency pair's quotes.
#include "objects/scriptobject.h"

class CScriptFX : public CScriptPlainObject {
 public:
  CScriptFX() : CScriptPlainObject(autoshared::SPOT_OBJECT_MARKETDATAFX) {}
  CString GetItemName() const { return static_cast<autoshared::CBaseFX*>(m_pData)->GetItemName(); }
};
