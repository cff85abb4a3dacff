#pragma once
// CBaseDrawHelper: the drawing routines with which the form paints its background and the
// screen objects paint their design-time look. They draw into the caller's device context
// and keep no state; system colours are read at the moment of drawing.
//
// Colour arithmetic works per channel with MulDiv (rounding): the shadow of a colour is
// 185/255 of it, the darker colour of a gradient face 235/255. A "3-D rect" is the device
// context's Draw3dRect: the first colour on the top and left edges, the second on the
// bottom and right edges, inside the rectangle.
//
// The gradient face is five bands from top to bottom; with h the height and f0..f3 the
// fractions, every h x fraction taken in single precision and truncated toward zero:
//   1  top                 .. bottom - h(1-f0)          system window colour -> c
//   2  top + h f0          .. bottom - h(1-f0-f1)       c -> darker
//   3  top + h(f0+f1)      .. bottom - h(1-f0-f1-f2)    darker -> c
//   4  top + h(f0+f1+f2)   .. bottom - h f3             solid c
//   5  top + h(1-f3)       .. bottom                    c -> LightenColor(150, c)
// A band of no height is left out. The default fractions 0.1, 0.05, 0.3, 0.15 give about
// 10, 5, 30, 40 and 15 per cent of the height.
//
// Triangles and arrows use the pen and brush selected in the device context; the point is
// the apex. The price marks are filled and outlined in the given colour and sized by the
// height H of the selected font (the absolute value of its LOGFONT height), q = H / 8.
#include "platform/afxtypes.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

class CDC;

namespace formparts {

// The border kinds of DrawBorder, as the objects store them; any other kind draws nothing.
enum BorderKind : int {
  kBorderDarkFrame = 0,  // a one-pixel frame in the system dark-shadow colour
  kBorderSunken = 1,     // Draw3DSunkenRect
  kBorderEmbossed = 2,   // Draw3DEmbossRect
  kBorderTextFrame = 3,  // a one-pixel frame in the system window-text colour
};

class FORMPARTS_API CBaseDrawHelper {
 public:
  static void DrawBorder(CDC* pDC, CRect rect, int nKind);

  // A raised edge one pixel inside rect: 3-D highlight, then the shadow of clr.
  static void Draw3DRect(CDC* pDC, CRect rect, COLORREF clr);
  static void DrawFace(CDC* pDC, CRect rect, COLORREF clr);
  // The face with two nested raised edges.
  static void Draw3DFrame(CDC* pDC, CRect rect, COLORREF clr);
  static void Draw3DFrameBox(CDC* pDC, CRect rect, COLORREF clr, int nBorder);
  // Two sunken edges (right and bottom pulled in by one): button shadow over button
  // highlight, then dark shadow over 3-D light. The embossed edges swap each pair.
  static void Draw3DSunkenRect(CDC* pDC, CRect rect);
  static void Draw3DSunkenFrameBox(CDC* pDC, CRect rect, COLORREF clr);
  static void Draw3DEmbossRect(CDC* pDC, CRect rect);
  static void Draw3DEmbossFrameBox(CDC* pDC, CRect rect, COLORREF clr);
  // A sunken edge in the shadow of clr over button highlight, then a raised one inside.
  static void DrawSunkenRect(CDC* pDC, CRect rect, COLORREF clr);

  static void Draw3DGradientFrame(CDC* pDC, CRect rect, COLORREF clr);
  static void DrawGradientFace(CDC* pDC, CRect rect, COLORREF clr);
  static void DrawGradientFace(CDC* pDC, CRect rect, COLORREF clr, float f0, float f1, float f2, float f3);
  static void Draw3DGradientFrameBox(CDC* pDC, CRect rect, COLORREF clr, int nBorder);
  // One vertical gradient over rect.
  static void DrawGradientFill(CDC* pDC, CRect rect, COLORREF clrTop, COLORREF clrBottom);

  // channel x (255 - nAmount) / 255, and channel + (255 - channel) x nAmount / 255; an
  // amount outside 0..255 gives channels held to 0..255.
  static COLORREF DarkenColor(int nAmount, COLORREF clr);
  static COLORREF LightenColor(int nAmount, COLORREF clr);

  // max(size.cx, 18) / 4 rows, widening by one pixel each side a row, downward from the
  // apex (up) or upward (down).
  static void DrawUpTriangle(CDC* pDC, CPoint pt, CSize size);
  static void DrawDnTriangle(CDC* pDC, CPoint pt, CSize size);
  // size.cx rows of head, then a shaft size.cx * 2 / 3 + 1 wide and size.cy long.
  static void DrawUpArrow(CDC* pDC, CPoint pt, CSize size);
  static void DrawDnArrow(CDC* pDC, CPoint pt, CSize size);
  // A spin button: two button-face halves, each framed, with an up and a down triangle.
  // The three integers take no part.
  static void DrawArrowButton(CDC* pDC, CRect rect, int nUnused1, int nUnused2, int nUnused3);

  // Makes a layered window fully opaque (alpha 255); nothing for other windows.
  static void SetLayedWndAttributes(HWND hWnd);

  // The up and down marks of a quote: an arrow for the limit, a triangle otherwise,
  // placed about the centre of rect.
  static void DrawUpLimitMark(CDC* pDC, CRect rect, COLORREF clr);
  static void DrawUpMark(CDC* pDC, CRect rect, COLORREF clr);
  static void DrawDownLimitMark(CDC* pDC, CRect rect, COLORREF clr);
  static void DrawDownMark(CDC* pDC, CRect rect, COLORREF clr);
};

}  // namespace formparts
