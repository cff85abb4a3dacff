#pragma once
// The row an arrow key moves to in a drop-down list that wraps at its ends.
#include "platform/win32.h"

// nRow: the current row, or -1 for none, of nRows (more than 0). Up from the first row or
// from none goes to the last, down from the last or from none to the first; false, nRow
// unchanged, for any other key.
inline bool StepWrappedRow(UINT nKey, LONG nRows, LONG& nRow) {
  if (nKey == VK_UP)
    nRow = nRow <= 0 ? nRows - 1 : nRow - 1;
  else if (nKey == VK_DOWN)
    nRow = nRow < 0 || nRow >= nRows - 1 ? 0 : nRow + 1;
  else
    return false;
  return true;
}
