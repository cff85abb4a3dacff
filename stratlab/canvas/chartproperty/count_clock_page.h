#pragma once
// The display page of count-clock charts: no colours (the pickers are disabled), the line weight and the moving-average length as its field.
#include "stratlab/canvas/chartproperty/swing_page.h"

class STRATLAB_API CChartPropertyDisplayCountClockPage : public CChartPropertyDisplaySwingPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayCountClockPage)
 public:
  CChartPropertyDisplayCountClockPage();
  ~CChartPropertyDisplayCountClockPage() override;

 protected:
  UINT GetValueLabel() const override { return 60899; }
  void InitValueField() override;
  void ReadValueField() override;
  DECLARE_MESSAGE_MAP()
};
