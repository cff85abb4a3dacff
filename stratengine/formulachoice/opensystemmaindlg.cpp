// The open-formula dialog of the strategy chart. Rows of both lists carry a
// _FORMULAKIND_INDLG made here and freed when the list is emptied; the records they point at
// belong to the formula manager's tree, to the dialog's own arrays or to the host.
#include <cstring>

#include "formulaui/dialogs.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/winfile.h"
#include "platform/winnls.h"
#include "stratengine/bases.h"
#include "stratengine/formulachoice.h"

namespace {

enum : UINT {
  kTextItemTypes = 60085,
  kTextPages = 60235,
  kTextNotVerified = 60734,
  kTextTips = 60742,
  kTextTitles = 61088,
  kTextPreview = 62511,
  kBitmapDetailView = 9185,
  kBitmapSmallIcons = 9186,
  kBitmapIconView = 9187,
  kBitmapLargeIcons = 9188
};

// Fields of the item-type names.
enum { kTypeBought = 5, kTypeApplicable = 6, kTypeBoughtIndicator = 8, kTypeCompound = 9, kTypeExpert = 10,
       kTypeExported = 11 };

constexpr const char* kSettings = ".\\TivCanvas.ini";
constexpr int kColumnWidths[5] = {210, 90, 60, 40, 100};
constexpr int kCompoundImage = 21;
constexpr int kHeaderKindImageShift = 13;

int KindOfMode(int nMode) {
  static const int kinds[] = {KIND_INDICATOR, KIND_SIGNAL, KIND_SHOWME, KIND_PAINTBAR};
  return nMode >= 0 && nMode <= 3 ? kinds[nMode] : KIND_NONE;
}

// The preview option's key of a mode; null in strategy mode.
const char* PreviewKey(int nMode) {
  switch (nMode) {
    case FORMULA_SELECT_INDICATOR:
      return "Prev_indicator_dlg";
    case FORMULA_SELECT_SHOWME:
      return "Preview_ShowMe";
    case FORMULA_SELECT_PAINTBAR:
      return "Preview_PaintBar";
    default:
      return nullptr;
  }
}

CString MarketName(const MARKET_FORMULA_ITEM& record) {
  CString name(record.name, static_cast<int>(strnlen(record.name, sizeof record.name)));
  name.Trim(' ');
  return name;
}

CString LastSelectKey(int nKind) {
  CString key;
  key.Format("Select_%d", nKind == KIND_STRATEGY ? KIND_SIGNAL : nKind);
  return key;
}

void FreeOpenItems(CPtrArray& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<_OPEN_ITEM_STRUCT*>(items.GetAt(i));
  items.RemoveAll();
}

}  // namespace

// ---- The market list ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFormulaMarketListCtrl, CXTListCtrl)

BEGIN_MESSAGE_MAP(CFormulaMarketListCtrl, CXTListCtrl)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CFormulaMarketListCtrl::CFormulaMarketListCtrl() = default;
CFormulaMarketListCtrl::~CFormulaMarketListCtrl() = default;

int CFormulaMarketListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CXTListCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// ---- The dialog ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COpenSystemMainDlg, CDefDlg)

BEGIN_MESSAGE_MAP(COpenSystemMainDlg, CDefDlg)
  ON_WM_DESTROY()
  ON_UPDATE_COMMAND_UI(IDOK, &COpenSystemMainDlg::OnUpdateOK)
  ON_MESSAGE(WM_KICKIDLE, &COpenSystemMainDlg::OnKickIdle)
  ON_COMMAND_RANGE(COpenSystemMainDlg::kIconView, COpenSystemMainDlg::kDetailView, &COpenSystemMainDlg::OnSwitchingView)
  ON_NOTIFY(LVN_COLUMNCLICK, COpenSystemMainDlg::kFormulaList, &COpenSystemMainDlg::OnColumnclick)
  ON_NOTIFY(LVN_COLUMNCLICK, COpenSystemMainDlg::kMarketList, &COpenSystemMainDlg::OnColumnclick)
  ON_NOTIFY(NM_DBLCLK, COpenSystemMainDlg::kFormulaList, &COpenSystemMainDlg::OnDoubleClickList)
  ON_NOTIFY(NM_DBLCLK, COpenSystemMainDlg::kMarketList, &COpenSystemMainDlg::OnDoubleClickList)
  ON_NOTIFY(LVN_ITEMCHANGING, COpenSystemMainDlg::kFormulaList, &COpenSystemMainDlg::OnItemchanging)
  ON_NOTIFY(LVN_ITEMCHANGING, COpenSystemMainDlg::kMarketList, &COpenSystemMainDlg::OnItemchanging)
END_MESSAGE_MAP()

COpenSystemMainDlg::COpenSystemMainDlg(CString strText, FormulaSelect nMode, CPtrArray* pMarketListA,
                                       CPtrArray* pMarketListB, CWnd* pParent, unsigned int uFlags,
                                       unsigned int uMarketLevel)
    : CDefDlg(IDD, pParent),
      m_strText(strText),
      m_nMode(nMode),
      m_pMarketListA(pMarketListA),
      m_pMarketListB(pMarketListB),
      m_uFlags(uFlags),
      m_uMarketLevel(uMarketLevel) {
  m_strItemTypes = legacykit::LoadResString(kTextItemTypes);
}

COpenSystemMainDlg::~COpenSystemMainDlg() {
  DeleteTreeData();
  DeleteUCFArray();
  FreeOpenItems(m_exported);
  if (m_pStrategyFiles != nullptr) {
    FreeOpenItems(*m_pStrategyFiles);
    delete m_pStrategyFiles;
    m_pStrategyFiles = nullptr;
  }
}

CString COpenSystemMainDlg::ItemTypeName(int nField) const {
  CString field;
  if (!AfxExtractSubString(field, m_strItemTypes, nField, '|')) field.Empty();
  return field;
}

void COpenSystemMainDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  if (m_nMode != FORMULA_SELECT_STRATEGY) DDX_Check(pDX, kPreview, m_nPreview);
}

BOOL COpenSystemMainDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  const int kind = KindOfMode(m_nMode);
  if (kind == KIND_NONE) return TRUE;  // no such mode: no lists

  SetWindowText(legacykit::ExtractSubString(kTextTitles, m_nMode));
  legacykit::CProfile preview(kSettings, "Preview_Sec");
  if (const char* key = PreviewKey(m_nMode)) {
    SetDlgItemText(kPreview, legacykit::ExtractSubString(kTextPreview, m_nMode));
    m_nPreview = preview.GetProfileIntA(key, 0);
    CheckDlgButton(kPreview, m_nPreview ? BST_CHECKED : BST_UNCHECKED);
  } else if (CWnd* box = GetDlgItem(kPreview)) {
    box->ShowWindow(SW_HIDE);
  }
  SetDlgItemText(kDescriptionFrame, "");
  SetDlgItemText(kDescription, "");

  m_bitmapIconView.LoadBitmap(kBitmapIconView);
  m_bitmapDetailView.LoadBitmap(kBitmapDetailView);
  if (auto* button = static_cast<CButton*>(GetDlgItem(kIconView))) button->SetBitmap(m_bitmapIconView);
  if (auto* button = static_cast<CButton*>(GetDlgItem(kDetailView))) button->SetBitmap(m_bitmapDetailView);
  const COLORREF green = RGB(0, 255, 0);
  m_imageLarge.Create(32, 32, ILC_COLOR24 | ILC_MASK, 0, 1);
  m_imageSmall.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1);
  CBitmap strip;
  if (strip.LoadBitmap(kBitmapLargeIcons)) m_imageLarge.Add(&strip, green);
  strip.DeleteObject();
  if (strip.LoadBitmap(kBitmapSmallIcons)) m_imageSmall.Add(&strip, green);

  m_tab.SubclassDlgItem(kTab, this);
  InitListCtrl(m_listFormula, kFormulaList, "NormalListCol");
  InitListCtrl(m_listMarket, kMarketList, "MarketListCol");

  m_tooltip.Create(this);
  m_tooltip.Activate(TRUE);
  const UINT tipped[] = {kIconView, kDetailView, IDOK, IDCANCEL};
  for (int i = 0; i < 4; ++i)
    if (CWnd* control = GetDlgItem(static_cast<int>(tipped[i])))
      m_tooltip.AddTool(control, legacykit::ExtractSubString(kTextTips, i));

  if ((m_nMode == FORMULA_SELECT_INDICATOR || m_nMode == FORMULA_SELECT_STRATEGY) && m_nBuyFormula == 1)
    GetBuyFormulaList();
  LoadItems();

  m_tab.SetPadding(CSize(6, 3));
  m_tab.AddView(legacykit::ExtractSubString(kTextPages, 0), &m_listFormula);
  if (m_listMarket.GetItemCount() > 0) {
    m_tab.AddView(legacykit::ExtractSubString(kTextPages, 1), &m_listMarket);
  } else {
    m_listMarket.ShowWindow(SW_HIDE);
  }

  legacykit::CProfile layout(kSettings, "OpenFormulaDlg");
  m_nViewMode = layout.GetProfileIntA("KindMode", 1) == 0 ? 0 : 1;
  int page = layout.GetProfileIntA("TabMode", 0);
  if (page != 1 || m_tab.GetViewCount() < 2) page = 0;
  CListCtrl& list = page == 1 ? static_cast<CListCtrl&>(m_listMarket) : m_listFormula;

  legacykit::CProfile last(kSettings, "LastOpenSelect");
  const CString stored = last.GetProfileStringA(LastSelectKey(kind), "");
  if (list.GetItemCount() > 0) {
    int row = 0;
    if (!stored.IsEmpty())
      for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0).Left(stored.GetLength()) == stored) {
          row = i;
          break;
        }
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
    // Brings the chosen row to the top.
    if (row != list.GetTopIndex()) {
      const int below = row + list.GetCountPerPage() - 1;
      list.EnsureVisible(below < list.GetItemCount() ? below : list.GetItemCount() - 1, FALSE);
    }
  }

  OnSwitchingView(kIconView + m_nViewMode);
  CheckRadioButton(kIconView, kDetailView, kIconView + m_nViewMode);
  m_tab.SetActiveView(page);
  list.SetFocus();
  return FALSE;
}

BOOL COpenSystemMainDlg::InitListCtrl(CFormulaMarketListCtrl& list, UINT nID, LPCSTR lpszKeyPrefix) {
  CRect area;
  m_tab.GetChildRect(area);
  m_tab.ClientToScreen(&area);
  ScreenToClient(&area);
  if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, area, this, nID)) return FALSE;
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT |
                        LVS_EX_HEADERDRAGDROP);
  list.SetImageList(&m_imageLarge, LVSIL_NORMAL);
  list.SetImageList(&m_imageSmall, LVSIL_SMALL);
  legacykit::CProfile layout(kSettings, "OpenFormulaDlg");
  const CString titles = legacykit::LoadResString(nID);
  static const int formats[5] = {LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_LEFT};
  for (int c = 0; c < 5; ++c) {
    CString title, key;
    if (!AfxExtractSubString(title, titles, c, '|')) title.Empty();
    key.Format("%s%d", lpszKeyPrefix, c);
    list.InsertColumn(c, title, formats[c], layout.GetProfileIntA(key, kColumnWidths[c]));
  }
  AdvHeaderCtrl& header = &list == &m_listFormula ? m_headerFormula : m_headerMarket;
  if (CHeaderCtrl* inner = list.GetHeaderCtrl()) header.SubclassWindow(inner->GetSafeHwnd());
  return TRUE;
}

void COpenSystemMainDlg::UpdateListCtrlHeader(CListCtrl& list) {
  if (list.GetSafeHwnd() == nullptr) return;
  int width = 199;
  if (list.GetItemCount() > list.GetCountPerPage()) width -= ::GetSystemMetrics(SM_CXVSCROLL);
  list.SetColumnWidth(0, width);
}

void COpenSystemMainDlg::DeleteListItems(CListCtrl& list) {
  if (list.GetSafeHwnd() == nullptr) return;
  for (int row = 0; row < list.GetItemCount(); ++row)
    delete reinterpret_cast<_FORMULAKIND_INDLG*>(list.GetItemData(row));
  list.DeleteAllItems();
}

void COpenSystemMainDlg::DeleteTreeData() {
  for (INT_PTR i = 0; i < m_formulaTree.GetSize(); ++i)
    CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(m_formulaTree.GetAt(i)));
  m_formulaTree.RemoveAll();
  m_formulaFlat.RemoveAll();
}

void COpenSystemMainDlg::DeleteUCFArray() {
  for (INT_PTR i = 0; i < m_compound.GetSize(); ++i) delete static_cast<_UCF_FILE_INFO*>(m_compound.GetAt(i));
  m_compound.RemoveAll();
}

void COpenSystemMainDlg::LoadItems() {
  if (GetSafeHwnd() == nullptr || m_listFormula.GetSafeHwnd() == nullptr) return;  // no lists to fill
  DeleteTreeData();
  DeleteListItems(m_listFormula);
  DeleteListItems(m_listMarket);
  UpdateData(TRUE);
  const int kind = KindOfMode(m_nMode);
  const bool marketOnly = (m_uFlags & kMarketOnly) != 0;
  m_listFormula.SetRedraw(FALSE);
  if (!(m_nMode == FORMULA_SELECT_STRATEGY && marketOnly)) {
    CFormulaManager::GetFormulaFileInfoTree(&m_formulaTree, &m_formulaFlat, kind, FALSE, FALSE);
    for (INT_PTR i = 0; i < m_formulaFlat.GetSize(); ++i) {
      auto* node = static_cast<_FORMULATREE_NODE_INFO*>(m_formulaFlat.GetAt(i));
      if (node != nullptr && node->item != nullptr)
        AddItemToListCtrlWithAscendingSort(m_listFormula, _FORMULAKIND_INDLG::kOwn, node->item);
    }
  }
  if (!marketOnly) FillTheExported();
  if (m_nMode == FORMULA_SELECT_STRATEGY && !marketOnly) {
    FillStrategyList();
    FillUserCompound();
  }
  m_listFormula.SetRedraw(TRUE);
  m_listMarket.SetRedraw(FALSE);
  FillMarketList(m_marketB);
  FillMarketList(m_marketA);
  m_listMarket.SetRedraw(TRUE);
  UpdateListCtrlHeader(m_listFormula);
  UpdateListCtrlHeader(m_listMarket);
}

void COpenSystemMainDlg::FillTheExported() {
  FreeOpenItems(m_exported);
  CFormulaManager::GetExportedFormula(&m_exported, KindOfMode(m_nMode), TRUE);
  for (INT_PTR i = 0; i < m_exported.GetSize(); ++i) {
    auto* item = static_cast<_OPEN_ITEM_STRUCT*>(m_exported.GetAt(i));
    item->verified = 1;
    AddItemToListCtrlWithAscendingSort(m_listFormula, _FORMULAKIND_INDLG::kExported, item);
  }
}

void COpenSystemMainDlg::FillStrategyList() {
  if (m_pStrategyFiles != nullptr) {
    FreeOpenItems(*m_pStrategyFiles);
    delete m_pStrategyFiles;
  }
  m_pStrategyFiles = CFormulaManager::GetFormulaFileList(KIND_STRATEGY, FALSE);
  if (m_pStrategyFiles == nullptr) return;
  for (INT_PTR i = 0; i < m_pStrategyFiles->GetSize(); ++i) {
    auto* item = static_cast<_OPEN_ITEM_STRUCT*>(m_pStrategyFiles->GetAt(i));
    item->verified = 1;
    AddItemToListCtrlWithAscendingSort(m_listFormula, _FORMULAKIND_INDLG::kOwn, item);
  }
}

void COpenSystemMainDlg::FillUserCompound() {
  DeleteUCFArray();
  CFormulaManager::LoadUCFFileList(m_compound);
  for (INT_PTR i = 0; i < m_compound.GetSize(); ++i)
    AddItemToListCtrlWithAscendingSort(m_listFormula, _FORMULAKIND_INDLG::kCompound, m_compound.GetAt(i));
}

void COpenSystemMainDlg::FillMarketList(const CPtrArray& markets) {
  for (INT_PTR i = 0; i < markets.GetSize(); ++i)
    AddItemToListCtrlWithAscendingSort(m_listMarket, _FORMULAKIND_INDLG::kMarket, markets.GetAt(i));
}

void COpenSystemMainDlg::GetBuyFormulaList() {
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage != 2) return;
  InsertMarketList(m_marketA, m_pMarketListA);
  InsertMarketList(m_marketB, m_pMarketListB);
}

void COpenSystemMainDlg::InsertMarketList(CPtrArray& dest, const CPtrArray* src) {
  if (src == nullptr) return;
  const bool marketOnly = (m_uFlags & kMarketOnly) != 0;
  for (INT_PTR i = 0; i < src->GetSize(); ++i) {
    auto* record = static_cast<MARKET_FORMULA_ITEM*>(src->GetAt(i));
    if (record == nullptr) continue;
    if (m_nMode == FORMULA_SELECT_STRATEGY) {
      if (marketOnly) {
        if (m_uMarketLevel >= 1 && m_uMarketLevel <= 5 && record->kind != static_cast<int>(7 + m_uMarketLevel)) continue;
      } else if (record->kind != KIND_SIGNAL) {
        continue;
      }
    }
    const CString name = MarketName(*record);
    INT_PTR low = 0, high = dest.GetSize() - 1;
    bool present = false;
    while (low <= high) {
      const INT_PTR middle = (low + high) / 2;
      const int order = ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, name, -1,
                                        MarketName(*static_cast<MARKET_FORMULA_ITEM*>(dest.GetAt(middle))), -1);
      if (order == CSTR_EQUAL) {
        present = true;
        break;
      }
      if (order == CSTR_LESS_THAN)
        high = middle - 1;
      else
        low = middle + 1;
    }
    if (!present) dest.InsertAt(low, record);
  }
}

void COpenSystemMainDlg::AddItemToListCtrlWithAscendingSort(CListCtrl& list, unsigned nType, void* pRecord) {
  const int kind = KindOfMode(m_nMode);
  CString name, type, status, verified, date;
  int image = kind;
  switch (nType) {
    case _FORMULAKIND_INDLG::kMarket: {
      const auto* record = static_cast<const MARKET_FORMULA_ITEM*>(pRecord);
      name = CString(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)));
      name.TrimRight(' ');
      if (m_nMode == FORMULA_SELECT_STRATEGY)
        type = ItemTypeName(record->kind >= 8 && record->kind <= 12 ? kTypeExpert : kTypeBought);
      else if (m_nMode == FORMULA_SELECT_INDICATOR)
        type = ItemTypeName(kTypeBoughtIndicator);
      status = ItemTypeName(kTypeApplicable);
      verified = "O";
      break;
    }
    case _FORMULAKIND_INDLG::kCompound: {
      const auto* record = static_cast<const _UCF_FILE_INFO*>(pRecord);
      name = record->title;
      type = ItemTypeName(kTypeCompound);
      CFileStatus file;
      if (CFile::GetStatus(record->path, file)) {
        if (CFormulaManager::SendFormulaNotice(FORMULA_NOTICE_IN_USE, KIND_SIGNAL, record->path, nullptr, nullptr,
                                               nullptr) != 0)
          status = "O";
        SYSTEMTIME st = {};
        file.m_mtime.GetAsSystemTime(st);
        date = ConvertTimeToString(st);
      }
      verified = "O";
      image = kCompoundImage;
      break;
    }
    case _FORMULAKIND_INDLG::kOwn:
    case _FORMULAKIND_INDLG::kExported: {
      const auto* item = static_cast<const _OPEN_ITEM_STRUCT*>(pRecord);
      name = item->title;
      type = CFormulaManager::GetFormulaKindString(item->kind);
      if (nType == _FORMULAKIND_INDLG::kExported) {
        CString text;
        text.Format("%s(%s)", type.GetString(), ItemTypeName(kTypeExported).GetString());
        type = text;
      }
      if (item->inUse) status = "O";
      verified = item->verified ? "O" : "X";
      date = ConvertTimeToString(item->modified);
      if (item->readOnly != 0) image += kHeaderKindImageShift;
      break;
    }
    default:
      return;
  }
  auto* data = new _FORMULAKIND_INDLG;
  data->type = nType;
  data->record = pRecord;
  const int row = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, list.GetItemCount(), name, 0, 0, image,
                                  reinterpret_cast<LPARAM>(data));
  if (row < 0) {
    delete data;
    return;
  }
  list.SetItemText(row, 1, type);
  list.SetItemText(row, 2, status);
  list.SetItemText(row, 3, verified);
  list.SetItemText(row, 4, date);
}

CString COpenSystemMainDlg::ConvertTimeToString(SYSTEMTIME st) {
  CString text;
  text.Format("%d/%02d/%02d  %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  return text;
}

CListCtrl* COpenSystemMainDlg::CurrentList() {
  if (m_tab.GetSafeHwnd() == nullptr) return nullptr;
  return m_tab.GetActiveIndex() == 1 ? static_cast<CListCtrl*>(&m_listMarket) : &m_listFormula;
}

void COpenSystemMainDlg::OnSwitchingView(UINT nID) {
  const DWORD style = nID == kIconView ? LVS_ICON : LVS_REPORT;
  m_listFormula.ModifyStyle(LVS_TYPEMASK, style);
  m_listMarket.ModifyStyle(LVS_TYPEMASK, style);
  m_nViewMode = static_cast<int>(nID) - kIconView;
  UpdateListCtrlHeader(m_listFormula);
  UpdateListCtrlHeader(m_listMarket);
}

void COpenSystemMainDlg::OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* view = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  CListCtrl* list = pNMHDR->idFrom == kMarketList ? static_cast<CListCtrl*>(&m_listMarket) : &m_listFormula;
  if (m_pSortList == list && m_nSortColumn == view->iSubItem)
    m_bSortAscending = !m_bSortAscending;
  else
    m_bSortAscending = TRUE;
  m_nSortColumn = view->iSubItem;
  m_pSortList = list;
  SortItemsByText(list, m_nSortColumn, m_bSortAscending, 0, -1);
  (list == &m_listMarket ? m_headerMarket : m_headerFormula).SetSortImage(m_nSortColumn, m_bSortAscending);
  *pResult = 0;
}

int COpenSystemMainDlg::SortItemsByText(CListCtrl* pList, int nColumn, BOOL bAscending, int nLow, int nHigh) {
  return COpenFormulaDlg::SortItemsByText(pList, nColumn, bAscending, nLow, nHigh);
}

void COpenSystemMainDlg::OnItemchanging(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  if (change->uNewState == 0 || change->uNewState == change->uOldState) return;
  const auto* data = reinterpret_cast<const _FORMULAKIND_INDLG*>(change->lParam);
  const bool market = data != nullptr && data->type == _FORMULAKIND_INDLG::kMarket;
  if (CWnd* box = GetDlgItem(kPreview))
    box->ShowWindow(m_nMode == FORMULA_SELECT_STRATEGY || (market && m_nMode == FORMULA_SELECT_INDICATOR) ? SW_HIDE
                                                                                                       : SW_SHOW);
  CString description;
  if (data != nullptr && data->type == _FORMULAKIND_INDLG::kOwn) {
    auto* item = static_cast<_OPEN_ITEM_STRUCT*>(data->record);
    FormulaHeader header;
    FormulaSecurity security;
    if (item->kind >= KIND_INDICATOR && item->kind <= KIND_PAINTBAR &&
        CFormulaManager::GetFomulaCommonData(item, &header, &security, FALSE) == 0)
      description = header.text2;
  }
  SetDlgItemText(kDescription, description);
}

void COpenSystemMainDlg::OnOK() {
  CListCtrl* list = CurrentList();
  if (list == nullptr) return;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const auto* data = reinterpret_cast<const _FORMULAKIND_INDLG*>(list->GetItemData(row));
  _SELECTFORMULA select;
  if (data != nullptr) {
    switch (data->type) {
      case _FORMULAKIND_INDLG::kMarket: {
        const auto* record = static_cast<const MARKET_FORMULA_ITEM*>(data->record);
        select.source = 1;
        select.kind = KindOfMode(m_nMode);
        select.name = MarketName(*record);
        select.marketValueA = record->detail.valueA;
        select.marketValueB = record->detail.valueB;
        select.marketId = record->id;
        select.marketHandle = record->handle != nullptr ? *record->handle : 0;
        break;
      }
      case _FORMULAKIND_INDLG::kCompound: {
        const auto* record = static_cast<const _UCF_FILE_INFO*>(data->record);
        select.name = record->title;
        select.path = record->path;
        select.kind = KIND_SIGNAL;
        break;
      }
      case _FORMULAKIND_INDLG::kOwn:
      case _FORMULAKIND_INDLG::kExported: {
        const auto* item = static_cast<const _OPEN_ITEM_STRUCT*>(data->record);
        if (item->verified != 1) {
          legacykit::ScreenMsgBox(4, kTextNotVerified, this, MB_ICONERROR);
          return;
        }
        select.name = item->title;
        select.kind = item->kind;
        select.path = item->path;
        break;
      }
      default:
        break;
    }
  }
  UpdateData(TRUE);
  if (const char* key = PreviewKey(m_nMode)) legacykit::CProfile(kSettings, "Preview_Sec").WriteProfileInt(key, m_nPreview);
  SetSelectedFormulaInfo(select);
  EndDialog(IDOK);
}

void COpenSystemMainDlg::OnDoubleClickList(NMHDR*, LRESULT* pResult) {
  OnOK();
  *pResult = 0;
}

void COpenSystemMainDlg::SetSelectedFormulaInfo(const _SELECTFORMULA& select) {
  m_selected = select;
  if (select.source == 1) m_selected.kind = KindOfMode(m_nMode);
}

void COpenSystemMainDlg::GetFormulaInfo() { UpdateData(TRUE); }

int COpenSystemMainDlg::GetSelectedFormulaInfo(_SELECTFORMULA* pSelect) {
  if (pSelect == nullptr) return 1;
  pSelect->source = m_selected.source;
  pSelect->name = m_selected.name;
  pSelect->kind = m_selected.kind;
  if (m_selected.source == 1) {
    pSelect->path.Empty();
    pSelect->marketValueA = m_selected.marketValueA;
    pSelect->marketValueB = m_selected.marketValueB;
    pSelect->marketId = m_selected.marketId;
    pSelect->marketHandle = m_selected.marketHandle;
  } else {
    pSelect->path = m_selected.path;
    pSelect->marketValueA = pSelect->marketValueB = pSelect->marketId = 0;
    pSelect->marketHandle = 0;
  }
  return 1;
}

int COpenSystemMainDlg::GetFormulaInfoFromPath(CString strPath, _FORMULA_BASICINFO* pInfo) {
  if (::GetFileAttributes(strPath) == INVALID_FILE_ATTRIBUTES) {
    LoadItems();
    return -3;
  }
  pInfo->path = strPath;
  return CFormulaBase::LoadFormula(pInfo, 0, 0);
}

void COpenSystemMainDlg::OnUpdateOK(CCmdUI* pCmdUI) {
  CListCtrl* list = CurrentList();
  pCmdUI->Enable(list != nullptr && list->GetSafeHwnd() != nullptr && list->GetSelectedCount() > 0);
}

LRESULT COpenSystemMainDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

BOOL COpenSystemMainDlg::PreTranslateMessage(MSG* pMsg) {
  if (m_tooltip.GetSafeHwnd() != nullptr) m_tooltip.RelayEvent(pMsg);
  return CDefDlg::PreTranslateMessage(pMsg);
}

void COpenSystemMainDlg::OnDestroy() {
  const int page = m_tab.GetSafeHwnd() != nullptr ? m_tab.GetActiveIndex() : 0;
  DeleteTreeData();
  DeleteListItems(m_listFormula);
  DeleteListItems(m_listMarket);
  DeleteUCFArray();
  if (m_pStrategyFiles != nullptr) {
    FreeOpenItems(*m_pStrategyFiles);
    delete m_pStrategyFiles;
    m_pStrategyFiles = nullptr;
  }
  FreeOpenItems(m_exported);
  if (KindOfMode(m_nMode) != KIND_NONE) {
    legacykit::CProfile layout(kSettings, "OpenFormulaDlg");
    layout.WriteProfileInt("KindMode", m_nViewMode);
    layout.WriteProfileInt("TabMode", page < 0 ? 0 : page);
    for (int c = 0; c < 5; ++c) {
      CString key;
      key.Format("NormalListCol%d", c);
      if (m_listFormula.GetSafeHwnd() != nullptr) layout.WriteProfileInt(key, m_listFormula.GetColumnWidth(c));
      key.Format("MarketListCol%d", c);
      if (m_listMarket.GetSafeHwnd() != nullptr) layout.WriteProfileInt(key, m_listMarket.GetColumnWidth(c));
    }
    legacykit::CProfile(kSettings, "LastOpenSelect").WriteProfileStringA(LastSelectKey(m_selected.kind), m_selected.name);
  }
  CDefDlg::OnDestroy();
}

// ---- The help window of the expert-analysis charts -----------------------------------------------

IMPLEMENT_DYNAMIC(CMarketFormulaExHlpDlg, CDialog)

CMarketFormulaExHlpDlg::CMarketFormulaExHlpDlg(CWnd* pParent) : CDialog(IDD, pParent) {}
CMarketFormulaExHlpDlg::~CMarketFormulaExHlpDlg() = default;

BOOL CMarketFormulaExHlpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}
