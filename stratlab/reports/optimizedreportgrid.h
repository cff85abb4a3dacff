#pragma once
// The optimisation report's result grid: the 23 back-test measures of one result row, the
// user's choice of measure columns kept in OptGridSetup.dat, the display rows built from a
// result file's rows and the grid that lists, sorts and prints them.
#include <vector>

#include "legacytable.h"
#include "platform/afxstr.h"
#include "platform/wintypes.h"
#include "stratlab/series/reportvalue.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

struct STRATEGY_REPORT_BLOCK;
class _ICalcReport;

enum : int { kOptimizeMeasures = 23 };

// The measures of the all-trades block of a result row, in measure order. A ratio whose
// divisor is zero is 0; so is the annual profit over a day count of 0.
STRATLAB_API void CalcOptimizeMeasures(const STRATEGY_REPORT_BLOCK& all, double dDayCount, double* pMeasures);

// The measure columns shown when OptGridSetup.dat is missing or unreadable.
STRATLAB_API std::vector<int> DefaultOptimizeColumns();

// The measures OptGridSetup.dat lists (little-endian int32 n, then n int32 indexes), in
// measure order; indexes outside 0..22 select nothing. A missing file, or one whose count
// does not fit its bytes, gives the default columns.
STRATLAB_API std::vector<int> ReadOptimizeColumns(const char* pszPath);
// Where the grid, its graph and the column dialog keep OptGridSetup.dat: the property folder
// of the charts (CSystemChart::SetPropertyDirectory's second folder) when one is set, else
// the current directory.
STRATLAB_API CString OptimizeColumnsPath();
// Replaces the file whole with the count and the indexes in the order given; FALSE, with
// the old file kept, when it cannot be written.
STRATLAB_API BOOL WriteOptimizeColumns(const char* pszPath, const std::vector<int>& columns);

// The marker of a measure that cannot be computed; its cell reads "不能".
constexpr double kOptimizeUnable = -1.7976931348623157e308;

// The text and colour of measure nMeasure's cell: counts without decimals, the win rate and
// the rate of return with 2, the ratios with the report's decimals (at least 2), money through
// the report's conversion. The money measures read red above zero and blue below; all else
// and zero read black.
STRATLAB_API void FormatOptimizeMeasure(const _ICalcReport& report, int nMeasure, double dValue, CString* pText,
                                        COLORREF* pColour);

// A parameter value as its cell shows it: "%f" without trailing zeros, and without a trailing
// point.
STRATLAB_API CString OptimizeParameterText(double dValue);

// The order of two cells of a sort column by the values their parameters point to: -1 when the
// second is less, 1 when it is greater, 0 when equal. A cell without a value (null) sorts after
// every value. Flag bit 2 swaps the two, so flag 1 lists the largest first and flag 2 the
// smallest first.
STRATLAB_API int CompareOptimizeCells(const double* pFirst, const double* pSecond, int nFlags);

// The calendar days from the first bar's date to the last one's (yyyymmdd), both counted:
// 1 for the same date, at least 1.
STRATLAB_API int CountReportDays(int nFirstDate, int nLastDate);

// ---- The result grid ----------------------------------------------------------------------

struct OptimizeResultHeader;
class CPtrArray;
class CUGButtonType;
class COptimizedResultSource;

// A row's parameter values as stored, for applying the row to the chart.
struct OPTIMIZE_RAW_VALUES {
  int nCount = 0;
  double* pValues = nullptr;
};

// One grid row built from one result row; owned by the view.
struct STRATLAB_API OPTIMIZE_DISPLAY_ROW {
  int nParams = 0;                   // parameter columns
  double* pParams = nullptr;         // the values shown in them (nParams, those left unset are NaN)
  int nShown = 0;                    // parameter values set, from the left
  int nNumber = 0;                   // the row's number in file order, from 1
  double dMeasures[kOptimizeMeasures] = {};
  OPTIMIZE_RAW_VALUES raw;

  OPTIMIZE_DISPLAY_ROW() = default;
  OPTIMIZE_DISPLAY_ROW(const OPTIMIZE_DISPLAY_ROW&) = delete;
  OPTIMIZE_DISPLAY_ROW& operator=(const OPTIMIZE_DISPLAY_ROW&) = delete;
  ~OPTIMIZE_DISPLAY_ROW();
};

// The parameter columns of a header: its entries with a name.
STRATLAB_API int CountOptimizeParameters(const OptimizeResultHeader& header);
// Appends a display row (new, the caller's) for each result row whose kind is nKind (every
// row when nKind is neither 1 nor 2), in file order.
STRATLAB_API void BuildOptimizeDisplayRows(const OptimizeResultHeader& header, const CPtrArray& results, int nKind,
                                           double dDayCount, CPtrArray& rows);
STRATLAB_API void FreeOptimizeDisplayRows(CPtrArray& rows);

class STRATLAB_API COptimizedReportGrid : public legacytable::CTablekitCtrl, public _ICalcReport {
 public:
  enum : int { kHeaderBlank = 3 };

  COptimizedReportGrid();
  ~COptimizedReportGrid() override;

  void OnSetup() override;
  // The columns: nParams parameter columns, then the measures OptGridSetup.dat selects.
  void SetupColumns(int nParams);
  // One grid row per display row, in the array's order; the grid's row count follows.
  void FillRows(const CPtrArray& rows);
  // Sorts by the column named by the remembered heading; bToggle reverses the direction.
  // Rows move whole, with their number and mark; equal values keep their order.
  void Sort(BOOL bToggle);
  void ResetGrid();
  // The grid as a text table: the row numbers and the column headings, each cell padded to
  // its column's widest text.
  void GetTextTable(CString& strOut);
  // Marks the row with "*" (the mark leaves its old row).
  void MoveStar(LONG nRow);

  const std::vector<int>& GetSelected() const { return m_Selected; }
  int GetParameterCount() const { return m_nParams; }
  LONG GetStarRow() const { return m_nStarRow; }
  LONG GetCurRow() const { return m_nCurRow; }
  int GetSortColumn() const { return m_nSortCol; }
  int GetSortDirection() const { return m_nSortDir; }
  const CString& GetSortName() const { return m_strSortName; }
  // A click on the heading button of a column.
  void ClickHeading(int nCol);

  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnColSized(int col, int* width) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  int OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) override;
  // The value a cell of the row shows in column nCol; null for an empty or "不能" cell.
  const double* CellValue(const OPTIMIZE_DISPLAY_ROW& row, int nCol) const;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;

 protected:
  CStringArray m_arrMeasureNames;
  std::vector<int> m_Selected;  // measure order
  CUIntArray m_arrColWidths;
  int m_nColWidthCount = 2;
  CString m_strUnable;
  CUGButtonType* m_pBtnType = nullptr;
  int m_nBtnTypeID = -1;
  std::vector<int> m_SortState;
  int m_nParams = 1;
  int m_nSortCol = 0;
  LONG m_nStarRow = -1;
  LONG m_nCurRow = 0;
  CString m_strSortName;
  int m_nSortDir = 0;
  int m_nArrowBitmaps[2] = {-1, -1};
  std::vector<OPTIMIZE_DISPLAY_ROW*> m_Rows;  // in grid order
  const OPTIMIZE_DISPLAY_ROW* m_pStar = nullptr;
  // The cells of the data rows are read from m_Rows as the grid asks for them.
  COptimizedResultSource* m_pSource = nullptr;

  // Gives a data row's cell its text, value, alignment and colours; false outside the rows.
  bool DescribeCell(int nCol, LONG nRow, CUGCell* pCell) const;
  friend class COptimizedResultSource;

  friend class COptimizedReportView;
};
