#pragma once
// The display page of three-line-break charts (template 15072): up and down colour and the
// line weight of the display part.
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class STRATLAB_API CChartPropertyDisplaySamsunPage : public CDefBtnPropPage {
  DECLARE_DYNCREATE(CChartPropertyDisplaySamsunPage)
 public:
  CChartPropertyDisplaySamsunPage();
  ~CChartPropertyDisplaySamsunPage() override;

  void SetDisplayProperty(const CHART_DISPLAY_INFO& display) { m_Display = display; }
  CHART_DISPLAY_INFO GetDisplayProperty() const { return m_Display; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 protected:
  CHART_DISPLAY_INFO m_Display;
  widgetlegacy::CTivColorPicker m_cpUp, m_cpDown;
  widgetlegacy::CLineWeightComboBox m_cbWeight;
};
