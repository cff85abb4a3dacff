// What the side bars of a process share: master trees, host lists, the search history and
// the formula notices.
#include <cstring>

#include "platform/winnls.h"
#include "stratlab/shell/formularegistry.h"
#include "stratlab/shell/formulas/formulapaths.h"
#include "stratlab/shell/formulatrees.h"
#include "stratlab/shell/sidebar.h"

// The list owns its entries and their texts. Each pszText must come from new[] or be null, since
// delete[] is used on it.
void ShortCutFolderList::Clear() {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* entry = static_cast<ShortCutFolderEntry*>(entries[i]);
    delete[] entry->pszText;
    delete entry;
  }
  entries.RemoveAll();
}

ReferItemGroup::~ReferItemGroup() {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<ReferItem*>(items[i]);
}

namespace sidebar {

namespace {

// The position of a kind here is also the index of its tree in gMasters, so the two arrays must
// keep the same length and order.
constexpr int kMasterKinds[] = {KIND_INDICATOR, KIND_SHOWME, KIND_PAINTBAR, KIND_SIGNAL};
CPtrArray gMasters[4];
MarketFormulaLists* gMarketLists = nullptr;
CPtrArray gReferGroups;
CStringArray gHistory;

int MasterIndex(int nKind) {
  for (int i = 0; i < 4; ++i)
    if (kMasterKinds[i] == nKind) return i;
  return -1;
}

// The root is the first element of a master array. Null means the kind has no master or its tree
// is not loaded.
_FORMULATREE_NODE_INFO* MasterRoot(int nKind) {
  CPtrArray* master = MasterFormulaTree(nKind);
  return master && master->GetSize() > 0 ? static_cast<_FORMULATREE_NODE_INFO*>(master->GetAt(0)) : nullptr;
}

// Adapts the registry's callback to AnnounceFormulaUse, which takes the kind before the name.
void HearRegistry(void*, LPCSTR lpszName, int nKind, LPCSTR lpszPath, int bInUse) {
  AnnounceFormulaUse(nKind, lpszName, lpszPath, bInUse);
}

using stratlab::formulas::HasExtension;
using stratlab::formulas::IsWizardCompoundPath;

int CompareSearchTexts(CString a, CString b) {
  a.MakeUpper();
  b.MakeUpper();
  // CompareStringA returns 1, 2 or 3, so subtracting 2 gives -1, 0 or 1. Both texts are upper-case
  // copies, which makes "macd" equal to "MACD"; full-width and half-width forms match as well.
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1) - 2;
}

}  // namespace

// Only empty masters are filled, so a repeated call keeps the loaded trees and the changes
// ApplyFormulaNotice made to them.
void LoadMasterFormulaTrees() {
  for (int i = 0; i < 4; ++i)
    if (gMasters[i].GetSize() == 0)
      CFormulaManager::GetFormulaFileInfoTree(&gMasters[i], nullptr, kMasterKinds[i], kMasterKinds[i] == KIND_SIGNAL, TRUE);
  stratlab::registry::SetUseNotice(&HearRegistry, nullptr);
}

CPtrArray* MasterFormulaTree(int nKind) {
  const int i = MasterIndex(nKind);
  return i < 0 ? nullptr : &gMasters[i];
}

// Created on first use and owned here. FreeSideBarData deletes it, so a pointer kept from before
// that call is stale, and the next call makes a new object.
MarketFormulaLists* SharedMarketFormulaLists() {
  if (!gMarketLists) gMarketLists = new MarketFormulaLists;
  return gMarketLists;
}

CPtrArray& SharedReferItemGroups() { return gReferGroups; }

void FreeSideBarData() {
  for (CPtrArray& master : gMasters) {
    for (INT_PTR i = 0; i < master.GetSize(); ++i)
      CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(master[i]));
    master.RemoveAll();
  }
  if (gMarketLists) {
    // Taken by reference so that the null written below reaches the stored slot.
    for (CPtrArray*& list : gMarketLists->lists) {
      if (!list) continue;
      for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<MarketFormulaRecord*>(list->GetAt(i));
      delete list;
      list = nullptr;
    }
    delete gMarketLists;
    gMarketLists = nullptr;
  }
  for (INT_PTR i = 0; i < gReferGroups.GetSize(); ++i) delete static_cast<ReferItemGroup*>(gReferGroups[i]);
  gReferGroups.RemoveAll();
  gHistory.RemoveAll();
}

// Brings the master tree in line with a change, then passes the notice to the formula trees. The
// second step also happens when the master has no root or the node is not found, because each
// break leads to it.
void ApplyFormulaNotice(const _MODIFY_FORMULA_TREE* pNotice) {
  if (!pNotice) return;
  _MODIFY_FORMULA_TREE notice = *pNotice;
  // The texts are cut to 255 characters in the local copy, which is also the one sent on, so
  // lookups and listeners get terminated strings.
  for (char* text : {notice.group, notice.name, notice.path, notice.previousName, notice.previousPath}) text[255] = 0;
  // Strategies and wizard compounds have no place in the masters. Their null root turns the switch
  // value into 0, so they go straight to the notification.
  _FORMULATREE_NODE_INFO* root = notice.kind == KIND_STRATEGY || notice.nodeKind == kNodeWizardCompound
                                     ? nullptr
                                     : MasterRoot(notice.kind);
  const bool group = notice.nodeKind <= 0;
  switch (root ? notice.action : 0) {
    // Adds a node under the named group; if it has an item, the details are read from the
    // formula's file before it is inserted.
    case 1: {
      _FORMULATREE_NODE_INFO* parent = formulanodes::FindGroup(root, notice.group);
      if (!parent) break;
      auto* node = formulanodes::NewNode(group ? kNodeGroup : notice.nodeKind, notice.name, notice.kind, notice.path);
      if (node->item)
        CFormulaManager::GetFormulaInfoFromFile(notice.kind, node->item, nullptr, nullptr, nullptr,
                                                notice.kind == KIND_SIGNAL, TRUE);
      formulanodes::InsertSorted(parent, node);
      break;
    }
    // Renames a node. It is taken out and inserted again because siblings are kept sorted, and its
    // new name may belong elsewhere. The insertion reads node->parent after Detach, so Detach must
    // leave that field set.
    case 2: {
      _FORMULATREE_NODE_INFO* node = group ? CFormulaManager::FindGroupNodeByName(root, notice.previousName)
                                           : CFormulaManager::FindFormulaNodeByName(root, notice.previousName);
      if (!node || node == root || !node->parent) break;
      formulanodes::Detach(node);
      std::memset(node->name, 0, sizeof node->name);
      // The cleared buffer and the size less one keep the name terminated even when it has to be
      // cut.
      std::strncpy(node->name, notice.name, sizeof node->name - 1);
      if (node->item) {
        node->item->title = notice.name;
        node->item->path = notice.path;
      }
      formulanodes::InsertSorted(node->parent, node);
      break;
    }
    // Deletes a node, looked up directly under its group and not by name across the whole tree. It
    // is unlinked before being freed so that the parent keeps no pointer to it.
    case 4: {
      _FORMULATREE_NODE_INFO* parent = formulanodes::FindGroup(root, notice.group);
      if (_FORMULATREE_NODE_INFO* node = formulanodes::FindChild(parent, notice.name, group)) {
        formulanodes::Detach(node);
        CFormulaManager::FreeFormulaTreeNode(node);
      }
      break;
    }
    case 8: {
      _FORMULATREE_NODE_INFO* parent = formulanodes::FindGroup(root, notice.group);
      _FORMULATREE_NODE_INFO* node = group ? CFormulaManager::FindGroupNodeByName(root, notice.name)
                                           : CFormulaManager::FindFormulaNodeByName(root, notice.name);
      // A group cannot move into its own subtree: putting A under its child B would cut both off
      // from the root and leave them in a loop.
      if (!parent || !node || node == root || !node->parent || formulanodes::IsWithin(parent, node)) break;
      formulanodes::Detach(node);
      formulanodes::InsertSorted(parent, node);
      break;
    }
    default:
      break;
  }
  NotifyFormulaTrees(&notice);
}

// Tells the matching editor, the open trees and the master that a formula has come into use or
// gone out of it. The same notice code serves both cases, with data.parameter telling them apart.
void AnnounceFormulaUse(int nKind, LPCSTR lpszName, LPCSTR lpszPath, int bInUse) {
  const CString name = lpszName ? lpszName : "";
  const CString path = lpszPath ? lpszPath : "";
  _EDITOR_DATA data{};
  data.kind = nKind;
  data.parameter = bInUse;
  std::strncpy(data.name, name, 255);
  std::strncpy(data.path, path, 255);
  bool editorFormula = false;
  if (IsWizardCompoundPath(path)) {
    CFormulaManager::SendConditionbuilderSetData(FORMULA_NOTICE_OPEN_FORMULA, &data);
  } else if (HasExtension(path, {".qin", ".qsg", ".qsm", ".qpb"})) {
    CFormulaManager::SendEditorSetData(FORMULA_NOTICE_OPEN_FORMULA, &data);
    editorFormula = true;
  }
  CPtrArray trees;
  // The loop walks a copy, so a change to the registry while trees are being marked does not shift
  // the indices.
  trees.Copy(FormulaTreeRegistry());
  for (INT_PTR i = 0; i < trees.GetSize(); ++i) {
    auto* tree = static_cast<CFormulaTreeCtrl*>(trees[i]);
    if (FormulaTreeTakesKind(tree->GetFormulaKind(), nKind)) MarkFormulaInUse(tree, name, nKind, path, bInUse);
  }
  // Only formulas with one of the four editor extensions are marked in the master; compounds are
  // left out, as in ApplyFormulaNotice.
  if (editorFormula)
    if (_FORMULATREE_NODE_INFO* node = CFormulaManager::FindFormulaNodeByName(MasterRoot(nKind), name))
      if (node->item) node->item->inUse = bInUse;
}

const CStringArray& SearchHistory() { return gHistory; }

// Keeps the history sorted and without duplicates by binary search; empty or null text is ignored.
// With CCI, MACD, RSI stored, adding EMA compares with MACD (hi becomes 0), then CCI (lo becomes
// 1), and inserts at 1. Adding "macd" matches at index 1 and replaces that entry.
void AddSearchText(LPCSTR lpszText) {
  const CString text = lpszText ? lpszText : "";
  if (text.IsEmpty()) return;
  INT_PTR lo = 0, hi = gHistory.GetSize() - 1;
  while (lo <= hi) {
    const INT_PTR mid = (lo + hi) / 2;
    const int order = CompareSearchTexts(text, gHistory[mid]);
    if (order == 0) {
      gHistory.SetAt(mid, text);  // the newest spelling takes the place
      return;
    }
    if (order < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // When the search ends without a match, lo is the index of the first larger entry, or the size
  // if there is none, so inserting there keeps the order.
  gHistory.InsertAt(lo, text);
}

}  // namespace sidebar
