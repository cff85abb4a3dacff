#pragma once
// What the figure tables of the report pages share: a label column and three value columns
// (all trades, long entries, short entries), labels with the money unit after the money
// rows, rows that grow with the height, the fixed-width text form, and the export of a whole
// grid from its heading row.
#include "legacytable.h"
#include "platform/afxstr.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"

class CUGCtrl;

// Margin 5, no row-number column, one 19-pixel heading row over 19-pixel rows, nRows rows of
// four columns in the shared grid font; column 0 nLabelWidth wide, the value columns at their
// widths under the centred parts of string 62434. The scroll bars and sizing are the caller's.
STRATLAB_API void SetUpFigureGrid(legacytable::CTablekitCtrl& grid, int nRows, int nLabelWidth,
                                  const int* pValueWidths);

// "(money)"; empty without basic data, and for pip money while it is not shown in pips.
STRATLAB_API CString ReportUnitSuffix(const _ICalcReport& conversion);

// Column 0 of nRows rows from the parts of string nLabelsId, left-aligned, strUnit after the
// labels of the money rows; the shaded rows over all nCols columns.
STRATLAB_API void SetFigureLabels(CUGCtrl& grid, UINT nLabelsId, int nRows, int nCols, const CString& strUnit,
                                  bool (*isShaded)(int), bool (*isMoney)(int));

// The heading and nLines - 1 rows share the height (at least 19 pixels a row, 10 less room
// below 500 pixels of width, where a horizontal scroll bar comes); from 500 pixels the three
// value columns share what the label column leaves. pValueWidths gets their widths.
STRATLAB_API void SizeFigureGrid(CUGCtrl& grid, int cx, int cy, int nLines, int nLabelWidth, int* pValueWidths);

// One "%25s:%20s%20s%20s\r\n" line per row, the heading row first.
STRATLAB_API void AppendFigureText(CUGCtrl& grid, int nRows, CString& strText);

// Every column and every row from the heading row on, one past the last cell; returns 1.
STRATLAB_API int WholeGridRange(CUGCtrl& grid, int& startCol, int& endCol, LONG& startRow, LONG& endRow);

// The grid of the summary and the strategy analysis pages: nRows figure rows of a label column
// and three value columns, the money unit after the money rows' labels, the value columns as
// they were last sized, their clearing, the export of the whole grid and the sizing.
class STRATLAB_API CReportFigureGrid : public legacytable::CTablekitCtrl, public _ICalcReport {
 public:
  enum : int { kCols = 4, kLabelWidth = 150 };

  explicit CReportFigureGrid(int nRows);
  ~CReportFigureGrid() override;

  // Columns 1 to 3 emptied.
  void ClearValues();
  // The whole grid from the heading row, one past the last cell.
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  const CString& GetUnitSuffix() const { return m_strUnit; }
  int GetValueColumnWidth(int nCol) const { return m_nColWidths[nCol]; }

 protected:
  // The unit suffix taken again and column 0 labelled from the parts of string nLabelsId.
  void LabelRows(UINT nLabelsId, bool (*isShaded)(int), bool (*isMoney)(int));

  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 protected:
  const int m_nFigureRows;
  CString m_strUnit;
  int m_nColWidths[kCols];
};
