#pragma once
// The trade list page of the performance report (an empty page for now).
#include "stratlab/reports/performancepageview.h"

class STRATLAB_API CSystemPerformanceTradeView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceTradeView)
 public:
  CSystemPerformanceTradeView();
  ~CSystemPerformanceTradeView() override;
};
