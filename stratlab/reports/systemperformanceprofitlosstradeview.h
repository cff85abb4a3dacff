#pragma once
// The winning and losing trades page of the performance report (an empty page for now).
#include "stratlab/reports/performancepageview.h"

class STRATLAB_API CSystemPerformanceProfitLossTradeView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceProfitLossTradeView)
 public:
  CSystemPerformanceProfitLossTradeView();
  ~CSystemPerformanceProfitLossTradeView() override;
};
