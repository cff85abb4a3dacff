#pragma once
// The winning and losing trades page of the performance report: the closed trades split into
// winners and losers, each with a summary (count, average, standard deviation, largest trade,
// largest run) and a table of how often 1, 2, 3 ... of them came in a row. A button opens
// the consecutive-trades dialog on the run selected.
#include <cstdint>
#include <vector>

#include "legacytable.h"
#include "stratlab/reports/performancepageview.h"
#include "stratlab/series/reportvalue.h"

struct PERFORMANCE_DATA;
struct SimBasicData;

// The runs of one length.
struct TRADE_RUN_ROW {
  int32_t Length;
  int32_t Occurrences;
  double Sum;  // of the results of all runs of that length
};
static_assert(sizeof(TRADE_RUN_ROW) == 16, "run rows are 16 bytes");

struct TRADE_SIDE_STATS {
  int Trades = 0;
  double Average = 0;
  double Deviation = 0;
  double Largest = 0;
  double LargestRun = 0;  // for losers the most negative run sum
};

// The summary of one side.
class STRATLAB_API CSystemPerformanceProfitLossTradeGrid1 : public legacytable::CTablekitCtrl, public _ICalcReport {
 public:
  CSystemPerformanceProfitLossTradeGrid1();
  ~CSystemPerformanceProfitLossTradeGrid1() override;
  void OnSetup() override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  void SetLabels(UINT nStringId);
  void SetValues(const TRADE_SIDE_STATS& stats);
  void ClearValues();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  CString m_strUnit;
};

// The runs of one side; a click on a row selects it for the dialog.
class CSystemPerformanceProfitLossTradeView;

class STRATLAB_API CSystemPerformanceProfitLossTradeGrid2 : public legacytable::CTablekitCtrl, public _ICalcReport {
 public:
  CSystemPerformanceProfitLossTradeGrid2();
  // The page told of selections; not owned.
  void SetPage(CSystemPerformanceProfitLossTradeView* pPage) { m_pPage = pPage; }
  ~CSystemPerformanceProfitLossTradeGrid2() override;
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void SetLabels(UINT nStringId);
  void SetRuns(int nCount, const TRADE_RUN_ROW* pRows);
  // No current row.
  void DropCurrentRow();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  CString m_strUnit;
  CSystemPerformanceProfitLossTradeView* m_pPage = nullptr;
};

// Never shown: the page as one seven-column table for printing and the spreadsheet.
class STRATLAB_API CSystemPerformanceProfitLossTradeGrid : public legacytable::CTablekitCtrl {
 public:
  CSystemPerformanceProfitLossTradeGrid();
  void OnSetup() override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
};

class STRATLAB_API CSystemPerformanceProfitLossTradeView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceProfitLossTradeView)
 public:
  CSystemPerformanceProfitLossTradeView();
  ~CSystemPerformanceProfitLossTradeView() override;

  // The runs and the two summaries from the positions and the report of the record.
  void CalcTradeRuns(const PERFORMANCE_DATA& data);
  void ClearResults();
  void FillExportGrid();
  // One line "%15s%15s%15s%5s%15s%15s%15s\r\n" per export row from the heading row on.
  void GetReportText(CString& strText) override;
  // A click of a run table on its data row nRow, and one on a table's top heading.
  void OnRunSelected(CSystemPerformanceProfitLossTradeGrid2* pGrid, LONG nRow);
  void OnRunsCleared();

  const std::vector<TRADE_RUN_ROW>& GetWinRuns() const { return m_winRuns; }
  const std::vector<TRADE_RUN_ROW>& GetLossRuns() const { return m_lossRuns; }
  const CUIntArray& GetWinRunStarts() const { return m_winRunStart; }
  const CUIntArray& GetWinRunEnds() const { return m_winRunEnd; }
  const CUIntArray& GetLossRunStarts() const { return m_lossRunStart; }
  const CUIntArray& GetLossRunEnds() const { return m_lossRunEnd; }
  const TRADE_SIDE_STATS& GetWinStats() const { return m_winStats; }
  const TRADE_SIDE_STATS& GetLossStats() const { return m_lossStats; }
  int GetSelectedWinRun() const { return m_nSelWinRun; }
  int GetSelectedLossRun() const { return m_nSelLossRun; }
  int GetSelectedTable() const { return m_nSelTable; }
  CSystemPerformanceProfitLossTradeGrid& GetExportGrid() { return m_gridExport; }
  CSystemPerformanceProfitLossTradeGrid1& GetWinSummary() { return m_gridWinSummary; }
  CSystemPerformanceProfitLossTradeGrid1& GetLossSummary() { return m_gridLossSummary; }
  CSystemPerformanceProfitLossTradeGrid2& GetWinRunGrid() { return m_gridWinRuns; }
  CSystemPerformanceProfitLossTradeGrid2& GetLossRunGrid() { return m_gridLossRuns; }
  CButton& GetViewButton() { return m_btnView; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnSendExcel();
  afx_msg void OnViewRuns();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetConversions(SimBasicData* pData, int nPip);
  void ShowResults();

  CSystemPerformanceProfitLossTradeGrid m_gridExport;
  CSystemPerformanceProfitLossTradeGrid1 m_gridWinSummary;
  CSystemPerformanceProfitLossTradeGrid1 m_gridLossSummary;
  CSystemPerformanceProfitLossTradeGrid2 m_gridWinRuns;
  CSystemPerformanceProfitLossTradeGrid2 m_gridLossRuns;
  CStatic m_staticGap;
  CStatic m_staticBottom;
  CButton m_btnView;
  int m_nSelWinRun = -1;
  int m_nSelLossRun = -1;
  std::vector<TRADE_RUN_ROW> m_winRuns;
  std::vector<TRADE_RUN_ROW> m_lossRuns;
  int m_nSelTable = 0;
  TRADE_SIDE_STATS m_winStats;
  TRADE_SIDE_STATS m_lossStats;
  CUIntArray m_winRunStart, m_winRunEnd, m_lossRunStart, m_lossRunEnd;
};
