#pragma once
// The canvas settings: the readers of the record's defaults in .\TivCanvas.ini, and the
// modal sheet of four pages (information, background, font, options) that edits a canvas's
// record, stores the ticked pages as new defaults and hands back the pages to apply to the
// frame's other canvases.
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/canvas/canvas_property_pages.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/tabs.h"

// The parts to apply to the other canvases of the frame: each null or a copy owned by the
// sheet.
struct CANVASPROP_APPLY_GROUP {
  CANVASPROP_INFO* pInfo;
  CANVASPROP_BACKGROUND* pBackground;
  CANVASPROP_FONT* pFont;
  CANVASPROP_ETC* pEtc;
};

class STRATLAB_API CCanvasPropertySheet : public CDefDlg {
  DECLARE_DYNAMIC(CCanvasPropertySheet)
 public:
  // nChartType 1: the canvas belongs to a simulation chart.
  CCanvasPropertySheet(CWnd* pParent, int nChartType);
  ~CCanvasPropertySheet() override;

  // The whole record, part by part: info, background, font, options. Missing keys give
  // the defaults; out-of-range values are replaced by them.
  static void ReadProperty(CANVAS_PROPERTY& property);
  static void ReadInfoProperty(CANVASPROP_INFO& info);
  static void ReadBackgroundProperty(CANVASPROP_BACKGROUND& background);
  static void ReadFontProperty(CANVASPROP_FONT& font);
  static void ReadOptionProperty(CANVASPROP_ETC& etc);
  // .\EarlyBird.ini [SETTING] USE: non-zero switches early-session support on.
  static int GetEarlyBird();

  void SetEnableDefault(int bEnable);
  void SetEnableApplyGroup(int bEnable);
  // Non-zero puts the options page into its restricted mode.
  void SetOtherPageControlMode(int nMode) { m_nOtherPageControlMode = nMode; }
  int GetOtherPageControlMode() const { return m_nOtherPageControlMode; }
  int IsChartType() const { return m_nChartType; }
  // The apply group when one of its parts is set, else null; owned by the sheet.
  CANVASPROP_APPLY_GROUP* GetApplyGorupInfo();
  widgetlegacy::CXTPageTabCtrl& GetTabCtrl() { return m_tabCtrl; }

  // The page last shown in any sheet of the process.
  static UINT m_nLastSelectPage;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnTabSelChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void FreeApplyGroup();

  CCanvasPropertyInfoPage m_InfoPage;
  CCanvasPropertyBackgroundPage m_BackgroundPage;
  CCansvasPropertyFontPage m_FontPage;
  CCanvasPropertyEtcPage m_EtcPage;
  int m_nOtherPageControlMode;
  widgetlegacy::CXTPageTabCtrl m_tabCtrl;
  int m_nChartType;
  CANVASPROP_APPLY_GROUP m_ApplyGroup;

 public:
  // The edited record: the caller fills it before DoModal and reads it after OK.
  CANVAS_PROPERTY m_CanvasProperty;
};
