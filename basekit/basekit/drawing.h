#pragma once
// Small drawing routines shared by the system's controls: drop-down buttons (triangle,
// gradients, drop rectangle), bitmap recolouring, and line decorations (a cross mark, a
// straight arrow and a curved arrow). They draw with the DC's current pen and brush
// unless a pen is given; coordinates are device units.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

struct tARROWSTRUCT {
  int nWidth;     // head width in pixels
  float fTheta;   // head angle in radians
  bool bFill;     // a filled head
};

// The state of a drop-down part.
enum ENUM_STATUS_CTRL {
  STATUS_CTRL_DISABLE = 0,
  STATUS_CTRL_NORMAL = 1,
  STATUS_CTRL_OVER = 2,     // drawn with the hot gradient
  STATUS_CTRL_PRESSED = 3,  // drawn with the pressed gradient
};

// The triangle's rectangle inside rc: an odd width of about 0.54 of rc's width, height
// width / 2 + 1, centred, then moved down by dOffset times rc's height.
BASEKIT_API CRect CalcTriangleRect(CRect rc, double dOffset);
// Fills that triangle with the current pen, one vertical line per column: apex down
// (base on the top edge) when bDown is 1, else apex up.
BASEKIT_API void DrawTriangle(CDC* pDC, CRect rc, int bDown, double dOffset);
// A vertical gradient over rows top..bottom and columns left..right, both edges
// included; the last row is exactly clrBottom.
BASEKIT_API void DrawGradientRect(CDC* pDC, CRect rc, COLORREF clrTop, COLORREF clrBottom);
// nCount - 1 gradient bands stacked from the top (one colour: a solid fill of rc).
BASEKIT_API void DrawGradientRectN(CDC* pDC, CRect rc, int nCount, COLORREF* pColors);
// A drop-down button face with its downward triangle.
BASEKIT_API void DrawDropRect(CDC* pDC, CRect rc, ENUM_STATUS_CTRL nState, int bEnabled, CPen* pFramePen,
                              CPen* pArrowPen);
// A new 32-bit DIB section (the caller deletes it; NULL on failure): a copy of hBitmap
// with every pixel of its top-left pixel's colour replaced by clrNew. When hDC holds
// hBitmap, a placeholder is selected meanwhile and hBitmap selected back at the end.
// The point takes no part.
BASEKIT_API HBITMAP ReplaceColor(HBITMAP hBitmap, POINT ptKey, COLORREF clrNew, HDC hDC);
// A 10-pixel cross beside ptTo, 4 to 14 pixels away on the side away from ptFrom;
// nothing when the points share a coordinate.
BASEKIT_API void DrawNo(HDC hDC, POINT ptFrom, POINT ptTo);
// A straight arrow from the current position to the point; the current position ends
// at the point.
BASEKIT_API void ArrowTo(HDC hDC, const POINT* lpTo, tARROWSTRUCT* pArrow);
BASEKIT_API void ArrowTo(HDC hDC, int x, int y, tARROWSTRUCT* pArrow);
// A curved arrow from ptFrom to ptTo (a cubic Bezier bowed 15 degrees counter-clockwise)
// with a head filled with the current brush.
BASEKIT_API void BezierTo(HDC hDC, POINT ptFrom, POINT ptTo);
