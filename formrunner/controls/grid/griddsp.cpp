// The display settings of a user-screen grid: the dialog filled from the grid's form, and the
// grid rebuilt from the columns chosen.
#include <vector>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"

namespace {

// The lowest LONG, about -2.1 billion, so a hidden cell's display column tests below zero; the
// dialog also uses it to mean that there is no comparison column.
constexpr LONG kHidden = static_cast<LONG>(0x80000000);
constexpr char kNoCompareItem[] = "자동업데이트 비교항목(%s)은 반드시 표시가 되어야 합니다.";
constexpr char kNoItem[] = "항목이 최소 한개 이상은 존재해야 합니다.";
constexpr char kNoXml[] = "XML 인스턴스를 생성할 수 없습니다.";

}  // namespace

// ---- The dialog ------------------------------------------------------------------------------

BOOL CScriptGridDSPSettingDlgEX::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pGrid == nullptr) return TRUE;
  const LONG locked = m_pGrid->GetLockCol();
  if (m_nCompareCol != kHidden && m_nCompareCol < locked) m_nCompareCol = kHidden;  // locked ones always show
  // Columns left of the lock are not offered, since OnOK puts them into the result itself.
  for (LONG c = locked; c < m_pGrid->GetCol(); ++c) {
    formparts::CBaseGridCell* heading = m_pGrid->GetCell(c, -1);
    if (heading == nullptr) continue;
    const CString title = heading->GetTitle();
    if (c == m_nCompareCol) m_strCompareTitle = title;
    // The item data here is the form's body column, set at the index AddString returns, so it
    // stays with its title wherever the list places it.
    m_lstOffered.SetItemData(m_lstOffered.AddString(title), static_cast<DWORD_PTR>(c));
    const LONG display = heading->GetCol();
    if (display < 0) continue;
    // Finds the first shown item whose display column is not lower, which keeps the list in
    // display order whatever the form order. Display columns 3, 1, 2 are inserted at 0, 0, 1 and
    // read 1, 2, 3.
    int at = 0;
    while (at < m_lstShown.GetCount() && static_cast<LONG>(m_lstShown.GetItemData(at)) < display) ++at;
    // Unlike the offered list, this one holds display columns as item data, so OnOK has to find
    // the body column through the title.
    m_lstShown.SetItemData(m_lstShown.InsertString(at, title), static_cast<DWORD_PTR>(display));
  }
  return TRUE;
}

// Builds m_arResult as body columns in display order, locked ones first. A refused choice returns
// without EndDialog, so the dialog stays open for another try.
void CScriptGridDSPSettingDlgEX::OnOK() {
  m_arResult.RemoveAll();
  const LONG locked = m_pGrid != nullptr ? m_pGrid->GetLockCol() : 0;
  for (LONG i = 0; i < locked; ++i) m_arResult.Add(static_cast<UINT>(i));
  // Counted apart from m_arResult because locked columns are in there already: with two locked
  // columns and an empty list the result holds 2 entries, yet the choice is refused.
  int fromList = 0;
  for (int k = 0; k < m_lstShown.GetCount(); ++k) {
    CString text;
    m_lstShown.GetText(k, text);
    int offered = 0;  // the first offered item of exactly this text, case included
    for (CString found; offered < m_lstOffered.GetCount(); ++offered) {
      m_lstOffered.GetText(offered, found);
      if (found == text) break;
    }
    if (offered >= m_lstOffered.GetCount()) continue;
    const LONG body = static_cast<LONG>(m_lstOffered.GetItemData(offered));
    if (body < 0) continue;
    // A second item of the same title names the same column again: one grid column shows it.
    bool again = false;
    // The scan starts at the locked columns, so a title that leads to one of those is dropped too.
    for (INT_PTR i = 0; i < m_arResult.GetSize() && !again; ++i) again = static_cast<LONG>(m_arResult[i]) == body;
    if (again) continue;
    m_arResult.Add(static_cast<UINT>(body));
    ++fromList;
  }
  // The comparison column must be among the chosen ones; its title for the message was kept by
  // OnInitDialog.
  if (m_nCompareCol != kHidden) {
    bool shown = false;
    for (INT_PTR k = 0; k < m_arResult.GetSize() && !shown; ++k)
      shown = static_cast<int>(m_arResult[k]) == m_nCompareCol;
    if (!shown) {
      CString text;
      text.Format(kNoCompareItem, m_strCompareTitle.GetString());
      AfxMessageBox(text, MB_OK);
      return;
    }
  }
  if (fromList == 0) {
    AfxMessageBox(kNoItem, MB_OK);
    return;
  }
  EndDialog(IDOK);
}

// ---- The grid --------------------------------------------------------------------------------

void CQVGrid::EditDSPSetting() {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr || !grid->IsEditCell() || grid->GetRCVDID() <= 0 ||
      grid->GetRCVDataIndex() < 0 || grid->GetTHCount() != 1)
    return;
  CScriptGridDSPSettingDlgEX dialog(this);
  dialog.m_pGrid = grid;
  // The comparison item by its form body column.
  for (LONG row = 0; m_pCompareCell != nullptr && row < grid->GetRow(); ++row)
    for (LONG c = 0; c < grid->GetCol(); ++c)
      if (grid->GetCell(c, row) == m_pCompareCell) dialog.m_nCompareCol = static_cast<int>(c);
  if (dialog.DoModal() != IDOK) return;

  std::vector<LONG> columns;
  for (INT_PTR k = 0; k < dialog.m_arResult.GetSize(); ++k) columns.push_back(static_cast<LONG>(dialog.m_arResult[k]));
  // Everything is hidden first, so a column left out of the choice stays hidden once the chosen
  // ones get their places.
  for (LONG c = 0; c < grid->GetCol(); ++c) ShowBodyColumn(c, kHidden, false);
  const LONG sh = grid->GetSHCount();
  // Display columns start after the side headings: with sh 1 and columns {2, 0}, body column 2
  // goes to 1 and body column 0 to 2.
  for (size_t k = 0; k < columns.size(); ++k) ShowBodyColumn(columns[k], sh + static_cast<LONG>(k), false);
  m_columnMap = columns;
  m_bColumnMapInUse = TRUE;
  // Without an XML document nothing is saved; the grid still shows the choice.
  if (!m_strLayoutKey.IsEmpty() && !SaveColumnChoice(columns)) AfxMessageBox(kNoXml, MB_OK);

  CScreenManager* manager = Manager();
  CBaseTRManager* trManager = manager != nullptr ? manager->GetTRManager() : nullptr;
  if (trManager != nullptr) {
    CString registered;
    BindAutoCodes(&registered, FALSE);
    trManager->UpdateRegistration(CString(), registered, 0, 0);
  }
  ClearData();
  ShowWindow(SW_HIDE);
  // Deleting from the bottom up keeps the indexes of the rows still to be deleted unchanged.
  for (LONG row = GetNumberRows() - 1; row >= 0; --row) DeleteRow(row);
  SetNumberRows(0, FALSE);
  FormatAllRows(FALSE);
  FitColumns();
  SetNumberCols(0, FALSE);
  m_arrExcelSignalCols.RemoveAll();  // by grid column: built again with the columns
  BuildColumns(static_cast<int>(columns.size()));
  LockColumns(static_cast<int>(grid->GetLockCol()));
  FitColumns();
  ShowWindow(SW_SHOWNA);
  AdjustComponentSizes();
  // Requested last, because the rows were emptied above and the answer needs the rebuilt columns.
  if (trManager != nullptr && grid->GetTRID() >= 1) trManager->SendRequestByTR(grid->GetTRID(), FALSE);
}
