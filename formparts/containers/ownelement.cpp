/*
 * Compares element names without regard to case and moves an object's rectangle, position mode and
 * auto sizing to and from a Rect element.
 */
#include "containers/ownelement.h"

namespace formparts {

bool IsChildNamed(IXMLDOMNodePtr pChild, const char* lpszName) {
  const _bstr_t name = pChild->GetbaseName();
  // The text belongs to name, which has to outlive it. A node without a base name gives null and
  // matches nothing.
  const char* text = static_cast<const char*>(name);
  return text != nullptr && ::_stricmp(text, lpszName) == 0;
}

void LoadOwnRect(CBaseObject& object, IXMLDOMElementPtr pRect) {
  // All four sides are read before the first setter runs, so an error raised by one of these reads
  // leaves the object as it was.
  const LONG left = ReadRequiredLong(pRect, "left");
  const LONG top = ReadRequiredLong(pRect, "top");
  const LONG right = ReadRequiredLong(pRect, "right");
  const LONG bottom = ReadRequiredLong(pRect, "bottom");
  object.SetRect(CRect(left, top, right, bottom));
  object.SetPositionMode(ReadLong(pRect, "PositionMode", 1));
  object.SetAutoSizing(ReadLong(pRect, "AutoSizing", 0));
}

void SaveOwnRect(CBaseObject& object, IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  const CRect rect = object.GetRect();
  IXMLDOMElementPtr r = pDocument->createElement("Rect");
  WriteLong(r, "left", rect.left);
  WriteLong(r, "top", rect.top);
  WriteLong(r, "right", rect.right);
  WriteLong(r, "bottom", rect.bottom);
  WriteLong(r, "PositionMode", object.GetPositionMode());
  WriteLong(r, "AutoSizing", object.GetAutoSizing());
  pElement->appendChild(r);
}

}  // namespace formparts
