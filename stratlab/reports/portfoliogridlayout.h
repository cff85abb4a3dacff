#pragma once
// The layout and the value cells the portfolio report's grids share.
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

// The back colour of a page's shaded rows; the alignment of a value (right, centred vertically).
constexpr COLORREF kRowShade = RGB(235, 235, 255);
constexpr short kValueAlignment = 34;

// A value cell of the report and strategy pages: its text in its colour, right-aligned, over
// the row shade when its row is shaded.
inline void PutValueCell(CUGCtrl& grid, int nCol, LONG nRow, const CString& text, COLORREF colour, bool bShaded) {
  grid.QuickSetText(nCol, nRow, text);
  grid.QuickSetTextColor(nCol, nRow, colour);
  grid.QuickSetAlignment(nCol, nRow, kValueAlignment);
  if (bShaded) grid.QuickSetBackColor(nCol, nRow, kRowShade);
}

}  // namespace portfoliogrid
