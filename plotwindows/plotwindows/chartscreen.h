#pragma once
// plotwindows::CStratlabChart: the terminal screen of one strategy chart. It owns the chart
// window that fills it, picks the first symbol (opener, saved state or defaults), keeps its
// title, saves and restores itself with the work group, follows screen links and asks before
// closing a chart whose strategy orders or simulates. Its statics open report windows and
// answer formula properties for the terminal's commands. GUI thread only.
#include "dock.h"
#include "plotwindows/chartwindow.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

// The defaults of the professional chart: section "Chart" of this file.
constexpr const char* kProfessionalChartFile = ".\\SysFiles\\Default\\ProfessionalChart.ini";
constexpr const char* kProfessionalDefaultCode = "0000000PI201";

namespace plotwindows {

// A formula property request of the automation studio, as the terminal reads it.
struct FORMULA_PROPERTY_ASK {
  HWND hOwner = nullptr;   // the studio window
  int nValues[3] = {};     // the request's three ints in their order
  CString strUserId;
  CString strText;
};

class PLOTWINDOWS_API CStratlabChart : public CScreenBase, public CChartScreenOptions {
  DECLARE_DYNCREATE(CStratlabChart)
 public:
  CStratlabChart();
  ~CStratlabChart() override;

  // A back-test report window of the kind (0 performance, 1 optimisation, 2 portfolio).
  static int CreateReportWnd(int nKind, const char* pszTitle);
  // The properties of a formula for a symbol (a code record), through a chart object of its
  // own: the record's symbol goes into the chart's property request first. 0 when that fails.
  static long GetFormulaProperty(void* pFormula, void* pCodeRecord, int nMode);
  static long GetFormulaProperty(const FORMULA_PROPERTY_ASK& ask, const CODE_TABLE* pCode);
  // The code and exchange a professional chart opens with; answers 1.
  static int GetProfessionalChartDefaultJongCode(CString& strCode, CString& strExchange);
  // Handles of the open company-chart screens, the most recently activated first.
  static const CArray<HWND, HWND>& CompanyChartScreens();

  int SetDefReportInfo(int nKind);
  int AutoChartFormSave();
  int IsShowSiseGrid() const { return m_bShowSiseGrid; }
  int IsShowPriceGrid() const override { return m_bShowSiseGrid; }
  int IsSpotTradeExcuteApplyStatus();
  void SetWindowTitleBar(const char* pszTitle);
  int CreateTivChartWindow();
  CTivChartWindow* GetChartWindow() const { return m_pChartWindow; }
  int GetChartKind() const { return m_nChartKind; }
  void SetChartKind(int nKind) { m_nChartKind = nKind; }

  void Storing(CArchive& ar, int& nResult);
  void Loading(CArchive& ar, int& nResult, int& nFlag);

  // ---- CScreenBase ----
  void OnInitialScreenBase(int bRestored) override;
  void OnScreenActivate(int bActive) override;
  int IsCloseScreenBase(int& nFlag, int nReserved, int bAsk) override;
  void FloatingScreen(int bFloating) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;
  void Serialize(CArchive& ar) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnIndicatorSelectWnd();
  afx_msg void OnSystemSelectWnd();
  afx_msg LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsgDelay(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCasting(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCertPassCheckModeChecking(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeInterestGroup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSpotSetIScriptChart(WPARAM wParam, LPARAM lParam);

  // The chart's symbol changed to code and exchange; 0 without a chart window.
  int ChangeSymbol(const CString& strCode, const CString& strExchange, int nMode, int nFlag);
  int HasSeries();

  int m_bSymbolGiven = 0;
  CTivChartWindow* m_pChartWindow = nullptr;
  int m_bShowSiseGrid = 0;
  DECLARE_MESSAGE_MAP()
};

}  // namespace plotwindows
