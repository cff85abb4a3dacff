#pragma once
// The total report of the portfolio: one grid with the main back-test figures of every
// strategy in a column of its own, after a column with the same figures for the portfolio.
#include "legacytable.h"
#include "stratlab/reports/systemportfoliopageview.h"

struct SavedReport;
struct STRATEGY_REPORT_BLOCK;

class STRATLAB_API CSystemPortfolioReportGrid : public legacytable::CTablekitCtrl {
 public:
  enum : int { kRows = 28, kColWidth = 150 };

  CSystemPortfolioReportGrid();
  ~CSystemPortfolioReportGrid() override;

  void OnSetup() override;
  // A double click on an entry's heading opens that entry's report.
  void OnTH_DClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  // The row names, the shading and the portfolio column's heading.
  void ResetGrid();
  // Refills the grid from the portfolio window's entries and results.
  void UpdateReport(CSystemPortfolioReportWnd* pWindow);
  // Row heights shared by the client height (at least 16 pixels).
  void FitRowHeights(int cy);

 protected:
  void FillEntryColumn(const SavedReport& entry, int nCol, int bPipUnit);
  void FillTotalColumn(double dMaxDrawDown);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CString m_strCannot;
  CString m_strNames;
  CString m_strUnit;
  double m_totals[15] = {};  // one trade group's fields, summed over the entries
  double m_dOpenProfit = 0;
  double m_dFirstField = 0;
  int64_t m_llFirstTime = 0;
  int64_t m_llLastTime = 0;
  int m_bMoney = 0;
  int m_nMaxDecimals = 0;
  int m_nRatioDecimals = 2;
};

class STRATLAB_API CSystemPortfolioReportView : public CSystemPortfolioGridPageView {
  DECLARE_DYNCREATE(CSystemPortfolioReportView)
 public:
  CSystemPortfolioReportView();
  ~CSystemPortfolioReportView() override;

  void OnInitialUpdate() override;
  void RefreshView() override { UpdateReport(); }
  void UpdateReport();
  CSystemPortfolioReportGrid& GetGrid() { return m_grid; }

 protected:
  CSystemPortfolioReportGrid m_grid;
};
