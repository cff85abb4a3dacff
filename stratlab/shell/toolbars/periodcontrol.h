#pragma once
// The request-period control of the top tool bar: a mode box (dates or count) at the left,
// then either the bar count (count mode, 120 pixels wide) or the start and end date pickers
// with "~" between them (date mode, 240 pixels wide; the pickers span 1971-01-01 to
// 2037-12-31). A changed count or date range goes
// to the chart frame; a change of width asks the parent bar to re-position its controls.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xtflatcombo.h"
#include "toolkitex/xtlists.h"
#include "widgetlegacy/edits.h"

class CStratlabChart;
struct CHART_PROPERTY;

// Sent to the parent when the control's width changed (no parameters).
constexpr UINT WM_PERIOD_CONTROL_RESIZED = WM_USER + 0x3A1;

// A date picker that reports Enter to its parent as a command with its own id.
class STRATLAB_API CXTRetNotifyDateCtrl : public CXTDateTimeCtrl {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class STRATLAB_API CChartPeriodControl : public CWnd {
 public:
  enum : UINT { ID_MODE = 8035, ID_START = 10378, ID_END = 10634, ID_TILDE = 10241, ID_COUNT = 10022 };
  enum : int { MODE_DATES = 0, MODE_COUNT = 1 };
  static constexpr int kRowHeight = 20;

  CChartPeriodControl();
  ~CChartPeriodControl() override;

  // The control at the origin with the bar's font, laid out for the chart mode.
  BOOL Create(CWnd* pParent, UINT nID, CFont* pFont, int nChartMode);
  void SetChart(CStratlabChart* pChart) { m_pChart = pChart; }

  // From a series record: the mode by its start-day kind, the count, and the dates that
  // pass the date test (the end date only when the start date passed).
  void SetChartProperty(const CHART_PROPERTY& property);
  void EnableControl(BOOL bEnable);
  // Count range 1-999999999 in simulation mode (1), else 1-5000; the mode box works in
  // simulation mode only.
  void SetChartMode(int nChartMode);
  void SetMode(int nMode);
  int GetMode() const { return m_nMode; }
  int GetControlWidth() const { return m_nMode == MODE_DATES ? 240 : 120; }
  // The pickers' dates as yyyymmdd.
  int GetStartDate() const;
  int GetEndDate() const;

  CXTFlatComboBox& GetModeBox() { return m_ModeBox; }
  CXTRetNotifyDateCtrl& GetStartPicker() { return m_StartPicker; }
  CXTRetNotifyDateCtrl& GetEndPicker() { return m_EndPicker; }
  widgetlegacy::CNumRangeEdit& GetCountEdit() { return m_CountEdit; }

  // Whether a yyyymmdd value may be shown: year from 1900, month 1-12, day 1-31.
  static BOOL IsShowableDate(int nDate);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  void Layout();
  void SendDateRange();
  static int PickerDate(const CDateTimeCtrl& picker);

  CXTFlatComboBox m_ModeBox;
  CStatic m_Tilde;
  CXTRetNotifyDateCtrl m_StartPicker;
  CXTRetNotifyDateCtrl m_EndPicker;
  widgetlegacy::CNumRangeEdit m_CountEdit;
  int m_nMode;
  int m_nChartMode;
  CStratlabChart* m_pChart;
};
