/*
 * Computes the summary figures of a back-test and shows them in a grid that follows the report tab
 * hosting the view. First display and later refreshes both pass through OnPerformanceUpdate, which
 * clears the grid when there is nothing to show and otherwise lets the grid ask the tab for the
 * report and the positions. FillColumn then turns one block into one column and tests each divisor
 * for zero first. The code record has to be set before a fill, because the price change, first
 * close and day count come from it.
 */
#include "stratlab/reports/systemperformancetotalview.h"

#include <algorithm>
#include <cmath>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/reports/simbasicdata.h"

namespace {

constexpr UINT kGridId = 10000;
constexpr UINT kSendExcelCommand = 8152;
constexpr UINT kLabelsString = 62432;
constexpr UINT kCannotString = 61110;

constexpr COLORREF kProfit = RGB(223, 2, 2);
constexpr COLORREF kLoss = RGB(0, 0, 206);
constexpr COLORREF kNeutral = RGB(0, 0, 0);

// Rows count from 0. The bands set off related rows: 14 to 17 hold the winners' figures, 18 to 21
// stay plain for the losers', 22 to 26 are shaded again for drawdown and ratios. A row inserted
// anywhere shifts the numbers here, in IsMoneyRow and in FillColumn.
bool IsShadedRow(int row) { return (row >= 4 && row <= 7) || (row >= 14 && row <= 17) || (row >= 22 && row <= 26); }

// These are exactly the rows FillColumn writes through its money lambda; the two must change
// together, or a label and its figure disagree about being an amount.
bool IsMoneyRow(int row) {
  switch (row) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 7: case 12: case 14: case 15: case 18: case 19:
    case 22: case 25: return true;
    default: return false;
  }
}

COLORREF BySign(double value) { return value > 0 ? kProfit : value < 0 ? kLoss : kNeutral; }

CString Plain(double value, int decimals) { return legacykit::ConvertDoubleToString(value, 1, 0, decimals, 1); }

}  // namespace

// ---- The grid ----------------------------------------------------------------------------------

CSystemPerformanceTotalGrid::CSystemPerformanceTotalGrid() : CReportFigureGrid(kRows) {}

CSystemPerformanceTotalGrid::~CSystemPerformanceTotalGrid() = default;

void CSystemPerformanceTotalGrid::OnSetup() {
  SetUpFigureGrid(*this, kRows, kLabelWidth, &m_nColWidths[1]);
  SetHS_Height(0);
  SetVS_Width(10);
  SetUserSizingMode(1);
  SetRowLabels();
}

void CSystemPerformanceTotalGrid::SetRowLabels() {
  LabelRows(kLabelsString, IsShadedRow, IsMoneyRow);
}

// Without a code record the price change, first close and day count are taken as 0, so the rows
// built on them show "0" or the text of kCannotString instead of failing.
void CSystemPerformanceTotalGrid::FillColumn(const STRATEGY_REPORT_BLOCK& block, double dOpenProfit, int nCol,
                                             int nSide) {
  const SimBasicData* data = GetCodeRecord();
  const double change = data ? data->ChangePeriod : 0, firstClose = data ? data->FirstClose : 0;
  const int days = data ? data->DayCount : 0;
  const double NP = block.NetProfit, GP = block.GrossProfit, GL = block.GrossLoss;
  // The counts are held as doubles so that the divisions below keep their fractions: 6 winners in
  // 8 trades give 0.75, not 0.
  const double W = block.NumWinTrades, L = block.NumLosTrades, N = block.TotalTrades;
  const double MDD = block.MaxIDDrawDown, E = block.FirstEntryPrice;
  // Ratios get at least two decimals: a grid with 0 decimals shows 2, one with 4 keeps 4.
  const int ratioDecimals = std::max(GetDecimals(), 2);
  const CString cannot = legacykit::LoadResString(kCannotString);

  // Zero bypasses FormatValue and shows as a bare "0".
  auto money = [this](double value) {
    CString text;
    if (value == 0) return CString("0");
    FormatValue(&text, value, 0, -1);
    return text;
  };
  auto ratio = [ratioDecimals](double value) { return Plain(value, ratioDecimals); };
  auto count = [](double value) { return Plain(std::trunc(value), 0); };
  auto put = [this, nCol](int row, const CString& text, COLORREF colour) {
    QuickSetText(nCol, row, text);
    QuickSetTextColor(nCol, row, colour);
    QuickSetAlignment(nCol, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  };
  // Red or blue for a figure of its kind, black for "0".
  auto tinted = [](double value, COLORREF colour) { return value == 0 ? kNeutral : colour; };

  put(0, money(NP), BySign(NP));
  // The block's net profit plus what is still open: 300 net with -50 open shows 250, and the
  // colour follows that sum.
  put(1, money(NP + dOpenProfit), BySign(NP + dOpenProfit));
  put(2, money(GP), tinted(GP, kProfit));
  put(3, money(GL), tinted(GL, kLoss));
  if (nSide != kSideAll) {
    // The price change of the whole span as seen from one side: a rise of 40 is 40 for the long
    // column and -40 for the short one. The column for all trades has no direction, so its rows 4
    // to 6 are not written.
    const double C = change == 0 ? 0 : (nSide == kSideLong ? change : -change);
    put(4, money(C), kNeutral);
    const double T = firstClose == 0 ? 0 : C / firstClose * 100;
    put(5, T == 0 ? cannot : ratio((NP - T) / std::fabs(T) * 100), kNeutral);
    // 365.0 keeps the division in floating point. A change of 20 over 200 days gives 1.825 * 20 =
    // 36.5; with integers the factor would drop to 1.
    put(6, days == 0 ? CString("0") : money(365.0 / days * C), kNeutral);
  }
  // Scales the net profit to a year of calendar length: 500 earned in 73 days becomes 2500.
  const double yearly = days == 0 ? 0 : NP * 365 / days;
  put(7, money(yearly), BySign(yearly));
  put(8, count(N), kNeutral);
  put(9, count(W), kNeutral);
  put(10, count(L), kNeutral);
  // A block that counts winners or losers but no trades shows "0" as well.
  put(11, W + L == 0 || N == 0 ? CString("0") : Plain(W / N * 100, 2), kNeutral);
  put(12, N == 0 ? CString("0") : money(NP / N), kNeutral);
  // Average win over average loss. Winners of 600 in 3 trades and losers of -200 in 2 give 200 /
  // -100, shown as 2; the absolute value removes the sign the losses bring in. Either side missing
  // leaves nothing to compare, hence the text.
  put(13, W == 0 || L == 0 || GL == 0 ? cannot : GP == 0 ? CString("0") : ratio(std::fabs((GP / W) / (GL / L))),
      kNeutral);
  put(14, money(block.LargestWinTrade), tinted(block.LargestWinTrade, kProfit));
  const double averageWin = W == 0 ? 0 : GP / W;
  put(15, money(averageWin), tinted(averageWin, kProfit));
  put(16, count(block.MaxConsecWinners), kNeutral);
  const double winBars = W == 0 ? 0 : block.TotalBarsWinTrades / W;
  put(17, winBars == 0 ? CString("0") : Plain(winBars, 0), kNeutral);
  put(18, money(block.LargestLosTrade), tinted(block.LargestLosTrade, kLoss));
  const double averageLoss = L == 0 || GL == 0 ? 0 : GL / L;
  put(19, money(averageLoss), tinted(averageLoss, kLoss));
  put(20, count(block.MaxConsecLosers), kNeutral);
  put(21, L == 0 || block.TotalBarsLosTrades == 0 ? CString("0") : Plain(block.TotalBarsLosTrades / L, 0), kNeutral);
  put(22, money(MDD), kNeutral);
  // A drawdown of zero has no ratio and shows the text, while a net profit of zero shows "0".
  put(23, MDD == 0 ? cannot : NP / MDD == 0 ? CString("0") : ratio(std::fabs(NP / MDD)), kNeutral);
  put(24, GL == 0 ? cannot : GP / GL == 0 ? CString("0") : ratio(std::fabs(GP / GL)), kNeutral);
  // The capital the return is measured against: a drawdown of -300 and a first entry at 1200 make
  // 1500, on which a net profit of 150 returns 10 percent in row 26.
  const double investment = std::fabs(MDD) + E;
  put(25, money(investment), kNeutral);
  put(26, investment == 0 ? CString("0") : ratio(NP / investment * 100), kNeutral);
  RedrawAll();
}

// The grid's parent is the view and the view's parent is the tab, which answers both messages.
// When the tab, the report or the positions are missing the method returns and leaves the old
// figures standing, so clearing them is up to the caller.
void CSystemPerformanceTotalGrid::FillReport() {
  CWnd* view = GetParent();
  CWnd* tab = view ? view->GetParent() : nullptr;
  if (tab == nullptr || !::IsWindow(tab->GetSafeHwnd())) return;
  auto* report = reinterpret_cast<STRATEGY_REPORT*>(tab->SendMessage(WM_TIV_RPT_GETREPORT));
  auto* positions = reinterpret_cast<CPtrArray*>(tab->SendMessage(WM_TIV_RPT_GETPOSITIONS));
  if (report == nullptr || positions == nullptr || positions->GetSize() == 0) return;
  const auto* last = static_cast<const POSITION_INFO*>(positions->GetAt(positions->GetSize() - 1));
  if (last == nullptr) return;
  // Only the last position can add open profit here, and only while it still holds contracts; a
  // closed one counts as 0.
  const double open = last->Contracts != 0 ? last->OpenProfit : 0;
  FillColumn(report->AllTrades, open, 1, kSideAll);
  // The open profit goes to the column of the position's own side and the other side gets 0, so it
  // is counted once beside the column for all trades.
  if (last->Side == 1) {
    FillColumn(report->LongTrades, open, 2, kSideLong);
    FillColumn(report->ShortTrades, 0, 3, kSideShort);
  } else if (last->Side == -1) {
    FillColumn(report->LongTrades, 0, 2, kSideLong);
    FillColumn(report->ShortTrades, open, 3, kSideShort);
  }
}

// ---- The view ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSystemPerformanceTotalView, CView)

BEGIN_MESSAGE_MAP(CSystemPerformanceTotalView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_WM_DESTROY()
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceTotalView::OnSendExcel)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceTotalView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceTotalView::OnPipView)
END_MESSAGE_MAP()

CSystemPerformanceTotalView::CSystemPerformanceTotalView() : m_rcClient(0, 0, 0, 0) {}
CSystemPerformanceTotalView::~CSystemPerformanceTotalView() = default;

int CSystemPerformanceTotalView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  // Created with an empty rectangle; OnSize and OnInitialUpdate give it the client area.
  m_grid.Create(this, CRect(0, 0, 0, 0), kGridId);
  return 0;
}

void CSystemPerformanceTotalView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
  // A size message can arrive before the grid has a window, hence the test.
  if (m_grid.GetSafeHwnd()) m_grid.MoveWindow(m_rcClient);
}

// The grid covers the whole client area, so erasing behind it would only cause flicker.
BOOL CSystemPerformanceTotalView::OnEraseBkgnd(CDC*) { return TRUE; }

// Does not call CView's handler, which would also make this view the active view of its frame.
int CSystemPerformanceTotalView::OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }

void CSystemPerformanceTotalView::OnDestroy() {
  CView::OnDestroy();
  m_grid.ClearValues();
}

void CSystemPerformanceTotalView::OnSendExcel() {
  if (m_grid.GetSafeHwnd()) m_grid.SendExcelData();
}

void CSystemPerformanceTotalView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_grid.GetSafeHwnd()) m_grid.MoveWindow(m_rcClient);
  CWnd* tab = GetParent();
  if (tab == nullptr) return;
  const LRESULT data = tab->SendMessage(WM_TIV_RPT_GETDATA);
  // The first fill takes the same path as later updates; kReportFresh makes it fetch the basic
  // data and the unit setting too.
  SendMessage(WM_TIV_PERFORMANCE_UPDATE, static_cast<WPARAM>(data), kReportFresh);
}

// The data passed in only decides whether there is anything to show; the figures themselves come
// from FillReport, which asks the tab again. With nothing to show the grid is cleared here,
// because FillReport would leave the previous figures in place.
LRESULT CSystemPerformanceTotalView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  const auto* data = reinterpret_cast<const PERFORMANCE_DATA*>(wParam);
  if (lParam & kReportNoResults) m_grid.ClearValues();
  if (data == nullptr || data->pReport == nullptr || data->pPositions == nullptr || data->pPositions->GetSize() == 0) {
    m_grid.ClearValues();
    return 0;
  }
  // The record and the unit setting go in before the labels, which carry the unit, and before the
  // figures. An update without this flag keeps the ones set earlier.
  if (lParam & kReportFresh) {
    CWnd* tab = GetParent();
    auto* basic = tab ? reinterpret_cast<SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr;
    const int pip = tab ? static_cast<int>(tab->SendMessage(WM_TIV_RPT_GETPIPVIEW)) : 0;
    m_grid.SetCodeRecord(basic);
    m_grid.SetUsePriceUnit(pip);
    m_grid.SetRowLabels();
  }
  m_grid.FillReport();
  return 0;
}

// The unit appears in the labels and in the amounts, so both are rewritten. The last redraw shows
// the new labels even when FillReport returned early.
LRESULT CSystemPerformanceTotalView::OnPipView(WPARAM wParam, LPARAM) {
  m_grid.SetUsePriceUnit(static_cast<int>(wParam));
  m_grid.SetRowLabels();
  m_grid.FillReport();
  m_grid.RedrawAll();
  return 0;
}

// Before the grid has a window, strText is left as it came.
void CSystemPerformanceTotalView::GetReportText(CString& strText) {
  if (m_grid.GetSafeHwnd()) AppendFigureText(m_grid, CSystemPerformanceTotalGrid::kRows, strText);
}
