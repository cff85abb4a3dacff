#pragma once
// The attribute and element routines of the automation line's documents. Values go through
// the variant conversions: a text that does not convert raises their _com_error; a required
// attribute that is missing raises DISP_E_TYPEMISMATCH; a required child element that is
// missing raises E_POINTER.
#include "platform/afx.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"

namespace autoshared::xmlattr {

// The attribute's value, or the default when the element has none (the shared routine).
_variant_t Value(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, const _variant_t& vDefault);
// The attribute's value; raises when it is missing.
_variant_t RequiredValue(const IXMLDOMElementPtr& pElement, LPCSTR lpszName);

CString AsText(const _variant_t& value);
int AsInt(const _variant_t& value);
double AsDouble(const _variant_t& value);

inline CString Text(const IXMLDOMElementPtr& e, LPCSTR name, LPCSTR def = "") { return AsText(Value(e, name, _variant_t(def))); }
inline int Int(const IXMLDOMElementPtr& e, LPCSTR name, int def) { return AsInt(Value(e, name, _variant_t(static_cast<long>(def)))); }
inline double Double(const IXMLDOMElementPtr& e, LPCSTR name, double def) { return AsDouble(Value(e, name, _variant_t(def))); }
inline CString RequiredText(const IXMLDOMElementPtr& e, LPCSTR name) { return AsText(RequiredValue(e, name)); }
inline int RequiredInt(const IXMLDOMElementPtr& e, LPCSTR name) { return AsInt(RequiredValue(e, name)); }

void Set(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, LPCSTR lpszText);
void Set(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, int nValue);
void Set(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, double dValue);

// The first child element of that name, or null.
IXMLDOMElementPtr Child(const IXMLDOMNodePtr& pParent, LPCSTR lpszName);
// The same; raises E_POINTER when there is none.
IXMLDOMElementPtr RequiredChild(const IXMLDOMNodePtr& pParent, LPCSTR lpszName);
// Each child element of the node in order (other nodes skipped).
template <class Visit>
void ForEachChildElement(const IXMLDOMNodePtr& pParent, Visit visit) {
  for (IXMLDOMNodePtr child = pParent->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    IXMLDOMElementPtr element = child;
    if (element != nullptr) visit(element);
  }
}

// Element texts in the system code page.
CString NodeText(const IXMLDOMNodePtr& pNode);
void SetNodeText(const IXMLDOMNodePtr& pNode, const CString& strText);

// A new element appended to the parent.
IXMLDOMElementPtr AppendElement(const IXMLDOMDocument2Ptr& pDocument, const IXMLDOMNodePtr& pParent, LPCSTR lpszName);
// The two processing instructions every document of the automation line begins with.
void AppendProcessingInstructions(const IXMLDOMDocument2Ptr& pDocument);

}  // namespace autoshared::xmlattr
