/*
 * Turns a report's closed trades into win and loss statistics and run tables, shows them in four
 * grids and mirrors their text into a fifth for export. An update message clears the page, hands
 * the unit settings to the grids, computes the runs, displays them and then fills the export grid;
 * that order matters, because the cells are formatted through the grids' settings and the export
 * copies finished cell text. A change of the pip view formats the stored results again without a
 * new computation. The run tables pass clicks back to the view, which keeps one selection across
 * both tables and opens the dialog on it.
 */
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratlab/graphs/systemperformancecontinualtradedlg.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/reports/simbasicdata.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceProfitLossTradeView, CSystemPerformancePageView)

namespace {

constexpr UINT kExportId = 10000, kWinSummaryId = 10001, kLossSummaryId = 10002, kWinRunsId = 10003,
               kLossRunsId = 10004, kButtonId = 10005, kStaticId = 10006;
constexpr UINT kSendExcelCommand = 8152;
constexpr UINT kWinSummaryLabels = 62469, kLossSummaryLabels = 62470, kWinRunLabels = 62471, kLossRunLabels = 62472,
               kButtonCaption = 62473;

constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;

CString Count(double value) { return legacykit::ConvertDoubleToString(value, 1, 0, 0, 1); }

// "0" for exactly 0, else the report money format with grouping.
CString Money(const _ICalcReport& conversion, double value) {
  if (value == 0) return "0";
  CString text;
  conversion.FormatValue(&text, value, 0, -1);
  return text;
}

// Margin 5, no row-number column, no sizing by the user, the shared grid font, no vertical
// scroll bar; heading rows and rows nHeight pixels high.
void SetUpGrid(legacytable::CTablekitCtrl& grid, int nScrollHeight, int nHeadingRows, int nHeight, int nRows,
               int nCols) {
  grid.SetMargin(5);
  grid.SetSH_Width(0);
  grid.SetUserSizingMode(0);
  if (legacytable::CTablekitCtrl::m_hGridFont != nullptr) grid.SetDefFont(legacytable::CTablekitCtrl::m_hGridFont);
  grid.SetHS_Height(nScrollHeight);
  grid.SetVS_Width(0);
  grid.SetTH_NumberRows(nHeadingRows);
  // Heading rows have negative numbers: -1 lies next to the data and -2 above it. The total height
  // set below must match their sum, as 2 rows of 19 make 38.
  for (int row = 1; row <= nHeadingRows; ++row) grid.SetTH_RowHeight(-row, nHeight);
  grid.SetTH_Height(nHeadingRows * nHeight);
  grid.SetDefRowHeight(nHeight);
  grid.SetNumberRows(nRows, FALSE);
  grid.SetNumberCols(nCols, FALSE);
  grid.SetVirtualFill(0);
}

CString Text(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return text;
}

}  // namespace

// ---- The summaries -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPerformanceProfitLossTradeGrid1, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceProfitLossTradeGrid1::CSystemPerformanceProfitLossTradeGrid1() : legacytable::CTablekitCtrl(0) {}
CSystemPerformanceProfitLossTradeGrid1::~CSystemPerformanceProfitLossTradeGrid1() = default;

void CSystemPerformanceProfitLossTradeGrid1::OnSetup() {
  // The five rows are fixed here, because SetLabels and SetValues write to rows 0 to 4 without
  // setting a row count.
  SetUpGrid(*this, 0, 1, 19, 5, 2);
  JoinCells(0, -1, 1, -1);
}

// Entry 0 of the string table is the title and entries 1 to 5 label rows 0 to 4. The unit suffix
// is read afresh on each call, so the labels must be set again whenever the conversion settings
// change.
void CSystemPerformanceProfitLossTradeGrid1::SetLabels(UINT nStringId) {
  m_strUnit = ReportUnitSuffix(*this);
  const CString labels = legacykit::LoadResString(nStringId);
  QuickSetText(0, -1, legacykit::ConvertStringTable(labels, 0));
  QuickSetAlignment(0, -1, kCentre);
  for (int row = 0; row < 5; ++row) {
    CString label = legacykit::ConvertStringTable(labels, row + 1);
    // Row 0 is a plain count and row 2 the deviation; these two labels go without the unit suffix.
    if (row == 1 || row == 3 || row == 4) label += m_strUnit;
    QuickSetText(0, row, label);
    QuickSetAlignment(0, row, kLeft);
    QuickSetAlignment(1, row, kRight);
  }
  RedrawAll();
}

void CSystemPerformanceProfitLossTradeGrid1::SetValues(const TRADE_SIDE_STATS& stats) {
  QuickSetText(1, 0, Count(stats.Trades));
  // The order must follow the row labels: average, deviation, largest trade, largest run. Row 0
  // holds the count, hence the shift by one in the loop.
  const double values[4] = {stats.Average, stats.Deviation, stats.Largest, stats.LargestRun};
  for (int row = 1; row < 5; ++row) QuickSetText(1, row, Money(*this, values[row - 1]));
  RedrawAll();
}

void CSystemPerformanceProfitLossTradeGrid1::ClearValues() {
  // ClearResults is public and calls this without a check of its own, so a grid that has no window
  // yet is passed over here.
  if (GetSafeHwnd() == nullptr) return;
  for (int row = 0; row < 5; ++row) QuickSetText(1, row, "");
  RedrawAll();
}

void CSystemPerformanceProfitLossTradeGrid1::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  // A side of zero length, as when the window is minimised, leaves no room to share out, so the
  // columns keep their widths.
  if (cx == 0 || cy == 0) return;
  LONG widths[2] = {6000, 4000};
  ResizeColumn(2, widths, 0, -1);
  AdjustComponentSizes();
}

// ---- The run tables ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPerformanceProfitLossTradeGrid2, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPerformanceProfitLossTradeGrid2::CSystemPerformanceProfitLossTradeGrid2() : legacytable::CTablekitCtrl(0) {}
CSystemPerformanceProfitLossTradeGrid2::~CSystemPerformanceProfitLossTradeGrid2() = default;

void CSystemPerformanceProfitLossTradeGrid2::OnSetup() {
  // The table starts without rows; SetRuns sets the count from the data. Heading row -2 is the
  // title joined over all three columns and row -1 holds the column headings.
  SetUpGrid(*this, 10, 2, 19, 0, 3);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE, TRUE);
  JoinCells(0, -2, 2, -2);
}

void CSystemPerformanceProfitLossTradeGrid2::SetLabels(UINT nStringId) {
  m_strUnit = ReportUnitSuffix(*this);
  const CString labels = legacykit::LoadResString(nStringId);
  QuickSetText(0, -2, legacykit::ConvertStringTable(labels, 0));
  QuickSetAlignment(0, -2, kCentre);
  for (int col = 0; col < 3; ++col) {
    CString heading = legacykit::ConvertStringTable(labels, col + 1);
    // Just the average column holds money; the other two are counts and take no unit.
    if (col == 2) heading += m_strUnit;
    QuickSetText(col, -1, heading);
    QuickSetAlignment(col, -1, kCentre);
  }
  RedrawAll();
}

// Row n shows element n of the view's run vector, which is why a clicked row can serve directly as
// the stored selection. A count of 0 with a null pointer empties the table.
void CSystemPerformanceProfitLossTradeGrid2::SetRuns(int nCount, const TRADE_RUN_ROW* pRows) {
  SetNumberRows(std::max(0, nCount), FALSE);
  InitialGrid(std::max(0, nCount), -1);
  for (int row = 0; row < nCount && pRows != nullptr; ++row) {
    const TRADE_RUN_ROW& r = pRows[row];
    QuickSetText(0, row, Count(r.Length));
    QuickSetAlignment(0, row, kCentre);
    QuickSetText(1, row, Count(r.Occurrences));
    QuickSetAlignment(1, row, kRight);
    // The average is per run, not per trade: two runs of length 2 with sums 30 and 50 show 80 / 2
    // = 40. The test for 0 keeps the division valid.
    QuickSetText(2, row, r.Occurrences == 0 ? CString("0") : Money(*this, r.Sum / r.Occurrences));
    QuickSetAlignment(2, row, kRight);
  }
  RedrawAll();
}

// Resets the current and the drag row in the grid's own state besides clearing the selection, so
// that neither still points at a run. The view uses this to keep a single selection across its two
// tables.
void CSystemPerformanceProfitLossTradeGrid2::DropCurrentRow() {
  ClearSelections();
  m_GI->m_currentRow = -1;
  m_GI->m_dragRow = -1;
  RedrawAll();
}

void CSystemPerformanceProfitLossTradeGrid2::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point,
                                                        int processed) {
  legacytable::CTablekitCtrl::OnLClicked(col, row, updn, rect, point, processed);
  // The test of updn takes one of the two calls that a click makes, press and release. The row
  // bounds keep out clicks that hit no data row, so the view receives a valid index.
  if (updn && row >= 0 && row < GetNumberRows() && m_pPage) m_pPage->OnRunSelected(this, row);
}

void CSystemPerformanceProfitLossTradeGrid2::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point,
                                                        int processed) {
  // A right click selects the run just as a left click does, but here the view is told before the
  // base class handles the click.
  if (updn && row >= 0 && row < GetNumberRows() && m_pPage) m_pPage->OnRunSelected(this, row);
  legacytable::CTablekitCtrl::OnRClicked(col, row, updn, rect, point, processed);
}

void CSystemPerformanceProfitLossTradeGrid2::OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point,
                                                           int processed) {
  // Only the title row -2 clears the selection; a click on the column headings in row -1 leaves it
  // alone.
  if (updn && row == -2 && m_pPage) m_pPage->OnRunsCleared();
  legacytable::CTablekitCtrl::OnTH_LClicked(col, row, updn, rect, point, processed);
}

void CSystemPerformanceProfitLossTradeGrid2::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0) return;
  LONG widths[3] = {2500, 2500, 5000};
  ResizeColumn(3, widths, 2, -1);
  AdjustComponentSizes();
}

// ---- The export grid ---------------------------------------------------------------------------

CSystemPerformanceProfitLossTradeGrid::CSystemPerformanceProfitLossTradeGrid() : legacytable::CTablekitCtrl(0) {}

void CSystemPerformanceProfitLossTradeGrid::OnSetup() {
  // Of the seven columns, 0 to 2 take the winners, 3 stays blank as a gap and 4 to 6 take the
  // losers. FillExportGrid sets the row count.
  SetUpGrid(*this, 0, 1, 16, 0, 7);
}

int CSystemPerformanceProfitLossTradeGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow,
                                                             LONG& endRow) {
  return WholeGridRange(*this, startCol, endCol, startRow, endRow);
}

// ---- The computation ---------------------------------------------------------------------------

CSystemPerformanceProfitLossTradeView::CSystemPerformanceProfitLossTradeView() = default;
CSystemPerformanceProfitLossTradeView::~CSystemPerformanceProfitLossTradeView() = default;

// Walks the trades once in position order, keeping one open run and filing it when the side
// changes, a result is 0 or the trades end. Old results are dropped before the check for a report,
// so a record without one leaves the page's data empty. The start and end arrays list runs in
// order of occurrence, whereas m_winRuns and m_lossRuns are grouped by length.
void CSystemPerformanceProfitLossTradeView::CalcTradeRuns(const PERFORMANCE_DATA& data) {
  m_winRuns.clear();
  m_lossRuns.clear();
  m_winStats = m_lossStats = TRADE_SIDE_STATS();
  for (CUIntArray* list : {&m_winRunStart, &m_winRunEnd, &m_lossRunStart, &m_lossRunEnd}) list->RemoveAll();
  if (data.pReport == nullptr) return;
  const STRATEGY_REPORT_BLOCK& all = data.pReport->AllTrades;
  const double W = all.NumWinTrades, L = all.NumLosTrades;
  // The averages come from the report's totals, not from the walk below, and are needed beforehand
  // for the squared differences. GrossLoss has to be a negative sum, since avgL is compared with
  // negative results.
  const double avgW = W == 0 ? 0 : all.GrossProfit / W, avgL = L == 0 ? 0 : all.GrossLoss / L;

  // Tallies by run length; they grow with the longest run found, whatever the report counts.
  struct Tally {
    int occurrences = 0;
    double sum = 0;
  };
  // The index is the run length, so slot 0 stays unused and the loops that read the tallies start
  // at 1.
  std::vector<Tally> wins, losses;
  int kind = 0, length = 0;  // kind: 1 a winning run is open, -1 a losing one, 0 none
  double sum = 0, Qw = 0, Ql = 0;
  unsigned first = 0, number = 0;
  // These are only start values for the comparisons; the two flags tell whether a run was found,
  // and without one the summary shows 0.
  double largestRun = -9223372036854775808.0, smallestRun = 9223372036854775808.0;
  bool anyWinRun = false, anyLossRun = false;
  // Must run before number moves past the trade that ends the run, because number - 1 is taken as
  // the run's last trade. For results 10, 20, -5 the loser arrives as number 2, so the winning run
  // is filed with start 0, end 1, length 2 and sum 30.
  auto close = [&]() {
    if (kind == 0) return;
    std::vector<Tally>& tally = kind > 0 ? wins : losses;
    // A run of length 3 needs index 3, hence four slots. Growing never disturbs the tallies of
    // shorter runs.
    if (tally.size() <= static_cast<size_t>(length)) tally.resize(static_cast<size_t>(length) + 1);
    tally[static_cast<size_t>(length)].occurrences += 1;
    tally[static_cast<size_t>(length)].sum += sum;
    (kind > 0 ? m_winRunStart : m_lossRunStart).Add(first);
    (kind > 0 ? m_winRunEnd : m_lossRunEnd).Add(number - 1);
    if (kind > 0) {
      largestRun = std::max(largestRun, sum);
      anyWinRun = true;
    } else {
      smallestRun = std::min(smallestRun, sum);
      anyLossRun = true;
    }
    kind = length = 0;
    sum = 0;
  };
  auto extend = [&](int side, double p) {
    // This also covers the state with no open run: close then does nothing, and length and sum are
    // already 0 for the run that starts here.
    if (kind != side) {
      close();
      kind = side;
      first = number;
    }
    ++length;
    sum += p;
  };

  const INT_PTR positions = data.pPositions ? data.pPositions->GetSize() : 0;
  for (INT_PTR i = 0; i < positions; ++i) {
    const auto* position = static_cast<const POSITION_INFO*>(data.pPositions->GetAt(i));
    if (position == nullptr || position->Cores == nullptr) continue;
    // Nothing is reset between positions, so a run can stretch over several of them.
    for (INT_PTR j = 0; j < position->Cores->GetSize(); ++j) {
      const auto* trade = static_cast<const POSITION_CORE*>(position->Cores->GetAt(j));
      // A trade without an exit signal takes no number and does not break the run around it.
      if (trade == nullptr || trade->ExitSignal == nullptr) continue;
      const double p = trade->Profit.Net;
      if (p > 0) {
        Qw += (p - avgW) * (p - avgW);
        extend(1, p);
      } else if (p < 0) {
        Ql += (p - avgL) * (p - avgL);
        extend(-1, p);
      } else {
        // A result of exactly 0 ends the open run and belongs to neither side, but the trade still
        // takes a number below.
        close();
      }
      ++number;
    }
  }
  // The last run has no following trade to end it. By now number is the count of trades, so number
  // - 1 is again the final one.
  close();

  // Lengths that never occurred are left out, so a row index is not the length less one: runs of
  // length 1 and 3 become rows 0 and 1.
  for (size_t n = 1; n < wins.size(); ++n)
    if (wins[n].occurrences != 0) m_winRuns.push_back({static_cast<int32_t>(n), wins[n].occurrences, wins[n].sum});
  for (size_t n = 1; n < losses.size(); ++n)
    if (losses[n].occurrences != 0)
      m_lossRuns.push_back({static_cast<int32_t>(n), losses[n].occurrences, losses[n].sum});
  // The squared differences are divided by the full count, not the count less one. Wins of 10, 20
  // and 30 average 20, their squares sum to 200, and sqrt(200 / 3) is about 8.16.
  m_winStats = {static_cast<int>(W), avgW, W == 0 ? 0 : std::sqrt(Qw / W), all.LargestWinTrade,
                anyWinRun ? largestRun : 0};
  m_lossStats = {static_cast<int>(L), avgL, L == 0 ? 0 : std::sqrt(Ql / L), all.LargestLosTrade,
                 anyLossRun ? smallestRun : 0};
}

// ---- The view ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPerformanceProfitLossTradeView, CSystemPerformancePageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceProfitLossTradeView::OnSendExcel)
  ON_COMMAND(kButtonId, &CSystemPerformanceProfitLossTradeView::OnViewRuns)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceProfitLossTradeView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceProfitLossTradeView::OnPipView)
END_MESSAGE_MAP()

int CSystemPerformanceProfitLossTradeView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPerformancePageView::OnCreate(lpCreateStruct) == -1) return -1;
  // The controls are created without a size; OnSize places them.
  const CRect none(0, 0, 0, 0);
  m_gridExport.Create(this, none, kExportId);
  m_gridWinSummary.Create(this, none, kWinSummaryId);
  m_gridLossSummary.Create(this, none, kLossSummaryId);
  m_gridWinRuns.Create(this, none, kWinRunsId);
  m_gridLossRuns.Create(this, none, kLossRunsId);
  // The run tables ignore selections until they know their page.
  m_gridWinRuns.SetPage(this);
  m_gridLossRuns.SetPage(this);
  m_staticGap.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, kStaticId);
  m_staticBottom.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, kStaticId);
  m_btnView.Create(legacykit::LoadResString(kButtonCaption), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | BS_CENTER,
                   none, this, kButtonId);
  UseStandardFont({&m_staticGap, &m_staticBottom, &m_btnView});
  // There is nothing to open until a run is selected, so the button starts disabled.
  m_btnView.EnableWindow(FALSE);
  m_gridWinSummary.SetLabels(kWinSummaryLabels);
  m_gridLossSummary.SetLabels(kLossSummaryLabels);
  m_gridWinRuns.SetLabels(kWinRunLabels);
  m_gridLossRuns.SetLabels(kLossRunLabels);
  return 0;
}

void CSystemPerformanceProfitLossTradeView::OnSize(UINT nType, int cx, int cy) {
  CSystemPerformancePageView::OnSize(nType, cx, cy);
  // With cx 1020 and cy 620, half is 500 and top 117: the left side takes 0 to 500, the gap 20 and
  // the right side 520 to 1020, while the run tables are 620 - 117 - 20 = 483 high. On an odd
  // width the spare pixel goes to the right side.
  const int half = (cx - 20) / 2;
  const int top = (cx - 20) / 4 >= 140 ? 117 : 127;
  auto place = [](CWnd& control, int x, int y, int w, int h) {
    // Sizes can arrive before OnCreate has made the controls, hence the window check. In a very
    // small window the differences turn negative and are held at 0.
    if (control.GetSafeHwnd()) control.MoveWindow(x, y, std::max(0, w), std::max(0, h));
  };
  place(m_gridWinSummary, 0, 0, half, top);
  place(m_staticGap, half, 0, 20, cy - 20);
  place(m_gridLossSummary, half + 20, 0, cx - half - 20, top);
  place(m_gridWinRuns, 0, top, half, cy - top - 20);
  place(m_gridLossRuns, half + 20, top, cx - half - 20, cy - top - 20);
  if (!m_btnView.GetSafeHwnd()) return;
  CString caption;
  m_btnView.GetWindowText(caption);
  CClientDC dc(this);
  // The caption has to be measured in the button's own font, or the width would not fit the text.
  // The old font goes back before the device context is released.
  CFont* old = dc.SelectObject(m_btnView.GetFont());
  const int w = dc.GetTextExtent(caption).cx;
  dc.SelectObject(old);
  place(m_btnView, cx - w, cy - 20, w, 20);
  place(m_staticBottom, 0, cy - 20, cx - w, 20);
}

void CSystemPerformanceProfitLossTradeView::OnDestroy() {
  CSystemPerformancePageView::OnDestroy();
  ClearResults();
}

void CSystemPerformanceProfitLossTradeView::OnSendExcel() {
  if (m_gridExport.GetSafeHwnd()) m_gridExport.SendExcelData();
}

// Labels are set again because they contain the unit. The value cells keep their old text, so
// callers follow this with ShowResults when there is something to show.
void CSystemPerformanceProfitLossTradeView::SetConversions(SimBasicData* pData, int nPip) {
  for (_ICalcReport* grid : std::initializer_list<_ICalcReport*>{&m_gridWinSummary, &m_gridLossSummary, &m_gridWinRuns,
                                                                 &m_gridLossRuns}) {
    grid->SetCodeRecord(pData);
    grid->SetUsePriceUnit(nPip);
  }
  m_gridWinSummary.SetLabels(kWinSummaryLabels);
  m_gridLossSummary.SetLabels(kLossSummaryLabels);
  m_gridWinRuns.SetLabels(kWinRunLabels);
  m_gridLossRuns.SetLabels(kLossRunLabels);
}

void CSystemPerformanceProfitLossTradeView::ShowResults() {
  m_gridWinSummary.SetValues(m_winStats);
  m_gridLossSummary.SetValues(m_lossStats);
  m_gridWinRuns.SetRuns(static_cast<int>(m_winRuns.size()), m_winRuns.data());
  m_gridLossRuns.SetRuns(static_cast<int>(m_lossRuns.size()), m_lossRuns.data());
}

// The stored selection is kept on purpose of the update path: OnPerformanceUpdate checks it
// against the new tables and goes back to the same rows. The button state follows that selection.
void CSystemPerformanceProfitLossTradeView::ClearResults() {
  m_winRuns.clear();
  m_lossRuns.clear();
  m_gridWinSummary.ClearValues();
  m_gridLossSummary.ClearValues();
  for (CSystemPerformanceProfitLossTradeGrid2* grid : {&m_gridWinRuns, &m_gridLossRuns})
    if (grid->GetSafeHwnd()) grid->SetRuns(0, nullptr);
  if (m_btnView.GetSafeHwnd()) m_btnView.EnableWindow(m_nSelWinRun >= 0 || m_nSelLossRun >= 0);
}

LRESULT CSystemPerformanceProfitLossTradeView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPerformanceUpdate(wParam, lParam);
  // Updates with either live flag stop here, before the clearing, so the tables shown stay as they
  // are.
  if (lParam & (kReportLiveLast | kReportLiveNew)) return 0;
  ClearResults();
  const auto* record = reinterpret_cast<const PERFORMANCE_DATA*>(wParam);
  // The page has already been cleared at this point, so a missing record or a zero lParam leaves
  // it blank.
  if (record == nullptr || lParam == 0 || record->pPositions == nullptr) return 0;
  CWnd* tab = GetParent();
  auto* data = tab ? reinterpret_cast<SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr;
  const int pip = tab ? static_cast<int>(tab->SendMessage(WM_TIV_RPT_GETPIPVIEW)) : 0;
  SetConversions(data, pip);
  CalcTradeRuns(*record);
  ShowResults();
  // A stored selection stays while it names a row of the new table.
  if (m_nSelWinRun >= static_cast<int>(m_winRuns.size())) m_nSelWinRun = -1;
  if (m_nSelLossRun >= static_cast<int>(m_lossRuns.size())) m_nSelLossRun = -1;
  if (m_nSelWinRun >= 0) m_gridWinRuns.GotoRow(m_nSelWinRun);
  if (m_nSelLossRun >= 0) m_gridLossRuns.GotoRow(m_nSelLossRun);
  m_btnView.EnableWindow(m_nSelWinRun >= 0 || m_nSelLossRun >= 0);
  // Comes after ShowResults because it reads the text of the visible cells.
  FillExportGrid();
  return 0;
}

LRESULT CSystemPerformanceProfitLossTradeView::OnPipView(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPipView(wParam, lParam);
  CWnd* tab = GetParent();
  auto* data = tab ? reinterpret_cast<SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr;
  // The new pip setting is taken from the message itself, not asked of the tab as in
  // OnPerformanceUpdate.
  SetConversions(data, static_cast<int>(wParam));
  if (!m_winRuns.empty() || !m_lossRuns.empty() || m_winStats.Trades != 0 || m_lossStats.Trades != 0) {
    ShowResults();
    FillExportGrid();
  }
  return 0;
}

// Keeps at most one of the two indexes at 0 or above, with m_nSelTable 0 for winners and 1 for
// losers. The highlight is dropped in the other table, so the screen agrees with the stored state.
void CSystemPerformanceProfitLossTradeView::OnRunSelected(CSystemPerformanceProfitLossTradeGrid2* pGrid, LONG nRow) {
  const bool winning = pGrid == &m_gridWinRuns;
  (winning ? m_gridLossRuns : m_gridWinRuns).DropCurrentRow();
  m_nSelWinRun = winning ? static_cast<int>(nRow) : -1;
  m_nSelLossRun = winning ? -1 : static_cast<int>(nRow);
  m_nSelTable = winning ? 0 : 1;
  m_btnView.EnableWindow(TRUE);
}

void CSystemPerformanceProfitLossTradeView::OnRunsCleared() {
  m_gridWinRuns.DropCurrentRow();
  m_gridLossRuns.DropCurrentRow();
  m_nSelWinRun = m_nSelLossRun = -1;
  m_nSelTable = 0;
  m_btnView.EnableWindow(FALSE);
}

void CSystemPerformanceProfitLossTradeView::OnViewRuns() {
  CWnd* tab = GetParent();
  const auto* data = tab ? reinterpret_cast<const SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr;
  CSystemPerformanceContinualTradeDlg dialog(this);
  if (data) {
    dialog.SetPeriod(data->Period, data->PeriodKind);
    dialog.SetLastTime(data->LastTime);
  }
  dialog.SetTable(m_nSelTable);
  // The side without a selection holds -1, which is raised to 0 for the dialog. With losing row 2
  // chosen, the indexes passed are 0 and 2, and the table set above is 1.
  dialog.SetRunIndexes(std::max(0, m_nSelWinRun), std::max(0, m_nSelLossRun));
  dialog.SetPipView(tab ? static_cast<int>(tab->SendMessage(WM_TIV_RPT_GETPIPVIEW)) : 0);
  dialog.DoModal();
}

void CSystemPerformanceProfitLossTradeView::FillExportGrid() {
  if (m_gridExport.GetSafeHwnd() == nullptr) return;
  const LONG runs = std::max(m_gridWinRuns.GetNumberRows(), m_gridLossRuns.GetNumberRows());
  // The summaries fill rows -1 to 4, the run titles and headings rows 5 and 6, and the runs start
  // at row 7. Three runs thus take rows 7 to 9 of 11, and row 10 stays blank.
  m_gridExport.SetNumberRows(runs + 8, FALSE);
  // Everything is blanked first, since the copies leave gaps: column 3, the third column beside
  // each summary and the rows below the shorter run table would otherwise keep old text.
  for (LONG row = -1; row < runs + 8; ++row)
    for (int col = 0; col < 7; ++col) m_gridExport.QuickSetText(col, row, "");
  // Copies formatted text rather than values, so the export shows the same units and rounding as
  // the page. The shift moves rows only: with 7, title row -2 lands on row 5.
  auto copy = [this](CUGCtrl& grid, int firstCol, int cols, LONG firstRow, LONG lastRow, LONG shift) {
    for (LONG row = firstRow; row <= lastRow; ++row)
      for (int col = 0; col < cols; ++col) m_gridExport.QuickSetText(firstCol + col, row + shift, Text(grid, col, row));
  };
  copy(m_gridWinSummary, 0, 2, -1, 4, 0);
  copy(m_gridLossSummary, 4, 2, -1, 4, 0);
  copy(m_gridWinRuns, 0, 3, -2, m_gridWinRuns.GetNumberRows() - 1, 7);
  copy(m_gridLossRuns, 4, 3, -2, m_gridLossRuns.GetNumberRows() - 1, 7);
}

// Adds to the caller's text without clearing it. FillExportGrid must have run before, as the lines
// are read from the export grid.
void CSystemPerformanceProfitLossTradeView::GetReportText(CString& strText) {
  if (m_gridExport.GetSafeHwnd() == nullptr) return;
  for (LONG row = -1; row < m_gridExport.GetNumberRows(); ++row) {
    CString cells[7];
    for (int col = 0; col < 7; ++col) cells[col] = Text(m_gridExport, col, row);
    CString line;
    // The casts pass plain character pointers through the variable argument list. The widths are
    // minimums, so a longer cell is not cut but pushes the rest of its line to the right.
    line.Format("%15s%15s%15s%5s%15s%15s%15s\r\n", static_cast<LPCSTR>(cells[0]), static_cast<LPCSTR>(cells[1]),
                static_cast<LPCSTR>(cells[2]), static_cast<LPCSTR>(cells[3]), static_cast<LPCSTR>(cells[4]),
                static_cast<LPCSTR>(cells[5]), static_cast<LPCSTR>(cells[6]));
    strText += line;
    // Row 4 is the last summary row; the empty line sets the run tables apart.
    if (row == 4) strText += "\r\n";
  }
}
