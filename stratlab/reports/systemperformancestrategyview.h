#pragma once
// The strategy analysis page of the performance report (an empty page for now).
#include "stratlab/reports/performancepageview.h"

class STRATLAB_API CSystemPerformanceStrategyView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceStrategyView)
 public:
  CSystemPerformanceStrategyView();
  ~CSystemPerformanceStrategyView() override;
};
