#pragma once
// The optimisation report pop-up of one canvas's optimisation run: a heading row (item and
// strategy, all results or results by batch, pip units, and the column, save and print
// buttons) over a tab with the result grid and the graphs. It loads the canvas's result file
// itself and tells the page shown to refresh; the pages read the results back from it.
#include "platform/afxwin.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/reports/popupviewwnd.h"
#include "stratlab/reports/simbasicdata.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/tabs.h"

class STRATLAB_API COptimizedSimulationReport : public CPopUpViewWnd {
 public:
  enum : UINT {
    kTabId = 10000, kLabelId = 10001, kColumnsId = 10002, kSaveId = 10003, kPrintId = 10004,
    kAllId = 10005, kBatchId = 10006, kPipId = 10007
  };
  enum : int { kPageResults = 0, kPageGraphs = 1, kPages = 2 };

  COptimizedSimulationReport();
  ~COptimizedSimulationReport() override;

  // The 600 x 400 pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(COptimizedSimulationReport** ppSelf);
  BOOL CreateChildControls() override;
  CString GetIniSection() const override { return "OPTSimRpt"; }
  CString GetOwnTitle() const override;
  // Loads, clears or refreshes the shown results; 0.
  int SetSystemData(CCanvas* pCanvas, int nFlags);

  CCanvas* GetSystemCanvas() const { return m_pCanvas; }
  CCanvas* GetCanvas() const { return m_pCanvas; }
  OptimizeResultHeader* GetResultHeader() const { return m_pHeader; }
  // The loaded rows (OptimizeResultRow), or null without one.
  const CPtrArray* GetResultRows() const { return m_arrRows.GetSize() > 0 ? &m_arrRows : nullptr; }
  int GetDayCount() const { return m_nDays; }
  SimBasicData& GetBasicData() { return m_basicData; }
  int GetMode() const { return m_nMode; }
  // The batch field of the last header loaded.
  int GetHeaderKind() const { return m_nHeaderKind; }
  const CString& GetLabel() const { return m_strLabel; }
  widgetlegacy::CXTTivColorTab& GetTab() { return m_tab; }
  CWnd* GetPage(int nPage);
  // The save command's text: the heading line, and the grid's table on the result page.
  CString BuildSaveText();
  // Writes the text to the path; FALSE with the file error's text.
  static BOOL WriteSaveText(const CString& strPath, const CString& strText, CString* pError);

  // The day count of a canvas's bars: calendar days from the first bar's date to the last
  // one's, both counted; nPrevious with fewer than two bars.
  static int CountBarDays(const CCanvas* pCanvas, int nPrevious);

 protected:
  void ReleaseResults();
  void Layout();
  void SendToPage(LPARAM lFlags);
  // The column dialog, modal; TRUE when it ended with OK.
  virtual BOOL RunColumnDialog();
  // The save dialog's chosen path; empty when cancelled.
  virtual CString AskSavePath();
  virtual void ReportSaveError(const CString& strError);
  // Prints the text under the document name and sub-title.
  virtual BOOL PrintReportText(const CString& strText, LPCSTR lpszDocName, LPCSTR lpszSubTitle);

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnDestroy();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnColumns();
  afx_msg void OnSave();
  afx_msg void OnPrint();
  afx_msg void OnModeAll() { OnMode(0); }
  afx_msg void OnModeBatch() { OnMode(1); }
  afx_msg void OnPip();
  void OnMode(int nMode);
  DECLARE_MESSAGE_MAP()

  widgetlegacy::CXTRollOverButton m_btnColumns;
  widgetlegacy::CXTRollOverButton m_btnSave;
  widgetlegacy::CXTRollOverButton m_btnPrint;
  CButton m_radioAll;
  CButton m_radioBatch;
  CStatic m_label;
  widgetlegacy::CXTTivColorTab m_tab;
  CButton m_chkPip;
  int m_nDays = 1;
  BOOL m_bPageShown[kPages] = {};
  CRect m_rectClient;
  CCanvas* m_pCanvas = nullptr;
  CString m_strLabel;
  CString m_strCaptions;
  CString m_strTitle;
  OptimizeResultHeader* m_pHeader = nullptr;
  CPtrArray m_arrRows;
  int m_nMode = 0;
  int m_nHeaderKind = 0;
  SimBasicData m_basicData;
};
