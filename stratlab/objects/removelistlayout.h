#pragma once
// The layout the remove dialogs' tick lists share.
#include "tablekit/commongrids.h"

namespace removelist {

// Margin 2, no side heading, one heading row, the grids' font, no sizing by the user, no rows
// yet, nCols columns and scroll bars of 10.
inline void LayOut(CTablekitCtrl& grid, int nCols) {
  grid.SetMargin(2);
  grid.SetSH_Width(0);
  grid.SetTH_NumberRows(1);
  if (CTablekitCtrl::m_hGridFont != nullptr) grid.SetDefFont(CTablekitCtrl::m_hGridFont);
  grid.SetUserSizingMode(0);
  grid.SetNumberRows(0, FALSE);
  grid.SetNumberCols(nCols);
  grid.SetHS_Height(10);
  grid.SetVS_Width(10);
}

}  // namespace removelist
