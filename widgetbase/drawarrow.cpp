// The arrow button face.
#include "widgetbase/drawarrow.h"

int ArrowButtonRows(int w, int h) {
  if (w >= 9 && h >= 7) return 4;
  if (w > 7 && h > 5) return 3;
  if (w > 5 && h > 4) return 2;
  return 0;
}

void DrawArrowButton(CDC* pDC, CRect& rc, int nDirection, int bEnabled, int bPressed) {
  if (pDC == nullptr) return;
  pDC->FillSolidRect(rc, ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
  COLORREF clr = RGB(120, 120, 120);
  if (!bEnabled)
    clr = ::GetSysColor(COLOR_BTNSHADOW);
  else if (bPressed)
    clr = RGB(0, 0, 0);
  int w = rc.Width(), h = rc.Height();
  int cx = rc.left + w / 2, cy = rc.top + h / 2;
  if (bEnabled && bPressed) cy -= 2;
  int nRows = ArrowButtonRows(w, h);
  if (nRows == 0) {
    pDC->SetPixel(cx, cy, clr);
    return;
  }
  // First row's offset from cy: 4 rows start at cy-2, 3 and 2 rows at cy-1 (up arrow);
  // the down arrow uses the same rows with the widths reversed.
  int nFirst = nRows == 4 ? cy - 2 : cy - 1;
  if (nRows == 2 && nDirection != 1) nFirst = cy;
  for (int i = 0; i < nRows; ++i) {
    int nWidthIndex = nDirection == 1 ? i : nRows - 1 - i;
    int nHalf = nWidthIndex;  // widths 1, 3, 5, 7
    pDC->FillSolidRect(cx - nHalf, nFirst + i, 2 * nHalf + 1, 1, clr);
  }
}
