#include "accountinputs/inputparts.h"
#include "formparts/accountinputs.h"
#include "formparts/attributes.h"
#include "platform/afxwin.h"

namespace formparts {

CBaseExchange::CBaseExchange() : m_nNationCtrlID(0), m_nNationCode(0) { Clear(); }

CBaseExchange::~CBaseExchange() = default;

void CBaseExchange::Clear() {
  CBaseObject::Clear();
  SetNationCtrlID(0);
  SetNationCode(1);
}

CBaseObject* CBaseExchange::CreateObject() { return new CBaseExchange; }

void CBaseExchange::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseExchange>(pSource);
  if (source == nullptr) return;
  SetNationCtrlID(source->GetNationCtrlID());
  SetNationCode(source->GetNationCode());
}

void CBaseExchange::DrawObject(CDC* pDC, CRect rect) {
  if (pDC != nullptr) inputparts::DrawPickerBox(pDC, rect);
}

void CBaseExchange::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetNationCtrlID(ReadLong(pChild, "NationID", 0));
  SetNationCode(ReadLong(pChild, "NationCode", 1));
}

void CBaseExchange::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr property = SaveBaseAndNewProperty(pElement, pDocument, "Exchange");
  WriteLong(property, "NationID", GetNationCtrlID());
  WriteLong(property, "NationCode", GetNationCode());
  pElement->appendChild(property);
}

UINT CBaseExchange::ResizeKind() { return 1; }

void CBaseExchange::SetNationCtrlID(int nID) { m_nNationCtrlID = nID; }
int CBaseExchange::GetNationCtrlID() { return m_nNationCtrlID; }
void CBaseExchange::SetNationCode(int nCode) { m_nNationCode = nCode; }
int CBaseExchange::GetNationCode() { return m_nNationCode; }

}  // namespace formparts
