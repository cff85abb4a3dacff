#pragma once
// The tab control of the performance report: seven pages with their tabs at the bottom, and
// the hub of the report's data. The window hands it each back-test as a PERFORMANCE_DATA
// record; the tab keeps a copy, refreshes the page shown and answers the pages' queries from
// the copy. It also keeps the pip-view flag, prints the page shown and paints its own tabs.
#include "platform/afxcmn.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xttabctrl.h"

class CPrintText;

class STRATLAB_API CSystemPerformanceReportTab : public CXTTabCtrl {
 public:
  CSystemPerformanceReportTab();
  ~CSystemPerformanceReportTab() override;

  // A visible child with an empty rectangle, set up by InitReportTab.
  BOOL CreateReportTab(CWnd* pParent, UINT nID);
  // Tabs at the bottom, the dialog font, the seven pages (each gets its initial update) and
  // the summary page selected.
  void InitReportTab();

  const PERFORMANCE_DATA& GetData() const { return m_data; }
  int GetPipView() const { return m_bPipView; }
  // Part i of the tab captions.
  CString GetCaption(int nIndex) const;

  void OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) override;
  void OnDrawBottom(CDC* pDC, CRect rcClient, CRect rcSel) override;
  void OnSelChange() override;

 protected:
  // Prints the prepared text; the printer's dialogs run here.
  virtual BOOL PrintPageText(CPrintText& printer, LPCSTR lpszTitle, LPCSTR lpszSubTitle);
  // Fills the strip's background over the client area; the first tab's rectangle.
  CRect FillStrip(CDC* pDC, const CRect& rcClient);
  // The strip and its tabs along the top or the bottom edge, the page area on the other side.
  void DrawTabRow(CDC* pDC, const CRect& rcClient, bool bTop);

  afx_msg void OnPaint();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetData(WPARAM, LPARAM);
  afx_msg LRESULT OnGetBasicData(WPARAM, LPARAM);
  afx_msg LRESULT OnGetReport(WPARAM, LPARAM);
  afx_msg LRESULT OnGetPositions(WPARAM, LPARAM);
  afx_msg LRESULT OnGetResult(WPARAM, LPARAM);
  afx_msg LRESULT OnGetSpecial(WPARAM, LPARAM);
  afx_msg LRESULT OnGetInputs(WPARAM, LPARAM);
  afx_msg LRESULT OnGetTradeInfo(WPARAM, LPARAM);
  afx_msg LRESULT OnGetBars(WPARAM, LPARAM);
  afx_msg LRESULT OnSetPipView(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnGetPipView(WPARAM, LPARAM);
  afx_msg LRESULT OnPrintReport(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CRuntimeClass* m_pViewClass[kPageCount];
  CString m_strCaptions;
  PERFORMANCE_DATA m_data;
  WORD m_wBorderEdges;  // bit 0: no right edge, bit 1: no bottom edge around the page area
  int m_nTabEdge;       // vertical offset of the tab shapes
  int m_bPipView;
  COLORREF m_clrBack;
  COLORREF m_clrSelTab;
  COLORREF m_clrTab;
};
