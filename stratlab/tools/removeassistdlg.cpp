// The remove-drawing-tools dialog and its grid.
#include "stratlab/tools/removeassistdlg.h"

#include "legacykit.h"
#include "stratlab/objects/removelistlayout.h"

namespace {

constexpr UINT kHeading = 62658;
constexpr LONG kCheckBoxStyle = 4096;
// Hundredths of a percent of the grid's width.
LONG g_ColumnWidths[] = {800, 9200};

}  // namespace

CAssistObjectGrid::CAssistObjectGrid() = default;

CAssistObjectGrid::~CAssistObjectGrid() = default;

void CAssistObjectGrid::OnSetup() {
  removelist::LayOut(*this, 2);
  JoinCells(0, -1, 1, -1);
  QuickSetText(0, -1, legacykit::LoadResString(kHeading));
  QuickSetAlignment(0, -1, legacytable::kAlignCenter | legacytable::kAlignVCenter);
  // A null or empty array gives no data rows, but the heading and the column widths are still set
  // up.
  const LONG rows = m_pEntries != nullptr ? static_cast<LONG>(m_pEntries->GetSize()) : 0;
  if (rows > 0) {
    InitialGrid(rows, -10);
    for (LONG row = 0; row < rows; ++row) {
      auto* entry = static_cast<REMOVE_ASSIST_ENTRY*>(m_pEntries->GetAt(row));
      QuickSetCellType(0, row, legacytable::kCheckBoxCellType);
      QuickSetCellTypeEx(0, row, kCheckBoxStyle);
      QuickSetAlignment(0, row, legacytable::kAlignLeft | legacytable::kAlignVCenter);
      QuickSetAlignment(1, row, legacytable::kAlignLeft | legacytable::kAlignVCenter);
      CUGCell cell;
      GetCell(1, row, &cell);
      cell.SetText(entry != nullptr ? entry->name.GetString() : "");
      // The entry's pointer travels in the name cell, which is where EntryAt finds it, so a row
      // leads to its entry without an index into the array. A null entry gives a blank name and a
      // null pointer, and OnOK skips such a row.
      cell.SetParam(reinterpret_cast<LONG_PTR>(entry));
      SetCell(1, row, &cell);
      SetRowChecked(row, false);
    }
  }
  ResizeColumn(2, g_ColumnWidths, 1, -1);
  AdjustComponentSizes();
}

bool CAssistObjectGrid::IsRowChecked(LONG nRow) {
  CUGCell cell;
  // A cell that can't be read counts as unchecked, which in OnOK means that its entry is deleted.
  if (GetCellIndirect(0, nRow, &cell) != UG_SUCCESS) return false;
  return cell.GetNumber() != 0;
}

void CAssistObjectGrid::SetRowChecked(LONG nRow, bool bChecked) {
  QuickSetNumber(0, nRow, bChecked ? 1 : 0);
  RedrawCell(0, nRow);
}

REMOVE_ASSIST_ENTRY* CAssistObjectGrid::EntryAt(LONG nRow) {
  return reinterpret_cast<REMOVE_ASSIST_ENTRY*>(GetParamPoint(1, nRow));
}

CRemoveAssistDlg::CRemoveAssistDlg(CPtrArray* pEntries, CWnd* pParent)
    : CDefDlg(IDD, pParent), m_pEntries(pEntries) {
  // The grid needs the array before OnSetup runs, because the rows are built from it there.
  m_Grid.SetEntries(pEntries);
}

CRemoveAssistDlg::~CRemoveAssistDlg() = default;

BOOL CRemoveAssistDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  m_Grid.AttachGrid(this, kGridFrame);
  return TRUE;
}

void CRemoveAssistDlg::OnOK() {
  if (m_pEntries != nullptr) {
    const LONG rows = m_Grid.GetSafeHwnd() ? m_Grid.GetNumberRows() : 0;
    // The array can be emptied first because the grid's cells still hold the pointers. Checked
    // entries go back in row order: with three rows and boxes 0 and 2 checked, the array ends with
    // two entries and the entry of row 1 is deleted.
    m_pEntries->RemoveAll();
    for (LONG row = 0; row < rows; ++row) {
      REMOVE_ASSIST_ENTRY* entry = m_Grid.EntryAt(row);
      if (entry == nullptr) continue;
      if (m_Grid.IsRowChecked(row))
        m_pEntries->Add(entry);
      else
        delete entry;
    }
  }
  EndDialog(IDOK);
}
