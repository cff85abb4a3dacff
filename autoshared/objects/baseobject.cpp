// The data-object base, its walk of a kind's attribute table, and the factory of the object
// kinds.
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {

// The ID stays -1 until CreateObject, LoadObject or a caller sets it.
CBaseObject::CBaseObject(const char* lpszClassName)
    : m_nObjectID(-1), m_strClassName(lpszClassName != nullptr ? lpszClassName : "") {}

CBaseObject::CBaseObject(const CBaseObject& other) = default;
CBaseObject& CBaseObject::operator=(const CBaseObject& other) = default;
CBaseObject::~CBaseObject() = default;

void CBaseObject::SetObjectName(CString strName) { m_strObjectName = strName; }
CString CBaseObject::GetObjectName() const { return m_strObjectName; }
// Points into the object, so it must not be used after the object is gone. Writing through it
// changes the name that SaveNameAndType stores.
CString* CBaseObject::GetObjectNamePtr() { return &m_strObjectName; }
void CBaseObject::SetClassName(CString strName) { m_strClassName = strName; }
CString CBaseObject::GetClassName() const { return m_strClassName; }
void CBaseObject::SetObjectID(int nID) { m_nObjectID = nID; }
int CBaseObject::GetObjectID() const { return m_nObjectID; }
// 0 means the check did not pass. A kind with nothing to verify has to override this and return 1,
// as CBaseAccount does.
int CBaseObject::CheckProperty() { return 0; }
int CBaseObject::Compare(CBaseObject*) { return 0; }

// With no entries, the loops of LoadObject and SaveObject do nothing, and such a kind stores Name
// and Type alone.
const CBaseObject::ATTRIBUTE* CBaseObject::Attributes(int& nCount) const {
  nCount = 0;
  return nullptr;
}

// Reads Name and Type first, then fills the members that the kind's own table points to. Kinds
// with data outside the table call this from their override and read the rest afterwards. The Type
// read here replaces the ID that CreateObject set.
int CBaseObject::LoadObject(IXMLDOMElementPtr pElement) {
  SetObjectName(xmlattr::RequiredText(pElement, "Name"));
  SetObjectID(xmlattr::RequiredInt(pElement, "Type"));
  int count = 0;
  const ATTRIBUTE* table = Attributes(count);
  for (int i = 0; i < count; ++i) {
    const ATTRIBUTE& a = table[i];
    // pText tells the two sorts of entry apart: when it is set the entry is text, otherwise
    // pNumber must be valid. bRequired matters for text only; a number is read with its nDefault
    // instead.
    if (a.pText != nullptr)
      this->*a.pText = a.bRequired ? xmlattr::RequiredText(pElement, a.pszName) : xmlattr::Text(pElement, a.pszName);
    else
      this->*a.pNumber = xmlattr::Int(pElement, a.pszName, a.nDefault);
  }
  return 1;
}

IXMLDOMElementPtr CBaseObject::SaveNameAndType(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  // The name is tested before anything is appended, so a refused object leaves pParent unchanged.
  // Null tells the callers to stop.
  if (m_strObjectName.IsEmpty()) {
    AfxMessageBox(GetSpotMsg(0), MB_OK);
    return nullptr;
  }
  IXMLDOMElementPtr element = xmlattr::AppendElement(pDocument, pParent, "Object");
  xmlattr::Set(element, "Name", m_strObjectName);
  xmlattr::Set(element, "Type", m_nObjectID);
  return element;
}

// Writes the same table that LoadObject reads, so an entry added to a kind's Attributes is both
// saved and loaded. Overrides call this first and add to the returned element, which is already
// attached to the parent; on null they must return without writing.
IXMLDOMElementPtr CBaseObject::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = SaveNameAndType(pDocument, pParent);
  if (element == nullptr) return nullptr;
  int count = 0;
  const ATTRIBUTE* table = Attributes(count);
  for (int i = 0; i < count; ++i) {
    const ATTRIBUTE& a = table[i];
    if (a.pText != nullptr)
      xmlattr::Set(element, a.pszName, this->*a.pText);
    else
      xmlattr::Set(element, a.pszName, this->*a.pNumber);
  }
  return element;
}

// The caller owns the returned object. A kind not listed gives null, so the result has to be
// tested before use.
CBaseObject* CBaseObject::CreateObject(int nKind) {
  CBaseObject* object = nullptr;
  switch (nKind) {
    case SPOT_OBJECT_MAIN: object = new CBaseMainAPI("Main"); break;
    case SPOT_OBJECT_OPTION: object = new CBaseOptionData("Option"); break;
    case SPOT_OBJECT_INPUTVAR: object = new CBaseInputVar("InputVar"); break;
    case SPOT_OBJECT_MARKETDATA: object = new CBaseStock("MarketData"); break;
    case SPOT_OBJECT_ACCOUNT: object = new CBaseAccount("Account"); break;
    case SPOT_OBJECT_CHART: object = new CBaseChart("Chart"); break;
    case SPOT_OBJECT_CHARTEX: object = new CBaseChartEx("ChartEx"); break;
    case SPOT_OBJECT_REFERENCE: object = new CBaseReferenceData("Reference"); break;
    case SPOT_OBJECT_LIBRARY: object = new CBaseLibrary("Library"); break;
    case SPOT_OBJECT_DATABASE: object = new CBaseDataBase("DataBase"); break;
    case SPOT_OBJECT_EXCEL: object = new CBaseExcel("Excel"); break;
    case SPOT_OBJECT_DDE: object = new CBaseDDE("DDE"); break;
    case SPOT_OBJECT_GRID: object = new CBaseGrid("Grid"); break;
    case SPOT_OBJECT_MARKETDATAFX: object = new CBaseFX("MarketDataFX"); break;
    default: return nullptr;
  }
  // SaveNameAndType writes this ID as Type, so the saved number is the one that creates the same
  // kind again.
  object->SetObjectID(nKind);
  return object;
}

}  // namespace autoshared
