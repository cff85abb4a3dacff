// The rank graph: one row per strike of the series, the call's bar growing leftwards and the
// put's rightwards from the strike column, both for one chosen measure and each side scaled
// to its own largest value; the strike nearest to the underlying marked.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/resourcestring.h"
#include "basekit/window_messages.h"
#include "gateway/quoterecords.h"
#include "info/boardsteps.h"
#include "optdesk/rankanalysis.h"
#include "symboltable/symboltable.h"
#include "tablekit/export.h"

namespace rankgraph {

// Entry i of this table captions radio i and, while measure i is shown, heads both bar columns, so
// its order has to follow Measure.
constexpr UINT kStrMeasures = 63062;
constexpr UINT kStrHeads = 63064;
using optinfo::kCallHead;
using optinfo::kPutHead;
using optinfo::kStrikeHead;
// The nearest strike is marked as the boards mark the at-the-money row.
constexpr COLORREF kNearText = optinfo::kAtmText, kNearBack = optinfo::kAtmBack;

// The values double as indexes into a record's call[] and put[], as entries of the caption table
// and as offsets from IDC_RANK_RADIO0. Inserting or moving one shifts all three together, and the
// test for i == 3 in OnCreate as well.
enum Measure { kRate, kVolume, kTurnover, kIv, kOpenInt, kOpenIntChange, kPrice, kChange };

TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// The field is cut to its width before atof sees it; blank or non-numeric text therefore gives 0,
// not an error.
double Number(const char* p, size_t n) { return std::atof(optinfo::Trimmed(p, n)); }


// Price and change follow the decimals of the series, rate and volatility show two, and the counts
// and turnover none.
int MeasureDecimals(int measure, const RankStrikeRecord& record) {
  if (measure == kRate || measure == kIv) return 2;
  if (measure == kPrice || measure == kChange) return record.nPriceDecimals;
  return 0;
}

}  // namespace rankgraph

// ---- The grid -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptRankAnalysisGraphGrid, CBasicGridCtrl)
  ON_WM_DESTROY()
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &COptRankAnalysisGraphGrid::OnExcelCommand)
END_MESSAGE_MAP()

COptRankAnalysisGraphGrid::COptRankAnalysisGraphGrid() = default;

// OnDestroy has normally emptied the array already; FreeBars then finds nothing to delete, so
// running it twice does no harm.
COptRankAnalysisGraphGrid::~COptRankAnalysisGraphGrid() { FreeBars(); }

void COptRankAnalysisGraphGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetVirtualFill(0);
  SetNumberRows(0);
  SetTH_NumberRows(2);
  SetTH_Height(44);
  CBasicGridCtrl::SetVS_Width(0);
  CBasicGridCtrl::SetHS_Height(0);
  SetDefFont(&rankgraph::Kit().fontNormal);
  SetNumberCols(3);
  // The strike heading spans both heading rows. The bar columns keep them apart: the side's name
  // in row -2, the measure's name, written by SetMeasure, in row -1.
  JoinCells(1, -2, 1, -1);
  SetMinWidthHeight(300, 0);
  m_arrColPercent.RemoveAll();
  // The three shares add up to 10000, so the strike column takes a tenth of the width and each
  // side 45 percent.
  m_arrColPercent.Add(4500);
  m_arrColPercent.Add(1000);
  m_arrColPercent.Add(4500);
  const CString heads = basekit::ResourceString(rankgraph::kStrHeads);
  const COLORREF backs[3] = {rankgraph::kCallHead, rankgraph::kStrikeHead, rankgraph::kPutHead};
  for (int c = 0; c < 3; ++c)
    for (LONG row : {-2L, -1L}) {
      QuickSetTextColor(c, row, RGB(255, 255, 255));
      QuickSetBackColor(c, row, backs[c]);
      QuickSetAlignment(c, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    }
  for (int c = 0; c < 3; ++c) QuickSetText(c, -2, ConvertStringTable(heads, c));
  // SetStrikeRows gives this index to the bar cells, so the type must be registered before rows
  // are filled.
  m_nBarType = AddCellType(&m_barType);
}

// The grid owns the bars, while the cells keep bare pointers to them as their param. SetStrikeRows
// and OnDestroy therefore remove the rows first, so that no cell can be painted from a deleted
// bar.
void COptRankAnalysisGraphGrid::FreeBars() {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) delete static_cast<BAR_GRAPH_DATA*>(m_arrBars[i]);
  m_arrBars.RemoveAll();
}

void COptRankAnalysisGraphGrid::OnDestroy() {
  SetNumberRows(0, FALSE);
  FreeBars();
  CBasicGridCtrl::OnDestroy();
}

void COptRankAnalysisGraphGrid::OnExcelCommand() { SendExcelData(); }

// The grid reports both press and release here; updn is non-zero on the press, so the menu opens
// once per click.
void COptRankAnalysisGraphGrid::OnRClicked(int col, LONG row, int updn, RECT*, POINT* point, int) {
  if (updn && m_nPopMenuEnabled) COptRankAnalysisTableGrid::TrackGridMenu(*this, m_CUGGrid, col, row, point);
}

// An index out of range falls back to measure 0. This changes the headings, the bar style and the
// scales but not the values in the bars, so FillBars has to follow before the new measure shows.
void COptRankAnalysisGraphGrid::SetMeasure(int measure) {
  m_nMeasure = measure >= 0 && measure < RANK_GRAPH_MEASURES ? measure : 0;
  const CString name = ConvertStringTable(basekit::ResourceString(rankgraph::kStrMeasures), m_nMeasure);
  QuickSetText(0, -1, name);
  QuickSetText(2, -1, name);
  const bool signColoured =
      m_nMeasure == rankgraph::kRate || m_nMeasure == rankgraph::kOpenIntChange || m_nMeasure == rankgraph::kChange;
  // Rate, open interest change and price change can be negative and get the first flag; volatility
  // alone gets the second.
  m_barType.InitBarGraphType(signColoured ? 1 : 0, m_nMeasure == rankgraph::kIv ? 1 : 0);
  // The bars point at these two members, so resetting them here reaches all rows without touching
  // a single bar.
  m_callRange = BAR_GRAPH_RANGE{0, 0};
  m_putRange = BAR_GRAPH_RANGE{0, 0};
  if (GetSafeHwnd() != nullptr) {
    RedrawCell(0, -1);
    RedrawCell(2, -1);
  }
}

// Rebuilds the rows from records that stay the caller's property: the strike cells keep pointers
// to them, so the records must outlive the rows. Passing an empty array is the way to detach the
// grid before records are freed.
void COptRankAnalysisGraphGrid::SetStrikeRows(const CPtrArray& strikes) {
  SetNumberRows(0, FALSE);
  FreeBars();
  // The old index means nothing among new rows; keeping it would make MarkNearest reset the
  // colours of an unrelated strike.
  m_nMarkedRow = -1;
  const LONG n = static_cast<LONG>(strikes.GetSize());
  SetNumberRows(n, FALSE);
  const COLORREF back = rankgraph::Kit().clrGridCellBack;
  CUGCell cell;
  for (LONG r = 0; r < n; ++r) {
    const auto* strike = static_cast<const RankStrikeRecord*>(strikes[r]);
    for (int side = 0; side < 2; ++side) {
      // Bars are appended call first, then put, which is the order RowBar counts on. The values
      // stay 0 until FillBars runs.
      auto* bar = new BAR_GRAPH_DATA{side == 0 ? 1 : 0, 0.0, 0.0, 0, side == 0 ? &m_callRange : &m_putRange};
      m_arrBars.Add(bar);
      const int col = side == 0 ? 0 : 2;
      QuickSetCellType(col, r, m_nBarType);
      GetCell(col, r, &cell);
      cell.SetParam(reinterpret_cast<LONG_PTR>(bar));
      SetCell(col, r, &cell);
    }
    QuickSetCellType(1, r, 0);
    QuickSetTextColor(1, r, rankgraph::Kit().clrTextSteady);
    QuickSetBackColor(1, r, back);
    QuickSetHBackColor(1, r, back);
    QuickSetBorder(1, r, UG_BDR_RTHIN | UG_BDR_BTHIN);
    QuickSetAlignment(1, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetText(1, r, ConvertDoubleToString(strike->dStrike, strike->nStrikeDecimals, 0));
    GetCell(1, r, &cell);
    cell.SetParam(reinterpret_cast<LONG_PTR>(strike));
    SetCell(1, r, &cell);
  }
  if (GetSafeHwnd() != nullptr) {
    CRect rc;
    GetClientRect(&rc);
    FitRows(rc.Height());
    ColAutoResize(m_nAutoResizeLastCol);
    RedrawAll();
  }
}

// Shares the height among n rows and the two heading rows, handing the r spare pixels out one each
// from the top. With height 507 and 18 strikes, b is 25 and r is 7: both headings and rows 0 to 4
// become 26 high, the other rows 25, which makes 507 exactly.
void COptRankAnalysisGraphGrid::FitRows(int height) {
  const LONG n = GetNumberRows();
  if (n < 1) return;
  const int b = height / static_cast<int>(n + 2);
  const int r = height - static_cast<int>(n + 2) * b;
  // At 22 pixels or less the rows would be too low, so their heights are left as they are and a
  // vertical scroll bar appears instead.
  if (b > 22) {
    CUGCtrl::SetVS_Width(0);
    const int first = r > 0 ? b + 1 : b, second = r > 1 ? b + 1 : b;
    SetTH_Height(first + second);
    SetTH_RowHeight(-2, first);
    SetTH_RowHeight(-1, second);
    for (LONG i = 0; i < n; ++i) SetRowHeight(i, r >= i + 3 ? b + 1 : b);
  } else {
    CUGCtrl::SetVS_Width(16);
  }
  AdjustComponentSizes();
}

// Reads back the record pointer that SetStrikeRows put in the strike cell. Heading rows and cells
// without a param give null, which callers have to expect.
RankStrikeRecord* COptRankAnalysisGraphGrid::RowStrike(LONG row) {
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  CUGCell cell;
  if (GetCellIndirect(1, row, &cell) != UG_SUCCESS || !cell.IsPropertySet(UGCELL_PARAM_SET)) return nullptr;
  return reinterpret_cast<RankStrikeRecord*>(cell.GetParam());
}

// Two bars per row, so the put of row 3 is element 7. A row outside the array gives null.
BAR_GRAPH_DATA* COptRankAnalysisGraphGrid::RowBar(LONG row, int put) {
  const INT_PTR at = row * 2 + (put ? 1 : 0);
  return row >= 0 && at < m_arrBars.GetSize() ? static_cast<BAR_GRAPH_DATA*>(m_arrBars[at]) : nullptr;
}

// Copies the chosen measure into the bars and works out each side's scale in the same pass. It
// paints nothing; a redraw is left to the caller.
void COptRankAnalysisGraphGrid::FillBars() {
  m_callRange = BAR_GRAPH_RANGE{DBL_MAX, 0};
  m_putRange = BAR_GRAPH_RANGE{DBL_MAX, 0};
  const int m = m_nMeasure;
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    const RankStrikeRecord* strike = RowStrike(r);
    for (int side = 0; side < 2; ++side) {
      BAR_GRAPH_DATA* bar = RowBar(r, side);
      if (bar == nullptr) continue;
      bar->nDirection = side == 0 ? 1 : 0;
      bar->dValue = strike != nullptr ? (side == 0 ? strike->call[m] : strike->put[m]) : 0.0;
      bar->dReference = 0;
      bar->nDecimals = strike != nullptr ? rankgraph::MeasureDecimals(m, *strike) : 0;
      bar->pRange = side == 0 ? &m_callRange : &m_putRange;
      // A value that is not a usable number stays in its bar but must not enter the scale, where
      // it would flatten all the other bars of that side.
      if (!std::isfinite(bar->dValue) || bar->dValue == DBL_MAX) continue;
      BAR_GRAPH_RANGE& range = side == 0 ? m_callRange : m_putRange;
      // Magnitudes are compared, so changes of -3.2 and 1.5 give a dMax of 3.2 and a fall can set
      // the scale as well as a rise.
      const double a = std::fabs(bar->dValue);
      range.dMax = std::max(range.dMax, a);
      // A volatility of 0.01 or less counts as absent for the lower end: 18.5, 0 and 21.2 give a
      // dMin of 18.5, not 0.
      if (m != rankgraph::kIv || a > 0.01) range.dMin = std::min(range.dMin, a);
    }
  }
}

void COptRankAnalysisGraphGrid::MarkNearest(double price) {
  const LONG n = GetNumberRows();
  if (n <= 0) return;
  const COLORREF back = rankgraph::Kit().clrGridCellBack;
  // The previous mark is undone first, since the nearest strike may have moved to another row.
  if (m_nMarkedRow >= 0 && m_nMarkedRow < n) {
    QuickSetTextColor(1, m_nMarkedRow, rankgraph::Kit().clrTextSteady);
    QuickSetBackColor(1, m_nMarkedRow, back);
    QuickSetHBackColor(1, m_nMarkedRow, back);
    if (GetSafeHwnd() != nullptr) RedrawCell(1, m_nMarkedRow);
  }
  LONG best = -1;
  double distance = 0;
  for (LONG r = 0; r < n; ++r) {
    const RankStrikeRecord* strike = RowStrike(r);
    if (strike == nullptr) continue;
    const double d = std::fabs(price - strike->dStrike);
    // The strict comparison keeps the upper row on a tie: at 341.25, with 340 listed above 342.5,
    // both are 1.25 away and 340 is marked.
    if (best < 0 || d < distance) {
      best = r;
      distance = d;
    }
  }
  m_nMarkedRow = best;
  if (best < 0) return;
  QuickSetTextColor(1, best, rankgraph::kNearText);
  QuickSetBackColor(1, best, rankgraph::kNearBack);
  QuickSetHBackColor(1, best, rankgraph::kNearBack);
  if (GetSafeHwnd() != nullptr) RedrawCell(1, best);
}

// Column 0 and anything left of it stand for the call, columns right of the strike for the put.
// Null comes back, with code untouched, for the strike column or a strike lacking an option on
// that side.
CODE_TABLE* COptRankAnalysisGraphGrid::GetFullCode(int col, LONG row, CString& code) {
  const RankStrikeRecord* strike = RowStrike(row);
  if (strike == nullptr || col == 1) return nullptr;
  CODE_TABLE* p = col <= 0 ? strike->pCall : strike->pPut;
  if (p == nullptr) return nullptr;
  // The length is bounded by the field because a code may fill it without a terminating zero.
  code = CString(p->szCode, static_cast<int>(::strnlen(p->szCode, sizeof p->szCode)));
  return p;
}

// The bar cells carry no text of their own, so their figures are formatted from the bar; headings
// and strikes are taken from the cell.
CString COptRankAnalysisGraphGrid::ExportText(int col, LONG row) {
  if (row >= 0 && (col == 0 || col == 2)) {
    const BAR_GRAPH_DATA* bar = RowBar(row, col == 2);
    return bar != nullptr ? ConvertDoubleToString(bar->dValue, bar->nDecimals, 1) : CString();
  }
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return CString();
  return TivExcelCellText(cell, -1);
}

void COptRankAnalysisGraphGrid::MakeExcel_Data(LPDISPATCH, int startCol, int endCol, LONG startRow, LONG endRow,
                                               COleSafeArray& array) {
  optinfo::FillExcelTexts(startCol, endCol, startRow, endRow, array,
                          [this](int col, LONG row) { return ExportText(col, row); });
}

// ---- The view -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptRankAnalysisGraphWnd, COptRankAnalysisBaseWnd)

BEGIN_MESSAGE_MAP(COptRankAnalysisGraphWnd, COptRankAnalysisBaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_CONTROL_RANGE(BN_CLICKED, IDC_RANK_RADIO0, IDC_RANK_RADIO0 + RANK_GRAPH_MEASURES - 1,
                   &COptRankAnalysisGraphWnd::OnRadio)
END_MESSAGE_MAP()

COptRankAnalysisGraphWnd::COptRankAnalysisGraphWnd() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
  // The frame is asked for the strike order, where SetJongInfoArray reads 0 as ascending and 1 as
  // descending. Without a main window the member keeps its initial value.
  if (main != nullptr && main->GetSafeHwnd() != nullptr)
    m_nStrikeOrder = static_cast<int>(main->SendMessage(WM_TIV_GET_FRAME_VALUE_F));
}

COptRankAnalysisGraphWnd::~COptRankAnalysisGraphWnd() { InitPtrArray<RankStrikeRecord>(&m_arrStrikes); }

int COptRankAnalysisGraphWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (COptRankAnalysisBaseWnd::OnCreate(lpcs) == -1) return -1;
  CFont* font = &rankgraph::Kit().fontNormal;
  const CString captions = basekit::ResourceString(rankgraph::kStrMeasures);
  int x = 4;
  for (int i = 0; i < RANK_GRAPH_MEASURES; ++i) {
    const CString caption = ConvertStringTable(captions, i);
    // Sixteen pixels per two characters plus room for the button: a caption of length 6 gets 71,
    // or 76 at index 3.
    const int width = 16 * (caption.GetLength() / 2) + (i == 3 ? 28 : 23);
    // WS_GROUP on the first radio alone makes them one group, in which checking one clears the
    // others.
    m_radios[i].Create(caption, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                       CRect(x, 3, x + width, 27), this, IDC_RANK_RADIO0 + i);
    m_radios[i].SetFont(font);
    m_radios[i].SetCheck(i == m_nRadioIdx ? 1 : 0);
    x += width + 2;
  }
  m_group.Create("", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(2, -9, x - 2, 29), this, IDC_RANK_GROUP);
  m_group.SetFont(font);
  // The box overlaps the radios and goes to the bottom of the z-order so that it does not cover
  // them.
  m_group.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!m_grid.Create(this, CRect(2, 30, std::max(lpcs->cx, 10), std::max(lpcs->cy, 40)), IDC_RANK_GRAPH_GRID)) return -1;
  m_nTopMargin = 30;
  return 0;
}

void COptRankAnalysisGraphWnd::ResizeControls() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Height() <= 61) return;
  const int cx = rc.Width() - 2, cy = rc.Height() - 31;
  m_grid.MoveWindow(2, 30, cx, cy);
  // MoveWindow sends WM_SIZE only when the size changes; the posted message arrives in either
  // case, after FitRows below has run.
  m_grid.PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
  CRect inner;
  m_grid.GetClientRect(&inner);
  m_grid.FitRows(inner.Height());
}

void COptRankAnalysisGraphWnd::SetRadioIdx(int index) {
  m_nRadioIdx = index >= 0 && index < RANK_GRAPH_MEASURES ? index : 0;
}

void COptRankAnalysisGraphWnd::SetMeasureHeader() { m_grid.SetMeasure(m_nRadioIdx); }

void COptRankAnalysisGraphWnd::InitialWnd() {
  SetRadioIdx(m_nRadioIdx);
  for (int i = 0; i < RANK_GRAPH_MEASURES; ++i)
    if (m_radios[i].GetSafeHwnd() != nullptr) m_radios[i].SetCheck(i == m_nRadioIdx ? 1 : 0);
  SetMeasureHeader();
  COptRankAnalysisBaseWnd::InitialWnd();
}

void COptRankAnalysisGraphWnd::OnRadio(UINT nID) { OnRadioChange(nID); }

// Checks are set by hand as well, so a call that does not come from a click leaves the radios
// right too. FillBars must come after SetMeasureHeader, which zeroes the scales.
void COptRankAnalysisGraphWnd::OnRadioChange(UINT id) {
  SetRadioIdx(static_cast<int>(id) - IDC_RANK_RADIO0);
  for (int i = 0; i < RANK_GRAPH_MEASURES; ++i)
    if (m_radios[i].GetSafeHwnd() != nullptr && m_radios[i].GetCheck() != (i == m_nRadioIdx ? 1 : 0))
      m_radios[i].SetCheck(i == m_nRadioIdx ? 1 : 0);
  SetMeasureHeader();
  m_grid.FillBars();
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.RedrawAll();
}

void COptRankAnalysisGraphWnd::ResetWnd() { SetJongInfoArray(m_pCodes, &m_arrStrikes); }

// Pairs the codes into one record per strike, in the order of m_nStrikeOrder. The grid is emptied
// first because its strike cells point into the old records; figures gathered in those are lost
// with them.
void COptRankAnalysisGraphWnd::SetJongInfoArray(CPtrArray* codes, CPtrArray* strikes) {
  m_grid.SetStrikeRows(CPtrArray());
  InitPtrArray<RankStrikeRecord>(strikes);
  if (codes == nullptr || codes->GetSize() == 0) return;
  for (INT_PTR i = 0; i < codes->GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(codes->GetAt(i));
    if (p == nullptr) continue;
    RankStrikeRecord* record = nullptr;
    // The size of the array means no place found yet. One pass looks for both the strike itself
    // and the first row it belongs before: with 340 and 345 ascending, 342.5 goes in at 1. If
    // nothing is found the record is appended.
    INT_PTR at = strikes->GetSize();
    for (INT_PTR k = 0; k < strikes->GetSize(); ++k) {
      auto* s = static_cast<RankStrikeRecord*>(strikes->GetAt(k));
      if (s->dStrike == p->dStrikePrice) {
        record = s;
        break;
      }
      if (at == strikes->GetSize() &&
          ((m_nStrikeOrder == 0 && s->dStrike > p->dStrikePrice) || (m_nStrikeOrder == 1 && s->dStrike < p->dStrikePrice)))
        at = k;
    }
    if (record == nullptr) {
      record = new RankStrikeRecord;
      record->dStrike = p->dStrikePrice;
      record->nStrikeDecimals = optinfo::DigitOr(p->cExtraFlag, 0);
      record->nPriceDecimals = optinfo::DigitOr(p->cTickDecimals, 2);
      strikes->InsertAt(at, record);
    }
    (p->cOptionType == '1' ? record->pCall : record->pPut) = p;
  }
  m_grid.SetStrikeRows(*strikes);
  m_grid.FillBars();
}

// Sets side to '1' for a call and '2' for a put. When the code is unknown both outputs stay as
// they were; either may be null if not wanted.
RankStrikeRecord* COptRankAnalysisGraphWnd::FindJongInfoArrayIdx(const char* code, char* side, int* index) {
  if (code == nullptr || *code == 0) return nullptr;
  for (INT_PTR i = 0; i < m_arrStrikes.GetSize(); ++i) {
    auto* s = static_cast<RankStrikeRecord*>(m_arrStrikes[i]);
    char found = 0;
    if (s->pCall != nullptr && optinfo::CodeText(s->pCall) == code)
      found = '1';
    else if (s->pPut != nullptr && optinfo::CodeText(s->pPut) == code)
      found = '2';
    if (found == 0) continue;
    if (side != nullptr) *side = found;
    if (index != nullptr) *index = static_cast<int>(i);
    return s;
  }
  return nullptr;
}

// An option's tick only updates its record, and the bars follow at the next FillBars; a tick of
// the underlying moves the mark at once.
void COptRankAnalysisGraphWnd::DrawSiseData(const RT_TICK* tick) {
  if (tick == nullptr) return;
  const CString code = optinfo::Trimmed(tick->szCode, sizeof tick->szCode);
  char side = 0;
  RankStrikeRecord* s = FindJongInfoArrayIdx(code, &side, nullptr);
  if (s == nullptr) {
    // An option of the series is looked for first: its code begins with the underlying's.
    if (!m_strUnderlyingCode.IsEmpty() && code.Left(m_strUnderlyingCode.GetLength()) == m_strUnderlyingCode) {
      m_dUnderlyingPrice = rankgraph::Number(tick->szPrice, sizeof tick->szPrice);
      m_grid.MarkNearest(m_dUnderlyingPrice);
    }
    return;
  }
  const bool call = side == '1';
  (call ? s->bCallQuote : s->bPutQuote) = 1;
  double* m = call ? s->call : s->put;
  m[rankgraph::kPrice] = rankgraph::Number(tick->szPrice, sizeof tick->szPrice);
  m[rankgraph::kChange] = rankgraph::Number(tick->szChange, sizeof tick->szChange);
  m[rankgraph::kRate] = rankgraph::Number(tick->szRate, sizeof tick->szRate);
  m[rankgraph::kVolume] = rankgraph::Number(tick->szVolume, sizeof tick->szVolume);
  const double turnover = rankgraph::Number(tick->szTurnover, sizeof tick->szTurnover);
  // A tick without turnover must not wipe out a figure already held, such as one from
  // InsertRefSiseData.
  if (turnover > 0) m[rankgraph::kTurnover] = turnover;
  m[rankgraph::kOpenInt] = rankgraph::Number(tick->szOpenInt, sizeof tick->szOpenInt);
  // The change is derived from the value stored just above: 1200 now against 1150 before gives 50.
  m[rankgraph::kOpenIntChange] = m[rankgraph::kOpenInt] - rankgraph::Number(tick->szPrevOpenInt, sizeof tick->szPrevOpenInt);
}

void COptRankAnalysisGraphWnd::DrawGreeksData(const GREEKS_DATA* greeks) {
  if (greeks == nullptr || greeks->pCodeTable == nullptr) return;
  for (INT_PTR i = 0; i < m_arrStrikes.GetSize(); ++i) {
    auto* s = static_cast<RankStrikeRecord*>(m_arrStrikes[i]);
    // Matched by the address of the code table entry, not by its text, so the greeks must refer to
    // the same entries the records were built from.
    if (s->pCall == greeks->pCodeTable) {
      s->bCallGreeks = 1;
      s->call[rankgraph::kIv] = greeks->values.dIV;
      return;
    }
    if (s->pPut == greeks->pCodeTable) {
      s->bPutGreeks = 1;
      s->put[rankgraph::kIv] = greeks->values.dIV;
      return;
    }
  }
}

void COptRankAnalysisGraphWnd::InsertRefSiseData(const BYTE* body, long length) {
  const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, length);
  for (int i = 0; i < reply.count; ++i) {
    const TR1110_ROW& row = reply.rows[i];
    char side = 0;
    RankStrikeRecord* s = FindJongInfoArrayIdx(optinfo::Trimmed(row.szCode, sizeof row.szCode), &side, nullptr);
    if (s == nullptr) continue;
    double& turnover = (side == '1' ? s->call : s->put)[rankgraph::kTurnover];
    // The reply only fills gaps: a turnover already delivered by a tick is kept.
    if (turnover == 0) turnover = rankgraph::Number(row.szAmount, sizeof row.szAmount);
  }
  ReDrawGridAll();
}

void COptRankAnalysisGraphWnd::ReDrawGridAll() {
  m_grid.FillBars();
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.RedrawAll();
}

void COptRankAnalysisGraphWnd::OnDestroy() {
  // The grid goes before the records because its strike cells still point to them.
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.DestroyWindow();
  COptRankAnalysisBaseWnd::OnDestroy();
  InitPtrArray<RankStrikeRecord>(&m_arrStrikes);
}
