// The position book's grids: layout, rows from the main window's items, profit and loss,
// futures greeks, the incremental sums, check boxes and the call/put accumulation.
#include "positionbook/positiongrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "basekit/resourcestring.h"
#include "basekit/rtbatch.h"
#include "basekit/rtstart.h"
#include "basekit/window_messages.h"
#include "dealpad/orderwindow.h"
#include "gateway/greeksregister.h"
#include "gateway/quoterecords.h"
#include "gateway/rtentries.h"
#include "gateway/rtregister.h"
#include "positionbook/gridwnd.h"
#include "screen/valuetext.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

#include <vector>

namespace autopanel {

namespace {

constexpr int kCheckType = 2;
constexpr LONG kCheckStyle = 4096;
constexpr short kLeft = 33, kRight = 34, kCentre = 36;
constexpr short kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8;
constexpr UINT kTitlesText = 1284, kCallPutText = 1285, kPriceTitleText = 1286;
constexpr UINT kDirectionText = 60779, kFlagText = 60085;
constexpr int kRowHeight = 22;
constexpr UINT kSumGridId = 100, kCallPutGridId = 101;
constexpr int kWidths[COPBBaseGrid::kColumns] = {132, 40, 40, 40, 38, 55, 72, 55, 70, 54, 80, 80, 80, 80};
// This is the column order on screen. kWidths and the title fields are indexed by it, and the sum
// rows address the same columns by plain number (6 for profit, 9 for volatility, 10 to 13 for the
// greeks), so a new column has to be carried through all of them.
enum Col { kName, kSide, kYesterday, kHedge, kQty, kAvg, kProfit, kPrice, kTheory, kIV, kDelta, kGamma, kTheta, kVega };

// Besides NaN and infinity, the smallest positive normal double counts as "no value".
bool IsMissing(double v) { return std::isnan(v) || std::isinf(v) || v == std::numeric_limits<double>::min(); }

// The i-th of the fields separated by sep.
CString Field(const CString& text, TCHAR sep, int index) {
  // Steps over as many separators as the index says: in "a|b|c" index 1 starts at 2, ends at 3 and
  // gives "b". When the text has too few separators the result is an empty string.
  int start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.Find(sep, start);
    if (start < 0) return CString();
    ++start;
  }
  const int end = text.Find(sep, start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

// The length is bounded because a fixed-size record field that is completely filled has no
// terminator.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.TrimRight();
  return s;
}

// The count is stored as a digit character, so '2' gives 2. A missing code or any other character
// gives 0.
int Decimals(const CODE_TABLE* code) {
  return code != nullptr && code->cTickDecimals >= '0' && code->cTickDecimals <= '9' ? code->cTickDecimals - '0' : 0;
}

COLORREF SignedColour(double v) {
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (gIsGreaterThan(0, v, 2)) return data.clrTextUp;
  if (gIsLessThan(0, v, 2)) return data.clrTextDown;
  return data.clrTextSteady;
}

CString Number(double v, int decimals) { return ConvertDoubleToString(v, decimals, 1); }

// The caller owns the new record until one of the screen's lists accepts it. The code field is
// copied in full because COptPosBook::AddTo compares it in full.
OPB_SISE_DATA* SiseOf(const CODE_TABLE* code, double price, double bid, double ask) {
  auto* sise = new OPB_SISE_DATA;
  std::memcpy(sise->szCode, code->szRawCode, sizeof sise->szCode);
  sise->dPrice = price;
  sise->dBid = bid;
  sise->dAsk = ask;
  return sise;
}

}  // namespace

// Turns a value into whole ten-thousandths, rounding the fraction half up on its magnitude. For
// -1.23456 the fraction 0.23456 becomes 2346, the whole part adds 10000, and the sign is put back
// last: -12346. Missing values become 0, so they leave a sum unchanged.
int64_t ScaledGreek(double dValue) {
  if (std::isnan(dValue) || dValue == std::numeric_limits<double>::min() || std::isinf(dValue)) return 0;
  double whole = 0;
  const double fraction = std::fabs(std::modf(dValue, &whole));
  const int64_t units = static_cast<int64_t>(std::trunc((fraction + 5.0 / 1e5) * 1e4)) +
                        static_cast<int64_t>(std::trunc(std::fabs(whole) * 1e4));
  return dValue < 0 ? -units : units;
}

// ---- Sum rows -----------------------------------------------------------------------------------

void COPBTailBaseGrid::OnSetup() {
  SetupAttachedLayout(kRowHeight);
  SetHoriLine(1);
}

// Refuses every move that would change the top row, so the two rows stay in view, while moves
// between columns are allowed.
int COPBTailBaseGrid::OnCanViewMove(int, LONG oldRow, int, LONG newRow) { return oldRow == newRow; }

// Row 0 sums the checked rows and row 1 all of them. There is one column more than in the position
// grid. The position grid's columns must be set up before this runs, because their widths are
// copied here.
void COPBTailBaseGrid::SetupColumns(CUGCtrl& positions) {
  const int count = positions.GetNumberCols() + 1;
  SetNumberCols(count, FALSE);
  InitialGrid(2, -10);
  SetVirtualFill(1);
  for (LONG row = 0; row < 2; ++row) {
    // The premium needs more room than one column gives, so it spans the quantity and average
    // price columns.
    JoinCells(4, row, 5, row);
    JoinCells(7, row, 8, row);
    for (int col = 0; col < count; ++col) {
      QuickSetBorder(col, row, row == 0 ? kBorderTop | kBorderRight | kBorderBottom : kBorderRight | kBorderBottom);
      QuickSetBackColor(col, row, kBack);
      QuickSetAlignment(col, row, kRight);
    }
  }
  for (int col = 0; col + 1 < count; ++col) SetColWidth(col, positions.GetColWidth(col));
  const CString titles = basekit::ResourceString(kTitlesText);
  QuickSetText(0, 0, Field(titles, '|', 15));
  QuickSetText(0, 1, Field(titles, '|', 16));
  QuickSetAlignment(0, 0, kCentre);
  QuickSetAlignment(0, 1, kCentre);
  LockColumns(positions.GetNumberCols());
}

// Runs with each layout of the position grid, so columns the user has resized still line up. The
// extra last column is made as wide as the whole rectangle.
void COPBTailBaseGrid::SyncColumns(CUGCtrl& positions, const RECT& rect) {
  const int count = GetNumberCols();
  for (int col = 0; col + 1 < count; ++col) SetColWidth(col, positions.GetColWidth(col));
  if (count > 0) SetColWidth(count - 1, rect.right - rect.left);
  SetLeftCol(positions.GetLeftCol());
  RedrawAll();
}

// The numbers are cleared even before the rows exist; the cell texts are touched only once both
// rows are there.
void COPBTailBaseGrid::ResetSums() {
  for (int r = 0; r < 2; ++r) {
    m_dProfit[r] = m_dPremium[r] = m_dIV[r] = 0;
    for (int64_t& g : m_nGreeks[r]) g = 0;
    if (GetNumberRows() < 2) continue;
    for (int col : {4, 6, 9, 10, 11, 12, 13}) QuickSetText(col, r, "");
  }
}

// bSelected decides whether the row counts in row 0, bAll whether it counts in row 1. A change of
// selection passes 0 for bAll, since the total over all rows stays as it was. NaN values are left
// out.
void COPBTailBaseGrid::AddRowSums(int bSelected, double dProfit, double dDelta, double dGamma, double dTheta,
                                  double dVega, int bAll, int bShow) {
  const double greeks[4] = {dDelta, dGamma, dTheta, dVega};
  for (int r = 0; r < 2; ++r) {
    if (!(r == 0 ? bSelected : bAll)) continue;
    if (!std::isnan(dProfit)) m_dProfit[r] += dProfit;
    for (int g = 0; g < 4; ++g)
      if (!std::isnan(greeks[g])) m_nGreeks[r][g] += ScaledGreek(greeks[g]);
  }
  if (bShow) ShowSums();
}

// Takes back what AddRowSums added, so it needs the same values that were added then. The greeks
// are kept as integers, which makes adding and removing cancel exactly however many pushes arrive.
void COPBTailBaseGrid::RemoveRowSums(int bSelected, double dProfit, double dDelta, double dGamma, double dTheta,
                                     double dVega, int bAll) {
  const double greeks[4] = {dDelta, dGamma, dTheta, dVega};
  for (int r = 0; r < 2; ++r) {
    if (!(r == 0 ? bSelected : bAll)) continue;
    if (!std::isnan(dProfit)) m_dProfit[r] -= dProfit;
    for (int g = 0; g < 4; ++g)
      if (!std::isnan(greeks[g])) m_nGreeks[r][g] -= ScaledGreek(greeks[g]);
  }
}

void COPBTailBaseGrid::ShowSums() {
  if (GetNumberRows() < 2) return;
  for (int r = 0; r < 2; ++r) {
    QuickSetText(6, r, Number(m_dProfit[r], 1));
    QuickSetTextColor(6, r, SignedColour(m_dProfit[r]));
    // Turns the integer sums back into values with four decimals: 12346 is shown as 1.2346.
    for (int g = 0; g < 4; ++g) QuickSetText(10 + g, r, Number(static_cast<double>(m_nGreeks[r][g]) / 1e4, 4));
  }
  RedrawRange2(6, 0, 13, 1);
}

// Stores the values without painting them; ShowPremiumAndIV does that, once for a whole batch of
// changes. nRow must be 0 or 1.
void COPBTailBaseGrid::SetPremiumAndIV(int nRow, double dPremium, double dIV) {
  m_dPremium[nRow] = dPremium;
  m_dIV[nRow] = dIV;
}

void COPBTailBaseGrid::ShowPremiumAndIV(int bRow0, int bRow1) {
  if (GetNumberRows() < 2) return;
  for (int r = 0; r < 2; ++r) {
    if (!(r == 0 ? bRow0 : bRow1)) continue;
    QuickSetText(4, r, Number(m_dPremium[r], 2));
    QuickSetText(9, r, "(" + Number(m_dIV[r], 2) + ")");
  }
  RedrawRange2(5, 0, 5, 1);
  RedrawRange2(9, 0, 9, 1);
}

// ---- Call/put accumulation -----------------------------------------------------------------------

void COPBCallPutAccumGrid::OnSetup() {
  SetupAttachedLayout(kRowHeight);
  SetNumberCols(8, FALSE);
  SetHoriLine(1);
  InitialGrid(2, -10);
  LockColumns(8);
  LockRows(2);
  SetVirtualFill(1);
  const CString labels = basekit::ResourceString(kCallPutText);
  for (int col = 0; col < 8; ++col) {
    // Even columns hold labels and odd ones values. The label text has four fields per row, so row
    // 1, column 4 takes field 1 * 4 + 4 / 2 = 6.
    const bool label = col % 2 == 0;
    SetColWidth(col, label ? 125 : (col == 1 || col == 5 ? 60 : 100));
    for (LONG row = 0; row < 2; ++row) {
      QuickSetBorder(col, row, kBorderRight | kBorderBottom);
      QuickSetAlignment(col, row, label ? kCentre : kRight);
      QuickSetBackColor(col, row, label ? RGB(192, 191, 231) : RGB(234, 235, 255));
      if (label) QuickSetText(col, row, Field(labels, '|', row * 4 + col / 2));
    }
  }
}

void COPBCallPutAccumGrid::ShowAccum(const double quantities[4], const double amounts[4]) {
  // Row 0: long calls (columns 1, 3), short calls (5, 7); row 1 the same for puts.
  for (int i = 0; i < 4; ++i) {
    // The index is the slot from UpdateCallPutAccum. Slot 3, the short puts, gives row 1 and
    // column offset 4: the quantity goes to column 5 and the amount to column 7.
    const LONG row = i / 2;
    const int col = (i % 2) * 4;
    QuickSetText(col + 1, row, Number(quantities[i], 0));
    QuickSetText(col + 3, row, Number(CalcDoubleValidNumber(amounts[i]), 2));
  }
  RedrawAll();
}

void COPBCallPutAccumGrid::ClearAccum() {
  for (LONG row = 0; row < 2; ++row)
    for (int col : {1, 3, 5, 7}) QuickSetText(col, row, "");
  RedrawAll();
}

// ---- Position grid --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COPBBaseGrid, CBaseGridCtrl)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &COPBBaseGrid::OnGreeksArrived)
END_MESSAGE_MAP()

COPBBaseGrid::COPBBaseGrid() = default;

// OnSetup creates both attached grids with new, and this grid owns them. Both pointers are null
// when OnSetup never ran, and deleting null does nothing.
COPBBaseGrid::~COPBBaseGrid() {
  delete m_pSumGrid;
  delete m_pCallPutGrid;
}

void COPBBaseGrid::SetOwner(COPBMainWnd* pMainWnd, OPB_PROPERTY*) { m_pMainWnd = pMainWnd; }

// Null when the parent is of another class, so the callers test the result before using it.
COPBGridWnd* COPBBaseGrid::GridWnd() const { return DYNAMIC_DOWNCAST(COPBGridWnd, GetParent()); }

// The columns get their widths before the sum grid is created, because SetupColumns copies them.
// The attached grids exist before AdjustComponentSizes reserves room for them, and the greeks
// thread starts last, when everything it reports to is in place.
void COPBBaseGrid::OnSetup() {
  m_nNullCheckType = AddCellType(&m_nullCheck);
  m_strTitles = basekit::ResourceString(kTitlesText);
  m_strDirections = basekit::ResourceString(kDirectionText);
  m_strFlags = basekit::ResourceString(kFlagText);
  SetupHeadedLayout();
  SetDefRowHeight(kRowHeight);
  SetUserSizingMode(1);
  SetNumberRows(0, FALSE);
  SetNumberCols(kColumns, FALSE);
  SetShowAlwaysScrollBar(1);
  LockColumns(1);
  for (int col = 0; col < kColumns; ++col) {
    QuickSetText(col, -1, col == kPrice ? Field(basekit::ResourceString(kPriceTitleText), '|', 0) : Field(m_strTitles, '|', col));
    QuickSetAlignment(col, -1, kCentre);
    SetColWidth(col, kWidths[col]);
  }
  QuickSetCellType(kName, -1, kCheckType);
  QuickSetCellTypeEx(kName, -1, kCheckStyle);
  QuickSetNumber(kName, -1, 0);
  QuickSetLabelText(kName, -1, Field(m_strTitles, '|', 0));
  m_pSumGrid = new COPBTailBaseGrid;
  if (m_pSumGrid->CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSumGridId))
    m_pSumGrid->SetupColumns(*this);
  m_pCallPutGrid = new COPBCallPutAccumGrid;
  m_pCallPutGrid->CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kCallPutGridId);
  AdjustComponentSizes();
  UpdateHeaderCheck();
  StartGreeksThread();
}

// The height is returned as a negative number, and OnAdjustComponentSizes turns the sign round.
// With rows 22 high it is -(44 + 44) = -88. A grid that does not exist yet counts with the default
// row height.
int COPBBaseGrid::GetExtGridHeight() {
  const int sum = m_pSumGrid != nullptr ? m_pSumGrid->GetRowHeight(0) : kRowHeight;
  const int callPut = m_pCallPutGrid != nullptr ? m_pCallPutGrid->GetRowHeight(0) : kRowHeight;
  return -(2 * sum + 2 * callPut);
}

// Room is reserved only for attached grids that already have a window, so a layout that runs early
// leaves no empty strip.
void COPBBaseGrid::AdjustComponentSizes() {
  int reserved = 0;
  for (CWnd* attached : {static_cast<CWnd*>(m_pSumGrid), static_cast<CWnd*>(m_pCallPutGrid)})
    if (attached != nullptr && attached->GetSafeHwnd() != nullptr) reserved += kAttachedRowsHeight;
  LayOutComponents(reserved);
}

// Cuts the attached rows off the bottom of the area: the call/put grid lies lowest, with the sums
// directly above it. The full rectangle is copied first, because both positions are worked out
// from its old bottom edge.
void COPBBaseGrid::OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll,
                                          RECT* hScroll, RECT* tabs) {
  if (m_pSumGrid != nullptr && m_pSumGrid->GetSafeHwnd() != nullptr && grid != nullptr) {
    const CRect handed(*grid);
    const int ext = -GetExtGridHeight();
    grid->bottom -= ext;
    if (sideHdg != nullptr) sideHdg->bottom -= ext;
    // The stored grid height must follow the shortened rectangle, or rows hidden behind the sums
    // would count as visible.
    m_GI->m_gridHeight = grid->bottom - grid->top;
    const CRect callPut(handed.left, handed.bottom - kAttachedRowsHeight, handed.right, handed.bottom);
    const CRect sums(handed.left, callPut.top - kAttachedRowsHeight, handed.right, callPut.top);
    if (m_pCallPutGrid != nullptr && m_pCallPutGrid->GetSafeHwnd() != nullptr) m_pCallPutGrid->MoveWindow(callPut);
    m_pSumGrid->MoveWindow(sums);
    m_pSumGrid->SyncColumns(*this, sums);
  }
  CBaseGridCtrl::OnAdjustComponentSizes(grid, topHdg, sideHdg, corner, vScroll, hScroll, tabs);
}

// Scrolling sideways moves the sums along, so each one stays below its own column.
void COPBBaseGrid::OnLeftColChange(int oldCol, int newCol) {
  CBaseGridCtrl::OnLeftColChange(oldCol, newCol);
  if (m_pSumGrid != nullptr && m_pSumGrid->GetSafeHwnd() != nullptr) {
    m_pSumGrid->SetLeftCol(GetLeftCol());
    m_pSumGrid->RedrawAll();
  }
}

// Checks the row against both the grid and the vector, since the two are resized at different
// moments. The heading row, -1, gives null as well, and so can a row that received no item, so
// callers test the result.
OPB_ROW_DATA* COPBBaseGrid::GetRowData(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows() || static_cast<size_t>(nRow) >= m_rowData.size()) return nullptr;
  return m_rowData[static_cast<size_t>(nRow)];
}

// Frees the row records but not the items they point to, which belong to the main window. The
// pointer held as the name cell's parameter is cleared too, so that no cell refers to a deleted
// record.
void COPBBaseGrid::ResetGridCell() {
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    delete GetRowData(row);
    CUGCell cell;
    for (int col = 0; col < GetNumberCols(); ++col) {
      GetCell(col, row, &cell);
      if (col == kName) cell.SetParam(0);
      cell.SetBackColor(RGB(255, 255, 255));
      cell.SetText("");
      SetCell(col, row, &cell);
    }
  }
  m_rowData.clear();
  if (COPBGridWnd* wnd = GridWnd()) wnd->EnableBatchClose(m_nSelectedRows > 0);
  SetNumberRows(0, FALSE);
}

void COPBBaseGrid::ClearPositions() {
  if (m_pSumGrid != nullptr) m_pSumGrid->ResetSums();
  if (m_pCallPutGrid != nullptr && m_pCallPutGrid->GetSafeHwnd() != nullptr) m_pCallPutGrid->ClearAccum();
  ResetGridCell();
}

// Builds one row for each item of the current underlying. The vector's assign deletes nothing, so
// old row records must have been released before, as ResetGridCell does. m_bLoaded stays 0 until
// RefreshPositions has computed the sums, and until then RcvAutoData ignores ticks.
void COPBBaseGrid::LoadPositions() {
  m_nSelectedRows = m_nSelectableRows = 0;
  m_bLoaded = 0;
  if (m_pMainWnd == nullptr) return;
  CPtrArray items;
  m_pMainWnd->GetOPBItemArrayByCurrentUnderlying(items);
  if (items.GetSize() == 0) return;
  InitialGrid(static_cast<LONG>(items.GetSize()), -10);
  m_rowData.assign(static_cast<size_t>(GetNumberRows()), nullptr);
  LONG row = 0;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* item = static_cast<OPB_ITEM*>(items[i]);
    // A skipped item takes up no row number, so rows left over at the end keep a null record.
    if (item->pCode == nullptr) continue;
    auto* data = new OPB_ROW_DATA;
    data->pItem = item;
    CUGCell cell;
    GetCell(kName, row, &cell);
    cell.SetParam(reinterpret_cast<LONG_PTR>(data));
    SetCell(kName, row, &cell);
    m_rowData[static_cast<size_t>(row)] = data;
    // Spread rows have no check box, so they count neither as selectable nor as selected.
    if (item->pCode->cInstKind != '5') {
      ++m_nSelectableRows;
      if (item->bChecked) ++m_nSelectedRows;
    }
    SetRow(row);
    ++row;
  }
  UpdateHeaderCheck();
  RedrawAll();
  UpdateCallPutAccum();
}

// Writes the cells that depend on the position alone; prices, profit and greeks are filled in by
// the quote handling. The item must have its code, otherwise the row is left as it is.
void COPBBaseGrid::SetRow(LONG nRow) {
  OPB_ROW_DATA* data = GetRowData(nRow);
  if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) return;
  OPB_ITEM& item = *data->pItem;
  const CODE_TABLE* code = item.pCode;
  const bool spread = code->cInstKind == '5';
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  // The direction is normalised in the shared item itself. Later code relies on 0 or 1 here and
  // picks the direction text by it, while 255 marks a spread, which matches neither.
  item.bDirection = spread ? 255 : static_cast<BYTE>(item.bDirection % 2);
  const CString name = Trimmed(code->szName, sizeof code->szName);
  if (spread) {
    // A spread gets the cell type registered in OnSetup in place of a check box, so clicking it
    // cannot change the selection.
    QuickSetCellType(kName, nRow, m_nNullCheckType);
    QuickSetText(kName, nRow, name);
    QuickSetText(kSide, nRow, " ");
  } else {
    QuickSetCellType(kName, nRow, kCheckType);
    QuickSetCellTypeEx(kName, nRow, kCheckStyle);
    QuickSetNumber(kName, nRow, item.bChecked ? 1 : 0);
    QuickSetLabelText(kName, nRow, name);
    QuickSetText(kSide, nRow, Field(m_strDirections, '\n', item.bDirection));
    QuickSetTextColor(kSide, nRow, item.bDirection == 0 ? kit.clrTextUp : kit.clrTextDown);
    QuickSetText(kQty, nRow, Number(item.nQty, 0));
  }
  const CString exchange = Trimmed(code->szExchangeId, sizeof code->szExchangeId);
  // The marker appears only for exchanges that IsShanghaiType accepts, and only while part of the
  // position dates from an earlier day. For other exchanges the cell is cleared.
  QuickSetText(kYesterday, nRow,
               !exchange.IsEmpty() && IsShanghaiType(exchange) && item.nYesterdayQty > 0 ? Field(m_strFlags, '\n', 0)
                                                                                         : CString());
  const CString flags = Field(m_strFlags, '\n', 1);
  QuickSetText(kHedge, nRow,
               item.cHedgeFlag == '1' ? Field(flags, '|', 0) : item.cHedgeFlag == '3' ? Field(flags, '|', 1) : flags);
  QuickSetText(kAvg, nRow, Number(item.dAvgPrice, Decimals(code)));
  QuickSetAlignment(kName, nRow, kLeft);
  for (int col : {kSide, kYesterday, kHedge}) QuickSetAlignment(col, nRow, kCentre);
  for (int col = kQty; col < kColumns; ++col) QuickSetAlignment(col, nRow, kRight);
  for (int col = kTheory; col < kColumns; ++col) QuickSetTextColor(col, nRow, kit.clrTextSteady);
}

// Profit is the price difference times quantity and contract multiplier, with the sign turned for
// short futures and options. Two short lots opened at 5150 with the price at 5200 and a multiplier
// of 10 give 50 * 2 = 100, then -100, then -1000.
void COPBBaseGrid::CalcRowProfit(LONG nRow) {
  OPB_ROW_DATA* data = GetRowData(nRow);
  if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) return;
  const OPB_ITEM& item = *data->pItem;
  const CODE_TABLE* code = item.pCode;
  if (code->cInstKind == '5') {
    SetValueCell(kProfit, nRow, CString());
    return;
  }
  double value = 0;
  if (code->cInstKind == '4' || code->cInstKind == '6') {
    value = (CalcDoubleValidNumber(data->dPrice) - item.dAvgPrice) * item.nQty;
    if (item.bDirection == 1) value = -value;
  } else {
    value = (data->dPrice - item.dAvgPrice) * item.nQty;
  }
  // A multiplier of 0 counts as not set and leaves the value as it is; multiplying by it would
  // wipe out the profit.
  if (code->nMultiplier != 0) value *= code->nMultiplier;
  data->dProfit = value;
  const COLORREF colour = SignedColour(value);
  SetValueCell(kProfit, nRow, Number(value, Decimals(code)), &colour);
}

// A future moves one for one with the underlying, so its delta is the quantity times the
// underlying's multiple, negative when short, and the other greeks are 0. Three short lots at a
// multiple of 2 give -6. It also recomputes the profit, so dPrice must be up to date before the
// call.
void COPBBaseGrid::CalcFuturesGreeks(LONG nRow) {
  OPB_ROW_DATA* data = GetRowData(nRow);
  if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) return;
  const OPB_ITEM& item = *data->pItem;
  if (item.pCode->cInstKind != '4' || item.pUnderlying == nullptr) return;
  COPBGridWnd* wnd = GridWnd();
  CODE_TABLE* underlying = wnd != nullptr ? wnd->GetUnderlyingCode() : nullptr;
  const double multiple = underlying != nullptr ? CCodeTableMan::GetMultipleByUnderlying(underlying) : 1.0;
  data->dDelta = multiple * item.nQty * (item.bDirection == 1 ? -1 : 1);
  data->dGamma = data->dTheta = data->dVega = 0;
  SetValueCell(kTheory, nRow, FormatPriceText(data->dPrice, 2));
  SetValueCell(kDelta, nRow, FormatPriceText(data->dDelta, 4));
  CalcRowProfit(nRow);
}

void COPBBaseGrid::ShowGreeks(LONG nRow) {
  const OPB_ROW_DATA* data = GetRowData(nRow);
  if (data == nullptr) return;
  SetValueCell(kDelta, nRow, FormatPriceText(data->dDelta, 4));
  SetValueCell(kGamma, nRow, FormatPriceText(data->dGamma, 4));
  SetValueCell(kTheta, nRow, FormatPriceText(data->dTheta, 4));
  SetValueCell(kVega, nRow, FormatPriceText(data->dVega, 4));
}

// A deferred call just restarts a one-second timer, so a burst of position changes leads to one
// recalculation. The direct call registers the codes, rebuilds both sum rows from zero and redraws
// the chart.
void COPBBaseGrid::RefreshPositions(int bDeferred) {
  if (GetSafeHwnd() == nullptr) return;
  KillTimer(kRefreshTimer);
  if (bDeferred) {
    SetTimer(kRefreshTimer, 1000, nullptr);
    return;
  }
  // Comes before the test for an empty grid, so that registrations of positions that are gone are
  // dropped even when no row is left.
  ReregisterCodes();
  if (GetNumberRows() == 0) return;
  const OPB_ROW_DATA* first = GetRowData(0);
  if (first == nullptr || first->pItem == nullptr || first->pItem->pCode == nullptr ||
      first->pItem->pUnderlying == nullptr || first->pItem->pUnderlying->pCode == nullptr)
    return;
  if (m_pSumGrid == nullptr) return;
  m_pSumGrid->ResetSums();
  m_dSelectedOptionQty = m_dAllOptionQty = 0;
  double weighted[2] = {}, quantity[2] = {}, longAmount[2] = {}, shortAmount[2] = {};
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPB_ROW_DATA* data = GetRowData(row);
    if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) continue;
    const OPB_ITEM& item = *data->pItem;
    CalcFuturesGreeks(row);
    const int selected = item.bChecked ? 1 : 0;
    // Spread rows are left out of the profit and greek sums.
    if (item.pCode->cInstKind != '5')
      m_pSumGrid->AddRowSums(selected, data->dProfit, data->dDelta, data->dGamma, data->dTheta, data->dVega, 1, 0);
    for (int r = 0; r < 2; ++r) {
      if (r == 0 && !selected) continue;
      if (IsOptionKind(item.pCode->cInstKind)) {
        // Volatility is averaged by option quantity: two lots at 20 and one at 26 give 66 / 3 =
        // 22. Futures do not take part in it.
        weighted[r] += item.nQty * data->dIV;
        quantity[r] += item.nQty;
      }
      (item.bDirection == 1 ? shortAmount : longAmount)[r] += item.nQty * item.dAvgPrice;
    }
  }
  // The total quantities are kept because ChangeSelection and ReplaceInSums use them to turn a
  // shown average back into its weighted sum.
  m_dSelectedOptionQty = quantity[0];
  m_dAllOptionQty = quantity[1];
  // The premium is what the short positions brought in less what the long ones cost. Without any
  // option quantity the average is set to 0, which avoids dividing by zero.
  for (int r = 0; r < 2; ++r)
    m_pSumGrid->SetPremiumAndIV(r, shortAmount[r] - longAmount[r], quantity[r] != 0 ? weighted[r] / quantity[r] : 0);
  m_pSumGrid->ShowPremiumAndIV(1, 1);
  m_pSumGrid->ShowSums();
  RedrawAll();
  // From here on RcvAutoData accepts ticks, since the sums it adjusts now hold the contributions
  // of all the rows.
  m_bLoaded = 1;
  if (m_pMainWnd != nullptr) m_pMainWnd->AddProfitChartItem();
}

void COPBBaseGrid::OnTimer(UINT_PTR nIDEvent) {
  // The direct call kills the timer first, so each deferred request fires once.
  if (nIDEvent == kRefreshTimer) RefreshPositions(0);
  CBaseGridCtrl::OnTimer(nIDEvent);
}

// Switching the alert off also removes the highlight from rows that still carry it.
void COPBBaseGrid::SetQuoteAlert(int bOn) {
  m_bQuoteAlert = bOn;
  if (!bOn) ResetAutoSelectBar();
}

void COPBBaseGrid::ResetAutoSelectBar() {
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPB_ROW_DATA* data = GetRowData(row);
    // Only rows marked since the last reset are repainted, which keeps a quiet grid from
    // redrawing.
    if (data == nullptr || !data->bUpdated) continue;
    for (int col = 0; col < GetNumberCols(); ++col) QuickSetBackColor(col, row, RGB(255, 255, 255));
    data->bUpdated = 0;
    RedrawRow(row);
  }
}

void COPBBaseGrid::UpdateHeaderCheck() {
  QuickSetNumber(kName, -1, m_nSelectedRows == m_nSelectableRows ? 1 : 0);
  // The batch-close button is enabled while at least one row is checked.
  if (COPBGridWnd* wnd = GridWnd()) wnd->EnableBatchClose(m_nSelectedRows > 0);
}

// Sums quantity and amount per slot over all option rows, whether they are checked or not.
void COPBBaseGrid::UpdateCallPutAccum() {
  if (m_pCallPutGrid == nullptr || m_pCallPutGrid->GetSafeHwnd() == nullptr) return;
  double quantities[4] = {}, amounts[4] = {};
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    const OPB_ROW_DATA* data = GetRowData(row);
    if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) continue;
    const OPB_ITEM& item = *data->pItem;
    if (!IsOptionKind(item.pCode->cInstKind)) continue;
    // Slots 0 and 1 are long and short calls, 2 and 3 long and short puts; a short put is 2 + 1 =
    // 3. ShowAccum relies on this order.
    const int slot = (item.pCode->cOptionType == '1' ? 0 : 2) + (item.bDirection == 1 ? 1 : 0);
    quantities[slot] += item.nQty;
    amounts[slot] += item.nQty * item.dAvgPrice * item.pCode->nMultiplier;
  }
  m_pCallPutGrid->ShowAccum(quantities, amounts);
}

// Passes one row's new state on to the chart. The item's bChecked must already be set, because the
// loops below read it. The result is 0 when the chart refuses to draw the checked items.
int COPBBaseGrid::NotifyCheckChange(OPB_ITEM* pItem) {
  if (pItem == nullptr || pItem->pCode == nullptr || m_pMainWnd == nullptr || m_pMainWnd->GetRightWnd() == nullptr)
    return 1;
  if (!pItem->bChecked) {
    m_pMainWnd->CheckJong(pItem, 0);
    m_pMainWnd->CheckedRemveItem(pItem);
    // After an item is removed the chart gets the whole remaining selection again; with nothing
    // left checked there is nothing to hand over.
    CPtrArray selected;
    for (LONG row = 0; row < GetNumberRows(); ++row)
      if (const OPB_ROW_DATA* data = GetRowData(row); data != nullptr && data->pItem != nullptr && data->pItem->bChecked)
        selected.Add(data->pItem);
    if (selected.GetSize() > 0) m_pMainWnd->CheckedCheckAddItem(&selected);
    return 1;
  }
  m_pMainWnd->CheckJong(pItem, 1);
  // CheckJong examines an item and GetNoDrawChart tells the outcome, so the flag is read right
  // after each check. The other checked rows are examined too, because the new item must go
  // together with them.
  if (m_pMainWnd->GetNoDrawChart()) return 0;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    const OPB_ROW_DATA* data = GetRowData(row);
    if (data == nullptr || data->pItem == nullptr || !data->pItem->bChecked) continue;
    m_pMainWnd->CheckJong(data->pItem, 1);
    if (m_pMainWnd->GetNoDrawChart()) return 0;
  }
  return m_pMainWnd->CheckedAddItem(pItem, pItem->dAvgPrice);
}

// A row's selection changes its contributions to the selected rows' sums and averages.
void COPBBaseGrid::ChangeSelection(LONG nRow, int bSelected) {
  OPB_ROW_DATA* data = GetRowData(nRow);
  if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr || m_pSumGrid == nullptr) return;
  OPB_ITEM& item = *data->pItem;
  item.bChecked = static_cast<BYTE>(bSelected);
  const bool option = IsOptionKind(item.pCode->cInstKind);
  // Only options weigh in the average volatility. With a quantity of 0 a future leaves it
  // unchanged, though it still moves the premium.
  const double qty = option ? item.nQty : 0;
  const double amount = item.nQty * item.dAvgPrice * (item.bDirection == 1 ? 1 : -1);
  const double total = m_dSelectedOptionQty;
  const double newTotal = bSelected ? total + qty : total - qty;
  // The average times its total quantity gives back the weighted sum. With 3 lots at 22, checking
  // one lot at 30 makes 66 + 30 = 96, and 96 / 4 gives the new average of 24.
  const double sum = total * m_pSumGrid->m_dIV[0] + (bSelected ? 1 : -1) * qty * data->dIV;
  m_pSumGrid->SetPremiumAndIV(0, m_pSumGrid->m_dPremium[0] + (bSelected ? amount : -amount),
                              newTotal != 0 ? sum / newTotal : 0);
  m_dSelectedOptionQty = newTotal;
  if (bSelected) {
    ++m_nSelectedRows;
    m_pSumGrid->AddRowSums(1, data->dProfit, data->dDelta, data->dGamma, data->dTheta, data->dVega, 0, 0);
  } else {
    --m_nSelectedRows;
    m_pSumGrid->RemoveRowSums(1, data->dProfit, data->dDelta, data->dGamma, data->dTheta, data->dVega, 0);
  }
}

// Handles the check box notices of the name column and leaves the rest to the base class. A row of
// 0 or more is one position; the heading row switches all the selectable ones.
int COPBBaseGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (col != kName || msg != UGCT_CHECKBOXSET) return CBaseGridCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
  const int state = param != 0 ? 1 : 0;
  if (row >= 0) {
    OPB_ROW_DATA* data = GetRowData(row);
    if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) return 1;
    ChangeSelection(row, state);
    m_pSumGrid->ShowSums();
    m_pSumGrid->ShowPremiumAndIV(1, 0);
    if (!NotifyCheckChange(data->pItem) && state) return 1;
    UpdateHeaderCheck();
    return 1;
  }
  int changed = 0;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    OPB_ROW_DATA* data = GetRowData(r);
    if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr ||
        data->pItem->pCode->cInstKind == '5' || data->pItem->bChecked == state)
      continue;
    // Rows already in the wanted state were skipped above, since ChangeSelection would count their
    // values a second time.
    ChangeSelection(r, state);
    QuickSetNumber(kName, r, state);
    ++changed;
  }
  // When no row changed, the sums and the chart are already right and the repainting is saved.
  if (changed == 0) return 1;
  UpdateHeaderCheck();
  m_pSumGrid->ShowSums();
  m_pSumGrid->ShowPremiumAndIV(1, 0);
  RedrawAll();
  // One rebuild or one clearing of the chart replaces a separate notice for each row.
  if (m_pMainWnd != nullptr) state ? m_pMainWnd->AddProfitChartItem() : m_pMainWnd->RemoveProfitChartItem();
  return 1;
}

// Averages the checked rows without weighting them by quantity and returns the results in
// hundredths, cut off rather than rounded. For 20.5 and 25.25 the mean is 2287, the minimum 2050
// and the maximum 2525. With no row checked it returns 0 and leaves the three outputs untouched.
int COPBBaseGrid::GetAverageIV(int& nMean, int& nMin, int& nMax) {
  int count = 0;
  double sum = 0;
  int lo = 0, hi = 0;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    const OPB_ROW_DATA* data = GetRowData(row);
    if (data == nullptr || data->pItem == nullptr || !data->pItem->bChecked) continue;
    const double iv = IsMissing(data->dIV) ? 0 : data->dIV;
    const int scaled = static_cast<int>(iv * 100);
    lo = count == 0 ? scaled : std::min(lo, scaled);
    hi = count == 0 ? scaled : std::max(hi, scaled);
    sum += iv;
    ++count;
  }
  if (count == 0) return 0;
  nMean = static_cast<int>(sum / count * 100);
  nMin = lo;
  nMax = hi;
  return 1;
}

int COPBBaseGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  return WholeExcelRange(startCol, endCol, startRow, endRow);
}

CString COPBBaseGrid::ExcelText(int col, LONG row) {
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return CString();
  if (col == kName && cell.GetLabelText() != nullptr && *cell.GetLabelText() != '\0') return cell.GetLabelText();
  return cell.GetText() != nullptr ? CString(cell.GetText()) : CString();
}

void COPBBaseGrid::MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) {
  FillExcelArray(startCol, endCol, startRow, endRow, array, [this](int c, LONG r) { return ExcelText(c, r); });
}

// The copied code is bounded to 31 characters; a null result means that the row has no instrument.
CODE_TABLE* COPBBaseGrid::GetFullCode(int, LONG row, CString& code) {
  const OPB_ROW_DATA* data = GetRowData(row);
  if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) return nullptr;
  code = CString(data->pItem->pCode->szRawCode, 31);
  return data->pItem->pCode;
}

// ---- Mouse ------------------------------------------------------------------------------------------

bool COPBBaseGrid::InCheckSquare(const RECT* rect, const POINT* point) {
  // The square is as wide as the row is high, less a margin of 3 on both sides. With the left edge
  // at 10 and a height of 22 it covers x from 13 to 29.
  if (rect == nullptr || point == nullptr) return false;
  const int height = rect->bottom - rect->top;
  return point->x >= rect->left + 3 && point->x <= rect->left + height - 3;
}

// Pressing the button on a name shades the cell and brings that position forward in the chart;
// releasing it undoes both.
void COPBBaseGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBaseGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  const OPB_ROW_DATA* data = GetRowData(row);
  if (col != kName || data == nullptr || data->pItem == nullptr || m_pMainWnd == nullptr) return;
  if (updn) {
    QuickSetBackColor(kName, row, RGB(200, 200, 200));
    m_pMainWnd->DrawFocusedChart(data->pItem);
  } else {
    CUGCell side;
    GetCell(kSide, row, &side);
    // The colour is taken from the neighbouring cell, not set to white, because the row may carry
    // the quote-alert highlight at that moment.
    QuickSetBackColor(kName, row, side.GetBackColor());
    m_pMainWnd->DrawFocusedChart(nullptr);
  }
  RedrawCell(kName, row);
}

void COPBBaseGrid::OnCharDown(UINT* key, int processed) {
  if (!processed && key != nullptr) StartEdit(static_cast<int>(*key));
}

// Undoes the shading and the chart focus of the button press before the base class begins the
// drag.
void COPBBaseGrid::StartTivDragDrop(int col, LONG row) {
  if (col == kName && GetRowData(row) != nullptr) {
    CUGCell side;
    GetCell(kSide, row, &side);
    QuickSetBackColor(kName, row, side.GetBackColor());
    RedrawCell(kName, row);
    if (m_pMainWnd != nullptr) m_pMainWnd->DrawFocusedChart(nullptr);
  }
  CBaseGridCtrl::StartTivDragDrop(col, row);
}

UINT COPBBaseGrid::TrackContextMenu(CMenu* pMenu, CPoint pt) {
  CWnd* owner = GetParent() != nullptr ? GetParent() : this;
  // The chosen command comes back as the return value instead of as a message to the owner, and
  // OnRClicked compares it directly.
  return pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, owner);
}

void COPBBaseGrid::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int) {
  // The menu opens on the button press only, and not over the check box.
  if (!updn || (col == kName && InCheckSquare(rect, point))) return;
  // The menu object is kept in a member until the next right click, so the previous one is
  // released here.
  delete m_pMainMenu;
  m_pMainMenu = new CMenu;
  if (!m_pMainMenu->LoadMenu(kContextMenu) || m_pMainMenu->GetSubMenu(0) == nullptr) return;
  AppendMainMenu(0);
  CMenu* popup = m_pMainMenu->GetSubMenu(0);
  for (UINT id : {8047u, 8048u, 8049u, 8050u, 8046u}) popup->DeleteMenu(id, MF_BYCOMMAND);
  CPoint pt(0, 0);
  if (point != nullptr) pt = *point;
  if (m_CUGGrid != nullptr) m_CUGGrid->ClientToScreen(&pt);
  if (TrackContextMenu(popup, pt) == TIV_ID_GRID_SEND_EXCEL) SendExcelData();
}

void COPBBaseGrid::OpenOrderDialog(int nMode, const ORDERDLG_INFO& info) {
  COrderDlg dlg(GridWnd() != nullptr ? static_cast<CWnd*>(GridWnd()) : this, nMode, info);
  // The screen's data must be handed over before DoModal, which returns only after the dialog has
  // closed.
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    dlg.PreInitScreenInfo(screen->GetScreenNo(), static_cast<int>(screen->GetScreenTR()), screen);
  dlg.DoModal();
}

// Opens the order dialog filled in with the position's account, code, quantity and price. Double
// clicks on the check square and instruments whose trading flag is not '1' are passed over.
void COPBBaseGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int) {
  const OPB_ROW_DATA* data = GetRowData(row);
  if (col != kName || data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) return;
  if (InCheckSquare(rect, point) || data->pItem->pCode->cTradingFlag != '1') return;
  const OPB_ITEM& item = *data->pItem;
  ORDERDLG_INFO info;
  // The record is zeroed before GetAccountInfo fills its part, so fields that nobody sets hold 0.
  std::memset(&info, 0, sizeof info);
  if (COPBGridWnd* wnd = GridWnd()) wnd->GetAccountInfo(info);
  info.pCodeTable = item.pCode;
  info.nQty = item.nQty;
  info.nReplaceKind = item.bDirection == 0 ? 5 : 7;
  info.nCloseFlag = item.nYesterdayQty > 0 ? 1 : 0;
  info.dPrice = data->dPrice;
  OpenOrderDialog(item.bDirection == 0 ? 2 : item.bDirection == 1 ? 3 : 0, info);
}

// ---- Snapshot quotes ---------------------------------------------------------------------------------

void COPBBaseGrid::ApplySnapshotQuote(CODE_TABLE* pCode, const TR1110_ROW& record) {
  // Writes the snapshot price into all rows of that instrument and hands one quote record to the
  // screen. The sums are not touched here; RefreshPositions rebuilds them.
  if (pCode == nullptr) return;
  using gateway::FieldNumber;
  const double price = FieldNumber(record.szPrice, sizeof record.szPrice);
  const int decimals = Decimals(pCode);
  // Scaling by the decimals turns the change into whole units of the last shown digit before it is
  // cut to an integer: 0.2 with one decimal becomes 2 and takes the up colour. A change smaller
  // than one unit becomes 0 and stays neutral.
  const double change = FieldNumber(record.szChange, sizeof record.szChange) * std::pow(10.0, decimals);
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  const int scaled = static_cast<int>(change);
  const COLORREF colour = scaled >= 1 ? kit.clrTextUp : scaled < 0 ? kit.clrTextDown : kit.clrTextSteady;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPB_ROW_DATA* d = GetRowData(row);
    if (d == nullptr || d->pItem == nullptr || d->pItem->pCode != pCode) continue;
    d->dPrice = price;
    ResetChangedSpan();
    SetValueCell(kPrice, row, Number(price, decimals), &colour);
    if (m_nChangedFirst <= m_nChangedLast) RedrawRange2(kPrice, row, kPrice, row);
    ResetChangedSpan();
  }
  if (COptPosBook* screen = Screen()) {
    OPB_SISE_DATA* sise =
        SiseOf(pCode, price, FieldNumber(record.szBid, sizeof record.szBid), FieldNumber(record.szAsk, sizeof record.szAsk));
    // The screen's list owns the record once it was accepted; otherwise it is deleted here.
    if (!screen->AddSiseData(sise)) delete sise;
  }
}

void COPBBaseGrid::OnDestroy() {
  KillTimer(kRefreshTimer);
  // With the rows gone, the following ReregisterCodes finds no positions. It drops the greeks
  // registrations and leaves at most the underlying among the quotes.
  ResetGridCell();
  ReregisterCodes();
  // No pointer to this receiver outlives it.
  if (CWnd* frame = AfxGetMainWnd())
    frame->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(this)), 0);
  // The thread is stopped after the registrations are dropped, because those requests still need
  // its pointer.
  StopGreeksThread();
  CBaseGridCtrl::OnDestroy();
}

// ---- Registrations --------------------------------------------------------------------------------

namespace {

// Compares pointers, so two records count as the same instrument only when they are the same
// object.
bool Holds(const CPtrArray& list, const void* p) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == p) return true;
  return false;
}

}  // namespace

void COPBBaseGrid::RegisterRealtimeCodes(const CPtrArray& codes, int bOn) {
  if (codes.GetSize() == 0) return;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) entries.push_back(gateway::RealtimeEntry(*static_cast<const CODE_TABLE*>(codes[i]), 3));
  gateway::SendRealtimeRequest(this, entries.data(), static_cast<int>(entries.size()), bOn);
}

// Sends one request per option underlying. Each round takes the last code left and collects the
// others that share its underlying; that code matches itself, so the list shrinks each time. With
// underlyings A, B, A the first request holds both A codes and the second the B code.
void COPBBaseGrid::RegisterGreeksCodes(const CPtrArray& codes, int bOn) {
  if (codes.GetSize() == 0) return;
  CPtrArray rest;
  rest.Copy(codes);
  CWnd* frame = AfxGetMainWnd();
  while (rest.GetSize() > 0) {
    const auto* last = static_cast<const CODE_TABLE*>(rest[rest.GetSize() - 1]);
    std::vector<AUTOUPDATE_SETINFO> entries;
    // Running backwards lets RemoveAt take out the current entry without shifting those still to
    // be visited.
    for (INT_PTR i = rest.GetSize() - 1; i >= 0; --i) {
      const auto* code = static_cast<const CODE_TABLE*>(rest[i]);
      if (std::strncmp(code->szOptUnderlying, last->szOptUnderlying, 31) != 0) continue;
      entries.push_back(gateway::RealtimeEntry(*code, 1));
      rest.RemoveAt(i);
    }
    gateway::SendGreeksRequest(frame, m_pThread, *last, entries, bOn);
  }
  if (m_pThread == nullptr) return;
  // The thread's mode follows the registration. After dropping codes its queue is emptied too, so
  // that data for old positions is not applied later.
  m_pThread->SetSuspendMode(bOn);
  if (bOn)
    m_bGreeksBusy = 0;
  else
    m_pThread->CleanUp();
}

// Works out the wanted codes from the rows and compares them with those registered so far. It can
// be called at any time, and with unchanged positions no quote registration is sent.
void COPBBaseGrid::ReregisterCodes() {
  CPtrArray oldQuotes, oldGreeks;
  oldQuotes.Copy(m_arrQuoteCodes);
  oldGreeks.Copy(m_arrGreeksCodes);
  m_arrQuoteCodes.RemoveAll();
  m_arrGreeksCodes.RemoveAll();
  // A long and a short row of the same contract share one registration.
  auto add = [](CPtrArray& list, CODE_TABLE* code) {
    if (code != nullptr && !Holds(list, code)) list.Add(code);
  };
  // The underlying is registered even though it may have no row, because RcvAutoData passes its
  // price on to the grid window.
  if (COPBGridWnd* wnd = GridWnd()) add(m_arrQuoteCodes, wnd->GetUnderlyingCode());
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    const OPB_ROW_DATA* data = GetRowData(row);
    if (data == nullptr || data->pItem == nullptr || data->pItem->pCode == nullptr) continue;
    CODE_TABLE* code = data->pItem->pCode;
    if (code->cInstKind == '4') add(m_arrQuoteCodes, code);
    if (code->cInstKind == '6') add(m_arrGreeksCodes, code);
  }
  // Only the difference is sent for quotes: going from A and B to B and C drops A, adds C and
  // leaves B running.
  CPtrArray dropped, added;
  for (INT_PTR i = 0; i < oldQuotes.GetSize(); ++i)
    if (!Holds(m_arrQuoteCodes, oldQuotes[i])) dropped.Add(oldQuotes[i]);
  for (INT_PTR i = 0; i < m_arrQuoteCodes.GetSize(); ++i)
    if (!Holds(oldQuotes, m_arrQuoteCodes[i])) added.Add(m_arrQuoteCodes[i]);
  RegisterRealtimeCodes(dropped, 0);
  RegisterRealtimeCodes(added, 1);
  // The greeks codes are all dropped and then all registered again. The order matters: dropping
  // empties the thread's queue, which would otherwise remove data for the new registration.
  RegisterGreeksCodes(oldGreeks, 0);
  RegisterGreeksCodes(m_arrGreeksCodes, 1);
}

// ---- Greeks -----------------------------------------------------------------------------------------

void COPBBaseGrid::StartGreeksThread() {
  // Ends an earlier thread first, so there is one receiver at most. When none can be created the
  // grid goes on without greeks, and m_pThread stays null.
  StopGreeksThread();
  auto* thread = basekit::CreateGreeksReceiver(this);
  if (thread == nullptr) return;
  thread->SetScreenID(0);
  thread->SetSuspendMode(1);
  thread->ResumeThread();
  m_pThread = thread;
}

void COPBBaseGrid::StopGreeksThread() {
  CGreeksUpdateRcvThread* thread = m_pThread;
  if (thread == nullptr) return;
  // The member is cleared first, so code that runs during the shutdown no longer finds the thread.
  // After StopThread the local pointer must not be used either, since the worker deletes the
  // object itself.
  m_pThread = nullptr;
  thread->SetSuspendMode(0);
  thread->CleanUp();
  thread->StopThread();  // never waits; the worker frees the object when it ends
}

LRESULT COPBBaseGrid::OnGreeksArrived(WPARAM, LPARAM) {
  return basekit::ServeRcvBatch(m_pThread, m_bGreeksBusy, false, [&](CPtrArray& items) {
    // The sums are shown and the quotes handed on once for the batch.
    bool applied = false, shown = false;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      const auto* node = static_cast<const GREEKS_PUSH*>(items[i]);
      // Empty entries and pushes of other kinds are passed over without ending the batch.
      if (node == nullptr || node->nKind != TIV_PUSH_GREEKS) continue;
      if (const GREEKS_DATA* data = basekit::PushRecord<GREEKS_DATA>(node); data != nullptr && data->pCodeTable != nullptr) {
        // Passing 0 holds back the painting of the sums, which ShowGreeksBatch does once after the
        // loop.
        shown |= ApplyGreeksData(data, 0);
        applied = true;
      }
    }
    if (shown) ++m_nGreeksPushes;
    if (applied) ShowGreeksBatch();
  }) ? 1 : 0;
}

// The row must have its record, since there is no test here. Callers take these values before they
// change the row, so that ReplaceInSums can remove exactly what was counted.
COPBBaseGrid::RowValues COPBBaseGrid::ValuesOf(LONG nRow) {
  const OPB_ROW_DATA* d = GetRowData(nRow);
  return {d->dProfit, d->dDelta, d->dGamma, d->dTheta, d->dVega, d->dIV};
}

// The row's old values out of the sums, its new ones in; the weighted volatility moves
// from the row's old volatility to its new one.
void COPBBaseGrid::ReplaceInSums(LONG nRow, const RowValues& before) {
  // The row must already hold its new values, with before holding the old ones. Spread rows are
  // skipped, as they were never added.
  OPB_ROW_DATA* d = GetRowData(nRow);
  if (d == nullptr || m_pSumGrid == nullptr || d->pItem->pCode->cInstKind == '5') return;
  const int selected = d->pItem->bChecked ? 1 : 0;
  m_pSumGrid->RemoveRowSums(selected, before.dProfit, before.dDelta, before.dGamma, before.dTheta, before.dVega, 1);
  m_pSumGrid->AddRowSums(selected, d->dProfit, d->dDelta, d->dGamma, d->dTheta, d->dVega, 1, 0);
  if (!IsOptionKind(d->pItem->pCode->cInstKind)) return;
  const double qty = d->pItem->nQty;
  const double totals[2] = {m_dSelectedOptionQty, m_dAllOptionQty};
  for (int r = 0; r < 2; ++r) {
    if (r == 0 && !selected) continue;
    const double total = totals[r];
    // The quantity stays the same, so only the weighted sum moves: 4 lots averaging 24 with one
    // lot going from 30 to 34 give 96 - 30 + 34 = 100, and the new average is 25.
    const double sum = total * m_pSumGrid->m_dIV[r] - qty * before.dIV + qty * d->dIV;
    m_pSumGrid->SetPremiumAndIV(r, m_pSumGrid->m_dPremium[r], total != 0 ? sum / total : 0);
  }
}

void COPBBaseGrid::MarkUpdated(LONG nRow) {
  OPB_ROW_DATA* d = GetRowData(nRow);
  d->bUpdated = 1;
  // The span covers the columns that SetValueCell really changed. It is copied and reset at once,
  // so the next row starts with an empty one; an empty span has first above last and is not
  // painted.
  int first = m_nChangedFirst, last = m_nChangedLast;
  ResetChangedSpan();
  if (m_bQuoteAlert) {
    // With the alert on, the whole row is shaded, so the span is widened to all columns.
    for (int col = 0; col < GetNumberCols(); ++col) QuickSetBackColor(col, nRow, RGB(255, 255, 189));
    SetListUpdateTimer(1000);
    first = 0;
    last = GetNumberCols() - 1;
  }
  // Invalidated, painted with the batch's other rows.
  if (first <= last) RedrawRange2(first, nRow, last, nRow);
}

// Writes a cell only when its text or colour differs and records the column for MarkUpdated. Most
// of the cost of frequent quotes lies in painting, so unchanged cells are left out of the span.
void COPBBaseGrid::SetValueCell(int col, LONG row, const CString& text, const COLORREF* colour) {
  if (CheckQuickCell(col, row) != UG_SUCCESS) return;
  CUGCell& cell = m_valueCell;
  GetCell(col, row, &cell);
  const LPCSTR shown = cell.GetText();
  const bool sameText = shown != nullptr && cell.GetDataType() == UGCELLDATA_STRING && text == shown;
  // Both the normal and the highlighted text colour must already match, and be set on the cell
  // itself, for the colour to count as unchanged.
  const bool sameColour = colour == nullptr || (cell.IsPropertySet(UGCELL_TEXTCOLOR_SET) && cell.GetTextColor() == *colour &&
                                                cell.IsPropertySet(UGCELL_HTEXTCOLOR_SET) && cell.GetHTextColor() == *colour);
  if (sameText && sameColour) return;
  if (!sameText) {
    cell.SetText(text);
    SetCell(col, row, &cell);
  }
  if (!sameColour) QuickSetTextColor(col, row, *colour);
  m_nChangedFirst = std::min(m_nChangedFirst, col);
  m_nChangedLast = std::max(m_nChangedLast, col);
}

COptPosBook* COPBBaseGrid::Screen() const {
  return DYNAMIC_DOWNCAST(COptPosBook, CScreenBase::GetParentScreenBaseWnd(const_cast<COPBBaseGrid*>(this)));
}

// Shows the sums and passes the collected quotes to the chart. With kind 1 the main window also
// has the screen empty its automatic list, so each record is applied once.
void COPBBaseGrid::ShowGreeksBatch() {
  if (m_pSumGrid == nullptr) return;
  m_pSumGrid->ShowSums();
  m_pSumGrid->ShowPremiumAndIV(1, 1);
  COptPosBook* screen = Screen();
  if (m_pMainWnd != nullptr && screen != nullptr) m_pMainWnd->AddSiseData(screen->GetAutoSiseArray(), 1);
}

// Applies one push to all rows of the instrument and tells whether there was any. Within a row the
// order is fixed: save the old values, store the new ones, compute the profit from the new price,
// then exchange old for new in the sums.
bool COPBBaseGrid::ApplyGreeksData(const GREEKS_DATA* pData, int bShow) {
  if (pData == nullptr || pData->pCodeTable == nullptr) return false;
  COptPosBook* screen = Screen();
  bool handed = false, touched = false;
  const GREEKS_VALUES& v = pData->values;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPB_ROW_DATA* d = GetRowData(row);
    if (d == nullptr || d->pItem == nullptr || d->pItem->pCode != pData->pCodeTable) continue;
    touched = true;
    ResetChangedSpan();
    const RowValues before = ValuesOf(row);
    const double sign = d->pItem->bDirection == 1 ? -1 : 1;
    const double qty = d->pItem->nQty * sign;
    // The old price is compared before it is overwritten below. One record goes to the chart per
    // push, even when a long and a short row share the instrument.
    if (!handed && v.dPrice != d->dPrice && screen != nullptr) {
      handed = true;
      using gateway::FieldNumber;
      const RT_HOKA_LEVEL& best = pData->hoka.level[0];
      OPB_SISE_DATA* sise = SiseOf(pData->pCodeTable, v.dPrice, FieldNumber(best.szBid, sizeof best.szBid),
                                   FieldNumber(best.szAsk, sizeof best.szAsk));
      if (!screen->AddAutoSiseData(sise)) delete sise;
    }
    d->dPrice = v.dPrice;
    // The push holds values for one long lot; the row keeps them for the position. A delta of 0.45
    // on three short lots becomes -1.35.
    d->dDelta = v.dDelta * qty;
    d->dGamma = v.dGamma * qty;
    d->dTheta = v.dTheta * qty;
    d->dVega = v.dVega * qty;
    // Rounded to four decimals, and a missing volatility becomes 0, so it cannot spoil the
    // weighted average.
    d->dIV = static_cast<double>(ScaledGreek(v.dIV)) / 1e4;
    const int decimals = Decimals(d->pItem->pCode);
    const COLORREF signColour = GetSignColor(pData->tick.cSign - '0');
    SetValueCell(kPrice, row, FormatPriceText(v.dPrice, decimals), &signColour);
    SetValueCell(kTheory, row, Number(v.dTheoretical, 2));
    SetValueCell(kIV, row, Number(v.dIV, 2));
    ShowGreeks(row);
    CalcRowProfit(row);
    ReplaceInSums(row, before);
    MarkUpdated(row);
  }
  if (touched && bShow) {
    ++m_nGreeksPushes;
    ShowGreeksBatch();
  }
  return touched;
}

// ---- Real-time quotes ----------------------------------------------------------------------------

int COPBBaseGrid::RcvAutoUpdateData(LONG, BYTE* pData) {
  // A push with a null pointer or a set nReserved is turned down with 0. Other kinds than ticks
  // are accepted with 1 but change nothing.
  const auto* head = reinterpret_cast<const RT_PUSH*>(pData);
  if (head == nullptr || head->nReserved != 0) return 0;
  if ((head->nKind == TIV_PUSH_TICK || head->nKind == TIV_PUSH_FIRST_TICK) && head->pData != nullptr)
    RcvAutoData(head->pData);
  return 1;
}

int COPBBaseGrid::RcvAutoData(void* pQuote) {
  const auto* q = static_cast<const RT_TICK*>(pQuote);
  // Ticks are ignored until RefreshPositions has built the sums, since the exchange below assumes
  // that each row's old values are already in them.
  if (q == nullptr || q->pCodeTable == nullptr || m_pMainWnd == nullptr || !m_bLoaded || m_arrQuoteCodes.GetSize() == 0)
    return 0;
  using gateway::FieldNumber;
  const double price = FieldNumber(q->szPrice, sizeof q->szPrice);
  COPBGridWnd* wnd = GridWnd();
  // Comes before the row loop, because the underlying's price is wanted even when no position is
  // held in the underlying itself.
  if (wnd != nullptr && q->pCodeTable == wnd->GetUnderlyingCode()) wnd->SetUnderlyingPrice(price);
  COptPosBook* screen = Screen();
  bool handed = false, touched = false;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPB_ROW_DATA* d = GetRowData(row);
    if (d == nullptr || d->pItem == nullptr || d->pItem->pCode != q->pCodeTable) continue;
    touched = true;
    if (!handed && screen != nullptr) {
      handed = true;
      // A tick brings no best bid and ask here, so both are handed on as 0.
      OPB_SISE_DATA* sise = SiseOf(q->pCodeTable, price, 0, 0);
      if (!screen->AddAutoSiseData(sise)) delete sise;
    }
    ResetChangedSpan();
    // Has to be taken before the price and greeks change, or the old contribution could no longer
    // be removed from the sums.
    const RowValues before = ValuesOf(row);
    d->dPrice = price;
    CalcFuturesGreeks(row);
    const COLORREF sign = GetSignColor(q->cSign - '0');
    SetValueCell(kPrice, row, FormatPriceText(price, Decimals(q->pCodeTable)), &sign);
    if (d->pItem->pCode->cInstKind != '5') {
      CalcRowProfit(row);
      ReplaceInSums(row, before);
    }
    MarkUpdated(row);
  }
  // A tick that matched no row, such as one for the underlying alone, changes no sums and leaves
  // nothing to paint.
  if (!touched || m_pSumGrid == nullptr) return 1;
  m_pSumGrid->ShowSums();
  if (screen != nullptr) m_pMainWnd->AddSiseData(screen->GetAutoSiseArray(), 1);
  return 1;
}

}  // namespace autopanel
