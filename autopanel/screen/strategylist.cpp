// The strategy list pane: the engine's strategy list as a tree, its change notices, the
// double-click that applies a strategy and the editor button.
#include <algorithm>
#include <cstring>
#include <vector>

#include "autoengine/strategylist.h"
#include "autopanel/screen.h"
#include "basekit/kitdata.h"
#include "platform/winprocess.h"
#include "screen/spotlayout.h"
#include "toolkitpro/xtpdraw.h"

namespace strategylist {

// Keeps a tree of strategy nodes in step with the tree control that shows it, and hands the path
// of a double-clicked strategy to the play window. At creation the nodes are loaded, sorted by
// name and given tree items; after that, WM_COPYDATA notices are parsed by ReadListNotice and
// applied by TakeNotice. Nodes and items point at each other through hTreeItem and the item data,
// so changes go through InsertSorted and Detach, which update both sides. The searches are binary
// and rely on lists kept in CompareStrategyNames order.
enum : UINT { kTreeId = 1000, kEditorButtonId = 1001, kImagesBitmap = 1230, kEditorCaption = 64041 };
enum : int { kGroupImage = 1, kStrategyImage = 3 };
constexpr int kButtonHeight = 20;

using Node = _QV_STRATEGY_LIST;

Node* At(const CPtrArray& list, INT_PTR i) { return static_cast<Node*>(list.GetAt(i)); }

// The index of the first entry not ordered before the name; *pFound when it is that name.
INT_PTR LowerBound(const CPtrArray& list, const CString& strName, bool* pFound) {
  // The list must already be in CompareStrategyNames order. For "B" in A, C, D: the middle entry C
  // is not before B, so high becomes 1; A is before B, so low becomes 1, which is the answer. A
  // name after the last entry gives the list's size.
  INT_PTR low = 0, high = list.GetSize();
  while (low < high) {
    const INT_PTR mid = (low + high) / 2;
    if (autopanel::CompareStrategyNames(At(list, mid)->strName, strName) < 0) low = mid + 1;
    else high = mid;
  }
  if (pFound != nullptr) *pFound = low < list.GetSize() && autopanel::CompareStrategyNames(At(list, low)->strName, strName) == 0;
  return low;
}

Node* Search(const CPtrArray& list, const CString& strName) {
  bool found = false;
  const INT_PTR i = LowerBound(list, strName, &found);
  return found ? At(list, i) : nullptr;
}

// The engine keeps file order; the window keeps each list in name order.
void SortTree(Node* pNode) {
  for (CPtrArray* list : {&pNode->arrGroup, &pNode->arrStrategy}) {
    std::vector<Node*> nodes;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) nodes.push_back(At(*list, i));
    // A stable sort leaves entries whose names compare equal in file order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](Node* a, Node* b) { return autopanel::CompareStrategyNames(a->strName, b->strName) < 0; });
    for (size_t i = 0; i < nodes.size(); ++i) {
      list->SetAt(static_cast<INT_PTR>(i), nodes[i]);
      // Detach and the rename cases find a node's list through this pointer.
      nodes[i]->pParent = pNode;
    }
  }
  for (INT_PTR i = 0; i < pNode->arrGroup.GetSize(); ++i) SortTree(At(pNode->arrGroup, i));
}

void Remove(CPtrArray& list, Node* pNode) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i) == pNode) {
      list.RemoveAt(i);
      return;
    }
}

// The zero-terminated text of a slot [nFrom, nTo) of the block, cut at its end.
CString SlotText(const char* pData, size_t nSize, size_t nFrom, size_t nTo) {
  // This test also keeps the unsigned subtraction below from wrapping. A slot from 100 to 200 in a
  // block of 150 is read for at most 50 characters, so text without a closing zero stops at the
  // block's end.
  if (nFrom >= nSize) return CString();
  const size_t width = std::min(nTo, nSize) - nFrom;
  return CString(pData + nFrom, static_cast<int>(::strnlen(pData + nFrom, width)));
}

}  // namespace strategylist

// ---- Notices and names ------------------------------------------------------------------------

int autopanel::CompareStrategyNames(const CString& a, const CString& b) {
  // CompareStringA answers 1, 2 or 3 for before, equal and after, so taking 2 off gives the usual
  // -1, 0 and 1. Sorting, searching and the duplicate checks share this order; changing it in one
  // place would break the binary search.
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1) - 2;
}

bool autopanel::ReadListNotice(const void* pData, size_t nSize, LIST_NOTICE& notice) {
  notice = LIST_NOTICE();
  if (pData == nullptr || nSize < sizeof(int)) return false;
  // Copied instead of read through a cast, so the block needs no particular alignment.
  std::memcpy(&notice.nKind, pData, sizeof(int));
  // The offset of the last text each kind reads.
  size_t last = 0;
  switch (notice.nKind) {
    case 1: case 3: case 7: last = kNoticeNewName; break;
    case 2: last = kNoticeNewName; break;
    case 5: case 6: last = kNoticePath; break;
    case 8: last = kNoticeGroup; break;
    default: return false;
  }
  // The block must reach the start of the last text its kind uses. A slot beyond the end then
  // reads as empty, so the four texts can be filled for whichever kind came.
  if (nSize < last) return false;
  const char* data = static_cast<const char*>(pData);
  notice.strOldName = strategylist::SlotText(data, nSize, kNoticeOldName, kNoticeGroup);
  notice.strGroupName = strategylist::SlotText(data, nSize, kNoticeGroup, kNoticeNewName);
  notice.strNewName = strategylist::SlotText(data, nSize, kNoticeNewName, kNoticePath);
  notice.strPath = strategylist::SlotText(data, nSize, kNoticePath, nSize);
  return true;
}

// ---- Window -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CStrategyListWnd, CSplitterPageWnd)

BEGIN_MESSAGE_MAP(CStrategyListWnd, CSplitterPageWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_COPYDATA()
  ON_BN_CLICKED(strategylist::kEditorButtonId, &CStrategyListWnd::OnEditorButton)
  ON_NOTIFY(NM_DBLCLK, strategylist::kTreeId, &CStrategyListWnd::OnTreeDblClick)
  ON_NOTIFY(TVN_ITEMEXPANDED, strategylist::kTreeId, &CStrategyListWnd::OnItemExpanded)
END_MESSAGE_MAP()

CStrategyListWnd::CStrategyListWnd() : m_pRoot(new _QV_STRATEGY_LIST) {}

CStrategyListWnd::~CStrategyListWnd() {
  delete m_pRoot;  // frees the nodes; the strategy files stay
  m_images.DeleteImageList();
}

int CStrategyListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSplitterPageWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_tree.Create(WS_VISIBLE | WS_CHILD | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS,
                CRect(0, 0, 0, 0), this, strategylist::kTreeId);
  m_tree.ModifyStyleEx(0, WS_EX_STATICEDGE);
  m_editorButton.Create(spottext::Resource(strategylist::kEditorCaption), 0x50000300, CRect(0, 0, 200, 24), this,
                        strategylist::kEditorButtonId);
  const WPARAM font = reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle());
  SendMessage(WM_SETFONT, font, TRUE);
  m_editorButton.SendMessage(WM_SETFONT, font, TRUE);
  m_tree.SendMessage(WM_SETFONT, font, TRUE);

  CBitmap bitmap;
  // Without its images the pane still reports success, because -1 here would fail the whole frame.
  if (!bitmap.LoadBitmap(strategylist::kImagesBitmap) ||
      !m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1) ||
      m_images.Add(&bitmap, CXTPImageManager::GetBitmapMaskColor(bitmap)) < 0)
    return 0;  // no images: the tree stays empty
  m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  CSpotFileManager::LoadStrategy(m_pRoot);
  // Sorting comes before building: later inserts place items by their index in the sorted lists,
  // so both must start in the same order.
  strategylist::SortTree(m_pRoot);
  BuildTree(m_pRoot);
  return 0;
}

void CStrategyListWnd::OnSize(UINT nType, int cx, int cy) {
  CSplitterPageWnd::OnSize(nType, cx, cy);
  if (m_editorButton.GetSafeHwnd() != nullptr) m_editorButton.MoveWindow(0, 0, cx, strategylist::kButtonHeight);
  if (m_tree.GetSafeHwnd() != nullptr)
    m_tree.MoveWindow(0, strategylist::kButtonHeight, cx, std::max(0, cy - strategylist::kButtonHeight));
}

// The root node has no item of its own, so it maps to TVI_ROOT and its children become top-level
// items.
HTREEITEM CStrategyListWnd::ItemOf(_QV_STRATEGY_LIST* pNode) const {
  if (pNode == nullptr || pNode == m_pRoot || pNode->hTreeItem == nullptr) return TVI_ROOT;
  return static_cast<HTREEITEM>(pNode->hTreeItem);
}

_QV_STRATEGY_LIST* CStrategyListWnd::NodeOf(HTREEITEM hItem) {
  if (hItem == nullptr || m_tree.GetSafeHwnd() == nullptr) return nullptr;
  return reinterpret_cast<_QV_STRATEGY_LIST*>(m_tree.GetItemData(hItem));
}

// Adds items for what lies below pNode, not for pNode itself, whose item must exist unless it is
// the root. Groups go in ahead of strategies, an order InsertSorted counts on.
void CStrategyListWnd::BuildTree(_QV_STRATEGY_LIST* pNode) {
  const HTREEITEM parent = ItemOf(pNode);
  for (INT_PTR i = 0; i < pNode->arrGroup.GetSize(); ++i) {
    _QV_STRATEGY_LIST* group = strategylist::At(pNode->arrGroup, i);
    const HTREEITEM item =
        m_tree.InsertItem(group->strName, strategylist::kGroupImage, strategylist::kGroupImage, parent, TVI_LAST);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(group));
    group->hTreeItem = item;
    BuildTree(group);
    // Expanded after its children are in, since an item without children cannot open. Other
    // nExpand values leave the item as inserted.
    if (group->nExpand == TVE_COLLAPSE || group->nExpand == TVE_EXPAND) m_tree.Expand(item, group->nExpand);
  }
  for (INT_PTR i = 0; i < pNode->arrStrategy.GetSize(); ++i) {
    _QV_STRATEGY_LIST* strategy = strategylist::At(pNode->arrStrategy, i);
    const HTREEITEM item =
        m_tree.InsertItem(strategy->strName, strategylist::kStrategyImage, strategylist::kStrategyImage, parent, TVI_LAST);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(strategy));
    strategy->hTreeItem = item;
  }
}

// pChild needs its name and bGroup set, and must not be in a list yet. The index in the list
// decides the place in the tree: "B" into A, C gets index 1 and goes after A's item, while a first
// strategy beside two groups goes after the second group.
HTREEITEM CStrategyListWnd::InsertSorted(_QV_STRATEGY_LIST* pParent, _QV_STRATEGY_LIST* pChild) {
  CPtrArray& list = pChild->bGroup ? pParent->arrGroup : pParent->arrStrategy;
  const INT_PTR at = strategylist::LowerBound(list, pChild->strName, nullptr);
  list.InsertAt(at, pChild);
  pChild->pParent = pParent;
  // After the previous entry; the first strategy after the last group; else first of all.
  HTREEITEM after = TVI_FIRST;
  if (at > 0) after = ItemOf(strategylist::At(list, at - 1));
  else if (!pChild->bGroup && pParent->arrGroup.GetSize() > 0)
    after = ItemOf(strategylist::At(pParent->arrGroup, pParent->arrGroup.GetSize() - 1));
  const int image = pChild->bGroup ? strategylist::kGroupImage : strategylist::kStrategyImage;
  const HTREEITEM item = m_tree.InsertItem(pChild->strName, image, image, ItemOf(pParent), after);
  m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(pChild));
  pChild->hTreeItem = item;
  return item;
}

// Takes the node out of its parent's list and out of the tree but does not free it; the caller
// puts it back with InsertSorted or deletes it. Renaming has to wait until after this, so the
// sorted list does not hold a name out of place.
void CStrategyListWnd::Detach(_QV_STRATEGY_LIST* pChild) {
  if (pChild->pParent != nullptr)
    strategylist::Remove(pChild->bGroup ? pChild->pParent->arrGroup : pChild->pParent->arrStrategy, pChild);
  if (pChild->hTreeItem != nullptr) m_tree.DeleteItem(static_cast<HTREEITEM>(pChild->hTreeItem));
  // Deleting the item took the items of its subtree with it.
  struct Clear {
    // Cleared through the whole subtree so that no node keeps a handle to a deleted item.
    static void Items(_QV_STRATEGY_LIST* p) {
      p->hTreeItem = nullptr;
      for (INT_PTR i = 0; i < p->arrGroup.GetSize(); ++i) Items(strategylist::At(p->arrGroup, i));
      for (INT_PTR i = 0; i < p->arrStrategy.GetSize(); ++i) Items(strategylist::At(p->arrStrategy, i));
    }
  };
  Clear::Items(pChild);
}

// Looks among the groups at this level before going down, so a top-level group wins over a nested
// one of the same name.
_QV_STRATEGY_LIST* CStrategyListWnd::FindGroup(_QV_STRATEGY_LIST* pNode, const CString& strName) {
  if (pNode == nullptr) return nullptr;
  if (_QV_STRATEGY_LIST* found = strategylist::Search(pNode->arrGroup, strName)) return found;
  for (INT_PTR i = 0; i < pNode->arrGroup.GetSize(); ++i)
    if (_QV_STRATEGY_LIST* found = FindGroup(strategylist::At(pNode->arrGroup, i), strName)) return found;
  return nullptr;
}

// Goes into the groups first, so a strategy inside a group is found ahead of one with the same
// name at this level.
_QV_STRATEGY_LIST* CStrategyListWnd::FindStrategy(_QV_STRATEGY_LIST* pNode, const CString& strName) {
  if (pNode == nullptr) return nullptr;
  for (INT_PTR i = 0; i < pNode->arrGroup.GetSize(); ++i)
    if (_QV_STRATEGY_LIST* found = FindStrategy(strategylist::At(pNode->arrGroup, i), strName)) return found;
  return strategylist::Search(pNode->arrStrategy, strName);
}

// Returns TRUE for a notice it understands even when it turns the change down, for example for a
// missing name or a name already taken; FALSE is for an unknown kind.
BOOL CStrategyListWnd::TakeNotice(const autopanel::LIST_NOTICE& notice) {
  using strategylist::Search;
  if (m_tree.GetSafeHwnd() == nullptr) return TRUE;
  switch (notice.nKind) {
    case 1: {  // group added at the top level; names stay unique among siblings
      if (notice.strNewName.IsEmpty() || Search(m_pRoot->arrGroup, notice.strNewName) != nullptr) break;
      auto* group = new _QV_STRATEGY_LIST;
      group->strName = notice.strNewName;
      group->bGroup = 1;
      InsertSorted(m_pRoot, group);
      break;
    }
    case 2: {  // group renamed: back in at its new place with its subtree, as expanded as before
      _QV_STRATEGY_LIST* group = FindGroup(m_pRoot, notice.strOldName);
      if (group == nullptr || notice.strNewName.IsEmpty()) break;
      _QV_STRATEGY_LIST* parent = group->pParent != nullptr ? group->pParent : m_pRoot;
      _QV_STRATEGY_LIST* same = Search(parent->arrGroup, notice.strNewName);
      // Finding the group itself is fine: the new name may compare equal to the old one, as when
      // just the character width differs.
      if (same != nullptr && same != group) break;
      Detach(group);
      group->strName = notice.strNewName;
      const HTREEITEM item = InsertSorted(parent, group);
      // InsertSorted made an item for the group alone, so the items of its subtree are built again
      // here.
      BuildTree(group);
      m_tree.SelectItem(item);
      if (group->nExpand == TVE_COLLAPSE || group->nExpand == TVE_EXPAND) m_tree.Expand(item, group->nExpand);
      break;
    }
    case 3: {  // group deleted with everything under it (the files stay)
      _QV_STRATEGY_LIST* group = FindGroup(m_pRoot, notice.strNewName);
      if (group == nullptr) break;
      // Detached first so that neither the parent's list nor the tree keeps a pointer to freed
      // memory.
      Detach(group);
      delete group;
      break;
    }
    case 5: {  // strategy added at the top level
      if (notice.strNewName.IsEmpty() || Search(m_pRoot->arrStrategy, notice.strNewName) != nullptr) break;
      auto* strategy = new _QV_STRATEGY_LIST;
      strategy->strName = notice.strNewName;
      strategy->strPath = notice.strPath;
      strategy->bGroup = 0;
      m_tree.SelectItem(InsertSorted(m_pRoot, strategy));
      break;
    }
    case 6: {  // strategy changed: new name and path, same group
      _QV_STRATEGY_LIST* strategy = FindStrategy(m_pRoot, notice.strOldName);
      if (strategy == nullptr || notice.strNewName.IsEmpty()) break;
      _QV_STRATEGY_LIST* parent = strategy->pParent != nullptr ? strategy->pParent : m_pRoot;
      _QV_STRATEGY_LIST* same = Search(parent->arrStrategy, notice.strNewName);
      if (same != nullptr && same != strategy) break;
      Detach(strategy);
      strategy->strName = notice.strNewName;
      strategy->strPath = notice.strPath;
      m_tree.SelectItem(InsertSorted(parent, strategy));
      break;
    }
    case 7: {  // strategy deleted
      _QV_STRATEGY_LIST* strategy = FindStrategy(m_pRoot, notice.strNewName);
      if (strategy == nullptr) break;
      Detach(strategy);
      delete strategy;
      break;
    }
    case 8: {  // strategy moved to a group, or to the top level when there is no such group
      _QV_STRATEGY_LIST* strategy = FindStrategy(m_pRoot, notice.strOldName);
      if (strategy == nullptr) break;
      _QV_STRATEGY_LIST* target = FindGroup(m_pRoot, notice.strGroupName);
      if (target == nullptr) target = m_pRoot;
      // A name already taken in the target group stops the move; the strategy's own entry there
      // does not count.
      _QV_STRATEGY_LIST* same = Search(target->arrStrategy, strategy->strName);
      if (same != nullptr && same != strategy) break;
      Detach(strategy);
      m_tree.SelectItem(InsertSorted(target, strategy));
      break;
    }
    default:
      return FALSE;
  }
  return TRUE;
}

BOOL CStrategyListWnd::OnCopyData(CWnd*, COPYDATASTRUCT* pData) {
  if (pData == nullptr || pData->dwData != static_cast<ULONG_PTR>(autopanel::kListNoticeData)) return FALSE;
  ::ReplyMessage(1);
  autopanel::LIST_NOTICE notice;
  if (!autopanel::ReadListNotice(pData->lpData, pData->cbData, notice)) {
    // An unknown kind goes to the default handling; a short block is ignored.
    if (pData->lpData != nullptr && pData->cbData >= sizeof(int)) {
      int kind = 0;
      std::memcpy(&kind, pData->lpData, sizeof kind);
      // The same kinds as in ReadListNotice's switch, so a new kind has to be added in both places
      // and in TakeNotice.
      if (kind < 1 || kind > 8 || kind == 4) return FALSE;
    }
    return TRUE;
  }
  return TakeNotice(notice);
}

void CStrategyListWnd::StartEditor() { ::WinExec(".\\autostudio.exe RunTivSportMaker", SW_SHOW); }

void CStrategyListWnd::OnEditorButton() { StartEditor(); }

// A double-click on a group, or with nothing selected, does nothing: NodeOf turns a null item into
// a null node.
void CStrategyListWnd::ApplyItem(HTREEITEM hItem) {
  _QV_STRATEGY_LIST* node = NodeOf(hItem);
  if (node == nullptr || node->bGroup || m_pPlayWnd == nullptr) return;
  m_pPlayWnd->ApplyStrategy(node->strPath);
}

void CStrategyListWnd::OnTreeDblClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  ApplyItem(m_tree.GetSelectedItem());
}

void CStrategyListWnd::OnItemExpanded(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  const auto* view = reinterpret_cast<const NMTREEVIEW*>(pNotify);
  // Remembered on the node so that the state outlives the item when a rename builds it again.
  if (_QV_STRATEGY_LIST* node = NodeOf(view->itemNew.hItem)) node->nExpand = static_cast<int>(view->action);
}
