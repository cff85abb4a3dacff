// The five pages of the system composition dialog: the strategy's signals, its input values,
// the look of its signal marks, its pyramiding and its comment.
#include <cstdlib>

#include "formulaui/composition.h"
#include "formulaui/signalmerge.h"
#include "platform/afxcmn.h"

namespace {

// String resource ids, read through Resource(). kTextSignalColumns and kTextMarkSizes each hold
// several texts parted by '|', so a translation must keep the number and order of the parts.
// kTextNotLoadable is a format string that takes the kind and then the signal name;
// kTextMergeFailed takes one file name.
enum : UINT {
  kTextInputs = 20039,
  kTextDeleteCaption = 20043,
  kTextNotLoadable = 20064,
  kTextInputName = 20083,
  kTextInputValue = 20084,
  kTextSignalColumns = 20113,
  kTextDeleteAllSignals = 20118,
  kTextMergeFailed = 20119,
  kTextOtherDialect = 20138,
  kTextMarkSizes = 20141
};

// The list columns after the name column. The same number bounds the loops over orderKinds, both
// in a row's record and in a signal's block.
constexpr int kMarkColumns = 4;

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

// A null list counts as empty, so loops bounded by this need no null test of their own.
int Count(const CPtrArray* list) { return list != nullptr ? static_cast<int>(list->GetSize()) : 0; }

// Leaves the caller's pointer set to an existing, empty array, creating one if there was none. The
// array holds untyped pointers, so T must be the type its elements were created as; otherwise the
// wrong destructor runs.
template <typename T>
void EmptyList(CPtrArray*& list) {
  if (list == nullptr) {
    list = new CPtrArray;
    return;
  }
  for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<T*>(list->GetAt(i));
  list->RemoveAll();
}

// The four pieces are joined with nothing between them, so the directory and the kind's path must
// bring their own separators and the extension its own dot.
CString SignalPath(const CString& name) {
  CString path;
  path.Format("%s%s%s%s", CFormulaManager::GetExcuteDirectory(), CFormulaManager::GetFormulaPath(KIND_SIGNAL).GetString(),
              name.GetString(), CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL).GetString());
  return path;
}

// A header subclassed once the list's own header window exists.
void ReplaceHeader(CListCtrl& list, AdvHeaderCtrl& header) {
  // A window can be attached to a header object only once, so a second call leaves things as they
  // are.
  if (header.GetSafeHwnd() != nullptr) return;
  if (CHeaderCtrl* own = list.GetHeaderCtrl()) header.SubclassWindow(own->GetSafeHwnd());
}

}  // namespace

// ---- CCompositionPage ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCompositionPage, CPropertyPage)

CCompositionPage::CCompositionPage() = default;
CCompositionPage::CCompositionPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

// The user id is read once here and kept, because the signals page needs it later for the merge in
// SavePageData.
BOOL CCompositionPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (CSystemCompositionManager* manager = Manager()) userId = manager->GetUserID();
  UpdateData(FALSE);
  return TRUE;
}

// Nonzero means the page is saved. The signals page is the one that also returns 0, when it has no
// rows or its merge fails.
int CCompositionPage::SavePageData() { return 1; }
void CCompositionPage::LoadPageData() {}

// The dialog is two steps up: the page's parent is the sheet, and the sheet's parent is the
// manager. The result is null while there is no sheet or when its parent is of another class, so
// callers test it.
CSystemCompositionManager* CCompositionPage::Manager() const {
  CWnd* sheet = GetParent();
  return sheet != nullptr ? dynamic_cast<CSystemCompositionManager*>(sheet->GetParent()) : nullptr;
}

_FORMULA_BASICINFO* CCompositionPage::WorkInfo() const {
  CSystemCompositionManager* manager = Manager();
  return manager != nullptr ? manager->GetFormulaInfo() : nullptr;
}

// The kind is tested before the cast because info->data is only a STRATEGY when the kind says so.
// Other kinds give null.
STRATEGY* CCompositionPage::Strategy() const {
  _FORMULA_BASICINFO* info = WorkInfo();
  return info != nullptr && info->kind == KIND_STRATEGY ? static_cast<STRATEGY*>(info->data) : nullptr;
}

// Guards loading on the input, style and pyramiding pages: without a signal in the strategy, their
// controls keep what they show.
bool CCompositionPage::HasSignals() const {
  const STRATEGY* strategy = Strategy();
  return strategy != nullptr && Count(strategy->signals) > 0;
}

// Setting a control from code can raise the same notification as the user's typing. Pages
// therefore set loading_ while they fill their controls, and nothing raised in that time counts as
// a change.
void CCompositionPage::ReportChange() {
  if (loading_) return;
  if (CSystemCompositionManager* manager = Manager()) manager->UpdateOKButton(1);
}

// ---- The signals page ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysCompositionAddPage, CCompositionPage)

BEGIN_MESSAGE_MAP(CSysCompositionAddPage, CCompositionPage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSysCompositionAddPage::CSysCompositionAddPage() : CCompositionPage(IDD) {}
CSysCompositionAddPage::~CSysCompositionAddPage() = default;

BOOL CSysCompositionAddPage::OnInitDialog() {
  CCompositionPage::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  // One resource text carries all five titles, the name first and then the four marks, in the same
  // order as the widths below.
  const CString titles = Resource(kTextSignalColumns);
  const int widths[] = {95, 60, 60, 60, 60};
  for (int c = 0; c < 5; ++c) {
    CString title;
    AfxExtractSubString(title, titles, c, '|');
    m_list.InsertColumn(c, title, LVCFMT_CENTER, widths[c]);
  }
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  ReplaceHeader(m_list, m_header);
  return TRUE;
}

// The records must go while the list window still exists, since the pointers to them are kept only
// in its items.
void CSysCompositionAddPage::OnDestroy() {
  FreeRows();
  CCompositionPage::OnDestroy();
}

// Before the page's window is created there is no list to ask, and the answer is 0.
int CSysCompositionAddPage::GetRowCount() { return m_list.GetSafeHwnd() != nullptr ? m_list.GetItemCount() : 0; }

int CSysCompositionAddPage::GetSelectedCount() {
  return m_list.GetSafeHwnd() != nullptr ? static_cast<int>(m_list.GetSelectedCount()) : 0;
}

// The pointer is the one ShowRow stored as the item's data. The row owns it, so whoever removes a
// row for good must delete its record.
CompositionSignalRow* CSysCompositionAddPage::RowData(int nRow) {
  return reinterpret_cast<CompositionSignalRow*>(m_list.GetItemData(nRow));
}

// The records are deleted before the items because a list control does not free item data, and
// clearing it first would lose the pointers.
void CSysCompositionAddPage::FreeRows() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  for (int row = 0; row < m_list.GetItemCount(); ++row) delete RowData(row);
  m_list.DeleteAllItems();
}

// The rows are rebuilt from the strategy, so additions, removals and moves not yet written by
// SavePageData are dropped.
void CSysCompositionAddPage::LoadPageData() {
  if (WorkInfo() == nullptr || Strategy() == nullptr) return;
  RefreshSignalRows();
}

// Each signal goes through AddSignalRow, which reads its file again. One that cannot be loaded, or
// has another dialect than the first row, brings up a message and gets no row, and the loop goes
// on with the next.
void CSysCompositionAddPage::RefreshSignalRows() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  FreeRows();
  UpdateData(FALSE);
  const STRATEGY* strategy = Strategy();
  // Drawing is held back while rows go in, and must be turned on again below or the list stays
  // frozen.
  m_list.SetRedraw(FALSE);
  if (strategy != nullptr)
    for (int i = 0; i < Count(strategy->signals); ++i)
      if (const auto* entry = static_cast<const SignalNameInStrategy*>(strategy->signals->GetAt(i)))
        AddSignalRow(entry->name);
  m_list.SetRedraw(TRUE);
  m_list.ModifyStyle(LVS_ALIGNMASK, 0);
  if (m_list.GetItemCount() > 0) {
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(0, FALSE);
    if (m_list.GetTopIndex() != 0) m_list.EnsureVisible(m_list.GetCountPerPage() - 1, TRUE);
  }
  m_list.SetFocus();
}

// Puts a record into a new row, which then owns it. Column 0 is the name, so mark k goes to column
// k + 1. Only values above 0 get a tick; -1 leaves the cell without one.
void CSysCompositionAddPage::ShowRow(int nRow, const CString& name, CompositionSignalRow* pData) {
  m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, nRow, name, 0, 0, 0, reinterpret_cast<LPARAM>(pData));
  for (int k = 0; k < kMarkColumns; ++k)
    if (pData->orderKinds[k] > 0) m_list.SetCheckbox(nRow, k + 1, 1);
}

// Loads the signal's file into a temporary, takes from it what the row shows, and appends the row
// at the end. Returns 1 if the row was added and 0 after telling the user why not. The temporary
// is released on each way out, and header and flags are used only before that.
int CSysCompositionAddPage::AddSignalRow(const CString& name) {
  _FORMULA_BASICINFO signal;
  signal.kind = KIND_SIGNAL;
  signal.name = name;
  signal.path = SignalPath(name);
  CFormulaManager manager;
  const FormulaHeader* header = nullptr;
  if (manager.LoadFormula(&signal, FALSE, FALSE) == 0) header = CFormulaManager::GetFormulaHeader(&signal);
  if (header == nullptr || signal.kind != KIND_SIGNAL) {
    CString text;
    text.Format(Resource(kTextNotLoadable), CFormulaManager::GetFormulaKindString(KIND_SIGNAL).GetString(),
                name.GetString());
    CFormulaManager::DeleteFormulaPointer(&signal, FALSE);
    MessageBox(text, "", MB_OK | MB_ICONERROR);
    return 0;
  }
  // The first row decides the dialect of the whole list, and later signals must match it. Since
  // this depends on the row count, an emptied list takes the dialect of whichever signal comes
  // next.
  const int rows = m_list.GetItemCount();
  if (rows == 0) {
    dialect_ = static_cast<BYTE>(header->dialect);
  } else if (static_cast<BYTE>(header->dialect) != dialect_) {
    CFormulaManager::DeleteFormulaPointer(&signal, FALSE);
    MessageBox(Resource(kTextOtherDialect), "", MB_OK | MB_ICONERROR);
    return 0;
  }
  // Block order buy, sell, exit long, exit short; the columns show buy, exit long, sell, exit short.
  const int32_t* flags = static_cast<const SIGNAL*>(signal.data)->orderKinds;
  auto* data = new CompositionSignalRow;
  data->name = name;
  data->path = signal.path;
  // For example, flags of {1, 0, 1, 0} mean buy and exit long. They become {1, 1, 0, 0} in column
  // order and are stored as {1, 1, -1, -1}, which ticks the first two mark columns.
  const int shown[kMarkColumns] = {flags[0], flags[2], flags[1], flags[3]};
  for (int k = 0; k < kMarkColumns; ++k) data->orderKinds[k] = shown[k] > 0 ? 1 : -1;
  // flags is reached through the loaded block, so the marks have to be copied before this release.
  CFormulaManager::DeleteFormulaPointer(&signal, FALSE);
  ShowRow(rows, name, data);
  return 1;
}

// Takes names parted by '|'. A positive nCount limits how many fields are looked at, and empty
// ones among them are skipped; otherwise reading stops at the first empty field or the end of the
// text. "A|B||C" gives A and B with nCount 0, but A, B and C with nCount 4.
void CSysCompositionAddPage::AddSignals(int nCount, LPCSTR lpszNames) {
  if (m_list.GetSafeHwnd() == nullptr || lpszNames == nullptr) return;
  const CString names(lpszNames);
  for (int i = 0; nCount <= 0 || i < nCount; ++i) {
    CString name;
    if (!AfxExtractSubString(name, names, i, '|')) break;
    if (name.IsEmpty()) {
      if (nCount <= 0) break;
      continue;
    }
    // Names are compared without regard to case against the rows present now, which include those
    // added earlier in this call, so a name repeated in the text is listed once.
    bool listed = false;
    for (int row = 0; row < m_list.GetItemCount() && !listed; ++row)
      listed = m_list.GetItemText(row, 0).CompareNoCase(name) == 0;
    if (listed) continue;
    // A signal that was refused left the list as it was, so it is not reported as a change.
    if (AddSignalRow(name)) ReportChange();
  }
}

void CSysCompositionAddPage::DeleteSelectedSignals() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  // Goes from the bottom up, because deleting a row shifts those below it and a downward pass
  // would step over the next one.
  for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
    if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    delete RowData(row);
    m_list.DeleteItem(row);
    ReportChange();
  }
}

void CSysCompositionAddPage::DeleteAllSignals() {
  // With nothing to delete, the user is not asked and no change is reported.
  if (GetRowCount() == 0) return;
  if (MessageBox(Resource(kTextDeleteAllSignals), Resource(kTextDeleteCaption), MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  FreeRows();
  ReportChange();
}

// Moves each selected row one place, up for nDirection 0 and down otherwise. A row leaving one end
// comes back at the other: with A, B, C, D, moving A up gives B, C, D, A.
void CSysCompositionAddPage::MoveSelectedSignals(int nDirection) {
  const int count = GetRowCount();
  if (count <= 1) return;
  // The selected rows by their records, in the order they move: a moved row's index changes.
  CPtrArray moving;
  for (int row = 0; row < count; ++row)
    if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) moving.Add(RowData(row));
  if (moving.GetSize() == 0) return;
  for (INT_PTR k = 0; k < moving.GetSize(); ++k) {
    // Upward moves start with the topmost selected row, downward ones with the lowest. With B and
    // C selected in A, B, C, D, moving up gives B, A, C, D and then B, C, A, D. Taking C first
    // would swap it with B and then swap them back, leaving the list unchanged.
    auto* data = static_cast<CompositionSignalRow*>(moving.GetAt(nDirection == 0 ? k : moving.GetSize() - 1 - k));
    // The row is found by its record each time, since earlier moves may have shifted it.
    int from = 0;
    while (from < count && RowData(from) != data) ++from;
    if (from == count) continue;
    int to = nDirection == 0 ? from - 1 : from + 1;
    if (to < 0) to = count - 1;
    if (to >= count) to = 0;
    // The name is read before the item goes. Deleting the item does not delete the record, which
    // ShowRow hands to the new row.
    const CString name = m_list.GetItemText(from, 0);
    m_list.DeleteItem(from);
    ShowRow(to, name, data);
    // A newly inserted row is not selected. Selecting it again lets the user repeat the move with
    // the same rows.
    m_list.SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  ReportChange();
}

// Builds the strategy's signals, inputs and optimize inputs anew from the rows, then has the merge
// combine the signals. Returns 1 only if the merge succeeds. The former lists are emptied before
// the merge starts, so their contents are gone even when it fails. With no rows it returns 0 and
// leaves the strategy untouched.
int CSysCompositionAddPage::SavePageData() {
  STRATEGY* strategy = Strategy();
  if (strategy == nullptr || GetRowCount() == 0) return 0;
  // These calls also create lists that are missing, so the Add calls below need no null test.
  EmptyList<SignalNameInStrategy>(strategy->signals);
  EmptyList<FormulaInput>(strategy->inputs);
  EmptyList<OptimizeInput>(strategy->optimizeInputs);
  CFormulaManager manager;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const CompositionSignalRow* data = RowData(row);
    auto* entry = new SignalNameInStrategy;
    entry->name = data->name;
    strategy->signals->Add(entry);
    // A signal that cannot be read now keeps its place: the merge names it.
    _FORMULA_BASICINFO signal;
    signal.kind = KIND_SIGNAL;
    signal.name = data->name;
    signal.path = data->path;
    if (manager.LoadFormula(&signal, FALSE, FALSE) != 0 || signal.kind != KIND_SIGNAL || signal.data == nullptr) {
      CFormulaManager::DeleteFormulaPointer(&signal, FALSE);
      continue;
    }
    const auto* block = static_cast<const SIGNAL*>(signal.data);
    // These are the block's own values in block order. The row's record holds them reordered for
    // the columns and reduced to 1 or -1, so it cannot be used here.
    for (int k = 0; k < kMarkColumns; ++k) entry->orderKinds[k] = block->orderKinds[k];
    for (int i = 0; i < Count(block->inputs); ++i) {
      const auto* input = static_cast<const FormulaInput*>(block->inputs->GetAt(i));
      // The strategy gets its own copies because the loaded signal is released at the end of this
      // pass. Names are not compared here, so an input used by two signals goes in twice, in row
      // order.
      if (input != nullptr && !input->name.IsEmpty()) strategy->inputs->Add(new FormulaInput(*input));
    }
    for (int i = 0; i < Count(block->optimizeInputs); ++i) {
      const auto* optimize = static_cast<const OptimizeInput*>(block->optimizeInputs->GetAt(i));
      if (optimize != nullptr && !optimize->name.IsEmpty()) strategy->optimizeInputs->Add(new OptimizeInput(*optimize));
    }
    CFormulaManager::DeleteFormulaPointer(&signal, FALSE);
  }
  CSignalMerge merge;
  // 0 means success. The input values are converted only if the merge reports changed input
  // variables, and the dialog saves its check values only after that.
  if (merge.SignalMergeToStrategy(strategy, userId, nullptr) == 0) {
    if (merge.WereInputVariablesChanged() == 1) merge.ConvInputValueString();
    if (CSystemCompositionManager* dialog = Manager()) dialog->SaveCheckValues();
    return 1;
  }
  CString text;
  text.Format(Resource(kTextMergeFailed), merge.GetErrorSinalFile().GetString());
  MessageBox(text, "", MB_OK | MB_ICONERROR);
  return 0;
}

// ---- The inputs page -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysCompositionInputPage, CCompositionPage)

BEGIN_MESSAGE_MAP(CSysCompositionInputPage, CCompositionPage)
  ON_BN_CLICKED(CSysCompositionInputPage::kEdit, &CSysCompositionInputPage::OnEditValue)
  ON_BN_CLICKED(CSysCompositionInputPage::kReset, &CSysCompositionInputPage::OnResetValues)
  ON_NOTIFY(NM_DBLCLK, CSysCompositionInputPage::kList, &CSysCompositionInputPage::OnDoubleClickList)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSysCompositionInputPage::CSysCompositionInputPage() : CCompositionPage(IDD) {}
CSysCompositionInputPage::~CSysCompositionInputPage() = default;

BOOL CSysCompositionInputPage::OnInitDialog() {
  CCompositionPage::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, Resource(kTextInputName), LVCFMT_LEFT, 236);
  m_list.InsertColumn(1, Resource(kTextInputValue), LVCFMT_LEFT, 100);
  return TRUE;
}

// The rows are filled again on each visit, because saving the signals page replaces the strategy's
// input list.
BOOL CSysCompositionInputPage::OnSetActive() {
  const BOOL result = CCompositionPage::OnSetActive();
  LoadPageData();
  return result;
}

void CSysCompositionInputPage::OnDestroy() {
  FreeRows();
  CCompositionPage::OnDestroy();
}

// Each row owns the FormulaInput copy in its item data, so the copies are deleted before the items
// that point to them.
void CSysCompositionInputPage::FreeRows() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    delete reinterpret_cast<FormulaInput*>(m_list.GetItemData(row));
  m_list.DeleteAllItems();
}

void CSysCompositionInputPage::LoadPageData() {
  if (!HasSignals()) return;
  // HasSignals() has already shown that the strategy is not null.
  FillInputRows(Strategy()->inputs);
}

// Gives each named input a row with a copy of its own, so edits stay in the list until
// SavePageData writes them back. Null and unnamed inputs are skipped, and SavePageData must skip
// the same ones or values would land on the wrong inputs.
void CSysCompositionInputPage::FillInputRows(CPtrArray* pInputs) {
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.SetRedraw(FALSE);
  FreeRows();
  for (int i = 0; i < Count(pInputs); ++i) {
    const auto* input = static_cast<const FormulaInput*>(pInputs->GetAt(i));
    if (input == nullptr || input->name.IsEmpty()) continue;
    // The row is counted from the list and not taken from i, because skipped inputs take no row.
    const int row = m_list.GetItemCount();
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, row, input->name, 0, 0, 0,
                      reinterpret_cast<LPARAM>(new FormulaInput(*input)));
    m_list.SetItemText(row, 1, CFormulaPropertyPage::TrimValueText(input->value));
  }
  if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetRedraw(TRUE);
}

// The dialog works on the row's own copy. After OK the cell is written from that copy, since
// SavePageData reads the cell's text and not the record. Any other result leaves the cell and the
// change state alone.
void CSysCompositionInputPage::OnEditValue() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  auto* input = reinterpret_cast<FormulaInput*>(m_list.GetItemData(row));
  if (input == nullptr) return;
  CSignalOptimizeDlg dlg(this);
  dlg.m_nMode = 0;
  dlg.m_pInput = input;
  CResrcSwitcher switcher;
  if (switcher.DoModal(&dlg) != IDOK) return;
  m_list.SetItemText(row, 1, CFormulaPropertyPage::TrimValueText(input->value));
  ReportChange();
}

void CSysCompositionInputPage::OnDoubleClickList(NMHDR*, LRESULT* pResult) {
  OnEditValue();
  *pResult = 0;
}

void CSysCompositionInputPage::OnResetValues() {
  CSystemCompositionManager* manager = Manager();
  STRATEGY* strategy = Strategy();
  if (manager == nullptr || strategy == nullptr) return;
  // The manager's reset has to come before the refill, which reads the strategy's inputs. Edits
  // not yet saved are lost with the old rows.
  manager->ReSetOriValue();
  FillInputRows(strategy->inputs);
}

int CSysCompositionInputPage::SavePageData() {
  STRATEGY* strategy = Strategy();
  if (strategy != nullptr && m_list.GetSafeHwnd() != nullptr) {
    // Rows stand for the named pairs, in list order.
    int row = 0;
    // Row and input advance separately: with inputs P, an unnamed one and Q, P takes row 0 and Q
    // row 1. The loop ends with the shorter of the two.
    for (int i = 0; i < Count(strategy->inputs) && row < m_list.GetItemCount(); ++i) {
      auto* input = static_cast<FormulaInput*>(strategy->inputs->GetAt(i));
      if (input == nullptr || input->name.IsEmpty()) continue;
      input->value = m_list.GetItemText(row++, 1);
    }
  }
  // This runs even when there was no strategy or list to save from.
  if (CSystemCompositionManager* manager = Manager()) manager->ResetTempArray();
  return 1;
}

// ---- The style page --------------------------------------------------------------------------

const int CSysCompositionStylePage::kRowControls[4][3] = {
    {2006, 2007, 10510}, {1017, 1019, 10511}, {1020, 1021, 10512}, {1022, 1023, 10513}};

IMPLEMENT_DYNCREATE(CSysCompositionStylePage, CCompositionPage)

BEGIN_MESSAGE_MAP(CSysCompositionStylePage, CCompositionPage)
  ON_BN_CLICKED(CSysCompositionStylePage::kLinkSignal, &CSysCompositionStylePage::OnLinkSignal)
  ON_BN_CLICKED(CSysCompositionStylePage::kShowMarks, &CSysCompositionStylePage::OnChange)
  ON_BN_CLICKED(CSysCompositionStylePage::kShowNames, &CSysCompositionStylePage::OnChange)
  ON_BN_CLICKED(CSysCompositionStylePage::kShowPrices, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(2006, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(1017, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(1020, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(1022, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(10510, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(10511, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(10512, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(10513, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(CSysCompositionStylePage::kLineStyle, &CSysCompositionStylePage::OnChange)
  ON_CBN_SELCHANGE(CSysCompositionStylePage::kLineWeight, &CSysCompositionStylePage::OnChange)
  ON_MESSAGE(WM_COLOR_CHANGED, &CSysCompositionStylePage::OnColorChanged)
END_MESSAGE_MAP()

CSysCompositionStylePage::CSysCompositionStylePage() : CCompositionPage(IDD) {}
CSysCompositionStylePage::~CSysCompositionStylePage() = default;

BOOL CSysCompositionStylePage::OnInitDialog() {
  CCompositionPage::OnInitDialog();
  const CString sizes = Resource(kTextMarkSizes);
  // Each entry of kRowControls gives one mark's controls in the order shape, colour, size, and its
  // row is also the index into strategy->properties.
  for (int row = 0; row < 4; ++row) {
    m_shapes[row].SubclassDlgItem(kRowControls[row][0], this);
    m_shapes[row].Fill();
    m_colors[row].SubclassDlgItem(kRowControls[row][1], this);
    m_sizes[row].SubclassDlgItem(kRowControls[row][2], this);
    // The position of a size in the resource text is the number stored in mark.size, so the three
    // parts must keep their order.
    for (int k = 0; k < 3; ++k) {
      CString size;
      AfxExtractSubString(size, sizes, k, '|');
      m_sizes[row].AddString(size);
    }
    // The first entries stand until LoadPageData finds a strategy with signals.
    m_shapes[row].SetCurSel(0);
    m_sizes[row].SetCurSel(0);
  }
  m_lineStyle.SetItemHeight(20);
  m_lineStyle.SubclassDlgItem(kLineStyle, this);
  m_lineStyle.Fill();
  m_lineStyle.SetCurSel(0);
  m_lineWeight.SetItemHeight(20);
  m_lineWeight.SubclassDlgItem(kLineWeight, this);
  m_lineWeight.Fill();
  m_lineWeight.SetCurSel(0);
  m_profitColor.SubclassDlgItem(kProfitColor, this);
  m_lossColor.SubclassDlgItem(kLossColor, this);
  LoadPageData();
  return TRUE;
}

BOOL CSysCompositionStylePage::OnSetActive() {
  const BOOL result = CCompositionPage::OnSetActive();
  LoadPageData();
  return result;
}

void CSysCompositionStylePage::LoadPageData() {
  // m_lineStyle stands for all the page's controls here, since OnInitDialog attaches them in one
  // run before it calls this.
  if (!HasSignals() || m_lineStyle.GetSafeHwnd() == nullptr) return;
  const STRATEGY* strategy = Strategy();
  loading_ = true;
  for (int row = 0; row < 4; ++row) {
    const FormulaSignalProperty& mark = strategy->properties[row];
    m_shapes[row].SetCurSel(mark.shape);
    // Colours go in through SetCurSel as the stored value cast to int, and SavePageData takes them
    // out through GetColor and not GetCurSel.
    m_colors[row].SetCurSel(static_cast<int>(mark.color));
    m_sizes[row].SetCurSel(mark.size);
  }
  const FormulaSignalShow& show = strategy->show;
  CheckDlgButton(kShowMarks, show.option1 == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowNames, show.option2 == 1 ? BST_CHECKED : BST_UNCHECKED);
  // option3 works the other way round from option1 and option2: 0 means checked. SavePageData
  // turns it back in the same way, so the two must change together.
  CheckDlgButton(kShowPrices, show.option3 == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kLinkSignal, show.linkSignal == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_lineStyle.SetCurSel(show.linkLineType);
  m_lineWeight.SetCurSel(show.linkLineThick);
  m_profitColor.SetCurSel(static_cast<int>(show.linkProfitColor));
  m_lossColor.SetCurSel(static_cast<int>(show.linkLossColor));
  // This reads the link box, so it has to follow the line that sets it.
  EnableLinkControls();
  loading_ = false;
}

int CSysCompositionStylePage::SavePageData() {
  STRATEGY* strategy = Strategy();
  // Without a strategy or controls there is nothing to write, and 1 still reports the page as
  // saved.
  if (strategy == nullptr || m_lineStyle.GetSafeHwnd() == nullptr) return 1;
  for (int row = 0; row < 4; ++row) {
    FormulaSignalProperty& mark = strategy->properties[row];
    mark.shape = m_shapes[row].GetCurSel();
    mark.color = m_colors[row].GetColor();
    mark.size = m_sizes[row].GetCurSel();
  }
  FormulaSignalShow& show = strategy->show;
  show.option1 = IsDlgButtonChecked(kShowMarks) ? 1 : 0;
  show.option2 = IsDlgButtonChecked(kShowNames) ? 1 : 0;
  show.option3 = IsDlgButtonChecked(kShowPrices) ? 0 : 1;
  show.linkSignal = IsDlgButtonChecked(kLinkSignal) ? 1 : 0;
  show.linkLineType = m_lineStyle.GetCurSel();
  show.linkLineThick = m_lineWeight.GetCurSel();
  show.linkProfitColor = m_profitColor.GetColor();
  show.linkLossColor = m_lossColor.GetColor();
  return 1;
}

// The link line's style, weight and colours can be changed only while the link box is checked.
// Greyed controls keep their values, and SavePageData stores them all the same.
void CSysCompositionStylePage::EnableLinkControls() {
  const BOOL on = IsDlgButtonChecked(kLinkSignal) ? TRUE : FALSE;
  for (int id : {static_cast<int>(kLineStyle), static_cast<int>(kLineWeight), static_cast<int>(kProfitColor),
                 static_cast<int>(kLossColor)})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CSysCompositionStylePage::OnLinkSignal() {
  EnableLinkControls();
  ReportChange();
}

void CSysCompositionStylePage::OnChange() { ReportChange(); }

// A colour the user picked is a change too, or OK would close without keeping it.
LRESULT CSysCompositionStylePage::OnColorChanged(WPARAM, LPARAM) {
  ReportChange();
  return 0;
}

// ---- The pyramiding page ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysCompositionPyramidPage, CCompositionPage)

BEGIN_MESSAGE_MAP(CSysCompositionPyramidPage, CCompositionPage)
  ON_CONTROL_RANGE(BN_CLICKED, CSysCompositionPyramidPage::kFirstRadio, CSysCompositionPyramidPage::kLastRadio,
                   &CSysCompositionPyramidPage::OnRadio)
  ON_MESSAGE(WM_NEDIT_CHANGED, &CSysCompositionPyramidPage::OnNumberTyped)
END_MESSAGE_MAP()

CSysCompositionPyramidPage::CSysCompositionPyramidPage() : CCompositionPage(IDD) {}

BOOL CSysCompositionPyramidPage::OnInitDialog() {
  CCompositionPage::OnInitDialog();
  // Both number fields are set up alike; the address of the edit tells which control it attaches
  // to.
  for (CNEdit* edit : {&m_contracts, &m_entries}) {
    edit->SubclassDlgItem(edit == &m_contracts ? kContracts : kEntries, this);
    edit->SetInitNumEdit(9, 0);
    edit->SetLimitText(12);
  }
  LoadPageData();
  return TRUE;
}

BOOL CSysCompositionPyramidPage::OnSetActive() {
  const BOOL result = CCompositionPage::OnSetActive();
  LoadPageData();
  return result;
}

void CSysCompositionPyramidPage::LoadPageData() {
  if (!HasSignals() || m_contracts.GetSafeHwnd() == nullptr) return;
  const FormulaSignalPyramiding& pyramiding = Strategy()->pyramiding;
  loading_ = true;
  // The stored mode is an offset from the first radio button, so 1 checks kFirstRadio + 1 and the
  // button ids must stay consecutive. A value outside 0 to 2 leaves the buttons as they are.
  if (pyramiding.pyramiding >= 0 && pyramiding.pyramiding <= 2)
    CheckRadioButton(kFirstRadio, kLastRadio, kFirstRadio + pyramiding.pyramiding);
  CString text;
  text.Format("%d", pyramiding.openContracts);
  m_contracts.SetText(text);
  text.Format("%d", pyramiding.openEntries);
  m_entries.SetText(text);
  loading_ = false;
}

// atoi stops at the first character that is not part of a number, so "1,200" would read as 1.
// Without the comma it gives 1200. Empty text gives 0.
int CSysCompositionPyramidPage::ReadNumber(const CString& text) {
  CString digits = text;
  digits.Remove(',');
  return std::atoi(digits);
}

int CSysCompositionPyramidPage::SavePageData() {
  STRATEGY* strategy = Strategy();
  if (strategy == nullptr || m_contracts.GetSafeHwnd() == nullptr) return 1;
  FormulaSignalPyramiding& pyramiding = strategy->pyramiding;
  const int radio = GetCheckedRadioButton(kFirstRadio, kLastRadio);
  // 0 means that no button is checked. The stored mode is then kept, which also preserves a value
  // that LoadPageData could not show.
  if (radio != 0) pyramiding.pyramiding = radio - kFirstRadio;
  CString text;
  m_contracts.GetWindowText(text);
  pyramiding.openContracts = ReadNumber(text);
  m_entries.GetWindowText(text);
  pyramiding.openEntries = ReadNumber(text);
  return 1;
}

void CSysCompositionPyramidPage::OnRadio(UINT) { ReportChange(); }

LRESULT CSysCompositionPyramidPage::OnNumberTyped(WPARAM, LPARAM) {
  ReportChange();
  return 0;
}

// ---- The general page ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSysCompositionPage, CCompositionPage)

BEGIN_MESSAGE_MAP(CSysCompositionPage, CCompositionPage)
  ON_EN_CHANGE(CSysCompositionPage::kComment, &CSysCompositionPage::OnCommentChange)
END_MESSAGE_MAP()

CSysCompositionPage::CSysCompositionPage() : CCompositionPage(IDD) {}

BOOL CSysCompositionPage::OnInitDialog() {
  CCompositionPage::OnInitDialog();
  LoadPageData();
  return TRUE;
}

BOOL CSysCompositionPage::OnSetActive() {
  const BOOL result = CCompositionPage::OnSetActive();
  LoadPageData();
  return result;
}

// Unlike the pages before it, this one does not wait for a signal, so the name and comment show
// for a strategy that has none yet.
void CSysCompositionPage::LoadPageData() {
  if (GetSafeHwnd() == nullptr) return;
  // Setting the comment text raises EN_CHANGE, which would otherwise reach ReportChange through
  // OnCommentChange as if the user had typed.
  loading_ = true;
  // The name is only shown here; SavePageData does not read it back.
  if (CWnd* name = GetDlgItem(kName)) name->EnableWindow(FALSE);
  CSystemCompositionManager* manager = Manager();
  const FormulaHeader* header = CFormulaManager::GetFormulaHeader(WorkInfo());
  SetDlgItemText(kName, manager != nullptr && WorkInfo() != nullptr ? manager->GetSelectStrategyName() : CString());
  SetDlgItemText(kComment, header != nullptr ? header->text2 : CString());
  loading_ = false;
}

// The comment goes straight into the header's text2, the field it was loaded from. Without a
// header nothing is written, and the result is still 1.
int CSysCompositionPage::SavePageData() {
  if (FormulaHeader* header = CFormulaManager::GetFormulaHeader(WorkInfo())) GetDlgItemText(kComment, header->text2);
  return 1;
}

void CSysCompositionPage::OnCommentChange() { ReportChange(); }
