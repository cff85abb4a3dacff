#pragma once
// The back-test settings page of the performance report (an empty page for now).
#include "stratlab/reports/performancepageview.h"

class STRATLAB_API CSystemPerformanceSettingUpView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceSettingUpView)
 public:
  CSystemPerformanceSettingUpView();
  ~CSystemPerformanceSettingUpView() override;
};
