#pragma once
// Reading and writing the layout text's elements and attributes.
#include "platform/msxml.h"
#include "platform/afx.h"

namespace spotlayout {
// An attribute's text; lpszDefault when it is absent.
CString Text(const IXMLDOMElementPtr& element, LPCSTR lpszName, LPCSTR lpszDefault);
// An integer attribute: nDefault when absent; false when present but not a number.
bool Number(const IXMLDOMElementPtr& element, LPCSTR lpszName, int nDefault, int& nValue);
void SetText(const IXMLDOMElementPtr& element, LPCSTR lpszName, const CString& strValue);
void SetNumber(const IXMLDOMElementPtr& element, LPCSTR lpszName, int nValue);
IXMLDOMElementPtr Child(const IXMLDOMElementPtr& parent, LPCSTR lpszName);
IXMLDOMElementPtr Append(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent, LPCSTR lpszName);
}  // namespace spotlayout

namespace spottext {
// Item nIndex of a "|" list of the language resources; empty when absent.
CString Piece(UINT nID, int nIndex);
CString Resource(UINT nID);
}  // namespace spottext
