/*
 * Shows the settings behind a back-test in five grids: basic data, costs and quantity, pyramiding,
 * forced exits and strategy inputs. On an update the view passes the parts of the record to the
 * grids' fill methods, while the basic grid fetches its data from the tab by message. Each grid
 * writes its fixed labels once in OnSetup, and the fill methods then set the value cells. The grid
 * cells are also the source for output: the text report and the spreadsheet copy read them back,
 * so both show what was last filled in. A sixth grid serves only as the buffer for the
 * spreadsheet.
 */
#include "stratlab/reports/systemperformancesettingupview.h"

#include <algorithm>
#include <initializer_list>

#include "formulacore/backtest.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/reports/simbasicdata.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceSettingUpView, CSystemPerformancePageView)

namespace {

constexpr UINT kExcelId = 10000, kBasicId = 10001, kCostId = 10002, kPyramidingId = 10003, kForcedExitId = 10004,
               kInputsId = 10005;
constexpr UINT kSendExcelCommand = 8152;

constexpr UINT kBasicLabels = 62477, kCostLabels = 62476, kPyramidingLabels = 62478, kForcedExitLabels = 62475,
               kInputLabels = 61081;
constexpr UINT kPeriodWords = 60047, kAdjustedWords = 60906, kUnitWords = 61154, kPyramidingWords = 60962,
               kTrailingWords = 62479, kFormulaMark = 62494, kSameDayWords = 61152;

constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr int kRowHeight = 16;

// Loads the whole string and cuts out one part; the index counts from 0.
CString Part(UINT nID, int nIndex) { return legacykit::ConvertStringTable(legacykit::LoadResString(nID), nIndex); }
CString Count(double value) { return legacykit::ConvertDoubleToString(value, 1, 0, 0, 1); }
CString Capital(double value) { return legacykit::ConvertDoubleToString(value, 1, 0, 2, 1); }

// "0 unit" for exactly 0, else "value unit".
CString Amount(double value, const CString& text, const CString& unit) {
  CString out;
  // Format is variadic, so CString arguments are cast to LPCSTR explicitly.
  out.Format("%s %s", value == 0 ? "0" : static_cast<LPCSTR>(text), static_cast<LPCSTR>(unit));
  return out;
}

}  // namespace

// ---- The grids ---------------------------------------------------------------------------------

CSystemPerformanceSettingUpGridBase::CSystemPerformanceSettingUpGridBase() : legacytable::CTablekitCtrl(0) {}
CSystemPerformanceSettingUpGridBase::~CSystemPerformanceSettingUpGridBase() = default;

// Reads a cell back for the text report and the spreadsheet copy. Row -1 is the heading row.
CString CSystemPerformanceSettingUpGridBase::Text(int nCol, LONG nRow) {
  CString text;
  QuickGetText(nCol, nRow, &text);
  return text;
}

CString CSystemPerformanceSettingUpGridBase::Label(int nPart) const {
  return legacykit::ConvertStringTable(m_strLabels, nPart);
}

// Called first in OnSetup of the five settings grids, because the cells written afterwards need
// the rows and columns to exist. The scroll bars start with no size; OnSize may give the vertical
// one a width later.
void CSystemPerformanceSettingUpGridBase::SetUpCommon(int nRows, int nCols) {
  SetMargin(5);
  SetHS_Height(0);
  SetVS_Width(0);
  SetSH_Width(0);
  SetTH_NumberRows(1);
  SetTH_Height(kRowHeight);
  SetDefRowHeight(kRowHeight);
  SetUserSizingMode(0);
  SetNumberRows(nRows, FALSE);
  SetNumberCols(nCols, FALSE);
  SetVirtualFill(0);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
}

void CSystemPerformanceSettingUpGridBase::Put(int nCol, LONG nRow, const CString& strText, short nAlign) {
  QuickSetText(nCol, nRow, strText);
  QuickSetAlignment(nCol, nRow, nAlign);
}

bool CSystemPerformanceSettingUpGridBase::ShareHeight(int cy, int nFixed, int nRows) {
  // nFixed is the height of the heading and nRows rows at 16 pixels each: 7 rows give 8 * 16 =
  // 128. Spare height is split evenly over the rows, so cy = 163 gives (163 - 128) / 7 + 16 = 21
  // per row. A remainder smaller than nRows stays unused at the bottom.
  if (cy >= nFixed) {
    const int height = (cy - nFixed) / nRows + kRowHeight;
    SetDefRowHeight(height);
    for (LONG row = 0; row < GetNumberRows(); ++row) SetRowHeight(row, height);
    return true;
  }
  // Too little height: rows go back to 16 pixels, which also undoes an earlier stretch, and false
  // tells the caller that they do not all fit.
  SetTH_Height(kRowHeight);
  SetDefRowHeight(kRowHeight);
  for (LONG row = 0; row < GetNumberRows(); ++row) SetRowHeight(row, kRowHeight);
  return false;
}

// The basic data.

BEGIN_MESSAGE_MAP(CSystemPerformanceSettingUpBasicGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceSettingUpBasicGrid::CSystemPerformanceSettingUpBasicGrid() {
  m_strLabels = legacykit::LoadResString(kBasicLabels);
}

void CSystemPerformanceSettingUpBasicGrid::OnSetup() {
  SetUpCommon(7, 2);
  // The title spans both columns. Part 0 of the labels is the title and parts 1 to 7 belong to
  // rows 0 to 6.
  JoinCells(0, -1, 1, -1);
  Put(0, -1, Label(0), kCentre);
  for (int row = 0; row < 7; ++row) {
    Put(0, row, Label(row + 1), kLeft);
    // Alignment is set here once, so FillBasicData only has to write text.
    QuickSetAlignment(1, row, kRight);
  }
}

void CSystemPerformanceSettingUpBasicGrid::FillBasicData() {
  if (GetSafeHwnd() == nullptr) return;
  CWnd* view = GetParent();
  // The path is grid, view, tab: the tab answers from its stored record. This works during an
  // update only because the tab stores the record before it messages the view.
  CWnd* tab = view ? view->GetParent() : nullptr;
  const auto* data = tab ? reinterpret_cast<const SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr;
  // A DataKind of 0 counts as no data. The value column is then emptied and the labels stay.
  if (data == nullptr || data->DataKind == 0) {
    for (int row = 0; row < 7; ++row) QuickSetText(1, row, "");
    RedrawAll();
    return;
  }
  QuickSetText(1, 0, data->ItemName);
  QuickSetText(1, 1, data->SystemName);
  CString period;
  // Gives the cycle followed by three counts, each in brackets after its word, in the order years,
  // months, days.
  period.Format("%s, %s(%s) %s(%s) %s(%s)", static_cast<LPCSTR>(data->Cycle),
                static_cast<LPCSTR>(Part(kPeriodWords, 6)), static_cast<LPCSTR>(Count(data->YearCount)),
                static_cast<LPCSTR>(Part(kPeriodWords, 5)), static_cast<LPCSTR>(Count(data->MonthCount)),
                static_cast<LPCSTR>(Part(kPeriodWords, 3)), static_cast<LPCSTR>(Count(data->DayCount)));
  QuickSetText(1, 2, period);
  const bool usage2 = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2;
  auto stamp = [](int64_t value, bool seconds) {
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, value);
    // Drops the last four digits of the time and leaves hhmmss: 931050000 becomes 93105, which is
    // split into 09, 31 and 05.
    const ULONG hms = time / 10000;
    CString text;
    if (seconds)
      text.Format("%04d/%02d/%02d %02d:%02d:%02d", static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                  static_cast<int>(date % 100), static_cast<int>(hms / 10000), static_cast<int>(hms / 100 % 100),
                  static_cast<int>(hms % 100));
    else
      text.Format("%04d/%02d/%02d %02d:%02d", static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                  static_cast<int>(date % 100), static_cast<int>(hms / 10000), static_cast<int>(hms / 100 % 100));
    return text;
  };
  QuickSetText(1, 3, stamp(data->FirstTime, usage2 && data->UseSecond == 0));
  QuickSetText(1, 4, stamp(data->LastTime, usage2));
  QuickSetText(1, 5, Count(data->TotalBars));
  QuickSetText(1, 6, Part(kAdjustedWords, data->ModifiedStock != 0 ? 0 : 1));
  RedrawAll();
}

void CSystemPerformanceSettingUpBasicGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  // The label column keeps 110 pixels and the value column takes the rest. The scroll bar gets its
  // 10 pixels only when ShareHeight reports that the rows do not fit.
  SetColWidth(0, 110);
  SetColWidth(1, cx - 110);
  SetVS_Width(ShareHeight(cy, 128, 7) ? 0 : 10);
  AdjustComponentSizes();
}

// Costs and quantity.

BEGIN_MESSAGE_MAP(CSystemPerformanceSettingUpCostGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceSettingUpCostGrid::CSystemPerformanceSettingUpCostGrid() {
  m_strLabels = legacykit::LoadResString(kCostLabels);
  // The pen is a member because OnSetup hands its address to cells, so it has to last as long as
  // the grid.
  m_penBlack.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

CSystemPerformanceSettingUpCostGrid::~CSystemPerformanceSettingUpCostGrid() { m_penBlack.DeleteObject(); }

void CSystemPerformanceSettingUpCostGrid::OnSetup() {
  SetUpCommon(5, 3);
  // Row 0 holds the entry and exit headings, rows 1 and 2 the commission and the slippage, rows 3
  // and 4 the position sizing. Sizing has one label for both rows, and its method takes both value
  // columns of row 3.
  JoinCells(0, -1, 2, -1);
  JoinCells(1, 3, 2, 3);
  JoinCells(0, 3, 0, 4);
  Put(0, -1, Label(0), kCentre);
  Put(1, 0, Label(1), kCentre);
  Put(2, 0, Label(2), kCentre);
  Put(0, 1, Label(3), kLeft);
  Put(0, 2, Label(4), kLeft);
  for (int col = 0; col < 3; ++col) {
    // A line under row 2 divides the costs from the sizing.
    QuickSetBorder(col, 2, legacytable::kBorderThinBottom);
    QuickSetBorderColor(col, 2, &m_penBlack);
  }
  Put(0, 3, Label(5), kLeft);
}

void CSystemPerformanceSettingUpCostGrid::FillCosts(const TRADE_INFO& trade, const SimBasicData& data) {
  // Percent, ticks (a part the string does not have: no unit) or money.
  auto unit = [&data](int kind) {
    // Entry and exit share one method per cost, so the unit is worked out once for commission and
    // once for slippage.
    return kind == 0 ? Part(kUnitWords, 2) : kind == 2 ? Part(kUnitWords, 3) : data.MoneyName;
  };
  auto cost = [](double value, const CString& u) {
    CString text;
    if (value == 0)
      text.Format("0 %s", static_cast<LPCSTR>(u));
    else
      text.Format("%g %s", value, static_cast<LPCSTR>(u));
    return text;
  };
  const CString commission = unit(trade.CommissionMethod), slippage = unit(trade.SlippageMethod);
  Put(1, 1, cost(trade.EntryCommission, commission), kRight);
  Put(2, 1, cost(trade.ExitCommission, commission), kRight);
  Put(1, 2, cost(trade.EntrySlippage, slippage), kRight);
  Put(2, 2, cost(trade.ExitSlippage, slippage), kRight);
  // The sizing method decides the label in row 4 as well as the value: a number of contracts for
  // 0, an amount of money for 1 and 2. That is why this label is written here and not in OnSetup.
  switch (trade.SizingMethod) {
    case 0:
      Put(1, 3, Label(8), kRight);
      Put(1, 4, Label(6), kLeft);
      Put(2, 4, Count(trade.FixedContracts), kRight);
      break;
    case 1:
    case 2:
      Put(1, 3, Label(trade.SizingMethod == 1 ? 9 : 10), kRight);
      Put(1, 4, Label(7), kLeft);
      Put(2, 4, trade.TradeAmount == 0 ? CString("0") : Capital(trade.TradeAmount), kRight);
      break;
    default:
      break;
  }
  RedrawAll();
}

void CSystemPerformanceSettingUpCostGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  SetColWidth(0, 110);
  SetColWidth(1, (cx - 110) / 2);
  // The last column takes what the halving leaves, so an odd width is still filled: cx = 301 gives
  // 110 + 95 + 96.
  SetColWidth(2, cx - 110 - (cx - 110) / 2);
  SetVS_Width(ShareHeight(cy, 96, 5) ? 0 : 10);
  AdjustComponentSizes();
}

// Pyramiding.

BEGIN_MESSAGE_MAP(CSystemPerformanceSettingUpPyramidingGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceSettingUpPyramidingGrid::CSystemPerformanceSettingUpPyramidingGrid() {
  m_strLabels = legacykit::LoadResString(kPyramidingLabels);
}

void CSystemPerformanceSettingUpPyramidingGrid::OnSetup() {
  SetUpCommon(4, 2);
  JoinCells(0, -1, 1, -1);
  // Row 1 is a heading across both columns for the two limits below it, so values go into rows 0,
  // 2 and 3 only.
  JoinCells(0, 1, 1, 1);
  Put(0, -1, Label(0), kCentre);
  Put(0, 0, Label(1), kLeft);
  Put(0, 1, Label(2), kCentre);
  Put(0, 2, Label(3), kLeft);
  Put(0, 3, Label(4), kLeft);
}

void CSystemPerformanceSettingUpPyramidingGrid::FillPyramiding(const TRADE_INFO& trade) {
  const int mode = trade.PyramidingMode;
  // A mode outside 0 to 2 has no wording and leaves the cell empty.
  Put(1, 0, mode >= 0 && mode <= 2 ? Part(kPyramidingWords, mode) : CString(), kRight);
  Put(1, 2, Count(trade.ContractLimit), kRight);
  Put(1, 3, Count(trade.EntryLimit), kRight);
  RedrawAll();
}

void CSystemPerformanceSettingUpPyramidingGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  // The label column is 30 pixels wider than the value column: cx = 200 gives 115 and 85.
  SetColWidth(0, cx / 2 + 15);
  SetColWidth(1, cx / 2 - 15);
  // The result is not used here, so the vertical scroll bar keeps the zero width set by
  // SetUpCommon.
  ShareHeight(cy, 80, 4);
  AdjustComponentSizes();
}

// Forced exits.

CString CSystemPerformanceSettingUpForcedExitGrid::s_strFormulaMark;

BEGIN_MESSAGE_MAP(CSystemPerformanceSettingUpForcedExitGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceSettingUpForcedExitGrid::CSystemPerformanceSettingUpForcedExitGrid() {
  m_strLabels = legacykit::LoadResString(kForcedExitLabels);
  // The mark is shared by all grids of this class; the first one loads it and later ones find it
  // filled.
  if (s_strFormulaMark.IsEmpty()) s_strFormulaMark = legacykit::LoadResString(kFormulaMark);
}

void CSystemPerformanceSettingUpForcedExitGrid::OnSetup() {
  SetUpCommon(8, 2);
  JoinCells(0, -1, 1, -1);
  // One label covers the three trailing-stop rows 1 to 3 and another the two inactivity rows 5 and
  // 6.
  JoinCells(0, 1, 0, 3);
  JoinCells(0, 5, 0, 6);
  Put(0, -1, Label(0), kCentre);
  // The rows that start a section, in label order: part 3 goes to row 4, for example, because the
  // trailing stop takes up rows 1 to 3.
  const int rows[5] = {0, 1, 4, 5, 7};
  for (int part = 1; part <= 5; ++part) Put(0, rows[part - 1], Label(part), kLeft);
  for (int row = 0; row < 8; ++row) QuickSetAlignment(1, row, kRight);
}

void CSystemPerformanceSettingUpForcedExitGrid::FillForcedExits(const TRADE_INFO& trade, const int* pSpecial,
                                                                 const SimBasicData& data) {
  // A non-zero entry puts the formula mark in place of the setting, whether that setting is
  // enabled or not. Entries 0 to 4 are read, so a non-null array must hold at least five; null
  // means that no exit is marked.
  auto special = [pSpecial](int i) { return pSpecial != nullptr && pSpecial[i] != 0; };
  auto unit = [&data](int kind) { return kind != 0 ? data.MoneyName : Part(kUnitWords, 2); };
  auto number = [&data](double value, int kind) {
    // Kind 1 is formatted with the base, length and price unit from the basic data, other kinds
    // with fixed arguments. The unit text is chosen separately: kind 0 takes it from the unit
    // string, every other kind shows the currency name.
    return kind == 1 ? legacykit::ConvertDoubleToString(value, data.Bases, data.BasesLength, data.PriceUnit, 1)
                     : legacykit::ConvertDoubleToString(value, 1, 0, 2, 1);
  };
  auto amount = [&](double value, int kind) { return Amount(value, number(value, kind), unit(kind)); };
  auto set = [this](LONG row, const CString& text) { Put(1, row, text, kRight); };

  const STOP_LOSS& loss = trade.StopLoss;
  set(0, special(0) ? s_strFormulaMark : loss.Enabled ? amount(loss.Value, loss.Unit) : CString());

  const STOP_TRAILING& trailing = trade.StopTrailing;
  // Whichever branch runs, all three rows are written, so no text from an earlier back-test stays
  // behind.
  if (special(1)) {
    set(1, s_strFormulaMark);
    set(2, "");
    set(3, "");
  } else if (trailing.Enabled) {
    // Only 0 and 1 have a wording; another value leaves the row empty but still shows the amounts
    // below.
    const int reference = trailing.OfPrice;
    set(1, reference == 0 || reference == 1 ? Part(kTrailingWords, reference) : CString());
    set(2, amount(trailing.Value, trailing.Unit));
    CString threshold;
    // The activation profit uses the same unit as the trailing value.
    threshold.Format("%s %s", static_cast<LPCSTR>(amount(trailing.ActivationProfit, trailing.Unit)),
                     static_cast<LPCSTR>(Part(kTrailingWords, 2)));
    set(3, threshold);
  } else {
    for (LONG row : {1, 2, 3}) set(row, "");
  }

  const STOP_PROFITTARGET& target = trade.StopProfitTarget;
  set(4, special(2) ? s_strFormulaMark : target.Enabled ? amount(target.Value, target.Unit) : CString());

  const STOP_INACTIVITY& move = trade.StopInactivity;
  // As with the trailing stop, both rows of the section are written in every branch.
  if (special(3)) {
    set(5, s_strFormulaMark);
    set(6, "");
  } else if (move.Enabled) {
    set(5, amount(move.Value, move.Unit));
    CString bars;
    bars.Format("%s %s", static_cast<LPCSTR>(Count(move.Bars)), static_cast<LPCSTR>(Part(kTrailingWords, 3)));
    set(6, bars);
  } else {
    set(5, "");
    set(6, "");
  }

  const STOP_ENDOFDAY& day = trade.StopEndOfDay;
  CString exit;
  if (special(4)) {
    exit = s_strFormulaMark;
  } else if (day.Enabled) {
    // The time is packed as hhmmss: 151500 is shown as 15:15:00. A time of 0 does not mean
    // midnight but selects the same-day wording.
    if (day.Time != 0)
      exit.Format("%02d:%02d:%02d", day.Time / 10000, day.Time / 100 % 100, day.Time % 100);
    else
      exit = Part(kSameDayWords, 0);
  }
  set(7, exit);
  RedrawAll();
}

void CSystemPerformanceSettingUpForcedExitGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  const bool fits = ShareHeight(cy, 144, 8);
  SetVS_Width(fits ? 0 : 10);
  SetColWidth(0, 125);
  // When the scroll bar is shown, its 10 pixels come off the value column: cx = 300 leaves 175
  // without it and 165 with it.
  SetColWidth(1, cx - (fits ? 125 : 135));
  AdjustComponentSizes();
}

// The strategy's inputs.

BEGIN_MESSAGE_MAP(CSystemPerformanceSettingUpSystemGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceSettingUpSystemGrid::CSystemPerformanceSettingUpSystemGrid() {
  m_strLabels = legacykit::LoadResString(kInputLabels);
}

void CSystemPerformanceSettingUpSystemGrid::OnSetup() {
  // The grid starts without rows, since the number of inputs differs from one strategy to another;
  // FillInputs adds them.
  SetUpCommon(0, 2);
  Put(0, -1, Label(0), kCentre);
  Put(1, -1, Label(1), kCentre);
}

void CSystemPerformanceSettingUpSystemGrid::FillInputs(const CPtrArray* pInputs) {
  // The old list is dropped first, so a null or empty list leaves just the column headings.
  SetNumberRows(0, FALSE);
  const INT_PTR count = pInputs ? pInputs->GetSize() : 0;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* input = static_cast<const InternalInput*>(pInputs->GetAt(i));
    // Entries that are null or have no name are left out. They leave no gap, because the next row
    // number comes from the grid and not from i.
    if (input == nullptr || input->name.IsEmpty()) continue;
    CString value = input->value;
    // Trailing zeros go only if there is a decimal point: "1.500" becomes "1.5" and "2.000"
    // becomes "2". Without the test "100" would shrink to "1". The zeros must be trimmed before
    // the point.
    if (value.Find('.') >= 0) {
      value.TrimRight('0');
      value.TrimRight('.');
    }
    const LONG row = GetNumberRows();
    SetNumberRows(row + 1, FALSE);
    Put(0, row, input->name, kLeft);
    Put(1, row, value, kRight);
  }
  // Comes after the rows have been added, because their number decides whether a scroll bar is
  // needed.
  SizeColumns();
  RedrawAll();
}

// Called on resize, after a fill and after clearing, as both the window height and the number of
// rows can change the outcome.
void CSystemPerformanceSettingUpSystemGrid::SizeColumns() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int h = client.Height();
  int w = client.Width();
  if (GetNumberRows() * kRowHeight < h) {
    SetVS_Width(0);
  } else {
    SetVS_Width(10);
    // The scroll bar's width is taken off before the halving, so that it does not cover the value
    // column. The second column takes the odd pixel.
    w -= 10;
  }
  SetColWidth(0, w / 2);
  SetColWidth(1, w - w / 2);
  AdjustComponentSizes();
}

void CSystemPerformanceSettingUpSystemGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  SizeColumns();
}

// The spreadsheet copy.

CSystemPerformanceSettingUpExcelGrid::CSystemPerformanceSettingUpExcelGrid() : legacytable::CTablekitCtrl(0) {}

void CSystemPerformanceSettingUpExcelGrid::OnSetup() {
  SetNumberRows(32, FALSE);
  SetNumberCols(4, FALSE);
}

int CSystemPerformanceSettingUpExcelGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow,
                                                            LONG& endRow) {
  return WholeGridRange(*this, startCol, endCol, startRow, endRow);
}

// ---- The view ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPerformanceSettingUpView, CSystemPerformancePageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceSettingUpView::OnSendExcel)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceSettingUpView::OnPerformanceUpdate)
END_MESSAGE_MAP()

CSystemPerformanceSettingUpView::CSystemPerformanceSettingUpView() = default;
CSystemPerformanceSettingUpView::~CSystemPerformanceSettingUpView() = default;

int CSystemPerformanceSettingUpView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Returning -1 makes Windows give up creating the view, so no grid is created on a failed base
  // window.
  if (CSystemPerformancePageView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  // This grid gets an empty rectangle and OnSize never moves it, so it stays out of sight and only
  // holds cells for the export.
  m_excel.Create(this, none, kExcelId);
  m_basic.Create(this, none, kBasicId);
  m_cost.Create(this, none, kCostId);
  m_pyramiding.Create(this, none, kPyramidingId);
  m_forcedExit.Create(this, none, kForcedExitId);
  m_inputs.Create(this, none, kInputsId);
  return 0;
}

void CSystemPerformanceSettingUpView::OnSize(UINT nType, int cx, int cy) {
  CSystemPerformancePageView::OnSize(nType, cx, cy);
  // Height above 313 is shared in thirds by the three grids on the left. With cy = 373 extra is
  // 20, so basic gets 151, cost 119 and pyramiding the remaining 103. At 313 or less the first two
  // keep 131 and 99.
  const int extra = cy < 314 ? 0 : (cy - 313) / 3, half = cx / 2;
  const int basic = extra + 131, cost = extra + 99;
  // The handles are tested because a size message can arrive before OnCreate has made the grids.
  if (m_basic.GetSafeHwnd()) m_basic.MoveWindow(0, 0, half, basic);
  if (m_cost.GetSafeHwnd()) m_cost.MoveWindow(0, basic, half, cost);
  // In a very low window the first two grids use up all the height, and the limit of 0 prevents a
  // negative one: cy = 200 would give -30.
  if (m_pyramiding.GetSafeHwnd()) m_pyramiding.MoveWindow(0, basic + cost, half, std::max(0, cy - basic - cost));
  if (m_forcedExit.GetSafeHwnd()) m_forcedExit.MoveWindow(half, 0, cx - half, cy / 2);
  if (m_inputs.GetSafeHwnd()) m_inputs.MoveWindow(half, cy / 2, cx - half, cy - cy / 2);
}

LRESULT CSystemPerformanceSettingUpView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPerformanceUpdate(wParam, lParam);
  // A live bar leaves the settings as they are, so only the basic grid, with its last time and bar
  // count, is filled again.
  if (lParam & (kReportLiveLast | kReportLiveNew)) {
    m_basic.FillBasicData();
    return 0;
  }
  // Clearing comes first, so values left from the last back-test are gone before the record is
  // read. The record may still hold settings, and these are then shown.
  if (lParam & kReportNoResults) ClearSettings();
  m_basic.FillBasicData();
  const auto* record = reinterpret_cast<const PERFORMANCE_DATA*>(wParam);
  // The cost, pyramiding and forced-exit calls dereference the trade info or the basic data, so a
  // record lacking one of these four parts is treated as having no settings.
  if (record == nullptr || record->pBasicData == nullptr || record->pTradeInfo == nullptr ||
      record->pInputs == nullptr || record->pSpecialFuncs == nullptr) {
    ClearSettings();
    return 0;
  }
  m_cost.FillCosts(*record->pTradeInfo, *record->pBasicData);
  m_pyramiding.FillPyramiding(*record->pTradeInfo);
  m_forcedExit.FillForcedExits(*record->pTradeInfo, record->pSpecialFuncs, *record->pBasicData);
  m_inputs.FillInputs(record->pInputs);
  return 0;
}

void CSystemPerformanceSettingUpView::ClearSettings() {
  // This does not blank the basic grid by force: it asks the tab again and shows whatever basic
  // data the tab still has.
  m_basic.FillBasicData();
  if (m_cost.GetSafeHwnd()) {
    // These are the cells that FillCosts writes, including the row 4 label, which depends on the
    // sizing method. The fixed labels stay.
    for (auto [col, row] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {1, 4}, {2, 4}})
      m_cost.QuickSetText(col, row, "");
    m_cost.RedrawAll();
  }
  if (m_pyramiding.GetSafeHwnd()) {
    // Row 1 is the heading of the limits and must not be cleared.
    for (LONG row : {0, 2, 3}) m_pyramiding.QuickSetText(1, row, "");
    m_pyramiding.RedrawAll();
  }
  if (m_forcedExit.GetSafeHwnd()) {
    for (LONG row = 0; row < 8; ++row) m_forcedExit.QuickSetText(1, row, "");
    m_forcedExit.RedrawAll();
  }
  if (m_inputs.GetSafeHwnd()) {
    // The rows are removed and not blanked, so the columns have to be sized again for the missing
    // scroll bar.
    m_inputs.SetNumberRows(0, FALSE);
    m_inputs.SizeColumns();
    m_inputs.RedrawAll();
  }
}

void CSystemPerformanceSettingUpView::GetReportText(CString& strText) {
  // The text is added after whatever the caller has put in strText. Without grid windows nothing
  // is added.
  if (m_basic.GetSafeHwnd() == nullptr) return;
  // The longest cell text of a column over rows first to last, in bytes.
  auto width = [](CSystemPerformanceSettingUpGridBase& grid, int col, LONG first, LONG last) {
    int w = 0;
    for (LONG row = first; row <= last; ++row) w = std::max(w, grid.Text(col, row).GetLength());
    return w;
  };
  auto left = [](const CString& text, int w) {
    CString field;
    // The star takes the width from the argument list. The field is padded to that width but never
    // cut, so a longer text pushes the rest of the line to the right.
    field.Format("%-*s", w, static_cast<LPCSTR>(text));
    return field;
  };
  auto right = [](const CString& text, int w) {
    CString field;
    field.Format("%*s", w, static_cast<LPCSTR>(text));
    return field;
  };
  auto blank = [](int w) { return CString(' ', w); };
  auto heading = [](const CString& text) {
    CString line;
    line.Format("[%s]\r\n", static_cast<LPCSTR>(text));
    return line;
  };
  // "label : value" lines for rows first to last.
  auto pairs = [&](CSystemPerformanceSettingUpGridBase& grid, LONG first, LONG last) {
    // Each column is as wide as its longest text plus one. Labels of up to 6 bytes and values of
    // up to 8 give lines of 7 + 3 + 9 = 19 bytes.
    const int w0 = width(grid, 0, first, last), w1 = width(grid, 1, first, last);
    for (LONG row = first; row <= last; ++row)
      strText += left(grid.Text(0, row), w0 + 1) + " : " + right(grid.Text(1, row), w1 + 1) + "\r\n";
  };

  strText += heading(m_basic.Text(0, -1));
  pairs(m_basic, 0, 6);
  strText += "\r\n";

  strText += heading(m_cost.Text(0, -1));
  {
    CSystemPerformanceSettingUpCostGrid& g = m_cost;
    const int w0 = width(g, 0, 0, 4);
    // The sizing method in row 3 spans both value columns, so each takes half of the longest text.
    // For 21 bytes that is 10 each, and the joined field of 10 + 10 + 2 = 22 still holds it.
    const int w1 = width(g, 1, 0, 4) / 2, w2 = w1;
    strText += left(g.Text(0, 0), w0 + 1) + "   " + right(g.Text(1, 0), w1 + 1) + right(g.Text(2, 0), w2 + 1) + "\r\n";
    for (LONG row : {1, 2})
      strText += left(g.Text(0, row), w0 + 1) + " : " + right(g.Text(1, row), w1 + 1) + right(g.Text(2, row), w2 + 1) +
                 "\r\n";
    strText += left(g.Text(0, 3), w0 + 1) + " : " + right(g.Text(1, 3), w1 + w2 + 2) + "\r\n";
    strText += right(g.Text(0, 4), w0 + 1) + "   " + right(g.Text(1, 4), w1 + 1) + right(g.Text(2, 4), w2 + 1) + "\r\n";
  }
  strText += "\r\n";

  strText += heading(m_pyramiding.Text(0, -1));
  {
    CSystemPerformanceSettingUpPyramidingGrid& g = m_pyramiding;
    const int w0 = width(g, 0, 0, 3), w1 = width(g, 1, 0, 3);
    // This section has three columns: the first value is moved to the third, under which the
    // limits are lined up.
    strText += left(g.Text(0, 0), w0 + 1) + " : " + blank(w1 + 1) + right(g.Text(1, 0), w1 + 1) + "\r\n";
    // The heading from row 1 shares a line with the first limit, whose label goes into the middle
    // column. The second limit follows below with the first column left blank.
    strText += left(g.Text(0, 1), w0 + 1) + " : " + right(g.Text(0, 2), w1 + 1) + right(g.Text(1, 2), w1 + 1) + "\r\n";
    strText += blank(w0 + 1) + "   " + right(g.Text(0, 3), w1 + 1) + right(g.Text(1, 3), w1 + 1) + "\r\n";
  }
  strText += "\r\n";

  strText += heading(m_forcedExit.Text(0, -1));
  pairs(m_forcedExit, 0, 7);
  strText += "\r\n";

  strText += heading(m_inputs.Text(0, -1));
  // Starts at row -1 to include the column headings. Without inputs the last row is also -1, so
  // only the headings are printed.
  pairs(m_inputs, -1, m_inputs.GetNumberRows() - 1);
}

void CSystemPerformanceSettingUpView::FillExcelGrid() {
  if (m_excel.GetSafeHwnd() == nullptr) return;
  const LONG inputs = m_inputs.GetNumberRows();
  // Each grid needs its rows plus a heading, and the first four an empty row as well: 9 + 7 + 6 +
  // 10 = 32, then inputs + 1. The 33 has to change whenever a grid gains or loses a row.
  m_excel.SetNumberRows(33 + inputs, FALSE);
  LONG at = 0;
  // The grid from its heading row, and one empty row between grids.
  auto copy = [&](CSystemPerformanceSettingUpGridBase& grid, LONG rows, bool gap) {
    // at runs on from one grid to the next and is the target row. All four columns are written,
    // with empty text where the source has no cell, so nothing from an earlier export is left
    // over.
    for (LONG row = -1; row < rows + (gap ? 1 : 0); ++row, ++at)
      for (int col = 0; col < 4; ++col)
        m_excel.QuickSetText(col, at, row < rows && col < grid.GetNumberCols() ? grid.Text(col, row) : CString());
  };
  copy(m_basic, 7, true);
  copy(m_cost, 5, true);
  copy(m_pyramiding, 4, true);
  copy(m_forcedExit, 8, true);
  copy(m_inputs, inputs, false);
}

void CSystemPerformanceSettingUpView::OnSendExcel() {
  // The buffer is filled only when the command arrives, so it matches the grids at that moment.
  FillExcelGrid();
  m_excel.SendExcelData();
}
