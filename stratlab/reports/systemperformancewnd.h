#pragma once
// The strategy performance report pop-up of one canvas's strategy: the report tab under a
// two-line heading (symbol with strategy, period), a print button and the pip-view box.
// The window builds the report data from the canvas's strategy and hands it to the tab.
#include "platform/afxwin.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/popupviewwnd.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancereporttab.h"

class STRATLAB_API CSystemPerformanceWnd : public CPopUpViewWnd {
 public:
  enum : UINT { kTabId = 10000, kPrintId = 10008, kPipId = 10009 };

  CSystemPerformanceWnd();
  ~CSystemPerformanceWnd() override;

  // The 600 x 400 pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CSystemPerformanceWnd** ppSelf);
  BOOL CreateChildControls() override;
  CString GetIniSection() const override { return "SystemPRPT"; }
  CString GetOwnTitle() const override;
  // Points the window at a canvas's strategy and refreshes the page shown: the caller's
  // flags with results, 4 without (the caller's on the settings page), 15 when emptied (a
  // null canvas). Updates of another canvas than the one shown are ignored.
  void SetSystemData(CCanvas* pCanvas, int nFlags);
  CCanvas* GetSystemCanvas() const { return m_pCanvas; }
  int GetSystemFlags() const { return m_nFlags; }

  CSystemPerformanceReportTab& GetReportTab() { return m_tab; }
  const PERFORMANCE_DATA& GetReportData() const { return m_data; }
  const SimBasicData& GetBasicData() const { return m_basic; }
  // The two heading lines: symbol with strategy, and period.
  const CString& GetNameText() const { return m_strName; }
  const CString& GetPeriodText() const { return m_strPeriod; }
  // The calendar days from the first to the last date (yyyymmdd), both counted; 0 when
  // either is no date.
  static int CountDays(int nFirstDate, int nLastDate);

 protected:
  void Reset();
  // Sends the record with the flags to the tab and marks the page shown.
  void SendToTab(LPARAM lSent, int nCallerFlags);
  void ShowPipBox();
  void Layout();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  // Centres the chart on the bar of a trade list's signal; past the data, shows the end.
  afx_msg LRESULT OnGotoSignal(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPrint();
  afx_msg void OnPipClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CCanvas* m_pCanvas = nullptr;
  int m_nFlags = 0;
  CSystemPerformanceReportTab m_tab;
  CButton m_btnPrint;
  CButton m_chkPip;
  CString m_strTexts;  // the window's text table
  CString m_strName;
  CString m_strPeriod;
  BOOL m_bSeen[kPageCount] = {};
  int m_bPipView = 0;
  BOOL m_bValid = FALSE;
  PERFORMANCE_DATA m_data{};
  SimBasicData m_basic;
  int m_nSpecial[5] = {};
};
