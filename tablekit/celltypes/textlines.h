#pragma once
// The lines of a cell's text that a line feed ends, as the multi-line and radio cell types
// read their options.
#include "platform/afx.h"

namespace tablekit_cells {

// Hands take each line of value that a line feed ends, in order, until take answers false;
// returns where the text after the last line handed over starts.
template <class Take>
int TakeFedLines(const CString& value, Take take) {
  int start = 0;
  for (int feed; (feed = value.Find('\n', start)) >= 0; start = feed + 1)
    if (!take(value.Mid(start, feed - start))) break;
  return start;
}

}  // namespace tablekit_cells
