#pragma once
// What the tab and the screen control share in reading and writing their own elements:
// the walk over the children and the Rect child.
#include "formparts/attributes.h"
#include "formparts/baseobject.h"

namespace formparts {

// True when the child's base name is the name, in any case.
bool IsChildNamed(IXMLDOMNodePtr pChild, const char* lpszName);

// Each child of the element, in document order, as an element; a child of another kind
// raises the load error of its parent.
template <class Visit>
void ForEachOwnChild(IXMLDOMElementPtr pElement, Visit visit) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  for (IXMLDOMNodePtr child = pElement->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) {
      CString why;
      why.Format("a %s node where only elements belong", static_cast<const char*>(child->GetnodeTypeString()));
      ThrowFormError(E_UNEXPECTED, pElement, why);
    }
    visit(IXMLDOMElementPtr(child));
  }
}

// Rect: the four sides required, PositionMode (1) and AutoSizing (0) with their defaults.
void LoadOwnRect(CBaseObject& object, IXMLDOMElementPtr pRect);
// Appends Rect with the object's rectangle, position mode and auto sizing.
void SaveOwnRect(CBaseObject& object, IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument);

}  // namespace formparts
