#pragma once
// The display page of turn-line charts: the swing page with the conversion ratio, four decimals in plain notation, as its field.
#include "stratlab/canvas/chartproperty/swing_page.h"

class STRATLAB_API CChartPropertyDisplayTurnPage : public CChartPropertyDisplaySwingPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayTurnPage)
 public:
  CChartPropertyDisplayTurnPage();
  ~CChartPropertyDisplayTurnPage() override;

 protected:
  UINT GetValueLabel() const override { return 60898; }
  void InitValueField() override;
  void ReadValueField() override;
  DECLARE_MESSAGE_MAP()
};
