#pragma once
// The summary page of the performance report: 27 figures of the back-test for all trades,
// the long entries and the short entries. It reads the report, the positions and the basic
// data from its parent, the report tab, each time it is refreshed.
#include "platform/afxwin.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/shell/module.h"

struct STRATEGY_REPORT_BLOCK;

class STRATLAB_API CSystemPerformanceTotalGrid : public CReportFigureGrid {
 public:
  enum : int { kRows = 27 };
  enum : int { kSideAll = 0, kSideLong = 1, kSideShort = 2 };

  CSystemPerformanceTotalGrid();
  ~CSystemPerformanceTotalGrid() override;

  void OnSetup() override;
  // The unit suffix, the labels, the shading and the label alignment.
  void SetRowLabels();
  // One value column from one block of the report, with the open profit given for it.
  void FillColumn(const STRATEGY_REPORT_BLOCK& block, double dOpenProfit, int nCol, int nSide);
  // The three columns from the report and the last position, asked of the report tab.
  void FillReport();
};

class STRATLAB_API CSystemPerformanceTotalView : public CView {
  DECLARE_DYNCREATE(CSystemPerformanceTotalView)
 public:
  CSystemPerformanceTotalView();
  ~CSystemPerformanceTotalView() override;

  // One line per grid row, the heading row first, as "%25s:%20s%20s%20s\r\n".
  void GetReportText(CString& strText);
  CSystemPerformanceTotalGrid& GetGrid() { return m_grid; }

  void OnInitialUpdate() override;

 protected:
  void OnDraw(CDC*) override {}
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CSystemPerformanceTotalGrid m_grid;
  CRect m_rcClient;
};
