#pragma once
// The design-time script objects: each wraps one data object of the automation base and
// saves and loads it in the strategy file. Their property items and the terminal's item
// records come with the property pane; until then the base forms answer.
#include <memory>

#include "autoshared/objects.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"

namespace autostudio {

class CChildFrame;

class CSpotObject {
 public:
  explicit CSpotObject(autoshared::CBaseObject* pData) : m_pData(pData) {}
  CSpotObject(const CSpotObject&) = delete;
  CSpotObject& operator=(const CSpotObject&) = delete;
  virtual ~CSpotObject();

  // Fills the property grid with the object's items; the base shows none.
  virtual void BuildProperties(CWnd* pGrid);
  // An item record of the terminal for this object: 1 taken; the base takes none.
  virtual int OnSelectItem(const char* pRecord);
  // 1 when the data object appended its element.
  virtual int SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent);
  virtual int LoadObject(IXMLDOMElementPtr pElement);

  CString GetName() const { return m_pData->GetObjectName(); }
  void SetName(LPCSTR lpszName) { m_pData->SetObjectName(lpszName); }
  CString GetClassName() const { return m_pData->GetClassName(); }
  int GetKind() const { return m_pData->GetObjectID(); }
  autoshared::CBaseObject* GetData() const { return m_pData.get(); }

  CChildFrame* m_pOwner = nullptr;

 private:
  std::unique_ptr<autoshared::CBaseObject> m_pData;
};

// One wrapper class per kind.
class CSpotMainAPI : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotOptionData : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotInputVar : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotStock : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotAccount : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotChart : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotChartEx : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotReferenceData : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotLibrary : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotDataBase : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotExcel : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotDDE : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotGrid : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotFX : public CSpotObject { using CSpotObject::CSpotObject; };

// The wrapper of a kind with a new data object of that kind; null for 5, 6 and outside 0 to 15.
CSpotObject* CreateSpotObject(int nKind);

}  // namespace autostudio
