#pragma once
// CScriptAccount, the script class Account: one trading account, which a live run may use only
// when the host says so.
#include "objects/scriptobject.h"

class CScriptAccount : public CScriptPlainObject {
 public:
  CScriptAccount() : CScriptPlainObject(autoshared::SPOT_OBJECT_ACCOUNT) {}
  autoshared::CBaseAccount* GetAccount() const { return static_cast<autoshared::CBaseAccount*>(m_pData); }

  // A verification asks nothing; a live run asks the host whether the account is usable.
  int Prepare() override {
    if (m_pCore == nullptr || m_pHost == nullptr) return 0;
    if (CScriptObject::Prepare() == 1) return 1;
    return m_pHost->IsAccountUsable(GetAccount()->GetAccountNumber()) == 1 ? 1 : 0;
  }
};
