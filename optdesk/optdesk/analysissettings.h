#pragma once
// The analysis settings of the two option analysis screens: the condition record
// (volatility source and period, user volatility, remaining-days shift, expiry base price,
// chart refresh) and the profit chart's appearance, each kept in the screen mode's own
// settings file, and the dialog in which the user edits the condition.
#include <cstddef>

#include "optdesk/api.h"
#include "platform/afxwin.h"
#include "toolkitex/xtflatedit.h"
#include "widgetplus/chartlook.h"
#include "widgetplus/edits.h"

// The analysis condition, [ConditionSetting] of the mode's file.
struct OPT_PROPERTY {
  int ConChange = 0;   // 0 historical, 1 user-defined, 2 implied volatility
  int ConDay = 1;      // index into 30, 60, 90, 180, 270, 360 days
  float ConPer = 0;    // user volatility in hundredths of a percent
  int SurDay = 0;      // remaining-days shift, -365 to 365
  int Expire = 0;      // expiry base price: 0 own price, 1 current, 2 opposite best quote
  int Refresh = 0;     // automatic chart refresh: 0 off, 1/2/3 every 10/20/30 s
};
static_assert(sizeof(OPT_PROPERTY) == 24);

// The font, grid-line and line records are the profit charts' shared ones.
using OPT_CHART_FONT = CHART_LOOK_FONT;
using OPT_CHART_GRID = CHART_LOOK_GRID;
using OPT_CHART_LINE = CHART_LOOK_LINE;

#pragma pack(push, 1)
// The expiry profit chart's look, [ChartSettings] of the mode's file. Lines in order:
// expiry, Delta, Gamma, Theta, Vega, Rho, theoretical, base line, current index, legs.
struct OPT_CHART_SETTING {
  COLORREF BkColor;
  OPT_CHART_FONT Font;
  OPT_CHART_GRID Grid;
  OPT_CHART_LINE Line[10];
};
#pragma pack(pop)
static_assert(sizeof(OPT_CHART_FONT) == 49);
static_assert(sizeof(OPT_CHART_SETTING) == 225);
static_assert(offsetof(OPT_CHART_SETTING, Grid) == 53);
static_assert(offsetof(OPT_CHART_SETTING, Line) == 65);

enum OptChartLine {
  kOptLineExpire = 0,
  kOptLineGreeks = 1,  // Delta, Gamma, Theta, Vega, Rho: 1 to 5
  kOptLineTheory = 6,
  kOptLineBase = 7,
  kOptLineIndex = 8,
  kOptLineLegs = 9,
};

namespace optdesk {
// ".\SysFiles\user\OptSynth.cfg" for mode 1, ".\SysFiles\user\OptAnalysis.cfg" otherwise.
OPTDESK_API const char* ConfigFilePath(int nMode);
// [ConditionSetting] of the mode's file; absent keys give the defaults.
OPTDESK_API OPT_PROPERTY LoadCondition(int nMode);
}  // namespace optdesk

OPTDESK_API void LoadBkSetting(COLORREF* pColor, int nMode);
OPTDESK_API void LoadFontSetting(OPT_CHART_FONT* pFont, int nMode);
OPTDESK_API void LoadGridSetting(OPT_CHART_GRID* pGrid, int nMode);
OPTDESK_API void LoadDispSetting(OPT_CHART_LINE* pLines, int nMode);
OPTDESK_API void LoadChartSettings(OPT_CHART_SETTING* pSetting, int nMode);
OPTDESK_API void SaveBkSetting(COLORREF color, int nMode);
OPTDESK_API void SaveFontSetting(const OPT_CHART_FONT& font, int nMode);
OPTDESK_API void SaveGridSetting(const OPT_CHART_GRID& grid, int nMode);
OPTDESK_API void SaveDispSetting(const OPT_CHART_LINE* pLines, int nMode);
OPTDESK_API int SaveChartSettings(OPT_CHART_SETTING setting, int nMode);
// 1 when any byte of the two differs (the whole face buffer included).
OPTDESK_API int IsChartSettingChanged(OPT_CHART_SETTING a, OPT_CHART_SETTING b);
// 1 when any of the six fields differs, ConPer by its bits.
OPTDESK_API int IsConditionChanged(OPT_PROPERTY a, OPT_PROPERTY b);

#define IDD_OPT_CONDITION 1235
#define IDS_OPT_SURDAY_RANGE 60438
#define IDS_OPT_USERVOL_RANGE 60440
#define IDS_OPT_NO_TEXT 60735

// The condition dialog on resource 1235. The caller fills m_property, runs DoModal and on
// IDOK reads m_property and m_bVolatilityOnly.
class OPTDESK_API COptConditionSettingDlg : public CDialog {
 public:
  explicit COptConditionSettingDlg(CWnd* pParent = nullptr);
  ~COptConditionSettingDlg() override;

  // Writes the six keys; afterwards m_bVolatilityOnly is 0 unless at most ConPer differs
  // from the values the dialog started with.
  int SaveConditionSetting(int nConChange, int nConDay, float fConPer, int nSurDay, int nExpire, int nRefresh,
                           int nMode);

  int m_bVolatilityOnly = 1;
  OPT_PROPERTY m_property;
  OPT_PROPERTY m_start;
  int m_nSpare = 0;

  CComboBox m_comboDay;      // 1253
  CEditNum m_editPer;        // 1254
  CXTFlatEdit m_editSurDay;  // 1244
  CSpinButtonCtrl m_spinSurDay;  // 1245
  CButton m_btnOK;           // 1236
  CButton m_btnCancel;       // 1237
  int m_nSurDayUpdates = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void EnableVolatilityControls();
  void FillUserVolatility();
  afx_msg void OnVolatilityKind(UINT nID);
  afx_msg void OnExpireKind(UINT nID);
  afx_msg void OnRefreshKind(UINT nID);
  afx_msg void OnSelchangeDay();
  afx_msg void OnChangePer();
  afx_msg void OnUpdateSurDay();
  afx_msg void OnChangeSurDay();
  afx_msg void OnSetting();
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()

 protected:
};

namespace optdesk {
// The remaining-days text with every character other than a digit or '-' removed, "0"
// when nothing is left; nRemoved gets the count of removed characters.
OPTDESK_API CString CleanDaysText(const CString& text, int& nRemoved);
// The user-volatility edit's text (a percent, thousands separators allowed) in
// hundredths of a percent.
OPTDESK_API float UserVolatilityOf(const CString& text);
}  // namespace optdesk
