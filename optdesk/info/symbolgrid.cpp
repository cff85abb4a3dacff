// The strike ladder of the option symbol list: captions, value and price cells, the
// selection rules of each side, row gradients and the at-the-money mark.
#include <cfloat>
#include <cmath>

#include "basekit/kitdata.h"
#include "basekit/resourcefield.h"
#include "info/boardsteps.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"

namespace {

using optinfo::kAtmBack;
using optinfo::kAtmText;
using optinfo::kCallHead;
using optinfo::kCallRows;
using optinfo::kCentre;
using optinfo::kLeft;
using optinfo::kPutHead;
using optinfo::kPutRows;
using optinfo::kRight;
using optinfo::kSelected;
using optinfo::kStrikeHead;
using optinfo::kWhite;

constexpr UINT kGridCaptions = 63008;  // Call|Put|行使价|现价|期货
constexpr int kStrikeCol = 2;
// Rows 0 and 1 hold captions, so strike index i sits on row i + 2 and index 0 is row 2. Row -1 is
// the heading row with the futures quote. The list window writes the same offset as a plain 2, and
// the two must stay equal.
constexpr int kFirstDataRow = 2;
constexpr int kRowHeight = 22;
constexpr int kScrollWidth = 16;
constexpr int kDropListType = 1;
const UINT kColumnShares[5] = {2100, 1950, 1900, 1950, 2100};

constexpr COLORREF kHeadText = RGB(67, 67, 67);

bool IsCallCol(int col) { return col <= kStrikeCol; }

// No value: not finite, or the smallest normal double the feeds use for "none".
bool NoValue(double v) { return !std::isfinite(v) || v == DBL_MIN; }

// True for what would print as 0.00: 0.004 passes, 0.005 does not.
bool ZeroAtTwo(double v) { return std::fabs(v) < 0.005; }

}  // namespace

IMPLEMENT_DYNCREATE(COptionInfoJongmokGrid, COptionGrid)

BEGIN_MESSAGE_MAP(COptionInfoJongmokGrid, COptionGrid)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionInfoJongmokGrid::COptionInfoJongmokGrid() = default;

COptionInfoJongmokGrid::~COptionInfoJongmokGrid() { delete m_pLinePen; }

// With maxPerSide 1 a new row replaces the old one, above 1 it is a cap on the rows of a side, and
// 0 or less sets no limit. In ToggleSelection singleAcross matters just with maxPerSide 1 and then
// allows one row over both sides together. Selected cells are coloured when markSelection is
// exactly 1.
void COptionInfoJongmokGrid::SetSelectMode(int maxPerSide, int singleAcross, int monthChooser, int futuresSelectable,
                                           int markSelection) {
  m_nMaxPerSide = maxPerSide;
  m_nSingleAcross = singleAcross;
  m_nMonthChooser = monthChooser;
  m_nFuturesSelectable = futuresSelectable;
  m_nMarkSelection = markSelection;
}

// Caption rows get the head colour of the side. Data rows walk a 25-step gradient per side: calls
// count from the top, puts are aligned to the bottom of a short ladder. With 12 rows, put row 2
// takes step 0 + 15 = 15 and row 11 takes 9 + 15 = 24, the last step.
COLORREF COptionInfoJongmokGrid::GetRowColor(int row, int isCall) const {
  if (row < kFirstDataRow) return isCall ? kCallHead : kPutHead;
  int i = row - kFirstDataRow < 24 ? row - kFirstDataRow : 24;
  if (isCall) return kCallRows[i];
  const int rows = static_cast<int>(const_cast<COptionInfoJongmokGrid*>(this)->GetNumberRows());
  if (row < 27 && rows < 27) i += 27 - rows;
  return kPutRows[i < 0 ? 0 : i > 24 ? 24 : i];
}

// SendMessage returns after the owner has handled the message, so the grid must have its own state
// in order before it calls this. With no owner, or one without a window, the message is dropped,
// which OnSetup relies on.
void COptionInfoJongmokGrid::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) m_pOwner->SendMessage(message, wParam, lParam);
}

// ---- Set-up ---------------------------------------------------------------------------------

void COptionInfoJongmokGrid::OnSetup() {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  m_clrText = kit.clrTextSteady;
  m_clrUp = kit.clrTextUp;
  m_clrDown = kit.clrTextDown;
  m_clrBack = kit.clrGridCellBack;
  m_clrFill = kit.clrGridCellBackAlt;
  m_clrHeadBack = kit.clrGridTitleBack;
  m_clrHeadText = kHeadText;
  m_clrCaptionText = kWhite;
  m_clrSelect = kSelected;
  // A repeated set-up would otherwise lose the earlier pen. The default cell is handed the new pen
  // as a pointer, so the pen has to live as long as the cells that draw with it.
  delete m_pLinePen;
  m_pLinePen = new CPen(PS_SOLID, 1, kit.clrGridInnerBorder);
  CUGCell def;
  GetGridDefault(&def);
  def.SetBorderColor(m_pLinePen);
  SetGridDefault(&def);

  SetMargin(2);
  CUGCtrl::SetHS_Height(0);
  CUGCtrl::SetVS_Width(kScrollWidth);
  SetSH_Width(0);
  SetTH_NumberRows(1);
  SetTH_Height(kRowHeight);
  SetDefRowHeight(kRowHeight);
  SetDefFont(const_cast<CFont*>(&kit.fontNormal));
  SetUserSizingMode(0);
  SetVirtualFillColor(m_clrFill);
  SetVirtualFill(0);
  SetHoriLine(1);

  SetNumberRows(2);
  SetNumberCols(5);
  SetCurrentCellMode(0);
  UseHints(1);
  LockRows(2);
  for (int c = 0; c < 5; ++c) QuickSetBackColor(c, -1, m_clrHeadBack);

  CPen* title = CUGGridSubBase::m_penTitleBorder;
  auto caption = [&](int c0, LONG r0, int c1, LONG r1, const CString& text, COLORREF back) {
    JoinCells(c0, r0, c1, r1);
    QuickSetText(c0, r0, text);
    QuickSetAlignment(c0, r0, kCentre);
    QuickSetTextColor(c0, r0, m_clrCaptionText);
    for (int c = c0; c <= c1; ++c)
      for (LONG r = r0; r <= r1; ++r) {
        QuickSetBackColor(c, r, back);
        if (title != nullptr) QuickSetBorderColor(c, r, title);
      }
  };
  caption(0, 0, 1, 0, basekit::ResourceStringField(kGridCaptions, 0), GetRowColor(0, 1));
  caption(3, 0, 4, 0, basekit::ResourceStringField(kGridCaptions, 1), GetRowColor(0, 0));
  caption(kStrikeCol, 0, kStrikeCol, 1, basekit::ResourceStringField(kGridCaptions, 2), kStrikeHead);
  for (int c : {1, 3}) {
    QuickSetText(c, 1, basekit::ResourceStringField(kGridCaptions, 3));
    QuickSetAlignment(c, 1, kCentre);
    QuickSetTextColor(c, 1, m_clrCaptionText);
  }
  for (int c : {0, 1, 3, 4}) {
    QuickSetBackColor(c, 1, GetRowColor(1, c < kStrikeCol));
    if (title != nullptr) QuickSetBorderColor(c, 1, title);
  }
  JoinCells(0, -1, 1, -1);
  QuickSetText(0, -1, basekit::ResourceStringField(kGridCaptions, 4));
  QuickSetAlignment(0, -1, kCentre);
  QuickSetTextColor(0, -1, m_clrHeadText);
  if (title != nullptr) QuickSetBorderColor(0, -1, title);

  // The futures cells start unselected and painted so; no owner hears of it yet.
  m_pOwner = nullptr;
  m_nFuturesState = -1;
  ToggleSelection(3, -1);

  m_arrColPercent.RemoveAll();
  for (UINT share : kColumnShares) m_arrColPercent.Add(share);
  ColAutoResize(2);
  ClearDataCells();
  m_nNoneSelectIndex = AddCellType(&m_noneSelectCell);
  // Restored at the end of the set-up; from here on Notify delivers to the parent window.
  m_pOwner = GetParent();
}

void COptionInfoJongmokGrid::OnDestroy() {
  COptionGrid::OnDestroy();
  delete m_pLinePen;
  m_pLinePen = nullptr;
}

void COptionInfoJongmokGrid::OnSize(UINT nType, int cx, int cy) {
  COptionGrid::OnSize(nType, cx, cy);
  FitRows();
}

// ---- Cells ----------------------------------------------------------------------------------

void COptionInfoJongmokGrid::ClearDataCells() {
  const LONG rows = GetNumberRows();
  const int cols = GetNumberCols();
  for (LONG r = kFirstDataRow; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c == kStrikeCol) continue;
      QuickSetText(c, r, "");
      QuickSetAlignment(c, r, kLeft);
      QuickSetTextColor(c, r, m_clrText);
    }
  for (LONG r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) QuickSetBorder(c, r, c == cols - 1 ? UG_BDR_BTHIN : UG_BDR_RTHIN | UG_BDR_BTHIN);
  QuickSetBorder(3, 0, UG_BDR_BTHIN);
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

// Spreads the client height over the heading row, the captions and the strikes. With 12 rows and
// 300 pixels k is 13, h is 23 and one pixel is left, so row 0 becomes 24 high. With 30 rows h
// would be 9, so the rows keep 22 and the scroll bar appears.
void COptionInfoJongmokGrid::FitRows() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const LONG n = GetNumberRows();
  const int k = static_cast<int>(n) + 1;
  int h = client.Height() / k;
  int remainder = client.Height() - h * k;
  // This has to look at h before the next step raises it to the minimum, or the scroll bar would
  // never be turned on.
  CUGCtrl::SetVS_Width(h < kRowHeight ? kScrollWidth : 0);
  // k below 4 means that no strike is loaded; the captions then keep their normal height instead
  // of filling the window.
  if (k < 4 || h < kRowHeight) {
    h = kRowHeight;
    remainder = 0;
  }
  SetTH_Height(h);
  for (LONG i = 0; i < n; ++i) SetRowHeight(i, i < remainder ? h + 1 : h);
  AdjustComponentSizes();
  ColAutoResize(2);
  RedrawAll();
}

// Resets the whole row: strike text in heading colours, which also wipes an at-the-money mark, and
// both sides painted as unselected. The row must already exist, so the caller sets the row count
// first.
void COptionInfoJongmokGrid::SetStrikeRow(int index, const char* text) {
  const LONG row = index + kFirstDataRow;
  QuickSetText(kStrikeCol, row, text);
  QuickSetAlignment(kStrikeCol, row, kCentre);
  QuickSetCellType(kStrikeCol, row, m_nNoneSelectIndex);
  QuickSetTextColor(kStrikeCol, row, m_clrHeadText);
  QuickSetBackColor(kStrikeCol, row, m_clrHeadBack);
  PaintRowSelection(1, row, 0);
  PaintRowSelection(0, row, 0);
}

// Colours the two cells of one side and leaves the lists of selected rows untouched, so callers
// pair it with SelectRow or DeselectRow. The futures row is ignored here; PaintFutures handles it.
void COptionInfoJongmokGrid::PaintRowSelection(int isCall, LONG row, int selected) {
  if (row < kFirstDataRow) return;
  const COLORREF back = selected && m_nMarkSelection == 1 ? m_clrSelect : GetRowColor(static_cast<int>(row), isCall);
  const int first = isCall ? 0 : 3;
  QuickSetBackColor(first, row, back);
  QuickSetBackColor(first + 1, row, back);
  if (GetSafeHwnd() != nullptr) RedrawRange2(first, row, first + 1, row);
}

namespace {
bool Holds(const CUIntArray& rows, LONG row) {
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    if (static_cast<LONG>(rows[i]) == row) return true;
  return false;
}
}  // namespace

void COptionInfoJongmokGrid::ShowOptionPrice(int index, int isCall, double price, double rate, int decimals,
                                             int repaint) {
  const LONG row = index + kFirstDataRow;
  const int col = isCall ? 1 : 3;
  if (ZeroAtTwo(price)) {
    QuickSetText(col, row, "-");
    QuickSetAlignment(col, row, kRight);
  } else {
    FillDNumber(col, row, price, decimals, DBL_MAX);
  }
  QuickSetTextColor(col, row, rate > 0 ? m_clrUp : rate < 0 ? m_clrDown : m_clrText);
  const int painted = m_nMarkSelection == 1 && Holds(isCall ? m_arrCallRows : m_arrPutRows, row);
  const COLORREF back = painted ? m_clrSelect : GetRowColor(static_cast<int>(row), isCall);
  // A call has col 1 and paints cells 0 and 1, a put has col 3 and paints 3 and 4. The redraw
  // below covers just the price cell.
  QuickSetBackColor(col - (isCall ? 1 : 0), row, back);
  QuickSetBackColor(col + (isCall ? 0 : 1), row, back);
  if (repaint == 1 && GetSafeHwnd() != nullptr) RedrawRange2(col, row, col, row);
}

void COptionInfoJongmokGrid::ShowValue(int index, int isCall, double value, int decimals, int signMode, int raw,
                                       int repaint) {
  const LONG row = index + kFirstDataRow;
  const int col = isCall ? 0 : 4;
  if (NoValue(value)) {
    QuickSetText(col, row, "-");
    QuickSetAlignment(col, row, kCentre);
    QuickSetTextColor(col, row, m_clrText);
  } else {
    const double shown = raw == 1 ? value : signMode ? std::fabs(value) : value;
    FillDNumber(col, row, shown, decimals, DBL_MAX);
    QuickSetTextColor(col, row, signMode ? (value > 0 ? m_clrUp : value < 0 ? m_clrDown : m_clrText) : m_clrText);
  }
  const int painted = m_nMarkSelection == 1 && Holds(isCall ? m_arrCallRows : m_arrPutRows, row);
  QuickSetBackColor(col, row, painted ? m_clrSelect : GetRowColor(static_cast<int>(row), isCall));
  if (repaint == 1 && GetSafeHwnd() != nullptr) RedrawRange2(col, row, col, row);
}

void COptionInfoJongmokGrid::ShowGreekValue(int index, int isCall, double value, int decimals, int signMode,
                                            int repaint) {
  // The NoValue test comes first because DBL_MIN is also below 0.005. A missing value thus falls
  // through to ShowValue and its centred dash, while a true near-zero gets a right-aligned one.
  if (!NoValue(value) && ZeroAtTwo(value)) {
    const LONG row = index + kFirstDataRow;
    const int col = isCall ? 0 : 4;
    QuickSetText(col, row, "-");
    QuickSetAlignment(col, row, kRight);
    QuickSetTextColor(col, row, m_clrText);
    const int painted = m_nMarkSelection == 1 && Holds(isCall ? m_arrCallRows : m_arrPutRows, row);
    QuickSetBackColor(col, row, painted ? m_clrSelect : GetRowColor(static_cast<int>(row), isCall));
    if (repaint == 1 && GetSafeHwnd() != nullptr) RedrawRange2(col, row, col, row);
    return;
  }
  ShowValue(index, isCall, value, decimals, signMode, 0, repaint);
}

void COptionInfoJongmokGrid::PaintFutures() {
  const COLORREF back = m_nFuturesState != 0 && m_nMarkSelection == 1 ? m_clrSelect : m_clrBack;
  QuickSetBackColor(3, -1, back);
  QuickSetBackColor(4, -1, back);
  if (GetSafeHwnd() != nullptr) {
    RedrawCell(3, -1);
    RedrawCell(4, -1);
  }
}

void COptionInfoJongmokGrid::ShowFuturesQuote(double price, double rate, int decimals) {
  FillDNumber(3, -1, price, decimals, DBL_MAX);
  FillDNumber(4, -1, rate, 2, DBL_MAX);
  const COLORREF colour = rate > 0 ? m_clrUp : rate < 0 ? m_clrDown : m_clrText;
  QuickSetTextColor(3, -1, colour);
  QuickSetTextColor(4, -1, colour);
  PaintFutures();
}

void COptionInfoJongmokGrid::SetValueCaption(const char* caption) {
  for (int c : {0, 4}) {
    QuickSetText(c, 1, caption);
    QuickSetAlignment(c, 1, kCentre);
    QuickSetTextColor(c, 1, m_clrCaptionText);
  }
  if (GetSafeHwnd() != nullptr) RedrawRow(1);
}

void COptionInfoJongmokGrid::SetFuturesMonthList(const char* text) {
  if (m_nMonthChooser) {
    QuickSetCellType(kStrikeCol, -1, kDropListType);
    QuickSetLabelText(kStrikeCol, -1, text);
    QuickSetTextColor(kStrikeCol, -1, m_clrHeadText);
  } else {
    QuickSetCellType(kStrikeCol, -1, 0);
    QuickSetText(kStrikeCol, -1, text);
    QuickSetAlignment(kStrikeCol, -1, kCentre);
  }
}

void COptionInfoJongmokGrid::SetFuturesMonthText(const char* text) {
  QuickSetText(kStrikeCol, -1, text);
  QuickSetAlignment(kStrikeCol, -1, kCentre);
  QuickSetTextColor(kStrikeCol, -1, m_clrHeadText);
  for (int c : {3, 4}) {
    QuickSetText(c, -1, "");
    QuickSetAlignment(c, -1, kLeft);
    QuickSetTextColor(c, -1, m_clrText);
  }
  if (GetSafeHwnd() != nullptr) RedrawRange2(kStrikeCol, -1, 4, -1);
}

// ---- Selection ------------------------------------------------------------------------------

int COptionInfoJongmokGrid::SelectRow(int col, LONG row) {
  const int isCall = IsCallCol(col);
  CUIntArray& rows = isCall ? m_arrCallRows : m_arrPutRows;
  rows.Add(static_cast<UINT>(row));
  Notify(WM_OPTINFO_CELL_SELECTED, isCall, row);
  return static_cast<int>(rows[rows.GetSize() - 1]);
}

// Returns the newest row still selected on the side, 0 when the side is now empty and -1 when the
// row was not selected. 0 lies below the first data row, so ToggleSelection reads it as no
// previous row.
int COptionInfoJongmokGrid::DeselectRow(int col, LONG row, int notify) {
  const int isCall = IsCallCol(col);
  CUIntArray& rows = isCall ? m_arrCallRows : m_arrPutRows;
  for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i) {
    if (static_cast<LONG>(rows[i]) != row) continue;
    rows.RemoveAt(i);
    if (notify) Notify(WM_OPTINFO_CELL_DESELECTED, isCall, row);
    return rows.GetSize() > 0 ? static_cast<int>(rows[rows.GetSize() - 1]) : 0;
  }
  return -1;
}

void COptionInfoJongmokGrid::ToggleSelection(int col, LONG row) {
  if (row < 0) {
    m_nFuturesState = m_nFuturesState == 0 ? -1 : 0;
    PaintFutures();
    if (m_nFuturesSelectable)
      Notify(m_nFuturesState != 0 ? WM_OPTINFO_CELL_SELECTED : WM_OPTINFO_CELL_DESELECTED, 0, -1);
    return;
  }
  const int side = IsCallCol(col);
  int& last = side ? m_nLastCallRow : m_nLastPutRow;
  const CUIntArray& rows = side ? m_arrCallRows : m_arrPutRows;
  // Each select or deselect leaves its answer as the last row of the side it acted on.
  auto deselect = [&](int onSide, LONG r) {
    const int answer = DeselectRow(onSide ? 1 : 3, r, 1);
    PaintRowSelection(onSide, r, 0);
    if (answer != -1) (onSide ? m_nLastCallRow : m_nLastPutRow) = answer;
  };
  auto select = [&]() {
    last = SelectRow(col, row);
    PaintRowSelection(side, row, 1);
  };
  if (Holds(rows, row)) {
    deselect(side, row);
  } else if (m_nMaxPerSide == 1 && m_nSingleAcross) {
    // The new row is selected before the old one goes, so the owner never sees an empty selection
    // in between. With call row 5 held and put row 7 clicked, put 7 is reported as selected, then
    // call 5 as deselected.
    const int prevSide = m_nLastSide;
    const int prevLast = prevSide ? m_nLastCallRow : m_nLastPutRow;
    select();
    if (prevLast >= kFirstDataRow && !(prevSide == side && prevLast == row)) deselect(prevSide, prevLast);
  } else if (m_nMaxPerSide == 1) {
    // The old row must be copied because select() overwrites last, which is a reference to the
    // same member.
    const int prevLast = last;
    select();
    if (prevLast >= kFirstDataRow && prevLast != row) deselect(side, prevLast);
  } else if (m_nMaxPerSide > 1) {
    // At the cap the newest row makes room: with a cap of 3 and rows 4, 6, 9 chosen in that order,
    // clicking 12 leaves 4, 6, 12.
    if (rows.GetSize() >= m_nMaxPerSide) deselect(side, last);
    select();
  } else {
    select();
  }
  m_nLastSide = side;
}

void COptionInfoJongmokGrid::OnDataCellClick(int col, LONG row) {
  if (col == kStrikeCol || col < 0 || col > 4 || row < kFirstDataRow || row >= GetNumberRows()) return;
  const int side = IsCallCol(col);
  const bool selected = Holds(side ? m_arrCallRows : m_arrPutRows, row);
  const INT_PTR total = m_arrCallRows.GetSize() + m_arrPutRows.GetSize();
  // In single mode a click may not take the total below m_nMinSelect: with a minimum of 1 and one
  // row held, 1 < 2 holds and the click is ignored.
  if (selected && m_nMaxPerSide == 1 && total < m_nMinSelect + 1) return;
  ToggleSelection(col, row);
  // Goes out after the selected and deselected messages of the toggle; the list window depends on
  // that order to tell a removal from an addition.
  Notify(side ? WM_OPTINFO_CALL_CLICK : WM_OPTINFO_PUT_CLICK, static_cast<WPARAM>(col), row);
}

void COptionInfoJongmokGrid::ClearSelection() {
  // DeselectRow shortens the array, which ends the loop, and reports each row, so the owner must
  // still hold the symbols of the old series here.
  while (m_arrCallRows.GetSize() > 0) {
    const LONG row = static_cast<LONG>(m_arrCallRows[m_arrCallRows.GetSize() - 1]);
    PaintRowSelection(1, row, 0);
    DeselectRow(1, row, 1);
  }
  while (m_arrPutRows.GetSize() > 0) {
    const LONG row = static_cast<LONG>(m_arrPutRows[m_arrPutRows.GetSize() - 1]);
    PaintRowSelection(0, row, 0);
    DeselectRow(3, row, 1);
  }
  m_nLastCallRow = m_nLastPutRow = -1;
  // The at-the-money mark is just forgotten, not repainted, and the futures state is reset without
  // a message to the owner.
  m_nAtmRow = -1;
  m_nFuturesState = 0;
  m_nLastSide = 0;
  PaintFutures();
}

// Marks the new row, then restores the old one unless it is the same row. An index of -1 removes
// the mark.
void COptionInfoJongmokGrid::HighlightAtmRow(int index, int noAutoSelect) {
  const LONG row = index + kFirstDataRow;
  const bool valid = index >= 0 && row < GetNumberRows();
  if (valid) {
    QuickSetTextColor(kStrikeCol, row, kAtmText);
    QuickSetBackColor(kStrikeCol, row, kAtmBack);
    if (GetSafeHwnd() != nullptr) RedrawCell(kStrikeCol, row);
  }
  if (m_nAtmRow >= kFirstDataRow && m_nAtmRow != row && m_nAtmRow < GetNumberRows()) {
    QuickSetTextColor(kStrikeCol, m_nAtmRow, m_clrHeadText);
    QuickSetBackColor(kStrikeCol, m_nAtmRow, m_clrHeadBack);
    if (GetSafeHwnd() != nullptr) RedrawCell(kStrikeCol, m_nAtmRow);
  }
  m_nAtmRow = valid ? static_cast<int>(row) : -1;
  // The automatic first choice is made when both sides are still empty and marking is on; it picks
  // the call and, unless singleAcross is set, the put of the same strike.
  if (noAutoSelect || !valid || m_nMarkSelection != 1 || m_arrCallRows.GetSize() > 0 || m_arrPutRows.GetSize() > 0)
    return;
  ToggleSelection(1, row);
  Notify(WM_OPTINFO_CALL_CLICK, 1, row);
  if (m_nSingleAcross == 0) {
    ToggleSelection(3, row);
    Notify(WM_OPTINFO_PUT_CLICK, 3, row);
  }
}

// ---- Library overrides ----------------------------------------------------------------------

void COptionInfoJongmokGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  COptionGrid::OnLClicked(col, row, updn, rect, point, processed);
  if (updn) {
    if (row >= kFirstDataRow) OnDataCellClick(col, row);
    return;
  }
  if (processed || col < 0 || row < 0 || GetSafeHwnd() == nullptr || !IsLClickEvent(col, row)) return;
  if (m_nClickTimer) KillTimer(TIV_TIMER_CLICK_LINK);
  m_nClickTimer = SetTimer(TIV_TIMER_CLICK_LINK, 500, nullptr);
}

void COptionInfoJongmokGrid::OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  COptionGrid::OnTH_LClicked(col, row, updn, rect, point, processed);
  if (!updn || (col != 3 && col != 4) || !m_nFuturesSelectable) return;
  // The futures quote lives in the heading row, so the click is passed on as row -1 whatever row
  // came in; OnPutClick maps it to the futures.
  ToggleSelection(col, -1);
  Notify(WM_OPTINFO_PUT_CLICK, static_cast<WPARAM>(col), -1);
}

int COptionInfoJongmokGrid::OnHint(int col, LONG row, int section, CString* text) {
  if (section == 1) {
    if (text != nullptr) text->Empty();
    return 1;
  }
  return COptionGrid::OnHint(col, row, section, text);
}

int COptionInfoJongmokGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  const int result = COptionGrid::OnCellTypeNotify(typeId, col, row, msg, param);
  if (msg == UGCT_DROPLISTSELECT) {
    // param is handed on as wParam, where OnHeadingChoice reads it as a pointer to the chosen
    // text; SendMessage is synchronous, so that text need not outlive this call.
    Notify(WM_OPTINFO_HEADING_CHOICE, static_cast<WPARAM>(param), 0);
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  return result;
}

CODE_TABLE* COptionInfoJongmokGrid::GetFullCode(int col, LONG row, CString& code) {
  code.Empty();
  auto* owner = dynamic_cast<COptionInfoJongmokListWnd*>(m_pOwner);
  if (col == kStrikeCol || owner == nullptr || owner->GetSafeHwnd() == nullptr) return nullptr;
  const CPtrArray& codes = IsCallCol(col) ? owner->GetCallCodes() : owner->GetPutCodes();
  // The code lists run against the ladder: with 10 strikes row 2 is slot 9 and row 11 is slot 0,
  // while row 12 gives -1 and is refused. CellSymbol uses the same formula and must change with
  // it.
  const INT_PTR slot = codes.GetSize() - row + 1;
  if (row < kFirstDataRow || slot < 0 || slot >= codes.GetSize()) return nullptr;
  auto* p = static_cast<CODE_TABLE*>(codes[slot]);
  if (p == nullptr) return nullptr;
  code = CString(p->szCode, static_cast<int>(::strnlen(p->szCode, sizeof p->szCode)));
  return p;
}
