#pragma once
// The display page of swing charts: the point-and-figure page with the minimum reversal as its field.
#include "stratlab/canvas/chartproperty/point_and_figure_page.h"

class STRATLAB_API CChartPropertyDisplaySwingPage : public CChartPropertyDisplayPNFPage {
  DECLARE_DYNCREATE(CChartPropertyDisplaySwingPage)
 public:
  CChartPropertyDisplaySwingPage();
  ~CChartPropertyDisplaySwingPage() override;

 protected:
  UINT GetValueLabel() const override { return 60896; }
  DECLARE_MESSAGE_MAP()
};
