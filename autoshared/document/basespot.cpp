// The strategy document and the script text of a strategy file.
#include "autoshared/document.h"
#include "autoshared/messages.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

constexpr char kJavaScript[] = "JavaScript";

}  // namespace

CBaseSpot::CBaseSpot(const CBaseSpot& other) { *this = other; }

CBaseSpot& CBaseSpot::operator=(const CBaseSpot& other) {
  if (this == &other) return *this;
  m_strScriptLanguage = other.m_strScriptLanguage;
  m_strScriptCode = other.m_strScriptCode;
  m_arUserModules.CopyModules(other.m_arUserModules);
  return *this;
}

CBaseSpot::~CBaseSpot() = default;

int CBaseSpot::LoadScript(IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr script = xmlattr::Child(pParent, "Script");
  if (script == nullptr) return 0;
  const CString language = xmlattr::Text(script, "Language", kJavaScript);
  const CString code = xmlattr::NodeText(script);
  m_strScriptLanguage = language;
  m_strScriptCode = code;
  return 1;
}

int CBaseSpot::SaveScript(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr script = xmlattr::AppendElement(pDocument, pParent, "Script");
  xmlattr::Set(script, "Language", kJavaScript);
  xmlattr::SetNodeText(script, m_strScriptCode);
  return 1;
}

void CBaseSpot::LoadUserModule(IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr used = xmlattr::Child(pParent, "UserModules");
  if (used == nullptr) return;
  xmlattr::ForEachChildElement(used, [this](const IXMLDOMElementPtr& element) {
    const int index = m_arUserModules.FindModule(xmlattr::Text(element, "Name"));
    if (index >= 0) SetUsingUserModule(m_arUserModules.GetModule(index));
  });
}

void CBaseSpot::SaveUserModule(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr used = xmlattr::AppendElement(pDocument, pParent, "UserModules");
  for (INT_PTR i = 0; i < m_arUserModules.GetSize(); ++i) {
    _USER_MODULE* module = m_arUserModules.GetModule(i);
    if (!IsUsingUserModule(module)) continue;
    IXMLDOMElementPtr element = xmlattr::AppendElement(pDocument, used, "UserModule");
    xmlattr::Set(element, "Name", module->strName);
  }
}

int CBaseSpot::IsUsingUserModule(_USER_MODULE*) { return 0; }

void CBaseSpot::SetUsingUserModule(_USER_MODULE*) {}

CString CBaseSpot::GetScriptCode(LPCSTR lpszPath) {
  IXMLDOMDocument2Ptr document = CreateXmlDocument();
  if (document == nullptr) {
    AfxMessageBox(NoXmlInstanceMessage());
    return CString();
  }
  if (!CSecurityXML::ReadDecryptXML(document, lpszPath)) return CString();
  try {
    IXMLDOMElementPtr root = xmlattr::Child(document, "Strategy");
    if (root == nullptr) return CString();
    IXMLDOMElementPtr script = xmlattr::Child(root, "Script");
    return script != nullptr ? xmlattr::NodeText(script) : CString();
  } catch (_com_error&) {
    return CString();
  }
}

}  // namespace autoshared
