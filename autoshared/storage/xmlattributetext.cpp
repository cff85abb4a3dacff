// An attribute's text, read the one way the automation line's screens and tools read it.
#include "autoshared/storage.h"

namespace autoshared {

CString XmlAttributeText(const IXMLDOMElementPtr& element, LPCSTR lpszName) {
  _variant_t value = element->getAttribute(lpszName);
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return CString();
  _variant_t text;
  text.ChangeType(VT_BSTR, &value);
  return CString(static_cast<const char*>(_bstr_t(text)));
}

}  // namespace autoshared
