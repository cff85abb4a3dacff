// The chart's device context and its mark primitives.
#include "stratlab/series/drawdc.h"

#include <algorithm>

// Draws the chart's marks through static methods that take the target CDC as an argument, so they
// use no state of a CDrawDC object. One family stacks arrow and triangle heads from one-pixel
// lines with Row and Column, and Box adds the arrows' bodies; another passes GDI one closed
// polygon; boxes, circles and point marks are single GDI calls. Returned rectangles are computed
// from the arguments, not from what GDI drew, so a change to a shape needs a matching change in
// its rectangle. SideOfLine and NormalizeRect draw nothing and serve the hit tests.
IMPLEMENT_DYNCREATE(CDrawDC, CDC)

CDrawDC::CDrawDC() = default;
CDrawDC::~CDrawDC() = default;

namespace {

// Row i of a head: x - i .. x + i on line y.
void Row(CDC* pDC, int x, int y, int i) {
  // LineTo leaves out its end pixel, so the + 1 makes the row reach x + i; row 0 is the single
  // pixel at x.
  pDC->MoveTo(x - i, y);
  pDC->LineTo(x + i + 1, y);
}

// Column i of a head: y - i .. y + i at x.
void Column(CDC* pDC, int x, int y, int i) {
  pDC->MoveTo(x, y - i);
  pDC->LineTo(x, y + i + 1);
}

// A GDI rectangle between two corners given in any order.
void Box(CDC* pDC, int x1, int y1, int x2, int y2) {
  // Rectangle leaves out the right and bottom edges, so callers add 1 to the larger coordinate
  // they want covered. Sorting here lets the down and right arrows name their corners from the
  // head outwards.
  pDC->Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// Multiplies before dividing to lose less to truncation: a + b = 11 gives 33 / 7 = 4 rows. A sum
// of 0 to 2 gives no rows, so nothing is drawn.
int TriangleRows(int a, int b) { return (a + b) * 3 / 7; }

}  // namespace

// ---- Line-row marks ----------------------------------------------------------------------

CRect CDrawDC::DrawUpArrow(CDC* pDC, int x, int y, int n, int h) {
  for (int i = 0; i < n; ++i) Row(pDC, x, y + i, i);
  Box(pDC, x - n / 3, y + n, x + n / 3 + 1, y + n + h);
  return CRect(x - n, y - 1, x + n, y + h + n);
}

CRect CDrawDC::DrawDownArrow(CDC* pDC, int x, int y, int n, int h) {
  for (int i = 0; i < n; ++i) Row(pDC, x, y - i, i);
  // The head ends at line y - n + 1. That value is also the body's excluded bottom edge, so the
  // body's last line is y - n and the two meet without overlap.
  Box(pDC, x - n / 3, y - n + 1, x + n / 3 + 1, y - n - h + 1);
  return CRect(x - n, y - h - n, x + n, y + 1);
}

CRect CDrawDC::DrawUpArrowFoot(CDC* pDC, int x, int y, int n, int h) {
  for (int i = 0; i < n; ++i) Row(pDC, x, y + i, i);
  // The shaft takes three quarters of the body and the foot the rest: h = 10 gives 30 / 4 = 7
  // lines of shaft and 3 of foot. Sharing this edge keeps the two boxes adjoining.
  const int shaftEnd = y + n + 3 * h / 4;
  Box(pDC, x - n / 3, y + n, x + n / 3 + 1, shaftEnd);
  Box(pDC, x - 2 * n / 3, shaftEnd, x + 2 * n / 3 + 1, y + h + n);
  return CRect(x - n, y - 1, x + n, y + h + n);
}

CRect CDrawDC::DrawDownArrowFoot(CDC* pDC, int x, int y, int n, int h) {
  for (int i = 0; i < n; ++i) Row(pDC, x, y - i, i);
  Box(pDC, x - n / 3, y - n + 1, x + n / 3 + 1, y - n - 3 * h / 4 + 1);
  // The foot starts from the same expression that ends the shaft; change both together or a gap or
  // overlap appears.
  Box(pDC, x - 2 * n / 3, y - 3 * h / 4 - n + 1, x + 2 * n / 3 + 1, y - h - n + 1);
  return CRect(x - n, y - h - n, x + n, y + 1);
}

CRect CDrawDC::DrawLeftArrow(CDC* pDC, int x, int y, int n, int w) {
  for (int i = 0; i < n; ++i) Column(pDC, x + i, y, i);
  Box(pDC, x + n, y - n / 3, x + n + w, y + n / 3 + 1);
  return CRect(x - 1, y - n, x + n + w, y + n);
}

CRect CDrawDC::DrawRightArrow(CDC* pDC, int x, int y, int n, int w) {
  for (int i = 0; i < n; ++i) Column(pDC, x - i, y, i);
  // The right corner comes first: the body runs left from column x - n, next to the head's widest
  // column x - n + 1.
  Box(pDC, x - n + 1, y - n / 3, x - n - w + 1, y + n / 3 + 1);
  return CRect(x - n - w - 1, y - n, x + 2, y + n);
}

CRect CDrawDC::DrawTriangleBox(CDC* pDC, int x, int y, int n, int w, COLORREF clr) {
  for (int i = 0; i < n; ++i) Column(pDC, x - i, y, i);
  const int top = y - n / 3;
  // FillSolidRect takes a width and a height, not a second corner, hence the subtraction of top;
  // the + 1 makes the body 2 * (n / 3) + 1 lines high.
  pDC->FillSolidRect(x - w - n + 1, top, w, y + n / 3 + 1 - top, clr);
  return CRect(x - w - n + 1, y - n, x + 1, y + n);
}

CRect CDrawDC::DrawDoubleTriangle(CDC* pDC, int x, int y, int n, int w) {
  for (int i = 0; i < n; ++i) {
    Column(pDC, x - i, y, i);
    // The left half mirrors the right one, and the two widest columns stand side by side. For x =
    // 100 and n = 4 the right half covers 100 down to 97 and this one 93 up to 96.
    Column(pDC, x + i - 2 * n + 1, y, i);
  }
  // w affects only this left edge, which falls on the diamond's left tip when w equals n.
  return CRect(x - w - n + 1, y - n, x + 1, y + n);
}

CRect CDrawDC::DrawUpTriangle(CDC* pDC, int x, int y, int a, int b) {
  const int m = TriangleRows(a, b);
  for (int i = 0; i < m; ++i) Row(pDC, x, y + i, i);
  return CRect(x - m, y - 1, x + m, y + m);
}

CRect CDrawDC::DrawDownTriangle(CDC* pDC, int x, int y, int a, int b) {
  const int m = TriangleRows(a, b);
  for (int i = 0; i < m; ++i) Row(pDC, x, y - i, i);
  return CRect(x - m, y - m, x + m, y + 1);
}

CRect CDrawDC::DrawLeftTriangle(CDC* pDC, int x, int y, int a, int b) {
  const int m = TriangleRows(a, b);
  for (int i = 0; i < m; ++i) Column(pDC, x + i, y, i);
  return CRect(x - 1, y - m, x + m, y + m);
}

CRect CDrawDC::DrawRightTriangle(CDC* pDC, int x, int y, int a, int b) {
  const int m = TriangleRows(a, b);
  for (int i = 0; i < m; ++i) Column(pDC, x - i, y, i);
  return CRect(x - m, y - m, x + 1, y + m);
}

// ---- Filled polygons ---------------------------------------------------------------------

CRect CDrawDC::DrawUpArrowPolygon(CDC* pDC, int x, int y, int c, int d) {
  // Polygon vertices are themselves outlined, unlike the excluded edges of Rectangle, so head and
  // end name the last lines drawn. For y = 50, c = 6 and d = 10 the tip is at 49, the head's base
  // at 55 and the end at 65.
  const int s = c / 3 + 1, head = y + c - 1, end = y + c + d - 1;
  const POINT pts[] = {{x, y - 1}, {x + c, head}, {x + s, head}, {x + s, end},
                       {x - s, end}, {x - s, head}, {x - c, head}};
  // The count must match the array; GDI joins the last vertex to the first.
  pDC->Polygon(pts, 7);
  return CRect(x - c, y - 1, x + c, y + c + d + 1);
}

CRect CDrawDC::DrawDownArrowPolygon(CDC* pDC, int x, int y, int c, int d) {
  // The tip is at y itself here, while the upward form starts at y - 1, so the offsets of the two
  // are not plain mirror images.
  const int s = c / 3 + 1, head = y - c, end = y - c - d;
  const POINT pts[] = {{x, y}, {x + c, head}, {x + s, head}, {x + s, end}, {x - s, end}, {x - s, head}, {x - c, head}};
  pDC->Polygon(pts, 7);
  return CRect(x - c, y - c - d - 1, x + c, y + 1);
}

CRect CDrawDC::DrawUpArrowFootPolygon(CDC* pDC, int x, int y, int c, int d) {
  const int s = c / 3 + 1, f = 2 * c / 3 + 1;
  // step is where the shaft widens into the foot, three quarters down the body: with y = 50, c = 6
  // and d = 10, step is 62 and end is 65.
  const int head = y + c - 1, step = y + 3 * d / 4 + c - 1, end = y + d + c - 1;
  const POINT pts[] = {{x, y - 1},    {x + c, head}, {x + s, head}, {x + s, step}, {x + f, step}, {x + f, end},
                       {x - f, end}, {x - f, step}, {x - s, step}, {x - s, head}, {x - c, head}};
  pDC->Polygon(pts, 11);
  return CRect(x - c, y - 1, x + c, y + d + c + 1);
}

CRect CDrawDC::DrawDownArrowFootPolygon(CDC* pDC, int x, int y, int c, int d) {
  const int s = c / 3 + 1, f = 2 * c / 3 + 1;
  const int head = y - c, step = y - 3 * d / 4 - c, end = y - d - c;
  const POINT pts[] = {{x, y},       {x + c, head}, {x + s, head}, {x + s, step}, {x + f, step}, {x + f, end},
                       {x - f, end}, {x - f, step}, {x - s, step}, {x - s, head}, {x - c, head}};
  pDC->Polygon(pts, 11);
  return CRect(x - c, y - d - c - 1, x + c, y + 1);
}

CRect CDrawDC::DrawUpTrianglePolygon(CDC* pDC, int x, int y, int c) {
  const POINT pts[] = {{x, y - 1}, {x + c, y + c - 1}, {x - c, y + c - 1}};
  pDC->Polygon(pts, 3);
  // Leaves one pixel around the vertices at the left, top and right; the excluded bottom y + c
  // still takes in the base line y + c - 1.
  return CRect(x - c - 1, y - 2, x + c + 1, y + c);
}

CRect CDrawDC::DrawDownTrianglePolygon(CDC* pDC, int x, int y, int c) {
  const POINT pts[] = {{x - c, y - c}, {x + c, y - c}, {x, y}};
  pDC->Polygon(pts, 3);
  return CRect(x - c - 1, y - c - 1, x + c + 1, y + 2);
}

// ---- Boxes and circles ---------------------------------------------------------------------

namespace {

// Half width and height are truncated separately, so a box is only roughly square: a + b = 14
// gives 4 and 8, a box 9 wide and 8 high.
int HalfWidth(int a, int b) { return 4 * (a + b) / 14; }
int Height(int a, int b) { return 4 * (a + b) / 7; }

}  // namespace

CRect CDrawDC::DrawBoxBelow(CDC* pDC, int x, int nTop, int a, int b) {
  const int hw = HalfWidth(a, b), h = Height(a, b);
  pDC->Rectangle(x - hw, nTop, x + hw + 1, nTop + h);
  return CRect(x - hw, nTop, x + hw, nTop + h + 1);
}

CRect CDrawDC::DrawBoxAbove(CDC* pDC, int x, int nBottom, int a, int b) {
  const int hw = HalfWidth(a, b), h = Height(a, b);
  // The excluded bottom edge keeps the box off line nBottom; its last line is nBottom - 1.
  pDC->Rectangle(x - hw, nBottom - h, x + hw + 1, nBottom);
  return CRect(x - hw, nBottom - h - 1, x + hw, nBottom);
}

CRect CDrawDC::DrawCircleBelow(CDC* pDC, int x, int nTop, int a, int b) {
  const int hw = HalfWidth(a, b), h = Height(a, b);
  // One line higher than the box of the same size: for a + b = 14 the circle is 9 by 9 pixels.
  pDC->Ellipse(x - hw, nTop, x + hw + 1, nTop + h + 1);
  return CRect(x - hw, nTop, x + hw, nTop + h + 2);
}

CRect CDrawDC::DrawCircleAbove(CDC* pDC, int x, int nBottom, int a, int b) {
  const int hw = HalfWidth(a, b), h = Height(a, b);
  // The + 1 makes the circle reach line nBottom itself, which DrawBoxAbove stops short of.
  pDC->Ellipse(x - hw, nBottom - h, x + hw + 1, nBottom + 1);
  return CRect(x - hw, nBottom - h, x + hw, nBottom + 2);
}

// ---- Point marks ---------------------------------------------------------------------------

BOOL CDrawDC::DrawUpMark(CDC* pDC, int x, int y, int c) {
  const POINT pts[] = {{x, y - c}, {x + c, y + c}, {x - c, y + c}};
  return pDC->Polygon(pts, 3);
}

BOOL CDrawDC::DrawDownMark(CDC* pDC, int x, int y, int c) {
  const POINT pts[] = {{x + c, y - c}, {x, y + c}, {x - c, y - c}};
  return pDC->Polygon(pts, 3);
}

// The + 1 offsets the excluded edges, so the mark is 2c + 1 pixels each way and centred on (x, y).
BOOL CDrawDC::DrawSquareMark(CDC* pDC, int x, int y, int c) { return pDC->Rectangle(x - c, y - c, x + c + 1, y + c + 1); }

BOOL CDrawDC::DrawCircleMark(CDC* pDC, int x, int y, int c) { return pDC->Ellipse(x - c, y - c, x + c + 1, y + c + 1); }

// ---- Geometry ------------------------------------------------------------------------------

int CDrawDC::SideOfLine(int ax, int ay, int bx, int by, int px, int py) {
  // In 64 bits: chart coordinates far outside the pane must not overflow the products.
  const long long lhs = (static_cast<long long>(by) - ay) * (static_cast<long long>(px) - ax);
  const long long rhs = (static_cast<long long>(py) - ay) * (static_cast<long long>(bx) - ax);
  // Never 0: a point on the line, or a line of zero length, counts as side -1. For a line from (0,
  // 0) to (10, 0), the point (5, 3) gives 0 < 30 and so 1, while (5, -3) gives -1.
  return lhs < rhs ? 1 : -1;
}

// Orders the edges without widening them, so callers that want the right and bottom edges included
// add their own 1.
CRect CDrawDC::NormalizeRect(const CRect& rect) {
  return CRect(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
               std::max(rect.top, rect.bottom));
}
