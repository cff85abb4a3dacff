#pragma once
// The device context the strategy chart paints through, and its mark primitives: arrows,
// triangles, boxes, circles and diamonds that strategies, price tags, line styles and
// drawing tools draw at a point with the DC's current pen and brush.
//
// Line-row marks draw their heads one row (or column) at a time: row i is the pixels from
// x - i to x + i (column i from y - i to y + i), so a head of n rows is 2i + 1 pixels wide
// in row i; bodies are GDI rectangles. The polygon forms are filled. n / 3 and 2n / 3 are
// integer divisions. Returned rectangles are (left, top, right, bottom) of what the mark
// covers, for hit tests and invalidation.
//
// Text, visibility queries, GrayString and Escape go to the output context only, as the
// layer's CDC sends them.
#include "platform/afxgdi.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

class STRATLAB_API CDrawDC : public CDC {
  DECLARE_DYNCREATE(CDrawDC)
 public:
  CDrawDC();
  ~CDrawDC() override;

  // The viewport origin the creator applied when it paints off-screen at an offset (0 for
  // a plain window DC); the selection tracker shifts its clip rectangle by it.
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;

  // ---- Line-row marks: n head rows, body length h (or w) ----------------------------------
  static CRect DrawUpArrow(CDC* pDC, int x, int y, int n, int h);
  static CRect DrawDownArrow(CDC* pDC, int x, int y, int n, int h);
  static CRect DrawUpArrowFoot(CDC* pDC, int x, int y, int n, int h);
  static CRect DrawDownArrowFoot(CDC* pDC, int x, int y, int n, int h);
  static CRect DrawLeftArrow(CDC* pDC, int x, int y, int n, int w);
  static CRect DrawRightArrow(CDC* pDC, int x, int y, int n, int w);
  // A head pointing right and a body filled with the colour (no outline).
  static CRect DrawTriangleBox(CDC* pDC, int x, int y, int n, int w, COLORREF clr);
  // A diamond 2n pixels wide ending at x.
  static CRect DrawDoubleTriangle(CDC* pDC, int x, int y, int n, int w);
  // Triangles of m = (a + b) * 3 / 7 rows.
  static CRect DrawUpTriangle(CDC* pDC, int x, int y, int a, int b);
  static CRect DrawDownTriangle(CDC* pDC, int x, int y, int a, int b);
  static CRect DrawLeftTriangle(CDC* pDC, int x, int y, int a, int b);
  static CRect DrawRightTriangle(CDC* pDC, int x, int y, int a, int b);

  // ---- Filled polygons: head size c, body length d -----------------------------------------
  static CRect DrawUpArrowPolygon(CDC* pDC, int x, int y, int c, int d);
  static CRect DrawDownArrowPolygon(CDC* pDC, int x, int y, int c, int d);
  static CRect DrawUpArrowFootPolygon(CDC* pDC, int x, int y, int c, int d);
  static CRect DrawDownArrowFootPolygon(CDC* pDC, int x, int y, int c, int d);
  static CRect DrawUpTrianglePolygon(CDC* pDC, int x, int y, int c);
  static CRect DrawDownTrianglePolygon(CDC* pDC, int x, int y, int c);

  // ---- Boxes and circles of s = 4 (a + b): half width s / 14, height s / 7 ------------------
  static CRect DrawBoxBelow(CDC* pDC, int x, int nTop, int a, int b);
  static CRect DrawBoxAbove(CDC* pDC, int x, int nBottom, int a, int b);
  static CRect DrawCircleBelow(CDC* pDC, int x, int nTop, int a, int b);
  static CRect DrawCircleAbove(CDC* pDC, int x, int nBottom, int a, int b);

  // ---- Point marks centred at (x, y), half size c: the GDI call's result ------------------
  static BOOL DrawUpMark(CDC* pDC, int x, int y, int c);
  static BOOL DrawDownMark(CDC* pDC, int x, int y, int c);
  static BOOL DrawSquareMark(CDC* pDC, int x, int y, int c);
  static BOOL DrawCircleMark(CDC* pDC, int x, int y, int c);

  // ---- Geometry ------------------------------------------------------------------------------
  // 1 when (by - ay)(px - ax) < (py - ay)(bx - ax), else -1 (also for a point on the line).
  static int SideOfLine(int ax, int ay, int bx, int by, int px, int py);
  // The rectangle with left <= right and top <= bottom.
  static CRect NormalizeRect(const CRect& rect);
};
