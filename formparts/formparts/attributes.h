#pragma once
// Typed attributes of the user-screen file, for the form and every object class.
//
// Reading: the attribute's text is converted with VariantChangeType to the type named
// (Long VT_I4, ULong VT_UI4, Byte VT_UI1, Text VT_BSTR); a missing attribute gives the
// default, or fails where the attribute is required. A failure raises a _com_error with
// the conversion's HRESULT (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW ...) and a description
// that names the element by its path and the attribute:
//   Form/Controls/CTRL[2]/BaseProperty, attribute CTRLID: "abc" is not a 32-bit number
// The form puts the file in front of it (CBaseForm::GetLoadError).
//
// Writing: signed types as signed decimal text, colours and other unsigned types as
// unsigned decimal text, texts as they are.
#include "platform/afx.h"
#include "platform/msxml.h"
#include "platform/wingdi.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

FORMPARTS_API LONG ReadLong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LONG nDefault);
FORMPARTS_API LONG ReadRequiredLong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName);
FORMPARTS_API ULONG ReadULong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, ULONG nDefault);
FORMPARTS_API ULONG ReadRequiredULong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName);
FORMPARTS_API BYTE ReadRequiredByte(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName);
FORMPARTS_API CString ReadText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LPCTSTR lpszDefault);
FORMPARTS_API CString ReadRequiredText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName);

FORMPARTS_API void WriteLong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LONG nValue);
FORMPARTS_API void WriteULong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, ULONG nValue);
FORMPARTS_API void WriteText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LPCTSTR lpszValue);

// An own font's attributes F_FaceName, F_Height, F_Weight, F_Italic, F_Quality, F_ULine and
// F_StrikeOut, in this order. Reading: every one is required; the face-name field is zeroed
// and receives at most 31 characters; the other fields of the font keep their values.
// Writing: the face name up to its terminator.
FORMPARTS_API void ReadFontAttributes(IXMLDOMElementPtr pElement, LOGFONTA& font);
FORMPARTS_API void WriteFontAttributes(IXMLDOMElementPtr pElement, const LOGFONTA& font);

// Whether the element's base name is lpszName, compared without regard to case; false for
// a null element.
FORMPARTS_API bool IsElementNamed(IXMLDOMElementPtr pElement, LPCTSTR lpszName);

// The first child element of that name (exact case), or null.
FORMPARTS_API IXMLDOMElementPtr FindChildElement(IXMLDOMNodePtr pParent, LPCTSTR lpszName);
// The element's path from the root, "Form/Controls/CTRL[2]/Rect"; an index is given
// where siblings share the name.
FORMPARTS_API CString ElementPath(IXMLDOMNodePtr pNode);
// Raises the load error "<path of pNode>: <lpszWhy>" with the HRESULT given.
[[noreturn]] FORMPARTS_API void ThrowFormError(HRESULT hr, IXMLDOMNodePtr pNode, LPCTSTR lpszWhy);

// Calls visit with each child of pParent, in document order, as an element; a child that is
// not an element raises the load error "a <type> node where only elements belong".
template <class Visit>
void ForEachChildElement(IXMLDOMElementPtr pParent, Visit visit) {
  for (IXMLDOMNodePtr child = pParent->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) {
      CString why;
      why.Format("a %s node where only elements belong", static_cast<const char*>(child->GetnodeTypeString()));
      ThrowFormError(E_UNEXPECTED, pParent, why);
    }
    visit(IXMLDOMElementPtr(child));
  }
}

}  // namespace formparts
