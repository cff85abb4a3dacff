#pragma once
// What the monitor's grids share: the range they send to Excel and the forward commands they
// hand to the main window.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

namespace gridsteps {

// All columns and rows, from the first heading row nFirstRow on (-1 for one heading row,
// -2 for two).
template <class TGrid>
void ExcelRange(TGrid& grid, LONG nFirstRow, int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = grid.GetNumberCols();
  startRow = nFirstRow;
  endRow = grid.GetNumberRows();
}

// The grid's forward command goes to the main window, which hands it to a screen.
inline void Forward(CWnd* pGrid, UINT nID) {
  if (CWnd* pMain = AfxGetMainWnd())
    pMain->SendMessage(WM_TIV_FORWARD_COMMAND_TO_SCREEN, nID, reinterpret_cast<LPARAM>(pGrid));
}

}  // namespace gridsteps
