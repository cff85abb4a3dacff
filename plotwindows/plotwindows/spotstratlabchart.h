#pragma once
// CTivSpotStratlabChart: the pop-up chart of the strategy automation screen. A plain pop-up
// window with a thin caption strip of its own (title and close button, 18 pixels) above one
// real-time strategy chart window of kind 1. The automation screen creates it as a pop-up tool
// window, hands it the chart set-up (SetChart) and its title (SetWindowTitleBar); the close
// button only hides it. Any client point outside the close button drags the window.
#include "plotwindows/chartwindow.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

#define TIV_SPOT_POPUP_CLASS "classTivSpotPopupWnd"

class PLOTWINDOWS_API CTivSpotStratlabChart : public CWnd {
  DECLARE_DYNCREATE(CTivSpotStratlabChart)
 public:
  static constexpr int kStripHeight = 18;
  static constexpr COLORREF kStripColor = 13882323;  // RGB(211, 211, 211)
  static constexpr int kMinWidth = 200, kMinHeight = 140;

  CTivSpotStratlabChart();
  ~CTivSpotStratlabChart() override;

  // Makes the chart window over the client area: 1 when it was made or none could be
  // allocated, 0 when its window failed.
  int CreateTivSpotChartWindow();
  // The chart set-up record of the chart object; 0 without a chart window.
  int SetChart(LONG_PTR pSetInfo);
  // The window text: the title, or without one the chart's title after the automation prefix.
  void SetWindowTitleBar(const char* pszTitle = nullptr);
  int GetChartTypeArgument() const { return 1; }
  int IsSpotTradeExcuteApplyStatus();
  int IsShowSiseGrid() const { return m_bShowSiseGrid; }
  // As the strategy chart screen's.
  static int CreateReportWnd(int nKind, const char* pszTitle);
  static long GetFormulaProperty(void* pFormula, void* pCodeRecord, int nMode);
  int SetDefReportInfo(int nKind);
  CRect GetExitButtonRect();
  void DrawExitButton(CDC* pDC);

  CTivSpotChartWindow* GetChartWindow() const { return m_pChartWnd; }
  int IsSymbolGiven() const { return m_bSymbolGiven; }

 protected:
  void DrawCaptionStrip(CDC* pDC);
  void RedrawExitButton();
  // Loads a symbol the code table knows; 0 for one it does not.
  int LoadSymbol(const CString& strCode, const CString& strMarket, int nMode, int nFlag);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnShowPriceSeries();
  afx_msg void OnIndicatorSelectWnd();
  afx_msg void OnSystemSelectWnd();
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsgDelay(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnForwardToCharts(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_bSymbolGiven = 0;
  CTivSpotChartWindow* m_pChartWnd = nullptr;  // owned
  int m_bShowSiseGrid = 0;
  int m_nExitTracking = 0;  // 1 pressed on the close button, 0 elsewhere, -1 after a click
  BYTE m_bExitPressed = 0;
};
