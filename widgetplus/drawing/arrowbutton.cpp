// The flat arrow button drawing.
#include "widgetplus/drawing.h"

// Draws a small arrow button straight into the given device context: frame, face, arrow, then edge
// shading. Each layer is painted over the one before, so the order matters, and a rectangle too
// small for the next layer ends the drawing early.
void DrawArrowButton(CDC* pDC, const CRect& rect, int nDirection, BOOL bEnabled, BOOL bPressed, BOOL bHot) {
  if (!pDC || rect.IsRectEmpty()) return;
  pDC->Draw3dRect(rect, RGB(112, 112, 112), RGB(77, 77, 77));
  CRect in = rect;
  in.DeflateRect(1, 1);
  if (in.IsRectEmpty()) return;
  pDC->FillSolidRect(in, (bEnabled && bHot) ? RGB(255, 255, 255) : RGB(230, 230, 230));

  const COLORREF arrow = bEnabled ? RGB(112, 112, 112) : RGB(165, 165, 165);
  const int w = in.Width(), h = in.Height();
  const int cx = in.left + w / 2, cy = in.top + h / 2;
  int rows;
  // The arrow grows with the face: a 9 by 7 face gets 4 rows, which are 1, 3, 5 and 7 pixels wide.
  if (w >= 9 && h >= 7) rows = 4;
  else if (w > 7 && h > 5) rows = 3;
  else if (w > 5 && h > 4) rows = 2;
  else rows = 1;
  const int top = cy - rows / 2;
  for (int i = 0; i < rows; ++i) {
    // Every direction other than 1 draws the arrow pointing down.
    const int half = (nDirection == 1) ? i : rows - 1 - i;  // up: narrowest on top
    pDC->FillSolidRect(cx - half, top + i, 2 * half + 1, 1, arrow);
  }

  if (!bEnabled) return;
  CRect e = in;
  e.right -= 1;
  if (e.IsRectEmpty()) return;
  // Pressed shades the top and left edges, so the face looks sunken; otherwise the right and
  // bottom edges are shaded.
  if (bPressed) {
    pDC->FillSolidRect(e.left, e.top, e.Width(), 1, RGB(178, 175, 175));
    pDC->FillSolidRect(e.left, e.top, 1, e.Height(), RGB(178, 175, 175));
    if (e.Width() > 2 && e.Height() > 2) {
      pDC->FillSolidRect(e.left + 1, e.top + 1, e.Width() - 1, 1, RGB(223, 222, 222));
      pDC->FillSolidRect(e.left + 1, e.top + 1, 1, e.Height() - 1, RGB(223, 222, 222));
    }
  } else {
    pDC->FillSolidRect(e.right - 1, e.top, 1, e.Height(), RGB(213, 213, 213));
    pDC->FillSolidRect(e.left, e.bottom - 1, e.Width(), 1, RGB(213, 213, 213));
  }
}
