#pragma once
// The performance report of one saved back-test in a modal dialog: the report pages of the
// performance window under the item with its strategy and the period. The opener fills the
// report record from the loaded report file before running the dialog; the dialog owns
// nothing the record points to.
#include "stratengine/dialogs.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/systemperformancereporttab.h"
#include "stratlab/shell/module.h"

struct SavedReport;

class STRATLAB_API CSystemPerformanceDlg : public CDefDlg {
 public:
  enum { IDD = 605 };
  enum : UINT { kNameId = 10301, kPeriodId = 10302, kTabId = 10303 };

  explicit CSystemPerformanceDlg(CWnd* pParent = nullptr);
  ~CSystemPerformanceDlg() override;

  // The record handed to the pages; words 0 and 1 stay null.
  PERFORMANCE_DATA& GetReportData() { return m_data; }
  // Points words 2 to 9 at a loaded report, which must outlive the dialog.
  void SetSavedReport(SavedReport& report);

  BOOL OnInitDialog() override;

  CSystemPerformanceReportTab& GetReportTab() { return m_tab; }
  BOOL IsPageFilled(int nPage) const { return nPage >= 0 && nPage < kPageCount && m_bFilled[nPage]; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CStatic m_stName;
  CStatic m_stPeriod;
  CSystemPerformanceReportTab m_tab;
  PERFORMANCE_DATA m_data{};
  BOOL m_bFilled[kPageCount] = {};
  BOOL m_bPagesMade = FALSE;  // the tab's own first selection is no page change
};
