#pragma once
// The cursors of the chart splitter's drags, from the language resource library.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

namespace chartlayout {

enum : UINT {
  kCursorSwap = 590,         // an arrow with a dotted frame: the centre of a view
  kCursorArrowUp = 10016,
  kCursorNoDrop = 10017,     // a circle with a bar
  kCursorArrowLeft = 10018,
  kCursorArrowRight = 10019,
  kCursorArrowDown = 10020,
  kCursorNewView = 10021,    // two overlapping windows
};

// The cursor of the id; the arrow when the library lacks it.
STRATLAB_API HCURSOR LoadLayoutCursor(UINT nCursor);

}  // namespace chartlayout
