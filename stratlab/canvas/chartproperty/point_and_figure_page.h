#pragma once
// The display page of point and figure (template 15071), the base of the pages of the other
// price-only kinds with a number field: up and down colour, line weight, and the number field
// in group 10249 (the box size here). The number travels in the record alone (display offset
// 12); the subclasses change its label, its digits and how it is read back.
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

class STRATLAB_API CChartPropertyDisplayPNFPage : public CDefBtnPropPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayPNFPage)
 public:
  CChartPropertyDisplayPNFPage();
  ~CChartPropertyDisplayPNFPage() override;

  void SetDisplayProperty(const CHART_DISPLAY_INFO& display) { m_Display = display; }
  // The display part; once the page has a window its number field is read back first.
  virtual void GetDisplayProperty(CHART_DISPLAY_INFO& display);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 protected:
  // The string of the field's label.
  virtual UINT GetValueLabel() const { return 60895; }
  // The field's digits and its text from the part.
  virtual void InitValueField();
  // The field's text back into the part.
  virtual void ReadValueField();

  CHART_DISPLAY_INFO m_Display;
  widgetlegacy::CTivColorPicker m_cpUp, m_cpDown;
  widgetlegacy::CLineWeightComboBox m_cbWeight;
  widgetlegacy::CNumEdit m_edValue;
  CString m_strValue;
};
