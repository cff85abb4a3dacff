#pragma once
// The y-axis page of the series property sheet (template 15077): range mode with the user's
// maximum and minimum, normal or logarithmic scale, label spacing with its unit count, and the
// merge button. A page never shown hands back the part it was given.
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/edits.h"

class STRATLAB_API CChartPropertyYAxisPage : public CDefBtnPropPage {
  DECLARE_DYNCREATE(CChartPropertyYAxisPage)
 public:
  CChartPropertyYAxisPage();
  ~CChartPropertyYAxisPage() override;

  // The part with the clamps of the sheet: a maximum outside +-9999999999.99 becomes the
  // largest value, a minimum the smallest, and a minimum above the maximum is swapped with it.
  void SetYAxisProperty(const CHART_YAXIS_INFO& yaxis, int nChartKind);
  // The part as collected from the controls once the page was shown.
  CHART_YAXIS_INFO GetYAxisProperty();
  void SetEnable(int bEnable) { m_bEnable = bEnable; }
  void SetChartKind(int nChartKind) { m_nChartKind = nChartKind; }
  int IsMergeButtonClick() const { return m_bMerge; }
  // The range mode of a radio (8067 to 8072) and the radio of a mode.
  static int ModeOfRadio(UINT nID);
  static UINT RadioOfMode(int nMode);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnRangeMode(UINT nID);
  afx_msg void OnSpacing(UINT nID);
  afx_msg void OnMerge();
  afx_msg void OnValueChange(UINT nID);
  DECLARE_MESSAGE_MAP()

 protected:
  int Mode() const { return m_YAxis.yaxis_format & ~0xF0; }

  int m_bEnable;
  int m_bMerge;
  CHART_YAXIS_INFO m_YAxis;
  int m_nChartKind;
  CString m_strMax, m_strMin;
  CEdit m_edMax, m_edMin;
  widgetlegacy::CIntNumEdit m_edUnit;
};
