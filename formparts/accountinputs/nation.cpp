#include "accountinputs/inputparts.h"
#include "formparts/accountinputs.h"
#include "formparts/attributes.h"
#include "platform/afxwin.h"

namespace formparts {

CBaseNation::CBaseNation() : m_nExchangeCtrlID(0) { Clear(); }

CBaseNation::~CBaseNation() = default;

void CBaseNation::Clear() {
  CBaseObject::Clear();
  SetExchangeCtrlID(0);
}

CBaseObject* CBaseNation::CreateObject() { return new CBaseNation; }

void CBaseNation::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseNation>(pSource);
  if (source == nullptr) return;
  SetExchangeCtrlID(source->GetExchangeCtrlID());
}

void CBaseNation::DrawObject(CDC* pDC, CRect rect) {
  if (pDC != nullptr) inputparts::DrawPickerBox(pDC, rect);
}

void CBaseNation::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetExchangeCtrlID(ReadLong(pChild, "ExchangeID", 0));
}

void CBaseNation::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr property = SaveBaseAndNewProperty(pElement, pDocument, "Nation");
  WriteLong(property, "ExchangeID", GetExchangeCtrlID());
  pElement->appendChild(property);
}

UINT CBaseNation::ResizeKind() { return 1; }

void CBaseNation::SetExchangeCtrlID(int nID) { m_nExchangeCtrlID = nID; }
int CBaseNation::GetExchangeCtrlID() { return m_nExchangeCtrlID; }

}  // namespace formparts
