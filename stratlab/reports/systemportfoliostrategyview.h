#pragma once
// The strategy analysis of the portfolio: trade statistics per strategy.
#include "stratlab/reports/systemportfoliopageview.h"

class STRATLAB_API CSystemPortfolioStrategyView : public CSystemPortfolioPageView {
  DECLARE_DYNCREATE(CSystemPortfolioStrategyView)
 public:
  CSystemPortfolioStrategyView();
  ~CSystemPortfolioStrategyView() override;
};
