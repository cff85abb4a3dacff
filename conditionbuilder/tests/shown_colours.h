#pragma once
// The colours a window shows in a rectangle of its client area, read off the screen.
#include <set>

#include "platform/afxwin.h"
#include "platform/testing/capture.h"

inline std::set<COLORREF> ShownColours(CWnd* window, CRect area) {
  window->ClientToScreen(&area);
  std::set<COLORREF> seen;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) seen.insert(platform::test::ReadPixel(x, y));
  return seen;
}

// The editor's character cell at a column of its first shown line.
template <class Editor>
std::set<COLORREF> CellColours(Editor* editor, int column) {
  const CSize cell = editor->GetCellSize();
  return ShownColours(editor, CRect(CPoint(column * cell.cx, 0), cell));
}
