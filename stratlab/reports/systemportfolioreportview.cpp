// The portfolio's total report page and its grid.
#include "stratlab/reports/systemportfolioreportview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/reports/portfoliogridlayout.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "stratlab/series/reportvalue.h"

namespace {

constexpr UINT kCannotString = 61110;
constexpr UINT kNamesString = 62451;
constexpr UINT kUnitsString = 61154;
constexpr COLORREF kProfit = RGB(223, 2, 2);
constexpr COLORREF kLoss = RGB(0, 0, 206);
constexpr COLORREF kNeutral = RGB(0, 0, 0);
constexpr COLORREF kShade = portfoliogrid::kRowShade;
constexpr short kLeft = 33, kCentre = 36;
constexpr int kTotalItem = 29;

// The fields of one trade group by their byte offset, as the report's tables name them.
enum Field : int {
  kFirstEntry = 0, kGrossLoss = 1, kGrossProfit = 2, kNet = 3, kLargestLoss = 4, kLargestWin = 5,
  kConsecLosers = 6, kConsecWinners = 7, kDrawDown = 9, kLosers = 10, kWinners = 11, kLoserBars = 12,
  kWinnerBars = 13, kTrades = 14
};

bool IsShaded(int row) { return (row >= 4 && row <= 8) || (row >= 15 && row <= 18) || (row >= 23 && row <= 27); }
bool HasUnit(int row) {
  return (row >= 4 && row <= 8) || row == 15 || row == 16 || row == 19 || row == 20 || row == 23 || row == 26;
}
COLORREF BySign(double value) { return value > 0 ? kProfit : value < 0 ? kLoss : kNeutral; }
COLORREF Tint(double value, COLORREF colour) { return value == 0 ? kNeutral : colour; }
CString Plain(double value, int decimals, int group = 1) {
  return legacykit::ConvertDoubleToString(value, 1, 0, decimals, group);
}

const double* GroupOf(const SavedReport& entry) {
  return entry.pReport ? reinterpret_cast<const double*>(&entry.pReport->AllTrades) : nullptr;
}

}  // namespace

// ---- The grid ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPortfolioReportGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPortfolioReportGrid::CSystemPortfolioReportGrid() : legacytable::CTablekitCtrl(0) {
  m_strCannot = legacykit::LoadResString(kCannotString);
  m_strNames = legacykit::LoadResString(kNamesString);
  m_strUnit = legacykit::ConvertStringTable(legacykit::LoadResString(kUnitsString), 1);
}

CSystemPortfolioReportGrid::~CSystemPortfolioReportGrid() = default;

void CSystemPortfolioReportGrid::OnSetup() {
  SetMargin(5);
  SetHS_Height(10);
  SetVS_Width(0);
  SetSH_Width(0);
  SetTH_NumberRows(1);
  SetTH_Height(16);
  SetUserSizingMode(1);
  SetNumberRows(kRows, FALSE);
  SetNumberCols(2);
  if (m_hGridFont) SetDefFont(m_hGridFont);
  ResetGrid();
}

void CSystemPortfolioReportGrid::ResetGrid() {
  CString suffix;
  if (!m_strUnit.IsEmpty()) suffix.Format("(%s)", m_strUnit.GetString());
  for (LONG row = -1; row < kRows; ++row) {
    if (IsShaded(row)) {
      QuickSetBackColor(0, row, kShade);
      QuickSetBackColor(1, row, kShade);
    }
    QuickSetAlignment(0, row, kLeft);
    CString name = legacykit::ConvertStringTable(m_strNames, row + 1);
    if (HasUnit(row)) name += suffix;
    QuickSetText(0, row, name);
  }
  SetColWidth(0, kColWidth);
  SetColWidth(1, kColWidth);
  QuickSetAlignment(1, -1, kCentre);
  QuickSetText(1, -1, legacykit::ConvertStringTable(m_strNames, kTotalItem));
}

void CSystemPortfolioReportGrid::FitRowHeights(int cy) {
  const int height = std::max(cy / (kRows + 1), 16);
  SetTH_Height(height);
  SetDefRowHeight(height);
  for (LONG row = 0; row < kRows; ++row) SetRowHeight(row, height);
  SetVS_Width(cy < (kRows + 1) * height ? 10 : 0);
}

void CSystemPortfolioReportGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  FitRowHeights(cy);
}

void CSystemPortfolioReportGrid::OnTH_DClicked(int col, LONG, RECT*, POINT*, int) {
  if (col < 2) return;
  CWnd* view = GetParent();
  auto* page = dynamic_cast<CSystemPortfolioPageView*>(view);
  if (CSystemPortfolioReportWnd* window = page ? page->GetPortfolioWnd() : nullptr) window->ShowEntryReport(col - 2);
}

void CSystemPortfolioReportGrid::UpdateReport(CSystemPortfolioReportWnd* pWindow) {
  if (pWindow == nullptr) return;
  m_bMoney = pWindow->IsConvertToYuan();
  m_strUnit = pWindow->GetUnitText();
  SetNumberCols(2);
  ResetGrid();
  for (LONG row = 0; row < kRows; ++row) QuickSetText(1, row, "");
  const int n = pWindow->GetEntryCount();
  if (n > 0) {
    std::fill(std::begin(m_totals), std::end(m_totals), 0.0);
    m_dOpenProfit = m_dFirstField = 0;
    m_nMaxDecimals = 0;
    m_nRatioDecimals = 2;
    m_llFirstTime = std::numeric_limits<int64_t>::max();
    m_llLastTime = std::numeric_limits<int64_t>::min();
    SetNumberCols(n + 2);
    for (int i = 0; i < n; ++i) {
      const SavedReport* entry = pWindow->GetEntry(i);
      QuickSetAlignment(i + 2, -1, kCentre);
      QuickSetText(i + 2, -1, entry->BasicData.ItemName);
      FillEntryColumn(*entry, i + 2, pWindow->m_bPipUnit);
    }
    FillTotalColumn(pWindow->GetMaxDrawDown());
  }
  if (GetSafeHwnd()) RedrawAll();
}

void CSystemPortfolioReportGrid::FillEntryColumn(const SavedReport& entry, int nCol, int bPipUnit) {
  static const double kNone[15] = {};
  const double* g = GroupOf(entry);
  if (g == nullptr) g = kNone;
  double open = 0;
  if (entry.pPositions && entry.pPositions->GetSize() > 0) {
    const auto* last = static_cast<const POSITION_INFO*>(entry.pPositions->GetAt(entry.pPositions->GetSize() - 1));
    if (last && last->Contracts != 0) open = last->OpenProfit;
  }
  _ICalcReport c;
  c.SetCodeRecord(const_cast<SimBasicData*>(&entry.BasicData));
  c.SetUsePriceUnit(bPipUnit);
  c.SetUseFactor1(m_bMoney);
  c.SetUseFactor2(m_bMoney);
  const int d = c.GetDecimals();
  const int entryRatio = std::max(d, 2);
  m_nMaxDecimals = std::max(m_nMaxDecimals, d);
  m_nRatioDecimals = std::max(m_nMaxDecimals, 2);

  auto money = [&c](double value, int flag = 0) {
    if (value == 0) return CString("0");
    CString text;
    c.FormatValue(&text, value, flag, -1);
    return text;
  };
  auto put = [this, nCol](int row, const CString& text, COLORREF colour = kNeutral) {
    portfoliogrid::PutValueCell(*this, nCol, row, text, colour, IsShaded(row));
  };
  auto count = [](double value) { return Plain(std::trunc(value), 0); };
  auto ratio = [](double value, int decimals) { return value == 0 ? CString("0") : Plain(value, decimals); };

  const double NP = g[kNet], GP = g[kGrossProfit], GL = g[kGrossLoss], T = g[kTrades], W = g[kWinners],
               L = g[kLosers], MDD = g[kDrawDown], E = g[kFirstEntry];
  put(0, entry.BasicData.SystemName);
  put(1, entry.BasicData.Cycle);
  int days = 0;
  int64_t first = 0, last = 0;
  if (CSystemPortfolioPageView::PutResultSpan(entry.pResults, [&](int row, const CString& text) { put(row, text); },
                                              &first, &last, &m_llFirstTime, &m_llLastTime))
    days = CSystemPortfolioPageView::CountDays(static_cast<int>(first / 10000000000LL),
                                               static_cast<int>(last / 10000000000LL));
  put(4, money(NP), BySign(NP));
  m_totals[kNet] += c.ConvertValue(NP);
  put(5, money(NP + open), BySign(NP + open));
  m_dOpenProfit += c.ConvertValue(open);
  put(6, money(GP), Tint(GP, kProfit));
  m_totals[kGrossProfit] += c.ConvertValue(GP);
  put(7, money(GL), Tint(GL, kLoss));
  m_totals[kGrossLoss] += c.ConvertValue(GL);
  // A date outside the calendar (a damaged file) gives no day count: "0".
  const double yearly = days > 0 ? NP * 365 / days : 0;
  put(8, money(yearly), BySign(yearly));
  put(9, count(T));
  m_totals[kTrades] += T;
  put(10, count(W));
  m_totals[kWinners] += W;
  put(11, count(L));
  m_totals[kLosers] += L;
  put(12, T == 0 ? CString("0") : ratio(W / T * 100, 2));
  put(13, T == 0 ? CString("0") : money(NP / T, 2));
  put(14, GL == 0 || L == 0 ? m_strCannot
                            : GP == 0 || W == 0 ? CString("0") : ratio(std::fabs((GP / W) / (GL / L)), m_nRatioDecimals));
  // The four rows of the winners from 15 and of the losers from 19: the largest trade (the
  // total keeps the largest win and the largest loss), the average trade, the longest run and
  // the bars a trade; the totals of the runs keep the longest, those of the bars their sum.
  auto sideRows = [&](int row, int largest, double gross, double trades, int run, int bars, COLORREF tint,
                      bool bLoss) {
    put(row, money(g[largest]), Tint(g[largest], tint));
    const double converted = c.ConvertValue(g[largest]);
    m_totals[largest] = bLoss ? std::min(m_totals[largest], converted) : std::max(m_totals[largest], converted);
    const double average = trades == 0 ? 0 : gross / trades;
    put(row + 1, money(average), Tint(average, tint));
    put(row + 2, count(g[run]));
    m_totals[run] = std::max(m_totals[run], g[run]);
    put(row + 3, trades == 0 ? CString("0") : ratio(g[bars] / trades, 0));
    m_totals[bars] += g[bars];
  };
  sideRows(15, kLargestWin, GP, W, kConsecWinners, kWinnerBars, kProfit, false);
  sideRows(19, kLargestLoss, GL, L, kConsecLosers, kLoserBars, kLoss, true);
  put(23, money(MDD));
  put(24, MDD == 0 ? m_strCannot : ratio(std::fabs(NP / MDD), m_nRatioDecimals));
  put(25, GL == 0 ? m_strCannot : ratio(std::fabs(GP / GL), m_nRatioDecimals));
  const double investment = std::fabs(MDD) + E;
  put(26, money(investment));
  m_dFirstField += c.ConvertValue(E);
  put(27, investment == 0 ? m_strCannot : ratio(NP / investment * 100, entryRatio));
  SetColWidth(nCol, kColWidth);
}

void CSystemPortfolioReportGrid::FillTotalColumn(double dMaxDrawDown) {
  const double* t = m_totals;
  const int dec = m_nMaxDecimals;
  auto amount = [dec](double value) { return value == 0 ? CString("0") : Plain(value, dec); };
  auto ratio = [](double value, int decimals) { return value == 0 ? CString("0") : Plain(value, decimals); };
  auto count = [](double value) { return Plain(std::trunc(value), 0); };
  auto put = [this](int row, const CString& text, COLORREF colour = kNeutral) {
    portfoliogrid::PutValueCell(*this, 1, row, text, colour, IsShaded(row));
  };
  const double NP = t[kNet], GP = t[kGrossProfit], GL = t[kGrossLoss], T = t[kTrades], W = t[kWinners],
               L = t[kLosers];
  put(0, "");
  put(1, "");
  const bool dated = m_llFirstTime <= m_llLastTime;
  put(2, dated ? CSystemPortfolioPageView::DateText(m_llFirstTime) : CString());
  put(3, dated ? CSystemPortfolioPageView::DateText(m_llLastTime) : CString());
  put(4, amount(NP), BySign(NP));
  put(5, amount(NP + m_dOpenProfit), BySign(NP + m_dOpenProfit));
  put(6, amount(GP), Tint(GP, kProfit));
  put(7, amount(GL), Tint(GL, kLoss));
  const int days = dated ? CSystemPortfolioPageView::CountDays(static_cast<int>(m_llFirstTime / 10000000000LL), static_cast<int>(m_llLastTime / 10000000000LL)) : 0;
  const double yearly = days > 0 ? NP * 365 / days : 0;
  put(8, amount(yearly), BySign(yearly));
  put(9, count(T));
  put(10, count(W));
  put(11, count(L));
  put(12, T == 0 ? CString("0") : ratio(W / T * 100, 0));
  put(13, T == 0 ? CString("0") : amount(NP / T));
  put(14, GL == 0 || L == 0 ? m_strCannot
                            : GP == 0 || W == 0 ? CString("0") : ratio(std::fabs((GP / W) / (GL / L)), m_nRatioDecimals));
  put(15, amount(t[kLargestWin]), Tint(t[kLargestWin], kProfit));
  const double averageWin = W == 0 ? 0 : GP / W;
  put(16, amount(averageWin), Tint(averageWin, kProfit));
  put(17, count(t[kConsecWinners]));
  put(18, W == 0 ? CString("0") : ratio(t[kWinnerBars] / W, 0));
  put(19, amount(t[kLargestLoss]), Tint(t[kLargestLoss], kLoss));
  const double averageLoss = L == 0 ? 0 : GL / L;
  put(20, amount(averageLoss), Tint(averageLoss, kLoss));
  put(21, count(t[kConsecLosers]));
  put(22, L == 0 ? CString("0") : ratio(t[kLoserBars] / L, 0));
  m_totals[kDrawDown] = dMaxDrawDown;
  put(23, amount(dMaxDrawDown));
  put(24, dMaxDrawDown == 0 ? m_strCannot : ratio(std::fabs(NP / dMaxDrawDown), m_nRatioDecimals));
  put(25, GL == 0 ? m_strCannot : ratio(std::fabs(GP / GL), m_nRatioDecimals));
  const double investment = std::fabs(dMaxDrawDown) + m_dFirstField;
  put(26, amount(investment));
  put(27, m_dFirstField == 0 || investment == 0 ? m_strCannot : ratio(NP / investment * 100, m_nRatioDecimals));
}

// ---- The view ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSystemPortfolioReportView, CSystemPortfolioGridPageView)

CSystemPortfolioReportView::CSystemPortfolioReportView() : CSystemPortfolioGridPageView(m_grid, 0) {}
CSystemPortfolioReportView::~CSystemPortfolioReportView() = default;

void CSystemPortfolioReportView::OnInitialUpdate() {
  CSystemPortfolioGridPageView::OnInitialUpdate();
  UpdateReport();
}

void CSystemPortfolioReportView::UpdateReport() {
  ++m_nRefreshes;
  m_grid.UpdateReport(GetPortfolioWnd());
}
