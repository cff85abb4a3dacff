#pragma once
// What the account inputs share: their Property element and the white sunken box.
#include "formparts/baseobject.h"

class CDC;

namespace formparts::inputparts {

// A new Property element; the caller fills it and appends it to the object's element.
IXMLDOMElementPtr NewProperty(IXMLDOMDocument2Ptr pDocument);
// Writes the element's Type, then the base's Rect and BaseProperty.
void SaveBase(CBaseObject& object, LPCTSTR lpszType, IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument);

// The box filled white and given sunken edges.
void DrawWhiteBox(CDC* pDC, const CRect& rect);
// A picker's closed combo: the white box 20 pixels tall whatever the rect's height, with
// the down triangle when it is wider than 20 pixels.
void DrawPickerBox(CDC* pDC, const CRect& rect);

}  // namespace formparts::inputparts
