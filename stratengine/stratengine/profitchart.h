#pragma once
// The profit chart settings dialog: whether the profit chart of a back-tested strategy is
// drawn, as line, columns or dotted line, in which colours, with entry and exit marks and a
// base line, and how its vertical axis is scaled (all data, the visible screen, or bounds the
// user types, checked in the code's price notation). In mode 0 OK also makes the settings
// the defaults for new profit charts (.\SimulationSetup.ini, section ProfitChartSetting).
#include "stratengine/dialogs.h"
#include "stratengine/series.h"
#include "stratengine/settings.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class STRATENGINE_API CProfitChartSettingDlg : public CDefDlg {
  DECLARE_DYNAMIC(CProfitChartSettingDlg)
 public:
  enum {
    IDD = 15179,
    kDrawProfit = 10196,
    kViewEntryExit = 10200,
    kAllProfits = 11066,
    kJoinedProfits = 11067,
    kChartKind = 10103,
    kLineStyle = 10104,
    kLineWeight = 10105,
    kChartColor = 10621,
    kChartColorLabel = 10042,
    kLossColor = 10622,
    kLossColorLabel = 10047,
    kBaseLine = 10201,
    kBaseLineColor = 10624,
    kAxisAll = 11068,
    kAxisScreen = 11069,
    kAxisUser = 11070,
    kMaximum = 10038,
    kMinimum = 10039
  };

  // The parent is not used: the dialog has no parent window. pCode (not owned) gives the
  // notation of the bounds; mode 0 saves the settings as the defaults on OK.
  CProfitChartSettingDlg(PROFITCHART_INFO info, CODE_INFO* pCode, int nMode, CWnd* pParent = nullptr);
  ~CProfitChartSettingDlg() override;

  // The edited settings, valid after IDOK.
  PROFITCHART_INFO GetProfitChartInfo() const { return m_info; }
  // The defaults of new profit charts, from the settings file.
  static void GetPropertyDefault(PROFITCHART_INFO& info);
  // Writes the settings as those defaults.
  void SetPropertyDefault();

  BOOL OnInitDialog() override;
  void OnOK() override;

  // A bound's text in the code's price notation (plain digits), and the check of a typed
  // bound: a number within the 32-bit integer range that the notation keeps unchanged.
  static CString BoundText(double dValue, const CODE_INFO* pCode);
  static BOOL ParseBound(const CString& strText, const CODE_INFO* pCode, double& dValue);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnDrawProfit();
  void FilterBound(UINT nID);
  afx_msg void OnDisplaySignal(UINT nID);
  afx_msg void OnyStyle(UINT nID);
  afx_msg void OnCheckDrawProfit();
  afx_msg void OnCheckDrawProfitEx(CCmdUI* pCmdUI);
  afx_msg void OnCheckViewEntryExit();
  afx_msg void OnCheckBaseLine();
  afx_msg void OnChangeYMaxValue();
  afx_msg void OnChangeYMinValue();
  afx_msg void OnLineKindSelect();
  afx_msg void OnLineStyleSelect();
  afx_msg void OnLineWeightSelect();
  DECLARE_MESSAGE_MAP()

 protected:
  PROFITCHART_INFO m_info;
  CODE_INFO* m_pCode;
  int m_nMode;
  widgetlegacy::CTivColorPicker m_pickerChart;
  widgetlegacy::CTivColorPicker m_pickerLoss;
  widgetlegacy::CTivColorPicker m_pickerBaseLine;
  CComboBox m_comboKind;
  widgetlegacy::CLineStyleComboBox m_comboStyle;
  widgetlegacy::CLineWeightComboBox m_comboWeight;
  CEdit m_editMaximum;
  CEdit m_editMinimum;
  CString m_strMaximum;
  CString m_strMinimum;
  BOOL m_bFiltering = FALSE;
};
