// A control's value in the screen's saved state: one element per control, named after the
// form object's type, found again by its type and its "Name" attribute.
#include "formparts/baseobject.h"
#include "formrunner/binding.h"

void CIFControl::WriteSavedValue(IXMLDOMElementPtr pParent, IXMLDOMDocumentPtr pDocument, const VARIANT& value) {
  if (!HasReqData() || pParent == nullptr || pDocument == nullptr) return;
  IXMLDOMElementPtr element = pDocument->createElement(_bstr_t(static_cast<LPCSTR>(m_pBaseObject->GetTypeName())));
  element->setAttribute(_bstr_t("Name"), _variant_t(static_cast<LPCSTR>(m_pBaseObject->GetName())));
  element->setAttribute(_bstr_t("value"), value);
  pParent->appendChild(element);
}

// The element is found by comparing texts rather than by an XPath built from the names, which
// a quote in a name would break or redirect.
_variant_t CIFControl::ReadSavedValue(IXMLDOMElementPtr pParent) {
  _variant_t none;
  none.vt = VT_NULL;
  if (!HasReqData() || pParent == nullptr) return none;
  const _bstr_t type(static_cast<LPCSTR>(m_pBaseObject->GetTypeName()));
  const _bstr_t name(static_cast<LPCSTR>(m_pBaseObject->GetName()));
  for (IXMLDOMNodePtr node = pParent->GetfirstChild(); node != nullptr; node = node->GetnextSibling()) {
    if (node->GetnodeType() != NODE_ELEMENT || node->GetnodeName() != type) continue;
    IXMLDOMElementPtr element = node;
    if (element == nullptr) continue;
    const _variant_t attribute = element->getAttribute(_bstr_t("Name"));
    if (attribute.vt != VT_BSTR || _bstr_t(attribute) != name) continue;
    return element->getAttribute(_bstr_t("value"));
  }
  return none;
}
