#pragma once
// The result page of the optimisation report: the grid's view, which builds its rows from
// the results the report window loaded and refreshes only on the window's messages, and the
// messages the window sends its pages.
#include "platform/afxwin.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "stratlab/shell/module.h"

class COptimizedSimulationReport;

enum : UINT {
  WM_TIV_OPTIMIZE_UPDATE = 4563,  // wParam the canvas, lParam the flags
  WM_TIV_OPTGRID_SETUP = 4745,    // the measure columns changed
  WM_TIV_OPTIMIZE_PIP = 4746,     // wParam the pip check state
};
// Commands of the grid's pop-up menu.
enum : UINT { ID_OPTIMIZE_SEND_EXCEL = 8152, ID_OPTIMIZE_APPLY_CHART = 32963 };

class STRATLAB_API COptimizedReportView : public CView {
  DECLARE_DYNCREATE(COptimizedReportView)
 public:
  COptimizedReportView();
  ~COptimizedReportView() override;

  // Rebuilds the grid from the window's results in the current mode.
  void Refresh();
  void ReleaseRows();
  // The row's stored parameter values become the strategy's inputs and the strategy runs
  // again on the canvas.
  void ApplyRow(LONG nRow);

  COptimizedReportGrid& GetGrid() { return m_grid; }
  const CPtrArray& GetRows() const { return m_arrRows; }
  int GetMode() const { return m_nMode; }
  int GetPip() const { return m_bPip; }
  COptimizedSimulationReport* GetReportWindow() const;

  void OnInitialUpdate() override { CView::OnInitialUpdate(); }

 protected:
  void OnDraw(CDC*) override {}
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }
  afx_msg LRESULT OnOptimizeUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColumnsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnPip(WPARAM wParam, LPARAM);
  afx_msg void OnSendExcel();
  afx_msg void OnApplyChart();
  DECLARE_MESSAGE_MAP()

  COptimizedReportGrid m_grid;
  int m_bPip = 0;
  int m_nMode = 1;
  CPtrArray m_arrRows;  // OPTIMIZE_DISPLAY_ROW
};
