// Property exchange over an XML DOM document.
#include "toolkitpro/xtppropexchange.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace {

constexpr char kSectionTag[] = "Section";
constexpr char kKeyTag[] = "Key";

IXMLDOMDocument2Ptr NewDocument() {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument30)) || document == nullptr) return nullptr;
  try {
    document->Putasync(VARIANT_FALSE);
  } catch (_com_error&) {
    return nullptr;
  }
  return document;
}

CString Attribute(const IXMLDOMElementPtr& element, LPCSTR lpszName) {
  _variant_t value = element->getAttribute(lpszName);
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return CString();
  _variant_t text;
  text.ChangeType(VT_BSTR, &value);
  return CString(static_cast<const char*>(_bstr_t(text)));
}

// An empty document with a root element of the name.
IXMLDOMElementPtr ResetRoot(const IXMLDOMDocument2Ptr& document, LPCSTR lpszRoot) {
  CString text;
  text.Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%s/>", lpszRoot);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  try {
    document->loadXML(_bstr_t(static_cast<LPCSTR>(text)), &loaded);
    return loaded == VARIANT_TRUE ? document->GetdocumentElement() : nullptr;
  } catch (_com_error&) {
    return nullptr;
  }
}

// The whole decimal text as a number.
bool ParseLong(const CString& text, long long& out) {
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(BOOL bLoading, CXTPPropExchangeXMLNode* pParent,
                                                 LPCSTR lpszSection)
    : m_pParent(pParent), m_pLoading(std::make_shared<BOOL>(bLoading)), m_strRootName(lpszSection) {
  if (pParent != nullptr) {
    // A section made through the constructor from a parent is the parent's sub-section.
    m_pLoading = pParent->m_pLoading;
    m_document = pParent->m_document;
    CXTPPropExchangeXMLNode* section = pParent->GetSection(lpszSection);
    m_element = section->m_element;
    delete section;
    return;
  }
  m_document = NewDocument();
  if (m_document != nullptr) m_element = ResetRoot(m_document, m_strRootName.IsEmpty() ? "Config" : m_strRootName);
}

CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(CXTPPropExchangeXMLNode* pParent, IXMLDOMElementPtr element)
    : m_pParent(pParent), m_pLoading(pParent->m_pLoading), m_document(pParent->m_document), m_element(element) {}

CXTPPropExchangeXMLNode::~CXTPPropExchangeXMLNode() = default;

IXMLDOMElementPtr CXTPPropExchangeXMLNode::FindChild(LPCSTR lpszTag, LPCSTR lpszName) const {
  if (m_element == nullptr) return nullptr;
  for (IXMLDOMNodePtr child = m_element->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    if (std::strcmp(static_cast<const char*>(child->GetnodeName()), lpszTag) != 0) continue;
    IXMLDOMElementPtr element = child;
    if (Attribute(element, "Name").CompareNoCase(lpszName) == 0) return element;
  }
  return nullptr;
}

CXTPPropExchangeXMLNode* CXTPPropExchangeXMLNode::GetSection(LPCSTR lpszSection) {
  IXMLDOMElementPtr element;
  try {
    element = FindChild(kSectionTag, lpszSection);
    if (element == nullptr && !IsLoading() && m_element != nullptr) {
      element = m_document->createElement(kSectionTag);
      element->setAttribute("Name", _variant_t(lpszSection));
      m_element->appendChild(element);
    }
  } catch (_com_error&) {
    element = nullptr;
  }
  return new CXTPPropExchangeXMLNode(this, element);
}

BOOL CXTPPropExchangeXMLNode::IsSectionExists(LPCSTR lpszSection) const {
  try {
    return FindChild(kSectionTag, lpszSection) != nullptr;
  } catch (_com_error&) {
    return FALSE;
  }
}

void CXTPPropExchangeXMLNode::EmptySection() {
  if (m_element == nullptr) return;
  try {
    while (IXMLDOMNodePtr child = m_element->GetfirstChild()) m_element->removeChild(child);
  } catch (_com_error&) {
  }
}

BOOL CXTPPropExchangeXMLNode::ExchangeText(LPCSTR lpszKey, CString& strValue) {
  try {
    IXMLDOMElementPtr key = FindChild(kKeyTag, lpszKey);
    if (IsLoading()) {
      if (key == nullptr) return FALSE;
      strValue = Attribute(key, "Value");
      return TRUE;
    }
    if (m_element == nullptr) return FALSE;
    if (key == nullptr) {
      key = m_document->createElement(kKeyTag);
      key->setAttribute("Name", _variant_t(lpszKey));
      m_element->appendChild(key);
    }
    key->setAttribute("Value", _variant_t(static_cast<LPCSTR>(strValue)));
    return TRUE;
  } catch (_com_error&) {
    return FALSE;
  }
}

BOOL CXTPPropExchangeXMLNode::LoadFromString(LPCSTR lpszXml) {
  if (m_document == nullptr || !IsRootSection()) return FALSE;
  const CString rootName = m_strRootName.IsEmpty() ? CString("Config") : m_strRootName;
  try {
    IXMLDOMDocument2Ptr probe = NewDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    if (probe != nullptr && lpszXml != nullptr && *lpszXml != '\0') probe->loadXML(_bstr_t(lpszXml), &parsed);
    IXMLDOMElementPtr root = parsed == VARIANT_TRUE ? probe->GetdocumentElement() : nullptr;
    if (root == nullptr || std::strcmp(static_cast<const char*>(root->GetnodeName()), rootName) != 0) {
      m_element = ResetRoot(m_document, rootName);
      return FALSE;
    }
    m_document = probe;
    m_element = root;
    return TRUE;
  } catch (_com_error&) {
    m_element = ResetRoot(m_document, rootName);
    return FALSE;
  }
}

BOOL CXTPPropExchangeXMLNode::LoadFromFile(LPCSTR lpszPath) {
  std::ifstream in(platform::ResolvePath(lpszPath != nullptr ? lpszPath : ""), std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return LoadFromString(text.str().c_str());
}

CString CXTPPropExchangeXMLNode::GetXML() const {
  if (m_document == nullptr) return CString();
  try {
    return CString(static_cast<const char*>(m_document->Getxml()));
  } catch (_com_error&) {
    return CString();
  }
}

BOOL CXTPPropExchangeXMLNode::SaveToFile(LPCSTR lpszPath) const {
  if (!IsRootSection() || lpszPath == nullptr) return FALSE;
  const CString xml = GetXML();
  if (xml.IsEmpty()) return FALSE;
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath),
                                       std::string_view(xml.GetString(), static_cast<size_t>(xml.GetLength())))
             ? TRUE
             : FALSE;
}

BOOL PX_String(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, CString& strValue, LPCSTR lpszDefault) {
  if (pPX == nullptr) return FALSE;
  if (pPX->IsLoading()) {
    if (!pPX->ExchangeText(lpszKey, strValue)) strValue = lpszDefault != nullptr ? lpszDefault : "";
    return TRUE;
  }
  return pPX->ExchangeText(lpszKey, strValue);
}

namespace {

template <class T>
BOOL ExchangeNumber(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, T& value, T def) {
  if (pPX == nullptr) return FALSE;
  CString text;
  if (pPX->IsLoading()) {
    long long v = 0;
    value = pPX->ExchangeText(lpszKey, text) && ParseLong(text, v) ? static_cast<T>(v) : def;
    return TRUE;
  }
  text.Format("%lld", static_cast<long long>(value));
  return pPX->ExchangeText(lpszKey, text);
}

}  // namespace

BOOL PX_Int(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, int& nValue, int nDefault) {
  return ExchangeNumber(pPX, lpszKey, nValue, nDefault);
}

BOOL PX_Long(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, long& nValue, long nDefault) {
  return ExchangeNumber(pPX, lpszKey, nValue, nDefault);
}

BOOL PX_DWord(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, DWORD& nValue, DWORD nDefault) {
  return ExchangeNumber(pPX, lpszKey, nValue, nDefault);
}

BOOL PX_Bool(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, BOOL& bValue, BOOL bDefault) {
  return ExchangeNumber(pPX, lpszKey, bValue, bDefault);
}

BOOL PX_Double(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, double& dValue, double dDefault) {
  if (pPX == nullptr) return FALSE;
  CString text;
  if (pPX->IsLoading()) {
    dValue = dDefault;
    if (pPX->ExchangeText(lpszKey, text) && !text.IsEmpty()) {
      char* end = nullptr;
      const double v = std::strtod(text, &end);
      if (end != nullptr && *end == '\0') dValue = v;
    }
    return TRUE;
  }
  text.Format("%.17g", dValue);
  return pPX->ExchangeText(lpszKey, text);
}
