#pragma once
// The graph page of the performance report: two lists choose one of nineteen graphs of the
// back-test (profit, trade, efficiency and run-up/run-down graphs, each kind with its
// variants). The page turns the positions and the result series into the records the graphs
// draw, makes the graph chosen below the lists, hands it its data, units and display settings,
// and prints it on request.
#include "platform/afxcoll.h"
#include "stratlab/reports/performancepageview.h"
#include "toolkitex/xtflatcombo.h"

struct PERFORMANCE_DATA;

class STRATLAB_API CSystemPerformanceGraphView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceGraphView)
 public:
  enum : UINT { kGraphId = 10000, kKindId = 10001, kVariantId = 10002, kBarId = 10003 };
  enum : int { kKinds = 4 };

  CSystemPerformanceGraphView();
  ~CSystemPerformanceGraphView() override;

  // Prints the graph shown (a print dialog, then one page); nothing without a graph.
  virtual void PrintGraph();
  int GetPrintRequests() const { return m_nPrintRequests; }

  // The variants of a kind into the variant list, the kind's stored variant selected.
  void FillVariantList(int nKind);
  // The records of the closed trades, from the positions the tab holds.
  void BuildTradeData();
  // The daily and monthly records, from the result series and the bars the tab holds.
  void BuildPeriodData();
  // Replaces the graph by one of the current choice.
  void ShowGraph();
  // Frees every record and the graph; disables the lists.
  void ClearGraphData();
  void EnableLists(BOOL bEnable);

  // Chooses as a user does with the two lists.
  void SelectKind(int nKind);
  void SelectVariant(int nVariant);

  int GetKind() const { return m_nKind; }
  int GetVariant(int nKind) const { return nKind >= 0 && nKind < kKinds ? m_nVariant[nKind] : 0; }
  CWnd* GetGraph() const { return m_pGraph; }
  CXTFlatComboBox& GetKindList() { return m_comboKind; }
  CXTFlatComboBox& GetVariantList() { return m_comboVariant; }
  const CPtrArray& GetEfficiency() const { return m_efficiency; }
  const CPtrArray& GetTradePoints() const { return m_tradePoints; }
  const CPtrArray& GetWinPoints() const { return m_winPoints; }
  const CPtrArray& GetLossPoints() const { return m_lossPoints; }
  const CPtrArray& GetRunUpDown() const { return m_runUpDown; }
  const CPtrArray& GetAccumPoints() const { return m_accumPoints; }
  const CPtrArray& GetDailyResults() const { return m_dailyResults; }
  const CPtrArray& GetMonthlyResults() const { return m_monthlyResults; }
  double GetMinResult() const { return m_dMinResult; }
  double GetMaxResult() const { return m_dMaxResult; }

  // The x-axis date unit of a bar period kind.
  static int DateUnitOfPeriodKind(int nPeriodKind);

 protected:
  void OnInitialUpdate() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnKindChange();
  afx_msg void OnVariantChange();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  void DeleteGraph();
  LRESULT AskTab(UINT nMessage);

  CXTFlatComboBox m_comboKind;
  CXTFlatComboBox m_comboVariant;
  CStatic m_staticBar;
  RECT m_rectClient;
  int m_nKind;
  int m_nVariant[kKinds];
  CWnd* m_pGraph;  // owned
  CPtrArray* m_pResultSeries;
  CPtrArray m_efficiency;   // TRADE_EFFICIENCY
  CPtrArray m_tradePoints;  // TRADE_POINT
  CPtrArray m_winPoints;
  CPtrArray m_lossPoints;
  CPtrArray m_runUpDown;    // TRADE_RUN_RECORD
  CPtrArray m_accumPoints;  // TRADE_POINT
  CPtrArray m_dailyResults;    // MONTH_RESULT
  CPtrArray m_monthlyResults;  // MONTH_RESULT
  double m_dMinResult;
  double m_dMaxResult;
  int m_nPrintRequests = 0;
};
