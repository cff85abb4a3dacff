#pragma once
// The period analysis page of the performance report. Its computation cuts the back-test
// into calendar periods of four kinds (year, month, week, day) in one walk over the bars and
// the positions: each period gets its gross profit and loss, the results booked into it and
// its deepest drawdown. A trade open at a period's end is valued at that bar's close and
// booked there; it goes on from that close without paying its entry costs again. The page
// shows nothing yet.
#include <vector>

#include "stratlab/reports/performancepageview.h"

struct SimBasicData;
struct TRADE_INFO;
struct DATA_OBJECT;

// One period.
struct TERM_RECORD {
  int Key = 0;              // yyyymmdd of the period's last bar
  double GrossProfit = 0;
  double GrossLoss = 0;     // not above zero
  int ZeroResults = 0;
  double DrawDown = 0;      // not above zero
  std::vector<double> Profits;  // the positive results
  std::vector<double> Losses;   // the negative results
};

// The tick size of the first band whose bound lies above the price; a price at or above
// every bound takes the last band's, and without bands one unit of the PriceUnit decimals.
STRATLAB_API double GetPriceScaleAt(const SimBasicData& data, double dPrice);

class STRATLAB_API CSystemPerformanceTermView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceTermView)
 public:
  enum : int { kTermYear = 0, kTermMonth = 1, kTermWeek = 2, kTermDay = 3, kTermKinds = 4 };
  // What CalcTradeValue charges: 0 both costs, 1 the entry's, -1 the exit's, -2 none.
  enum : int { kCostBoth = 0, kCostEntry = 1, kCostExit = -1, kCostNone = -2 };

  CSystemPerformanceTermView();
  ~CSystemPerformanceTermView() override;

  // The costs' settings and pip size; neither is owned. Without them trades cost nothing.
  void SetCostSource(const TRADE_INFO* pTrade, const SimBasicData* pData);
  // The value of n units moved from a to b in direction d (1 long, -1 short) after the
  // costs the mode selects.
  double CalcTradeValue(double a, double b, int n, int d, int nMode) const;
  // Rebuilds the four period lists from the bars (CDataObjectArray) and the positions
  // (POSITION_INFO); the lists are freed first. Nothing without bars or positions.
  void CalcTermData(const void* pBars, const CPtrArray* pPositions);
  void FreeTermData();
  const std::vector<TERM_RECORD>& GetTerms(int nKind) const { return m_terms[nKind]; }

 private:
  const TRADE_INFO* m_pTrade = nullptr;
  const SimBasicData* m_pData = nullptr;
  std::vector<TERM_RECORD> m_terms[kTermKinds];
};
