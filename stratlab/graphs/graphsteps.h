#pragma once
// The steps the report graphs share: their window class, one framed page on the printer the
// dialog chose, and device coordinates from computed values.
#include <functional>

#include "platform/afxwin.h"

namespace graphsteps {

// v as a device coordinate: cut towards zero and held to the range of int; 0 for NaN.
inline int Trunc(double v) {
  if (!(v == v)) return 0;
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Registers the window class className (double clicks, the arrow cursor) unless it exists;
// *pRegistered remembers it for the process. FALSE when it cannot be registered.
BOOL RegisterGraphClass(LPCSTR className, bool* pRegistered);

// Prints one page on hdc (from the print dialog; the DC is deleted here): the page framed,
// then draw(dc, width, height) in device units. A missing DC, or a document or page that
// cannot start, shows its stop box over pOwner and draws nothing. True when the page was drawn.
bool PrintGraphPage(CWnd* pOwner, HDC hdc, const std::function<void(CDC*, int, int)>& draw);

// Paints the window's invalid part from its back buffer; nothing before the buffer is made.
void PaintFromBackBuffer(CWnd& wnd, CBitmap& back);

// Where the bar's thumb is being dragged to (its track position).
int ThumbTrackPosition(CScrollBar& bar);

}  // namespace graphsteps
