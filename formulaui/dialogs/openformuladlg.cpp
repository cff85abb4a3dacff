// The open-formula dialog: the formula files of one kind or of all kinds in a list sorted by
// name, the choice remembered in the application profile, and deleting formula files.
#include <cstring>

#include "formulaui/dialogs.h"
#include "platform/afxcmn.h"
#include "platform/winfile.h"
#include "platform/winnls.h"

namespace {

enum : UINT {
  kTextAllKinds = 20040,
  kTextDeleteMany = 20041,
  kTextDeleteOne = 20042,
  kTextDeleteCaption = 20043,
  kTextColumnKind = 20044,
  kTextColumnInUse = 20045,
  kTextColumnVerified = 20046,
  kTextColumnModified = 20047,
  kTextColumnName = 20048,
  kTextTips = 20082,
  kTextNotVerified = 20089,
  kTextColumnWritable = 20099,
  kTextInUseByChart = 10543
};

enum : UINT {
  kBitmapReport = 212,
  kBitmapIcons = 213,
  kBitmapSmallKinds = 547,
  kBitmapLargeKinds = 548,
  kBitmapDeleteOff = 549,
  kBitmapDelete = 553
};

constexpr COLORREF kImageMask = RGB(255, 0, 255);

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

}  // namespace

IMPLEMENT_DYNAMIC(COpenFormulaDlg, CLangRefDefDlg)

BEGIN_MESSAGE_MAP(COpenFormulaDlg, CLangRefDefDlg)
  ON_CONTROL_RANGE(BN_CLICKED, COpenFormulaDlg::kIconView, COpenFormulaDlg::kReportView, &COpenFormulaDlg::SwitchingView)
  ON_CBN_SELENDOK(COpenFormulaDlg::kKindCombo, &COpenFormulaDlg::OnKindSelChanged)
  ON_BN_CLICKED(COpenFormulaDlg::kDelete, &COpenFormulaDlg::OnBtnDeleteItem)
  ON_UPDATE_COMMAND_UI(IDOK, &COpenFormulaDlg::OnUpdateOK)
  ON_MESSAGE(WM_KICKIDLE, &COpenFormulaDlg::OnKickIdle)
  ON_NOTIFY(LVN_COLUMNCLICK, COpenFormulaDlg::kList, &COpenFormulaDlg::OnColumnclick)
  ON_NOTIFY(NM_DBLCLK, COpenFormulaDlg::kList, &COpenFormulaDlg::OnDoubleClickList)
  ON_NOTIFY(LVN_ITEMCHANGING, COpenFormulaDlg::kList, &COpenFormulaDlg::OnItemchanging)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

COpenFormulaDlg::COpenFormulaDlg(int nKind, CWnd* pParentWnd) : CLangRefDefDlg(IDD, pParentWnd) {
  kindFilter = nKind;
  const int mode = AfxGetApp() != nullptr ? static_cast<int>(AfxGetApp()->GetProfileInt("OpenFormulaDlg", "KindMode", -1)) : -1;
  viewMode = mode == 0 || mode == 1 ? mode : 1;
}

COpenFormulaDlg::~COpenFormulaDlg() = default;

CListCtrl* COpenFormulaDlg::List() { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

_FORMULA_BASICINFO COpenFormulaDlg::GetOpenFormulaFileInfo() const {
  _FORMULA_BASICINFO info;
  info.name = chosenName;
  info.kind = chosenKind;
  info.path = chosenPath;
  return info;
}

CString COpenFormulaDlg::GetResourceString(int nIndex) {
  const CString texts = Resource(kTextTips);
  if (texts.IsEmpty()) {
    MessageBox("Can't find Resource", "", MB_OK);
    return CString();
  }
  CString text;
  AfxExtractSubString(text, texts, nIndex, ';');
  return text;
}

BOOL COpenFormulaDlg::PreTranslateMessage(MSG* pMsg) {
  if (toolTip.GetSafeHwnd() != nullptr) toolTip.RelayEvent(pMsg);
  return CLangRefDefDlg::PreTranslateMessage(pMsg);
}

BOOL COpenFormulaDlg::OnInitDialog() {
  CLangRefDefDlg::OnInitDialog();
  {
    CResrcSwitcher switcher;
    const UINT ids[] = {kBitmapIcons, kBitmapReport, kBitmapDeleteOff, kBitmapSmallKinds, kBitmapLargeKinds};
    for (int i = 0; i < 5; ++i) switcher.LoadBitmap(ids[i], bitmaps[i]);
  }
  if (auto* icons = static_cast<CButton*>(GetDlgItem(kIconView))) icons->SetBitmap(bitmaps[0]);
  if (auto* report = static_cast<CButton*>(GetDlgItem(kReportView))) report->SetBitmap(bitmaps[1]);
  SetDlgItemText(kDescription, "");
  CListCtrl* list = List();
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT |
                         LVS_EX_HEADERDRAGDROP);
  largeImages.Create(32, 32, ILC_COLOR24 | ILC_MASK, 0, 1);
  largeImages.Add(&bitmaps[4], kImageMask);
  smallImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1);
  smallImages.Add(&bitmaps[3], kImageMask);
  list->SetImageList(&largeImages, LVSIL_NORMAL);
  list->SetImageList(&smallImages, LVSIL_SMALL);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
  const struct {
    UINT text;
    int kind;
  } kinds[] = {{kTextAllKinds, -1},       {20002, KIND_INDICATOR}, {20134, KIND_SHOWME}, {20135, KIND_PAINTBAR},
               {20004, KIND_SIGNAL},      {20005, KIND_SEARCH},    {20003, KIND_FUNCTION}};
  int select = 0;
  for (const auto& k : kinds) {
    const int at = combo->AddString(Resource(k.text));
    combo->SetItemData(at, static_cast<DWORD_PTR>(static_cast<intptr_t>(k.kind)));
    if (k.kind == kindFilter) select = at;
  }
  const struct {
    UINT title;
    int width;
  } columns[] = {{kTextColumnName, 206},    {kTextColumnKind, 79},      {kTextColumnInUse, 40},
                 {kTextColumnVerified, 40}, {kTextColumnWritable, 40}, {kTextColumnModified, 108}};
  for (int c = 0; c < 6; ++c) list->InsertColumn(c, Resource(columns[c].title), LVCFMT_LEFT, columns[c].width);
  toolTip.Create(this);
  const int tipped[] = {kIconView, kReportView, kDelete, IDCANCEL, kKindCombo};
  for (int i = 0; i < 5; ++i)
    if (CWnd* control = GetDlgItem(tipped[i])) toolTip.AddTool(control, GetResourceString(i));
  toolTip.Activate(TRUE);
  combo->SetCurSel(kindFilter == -1 ? 0 : select);
  if (kindFilter != -1) {
    combo->EnableWindow(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK)) toolTip.AddTool(ok, GetResourceString(6));
    CString title;
    title.Format(("%s " + GetResourceString(5)).GetString(),
                 CFormulaManager::GetFormulaKindString(kindFilter).GetString());
    SetWindowText(title);
  } else if (CWnd* ok = GetDlgItem(IDOK)) {
    toolTip.AddTool(ok, GetResourceString(7));
  }
  CheckRadioButton(kIconView, kReportView, kIconView + viewMode);
  currentKind = static_cast<int>(static_cast<intptr_t>(combo->GetItemData(combo->GetCurSel())));
  LoadItems();
  if (CHeaderCtrl* listHeader = List()->GetHeaderCtrl()) header.SubclassWindow(listHeader->GetSafeHwnd());
  InitDeleteBtn();
  if (kindFilter == -1 || AfxGetApp() == nullptr) return TRUE;
  CString key;
  key.Format("Select_%d", kindFilter);
  lastSelection = AfxGetApp()->GetProfileString("LastOpenSelect", key, "");
  if (lastSelection.IsEmpty()) return TRUE;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (list->GetItemText(row, 0).Left(lastSelection.GetLength()).CompareNoCase(lastSelection) != 0) continue;
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(row, FALSE);
    // The remembered row goes to the top: the row a page below it is made visible.
    if (row != list->GetTopIndex()) {
      int last = row + list->GetCountPerPage() - 1;
      if (last > list->GetItemCount() - 1) last = list->GetItemCount() - 1;
      list->EnsureVisible(last, FALSE);
    }
    return FALSE;
  }
  return TRUE;
}

void COpenFormulaDlg::LoadItems() {
  DeleteListItems();
  CListCtrl* list = List();
  list->SetRedraw(FALSE);
  if (currentKind == -1) {
    for (int kind : {KIND_INDICATOR, KIND_SHOWME, KIND_PAINTBAR, KIND_FUNCTION, KIND_SIGNAL, KIND_SEARCH})
      FillItemList(kind);
  } else {
    FillItemList(currentKind);
  }
  list->SetRedraw(TRUE);
  list->ModifyStyle(LVS_TYPEMASK, viewMode == 1 ? LVS_REPORT : LVS_ICON);
  UpdateListCtrlHeader();
}

void COpenFormulaDlg::FillItemList(int nKind) {
  CPtrArray* items = CFormulaManager::GetFormulaFileList(nKind, FALSE);
  if (items == nullptr) return;
  for (int i = 0; i < items->GetSize(); ++i)
    AddItemToListCtrlWithAscendingSort(static_cast<_OPEN_ITEM_STRUCT*>(items->GetAt(i)));
  delete items;  // the rows own the records
}

void COpenFormulaDlg::AddItemToListCtrlWithAscendingSort(_OPEN_ITEM_STRUCT* pItem) {
  CListCtrl* list = List();
  int at = 0;
  const int count = list->GetItemCount();
  while (at < count &&
         ::CompareString(LOCALE_SYSTEM_DEFAULT, SORT_STRINGSORT | NORM_IGNOREWIDTH, list->GetItemText(at, 0), -1,
                         pItem->title, -1) == CSTR_LESS_THAN)
    ++at;
  const int image = pItem->readOnly ? pItem->kind + 13 : pItem->kind;
  const int row = list->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, at, pItem->title, 0, 0, image,
                                   reinterpret_cast<LPARAM>(pItem));
  list->SetItemText(row, 1, CFormulaManager::GetFormulaKindString(pItem->kind));
  if (pItem->inUse) list->SetItemText(row, 2, "O");
  list->SetItemText(row, 3, pItem->verified ? "O" : "X");
  if (!pItem->readOnly) list->SetItemText(row, 4, "O");
  CString time;
  time.Format("%d/%02d/%02d  %02d:%02d", pItem->modified.wYear, pItem->modified.wMonth, pItem->modified.wDay,
              pItem->modified.wHour, pItem->modified.wMinute);
  list->SetItemText(row, 5, time);
}

void COpenFormulaDlg::DeleteListItems() {
  CListCtrl* list = List();
  if (list == nullptr) return;
  for (int row = 0; row < list->GetItemCount(); ++row)
    delete reinterpret_cast<_OPEN_ITEM_STRUCT*>(list->GetItemData(row));
  list->DeleteAllItems();
}

void COpenFormulaDlg::UpdateListCtrlHeader() {
  CListCtrl* list = List();
  int width = 199;
  if (list->GetItemCount() > list->GetCountPerPage()) width -= ::GetSystemMetrics(SM_CXVSCROLL);
  list->SetColumnWidth(0, width);
}

void COpenFormulaDlg::SwitchingView(UINT nID) {
  viewMode = static_cast<int>(nID) - kIconView;
  List()->ModifyStyle(LVS_TYPEMASK, viewMode == 1 ? LVS_REPORT : LVS_ICON);
  UpdateListCtrlHeader();
}

void COpenFormulaDlg::OnKindSelChanged() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
  currentKind = static_cast<int>(static_cast<intptr_t>(combo->GetItemData(combo->GetCurSel())));
  LoadItems();
}

void COpenFormulaDlg::OnOK() {
  CListCtrl* list = List();
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const auto* item = reinterpret_cast<const _OPEN_ITEM_STRUCT*>(list->GetItemData(row));
  if (kindFilter != -1 && item->verified != 1) {
    MessageBox(Resource(kTextNotVerified), "", MB_OK);
    return;
  }
  chosenName = item->title;
  chosenKind = item->kind;
  chosenPath = item->path;
  if (CWinApp* app = AfxGetApp()) {
    app->WriteProfileInt("OpenFormulaDlg", "KindMode", viewMode);
    CString key;
    key.Format("Select_%d", item->kind);
    app->WriteProfileString("LastOpenSelect", key, item->title);
  }
  EndDialog(IDOK);
}

int COpenFormulaDlg::DeleteConfirmMain(const _OPEN_ITEM_STRUCT* pItem) {
  auto notify = [pItem](int nCode) {
    return CFormulaManager::SendFormulaNotice(nCode, pItem->kind, pItem->path, pItem->path, pItem->title,
                                              pItem->title);
  };
  if (notify(FORMULA_NOTICE_IN_USE) == 1)
    return MessageBox(Resource(kTextInUseByChart), "", MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
  notify(FORMULA_NOTICE_DELETED);
  return 2;
}

void COpenFormulaDlg::OnBtnDeleteItem() {
  // The list is looked up at each step: the questions' modal loops free temporary window objects.
  const int selected = static_cast<int>(List()->GetSelectedCount());
  if (selected == 0) return;
  const CString caption = Resource(kTextDeleteCaption);
  bool confirmed = false;
  for (int row = List()->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = List()->GetNextItem(row, LVNI_SELECTED)) {
    const auto* item = reinterpret_cast<const _OPEN_ITEM_STRUCT*>(List()->GetItemData(row));
    if (::GetFileAttributes(item->path) == INVALID_FILE_ATTRIBUTES) break;
    const int answer = DeleteConfirmMain(item);
    if (answer == 0) continue;
    if (selected == 1) {
      if (answer == 1) {
        CString text;
        text.Format(Resource(kTextDeleteOne), CFormulaManager::GetFormulaKindString(item->kind).GetString(),
                    item->title.GetString());
        if (MessageBox(text, caption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
      }
    } else if (!confirmed) {
      if (answer == 1) {
        CString text;
        text.Format(Resource(kTextDeleteMany), selected);
        if (MessageBox(text, caption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
      }
      confirmed = true;
    }
    // A file that cannot be removed is told and the list reloaded.
    if (!::DeleteFile(item->path) && ::GetFileAttributes(item->path) != INVALID_FILE_ATTRIBUTES) {
      MessageBox(item->path, caption, MB_OK | MB_ICONERROR);
      break;
    }
  }
  LoadItems();
}

void COpenFormulaDlg::InitDeleteBtn() { ShowDeleteState(List()->GetSelectedCount() > 0); }

void COpenFormulaDlg::ShowDeleteState(BOOL bSelected) {
  auto* button = static_cast<CButton*>(GetDlgItem(kDelete));
  if (button == nullptr) return;
  // The new bitmap is on the button before the old one is freed.
  CBitmap next;
  {
    CResrcSwitcher switcher;
    switcher.LoadBitmap(bSelected ? kBitmapDelete : kBitmapDeleteOff, next);
  }
  if (next.GetSafeHandle() != nullptr) {
    button->SetBitmap(next);
    bitmaps[2].DeleteObject();
    bitmaps[2].Attach(next.Detach());
  }
  button->EnableWindow(bSelected);
}

void COpenFormulaDlg::OnUpdateOK(CCmdUI* pCmdUI) { pCmdUI->Enable(List()->GetSelectedCount() > 0); }

LRESULT COpenFormulaDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void COpenFormulaDlg::OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* view = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  CListCtrl* list = List();
  if (sortList != nullptr && view->iSubItem == sortColumn)
    sortAscending = !sortAscending;
  else
    sortAscending = 1;
  sortColumn = view->iSubItem;
  sortList = list;
  SortItemsByText(list, sortColumn, sortAscending, 0, -1);
  if (header.GetSafeHwnd() != nullptr) header.SetSortImage(sortColumn, sortAscending);
  *pResult = 0;
}

int COpenFormulaDlg::GetFormulaInfoFromPath(LPCSTR lpszPath, _FORMULA_BASICINFO* pInfo) {
  if (::GetFileAttributes(lpszPath) == INVALID_FILE_ATTRIBUTES) {
    LoadItems();
    return -3;
  }
  pInfo->path = lpszPath;
  CFormulaManager manager;
  return manager.LoadFormula(pInfo, FALSE, FALSE);
}

void COpenFormulaDlg::OnItemchanging(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  if (!(change->uChanged & LVIF_STATE)) return;
  CString description;
  if (change->uNewState != 0 && change->uNewState != change->uOldState && change->iItem >= 0) {
    const auto* item = reinterpret_cast<const _OPEN_ITEM_STRUCT*>(change->lParam);
    if (item != nullptr) {
      _FORMULA_BASICINFO info;
      info.kind = item->kind;
      const CString path = item->path;
      const int kind = item->kind;
      if (GetFormulaInfoFromPath(path, &info) == 0 && kind >= KIND_INDICATOR && kind <= KIND_PAINTBAR &&
          kind != KIND_STRATEGY)
        if (const FormulaHeader* header = CFormulaManager::GetFormulaHeader(&info)) description = header->text2;
      CFormulaManager::DeleteFormulaPointer(&info, FALSE);
    }
  }
  ShowDeleteState(change->uNewState != 0);
  SetDlgItemText(kDescription, description);
}

void COpenFormulaDlg::OnDoubleClickList(NMHDR*, LRESULT* pResult) {
  OnOK();
  *pResult = 0;
}

void COpenFormulaDlg::OnDestroy() {
  DeleteListItems();
  CLangRefDefDlg::OnDestroy();
}

int COpenFormulaDlg::SortItemsByText(CListCtrl* pList, int nColumn, BOOL bAscending, int nLow, int nHigh) {
  CHeaderCtrl* header = pList->GetHeaderCtrl();
  if (header == nullptr || nColumn >= header->GetItemCount()) return 0;
  if (nHigh == -1) nHigh = pList->GetItemCount() - 1;
  if (nLow >= nHigh) return 0;
  const int columns = header->GetItemCount();
  const CString pivot = pList->GetItemText((nLow + nHigh) / 2, nColumn);
  int i = nLow, j = nHigh;
  while (j >= i) {
    while (i < nHigh && (bAscending ? pList->GetItemText(i, nColumn) < pivot : pList->GetItemText(i, nColumn) > pivot)) ++i;
    while (j > nLow && (bAscending ? pList->GetItemText(j, nColumn) > pivot : pList->GetItemText(j, nColumn) < pivot)) --j;
    if (i <= j) {
      if (pList->GetItemText(i, nColumn) != pList->GetItemText(j, nColumn)) {
        // Swap every column's text with the rows' icon, data and state.
        for (int c = 0; c < columns; ++c) {
          const CString a = pList->GetItemText(i, c);
          pList->SetItemText(i, c, pList->GetItemText(j, c));
          pList->SetItemText(j, c, a);
        }
        LVITEM a = {}, b = {};
        a.mask = b.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        a.stateMask = b.stateMask = static_cast<UINT>(-1);
        a.iItem = i;
        b.iItem = j;
        pList->GetItem(&a);
        pList->GetItem(&b);
        a.iItem = j;
        b.iItem = i;
        pList->SetItem(&a);
        pList->SetItem(&b);
      }
      ++i;
      --j;
    }
  }
  if (nLow < j) SortItemsByText(pList, nColumn, bAscending, nLow, j);
  if (i < nHigh) SortItemsByText(pList, nColumn, bAscending, i, nHigh);
  return 1;
}
