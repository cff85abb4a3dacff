#pragma once
// Attribute routines of the engine's own documents; values in the system code page.
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "platform/afx.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"

namespace autoengine::xml {

// The attribute as text, "" when it is missing.
inline CString Text(const IXMLDOMElementPtr& element, LPCSTR lpszName) {
  return autoshared::XmlAttributeText(element, lpszName);
}

// The attribute's leading decimal number, the default when it is missing.
inline int Int(const IXMLDOMElementPtr& element, LPCSTR lpszName, int nDefault) {
  _variant_t value = element->getAttribute(lpszName);
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return nDefault;
  return atoi(Text(element, lpszName));
}

inline void Set(const IXMLDOMElementPtr& element, LPCSTR lpszName, LPCSTR lpszText) {
  element->setAttribute(lpszName, _variant_t(lpszText != nullptr ? lpszText : ""));
}

inline void Set(const IXMLDOMElementPtr& element, LPCSTR lpszName, int nValue) {
  element->setAttribute(lpszName, _variant_t(static_cast<long>(nValue)));
}

inline IXMLDOMElementPtr Append(const IXMLDOMDocument2Ptr& document, const IXMLDOMNodePtr& parent, LPCSTR lpszName) {
  IXMLDOMElementPtr element = document->createElement(lpszName);
  parent->appendChild(element);
  return element;
}

// The two processing instructions the automation line's documents begin with.
inline void AppendProlog(const IXMLDOMDocument2Ptr& document) {
  document->appendChild(document->createProcessingInstruction("xml", "version='1.0'"));
  document->appendChild(document->createProcessingInstruction("encoding", "UTF-8"));
}

// A new document; null, once the box that no XML parser is there has been shown, when none can
// be made.
inline IXMLDOMDocument2Ptr NewDocument() {
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) AfxMessageBox(autoshared::NoXmlInstanceMessage(), MB_OK);
  return document;
}

// The prolog and the document's root element pszName, which is returned.
inline IXMLDOMElementPtr AppendRoot(const IXMLDOMDocument2Ptr& document, const char* pszName) {
  AppendProlog(document);
  IXMLDOMElementPtr root = document->createElement(pszName);
  document->appendChild(root);
  return root;
}

}  // namespace autoengine::xml
