#pragma once
// The period analysis page of the performance report. Its computation cuts the back-test
// into calendar periods of four kinds (year, month, week, day) in one walk over the bars and
// the positions: each period gets its gross profit and loss, the results booked into it and
// its deepest drawdown. A trade open at a period's end is valued at that bar's close and
// booked there; it goes on from that close without paying its entry costs again. The page
// shows a two-row strip (the whole back-test and the average period) over a table of the
// periods, each period on its own or as running totals, sortable by any column.
#include <vector>

#include "legacytable.h"
#include "stratlab/reports/performancepageview.h"
#include "stratlab/series/reportvalue.h"
#include "toolkitex/xtflatcombo.h"

struct SimBasicData;
struct TRADE_INFO;
struct DATA_OBJECT;

// The results of one sign booked into one period: a run of the owning view's result store,
// valid until the view computes or frees its periods again.
struct TERM_RESULTS {
  size_t First = 0;
  size_t Count = 0;
  const double* Data = nullptr;
  size_t size() const { return Count; }
  bool empty() const { return Count == 0; }
  const double* begin() const { return Data; }
  const double* end() const { return Data + Count; }
};

// One period.
struct TERM_RECORD {
  int Key = 0;              // yyyymmdd of the period's last bar
  double GrossProfit = 0;
  double GrossLoss = 0;     // not above zero
  int ZeroResults = 0;
  double DrawDown = 0;      // not above zero
  TERM_RESULTS Profits;     // the positive results
  TERM_RESULTS Losses;      // the negative results
};

// The tick size of the first band whose bound lies above the price; a price at or above
// every bound takes the last band's, and without bands one unit of the PriceUnit decimals.
STRATLAB_API double GetPriceScaleAt(const SimBasicData& data, double dPrice);

// One row of the period table.
struct TERM_ROW {
  char Label[11];
  double Result;
  double ProfitFactor;  // kTermUndefined when not defined
  double WinLossRatio;  // the same
  double Trades;
  double WinRate;
  double DrawDown;
  double Deviation;
  double Sharpe;
};
constexpr double kTermUndefined = 1.7976931348623157e308;

// The grids of the page: nine columns whose widths are kept in .\SPR.ini under the section
// given, read when the grid is made and written when it is destroyed.
class STRATLAB_API CSystemPerformanceTermGridBase : public legacytable::CTablekitCtrl, public _ICalcReport {
 public:
  enum : int { kCols = 9 };
  explicit CSystemPerformanceTermGridBase(LPCSTR lpszSection);
  ~CSystemPerformanceTermGridBase() override;
  void OnColSized(int col, int* width) override;
  int GetStoredWidth(int nCol) const { return m_nWidths[nCol]; }
  // The headings of string 62435, the unit on columns 1, 6 and 7.
  void SetHeadings(int nKind, BOOL bTable);
  CString Money(double dValue) const;
  CString Ratio(double dValue) const;
  void SaveWidths();

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strSection;
  int m_nWidths[kCols];
  CString m_strUnit;
  int m_nKind = 0;
};

// The two-row strip: the whole back-test, and the average period.
class STRATLAB_API CSystemPerformanceTermGrid1 : public CSystemPerformanceTermGridBase {
 public:
  CSystemPerformanceTermGrid1();
  void OnSetup() override;
  void SetLabels(int nKind);
  void ClearValues();
  // The deviation and Sharpe ratio of the periods' results.
  static void CalcTermSharpe(const std::vector<TERM_RECORD>& terms, double* pDeviation, double* pSharpe);
};

// The period table.
class STRATLAB_API CSystemPerformanceTermGrid2 : public CSystemPerformanceTermGridBase {
 public:
  CSystemPerformanceTermGrid2();
  void OnSetup() override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void BuildRows(const std::vector<TERM_RECORD>& terms, int nKind, int nMethod);
  void SortRows();
  void FillRows();
  void ClearRows();
  // A click on the heading of the column: it becomes the sort column and its direction flips.
  void SortByColumn(int nCol);
  const std::vector<TERM_ROW>& GetRows() const { return m_rows; }
  const double* GetAverages() const { return m_averages; }
  int GetSortColumn() const { return m_nSortCol; }
  int GetSortDirection(int nCol) const { return m_nDirections[nCol]; }
  // The arrow a heading shows: 0 up (ascending), 1 down, -1 none.
  int GetHeadingArrow(int nCol) const { return m_nArrows[nCol]; }
  // The grid's picture index of the arrows (up, down); -1 when a picture is missing.
  int GetArrowBitmap(int nArrow) const { return m_nArrowBitmaps[nArrow]; }

 private:
  void ShowArrows();

  std::vector<TERM_ROW> m_rows;
  int m_nArrowBitmaps[2] = {-1, -1};
  double m_averages[8] = {};
  int m_nSortCol = 0;
  int m_nLastSorted = -1;
  int m_nDirections[kCols] = {};
  int m_nArrows[kCols] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The grid never shown that holds the page for the spreadsheet export.
class STRATLAB_API CSystemPerformanceTermGrid : public CSystemPerformanceTermGridBase {
 public:
  CSystemPerformanceTermGrid();
  void OnSetup() override;
  // The whole sheet from its heading row.
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
};

class STRATLAB_API CSystemPerformanceTermView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceTermView)
 public:
  enum : int { kTermYear = 0, kTermMonth = 1, kTermWeek = 2, kTermDay = 3, kTermKinds = 4 };
  // What CalcTradeValue charges: 0 both costs, 1 the entry's, -1 the exit's, -2 none.
  enum : int { kCostBoth = 0, kCostEntry = 1, kCostExit = -1, kCostNone = -2 };

  CSystemPerformanceTermView();
  ~CSystemPerformanceTermView() override;

  // The costs' settings and pip size; neither is owned. Without them trades cost nothing.
  void SetCostSource(const TRADE_INFO* pTrade, const SimBasicData* pData);
  // The value of n units moved from a to b in direction d (1 long, -1 short) after the
  // costs the mode selects.
  double CalcTradeValue(double a, double b, int n, int d, int nMode) const;
  // Rebuilds the four period lists from the bars (CDataObjectArray) and the positions
  // (POSITION_INFO); the lists are freed first. Nothing without bars or positions.
  void CalcTermData(const void* pBars, const CPtrArray* pPositions);
  void FreeTermData();
  const std::vector<TERM_RECORD>& GetTerms(int nKind) const { return m_terms[nKind]; }

  // The strip and the table for the period kind and the method (0 each period, 1 running).
  void FillTermGrids(int nKind, int nMethod);
  void GetReportText(CString& strText) override;
  void OnInitialUpdate() override;
  void SelectTerm(int nKind);
  void SelectMethod(int nMethod);
  CSystemPerformanceTermGrid1& GetStrip() { return m_strip; }
  CSystemPerformanceTermGrid2& GetTable() { return m_table; }
  CSystemPerformanceTermGrid& GetSheet() { return m_sheet; }
  CXTFlatComboBox& GetTermList() { return m_cmbTerm; }
  CXTFlatComboBox& GetMethodList() { return m_cmbMethod; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTermChange();
  afx_msg void OnMethodChange();
  afx_msg void OnSendExcel();
 public:
  // The hidden grid filled with the page: the strip in rows -1 to 1, row 2 empty, the table
  // from row 3.
  void FillSheet();

 protected:
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CXTFlatComboBox m_cmbTerm;
  CXTFlatComboBox m_cmbMethod;
  CStatic m_lblTerm, m_lblMethod, m_lblRest;
  CSystemPerformanceTermGrid m_sheet;
  CSystemPerformanceTermGrid1 m_strip;
  CSystemPerformanceTermGrid2 m_table;
  CString m_strTexts;
  int m_nKind = 0;
  int m_nMethod = 0;
  const TRADE_INFO* m_pTrade = nullptr;
  const SimBasicData* m_pData = nullptr;
  std::vector<TERM_RECORD> m_terms[kTermKinds];
  // Every kind's positive and negative results, period after period.
  std::vector<double> m_profits[kTermKinds];
  std::vector<double> m_losses[kTermKinds];
};
