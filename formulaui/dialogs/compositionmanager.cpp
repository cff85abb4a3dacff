// The system composition dialog: the strategy files with new, copy, rename and delete, the
// signals that can be added under an order-kind filter, the pages of the selected strategy,
// saving with the merge of its signals, and the notices to the open strategy charts.
#include <cstring>

#include "formulaui/composition.h"
#include "platform/afxcmn.h"
#include "platform/winfile.h"
#include "platform/winnls.h"

namespace {

enum : UINT {
  kTextInputs = 20039,
  kTextDeleteMany = 20041,
  kTextDeleteOne = 20042,
  kTextDeleteCaption = 20043,
  kTextColumnModified = 20047,
  kTextColumnName = 20048,
  kTextFilters = 20112,
  kTextSignalColumns = 20113,
  kTextRenameInUse = 20125,
  kTextOkButton = 20127,
  kTextCloseUnsaved = 20128,
  kTextNameExists = 20129,
  kTextRenameFailed = 20130,
  kTextNoSignals = 20131,
  kTextSaveChanges = 20132,
  kTextInUseByChart = 10543,
  kStrategyImages = 547
};

// The kind images are the open-formula dialog's, drawn on this mask colour.
constexpr COLORREF kImageMask = RGB(255, 0, 255);

enum : int { kTreeAdded = 1, kTreeRenamed = 2, kTreeDeleted = 4, kStrategyImage = 5 };

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

bool FileExists(LPCSTR path) { return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

int Count(const CPtrArray* list) { return list != nullptr ? static_cast<int>(list->GetSize()) : 0; }

bool TitleBelow(CListCtrl& list, int nRow, LPCSTR lpszTitle) {
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, SORT_STRINGSORT | NORM_IGNOREWIDTH, list.GetItemText(nRow, 0), -1,
                         lpszTitle, -1) == CSTR_LESS_THAN;
}

// The row before which a title goes to keep the list in ascending order.
int AscendingPlace(CListCtrl& list, LPCSTR lpszTitle) {
  int at = 0;
  while (at < list.GetItemCount() && TitleBelow(list, at, lpszTitle)) ++at;
  return at;
}

void ReplaceHeader(CListCtrl& list, AdvHeaderCtrl& header) {
  if (header.GetSafeHwnd() != nullptr) return;
  if (CHeaderCtrl* own = list.GetHeaderCtrl()) header.SubclassWindow(own->GetSafeHwnd());
}

}  // namespace

IMPLEMENT_DYNAMIC(CSystemCompositionManager, CLangRefDefDlg)

BEGIN_MESSAGE_MAP(CSystemCompositionManager, CLangRefDefDlg)
  ON_BN_CLICKED(CSystemCompositionManager::kNew, &CSystemCompositionManager::OnBtnNewItem)
  ON_BN_CLICKED(CSystemCompositionManager::kCopy, &CSystemCompositionManager::OnBtnCopyItem)
  ON_BN_CLICKED(CSystemCompositionManager::kRename, &CSystemCompositionManager::OnBtnRenameItem)
  ON_BN_CLICKED(CSystemCompositionManager::kDelete, &CSystemCompositionManager::OnBtnDeleteItem)
  ON_BN_CLICKED(CSystemCompositionManager::kAdd, &CSystemCompositionManager::OnBtnAddSignals)
  ON_BN_CLICKED(CSystemCompositionManager::kDeleteSignals, &CSystemCompositionManager::OnBtnDeleteSignals)
  ON_BN_CLICKED(CSystemCompositionManager::kDeleteAllSignals, &CSystemCompositionManager::OnBtnDeleteAllSignals)
  ON_BN_CLICKED(CSystemCompositionManager::kUp, &CSystemCompositionManager::OnBtnUp)
  ON_BN_CLICKED(CSystemCompositionManager::kDown, &CSystemCompositionManager::OnBtnDown)
  ON_CBN_SELCHANGE(CSystemCompositionManager::kFilter, &CSystemCompositionManager::OnSignalChange)
  ON_NOTIFY(LVN_ITEMCHANGING, CSystemCompositionManager::kStrategyList, &CSystemCompositionManager::OnStrategychanging)
  ON_NOTIFY(LVN_COLUMNCLICK, CSystemCompositionManager::kSignalList, &CSystemCompositionManager::OnColumnclick)
  ON_NOTIFY(NM_DBLCLK, CSystemCompositionManager::kSignalList, &CSystemCompositionManager::OnSignalDoubleClick)
  ON_MESSAGE(WM_SHEET_TAB_CHANGED, &CSystemCompositionManager::OnTabChange)
  ON_MESSAGE(CFormulaPropertySheet::kProbeMessage, &CSystemCompositionManager::OnFomulaRemoveDlg)
  ON_MESSAGE(WM_KICKIDLE, &CSystemCompositionManager::OnKickIdle)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kCopy, &CSystemCompositionManager::OnUpdateStrategyCommand)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kRename, &CSystemCompositionManager::OnUpdateStrategyCommand)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kDelete, &CSystemCompositionManager::OnUpdateDelete)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kUp, &CSystemCompositionManager::OnUpdateSignalCommand)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kDown, &CSystemCompositionManager::OnUpdateSignalCommand)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kDeleteSignals, &CSystemCompositionManager::OnUpdateSignalCommand)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kDeleteAllSignals, &CSystemCompositionManager::OnUpdateDeleteAll)
  ON_UPDATE_COMMAND_UI(CSystemCompositionManager::kAdd, &CSystemCompositionManager::OnUpdateAdd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSystemCompositionManager::CSystemCompositionManager(LPCSTR lpszUserId, LPCSTR lpszStrategyName, CWnd* pParentWnd)
    : CLangRefDefDlg(IDD, pParentWnd),
      userId(lpszUserId != nullptr ? lpszUserId : ""),
      strategyName(lpszStrategyName != nullptr ? lpszStrategyName : "") {}

CSystemCompositionManager::~CSystemCompositionManager() {
  FreeCopies();
  FreeSnapshot();
}

INT_PTR CSystemCompositionManager::DoModal() {
  CResrcSwitcher switcher;
  switcher.SwitchInstance();
  const INT_PTR result = CDialog::DoModal();
  switcher.RestoreInstance();
  return result;
}

// ---- Set-up ----------------------------------------------------------------------------------

BOOL CSystemCompositionManager::OnInitDialog() {
  CLangRefDefDlg::OnInitDialog();
  // The pages take their templates and captions from the language library selected now.
  m_addPage.Construct(CSysCompositionAddPage::IDD);
  m_inputPage.Construct(CSysCompositionInputPage::IDD, kTextInputs);
  m_stylePage.Construct(CSysCompositionStylePage::IDD);
  m_pyramidPage.Construct(CSysCompositionPyramidPage::IDD);
  m_generalPage.Construct(CSysCompositionPage::IDD);
  if (m_tabs.m_sheet.GetPageCount() == 0)
    for (int i = kPageAdd; i <= kPageGeneral; ++i) m_tabs.m_sheet.AddPage(Page(i));
  m_tabs.SubclassDlgItem(kTabs, this);
  CenterWindow();
  UpdateOKButton(0);
  LoadStrategyListRect();
  LoadSystemListRect();
  ShowPage(kPageAdd);
  return TRUE;
}

CCompositionPage* CSystemCompositionManager::Page(int nIndex) {
  CCompositionPage* pages[] = {&m_addPage, &m_inputPage, &m_stylePage, &m_pyramidPage, &m_generalPage};
  return nIndex >= 0 && nIndex <= kPageGeneral ? pages[nIndex] : nullptr;
}

CCompositionPage* CSystemCompositionManager::ActivePage() {
  if (m_tabs.m_sheet.GetSafeHwnd() == nullptr) return nullptr;
  return dynamic_cast<CCompositionPage*>(m_tabs.m_sheet.GetActivePage());
}

void CSystemCompositionManager::ShowPage(int nIndex) {
  if (m_tabs.m_sheet.GetSafeHwnd() != nullptr) m_tabs.m_sheet.SetActivePage(nIndex);
}

void CSystemCompositionManager::LoadStrategyListRect() {
  m_strategyList.SubclassDlgItem(kStrategyList, this);
  CBitmap bitmap;
  CResrcSwitcher switcher;
  if (m_images.GetSafeHandle() == nullptr && switcher.LoadBitmap(kStrategyImages, bitmap) &&
      m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 8)) {
    m_images.Add(&bitmap, kImageMask);
    m_strategyList.SetImageList(&m_images, LVSIL_SMALL);
  }
  m_strategyList.SetExtendedStyle(m_strategyList.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_ONECLICKACTIVATE |
                                  LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  m_strategyList.InsertColumn(0, Resource(kTextColumnName), LVCFMT_LEFT, 215);
  m_strategyList.InsertColumn(1, Resource(kTextColumnModified), LVCFMT_LEFT, 110);
  ReplaceHeader(m_strategyList, m_strategyHeader);
  FillStrategyItemList();
}

void CSystemCompositionManager::FreeListRows(CListCtrl& list) {
  if (list.GetSafeHwnd() == nullptr) return;
  CPtrArray rows;
  for (int row = 0; row < list.GetItemCount(); ++row) rows.Add(reinterpret_cast<void*>(list.GetItemData(row)));
  list.DeleteAllItems();
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) delete static_cast<_OPEN_ITEM_STRUCT*>(rows.GetAt(i));
}

void CSystemCompositionManager::FillStrategyItemList() {
  const int saved = refusing;
  refusing = 1;  // rows going away are no strategy change
  FreeListRows(m_strategyList);
  refusing = saved;
  m_strategyList.SetRedraw(FALSE);
  if (CPtrArray* items = CFormulaManager::GetFormulaFileList(KIND_STRATEGY, FALSE)) {
    for (INT_PTR i = 0; i < items->GetSize(); ++i) StrategyLoadItem(static_cast<_OPEN_ITEM_STRUCT*>(items->GetAt(i)));
    delete items;  // the rows own the records
  }
  m_strategyList.SetRedraw(TRUE);
  if (m_strategyList.GetItemCount() == 0) return;
  const int row = FindStrategyRow(strategyName);
  SelectStrategyRow(row >= 0 ? row : 0);
}

int CSystemCompositionManager::StrategyLoadItem(_OPEN_ITEM_STRUCT* pItem) {
  const int at = AscendingPlace(m_strategyList, pItem->title);
  const int row = m_strategyList.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, at, pItem->title, 0, 0,
                                            kStrategyImage, reinterpret_cast<LPARAM>(pItem));
  CString time;
  time.Format("%d/%02d/%02d  %02d:%02d", pItem->modified.wYear, pItem->modified.wMonth, pItem->modified.wDay,
              pItem->modified.wHour, pItem->modified.wMinute);
  m_strategyList.SetItemText(row, 1, time);
  return row;
}

int CSystemCompositionManager::FindStrategyRow(const CString& name) {
  for (int row = 0; row < m_strategyList.GetItemCount(); ++row)
    if (m_strategyList.GetItemText(row, 0).Left(name.GetLength()).CompareNoCase(name) == 0) return row;
  return -1;
}

void CSystemCompositionManager::SelectStrategyRow(int nRow) {
  if (nRow < 0 || nRow >= m_strategyList.GetItemCount()) return;
  const int saved = refusing;
  refusing = 1;  // dropping the other rows' selection changes nothing
  for (int row = m_strategyList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_strategyList.GetNextItem(row, LVNI_SELECTED))
    if (row != nRow) m_strategyList.SetItemState(row, 0, LVIS_SELECTED);
  refusing = saved;
  m_strategyList.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_strategyList.EnsureVisible(nRow, FALSE);
}

_OPEN_ITEM_STRUCT* CSystemCompositionManager::SelectedStrategy() {
  if (m_strategyList.GetSafeHwnd() == nullptr) return nullptr;
  const int row = m_strategyList.GetNextItem(-1, LVNI_SELECTED);
  return row >= 0 ? reinterpret_cast<_OPEN_ITEM_STRUCT*>(m_strategyList.GetItemData(row)) : nullptr;
}

void CSystemCompositionManager::LoadSystemListRect() {
  m_signalList.SubclassDlgItem(kSignalList, this);
  const CString titles = Resource(kTextSignalColumns);
  const int widths[] = {87, 60, 60, 60, 60};
  for (int c = 0; c < 5; ++c) {
    CString title;
    AfxExtractSubString(title, titles, c, '|');
    m_signalList.InsertColumn(c, title, LVCFMT_CENTER, widths[c]);
  }
  ReplaceHeader(m_signalList, m_signalHeader);
  m_filterCombo.SubclassDlgItem(kFilter, this);
  const CString filters = Resource(kTextFilters);
  for (int i = 0; i < 6; ++i) {
    CString filter;
    AfxExtractSubString(filter, filters, i, '|');
    m_filterCombo.AddString(filter);
  }
  m_filterCombo.SetCurSel(0);
  signalFilter = 0;
  m_signalList.SetExtendedStyle(m_signalList.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT |
                                LVS_EX_GRIDLINES);
  FillSysItemList();
}

int CSystemCompositionManager::CheckSignal(int nFilter, const int flags[4]) {
  const bool buy = flags[0] > 0, sell = flags[1] > 0, exitLong = flags[2] > 0, exitShort = flags[3] > 0;
  const bool entry = buy || sell, exit = exitLong || exitShort;
  switch (nFilter) {
    case 0:
      return 1;
    case 1:
      return entry && !exit;
    case 2:
      return exit && !entry;
    case 3:
      return (buy || exitLong) && !(sell || exitShort);
    case 4:
      return (sell || exitShort) && !(buy || exitLong);
    case 5:
      return entry && exit;
    default:
      return 0;
  }
}

void CSystemCompositionManager::FillSysItemList() {
  FreeListRows(m_signalList);
  m_signalList.SetRedraw(FALSE);
  CPtrArray items;
  CFormulaManager::GetFormulaFileInfoList(&items, KIND_SIGNAL, FALSE);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* item = static_cast<_OPEN_ITEM_STRUCT*>(items.GetAt(i));
    // A signal under a password is not offered: its text cannot be merged.
    bool offered = item->verified != 0 && item->securityFlags != FORMULA_SECURITY_PASSWORD;
    FormulaHeader header;
    FormulaSecurity security;
    if (offered) offered = CFormulaManager::GetFomulaCommonData(item, &header, &security, TRUE) == 0;
    // The item's marks are buy, exit long, sell, exit short; the filter takes block order.
    const int flags[4] = {item->orderKinds[0], item->orderKinds[2], item->orderKinds[1], item->orderKinds[3]};
    if (!offered || !CheckSignal(signalFilter, flags)) {
      delete item;
      continue;
    }
    SysLoadItem(item);
  }
  m_signalList.SetRedraw(TRUE);
}

void CSystemCompositionManager::SysLoadItem(_OPEN_ITEM_STRUCT* pItem) {
  const int at = AscendingPlace(m_signalList, pItem->title);
  const int row =
      m_signalList.InsertItem(LVIF_TEXT | LVIF_PARAM, at, pItem->title, 0, 0, 0, reinterpret_cast<LPARAM>(pItem));
  for (int k = 0; k < 4; ++k)
    if (pItem->orderKinds[k] > 0) m_signalList.SetCheckbox(row, k + 1, 1);
}

void CSystemCompositionManager::OnSignalChange() {
  const int selection = m_filterCombo.GetCurSel();
  signalFilter = selection >= 0 && selection <= 5 ? selection : 0;
  FillSysItemList();
}

void CSystemCompositionManager::OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if (click->iSubItem != 0) return;
  if (sortList != nullptr && sortColumn == click->iSubItem)
    sortAscending = !sortAscending;
  else
    sortAscending = 1;
  sortColumn = click->iSubItem;
  sortList = &m_signalList;
  COpenFormulaDlg::SortItemsByText(&m_signalList, sortColumn, sortAscending, 0, -1);
  if (m_signalHeader.GetSafeHwnd() != nullptr) m_signalHeader.SetSortImage(sortColumn, sortAscending);
}

// ---- The strategy and its copies -------------------------------------------------------------

void CSystemCompositionManager::FreeCopies() {
  CFormulaManager::DeleteFormulaPointer(workInfo, TRUE);
  CFormulaManager::DeleteFormulaPointer(loadedInfo, TRUE);
  workInfo = loadedInfo = nullptr;
}

void CSystemCompositionManager::FreeSnapshot() {
  if (inputSnapshot == nullptr) return;
  for (INT_PTR i = 0; i < inputSnapshot->GetSize(); ++i) delete static_cast<FormulaInput*>(inputSnapshot->GetAt(i));
  delete inputSnapshot;
  inputSnapshot = nullptr;
}

void CSystemCompositionManager::ResetTempArray() {
  FreeSnapshot();
  if (workInfo == nullptr) return;
  inputSnapshot = new CPtrArray;
  const CPtrArray* inputs = CFormulaManager::GetFormulaInputs(workInfo);
  for (int i = 0; i < Count(inputs); ++i)
    if (const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i)))
      inputSnapshot->Add(new FormulaInput(*input));
}

void CSystemCompositionManager::PutBackValues(const CPtrArray* pFrom) {
  CPtrArray* inputs = CFormulaManager::GetFormulaInputs(workInfo);
  for (int i = 0; i < Count(pFrom); ++i) {
    const auto* from = static_cast<const FormulaInput*>(pFrom->GetAt(i));
    if (from == nullptr) continue;
    for (int j = 0; j < Count(inputs); ++j) {
      auto* to = static_cast<FormulaInput*>(inputs->GetAt(j));
      if (to == nullptr || to->name.CompareNoCase(from->name) != 0) continue;
      to->name = from->name;
      to->value = from->value;
    }
  }
}

void CSystemCompositionManager::SaveCheckValues() {
  if (inputSnapshot == nullptr) ResetTempArray();
  PutBackValues(inputSnapshot);
  ResetTempArray();
}

void CSystemCompositionManager::ReSetOriValue() {
  PutBackValues(CFormulaManager::GetFormulaInputs(loadedInfo));
  ResetTempArray();
}

void CSystemCompositionManager::UpdateOKButton(int bModified) {
  modified = bModified;
  CString text;
  AfxExtractSubString(text, Resource(kTextOkButton), bModified ? 0 : 1, '|');
  if (GetSafeHwnd() != nullptr) SetDlgItemText(IDOK, text);
}

void CSystemCompositionManager::LoadCreatedPages() {
  for (int i = kPageAdd; i <= kPageGeneral; ++i)
    if (CCompositionPage* page = Page(i); page->GetSafeHwnd() != nullptr) page->LoadPageData();
}

void CSystemCompositionManager::TakeStrategy(const _FORMULA_BASICINFO& loaded) {
  FreeCopies();
  workInfo = new _FORMULA_BASICINFO;
  loadedInfo = new _FORMULA_BASICINFO;
  CFormulaManager::CopyFormulaPointer(workInfo, &loaded);
  CFormulaManager::CopyFormulaPointer(loadedInfo, &loaded);
  ResetTempArray();
  strategyName = loaded.name;
  // Every page made so far shows the new strategy, so none writes the previous one's values.
  LoadCreatedPages();
}

int CSystemCompositionManager::GetFormulaInfoFromPath(LPCSTR lpszPath, _FORMULA_BASICINFO* pInfo) {
  if (!FileExists(lpszPath)) return -3;
  pInfo->path = lpszPath;
  CFormulaManager manager;
  return manager.LoadFormula(pInfo, FALSE, FALSE);
}

int CSystemCompositionManager::AskToSave() {
  CString text;
  text.Format(Resource(kTextSaveChanges), strategyName.GetString());
  return MessageBox(text, "", MB_YESNO | MB_ICONERROR) == IDYES ? IDYES : IDNO;
}

void CSystemCompositionManager::OnStrategychanging(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) return;
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  if (refusing) return;  // the dialog's own selection
  const auto* item = reinterpret_cast<const _OPEN_ITEM_STRUCT*>(m_strategyList.GetItemData(change->iItem));
  if (item == nullptr) return;
  const CString title = item->title, path = item->path;

  if (modified && title != strategyName) {
    modified = 0;
    if (AskToSave() == IDNO) {
      UpdateOKButton(0);
      if (newStrategy) {
        // The unsaved new strategy leaves the list; the refilled list selects and loads the row.
        newStrategy = 0;
        *pResult = 1;
        strategyName = title;
        FillStrategyItemList();
        return;
      }
    } else if (!SaveFormula()) {
      UpdateOKButton(1);
      *pResult = 1;
      refusing = 1;
      const int current = FindStrategyRow(strategyName);
      refusing = 0;
      if (current >= 0 && !(m_strategyList.GetItemState(current, LVIS_SELECTED) & LVIS_SELECTED)) {
        refusing = 1;
        m_strategyList.SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_strategyList.EnsureVisible(current, FALSE);
        refusing = 0;
      }
      return;
    }
  }
  if (newStrategy) return;

  _FORMULA_BASICINFO loaded;
  loaded.kind = KIND_STRATEGY;
  loaded.name = title;
  const int code = GetFormulaInfoFromPath(path, &loaded);
  if (code == -3) {
    // Gone since the list was filled: the list is read again.
    *pResult = 1;
    FillStrategyItemList();
    return;
  }
  if (code == 0 && loaded.kind == KIND_STRATEGY && loaded.data != nullptr) TakeStrategy(loaded);
  CFormulaManager::DeleteFormulaPointer(&loaded, FALSE);
}

// ---- Saving and closing ----------------------------------------------------------------------

int CSystemCompositionManager::SendFormulaNotice(int nCode, LPCSTR lpszName, LPCSTR lpszPath, LPCSTR lpszNewName,
                                                 LPCSTR lpszNewPath) {
  return CFormulaManager::SendFormulaNotice(nCode, KIND_STRATEGY, lpszPath, lpszNewPath, lpszName, lpszNewName);
}

void CSystemCompositionManager::SendFormulaTreeStateToChart(int nAction, LPCSTR lpszName, LPCSTR lpszPath,
                                                            LPCSTR lpszOldName, LPCSTR lpszOldPath) {
  CFormulaManager::SendFormulaTreeNotice(nAction, KIND_STRATEGY, kStrategyNodeKind, lpszName, lpszPath, lpszOldName,
                                         lpszOldPath);
}

int CSystemCompositionManager::SaveFormula() {
  if (m_addPage.GetRowCount() == 0 || workInfo == nullptr) {
    MessageBox(Resource(kTextNoSignals), "", MB_OK | MB_ICONERROR);
    return 0;
  }
  // A page that refuses its values (a merge that failed) leaves the file as it was: its
  // signal list would no longer match its text.
  if (CCompositionPage* page = ActivePage(); page != nullptr && !page->SavePageData()) return 0;
  CFormulaManager manager;
  if (manager.SaveFormula(workInfo) != 0) {
    MessageBox(workInfo->path, "", MB_OK | MB_ICONERROR);
    return 0;
  }
  if (newStrategy) SendFormulaTreeStateToChart(kTreeAdded, workInfo->name, workInfo->path, workInfo->name, workInfo->path);
  SendFormulaNotice(FORMULA_NOTICE_CHANGED, workInfo->name, workInfo->path, workInfo->name, workInfo->path);
  newStrategy = 0;
  UpdateOKButton(0);
  return 1;
}

void CSystemCompositionManager::OnOK() {
  if (!modified) {
    EndDialog(IDOK);
    return;
  }
  SaveFormula();  // the dialog stays open
}

void CSystemCompositionManager::OnCancel() {
  if (modified && MessageBox(Resource(kTextCloseUnsaved), "", MB_YESNO | MB_ICONERROR) != IDYES) return;
  EndDialog(IDCANCEL);
}

void CSystemCompositionManager::OnDestroy() {
  FreeListRows(m_strategyList);
  FreeListRows(m_signalList);
  CLangRefDefDlg::OnDestroy();
}

LRESULT CSystemCompositionManager::OnTabChange(WPARAM, LPARAM) {
  // Sent before the sheet changes pages: the active page is the one being left.
  if (m_addPage.GetRowCount() > 0) {
    if (CCompositionPage* page = ActivePage()) page->SavePageData();
  } else {
    MessageBox(Resource(kTextNoSignals), "", MB_OK | MB_ICONERROR);
    // The tab already shows the page picked: it goes back before the sheet follows it.
    if (CTabCtrl* tabs = m_tabs.m_sheet.GetTabControl()) tabs->SetCurSel(kPageAdd);
    ShowPage(kPageAdd);
  }
  return 0;
}

LRESULT CSystemCompositionManager::OnFomulaRemoveDlg(WPARAM, LPARAM) { return 0; }

// ---- Strategy files --------------------------------------------------------------------------

void CSystemCompositionManager::OnBtnNewItem() {
  if (modified) {
    if (AskToSave() == IDNO) {
      UpdateOKButton(0);
      strategyName.Empty();
      newStrategy = 0;
      FillStrategyItemList();
    } else if (!SaveFormula()) {
      return;
    }
  }
  ShowPage(kPageAdd);
  _FORMULA_BASICINFO named;
  named.kind = KIND_STRATEGY;
  GetInfoDlg dlg(this);
  dlg.formulaInfo = &named;
  dlg.nameMode = 2;
  CResrcSwitcher switcher;
  if (switcher.DoModal(&dlg) != IDOK) return;
  FreeCopies();
  CString path;
  path.Format("%s%s%s%s", CFormulaManager::GetExcuteDirectory(),
              CFormulaManager::GetFormulaPath(KIND_STRATEGY).GetString(), named.name.GetString(),
              CFormulaManager::GetFormulaDotExtension(KIND_STRATEGY).GetString());
  CFormulaManager manager;
  for (_FORMULA_BASICINFO** copy : {&workInfo, &loadedInfo}) {
    *copy = new _FORMULA_BASICINFO;
    (*copy)->kind = KIND_STRATEGY;
    (*copy)->name = named.name;
    (*copy)->path = path;
    manager.LoadNewFormula(*copy);
  }
  ResetTempArray();
  newStrategy = 1;
  strategyName = named.name;
  LoadCreatedPages();  // the signals page empties; the others have no signals to show
  SendFormulaNotice(FORMULA_NOTICE_CHANGED, named.name, path, named.name, path);
  if (FindStrategyRow(named.name) < 0) {
    auto* item = new _OPEN_ITEM_STRUCT;
    item->title = named.name;
    item->kind = KIND_STRATEGY;
    item->path = path;
    ::GetLocalTime(&item->modified);
    StrategyLoadItem(item);
  }
  SelectStrategyRow(FindStrategyRow(named.name));
  UpdateOKButton(1);
}

void CSystemCompositionManager::OnBtnCopyItem() {
  const _OPEN_ITEM_STRUCT* item = SelectedStrategy();
  if (item == nullptr) return;
  const CString title = item->title, path = item->path;
  if (modified && !SaveFormula()) return;
  _FORMULA_BASICINFO named;
  named.kind = KIND_STRATEGY;
  named.name = title;
  named.path = path;
  GetInfoDlg dlg(this);
  dlg.formulaInfo = &named;
  dlg.nameMode = GetInfoDlg::kModeCopy;
  CResrcSwitcher switcher;
  if (switcher.DoModal(&dlg) != IDOK) return;
  if (!::CopyFile(path, named.path, FALSE)) {
    MessageBox(named.path, "", MB_OK | MB_ICONERROR);
    return;
  }
  SendFormulaNotice(FORMULA_NOTICE_CHANGED, named.name, named.path, named.name, named.path);
  strategyName = named.name;
  FillStrategyItemList();
  SendFormulaTreeStateToChart(kTreeAdded, named.name, named.path, named.name, named.path);
}

void CSystemCompositionManager::OnBtnRenameItem() {
  const _OPEN_ITEM_STRUCT* item = SelectedStrategy();
  if (item == nullptr) return;
  const CString oldName = item->title, oldPath = item->path;
  if (modified && !SaveFormula()) return;
  _FORMULA_BASICINFO named;
  named.kind = KIND_STRATEGY;
  named.name = oldName;
  named.path = oldPath;
  GetInfoDlg dlg(this);
  dlg.formulaInfo = &named;
  dlg.nameMode = GetInfoDlg::kModeRename;
  CResrcSwitcher switcher;
  if (switcher.DoModal(&dlg) != IDOK) return;
  if (FileExists(named.path)) {
    MessageBox(Resource(kTextNameExists), "", MB_OK | MB_ICONERROR);
    return;
  }
  if (SendFormulaNotice(FORMULA_NOTICE_IN_USE, oldName, oldPath, named.name, named.path) == 1 &&
      MessageBox(Resource(kTextRenameInUse), "", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // A rename the file system refused is told and nothing is announced.
  if (!::MoveFile(oldPath, named.path)) {
    MessageBox(Resource(kTextRenameFailed), "", MB_OK | MB_ICONERROR);
    return;
  }
  strategyName = named.name;
  FillStrategyItemList();
  SendFormulaNotice(FORMULA_NOTICE_RENAMED, oldName, oldPath, named.name, named.path);
  SendFormulaTreeStateToChart(kTreeRenamed, named.name, named.path, oldName, oldPath);
}

void CSystemCompositionManager::ResetAfterDeletion() {
  FreeCopies();
  FreeSnapshot();
  ShowPage(kPageAdd);
  m_addPage.RefreshSignalRows();
  if (m_inputPage.GetSafeHwnd() != nullptr) m_inputPage.FillInputRows(nullptr);
  LoadCreatedPages();
  strategyName.Empty();
  newStrategy = 0;
  UpdateOKButton(0);
  FillStrategyItemList();
}

void CSystemCompositionManager::OnBtnDeleteItem() {
  const int selected = static_cast<int>(m_strategyList.GetSelectedCount());
  if (selected == 0) return;
  // Names and paths first: the questions' modal loops and the refill free the rows.
  CStringArray titles, paths;
  for (int row = m_strategyList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_strategyList.GetNextItem(row, LVNI_SELECTED)) {
    const auto* item = reinterpret_cast<const _OPEN_ITEM_STRUCT*>(m_strategyList.GetItemData(row));
    titles.Add(item->title);
    paths.Add(item->path);
  }
  const CString caption = Resource(kTextDeleteCaption);
  if (!FileExists(paths[0])) {
    ResetAfterDeletion();
    return;
  }
  CString text;
  if (selected == 1) {
    if (SendFormulaNotice(FORMULA_NOTICE_IN_USE, titles[0], paths[0], titles[0], paths[0]) == 1)
      text = Resource(kTextInUseByChart);
    else
      text.Format(Resource(kTextDeleteOne), CFormulaManager::GetFormulaKindString(KIND_STRATEGY).GetString(),
                  titles[0].GetString());
  } else {
    text.Format(Resource(kTextDeleteMany), selected);
  }
  if (MessageBox(text, caption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
    if (!FileExists(paths[i])) break;
    if (!::DeleteFile(paths[i])) {
      MessageBox(paths[i], caption, MB_OK | MB_ICONERROR);
      break;
    }
    // Every deleted file is told, so no chart keeps showing a formula that is gone.
    SendFormulaNotice(FORMULA_NOTICE_DELETED, titles[i], paths[i], titles[i], paths[i]);
    SendFormulaTreeStateToChart(kTreeDeleted, titles[i], paths[i], titles[i], paths[i]);
  }
  ResetAfterDeletion();
}

// ---- Signals of the strategy -----------------------------------------------------------------

void CSystemCompositionManager::OnBtnAddSignals() {
  if (workInfo == nullptr) return;
  ShowPage(kPageAdd);
  CString names;
  int count = 0;
  for (int row = m_signalList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_signalList.GetNextItem(row, LVNI_SELECTED)) {
    names += m_signalList.GetItemText(row, 0) + "|";
    ++count;
  }
  if (count > 0) m_addPage.AddSignals(count, names);
}

void CSystemCompositionManager::OnSignalDoubleClick(NMHDR*, LRESULT* pResult) {
  OnBtnAddSignals();
  *pResult = 0;
}

void CSystemCompositionManager::OnBtnDeleteSignals() {
  if (ActivePage() == &m_addPage) m_addPage.DeleteSelectedSignals();
}

void CSystemCompositionManager::OnBtnDeleteAllSignals() {
  ShowPage(kPageAdd);
  m_addPage.DeleteAllSignals();
}

void CSystemCompositionManager::OnBtnUp() {
  if (ActivePage() == &m_addPage) m_addPage.MoveSelectedSignals(0);
}

void CSystemCompositionManager::OnBtnDown() {
  if (ActivePage() == &m_addPage) m_addPage.MoveSelectedSignals(1);
}

// ---- Button states ---------------------------------------------------------------------------

LRESULT CSystemCompositionManager::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CSystemCompositionManager::OnUpdateStrategyCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(SelectedStrategy() != nullptr && m_addPage.GetRowCount() > 0);
}

void CSystemCompositionManager::OnUpdateDelete(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedStrategy() != nullptr); }

void CSystemCompositionManager::OnUpdateSignalCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(ActivePage() == &m_addPage && m_addPage.GetSelectedCount() > 0);
}

void CSystemCompositionManager::OnUpdateDeleteAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_addPage.GetRowCount() > 0); }

void CSystemCompositionManager::OnUpdateAdd(CCmdUI* pCmdUI) {
  pCmdUI->Enable(workInfo != nullptr && m_signalList.GetSafeHwnd() != nullptr && m_signalList.GetSelectedCount() > 0);
}
