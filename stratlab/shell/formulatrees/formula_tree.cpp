// The formula tree of one formula kind: a copy of the master tree with the compound,
// condition-wizard and exported folders, kept in step with the formula notices.
#include <cstring>
#include <memory>
#include <vector>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/shell/formulas/formulapaths.h"
#include "stratlab/shell/formulatrees.h"

namespace {

constexpr UINT kFolderTexts = 62683;  // compound strategies | wizard compounds | exported
constexpr COLORREF kProtectedColor = RGB(255, 0, 0);
constexpr COLORREF kExportedColor = RGB(46, 46, 221);
constexpr int kWizardImage = 14;

CPtrArray gFormulaTrees;

_FORMULATREE_NODE_INFO* NodeAt(const CPtrArray* list, INT_PTR i) {
  return static_cast<_FORMULATREE_NODE_INFO*>(list->GetAt(i));
}

void CollectGroups(const _FORMULATREE_NODE_INFO* node, std::vector<_FORMULATREE_NODE_INFO*>& out) {
  if (!node || !node->group || !node->group->subgroups) return;
  const CPtrArray* subs = node->group->subgroups;
  for (INT_PTR i = 0; i < subs->GetSize(); ++i) {
    out.push_back(NodeAt(subs, i));
    CollectGroups(NodeAt(subs, i), out);
  }
}

void FreeStates(CPtrArray& states) {
  for (INT_PTR i = 0; i < states.GetSize(); ++i) delete static_cast<FormulaTreeExpandState*>(states[i]);
  states.RemoveAll();
}

using stratlab::formulas::IsWizardCompoundPath;

bool HasExportExtension(const CString& path) {
  return stratlab::formulas::HasExtension(path, {".qein", ".qesg", ".qesm", ".qepb"});
}

int32_t DragKindOfNode(int nodeKind) {
  switch (nodeKind) {
    case 1: return kDragIndicator;
    case 2: return kDragShowMe;
    case 3: return kDragPaintBar;
    case 5:
    case 6: return kDragStrategy;
    default: return -1;
  }
}

}  // namespace

const CPtrArray& FormulaTreeRegistry() { return gFormulaTrees; }

void NotifyFormulaTrees(const _MODIFY_FORMULA_TREE* pNotice) {
  if (!pNotice) return;
  // A tree may go while a notice runs (it cannot add one): walk a copy.
  CPtrArray trees;
  trees.Copy(gFormulaTrees);
  for (INT_PTR i = 0; i < trees.GetSize(); ++i) {
    auto* tree = static_cast<CFormulaTreeCtrl*>(trees[i]);
    if (FormulaTreeTakesKind(tree->GetFormulaKind(), pNotice->kind)) tree->ApplyNotice(*pNotice);
  }
}

void MarkFormulaInUse(CFormulaTreeCtrl* pTree, LPCSTR lpszName, int nKind, LPCSTR lpszPath, int bOpen) {
  if (pTree) pTree->MarkInUse(lpszName, nKind, lpszPath, bOpen);
}

void FreeFormulaTreeCopy(CFormulaTreeCtrl* pTree) {
  if (pTree) pTree->FreeCopy();
}

IMPLEMENT_DYNAMIC(CFormulaTreeCtrl, CShortCutTreeCtrl)

BEGIN_MESSAGE_MAP(CFormulaTreeCtrl, CShortCutTreeCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_FORMULATREE_GETEXPAND, &CFormulaTreeCtrl::OnGetExpand)
  ON_MESSAGE(WM_FORMULATREE_SETEXPAND, &CFormulaTreeCtrl::OnSetExpand)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CFormulaTreeCtrl::OnDblClick)
  ON_NOTIFY_REFLECT(NM_CLICK, &CFormulaTreeCtrl::OnClick)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CFormulaTreeCtrl::OnBeginDrag)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, &CFormulaTreeCtrl::OnItemExpanded)
END_MESSAGE_MAP()

CFormulaTreeCtrl::CFormulaTreeCtrl(int nKind, CPtrArray* pMasterRoots) : m_nKind(nKind) {
  if (pMasterRoots && pMasterRoots->GetSize() > 0 && pMasterRoots->GetAt(0))
    m_roots.Add(formulanodes::CopyNode(static_cast<_FORMULATREE_NODE_INFO*>(pMasterRoots->GetAt(0)), nullptr));
}

CFormulaTreeCtrl::~CFormulaTreeCtrl() {
  for (auto* folder : {m_pCompoundFolder, m_pWizardFolder, m_pExportedFolder}) CFormulaManager::FreeFormulaTreeNode(folder);
  m_pCompoundFolder = m_pWizardFolder = m_pExportedFolder = nullptr;
  m_items.RemoveAll();
  // The side bar frees the copy first; a tree used on its own frees it here.
  for (INT_PTR i = 0; i < m_roots.GetSize(); ++i)
    CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(m_roots[i]));
  m_roots.RemoveAll();
  for (INT_PTR i = 0; i < gFormulaTrees.GetSize(); ++i)
    if (gFormulaTrees[i] == this) gFormulaTrees.RemoveAt(i--);
}

_FORMULATREE_NODE_INFO* CFormulaTreeCtrl::GetShownRoot() const {
  return m_roots.GetSize() > 0 ? static_cast<_FORMULATREE_NODE_INFO*>(m_roots[0]) : nullptr;
}

HTREEITEM CFormulaTreeCtrl::GetNodeItem(const _FORMULATREE_NODE_INFO* pNode) const {
  void* item = nullptr;
  return pNode && m_items.Lookup(const_cast<_FORMULATREE_NODE_INFO*>(pNode), item) ? static_cast<HTREEITEM>(item) : nullptr;
}

int CFormulaTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CShortCutTreeCtrl::OnCreate(lpCreateStruct) == -1 || !IsCopied()) return -1;
  switch (m_nKind) {
    case 1: m_nImage = 2; break;
    case 3: m_nImage = 8; break;
    case 6: m_nImage = 4; break;
    case 7: m_nImage = 6; break;
    default: m_nImage = 0; break;
  }
  m_nSelectedImage = m_nImage + 1;
  SetImageList(GetSharedImageList(), TVSIL_NORMAL);

  _FORMULATREE_NODE_INFO* root = GetShownRoot();
  for (const CPtrArray* list : {root->group ? root->group->subgroups : nullptr, root->group ? root->group->formulas : nullptr})
    if (list)
      for (INT_PTR i = 0; i < list->GetSize(); ++i) InsertItems(NodeAt(list, i), TVI_ROOT, TVI_LAST);

  // A node joins a folder's formulas and the tree under it.
  auto AddToFolder = [this](_FORMULATREE_NODE_INFO* node, _FORMULATREE_NODE_INFO* folder) {
    node->parent = folder;
    if (!folder->group->formulas) folder->group->formulas = new CPtrArray;
    folder->group->formulas->Add(node);
    InsertItems(node, GetNodeItem(folder), TVI_LAST);
  };
  // Each listed file becomes a node of the kinds given, keeping the list's item.
  auto AddItemsToFolder = [&AddToFolder](const CPtrArray& items, int nNodeKind, int nKind,
                                         _FORMULATREE_NODE_INFO* folder) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      auto* item = static_cast<_OPEN_ITEM_STRUCT*>(items[i]);
      auto* node = formulanodes::NewNode(nNodeKind, item->title, nKind, item->path);
      delete node->item;
      node->item = item;
      AddToFolder(node, folder);
    }
  };
  if (m_nKind == KIND_SIGNAL) {
    _FORMULATREE_NODE_INFO* folder = MakeFolder(0);
    CPtrArray strategies;
    CFormulaManager::GetFormulaFileInfoList(&strategies, KIND_STRATEGY, FALSE);
    AddItemsToFolder(strategies, kNodeCompoundStrategy, KIND_STRATEGY, folder);
    CPtrArray compounds;
    CFormulaManager::LoadUCFFileList(compounds);
    if (compounds.GetSize() > 0) {
      folder = MakeFolder(1);
      for (INT_PTR i = 0; i < compounds.GetSize(); ++i) {
        auto* entry = static_cast<_UCF_FILE_INFO*>(compounds[i]);
        auto* node = formulanodes::NewNode(kNodeWizardCompound, entry->title, KIND_SIGNAL, entry->path);
        AddToFolder(node, folder);
        delete entry;
      }
    }
  }
  CPtrArray exported;
  CFormulaManager::GetExportedFormula(&exported, m_nKind, FALSE);
  if (exported.GetSize() > 0) {
    _FORMULATREE_NODE_INFO* folder = MakeFolder(2);
    AddItemsToFolder(exported, kNodeExported, m_nKind, folder);
  }
  gFormulaTrees.Add(this);
  return 0;
}

void CFormulaTreeCtrl::OnDestroy() {
  for (INT_PTR i = 0; i < gFormulaTrees.GetSize(); ++i)
    if (gFormulaTrees[i] == this) gFormulaTrees.RemoveAt(i--);
  CShortCutTreeCtrl::OnDestroy();
}

_FORMULATREE_NODE_INFO* CFormulaTreeCtrl::MakeFolder(int nPart) {
  _FORMULATREE_NODE_INFO*& folder = nPart == 0 ? m_pCompoundFolder : nPart == 1 ? m_pWizardFolder : m_pExportedFolder;
  if (folder) return folder;
  folder = formulanodes::NewNode(kNodeGroup, legacykit::ExtractSubString(kFolderTexts, nPart), 0, nullptr);
  // The folders keep their order: compound strategies, wizard compounds, exported.
  HTREEITEM after = TVI_LAST;
  if (nPart == 1 && m_pCompoundFolder) after = GetNodeItem(m_pCompoundFolder);
  InsertItems(folder, TVI_ROOT, after);
  return folder;
}

void CFormulaTreeCtrl::InsertItems(_FORMULATREE_NODE_INFO* pNode, HTREEITEM hParent, HTREEITEM hAfter) {
  HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pNode->name, 0, 1, 0, 0,
                              reinterpret_cast<LPARAM>(pNode), hParent, hAfter);
  if (!item) return;
  m_items.SetAt(pNode, item);
  SetLook(item, pNode);
  if (!pNode->group) return;
  for (const CPtrArray* list : {pNode->group->subgroups, pNode->group->formulas})
    if (list)
      for (INT_PTR i = 0; i < list->GetSize(); ++i) InsertItems(NodeAt(list, i), item, TVI_LAST);
}

void CFormulaTreeCtrl::InsertSortedItem(_FORMULATREE_NODE_INFO* pNode) {
  _FORMULATREE_NODE_INFO* parent = pNode->parent;
  const INT_PTR at = formulanodes::InsertSorted(parent, pNode);
  if (at < 0) return;
  HTREEITEM hParent = parent == GetShownRoot() ? TVI_ROOT : GetNodeItem(parent);
  if (!hParent) return;
  HTREEITEM after = TVI_FIRST;
  const CPtrArray* groups = parent->group->subgroups;
  if (formulanodes::IsGroup(pNode)) {
    if (at > 0) after = GetNodeItem(NodeAt(groups, at - 1));
  } else if (at > 0) {
    // After the formula in front of it: at the top level that keeps the folders last.
    after = GetNodeItem(NodeAt(parent->group->formulas, at - 1));
  } else if (groups && groups->GetSize() > 0) {
    after = GetNodeItem(NodeAt(groups, groups->GetSize() - 1));
  }
  InsertItems(pNode, hParent, after ? after : TVI_LAST);
}

void CFormulaTreeCtrl::ForgetItems(_FORMULATREE_NODE_INFO* pNode) {
  if (!pNode) return;
  m_items.RemoveKey(pNode);
  if (!pNode->group) return;
  for (const CPtrArray* list : {pNode->group->subgroups, pNode->group->formulas})
    if (list)
      for (INT_PTR i = 0; i < list->GetSize(); ++i) ForgetItems(NodeAt(list, i));
}

void CFormulaTreeCtrl::SetLook(HTREEITEM hItem, const _FORMULATREE_NODE_INFO* pNode) {
  if (formulanodes::IsGroup(pNode) || !pNode->item) {
    SetItemImage(hItem, 0, 1);
    return;
  }
  if (pNode->nodeKind == kNodeWizardCompound)
    SetItemImage(hItem, kWizardImage, kWizardImage + 1);
  else
    SetItemImage(hItem, m_nImage, m_nSelectedImage);
  if (pNode->item->securityFlags > 0)
    SetItemColor(hItem, kProtectedColor);
  else if (pNode->nodeKind == kNodeExported)
    SetItemColor(hItem, kExportedColor);
  else if (GetItemColor(hItem) == kProtectedColor)
    SetItemColor(hItem, RGB(0, 0, 0));
  SetItemBold(hItem, pNode->item->inUse == 1);
}

// ---- Notices ---------------------------------------------------------------------------------------

_FORMULATREE_NODE_INFO* CFormulaTreeCtrl::NoticeParent(const _MODIFY_FORMULA_TREE& notice, BOOL bMake) {
  if (notice.nodeKind == kNodeCompoundStrategy) return m_pCompoundFolder;
  if (notice.nodeKind == kNodeWizardCompound) return m_pWizardFolder || !bMake ? m_pWizardFolder : MakeFolder(1);
  return formulanodes::FindGroup(GetShownRoot(), notice.group);
}

void CFormulaTreeCtrl::ApplyNotice(const _MODIFY_FORMULA_TREE& n) {
  _FORMULATREE_NODE_INFO* root = GetShownRoot();
  if (!root || !m_hWnd) return;
  _MODIFY_FORMULA_TREE notice = n;
  // The texts are fixed fields: make sure each ends inside its field.
  for (char* text : {notice.group, notice.name, notice.path, notice.previousName, notice.previousPath})
    text[255] = 0;
  const bool group = notice.nodeKind <= 0;
  const bool inFolder = notice.nodeKind == kNodeCompoundStrategy || notice.nodeKind == kNodeWizardCompound;
  auto reread = [&](_OPEN_ITEM_STRUCT* item) {
    CFormulaManager::GetFormulaInfoFromFile(notice.kind, item, nullptr, nullptr, nullptr, m_nKind == KIND_SIGNAL, TRUE);
  };
  auto replace = [&](_FORMULATREE_NODE_INFO* node, _FORMULATREE_NODE_INFO* parent) {
    if (HTREEITEM old = GetNodeItem(node)) {
      ForgetItems(node);
      DeleteItem(old);
    }
    formulanodes::Detach(node);
    node->parent = parent;
    InsertSortedItem(node);
    if (HTREEITEM item = GetNodeItem(node)) SelectItem(item);
  };

  switch (notice.action) {
    case 1: {  // add
      _FORMULATREE_NODE_INFO* parent = NoticeParent(notice, TRUE);
      if (!parent) return;
      auto* node = formulanodes::NewNode(group ? kNodeGroup : notice.nodeKind, notice.name, notice.kind, notice.path);
      if (node->item && notice.nodeKind != kNodeWizardCompound) reread(node->item);
      node->parent = parent;
      InsertSortedItem(node);
      if (!GetNodeItem(node)) {
        formulanodes::Detach(node);
        CFormulaManager::FreeFormulaTreeNode(node);
      }
      break;
    }
    case 2: {  // rename
      _FORMULATREE_NODE_INFO* start = inFolder ? NoticeParent(notice, FALSE) : root;
      if (!start) return;
      _FORMULATREE_NODE_INFO* node = nullptr;
      if (group)
        node = CFormulaManager::FindGroupNodeByName(start, notice.previousName);
      else
        node = inFolder ? formulanodes::FindChild(start, notice.previousName, false)
                        : CFormulaManager::FindFormulaNodeByName(start, notice.previousName);
      if (!node || node == root || !node->parent) return;
      std::memset(node->name, 0, sizeof node->name);
      std::strncpy(node->name, notice.name, sizeof node->name - 1);
      if (node->item) {
        node->item->title = notice.name;
        node->item->path = notice.path;
      }
      replace(node, node->parent);
      break;
    }
    case 4: {  // delete
      _FORMULATREE_NODE_INFO* parent = NoticeParent(notice, FALSE);
      _FORMULATREE_NODE_INFO* node = formulanodes::FindChild(parent, notice.name, group);
      if (!node) return;
      formulanodes::Detach(node);
      if (HTREEITEM item = GetNodeItem(node)) {
        ForgetItems(node);
        DeleteItem(item);
      }
      CFormulaManager::FreeFormulaTreeNode(node);
      break;
    }
    case 8: {  // move
      _FORMULATREE_NODE_INFO* parent = formulanodes::FindGroup(root, notice.group);
      _FORMULATREE_NODE_INFO* node = group ? CFormulaManager::FindGroupNodeByName(root, notice.name)
                                           : CFormulaManager::FindFormulaNodeByName(root, notice.name);
      // A group cannot go below itself.
      if (!parent || !node || node == root || !node->parent || formulanodes::IsWithin(parent, node)) return;
      replace(node, parent);
      break;
    }
    case 16: {  // refresh
      _FORMULATREE_NODE_INFO* node = CFormulaManager::FindFormulaNodeByName(root, notice.name);
      if (!node || !node->item) return;
      reread(node->item);
      if (HTREEITEM item = GetNodeItem(node)) SetLook(item, node);
      break;
    }
    default:
      break;
  }
}

void CFormulaTreeCtrl::MarkInUse(LPCSTR lpszName, int nKind, LPCSTR lpszPath, int bOpen) {
  const CString path = lpszPath ? lpszPath : "";
  _FORMULATREE_NODE_INFO* node = nullptr;
  if (nKind == KIND_STRATEGY)
    node = formulanodes::FindChild(m_pCompoundFolder, lpszName, false);
  else if (m_pWizardFolder && IsWizardCompoundPath(path))
    node = formulanodes::FindChild(m_pWizardFolder, lpszName, false);
  else if (!HasExportExtension(path))
    node = CFormulaManager::FindFormulaNodeByName(GetShownRoot(), lpszName);
  else
    node = formulanodes::FindChild(m_pExportedFolder, lpszName, false);
  if (!node || !node->item) return;
  node->item->inUse = bOpen;
  if (HTREEITEM item = GetNodeItem(node)) SetItemBold(item, bOpen == 1);
}

void CFormulaTreeCtrl::FreeCopy() {
  for (INT_PTR i = 0; i < m_roots.GetSize(); ++i) {
    auto* root = static_cast<_FORMULATREE_NODE_INFO*>(m_roots[i]);
    if (i == 0 && m_hWnd && root->group)
      for (const CPtrArray* list : {root->group->subgroups, root->group->formulas})
        if (list)
          for (INT_PTR k = 0; k < list->GetSize(); ++k)
            if (HTREEITEM item = GetNodeItem(NodeAt(list, k))) DeleteItem(item);
    ForgetItems(root);
    CFormulaManager::FreeFormulaTreeNode(root);
  }
  m_roots.RemoveAll();
}

// ---- Expand states -------------------------------------------------------------------------------

void CFormulaTreeCtrl::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  auto* node = reinterpret_cast<_FORMULATREE_NODE_INFO*>(tv->itemNew.lParam);
  if (!node) node = reinterpret_cast<_FORMULATREE_NODE_INFO*>(GetItemData(tv->itemNew.hItem));
  if (formulanodes::IsGroup(node)) node->group->state = static_cast<int32_t>(tv->action & (TVE_COLLAPSE | TVE_EXPAND));
  *pResult = 0;
}

LRESULT CFormulaTreeCtrl::OnGetExpand(WPARAM wParam, LPARAM) {
  auto* out = reinterpret_cast<CPtrArray*>(wParam);
  if (!out) return 0;
  std::vector<_FORMULATREE_NODE_INFO*> groups;
  CollectGroups(GetShownRoot(), groups);
  for (auto* group : groups) out->Add(new FormulaTreeExpandState{group->name, group->group->state});
  return 0;
}

void CFormulaTreeCtrl::ApplyExpandStates(const CPtrArray& states) {
  _FORMULATREE_NODE_INFO* root = GetShownRoot();
  for (INT_PTR i = 0; i < states.GetSize(); ++i) {
    const auto* state = static_cast<const FormulaTreeExpandState*>(states[i]);
    _FORMULATREE_NODE_INFO* node = CFormulaManager::FindGroupNodeByName(root, state->strName);
    HTREEITEM item = node && node != root ? GetNodeItem(node) : nullptr;
    if (!item) continue;
    if (state->nState == 1 || state->nState == 2) {
      Expand(item, static_cast<UINT>(state->nState));
      node->group->state = state->nState;
    }
  }
}

LRESULT CFormulaTreeCtrl::OnSetExpand(WPARAM wParam, LPARAM) {
  if (const auto* states = reinterpret_cast<const CPtrArray*>(wParam)) ApplyExpandStates(*states);
  return 0;
}

void CFormulaTreeCtrl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    std::vector<_FORMULATREE_NODE_INFO*> groups;
    CollectGroups(GetShownRoot(), groups);
    ar << 1 << 1 << static_cast<int>(groups.size());
    for (auto* group : groups) ar << CString(group->name) << static_cast<int>(group->group->state);
    return;
  }
  // Read the whole block first: a damaged one changes nothing.
  CPtrArray states;
  try {
    int first = 0, second = 0, count = 0;
    ar >> first >> second >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) {
      auto state = std::make_unique<FormulaTreeExpandState>();
      int value = 0;
      ar >> state->strName >> value;
      state->nState = value;
      states.Add(state.release());
    }
  } catch (CArchiveException* e) {
    e->Delete();
    FreeStates(states);
    return;
  }
  ApplyExpandStates(states);
  FreeStates(states);
  _FORMULATREE_NODE_INFO* root = GetShownRoot();
  _FORMULATREE_NODE_INFO* first = nullptr;
  if (root && root->group) {
    if (root->group->subgroups && root->group->subgroups->GetSize() > 0)
      first = NodeAt(root->group->subgroups, 0);
    else if (root->group->formulas && root->group->formulas->GetSize() > 0)
      first = NodeAt(root->group->formulas, 0);
  }
  if (HTREEITEM item = GetNodeItem(first)) {
    SelectSetFirstVisible(item);
    SelectItem(item);
  }
}

// ---- Clicks and drags ----------------------------------------------------------------------------

void CFormulaTreeCtrl::ActOn(HTREEITEM hItem) {
  auto* node = hItem ? reinterpret_cast<_FORMULATREE_NODE_INFO*>(GetItemData(hItem)) : nullptr;
  if (!node || !node->item || formulanodes::IsGroup(node) || !m_pChartLink) return;
  _FORMULA_BASICINFO info;
  info.name = node->item->title;
  info.kind = node->item->kind;
  info.path = node->item->path;
  m_pChartLink->ShortCutAddFormula(&info);
}

void CFormulaTreeCtrl::OnDblClick(NMHDR*, LRESULT* pResult) {
  ActOn(ClickedItem(TRUE));
  *pResult = 0;
}

void CFormulaTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) {
  ActOn(ClickedItem(FALSE));
  *pResult = 0;
}

void CFormulaTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
  auto* node = item ? reinterpret_cast<_FORMULATREE_NODE_INFO*>(GetItemData(item)) : nullptr;
  if (!node || !node->item || formulanodes::IsGroup(node)) return;
  SelectItem(item);
  _FORMULA_BASICINFO info;
  info.name = node->item->title;
  info.kind = node->item->kind;
  info.path = node->item->path;
  DragObjectInfo object;
  object.nObjectKind = DragKindOfNode(node->nodeKind);
  object.pExtra = &info;
  RunTivDrag(this, 2, &object);
}
