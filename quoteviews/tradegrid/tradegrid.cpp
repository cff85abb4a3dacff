// Position and unfilled-order grids with their totals tail, and the account summary grid.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "quoteviews/tradegrid.h"
#include "symboltable/symboltable.h"
#include "tablekit/ugparts.h"

namespace {

constexpr UINT kHeadings = 60007;
constexpr UINT kTodayTotalCaption = 60008;
constexpr UINT kAccountLabels = 62982;
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr COLORREF kLabelText = RGB(67, 67, 67);
constexpr int kRowHeight = 22;
const UINT kFuturesShares[7] = {2400, 1600, 1100, 1100, 1600, 1100, 1100};
const UINT kOptionShares[7] = {1400, 1200, 1200, 2400, 1400, 1200, 1200};

const TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

enum Shade { kSteady, kRise, kFall, kNone };

COLORREF ShadeColour(Shade s) {
  switch (s) {
    case kRise: return Kit().clrTextUp;
    case kFall: return Kit().clrTextDown;
    default: return Kit().clrTextSteady;
  }
}

// Text colours of the data rows, by column: futures; option upper and lower rows.
const Shade kFuturesShades[7] = {kSteady, kSteady, kFall, kRise, kSteady, kRise, kFall};
const Shade kOptionUpper[7] = {kSteady, kRise, kFall, kSteady, kSteady, kRise, kFall};
const Shade kOptionLower[7] = {kSteady, kFall, kRise, kSteady, kSteady, kFall, kRise};
// Text colours of the futures tail, and of the option tail's rows.
const Shade kFuturesTail[7] = {kSteady, kSteady, kFall, kRise, kSteady, kRise, kFall};
const Shade kOptionTailLower[7] = {kSteady, kFall, kRise, kNone, kSteady, kFall, kRise};

CString Item(const CString& all, int i) {
  CString s;
  AfxExtractSubString(s, all, i, '|');
  return s;
}

bool IsNegative(int tally) { return tally == TALLY_SHORT || tally == TALLY_OPEN_SELL || tally == TALLY_CLOSE_SELL; }

bool IsUnfilled(int tally) { return tally != TALLY_SHORT && tally != TALLY_LONG; }

CString Number(int value) { return ConvertDoubleToString(static_cast<double>(value), 0, 1); }

}  // namespace

// ---- Totals tail ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTradeTailGrid, CBasicGridCtrl)

CTradeTailGrid::CTradeTailGrid() = default;
CTradeTailGrid::~CTradeTailGrid() = default;

void CTradeTailGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetMargin(2);
  SetVS_Width(0);
  SetHS_Height(0);
  SetSH_Width(0);
  SetTH_Height(0);
  SetUserSizingMode(0);
  SetVirtualFill(1);
  SetVirtualLine(1);
  SetNumberCols(7);
  SetDefRowHeight(kRowHeight);
  SetNumberRows(1);
  SetHoriLine(1);
}

void CTradeTailGrid::CopyParentColWidths() {
  auto* parent = dynamic_cast<CUGCtrl*>(GetParent());
  if (parent == nullptr) return;
  for (int c = 0; c < GetNumberCols() && c < parent->GetNumberCols(); ++c) SetColWidth(c, parent->GetColWidth(c));
  RedrawAll();
}

// ---- Trade grid -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFuoptTradeGrid, CBasicGridCtrl)

CFuoptTradeGrid::CFuoptTradeGrid() = default;

CFuoptTradeGrid::~CFuoptTradeGrid() {
  DestroyOwnedWindow(m_pTail);
}

void CFuoptTradeGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetMargin(2);
  SetHS_Height(0);
  SetVS_Width(16);
  SetSH_Width(0);
  SetTH_NumberRows(2);
  SetTH_Height(44);
  SetDefRowHeight(kRowHeight);
  SetUserSizingMode(0);
  SetVirtualFill(1);
  SetVirtualLine(1);
  SetPopMenu(1, 1);
  m_nNoneSelectIndex = AddCellType(&m_noneSelectCell);
  if (m_pTail == nullptr) m_pTail = new CTradeTailGrid;
  if (m_pTail->GetSafeHwnd() == nullptr) m_pTail->Create(this, CRect(0, 0, 0, 0), static_cast<UINT>(-1));
  if (m_pTail->GetSafeHwnd() != nullptr)
    m_pTail->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CFuoptTradeGrid::SetTradeKind(int nKind) {
  m_nTradeKind = nKind == TRADE_KIND_OPTIONS ? TRADE_KIND_OPTIONS : TRADE_KIND_FUTURES;
  const bool options = m_nTradeKind == TRADE_KIND_OPTIONS;
  if (m_pTail != nullptr && m_pTail->GetSafeHwnd() != nullptr) {
    m_pTail->ResetGridCell();
    m_pTail->SetNumberRows(options ? 2 : 1);
    for (LONG r = 0; r < m_pTail->GetNumberRows(); ++r) m_pTail->SetRowHeight(r, kRowHeight);
    for (int c = 0; c < 7; ++c)
      for (LONG r = 0; r < m_pTail->GetNumberRows(); ++r) m_pTail->QuickSetBorder(c, r, 0);
    if (options) {
      m_pTail->JoinCells(3, 0, 3, 1);
      for (int c : {0, 1, 4, 5, 6}) m_pTail->QuickSetBorder(c, 0, UG_BDR_BTHIN);
      m_pTail->QuickSetBorder(2, 0, UG_BDR_RTHIN | UG_BDR_BTHIN);
      m_pTail->QuickSetBorder(2, 1, UG_BDR_RTHIN);
      m_pTail->QuickSetBorder(3, 0, UG_BDR_RTHIN);
    } else {
      m_pTail->QuickSetBorder(0, 0, UG_BDR_RTHIN);
    }
  }
  // Headings of the other layout are split before this one's are joined.
  for (int row = -3; row <= -1; ++row)
    for (int c = 0; c < 7; ++c) UnJoinCells(c, row);
  SetNumberCols(7);
  if (options) {
    SetTH_NumberRows(3);
    SetTH_Height(66);
    SetMultiSelectMode(1);
    SetCurrentCellMode(2);
    SetHighlightRow(0);
    SetVirtualLine(0);
    SetHoriLine(1);
  } else {
    SetTH_NumberRows(2);
    SetTH_Height(44);
    SetCurrentCellMode(2);
    SetHighlightRow(1);
    SetVirtualLine(1);
    SetHoriLine(0);
  }
  m_arrColPercent.RemoveAll();
  for (UINT share : options ? kOptionShares : kFuturesShares) m_arrColPercent.Add(share);

  CString all;
  all.LoadString(kHeadings);
  for (int row = -3; row <= -1; ++row)
    for (int c = 0; c < 7; ++c) QuickSetText(c, row, "");
  if (options) {
    for (int side = 0; side < 2; ++side) {
      const int base = side * 4;
      QuickSetText(base, -3, Item(all, side == 0 ? 9 : 12));
      JoinCells(base, -3, base + 2, -3);
      QuickSetText(base, -2, Item(all, side == 0 ? 8 : 11));
      JoinCells(base, -2, base + 2, -2);
      QuickSetText(base, -1, Item(all, 3));
      QuickSetText(base + 1, -1, Item(all, 4));
      JoinCells(base + 1, -1, base + 2, -1);
    }
    QuickSetText(3, -3, Item(all, 10));
    JoinCells(3, -3, 3, -1);
  } else {
    QuickSetText(0, -2, Item(all, 0));
    JoinCells(0, -2, 0, -1);
    QuickSetText(1, -2, Item(all, 1));
    JoinCells(1, -2, 3, -2);
    QuickSetText(4, -2, Item(all, 2));
    JoinCells(4, -2, 6, -2);
    for (int base : {1, 4}) {
      QuickSetText(base, -1, Item(all, 3));
      QuickSetText(base + 1, -1, Item(all, 4));
      JoinCells(base + 1, -1, base + 2, -1);
    }
  }
  for (int row = -3; row <= -1; ++row)
    for (int c = 0; c < 7; ++c) QuickSetAlignment(c, row, kCentre);

  if (m_pTail != nullptr && m_pTail->GetSafeHwnd() != nullptr) {
    const int textCol = options ? 3 : 0;
    m_pTail->QuickSetText(textCol, 0, TotalCaption());
    SetTailColours();
    for (LONG r = 0; r < m_pTail->GetNumberRows(); ++r)
      for (int c = 0; c < 7; ++c) m_pTail->QuickSetAlignment(c, r, c == textCol && r == 0 ? kCentre : kRight);
  }
  ColAutoResize(6);
  return options ? 3 : 0;
}

CString CFuoptTradeGrid::TotalCaption() const {
  CString text;
  if (m_bTodayTotals) {
    text.LoadString(kTodayTotalCaption);
  } else {
    CString all;
    all.LoadString(kHeadings);
    text = Item(all, 7);
  }
  return text;
}

void CFuoptTradeGrid::SetTodayTotals(BOOL bToday) {
  m_bTodayTotals = bToday ? TRUE : FALSE;
  if (m_pTail == nullptr || m_pTail->GetSafeHwnd() == nullptr) return;
  const int textCol = m_nTradeKind == TRADE_KIND_OPTIONS ? 3 : 0;
  const CString caption = TotalCaption();
  if (m_pTail->QuickGetText(textCol, 0) == caption) return;
  m_pTail->QuickSetText(textCol, 0, caption);
  m_pTail->RedrawCell(textCol, 0);
}

void CFuoptTradeGrid::SetTailColours() {
  if (m_nTradeKind == TRADE_KIND_OPTIONS) {
    for (int c = 0; c < 7; ++c) {
      m_pTail->QuickSetTextColor(c, 0, ShadeColour(kOptionUpper[c]));
      if (kOptionTailLower[c] != kNone) m_pTail->QuickSetTextColor(c, 1, ShadeColour(kOptionTailLower[c]));
    }
  } else {
    for (int c = 0; c < 7; ++c) m_pTail->QuickSetTextColor(c, 0, ShadeColour(kFuturesTail[c]));
  }
}

TRADE_ROW_TALLY* CFuoptTradeGrid::Record(int col, LONG row) {
  if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols()) return nullptr;
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return nullptr;
  return reinterpret_cast<TRADE_ROW_TALLY*>(cell.GetParam());
}

void CFuoptTradeGrid::SetRecord(int col, LONG row, TRADE_ROW_TALLY* pRecord) {
  CUGCell cell;
  GetCell(col, row, &cell);
  delete reinterpret_cast<TRADE_ROW_TALLY*>(cell.GetParam());
  cell.SetParam(reinterpret_cast<LONG_PTR>(pRecord));
  SetCell(col, row, &cell);
}

void CFuoptTradeGrid::AddSymbolRow(CODE_TABLE* pCode, int row, int nKind, int nTextCol) {
  if (pCode == nullptr || row < 0) return;
  const LONG need = nKind == TRADE_KIND_OPTIONS ? row + 2 : row + 1;
  if (GetNumberRows() < need) SetNumberRows(need, 0);
  if (nKind == TRADE_KIND_FUTURES) {
    CString code(pCode->szCode, static_cast<int>(::strnlen(pCode->szCode, sizeof pCode->szCode)));
    code.TrimRight();
    QuickSetText(nTextCol, row, code);
    QuickSetAlignment(nTextCol, row, kLeft);
    for (int c = 0; c < 7; ++c) QuickSetTextColor(c, row, ShadeColour(kFuturesShades[c]));
    SetRecord(0, row, new TRADE_ROW_TALLY{pCode, {}});
    for (int c = 0; c < GetNumberCols(); ++c)
      if (c != nTextCol) QuickSetAlignment(c, row, kRight);
    return;
  }
  for (int c = 0; c < 7; ++c) {
    QuickSetTextColor(c, row, ShadeColour(kOptionUpper[c]));
    QuickSetTextColor(c, row + 1, ShadeColour(kOptionLower[c]));
  }
  SetRecord(pCode->cOptionType == '2' ? 4 : 0, row, new TRADE_ROW_TALLY{pCode, {}});
  for (int c = 0; c < GetNumberCols(); ++c) {
    if (c == nTextCol) continue;
    QuickSetAlignment(c, row, kRight);
    QuickSetAlignment(c, row + 1, kRight);
  }
}

TRADE_ROW_TALLY* CFuoptTradeGrid::FindSymbolCell(CODE_TABLE* pCode, int& row, int& col) {
  row = -1;
  col = -1;
  if (pCode == nullptr) return nullptr;
  const bool options = m_nTradeKind == TRADE_KIND_OPTIONS;
  for (LONG r = 0; r < GetNumberRows(); r += options ? 2 : 1) {
    TRADE_ROW_TALLY* rec = Record(0, r);
    if (rec != nullptr && rec->pCode == pCode) {
      row = static_cast<int>(r);
      col = options ? 0 : 1;
      return rec;
    }
    if (options && pCode->cOptionType == '2') {
      rec = Record(4, r);
      if (rec != nullptr && rec->pCode == pCode) {
        row = static_cast<int>(r);
        col = 4;
        return rec;
      }
    }
  }
  return nullptr;
}

bool CFuoptTradeGrid::TallyCell(int nTally, int col, int row, int& cellCol, int& cellRow) const {
  if (nTally < 0 || nTally >= TALLY_COUNT) return false;
  if (m_nTradeKind == TRADE_KIND_FUTURES) {
    static const int kCol[TALLY_COUNT] = {1, 2, 3, 4, 5, 6};
    cellCol = kCol[nTally];
    cellRow = row;
    return true;
  }
  static const int kOffset[TALLY_COUNT] = {0, 1, 2, 0, 1, 2};
  static const int kLower[TALLY_COUNT] = {1, 1, 1, 0, 0, 0};
  cellCol = (col >= 4 ? 4 : 0) + kOffset[nTally];
  cellRow = row + kLower[nTally];
  return true;
}

void CFuoptTradeGrid::WriteTally(const TRADE_ROW_TALLY* pRecord, int nTally, int col, int row) {
  int c = 0, r = 0;
  if (pRecord == nullptr || !TallyCell(nTally, col, row, c, r)) return;
  const int value = pRecord->nTally[nTally];
  QuickSetText(c, r, value == 0 ? CString() : Number(IsNegative(nTally) ? -value : value));
  RedrawCell(c, r);
}

int CFuoptTradeGrid::UnfilledTally(char cOffset, char cDirection) {
  const bool opening = cOffset == '0';
  if (cDirection == '0') return opening ? TALLY_OPEN_BUY : TALLY_CLOSE_BUY;
  if (cDirection == '1') return opening ? TALLY_OPEN_SELL : TALLY_CLOSE_SELL;
  return -1;
}

int CFuoptTradeGrid::PositionTally(char cSide) {
  if (cSide == '2') return TALLY_LONG;
  if (cSide == '3') return TALLY_SHORT;
  return -1;
}

int CFuoptTradeGrid::ClassOf(const CODE_TABLE* pCode) {
  if (pCode != nullptr && pCode->cInstKind == '6') {
    if (pCode->cOptionType == '1') return TRADE_CLASS_CALLS;
    if (pCode->cOptionType == '2') return TRADE_CLASS_PUTS;
  }
  return TRADE_CLASS_FUTURES;
}

void CFuoptTradeGrid::AddUnfilledTotal(CODE_TABLE* pCode, char cOffset, char cDirection, int nQuantity) {
  const int tally = UnfilledTally(cOffset, cDirection);
  if (tally >= 0) m_nTotals[ClassOf(pCode)][tally] += nQuantity;
}

void CFuoptTradeGrid::AddPositionTotal(CODE_TABLE* pCode, char cSide, int nQuantity) {
  const int tally = PositionTally(cSide);
  if (tally >= 0) m_nTotals[ClassOf(pCode)][tally] += nQuantity;
}

void CFuoptTradeGrid::DrawTotals(int bPositions, int bClear) {
  const bool options = m_nTradeKind == TRADE_KIND_OPTIONS;
  for (int tally = 0; tally < TALLY_COUNT; ++tally) {
    if (IsUnfilled(tally) == (bPositions != 0)) continue;
    for (int cls = 0; cls < TRADE_CLASS_COUNT; ++cls) {
      if (bClear) m_nTotals[cls][tally] = 0;
      if (m_pTail == nullptr || m_pTail->GetSafeHwnd() == nullptr) continue;
      if (options ? cls == TRADE_CLASS_FUTURES : cls != TRADE_CLASS_FUTURES) continue;
      int c = 0, r = 0;
      TallyCell(tally, cls == TRADE_CLASS_PUTS ? 4 : 0, 0, c, r);
      const int value = m_nTotals[cls][tally];
      m_pTail->QuickSetText(c, r, Number(IsNegative(tally) ? -value : value));
    }
  }
  if (m_pTail != nullptr && m_pTail->GetSafeHwnd() != nullptr) m_pTail->Invalidate();
}

void CFuoptTradeGrid::ClearValues(int nWhich) {
  const bool options = m_nTradeKind == TRADE_KIND_OPTIONS;
  auto matches = [nWhich](int tally) { return nWhich == 0 || (nWhich == 1) == IsUnfilled(tally); };
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    for (int recCol : {0, 4}) {
      if (recCol == 4 && !options) continue;
      if (TRADE_ROW_TALLY* rec = Record(recCol, r))
        for (int t = 0; t < TALLY_COUNT; ++t)
          if (matches(t)) rec->nTally[t] = 0;
    }
    for (int c = 0; c < GetNumberCols(); ++c) {
      bool clear = false;
      if (nWhich == 0) clear = c != (options ? 3 : 0);
      else if (nWhich == 1) clear = options ? (c == 1 || c == 2 || c == 5 || c == 6) : (c == 2 || c == 3 || c == 5 || c == 6);
      else if (nWhich == 2) clear = options ? (c == 0 || c == 4) : (c == 1 || c == 4);
      if (clear) QuickSetText(c, r, "");
    }
  }
  if (m_pTail != nullptr && m_pTail->GetSafeHwnd() != nullptr) {
    if (nWhich != 1) DrawTotals(1, 1);
    if (nWhich != 2) DrawTotals(0, 1);
  }
  Invalidate();
}

CODE_TABLE* CFuoptTradeGrid::GetFullCode(int col, LONG row, CString& strCode) {
  (void)col;
  TRADE_ROW_TALLY* rec = Record(0, row);
  if (rec == nullptr || rec->pCode == nullptr) return nullptr;
  strCode = CString(rec->pCode->szCode, static_cast<int>(::strnlen(rec->pCode->szCode, 31)));
  return rec->pCode;
}

void CFuoptTradeGrid::DeleteDetailData() {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    if (Record(0, r) != nullptr) SetRecord(0, r, nullptr);
    if (m_nTradeKind == TRADE_KIND_OPTIONS && Record(4, r) != nullptr) SetRecord(4, r, nullptr);
  }
}

void CFuoptTradeGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (!updn || row < 0 || GetParent() == nullptr) return;
  GetParent()->SendMessage(WM_QV_GRID_CLICK, static_cast<WPARAM>(m_nTradeKind),
                           MAKELPARAM(static_cast<WORD>(col), static_cast<WORD>(row)));
}

void CFuoptTradeGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnDClicked(col, row, rect, point, processed);
  if (row < 0 || GetParent() == nullptr) return;
  GetParent()->SendMessage(WM_QV_GRID_DBLCLICK, static_cast<WPARAM>(m_nTradeKind),
                           MAKELPARAM(static_cast<WORD>(col), static_cast<WORD>(row)));
}

int CFuoptTradeGrid::TailHeight() {
  if (m_pTail == nullptr || m_pTail->GetSafeHwnd() == nullptr) return 0;
  CRect rc;
  m_pTail->GetClientRect(&rc);
  return rc.Height();
}

// The library's sizing, with the tail reserved on both sides of the fit test and the
// vertical bar kept in place: enabled when the rows do not fit, disabled when they do.
void CFuoptTradeGrid::AdjustComponentSizes() {
  ComponentLayout l;
  if (!StartComponentLayout(l)) return;
  const CUGGridInfo* gi = m_GI;
  const auto [W, H, TH, SH, VS, HS, T] = l;
  int64_t CW = 0;
  for (int c = 0; c < gi->m_numberCols; ++c) CW += gi->m_colInfo[c].width;
  int64_t RH = 0;
  for (LONG r = 0; r < gi->m_numberRows && RH <= H; ++r) RH += GetRowHeight(r);
  const int tail = TailHeight();
  const bool fits = RH + tail < H - TH - tail + 1;
  if (m_CUGVScroll->m_hWnd && (m_CUGVScroll->IsWindowEnabled() != FALSE) == fits) m_CUGVScroll->EnableWindow(!fits);
  if (CW <= W - SH - VS) l.HS = 0;
  l.T = 0;
  FinishComponentLayout(l);
}

void CFuoptTradeGrid::OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll,
                                             RECT* hScroll, RECT* tabs) {
  CBasicGridCtrl::OnAdjustComponentSizes(grid, topHdg, sideHdg, corner, vScroll, hScroll, tabs);
  if (m_pTail == nullptr || m_pTail->GetSafeHwnd() == nullptr) return;
  const int height = static_cast<int>(m_pTail->GetNumberRows()) * m_pTail->GetRowHeight(0) + 2;
  int64_t rows = 0;
  for (LONG r = 0; r < GetNumberRows() && rows <= grid->bottom; ++r) rows += GetRowHeight(r);
  const int area = std::max(0, static_cast<int>(grid->bottom - grid->top) - height);
  const int top = grid->top + static_cast<int>(std::min<int64_t>(rows, area));
  m_pTail->MoveWindow(grid->left - 1, top, grid->right - grid->left + 2, height, TRUE);
  m_pTail->CopyParentColWidths();
  grid->bottom -= height;
  sideHdg->bottom -= height;
  m_GI->m_gridHeight = std::max(0, static_cast<int>(grid->bottom - grid->top));
}

int CFuoptTradeGrid::GetExtGridHeight() {
  if (m_pTail == nullptr || m_pTail->GetSafeHwnd() == nullptr) return 0;
  return -static_cast<int>(m_pTail->GetNumberRows()) * m_pTail->GetRowHeight(0);
}

// ---- Account summary --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTradingAccGridCtrl, CBasicGridCtrl)

CTradingAccGridCtrl::CTradingAccGridCtrl() = default;
CTradingAccGridCtrl::~CTradingAccGridCtrl() = default;

void CTradingAccGridCtrl::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetTH_Height(0);
  SetSH_Width(0);
  SetVS_Width(0);
  SetHS_Height(0);
  SetUserSizingMode(0);
  SetVirtualFill(0);
  SetVirtualLine(0);
  SetHoriLine(1);
  SetPopMenu(1, 1);
  SetDefFont(const_cast<CFont*>(&Kit().fontNormal));
  SetNumberCols(2);
  SetDefRowHeight(kRowHeight);
  SetNumberRows(5);
  LockRows(5);
  CString labels;
  labels.LoadString(kAccountLabels);
  for (LONG r = 0; r < 5; ++r) {
    QuickSetText(0, r, Item(labels, static_cast<int>(r)));
    QuickSetAlignment(0, r, kCentre);
    QuickSetTextColor(0, r, kLabelText);
    QuickSetBackColor(0, r, Kit().clrGridCellBack);
    QuickSetAlignment(1, r, kRight);
  }
  m_arrColPercent.RemoveAll();
  m_arrColPercent.Add(4000);
  m_arrColPercent.Add(6000);
  ColAutoResize(1);
}

void CTradingAccGridCtrl::ResetGridCell() {
  for (LONG r = 0; r < GetNumberRows(); ++r) QuickSetText(1, r, "");
  RedrawAll();
}
