#pragma once
// The base of the portfolio report's pages: a view of the report tab that reads the
// portfolio window (the parent of its tab), refreshes when the window recalculates and
// gives its text form for the export and the print command.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CSystemPortfolioReportWnd;

class STRATLAB_API CSystemPortfolioPageView : public CView {
  DECLARE_DYNAMIC(CSystemPortfolioPageView)
 public:
  CSystemPortfolioPageView();
  ~CSystemPortfolioPageView() override;

  // The window's results changed.
  virtual void RefreshView();
  // Appends the page's text form.
  virtual void GetReportText(CString& strText);
  // The portfolio window that owns the page's tab, or null.
  CSystemPortfolioReportWnd* GetPortfolioWnd() const;
  int GetRefreshCount() const { return m_nRefreshes; }

 protected:
  void OnDraw(CDC* pDC) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_nRefreshes = 0;
};
