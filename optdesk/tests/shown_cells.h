#pragma once
// How many pixels of a colour a cell of a grid shows on the screen, inside its edges: a data
// cell in the grid's area, a cell of a heading row (row < 0) in the top heading.
#include "platform/testing/capture.h"
#include "tablekit/ugctrl.h"
#include "tablekit/ugparts.h"

inline int ShownInCell(CUGCtrl& grid, int col, LONG row, COLORREF colour) {
  CRect cell;
  CWnd* part = row < 0 ? static_cast<CWnd*>(grid.m_CUGTopHdg) : static_cast<CWnd*>(grid.m_CUGGrid);
  if (row < 0)
    grid.m_CUGTopHdg->GetCellRect(col, row, &cell);
  else
    grid.GetCellRect(col, row, &cell);
  part->ClientToScreen(&cell);
  int n = 0;
  for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
    for (int x = cell.left + 1; x < cell.right - 1; ++x) n += platform::test::ReadPixel(x, y) == colour;
  return n;
}
