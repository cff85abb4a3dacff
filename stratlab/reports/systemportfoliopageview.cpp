/*
 * Gives the portfolio window's pages their common ground: the way from a page to its window, the
 * text form of a grid, the first and last dates of a result series, and day counts. The base view
 * paints a plain background and has no text of its own. The grid page builds on it with one grid,
 * held by reference and owned elsewhere, which it creates, fits below a fixed top margin, sends to
 * Excel and turns into report text.
 */
#include "stratlab/reports/systemportfoliopageview.h"

#include <algorithm>
#include <vector>

#include "formulacore/backtest.h"
#include "legacytable.h"
#include "stratlab/reports/systemportfolioreportwnd.h"

IMPLEMENT_DYNAMIC(CSystemPortfolioPageView, CView)

BEGIN_MESSAGE_MAP(CSystemPortfolioPageView, CView)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CSystemPortfolioPageView::CSystemPortfolioPageView() = default;
CSystemPortfolioPageView::~CSystemPortfolioPageView() = default;

void CSystemPortfolioPageView::RefreshView() {
  // Counts refreshes even before the page has a window; only the repaint needs one.
  ++m_nRefreshes;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSystemPortfolioPageView::GetReportText(CString&) {}

CSystemPortfolioReportWnd* CSystemPortfolioPageView::GetPortfolioWnd() const {
  // The page is a child of the tab and the tab a child of the portfolio window. The result is null
  // while either link is missing, so callers have to test it.
  CWnd* tab = GetParent();
  return tab ? dynamic_cast<CSystemPortfolioReportWnd*>(tab->GetParent()) : nullptr;
}

void CSystemPortfolioPageView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(rect, ::GetSysColor(COLOR_WINDOW));
}

BOOL CSystemPortfolioPageView::OnEraseBkgnd(CDC*) { return TRUE; }

void CSystemPortfolioPageView::AppendGridText(CUGCtrl& grid, CString& strText) {
  const int cols = grid.GetNumberCols();
  const LONG rows = grid.GetNumberRows();
  // Two passes: the first finds the longest text of each column, the second pads every cell to it,
  // so the columns line up in a fixed-width font.
  std::vector<int> widths(static_cast<size_t>(std::max(cols, 0)), 0);
  for (int col = 0; col < cols; ++col)
    for (LONG row = -1; row < rows; ++row) {
      CString text;
      grid.QuickGetText(col, row, &text);
      widths[col] = std::max(widths[col], text.GetLength());
    }
  // Row -1 is the grid's heading row, so the headings are measured and written like the data.
  for (LONG row = -1; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      CString text, format, cell;
      grid.QuickGetText(col, row, &text);
      // Builds the cell's format from the width: a longest text of 8 gives "%-9s : " for the first
      // column, left-aligned, and "%9s" for the others, right-aligned.
      format.Format(col == 0 ? "%%-%ds : " : "%%%ds", widths[col] + 1);
      cell.Format(format, text.GetString());
      strText += cell;
    }
    strText += "\r\n";
  }
}

bool CSystemPortfolioPageView::PutResultSpan(const CPtrArray* pResults,
                                             const std::function<void(int, const CString&)>& put, int64_t* pFirst,
                                             int64_t* pLast, int64_t* pFirstTime, int64_t* pLastTime) {
  // An empty series blanks both cells and leaves the four time values untouched, so it cannot
  // distort a span gathered over several series.
  if (!pResults || pResults->GetSize() == 0) {
    put(2, "");
    put(3, "");
    return false;
  }
  *pFirst = static_cast<const SIGNAL_RESULT*>(pResults->GetAt(0))->Stamp;
  *pLast = static_cast<const SIGNAL_RESULT*>(pResults->GetAt(pResults->GetSize() - 1))->Stamp;
  // The ends are read from the first and last items, so the series must be in time order. The
  // overall span is only ever widened, and the caller has to set its starting values.
  put(2, DateText(*pFirst));
  put(3, DateText(*pLast));
  *pFirstTime = std::min(*pFirstTime, *pFirst);
  *pLastTime = std::max(*pLastTime, *pLast);
  return true;
}

CString CSystemPortfolioPageView::DateText(int64_t llDateTime) {
  // The date is what stands above the lowest ten digits: 202403150930000000 gives 20240315 and the
  // text 2024/03/15.
  const int date = static_cast<int>(llDateTime / 10000000000LL);
  CString text;
  text.Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

namespace {
// Days since 1970-01-01; false outside the calendar.
bool CivilDays(int date, int64_t& days) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before. For 19700101 this gives yy = 1969, era = 4, yoe = 369 and doy =
  // 306, and the sum comes to exactly 0.
  const int yy = y - (m <= 2 ? 1 : 0);
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  days = static_cast<int64_t>(era) * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  return true;
}
}  // namespace

int CSystemPortfolioPageView::CountDays(int nFirstDate, int nLastDate) {
  int64_t first = 0, last = 0;
  if (!CivilDays(nFirstDate, first) || !CivilDays(nLastDate, last)) return 0;
  // Both ends count: the same date twice gives 1, and 20240228 to 20240301 gives 3 because of the
  // leap day. A date that CivilDays rejects makes the result 0.
  return static_cast<int>(last - first) + 1;
}

// ---- A page of one grid ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSystemPortfolioGridPageView, CSystemPortfolioPageView)

BEGIN_MESSAGE_MAP(CSystemPortfolioGridPageView, CSystemPortfolioPageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_COMMAND(kSendExcelCommand, &CSystemPortfolioGridPageView::OnSendExcel)
END_MESSAGE_MAP()

CSystemPortfolioGridPageView::CSystemPortfolioGridPageView(legacytable::CTablekitCtrl& grid, int nGridTop)
    : m_pageGrid(grid), m_nGridTop(nGridTop) {}

CSystemPortfolioGridPageView::~CSystemPortfolioGridPageView() = default;

int CSystemPortfolioGridPageView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPortfolioPageView::OnCreate(lpCreateStruct) == -1) return -1;
  // Created without a size; OnSize fits it to the view.
  m_pageGrid.Create(this, CRect(0, 0, 0, 0), kGridId);
  return 0;
}

void CSystemPortfolioGridPageView::OnSize(UINT nType, int cx, int cy) {
  CSystemPortfolioPageView::OnSize(nType, cx, cy);
  // A view lower than the top margin would give a negative height, so it is held at 0.
  if (m_pageGrid.GetSafeHwnd()) m_pageGrid.MoveWindow(0, m_nGridTop, cx, std::max(0, cy - m_nGridTop));
}

void CSystemPortfolioGridPageView::OnSendExcel() {
  if (m_pageGrid.GetSafeHwnd()) m_pageGrid.SendExcelData();
}

void CSystemPortfolioGridPageView::GetReportText(CString& strText) {
  if (m_pageGrid.GetSafeHwnd()) AppendGridText(m_pageGrid, strText);
}
