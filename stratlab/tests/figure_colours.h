#pragma once
// How the money figures of a report grid show on the screen: each listed cell's text in the
// colour of its kind (a 0 black): the sign's (profit red, loss blue), the profit colour or the
// loss colour. Expects solid pixels of that ink in the cell and none of the other colour; answers
// how many of the cells held a figure other than 0.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/testing/capture.h"

namespace figurecolours {

enum Kind { kSigned, kProfit, kLoss };
struct Cell {
  int col, row;
  Kind kind;
};

template <class Grid>
int ExpectFigureColours(Grid& grid, std::initializer_list<Cell> cells) {
  const COLORREF red = RGB(223, 2, 2), blue = RGB(0, 0, 206), black = RGB(0, 0, 0);
  int tinted = 0;
  for (const Cell& c : cells) {
    CString text;
    grid.QuickGetText(c.col, c.row, &text);
    std::string figure = text.GetString();
    std::erase(figure, ',');
    if (figure.empty()) continue;
    const double value = std::stod(figure);
    const COLORREF ink = value == 0           ? black
                         : c.kind == kProfit  ? red
                         : c.kind == kLoss    ? blue
                         : value > 0          ? red
                                              : blue;
    CRect cell;
    grid.GetCellRect(c.col, c.row, &cell);
    grid.m_CUGGrid->ClientToScreen(&cell);
    int solid = 0, other = 0;
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
      for (int x = cell.left + 1; x < cell.right - 1; ++x) {
        const COLORREF shown = platform::test::ReadPixel(x, y);
        solid += shown == ink;
        other += shown != ink && (shown == red || shown == blue);
      }
    EXPECT_GT(solid, 4) << "column " << c.col << " row " << c.row << ": " << figure;
    EXPECT_EQ(other, 0) << "column " << c.col << " row " << c.row << ": " << figure;
    tinted += value != 0;
  }
  return tinted;
}

}  // namespace figurecolours
