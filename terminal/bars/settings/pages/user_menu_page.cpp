#include "bars/settings/pages/user_menu_page.h"

#include <vector>

#include "bars/settings/pages/page_background.h"
#include "bars/settings/pages/user_menu_list.h"
#include "basekit/kitpath.h"
#include "basekit/profilewriter.h"
#include "symboltable/symboltable.h"

namespace {

CString RecordText(const char* p, int nWidth) {
  CString s(p, nWidth);
  const int nEnd = s.Find('\0');
  if (nEnd >= 0) s = s.Left(nEnd);
  s.TrimRight();
  return s;
}

void FreeListItem(MENU_LIST_ITEM* pItem) {
  if (pItem == nullptr) return;
  for (INT_PTR i = pItem->children.GetSize() - 1; i >= 0; --i) FreeListItem(static_cast<MENU_LIST_ITEM*>(pItem->children[i]));
  pItem->children.RemoveAll();
  delete pItem;
}

// A popup with children is shown when one of its direct children is; deepest first.
void SettlePopups(MENU_LIST_ITEM* pItem) {
  if (pItem->cKind != 'P' || pItem->children.IsEmpty()) return;
  int nShown = 0;
  for (INT_PTR i = 0; i < pItem->children.GetSize(); ++i) {
    auto* pChild = static_cast<MENU_LIST_ITEM*>(pItem->children[i]);
    SettlePopups(pChild);
    if (pChild->nShown == 1) nShown = 1;
  }
  pItem->nShown = nShown;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CMenuListManager

CMenuListManager::CMenuListManager() = default;
CMenuListManager::~CMenuListManager() = default;

void CMenuListManager::FillItem(MENU_LIST_ITEM* pItem, const MAINMENU* pRecord) {
  if (pItem == nullptr || pRecord == nullptr) return;
  pItem->strName = RecordText(pRecord->title, sizeof(pRecord->title));
  pItem->cKind = pRecord->kind;
  pItem->cKind2 = pRecord->division;
  pItem->strScreenNo = RecordText(pRecord->screenNo, 4);
  pItem->nShown = IsUserMenuEntryShown(pRecord->kind, pRecord->title, pRecord->screenNo);
}

int CMenuListManager::BuildMenuListItems(CPtrArray& items) {
  const MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
  if (pInfo == nullptr || pInfo->pMainMenu == nullptr) return 0;
  // The open levels: the top-level array, then each open popup's children.
  std::vector<CPtrArray*> levels{&items};
  const INT_PTR nFirst = items.GetSize();
  for (int i = 0; i < pInfo->nMainCount; ++i) {
    MAINMENU* pRecord = &pInfo->pMainMenu[i];
    if (pRecord->kind == 'S' || CMainMenuMan::IsViewMenu(pRecord) == '1') continue;
    if (pRecord->kind == 'X') {
      if (levels.size() > 1) levels.pop_back();
      continue;
    }
    auto* pItem = new MENU_LIST_ITEM;
    FillItem(pItem, pRecord);
    levels.back()->Add(pItem);
    if (pRecord->kind == 'P') levels.push_back(&pItem->children);
  }
  for (INT_PTR i = nFirst; i < items.GetSize(); ++i) SettlePopups(static_cast<MENU_LIST_ITEM*>(items[i]));
  return static_cast<int>(items.GetSize() - nFirst);
}

void CMenuListManager::DeleteItems(CPtrArray& items) {
  for (INT_PTR i = items.GetSize() - 1; i >= 0; --i) {
    FreeListItem(static_cast<MENU_LIST_ITEM*>(items[i]));
    items.RemoveAt(i);
  }
}

BOOL CMenuListManager::RenameUserFile(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  const CString folder = GetCurrentDirectoryA() + "\\SysFiles\\User\\";
  const CString from = folder + lpszOldName;
  if (!IsExistFileName(from)) return FALSE;
  CFile::Rename(from, folder + lpszNewName);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// CMenuListTree

IMPLEMENT_DYNAMIC(CMenuListTree, CXTTreeCtrl)

BEGIN_MESSAGE_MAP(CMenuListTree, CXTTreeCtrl)
  ON_NOTIFY_REFLECT(NM_CLICK, &CMenuListTree::OnClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CMenuListTree::OnClick)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMenuListTree::CMenuListTree() : m_bWrite(0) {}
CMenuListTree::~CMenuListTree() = default;

MENU_LIST_ITEM* CMenuListTree::GetEntry(HTREEITEM hItem) const {
  return hItem != nullptr ? reinterpret_cast<MENU_LIST_ITEM*>(GetItemData(hItem)) : nullptr;
}

BOOL CMenuListTree::IsShown(HTREEITEM hItem) const {
  return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == kMenuListShownImage;
}

void CMenuListTree::SetShown(HTREEITEM hItem, BOOL bShown) {
  SetItemState(hItem, INDEXTOSTATEIMAGEMASK(bShown ? kMenuListShownImage : kMenuListHiddenImage), TVIS_STATEIMAGEMASK);
}

void CMenuListTree::FillMenuListTree(HTREEITEM hParent, CPtrArray& items) {
  InsertItems(hParent, items);
  items.RemoveAll();
}

void CMenuListTree::InsertItems(HTREEITEM hParent, CPtrArray& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* pItem = static_cast<MENU_LIST_ITEM*>(items[i]);
    HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, pItem->strName, 0, 0,
                                 INDEXTOSTATEIMAGEMASK(kMenuListHiddenImage), TVIS_STATEIMAGEMASK,
                                 reinterpret_cast<LPARAM>(pItem), hParent, TVI_LAST);
    if (hItem == nullptr) {
      FreeListItem(pItem);
      continue;
    }
    if (pItem->nShown == 1) SetShown(hItem, TRUE);
    InsertItems(hItem, pItem->children);
    // The tree owns the children through their items now.
    pItem->children.RemoveAll();
  }
}

BOOL CMenuListTree::PresetState(HTREEITEM hItem, int nPreset, BOOL bCarried, BOOL& bFound) const {
  bFound = FALSE;
  if (nPreset == 0) return TRUE;
  const MENU_LIST_ITEM* pItem = GetEntry(hItem);
  if (pItem == nullptr) return bCarried;
  CString number;
  number.Format("%04d", atoi(pItem->strScreenNo));
  MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(number.Left(4));
  if (pRecord == nullptr) pRecord = CMainMenuMan::GetViewMenuRecordbyName(pItem->strName);
  if (pRecord == nullptr) return bCarried;
  bFound = TRUE;
  return (nPreset == 1 ? pRecord->optionScreen : pRecord->futureScreen) == '1';
}

void CMenuListTree::PresetChildren(HTREEITEM hParent, int nPreset, BOOL bCarried) {
  for (HTREEITEM h = GetChildItem(hParent); h != nullptr; h = GetNextSiblingItem(h)) {
    BOOL bFound = FALSE;
    const BOOL bState = PresetState(h, nPreset, bCarried, bFound);
    if (bFound) bCarried = bState;
    SetShown(h, bState);
    PresetChildren(h, nPreset, bState);
  }
}

void CMenuListTree::SetMenuListPreset(int nPreset) {
  for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextSiblingItem(h)) {
    BOOL bFound = FALSE;
    const BOOL bState = PresetState(h, nPreset, IsShown(h), bFound);
    SetShown(h, bState);
    PresetChildren(h, nPreset, bState);
  }
}

void CMenuListTree::SetSubtree(HTREEITEM hItem, BOOL bShown) {
  for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h)) {
    SetShown(h, bShown);
    SetSubtree(h, bShown);
  }
}

void CMenuListTree::ToggleFromClick(HTREEITEM hItem) {
  const BOOL bNew = !IsShown(hItem);
  SetSubtree(hItem, bNew);
  BOOL bState = bNew;
  HTREEITEM hChild = hItem;
  for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent)) {
    BOOL bParent = bState;
    for (HTREEITEM h = GetChildItem(hParent); h != nullptr && !bParent; h = GetNextSiblingItem(h))
      if (h != hChild && IsShown(h)) bParent = TRUE;
    SetShown(hParent, bParent);
    bState = bParent;
    hChild = hParent;
  }
  SelectItem(hItem);
}

void CMenuListTree::OnClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CPoint pt(::GetMessagePos());
  ScreenToClient(&pt);
  UINT nFlags = 0;
  HTREEITEM hItem = HitTest(pt, &nFlags);
  // The tree turns the clicked item's own image after this notification (a double click
  // on the box turns it once more, so it is a click of its own).
  if (hItem != nullptr && (nFlags & TVHT_ONITEMSTATEICON)) ToggleFromClick(hItem);
}

void CMenuListTree::WriteEntries(CProfileWriter& writer, HTREEITEM hParent) {
  for (HTREEITEM h = GetChildItem(hParent); h != nullptr; h = GetNextSiblingItem(h)) {
    WriteEntries(writer, h);
    if (const MENU_LIST_ITEM* pItem = GetEntry(h))
      WriteUserMenuEntry(writer, pItem->cKind, pItem->strName, pItem->strScreenNo, IsShown(h) ? 1 : 0);
  }
}

BOOL CMenuListTree::SaveMenuList(CString* pFailedFile) {
  m_bWrite = 1;
  if (GetSafeHwnd() == nullptr) return TRUE;
  CProfileWriter writer(UserMenuListPath(FALSE));
  WriteEntries(writer, TVI_ROOT);
  return writer.GetWriteCount() == 0 || writer.Save(pFailedFile);
}

void CMenuListTree::DeleteEntries(HTREEITEM hParent) {
  for (HTREEITEM h = GetChildItem(hParent); h != nullptr; h = GetNextSiblingItem(h)) {
    DeleteEntries(h);
    delete GetEntry(h);
    SetItemData(h, 0);
  }
}

void CMenuListTree::OnDestroy() {
  if (m_bWrite) {
    CProfileWriter writer(UserMenuListPath(FALSE));
    WriteEntries(writer, TVI_ROOT);
    if (writer.GetWriteCount() > 0) writer.Save();
  }
  DeleteEntries(TVI_ROOT);
  CXTTreeCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// CSetupMenuList

IMPLEMENT_DYNAMIC(CSetupMenuList, CFormWnd)

BEGIN_MESSAGE_MAP(CSetupMenuList, CFormWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(kMenuListPresetAll, &CSetupMenuList::OnPresetAll)
  ON_BN_CLICKED(kMenuListPresetStock, &CSetupMenuList::OnPresetStock)
  ON_BN_CLICKED(kMenuListPresetFutures, &CSetupMenuList::OnPresetFutures)
END_MESSAGE_MAP()

CSetupMenuList::CSetupMenuList() : CFormWnd(kSetupMenuListForm) { SetDialogColor(); }

CSetupMenuList::~CSetupMenuList() {
  // The window goes while the tree is still a CMenuListTree: it writes and frees its entries.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CSetupMenuList::DoDataExchange(CDataExchange* pDX) {
  CFormWnd::DoDataExchange(pDX);
  DDX_Control(pDX, kMenuListTree, m_tree);
  DDX_Control(pDX, kMenuListPresetAll, m_btnAll);
  DDX_Control(pDX, kMenuListPresetStock, m_btnStock);
  DDX_Control(pDX, kMenuListPresetFutures, m_btnFutures);
}

int CSetupMenuList::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CFormWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CSetupMenuList::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  if (m_stateImages.GetSafeHandle() == nullptr && m_stateImages.Create(15, 15, ILC_COLOR24 | ILC_MASK, 3, 1)) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(kMenuListStateBitmap)) m_stateImages.Add(&bitmap, RGB(255, 255, 255));
  }
  if (m_tree.GetSafeHwnd() != nullptr) m_tree.SetImageList(&m_stateImages, TVSIL_STATE);
  FillTree();
}

void CSetupMenuList::FillTree() {
  if (m_tree.GetSafeHwnd() == nullptr) return;
  CPtrArray items;
  m_manager.BuildMenuListItems(items);
  m_tree.FillMenuListTree(TVI_ROOT, items);
}

BOOL CSetupMenuList::SaveSettings(CString* pUnsaved) {
  CString failed;
  const BOOL bSaved = m_tree.SaveMenuList(&failed);
  if (!bSaved && pUnsaved != nullptr) *pUnsaved += failed + "\n";
  return bSaved;
}

void CSetupMenuList::ResetToDefault() { m_tree.SetMenuListPreset(0); }

void CSetupMenuList::ClearWriteFlag() { m_tree.ClearWriteFlag(); }

void CSetupMenuList::OnPresetAll() { m_tree.SetMenuListPreset(0); }
void CSetupMenuList::OnPresetStock() { m_tree.SetMenuListPreset(1); }
void CSetupMenuList::OnPresetFutures() { m_tree.SetMenuListPreset(2); }

void CSetupMenuList::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}

HBRUSH CSetupMenuList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return SettingsPageCtlColor(this, pDC, pWnd, nCtlColor, CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor));
}
