#pragma once
// The grid steps both monitors share: the set-up, the Excel range and the saved widths.
#include "tablekit/layer.h"

namespace monitors {

// Hints on, no side heading, one 22-pixel heading row, 22-pixel rows filled virtually, scroll
// bars always shown, no overlapping cells, no rows yet and nColumns columns, single
// selection with the whole row highlighted; the shared normal font.
void SetUpMonitorGrid(CBaseGridCtrl* pGrid, int nColumns);

// Every cell from the heading row down, as the Excel range.
void WholeGridRange(CBaseGridCtrl* pGrid, int& startCol, int& endCol, LONG& startRow, LONG& endRow);

// The widths of the first nColumns columns into the section of the settings file, each under
// its key prefix and column number.
void SaveColumnWidths(CBaseGridCtrl* pGrid, const CString& strIniPath, const char* pszSection,
                      const char* pszKeyPrefix, int nColumns);

}  // namespace monitors
