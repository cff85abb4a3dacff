#pragma once
// The chart's top tool bar. Its layout comes from a tool-bar resource (6058, or 694 in
// library usage type 1); every resource button is covered by a control of the bar: the
// host's symbol control (8111), the period kind buttons with their pressed pictures, the
// minute and tick period boxes, the request-period control, the formula, report and
// layout buttons, the bar-data drop-down and the link and short-cut switches. The bar only
// sends commands to the chart frame; the frame decides what they do.
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/toolbars/periodcontrol.h"
#include "toolkitex/xtbars.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/edits.h"

class CStratlabChart;

enum : UINT {
  ID_TB_SHORTCUT = 8258,
  ID_TB_HOSTCONTROL = 8111,
  ID_TB_OTHERSYMBOL = 8113,
  ID_TB_DAY = 8214,
  ID_TB_WEEK = 8215,
  ID_TB_MONTH = 8227,
  ID_TB_MINUTE = 8228,
  ID_TB_TICK = 8229,
  ID_TB_MINUTEPERIOD = 8109,
  ID_TB_TICKPERIOD = 8110,
  ID_TB_REQUESTPERIOD = 33046,
  ID_TB_NEWCHART = 8076,
  ID_TB_SPLITFORM = 8086,
  ID_TB_BARDATA = 11291,
  ID_TB_LINK = 33040,
  ID_CHART_TOOL_BAR = 0xE800,
};

// The new-chart button: a press may start dragging a new view into place; in a maximised
// view it says why it cannot, and without a drag it is a click.
class STRATLAB_API CXTToolBarDragBtn : public widgetlegacy::CXTRollOverButton {
 public:
  void SetChart(CStratlabChart* pChart) { m_pChart = pChart; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CStratlabChart* m_pChart = nullptr;
};

class STRATLAB_API CSystemChartTopToolBar : public CXTToolBar {
  DECLARE_DYNAMIC(CSystemChartTopToolBar)
 public:
  static constexpr DWORD kStyle = 0x50002884;
  static constexpr int kButtonCount = 16;

  CSystemChartTopToolBar();
  ~CSystemChartTopToolBar() override;

  // The bar over the chart frame from the resource (694 in usage type 1, else 6058), with
  // its controls for the chart mode; FALSE when the bar or its layout cannot be made.
  BOOL CreateBar(CStratlabChart* pChart, int nChartMode);

  // Period boxes: the number in the box (commas ignored), and setting it.
  int GetMinutePeriod() const;
  int GetTickPeriod() const;
  void SetMinutePeriod(int nPeriod);
  void SetTickPeriod(int nPeriod);
  // The period kind buttons pressed by the series record's period.
  void SetPeriodButtons(const CHART_PROPERTY& property, BOOL bEnable);
  BOOL IsPeriodPressed(UINT nID) const;
  // The request-period control from a series record, its enabling and the chart mode.
  void SetRequestPeriod(const CHART_PROPERTY& property);
  void EnableRequestPeriod(BOOL bEnable);
  void SetChartMode(int nChartMode);
  CChartPeriodControl& GetPeriodControl() { return m_PeriodControl; }
  // The active canvas's record at idle time: the period buttons follow it, the request
  // period only when its request part changed since the last time (so typing survives).
  void ShowChartProperty(const CHART_PROPERTY& property);

  void ShowLinkSwitch(BOOL bShow);
  void SetLinkState(BOOL bOn);
  // The short-cut switch's picture: 9193 while the short-cut bar is shown, else 9192.
  void SetShortCutPicture(BOOL bShown);
  BOOL IsShortCutSwitchHidden() const;
  void ShowDropDown(BOOL bShow);
  void EnableDropDown(BOOL bEnable);
  void EnableHostControl(BOOL bEnable);
  CWnd* GetHostControl() const { return m_hHostControl ? CWnd::FromHandle(m_hHostControl) : nullptr; }
  // The screen rectangle of a command's control; FALSE when the id is not on the bar.
  BOOL GetCommandRect(UINT nID, CRect& rect) const;
  // The control of a command, or null.
  CWnd* GetControl(UINT nID);
  // Puts every control onto its slot again (after a width or a hidden state changed).
  void RepositionControls();

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateControls(int nChartMode);
  widgetlegacy::CXTRollOverButton* ButtonOf(UINT nID);
  // Reserves the control's width on its resource button and places the control there.
  void PlaceControl(UINT nID, CWnd& control, int cx, int cy);
  void HideSlot(UINT nID, BOOL bHide);
  BOOL IsButtonHiddenByBar(UINT nID) const { return GetToolBarCtrl().IsButtonHidden(static_cast<int>(nID)); }

  CString m_strEmpty;
  widgetlegacy::CXTRollOverButton m_Buttons[kButtonCount - 1];
  CXTToolBarDragBtn m_NewChartButton;
  widgetlegacy::CToolBarDropDownBtn m_DropDown;
  widgetlegacy::CPeriodInputCombo m_MinuteCombo;
  widgetlegacy::CPeriodInputCombo m_TickCombo;
  CChartPeriodControl m_PeriodControl;
  HWND m_hHostControl;  // the host's window, not owned
  CStratlabChart* m_pChart;
  BOOL m_bPressed[5];
  CHART_REQUEST_INFO m_LastRequest;  // the request part shown last
  BOOL m_bRequestShown;
  int m_nRowHeight;
};
