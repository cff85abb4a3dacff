#pragma once
// The list area of a combo's design view, for the combo box and the price-type combo: the
// list rectangle kept beside the object's box of a fixed height, and its element of the file,
//   <{prefix}Rect {prefix}Left=".." {prefix}Right=".." {prefix}Top=".." {prefix}Bottom=".."/>
// with the prefix "Combo" or "HokaCombo".
#include <algorithm>
#include <climits>

#include "formparts/attributes.h"
#include "platform/afxwin.h"

namespace formparts::listarea {

// A rectangle's height taken wide, so that one of a damaged file cannot overflow.
inline long long HeightOf(const CRect& rect) { return static_cast<long long>(rect.bottom) - rect.top; }

// The list rectangle that rect gives: from the box's top, as tall as rect, with the box's
// sides, when rect is taller than nBoxHeight; else the box.
inline CRect ListFor(const CRect& box, const CRect& rect, int nBoxHeight) {
  const long long height = HeightOf(rect);
  if (height <= nBoxHeight) return box;
  const int bottom = static_cast<int>(std::clamp<long long>(box.top + height, INT_MIN, INT_MAX));
  return CRect(box.left, box.top, box.right, bottom);
}

// The list rectangle when it is taller than nBoxHeight, else the box.
inline CRect ListOrBox(const CRect& list, const CRect& box, int nBoxHeight) {
  return HeightOf(list) > nBoxHeight ? list : box;
}

// The rectangle of the list element (each side 0 when missing).
inline CRect ReadListRect(IXMLDOMElementPtr pChild, const CString& strPrefix) {
  const LONG left = ReadLong(pChild, strPrefix + "Left", 0);
  const LONG top = ReadLong(pChild, strPrefix + "Top", 0);
  const LONG right = ReadLong(pChild, strPrefix + "Right", 0);
  const LONG bottom = ReadLong(pChild, strPrefix + "Bottom", 0);
  return CRect(left, top, right, bottom);
}

// Appends the list element: left, right, top, bottom.
inline void AppendListRect(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument, const CString& strPrefix,
                           const CRect& list) {
  IXMLDOMElementPtr r = pDocument->createElement(_bstr_t((strPrefix + "Rect").GetString()));
  WriteLong(r, strPrefix + "Left", list.left);
  WriteLong(r, strPrefix + "Right", list.right);
  WriteLong(r, strPrefix + "Top", list.top);
  WriteLong(r, strPrefix + "Bottom", list.bottom);
  pElement->appendChild(r);
}

}  // namespace formparts::listarea
