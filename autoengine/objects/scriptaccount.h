#pragma once
// CScriptAccount, the script class Account: one trading account.
#include "objects/scriptobject.h"

class CScriptAccount : public CScriptPlainObject {
 public:
  CScriptAccount() : CScriptPlainObject(autoshared::SPOT_OBJECT_ACCOUNT) {}
  autoshared::CBaseAccount* GetAccount() const { return static_cast<autoshared::CBaseAccount*>(m_pData); }
};
