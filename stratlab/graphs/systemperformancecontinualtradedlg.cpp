/*
 * Lists the back-test's trades in a grid and colours the runs of winners or losers of one chosen
 * length. The dialog takes the counted runs from its page and the positions from the page's parent
 * window, by message. The grid is filled once, when the dialog opens; later choices only recolour
 * and scroll it. Everything rests on each trade taking two rows, so that trade n sits at rows 2n
 * and 2n + 1.
 */
#include "stratlab/graphs/systemperformancecontinualtradedlg.h"

#include <algorithm>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "platform/afxdlg.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"

namespace {

constexpr char kSprFile[] = ".\\SPR.ini";
constexpr char kSection[] = "Profit_Trade_Dlg";
constexpr int kDefaultWidths[CSystemPerformanceTradeGrid::kCols] = {130, 80, 80, 80, 80, 80, 80, 60, 50};
constexpr UINT kSendExcelCommand = 8152;

CString Number(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

COLORREF SignColour(double value) {
  return value > 0 ? tradegrid::kPositive : value < 0 ? tradegrid::kNegative : tradegrid::kBlack;
}

}  // namespace

// ---- The grid ----------------------------------------------------------------------------------

CSystemPerformanceContTradeGrid::CSystemPerformanceContTradeGrid() : m_penGrey(PS_SOLID, 1, RGB(128, 128, 128)) {
  // Keys count from 1, so column 0 is read from Col1; a missing key gives the default width.
  for (int col = 0; col < kCols; ++col) {
    CString key;
    key.Format("Col%d", col + 1);
    m_nOwnWidths[col] = static_cast<int>(::GetPrivateProfileInt(kSection, key, kDefaultWidths[col], kSprFile));
  }
}

// Widths are written only here, when the grid is destroyed, not at each resize.
CSystemPerformanceContTradeGrid::~CSystemPerformanceContTradeGrid() {
  for (int col = 0; col < kCols; ++col) {
    CString key, value;
    key.Format("Col%d", col + 1);
    value.Format("%d", m_nOwnWidths[col]);
    ::WritePrivateProfileString(kSection, key, value, kSprFile);
  }
}

void CSystemPerformanceContTradeGrid::OnColSized(int col, int* width) {
  legacytable::CTablekitCtrl::OnColSized(col, width);
  // Recorded after the base class has handled the resize, so a width it adjusts is the one kept.
  if (col >= 0 && col < kCols && width) m_nOwnWidths[col] = *width;
}

void CSystemPerformanceContTradeGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  legacytable::CTablekitCtrl::OnDClicked(col, row, rect, point, processed);
}

int CSystemPerformanceContTradeGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  startRow = -1;
  endRow = GetNumberRows();
  return 1;
}

void CSystemPerformanceContTradeGrid::SetupColumns() { WriteHeadings(m_nOwnWidths); }

// Starts the row count and the closed total afresh, so it can be called again. The running total
// follows the order of the list; a null list leaves an empty grid.
void CSystemPerformanceContTradeGrid::FillTrades(CPtrArray* pPositions) {
  m_nRowsWritten = 0;
  m_dClosedTotal = 0;
  SetNumberRows(0, FALSE);
  int row = 0;
  if (pPositions)
    for (INT_PTR i = 0; i < pPositions->GetSize(); ++i)
      AddPositionRowsAll(static_cast<POSITION_INFO*>(pPositions->GetAt(i)), &row);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE);
  const LONG rows = GetNumberRows();
  if (rows > 0) {
    SetTopRow(rows - 1);
    GotoRow(rows - 1);
  }
  RedrawAll();
}

// Appends at m_nRowsWritten. A null trade takes no rows, and a position that wrote none gets no
// border.
void CSystemPerformanceContTradeGrid::AddPositionRowsAll(POSITION_INFO* pPosition, int* pRow) {
  bool wrote = false;
  for (int i = 0; i < CountTrades(pPosition); ++i) {
    const auto* trade = static_cast<const POSITION_CORE*>(pPosition->Cores->GetAt(i));
    if (trade == nullptr) continue;
    const LONG r = m_nRowsWritten;
    SetNumberRows(r + 2, FALSE);
    m_nRowsWritten += 2;
    WriteAllTrade(pPosition, trade, r);
    *pRow = m_nRowsWritten;
    wrote = true;
  }
  if (!wrote) return;
  // The line goes under the position's last row: three trades starting at row 4 fill rows 4 to 9,
  // and row 9 gets the border.
  const LONG last = m_nRowsWritten - 1;
  for (int col = 0; col < kCols; ++col) {
    QuickSetBorder(col, last, legacytable::kBorderThinBottom);
    QuickSetBorderColor(col, last, &m_penGrey);
  }
}

// Row r takes the entry side of the trade and row x, just below, the exit side. A trade without an
// exit signal counts as open and must not have its exit read.
void CSystemPerformanceContTradeGrid::WriteAllTrade(const POSITION_INFO* pPosition, const POSITION_CORE* trade,
                                                    LONG r) {
  using namespace tradegrid;
  const LONG x = r + 1;
  const SIGNAL_CORE* entry = trade->EntrySignal;
  const SIGNAL_CORE* exit = trade->ExitSignal;
  const bool open = exit == nullptr;
  for (int col = 0; col < kCols; ++col) QuickSetBackColor(col, x, m_clrVirtualFill);
  WriteDates(trade, r);
  SetCellText(1, r, EntryTypeText(entry), kLeft, kBlack);
  CString exitType = m_strOpenTrade;
  if (!open) {
    const CString side = exit->Side == 1 ? m_strLongExit : exit->Side == -1 ? m_strShortExit : CString();
    // The type is turned into an index from kSignalStopLoss, so m_strForced must follow the order
    // of those signal types. Types outside the range get no suffix.
    const CString suffix = exit->Type >= kSignalStopLoss && exit->Type <= kSignalStopEndOfDay
                               ? m_strForced[exit->Type - kSignalStopLoss]
                               : CString();
    exitType.Format("%s%s", static_cast<LPCSTR>(side), static_cast<LPCSTR>(suffix));
  }
  SetCellText(1, x, exitType, kLeft, kBlack);
  SetCellText(2, r, Clip(EntryName(entry), kNameBytes), kLeft, kBlack);
  SetCellText(2, x, open ? CString() : Clip(ExitName(exit), kNameBytes), kLeft, kBlack);

  const double E = entry ? entry->Price : 0, H = trade->HighPrice, L = trade->LowPrice;
  SetCellText(3, r, Money(E), kRight, kBlack);
  if (open)
    SetCellText(3, x, Money(m_dLastClose), kRight, kPositive);
  else
    SetCellText(3, x, Money(exit->Price), kRight, kBlack);

  CString quantity;
  quantity.Format("%d", entry ? entry->Contracts : 0);
  SetCellText(4, r, quantity, kRight, kBlack);
  // An open trade takes its profit from the position, a closed one from its own record.
  const double profit = open ? pPosition->OpenProfit : trade->Profit.Net;
  SetCellText(4, x, Money(profit), kRight, SignColour(profit));

  const double percent = trade->Profit.Percent;
  SetCellText(5, r, percent == 0 ? CString("0") : Number("%.2f", percent), kRight, SignColour(percent));
  double total = 0;
  if (open) {
    // Open profit is shown in the total but not kept. After closed trades of 100 and -30, an open
    // one of 20 shows 90, and a closed 10 after it shows 80.
    total = m_dClosedTotal + profit;
  } else {
    m_dClosedTotal += profit;
    total = m_dClosedTotal;
  }
  SetCellText(5, x, Money(total), kRight, SignColour(total));

  double runUp = 0, drawDown = 0;
  // With entry 100, high 110 and low 95, a long trade has run-up 10 and drawdown -5, a short one 5
  // and -10. Any other side leaves both at 0.
  if (trade->Side == 1) {
    runUp = H - E;
    drawDown = L - E;
  } else if (trade->Side == -1) {
    runUp = E - L;
    drawDown = E - H;
  }
  SetCellText(6, r, Money(runUp), kRight, runUp == 0 ? kBlack : kPositive);
  SetCellText(6, x, Money(drawDown), kRight, drawDown == 0 ? kBlack : kNegative);

  const double entryEff = EntryEfficiency(*trade);
  const double exitEff = open ? 0 : ExitEfficiency(*trade);
  auto percentText = [](double v) { return v == 0 ? CString("0") : Number("%.2f", v); };
  SetCellText(7, r, percentText(entryEff), kRight, kBlack);
  SetCellText(7, x, open ? CString() : percentText(exitEff), kRight, kBlack);
  CString bars;
  bars.Format("%d", trade->BarsHeld);
  SetCellText(8, r, bars, kRight, kBlack);
  // Entry efficiency 80 with exit efficiency 60 gives a total of 40.
  SetCellText(8, x, percentText(entryEff + exitEff - 100), kRight, kBlack);
}

// Starts and ends are trade numbers paired by index, both inclusive. For length 3 a run from 3 to
// 5 matches and colours rows 6 to 11. The result 0 can mean no match or a first run at row 0.
LONG CSystemPerformanceContTradeGrid::PaintRuns(const CUIntArray& starts, const CUIntArray& ends, int nLength,
                                                COLORREF clrBack) {
  LONG first = -1;
  const LONG rows = GetNumberRows();
  const INT_PTR runs = std::min(starts.GetSize(), ends.GetSize());
  for (INT_PTR i = 0; i < runs; ++i) {
    const LONG a = static_cast<LONG>(starts[i]), b = static_cast<LONG>(ends[i]);
    if (b - a + 1 != nLength) continue;
    for (LONG row = 2 * a; row <= 2 * b + 1 && row < rows; ++row)
      for (int col = 0; col < kCols; ++col) QuickSetBackColor(col, row, clrBack);
    if (first < 0) first = 2 * a;
  }
  RedrawAll();
  return first < 0 ? 0 : first;
}

// ---- The dialog --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPerformanceContinualTradeDlg, CDefDlg)
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_COMMAND_RANGE(CSystemPerformanceContinualTradeDlg::kWinRadio, CSystemPerformanceContinualTradeDlg::kLossRadio,
                   &CSystemPerformanceContinualTradeDlg::OnKindChange)
  ON_CBN_SELCHANGE(CSystemPerformanceContinualTradeDlg::kLengthList, &CSystemPerformanceContinualTradeDlg::OnLengthChange)
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceContinualTradeDlg::OnSendExcel)
END_MESSAGE_MAP()

CSystemPerformanceContinualTradeDlg::CSystemPerformanceContinualTradeDlg(CSystemPerformanceProfitLossTradeView* pParent)
    : CDefDlg(IDD, pParent), m_pPage(pParent) {}

CSystemPerformanceContinualTradeDlg::~CSystemPerformanceContinualTradeDlg() = default;

void CSystemPerformanceContinualTradeDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  // The radio pair maps to m_nTable by position: 0 for winners, 1 for losers.
  DDX_Radio(pDX, kWinRadio, m_nTable);
  DDX_Control(pDX, kLengthList, m_cmbLength);
}

int CSystemPerformanceContinualTradeDlg::RunCount(int nTable) const {
  if (m_pPage == nullptr) return 0;
  return static_cast<int>((nTable == 0 ? m_pPage->GetWinRuns() : m_pPage->GetLossRuns()).size());
}

BOOL CSystemPerformanceContinualTradeDlg::OnInitDialog() {
  m_grid.AttachGrid(this, kGridId);
  CDefDlg::OnInitDialog();
  CWnd* tab = m_pPage ? m_pPage->GetParent() : nullptr;
  auto* data = tab ? reinterpret_cast<SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr;
  // A kind without runs cannot be picked. This settles m_nTable before FillLengths and UpdateData
  // use it.
  if (RunCount(0) == 0) {
    GetDlgItem(kWinRadio)->EnableWindow(FALSE);
    m_nTable = 1;
  } else if (RunCount(1) == 0) {
    GetDlgItem(kLossRadio)->EnableWindow(FALSE);
    m_nTable = 0;
  }
  FillLengths();
  UpdateData(FALSE);
  // These settings go in before FillTrades, which writes the cell texts once; the last close, for
  // one, prices the open trades.
  m_grid.m_nPeriod = m_nPeriod;
  m_grid.m_nPeriodKind = m_nPeriodKind;
  m_grid.m_llLastTime = m_llLastTime;
  if (data) {
    m_grid.m_nPriceUnit = data->PriceUnit;
    m_grid.m_nUseSecond = data->UseSecond;
    m_grid.m_dLastClose = data->LastClose;
  }
  m_grid.SetCodeRecord(data);
  m_grid.SetUsePriceUnit(m_nPipView);
  m_grid.SetupColumns();
  m_grid.FillTrades(tab ? reinterpret_cast<CPtrArray*>(tab->SendMessage(WM_TIV_RPT_GETPOSITIONS)) : nullptr);
  // Comes after the fill, since PaintRuns colours only rows that exist.
  ShowRuns();
  return TRUE;
}

void CSystemPerformanceContinualTradeDlg::OnSize(UINT nType, int cx, int cy) {
  CDefDlg::OnSize(nType, cx, cy);
  if (!m_grid.GetSafeHwnd()) return;
  CRect window;
  GetWindowRect(&window);
  // The size comes from the whole window, frame included: 600 by 400 gives a grid of 584 by 342.
  // The floor of 0 stops a tiny window from giving a negative size.
  m_grid.MoveWindow(4, 30, std::max(0, window.Width() - 16), std::max(0, window.Height() - 58));
}

void CSystemPerformanceContinualTradeDlg::OnShowWindow(BOOL bShow, UINT nStatus) { CDefDlg::OnShowWindow(bShow, nStatus); }

// A position in the list is used as an index into the page's runs, so both must keep the same
// order.
void CSystemPerformanceContinualTradeDlg::FillLengths() {
  m_cmbLength.ResetContent();
  if (m_pPage == nullptr) return;
  for (const TRADE_RUN_ROW& run : m_nTable == 0 ? m_pPage->GetWinRuns() : m_pPage->GetLossRuns()) {
    CString text;
    text.Format("%d", run.Length);
    m_cmbLength.AddString(text);
  }
}

// Works on the current m_nTable and m_nRunLength, so clearing must happen while they still
// describe the coloured runs. Clearing does not scroll.
void CSystemPerformanceContinualTradeDlg::Highlight(COLORREF clrBack) {
  if (m_pPage == nullptr) return;
  const CUIntArray& starts = m_nTable == 0 ? m_pPage->GetWinRunStarts() : m_pPage->GetLossRunStarts();
  const CUIntArray& ends = m_nTable == 0 ? m_pPage->GetWinRunEnds() : m_pPage->GetLossRunEnds();
  const LONG top = m_grid.PaintRuns(starts, ends, m_nRunLength, clrBack);
  if (clrBack != kCleared) m_grid.SetTopRow(top);
}

void CSystemPerformanceContinualTradeDlg::ShowRuns() {
  // Each kind remembers its own choice, and the reference lets the correction below write back to
  // the right one.
  int& remembered = m_nTable == 0 ? m_nWinIndex : m_nLossIndex;
  const int count = RunCount(m_nTable);
  if (count == 0) {
    // Nothing to colour: no length is chosen.
    m_nRunLength = m_nRunWord = 0;
    m_cmbLength.SetCurSel(-1);
    m_grid.SetTopRow(0);
    m_grid.RedrawAll();
    return;
  }
  if (remembered < 0 || remembered >= count) remembered = 0;
  m_cmbLength.SetCurSel(remembered);
  const TRADE_RUN_ROW& run = (m_nTable == 0 ? m_pPage->GetWinRuns() : m_pPage->GetLossRuns())[static_cast<size_t>(remembered)];
  m_nRunLength = run.Length;
  m_nRunWord = run.Occurrences;
  Highlight(m_nTable == 0 ? kWinColour : kLossColour);
}

void CSystemPerformanceContinualTradeDlg::OnKindChange(UINT nID) {
  // Must come before m_nTable changes, or the old kind's rows would keep their colour.
  Highlight(kCleared);
  m_nTable = static_cast<int>(nID - kWinRadio);
  CheckRadioButton(kWinRadio, kLossRadio, nID);
  FillLengths();
  ShowRuns();
}

void CSystemPerformanceContinualTradeDlg::OnLengthChange() {
  Highlight(kCleared);
  const int sel = m_cmbLength.GetCurSel();
  // No selection leaves the remembered index alone, and ShowRuns selects it again.
  if (sel >= 0) (m_nTable == 0 ? m_nWinIndex : m_nLossIndex) = sel;
  ShowRuns();
}

void CSystemPerformanceContinualTradeDlg::OnSendExcel() { m_grid.SendExcelData(); }
