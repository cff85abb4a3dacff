// The strategy list file and its tree.
#include "autoengine/strategylist.h"

#include <algorithm>

#include "autoengine/config.h"
#include "autoshared/document.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "engine/xmlnodes.h"
#include "platform/afxfilefind.h"

namespace {

_QV_STRATEGY_LIST* Node(const CPtrArray& nodes, INT_PTR i) { return static_cast<_QV_STRATEGY_LIST*>(nodes.GetAt(i)); }

void ReadInto(const IXMLDOMNodePtr& element, _QV_STRATEGY_LIST* pNode) {
  IXMLDOMNodeListPtr groups = element->selectNodes("Group");
  for (long i = 0, n = groups != nullptr ? groups->Getlength() : 0; i < n; ++i) {
    IXMLDOMElementPtr group = groups->Getitem(i);
    if (group == nullptr) continue;
    auto* pGroup = new _QV_STRATEGY_LIST;
    pNode->arrGroup.Add(pGroup);
    pGroup->pParent = pNode;
    pGroup->strName = autoengine::xml::Text(group, "Name");
    pGroup->nExpand = autoengine::xml::Int(group, "Expand", 0);
    ReadInto(group, pGroup);
  }
  IXMLDOMNodeListPtr strategies = element->selectNodes("Strategy");
  for (long i = 0, n = strategies != nullptr ? strategies->Getlength() : 0; i < n; ++i) {
    IXMLDOMElementPtr strategy = strategies->Getitem(i);
    if (strategy == nullptr) continue;
    auto* pStrategy = new _QV_STRATEGY_LIST;
    pStrategy->bGroup = 0;
    pStrategy->pParent = pNode;
    pStrategy->strName = autoengine::xml::Text(strategy, "Name");
    pStrategy->strPath = CSpotFileManager::GetStrategyPath(pStrategy->strName);
    if (!pStrategy->strName.IsEmpty() && ::PathFileExists(pStrategy->strPath))
      pNode->arrStrategy.Add(pStrategy);
    else
      delete pStrategy;  // its file has gone: it leaves the list
  }
}

void WriteInto(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& element, const _QV_STRATEGY_LIST* pNode) {
  for (INT_PTR i = 0; i < pNode->arrGroup.GetSize(); ++i) {
    const _QV_STRATEGY_LIST* pGroup = Node(pNode->arrGroup, i);
    IXMLDOMElementPtr group = document->createElement("Group");
    autoengine::xml::Set(group, "Name", pGroup->strName);
    autoengine::xml::Set(group, "Expand", pGroup->nExpand);
    WriteInto(document, group, pGroup);
    element->appendChild(group);
  }
  for (INT_PTR i = 0; i < pNode->arrStrategy.GetSize(); ++i) {
    IXMLDOMElementPtr strategy = autoengine::xml::Append(document, element, "Strategy");
    autoengine::xml::Set(strategy, "Name", Node(pNode->arrStrategy, i)->strName);
  }
}

}  // namespace

int _QV_STRATEGY_LIST::RemoveAllChildren(int bDeleteFile, CString* pFailed) {
  for (INT_PTR i = 0; i < arrGroup.GetSize(); ++i) {
    _QV_STRATEGY_LIST* pGroup = Node(arrGroup, i);
    pGroup->RemoveAllChildren(0);  // the flag reaches only this node's own strategies
    delete pGroup;
  }
  arrGroup.RemoveAll();
  CString strKept;
  for (INT_PTR i = 0; i < arrStrategy.GetSize(); ++i) {
    _QV_STRATEGY_LIST* pStrategy = Node(arrStrategy, i);
    if (bDeleteFile == 1 && ::PathFileExists(pStrategy->strPath) && !::DeleteFile(pStrategy->strPath) &&
        ::PathFileExists(pStrategy->strPath) && strKept.Find(pStrategy->strPath + "\n") < 0)
      strKept += pStrategy->strPath + "\n";  // read-only or in use: kept, and the clearing goes on
    delete pStrategy;
  }
  arrStrategy.RemoveAll();
  if (strKept.IsEmpty()) return 1;
  // Each file that stayed is named once.
  AfxMessageBox(CString("不能删除以下文件.\n") + strKept, MB_OK | MB_ICONWARNING);
  if (pFailed != nullptr) *pFailed = strKept;
  return 0;
}

int CSpotFileManager::LoadStrategy(_QV_STRATEGY_LIST* pRoot) {
  autoshared::CBaseSpot::ReplaceOldSpot();
  IXMLDOMDocument2Ptr document = autoengine::xml::NewDocument();
  if (document == nullptr) return 0;
  if (pRoot == nullptr) return 1;
  // A missing, damaged or foreign file leaves the root empty.
  autoshared::CSecurityXML::ReadDecryptXML(document, kListFile);
  try {
    IXMLDOMNodePtr groups = document->selectSingleNode("Groups");
    if (groups != nullptr) ReadInto(groups, pRoot);
  } catch (_com_error&) {
  }
  return 1;
}

int CSpotFileManager::SaveStrategy(_QV_STRATEGY_LIST* pRoot) {
  IXMLDOMDocument2Ptr document = autoengine::xml::NewDocument();
  if (document == nullptr) return 0;
  try {
    IXMLDOMElementPtr groups = autoengine::xml::AppendRoot(document, "Groups");
    if (pRoot != nullptr) WriteInto(document, groups, pRoot);
  } catch (_com_error&) {
    return 1;  // nothing written; the old file stays
  }
  // Written beside the target and renamed over it: a failure keeps the old file.
  autoshared::CSecurityXML::SaveEncryptXML(document, kListFile, 1);
  return 1;
}

void CSpotFileManager::SetModulePath(LPCSTR lpszPath) { autoshared::SetSpotBaseFolder(lpszPath); }

CString CSpotFileManager::GetStrategyPath(LPCSTR lpszName) {
  return autoengine::GetModulePath() + "Spot\\" + lpszName + ".qssx";
}

void ReadFileList(CStringArray& arFiles, LPCSTR lpszPattern) {
  CFileFind finder;
  BOOL more = finder.FindFile(lpszPattern);
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    arFiles.Add(finder.GetFileTitle());
  }
  finder.Close();
}

CString StrategyFileTitle(const CString& strPath) {
  CString name = strPath;
  const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}
