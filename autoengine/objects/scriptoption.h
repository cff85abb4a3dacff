#pragma once
// CScriptOption, the script class Option: one option board, the options of one goods over its
// listed months. Every figure comes from the goods' option information provider while one is
// attached, else from the host; nothing is cached. Items are the option item codes 0 to 30.
#include <vector>

#include "basekit/spotoptioninfo.h"
#include "objects/scriptobject.h"

class CScriptOption : public CScriptObject {
 public:
  CScriptOption();

  // The members the catalogue's "Option" entry offers: a ByCode member with its plain twin
  // (GetLimitDnByCode and GetLimitUpByCode only by their own names).
  int Initialize(CSpotCoreManager* pCore) override;
  // 1 in a verification, with a provider or with a host.
  int Prepare() override;
  const SCRIPT_CLASS* GetScriptClass() const override { return &m_class; }

  autoshared::CBaseOptionData* Goods() const { return static_cast<autoshared::CBaseOptionData*>(m_pData); }
  autoshared::SPOT_OPTIONGOODS* GetOptionGoods() { return Goods()->GetOptionGoods(); }
  CString GetCode() const { return Goods()->GetCode(); }
  // The provider announced for the goods (the host's, never released here); null: the host answers.
  void SetOptionInfo(void* pInfo) { m_pProvider = static_cast<ISpotOptionInfo*>(pInfo); }
  void* GetOptionInfo() const { return m_pProvider; }
  ISpotOptionInfo* Provider() const { return m_pProvider; }

 private:
  ISpotOptionInfo* m_pProvider = nullptr;
  std::vector<SCRIPT_MEMBER> m_members;  // the offered members, this object's class tag
  SCRIPT_CLASS m_class{"Option", nullptr, 0};
};
