#pragma once
// The candle page of the series property sheet (template 15069): the bar style, the colours
// and weight of that style (which fields they edit depends on the style), volume by price and
// the position chart. The page edits a copy of the display part.
#include "platform/afxcmn.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class STRATLAB_API CChartPropertyDisplayBongPage : public CDefBtnPropPage {
  DECLARE_DYNCREATE(CChartPropertyDisplayBongPage)
 public:
  CChartPropertyDisplayBongPage();
  ~CChartPropertyDisplayBongPage() override;

  void SetDisplayProperty(const CHART_DISPLAY_INFO& display, int nShowPosition) {
    m_Display = display;
    m_nShowPosition = nShowPosition;
  }
  // The display part as edited (the controls read back once the page was shown).
  CHART_DISPLAY_INFO GetDisplayProperty();
  int GetShowPosition() const { return m_nShowPosition; }
  int GetStyle() const { return m_nStyle; }

  // Offsets in the display part of the up, down and third colour and the line weight that a
  // bar style edits; close points with kind 5 edit the candle colours.
  struct StyleFields {
    size_t up, down, third, weight;
  };
  static StyleFields FieldsOf(int nStyle, const CHART_DISPLAY_INFO& display);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnStyleChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnColorChosen(WPARAM wParam, LPARAM lParam);
  afx_msg void OnVolumeByPrice();
  afx_msg void OnWeightChanged();
  DECLARE_MESSAGE_MAP()

 protected:
  void SelectStyle(int nStyle);
  void SetTrendLayout(bool bTrend);
  int32_t Field(size_t nOffset) const;
  void SetField(size_t nOffset, int32_t nValue);

  CHART_DISPLAY_INFO m_Display;
  int m_nShowPosition;
  int m_nStyle;
  StyleFields m_Fields;
  bool m_bTrendLayout;
  bool m_bFilling;
  CRect m_rcWeightLabel, m_rcWeight;  // the weight row's place outside style 5
  CListCtrl m_lcStyle;
  widgetlegacy::CTivColorPicker m_cpUp, m_cpDown, m_cpThird, m_cpVolume;
  widgetlegacy::CLineWeightComboBox m_cbWeight, m_cbVolumeWeight;
};
