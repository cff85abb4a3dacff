#include "document/attributes.h"

namespace autoshared::xmlattr {
namespace {

bool IsMissing(const _variant_t& value) { return value.vt == VT_NULL || value.vt == VT_EMPTY; }

_variant_t Raw(const IXMLDOMElementPtr& pElement, LPCSTR lpszName) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  return pElement->getAttribute(lpszName);
}

}  // namespace

_variant_t Value(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, const _variant_t& vDefault) {
  _variant_t value = Raw(pElement, lpszName);
  return IsMissing(value) ? vDefault : value;
}

_variant_t RequiredValue(const IXMLDOMElementPtr& pElement, LPCSTR lpszName) {
  _variant_t value = Raw(pElement, lpszName);
  if (IsMissing(value)) _com_issue_error(DISP_E_TYPEMISMATCH);
  return value;
}

CString AsText(const _variant_t& value) {
  _variant_t text;
  text.ChangeType(VT_BSTR, &value);
  return CString(static_cast<const char*>(_bstr_t(text)));
}

int AsInt(const _variant_t& value) {
  _variant_t number;
  number.ChangeType(VT_I4, &value);
  return static_cast<int>(number.lVal);
}

double AsDouble(const _variant_t& value) {
  _variant_t number;
  number.ChangeType(VT_R8, &value);
  return number.dblVal;
}

void Set(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, LPCSTR lpszText) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  pElement->setAttribute(lpszName, _variant_t(lpszText != nullptr ? lpszText : ""));
}

void Set(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, int nValue) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  pElement->setAttribute(lpszName, _variant_t(static_cast<long>(nValue)));
}

void Set(const IXMLDOMElementPtr& pElement, LPCSTR lpszName, double dValue) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  pElement->setAttribute(lpszName, _variant_t(dValue));
}

IXMLDOMElementPtr Child(const IXMLDOMNodePtr& pParent, LPCSTR lpszName) {
  if (pParent == nullptr) _com_issue_error(E_POINTER);
  IXMLDOMNodePtr node = pParent->selectSingleNode(lpszName);
  return node;
}

IXMLDOMElementPtr RequiredChild(const IXMLDOMNodePtr& pParent, LPCSTR lpszName) {
  IXMLDOMElementPtr element = Child(pParent, lpszName);
  if (element == nullptr) _com_issue_error(E_POINTER);
  return element;
}

CString NodeText(const IXMLDOMNodePtr& pNode) {
  if (pNode == nullptr) _com_issue_error(E_POINTER);
  return CString(static_cast<const char*>(pNode->Gettext()));
}

void SetNodeText(const IXMLDOMNodePtr& pNode, const CString& strText) {
  if (pNode == nullptr) _com_issue_error(E_POINTER);
  pNode->Puttext(_bstr_t(strText.GetString()));
}

IXMLDOMElementPtr AppendElement(const IXMLDOMDocument2Ptr& pDocument, const IXMLDOMNodePtr& pParent, LPCSTR lpszName) {
  if (pDocument == nullptr || pParent == nullptr) _com_issue_error(E_POINTER);
  IXMLDOMElementPtr element = pDocument->createElement(lpszName);
  pParent->appendChild(element);
  return element;
}

void AppendProcessingInstructions(const IXMLDOMDocument2Ptr& pDocument) {
  if (pDocument == nullptr) _com_issue_error(E_POINTER);
  pDocument->appendChild(pDocument->createProcessingInstruction("xml", "version='1.0'"));
  pDocument->appendChild(pDocument->createProcessingInstruction("encoding", "UTF-8"));
}

}  // namespace autoshared::xmlattr
