/*
 * Implements a form object that names a screen and paints as a bare frame. The ScrnName attribute
 * is kept in the base object's title, so loading and saving go through base getters and setters,
 * and Copy only has to call the base.
 */
#include "containers/ownelement.h"
#include "formparts/containers.h"
#include "platform/afxwin.h"

namespace formparts {

CBaseScreenCtrl::CBaseScreenCtrl() { Clear(); }

CBaseScreenCtrl::~CBaseScreenCtrl() = default;

void CBaseScreenCtrl::Clear() {
  CBaseObject::Clear();
  // Follows the base reset, so this is the value that stands.
  SetFixBkgnd(FALSE);
}

CBaseObject* CBaseScreenCtrl::CreateObject() { return new CBaseScreenCtrl; }

void CBaseScreenCtrl::Copy(CBaseObject* pSource) { CBaseObject::Copy(pSource); }

void CBaseScreenCtrl::DrawObject(CDC* pDC, CRect rect) {
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
  // One colour for both pairs of sides makes a flat outline instead of a raised one.
  pDC->Draw3dRect(&rect, frame, frame);
}

void CBaseScreenCtrl::LoadObject(IXMLDOMElementPtr pElement) {
  // A child with any other name is passed over without an error.
  ForEachOwnChild(pElement, [this](IXMLDOMElementPtr child) {
    if (IsChildNamed(child, "Rect")) {
      LoadOwnRect(*this, child);
    } else if (IsChildNamed(child, "Property")) {
      SetTitle(ReadRequiredText(child, "ScrnName"));
      SetName(ReadRequiredText(child, "Name"));
      SetCtrlID(ReadRequiredLong(child, "ID"));
    }
  });
}

void CBaseScreenCtrl::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  if (pElement == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  WriteText(pElement, "Type", "ScreenCtrl");
  SaveOwnRect(*this, pElement, pDocument);
  IXMLDOMElementPtr p = pDocument->createElement("Property");
  WriteText(p, "ScrnName", GetTitle());
  WriteText(p, "Name", GetName());
  WriteLong(p, "ID", GetCtrlID());
  pElement->appendChild(p);
}

}  // namespace formparts
