// The grids of the symbol selection dialog: the user-data grid and its base, the futures
// code grid with its sorted headings, the option chain grid and the product list.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "common/fields.h"
#include "symbolpick/symboldialog.h"

using symbolpick::ResField;

namespace {

constexpr UINT kStrUserDataHeads = 60552;  // "代码|商品名"
constexpr UINT kStrCodeHeads = 60550;      // "交易所|代码|商品名|"
constexpr UINT kStrChainHeads = 60554;     // "Call|行使价|Put"
constexpr UINT kStrProductHead = 60016;    // "区分"
constexpr UINT kBitmapNoArrow = 9010, kBitmapAscending = 9055, kBitmapDescending = 9008;

// The layout the grids share: no horizontal bar, a 16-pixel vertical bar, no side
// heading, one heading row of 22, rows of 22.
void CommonLayout(CBasicGridCtrl& grid, int margin) {
  grid.SetMargin(margin);
  grid.SetHS_Height(0);
  grid.SetVS_Width(16);
  grid.SetSH_NumberCols(0);
  grid.SetSH_Width(0);
  grid.SetTH_NumberRows(1);
  grid.SetTH_Height(22);
  grid.SetDefRowHeight(22);
  grid.SetVirtualFill(0);
  grid.SetVirtualLine(0);
  grid.SetPopMenu(0, 0);
  if (CFont* font = symbolpick::SharedFont(); font->GetSafeHandle()) grid.SetDefFont(font);
}

void SetRatios(CBasicGridCtrl& grid, std::initializer_list<UINT> ratios) {
  grid.m_arrColPercent.RemoveAll();
  for (UINT r : ratios) grid.m_arrColPercent.Add(r);
  grid.ColAutoResize(grid.GetNumberCols() - 1);
}

CODE_TABLE* ParamRecord(CUGCtrl& grid, int col, LONG row) {
  if (row < 0 || row >= grid.GetNumberRows() || col < 0 || col >= grid.GetNumberCols()) return nullptr;
  CUGCell cell;
  if (grid.GetCell(col, row, &cell) != UG_SUCCESS) return nullptr;
  return reinterpret_cast<CODE_TABLE*>(cell.GetParam());
}

void SetParamRecord(CUGCtrl& grid, int col, LONG row, const void* record) {
  CUGCell cell;
  grid.GetCell(col, row, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(record));
  grid.SetCell(col, row, &cell);
}

void DeleteAllRows(CUGCtrl& grid) {
  if (CUGDataSource* source = grid.m_GI->m_defDataSource)
    for (LONG r = grid.GetNumberRows() - 1; r >= 0; --r) source->DeleteRow(r);
  grid.SetNumberRows(0, 0);
}

}  // namespace

// ---- CJongMokSelectGrid ----

CJongMokSelectGrid::CJongMokSelectGrid() = default;
CJongMokSelectGrid::~CJongMokSelectGrid() = default;

void CJongMokSelectGrid::ClearRows() { DeleteAllRows(*this); }

void CJongMokSelectGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  CommonLayout(*this, 2);
  SetUserSizingMode(0);
  SetHighlightRow(1, 1);
  m_nHeadButton = AddCellType(&m_headButton);
  SetNumberCols(2);
  SetNumberRows(0);
  for (int c = 0; c < 2; ++c) {
    QuickSetText(c, -1, ResField(kStrUserDataHeads, c));
    QuickSetCellType(c, -1, m_nHeadButton);
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  // The name heading carries the sort mark.
  QuickSetBitmap(1, -1, GetBitmap(0));
  ResizeColumns();
}

void CJongMokSelectGrid::ResizeColumns() { SetRatios(*this, {3500, 6500}); }

void CJongMokSelectGrid::OnRowChange(LONG, LONG newRow) {
  m_nCurRow = newRow;
  m_pCurCode = ParamRecord(*this, 0, newRow);
}

void CJongMokSelectGrid::NotifyChosen(WPARAM wParam) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_GRID_SELECT_NOTIFY, wParam, 0);
}

void CJongMokSelectGrid::OnDClicked(int col, LONG row, RECT*, POINT*, int) {
  if (row < 0 || row >= GetNumberRows()) return;
  m_nCurCol = col;
  m_nCurRow = row;
  NotifyChosen(0);
}

void CJongMokSelectGrid::OnKeyDown(UINT* key, int) {
  if (key && *key == VK_RETURN && GetCurrentRow() >= 0) NotifyChosen(0);
}

CODE_TABLE* CJongMokSelectGrid::GetFullCode(int, LONG row, CString& code) {
  CODE_TABLE* record = ParamRecord(*this, 0, row);
  code = record ? FieldText(record->szCode, sizeof record->szCode, FieldTrim::TrailingSpaces) : CString();
  return record;
}

BOOL CJongMokSelectGrid::HasSelectedRow() {
  if (GetNumberRows() <= 0) return FALSE;
  int col = 0;
  LONG row = -1;
  if (EnumFirstSelected(&col, &row) != UG_SUCCESS) return GetCurrentRow() >= 0;
  return row >= 0;
}

CString CJongMokSelectGrid::MarkedCodeText(CODE_TABLE* pCode) {
  CString code = CCodeTableMan::GetDisplayShorCodeString(pCode);
  if (code.IsEmpty()) code = FieldText(pCode->szCode, sizeof pCode->szCode, FieldTrim::TrailingSpaces);
  const char* marker = nullptr;
  switch (pCode->cInstKind) {
    case '1': case 'L': case 'Z': marker = "    "; break;
    case '2': marker = "   Q"; break;
    case '3': marker = "   B"; break;
    case '8': case '9': marker = "   E"; break;
    default: return code;
  }
  char buffer[32];
  std::memset(buffer, 0, sizeof buffer);
  // A code shorter than six characters ends before the marker and shows without it.
  std::memcpy(buffer, code.GetString(), std::min<size_t>(6, static_cast<size_t>(code.GetLength())));
  std::memcpy(buffer + 6, marker, 4);
  return CString(buffer);
}

void CJongMokSelectGrid::FillCodeRows(CPtrArray& records) {
  EnableUpdate(FALSE);
  ClearRows();
  const int nameCol = GetNumberCols() - 1;
  LONG row = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto* code = static_cast<CODE_TABLE*>(records[i]);
    if (!code) continue;
    AppendRow();
    if (GetNumberCols() == 2) QuickSetText(0, row, MarkedCodeText(code));
    QuickSetText(nameCol, row, FieldText(code->szName, sizeof code->szName, FieldTrim::TrailingSpaces));
    SetParamRecord(*this, 0, row, code);
    ++row;
  }
  if (row > 0) {
    const int col = m_nSortColumn >= 0 && m_nSortColumn < GetNumberCols() ? m_nSortColumn : 0;
    SortBy(col, m_nAscending[col] ? UG_SORT_ASCENDING : UG_SORT_DESCENDING);
  }
  records.RemoveAll();
  EnableUpdate(TRUE);
  ResizeColumns();
  RedrawAll();
}

// ---- CJongMokSelectChinaGrid ----

CJongMokSelectChinaGrid::CJongMokSelectChinaGrid() = default;
CJongMokSelectChinaGrid::~CJongMokSelectChinaGrid() = default;

void CJongMokSelectChinaGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  CommonLayout(*this, 2);
  SetUserSizingMode(1);
  SetHighlightRow(1, 1);
  SetCurrentCellMode(2);
  if (m_bMultiSelect) SetMultiSelectMode(UG_MULTISELECT_ROW);
  m_nHeadButton = AddCellType(&m_headButton);
  m_nHeadButton2 = AddCellType(&m_headButton2);
  const UINT ids[3] = {kBitmapNoArrow, kBitmapAscending, kBitmapDescending};
  for (int i = 0; i < 3; ++i) m_nBitmap[i] = AddHeaderMaskBitmap(ids[i], 0, 0);
  SetNumberRows(0);
  SetExchangeColumnMode(0);
}

void CJongMokSelectChinaGrid::SetExchangeColumnMode(int bThree) {
  m_bThreeColumns = bThree ? 1 : 0;
  SetNumberCols(m_bThreeColumns ? 3 : 2, 0);
  WriteHeadings();
  ResizeColumns();
}

void CJongMokSelectChinaGrid::WriteHeadings() {
  for (int c = 0; c < GetNumberCols(); ++c) {
    const int logical = LogicalColumnOf(c);
    QuickSetText(c, -1, ResField(kStrCodeHeads, logical));
    QuickSetCellType(c, -1, c == 0 ? m_nHeadButton : m_nHeadButton2);
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    int mark = m_nBitmap[0];
    if (logical == m_nSortedLogical) mark = m_nBitmap[m_sortDir[logical] == 1 ? 1 : 2];
    QuickSetBitmap(c, -1, mark >= 0 ? GetBitmap(mark) : nullptr);
  }
}

void CJongMokSelectChinaGrid::ResizeColumns() {
  if (m_bThreeColumns)
    SetRatios(*this, {2600, 2500, 4900});
  else
    SetRatios(*this, {2500, 7500});
}

void CJongMokSelectChinaGrid::SetCodeRow(LONG row, CODE_TABLE* pCode) {
  int col = 0;
  if (m_bThreeColumns)
    QuickSetText(col++, row, CCodeTableMan::GetExchangeName(FieldText(pCode->szExchangeId, 9, FieldTrim::TrailingSpaces)));
  QuickSetText(col++, row, FieldText(pCode->szCode, sizeof pCode->szCode, FieldTrim::TrailingSpaces));
  QuickSetText(col, row, FieldText(pCode->szName, sizeof pCode->szName, FieldTrim::TrailingSpaces));
  SetParamRecord(*this, 0, row, pCode);
}

void CJongMokSelectChinaGrid::SortByColumn(int nCol, int nDirection) {
  int logical = nCol < 0 ? m_nSortedLogical : LogicalColumnOf(nCol);
  if (logical < 0 || logical > 2 || GridColumnOf(logical) < 0) return;
  if (nDirection == 1 || nDirection == 2)
    m_sortDir[logical] = static_cast<BYTE>(nDirection);
  else if (nCol >= 0)
    m_sortDir[logical] = m_sortDir[logical] == 1 ? 2 : 1;
  SortBy(GridColumnOf(logical), m_sortDir[logical] == 1 ? UG_SORT_ASCENDING : UG_SORT_DESCENDING);
  m_nSortedLogical = logical;
  WriteHeadings();
  RedrawAll();
}

int CJongMokSelectChinaGrid::OnCellTypeNotify(LONG, int col, LONG row, LONG msg, LONG_PTR) {
  if (row == -1 && msg == UGCT_BUTTONUP && GetNumberRows() >= 2) SortByColumn(col, 0);
  return 1;
}

void CJongMokSelectChinaGrid::OnDClicked(int col, LONG row, RECT*, POINT*, int) {
  if (row < 0 || row >= GetNumberRows()) return;
  m_nCurCol = col;
  m_nCurRow = row;
  NotifyChosen(1);
}

void CJongMokSelectChinaGrid::OnKeyDown(UINT* key, int) {
  if (key && *key == VK_RETURN && GetCurrentRow() >= 0) NotifyChosen(0);
}

// ---- CJongMokSelectChaOptGrid ----

CJongMokSelectChaOptGrid::CJongMokSelectChaOptGrid() = default;
CJongMokSelectChaOptGrid::~CJongMokSelectChaOptGrid() = default;

void CJongMokSelectChaOptGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  CommonLayout(*this, 0);
  SetUserSizingMode(0);
  SetHoriLine(1);
  SetCurrentCellMode(2);
  SetHighlightRow(0, 0);
  m_nHeadButton = AddCellType(&m_headButton);
  m_nNoneSelect = AddCellType(&m_noneSelect);
  SetNumberCols(3);
  SetNumberRows(0);
  for (int c = 0; c < 3; ++c) {
    QuickSetText(c, -1, ResField(kStrChainHeads, c));
    QuickSetCellType(c, -1, m_nHeadButton);
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  ResizeColumns();
}

void CJongMokSelectChaOptGrid::ResizeColumns() { SetRatios(*this, {3500, 3000, 3500}); }

void CJongMokSelectChaOptGrid::OnLClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (updn) {
    m_nPressCol = col;
    m_nPressRow = row;
    return;
  }
  const bool same = col == m_nPressCol && row == m_nPressRow;
  m_nPressCol = -1;
  m_nPressRow = -1;
  if (same && row >= 0 && row < GetNumberRows()) NotifyChosen(0);
}

void CJongMokSelectChaOptGrid::OnDClicked(int, LONG row, RECT*, POINT*, int) {
  if (row >= 0 && row < GetNumberRows()) NotifyChosen(1);
}

void CJongMokSelectChaOptGrid::OnSetFocus(int section) {
  CJongMokSelectGrid::OnSetFocus(section);
  m_bHasFocus = TRUE;
}

void CJongMokSelectChaOptGrid::OnKillFocus(int section) {
  CJongMokSelectGrid::OnKillFocus(section);
  m_bHasFocus = FALSE;
}

CODE_TABLE* CJongMokSelectChaOptGrid::GetFullCode(int col, LONG row, CString& code) {
  CODE_TABLE* record = col == 1 ? nullptr : ParamRecord(*this, col, row);
  code = record ? FieldText(record->szCode, sizeof record->szCode, FieldTrim::TrailingSpaces) : CString();
  return record;
}

// ---- CListGrid ----

CListGrid::CListGrid() = default;
CListGrid::~CListGrid() = default;

void CListGrid::ClearRows() { DeleteAllRows(*this); }

void CListGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  CommonLayout(*this, 5);
  SetUserSizingMode(0);
  SetHighlightRow(1, 1);
  SetCurrentCellMode(2);
  SetNumberCols(1);
  SetNumberRows(0);
  QuickSetText(0, -1, symbolpick::ResString(kStrProductHead));
  QuickSetAlignment(0, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  SetRatios(*this, {10000});
}

void CListGrid::AddRow(const CString& strText, CODE_TABLE* pCode) {
  const LONG row = GetNumberRows();
  AppendRow();
  QuickSetText(0, row, strText);
  SetParamRecord(*this, 0, row, pCode);
}

void CListGrid::InsertTopRow(const CString& strText) {
  InsertRow(0);
  QuickSetText(0, 0, strText);
  SetParamRecord(*this, 0, 0, nullptr);
}

CODE_TABLE* CListGrid::RowRecord(LONG row) { return ParamRecord(*this, 0, row); }

void CListGrid::OnLClicked(int, LONG row, int updn, RECT*, POINT*, int) {
  if (!updn || row < 0 || row >= GetNumberRows()) return;
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_LIST_ITEM_CLICK, reinterpret_cast<WPARAM>(RowRecord(row)), 0);
}
