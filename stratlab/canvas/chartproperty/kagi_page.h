#pragma once
// The display page of kagi charts: the swing page with kagi's keys.
#include "stratlab/canvas/chartproperty/swing_page.h"

class STRATLAB_API CChartPropertyDisplayKagiPage : public CChartPropertyDisplaySwingPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayKagiPage)
 public:
  CChartPropertyDisplayKagiPage();
  ~CChartPropertyDisplayKagiPage() override;

 protected:
  UINT GetValueLabel() const override { return 60896; }
  DECLARE_MESSAGE_MAP()
};
