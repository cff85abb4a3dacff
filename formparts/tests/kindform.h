#pragma once
// XML helpers of the container and all-kinds tests; their form is formtest::CKindForm.
#include "formtest.h"

namespace formtest {

// The element of an XML text's root, loaded into a new document (null when it does not parse).
inline IXMLDOMElementPtr ParseElement(const std::string& xml) {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) return nullptr;
  document->Putasync(VARIANT_FALSE);
  if (document->loadXML(_bstr_t(xml.c_str())) != VARIANT_TRUE) return nullptr;
  return document->GetdocumentElement();
}

// The XML text an object saves into a new CTRL element.
inline std::string SavedElement(formparts::CBaseObject& object) {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) return std::string();
  IXMLDOMElementPtr element = document->createElement("CTRL");
  object.SaveObject(element, document);
  return std::string(static_cast<const char*>(_bstr_t(element->Getxml())));
}

}  // namespace formtest
