#pragma once
// The strategy analysis of the portfolio: one grid with every strategy's trade statistics
// (deviations, sums without outliers, Sharpe ratio, RINA index) beside the portfolio's.
#include "legacytable.h"
#include "stratlab/reports/systemportfoliopageview.h"

struct SavedReport;
class _ICalcReport;

// Trade statistics of one entry, or summed over the portfolio.
struct PORTFOLIO_TRADE_STATS {
  double Bars;  // the portfolio's only: result points of all entries
  double ClosedTrades;
  double FavourableSum;
  double AdverseSum;
  double AverageFavourable;
  double AverageAdverse;
  double WinnerSquares;
  double LoserSquares;
  double AllSquares;
  double WinnerDeviation;
  double LoserDeviation;
  double AllDeviation;
  double ProfitWithoutOutliers;
  double LossWithoutOutliers;
  double NetWithoutOutliers;
  double BarsHeld;
  double MarketShare;
};

class STRATLAB_API CSystemPortfolioStrategyGrid : public legacytable::CTablekitCtrl {
 public:
  enum : int { kRows = 24, kColWidth = 150 };

  CSystemPortfolioStrategyGrid();
  ~CSystemPortfolioStrategyGrid() override;

  void OnSetup() override;
  void Refresh(CSystemPortfolioReportWnd* pWindow);
  // One entry's statistics with its converter.
  static void ComputeTradeStats(const SavedReport& entry, const _ICalcReport& c, PORTFOLIO_TRADE_STATS& stats);
  // Mean over deviation of period rows (GRAPH_PERIOD_PROFIT); 0 without rows or spread.
  static double SharpeOf(const CPtrArray* pRows);
  // Row heights shared by the client height (at least 16 pixels).
  void FitRowHeights(int cy);
  const PORTFOLIO_TRADE_STATS& GetCombinedStats() const { return m_combined; }

 protected:
  void WriteLabels();
  void FillEntryColumn(CSystemPortfolioReportWnd* pWindow, int nEntry);
  void FillCombinedColumn(CSystemPortfolioReportWnd* pWindow);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  double m_report[15] = {};  // one trade group's fields: losses, profits, net and the counts
  CString m_strCannot;
  CString m_strNames;
  CString m_strUnit;
  int64_t m_llFirstTime = 0;
  int64_t m_llLastTime = 0;
  int m_nMoneyDecimals = 0;
  int m_nRatioDecimals = 2;
  PORTFOLIO_TRADE_STATS m_combined{};
  int m_bYuan = 0;
};

class STRATLAB_API CSystemPortfolioStrategyView : public CSystemPortfolioGridPageView {
  DECLARE_DYNCREATE(CSystemPortfolioStrategyView)
 public:
  CSystemPortfolioStrategyView();
  ~CSystemPortfolioStrategyView() override;

  void OnInitialUpdate() override;
  void RefreshView() override { Refresh(); }
  void Refresh();
  void GetGridText(CString& strText) { GetReportText(strText); }
  CSystemPortfolioStrategyGrid& GetGrid() { return m_grid; }

 protected:
  CSystemPortfolioStrategyGrid m_grid;
};
