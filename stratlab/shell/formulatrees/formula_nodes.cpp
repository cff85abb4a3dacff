// Formula tree nodes: making, copying, sorted placing and lookups.
#include <cstring>

#include "stratlab/shell/formulatrees.h"

namespace formulanodes {

namespace {

void SetName(_FORMULATREE_NODE_INFO* node, LPCSTR name) {
  std::memset(node->name, 0, sizeof node->name);
  std::strncpy(node->name, name ? name : "", sizeof node->name - 1);
}

CPtrArray*& ListOf(_FORMULATREE_NODE_INFO* parent, bool group) {
  return group ? parent->group->subgroups : parent->group->formulas;
}

auto* At(const CPtrArray* list, INT_PTR i) { return static_cast<_FORMULATREE_NODE_INFO*>(list->GetAt(i)); }

}  // namespace

_FORMULATREE_NODE_INFO* NewNode(int nNodeKind, LPCSTR lpszName, int nFormulaKind, LPCSTR lpszPath) {
  auto* node = new _FORMULATREE_NODE_INFO;
  node->nodeKind = nNodeKind;
  SetName(node, lpszName);
  if (nNodeKind <= 0) {
    node->group = new _FORMULATREE_GROUP;
  } else {
    node->item = new _OPEN_ITEM_STRUCT;
    node->item->title = node->name;
    node->item->kind = nFormulaKind;
    node->item->path = lpszPath ? lpszPath : "";
  }
  return node;
}

_FORMULATREE_NODE_INFO* CopyNode(const _FORMULATREE_NODE_INFO* pNode, _FORMULATREE_NODE_INFO* pParent) {
  if (!pNode) return nullptr;
  auto* copy = new _FORMULATREE_NODE_INFO;
  copy->nodeKind = pNode->nodeKind;
  copy->listed = pNode->listed;
  std::memcpy(copy->name, pNode->name, sizeof copy->name);
  copy->name[sizeof copy->name - 1] = 0;
  copy->parent = pParent;
  if (pNode->item) copy->item = new _OPEN_ITEM_STRUCT(*pNode->item);
  if (pNode->group) {
    copy->group = new _FORMULATREE_GROUP;  // expand state starts at none
    for (bool group : {true, false}) {
      const CPtrArray* from = group ? pNode->group->subgroups : pNode->group->formulas;
      if (!from) continue;
      auto* to = new CPtrArray;
      ListOf(copy, group) = to;
      for (INT_PTR i = 0; i < from->GetSize(); ++i) to->Add(CopyNode(At(from, i), copy));
    }
  }
  return copy;
}

INT_PTR InsertSorted(_FORMULATREE_NODE_INFO* pParent, _FORMULATREE_NODE_INFO* pNode) {
  if (!pParent || !pParent->group || !pNode) return -1;
  pNode->parent = pParent;
  const bool group = IsGroup(pNode);
  CPtrArray*& list = ListOf(pParent, group);
  if (!list) list = new CPtrArray;
  INT_PTR at = 0;
  if (group) {
    // After the last group whose name is smaller, else first.
    for (INT_PTR i = list->GetSize() - 1; i >= 0; --i)
      if (std::strncmp(At(list, i)->name, pNode->name, 256) < 0) {
        at = i + 1;
        break;
      }
  } else {
    // Binary search in the name order; a new node goes before an equal name.
    INT_PTR lo = 0, hi = list->GetSize() - 1;
    at = -1;
    while (lo <= hi) {
      const INT_PTR mid = (lo + hi) / 2;
      const int order = CFormulaManager::CompareFormulaName(pNode->name, At(list, mid)->name);
      if (order == 0) {
        at = mid;
        break;
      }
      if (order < 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    if (at < 0) at = lo;
  }
  list->InsertAt(at, pNode);
  return at;
}

void Detach(_FORMULATREE_NODE_INFO* pNode) {
  if (!pNode || !pNode->parent || !pNode->parent->group) return;
  CPtrArray* list = ListOf(pNode->parent, IsGroup(pNode));
  if (list)
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      if (list->GetAt(i) == pNode) {
        list->RemoveAt(i);
        break;
      }
}

_FORMULATREE_NODE_INFO* FindChild(const _FORMULATREE_NODE_INFO* pParent, LPCSTR lpszName, bool bGroup) {
  if (!pParent || !pParent->group || !lpszName) return nullptr;
  const CPtrArray* list = bGroup ? pParent->group->subgroups : pParent->group->formulas;
  if (list)
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      if (CFormulaManager::CompareFormulaName(At(list, i)->name, lpszName) == 0) return At(list, i);
  return nullptr;
}

bool IsWithin(const _FORMULATREE_NODE_INFO* pNode, const _FORMULATREE_NODE_INFO* pAncestor) {
  for (; pNode; pNode = pNode->parent)
    if (pNode == pAncestor) return true;
  return false;
}

_FORMULATREE_NODE_INFO* FindGroup(_FORMULATREE_NODE_INFO* pRoot, LPCSTR lpszName) {
  if (!pRoot) return nullptr;
  if (!lpszName || !*lpszName) return pRoot;
  return CFormulaManager::FindGroupNodeByName(pRoot, lpszName);
}

}  // namespace formulanodes
