#pragma once
// The total report of the portfolio: the combined and per-strategy figures.
#include "stratlab/reports/systemportfoliopageview.h"

class STRATLAB_API CSystemPortfolioReportView : public CSystemPortfolioPageView {
  DECLARE_DYNCREATE(CSystemPortfolioReportView)
 public:
  CSystemPortfolioReportView();
  ~CSystemPortfolioReportView() override;
};
