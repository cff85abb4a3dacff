#pragma once
// The period analysis page of the performance report (an empty page for now).
#include "stratlab/reports/performancepageview.h"

class STRATLAB_API CSystemPerformanceTermView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceTermView)
 public:
  CSystemPerformanceTermView();
  ~CSystemPerformanceTermView() override;
};
