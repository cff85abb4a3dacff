// The rank table: the calls and the puts of one series in two grids ranked by a chosen
// measure, each row coloured by its rank, the strike nearest to the underlying marked; the
// rows are held until their first data is in (or the wait ends) and sorted once then.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "basekit/resourcestring.h"
#include "gateway/quoterecords.h"
#include "info/boardsteps.h"
#include "optdesk/rankanalysis.h"
#include "symboltable/symboltable.h"
#include "tablekit/export.h"

namespace ranktable {

// The headings resource has two entries for the strike, one per side, so its items are shifted by
// one against the columns; see OnSetup.
constexpr UINT kStrRadios = 63061;
constexpr UINT kStrHeads = 63063;
constexpr UINT kBitmapAscending = 9055, kBitmapDescending = 9008;
constexpr int kDefaultSplitterPos = 180;

using optinfo::kCallHead;
using optinfo::kPutHead;
// The strike heading, and the nearest strike marked as the boards mark the at-the-money row.
constexpr COLORREF kGrey = optinfo::kStrikeHead, kNearText = optinfo::kAtmText, kNearBack = optinfo::kAtmBack;

// Per column: the value shown, its width, its colouring (0 normal, 1 by sign, 2 against the
// base price), its sort kind; decimals -1 the strike's, -2 the price's.
struct Column {
  int value, width, colouring, sort, decimals;
};
// The index here is the grid column, and the other column numbers in this file refer to it. Change
// and rate have sort kinds of their own because WriteCell shows them without a sign, so their text
// alone cannot order a rise against a fall.
constexpr Column kColumns[RANK_TABLE_COLS] = {
    {RANK_STRIKE, 50, 0, QUOTE_SORT_NUMBER, -1},        {RANK_PRICE, 70, 1, QUOTE_SORT_NUMBER, -2},
    {RANK_CHANGE, 70, 1, QUOTE_SORT_MARKSIGNED, -2},    {RANK_RATE, 80, 1, QUOTE_SORT_COLORSIGNED, 2},
    {RANK_VOLUME, 70, 0, QUOTE_SORT_NUMBER, 0},         {RANK_TURNOVER, 100, 0, QUOTE_SORT_NUMBER, 0},
    {RANK_IV, 70, 0, QUOTE_SORT_NUMBER, 2},             {RANK_OPENINT, 80, 0, QUOTE_SORT_NUMBER, 0},
    {RANK_OPENINT_CHANGE, 120, 0, QUOTE_SORT_NUMBER, 0}, {RANK_ASK, 70, 2, QUOTE_SORT_NUMBER, -2},
    {RANK_BID, 70, 2, QUOTE_SORT_NUMBER, -2},           {RANK_LAST_QTY, 60, 0, QUOTE_SORT_NUMBER, 0},
    {RANK_DELTA, 75, 0, QUOTE_SORT_NUMBER, 4},          {RANK_GAMMA, 75, 0, QUOTE_SORT_NUMBER, 4},
    {RANK_THETA, 75, 0, QUOTE_SORT_NUMBER, 4},          {RANK_VEGA, 75, 0, QUOTE_SORT_NUMBER, 4},
    {RANK_RHO, 75, 0, QUOTE_SORT_NUMBER, 4},            {RANK_THEORY, 70, 0, QUOTE_SORT_NUMBER, 2},
    {RANK_INTRINSIC, 70, 0, QUOTE_SORT_NUMBER, 2},      {RANK_TIME_VALUE, 70, 0, QUOTE_SORT_NUMBER, 2},
    {RANK_ASK_QTY, 70, 0, QUOTE_SORT_NUMBER, 0},        {RANK_BID_QTY, 70, 0, QUOTE_SORT_NUMBER, 0},
    {RANK_OPEN, 70, 2, QUOTE_SORT_NUMBER, -2},          {RANK_HIGH, 70, 2, QUOTE_SORT_NUMBER, -2},
    {RANK_LOW, 70, 2, QUOTE_SORT_NUMBER, -2}};

// Turns a radio button into its grid column: button 2 gives column 5, the turnover, and button 3
// gives column 6, the implied volatility. These two need special handling, as their data comes
// from the snapshot reply and from the greeks, so changing this order affects the tests for 3 and
// 5 below.
constexpr int kRadioColumns[RANK_TABLE_MEASURES] = {3, 4, 5, 6, 7, 8, 0, 1, 2};
// The three lists split the columns by the message that fills them; column 0, the strike, is known
// from the start and is in none. A column added to the table must go into one list or DrawRow will
// not write it.
constexpr int kQuoteColumns[] = {1, 2, 3, 4, 5, 7, 8, 11, 22, 23, 24};
constexpr int kBookColumns[] = {9, 10, 20, 21};
constexpr int kGreeksColumns[] = {6, 12, 13, 14, 15, 16, 17, 18, 19};

TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// The fields are fixed-width text, so they are cut to their size and trimmed first. Blank text
// gives 0.
double Number(const char* p, size_t n) { return std::atof(optinfo::Trimmed(p, n)); }

// Tells values that stand for "no value" from real ones: the two limits of double serve as
// markers, and infinities and NaN are treated alike.
bool Marker(double v) { return v == DBL_MIN || v == DBL_MAX || !std::isfinite(v); }

bool Falling(char sign) { return sign == '4' || sign == '5'; }
bool Rising(char sign) { return sign == '1' || sign == '2'; }


}  // namespace ranktable

// ---- The grid -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptRankAnalysisTableGrid, CBasicGridCtrl)
  ON_WM_DESTROY()
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &COptRankAnalysisTableGrid::OnExcelCommand)
END_MESSAGE_MAP()

COptRankAnalysisTableGrid::COptRankAnalysisTableGrid() = default;

COptRankAnalysisTableGrid::~COptRankAnalysisTableGrid() { FreeArrows(); }

// Colours go by rank, not by option. Calls use the palette from its start, while a short put list
// uses its end: with 10 puts, row 0 takes entry 15 and row 9 entry 24. Rows beyond the palette
// repeat the last entry.
COLORREF COptRankAnalysisTableGrid::RankColor(char side, int row, int rows) {
  const int at = row < 0 ? 0 : (row > 24 ? 24 : row);
  if (side == '1') return optinfo::kCallRows[at];
  const int shift = rows < 25 ? 25 - rows : 0;
  return optinfo::kPutRows[at + shift > 24 ? 24 : at + shift];
}

// A column out of range falls back to the strike, which every record has.
int COptRankAnalysisTableGrid::ColumnValue(int col) {
  return col >= 0 && col < RANK_TABLE_COLS ? ranktable::kColumns[col].value : RANK_STRIKE;
}

// Resolves the negative codes of the column table per option: -2 with a record of 2 price decimals
// gives 2, while a plain 4 for delta stays 4.
int COptRankAnalysisTableGrid::ColumnDecimals(int col, const RankRowRecord& record) {
  const int d = col >= 0 && col < RANK_TABLE_COLS ? ranktable::kColumns[col].decimals : 0;
  return d == -1 ? record.nStrikeDecimals : (d == -2 ? record.nPriceDecimals : d);
}

// Sets up the columns while there are no rows yet; SetRows adds them. The side must already be
// set, as it decides the strike heading and the header colours.
void COptRankAnalysisTableGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetVirtualFill(0);
  SetNumberRows(0);
  SetTH_NumberRows(1);
  SetTH_Height(22);
  CBasicGridCtrl::SetVS_Width(16);
  CBasicGridCtrl::SetHS_Height(16);
  SetUserSizingMode(1);
  SetDefFont(&ranktable::Kit().fontNormal);
  SetNumberCols(RANK_TABLE_COLS);
  LoadArrows();
  // Strike, price, change and rate stay in view while the rest scrolls sideways.
  LockColumns(4);
  const CString heads = basekit::ResourceString(ranktable::kStrHeads);
  DeleteSortInfo();
  for (int c = 0; c < RANK_TABLE_COLS; ++c) {
    // Item 0 is the strike heading for calls and item 1 the one for puts; from column 1 on the
    // item is the column plus one, so column 24 reads item 25.
    const int item = c == 0 ? (m_cSide == '1' ? 0 : 1) : c + 1;
    QuickSetText(c, -1, ConvertStringTable(heads, item));
    QuickSetTextColor(c, -1, RGB(255, 255, 255));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetBackColor(c, -1, c == 0 ? ranktable::kGrey : (m_cSide == '1' ? ranktable::kCallHead : ranktable::kPutHead));
    SetColWidth(c, ranktable::kColumns[c].width);
    SetSortInfo(c, ranktable::kColumns[c].sort, false);
  }
}

// Fills six slots, a pair per header colour: strike, calls, puts. In each pair the even slot is
// ascending and the odd one descending, so slot 3 is the descending arrow on the call colour.
// GridDataSort computes its index by the same scheme.
void COptRankAnalysisTableGrid::LoadArrows() {
  FreeArrows();
  const COLORREF colours[3] = {ranktable::kGrey, ranktable::kCallHead, ranktable::kPutHead};
  for (int k = 0; k < 6; ++k) {
    const UINT id = (k % 2) == 0 ? ranktable::kBitmapAscending : ranktable::kBitmapDescending;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
    HBITMAP loaded = module != nullptr ? ::LoadBitmap(module, MAKEINTRESOURCE(id)) : nullptr;
    // A slot whose bitmap cannot be loaded stays null, and its header simply shows no arrow.
    if (loaded == nullptr) continue;
    HBITMAP keyed = ReplaceColor(loaded, POINT{0, 0}, colours[k / 2], nullptr);
    // When no recoloured copy comes back, the loaded bitmap is used as it is; otherwise the
    // original is deleted so that just one handle is kept per slot.
    if (keyed != nullptr) {
      ::DeleteObject(loaded);
      loaded = keyed;
    }
    auto* bitmap = new CBitmap;
    bitmap->Attach(loaded);
    m_pArrows[k] = bitmap;
  }
}

// Runs from LoadArrows, OnDestroy and the destructor. Clearing each slot makes the repeated calls
// harmless.
void COptRankAnalysisTableGrid::FreeArrows() {
  for (CBitmap*& b : m_pArrows) {
    delete b;
    b = nullptr;
  }
}

void COptRankAnalysisTableGrid::OnDestroy() {
  // The header cells hold pointers to the arrows, so they are cleared before the bitmaps are
  // deleted.
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetBitmap(c, -1, nullptr);
  FreeArrows();
  CBasicGridCtrl::OnDestroy();
}

void COptRankAnalysisTableGrid::OnExcelCommand() { SendExcelData(); }

// Shows the grid's popup and carries out the choice. The current cell moves to the clicked one
// first, so that a command works on the row under the pointer; a click outside the rows leaves it
// where it was.
void COptRankAnalysisTableGrid::TrackGridMenu(CBasicGridCtrl& grid, CWnd* area, int col, LONG row, POINT* point) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(TIV_IDR_GRID_MENU), RT_MENU);
  if (module == nullptr) return;
  CMenu menu;
  if (!menu.Attach(::LoadMenu(module, MAKEINTRESOURCE(TIV_IDR_GRID_MENU)))) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  if (col >= 0 && row >= 0 && row < grid.GetNumberRows()) grid.GotoCell(col, row);
  POINT screen = point != nullptr ? *point : POINT{0, 0};
  if (area != nullptr) area->ClientToScreen(&screen);
  // With TPM_RETURNCMD the chosen id comes back as the result and no WM_COMMAND is sent, so the
  // method dispatches it itself. 0 means the menu was closed without a choice.
  const UINT id = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, &grid);
  if (id == 0) return;
  if (id == TIV_ID_GRID_SEND_EXCEL) {
    grid.SendExcelData();
    return;
  }
  // This command is dropped when the grid has no owner screen.
  if (id == 33116 && grid.GetOwnerScreen() == nullptr) return;
  grid.SendMessage(WM_COMMAND, id, 0);
}

void COptRankAnalysisTableGrid::OnRClicked(int col, LONG row, int updn, RECT*, POINT* point, int) {
  if (updn && m_nPopMenuEnabled) TrackGridMenu(*this, m_CUGGrid, col, row, point);
}

// Replaces the rows and puts the grid on hold. The records stay the property of the caller and
// must outlive the rows, since the cells keep raw pointers to them. An empty array clears the grid
// and lifts the hold.
void COptRankAnalysisTableGrid::SetRows(const CPtrArray& records) {
  const LONG n = static_cast<LONG>(records.GetSize());
  m_nMarkedRow = -1;
  // Going through zero rows discards the old cells, including their record pointers, before the
  // new rows are made.
  SetNumberRows(0, FALSE);
  SetNumberRows(n, FALSE);
  CUGCell cell;
  for (LONG r = 0; r < n; ++r) {
    const COLORREF back = RankColor(m_cSide, r, n);
    for (int c = 0; c < RANK_TABLE_COLS; ++c) {
      QuickSetBackColor(c, r, back);
      QuickSetHBackColor(c, r, back);
      QuickSetTextColor(c, r, ranktable::Kit().clrTextSteady);
      QuickSetAlignment(c, r, static_cast<short>((c == 0 ? UG_ALIGNCENTER : UG_ALIGNRIGHT) | UG_ALIGNVCENTER));
    }
    GetCell(0, r, &cell);
    // The record travels in the strike cell, so it moves with its row when the grid is sorted.
    // RowRecord reads it back, and nothing may rely on a record's row number staying the same.
    cell.SetParam(reinterpret_cast<LONG_PTR>(records[r]));
    SetCell(0, r, &cell);
  }
  m_bHold = n > 0 ? 1 : 0;
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

// Gives null for a row outside the grid or a strike cell without a record; callers have to test
// for it.
RankRowRecord* COptRankAnalysisTableGrid::RowRecord(LONG row) {
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  CUGCell cell;
  if (GetCellIndirect(0, row, &cell) != UG_SUCCESS || !cell.IsPropertySet(UGCELL_PARAM_SET)) return nullptr;
  return reinterpret_cast<RankRowRecord*>(cell.GetParam());
}

// A linear search, needed on each update because sorting moves the rows.
LONG COptRankAnalysisTableGrid::FindRow(const RankRowRecord* record) {
  for (LONG r = 0; r < GetNumberRows(); ++r)
    if (RowRecord(r) == record) return r;
  return -1;
}

// Writes one value with its colour. A marker becomes a dash, and so does a zero in a coloured
// column, where it means there is no price or no change. A change of -1.25 with sign '5' is shown
// as 1.25 in the falling colour, with the direction given by the mark in column 2.
void COptRankAnalysisTableGrid::WriteCell(int col, LONG row, const RankRowRecord& record) {
  const ranktable::Column& column = ranktable::kColumns[col];
  const double v = record.values[column.value];
  const double base = record.values[RANK_BASE];
  bool dash = ranktable::Marker(v);
  if (column.colouring != 0 && v == 0) dash = true;
  // Without a base price there is nothing to compare with, so the cell shows a dash even if its
  // own value is good.
  if (column.colouring == 2 && ranktable::Marker(base)) dash = true;
  COLORREF colour = ranktable::Kit().clrTextSteady;
  CString text = "-";
  if (!dash) {
    const bool absolute = col == 2 || col == 3;
    text = ConvertDoubleToString(absolute ? std::fabs(v) : v, ColumnDecimals(col, record), col != 0);
    if (column.colouring == 1) {
      if (ranktable::Rising(record.cSign))
        colour = ranktable::Kit().clrTextUp;
      else if (ranktable::Falling(record.cSign))
        colour = ranktable::Kit().clrTextDown;
    } else if (column.colouring == 2) {
      if (v > base)
        colour = ranktable::Kit().clrTextUp;
      else if (v < base)
        colour = ranktable::Kit().clrTextDown;
    }
  }
  QuickSetText(col, row, text);
  QuickSetTextColor(col, row, colour);
  if (col == 2) DungrakMarkSetting(2, static_cast<int>(row), record.cSign);
}

// While the grid is held only the record keeps the new data; Release draws it later. Each group of
// columns is written only after its first message, so cells without data stay empty instead of
// showing zeros.
void COptRankAnalysisTableGrid::DrawRow(RankRowRecord* record) {
  if (m_bHold || record == nullptr) return;
  const LONG row = FindRow(record);
  if (row < 0) return;
  WriteCell(0, row, *record);
  if (record->bQuote)
    for (int c : ranktable::kQuoteColumns) WriteCell(c, row, *record);
  if (record->bHoka)
    for (int c : ranktable::kBookColumns) WriteCell(c, row, *record);
  if (record->bGreeks)
    for (int c : ranktable::kGreeksColumns) WriteCell(c, row, *record);
  if (GetSafeHwnd() != nullptr) RedrawRow(row);
}

void COptRankAnalysisTableGrid::DrawAllRows() {
  for (LONG r = 0; r < GetNumberRows(); ++r) DrawRow(RowRecord(r));
}

// Ends the hold, draws what has come in and sorts once. The hold must be lifted first, since
// DrawRow does nothing during it. The result 0 tells the caller that there were no rows to
// release.
int COptRankAnalysisTableGrid::Release() {
  if (GetNumberRows() <= 0) return 0;
  m_bHold = 0;
  DrawAllRows();
  // Column 5 is left out because its figures come with the snapshot reply; InsertRefSiseData sorts
  // by it when they arrive.
  if (m_nRankCol != 5) SortNow();
  return 1;
}

// Writes the column for every row that has a record, whether or not the grid is held or the row
// has had its quote.
void COptRankAnalysisTableGrid::RewriteColumn(int col) {
  if (col < 0 || col >= RANK_TABLE_COLS) return;
  for (LONG r = 0; r < GetNumberRows(); ++r)
    if (const RankRowRecord* record = RowRecord(r)) WriteCell(col, r, *record);
  if (GetSafeHwnd() != nullptr) RedrawCol(col);
}

// Sorting carries each cell's colours along with its row, so the rank colours are laid again by
// position. This also paints over the marked strike, hence the mark is forgotten and must be set
// again afterwards.
void COptRankAnalysisTableGrid::PaintRankColors() {
  const LONG n = GetNumberRows();
  for (LONG r = 0; r < n; ++r) {
    const COLORREF back = RankColor(m_cSide, r, n);
    for (int c = 0; c < RANK_TABLE_COLS; ++c) {
      QuickSetBackColor(c, r, back);
      QuickSetHBackColor(c, r, back);
    }
    QuickSetTextColor(0, r, ranktable::Kit().clrTextSteady);
  }
  m_nMarkedRow = -1;
}

// Sorts and then restores what depends on the row order: first the rank colours, then the nearest
// strike, which PaintRankColors has just wiped.
void COptRankAnalysisTableGrid::GridDataSort(int col, bool descending) {
  if (GetNumberRows() <= 0 || col < 0 || col >= RANK_TABLE_COLS) return;
  SetSortInfo(col, GetSortType(col), descending);
  // The arrow of the order in the column's header colour; the column sorted before loses its.
  if (m_nSortCol >= 0 && m_nSortCol < GetNumberCols() && m_nSortCol != col) QuickSetBitmap(m_nSortCol, -1, nullptr);
  // Picks the pair laid down by LoadArrows: a descending sort of a put column gives 4 + 1, slot 5.
  const int pair = col == 0 ? 0 : (m_cSide == '1' ? 2 : 4);
  QuickSetBitmap(col, -1, m_pArrows[pair + (descending ? 1 : 0)]);
  m_nSortCol = col;
  SortBy(col, descending ? UG_SORT_DESCENDING : UG_SORT_ASCENDING);
  // Remembers the ranking in force, so that later code can tell by GetRankColumn whether new
  // figures affect the order.
  m_nRankCol = col;
  m_bRankDescending = descending;
  PaintRankColors();
  MarkNearestRow();
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

void COptRankAnalysisTableGrid::SetUnderlyingPrice(double price) {
  m_dUnderlying = price;
  MarkNearestRow();
}

// Marks the strike closest to the underlying. At 352.30 with strikes 350, 352.5 and 355 the
// distances are 2.3, 0.2 and 2.7, so 352.5 is marked. A price of 0 counts as not known yet and
// leaves the grid as it is.
void COptRankAnalysisTableGrid::MarkNearestRow() {
  const LONG n = GetNumberRows();
  if (n <= 0 || m_dUnderlying == 0) return;
  // Gives the row marked before its rank colours back, so that no two strikes look marked when the
  // price has moved.
  if (m_nMarkedRow >= 0 && m_nMarkedRow < n) {
    QuickSetBackColor(0, m_nMarkedRow, RankColor(m_cSide, static_cast<int>(m_nMarkedRow), static_cast<int>(n)));
    QuickSetHBackColor(0, m_nMarkedRow, RankColor(m_cSide, static_cast<int>(m_nMarkedRow), static_cast<int>(n)));
    QuickSetTextColor(0, m_nMarkedRow, ranktable::Kit().clrTextSteady);
    if (GetSafeHwnd() != nullptr) RedrawCell(0, m_nMarkedRow);
  }
  LONG best = -1;
  double distance = 0;
  for (LONG r = 0; r < n; ++r) {
    const RankRowRecord* record = RowRecord(r);
    if (record == nullptr) continue;
    const double d = std::fabs(m_dUnderlying - record->values[RANK_STRIKE]);
    // The strict comparison lets the upper row win a tie: at 351.25 both 350 and 352.5 are 1.25
    // away, and the one standing higher in the present sort order is taken.
    if (best < 0 || d < distance) {
      best = r;
      distance = d;
    }
  }
  m_nMarkedRow = best;
  if (best < 0) return;
  QuickSetTextColor(0, best, ranktable::kNearText);
  QuickSetBackColor(0, best, ranktable::kNearBack);
  QuickSetHBackColor(0, best, ranktable::kNearBack);
  if (GetSafeHwnd() != nullptr) RedrawCell(0, best);
}

// The row's record leads to its code entry, so the result stays right after a sort. code is set
// only when an entry is found.
CODE_TABLE* COptRankAnalysisTableGrid::GetFullCode(int, LONG row, CString& code) {
  const RankRowRecord* record = RowRecord(row);
  if (record == nullptr || record->pCode == nullptr) return nullptr;
  code = CString(record->pCode->szCode, static_cast<int>(::strnlen(record->pCode->szCode, sizeof record->pCode->szCode)));
  return record->pCode;
}

// Change and rate are shown without a sign, so the export puts it back. Both columns take it from
// the mark in column 2, which WriteCell sets from the record's sign. The heading at row -1 is
// exported as it stands.
CString COptRankAnalysisTableGrid::ExportText(int col, LONG row) {
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return CString();
  CString text = TivExcelCellText(cell, -1);
  if (row >= 0 && (col == 2 || col == 3)) {
    CUGCell change;
    GetCellIndirect(2, row, &change);
    const int mark = GetStaticBitmapParam(change.GetBitmap());
    if (mark == QUOTE_MARK_LIMITDOWN || mark == QUOTE_MARK_DOWN) text = "-" + text;
  }
  return text;
}

void COptRankAnalysisTableGrid::MakeExcel_Data(LPDISPATCH, int startCol, int endCol, LONG startRow, LONG endRow,
                                               COleSafeArray& array) {
  optinfo::FillExcelTexts(startCol, endCol, startRow, endRow, array,
                          [this](int col, LONG row) { return ExportText(col, row); });
}

// ---- The view -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptRankAnalysisTableWnd, COptRankAnalysisBaseWnd)

BEGIN_MESSAGE_MAP(COptRankAnalysisTableWnd, COptRankAnalysisBaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_CONTROL_RANGE(BN_CLICKED, IDC_RANK_RADIO0, IDC_RANK_RADIO0 + RANK_TABLE_MEASURES - 1,
                   &COptRankAnalysisTableWnd::OnRadio)
END_MESSAGE_MAP()

COptRankAnalysisTableWnd::COptRankAnalysisTableWnd() {
  // The sides are set here because the grids read them in OnSetup for their headings and colours.
  m_callGrid.SetSide('1');
  m_putGrid.SetSide('2');
}

// The two arrays own the records; the grids hold only pointers to them.
COptRankAnalysisTableWnd::~COptRankAnalysisTableWnd() {
  InitPtrArray<RankRowRecord>(&m_arrCalls);
  InitPtrArray<RankRowRecord>(&m_arrPuts);
}

int COptRankAnalysisTableWnd::RadioColumn(int index) {
  return index >= 0 && index < RANK_TABLE_MEASURES ? ranktable::kRadioColumns[index] : ranktable::kRadioColumns[0];
}

// Builds the radio buttons, then the grids, then the splitter. The grids must exist before the
// splitter, which is given both as its panes.
int COptRankAnalysisTableWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (COptRankAnalysisBaseWnd::OnCreate(lpcs) == -1) return -1;
  CFont* font = &ranktable::Kit().fontNormal;
  const CString captions = basekit::ResourceString(ranktable::kStrRadios);
  int x = 4;
  for (int i = 0; i < RANK_TABLE_MEASURES; ++i) {
    const CString caption = ConvertStringTable(captions, i);
    // The width allows 16 per two characters plus room for the button: a caption of length 4 gives
    // 55, or 60 for button 3.
    const int width = 16 * (caption.GetLength() / 2) + (i == 3 ? 28 : 23);
    // WS_GROUP on the first button alone makes the row one group, in which Windows clears the
    // others when one is checked.
    m_radios[i].Create(caption, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                       CRect(x, 3, x + width, 27), this, IDC_RANK_RADIO0 + i);
    m_radios[i].SetFont(font);
    x += width + 2;
  }
  m_group.Create("", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(2, -9, x - 2, 29), this, IDC_RANK_GROUP);
  m_group.SetFont(font);
  // The frame is sent to the bottom of the z-order because it covers the same area as the buttons.
  m_group.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_nTopMargin = 30;
  const CRect pane(0, 0, std::max(lpcs->cx, 10), std::max(lpcs->cy, 10));
  if (!m_callGrid.Create(this, pane, IDC_RANK_CALL_GRID) || !m_putGrid.Create(this, pane, IDC_RANK_PUT_GRID)) return -1;
  if (!m_splitter.Create(WS_CHILD | WS_VISIBLE | 2, this, &m_callGrid, &m_putGrid, IDC_RANK_SPLITTER,
                         CRect(2, 30, std::max(lpcs->cx, 10), std::max(lpcs->cy, 40)), 100, 100))
    return -1;
  return 0;
}

void COptRankAnalysisTableWnd::ResizeControls() {
  if (m_splitter.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  // With so little height the splitter keeps its last size instead of being squeezed.
  if (rc.Height() <= 61) return;
  const int cx = rc.Width() - 2, cy = rc.Height() - 31;
  m_splitter.MoveWindow(2, 30, cx, cy);
  // MoveWindow sends no WM_SIZE when the size is unchanged; the posted one reaches the splitter in
  // either case, after the current message is done.
  m_splitter.PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
}

// The index may come from the settings file or a saved layout, so anything out of range becomes 0.
void COptRankAnalysisTableWnd::SetRadioIdx(int index) {
  m_nRadioIdx = index >= 0 && index < RANK_TABLE_MEASURES ? index : 0;
}

// The sort column is given to both grids before data is requested, so that their release ranks by
// the chosen measure.
void COptRankAnalysisTableWnd::InitialWnd() {
  SetRadioIdx(m_nRadioIdx);
  for (int i = 0; i < RANK_TABLE_MEASURES; ++i)
    if (m_radios[i].GetSafeHwnd() != nullptr) m_radios[i].SetCheck(i == m_nRadioIdx ? 1 : 0);
  m_callGrid.SetSortColumn(RadioColumn(m_nRadioIdx), true);
  m_putGrid.SetSortColumn(RadioColumn(m_nRadioIdx), true);
  // A negative position means none has been loaded, and the default is used.
  if (m_splitter.GetSafeHwnd() != nullptr)
    m_splitter.SetSplitterPos(m_nSplitterPos >= 0 ? m_nSplitterPos : ranktable::kDefaultSplitterPos);
  COptRankAnalysisBaseWnd::InitialWnd();
}

void COptRankAnalysisTableWnd::ResetWnd() { SetJongInfoArray(m_pCodes, &m_arrCalls, &m_arrPuts); }

// Rebuilds one record per option from the code array, calls and puts apart; null entries and other
// option types are skipped. Each record starts with the strike and the decimals, and its other
// values arrive with the messages.
void COptRankAnalysisTableWnd::SetJongInfoArray(CPtrArray* codes, CPtrArray* calls, CPtrArray* puts) {
  // The grids let go of the old records before they are freed.
  m_callGrid.SetRows(CPtrArray());
  m_putGrid.SetRows(CPtrArray());
  InitPtrArray<RankRowRecord>(calls);
  InitPtrArray<RankRowRecord>(puts);
  if (codes != nullptr) {
    for (INT_PTR i = 0; i < codes->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(codes->GetAt(i));
      if (p == nullptr || (p->cOptionType != '1' && p->cOptionType != '2')) continue;
      auto* record = new RankRowRecord;
      record->pCode = p;
      record->values[RANK_STRIKE] = p->dStrikePrice;
      record->nStrikeDecimals = optinfo::DigitOr(p->cExtraFlag, 0);
      record->nPriceDecimals = optinfo::DigitOr(p->cTickDecimals, 2);
      (p->cOptionType == '1' ? calls : puts)->Add(record);
    }
  }
  // Slots 0 and 1 count the calls and puts still without a quote, slots 2 and 3 those still
  // without greeks. With 20 calls and 18 puts they start as 20, 18, 20, 18, and CompletionCheck
  // watches for 0.
  m_nCounters[0] = m_nCounters[2] = static_cast<int>(calls->GetSize());
  m_nCounters[1] = m_nCounters[3] = static_cast<int>(puts->GetSize());
  if (calls->GetSize() == 0 && puts->GetSize() == 0) return;
  m_callGrid.SetRows(*calls);
  m_putGrid.SetRows(*puts);
}

// Looks through the calls and then the puts for an exact code. side and index may be null when the
// caller has no use for them, and they stay unset when nothing is found.
RankRowRecord* COptRankAnalysisTableWnd::FindJongInfoArrayIdx(const char* code, char* side, int* index) {
  if (code == nullptr || *code == 0) return nullptr;
  for (const CPtrArray* list : {&m_arrCalls, &m_arrPuts})
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* record = static_cast<RankRowRecord*>(list->GetAt(i));
      if (optinfo::CodeText(record->pCode) != code) continue;
      if (side != nullptr) *side = list == &m_arrCalls ? '1' : '2';
      if (index != nullptr) *index = static_cast<int>(i);
      return record;
    }
  return nullptr;
}

// Takes a trade for an option of the series or for the underlying. For the underlying only the
// nearest strike is marked anew; for an option the record is updated and its row drawn.
void COptRankAnalysisTableWnd::DrawSiseData(const RT_TICK* tick) {
  if (tick == nullptr) return;
  const CString code = optinfo::Trimmed(tick->szCode, sizeof tick->szCode);
  char side = 0;
  RankRowRecord* record = FindJongInfoArrayIdx(code, &side, nullptr);
  if (record == nullptr) {
    // An option of the series is looked for first: its code begins with the underlying's.
    if (!m_strUnderlyingCode.IsEmpty() && code.Left(m_strUnderlyingCode.GetLength()) == m_strUnderlyingCode) {
      const double price = ranktable::Number(tick->szPrice, sizeof tick->szPrice);
      m_callGrid.SetUnderlyingPrice(price);
      m_putGrid.SetUnderlyingPrice(price);
    }
    return;
  }
  int& counter = m_nCounters[side == '1' ? 0 : 1];
  // Counts an option once, at its first quote; later ticks must not lower the count, or the grid
  // would be released too early.
  if (!record->bQuote) --counter;
  record->bQuote = 1;
  double* v = record->values;
  v[RANK_BASE] = ranktable::Number(tick->szPrevSettle, sizeof tick->szPrevSettle);
  v[RANK_PRICE] = ranktable::Number(tick->szPrice, sizeof tick->szPrice);
  v[RANK_CHANGE] = ranktable::Number(tick->szChange, sizeof tick->szChange);
  record->cSign = tick->cSign;
  v[RANK_RATE] = ranktable::Number(tick->szRate, sizeof tick->szRate);
  v[RANK_VOLUME] = ranktable::Number(tick->szVolume, sizeof tick->szVolume);
  const double turnover = ranktable::Number(tick->szTurnover, sizeof tick->szTurnover);
  // A tick without a turnover must not wipe the figure already taken from the snapshot.
  if (turnover > 0) v[RANK_TURNOVER] = turnover;
  v[RANK_OPENINT] = ranktable::Number(tick->szOpenInt, sizeof tick->szOpenInt);
  // The change is computed here: 1200 now against 1150 before gives 50.
  v[RANK_OPENINT_CHANGE] = v[RANK_OPENINT] - ranktable::Number(tick->szPrevOpenInt, sizeof tick->szPrevOpenInt);
  v[RANK_LAST_QTY] = ranktable::Number(tick->szTickVolume, sizeof tick->szTickVolume);
  v[RANK_OPEN] = ranktable::Number(tick->szOpen, sizeof tick->szOpen);
  v[RANK_HIGH] = ranktable::Number(tick->szHigh, sizeof tick->szHigh);
  v[RANK_LOW] = ranktable::Number(tick->szLow, sizeof tick->szLow);
  (side == '1' ? m_callGrid : m_putGrid).DrawRow(record);
  // With measure 3, the implied volatility, the grids wait for the greeks instead, and
  // DrawGreeksData makes the check.
  if (m_nRadioIdx != 3) CompletionCheck(0);
}

// Only the best ask and bid are used, together with the two totals. The order book does not count
// towards completion, so it never releases a grid.
void COptRankAnalysisTableWnd::DrawHokaData(const RT_HOKA* hoka) {
  if (hoka == nullptr) return;
  char side = 0;
  RankRowRecord* record = FindJongInfoArrayIdx(optinfo::Trimmed(hoka->szCode, sizeof hoka->szCode), &side, nullptr);
  if (record == nullptr) return;
  record->bHoka = 1;
  record->values[RANK_ASK] = ranktable::Number(hoka->level[0].szAsk, sizeof hoka->level[0].szAsk);
  record->values[RANK_BID] = ranktable::Number(hoka->level[0].szBid, sizeof hoka->level[0].szBid);
  record->values[RANK_ASK_QTY] = ranktable::Number(hoka->szTotal1, sizeof hoka->szTotal1);
  record->values[RANK_BID_QTY] = ranktable::Number(hoka->szTotal2, sizeof hoka->szTotal2);
  (side == '1' ? m_callGrid : m_putGrid).DrawRow(record);
}

// The match is by the code entry's address, not by its text, so the greeks must refer to the same
// table entries the records were built from.
void COptRankAnalysisTableWnd::DrawGreeksData(const GREEKS_DATA* greeks) {
  if (greeks == nullptr || greeks->pCodeTable == nullptr) return;
  char side = 0;
  RankRowRecord* record = nullptr;
  for (const CPtrArray* list : {&m_arrCalls, &m_arrPuts})
    for (INT_PTR i = 0; i < list->GetSize() && record == nullptr; ++i) {
      auto* r = static_cast<RankRowRecord*>(list->GetAt(i));
      if (r->pCode != greeks->pCodeTable) continue;
      record = r;
      side = list == &m_arrCalls ? '1' : '2';
    }
  if (record == nullptr) return;
  int& counter = m_nCounters[side == '1' ? 2 : 3];
  if (!record->bGreeks) --counter;
  record->bGreeks = 1;
  const GREEKS_VALUES& g = greeks->values;
  double* v = record->values;
  v[RANK_IV] = g.dIV;
  v[RANK_DELTA] = g.dDelta;
  v[RANK_GAMMA] = g.dGamma;
  v[RANK_THETA] = g.dTheta;
  v[RANK_VEGA] = g.dVega;
  v[RANK_RHO] = g.dRho;
  v[RANK_THEORY] = g.dTheoretical;
  v[RANK_INTRINSIC] = g.dIntrinsic;
  v[RANK_TIME_VALUE] = g.dTimeValue;
  (side == '1' ? m_callGrid : m_putGrid).DrawRow(record);
  // The counterpart of the test in DrawSiseData: greeks end the hold only when the ranking is by
  // implied volatility.
  if (m_nRadioIdx == 3) CompletionCheck(1);
}

// Releases a grid once each of its rows has had the data the ranking needs. A released side is set
// to -1, so the count cannot match 0 again and the sort is not repeated for each message. One call
// releases at most one grid; the puts are looked at when the calls are not at 0.
void COptRankAnalysisTableWnd::CompletionCheck(int greeks) {
  const int call = greeks ? 2 : 0, put = greeks ? 3 : 1;
  if (m_nCounters[call] == 0) {
    if (m_callGrid.Release()) m_nCounters[call] = -1;
  } else if (m_nCounters[put] == 0) {
    if (m_putGrid.Release()) m_nCounters[put] = -1;
  }
}

// Restarts the two-second wait, so the time runs from the latest request.
void COptRankAnalysisTableWnd::SetWaitTimer() {
  if (GetSafeHwnd() == nullptr) return;
  KillTimer(RANK_WAIT_TIMER);
  SetTimer(RANK_WAIT_TIMER, 2000, nullptr);
}

void COptRankAnalysisTableWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != RANK_WAIT_TIMER) {
    COptRankAnalysisBaseWnd::OnTimer(nIDEvent);
    return;
  }
  // A Windows timer repeats until it is killed; this makes it fire once per request.
  KillTimer(RANK_WAIT_TIMER);
  OnWaitTimer();
}

void COptRankAnalysisTableWnd::OnWaitTimer() {
  // Every grid still held is released, whatever its data: a row without a quote or a side
  // without options must not keep the other rows undrawn.
  if (m_callGrid.IsHeld() && m_callGrid.Release()) m_nCounters[0] = m_nCounters[2] = -1;
  // Both counts of the side are set to -1, so data that comes in late lowers them further and
  // CompletionCheck does not release the grid again.
  if (m_putGrid.IsHeld() && m_putGrid.Release()) m_nCounters[1] = m_nCounters[3] = -1;
}

// Takes the turnover from the snapshot, for records that have none yet; a figure already received
// from a tick is newer and is kept. The column is then rewritten, and a grid ranked by it is
// sorted here, as Release leaves that column unsorted.
void COptRankAnalysisTableWnd::InsertRefSiseData(const BYTE* body, long length) {
  const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, length);
  for (int i = 0; i < reply.count; ++i) {
    const TR1110_ROW& row = reply.rows[i];
    RankRowRecord* record = FindJongInfoArrayIdx(optinfo::Trimmed(row.szCode, sizeof row.szCode), nullptr, nullptr);
    if (record != nullptr && record->values[RANK_TURNOVER] == 0)
      record->values[RANK_TURNOVER] = ranktable::Number(row.szAmount, sizeof row.szAmount);
  }
  for (COptRankAnalysisTableGrid* grid : {&m_callGrid, &m_putGrid}) {
    grid->RewriteColumn(5);
    if (grid->GetRankColumn() == 5) grid->SortNow();
  }
}

void COptRankAnalysisTableWnd::OnRadio(UINT nID) { OnRadioChange(nID); }

// Turns the control id back into a measure and sorts both grids at once, highest first. No new
// request is needed, since the records hold the values of all measures.
void COptRankAnalysisTableWnd::OnRadioChange(UINT id) {
  SetRadioIdx(static_cast<int>(id) - IDC_RANK_RADIO0);
  for (int i = 0; i < RANK_TABLE_MEASURES; ++i)
    if (m_radios[i].GetSafeHwnd() != nullptr && m_radios[i].GetCheck() != (i == m_nRadioIdx ? 1 : 0))
      m_radios[i].SetCheck(i == m_nRadioIdx ? 1 : 0);
  for (COptRankAnalysisTableGrid* grid : {&m_callGrid, &m_putGrid}) {
    grid->SetSortColumn(RadioColumn(m_nRadioIdx), true);
    grid->SortNow();
  }
}

// Stores the splitter's live position, or the last known one when there is no splitter window.
void COptRankAnalysisTableWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1)
       << static_cast<int32_t>(m_splitter.GetSafeHwnd() != nullptr ? m_splitter.GetSplitterPos() : m_nSplitterPos);
    return;
  }
  int32_t version = 0;
  ar >> version;
  if (version > 1) AfxThrowArchiveException(CArchiveException::badSchema, nullptr);
  if (version != 1) return;
  int32_t pos = 0;
  ar >> pos;
  // Kept in the member as well, because InitialWnd sets the splitter again from it.
  m_nSplitterPos = pos;
  if (m_splitter.GetSafeHwnd() != nullptr) m_splitter.SetSplitterPos(pos);
}

// The grids go before the records are freed, since their cells still point to them. The timer is
// stopped first so that it cannot release a grid during the teardown.
void COptRankAnalysisTableWnd::OnDestroy() {
  KillTimer(RANK_WAIT_TIMER);
  if (m_callGrid.GetSafeHwnd() != nullptr) m_callGrid.DestroyWindow();
  if (m_putGrid.GetSafeHwnd() != nullptr) m_putGrid.DestroyWindow();
  if (m_splitter.GetSafeHwnd() != nullptr) m_splitter.DestroyWindow();
  InitPtrArray<RankRowRecord>(&m_arrCalls);
  InitPtrArray<RankRowRecord>(&m_arrPuts);
  COptRankAnalysisBaseWnd::OnDestroy();
}
