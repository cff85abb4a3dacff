#pragma once
// The base of the portfolio report's pages: a view of the report tab that reads the
// portfolio window (the parent of its tab), refreshes when the window recalculates and
// gives its text form for the export and the print command.
#include <cstdint>
#include <functional>

#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CSystemPortfolioReportWnd;
class CUGCtrl;
namespace legacytable {
class CTablekitCtrl;
}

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

  // The text form of a portfolio grid: per column the width w of its longest text (in bytes),
  // then each row from the heading row: the first column left-aligned in w + 1 and " : ",
  // the others right-aligned in w + 1, "\r\n" after the last.
  static void AppendGridText(CUGCtrl& grid, CString& strText);
  // "yyyy/mm/dd" of a report date-time.
  static CString DateText(int64_t llDateTime);
  // Calendar days from the first to the last date (yyyymmdd), both counted; 0 when either
  // is outside the calendar.
  static int CountDays(int nFirstDate, int nLastDate);
  // Rows 2 and 3 of an entry's column: the dates of its first and last result (empty without
  // results); the results' span widens [*pFirstTime, *pLastTime]. False without results.
  static bool PutResultSpan(const CPtrArray* pResults, const std::function<void(int, const CString&)>& put,
                            int64_t* pFirst, int64_t* pLast, int64_t* pFirstTime, int64_t* pLastTime);

 protected:
  void OnDraw(CDC* pDC) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  // Every page answers a click's activation with MA_ACTIVATE.
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nRefreshes = 0;
};

// A page whose grid spans the view's width below nGridTop pixels: the page makes the grid (id
// kGridId), sizes it, sends it to Excel on the export command and gives its text form.
class STRATLAB_API CSystemPortfolioGridPageView : public CSystemPortfolioPageView {
  DECLARE_DYNAMIC(CSystemPortfolioGridPageView)
 public:
  static constexpr UINT kGridId = 10000;
  static constexpr UINT kSendExcelCommand = 8152;

  CSystemPortfolioGridPageView(legacytable::CTablekitCtrl& grid, int nGridTop);
  ~CSystemPortfolioGridPageView() override;

  void GetReportText(CString& strText) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSendExcel();
  DECLARE_MESSAGE_MAP()

 private:
  legacytable::CTablekitCtrl& m_pageGrid;
  int m_nGridTop;
};
