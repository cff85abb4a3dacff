#pragma once
// CScriptAccount, the script class Account: one trading account of the terminal, with its
// position view Balance and its unfilled-order view Unfill. Every figure is read afresh from the
// trade manager's account information; the views keep only their selection.
#include "basekit/spotaccountinfo.h"
#include "objects/scriptobject.h"

// Balance: the selected position of an account.
class CScriptBalance : public CScriptObject {
 public:
  int Initialize(CSpotCoreManager* pCore) override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  int m_bByIndex = 0;
  CString m_strCode;
  CString m_strAccount;
  int m_nIndex = -1;
  int m_nSide = 0;
  int m_nToday = 1;
  int m_nLoanKind = 0;
  int m_nLoanDate = 0;
};

// Unfill: the selected unfilled order of an account.
class CScripUnfill : public CScriptObject {
 public:
  int Initialize(CSpotCoreManager* pCore) override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  int m_bByIndex = 1;
  int m_nIndex = -1;
  CString m_strOrderNumber;
  CString m_strAccount;
  CString m_strBrokerID;
};

class CScriptAccount : public CScriptObject {
 public:
  CScriptAccount() { m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_ACCOUNT); }
  autoshared::CBaseAccount* GetAccount() const { return static_cast<autoshared::CBaseAccount*>(m_pData); }

  int Initialize(CSpotCoreManager* pCore) override;
  // A verification asks nothing; a live run asks the host whether it knows the account.
  int Prepare() override;
  void Dispose() override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  // The trade manager's account information, null until the host set it.
  static ISpotAccountInfo* AccountInfo();

  CScriptBalance m_balance;
  CScripUnfill m_unfill;
};
