#pragma once
// The optimisation report's result grid: the 23 back-test measures of one result row and the
// user's choice of measure columns kept in OptGridSetup.dat.
#include <vector>

#include "platform/afxstr.h"
#include "platform/wintypes.h"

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
