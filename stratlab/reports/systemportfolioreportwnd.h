#pragma once
// The portfolio report pop-up: the back-tests of several strategies, from open charts or
// saved report files, combined period by period and shown in four pages (total report,
// strategy analysis, period analysis, graphs). The window owns its entries and results; the
// pages read them. A selection button opens the list dialog, a refresh button rebuilds the
// chart entries, and the save and print buttons export the shown page's text.
#include "platform/afxwin.h"
#include "stratlab/reports/popupviewwnd.h"
#include "stratlab/reports/systemportfoliocombination.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/tabs.h"

struct SavedReport;
class CSystemPortfolioListDlg;

class STRATLAB_API CSystemPortfolioReportWnd : public CPopUpViewWnd {
 public:
  enum : UINT {
    kSelectId = 10001, kSaveId = 10002, kPrintId = 10003, kYuanId = 10004, kRefreshId = 10005, kTabId = 10000,
    kNoDataId = 10006  // the notice shown while no strategy is chosen
  };
  enum : int { kPageReport = 0, kPageStrategy = 1, kPageTerm = 2, kPageGraph = 3, kPages = 4 };

  CSystemPortfolioReportWnd();
  ~CSystemPortfolioReportWnd() override;

  // The 600 x 400 pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CSystemPortfolioReportWnd** ppSelf);
  BOOL CreateChildControls() override;
  CString GetIniSection() const override { return "SystemPFRpt"; }
  CString GetOwnTitle() const override;
  // The chart shell's strategy notices: the portfolio keeps its own copies and ignores them.
  void SetSystemData(CCanvas*, int) {}

  // Replaces the entries with the SavedReport records of the list; the window owns them.
  void SetReportList(CPtrArray* pEntries);
  // Combines the entries again and refreshes the pages.
  void Recalculate();
  CPtrArray* GetPeriodTotals(int nKind) { return m_periods.GetTotals(nKind); }
  CPtrArray* GetEntryPeriods(int nKind, int nEntry) { return m_periods.GetEntryPeriods(nKind, nEntry); }
  int IsConvertToYuan() const;
  // The unit text while amounts are in pip units; else empty.
  CString GetUnitText() const { return m_bPipUnit ? m_strUnit : CString(); }
  const CString& GetSharedUnit() const { return m_strUnit; }
  double GetMaxDrawDown() const { return m_dMaxDrawDown; }
  int IsMixedCurrency() const { return m_bMixed; }
  BOOL IsYuanBoxShown() const { return m_bYuanBoxShown; }
  // Opens the performance dialog of one entry.
  void ShowEntryReport(int nEntry);

  const CPtrArray& GetEntries() const { return m_entries; }
  int GetEntryCount() const { return static_cast<int>(m_entries.GetSize()); }
  SavedReport* GetEntry(int nEntry) const;
  int m_bPipUnit = 0;  // amounts divided by the pip; no control sets it

  widgetlegacy::CXTTivColorTab& GetTab() { return m_tab; }
  // The first roll-over button (save); the graph page disables it while shown.
  widgetlegacy::CXTRollOverButton& GetSaveButton() { return m_btnSave; }
  CWnd* GetPage(int nPage);
  // The caption item (0 title, 1 to 4 the tab labels, 5 the selection button, 8 the box).
  CString GetCaption(int nItem) const;
  // The shown page's text form: the graph page gives none.
  CString GetActivePageText();
  // The export file: "\r\n" + caption + "\r\n\r\n" + body, written through a temporary file
  // beside it and renamed over it; FALSE with the file error's text.
  static BOOL WriteExportText(const CString& strPath, const CString& strCaption, const CString& strBody,
                              CString* pError);

  // The canvases of the open charts whose strategy has a back-test, in chart order.
  static void CollectPortfolioCanvases(CPtrArray& canvases);

  afx_msg void OnSelectStrategies();
  afx_msg void OnExportText();
  afx_msg void OnPrint();
  afx_msg void OnYuanUnit();
  afx_msg void OnRefreshFromCharts();

 protected:
  void PostNcDestroy() override;
  void Layout();
  // Derives the shared unit, the mixed flag and the yuan box's visibility from the entries.
  void DeriveUnit();
  void FreeEntries();

  // The dialogs and messages, so that a caller can answer them.
  virtual INT_PTR RunListDialog(CSystemPortfolioListDlg& dialog);
  virtual CString AskExportPath();
  virtual void ShowMessage(const CString& strText);
  virtual BOOL PrintReportText(const CString& strText, LPCSTR lpszDocName, LPCSTR lpszHeading);
  virtual void RunEntryReport(SavedReport& entry);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  widgetlegacy::CXTRollOverButton m_btnSave;
  widgetlegacy::CXTRollOverButton m_btnPrint;
  widgetlegacy::CXTRollOverButton m_btnRefresh;
  CButton m_btnSelect;
  CButton m_chkYuan;
  CStatic m_stNoData;
  widgetlegacy::CXTTivColorTab m_tab;
  CRuntimeClass* m_pViewClasses[kPages] = {};
  CRect m_rectClient;
  CString m_strCaptions;
  CBrush m_brush;
  int m_bMixed = 0;
  CString m_strUnit;
  int m_bYuan = 0;
  BOOL m_bYuanBoxShown = FALSE;
  CPtrArray m_entries;
  CSystemPortfolioPeriods m_periods;
  double m_dMaxDrawDown = 0;
};
