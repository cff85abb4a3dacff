/*
 * Three tree controls that turn a click or drag on a row into an action on a chart view. Each row
 * carries its meaning in the item data: an entry index, a Node the tree owns, or a pointer to a
 * host's ReferItem. The watch-list trees share the group lists of interestgroups and a list of
 * live trees. Expanding a group that is not loaded asks the host for its items, and
 * ReceiveInterestItems stores the answer once and refreshes each live tree of that kind. The last
 * watch-list tree to be destroyed frees the shared groups.
 */
#include "stratlab/shell/sidebartrees/sidebartrees.h"

#include "stratlab/canvas/chart_property.h"
#include "platform/afxarch.h"
#include "stratlab/shell/sidebartrees/chartkinds.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/sidebar.h"
#include "stratlab/shell/syntheticchart.h"

namespace {

constexpr DWORD kInsertMask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;

// With bChildren set the row shows an expand button even though no child row exists yet;
// watch-list groups need this so that they can be opened before their items arrive.
HTREEITEM InsertNode(CTreeCtrl& tree, const CString& text, int image, int selected, LPARAM data, HTREEITEM parent,
                     BOOL bChildren) {
  TVINSERTSTRUCT ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = kInsertMask | (bChildren ? TVIF_CHILDREN : 0);
  // The structure wants a writable pointer, but the control only reads the text on insertion and
  // keeps its own copy.
  ins.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
  ins.item.iImage = image;
  ins.item.iSelectedImage = selected;
  ins.item.lParam = data;
  ins.item.cChildren = bChildren ? 1 : 0;
  return tree.InsertItem(&ins);
}

// Pointers to the created watch-list trees, not owned: OnCreate adds a tree and OnDestroy removes
// it, so an entry always has a live window behind it.
CPtrArray& LiveInterestTrees() {
  static CPtrArray trees;
  return trees;
}

// The link's host takes precedence; the view's host is used when there is no link or the link has
// none. The result can be null.
CIFSystemChart* HostOf(CShortCutChartLink* pLink, CStratlabChart* pView) {
  if (pLink)
    if (CIFSystemChart* host = pLink->ShortCutHost()) return host;
  return pView ? pView->GetHost() : nullptr;
}

}  // namespace

// The search starts at the tree's parent and climbs until it meets a CSyntheticChart. Under any
// other top window the result is null unless a view was set, so callers test it.
CStratlabChart* TreeChartView(const CWnd* pTree, CStratlabChart* pSet) {
  if (pSet) return pSet;
  for (CWnd* p = pTree ? pTree->GetParent() : nullptr; p; p = p->GetParent())
    if (p->IsKindOf(RUNTIME_CLASS(CSyntheticChart))) return static_cast<CSyntheticChart*>(p)->GetChartView();
  return nullptr;
}

// ---- Chart-type tree ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartTypeTreeCtrl, CShortCutTreeCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(NM_CLICK, &CChartTypeTreeCtrl::OnClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CChartTypeTreeCtrl::OnDblClick)
END_MESSAGE_MAP()

CChartTypeTreeCtrl::CChartTypeTreeCtrl() : m_nLastChartKind(0), m_pChartView(nullptr) {}
CChartTypeTreeCtrl::~CChartTypeTreeCtrl() = default;

void CChartTypeTreeCtrl::ApplyChartKind(int nIndex, CHART_PROPERTY& property) {
  chartkinds::ApplyChartKind(nIndex, property);
}

// The link decides when there is one, even if a chart view is set as well; with neither the mode
// is 0.
int CChartTypeTreeCtrl::ChartMode() const {
  if (m_pChartLink) return m_pChartLink->ShortCutChartMode();
  CStratlabChart* view = GetChartView();
  return view ? view->GetChartMode() : 0;
}

int CChartTypeTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CShortCutTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SetImageList(GetSharedImageList(), TVSIL_NORMAL);
  // The item data is the entry index, not the row's position: in mode 1 entries 7 to 12 are
  // skipped, so the eighth row carries 13.
  for (int index : chartkinds::Entries(ChartMode()))
    InsertNode(*this, chartkinds::EntryText(index), 12, 13, index, TVI_ROOT, FALSE);
  int kind = 0;
  chartkinds::ReadLastChart(kind, m_strLastFullCode);
  m_nLastChartKind = kind;
  return 0;
}

// The file is written before the base class handles the message. Without an active canvas
// WriteLastChart leaves the file as it was.
void CChartTypeTreeCtrl::OnDestroy() {
  int kind = m_nLastChartKind;
  chartkinds::WriteLastChart(GetChartView(), kind, m_strLastFullCode);
  CShortCutTreeCtrl::OnDestroy();
}

void CChartTypeTreeCtrl::RestoreLastChart() {
  if (ChartMode() != 4) return;
  chartkinds::RestoreLastChart(GetChartView(), m_nLastChartKind, m_strLastFullCode);
}

void CChartTypeTreeCtrl::Choose(BOOL bDoubleClick) {
  HTREEITEM item = ClickedItem(bDoubleClick);
  if (!item) return;
  // Starts from the current value because ChooseChartKind leaves it alone when there is no canvas
  // or no main series.
  int kind = m_nLastChartKind;
  chartkinds::ChooseChartKind(GetChartView(), static_cast<int>(GetItemData(item)), kind);
  m_nLastChartKind = kind;
}

void CChartTypeTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) {
  Choose(FALSE);
  *pResult = 0;
}

void CChartTypeTreeCtrl::OnDblClick(NMHDR*, LRESULT* pResult) {
  Choose(TRUE);
  *pResult = 0;
}

// ---- Watch-list tree -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInterestItemTreeCtrl, CShortCutTreeCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(CInterestItemTreeCtrl::kFocusMessage, &CInterestItemTreeCtrl::OnFocusTree)
  ON_NOTIFY_REFLECT(NM_CLICK, &CInterestItemTreeCtrl::OnClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CInterestItemTreeCtrl::OnDblClick)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, &CInterestItemTreeCtrl::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CInterestItemTreeCtrl::OnBeginDrag)
END_MESSAGE_MAP()

CInterestItemTreeCtrl::CInterestItemTreeCtrl()
    : m_nInterestKind(0),
      m_pGroupList(nullptr),
      m_bRequestPending(FALSE),
      m_bInternalExpand(FALSE),
      m_hLastOpened(nullptr),
      m_pChartView(nullptr) {}

// Covers nodes that OnDestroy has not freed; after OnDestroy the group list is empty and nothing
// is deleted twice.
CInterestItemTreeCtrl::~CInterestItemTreeCtrl() { FreeNodes(); }

int CInterestItemTreeCtrl::LiveTreeCount() { return static_cast<int>(LiveInterestTrees().GetSize()); }

int CInterestItemTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CShortCutTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SetImageList(GetSharedImageList(), TVSIL_NORMAL);
  CIFSystemChart* host = HostOf(m_pChartLink, GetChartView());
  m_nInterestKind = host ? host->TivGetInterestKind() : 0;
  m_pGroupList = interestgroups::Groups(m_nInterestKind);
  // The host is asked only while the shared list is empty, so a second tree of the same kind shows
  // the groups the first one fetched.
  if (m_pGroupList && m_pGroupList->GetSize() == 0 && host) host->TivGetInterestGroupList(m_pGroupList);
  Build();
  LiveInterestTrees().Add(this);
  return 0;
}

void CInterestItemTreeCtrl::OnDestroy() {
  KillTimer(kWaitTimer);
  CPtrArray& live = LiveInterestTrees();
  // Runs backwards so that RemoveAt does not shift an entry past the index.
  for (INT_PTR i = live.GetSize() - 1; i >= 0; --i)
    if (live[i] == this) live.RemoveAt(i);
  FreeNodes();
  // This tree has already left the live list, so a size of 0 means no other tree uses the groups.
  // m_pGroupList points to a static array, which stays valid but is now empty.
  if (live.GetSize() == 0) interestgroups::FreeGroups(-1);
  CShortCutTreeCtrl::OnDestroy();
}

// Appends rows and nodes without clearing, so a rebuild has to call FreeNodes first.
void CInterestItemTreeCtrl::Build() {
  if (!m_pGroupList) return;
  for (INT_PTR i = 0; i < m_pGroupList->GetSize(); ++i) {
    const auto* record = static_cast<const INTEREST_GROUP*>((*m_pGroupList)[i]);
    if (!record) continue;
    auto* node = new Node;
    node->nKind = 0;
    node->strText = interestgroups::GroupName(*record);
    node->hItem = InsertNode(*this, node->strText, 0, 1, reinterpret_cast<LPARAM>(node), TVI_ROOT, TRUE);
    m_Groups.Add(node);
    // A group that another tree has already had loaded gets its rows at once and needs no request.
    if (record->loaded) InsertItems(node, *record);
  }
}

// The node copies name and code, so the item records may be freed while the rows exist. The
// group's hItem must be set already, since it is the parent of the new rows.
void CInterestItemTreeCtrl::InsertItems(Node* pGroup, const INTEREST_GROUP& record) {
  for (INT_PTR i = 0; i < record.items.GetSize(); ++i) {
    const auto* item = static_cast<const INTEREST_ITEM*>(record.items[i]);
    if (!item) continue;
    auto* node = new Node;
    node->nKind = 10;
    node->strText = interestgroups::ItemName(*item);
    node->strCode = interestgroups::ItemCode(*item);
    node->pParent = pGroup;
    node->hItem = InsertNode(*this, node->strText, 10, 11, reinterpret_cast<LPARAM>(node), pGroup->hItem, FALSE);
    pGroup->children.Add(node);
  }
}

void CInterestItemTreeCtrl::DropItems(Node* pGroup) {
  for (INT_PTR i = 0; i < pGroup->children.GetSize(); ++i) {
    auto* child = static_cast<Node*>(pGroup->children[i]);
    // The row goes before its node because its item data points to that node.
    if (m_hWnd && child->hItem) DeleteItem(child->hItem);
    delete child;
  }
  pGroup->children.RemoveAll();
}

void CInterestItemTreeCtrl::FreeNodes() {
  for (INT_PTR i = 0; i < m_Groups.GetSize(); ++i) {
    auto* group = static_cast<Node*>(m_Groups[i]);
    for (INT_PTR k = 0; k < group->children.GetSize(); ++k) delete static_cast<Node*>(group->children[k]);
    delete group;
  }
  m_Groups.RemoveAll();
  // The remembered handle dies with the rows; kept, it would make the next expand collapse an item
  // that no longer exists.
  m_hLastOpened = nullptr;
  if (m_hWnd) DeleteAllItems();
}

CInterestItemTreeCtrl::Node* CInterestItemTreeCtrl::GroupNodeNamed(const CString& strName) const {
  for (INT_PTR i = 0; i < m_Groups.GetSize(); ++i) {
    auto* group = static_cast<Node*>(m_Groups[i]);
    if (group->strText.CompareNoCase(strName) == 0) return group;
  }
  return nullptr;
}

// The flag makes OnItemExpanding return early, so the tree's own expanding and collapsing neither
// changes the remembered group nor sends a request.
void CInterestItemTreeCtrl::ExpandInternally(HTREEITEM hItem, UINT nCode) {
  m_bInternalExpand = TRUE;
  Expand(hItem, nCode);
  m_bInternalExpand = FALSE;
}

// The range check comes first because GetGroup indexes the array unchecked.
void CInterestItemTreeCtrl::OpenGroup(int nIndex) {
  if (nIndex < 0 || nIndex >= GetGroupCount()) return;
  // A user's click asks every time; a program's expand only the first time unless told.
  HTREEITEM hItem = GetGroup(nIndex)->hItem;
  // The tree view sends no expanding notification for a program's expand while TVIS_EXPANDEDONCE
  // is set. Clearing both states makes Expand run OnItemExpanding again.
  SetItemState(hItem, 0, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  Expand(hItem, TVE_EXPAND);
}

void CInterestItemTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* tv = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
  // TVE_EXPAND is bit 2 and TVE_COLLAPSE is 1, so a plain collapse gives 0 here and is left to the
  // control.
  if (m_bInternalExpand || (tv->action & TVE_EXPAND) == 0) return;
  HTREEITEM item = tv->itemNew.hItem;
  // Closes the group opened before, so that one group is open at a time.
  if (m_hLastOpened && m_hLastOpened != item) ExpandInternally(m_hLastOpened, TVE_COLLAPSE);
  m_hLastOpened = item;
  const auto* node = reinterpret_cast<const Node*>(GetItemData(item));
  if (node && node->nKind == 0) {
    // A node keeps no pointer to its record, which a reload may free; the record is looked up by
    // name each time.
    INTEREST_GROUP* record = interestgroups::FindGroupNoCase(m_nInterestKind, node->strText);
    // One request per tree is outstanding at a time: while it is pending, opening another group
    // that is not loaded sends nothing.
    if (record && !record->loaded && !m_bRequestPending) {
      if (CIFSystemChart* host = HostOf(m_pChartLink, GetChartView())) {
        // Set before the call so that an answer delivered during the call finds the flag and
        // clears it; set afterwards, it would stay on.
        m_bRequestPending = TRUE;
        host->TivGetItemListByInterestGroup(record);
      }
    }
  }
  SelectItem(item);
}

// Takes three kinds of call: a group brings its items, a null group with -1 ends the waiting in
// all trees, and a null group with 0 or 1 reloads that kind. Other kinds do nothing, because
// Groups returns null for them.
void CInterestItemTreeCtrl::ReceiveInterestItems(INTEREST_GROUP* pGroup, int nKind) {
  CPtrArray& live = LiveInterestTrees();
  if (pGroup) {
    INTEREST_GROUP* stored = interestgroups::StoreItems(nKind, *pGroup);
    if (!stored) return;
    const CString name = interestgroups::GroupName(*stored);
    for (INT_PTR i = 0; i < live.GetSize(); ++i) {
      auto* tree = static_cast<CInterestItemTreeCtrl*>(live[i]);
      if (tree->m_nInterestKind != nKind) continue;
      Node* node = tree->GroupNodeNamed(name);
      if (!node) continue;
      // The old rows are dropped first, so a repeated answer replaces the symbols instead of
      // doubling them.
      tree->DropItems(node);
      tree->InsertItems(node, *stored);
      // Only a tree that is waiting opens the group. If one of two trees asked, both get the new
      // rows but the other keeps its groups as they are.
      if (tree->m_bRequestPending) {
        // Still one group open at a time.
        if (tree->m_hLastOpened && tree->m_hLastOpened != node->hItem)
          tree->ExpandInternally(tree->m_hLastOpened, TVE_COLLAPSE);
        tree->m_hLastOpened = node->hItem;
        tree->ExpandInternally(node->hItem, TVE_EXPAND);
        tree->m_bRequestPending = FALSE;
      }
    }
    return;
  }
  if (nKind == -1) {
    for (INT_PTR i = 0; i < live.GetSize(); ++i) static_cast<CInterestItemTreeCtrl*>(live[i])->m_bRequestPending = FALSE;
    return;
  }
  CPtrArray* list = interestgroups::Groups(nKind);
  if (!list) return;
  CIFSystemChart* host = nullptr;
  // The reload takes two passes: every tree of the kind drops its nodes before the shared list is
  // emptied and refilled, and the rebuild follows once the list is complete. The host is asked
  // once, through the first tree that has one.
  for (INT_PTR i = 0; i < live.GetSize(); ++i) {
    auto* tree = static_cast<CInterestItemTreeCtrl*>(live[i]);
    if (tree->m_nInterestKind != nKind) continue;
    tree->FreeNodes();
    if (!host) host = HostOf(tree->m_pChartLink, tree->GetChartView());
  }
  interestgroups::FreeGroups(nKind);
  if (host) host->TivGetInterestGroupList(list);
  for (INT_PTR i = 0; i < live.GetSize(); ++i) {
    auto* tree = static_cast<CInterestItemTreeCtrl*>(live[i]);
    if (tree->m_nInterestKind == nKind) tree->Build();
  }
}

void CInterestItemTreeCtrl::PickSymbol(HTREEITEM hItem) {
  const auto* node = hItem ? reinterpret_cast<const Node*>(GetItemData(hItem)) : nullptr;
  CStratlabChart* view = GetChartView();
  if (!node || node->nKind != 10 || !view) return;
  // The parent window is disabled, and with it the tree, so no second symbol can be clicked while
  // the chart loads. OnTimer enables it again.
  if (CWnd* bar = GetParent()) bar->EnableWindow(FALSE);
  // Polls every 100 ms; picking again with the same timer id restarts the timer rather than adding
  // one.
  SetTimer(kWaitTimer, 100, nullptr);
  view->SetCodeInfo(node->strCode, 0, 0);
}

void CInterestItemTreeCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kWaitTimer) {
    CShortCutTreeCtrl::OnTimer(nIDEvent);
    return;
  }
  CStratlabChart* view = GetChartView();
  // The timer keeps running while a canvas waits. With no view there is nothing to wait for, and
  // the parent is enabled straight away.
  if (view && view->IsAnyCanvasWaiting()) return;
  if (CWnd* bar = GetParent()) bar->EnableWindow(TRUE);
  KillTimer(kWaitTimer);
  // A disabled window cannot hold the focus, so it is taken back after the parent is enabled, by a
  // posted message that runs once this handler has returned.
  PostMessage(kFocusMessage);
}

LRESULT CInterestItemTreeCtrl::OnFocusTree(WPARAM, LPARAM) {
  SetFocus();
  return 0;
}

void CInterestItemTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) {
  PickSymbol(ClickedItem(FALSE));
  *pResult = 0;
}

void CInterestItemTreeCtrl::OnDblClick(NMHDR*, LRESULT* pResult) {
  PickSymbol(ClickedItem(TRUE));
  *pResult = 0;
}

void CInterestItemTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  HTREEITEM item = reinterpret_cast<const NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
  if (!item) return;
  SelectItem(item);
  const auto* node = reinterpret_cast<const Node*>(GetItemData(item));
  // Group rows are selected but not dragged.
  if (!node || node->nKind != 10) return;
  DragSymbolInfo info{node->strCode, node->strText};
  RunTivDrag(this, 1, &info);
}

void CInterestItemTreeCtrl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1);
  } else {
    int32_t first = 0, second = 0;
    // Both values have to be read although they are not used, or whatever follows in the archive
    // would be read 8 bytes too early.
    ar >> first >> second;
  }
}

// ---- Reference-item tree ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReferItemTreeCtrl, CShortCutTreeCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT(NM_CLICK, &CReferItemTreeCtrl::OnClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CReferItemTreeCtrl::OnDblClick)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CReferItemTreeCtrl::OnBeginDrag)
END_MESSAGE_MAP()

CReferItemTreeCtrl::CReferItemTreeCtrl(CPtrArray* pGroups) : m_pGroups(pGroups), m_pChartView(nullptr) {}
CReferItemTreeCtrl::~CReferItemTreeCtrl() = default;

int CReferItemTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CShortCutTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SetImageList(GetSharedImageList(), TVSIL_NORMAL);
  // Without a group list the tree is still created, just empty.
  if (!m_pGroups) return 0;
  for (INT_PTR i = 0; i < m_pGroups->GetSize(); ++i) {
    const auto* group = static_cast<const ReferItemGroup*>((*m_pGroups)[i]);
    if (!group) continue;
    // Item data 0 marks a group row; PickItem and OnBeginDrag take the null pointer as nothing to
    // act on.
    HTREEITEM parent = InsertNode(*this, group->strName, 0, 1, 0, TVI_ROOT, group->items.GetSize() > 0);
    for (INT_PTR k = 0; k < group->items.GetSize(); ++k) {
      auto* item = static_cast<ReferItem*>(group->items[k]);
      // The row points to the host's own ReferItem, not to a copy, so the records must stay alive
      // as long as the rows do.
      if (item) InsertNode(*this, item->strText, 10, 11, reinterpret_cast<LPARAM>(item), parent, FALSE);
    }
  }
  return 0;
}

// Unlike the watch-list tree, this one neither disables its parent nor waits for the chart to
// load.
void CReferItemTreeCtrl::PickItem(HTREEITEM hItem) {
  const auto* item = hItem ? reinterpret_cast<const ReferItem*>(GetItemData(hItem)) : nullptr;
  CStratlabChart* view = GetChartView();
  if (!item || !view) return;
  view->SetCodeInfo(item->strCode, 0, 0);
}

void CReferItemTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) {
  PickItem(ClickedItem(FALSE));
  *pResult = 0;
}

void CReferItemTreeCtrl::OnDblClick(NMHDR*, LRESULT* pResult) {
  PickItem(ClickedItem(TRUE));
  *pResult = 0;
}

void CReferItemTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  HTREEITEM hItem = reinterpret_cast<const NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
  if (!hItem) return;
  SelectItem(hItem);
  const auto* item = reinterpret_cast<const ReferItem*>(GetItemData(hItem));
  if (!item) return;
  // Copies the code and text into a local record that lives until RunTivDrag returns.
  DragSymbolInfo info{item->strCode, item->strText};
  RunTivDrag(this, 6, &info);
}

void CReferItemTreeCtrl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1);
  } else {
    int32_t first = 0, second = 0;
    // Reads back the two values stored above, to keep the archive position right for what follows.
    ar >> first >> second;
  }
}
