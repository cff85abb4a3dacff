#pragma once
// The strategy performance report pop-up of one canvas's strategy: the report tab under a
// two-line heading (symbol with strategy, period), the save and print buttons and the
// pip-view box. The window follows the canvas the user works on, builds the report data from
// its strategy and hands it to the tab; it saves the back-test as a report file, prints the
// page shown and centres the chart on a trade's bar.
#include "platform/afxwin.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/popupviewwnd.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancereporttab.h"
#include "widgetlegacy/buttons.h"

class CExecuteLang;
class CFileDialog;
class CStock;

class STRATLAB_API CSystemPerformanceWnd : public CPopUpViewWnd {
 public:
  enum : UINT {
    kTabId = 10000,
    kNameLabelId = 10001,
    kPeriodLabelId = 10002,
    kNameId = 10003,
    kPeriodId = 10004,
    kColonId = 10005,
    kColon2Id = 10006,
    kSaveId = 10007,
    kPrintId = 10008,
    kPipId = 10009,
    kNoDataId = 10010,  // the notice shown while the report has no results
  };

  CSystemPerformanceWnd();
  ~CSystemPerformanceWnd() override;

  // The 600 x 400 pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CSystemPerformanceWnd** ppSelf);
  BOOL CreateChildControls() override;
  CString GetIniSection() const override { return "SystemPRPT"; }
  CString GetOwnTitle() const override;
  // Points the window at a canvas's strategy and refreshes the page shown: the caller's
  // flags with results, 4 without (the caller's on the settings page), 15 when emptied.
  // Updates of another canvas than the one shown are ignored. Returns 0.
  int SetSystemData(CCanvas* pCanvas, int nFlags);
  // The canvas shown; null when none or when its window is gone.
  CCanvas* GetSystemCanvas() const;

  CSystemPerformanceReportTab& GetReportTab() { return m_tab; }
  const PERFORMANCE_DATA& GetReportData() const { return m_data; }
  const SimBasicData& GetBasicData() const { return m_basic; }
  BOOL IsReportValid() const { return m_bValid; }
  BOOL IsPageFilled(int nPage) const { return nPage >= 0 && nPage < kPageCount && m_bFilled[nPage]; }
  // The two heading values: symbol with strategy, and period with its dates.
  const CString& GetNameText() const { return m_strName; }
  const CString& GetPeriodText() const { return m_strPeriod; }
  // The print header: each label padded to the longer one, " : ", its value, CRLF; then a
  // blank line.
  CString BuildPrintHeader() const;

  // The calendar days from the first to the last date (yyyymmdd), both counted; 0 when
  // either is no calendar date or the last is earlier.
  static int CountDays(int nFirstDate, int nLastDate);
  // A yyyymmdd date the calendar times take: year 1900 to 3000, month 1 to 12, day 1 to 31.
  static bool IsCalendarDate(int nDate);
  // The period text (the bar period) and the range text (the period with the first and last
  // date) of a period kind and period; units are string 60047's "|"-separated names. A date
  // outside the calendar gives two empty texts, a kind above 8 an empty range text.
  static void FormatPeriodTexts(int nKind, int nPeriod, int nFirstDate, int nLastDate, const CString& strUnits,
                                CString& strCycle, CString& strRange);

 protected:
  // The save dialog's run; the tests answer it.
  virtual INT_PTR RunSaveDialog(CFileDialog& dialog);
  // A failed save: the error's text in a message box.
  virtual void ReportSaveError(const CString& strText);
  // Writes the report file of the canvas's strategy; errors raise a CTivException.
  void SaveReportFile(const CString& strPath);

  void ResetReport();
  void SendToTab(LPARAM lParam);
  void MarkCurrentPage();
  void ShowPipBox(bool bShow);
  void Layout();
  // The canvas's main series, strategy and engine; null when a link is missing.
  CStock* GetMainStock() const;
  CExecuteLang* GetEngine() const;

  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSystem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetEngine(WPARAM wParam, LPARAM lParam);
  // Centres the chart on the bar of a trade list's signal; past the data, shows the end.
  afx_msg LRESULT OnGotoSignal(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSave();
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI);
  afx_msg void OnPrint();
  afx_msg void OnPipClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CSystemPerformanceReportTab m_tab;
  CStatic m_stNameLabel, m_stPeriodLabel, m_stName, m_stPeriod, m_stColon, m_stColon2, m_stNoData;
  widgetlegacy::CXTRollOverButton m_btnSave;
  widgetlegacy::CXTRollOverButton m_btnPrint;
  CButton m_chkPip;
  CBrush m_brBack;
  CCanvas* m_pCanvas = nullptr;
  HWND m_hCanvas = nullptr;  // its window when stored: a canvas destroyed since is no canvas
  CString m_strTexts;  // the window's text table
  CString m_strName;
  CString m_strPeriod;
  CRect m_rcClient;
  BOOL m_bFilled[kPageCount] = {};
  int m_bPipView = 0;
  BOOL m_bValid = FALSE;
  PERFORMANCE_DATA m_data{};
  SimBasicData m_basic;
  int m_nSpecial[5] = {};
};
