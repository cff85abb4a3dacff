/*
 * Builds, labels, sizes and exports four-column figure tables through free functions that take the
 * grid as a parameter, so they can serve other grids as well as the class at the end. That class
 * calls them on itself: LabelRows takes the unit from its own conversion side, and OnSize keeps
 * the value widths it gets back. Row -1 is the heading row throughout.
 */
#include "stratlab/reports/reportfiguregrid.h"

#include <algorithm>

#include "legacykit.h"
#include "legacytable.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/series/reportvalue.h"

namespace {
constexpr COLORREF kShade = RGB(235, 235, 255);
constexpr UINT kHeadingsString = 62434;
}  // namespace

void SetUpFigureGrid(legacytable::CTablekitCtrl& grid, int nRows, int nLabelWidth, const int* pValueWidths) {
  grid.SetMargin(5);
  grid.SetSH_Width(0);
  grid.SetTH_NumberRows(1);
  grid.SetTH_Height(19);
  grid.SetDefRowHeight(19);
  grid.SetNumberRows(nRows, FALSE);
  grid.SetNumberCols(4, FALSE);
  grid.SetVirtualFill(0);
  if (legacytable::CTablekitCtrl::m_hGridFont != nullptr) grid.SetDefFont(legacytable::CTablekitCtrl::m_hGridFont);
  const CString headings = legacykit::LoadResString(kHeadingsString);
  grid.SetColWidth(0, nLabelWidth);
  // Heading parts and widths are both counted from the first value column, so column col takes
  // index col - 1; column 0 gets no heading here.
  for (int col = 1; col < 4; ++col) {
    grid.SetColWidth(col, pValueWidths[col - 1]);
    grid.QuickSetText(col, -1, legacykit::ConvertStringTable(headings, col - 1));
    grid.QuickSetAlignment(col, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
}

CString ReportUnitSuffix(const _ICalcReport& conversion) {
  const SimBasicData* data = conversion.GetCodeRecord();
  CString unit;
  // Market kind '9' gets a unit only while GetUsePriceUnit is set; other kinds get their money
  // name in brackets.
  if (data && !(data->MarketKind == '9' && !conversion.GetUsePriceUnit()))
    unit.Format("(%s)", static_cast<LPCSTR>(data->MoneyName));
  return unit;
}

void SetFigureLabels(CUGCtrl& grid, UINT nLabelsId, int nRows, int nCols, const CString& strUnit,
                     bool (*isShaded)(int), bool (*isMoney)(int)) {
  const CString labels = legacykit::LoadResString(nLabelsId);
  for (int row = 0; row < nRows; ++row) {
    if (isShaded(row))
      for (int col = 0; col < nCols; ++col) grid.QuickSetBackColor(col, row, kShade);
    grid.QuickSetAlignment(0, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
    CString label = legacykit::ConvertStringTable(labels, row);
    // The unit becomes part of the label text, so a changed unit shows only after the rows are
    // labelled again.
    if (isMoney(row)) label += strUnit;
    grid.QuickSetText(0, row, label);
  }
}

void SizeFigureGrid(CUGCtrl& grid, int cx, int cy, int nLines, int nLabelWidth, int* pValueWidths) {
  // At 800 x 300 with 20 lines, 300 / 20 = 15 is raised to 19; 20 * 19 = 380 exceeds 300, so a
  // 10-pixel vertical bar is added and, with a 150-pixel label, each value column gets (800 - 150
  // - 10) / 3 = 213 pixels.
  const int height = std::max(cx >= 500 ? cy / nLines : (cy - 10) / nLines, 19);
  grid.SetTH_Height(height);
  grid.SetDefRowHeight(height);
  for (LONG row = 0; row < grid.GetNumberRows(); ++row) grid.SetRowHeight(row, height);
  int width = cx - nLabelWidth;
  if (cy < nLines * height) {
    grid.SetVS_Width(10);
    width -= 10;
  } else {
    grid.SetVS_Width(0);
  }
  // Below 500 pixels the columns and pValueWidths keep their earlier widths, and the horizontal
  // bar reaches what does not fit.
  if (cx >= 500) {
    for (int col = 1; col <= 3; ++col) {
      pValueWidths[col - 1] = width / 3;
      grid.SetColWidth(col, width / 3);
    }
    grid.SetHS_Height(0);
  } else {
    grid.SetHS_Height(10);
  }
  grid.AdjustComponentSizes();
}

void AppendFigureText(CUGCtrl& grid, int nRows, CString& strText) {
  for (LONG row = -1; row < nRows; ++row) {
    CString cells[4];
    for (int col = 0; col < 4; ++col) grid.QuickGetText(col, row, &cells[col]);
    CString line;
    // The widths are minimums: a longer cell is not cut and pushes the rest of its line to the
    // right.
    line.Format("%25s:%20s%20s%20s\r\n", static_cast<LPCSTR>(cells[0]), static_cast<LPCSTR>(cells[1]),
                static_cast<LPCSTR>(cells[2]), static_cast<LPCSTR>(cells[3]));
    strText += line;
  }
}

int WholeGridRange(CUGCtrl& grid, int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = grid.GetNumberCols();
  startRow = -1;
  endRow = grid.GetNumberRows();
  return 1;
}

// ---- CReportFigureGrid ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReportFigureGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CReportFigureGrid::CReportFigureGrid(int nRows)
    : legacytable::CTablekitCtrl(0), m_nFigureRows(nRows), m_nColWidths{kLabelWidth, kLabelWidth, kLabelWidth, kLabelWidth} {}

CReportFigureGrid::~CReportFigureGrid() = default;

void CReportFigureGrid::LabelRows(UINT nLabelsId, bool (*isShaded)(int), bool (*isMoney)(int)) {
  m_strUnit = ReportUnitSuffix(*this);
  SetFigureLabels(*this, nLabelsId, m_nFigureRows, kCols, m_strUnit, isShaded, isMoney);
}

void CReportFigureGrid::ClearValues() {
  if (GetSafeHwnd() == nullptr) return;
  for (int row = 0; row < m_nFigureRows; ++row)
    for (int col = 1; col < kCols; ++col) QuickSetText(col, row, "");
  RedrawAll();
}

int CReportFigureGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  return WholeGridRange(*this, startCol, endCol, startRow, endRow);
}

void CReportFigureGrid::OnSize(UINT nType, int cx, int cy) {
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
  // The heading counts as a line, hence the + 1. Passing element 1 makes the function's index 0
  // land on column 1 and leaves element 0 at the label width.
  SizeFigureGrid(*this, cx, cy, m_nFigureRows + 1, kLabelWidth, &m_nColWidths[1]);
}
