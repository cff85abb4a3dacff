#pragma once
// The settings dialog of a flow chart (a candle series of bar style 8): its colour, the
// volume-by-price display and the y axis's range, scale and label spacing, edited on a copy
// of the series' record. With its default box ticked, OK also stores the values as the
// defaults of new flow charts ([Synthetic_Chart_Property_Section] of .\TivCanvas.ini).
#include "platform/afxwin.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

class STRATLAB_API CFlowChartSeupDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 131,
    kChartColor = 1002,
    kVolumeColor = 1003,
    kVolumeByPrice = 810,
    kVolumeText = 811,
    kRangeAll = 1006,
    kRangeScreen = 1007,
    kRangePrice = 1008,
    kRangeUser = 1009,
    kMaximum = 1010,
    kMinimum = 1011,
    kScaleNormal = 1012,
    kSplitAuto = 1014,
    kUnitCount = 1017,
    kLineWeight = 1018,
    kSetDefault = 1019
  };
  // The largest value either bound keeps.
  static constexpr double kBoundLimit = 9999999999.99;

  CFlowChartSeupDlg(CHART_PROPERTY property, CWnd* pParent);
  // The record starts from the stored flow defaults.
  explicit CFlowChartSeupDlg(CWnd* pParent);
  ~CFlowChartSeupDlg() override;

  // The edited record, after OK.
  const CHART_PROPERTY& GetChartProperty() const { return m_Property; }

  // The flow defaults into and out of the settings file.
  static void ReadFlowDefaults(CHART_PROPERTY& property);
  static void WriteFlowDefaults(CHART_PROPERTY property);
  // Out-of-range bounds clamped, a minimum above the maximum swapped with it.
  static void NormalizeBounds(CHART_YAXIS_INFO& yaxis);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnRangeClicked(UINT nID);
  afx_msg void OnMaxChanged();
  afx_msg void OnMinChanged();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  void FilterValueText(UINT nID);
  CString BoundText(double dValue) const;
  double ParseBound(const CString& strText) const;
  DECLARE_MESSAGE_MAP()

  CButton m_chkSetDefault;
  widgetlegacy::CIntNumEdit m_edUnitCount;
  CButton m_rdSplitAuto;
  CEdit m_edMinimum;
  CEdit m_edMaximum;
  CButton m_rdRangeUser;
  CString m_strMaximum, m_strMinimum, m_strUnitCount;
  widgetlegacy::CTivColorPicker m_cpChart;
  widgetlegacy::CTivColorPicker m_cpVolume;
  widgetlegacy::CLineWeightComboBox m_cbLineWeight;
  CHART_PROPERTY m_Property;
  CWnd* m_pParentWnd;
  BOOL m_bFiltering = FALSE;
};
