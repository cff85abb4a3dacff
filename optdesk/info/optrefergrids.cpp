// The option reference board's tables: the common base (rows per strike, pushes drawn by a
// table of fields per column, the quote alert, the at-the-money mark, selection, clicks and
// the order dialog) and the six tables of the board's tabs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "dealpad/orderwindow.h"
#include "info/boardsteps.h"
#include "optdesk/optreferboard.h"
#include "symboltable/symboltable.h"
#include "tablekit/export.h"
#include "tablekit/layer.h"

namespace optrefer_grids {

using namespace optinfo;  // the boards' shared steps

constexpr int kMinWidth = 700;

// Fields of the columns: combined grids by call column 0-6 (puts mirror at 14 - c), single
// side grids by column.
const int kSiseCall[7] = {optrefer::kOpenInt, optrefer::kVolume, optrefer::kBid, optrefer::kAsk,
                          optrefer::kRate,    optrefer::kChange, optrefer::kPrice};
const int kSenseCall[7] = {optrefer::kVega, optrefer::kTheta,       optrefer::kGamma, optrefer::kDelta,
                           optrefer::kIV,   optrefer::kTheoretical, optrefer::kPrice};
// Index 0 is the strike column, which carries no pushed field; its -1 keeps the other entries
// lined up with their column numbers.
const int kSideSise[14] = {-1,
                           optrefer::kPrice, optrefer::kChange, optrefer::kAsk, optrefer::kBid, optrefer::kVolume,
                           optrefer::kOpenInt, optrefer::kTheoretical, optrefer::kDiffRate, optrefer::kOpen,
                           optrefer::kHigh, optrefer::kLow, optrefer::kIntrinsic, optrefer::kTimeValue};
const int kSideSense[13] = {-1,
                            optrefer::kPrice, optrefer::kChange, optrefer::kAsk, optrefer::kBid, optrefer::kVolume,
                            optrefer::kTheoretical, optrefer::kDiffRate, optrefer::kIV, optrefer::kDelta,
                            optrefer::kGamma, optrefer::kTheta, optrefer::kVega};

// One weight per grid column. SetupHeads copies as many entries as the grid has columns, so each
// table's length must match the column count.
const UINT kSiseWeights[15] = {680, 700, 620, 620, 600, 760, 640, 760, 640, 760, 600, 620, 620, 700, 680};
const UINT kSenseWeights[15] = {660, 660, 660, 660, 580, 760, 640, 760, 640, 760, 580, 660, 660, 660, 660};
const UINT kSideSiseWeights[14] = {760, 680, 760, 680, 680, 780, 720, 800, 720, 680, 680, 680, 690, 690};
const UINT kSideSenseWeights[13] = {760, 750, 800, 750, 750, 800, 820, 770, 760, 760, 760, 760, 760};

// Covers NaN and infinity as well as the board's own marker, so the cell setters can turn all of
// them into a dash.
bool Missing(double v) { return !std::isfinite(v) || v == optboard::kNoValue; }

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Code fields equal over 31 characters, trailing blanks aside.
bool SameCode(const char* a, const char* b) {
  // The 31 character limit allows for fields that fill up without a terminator. "ABC  " and "ABC"
  // both end at length 3 and compare equal; leading blanks still count.
  size_t la = ::strnlen(a, 31), lb = ::strnlen(b, 31);
  while (la > 0 && a[la - 1] == ' ') --la;
  while (lb > 0 && b[lb - 1] == ' ') --lb;
  return la == lb && std::memcmp(a, b, la) == 0;
}

// The fall marks of the shared list (lower limit, fall).
bool FallMark(const CUGCell& cell) {
  void* bitmap = cell.GetBitmap();
  if (bitmap == nullptr) return false;
  const int index = CBasicGridCtrl::GetStaticBitmapParam(bitmap);
  return index == QUOTE_MARK_LIMITDOWN || index == QUOTE_MARK_DOWN;
}

}  // namespace optrefer_grids

using namespace optrefer_grids;

// Strikes beyond the 25 shades keep the last one. Put shades are moved down on short tables so
// that the bottom row still gets the last shade: with 10 rows the shift is 15, so row 0 takes
// entry 15 and row 9 entry 24.
COLORREF optrefer::RowBackColor(long row, char side, long rows) {
  const long index = std::clamp<long>(row, 0, 24);
  if (side == '1') return kCallRows[index];
  if (side == '2') return kPutRows[std::clamp<long>(index + (rows < 25 ? 25 - rows : 0), 0, 24)];
  return kWhite;
}

// The tab number picks the class, so the case order must follow the tab order. The grid is
// allocated here and no pointer to it is kept; an unknown tab gives null.
COptionReferExGrid* optrefer::MakeGrid(int nTab) {
  switch (nTab) {
    case 0: return new COptionReferExSiseGrid;
    case 1: return new COptionReferExSenseGrid;
    case 2: return new COptionReferExCallSiseGrid;
    case 3: return new COptionReferExPutSiseGrid;
    case 4: return new COptionReferExCallSenseGrid;
    case 5: return new COptionReferExPutSenseGrid;
    default: return nullptr;
  }
}

// ---- COptionReferExGrid: set-up and rows ----------------------------------------------------

BEGIN_MESSAGE_MAP(COptionReferExGrid, CBasicGridCtrl)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &COptionReferExGrid::OnSendExcelCommand)
END_MESSAGE_MAP()

COptionReferExGrid::COptionReferExGrid() = default;

COptionReferExGrid::~COptionReferExGrid() { delete m_pBorderPen; }

// Gives -1 for a row without a record, so callers can tell it from a listed strike.
double COptionReferExGrid::GetRowStrikePrice(long row) {
  const OPTREF_ROW* rec = RowRecord(row);
  return rec != nullptr ? rec->dStrike : -1;
}

// Only moves the current position into the previous one. The derived versions call this first and
// then use both pairs to repaint, so it must run before they touch a row.
void COptionReferExGrid::SetSelectRow(int col, long row) {
  m_nPrevSelCol = m_nSelCol;
  m_nPrevSelRow = m_nSelRow;
  m_nSelCol = col;
  m_nSelRow = row;
}

void COptionReferExGrid::ReSelectCode() {}
// Takes one trade push: finds the row and side by code, stores the price for the order dialog,
// then fills only the columns this grid has, since ColumnOf gives -1 for the rest. Returns 1 when
// the code was found on a side shown here, otherwise 0.
int COptionReferExGrid::DrawAutoData(RT_TICK* t) {
  if (t == nullptr) return 0;
  char side = '0';
  const long row = FindCodeRow(t->szCode, side);
  OPTREF_ROW* rec = RowRecord(row);
  if (rec == nullptr || !ShowsSide(side)) return 0;
  const bool call = side == '1';
  const double price = Number(t->szPrice, sizeof t->szPrice);
  (call ? rec->dCallPrice : rec->dPutPrice) = price;
  // The reference is the previous close. It is kept in the record because DrawHokaData colours bid
  // and ask against it, and it must be set before the open, high and low cells below are compared
  // with it.
  double& reference = call ? rec->dCallReference : rec->dPutReference;
  if (ColumnOf(optrefer::kAsk, side) >= 0 || ColumnOf(optrefer::kOpen, side) >= 0)
    reference = Number(t->szPrevClose, sizeof t->szPrevClose);
  const COLORREF sign = SignColour(t->cSign);
  const COLORREF flat = TIV_AFX_DATA::GetData().clrTextSteady;
  const int d = rec->nPriceDecimals;
  int c;
  if ((c = ColumnOf(optrefer::kPrice, side)) >= 0) SetValueCell(c, row, price, d, sign, 1);
  if ((c = ColumnOf(optrefer::kChange, side)) >= 0) {
    // Change and rate are shown without a sign; direction comes from the colour and the mark in
    // the change cell. A change of -1.25 reads 1.25, and the export puts the minus back from the
    // mark.
    SetValueCell(c, row, std::fabs(Number(t->szChange, sizeof t->szChange)), d, sign, 0);
    DungrakMarkSetting(c, static_cast<int>(row), t->cSign);
  }
  if ((c = ColumnOf(optrefer::kRate, side)) >= 0) SetValueCell(c, row, std::fabs(Number(t->szRate, sizeof t->szRate)), 2, sign, 0);
  if ((c = ColumnOf(optrefer::kVolume, side)) >= 0) SetValueCell(c, row, Number(t->szVolume, sizeof t->szVolume), 0, flat, 0);
  if ((c = ColumnOf(optrefer::kOpenInt, side)) >= 0) SetValueCell(c, row, Number(t->szOpenInt, sizeof t->szOpenInt), 0, flat, 0);
  if ((c = ColumnOf(optrefer::kOpen, side)) >= 0) SetCompareCell(c, row, Number(t->szOpen, sizeof t->szOpen), reference, d);
  if ((c = ColumnOf(optrefer::kHigh, side)) >= 0) SetCompareCell(c, row, Number(t->szHigh, sizeof t->szHigh), reference, d);
  if ((c = ColumnOf(optrefer::kLow, side)) >= 0) SetCompareCell(c, row, Number(t->szLow, sizeof t->szLow), reference, d);
  // The alert may change the background of the side, so the repaint comes after it and shows
  // values and colour together.
  Alert(row, side, 1);
  RepaintSide(row, side);
  return 1;
}

// Fills the ask and bid cells from the first quote level only, coloured against the previous close
// that DrawAutoData stored. It raises no alert.
int COptionReferExGrid::DrawHokaData(RT_HOKA* h) {
  if (h == nullptr) return 0;
  char side = '0';
  const long row = FindCodeRow(h->szCode, side);
  OPTREF_ROW* rec = RowRecord(row);
  if (rec == nullptr || !ShowsSide(side)) return 0;
  const double reference = side == '1' ? rec->dCallReference : rec->dPutReference;
  const RT_HOKA_LEVEL& best = h->level[0];
  int c;
  if ((c = ColumnOf(optrefer::kAsk, side)) >= 0)
    SetCompareCell(c, row, Number(best.szAsk, sizeof best.szAsk), reference, rec->nPriceDecimals);
  if ((c = ColumnOf(optrefer::kBid, side)) >= 0)
    SetCompareCell(c, row, Number(best.szBid, sizeof best.szBid), reference, rec->nPriceDecimals);
  RepaintSide(row, side);
  return 1;
}

// Draws the calculated values for one option. Prices, rates and volatility get two decimals, the
// greeks four. It shares the row search and column lookup with the quote pushes but has its own
// seen flag in the alert.
int COptionReferExGrid::DrawGreeksData(GREEKS_DATA* g) {
  if (g == nullptr || g->pCodeTable == nullptr) return 0;
  char side = '0';
  const long row = FindCodeRow(g->pCodeTable->szCode, side);
  OPTREF_ROW* rec = RowRecord(row);
  if (rec == nullptr || !ShowsSide(side)) return 0;
  const GREEKS_VALUES& v = g->values;
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  const COLORREF flat = kit.clrTextSteady;
  int c;
  if ((c = ColumnOf(optrefer::kTheoretical, side)) >= 0) SetValueCell(c, row, v.dTheoretical, 2, flat, 0);
  if ((c = ColumnOf(optrefer::kDiffRate, side)) >= 0) {
    const double rate = v.dDiffRate;
    // Missing is tested first so that a value that cannot be compared takes the steady colour
    // rather than falling through to the down colour.
    const COLORREF colour = Missing(rate) || rate == 0 ? flat : rate > 0 ? kit.clrTextUp : kit.clrTextDown;
    SetValueCell(c, row, rate, 2, colour, 0);
  }
  if ((c = ColumnOf(optrefer::kIntrinsic, side)) >= 0) SetValueCell(c, row, v.dIntrinsic, 2, flat, 0);
  if ((c = ColumnOf(optrefer::kTimeValue, side)) >= 0) SetValueCell(c, row, v.dTimeValue, 2, flat, 0);
  if ((c = ColumnOf(optrefer::kIV, side)) >= 0) SetValueCell(c, row, v.dIV, 2, flat, 0);
  if ((c = ColumnOf(optrefer::kDelta, side)) >= 0) SetValueCell(c, row, v.dDelta, 4, flat, 0);
  if ((c = ColumnOf(optrefer::kGamma, side)) >= 0) SetValueCell(c, row, v.dGamma, 4, flat, 0);
  if ((c = ColumnOf(optrefer::kTheta, side)) >= 0) SetValueCell(c, row, v.dTheta, 4, flat, 0);
  if ((c = ColumnOf(optrefer::kVega, side)) >= 0) SetValueCell(c, row, v.dVega, 4, flat, 0);
  Alert(row, side, 0);
  RepaintSide(row, side);
  return 1;
}

void COptionReferExGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  SetMargin(2);
  SetNumberRows(0, 0);
  SetTH_NumberRows(2);
  SetTH_Height(22);
  SetTH_RowHeight(-1, 22);
  SetTH_RowHeight(-2, 22);
  // Two heading rows of 22 each make up the 44.
  SetTH_Height(44);
  CUGCtrl::SetVS_Width(16);
  if (kit.fontNormal.GetSafeHandle() != nullptr) SetDefFont(const_cast<CFont*>(&kit.fontNormal));
  SetCurrentCellMode(0);
  SetHighlightRow(0);
  // Centre uses the same two row heights to work out how many rows fit, so a change here must be
  // made there too.
  SetDefRowHeight(m_nSpecialHeight ? 28 : 22);
  delete m_pBorderPen;
  m_pBorderPen = new CPen(PS_SOLID, 1, kit.clrGridOuterBorder);
  // The derived class sets the column count, headings and weights here; the strike column resize
  // below needs those columns to exist.
  SetupColumns();
  SetMinWidthHeight(kMinWidth, 0);
  ColAutoResize(GetStrikeCol());
}

void COptionReferExGrid::Head(int col, long row, LPCSTR text, COLORREF back) {
  QuickSetText(col, row, text);
  QuickSetTextColor(col, row, kWhite);
  QuickSetAlignment(col, row, kCentre);
  QuickSetBackColor(col, row, back);
}

// Formats empty rows before any record is attached. The strike column gets borders but no
// background, because LoadOptionRows sets that itself; the other columns get the shade of their
// side, which depends on the total row count.
void COptionReferExGrid::InitialRows(long count) {
  InitialGrid(count, -10);
  for (long r = 0; r < count; ++r) {
    for (int c = 0; c < GetNumberCols(); ++c) {
      QuickSetTextColor(c, r, kBlack);
      if (c == GetStrikeCol()) {
        QuickSetAlignment(c, r, kCentre);
        QuickSetBorder(c, r, kStrikeBorder);
        QuickSetBorderColor(c, r, m_pBorderPen);
        continue;
      }
      QuickSetAlignment(c, r, kRight);
      QuickSetBackColor(c, r, optrefer::RowBackColor(r, SideOfColumn(c), count));
    }
  }
}

// Returns '1' for a call column, '2' for a put column and '0' for the strike column, which lies
// outside both ranges. Sides the grid does not show are skipped.
char COptionReferExGrid::SideOfColumn(int col) const {
  for (char side : {'1', '2'}) {
    if (!ShowsSide(side)) continue;
    int first = 0, last = -1;
    SideColumns(side, first, last);
    if (col >= first && col <= last) return side;
  }
  return '0';
}

// Each row's record hangs on its strike cell as the cell parameter. The cell owns it until
// ResetGridCell deletes it, so the pointer must not be kept across a reload.
OPTREF_ROW* COptionReferExGrid::RowRecord(long row) {
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  return reinterpret_cast<OPTREF_ROW*>(GetParamPoint(GetStrikeCol(), row));
}

CODE_TABLE* COptionReferExGrid::SideCode(long row, char side) {
  OPTREF_ROW* rec = RowRecord(row);
  if (rec == nullptr) return nullptr;
  return side == '1' ? rec->pCall : side == '2' ? rec->pPut : nullptr;
}

// Puts a call and a put with the same strike into one record and keeps the list sorted while it
// grows. A second code of the same type and strike replaces the first.
void COptionReferExGrid::AddOptionRow(CPtrArray& rows, CODE_TABLE* p) {
  CWnd* main = MainWindow();
  // The main window's answer sets the direction: 0 is ascending, 1 descending. Without a main
  // window the order is ascending; with another answer new strikes go to the end.
  const LRESULT order = main != nullptr ? main->SendMessage(WM_TIV_GET_FRAME_VALUE_F) : 0;
  const bool call = p->cOptionType == '1';
  INT_PTR at = 0;
  for (; at < rows.GetSize(); ++at) {
    auto* rec = static_cast<OPTREF_ROW*>(rows[at]);
    if (rec->dStrike == p->dStrikePrice) {
      (call ? rec->pCall : rec->pPut) = p;
      return;
    }
    // Stops at the first row that belongs after the new strike. Ascending with 100 and 105 in the
    // list, 102.5 stops at index 1 and is inserted between them.
    if (order == 0 && rec->dStrike > p->dStrikePrice) break;
    if (order == 1 && rec->dStrike < p->dStrikePrice) break;
  }
  auto* rec = new OPTREF_ROW;
  // Zeroing leaves the other side's code null and all seen, flash and selected flags off, which
  // the lookups and the alert rely on.
  std::memset(rec, 0, sizeof *rec);
  rec->dStrike = p->dStrikePrice;
  rec->nStrikeDecimals = Digit(p->cExtraFlag);
  rec->nPriceDecimals = Digit(p->cTickDecimals);
  (call ? rec->pCall : rec->pPut) = p;
  rows.InsertAt(at, rec);
}

// Rebuilds the table: collect the records, free the old ones, format the rows, then hand each new
// record to its strike cell. The local array only carries the pointers and does not free them. A
// null list leaves the table empty.
void COptionReferExGrid::LoadOptionRows(CPtrArray* pOptions) {
  CPtrArray rows;
  for (INT_PTR i = 0; pOptions != nullptr && i < pOptions->GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(pOptions->GetAt(i));
    if (p != nullptr && (p->cOptionType == '1' || p->cOptionType == '2')) AddOptionRow(rows, p);
  }
  ResetGridCell();
  // Row numbers from the old table mean nothing now. Without this reset the next selection or
  // at-the-money mark would restore the colours of an unrelated row.
  m_nAtmRow = -1;
  m_bCentred = 0;
  m_nSelCol = m_nPrevSelCol = -1;
  m_nSelRow = m_nPrevSelRow = -1;
  InitialRows(static_cast<long>(rows.GetSize()));
  const int s = GetStrikeCol();
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    auto* rec = static_cast<OPTREF_ROW*>(rows[r]);
    CUGCell cell;
    GetCell(s, static_cast<LONG>(r), &cell);
    cell.SetParam(reinterpret_cast<LONG_PTR>(rec));
    cell.SetText(ConvertDoubleToString(rec->dStrike, rec->nStrikeDecimals, 0));
    cell.SetTextColor(kBlack);
    COLORREF back = kStrikeBack;
    if (m_pSelectedCode != nullptr && (rec->pCall == m_pSelectedCode || rec->pPut == m_pSelectedCode)) {
      back = kSelected;
      (rec->pCall == m_pSelectedCode ? rec->bCallSelected : rec->bPutSelected) = 1;
    }
    cell.SetBackColor(back);
    SetCell(s, static_cast<LONG>(r), &cell);
  }
  ColAutoResize(s);
}

// Searches from the top and reports the side through the reference. When nothing matches, side is
// '0' and the result is -1, which RowRecord turns into null, so callers need only one check.
long COptionReferExGrid::FindCodeRow(const char* pszCode, char& side) {
  side = '0';
  if (pszCode == nullptr) return -1;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    OPTREF_ROW* rec = RowRecord(r);
    if (rec == nullptr) continue;
    if (rec->pCall != nullptr && SameCode(rec->pCall->szCode, pszCode)) {
      side = '1';
      return r;
    }
    if (rec->pPut != nullptr && SameCode(rec->pPut->szCode, pszCode)) {
      side = '2';
      return r;
    }
  }
  return -1;
}

// ---- Cells ----------------------------------------------------------------------------------

void COptionReferExGrid::SetValueCell(int col, long row, double value, int decimals, COLORREF colour, int zeroMissing) {
  // With zeroMissing set, a price of 0 shows a dash; without it, a volume of 0 is shown as a
  // number.
  if (Missing(value) || (zeroMissing && value == 0)) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, TIV_AFX_DATA::GetData().clrTextSteady);
    return;
  }
  QuickSetText(col, row, ConvertDoubleToString(value, decimals, 1));
  QuickSetTextColor(col, row, colour);
}

// Unlike SetValueCell, zero always gives a dash here. The colour comes from the comparison: with a
// reference of 2.50, 2.55 takes the up colour, 2.45 the down colour and 2.50 the steady one.
void COptionReferExGrid::SetCompareCell(int col, long row, double value, double reference, int decimals) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  if (value == 0 || Missing(value) || Missing(reference)) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, kit.clrTextSteady);
    return;
  }
  QuickSetText(col, row, ConvertDoubleToString(value, decimals, 1));
  QuickSetTextColor(col, row, value > reference ? kit.clrTextUp : value < reference ? kit.clrTextDown : kit.clrTextSteady);
}

COLORREF COptionReferExGrid::SideBack(long row, char side) {
  return optrefer::RowBackColor(row, side, GetNumberRows());
}

// Sets colours only; the caller has to redraw. For a side the grid does not show, last is -1 and
// the loop does nothing.
void COptionReferExGrid::PaintSide(long row, char side, COLORREF back) {
  int first = 0, last = -1;
  SideColumns(side, first, last);
  for (int c = first; c <= last; ++c) QuickSetBackColor(c, row, back);
}

void COptionReferExGrid::RepaintSide(long row, char side) {
  int first = 0, last = -1;
  SideColumns(side, first, last);
  if (last >= first) RedrawRange(first, row, last, row);
}

// ---- The quote alert ------------------------------------------------------------------------

void COptionReferExGrid::Alert(long row, char side, int seenIsQuote) {
  OPTREF_ROW* rec = RowRecord(row);
  if (rec == nullptr) return;
  const bool call = side == '1';
  int32_t& seen = seenIsQuote ? (call ? rec->bCallQuoteSeen : rec->bPutQuoteSeen)
                              : (call ? rec->bCallGreeksSeen : rec->bPutGreeksSeen);
  int32_t& flash = call ? rec->bCallFlash : rec->bPutFlash;
  const int selected = call ? rec->bCallSelected : rec->bPutSelected;
  if (m_bAlarm == 1 && row >= GetTopRow() && row <= GetBottomRow() && !flash && seen) {
    // A selected side keeps its selection colour, but the flash flag is still set, so deselecting
    // it during the flash paints the alert colour.
    if (!selected) PaintSide(row, side, kAlert);
    SetListUpdateTimer(1000);
    flash = 1;
  }
  seen = 1;
}

// Ends all running flashes: sides that are not selected get their row shade back and the flags are
// cleared so that the next push can flash again. Updates are held back during the loop and one
// redraw follows, only if something changed.
void COptionReferExGrid::ResetAutoSelectBar() {
  bool any = false;
  EnableUpdate(FALSE);
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    OPTREF_ROW* rec = RowRecord(r);
    if (rec == nullptr) continue;
    for (char side : {'1', '2'}) {
      int32_t& flash = side == '1' ? rec->bCallFlash : rec->bPutFlash;
      if (!flash) continue;
      if (!(side == '1' ? rec->bCallSelected : rec->bPutSelected)) PaintSide(r, side, SideBack(r, side));
      flash = 0;
      any = true;
    }
  }
  EnableUpdate(TRUE);
  if (any) RedrawAll();
}

// ---- At the money ---------------------------------------------------------------------------

long COptionReferExGrid::NearestRow(double dPrice) {
  long chosen = 0;
  double best = 0;
  bool found = false;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    OPTREF_ROW* rec = RowRecord(r);
    if (rec == nullptr || !(rec->dStrike > 0)) continue;
    const double gap = std::fabs(dPrice - rec->dStrike);
    if (!found || gap < best) {
      chosen = r;
      best = gap;
      found = true;
    }
  }
  return chosen;
}

void COptionReferExGrid::Centre(long row) {
  CRect client;
  GetClientRect(&client);
  const int h = std::max(1, m_nSpecialHeight ? 28 : 22);
  // Rounds up, so a partly visible row counts. A height of 300 with 22 per row gives 14, made odd
  // to 15 below so there is a middle row; row 20 then needs top row 20 - 7 = 13.
  int n = client.Height() > 0 ? (client.Height() + h - 1) / h : 0;
  if (n == 0 || row == 0) {
    SetTopRow(0);
  } else {
    if (n % 2 == 0) ++n;
    if (row - n / 2 >= 0) SetTopRow(row - n / 2);
  }
  m_bCentred = 1;
}

void COptionReferExGrid::SetUnderlyingPrice(double dPrice, int bRedraw) {
  if (GetNumberRows() <= 0) return;
  const long row = NearestRow(dPrice);
  // Only the first price after a load scrolls the table. Later prices move the mark but leave the
  // user's scroll position alone.
  if (!m_bCentred) Centre(row);
  const int s = GetStrikeCol();
  QuickSetTextColor(s, row, kAtmText);
  QuickSetBackColor(s, row, kAtmBack);
  if (bRedraw) RedrawCell(s, row);
  // The old mark is cleared only if it is on another row; otherwise this would wipe the mark just
  // painted.
  if (m_nAtmRow >= 0 && m_nAtmRow != row && m_nAtmRow < GetNumberRows()) {
    QuickSetTextColor(s, m_nAtmRow, kBlack);
    QuickSetBackColor(s, m_nAtmRow, kStrikeBack);
    if (bRedraw) RedrawCell(s, m_nAtmRow);
  }
  m_nAtmRow = row;
}

// An explicit request, so it centres even when the table has been centred before.
void COptionReferExGrid::ScrollToPrice(double dPrice) {
  if (GetNumberRows() <= 0) return;
  Centre(NearestRow(dPrice));
}

// ---- Clicks ---------------------------------------------------------------------------------

CODE_TABLE* COptionReferExGrid::GetFullCode(int col, LONG row, CString& code) {
  CODE_TABLE* p = SideCode(row, SideOfColumn(col));
  if (p == nullptr) return nullptr;
  code = CString(p->szCode, static_cast<int>(::strnlen(p->szCode, 31)));
  return p;
}

int COptionReferExGrid::IsLClickEvent(int col, LONG row) {
  CString code;
  return col >= 0 && GetFullCode(col, row, code) != nullptr ? 1 : 0;
}

void COptionReferExGrid::SendLink(CODE_TABLE* pCode) { SendScreenLink(this, pCode); }

// The press selects and the release sends the link, so one click does each once. With
// m_nSpecialHeight set, the press does not select.
void COptionReferExGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  if (!m_nSpecialHeight && updn) SetSelectRow(col, row);
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (!updn && !processed) {
    CString code;
    if (CODE_TABLE* p = GetFullCode(col, row, code)) SendLink(p);
  }
}

// Sends the link and then opens the order dialog for one contract at the last price stored by
// DrawAutoData, which is 0 until a quote has arrived.
void COptionReferExGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnDClicked(col, row, rect, point, processed);
  if (col < 0 || col >= GetNumberCols() || row < 0) return;
  CString code;
  CODE_TABLE* p = GetFullCode(col, row, code);
  OPTREF_ROW* rec = RowRecord(row);
  if (p == nullptr || rec == nullptr) return;
  SendLink(p);
  ORDERDLG_INFO info;
  std::memset(&info, 0, sizeof info);
  info.pCodeTable = p;
  info.nReplaceKind = 4;
  info.nQty = 1;
  info.dPrice = p == rec->pCall ? rec->dCallPrice : rec->dPutPrice;
  OpenOrderDialog(info);
}

// The screen details must be handed over before DoModal, which blocks until the dialog closes.
// Without a parent screen the dialog opens without them.
void COptionReferExGrid::OpenOrderDialog(const ORDERDLG_INFO& info) {
  COrderDlg dlg(this, 0, info);
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    dlg.PreInitScreenInfo(screen->GetScreenNo(), static_cast<int>(screen->GetScreenTR()), screen);
  dlg.DoModal();
}

void COptionReferExGrid::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == TIV_TIMER_CLICK_LINK) {
    // Stopped first so that it fires once per start. The option is taken from the current cell
    // when the timer fires.
    KillTimer(TIV_TIMER_CLICK_LINK);
    m_nClickTimer = 0;
    const int col = GetCurrentCol();
    const LONG row = GetCurrentRow();
    CString code;
    CODE_TABLE* p = IsLClickEvent(col, row) ? GetFullCode(col, row, code) : nullptr;
    CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this);
    CWnd* main = MainWindow();
    if (p == nullptr || screen == nullptr || main == nullptr) return;
    // The notice and code text live on the stack. That works because SendMessage returns only
    // after the receiver is done; a posted message would point to dead memory.
    TIV_CLICK_LINK notice = MakeClickLink(screen, p);
    main->SendMessage(WM_TIV_START_SYMBOL_LINK, reinterpret_cast<WPARAM>(&code), reinterpret_cast<LPARAM>(&notice));
    return;
  }
  CBasicGridCtrl::OnTimer(nIDEvent);
}

void COptionReferExGrid::OnDestroy() {
  if (m_nClickTimer != 0) {
    KillTimer(TIV_TIMER_CLICK_LINK);
    m_nClickTimer = 0;
  }
  // The records are reachable only through the cells, so they are freed while the grid can still
  // be read, before the base class tears down.
  ResetGridCell();
  CBasicGridCtrl::OnDestroy();
}

// The only place where row records are deleted. The cell parameter is cleared right after, so no
// cell keeps a dangling pointer. Calling it on an empty table does nothing harmful, as the loop
// does not run.
void COptionReferExGrid::ResetGridCell() {
  const int s = GetStrikeCol();
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    CUGCell cell;
    GetCell(s, r, &cell);
    delete reinterpret_cast<OPTREF_ROW*>(cell.GetParam());
    cell.SetParam(0);
    SetCell(s, r, &cell);
    for (int c = 0; c < GetNumberCols(); ++c) {
      QuickSetText(c, r, "");
      QuickSetBackColor(c, r, kWhite);
    }
  }
  SetNumberRows(0, 0);
}

void COptionReferExGrid::OnSize(UINT nType, int cx, int cy) {
  CUGCtrl::SetHS_Height(cx < kMinWidth ? 16 : 0);
  CBasicGridCtrl::OnSize(nType, cx, cy);
  ColAutoResize(GetStrikeCol());
  // Strike column 7 means a combined grid. When it is too narrow, it scrolls halfway so the
  // strikes come into view instead of only the calls: a largest left column of 6 gives (6 + 1) / 2
  // = 3.
  if (cx < kMinWidth && GetStrikeCol() == 7) {
    const int range = m_GI->m_maxLeftCol;
    SetLeftCol((range + 1) / 2);
  }
}

void COptionReferExGrid::OnSendExcelCommand() { SendExcelData(); }

// ---- Combined grids -------------------------------------------------------------------------

void COptionReferExCombinedGrid::SideColumns(char side, int& first, int& last) const {
  first = side == '1' ? 0 : side == '2' ? 8 : 0;
  last = side == '1' ? 6 : side == '2' ? 14 : -1;
}

// The heading string is read by position: 0 call title, 1 to 7 call columns, 8 strike, 9 put
// title, 10 to 16 put columns. A changed string must keep this order.
void COptionReferExCombinedGrid::SetupHeads(UINT nHeads, const UINT* pWeights) {
  SetNumberCols(15, 0);
  CString heads;
  heads.LoadString(nHeads);
  JoinCells(0, -2, 6, -2);
  Head(0, -2, ConvertStringTable(heads, 0), kCallHead);
  JoinCells(8, -2, 14, -2);
  Head(8, -2, ConvertStringTable(heads, 9), kPutHead);
  JoinCells(7, -2, 7, -1);
  Head(7, -2, ConvertStringTable(heads, 8), kStrikeHead);
  for (int c = 0; c < 7; ++c) {
    Head(c, -1, ConvertStringTable(heads, 1 + c), kCallHead);
    Head(8 + c, -1, ConvertStringTable(heads, 10 + c), kPutHead);
  }
  m_arrColPercent.RemoveAll();
  for (int c = 0; c < 15; ++c) m_arrColPercent.Add(pWeights[c]);
}

void COptionReferExCombinedGrid::SetSelectRow(int col, long row) {
  // The strike column belongs to neither side, so clicking it leaves the selection as it is.
  if (col == 7) return;
  COptionReferExGrid::SetSelectRow(col, row);
  auto restore = [this](int c, long r, bool select) {
    OPTREF_ROW* rec = RowRecord(r);
    if (c < 0 || r < 0 || rec == nullptr || c == 7) return;
    const char side = c < 7 ? '1' : '2';
    int32_t& selected = side == '1' ? rec->bCallSelected : rec->bPutSelected;
    if (select) {
      PaintSide(r, side, kSelected);
      selected = 1;
    } else {
      const int flash = side == '1' ? rec->bCallFlash : rec->bPutFlash;
      // A side that is still flashing goes back to the alert colour, not its row shade, and
      // ResetAutoSelectBar restores the shade later.
      PaintSide(r, side, flash ? kAlert : SideBack(r, side));
      selected = 0;
    }
    RedrawRow(r);
  };
  // The old side is released before the new one is marked. When the same side is clicked again,
  // the reverse order would clear the selection just made.
  restore(m_nPrevSelCol, m_nPrevSelRow, false);
  restore(m_nSelCol, m_nSelRow, true);
}

// Finds the remembered code again and selects its side. Columns 6 and 8 merely stand for the call
// and put side; any other column of the side would paint the same range.
void COptionReferExCombinedGrid::ReSelectCode() {
  if (m_pSelectedCode == nullptr) return;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    OPTREF_ROW* rec = RowRecord(r);
    if (rec == nullptr) continue;
    if (rec->pCall == m_pSelectedCode) return SetSelectRow(6, r);
    if (rec->pPut == m_pSelectedCode) return SetSelectRow(8, r);
  }
}

int COptionReferExSiseGrid::ColumnOf(int field, char side) const {
  for (int c = 0; c < 7; ++c)
    if (kSiseCall[c] == field) return side == '1' ? c : side == '2' ? 14 - c : -1;
  return -1;
}

void COptionReferExSiseGrid::SetupColumns() { SetupHeads(IDS_OPTREFER_SISE_HEAD, kSiseWeights); }

int COptionReferExSenseGrid::ColumnOf(int field, char side) const {
  for (int c = 0; c < 7; ++c)
    if (kSenseCall[c] == field) return side == '1' ? c : side == '2' ? 14 - c : -1;
  return -1;
}

void COptionReferExSenseGrid::SetupColumns() { SetupHeads(IDS_OPTREFER_SENSE_HEAD, kSenseWeights); }

CStringArray* COptionReferExSiseGrid::ExportTexts(int startCol, int endCol, LONG startRow, LONG endRow,
                                                   CStringArray* pOut) {
  pOut->RemoveAll();
  CUGCell cell, change;
  // Both ranges exclude their end, and MakeExcel_Data sizes its table by the same differences.
  for (LONG r = startRow; r < endRow; ++r) {
    for (int c = startCol; c < endCol; ++c) {
      CString text;
      if (GetCellIndirect(c, r, &cell) == UG_SUCCESS) text = TivExcelCellText(cell, -1);
      // Rate and change share the mark in the change cell: call columns 4 and 5 look at 5, put
      // columns 9 and 10 look at 9. A fall mark there restores the minus that the drawn text
      // leaves out; heading rows are skipped.
      const int changeCol = c == 4 || c == 5 ? 5 : c == 9 || c == 10 ? 9 : -1;
      if (changeCol >= 0 && r >= 0 && GetCellIndirect(changeCol, r, &change) == UG_SUCCESS && FallMark(change))
        text = "-" + text;
      pOut->Add(text);
    }
  }
  return pOut;
}

void COptionReferExSiseGrid::MakeExcel_Data(LPDISPATCH, int startCol, int endCol, LONG startRow, LONG endRow,
                                            COleSafeArray& array) {
  CStringArray texts;
  ExportTexts(startCol, endCol, startRow, endRow, &texts);
  CExcelTextTable table;
  table.Reset(endRow - startRow, endCol - startCol);
  // The texts arrive row by row, so the flat index is row times column count plus column. Both
  // sides must keep that layout.
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) table.texts[static_cast<size_t>(i)] = texts[i];
  TivFillExcelArray(table, array, nullptr);
}

// ---- Single-side grids ----------------------------------------------------------------------

void COptionReferExSideGrid::SideColumns(char side, int& first, int& last) const {
  first = 1;
  // All columns right of the strike belong to the grid's one side: 14 columns give 1 to 13. For
  // the other side the range 1 to -1 is empty.
  last = side == m_cSide ? const_cast<COptionReferExSideGrid*>(this)->GetNumberCols() - 1 : -1;
}

void COptionReferExSideGrid::SetupHeads(UINT nHeads, int nCols, const UINT* pWeights) {
  SetNumberCols(nCols, 0);
  CString heads;
  heads.LoadString(nHeads);
  const COLORREF back = m_cSide == '1' ? kCallHead : kPutHead;
  JoinCells(0, -2, 0, -1);
  Head(0, -2, ConvertStringTable(heads, 0), kStrikeHead);
  JoinCells(1, -2, nCols - 1, -2);
  Head(1, -2, Piece(IDS_OPTBOARD_TEXTS, m_cSide == '1' ? 0 : 1), back);
  for (int c = 1; c < nCols; ++c) Head(c, -1, ConvertStringTable(heads, c), back);
  // Keeps the strike column in place while the rest scrolls sideways.
  LockColumns(1);
  m_arrColPercent.RemoveAll();
  for (int c = 0; c < nCols; ++c) m_arrColPercent.Add(pWeights[c]);
}

void COptionReferExSideGrid::SetSelectRow(int col, long row) {
  COptionReferExGrid::SetSelectRow(col, row);
  // Released first for the same reason as in the combined grid: reselecting the same row must end
  // with it marked. A previous row of -1 gives no record and is skipped.
  if (OPTREF_ROW* old = RowRecord(m_nPrevSelRow)) {
    const int flash = m_cSide == '1' ? old->bCallFlash : old->bPutFlash;
    PaintSide(m_nPrevSelRow, m_cSide, flash ? kAlert : SideBack(m_nPrevSelRow, m_cSide));
    (m_cSide == '1' ? old->bCallSelected : old->bPutSelected) = 0;
    RedrawRow(m_nPrevSelRow);
  }
  if (col >= 0 && row >= 0) {
    if (OPTREF_ROW* rec = RowRecord(row)) {
      PaintSide(row, m_cSide, kSelected);
      (m_cSide == '1' ? rec->bCallSelected : rec->bPutSelected) = 1;
      RedrawRow(row);
    }
  }
}

void COptionReferExSideGrid::ReSelectCode() {
  if (m_pSelectedCode == nullptr) return;
  // Column 1 is just a valid column of the side; the whole side is painted whichever one is
  // passed.
  for (LONG r = 0; r < GetNumberRows(); ++r)
    if (SideCode(r, m_cSide) == m_pSelectedCode) return SetSelectRow(1, r);
}

int COptionReferExCallSiseGrid::ColumnOf(int field, char side) const {
  if (side != m_cSide) return -1;
  // Starts at 1 to pass over the strike entry. The other side always gets -1, so its pushes write
  // no cells here.
  for (int c = 1; c < 14; ++c)
    if (kSideSise[c] == field) return c;
  return -1;
}

void COptionReferExCallSiseGrid::SetupColumns() { SetupHeads(IDS_OPTREFER_SIDE_SISE_HEAD, 14, kSideSiseWeights); }

int COptionReferExCallSenseGrid::ColumnOf(int field, char side) const {
  if (side != m_cSide) return -1;
  // The bound is 13 because this table has one column fewer than the quote table; it must match
  // the count passed to SetupHeads.
  for (int c = 1; c < 13; ++c)
    if (kSideSense[c] == field) return c;
  return -1;
}

void COptionReferExCallSenseGrid::SetupColumns() { SetupHeads(IDS_OPTREFER_SIDE_SENSE_HEAD, 13, kSideSenseWeights); }
