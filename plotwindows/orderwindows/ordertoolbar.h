#pragma once
// The one-line toolbar of the chart order windows: the symbol selector (flag word A bit 0x02)
// and the display-switch button (flag word B bit 0x400, command 1083 to the parent), with
// the tick and minute periods its owner shows. The chart window lays it out above the chart.
#include "platform/afxwin.h"
#include "symbolpick/codeselect.h"

#define IDC_ORDER_TOOLBAR_SELECTOR 1011
#define IDC_ORDER_TOOLBAR_SHOW_SWITCH 1083

class COrderChartToolBar : public CWnd {
 public:
  struct Settings {
    UINT nCodeSelectType = 7935;
    int nFlagsA = 0;
    int nFlagsB = 0;
    CWnd* pSelectorWnd = nullptr;  // the selector reports chosen symbols there
    int nQueryMode = 1;
  };
  static constexpr int kHeight = 28;

  BOOL CreateToolBar(CWnd* pParent, const Settings& settings);
  const Settings& GetSettings() const { return m_settings; }

  // Null when the form has no selector.
  CJongCodeSelect* GetSelector() { return ::IsWindow(m_selector.GetSafeHwnd()) ? &m_selector : nullptr; }
  CWnd* GetShowSwitchButton() { return ::IsWindow(m_showSwitch.GetSafeHwnd()) ? &m_showSwitch : nullptr; }
  // Shows the record in the selector (nothing for null or without a selector).
  void ShowRecord(CODE_TABLE* pCode);
  // The symbol the selector shows last, as the 40-character full code; empty without one.
  void GetLastValidJongMokFullCode(CString& strCode);
  // The symbol last chosen in any selector of the process.
  void GetGlobalFullCode(CString& strCode);
  void SetTickPeriod(long nValue) { m_nTickPeriod = nValue; }
  void SetMinutePeriod(long nValue) { m_nMinutePeriod = nValue; }
  long GetTickPeriod() const { return m_nTickPeriod; }
  long GetMinutePeriod() const { return m_nMinutePeriod; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnShowSwitch();
  DECLARE_MESSAGE_MAP()

  Settings m_settings;
  CJongCodeSelect m_selector;
  CButton m_showSwitch;
  long m_nTickPeriod = 0;
  long m_nMinutePeriod = 0;
};
