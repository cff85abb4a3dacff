#pragma once
// The pens the report graphs paint their axes with, and the mark of a major value on a value axis.
#include "platform/afxwin.h"

namespace axismarks {

// Black, dotted grey and solid grey, made and freed together.
struct AxisPens {
  HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HPEN dotted = ::CreatePen(PS_DOT, 1, RGB(192, 192, 192));
  HPEN solid = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  AxisPens() = default;
  AxisPens(const AxisPens&) = delete;
  AxisPens& operator=(const AxisPens&) = delete;
  ~AxisPens() {
    ::DeleteObject(black);
    ::DeleteObject(dotted);
    ::DeleteObject(solid);
  }
};

// A major value at height y: the dotted grid line from nPlotLeft + 2 to nPlotRight, then the
// black tick of 5 pixels right of the axis at nAxis; the black pen is left selected.
inline void MarkMajorValue(CDC* pDC, const AxisPens& pens, int nPlotLeft, int nPlotRight, int nAxis, int y) {
  HDC dc = pDC->GetSafeHdc();
  ::SelectObject(dc, pens.dotted);
  pDC->MoveTo(nPlotLeft + 2, y);
  pDC->LineTo(nPlotRight, y);
  ::SelectObject(dc, pens.black);
  pDC->MoveTo(nAxis, y);
  pDC->LineTo(nAxis + 5, y);
}

}  // namespace axismarks
