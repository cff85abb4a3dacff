#pragma once
// CElliotWaveSheet, the property dialog of both Elliott wave tools: a style page (colour,
// weight, label options), a value page (the points' values) and, for the two-point wave
// (wave flag 0), a ratio page (the seven wave ratios). Each page's default box stores its
// settings in the tools' settings file at OK. DoModal answers IDOK only when the record
// changed; the caller then reads m_Style back. The page active when a dialog closes opens
// first in the next one.
#include "stratengine/dialogs.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/tools/elliott/elliott_wave.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"
#include "widgetlegacy/tabs.h"

class CCanvas;
class CElliotWaveSheet;

// "表示": colour, weight and the four label flags.
class STRATLAB_API CElliotWaveStylePage : public CDefBtnPropPage {
 public:
  CElliotWaveStylePage();
  // color, weight, showLabels, showValue, showAngle, showRate.
  int32_t m_Fields[6] = {};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowLabels();
  DECLARE_MESSAGE_MAP()

  widgetlegacy::CTivColorPicker m_cpColor;
  widgetlegacy::CLineWeightComboBox m_cbWeight;
};

// "输入": the points' values, two for the two-point wave and three for the other.
class STRATLAB_API CElliotWaveValuePage : public CDefBtnPropPage {
 public:
  CElliotWaveValuePage();
  void SetSheet(CElliotWaveSheet* pSheet) { m_pSheet = pSheet; }
  double m_Values[3] = {};
  // The value texts read with the symbol record's base (1 without one) into pValues.
  void GetValues(double* pValues);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CElliotWaveSheet* m_pSheet = nullptr;
  CString m_Texts[3];
  CString m_Shown[3];  // as written at the start
  widgetlegacy::CNumEdit m_Edits[3];
  int m_nBase = 1;
};

// "属性": the ratios of waves 2, 3, 4, 5, A, B and C.
class STRATLAB_API CElliotWaveRatioPage : public CDefBtnPropPage {
 public:
  CElliotWaveRatioPage();
  double m_Ratios[7] = {};
  void GetRatios(double* pRatios);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CString m_Texts[7];
  CString m_Shown[7];
  widgetlegacy::CNumEdit m_Edits[7];
};

class STRATLAB_API CElliotWaveSheet : public CDefToolDlg {
 public:
  CElliotWaveSheet(const CString& strTitle, CToolObject* pTool, CCanvas* pCanvas, int nWaveFlag);

  int GetWaveFlag() const { return m_nWaveFlag; }
  widgetlegacy::CXTPageTabCtrl& GetTabCtrl() { return m_tabCtrl; }

  ELLIOTTWAVE_STYLE m_Style;
  // The page last active in any Elliott wave dialog of the process.
  static int m_nLastPage;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
  int m_nWaveFlag;
  CElliotWaveStylePage m_StylePage;
  CElliotWaveValuePage m_ValuePage;
  CElliotWaveRatioPage m_RatioPage;
  widgetlegacy::CXTPageTabCtrl m_tabCtrl;
};
