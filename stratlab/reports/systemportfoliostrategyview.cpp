// The portfolio's strategy analysis page and its grid.
#include "stratlab/reports/systemportfoliostrategyview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/reports/portfoliogridlayout.h"
#include "stratlab/reports/systemperformancestrategyview.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "stratlab/series/reportvalue.h"

namespace {

constexpr UINT kCannotString = 61110;
constexpr UINT kNamesString = 62452;
constexpr COLORREF kProfit = RGB(223, 2, 2);
constexpr COLORREF kLoss = RGB(0, 0, 206);
constexpr COLORREF kNeutral = RGB(0, 0, 0);
constexpr COLORREF kShade = portfoliogrid::kRowShade;
constexpr short kLeft = 33, kCentre = 36;
constexpr int kTotalItem = 25;

enum Field : int { kGrossLoss = 1, kGrossProfit = 2, kNet = 3, kLosers = 10, kWinners = 11, kTrades = 14 };

bool IsShaded(int row) { return (row >= 4 && row <= 7) || (row >= 11 && row <= 14) || (row >= 18 && row <= 20); }
COLORREF BySign(double value) { return value > 0 ? kProfit : value < 0 ? kLoss : kNeutral; }
COLORREF Tint(double value, COLORREF colour) { return value == 0 ? kNeutral : colour; }
CString Plain(double value, int decimals) {
  return value == 0 ? CString("0") : legacykit::ConvertDoubleToString(value, 1, 0, decimals, 1);
}

const double* GroupOf(const SavedReport& entry) {
  static const double kNone[15] = {};
  return entry.pReport ? reinterpret_cast<const double*>(&entry.pReport->AllTrades) : kNone;
}

// Every closed trade of an entry with its converted profit.
template <class Visit>
void ForClosedTrades(const SavedReport& entry, const _ICalcReport& c, Visit visit) {
  if (entry.pPositions == nullptr) return;
  for (INT_PTR i = 0; i < entry.pPositions->GetSize(); ++i) {
    const auto* position = static_cast<const POSITION_INFO*>(entry.pPositions->GetAt(i));
    if (position == nullptr || position->Cores == nullptr) continue;
    for (INT_PTR t = 0; t < position->Cores->GetSize(); ++t) {
      const auto* trade = static_cast<const POSITION_CORE*>(position->Cores->GetAt(t));
      if (trade && trade->ExitBar != -1) visit(*trade, c.ConvertValue(trade->Profit.Net));
    }
  }
}

// The converter of an entry column.
void SetUpConverter(_ICalcReport& c, const SavedReport& entry, int bPipUnit, int bYuan) {
  c.SetCodeRecord(const_cast<SimBasicData*>(&entry.BasicData));
  c.SetUsePriceUnit(bPipUnit);
  c.SetUseFactor1(bYuan);
  c.SetUseFactor2(bYuan);
}

}  // namespace

// ---- The grid ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPortfolioStrategyGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemPortfolioStrategyGrid::CSystemPortfolioStrategyGrid() : legacytable::CTablekitCtrl(0) {
  m_strCannot = legacykit::LoadResString(kCannotString);
  m_strNames = legacykit::LoadResString(kNamesString);
}

CSystemPortfolioStrategyGrid::~CSystemPortfolioStrategyGrid() = default;

void CSystemPortfolioStrategyGrid::OnSetup() {
  portfoliogrid::LayOut(*this);
  SetNumberRows(kRows, FALSE);
  SetNumberCols(2);
  if (m_hGridFont) SetDefFont(m_hGridFont);
  WriteLabels();
}

void CSystemPortfolioStrategyGrid::WriteLabels() {
  for (LONG row = -1; row < kRows; ++row) {
    QuickSetText(0, row, legacykit::ConvertStringTable(m_strNames, row + 1));
    QuickSetAlignment(0, row, row < 0 ? kCentre : kLeft);
    if (IsShaded(row))
      for (int col = 0; col < 2; ++col) QuickSetBackColor(col, row, kShade);
  }
  QuickSetText(1, -1, legacykit::ConvertStringTable(m_strNames, kTotalItem));
  QuickSetAlignment(1, -1, kCentre);
  SetColWidth(0, kColWidth);
  SetColWidth(1, kColWidth);
}

void CSystemPortfolioStrategyGrid::FitRowHeights(int cy) {
  const int height = std::max(cy / (kRows + 1), 16);
  SetTH_Height(height);
  for (LONG row = 0; row < kRows; ++row) SetRowHeight(row, height);
  SetVS_Width(cy < (kRows + 1) * height ? 10 : 0);
}

void CSystemPortfolioStrategyGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  FitRowHeights(cy);
}

double CSystemPortfolioStrategyGrid::SharpeOf(const CPtrArray* pRows) {
  std::vector<MONTH_RESULT> rows;
  if (pRows)
    for (INT_PTR i = 0; i < pRows->GetSize(); ++i) rows.push_back(*static_cast<const GRAPH_PERIOD_PROFIT*>(pRows->GetAt(i)));
  return CalcMonthlySharpe(rows);
}

void CSystemPortfolioStrategyGrid::ComputeTradeStats(const SavedReport& entry, const _ICalcReport& c,
                                                     PORTFOLIO_TRADE_STATS& s) {
  s = PORTFOLIO_TRADE_STATS{};
  const double* g = GroupOf(entry);
  const double GL = g[kGrossLoss], GP = g[kGrossProfit], NP = g[kNet], L = g[kLosers], W = g[kWinners],
               T = g[kTrades];
  const double avgWin = W != 0 ? c.ConvertValue(GP / W) : 0;
  const double avgLoss = L != 0 ? c.ConvertValue(GL / L) : 0;
  const double avgTrade = T != 0 ? c.ConvertValue(NP / T) : 0;
  if (entry.pPositions)
    for (INT_PTR i = 0; i < entry.pPositions->GetSize(); ++i) {
      const auto* position = static_cast<const POSITION_INFO*>(entry.pPositions->GetAt(i));
      if (position && position->ExitBar != -1) s.BarsHeld += position->ExitBar - position->EntryBar;
    }
  ForClosedTrades(entry, c, [&](const POSITION_CORE& trade, double p) {
    s.ClosedTrades += 1;
    const double e = trade.EntrySignal ? trade.EntrySignal->Price : 0;
    const double q = trade.ExitSignal ? trade.ExitSignal->Contracts : 0;
    if (trade.Side == 1) {
      s.FavourableSum += c.ConvertValue((trade.HighPrice - e) * q);
      s.AdverseSum += c.ConvertValue((trade.LowPrice - e) * q);
    } else if (trade.Side == -1) {
      s.FavourableSum += c.ConvertValue((e - trade.LowPrice) * q);
      s.AdverseSum += c.ConvertValue((e - trade.HighPrice) * q);
    }
    if (p > 0) s.WinnerSquares += (p - avgWin) * (p - avgWin);
    if (p < 0) s.LoserSquares += (p - avgLoss) * (p - avgLoss);
    s.AllSquares += (p - avgTrade) * (p - avgTrade);
  });
  if (W != 0) s.WinnerDeviation = std::sqrt(s.WinnerSquares / W);
  if (L != 0) s.LoserDeviation = std::sqrt(s.LoserSquares / L);
  if (T != 0) s.AllDeviation = std::sqrt(s.AllSquares / T);
  if (s.ClosedTrades != 0) {
    s.AverageFavourable = s.FavourableSum / s.ClosedTrades;
    s.AverageAdverse = s.AdverseSum / s.ClosedTrades;
  }
  const double points = entry.pResults ? static_cast<double>(entry.pResults->GetSize()) : 0;
  if (points != 0) s.MarketShare = s.BarsHeld / points;
  ForClosedTrades(entry, c, [&](const POSITION_CORE&, double p) {
    if (p > 0 && p <= avgWin + 3 * s.WinnerDeviation) s.ProfitWithoutOutliers += p;
    if (p < 0 && p >= avgLoss - 3 * s.LoserDeviation) s.LossWithoutOutliers += p;
  });
  s.NetWithoutOutliers = s.ProfitWithoutOutliers + s.LossWithoutOutliers;
}

void CSystemPortfolioStrategyGrid::Refresh(CSystemPortfolioReportWnd* pWindow) {
  if (pWindow == nullptr) return;
  m_bYuan = pWindow->IsConvertToYuan();
  m_strUnit = pWindow->GetUnitText();
  m_nMoneyDecimals = 0;
  m_nRatioDecimals = 2;
  SetNumberCols(2);
  WriteLabels();
  for (LONG row = 0; row < kRows; ++row) QuickSetText(1, row, "");
  const int n = pWindow->GetEntryCount();
  if (n > 0) {
    std::fill(std::begin(m_report), std::end(m_report), 0.0);
    m_combined = PORTFOLIO_TRADE_STATS{};
    m_llFirstTime = std::numeric_limits<int64_t>::max();
    m_llLastTime = std::numeric_limits<int64_t>::min();
    SetNumberCols(n + 2);
    for (int k = 0; k < n; ++k) {
      QuickSetText(k + 2, -1, pWindow->GetEntry(k)->BasicData.ItemName);
      QuickSetAlignment(k + 2, -1, kCentre);
      FillEntryColumn(pWindow, k);
    }
    FillCombinedColumn(pWindow);
  }
  if (GetSafeHwnd()) RedrawAll();
}

void CSystemPortfolioStrategyGrid::FillEntryColumn(CSystemPortfolioReportWnd* pWindow, int nEntry) {
  const SavedReport& entry = *pWindow->GetEntry(nEntry);
  const int col = nEntry + 2;
  _ICalcReport c;
  SetUpConverter(c, entry, pWindow->m_bPipUnit, m_bYuan);
  const int decimals = c.GetDecimals();
  const int d = std::max(2, decimals);
  m_nMoneyDecimals = std::max(m_nMoneyDecimals, decimals);
  m_nRatioDecimals = std::max(2, m_nMoneyDecimals);

  auto money = [&c](double value) {
    if (value == 0) return CString("0");
    CString text;
    c.FormatValue(&text, value, 0, -1);
    return text;
  };
  auto put = [this, col](int row, const CString& text, COLORREF colour = kNeutral) {
    portfoliogrid::PutValueCell(*this, col, row, text, colour, IsShaded(row));
  };
  const double* g = GroupOf(entry);
  const double GL = g[kGrossLoss], GP = g[kGrossProfit], NP = g[kNet], L = g[kLosers], W = g[kWinners],
               T = g[kTrades];
  PORTFOLIO_TRADE_STATS s;
  ComputeTradeStats(entry, c, s);

  put(0, entry.BasicData.SystemName);
  put(1, entry.BasicData.Cycle);
  int64_t first = 0, last = 0;
  CSystemPortfolioPageView::PutResultSpan(entry.pResults, [&](int row, const CString& text) { put(row, text); }, &first,
                                          &last, &m_llFirstTime, &m_llLastTime);
  put(4, money(NP), BySign(NP));
  put(5, money(GP), Tint(GP, kProfit));
  put(6, money(GL), Tint(GL, kLoss));
  put(7, GL == 0 ? m_strCannot : Plain(std::fabs(GP / GL), d));
  put(8, T == 0 ? m_strCannot : money(NP / T), BySign(T == 0 ? 0 : NP / T));
  put(9, GL == 0 || L == 0 ? m_strCannot : GP == 0 || W == 0 ? CString("0") : Plain(std::fabs((GP / W) / (GL / L)), d));
  put(10, W + L == 0 || T == 0 ? CString("0") : Plain(W / T * 100, 2));
  const double adjustedGP = GP == 0 || W == 0 ? 0 : (W - std::sqrt(W)) * GP / W;
  const double adjustedGL = GL == 0 || L == 0 ? 0 : (L + std::sqrt(L)) * GL / L;
  put(11, money(adjustedGP + adjustedGL), BySign(adjustedGP + adjustedGL));
  put(12, money(adjustedGP), Tint(adjustedGP, kProfit));
  put(13, money(adjustedGL), Tint(adjustedGL, kLoss));
  put(14, adjustedGL == 0 ? m_strCannot : Plain(std::fabs(adjustedGP / adjustedGL), d));
  put(15, Plain(s.AllDeviation, decimals));
  put(16, Plain(s.WinnerDeviation, decimals));
  put(17, Plain(s.LoserDeviation, decimals));
  put(18, Plain(s.NetWithoutOutliers, decimals), BySign(s.NetWithoutOutliers));
  put(19, Plain(s.ProfitWithoutOutliers, decimals), Tint(s.ProfitWithoutOutliers, kProfit));
  put(20, Plain(s.LossWithoutOutliers, decimals), Tint(s.LossWithoutOutliers, kLoss));
  const double net = c.ConvertValue(NP);
  put(21, T == 0 || NP == 0 || s.AllDeviation == 0 ? CString("0") : Plain(s.AllDeviation / (net / T) * 100, 2));
  put(22, Plain(SharpeOf(pWindow->GetEntryPeriods(CSystemPortfolioPeriods::kMonth, nEntry)), d));
  const double product = s.MarketShare * s.AverageAdverse;
  put(23, product == 0 ? m_strCannot : Plain(std::fabs(s.NetWithoutOutliers / product), d));
  SetColWidth(col, kColWidth);

  m_report[kNet] += net;
  m_report[kGrossProfit] += c.ConvertValue(GP);
  m_report[kGrossLoss] += c.ConvertValue(GL);
  m_report[kTrades] += T;
  m_report[kWinners] += W;
  m_report[kLosers] += L;
  m_combined.Bars += entry.pResults ? static_cast<double>(entry.pResults->GetSize()) : 0;
  m_combined.ClosedTrades += s.ClosedTrades;
  m_combined.FavourableSum += s.FavourableSum;
  m_combined.AdverseSum += s.AdverseSum;
  m_combined.WinnerSquares += s.WinnerSquares;
  m_combined.LoserSquares += s.LoserSquares;
  m_combined.AllSquares += s.AllSquares;
  m_combined.BarsHeld += s.BarsHeld;
}

void CSystemPortfolioStrategyGrid::FillCombinedColumn(CSystemPortfolioReportWnd* pWindow) {
  auto put = [this](int row, const CString& text, COLORREF colour = kNeutral) {
    portfoliogrid::PutValueCell(*this, 1, row, text, colour, IsShaded(row));
  };
  const int m = m_nMoneyDecimals, r = m_nRatioDecimals;
  const double GL = m_report[kGrossLoss], GP = m_report[kGrossProfit], NP = m_report[kNet], L = m_report[kLosers],
               W = m_report[kWinners], T = m_report[kTrades];
  PORTFOLIO_TRADE_STATS& s = m_combined;
  put(0, "");
  put(1, "");
  const bool dated = m_llFirstTime <= m_llLastTime;
  put(2, dated ? CSystemPortfolioPageView::DateText(m_llFirstTime) : CString());
  put(3, dated ? CSystemPortfolioPageView::DateText(m_llLastTime) : CString());
  put(4, Plain(NP, m), BySign(NP));
  put(5, Plain(GP, m), Tint(GP, kProfit));
  put(6, Plain(GL, m), Tint(GL, kLoss));
  put(7, GL == 0 ? m_strCannot : Plain(std::fabs(GP / GL), r));
  put(8, T == 0 ? m_strCannot : Plain(NP / T, m), BySign(T == 0 ? 0 : NP / T));
  put(9, GL == 0 || L == 0 ? m_strCannot : GP == 0 || W == 0 ? CString("0") : Plain(std::fabs((GP / W) / (GL / L)), r));
  put(10, T == 0 ? CString("0") : Plain(W / T * 100, 2));
  const double adjustedGP = GP == 0 || W == 0 ? 0 : (W - std::sqrt(W)) * GP / W;
  const double adjustedGL = GL == 0 || L == 0 ? 0 : (L + std::sqrt(L)) * GL / L;
  put(11, Plain(adjustedGP + adjustedGL, m), BySign(adjustedGP + adjustedGL));
  put(12, Plain(adjustedGP, m), Tint(adjustedGP, kProfit));
  put(13, Plain(adjustedGL, m), Tint(adjustedGL, kLoss));
  put(14, adjustedGL == 0 ? m_strCannot : Plain(std::fabs(adjustedGP / adjustedGL), r));
  s.AllDeviation = T != 0 ? std::sqrt(s.AllSquares / T) : 0;
  s.WinnerDeviation = W != 0 ? std::sqrt(s.WinnerSquares / W) : 0;
  s.LoserDeviation = L != 0 ? std::sqrt(s.LoserSquares / L) : 0;
  put(15, Plain(s.AllDeviation, m));
  put(16, Plain(s.WinnerDeviation, m));
  put(17, Plain(s.LoserDeviation, m));
  const double avgWin = W != 0 ? GP / W : 0, avgLoss = L != 0 ? GL / L : 0;
  s.ProfitWithoutOutliers = s.LossWithoutOutliers = 0;
  for (int k = 0; k < pWindow->GetEntryCount(); ++k) {
    const SavedReport& entry = *pWindow->GetEntry(k);
    _ICalcReport c;
    SetUpConverter(c, entry, pWindow->m_bPipUnit, m_bYuan);
    ForClosedTrades(entry, c, [&](const POSITION_CORE&, double p) {
      if (p > 0 && p <= avgWin + 3 * s.WinnerDeviation) s.ProfitWithoutOutliers += p;
      if (p < 0 && p >= avgLoss - 3 * s.LoserDeviation) s.LossWithoutOutliers += p;
    });
  }
  s.NetWithoutOutliers = s.ProfitWithoutOutliers + s.LossWithoutOutliers;
  put(18, Plain(s.NetWithoutOutliers, m), BySign(s.NetWithoutOutliers));
  put(19, Plain(s.ProfitWithoutOutliers, m), Tint(s.ProfitWithoutOutliers, kProfit));
  put(20, Plain(s.LossWithoutOutliers, m), Tint(s.LossWithoutOutliers, kLoss));
  put(21, NP == 0 || T == 0 || s.AllDeviation == 0 ? CString("0") : Plain(s.AllDeviation / (NP / T) * 100, 2));
  put(22, Plain(SharpeOf(pWindow->GetPeriodTotals(CSystemPortfolioPeriods::kMonth)), r));
  if (s.ClosedTrades != 0) s.AverageAdverse = s.AdverseSum / s.ClosedTrades;
  if (s.Bars != 0) s.MarketShare = s.BarsHeld / s.Bars;
  const double product = s.MarketShare * s.AverageAdverse;
  put(23, product == 0 ? m_strCannot : Plain(std::fabs(s.NetWithoutOutliers / product), r));
}

// ---- The view ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSystemPortfolioStrategyView, CSystemPortfolioGridPageView)

CSystemPortfolioStrategyView::CSystemPortfolioStrategyView() : CSystemPortfolioGridPageView(m_grid, 0) {}
CSystemPortfolioStrategyView::~CSystemPortfolioStrategyView() = default;

void CSystemPortfolioStrategyView::OnInitialUpdate() {
  CSystemPortfolioGridPageView::OnInitialUpdate();
  Refresh();
}

void CSystemPortfolioStrategyView::Refresh() {
  ++m_nRefreshes;
  m_grid.Refresh(GetPortfolioWnd());
}
