// CQVGrid's window: set-up from the form's grid description, row formatting, merges, column
// fitting, sorting, cell kinds, editing and the tablekit notifications that raise events.
#include <cstdlib>
#include <vector>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"
#include "tablekit/ugcelltype.h"

namespace {

constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER;
constexpr COLORREF kDefaultLineColor = RGB(174, 177, 184);
constexpr LONG kCheckBoxStyle = 4100;
constexpr int kDropListType = 1;
constexpr int kCheckBoxType = 2;
constexpr int kSortUpImage = 6;
constexpr int kSortDownImage = 5;
constexpr int kEditDigitsLimit = 17;

// The cell at col, row, read into cell, when it is of the type given.
bool CellOfType(CUGCtrl& grid, int col, LONG row, int type, CUGCell* cell) {
  // The cell is filled before its type is compared, so on false it may hold another kind's data;
  // use it only on true.
  return grid.GetCell(col, row, cell) == UG_SUCCESS && cell->GetCellType() == type;
}

// The parameter of the cell at col, row (the check state, the chosen index) when it is of the
// type given, else -1.
LONG ParamOfType(CUGCtrl& grid, int col, LONG row, int type) {
  CUGCell cell;
  // A drop list with no choice also keeps -1 as its parameter, so -1 from here means either "wrong
  // kind of cell" or "nothing chosen".
  if (!CellOfType(grid, col, row, type, &cell)) return -1;
  return static_cast<LONG>(cell.GetParam());
}

// A cell type's answer (the check state, the chosen index) kept as the cell's parameter.
void KeepParam(CUGCtrl& grid, int col, LONG row, LONG_PTR param) {
  // Only the stored cell changes here; nothing is redrawn, unlike PutBack.
  CUGCell cell;
  if (grid.GetCell(col, row, &cell) != UG_SUCCESS) return;
  cell.SetParam(param);
  grid.SetCell(col, row, &cell);
}

// The changed cell stored at col, row and redrawn.
void PutBack(CUGCtrl& grid, int col, LONG row, CUGCell* cell) {
  grid.SetCell(col, row, cell);
  grid.RedrawCell(col, row);
}

short AlignmentOf(LONG nAlign) {
  if (nAlign == 1) return 0x24;
  if (nAlign == 2) return 0x22;
  return 0x21;
}

CString MultiLineText(CString strText) {
  // The title holds a backslash followed by the letter n, two characters, which become one real
  // line break.
  strText.Replace("\\n", "\n");
  return strText;
}

// The cell type of a form cell kind: a check box unchecked, a drop list with no choice, or
// multiLineType; false, the cell unchanged, for any other kind.
bool SetKindType(CUGCell& cell, LONG kind, int multiLineType) {
  // The multi-line type has no fixed number: AddCellType hands it out in OnSetup, so callers pass
  // it in. The drop list's -1 parameter is written here, so a caller that clears the parameter
  // must do so before this call.
  switch (kind) {
    case CQVGrid::kindCheckBox:
      cell.SetCellType(kCheckBoxType);
      cell.SetCellTypeEx(kCheckBoxStyle);
      cell.SetNumber(0);
      return true;
    case CQVGrid::kindDropList:
      cell.SetCellType(kDropListType);
      cell.SetParam(-1);
      return true;
    case CQVGrid::kindMultiLine:
      cell.SetCellType(multiLineType);
      return true;
    default:
      return false;
  }
}

double SignedNumber(const CUGCell* cell) {
  // The text can hold a number without its sign; a first extra byte of 1 marks it negative.
  // "1,250" with that byte set gives 1250 once the comma is gone, then -1250. Without extra memory
  // the number stands as written, and text that is no number counts as 0.
  CString text = cell->GetText();
  text.Remove(',');
  double value = atof(text);
  auto* sign = static_cast<const unsigned char*>(cell->GetExtraMemPtr());
  if (sign != nullptr && *sign == 1) value = -value;
  return value;
}

}  // namespace

IMPLEMENT_DYNAMIC(CQVGrid, CUGScriptGrid)

BEGIN_MESSAGE_MAP(CQVGrid, CUGScriptGrid)
ON_MESSAGE(WM_SETFONT, &CQVGrid::OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, &CQVGrid::OnGetFontMessage)
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

CQVGrid::~CQVGrid() {
  // The window goes while the object is still a CQVGrid, so WM_DESTROY reaches OnDestroy of this
  // class with its members alive. Left to a base destructor, it would no longer be dispatched
  // here.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  ClearData();
}

// nCol is a column of the form's template, negative rows are heading rows and pass through
// unchanged. Body rows of a bound grid repeat the template: with 3 rows per record, row 7 uses
// template row 1. Null means that no template applies, and callers must test for it.
formparts::CBaseGridCell* CQVGrid::TemplateCell(LONG nCol, LONG nRow) const {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || nCol < 0 || nCol >= grid->GetCol()) return nullptr;
  LONG row = nRow;
  if (row >= 0 && IsBound()) row %= RowsPerRecord();
  if (row >= grid->GetRow()) return nullptr;
  return grid->GetCell(nCol, row);
}

int CQVGrid::GridColumnOf(LONG nCol, LONG nRow) const {
  formparts::CBaseGridCell* cell = TemplateCell(nCol, nRow);
  if (cell == nullptr) return static_cast<int>(nCol);
  // The template counts the side heading columns first: with one side column, a cell placed at 3
  // is shown in grid column 2. A place inside the side headings gives -1, which callers take as
  // "not shown". Without a template cell the column is returned as it came.
  const LONG display = cell->GetCol() - GridObject()->GetSHCount();
  return display < 0 ? -1 : static_cast<int>(display);
}

// ---- CIFControl ------------------------------------------------------------------------------

void CQVGrid::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  CreateGrid(kGridStyle, m_pBaseObject->GetRect(), pParent, static_cast<UINT>(m_pBaseObject->GetCtrlID()));
  // OnSize, AdjustComponentSizes and SetFaceColor test this flag before they touch columns or
  // raise events, so it is set from the outcome of CreateGrid and cleared again in OnDestroy.
  m_bCreated = GetSafeHwnd() != nullptr;
}

void CQVGrid::SetFaceColor(COLORREF clr) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr) return;
  // The form object takes the colour even before there is a window; BuildColumns reads it from
  // there when the grid is set up.
  grid->SetFaceColor(clr);
  if (!m_bCreated) return;
  ApplyHeadingColor();
  const LONG sh = grid->GetSHCount();
  const LONG th = grid->GetTHCount();
  // The template of every grid column, per template row.
  const LONG templateRows = IsBound() ? RowsPerRecord() : grid->GetRow();
  std::vector<std::vector<formparts::CBaseGridCell*>> templates(static_cast<size_t>(th + templateRows));
  for (LONG trow = -th; trow < templateRows; ++trow) {
    auto& line = templates[static_cast<size_t>(trow + th)];
    line.assign(static_cast<size_t>(sh + GetNumberCols()), nullptr);
    for (LONG c = -sh; c < grid->GetCol(); ++c) {
      formparts::CBaseGridCell* tpl = grid->GetCell(c, trow);
      if (tpl == nullptr) continue;
      const LONG col = c < 0 ? c : tpl->GetCol() - sh;
      // A body cell placed among the side columns would overwrite a side heading's slot, and one
      // past the last grid column would write beyond the line's end.
      if ((c >= 0 && col < 0) || col >= GetNumberCols()) continue;
      line[static_cast<size_t>(col + sh)] = tpl;
    }
  }
  CUGCell cell;
  for (LONG row = -th; row < GetNumberRows(); ++row) {
    // Rows of a bound grid fold back onto the record's template rows. In other grids, rows beyond
    // the template have no line in the table and are passed over.
    const LONG trow = row < 0 ? row : (IsBound() ? row % RowsPerRecord() : row);
    if (trow >= templateRows) continue;
    const auto& line = templates[static_cast<size_t>(trow + th)];
    for (int col = -static_cast<int>(sh); col < GetNumberCols(); ++col) {
      formparts::CBaseGridCell* tpl = line[static_cast<size_t>(col + sh)];
      if (tpl == nullptr) continue;
      const bool heading = row < 0 || col < 0;
      // A body cell follows the heading colour only when its background kind is 2; others keep the
      // colour they have.
      if (!heading && tpl->GetBkgDSPKind() != 2) continue;
      if (GetCell(col, row, &cell) != UG_SUCCESS) continue;
      if (heading) {
        // Kind 1 means that the heading has a face colour of its own, which a change of the grid's
        // colour must not replace.
        cell.SetBackColor(tpl->GetBkgDSPKind() == 1 ? tpl->GetFaceColor() : HeadingColor());
      } else {
        cell.SetBackColor(HeadingColor());
        cell.SetTextColor(tpl->IsFixCLRText() ? tpl->GetTextColor() : GetDefClrHeaderTitle());
      }
      SetCell(col, row, &cell);
    }
  }
  RedrawAll();
}

void CQVGrid::ApplyHeadingColor() {
  formparts::CBaseGrid* grid = GridObject();
  // GridObject() is used without a null test, so a caller must make sure that there is a form grid
  // first, as SetFaceColor does.
  COLORREF clr = grid->GetFaceColor();
  SetClrGridHeader(grid->IsFixBkgnd(), clr);
}

void CQVGrid::AfterSetData(int nRow, BOOL bRealTime, int nTRNumber) {
  FireKeyedEvent(eventAfterSetData, {Long(nRow), Long(bRealTime), Long(nTRNumber)});
}

void CQVGrid::SetSizeMode(int nMode) {
  // Mode 4 turns the fixed size off, after which OnSize scales widths and heights by the form's
  // ratios instead of fitting them to the form widths alone.
  if (GridObject() != nullptr) GridObject()->SetFixSize(nMode != 4);
}

void CQVGrid::SetBindingFont(CFont* pFont) {
  CIFControl::SetControlFont(pFont);
  if (pFont != nullptr) {
    // Only the pointer is kept, so the font must live as long as the grid uses it; WM_GETFONT
    // answers with its handle. Null leaves the grid's present font in place.
    m_pFont = pFont;
    if (GetSafeHwnd() != nullptr) SetDefFont(pFont);
  }
}

LRESULT CQVGrid::OnSetFontMessage(WPARAM wParam, LPARAM) {
  CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(wParam));
  if (font != nullptr) {
    m_pFont = font;
    SetDefFont(font);
  }
  return 1;
}

LRESULT CQVGrid::OnGetFontMessage(WPARAM, LPARAM) {
  // Zero is the WM_GETFONT answer for a control that uses the system font.
  return m_pFont != nullptr ? reinterpret_cast<LRESULT>(m_pFont->GetSafeHandle()) : 0;
}

// ---- Set-up ----------------------------------------------------------------------------------

void CQVGrid::OnSetup() {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr) return;
  // Both type indexes must be known before BuildColumns runs, as it writes them into the sort
  // headings and multi-line cells.
  m_nSortButtonIndex = AddCellType(&m_sortButton);
  m_nMultiLineIndex = AddCellType(&m_multiLine);
  SetDoubleBufferMode(TRUE);
  const LONG th = grid->GetTHCount();
  const LONG sh = grid->GetSHCount();
  SetTH_NumberRows(static_cast<int>(th));
  SetTH_Height(static_cast<int>(th * grid->GetHeaderHeight()));
  SetSH_NumberCols(static_cast<int>(sh));
  // One edit control serves the whole grid. It starts with no size and OnEditStart hands it out
  // for the cell being edited.
  m_numEdit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
  m_numEdit.SetInitNumEdit(kEditDigitsLimit, 2);
  // The pen already holds a GDI object, which has to be deleted before CreatePen can attach a new
  // one. With the default line colour the present pen is left alone.
  if (m_GI->m_defBorderPen != nullptr && grid->GetLineColor() != kDefaultLineColor) {
    m_GI->m_defBorderPen->DeleteObject();
    m_GI->m_defBorderPen->CreatePen(PS_SOLID, 1, grid->GetLineColor());
  }
  SetVirtualFill(grid->IsVirtualFill() ? 1 : 0);
  SetVirtualLine(grid->IsVirtualLine() ? 1 : 0);
  SetHoriLine(grid->IsDrawHori() ? 1 : 0);
  // The fixed rows must exist before BuildColumns, which also fills the body rows of such a grid.
  if (IsFixedRows()) SetNumberRows(grid->GetRow(), TRUE);
  SetUniformRowHeight(IsBound());
  // FormatCell shades rows in bands of this size, at least 2. With 3 rows per record, rows 0 to 2
  // are plain and 3 to 5 shaded, so a record is not split between two shades.
  SetFillLineCount(RowsPerRecord() < 2 ? 2 : RowsPerRecord());
  SetDefaultRowHeight(grid->GetDefaultRowHeight());
  SetSelectionColor(grid->GetSelectionColor());
  SetUserSizingMode(grid->GetUseColSize() == 2 ? 0 : static_cast<int>(grid->GetUseColSize()));
  SetVS_Width(static_cast<int>(grid->GetScrollBarHeight()));
  SetHS_Height(static_cast<int>(grid->GetScrollBarHeight()));
  SetShowAlwaysScrollBar(grid->IsAlwaysScrollBar() ? 1 : 0);
  if (grid->GetSelectMode() == 1) {
    SetHighlightRow(TRUE);
    SetCurrentCellMode(2);
    // A record of several rows is selected as a range of rows by OnLClicked, which needs multiple
    // selection.
    if (RowsPerRecord() > 1) SetMultiSelectMode(TRUE);
  }
  BuildColumns(LoadColumnLayout());
  LockColumns(static_cast<int>(grid->GetLockCol()));
  if (grid->IsUseExportExcel()) SetUseMenu(TRUE);
  // The list of merges ends at the first null. Its positions count from the top left corner with
  // the headings included, so taking off sh and th gives grid positions: with one heading row,
  // merge row 0 becomes -1, the heading.
  for (int i = 0;; ++i) {
    formparts::_MERGECELL* merge = grid->GetMergeInfo(i);
    if (merge == nullptr) break;
    EnableJoins(TRUE);
    JoinCells(static_cast<int>(merge->nStartCol - sh), merge->nStartRow - th, static_cast<int>(merge->nEndCol - sh),
              merge->nEndRow - th);
  }
  // Fitting divides by m_nTotalFormWidth, which BuildColumns has to add up first.
  FitColumns();
  if (IsFixedRows() && GetNumberRows() > 0) {
    // From here on OnSize fits the rows again whenever the window changes size.
    m_bFitRows = TRUE;
    FitRows();
  }
  // The compare cell: in the last template row that has one, the first cell of the item.
  m_pCompareCell = nullptr;
  if (grid->GetUpdateCol() >= 1) {
    for (LONG row = 0; row < grid->GetRow(); ++row) {
      for (LONG c = 0; c < grid->GetCol(); ++c) {
        formparts::CBaseGridCell* cell = grid->GetCell(c, row);
        if (cell != nullptr && cell->GetRCVDID() == grid->GetUpdateCol()) {
          m_pCompareCell = cell;
          break;
        }
      }
    }
  }
}

void CQVGrid::BuildColumns(int nCols) {
  formparts::CBaseGrid* grid = GridObject();
  const LONG th = grid->GetTHCount();
  const LONG sh = grid->GetSHCount();
  SetNumberCols(nCols, FALSE);
  ApplyHeadingColor();
  m_nTotalFormWidth = 0;
  int sideWidth = 0;
  bool sortable = false;
  const BOOL drawBorder = m_GI->m_autoDrawLine;
  // Where the row count isn't fixed, only headings are built here; body rows get their look later
  // from FormatRow, through AddRowFormatted or FormatAllRows.
  const LONG lastRow = IsFixedRows() ? grid->GetRow() : 0;
  CUGCell cell;
  for (LONG row = -th; row < lastRow; ++row) {
    for (LONG c = -sh; c < grid->GetCol(); ++c) {
      formparts::CBaseGridCell* tpl = grid->GetCell(c, row);
      if (tpl == nullptr) continue;
      int col;
      const LONG width = grid->GetCellWidth(c + sh);
      if (c < 0) {
        col = static_cast<int>(c);
        // Widths are added up in the first row only; adding them in each row would count a column
        // once per row.
        if (row == -th) {
          sideWidth += static_cast<int>(width);
          m_nTotalFormWidth += width;
        }
      } else {
        // The template width belongs to position c, but the cell goes to the column where it is
        // placed. Cells placed among the side columns or past nCols are not shown and add nothing
        // to the total width.
        if (tpl->GetCol() < sh) continue;
        col = static_cast<int>(tpl->GetCol() - sh);
        if (col >= nCols) continue;
        if (row == -th) m_nTotalFormWidth += width;
        SetColWidth(col, static_cast<int>(width));
      }
      // The same CUGCell is reused through the loop, so a failed read has to clear it or the
      // previous cell's contents would be written here.
      if (GetCell(col, row, &cell) != UG_SUCCESS) cell.ClearAll();
      cell.SetText(tpl->GetTitle());
      if (drawBorder) cell.SetBorder(tpl->IsHeader() || grid->IsDrawHori() ? 12 : 4);
      cell.SetAlignment(AlignmentOf(tpl->GetAlign()));
      if (tpl->IsHeader()) {
        if (tpl->IsExcelSign()) SetSendExcelSignalColbyColor(col);
        // Sorting moves single rows and would pull apart a record of several rows, so the sort
        // button is given only when a record is one row.
        if (tpl->IsSort() && RowsPerRecord() == 1) {
          cell.SetCellType(m_nSortButtonIndex);
          sortable = true;
        }
        cell.SetBackColor(tpl->GetBkgDSPKind() == 1 ? tpl->GetFaceColor() : HeadingColor());
        const COLORREF text = tpl->IsFixCLRText() ? tpl->GetTextColor() : GetDefClrHeaderTitle();
        cell.SetTextColor(text);
        cell.SetHTextColor(text);
      } else {
        const LONG kind = tpl->GetBkgDSPKind();
        cell.SetBackColor(kind == 2 ? HeadingColor() : kind == 1 ? tpl->GetFaceColor() : GetSysColor(COLOR_WINDOW));
        const COLORREF text = tpl->IsFixCLRText() ? tpl->GetTextColor()
                              : kind == 2        ? GetDefClrHeaderTitle()
                                                 : GetSysColor(COLOR_WINDOWTEXT);
        cell.SetTextColor(text);
        cell.SetHTextColor(text);
        if (GetSelectionColor() != GetSysColor(COLOR_HIGHLIGHT)) cell.SetHBackColor(GetSelectionColor());
      }
      const LONG kind = tpl->GetCellType();
      if (SetKindType(cell, kind, m_nMultiLineIndex)) {
        // SetKindType sets the number of a check box but not its parameter. GetCheck reads the
        // parameter, so it needs its own 0 to report an unchecked box.
        if (kind == kindCheckBox) cell.SetParam(0);
        if (kind == kindMultiLine) cell.SetText(MultiLineText(tpl->GetTitle()));
      }
      SetCell(col, row, &cell);
    }
  }
  SetSH_Width(sideWidth);
  m_sortState.clear();
  // An empty list marks a grid without sortable headings: SortByHeading turns down a column beyond
  // its end. Otherwise there is one entry per grid column, 0 at first.
  if (sortable) m_sortState.assign(static_cast<size_t>(nCols), 0);
}

LONG CQVGrid::SetDefaultRowHeight(LONG nHeight) {
  // Heights from 1 to 1024 are taken; 0 or 1025, for instance, is refused and changes nothing.
  if (nHeight < 1 || nHeight > 1024) return kRowHeightRefused;
  SetDefRowHeight(static_cast<int>(nHeight));
  // A new default doesn't reach rows that keep their own height, so each is set as well. With
  // uniform heights there is nothing per row to set.
  if (!m_GI->m_uniformRowHeightFlag && m_GI->m_rowHeights != nullptr)
    for (LONG row = 0; row < GetNumberRows(); ++row) SetRowHeight(row, static_cast<int>(nHeight));
  return kRowHeightTaken;
}

// ---- Row formatting --------------------------------------------------------------------------

bool CQVGrid::CellAt(int nGridCol, LONG nRow, CUGCell* pCell) {
  // Heading positions count as inside the grid: with 2 heading rows, rows from -2 up to the last
  // body row are accepted. On false the caller's cell is untouched.
  if (nGridCol < -GetSH_NumberCols() || nGridCol >= GetNumberCols() || nRow < -GetTH_NumberRows() ||
      nRow >= GetNumberRows())
    return false;
  // A place inside the grid may have no stored cell yet; the caller then gets a blank one to fill
  // in.
  if (GetCell(nGridCol, nRow, pCell) != UG_SUCCESS) pCell->ClearAll();
  return true;
}

// Without bReset only the colours and borders change, and the text, parameter, cell type and sign
// byte stay. With bReset the cell is emptied and takes its kind from the template again.
void CQVGrid::FormatCell(int nGridCol, LONG nRow, formparts::CBaseGridCell* pTemplate, BOOL bReset) {
  CUGCell cell;
  if (!CellAt(nGridCol, nRow, &cell)) return;
  if (GetSelectionColor() != GetSysColor(COLOR_HIGHLIGHT)) cell.SetHBackColor(GetSelectionColor());
  cell.SetHTextColor(cell.GetTextColor());
  const LONG band = GetFillLineCount();
  COLORREF back = 0xFFFFFF;
  // With a band of 2, nRow % 4 is 0 or 1 for rows 0, 1, 4 and 5, which stay white, and 2 or 3 for
  // rows 2, 3, 6 and 7, which are shaded. The template's own background, tested next, overrides
  // the band.
  if (GetVirtualFill() && nRow % (2 * band) >= band) back = GetVirtualFillColor();
  if (pTemplate->GetBkgDSPKind() == 1) back = pTemplate->GetFaceColor();
  if (pTemplate->GetBkgDSPKind() == 2) {
    back = HeadingColor();
    // This changes the template itself, not just this cell, so the reset below reads this colour
    // when the template's text colour is fixed.
    pTemplate->SetTextColor(GetDefClrHeaderTitle());
    cell.SetHTextColor(GetDefClrHeaderTitle());
  }
  cell.SetBackColor(back);
  if (m_GI->m_autoDrawLine) cell.SetBorder(pTemplate->IsHeader() || GridObject()->IsDrawHori() ? 12 : 4);
  if (bReset) {
    if (IsSortGrid()) {
      formparts::CBaseGridCell* heading = GridObject()->GetCell(nGridCol, -1);
      if (heading != nullptr && heading->IsSort()) {
        // The one extra byte is the sign that SignedNumber reads when sorting; 0 stands for "not
        // negative". If it can't be allocated the cell goes without, which SignedNumber treats the
        // same way.
        auto* sign = static_cast<unsigned char*>(cell.GetExtraMemPtr());
        if (sign == nullptr) sign = static_cast<unsigned char*>(cell.AllocExtraMem(1));
        if (sign != nullptr) *sign = 0;
      }
    }
    cell.SetAlignment(AlignmentOf(pTemplate->GetAlign()));
    cell.SetTextColor(pTemplate->IsFixCLRText() ? pTemplate->GetTextColor() : 0);
    cell.SetBitmap(nullptr);
    cell.SetText("");
    // This must come before SetKindType, which gives a drop list the parameter -1. The other way
    // round, 0 would remain and read as the first item being chosen.
    cell.SetParam(0);
    // A cell of no special kind is set back to type 0, or a check box left from earlier formatting
    // would remain.
    if (!SetKindType(cell, pTemplate->GetCellType(), m_nMultiLineIndex)) cell.SetCellType(0);
  }
  SetCell(nGridCol, nRow, &cell);
}

void CQVGrid::FormatRow(LONG nRow, BOOL bReset) {
  formparts::CBaseGrid* grid = GridObject();
  for (LONG c = 0; c < grid->GetCol(); ++c) {
    formparts::CBaseGridCell* tpl = TemplateCell(c, nRow);
    // c walks the template's columns while col is where the cell appears. Columns that aren't
    // shown are skipped, and columns without a template cell are left as they are.
    const int col = GridColumnOf(c, nRow);
    if (tpl == nullptr || col < 0 || col >= GetNumberCols()) continue;
    FormatCell(col, nRow, tpl, bReset);
  }
}

void CQVGrid::JoinRecordMerges(LONG nFirstRow) {
  formparts::CBaseGrid* grid = GridObject();
  const LONG th = grid->GetTHCount();
  const LONG sh = grid->GetSHCount();
  for (int i = 0;; ++i) {
    formparts::_MERGECELL* merge = grid->GetMergeInfo(i);
    if (merge == nullptr) break;
    // Merges that start in the heading were joined once in OnSetup; only body merges repeat with
    // each record. With one heading row, a merge of rows 1 to 2 and a record starting at row 4
    // join rows 4 to 5.
    if (merge->nStartRow < th) continue;
    EnableJoins(TRUE);
    JoinCells(static_cast<int>(merge->nStartCol - sh), nFirstRow + merge->nStartRow - th,
              static_cast<int>(merge->nEndCol - sh), nFirstRow + merge->nEndRow - th);
  }
}

void CQVGrid::FormatAllRows(BOOL bReset) {
  if (GridObject() == nullptr) return;
  const LONG per = RowsPerRecord();
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    FormatRow(row, bReset);
    // Merges are joined once per record, at its first row, since JoinRecordMerges counts from
    // there and covers the record's other rows itself.
    if (row % per == 0) JoinRecordMerges(row);
  }
}

void CQVGrid::AddRowFormatted() {
  // The old row count is the index of the row about to be appended. FormatRow must wait until the
  // row exists, because CellAt turns down rows past the end. No merges are joined here.
  const LONG row = GetNumberRows();
  GridRowAppend(row + 1, 1);
  FormatRow(row, TRUE);
  // Where rows keep their own heights, the new row gets the form's height through this call.
  SetDefaultRowHeight(GridObject()->GetDefaultRowHeight());
}

// ---- Column fitting --------------------------------------------------------------------------

void CQVGrid::FitColumns() {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr || grid->GetUseColSize() != 0 || m_nTotalFormWidth <= 0) return;
  CRect client;
  GetClientRect(&client);
  const int bar = static_cast<int>(grid->GetScrollBarHeight());
  const LONG sh = grid->GetSHCount();
  LONG available = client.Width() - GetSH_Width();
  LONG usable = client.Height() - GetTH_Height();
  // When the window is narrower than the form by more than a scroll bar, the columns keep their
  // form widths and a horizontal bar takes its height from the room for rows.
  if (available < m_nTotalFormWidth - bar) {
    available = m_nTotalFormWidth;
    usable -= bar;
  }
  if (grid->IsAlwaysScrollBar() || GetNumberRows() * m_GI->m_defRowHeight > usable) available -= bar;
  if (sh > 0 && GetSH_Width() > 0) available = client.Width();
  const LONG lastRow = grid->GetRow() - 1;
  LONG sum = 0;
  int side = 0;
  for (LONG c = -sh; c < grid->GetCol(); ++c) {
    formparts::CBaseGridCell* tpl = grid->GetCell(c, lastRow);
    if (tpl == nullptr) continue;
    const LONG form = grid->GetCellWidth(c + sh);
    // Each column gets its share of the room, rounded down. With 300 form units over 400 pixels, a
    // column of 100 gets 133, and three of them make 399.
    const int width = static_cast<int>(form * available / m_nTotalFormWidth);
    if (c < 0) {
      side += width;
      sum += width;
      continue;
    }
    if (tpl->GetCol() < sh) continue;
    SetColWidth(static_cast<int>(tpl->GetCol() - sh), width);
    sum += width;
  }
  if (sh > 0) SetSH_Width(side);
  // What rounding left over goes to the first column, 1 pixel in the case of three columns of 133
  // over 400, so the columns fill the width exactly.
  if (GetNumberCols() > 0) SetColWidth(0, GetColWidth(0) + static_cast<int>(available - sum));
  AdjustComponentSizes();
}

void CQVGrid::FitRows() {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG th = grid->GetTHCount();
  const LONG rows = GetNumberRows() + th;
  if (rows <= 0) return;
  CRect client;
  GetClientRect(&client);
  const LONG height = client.Height() / rows;
  const LONG remainder = client.Height() % rows;
  // If the even share is below the default row height, the heights stay as they are and the grid
  // scrolls rather than squeezing its rows.
  if (height * rows < m_GI->m_defRowHeight * rows) return;
  SetTH_Height(static_cast<int>(height * th));
  for (LONG row = 0; row < GetNumberRows(); ++row)
    SetRowHeight(row, static_cast<int>(row < remainder ? height + 1 : height));
  AdjustComponentSizes();
}

void CQVGrid::SetInitCount(LONG nRows) {
  if (GridObject() == nullptr || nRows < 0) return;
  // The codes shown go from the registration first.
  CScreenManager* manager = Manager();
  if (CBaseTRManager* trManager = manager != nullptr ? manager->GetTRManager() : nullptr) {
    CString registered;
    BindAutoCodes(&registered, FALSE);
    trManager->UpdateRegistration(CString(), registered, 0, 0);
  }
  // ClearData and the row changes come after the registration is reduced, because BindAutoCodes
  // has to gather the codes while the grid still has them.
  ClearData();
  EnableUpdate(FALSE);
  // Deleting from the end keeps the indexes of the rows still to be deleted valid.
  for (LONG row = GetNumberRows() - 1; row >= nRows; --row) DeleteRow(row);
  SetNumberRows(nRows, FALSE);
  // The reset also empties the rows that were kept, so the grid ends up with nRows blank,
  // formatted rows.
  FormatAllRows(TRUE);
  FitColumns();
  EnableUpdate(TRUE);
}

void CQVGrid::SetUpDown(int nGridCol, LONG nRow, LONG nKey) {
  // The image index is the key less one: keys 1, 2, 4 and 5 use images 0, 1, 3 and 4. Key 3 and
  // other values have no image and clear the one shown.
  int image = -1;
  if (nKey == 1) image = 0;
  if (nKey == 2) image = 1;
  if (nKey == 4) image = 3;
  if (nKey == 5) image = 4;
  QuickSetBitmap(nGridCol, nRow, image >= 0 ? GetStaticBitmap(image) : nullptr);
  QuickSetAlignment(nGridCol, nRow, 0x22);
}

LONG CQVGrid::GetUpDown(int nGridCol, LONG nRow) {
  CUGCell cell;
  if (GetCell(nGridCol, nRow, &cell) != UG_SUCCESS || cell.GetBitmap() == nullptr) return 0;
  // The reverse of SetUpDown: the index of the cell's bitmap plus one gives the key back, so image
  // 3 answers 4. No bitmap, or one that isn't among the static ones, answers 0.
  const LONG index = GetStaticBitmapParam(static_cast<void*>(cell.GetBitmap()));
  return index >= 0 ? index + 1 : 0;
}

void CQVGrid::AdjustComponentSizes() {
  CUGScriptGrid::AdjustComponentSizes();
  if (GetSafeHwnd() == nullptr || !m_bCreated) return;
  CRect client;
  GetClientRect(&client);
  const int room = client.Width() - GetSH_Width();
  int sum = 0;
  // The sum is tested before a column is added, so the column that crosses the right edge is still
  // reported. With 250 pixels of room and columns of 100, columns 0, 1 and 2 raise the event and
  // column 3 doesn't.
  for (int col = 0; col < GetNumberCols() && sum <= room; ++col) {
    const int width = GetColWidth(col);
    FireKeyedEvent(eventColWidthChange, {Long(col), Long(width)});
    sum += width;
  }
}

void CQVGrid::OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll,
                                     RECT* hScroll, RECT* tabs) {
  // The base class works out the rectangles first; what follows only moves its results.
  CUGScriptGrid::OnAdjustComponentSizes(grid, topHdg, sideHdg, corner, vScroll, hScroll, tabs);
  formparts::CBaseGrid* object = GridObject();
  if (object == nullptr || object->GetScrollPos() != 1 || vScroll == nullptr) return;
  const LONG width = vScroll->right - vScroll->left;
  if (width <= 0) return;
  // Scroll position 1 puts the vertical bar at the left edge and shifts the cells and headings
  // right by the bar's width. A bar without width needs no shift.
  vScroll->left = 0;
  vScroll->right = width;
  for (RECT* part : {grid, topHdg, sideHdg, corner}) {
    if (part == nullptr) continue;
    part->left += width;
    part->right += width;
  }
}

void CQVGrid::OnSize(UINT nType, int cx, int cy) {
  CUGScriptGrid::OnSize(nType, cx, cy);
  if (nType == 3 || nType == 4 || !m_bCreated || GridObject() == nullptr) return;
  formparts::CBaseGrid* grid = GridObject();
  EnableUpdate(FALSE);
  if (grid->IsFixSize()) {
    if (grid->GetUseColSize() == 0) {
      FitColumns();
      if (IsFixedRows() && m_bFitRows) FitRows();
    }
  } else {
    // A ratio of 0 or less counts as 1, so sizes can't collapse to nothing.
    const float rx = GetRatioX() > 0 ? GetRatioX() : 1.0f;
    const float ry = GetRatioY() > 0 ? GetRatioY() : 1.0f;
    // The height is rounded down per heading row and then multiplied: 25 at a ratio of 1.1 gives
    // 27, so two rows take 54 pixels, not 55.
    SetTH_Height(static_cast<int>(grid->GetHeaderHeight() * ry) * static_cast<int>(grid->GetTHCount()));
    SetDefRowHeight(static_cast<int>(grid->GetDefaultRowHeight() * ry));
    if (grid->GetUseColSize() == 0 && rx >= 1.0f) {
      FitColumns();
    } else if (grid->GetUseColSize() == 2) {
      // This path leaves before the common ending, so it has to switch updates back on itself. The
      // column widths stay as they are, and neither the row fitting nor the timer restart is done.
      EnableUpdate(TRUE);
      return;
    } else {
      const LONG sh = grid->GetSHCount();
      int side = 0;
      for (LONG c = -sh; c < grid->GetCol(); ++c) {
        formparts::CBaseGridCell* tpl = grid->GetCell(c, 0);
        const int width = static_cast<int>(grid->GetCellWidth(c + sh) * rx);
        if (c < 0) {
          side += width;
        } else if (tpl != nullptr && tpl->GetCol() >= sh) {
          SetColWidth(static_cast<int>(tpl->GetCol() - sh), width);
        }
      }
      if (sh > 0) SetSH_Width(side);
    }
  }
  if (IsFixedRows() && m_bFitRows) FitRows();
  EnableUpdate(TRUE);
  RestartVisibleCodesTimer();
}

void CQVGrid::OnColSized(int col, int* width) {
  CUGScriptGrid::OnColSized(col, width);
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || width == nullptr) return;
  m_bWidthsChanged = TRUE;
  const LONG body = BodyColumnOf(col);
  if (body < 0 || body >= grid->GetCol()) return;
  // Column infos count the side columns first, so the body column is shifted by their number.
  formparts::CColumnInfo* info = grid->GetColumnInfo(static_cast<int>(grid->GetSHCount() + body));
  if (info == nullptr) return;
  LONG left = 0;
  LONG right = 0;
  info->GetPos(left, right);
  // Only this column's right edge moves; the positions recorded for the columns after it are not
  // changed.
  info->SetPos(left, left + *width);
}

// ---- Sorting ---------------------------------------------------------------------------------

int CQVGrid::GetSortState(int nCol) const {
  return nCol >= 0 && nCol < static_cast<int>(m_sortState.size()) ? m_sortState[static_cast<size_t>(nCol)] : 0;
}

void CQVGrid::SortByHeading(int nCol, LONG nHeadingRow) {
  if (GetNumberRows() <= 0 || nCol < 0 || nCol >= static_cast<int>(m_sortState.size())) return;
  LONG row = nHeadingRow;
  int startCol = nCol;
  // A click on a merged heading counts for the join's first cell, which holds the sort state and
  // the image. When no join is found the clicked place is put back, whatever the call left in the
  // variables.
  if (GetJoinStartCell(&startCol, &row) != UG_SUCCESS) {
    startCol = nCol;
    row = nHeadingRow;
  }
  // The image of the last sort is removed using the old column and row, so this has to come before
  // those members are overwritten.
  if (m_pSortHeading != nullptr && m_nSortGridCol >= 0) QuickSetBitmap(m_nSortGridCol, m_nSortHeadingRow, nullptr);
  int& state = m_sortState[static_cast<size_t>(startCol)];
  // A column's first click turns 0 into 1 and sorts with flag 1; the next turns it back to 0 and
  // sorts with flag 2, which OnSortEvaluate takes as descending.
  state = state == 0 ? 1 : 0;
  formparts::CBaseGrid* grid = GridObject();
  m_pSortHeading = grid->GetCell(startCol, row);
  // OnSortEvaluate reads this column to choose between comparing numbers and text, so it must be
  // set before SortBy runs.
  m_nSortGridCol = startCol;
  m_nSortHeadingRow = row;
  QuickSetStaticBitmap(startCol, row, state == 1 ? kSortUpImage : kSortDownImage);
  SortBy(startCol, state == 1 ? 1 : 2);
  // Shading depends on a row's position, so it is applied again to the moved rows; FALSE keeps
  // their contents.
  FormatAllRows(FALSE);
  RedrawAll();
  RestartVisibleCodesTimer();
}

void CQVGrid::SetSort(LONG nCol, BOOL bState) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || !IsSortGrid()) return;
  formparts::CBaseGridCell* heading = grid->GetCell(nCol, -1);
  if (heading == nullptr || !heading->IsSort() || nCol >= static_cast<LONG>(m_sortState.size())) return;
  // SortByHeading flips this value before sorting, so what is stored is the opposite of the
  // result: TRUE stores 1, which becomes 0 and sorts descending.
  m_sortState[static_cast<size_t>(nCol)] = bState ? 1 : 0;
  SortByHeading(static_cast<int>(nCol), -1);
}

int CQVGrid::OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) {
  // Missing cells are judged before the swap below, so they go last in both directions.
  if (a == nullptr) return b != nullptr ? 1 : 0;
  if (b == nullptr) return -1;
  // Swapping the cells turns the ascending comparison into a descending one. It comes before the
  // tests for empty text, so blank cells go last when ascending and first when descending.
  if (flags & 2) std::swap(a, b);
  if (a->GetText() == nullptr || a->GetText()[0] == 0) return 1;
  if (b->GetText() == nullptr || b->GetText()[0] == 0) return -1;
  formparts::CBaseGrid* grid = GridObject();
  formparts::CBaseGridCell* tpl = grid != nullptr && m_nSortGridCol >= 0 ? grid->GetCell(m_nSortGridCol, 0) : nullptr;
  // These display kinds are compared as numbers with commas and the sign byte taken into account;
  // as text, "1,000" would come before "9".
  if (tpl != nullptr && (tpl->GetDSPKind() == 32 || tpl->GetDSPKind() == 2048)) {
    const double x = SignedNumber(a);
    const double y = SignedNumber(b);
    return y > x ? -1 : y < x ? 1 : 0;
  }
  return lstrcmpi(a->GetText(), b->GetText());
}

void CQVGrid::OnSetNumberRows(LONG count) {
  CUGScriptGrid::OnSetNumberRows(count);
  // A changed row count ends the sorted state: the image goes and each column returns to 0, so the
  // next click on a heading sorts ascending.
  if (!IsSortGrid()) return;
  if (m_pSortHeading != nullptr && m_nSortGridCol >= 0 && GetSafeHwnd() != nullptr)
    QuickSetBitmap(m_nSortGridCol, m_nSortHeadingRow, nullptr);
  m_pSortHeading = nullptr;
  m_nSortGridCol = -1;
  std::fill(m_sortState.begin(), m_sortState.end(), 0);
}

void CQVGrid::OnSetNumberCols(LONG count) {
  CUGScriptGrid::OnSetNumberCols(count);
  if (!IsSortGrid()) return;
  m_pSortHeading = nullptr;
  m_nSortGridCol = -1;
  // The states are indexed by grid column, so the list is rebuilt to match the new count, with a
  // negative count taken as none.
  m_sortState.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
}

// ---- Cell kinds ------------------------------------------------------------------------------

int CQVGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  // Only the sort button in a heading row is handled here. With no rows to sort, the click is
  // answered with 0 and the heading keeps its state.
  if (typeId == m_nSortButtonIndex && msg == UGCT_BUTTONDOWN && row < 0) {
    if (GetNumberRows() <= 0) return 0;
    SortByHeading(col, row);
    return 1;
  }
  if (msg == UGCT_CHECKBOXSET) {
    // The new state is stored before the event is raised, so a script that calls GetCheck in its
    // handler reads the new value.
    KeepParam(*this, col, row, param);
    formparts::CBaseGridCell* tpl = TemplateCell(col, row);
    if (tpl != nullptr) {
      CString value;
      value.Format("%d", static_cast<int>(param));
      // On a bound grid the template cell serves the same place in each record, so its title holds
      // the state of the box clicked last.
      tpl->SetTitle(value);
    }
    FireKeyedEvent(eventCheckClicked, {Long(col), Long(row), Long(static_cast<LONG>(param))});
    return 1;
  }
  if (msg == UGCT_DROPLISTSELECTED) {
    // As with check boxes, the choice is stored first so that GetCurSel is right inside the
    // event's handler.
    KeepParam(*this, col, row, param);
    FireKeyedEvent(eventComboSelChange, {Long(col), Long(row), Long(static_cast<LONG>(param))});
    return 1;
  }
  return CUGScriptGrid::OnCellTypeNotify(typeId, col, row, msg, param);
}

LONG CQVGrid::GetCheck(int nCol, LONG nRow) { return ParamOfType(*this, nCol, nRow, kCheckBoxType); }

void CQVGrid::SetCheck(int nCol, LONG nRow, LONG nValue) {
  CUGCell cell;
  if (!CellOfType(*this, nCol, nRow, kCheckBoxType, &cell)) return;
  // An unchanged value ends here without a redraw.
  if (static_cast<LONG>(cell.GetNumber()) == nValue) return;
  cell.SetNumber(nValue);
  cell.SetParam(nValue);
  PutBack(*this, nCol, nRow, &cell);
}

void CQVGrid::AddComboString(int nCol, LONG nRow, const CString& strItems) {
  CUGCell cell;
  if (!CellOfType(*this, nCol, nRow, kDropListType, &cell)) return;
  CString items = strItems;
  // Callers separate items with "|", while SetCurSel splits the label at line breaks, so "A|B" is
  // stored as two lines.
  items.Replace("|", "\n");
  cell.SetLabelText(items);
  PutBack(*this, nCol, nRow, &cell);
}

LONG CQVGrid::GetCurSel(int nCol, LONG nRow) { return ParamOfType(*this, nCol, nRow, kDropListType); }

void CQVGrid::SetCurSel(int nCol, LONG nRow, LONG nIndex) {
  CUGCell cell;
  if (nIndex < 0 || !CellOfType(*this, nCol, nRow, kDropListType, &cell)) return;
  const CString items = cell.GetLabelText();
  int start = 0;
  // Each step moves start past one line break. In "Red\nGreen\nBlue", index 1 gives start 4, the
  // next break is at 9, and Mid(4, 5) is "Green". An index past the last item leaves the cell
  // unchanged.
  for (LONG i = 0; i < nIndex; ++i) {
    start = items.Find('\n', start);
    if (start < 0) return;
    ++start;
  }
  // A label ending in a line break has no item after it: for "A\n", index 1 arrives at the end of
  // the text and is refused.
  if (start > items.GetLength() || (start == items.GetLength() && nIndex > 0)) return;
  int end = items.Find('\n', start);
  if (end < 0) end = items.GetLength();
  // For an empty list index 0 passes the test above, since start and length are both 0, so it has
  // to be stopped here.
  if (items.IsEmpty()) return;
  cell.SetParam(nIndex);
  cell.SetText(items.Mid(start, end - start));
  PutBack(*this, nCol, nRow, &cell);
}

// ---- Editing ---------------------------------------------------------------------------------

int CQVGrid::OnEditStart(int col, LONG row, CWnd** edit) {
  FireKeyedEvent(eventEditStart, {Long(col), Long(row)});
  if (edit != nullptr) *edit = &m_numEdit;
  return TRUE;
}

int CQVGrid::OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL) {
  CUGCell cell;
  if (GetCell(col, row, &cell) == UG_SUCCESS) {
    cell.SetText(text != nullptr ? text : "");
    auto* sign = static_cast<unsigned char*>(cell.GetExtraMemPtr());
    // The typed text carries its own sign. If an old byte of 1 were left, a newly typed 50 would
    // be sorted as -50.
    if (sign != nullptr) *sign = 0;
    SetCell(col, row, &cell);
  }
  // Raised after the cell is stored, so a handler that reads the cell gets the new text.
  FireKeyedEvent(eventEditEnd, {Long(col), Long(row)});
  return TRUE;
}

// ---- Clicks, selection and scrolling -----------------------------------------------------------

void CQVGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGScriptGrid::OnLClicked(col, row, updn, rect, point, processed);
  if (updn != 1) return;
  // The event's first value tells the clicks apart: 0 here, 1 in OnRClicked and 2 in OnDClicked.
  // The test of updn keeps it to one event per click.
  FireKeyedEvent(eventCellClicked, {Long(0), Long(col), Long(row)});
  formparts::CBaseGrid* grid = GridObject();
  const LONG per = RowsPerRecord();
  if (grid != nullptr && grid->GetSelectMode() == 1 && per > 1 && row >= 0 && col >= 0) {
    ClearSelections();
    // Rounding down finds the record's first row: with 3 rows per record, a click on row 7 selects
    // rows 6 to 8 across the full width.
    const LONG first = row - row % per;
    SelectRange(0, first, GetNumberCols() - 1, first + per - 1);
    RedrawAll();
  }
}

void CQVGrid::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGScriptGrid::OnRClicked(col, row, updn, rect, point, processed);
  if (updn == 1) FireKeyedEvent(eventCellClicked, {Long(1), Long(col), Long(row)});
}

void CQVGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  CUGScriptGrid::OnDClicked(col, row, rect, point, processed);
  formparts::CBaseGridCell* tpl = row >= 0 && col >= 0 ? TemplateCell(col, row) : nullptr;
  // Only cells whose template kind is kindEdit open for editing; headings were ruled out above.
  if (tpl != nullptr && tpl->GetCellType() == kindEdit) StartEdit(col, row, 0);
  FireKeyedEvent(eventCellClicked, {Long(2), Long(col), Long(row)});
}

void CQVGrid::OnRowChange(LONG oldRow, LONG newRow) {
  FireKeyedEvent(eventRowChange, {Long(oldRow), Long(newRow)});
}

void CQVGrid::OnCellChange(int oldCol, int newCol, LONG oldRow, LONG newRow) {
  // The event gives its values as column and row pairs, old then new, while the parameters arrive
  // as both columns followed by both rows.
  FireKeyedEvent(eventCellChange, {Long(oldCol), Long(oldRow), Long(newCol), Long(newRow)});
}

void CQVGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Waiting for the end of the scroll raises one event per drag rather than one per step. The
  // first value is 0 for vertical and 1 for horizontal scrolling.
  if (nSBCode == SB_ENDSCROLL)
    FireKeyedEvent(eventScroll, {Long(0), Long(GetTopRow()), Long(GetBottomRow())});
  CUGScriptGrid::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CQVGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (nSBCode == SB_ENDSCROLL)
    FireKeyedEvent(eventScroll, {Long(1), Long(GetLeftCol()), Long(GetRightCol())});
  CUGScriptGrid::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CQVGrid::OnMouseWheel(UINT, short, CPoint) {
  FireKeyedEvent(eventScroll, {Long(0), Long(GetTopRow()), Long(GetBottomRow())});
  // The base handler is called directly, because this class's OnVScroll would raise eventScroll a
  // second time for the same turn of the wheel.
  CUGScriptGrid::OnVScroll(SB_ENDSCROLL, 0, nullptr);
  return static_cast<BOOL>(Default());
}

void CQVGrid::OnDestroy() {
  SetListUpdateTimer(0);
  {
    // The rows are cleared under the lock that guards them, and the inner braces release it before
    // the rest of the teardown.
    CSingleLock lock(&m_changedLock, TRUE);
    m_changedRows.clear();
  }
  if (m_nVisibleTimer != 0) KillTimer(kVisibleCodesTimer);
  m_nVisibleTimer = 0;
  // The widths must be saved before the base class takes the grid down, and only if creation
  // succeeded.
  if (m_bCreated) SaveColumnWidths();
  // Cleared before the base call, so that a resize during the teardown raises no column width
  // events.
  m_bCreated = FALSE;
  CUGScriptGrid::OnDestroy();
}

// ---- Excel range -----------------------------------------------------------------------------

int CQVGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  // The range starts as the whole grid with its headings; side headings count only when they have
  // a width.
  startCol = GetSH_Width() > 0 ? -GetSH_NumberCols() : 0;
  endCol = GetNumberCols();
  startRow = -GetTH_NumberRows();
  endRow = GetNumberRows();
  for (int i = 0; i < 4; ++i) {
    const CString answer = FireKeyedEventText(eventGetExcelRange, {Long(i)});
    // The script is asked once per limit, in the order start column, end column, start row, end
    // row. An empty answer keeps the default, while "0" is a real value and replaces it.
    if (answer.IsEmpty()) continue;
    const int value = atoi(answer);
    if (i == 0) startCol = value;
    if (i == 1) endCol = value;
    if (i == 2) startRow = value;
    if (i == 3) endRow = value;
  }
  return TRUE;
}
