#pragma once
// The look and size of a drop-down pick list's grid: whole rows highlighted, no side or
// top heading, and its columns shared out over the parent's client area.
#include "tablekit/layer.h"

// Current-row mode, row highlight, no headings, two columns, a 16-pixel vertical bar.
inline void SetupPickListGrid(CUGGridSubBase& grid) {
  grid.SetCurrentCellMode(2);
  grid.SetHighlightRow(TRUE);
  grid.SetSH_Width(0);
  grid.SetTH_Height(0);
  grid.SetNumberCols(2);
  grid.SetVS_Width(16);
}

// Fills the parent's client area and gives the nCols columns their shares (of 10000);
// nothing without a parent.
inline void FitPickListGrid(CUGGridSubBase& grid, int nCols, LONG* pShares, int nLastCol) {
  CWnd* pParent = grid.GetParent();
  if (pParent == nullptr) return;
  CRect rc;
  pParent->GetClientRect(&rc);
  grid.MoveWindow(&rc);
  grid.ResizeColumn(nCols, pShares, nLastCol, -1);
}
