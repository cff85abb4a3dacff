// CConditionListView: the searchable tree of condition items.
#include "conditionbuilder/panes.h"
#include "legacykit.h"
#include "toolkitex/xtglobals.h"

namespace {

constexpr UINT IDB_TREE_PICTURES = 850;
constexpr UINT IDS_BUTTON_TEXTS = 62710;  // parts 0 and 1: Find, Next
constexpr int kClosedFolder = 0;
constexpr int kOpenFolder = 4;
constexpr char kSettingsFile[] = ".\\Conditionbuilder.ini";
constexpr char kSettingsSection[] = "Config";
constexpr char kLastItemKey[] = "Last_CB";
constexpr int kButtonWidth = 35;
constexpr int kRowHeight = 20;
constexpr int kSearchDropHeight = 100;

// One image list for every list view, made with the first and gone with the last.
CImageList* g_pPictures = nullptr;
int g_nViews = 0;

void ApplyFont(CWnd& window) {
  CFont* font = GetConditionbuilderFont();
  window.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : ::GetStockObject(SYSTEM_FONT)));
}

}  // namespace

IMPLEMENT_DYNCREATE(CConditionListView, CCBBaseView)

BEGIN_MESSAGE_MAP(CConditionListView, CCBBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_COMMAND(IDC_FIND, &CConditionListView::OnFind)
  ON_COMMAND(IDC_NEXT, &CConditionListView::OnNext)
  ON_CBN_SELCHANGE(IDC_SEARCH, &CConditionListView::OnSearchSelChange)
  ON_NOTIFY(TVN_ITEMEXPANDED, IDC_TREE, &CConditionListView::OnItemExpanded)
  ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CConditionListView::OnSelChanged)
END_MESSAGE_MAP()

CConditionListView::CConditionListView() {
  if (g_nViews++ == 0 && g_pPictures == nullptr) {
    auto* pictures = new CImageList;
    if (pictures->Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1)) {
      CBitmap bitmap;
      if (bitmap.LoadBitmap(IDB_TREE_PICTURES)) pictures->Add(&bitmap, RGB(0, 255, 0));
      g_pPictures = pictures;
    } else {
      delete pictures;
    }
  }
}

CConditionListView::~CConditionListView() {
  FreeConditionListNodes(m_nodes);
  if (--g_nViews == 0) {
    delete g_pPictures;
    g_pPictures = nullptr;
  }
}

void CConditionListView::SetConditionCtrlView(CConditionCtrlView* pView) { m_pConditionCtrlView = pView; }

int CConditionListView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCBBaseView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  const DWORD clip = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!m_wndSearch.Create(clip | CBS_DROPDOWN | CBS_SORT, none, this, IDC_SEARCH)) return -1;
  ApplyFont(m_wndSearch);
  const CString texts = legacykit::LoadResString(IDS_BUTTON_TEXTS);
  if (!m_btnFind.Create(legacykit::ConvertStringTable(texts, 0), clip | BS_CENTER, none, this, IDC_FIND) ||
      !m_btnNext.Create(legacykit::ConvertStringTable(texts, 1), clip | BS_CENTER, none, this, IDC_NEXT))
    return -1;
  for (widgetlegacy::CXTTipButton2* button : {&m_btnFind, &m_btnNext}) {
    button->SetXButtonStyle(BS_XT_FLAT);
    ApplyFont(*button);
  }
  // The tree keeps the system font.
  const DWORD treeStyle = clip | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP |
                          TVS_SHOWSELALWAYS;
  if (!m_wndTree.Create(treeStyle, none, this, IDC_TREE)) return -1;
  if (g_pPictures != nullptr) m_wndTree.SetImageList(g_pPictures, TVSIL_NORMAL);
  m_wndTree.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  CCBXMLManager manager;
  manager.LoadListFile(m_nodes);
  legacykit::CProfile profile(kSettingsFile, kSettingsSection);
  m_strLastItem = profile.GetProfileStringA(kLastItemKey, "");
  for (INT_PTR i = 0; i < m_nodes.GetSize(); ++i) InsertNode(m_nodes[i]);
  return 0;
}

// The node, then its groups, then its items, each with its own subtree.
void CConditionListView::InsertNode(CONDITION_LIST_NODE* pNode) {
  HTREEITEM parent = pNode->Parent != nullptr && pNode->Parent->TreeItem != nullptr ? pNode->Parent->TreeItem : TVI_ROOT;
  pNode->TreeItem = m_wndTree.InsertItem(pNode->Name, pNode->Kind, pNode->Kind, parent, TVI_LAST);
  if (pNode->TreeItem != nullptr && pNode->Kind != 0) {
    if (!m_strLastItem.IsEmpty() && pNode->Name.CompareNoCase(m_strLastItem) == 0) m_hLastItem = pNode->TreeItem;
    if (m_hFirstItem == nullptr) m_hFirstItem = pNode->TreeItem;
    m_wndTree.SetItemData(pNode->TreeItem, reinterpret_cast<DWORD_PTR>(pNode));
  }
  for (INT_PTR i = 0; i < pNode->Groups.GetSize(); ++i) InsertNode(pNode->Groups[i]);
  for (INT_PTR i = 0; i < pNode->Items.GetSize(); ++i) InsertNode(pNode->Items[i]);
}

void CConditionListView::OnSize(UINT nType, int cx, int cy) {
  CCBBaseView::OnSize(nType, cx, cy);
  if (cx < 0 || cy < 0 || !::IsWindow(m_wndTree.GetSafeHwnd())) return;
  m_wndSearch.MoveWindow(0, 0, cx - 2 * kButtonWidth, kSearchDropHeight);
  m_btnFind.MoveWindow(cx - 2 * kButtonWidth, 0, kButtonWidth, kRowHeight);
  m_btnNext.MoveWindow(cx - kButtonWidth, 0, kButtonWidth, kRowHeight);
  m_wndTree.MoveWindow(0, kRowHeight, cx, cy - kRowHeight);
}

BOOL CConditionListView::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CConditionListView::SelectMatch(HTREEITEM hStart) {
  CString text;
  m_wndSearch.GetWindowText(text);
  for (HTREEITEM item = hStart; item != nullptr; item = m_wndTree.GetNextItemDepthFirst(item)) {
    if (m_wndTree.GetItemText(item).Find(text) >= 0) {
      m_wndTree.SelectItem(item);
      return TRUE;
    }
  }
  return FALSE;
}

void CConditionListView::OnFind() {
  SelectMatch(m_wndTree.GetRootItem());
  CString text;
  m_wndSearch.GetWindowText(text);
  for (int i = 0; i < m_wndSearch.GetCount(); ++i) {
    CString entry;
    m_wndSearch.GetLBText(i, entry);
    if (entry.CompareNoCase(text) == 0) return;
  }
  m_wndSearch.AddString(text);
}

void CConditionListView::OnNext() {
  HTREEITEM selected = m_wndTree.GetSelectedItem();
  SelectMatch(selected != nullptr ? m_wndTree.GetNextItemDepthFirst(selected) : m_wndTree.GetRootItem());
}

// Posted, so that the search runs with the newly chosen text in the box.
void CConditionListView::OnSearchSelChange() { PostMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND, BN_CLICKED), 0); }

void CConditionListView::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  const UINT action = tree->action & (TVE_COLLAPSE | TVE_EXPAND);
  if (action == TVE_EXPAND) m_wndTree.SetItemImage(tree->itemNew.hItem, kOpenFolder, kOpenFolder);
  if (action == TVE_COLLAPSE) m_wndTree.SetItemImage(tree->itemNew.hItem, kClosedFolder, kClosedFolder);
  *pResult = 0;
}

void CConditionListView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  *pResult = 0;
  if (tree->itemNew.hItem == nullptr) return;
  auto* node = reinterpret_cast<CONDITION_LIST_NODE*>(m_wndTree.GetItemData(tree->itemNew.hItem));
  if (node != nullptr && m_pConditionCtrlView != nullptr) m_pConditionCtrlView->ShowItem(node->Name);
}

void CConditionListView::OnDestroy() {
  if (::IsWindow(m_wndTree.GetSafeHwnd())) {
    HTREEITEM selected = m_wndTree.GetSelectedItem();
    auto* node = selected != nullptr ? reinterpret_cast<CONDITION_LIST_NODE*>(m_wndTree.GetItemData(selected)) : nullptr;
    if (node != nullptr) {
      legacykit::CProfile profile(kSettingsFile, kSettingsSection);
      profile.WriteProfileStringA(kLastItemKey, node->Name);
    }
  }
  CCBBaseView::OnDestroy();
}

void CConditionListView::SelectFirstItem() {
  HTREEITEM start = m_hLastItem != nullptr ? m_hLastItem : m_hFirstItem;
  if (start == nullptr) return;
  m_wndTree.SelectItem(start);
  m_wndTree.Select(start, TVGN_FIRSTVISIBLE);
}

void CConditionListView::OnColorChanged() {
  for (widgetlegacy::CXTTipButton2* button : {&m_btnFind, &m_btnNext})
    if (::IsWindow(button->GetSafeHwnd())) button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
