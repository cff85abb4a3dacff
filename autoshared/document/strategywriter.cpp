// A strategy file written in the studio's order.
#include "autoshared/document.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

// The document's used-module hooks answer from a list of names.
class CListedModules : public CBaseSpot {
 public:
  // The names are kept by reference, so the list passed in must outlive this object; a temporary
  // would leave m_names dangling.
  explicit CListedModules(const std::vector<CString>& names) : m_names(names) {}
  void Fill() {
    for (const CString& name : m_names) {
      auto* module = new _USER_MODULE;
      module->strName = name;
      m_arUserModules.Add(module);
    }
  }
  // Counts any module as used, because the caller's list is already the choice of modules.
  int IsUsingUserModule(_USER_MODULE*) override { return 1; }

 private:
  const std::vector<CString>& m_names;
};

}  // namespace

// Returns null when no document can be made, when an object is null or its SaveObject returns
// null, or when a _com_error is raised, so a caller gets a finished document or none. The order of
// the steps is the order of the parts in the file: objects, script, use data, user modules.
IXMLDOMDocument2Ptr BuildStrategyDocument(const SPOT_STRATEGY_CONTENT& content) {
  IXMLDOMDocument2Ptr document = CreateXmlDocument();
  if (document == nullptr) return nullptr;
  try {
    xmlattr::AppendProcessingInstructions(document);
    IXMLDOMElementPtr root = xmlattr::AppendElement(document, document, "Strategy");
    xmlattr::Set(root, "Engine", "v8");
    IXMLDOMElementPtr objects = xmlattr::AppendElement(document, root, "Objects");
    for (CBaseObject* object : content.objects)
      if (object == nullptr || object->SaveObject(document, objects) == nullptr) return nullptr;
    CListedModules spot(content.usedModules);
    spot.SetScriptCode(content.strScript);
    spot.SaveScript(document, root);
    IXMLDOMElementPtr useData = xmlattr::AppendElement(document, root, "UseData");
    xmlattr::Set(useData, "Option", 0);
    xmlattr::Set(useData, "Reference", content.nReference);
    spot.Fill();
    spot.SaveUserModule(document, root);
  } catch (_com_error&) {
    return nullptr;
  }
  return document;
}

// Gives 0 without touching the path when the document could not be built; otherwise the result is
// that of SaveEncryptXML.
int WriteStrategyFile(LPCSTR lpszPath, const SPOT_STRATEGY_CONTENT& content) {
  IXMLDOMDocument2Ptr document = BuildStrategyDocument(content);
  return document != nullptr ? CSecurityXML::SaveEncryptXML(document, lpszPath, TRUE) : 0;
}

}  // namespace autoshared
