#pragma once
// The automatic tools' property sheets (template 15009): a "属性" page for the computation
// (15008 for the trend line, 15301 for the support/resistance line) and a "显示" page for the
// six style fields of both (15010). Each sheet holds the tool's settings record, filled from
// the defaults file when it is made; the tool overwrites it before an edit and reads it back
// after IDOK. Each sheet class reopens on the page that was active when the last sheet of the
// class closed, however it closed.
//
// Defaults file sections "Auto_Trend_Line" and "SR_Analysis_Line"; each page reads and writes
// its own keys together.
#include "stratlab/tools/automatic/automatic_tools.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

// The computation keys, the style keys, and both; a missing key keeps the record's default.
STRATLAB_API void LoadAutoTrendLinePropertyDefaults(AUTO_TRENDLINE_SETTING* pSetting);
STRATLAB_API void LoadAutoTrendLineStyleDefaults(AUTO_TRENDLINE_SETTING* pSetting);
STRATLAB_API void LoadAutoTrendLineDefaults(AUTO_TRENDLINE_SETTING* pSetting);
STRATLAB_API void SaveAutoTrendLinePropertyDefaults(const AUTO_TRENDLINE_SETTING& setting);
STRATLAB_API void SaveAutoTrendLineStyleDefaults(const AUTO_TRENDLINE_SETTING& setting);
STRATLAB_API void LoadSRAnalysisPropertyDefaults(SR_ANALYSIS_SETTING* pSetting);
STRATLAB_API void LoadSRAnalysisStyleDefaults(SR_ANALYSIS_SETTING* pSetting);
STRATLAB_API void LoadSRAnalysisDefaults(SR_ANALYSIS_SETTING* pSetting);
STRATLAB_API void SaveSRAnalysisPropertyDefaults(const SR_ANALYSIS_SETTING& setting);
STRATLAB_API void SaveSRAnalysisStyleDefaults(const SR_ANALYSIS_SETTING& setting);

// The six style fields: high style, colour, width, low style, colour, width.
struct AUTO_TOOL_STYLE {
  int32_t fields[6] = {};
};

// "显示": the relative-high and relative-low pens. The record's six style fields start at
// nOffset bytes.
class STRATLAB_API CAutoToolStylePage : public CToolPage {
 public:
  CAutoToolStylePage(size_t nOffset, const char* pSection);
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  AUTO_TOOL_STYLE m_Style;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  size_t m_nOffset;
  const char* m_pSection;
  widgetlegacy::CLineStyleComboBox m_cbHighStyle, m_cbLowStyle;
  widgetlegacy::CTivColorPicker m_cpHighColor, m_cpLowColor;
  widgetlegacy::CLineWeightComboBox m_cbHighWidth, m_cbLowWidth;
};

class STRATLAB_API CAutoTrendLineStylePage : public CAutoToolStylePage {
 public:
  CAutoTrendLineStylePage();
};

class STRATLAB_API CSRAnalysisLineStylePage : public CAutoToolStylePage {
 public:
  CSRAnalysisLineStylePage();
};

// "属性" of the trend line: window length, period, interval kind, automatic interval, break
// marks.
class STRATLAB_API CAutoTrendLinePropertyPage : public CToolPage {
 public:
  CAutoTrendLinePropertyPage();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;
  // 1 when the window-length text may be taken (always when the page opened with length 0).
  int IsWindowTextValid();
  void FocusWindowEdit();

  AUTO_TRENDLINE_SETTING m_Setting;  // the first five fields used
  CString m_strWindow;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAutoInterval();
  DECLARE_MESSAGE_MAP()

  void EnableInterval(bool bAutomatic);
  int m_nOpenedWindow = 0;
  widgetlegacy::CIntNumEdit m_edWindow;
  CComboBox m_cbKind;
};

// "属性" of the support/resistance line: window length, the two counts, interval mode and
// kind, the two switches.
class STRATLAB_API CSRAnalysisLinePropertyPage : public CToolPage {
 public:
  CSRAnalysisLinePropertyPage();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;
  int IsWindowTextValid();
  void FocusWindowEdit();

  SR_ANALYSIS_SETTING m_Setting;  // the first seven fields used
  CString m_strWindow, m_strSupport, m_strResistance;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnIntervalMode();
  DECLARE_MESSAGE_MAP()

  void EnableInterval(bool bAutomatic);
  int m_nOpenedWindow = 0;
  SR_ANALYSIS_SETTING m_Opened;
  widgetlegacy::CIntNumEdit m_edWindow, m_edSupport, m_edResistance;
  CComboBox m_cbKind;
};

class STRATLAB_API CAutoTrendLineSheet : public CToolSheetOf<AUTO_TRENDLINE_SETTING> {
 public:
  CAutoTrendLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  CAutoTrendLinePropertyPage& GetPropertyPage() { return m_PropertyPage; }
  CAutoTrendLineStylePage& GetStylePage() { return m_StylePage; }
  // The page the next sheet of the class opens on.
  static int GetRememberedPage();
  static void SetRememberedPage(int nPage);

 protected:
  void OnOK() override;

 private:
  CAutoTrendLinePropertyPage m_PropertyPage;
  CAutoTrendLineStylePage m_StylePage;
};

class STRATLAB_API CSRAnalysisLineSheet : public CToolSheetOf<SR_ANALYSIS_SETTING> {
 public:
  CSRAnalysisLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  CSRAnalysisLinePropertyPage& GetPropertyPage() { return m_PropertyPage; }
  CSRAnalysisLineStylePage& GetStylePage() { return m_StylePage; }
  static int GetRememberedPage();
  static void SetRememberedPage(int nPage);

 protected:
  void OnOK() override;

 private:
  CSRAnalysisLinePropertyPage m_PropertyPage;
  CSRAnalysisLineStylePage m_StylePage;
};
