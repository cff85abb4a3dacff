#pragma once
// The display page of renko charts: the swing page with the minimum change (brick) as its field.
#include "stratlab/canvas/chartproperty/swing_page.h"

class STRATLAB_API CChartPropertyDisplayRenkoPage : public CChartPropertyDisplaySwingPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayRenkoPage)
 public:
  CChartPropertyDisplayRenkoPage();
  ~CChartPropertyDisplayRenkoPage() override;

 protected:
  UINT GetValueLabel() const override { return 60897; }
  DECLARE_MESSAGE_MAP()
};
