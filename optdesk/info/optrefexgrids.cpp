// The option board's grids: the common base that keeps the three grids scrolling
// together, the call and put wings (columns, pushes, alarm, selection, mouse and order
// dialog, column layout), the strike column with its at-the-money mark and the
// underlying's row.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "dealpad/orderwindow.h"
#include "info/boardsteps.h"
#include "optdesk/optrefexwnd.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "toolkitex/xtregistry.h"

namespace optboard_grids {

using namespace optinfo;  // the boards' shared steps

// Draws an option board as three grids side by side, calls and puts around the strikes, plus a
// one-row grid for the underlying. The board grids build one row per STRIKE_ROW_SET, so equal row
// numbers mean equal strikes and SetSyncVScroll can align them by top row. Pushes are matched to a
// wing's row by code, written to the cells that its current columns call for, and repainted singly
// or as one range between BeginBatch and EndBatch. Row records hang on column 0 as cell parameters
// and must be freed before the rows are rebuilt. The call wing holds its columns in reverse of the
// put wing, and its sideways scrolling mirrors it.
constexpr int kColumnWidth = 80;
// Valid column ids run from 0 to one below this, and a column list is never longer than this.
constexpr int kMaxColumns = OPTBOARD_COLUMN_COUNT;
// The placeholder takes GetGridName(), so each name has a layout of its own.
const char* const kLayoutSection = "G_Header_Info\\%s-H_INFO";

// Two code fields equal up to their trailing blanks and NULs (at most n characters each).
bool SameCode(const char* a, const char* b, size_t n) {
  auto length = [n](const char* s) {
    size_t len = ::strnlen(s, n);
    while (len > 0 && s[len - 1] == ' ') --len;
    // Trailing blanks are cut here and leading ones below, so " ABC " equals "ABC". A field of
    // blanks alone has length 0 and equals another blank one.
    return len;
  };
  size_t la = length(a), lb = length(b);
  size_t start = 0;
  while (start < la && a[start] == ' ') ++start;
  size_t startB = 0;
  while (startB < lb && b[startB] == ' ') ++startB;
  return la - start == lb - startB && std::memcmp(a + start, b + startB, la - start) == 0;
}

// True for NaN, for an infinity and for the board's own marker kNoValue; such values are shown as
// "-".
bool NoValue(double v) { return !std::isfinite(v) || v == optboard::kNoValue; }

}  // namespace optboard_grids

using namespace optboard_grids;

// ---- Shared helpers -------------------------------------------------------------------------

CString optboard::ExcelAddress(int nCol, long nRow) {
  // Columns count from 1 and end at 256. Column 28, row 5 gives "AB5": 27 / 26 - 1 = 0 is 'A', and
  // 27 % 26 = 1 is 'B'. Out of range gives an empty string.
  if (nCol < 1 || nCol > 256 || nRow < 1) return CString();
  CString address;
  if (nCol > 26) address += static_cast<char>('A' + (nCol - 1) / 26 - 1);
  address += static_cast<char>('A' + (nCol - 1) % 26);
  CString row;
  row.Format("%ld", nRow);
  return address + row;
}

// Copies the valid ids in their given order, dropping those out of range and stopping when the
// list is full. Repeated ids are kept. If nothing valid remains, or pIds is null, the result is
// the complete set in id order. Returns pOut, which the caller owns.
CUIntArray* optboard::SanitizeColumnIds(const int* pIds, int nCount, CUIntArray* pOut) {
  pOut->RemoveAll();
  for (int i = 0; pIds != nullptr && i < nCount && pOut->GetSize() < kMaxColumns; ++i)
    if (pIds[i] >= 0 && pIds[i] < kMaxColumns) pOut->Add(static_cast<UINT>(pIds[i]));
  if (pOut->GetSize() == 0)
    for (UINT id = 0; id < kMaxColumns; ++id) pOut->Add(id);
  return pOut;
}

// ---- COptRefExGrid --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptRefExGrid, CBasicGridCtrl)
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &COptRefExGrid::OnSendExcel)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

COptRefExGrid::COptRefExGrid() = default;
COptRefExGrid::~COptRefExGrid() = default;

void COptRefExGrid::InitRowSetting(CPtrArray* pSets) {
  // The old records are reachable just through the cells, so they are freed before the grid is
  // initialised again. A null list gives an empty grid.
  DeleteAllParams();
  InitialGrid(pSets != nullptr ? static_cast<LONG>(pSets->GetSize()) : 0, -10);
}

// The defaults ignore a push and return 0; the wings override them and return 1 when the push
// belongs to one of their rows.
int COptRefExGrid::DrawAutoData(RT_TICK*) { return 0; }
int COptRefExGrid::DrawHokaData(RT_HOKA*) { return 0; }
int COptRefExGrid::DrawGreeksData(GREEKS_DATA*) { return 0; }

void COptRefExGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  SetMargin(2);
  SetTH_NumberRows(1);
  SetTH_Height(24);
  if (kit.fontNormal.GetSafeHandle() != nullptr) SetDefFont(const_cast<CFont*>(&kit.fontNormal));
  SetDefRowHeight(m_nSpecialHeight ? 28 : 22);
  SetVirtualFill(0);
}

// Stores the pointers without taking ownership. A grid may find itself among the three, and a null
// is allowed; SetSyncVScroll skips both.
void COptRefExGrid::SetNeighborGrid(COptRefExGrid* pCall, COptRefExGrid* pPut, COptRefExGrid* pStrike) {
  m_pCallGrid = pCall;
  m_pPutGrid = pPut;
  m_pStrikeGrid = pStrike;
}

void COptRefExGrid::SetSyncVScroll() {
  // Setting a neighbour's top row fires its OnTopRowChange, which calls back here. The flag set on
  // this grid and on the neighbour stops that from going round in circles.
  if (m_bSyncing) return;
  m_bSyncing = 1;
  const LONG top = GetTopRow();
  for (COptRefExGrid* g : {m_pCallGrid, m_pPutGrid, m_pStrikeGrid}) {
    if (g == nullptr || g == this || g->GetSafeHwnd() == nullptr || g->m_bSyncing) continue;
    g->m_bSyncing = 1;
    if (g->GetTopRow() != top) g->SetTopRow(top);
    g->m_bSyncing = 0;
  }
  m_bSyncing = 0;
}

// The record stored on column 0 of the row, or null for a row outside the grid.
void* COptRefExGrid::GetRowParam(long nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  return reinterpret_cast<void*>(GetParamPoint(0, nRow));
}

void COptRefExGrid::BeginBatch() {
  // Batches may nest. Just the outermost one resets the dirty range, and the matching EndBatch
  // draws it.
  if (m_nBatch++ == 0) m_nDirtyTop = m_nDirtyBottom = -1;
}

void COptRefExGrid::EndBatch() {
  // An EndBatch without a BeginBatch does nothing, and inner ends merely lower the count.
  if (m_nBatch == 0 || --m_nBatch > 0) return;
  if (m_nDirtyTop >= 0 && GetNumberCols() > 0) RedrawRange(0, m_nDirtyTop, GetNumberCols() - 1, m_nDirtyBottom);
  m_nDirtyTop = m_nDirtyBottom = -1;
}

// Redraws at once outside a batch, otherwise widens the dirty range. Rows 3, 7 and 5 in one batch
// lead to a single redraw of rows 3 to 7.
void COptRefExGrid::RepaintRow(long nRow) {
  if (m_nBatch == 0) {
    RedrawRow(nRow);
    return;
  }
  if (m_nDirtyTop < 0 || nRow < m_nDirtyTop) m_nDirtyTop = nRow;
  if (nRow > m_nDirtyBottom) m_nDirtyBottom = nRow;
}

// Hands each record to FreeRowParam and then zeroes the cell's parameter, so that a second run
// can't free it again. OnParamsFreed follows once no cell refers to a record any more.
void COptRefExGrid::DeleteAllParams() {
  CUGCell cell;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    GetCell(0, r, &cell);
    if (void* p = reinterpret_cast<void*>(cell.GetParam())) {
      FreeRowParam(p);
      cell.SetParam(0);
      SetCell(0, r, &cell);
    }
  }
  OnParamsFreed();
}

void COptRefExGrid::OnTopRowChange(LONG oldRow, LONG newRow) {
  CBasicGridCtrl::OnTopRowChange(oldRow, newRow);
  SetSyncVScroll();
}

void COptRefExGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  // The base class may have moved the top row while handling the click, so the neighbours are
  // aligned afterwards.
  SetSyncVScroll();
}

void COptRefExGrid::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnRClicked(col, row, updn, rect, point, processed);
  SetSyncVScroll();
}

void COptRefExGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnDClicked(col, row, rect, point, processed);
  SetSyncVScroll();
}

// Climbs the parent chain to the board, however deep the grid is nested. Returns null when there
// is none, which the callers test.
COptRefExWnd* COptRefExGrid::Board() const {
  for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent())
    if (auto* board = dynamic_cast<COptRefExWnd*>(p)) return board;
  return nullptr;
}

void COptRefExGrid::OnSendExcel() {
  if (COptRefExWnd* board = Board()) board->WriteGridToExcel();
}

void COptRefExGrid::OnDestroy() {
  if (m_nClickTimer != 0) {
    KillTimer(TIV_TIMER_CLICK_LINK);
    m_nClickTimer = 0;
  }
  // The records are freed while the grid still has its cells, that is, before the base class tears
  // it down.
  DeleteAllParams();
  CBasicGridCtrl::OnDestroy();
}

// ---- COptRefExWingGrid: set-up and rows -----------------------------------------------------

BEGIN_MESSAGE_MAP(COptRefExWingGrid, COptRefExGrid)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

COptRefExWingGrid::COptRefExWingGrid(int nSide) : m_nSide(nSide != 0 ? 1 : 0) {}

// The wing owns its column descriptions; the row records are freed by OnDestroy instead.
COptRefExWingGrid::~COptRefExWingGrid() { ClearColumns(); }

void COptRefExWingGrid::ClearColumns() {
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(m_arrColumns[i]);
  m_arrColumns.RemoveAll();
}

void COptRefExWingGrid::OnSetup() {
  COptRefExGrid::OnSetup();
  SetTH_Height(24);
  CUGCtrl::SetHS_Height(16);
  SetCurrentCellMode(0);
  SetHighlightRow(0);
  SetPopMenu(0, 1);
  // The put wing alone has a vertical scroll bar. The other grids have theirs set to 0 width and
  // follow through SetSyncVScroll.
  CUGCtrl::SetVS_Width(m_nSide == 1 ? 16 : 0);
  // InitCol takes the header texts from this table by column id, so it must be loaded before the
  // first InitCol.
  m_strNames.LoadString(IDS_OPTBOARD_COLUMNS);
}

// Picks a row's shade from a table of 25. Calls count from its start. Puts are moved so that their
// last row gets the last shade: with 10 rows the shift is 15, so row 0 uses entry 15 and row 9
// entry 24. Rows past the 25th use the last entry.
COLORREF COptRefExWingGrid::GetOptCellBkColor(long row, long rows) const {
  const long index = std::clamp<long>(row, 0, 24);
  if (m_nSide == 0) return kCallRows[index];
  const long shifted = index + (rows < 25 ? 25 - rows : 0);
  return kPutRows[std::clamp<long>(shifted, 0, 24)];
}

void COptRefExWingGrid::InitRowSetting(CPtrArray* pSets) {
  COptRefExGrid::InitRowSetting(pSets);
  // The selection referred to the old rows. It is dropped without repainting them.
  m_nSelCol = -1;
  m_nSelRow = -1;
  const LONG rows = GetNumberRows();
  // Keeps one entry per row, null where this side has no option at the strike. Such rows stay in
  // place, so the grids still match by row number.
  m_arrRowRecords.SetSize(rows);
  for (LONG r = 0; r < rows; ++r) {
    auto* set = static_cast<STRIKE_ROW_SET*>(pSets->GetAt(r));
    OPT_BOARD_ROW* rec = set != nullptr ? (m_nSide == 0 ? set->pCall : set->pPut) : nullptr;
    m_arrRowRecords[r] = rec;
    if (rec == nullptr) continue;
    CUGCell cell;
    GetCell(0, r, &cell);
    // From here the record belongs to the grid, and DeleteAllParams will free it.
    cell.SetParam(reinterpret_cast<LONG_PTR>(rec));
    SetCell(0, r, &cell);
    const COLORREF back = GetOptCellBkColor(r, rows);
    for (int c = 0; c < GetNumberCols(); ++c) {
      QuickSetBackColor(c, r, back);
      QuickSetAlignment(c, r, kRight);
    }
  }
  // The rows may have brought the vertical scroll bar.
  SetAllColsWidth(m_nSide == 1 ? 1 : 0);
  RedrawAll();
}

// Finds the row by comparing code text with blanks ignored, as pushes carry a code and no row.
// Rows without an option are passed over; -1 means the code is not on this side.
long COptRefExWingGrid::FindRow(const char* pszCode) {
  if (pszCode == nullptr) return -1;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    auto* rec = RowRecord(r);
    if (rec != nullptr && rec->pCode != nullptr && SameCode(rec->pCode->szCode, pszCode, 31)) return r;
  }
  return -1;
}

// Returns the id of the column shown at this position, or -1 outside the list. Id and position
// differ as soon as the user reorders columns, so the drawing code switches on the id.
int COptRefExWingGrid::ColumnId(int col) const {
  if (col < 0 || col >= m_arrColumns.GetSize()) return -1;
  return static_cast<const COL_HEADER_INFO*>(m_arrColumns[col])->nItemId;
}

int COptRefExWingGrid::ColumnOf(int id) const {
  for (int c = 0; c < m_arrColumns.GetSize(); ++c)
    if (ColumnId(c) == id) return c;
  return -1;
}

// ---- Number cells ---------------------------------------------------------------------------

void COptRefExWingGrid::PutText(int col, long row, LPCSTR text, COLORREF colour) {
  CUGCell cell;
  GetCell(col, row, &cell);
  cell.SetText(text);
  cell.SetTextColor(colour);
  cell.SetHTextColor(colour);
  SetCell(col, row, &cell);
}

// Writes a number, or "-" in the neutral colour when there is none. zeroDash also turns 0 into
// "-": a price of 0 reads as no trade, while a volume of 0 is shown as a number.
void COptRefExWingGrid::WriteNumber(int col, long row, double value, int decimals, COLORREF colour, int zeroDash) {
  if (NoValue(value) || (zeroDash && value == 0)) {
    PutText(col, row, "-", TIV_AFX_DATA::GetData().clrTextSteady);
    return;
  }
  PutText(col, row, ConvertDoubleToString(value, decimals, 1), colour);
}

// Colours the value by its side of base: 10.5 against 10.2 gets the up colour, 10.0 the down
// colour, and a difference of at most 0.000001 the neutral one. A value of 0 or a missing value or
// base shows "-".
void COptRefExWingGrid::WriteNumberWithSetColor(int col, long row, double value, double base, int decimals) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  if (value == 0 || NoValue(value) || NoValue(base)) {
    PutText(col, row, "-", kit.clrTextSteady);
    return;
  }
  COLORREF colour = kit.clrTextSteady;
  if (std::fabs(value - base) > 0.000001) colour = value > base ? kit.clrTextUp : kit.clrTextDown;
  PutText(col, row, ConvertDoubleToString(value, decimals, 1), colour);
}

// ---- Pushes ---------------------------------------------------------------------------------

int COptRefExWingGrid::DrawAutoData(RT_TICK* t) {
  if (t == nullptr) return 0;
  const long row = FindRow(t->szCode);
  auto* rec = RowRecord(row);
  if (rec == nullptr) return 0;
  // Price and previous close go into the record before the cells are drawn. Open, high and low are
  // coloured against that close, DrawHokaData uses it later, and the order dialog takes the price.
  rec->dPrice = Number(t->szPrice, sizeof t->szPrice);
  rec->dPrevClose = Number(t->szPrevClose, sizeof t->szPrevClose);
  const COLORREF sign = SignColour(t->cSign);
  const int d = rec->nPriceDecimals;
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  for (int c = 0; c < GetNumberCols(); ++c) {
    switch (ColumnId(c)) {
      case 0: WriteNumber(c, row, rec->dPrice, d, sign, 1); break;
      case 1:
        WriteNumber(c, row, std::fabs(Number(t->szChange, sizeof t->szChange)), d, sign, 1);
        DungrakMarkSetting(c, static_cast<int>(row), t->cSign);
        break;
      case 2: WriteNumber(c, row, Number(t->szRate, sizeof t->szRate), 2, sign, 0); break;
      case 3: WriteNumber(c, row, Number(t->szVolume, sizeof t->szVolume), 0, kit.clrTextSteady, 0); break;
      case 8: WriteNumberWithSetColor(c, row, Number(t->szOpen, sizeof t->szOpen), rec->dPrevClose, d); break;
      case 9: WriteNumberWithSetColor(c, row, Number(t->szHigh, sizeof t->szHigh), rec->dPrevClose, d); break;
      case 10: WriteNumberWithSetColor(c, row, Number(t->szLow, sizeof t->szLow), rec->dPrevClose, d); break;
      case 11: WriteNumber(c, row, Number(t->szOpenInt, sizeof t->szOpenInt), 0, kit.clrTextSteady, 0); break;
      default: break;
    }
  }
  // Called before bHasData is set, because Alarm ignores rows without data. The first push
  // therefore fills a row without lighting it.
  Alarm(row, rec);
  rec->bHasData = 1;
  RepaintRow(row);
  return 1;
}

// Writes the best ask and bid with their volumes. Prices are coloured against the previous close
// kept from the last tick. A book push neither lights the alarm nor marks the row as having data.
int COptRefExWingGrid::DrawHokaData(RT_HOKA* h) {
  if (h == nullptr) return 0;
  const long row = FindRow(h->szCode);
  auto* rec = RowRecord(row);
  if (rec == nullptr) return 0;
  const RT_HOKA_LEVEL& best = h->level[0];
  const int d = rec->nPriceDecimals;
  const COLORREF neutral = TIV_AFX_DATA::GetData().clrTextSteady;
  for (int c = 0; c < GetNumberCols(); ++c) {
    switch (ColumnId(c)) {
      case 4: WriteNumberWithSetColor(c, row, Number(best.szAsk, sizeof best.szAsk), rec->dPrevClose, d); break;
      case 5: WriteNumberWithSetColor(c, row, Number(best.szBid, sizeof best.szBid), rec->dPrevClose, d); break;
      case 6: WriteNumber(c, row, Number(best.szAskVol, sizeof best.szAskVol), 0, neutral, 0); break;
      case 7: WriteNumber(c, row, Number(best.szBidVol, sizeof best.szBidVol), 0, neutral, 0); break;
      default: break;
    }
  }
  RepaintRow(row);
  return 1;
}

int COptRefExWingGrid::DrawGreeksData(GREEKS_DATA* g) {
  if (g == nullptr || g->pCodeTable == nullptr) return 0;
  const long row = FindRow(g->pCodeTable->szCode);
  auto* rec = RowRecord(row);
  if (rec == nullptr) return 0;
  const GREEKS_VALUES& v = g->values;
  // If dIV equals the last one drawn, the push counts as handled but writes nothing and lights no
  // alarm. SetHeaderInfoArray resets dLastIV to -1 so that new columns get filled.
  if (gIsEqual(v.dIV, rec->dLastIV, 6)) return 1;
  rec->dLastIV = v.dIV;
  const COLORREF neutral = TIV_AFX_DATA::GetData().clrTextSteady;
  for (int c = 0; c < GetNumberCols(); ++c) {
    switch (ColumnId(c)) {
      case 12: WriteNumber(c, row, v.dIV, 2, neutral, 0); break;
      case 13: WriteNumber(c, row, v.dDelta, 4, neutral, 0); break;
      case 14: WriteNumber(c, row, v.dGamma, 4, neutral, 0); break;
      case 15: WriteNumber(c, row, v.dVega, 4, neutral, 0); break;
      case 16: WriteNumber(c, row, v.dTheta, 4, neutral, 0); break;
      case 17: WriteNumber(c, row, v.dRho, 4, neutral, 0); break;
      case 18: WriteNumber(c, row, v.dTheoretical, 2, neutral, 0); break;
      // Measured against a base of 0, so the sign decides the colour.
      case 19: WriteNumberWithSetColor(c, row, v.dDiffRate, 0, 2); break;
      case 20: WriteNumber(c, row, v.dTimeValue, 2, neutral, 0); break;
      case 21: WriteNumber(c, row, v.dIntrinsic, 2, neutral, 0); break;
      default: break;
    }
  }
  Alarm(row, rec);
  rec->bHasData = 1;
  RepaintRow(row);
  return 1;
}

void COptRefExWingGrid::PaintRowBack(long row, COLORREF back) {
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetBackColor(c, row, back);
}

// Lights a row on new data. It needs the switch on, a row in view that has had data before, and
// one not lit already; ResetAutoSelectBar puts the light out.
void COptRefExWingGrid::Alarm(long row, OPT_BOARD_ROW* rec) {
  if (!m_bAlarm || rec == nullptr || rec->bAlarmLit || !rec->bHasData) return;
  if (row < GetTopRow() || row > GetBottomRow()) return;
  // A selected row keeps its selection colour but is still marked as lit, so that
  // ChgSelectionRowColor can show the alert colour when the selection moves on.
  if (!rec->bSelected) PaintRowBack(row, kAlert);
  SetListUpdateTimer(1000);
  rec->bAlarmLit = 1;
}

void COptRefExWingGrid::ResetAutoSelectBar() {
  bool any = false;
  const LONG rows = GetNumberRows();
  for (LONG r = 0; r < rows; ++r) {
    auto* rec = RowRecord(r);
    if (rec == nullptr || !rec->bAlarmLit) continue;
    // Selected rows were never painted in the alert colour, so just their flag is cleared.
    if (!rec->bSelected) PaintRowBack(r, GetOptCellBkColor(r, rows));
    rec->bAlarmLit = 0;
    any = true;
  }
  if (any) RedrawAll();
}

// ---- Selection ------------------------------------------------------------------------------

void COptRefExWingGrid::ChgSelectionRowColor(int& col, long& row) {
  const LONG rows = GetNumberRows();
  if (m_nSelCol >= 0 && m_nSelRow >= 0 && m_nSelRow < rows) {
    auto* old = RowRecord(m_nSelRow);
    PaintRowBack(m_nSelRow, old != nullptr && old->bAlarmLit ? kAlert : GetOptCellBkColor(m_nSelRow, rows));
    if (old != nullptr) old->bSelected = 0;
    RedrawRow(m_nSelRow);
  }
  m_nSelCol = col;
  m_nSelRow = row;
  if (col >= 0 && row >= 0 && row < rows) {
    PaintRowBack(row, kSelected);
    if (auto* rec = RowRecord(row)) rec->bSelected = 1;
    RedrawRow(row);
  } else {
    m_nSelCol = -1;
    m_nSelRow = -1;
  }
}

void COptRefExWingGrid::SetSelectionByTbl(CODE_TABLE* pCode) {
  if (pCode == nullptr) return;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    auto* rec = RowRecord(r);
    // Compares record addresses, not code text, so it needs the very entry the row was built from.
    // With no match the present selection stays.
    if (rec == nullptr || rec->pCode != pCode) continue;
    // The whole row is coloured, so the column matters little, but it must not be negative or the
    // selection would be cleared.
    int col = 0;
    long row = r;
    ChgSelectionRowColor(col, row);
    return;
  }
}

CODE_TABLE* COptRefExWingGrid::GetCurrentInfo(long row) {
  auto* rec = RowRecord(row);
  return rec != nullptr ? rec->pCode : nullptr;
}

// Returns the row's code record and copies its code into the string. The length is bounded by the
// field, as the code may fill it without a closing NUL.
CODE_TABLE* COptRefExWingGrid::GetFullCode(int, LONG row, CString& code) {
  CODE_TABLE* p = GetCurrentInfo(row);
  if (p == nullptr) return nullptr;
  code = CString(p->szCode, static_cast<int>(::strnlen(p->szCode, sizeof p->szCode)));
  return p;
}

int COptRefExWingGrid::IsLClickEvent(int col, LONG row) {
  return col >= 0 && col < GetNumberCols() && GetCurrentInfo(row) != nullptr ? 1 : 0;
}

// ---- Mouse ----------------------------------------------------------------------------------

void COptRefExWingGrid::SendInterlock(CODE_TABLE* pCode) { SendScreenLink(this, pCode); }

void COptRefExWingGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  // With the special row height on, a click doesn't recolour rows; linking to other screens still
  // works.
  if (!m_nSpecialHeight && GetCurrentInfo(row) != nullptr && col >= 0) {
    int c = col;
    long r = row;
    ChgSelectionRowColor(c, r);
  }
  COptRefExGrid::OnLClicked(col, row, updn, rect, point, processed);
  // The link goes out on release, so a click, which arrives as press and release, sends it once.
  if (!updn) SendInterlock(GetCurrentInfo(row));
}

void COptRefExWingGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  COptRefExGrid::OnDClicked(col, row, rect, point, processed);
  if (col < 0 || col >= GetNumberCols()) return;
  auto* rec = RowRecord(row);
  if (rec == nullptr || rec->pCode == nullptr) return;
  SendInterlock(rec->pCode);
  // A double click opens the order dialog with kind 0, as the menu's buy command does, at the last
  // tick price.
  ViewOrderDlg(0, rec->pCode, rec->dPrice);
}

void COptRefExWingGrid::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  COptRefExGrid::OnRClicked(col, row, updn, rect, point, processed);
  // Unlike the left button, the right one acts on the press; the release is ignored so the menu
  // opens once.
  if (!updn) return;
  CODE_TABLE* p = GetCurrentInfo(row);
  if (p == nullptr) return;
  if (!m_nSpecialHeight && col >= 0) {
    int c = col;
    long r = row;
    ChgSelectionRowColor(c, r);
  }
  SendInterlock(p);
  ShowContextMenu(row, point);
}

UINT COptRefExWingGrid::TrackContextMenu(CMenu* pMenu, CPoint pt) {
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message. It
  // returns 0 when the menu is dismissed.
  return pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
}

void COptRefExWingGrid::ShowContextMenu(long row, POINT* point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_OPTBOARD_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  popup->AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, Piece(TIV_IDS_GRID_EXCEL_MENU, 0));
  for (UINT id : {6023u, 6032u, 6022u, 33113u, 33114u}) popup->RemoveMenu(id, MF_BYCOMMAND);
  CPoint pt(0, 0);
  if (point != nullptr) {
    pt = *point;
    // The point is relative to the grid's inner window, while the menu needs screen coordinates.
    if (m_CUGGrid != nullptr) m_CUGGrid->ClientToScreen(&pt);
  } else {
    ::GetCursorPos(&pt);
  }
  const UINT command = TrackContextMenu(popup, pt);
  // Looked up after the menu closes, because messages are still handled while it is open and the
  // rows may have been replaced by then.
  auto* rec = RowRecord(row);
  if (rec == nullptr) return;
  switch (command) {
    case ID_OPTBOARD_SELL: ViewOrderDlg(1, rec->pCode, rec->dPrice); break;
    case ID_OPTBOARD_BUY: ViewOrderDlg(0, rec->pCode, rec->dPrice); break;
    case TIV_ID_GRID_SEND_EXCEL: OnSendExcel(); break;
    default: break;
  }
}

void COptRefExWingGrid::OpenOrderDialog(int nSide, const ORDERDLG_INFO& info) {
  // The dialog is modal, so this returns when it is closed. The screen's number and transaction
  // are handed over before it opens, provided the grid sits on a screen.
  COrderDlg dlg(this, nSide, info);
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    dlg.PreInitScreenInfo(screen->GetScreenNo(), static_cast<int>(screen->GetScreenTR()), screen);
  dlg.DoModal();
}

// Fills in an order for one contract at the given price. nKind is 0 for buy and 1 for sell and
// sets nReplaceKind to 4 or 6; other kinds and a null code are ignored.
void COptRefExWingGrid::ViewOrderDlg(int nKind, CODE_TABLE* pCode, double dPrice) {
  if (pCode == nullptr || (nKind != 0 && nKind != 1)) return;
  ORDERDLG_INFO info;
  std::memset(&info, 0, sizeof info);
  info.pCodeTable = pCode;
  info.nReplaceKind = nKind == 0 ? 4 : 6;
  info.dPrice = dPrice;
  info.nQty = 1;
  OpenOrderDialog(nKind, info);
}

void COptRefExWingGrid::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == TIV_TIMER_CLICK_LINK) {
    // The timer is stopped on its first tick, so one click leads to one link at most.
    KillTimer(TIV_TIMER_CLICK_LINK);
    m_nClickTimer = 0;
    const LONG row = GetCurrentRow();
    if (!IsLClickEvent(GetCurrentCol(), row)) return;
    CString code;
    CODE_TABLE* p = GetFullCode(GetCurrentCol(), row, code);
    CWnd* main = MainWindow();
    if (p == nullptr || code.IsEmpty() || main == nullptr) return;
    TIV_CLICK_LINK notice = MakeClickLink(CScreenBase::GetParentScreenBaseWnd(this), p);
    // Both pointers refer to local variables. That works because SendMessage returns after the
    // receiver is done; a posted message would find them gone.
    main->SendMessage(WM_TIV_START_SYMBOL_LINK, reinterpret_cast<WPARAM>(&code), reinterpret_cast<LPARAM>(&notice));
    return;
  }
  COptRefExGrid::OnTimer(nIDEvent);
}

// ---- Widths and scrolling -------------------------------------------------------------------

int COptRefExWingGrid::IsViewHScroll() {
  return m_GI->m_maxLeftCol > 0 && GetNumberCols() > 0 ? 1 : 0;
}

void COptRefExWingGrid::SetAllColsWidth(int bSync) {
  // The widths can show or hide a scroll bar, which changes the width to fill: once more then.
  const int before = m_GI->m_gridRect.right - m_GI->m_gridRect.left;
  FitColumns();
  if (m_GI->m_gridRect.right - m_GI->m_gridRect.left != before) FitColumns();
  if (bSync) {
    const int n = GetNumberCols();
    const int W = m_GI->m_gridRect.right - m_GI->m_gridRect.left;
    // The number of columns that fit, as in FitColumns. A width of 80 or less gives 0 and skips
    // the sync.
    const int b = W > kColumnWidth && n > 0 ? std::min(n, W / kColumnWidth) : 0;
    COptRefExGrid* other = m_nSide == 0 ? m_pPutGrid : m_pCallGrid;
    auto* wing = dynamic_cast<COptRefExWingGrid*>(other);
    if (b > 0 && wing != nullptr && wing != this && wing->GetSafeHwnd() != nullptr) {
      // The other wing shows the mirrored columns. With 22 columns, 6 in view and this wing
      // starting at 3, it starts at 22 - 3 - 6 = 13.
      const int mirror = std::max(0, n - GetLeftCol() - b);
      if (wing->GetLeftCol() != mirror) wing->SetLeftCol(mirror);
      // Passing 0 keeps the other wing from syncing back, which would never end.
      wing->SetAllColsWidth(0);
      wing->RedrawAll();
    }
  }
  if (IsViewHScroll()) CUGCtrl::SetHS_Height(16);
}

// Widens the columns so that the visible ones fill the grid exactly. For a width of 500 and 22
// columns, b is 6, base 80 and rem 20. Each column gets 83 and the outer one 2 more: 5 * 83 + 85 =
// 500.
void COptRefExWingGrid::FitColumns() {
  const int W = m_GI->m_gridRect.right - m_GI->m_gridRect.left;
  const int n = GetNumberCols();
  if (W <= kColumnWidth || n <= 0) return;
  const int b = std::min(n, W / kColumnWidth);
  const int base = kColumnWidth + (W - kColumnWidth * b) / n;
  const int rem = W % (b * base);
  const int extra = rem / b;
  const int left = GetLeftCol();
  // The spare pixels go to the column farthest from the strikes: the first visible one for calls,
  // the last visible one for puts.
  const int outer = m_nSide == 0 ? left : std::min(n - 1, left + b - 1);
  for (int c = 0; c < n; ++c) SetColWidth(c, base + extra + (c == outer ? rem % b : 0));
  AdjustComponentSizes();
}

void COptRefExWingGrid::OnSize(UINT nType, int cx, int cy) {
  COptRefExGrid::OnSize(nType, cx, cy);
  // Just the put wing syncs when resized; the call wing fits itself alone. Scrolling sideways
  // syncs from either wing.
  SetAllColsWidth(m_nSide == 1 ? 1 : 0);
  RedrawAll();
}

void COptRefExWingGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  COptRefExGrid::OnHScroll(nSBCode, nPos, pScrollBar);
  SetAllColsWidth(1);
  RedrawAll();
}

// ---- Columns --------------------------------------------------------------------------------

void COptRefExWingGrid::InitCol() {
  const int n = static_cast<int>(m_arrColumns.GetSize());
  SetNumberCols(n, 0);
  const COLORREF head = m_nSide == 1 ? kPutHead : kCallHead;
  for (int c = 0; c < n; ++c) {
    const auto* info = static_cast<const COL_HEADER_INFO*>(m_arrColumns[c]);
    // Row -1 is the header.
    QuickSetText(c, -1, ConvertStringTable(m_strNames, info->nItemId));
    QuickSetTextColor(c, -1, kWhite);
    QuickSetAlignment(c, -1, kCentre);
    QuickSetBackColor(c, -1, head);
    SetColWidth(c, info->nWidth > 0 ? info->nWidth : kColumnWidth);
  }
  SetAllColsWidth(m_nSide == 1 ? 1 : 0);
  RedrawAll();
}

// Appends copies that the caller must delete. They come in this wing's own order, so the call
// wing's list is the reverse of what SetHeaderInfoArray expects.
void COptRefExWingGrid::GetHeaderInfoArray(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
    pList->Add(new COL_HEADER_INFO(*static_cast<COL_HEADER_INFO*>(m_arrColumns[i])));
}

void COptRefExWingGrid::SetHeaderInfoArray(CPtrArray* pList) {
  if (pList == nullptr || pList->GetSize() == 0) return;
  // Unknown ids are dropped; nothing valid left gives every column.
  std::vector<int> ids;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i)
    if (const auto* info = static_cast<const COL_HEADER_INFO*>(pList->GetAt(i))) ids.push_back(info->nItemId);
  // The ids are copied and checked before ClearColumns, so the list is no longer needed when the
  // old columns are deleted. The caller still owns its list.
  CUIntArray valid;
  optboard::SanitizeColumnIds(ids.data(), static_cast<int>(ids.size()), &valid);
  ClearColumns();
  const INT_PTR n = valid.GetSize();
  m_nTotalWidth = 0;
  for (INT_PTR i = 0; i < n; ++i) {
    // The list is in the put wing's order: ids 0, 1, 2 stay so for puts and become 2, 1, 0 for
    // calls. Widths in the list are not used; FitColumns sets the real ones.
    const INT_PTR at = m_nSide == 1 ? i : n - 1 - i;
    m_arrColumns.Add(new COL_HEADER_INFO{static_cast<int>(valid[at]), kColumnWidth});
    m_nTotalWidth += kColumnWidth;
  }
  // The row records survive the new columns.
  const LONG rows = GetNumberRows();
  std::vector<LONG_PTR> params(static_cast<size_t>(rows));
  std::vector<COLORREF> backs(static_cast<size_t>(rows));
  for (LONG r = 0; r < rows; ++r) {
    // The records are lifted out of column 0 before the grid is rebuilt and put back afterwards;
    // otherwise the cells would lose them.
    params[static_cast<size_t>(r)] = GetParamPoint(0, r);
    backs[static_cast<size_t>(r)] = GetOptCellBkColor(r, rows);
  }
  InitCol();
  InitialGrid(rows, -10);
  for (LONG r = 0; r < rows; ++r) {
    CUGCell cell;
    GetCell(0, r, &cell);
    cell.SetParam(params[static_cast<size_t>(r)]);
    SetCell(0, r, &cell);
    auto* rec = reinterpret_cast<OPT_BOARD_ROW*>(params[static_cast<size_t>(r)]);
    if (rec == nullptr) continue;
    // The greeks cells start empty again, and this keeps an unchanged dIV from skipping the next
    // push in DrawGreeksData.
    rec->dLastIV = -1;
    // The row is repainted in its normal or selected colour below, so it no longer counts as lit.
    rec->bAlarmLit = 0;
    const COLORREF back = rec->bSelected ? kSelected : backs[static_cast<size_t>(r)];
    for (int c = 0; c < GetNumberCols(); ++c) {
      QuickSetBackColor(c, r, back);
      QuickSetAlignment(c, r, kRight);
    }
  }
  RegistryHeader();
  if (IsViewHScroll()) CUGCtrl::SetHS_Height(16);
  if (COptRefExWnd* board = Board()) board->ReSizeStrikePriceGrid();
}

void COptRefExWingGrid::InitHeaderInfo() {
  // A saved layout has already filled m_arrColumns, so the grid is built from it and the registry
  // is not read, just updated.
  if (m_bFromArchive) {
    InitCol();
    InitialGrid(GetNumberRows(), -10);
    RegistryHeader();
    if (COptRefExWnd* board = Board()) board->ReSizeStrikePriceGrid();
    return;
  }
  CString section;
  section.Format(kLayoutSection, static_cast<LPCSTR>(GetGridName()));
  CXTRegistryManager registry;
  const int count = static_cast<int>(registry.GetProfileInt(section, "Header_Count", 0));
  std::vector<int> ids;
  if (count >= 1) {
    // A damaged count reads no further than the table.
    for (int i = 0; i < std::min(count, 256); ++i) {
      CString key;
      key.Format("Index_%d", i);
      ids.push_back(static_cast<int>(registry.GetProfileInt(section, key, 0)));
    }
  }
  CUIntArray valid;
  // With nothing stored the id list is empty and this supplies the full set of columns.
  optboard::SanitizeColumnIds(ids.data(), static_cast<int>(ids.size()), &valid);
  CPtrArray list;
  for (INT_PTR i = 0; i < valid.GetSize(); ++i) list.Add(new COL_HEADER_INFO{static_cast<int>(valid[i]), kColumnWidth});
  // The list is in the put side's order; the call side mirrors it itself.
  SetHeaderInfoArray(&list);
  // SetHeaderInfoArray made descriptions of its own, so these temporary ones are deleted here.
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(list[i]);
}

void COptRefExWingGrid::RegistryHeader() {
  // The put wing alone writes the layout, so the stored order is the put wing's. InitHeaderInfo
  // relies on that when it mirrors the list for the calls.
  if (m_nSide != 1) return;
  CString section;
  section.Format(kLayoutSection, static_cast<LPCSTR>(GetGridName()));
  CXTRegistryManager registry;
  registry.WriteProfileInt(section, "Header_Count", static_cast<int>(m_arrColumns.GetSize()));
  for (int i = 0; i < m_arrColumns.GetSize(); ++i) {
    CString key;
    key.Format("Index_%d", i);
    registry.WriteProfileInt(section, key, ColumnId(i));
  }
}

// Takes a layout such as "3|0|5" with a count of 3, in the put wing's order. It fills just the
// column list and needs no window; InitHeaderInfo builds the grid from it later. A negative count
// or an empty text goes back to the registry's layout.
void COptRefExWingGrid::SetSerializeHeaderInfo(int nCount, CString strIds) {
  if (nCount < 0 || strIds.IsEmpty()) {
    m_bFromArchive = 0;
    return;
  }
  std::vector<int> pieces;
  // Reads at most 256 pieces, whatever count was stored.
  for (int i = 0; i < std::min(nCount, 256); ++i) {
    CString piece;
    AfxExtractSubString(piece, strIds, i, '|');
    pieces.push_back(std::atoi(piece));
  }
  CUIntArray valid;
  optboard::SanitizeColumnIds(pieces.data(), static_cast<int>(pieces.size()), &valid);
  ClearColumns();
  const INT_PTR n = valid.GetSize();
  m_nTotalWidth = 0;
  for (INT_PTR i = 0; i < n; ++i) {
    m_arrColumns.Add(new COL_HEADER_INFO{static_cast<int>(valid[m_nSide == 1 ? i : n - 1 - i]), kColumnWidth});
    m_nTotalWidth += kColumnWidth;
  }
  m_bFromArchive = 1;
}

// ---- COptRefExStrikPriceGrid ----------------------------------------------------------------

COptRefExStrikPriceGrid::COptRefExStrikPriceGrid() : m_pGreyPen(new CPen(PS_SOLID, 1, kGreyLine)) {}

// The strike cells were given this pen for their borders, so it lives as long as the grid object.
COptRefExStrikPriceGrid::~COptRefExStrikPriceGrid() { delete m_pGreyPen; }

void COptRefExStrikPriceGrid::OnSetup() {
  COptRefExGrid::OnSetup();
  SetMargin(0);
  SetNumberCols(1, 0);
  SetTH_Height(48);
  CUGCtrl::SetVS_Width(0);
  CUGCtrl::SetHS_Height(0);
  SetDefColWidth(80);
  SetColWidth(0, 80);
  SetCurrentCellMode(0);
  SetHighlightRow(0);
  QuickSetBackColor(0, -1, kStrikeHead);
  QuickSetText(0, -1, Piece(IDS_OPTBOARD_TEXTS, 7));
  QuickSetTextColor(0, -1, kWhite);
  QuickSetAlignment(0, -1, kCentre);
  QuickSetBorder(0, -1, kStrikeBorder);
  QuickSetBorderColor(0, -1, m_pGreyPen);
}

void COptRefExStrikPriceGrid::InitRowSetting(CPtrArray* pSets) {
  COptRefExGrid::InitRowSetting(pSets);
  // The mark and the centring belong to the old strikes. Clearing them lets the next price find
  // its row and scroll to it once more.
  m_nAtmRow = -1;
  m_bCentred = 0;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    auto* set = static_cast<STRIKE_ROW_SET*>(pSets->GetAt(r));
    if (set == nullptr || set->pStrike == nullptr) continue;
    CUGCell cell;
    GetCell(0, r, &cell);
    // The grid takes over the strike record, and RcvUnderlyingPrice reads the strikes back from
    // these parameters.
    cell.SetParam(reinterpret_cast<LONG_PTR>(set->pStrike));
    SetCell(0, r, &cell);
    DrawStrikePrice(r, ConvertDoubleToString(set->pStrike->dStrike, set->pStrike->nStrikeDecimals, 0));
  }
  RedrawAll();
}

void COptRefExStrikPriceGrid::DrawStrikePrice(long row, CString text) {
  QuickSetText(0, row, text);
  QuickSetAlignment(0, row, kCentre);
  QuickSetTextColor(0, row, kBlack);
  QuickSetBackColor(0, row, kStrikeBack);
  QuickSetBorder(0, row, kStrikeBorder);
  QuickSetBorderColor(0, row, m_pGreyPen);
}

// Marks the strike nearest to the price. The first price after the rows are set also centres the
// three grids on it; later ones move the mark but leave the user's scrolling alone.
void COptRefExStrikPriceGrid::RcvUnderlyingPrice(const double& dPrice) {
  long nearest = -1;
  double best = 0;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const auto* info = static_cast<const STRIKE_INFO*>(GetRowParam(r));
    if (info == nullptr) continue;
    const double gap = std::fabs(info->dStrike - dPrice);
    // The strict comparison lets the earlier row win a tie: at 101.25 the strikes 100 and 102.5
    // are equally near.
    if (nearest < 0 || gap < best) {
      nearest = r;
      best = gap;
    }
  }
  if (nearest < 0) return;
  if (!m_bCentred) {
    const int height = std::max(1, GetRowHeight(0));
    CRect client;
    GetClientRect(&client);
    // Leaves out 16, the height the wings give their horizontal scroll bar.
    const int area = std::max(0, client.Height() - 16);
    int n = (area + height - 1) / height;
    // An odd count has a middle row. A client height of 324 with rows of 22 gives 308, or 14 rows,
    // raised to 15. With the nearest strike in row 20 the top row becomes 20 - 7 = 13. Near the
    // start, where this would go below 0, the top row stays as it is.
    if (n % 2 == 0) ++n;
    if (n == 0 || nearest == 0)
      SetTopRow(0);
    else if (nearest - n / 2 >= 0)
      SetTopRow(nearest - n / 2);
    m_bCentred = 1;
    SetSyncVScroll();
  }
  DrawAtmPos(0, nearest);
}

// Takes the mark off the previous row and puts it on the new one, redrawing just those cells. A
// row outside the grid leaves the old mark in place.
void COptRefExStrikPriceGrid::DrawAtmPos(int col, long row) {
  if (row < 0 || row >= GetNumberRows()) return;
  if (m_nAtmRow >= 0 && m_nAtmRow != row && m_nAtmRow < GetNumberRows()) {
    QuickSetTextColor(col, m_nAtmRow, kBlack);
    QuickSetBackColor(col, m_nAtmRow, kStrikeBack);
    RedrawCell(col, m_nAtmRow);
  }
  QuickSetTextColor(col, row, kAtmText);
  QuickSetBackColor(col, row, kAtmBack);
  RedrawCell(col, row);
  m_nAtmRow = row;
}

// ---- CTargetJisuGrid ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTargetJisuGrid, CBasicGridCtrl)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTargetJisuGrid::OnBroadCastChangeColor)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTargetJisuGrid::CTargetJisuGrid() : m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack) {}

CTargetJisuGrid::~CTargetJisuGrid() { delete m_pBorderPen; }

BOOL CTargetJisuGrid::Create(CWnd* pParent, CRect rect, UINT nID) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  if (kit.fontNormal.GetSafeHandle() != nullptr) SetDefFont(const_cast<CFont*>(&kit.fontNormal));
  return CreateGrid(WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

void CTargetJisuGrid::ColourCells() {
  // The old border pen is replaced and given to the cells of the row in the loop below, with no
  // redraw in between that could use the deleted one.
  delete m_pBorderPen;
  m_pBorderPen = new CPen(PS_SOLID, 1, m_clrBack);
  const COLORREF neutral = TIV_AFX_DATA::GetData().clrTextSteady;
  for (int c = 0; c < GetNumberCols(); ++c) {
    QuickSetBackColor(c, 0, m_clrBack);
    QuickSetAlignment(c, 0, c == 3 ? kRight : kLeft);
    // Columns 1 and 2 show price and change in the colour of the last tick, which a change of skin
    // must not reset.
    if (c != 1 && c != 2) QuickSetTextColor(c, 0, neutral);
    QuickSetBorder(c, 0, UG_BDR_RTHIN);
    QuickSetBorderColor(c, 0, m_pBorderPen);
  }
}

void CTargetJisuGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  SetMargin(2);
  SetTH_NumberRows(0);
  SetTH_Height(0);
  SetSH_Width(0);
  CUGCtrl::SetVS_Width(0);
  CUGCtrl::SetHS_Height(0);
  if (kit.fontNormal.GetSafeHandle() != nullptr) SetDefFont(const_cast<CFont*>(&kit.fontNormal));
  SetDefRowHeight(24);
  SetUserSizingMode(0);
  SetVirtualFill(0);
  SetVirtualLine(0);
  SetCurrentCellMode(0);
  SetHighlightRow(0);
  SetNumberCols(5, 0);
  SetNumberRows(1, 0);
  m_arrColPercent.RemoveAll();
  // Column shares out of 10000; the five add up to exactly that, so a changed share needs another
  // to balance it.
  for (UINT share : {2920u, 1430u, 3240u, 780u, 1630u}) m_arrColPercent.Add(share);
  ColourCells();
  // ColourCells leaves out columns 1 and 2, so all five get their starting colour here.
  for (int c = 0; c < 5; ++c) QuickSetTextColor(c, 0, kit.clrTextSteady);
  QuickSetText(3, 0, Piece(IDS_OPTBOARD_TEXTS, 4));
  ColAutoResize(4);
}

int CTargetJisuGrid::DrawAutoData(void* pTick) {
  const auto* t = static_cast<const RT_TICK*>(pTick);
  if (t == nullptr || GetSafeHwnd() == nullptr) return 0;
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  const COLORREF colour = SignColour(t->cSign);
  // A text that is empty or starts with F, N or n counts as no value and is shown as "-".
  auto absent = [](const CString& s) { return s.IsEmpty() || s[0] == 'F' || s[0] == 'N' || s[0] == 'n'; };
  const CString price = Trimmed(t->szPrice, sizeof t->szPrice);
  const CString change = Trimmed(t->szChange, sizeof t->szChange);
  if (absent(price)) {
    QuickSetText(1, 0, "-");
    QuickSetTextColor(1, 0, kit.clrTextSteady);
  } else {
    // Keeps as many decimals as the text came with; the max guards against a negative count.
    QuickSetText(1, 0, ConvComma(price, std::max(0, GetDecimalByPrice(price))));
    QuickSetTextColor(1, 0, colour);
  }
  CString changeText = absent(change) ? CString("-") : ConvComma(change, std::max(0, GetDecimalByPrice(change)));
  const double rate = Number(t->szRate, sizeof t->szRate);
  CString text;
  if (NoValue(rate))
    text.Format("%s(0.00%%)", static_cast<LPCSTR>(changeText));
  else
    text.Format("%s(%s%%)", static_cast<LPCSTR>(changeText), static_cast<LPCSTR>(ConvertDoubleToString(rate, 2, 0)));
  QuickSetText(2, 0, text);
  QuickSetTextColor(2, 0, absent(change) ? kit.clrTextSteady : colour);
  DungrakMarkSetting(2, 0, t->cSign);
  QuickSetAlignment(2, 0, kLeft);
  // The name in column 0 and the value in column 4 don't come from ticks, so they are not redrawn.
  RedrawRange(1, 0, 3, 0);
  return 1;
}

// Shows the value with two decimals, so 18.5 reads "18.50%". It has column 4 to itself, so ticks
// don't overwrite it.
void CTargetJisuGrid::RcvHvData(double dHV) {
  CString text;
  text.Format("%s%%", static_cast<LPCSTR>(ConvertDoubleToString(dHV, 2, 1)));
  QuickSetText(4, 0, text);
  RedrawCell(4, 0);
}

void CTargetJisuGrid::SetJongName(CString strName) {
  QuickSetText(0, 0, strName);
  RedrawCell(0, 0);
}

void CTargetJisuGrid::Clear() {
  // Column 3 is left out because its fixed label is written just once, in OnSetup.
  for (int c : {0, 1, 2, 4}) QuickSetText(c, 0, "");
  // Column 2 also carries the direction mark set with the tick, so its bitmap is removed along
  // with the text.
  QuickSetBitmap(2, 0, nullptr);
  // Column 0 is not redrawn here; the board calls SetJongName next, and that redraws it.
  RedrawRange(1, 0, 4, 0);
}

LRESULT CTargetJisuGrid::OnBroadCastChangeColor(WPARAM, LPARAM) {
  m_clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
  ColourCells();
  RedrawAll();
  return 1;
}

void CTargetJisuGrid::OnDestroy() {
  CBasicGridCtrl::OnDestroy();
  delete m_pBorderPen;
  // The destructor deletes the pen too, so the pointer must be null by then.
  m_pBorderPen = nullptr;
}
