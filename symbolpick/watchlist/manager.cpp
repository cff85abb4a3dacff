// The watch-list manager: groups in the list box, the current group's items in the list
// view, the futures and options pages to add from, and the change records sent at close.
#include <cstring>
#include <new>
#include <vector>

#include "basekit/screenmsg.h"
#include "common/fields.h"
#include "symbolpick/watchlist.h"

using symbolpick::HasRecords;
using symbolpick::ResField;
using symbolpick::ResString;

namespace {

constexpr UINT kAskSave = 60410;
constexpr UINT kDuplicateNew = 60718;
constexpr UINT kEmptyName = 60704;
constexpr UINT kDuplicateRename = 60730;
constexpr UINT kAskDeleteGroup = 60333;
constexpr UINT kDuplicateItems = 60679;
constexpr UINT kLimit = 60504;
constexpr UINT kAskDeleteAll = 60332;
constexpr UINT kColumns = 60529;
constexpr UINT kNotSaved = 60411;  // "自选组[%s]的变更未能保存…"
constexpr UINT kNotSavedNoMemory = 60412;

int Ask(UINT nID, CWnd* pOwner, UINT nStyle) { return ScreenMsgBox(0, nID, pOwner, nStyle); }

void ShowText(const CString& text, CWnd* pOwner, UINT nStyle) { ScreenMsgBox(0, 0, pOwner, nStyle, text); }

INTEREST_ITEM* ItemOf(CListCtrl& list, int nRow) { return reinterpret_cast<INTEREST_ITEM*>(list.GetItemData(nRow)); }

// A row's number, code ("EMPTY" for a slot) and name.
struct RowTexts {
  CString number, code, name;
};

RowTexts TextsOf(int nRow, const INTEREST_ITEM* pItem) {
  RowTexts t;
  t.number.Format("%d", nRow + 1);
  t.code = "EMPTY";
  if (pItem && pItem->pCode) {
    t.code = CCodeTableMan::GetDisplayShorCodeString(pItem->pCode);
    t.code.TrimRight();
    t.name = CString(pItem->pCode->szName, sizeof pItem->pCode->szName);
    const int nul = t.name.Find('\0');
    if (nul >= 0) t.name = t.name.Left(nul);
    t.name.TrimRight();
  }
  return t;
}

void PutRow(CListCtrl& list, int nRow, INTEREST_ITEM* pItem, BOOL bInsert, const RowTexts& t) {
  if (bInsert)
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, nRow, t.number, 0, 0, 0, reinterpret_cast<LPARAM>(pItem));
  else {
    list.SetItemText(nRow, 0, t.number);
    list.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pItem));
  }
  list.SetItemText(nRow, 1, t.code);
  list.SetItemText(nRow, 2, t.name);
}

}  // namespace

namespace symbolpick {

WATCHLIST_CHANGE* NewWatchListChange(int nKind, LPCSTR lpszName, LPCSTR lpszOldName) {
  auto* change = new WATCHLIST_CHANGE;
  std::memset(change, 0, sizeof *change);
  change->nKind = nKind;
  if (lpszName) std::strncpy(change->szName, lpszName, sizeof change->szName - 1);
  if (lpszOldName) std::strncpy(change->szOldName, lpszOldName, sizeof change->szOldName - 1);
  return change;
}

void BroadcastWatchListChanges(CPtrArray& changes, long lKind) {
  if (changes.GetSize() > 0) {
    if (CWnd* main = AfxGetMainWnd())
      main->SendMessage(WM_TIV_BROADCAST_2524, reinterpret_cast<WPARAM>(&changes), static_cast<LPARAM>(lKind));
  }
  for (INT_PTR i = 0; i < changes.GetSize(); ++i) delete static_cast<WATCHLIST_CHANGE*>(changes.GetAt(i));
  changes.RemoveAll();
}

}  // namespace symbolpick

BEGIN_MESSAGE_MAP(CInterestManager, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_KICKIDLE, &CInterestManager::OnKickIdle)
  ON_MESSAGE(WM_GRID_MULTI_ADD, &CInterestManager::OnDbClickGrid)
  ON_MESSAGE(WM_GRID_SELECT_NOTIFY, &CInterestManager::OnGridDbClickGrid)
  ON_LBN_SELCHANGE(IDC_INTEREST_GROUPS, &CInterestManager::OnSelChangeGroupList)
  ON_NOTIFY(NM_DBLCLK, IDC_INTEREST_ITEMS, &CInterestManager::OnItemDblClk)
  ON_BN_CLICKED(IDC_INTEREST_NEW_GROUP, &CInterestManager::OnNewGroup)
  ON_BN_CLICKED(IDC_INTEREST_COPY_GROUP, &CInterestManager::OnCopyGroup)
  ON_BN_CLICKED(IDC_INTEREST_RENAME_GROUP, &CInterestManager::OnRenameGroup)
  ON_BN_CLICKED(IDC_INTEREST_DELETE_GROUP, &CInterestManager::OnDeleteGroup)
  ON_BN_CLICKED(IDC_INTEREST_ADD, &CInterestManager::OnAddItem)
  ON_BN_CLICKED(IDC_INTEREST_INSERT, &CInterestManager::OnInsertItem)
  ON_BN_CLICKED(IDC_INTEREST_ADD_ALL, &CInterestManager::OnAddAllItem)
  ON_BN_CLICKED(IDC_INTEREST_DELETE, &CInterestManager::OnDeleteItem)
  ON_BN_CLICKED(IDC_INTEREST_DELETE_ALL, &CInterestManager::OnDeleteAllItem)
  ON_BN_CLICKED(IDC_INTEREST_TOP, &CInterestManager::OnMoveTop)
  ON_BN_CLICKED(IDC_INTEREST_UP, &CInterestManager::OnMoveUp)
  ON_BN_CLICKED(IDC_INTEREST_DOWN, &CInterestManager::OnMoveDown)
  ON_BN_CLICKED(IDC_INTEREST_BOTTOM, &CInterestManager::OnMoveBottom)
  ON_BN_CLICKED(IDC_INTEREST_SAVE, &CInterestManager::OnSave)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_TOP, &CInterestManager::OnUpdateItemSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_UP, &CInterestManager::OnUpdateItemSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_DOWN, &CInterestManager::OnUpdateItemSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_BOTTOM, &CInterestManager::OnUpdateItemSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_DELETE, &CInterestManager::OnUpdateItemSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_INSERT, &CInterestManager::OnUpdateItemSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_ADD, &CInterestManager::OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_ADD_ALL, &CInterestManager::OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_DELETE_ALL, &CInterestManager::OnUpdateHasItems)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_COPY_GROUP, &CInterestManager::OnUpdateGroupSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_RENAME_GROUP, &CInterestManager::OnUpdateGroupSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_DELETE_GROUP, &CInterestManager::OnUpdateGroupSelected)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_EXPORT, &CInterestManager::OnUpdateNever)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_IMPORT, &CInterestManager::OnUpdateNever)
  ON_UPDATE_COMMAND_UI(IDC_INTEREST_SAVE, &CInterestManager::OnUpdateSave)
END_MESSAGE_MAP()

CInterestManager::CInterestManager(CWnd* pParent) : CDialog(IDD_INTEREST_MANAGER, pParent) {}

CInterestManager::CInterestManager(CWnd* pParent, CString strStartGroup, int nKind)
    : CDialog(IDD_INTEREST_MANAGER, pParent), m_lKind(nKind), m_strStartGroup(strStartGroup) {}

CInterestManager::~CInterestManager() {
  DeleteTabWnd();
  FreeLoadedItems();
  for (INT_PTR i = 0; i < m_arrChanges.GetSize(); ++i) delete static_cast<WATCHLIST_CHANGE*>(m_arrChanges.GetAt(i));
}

CString CInterestManager::GroupLineText(int nShortIndex, const CString& strName) {
  CString line;
  if (nShortIndex >= 0)
    line.Format("%02d ", nShortIndex);
  else
    line = "   ";
  return line + strName;
}

CString CInterestManager::GroupNameOf(int nLine) const {
  if (nLine < 0 || nLine >= m_listGroup.GetCount()) return CString();
  CString line;
  m_listGroup.GetText(nLine, line);
  return line.Mid(3);
}

CODE_TABLE* CInterestManager::ItemCode(int nRow) {
  if (nRow < 0 || nRow >= m_listItem.GetItemCount()) return nullptr;
  INTEREST_ITEM* item = ItemOf(m_listItem, nRow);
  return item ? item->pCode : nullptr;
}

void CInterestManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INTEREST_TAB, m_tab);
  DDX_Control(pDX, IDC_INTEREST_GROUPS, m_listGroup);
  DDX_Control(pDX, IDC_INTEREST_ITEMS, m_listItem);
}

void CInterestManager::CreateTabWnd() {
  DeleteTabWnd();
  m_pFuture = new CJongMokSelectChinaFuturePage(1);
  m_tab.AddPage(m_pFuture);
  if (HasRecords(CCodeTableMan::GetCodeArrayByOption())) {
    m_pOption = new CJongMokSelectChinaOptPage(1);
    m_tab.AddPage(m_pOption);
  }
}

void CInterestManager::DeleteTabWnd() {
  CTabNotifySheet* sheet = m_tab.GetPropertySheet();
  if (sheet->GetSafeHwnd()) sheet->DestroyWindow();
  sheet->Pages().RemoveAll();
  CPropertyPage* pages[2] = {m_pFuture, m_pOption};
  for (CPropertyPage* page : pages) {
    if (page && page->GetSafeHwnd()) page->DestroyWindow();
    delete page;
  }
  m_pFuture = nullptr;
  m_pOption = nullptr;
}

BOOL CInterestManager::OnInitDialog() {
  CreateTabWnd();
  CDialog::OnInitDialog();
  const int widths[3] = {40, 75, 145};
  for (int i = 0; i < 3; ++i) m_listItem.InsertColumn(i, ResField(kColumns, i), LVCFMT_LEFT, widths[i]);
  m_listItem.SetExtendedStyle(m_listItem.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  if (CHeaderCtrl* header = m_listItem.GetHeaderCtrl()) header->EnableWindow(FALSE);
  FillInterestGroupList();
  m_bModified = 0;
  return TRUE;
}

void CInterestManager::FillInterestGroupList() {
  m_listGroup.ResetContent();
  m_groupNames.RemoveAll();
  CUIntArray indexes;
  CInterestCodeMan::GetInterestGroupIdxList(m_groupNames, indexes, m_lKind);
  int line = 0, start = 0;
  for (POSITION pos = m_groupNames.GetHeadPosition(); pos != nullptr; ++line) {
    const CString name = m_groupNames.GetNext(pos);
    const int index = line < indexes.GetSize() ? static_cast<int>(indexes[line]) : -1;
    m_listGroup.AddString(GroupLineText(index, name));
    if (!m_strStartGroup.IsEmpty() && name == m_strStartGroup) start = line;
  }
  if (start <= 0 || start >= m_listGroup.GetCount()) start = 0;
  if (m_listGroup.GetCount() > 0) {
    m_listGroup.SetCurSel(start);
    m_nCurGroup = start;
    LoadInterestGroupItem();
    FillInterestGroupItem();
  }
}

void CInterestManager::FreeLoadedItems() { CInterestCodeMan::DeleteItems(&m_arrLoaded); }

void CInterestManager::ClearItemList() {
  if (!m_listItem.GetSafeHwnd()) return;
  for (int i = 0; i < m_listItem.GetItemCount(); ++i) delete ItemOf(m_listItem, i);
  m_listItem.DeleteAllItems();
}

BOOL CInterestManager::LoadInterestGroupItem() {
  FreeLoadedItems();
  INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(GroupNameOf(m_nCurGroup), m_lKind);
  if (group == nullptr) return FALSE;
  for (INT_PTR i = 0; i < group->arrItems.GetSize(); ++i) {
    const auto* stored = static_cast<INTEREST_ITEM*>(group->arrItems.GetAt(i));
    auto* item = new INTEREST_ITEM{0.0, 0.0, nullptr};
    if (stored) *item = *stored;
    try {
      m_arrLoaded.Add(item);
    } catch (...) {
      delete item;
      throw;
    }
  }
  return TRUE;
}

void CInterestManager::SetRow(int nRow, INTEREST_ITEM* pItem, BOOL bInsert) {
  PutRow(m_listItem, nRow, pItem, bInsert, TextsOf(nRow, pItem));
}

void CInterestManager::FillInterestGroupItem() {
  // Every row's texts before the list is cleared: short of memory, it stays as it was.
  std::vector<RowTexts> texts;
  texts.reserve(static_cast<size_t>(m_arrLoaded.GetSize()));
  for (INT_PTR i = 0; i < m_arrLoaded.GetSize(); ++i)
    texts.push_back(TextsOf(static_cast<int>(i), static_cast<INTEREST_ITEM*>(m_arrLoaded.GetAt(i))));
  ClearItemList();
  // The list takes the loaded records.
  for (INT_PTR i = 0; i < m_arrLoaded.GetSize(); ++i)
    PutRow(m_listItem, static_cast<int>(i), static_cast<INTEREST_ITEM*>(m_arrLoaded.GetAt(i)), TRUE,
           texts[static_cast<size_t>(i)]);
  m_arrLoaded.RemoveAll();
  m_bModified = 0;
}

BOOL CInterestManager::SaveInterestGroupItem() {
  if (m_nCurGroup < 0) return FALSE;
  CString name;
  int saved = 0;
  bool noMemory = false;
  try {
    name = GroupNameOf(m_nCurGroup);
    CPtrArray items;
    for (int i = 0; i < m_listItem.GetItemCount(); ++i) items.Add(ItemOf(m_listItem, i));
    ::SetLastError(ERROR_SUCCESS);
    saved = CInterestCodeMan::IsExistGroup(name, 1) ? CInterestCodeMan::ModifyGroup(name, &items, 0, m_lKind)
                                                    : CInterestCodeMan::AddNewGroup(name, &items, 0, m_lKind);
    noMemory = !saved && ::GetLastError() == ERROR_NOT_ENOUGH_MEMORY;
  } catch (CMemoryException* e) {
    e->Delete();
    noMemory = true;
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  if (!saved) {
    // The edit stays in the list, still modified, for another try.
    if (name.IsEmpty()) name = GroupNameOf(m_nCurGroup);
    CString text;
    text.Format(ResString(noMemory ? kNotSavedNoMemory : kNotSaved), static_cast<LPCSTR>(name));
    ShowText(text, this, MB_ICONSTOP | MB_TOPMOST);
    return FALSE;
  }
  m_bModified = 0;
  m_arrChanges.Add(symbolpick::NewWatchListChange(1, name));
  return TRUE;
}

int CInterestManager::OfferSave() {
  if (m_nCurGroup < 0 || !m_bModified) return kNothingToSave;
  if (Ask(kAskSave, this, MB_YESNO | MB_ICONQUESTION) != IDYES) return kSaveDeclined;
  return SaveInterestGroupItem() ? kSaved : kSaveFailed;
}

void CInterestManager::OnSave() {
  if (m_nCurGroup < 0) return;
  if (!SaveInterestGroupItem()) return;
  // The group as read back; when it cannot be read (short of memory) the list keeps the
  // edit, which is what was saved.
  try {
    if (LoadInterestGroupItem()) {
      FillInterestGroupItem();
      return;
    }
  } catch (CMemoryException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  FreeLoadedItems();
}

void CInterestManager::OnSelChangeGroupList() {
  const int line = m_listGroup.GetCurSel();
  if (line == m_nCurGroup) return;
  if (OfferSave() == kSaveFailed) {
    m_listGroup.SetCurSel(m_nCurGroup);  // the unsaved group stays shown
    return;
  }
  ClearItemList();
  m_nCurGroup = line;
  LoadInterestGroupItem();
  FillInterestGroupItem();
}

int CInterestManager::FindGroupLine(const CString& strName) const {
  for (int i = 0; i < m_listGroup.GetCount(); ++i)
    if (GroupNameOf(i).CompareNoCase(strName) == 0) return i;
  return -1;
}

void CInterestManager::OnNewGroup() {
  const int offered = OfferSave();
  if (offered == kSaveFailed) return;
  if (offered == kSaveDeclined) {
    LoadInterestGroupItem();
    FillInterestGroupItem();
  }
  CInterestGroupDlg dlg(this, 1);
  if (dlg.DoModal(CString(), m_lKind) != IDOK) return;
  const CString name = dlg.GetName();
  if (CInterestCodeMan::IsExistGroup(name, 1)) {
    Ask(kDuplicateNew, this, MB_ICONSTOP | MB_TOPMOST);
    m_listGroup.SetCurSel(FindGroupLine(name));
    return;
  }
  CInterestCodeMan::SetShortIdx(name, dlg.GetShortIndex(), m_lKind);
  const int line = m_listGroup.AddString(GroupLineText(dlg.GetShortIndex(), name));
  m_listGroup.SetCurSel(line);
  m_nCurGroup = line;
  ClearItemList();
  m_bModified = 1;
}

void CInterestManager::OnCopyGroup() {
  const int selected = m_listGroup.GetCurSel();
  if (selected < 0) return;
  CInterestGroupDlg dlg(this, 2);
  // A cancelled copy leaves the current group as it was.
  if (dlg.DoModal(GroupNameOf(selected) + " Copy", m_lKind) != IDOK) return;
  const CString name = dlg.GetName();
  if (CInterestCodeMan::IsExistGroup(name, 1)) {
    Ask(kDuplicateNew, this, MB_ICONSTOP | MB_TOPMOST);
    return;
  }
  if (m_bModified && m_nCurGroup >= 0 && !SaveInterestGroupItem()) return;
  CInterestCodeMan::SetShortIdx(name, dlg.GetShortIndex(), m_lKind);
  const int line = m_listGroup.AddString(GroupLineText(dlg.GetShortIndex(), name));
  m_listGroup.SetCurSel(line);
  m_nCurGroup = line;
  m_bModified = 1;
}

void CInterestManager::OnRenameGroup() {
  const int selected = m_listGroup.GetCurSel();
  if (selected < 0) return;
  const CString oldName = GroupNameOf(selected);
  CInterestGroupDlg dlg(this, 3);
  if (dlg.DoModal(oldName, m_lKind) != IDOK) return;
  const CString name = dlg.GetName();
  if (name.IsEmpty()) {
    Ask(kEmptyName, this, MB_ICONSTOP | MB_TOPMOST);
    return;
  }
  if (CInterestCodeMan::IsExistGroup(name, 1)) {
    Ask(kDuplicateRename, this, MB_ICONSTOP | MB_TOPMOST);
    return;
  }
  if (!CInterestCodeMan::RenameGroup(oldName, name, m_lKind)) return;
  m_listGroup.DeleteString(selected);
  m_listGroup.InsertString(selected, GroupLineText(CInterestCodeMan::GetShortIndexByGroupName(name, m_lKind), name));
  m_listGroup.SetCurSel(selected);
  m_nCurGroup = selected;
  m_groupNames.RemoveAll();
  CInterestCodeMan::GetInterestGroupList(m_groupNames, m_lKind, 1);
  m_arrChanges.Add(symbolpick::NewWatchListChange(2, name, oldName));
}

void CInterestManager::OnDeleteGroup() {
  const int selected = m_listGroup.GetCurSel();
  if (selected < 0) return;
  if (Ask(kAskDeleteGroup, this, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const CString name = GroupNameOf(selected);
  m_listGroup.DeleteString(selected);
  ClearItemList();
  m_nCurGroup = -1;
  CInterestCodeMan::RemoveGroup(name, m_lKind);
  m_arrChanges.Add(symbolpick::NewWatchListChange(0, name));
  m_bModified = 0;
}

// ---- Items ----

CJongMokSelectGrid* CInterestManager::ActiveGrid(BOOL& bOptions) {
  bOptions = FALSE;
  if (!m_tab.GetPropertySheet()->GetSafeHwnd()) return nullptr;
  CPropertyPage* active = m_tab.GetActivePage();
  CJongMokSelectGrid* grid = nullptr;
  if (active && active == m_pFuture)
    grid = &m_pFuture->CodeGrid();
  else if (active && active == m_pOption) {
    grid = &m_pOption->ChainGrid();
    bOptions = TRUE;
  }
  return grid && grid->GetSafeHwnd() ? grid : nullptr;
}

void CInterestManager::RowRecords(CJongMokSelectGrid& grid, BOOL bOptions, LONG row, BOOL bAll, CPtrArray& records) {
  CString code;
  if (bAll || grid.IsSelected(0, row)) {
    if (CODE_TABLE* record = grid.GetFullCode(0, row, code)) records.Add(record);
  }
  if (bOptions && (bAll || grid.IsSelected(2, row))) {
    if (CODE_TABLE* record = grid.GetFullCode(2, row, code)) records.Add(record);
  }
}

BOOL CInterestManager::RealAdd(CODE_TABLE* pCode, int nPos) {
  for (int i = 0; i < m_listItem.GetItemCount(); ++i)
    if (ItemCode(i) == pCode) return FALSE;
  SetRow(nPos, new INTEREST_ITEM{0.0, 0.0, pCode}, TRUE);
  return TRUE;
}

int CInterestManager::AddRecords(const CPtrArray& records, int& nPos) {
  int refused = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const int at = nPos < 0 ? m_listItem.GetItemCount() : nPos;
    if (!RealAdd(static_cast<CODE_TABLE*>(records.GetAt(i)), at)) {
      ++refused;
      continue;
    }
    if (nPos >= 0) ++nPos;
  }
  return refused;
}

void CInterestManager::SelectOnly(int nRow) {
  for (int i = 0; i < m_listItem.GetItemCount(); ++i) m_listItem.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (nRow < 0 || nRow >= m_listItem.GetItemCount()) return;
  m_listItem.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_listItem.EnsureVisible(nRow, FALSE);
}

void CInterestManager::RenumberFrom(int nRow) {
  CString number;
  for (int i = nRow < 0 ? 0 : nRow; i < m_listItem.GetItemCount(); ++i) {
    number.Format("%d", i + 1);
    m_listItem.SetItemText(i, 0, number);
  }
}

void CInterestManager::AddSelected(BOOL bInsert) {
  int pos = -1;
  if (bInsert) {
    pos = m_listItem.GetNextItem(-1, LVNI_SELECTED);
    if (pos < 0) return;
  }
  BOOL bOptions = FALSE;
  CJongMokSelectGrid* grid = ActiveGrid(bOptions);
  if (grid == nullptr) return;
  CPtrArray records;
  for (LONG row = 0; row < grid->GetNumberRows(); ++row) RowRecords(*grid, bOptions, row, FALSE, records);
  const int start = pos;
  const int refused = AddRecords(records, pos);
  if (bInsert) RenumberFrom(start);
  m_bModified = 1;
  const int last = m_listItem.GetItemCount() - 1;
  SelectOnly(bInsert && pos - 1 >= 1 ? pos - 1 : last);
  if (refused > 0) {
    CString text;
    text.Format(ResString(kDuplicateItems), static_cast<int>(records.GetSize()), refused);
    ShowText(text, this, MB_ICONSTOP);
  }
}

void CInterestManager::OnAddItem() {
  if (m_listGroup.GetCurSel() >= 0) AddSelected(FALSE);
}
void CInterestManager::OnInsertItem() { AddSelected(TRUE); }

void CInterestManager::OnAddAllItem() {
  BOOL bOptions = FALSE;
  CJongMokSelectGrid* grid = ActiveGrid(bOptions);
  if (grid == nullptr) return;
  const LONG rows = grid->GetNumberRows();
  int pos = -1, refused = 0;
  BOOL bStopped = FALSE;
  for (LONG row = 0; row < rows; ++row) {
    if (m_listItem.GetItemCount() >= WATCHLIST_MAX_ITEMS) {
      bStopped = TRUE;
      break;
    }
    CPtrArray records;
    RowRecords(*grid, bOptions, row, TRUE, records);
    refused += AddRecords(records, pos);
  }
  m_bModified = 1;
  if (bStopped) {
    CString text;
    text.Format(ResString(kLimit), WATCHLIST_MAX_ITEMS);
    ShowText(text, this, MB_ICONSTOP);
    return;
  }
  SelectOnly(m_listItem.GetItemCount() - 1);
  if (refused > 0) {
    CString text;
    text.Format(ResString(kDuplicateItems), static_cast<int>(rows), refused);
    ShowText(text, this, MB_ICONSTOP);
  }
}

void CInterestManager::OnDeleteItem() {
  int first = -1;
  for (int i = m_listItem.GetItemCount() - 1; i >= 0; --i) {
    if (!(m_listItem.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    delete ItemOf(m_listItem, i);
    m_listItem.DeleteItem(i);
    first = i;
  }
  if (first < 0) return;
  RenumberFrom(first);
  m_bModified = 1;
}

void CInterestManager::OnDeleteAllItem() {
  if (Ask(kAskDeleteAll, this, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  ClearItemList();
  m_bModified = 1;
}

void CInterestManager::RewriteRows(const CPtrArray& items, const CByteArray& selected) {
  int focus = -1;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    SetRow(static_cast<int>(i), static_cast<INTEREST_ITEM*>(items.GetAt(i)), FALSE);
    const UINT state = selected[i] ? LVIS_SELECTED : 0;
    m_listItem.SetItemState(static_cast<int>(i), state, LVIS_SELECTED | LVIS_FOCUSED);
    if (selected[i] && focus < 0) focus = static_cast<int>(i);
  }
  if (focus >= 0) {
    m_listItem.SetItemState(focus, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_listItem.EnsureVisible(focus, FALSE);
  }
}

void CInterestManager::MoveStep(BOOL bUp) {
  const int count = m_listItem.GetItemCount();
  if (count < 2) return;
  CPtrArray items;
  CByteArray selected;
  CUIntArray pending;  // rows still to be handled, in handling order
  for (int i = 0; i < count; ++i) {
    items.Add(ItemOf(m_listItem, i));
    const BOOL on = (m_listItem.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    selected.Add(on ? 1 : 0);
  }
  for (int i = 0; i < count; ++i) {
    const int row = bUp ? i : count - 1 - i;
    if (selected[row]) pending.Add(row);
  }
  if (pending.GetSize() == 0) return;
  for (INT_PTR n = 0; n < pending.GetSize(); ++n) {
    const int row = static_cast<int>(pending[n]);
    if (bUp && row == 0) {
      // The first row goes to the end; every other row moves up one.
      void* item = items[0];
      items.RemoveAt(0);
      items.Add(item);
      selected.RemoveAt(0);
      selected.Add(1);
      for (INT_PTR k = n + 1; k < pending.GetSize(); ++k) pending[k] = pending[k] - 1;
    } else if (!bUp && row == count - 1) {
      void* item = items[count - 1];
      items.RemoveAt(count - 1);
      items.InsertAt(0, item);
      selected.RemoveAt(count - 1);
      selected.InsertAt(0, 1);
      for (INT_PTR k = n + 1; k < pending.GetSize(); ++k) pending[k] = pending[k] + 1;
    } else {
      const int other = bUp ? row - 1 : row + 1;
      void* item = items[row];
      items[row] = items[other];
      items[other] = item;
      const BYTE flag = selected[row];
      selected[row] = selected[other];
      selected[other] = flag;
    }
  }
  RewriteRows(items, selected);
  m_bModified = 1;
}

void CInterestManager::MoveToEnd(BOOL bTop) {
  const int count = m_listItem.GetItemCount();
  if (count < 2) return;
  CPtrArray chosen, rest, items;
  CByteArray selected;
  for (int i = 0; i < count; ++i) {
    const BOOL on = (m_listItem.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    (on ? chosen : rest).Add(ItemOf(m_listItem, i));
  }
  if (chosen.GetSize() == 0) return;
  const CPtrArray& first = bTop ? chosen : rest;
  const CPtrArray& second = bTop ? rest : chosen;
  BOOL moved = FALSE;
  for (INT_PTR i = 0; i < first.GetSize(); ++i) {
    items.Add(first[i]);
    selected.Add(bTop ? 1 : 0);
  }
  for (INT_PTR i = 0; i < second.GetSize(); ++i) {
    items.Add(second[i]);
    selected.Add(bTop ? 0 : 1);
  }
  for (int i = 0; i < count; ++i)
    if (items[i] != reinterpret_cast<void*>(ItemOf(m_listItem, i))) moved = TRUE;
  RewriteRows(items, selected);
  if (!bTop) m_listItem.EnsureVisible(count - 1, FALSE);
  if (moved) m_bModified = 1;
}

void CInterestManager::OnMoveTop() { MoveToEnd(TRUE); }
void CInterestManager::OnMoveUp() { MoveStep(TRUE); }
void CInterestManager::OnMoveDown() { MoveStep(FALSE); }
void CInterestManager::OnMoveBottom() { MoveToEnd(FALSE); }

void CInterestManager::OnItemDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* info = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  if (info->iItem >= 0) OnDeleteItem();
  *pResult = 0;
}

LRESULT CInterestManager::OnDbClickGrid(WPARAM, LPARAM) {
  AddSelected(FALSE);
  return 0;
}

LRESULT CInterestManager::OnGridDbClickGrid(WPARAM, LPARAM) {
  AddSelected(FALSE);
  return 0;
}

BOOL CInterestManager::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
    if (pMsg->hwnd == m_listItem.GetSafeHwnd()) {
      OnDeleteItem();
      return TRUE;
    }
    if (pMsg->hwnd == m_listGroup.GetSafeHwnd() && m_listGroup.GetCurSel() >= 0) {
      OnDeleteGroup();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// ---- Button states ----

LRESULT CInterestManager::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CInterestManager::OnUpdateItemSelected(CCmdUI* pCmdUI) { pCmdUI->Enable(m_listItem.GetSelectedCount() > 0); }
void CInterestManager::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
void CInterestManager::OnUpdateNever(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CInterestManager::OnUpdateHasItems(CCmdUI* pCmdUI) { pCmdUI->Enable(m_listItem.GetItemCount() > 0); }
void CInterestManager::OnUpdateGroupSelected(CCmdUI* pCmdUI) { pCmdUI->Enable(m_listGroup.GetCurSel() >= 0); }
void CInterestManager::OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bModified != 0); }

// ---- Close ----

void CInterestManager::OnCancel() {
  if (OfferSave() == kSaveFailed) return;  // the dialog stays open with the edit
  symbolpick::BroadcastWatchListChanges(m_arrChanges, m_lKind);
  FreeLoadedItems();
  CDialog::OnCancel();
}

void CInterestManager::OnDestroy() {
  DeleteTabWnd();
  FreeLoadedItems();
  ClearItemList();
  CDialog::OnDestroy();
}
