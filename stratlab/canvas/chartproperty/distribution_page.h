#pragma once
// The display page of distribution charts: colours and weight only; the number field and its label are hidden.
#include "stratlab/canvas/chartproperty/swing_page.h"

class STRATLAB_API CChartPropertyDisplayDistributePage : public CChartPropertyDisplaySwingPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayDistributePage)
 public:
  CChartPropertyDisplayDistributePage();
  ~CChartPropertyDisplayDistributePage() override;

 protected:
  UINT GetValueLabel() const override { return 0; }
  void InitValueField() override;
  void ReadValueField() override;
  DECLARE_MESSAGE_MAP()
};
