#pragma once
// The graph page of the portfolio: accumulated profit, profit and loss, drawdown.
#include "stratlab/reports/systemportfoliopageview.h"

class STRATLAB_API CSystemPortfolioGraphView : public CSystemPortfolioPageView {
  DECLARE_DYNCREATE(CSystemPortfolioGraphView)
 public:
  CSystemPortfolioGraphView();
  ~CSystemPortfolioGraphView() override;
  // Prints the graph shown.
  virtual void PrintPage();
};
