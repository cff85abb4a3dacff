#pragma once
// The setting page of the series property sheet (template 15074): chart mode, period kind
// and length, bar count or date range, revised prices and gap corrections, the host list and
// the opening shift. It edits a copy of the request part; the sheet takes it back at OK after
// CheckAndCollect passed. A page never shown keeps the part it was given.
#include "platform/afxcmn.h"
#include "platform/afxtime.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/edits.h"

class STRATLAB_API CChartPropertySettingPage : public CDefBtnPropPage {
  DECLARE_DYNCREATE(CChartPropertySettingPage)
 public:
  CChartPropertySettingPage();
  ~CChartPropertySettingPage() override;

  void SetRequest(const CHART_REQUEST_INFO& request) { m_Request = request; }
  const CHART_REQUEST_INFO& GetRequest() const { return m_Request; }
  void SetLimitFlags(UINT uFlags) { m_uLimitFlags = uFlags; }
  UINT GetLimitFlags() const { return m_uLimitFlags; }
  void SetLocked(int bLocked) { m_bLocked = bLocked; }
  int IsLocked() const { return m_bLocked; }
  int GetAlwaysView() const { return m_bAlwaysView; }

  // The checks of OK, then the request part from the controls: a count outside its range
  // (with a period length) keeps the sheet open, as does an end date before the start date
  // (message 60802). TRUE when the sheet may close; a page without a window passes.
  BOOL CheckAndCollect();
  // The text of the chosen host list entry ('' when none).
  CString GetHostListText();

  // Period radio index (0 to 8) of a period kind and back, and the radio's control id.
  static int RadioOfKind(int nKind);
  static int KindOfRadio(int nRadio);
  static UINT RadioID(int nRadio);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnChartMode(UINT nID);
  afx_msg void OnStartKind(UINT nID);
  afx_msg void OnEndKind(UINT nID);
  afx_msg void OnPeriodRadio(UINT nID);
  afx_msg void OnCountUnit();
  DECLARE_MESSAGE_MAP()

 protected:
  // The period combo's list and range for radio nRadio, its caption and unit shown or hidden.
  void FillPeriodCombo(int nRadio);
  // Kind and length from the chosen radio and the combo's text.
  void KindFromControls();
  // The last text of an intraday radio (3 to 8); null for day, week and month.
  CString* PeriodText(int nRadio);
  int CountMaximum() const;
  void SetCountRange(int nMaximum);
  void EnableCountControls();
  void ApplyPeriodLimit();
  void ApplyUsageLayout();
  void FillHostList();

  CHART_REQUEST_INFO m_Request;
  UINT m_uLimitFlags;
  int m_bLocked;
  int m_bAlwaysView;
  int m_nPeriodRadio;
  int m_nHostListIndex;
  // Last texts of the minute, second, tick and extended radios (kinds 6, 8, 7).
  CString m_strMinute, m_strSecond, m_strTick, m_strExtended6, m_strExtended8, m_strExtended7;
  CTime m_StartTime, m_EndTime;
  widgetlegacy::CIntNumEdit m_edCount;
  widgetlegacy::CIntNumEdit m_edShift;
  widgetlegacy::CPeriodInputComboBox m_cbPeriod;
  CSpinButtonCtrl m_spCount;
  CDateTimeCtrl m_dtStart, m_dtEnd;
  CComboBox m_cbCountUnit, m_cbHostList;
  bool m_bHostListShown;
};
