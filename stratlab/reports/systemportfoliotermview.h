#pragma once
// The period analysis of the portfolio: the portfolio, the average per strategy and every
// strategy day by day, week by week, month by month or year by year (newest first), as the
// period's profit or the accumulated profit, under their mean, deviation and Sharpe ratio.
#include "legacytable.h"
#include "stratlab/reports/systemportfoliopageview.h"
#include "toolkitex/xtflatcombo.h"

class STRATLAB_API CSystemPortfolioTermGrid : public legacytable::CTablekitCtrl {
 public:
  enum : int { kSummaryRows = 5 };

  CSystemPortfolioTermGrid();
  ~CSystemPortfolioTermGrid() override;

  void OnSetup() override;
  void OnTH_DClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  // Rebuilds the grid from the window's rows of the period kind, by the method (0 the
  // period's profit, 1 the accumulated profit).
  void Fill(CSystemPortfolioReportWnd* pWindow, int nKind, int nMethod);
  // Mean (the last accumulated profit / n), deviation and Sharpe ratio of period rows with
  // the divisor n; FALSE for no rows.
  static BOOL PeriodStats(const CPtrArray* pRows, int n, double& dMean, double& dDeviation, double& dSharpe);
  int GetKind() const { return m_nKind; }
  int GetMethod() const { return m_nMethod; }

 protected:
  void WriteLabels();

  CString m_strCannot;
  CString m_strLabels;
  CString m_strPeriodLabels;
  int m_nKind = 2;
  int m_nMethod = 0;
  CPen m_penBorder;
  double m_dMeanSum = 0;
  double m_dDeviationSum = 0;
  double m_dSharpeSum = 0;
};

class STRATLAB_API CSystemPortfolioTermView : public CSystemPortfolioGridPageView {
  DECLARE_DYNCREATE(CSystemPortfolioTermView)
 public:
  enum : UINT { kPeriodCaptionId = 10001, kMethodCaptionId = 10002, kPeriodId = 10003, kMethodId = 10004 };

  CSystemPortfolioTermView();
  ~CSystemPortfolioTermView() override;

  void OnInitialUpdate() override;
  void RefreshView() override { Refresh(); }
  void Refresh();
  void GetReportText(CString& strText) override { GetGridText(strText); }
  // Each column right-aligned in the width of its longest text and a blank.
  void GetGridText(CString& strText);
  CSystemPortfolioTermGrid& GetGrid() { return m_grid; }
  CXTFlatComboBox& GetPeriodChooser() { return m_cmbPeriod; }
  CXTFlatComboBox& GetMethodChooser() { return m_cmbMethod; }

 protected:
  void OnDraw(CDC* pDC) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg void OnPeriodChange();
  afx_msg void OnMethodChange();
  DECLARE_MESSAGE_MAP()

  CXTFlatComboBox m_cmbPeriod;
  CXTFlatComboBox m_cmbMethod;
  CStatic m_stPeriod;
  CStatic m_stMethod;
  CSystemPortfolioTermGrid m_grid;
  CBrush m_brushBand;
  CRect m_rectBand;
  CString m_strCaptions;
  int m_nPeriod = 2;
  int m_nMethod = 0;
};
