#pragma once
// CScriptOption, the script class Option: an option product; the host's option information interface when one is given.
#include "objects/scriptobject.h"

class CScriptOption : public CScriptPlainObject {
 public:
  CScriptOption() : CScriptPlainObject(autoshared::SPOT_OBJECT_OPTION) {}
  autoshared::SPOT_OPTIONGOODS* GetOptionGoods() { return static_cast<autoshared::CBaseOptionData*>(m_pData)->GetOptionGoods(); }
  CString GetCode() const { return static_cast<autoshared::CBaseOptionData*>(m_pData)->GetCode(); }
  // The ISpotOptionInfo the Option getters use when present.
  void SetOptionInfo(void* pInfo) { m_pOptionInfo = pInfo; }
  void* GetOptionInfo() const { return m_pOptionInfo; }

 private:
  void* m_pOptionInfo = nullptr;
};
