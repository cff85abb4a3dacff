#pragma once
// The layout the portfolio report's grids share.
#include "tablekit/ugctrl.h"

namespace portfoliogrid {

// Margin 5, scroll bars of 10, no side heading, one heading row of 16, rows of 16, and rows
// and columns the user may size.
inline void LayOut(CUGCtrl& grid) {
  grid.SetMargin(5);
  grid.SetHS_Height(10);
  grid.SetVS_Width(10);
  grid.SetSH_Width(0);
  grid.SetTH_NumberRows(1);
  grid.SetTH_Height(16);
  grid.SetDefRowHeight(16);
  grid.SetUserSizingMode(1);
}

}  // namespace portfoliogrid
