#pragma once
// The period analysis of the portfolio: its results by day, week, month or year.
#include "stratlab/reports/systemportfoliopageview.h"

class STRATLAB_API CSystemPortfolioTermView : public CSystemPortfolioPageView {
  DECLARE_DYNCREATE(CSystemPortfolioTermView)
 public:
  CSystemPortfolioTermView();
  ~CSystemPortfolioTermView() override;
};
