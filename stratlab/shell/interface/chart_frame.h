#pragma once
// The window between the chart's top window and its chart view: the right pane of the top
// window's splitter. On creation it asks the top window for its view (message 11024); it
// keeps the view filling its client area and deletes itself when its window is gone.
#include "platform/afxwin.h"

class CIFSystemChart;
class CStratlabChart;

class CStratlabChartFrame : public CWnd {
  DECLARE_DYNCREATE(CStratlabChartFrame)
 public:
  CStratlabChartFrame();
  ~CStratlabChartFrame() override;

  // Makes the view once, as a child filling the frame; null when its creation fails.
  CStratlabChart* CreateChartView(CIFSystemChart* pHost, int nMode, int bToolBar);
  CStratlabChart* GetChartView() const { return m_pChartView; }

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CStratlabChart* m_pChartView;
};
