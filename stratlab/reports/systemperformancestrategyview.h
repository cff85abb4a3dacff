#pragma once
// The strategy analysis page of the performance report: pessimistic profit figures, the
// spread of the trade results, results without the outlying trades, the coefficient of
// variation, a monthly Sharpe ratio, the RINA index, the entry, exit and total efficiency of
// the trades and the costs paid, each for all trades, the long and the short entries. The
// outliers are the results beyond the chosen multiple (1 to 3) of their standard deviation.
#include <cstdint>
#include <vector>

#include "legacytable.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "stratlab/reports/performancepageview.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/series/reportvalue.h"
#include "toolkitex/xtflatcombo.h"

struct SimBasicData;
struct STRATEGY_REPORT;
struct TRADE_INFO;

// The figures of one side.
struct STRATEGY_ANALYSIS_BLOCK {
  double NetProfit;
  double GrossProfit;
  double GrossLoss;
  double WinRate;  // %
  double AverageWin;
  double AverageLoss;
  double AverageResult;
  double AdjustedNetProfit;
  double AdjustedGrossProfit;
  double AdjustedGrossLoss;
  double Deviation;  // of the results
  double WinDeviation;
  double LossDeviation;
  double GrossProfitInRange;  // without the outliers
  double GrossLossInRange;
  double NetProfitInRange;
  double EntryEfficiency;  // %
  double ExitEfficiency;
  double TotalEfficiency;
  double Sharpe;
  double Rina;  // kRinaUndefined when not defined
  double Variation;  // %
  double Commission;
  double Slippage;
};
struct STRATEGY_ANALYSIS {
  STRATEGY_ANALYSIS_BLOCK LongTrades;
  STRATEGY_ANALYSIS_BLOCK ShortTrades;
  STRATEGY_ANALYSIS_BLOCK AllTrades;
};
static_assert(sizeof(STRATEGY_ANALYSIS) == 3 * 24 * sizeof(double), "three blocks of 24 doubles");
constexpr double kRinaUndefined = 18446744073709551616.0;  // 2^64


// mean / deviation of the months' results (population); 0 without months or spread.
STRATLAB_API double CalcMonthlySharpe(const std::vector<MONTH_RESULT>& months);

class STRATLAB_API CSystemPerformanceStrategyGrid : public CReportFigureGrid {
 public:
  enum : int { kRows = 25 };

  CSystemPerformanceStrategyGrid();
  ~CSystemPerformanceStrategyGrid() override;

  void OnSetup() override;
  void SetRowLabels();
  void FillColumn(const STRATEGY_ANALYSIS_BLOCK& block, int nCol);
  void FillReport(const STRATEGY_ANALYSIS& analysis);

 protected:
  CString m_strCannot;
};

class STRATLAB_API CSystemPerformanceStrategyView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceStrategyView)
 public:
  // The month lists and the blocks, in the order of the Sharpe ratios.
  enum : int { kAll = 0, kLong = 1, kShort = 2 };
  // What CalcTradeValue charges: 0 both costs, 1 the entry's, -1 the exit's, -2 none.
  enum : int { kCostBoth = 0, kCostEntry = 1, kCostExit = -1, kCostNone = -2 };

  CSystemPerformanceStrategyView();
  ~CSystemPerformanceStrategyView() override;

  // The costs' settings (null: none) and the basic data; neither is owned.
  void SetCostSource(const TRADE_INFO* pTrade, const SimBasicData* pData);
  // The multiplier of the outlier bounds, 1 to 3.
  void SetMultiplier(int nMultiplier) { m_nSel = nMultiplier - 1; }
  // Picks the list position as the user does, and computes the page again.
  void SelectMultiplier(int nIndex);

  // The value of n units moved from a to b in direction d after the costs of the mode; 0
  // without trade settings.
  double CalcTradeValue(double a, double b, int n, int d, int nMode) const;
  // The three month lists from the bars (CDataObjectArray) and the positions.
  void CalcMonthlyResults(const void* pBars, const CPtrArray* pPositions);
  // The blocks from the report and the positions; the Sharpe ratios are those last taken.
  void CalcAnalysis(const STRATEGY_REPORT& report, const CPtrArray* pPositions, STRATEGY_ANALYSIS& result) const;
  // The month lists to Sharpe ratios; the lists are emptied.
  void TakeSharpeRatios();

  const std::vector<MONTH_RESULT>& GetMonths(int nList) const { return m_months[nList]; }
  double GetSharpe(int nList) const { return m_dSharpe[nList]; }
  const STRATEGY_ANALYSIS& GetAnalysis() const { return m_analysis; }
  CSystemPerformanceStrategyGrid& GetGrid() { return m_grid; }
  CXTFlatComboBox& GetMultiplierList() { return m_cmbMultiplier; }

  // One line per grid row, the heading row first, as "%25s:%20s%20s%20s\r\n".
  void GetReportText(CString& strText) override;
  void OnInitialUpdate() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMultiplierChange();
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CXTFlatComboBox m_cmbMultiplier;
  CStatic m_lblMultiplier, m_lblRest;
  CSystemPerformanceStrategyGrid m_grid;
  int m_nSel = 0;
  CString m_strMultiplier;
  double m_dSharpe[3] = {};
  const TRADE_INFO* m_pTrade = nullptr;
  const SimBasicData* m_pData = nullptr;
  std::vector<MONTH_RESULT> m_months[3];
  STRATEGY_ANALYSIS m_analysis{};
  bool m_bShown = false;  // the columns show m_analysis
};
