#pragma once
// The chart window that the option total board's chart tab hosts. This build holds no
// chart: the window stays empty and keeps the symbol it was given.
#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

#define WM_TIV_CHART_CHANGE_CODE 3548  // wParam CODE_TABLE*: load that symbol

class PLOTWINDOWS_API CChartOrderChartWnd : public CWnd {
 public:
  CChartOrderChartWnd();
  ~CChartOrderChartWnd() override;
  void SetActiveATLChart2(int bActive);

 protected:
  int m_bActiveChart = 0;
};

class PLOTWINDOWS_API CJusikBoardviewsChartWnd : public CChartOrderChartWnd {
 public:
  CJusikBoardviewsChartWnd();
  ~CJusikBoardviewsChartWnd() override;

  void SetScreenBase(CWnd* pScreen);
  void SetCodeSelectType(long nType);
  // Loads the chart's default symbol.
  void OnDefaultJongmok();
  void Serialize(CArchive& ar) override;

  // The window of its host, set by the host after creation.
  HWND m_hHostWnd = nullptr;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnChangeCode(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pScreen = nullptr;
  long m_nCodeSelectType = 0;
  CODE_TABLE* m_pCode = nullptr;
};
