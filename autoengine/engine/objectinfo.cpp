// The object information table.
#include "autoengine/objectinfo.h"

#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "engine/xmlnodes.h"

namespace {

// Each child element of the tag, in document order, under its position.
void ReadNames(IXMLDOMElementPtr object, LPCSTR tag, CMap<CString, LPCSTR, int, int>& names) {
  IXMLDOMNodeListPtr list = object->selectNodes(tag);
  const long count = list != nullptr ? list->Getlength() : 0;
  for (long i = 0; i < count; ++i) {
    IXMLDOMElementPtr element = list->Getitem(i);
    if (element != nullptr) names[autoengine::xml::Text(element, "Name")] = static_cast<int>(i);
  }
}

}  // namespace

BOOL SPOTCORE_OBJECT::HasProperty(LPCSTR lpszName) const { return mapProperty.PLookup(lpszName) != nullptr; }

BOOL SPOTCORE_OBJECT::HasMethod(LPCSTR lpszName) const { return mapMethod.PLookup(lpszName) != nullptr; }

CSpotObjManager::~CSpotObjManager() { RemoveAll(); }

void CSpotObjManager::RemoveAll() {
  for (auto* pair = m_mapObject.PGetFirstAssoc(); pair != nullptr; pair = m_mapObject.PGetNextAssoc(pair))
    delete pair->value;
  m_mapObject.RemoveAll();
}

int CSpotObjManager::Load() { return Load(autoengine::GetModulePath() + "Spot\\ObjectInfo.oit"); }

int CSpotObjManager::Load(LPCSTR lpszPath) {
  if (!m_mapObject.IsEmpty()) return 1;
  IXMLDOMDocument2Ptr document = autoengine::xml::NewDocument();
  if (document == nullptr) return 0;
  try {
    if (!autoshared::CSecurityXML::ReadDecryptWideXML(document, lpszPath)) return 0;
    IXMLDOMNodePtr project = document->selectSingleNode("Project");
    IXMLDOMNodePtr objects = project != nullptr ? project->selectSingleNode("Objects") : nullptr;
    if (objects == nullptr) return 0;
    for (IXMLDOMNodePtr child = objects->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
      if (child->GetnodeType() != NODE_ELEMENT) continue;
      IXMLDOMElementPtr element = child;
      auto* entry = new SPOTCORE_OBJECT;
      entry->strName = autoengine::xml::Text(element, "Name");
      ReadNames(element, "Property", entry->mapProperty);
      ReadNames(element, "Method", entry->mapMethod);
      SPOTCORE_OBJECT*& slot = m_mapObject[entry->strName];
      delete slot;  // a later entry of the same name replaces the earlier one
      slot = entry;
    }
  } catch (_com_error&) {
    RemoveAll();
    return 0;
  }
  return 1;
}

SPOTCORE_OBJECT* CSpotObjManager::FindObject(LPCSTR lpszName) const {
  SPOTCORE_OBJECT* entry = nullptr;
  return m_mapObject.Lookup(lpszName != nullptr ? lpszName : "", entry) ? entry : nullptr;
}

namespace autoengine {

CSpotObjManager& GetSpotObjManager() {
  static CSpotObjManager manager;
  return manager;
}

}  // namespace autoengine
