/*
 * Adds constructors, arithmetic and comparison to the plain POINT, SIZE and RECT records, with no
 * extra fields or virtual functions, so the objects can be passed wherever the records are
 * expected. CPoint and CSize work on pairs of integers and convert into each other. CRect routes
 * most of its operators through a few primitives: CopyRect, OffsetRect, InflateRect and
 * DeflateRect. Adding a point or size to a rectangle moves it, while adding a rectangle pointer
 * pushes its edges outwards. Coordinates are neither clamped nor reordered unless NormalizeRect is
 * called.
 */
#pragma once
// CPoint, CSize and CRect: the geometry records with their framework operators.
#include "platform/winuser.h"

// CPoint names both classes as return types before they are defined, so the members returning them
// are only declared there and get their bodies after CRect.
class CSize;
class CRect;

class CPoint : public tagPOINT {
 public:
  CPoint() noexcept { x = 0; y = 0; }
  CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
  CPoint(POINT pt) noexcept { x = pt.x; y = pt.y; }
  CPoint(SIZE sz) noexcept { x = sz.cx; y = sz.cy; }
  // Unpacks a mouse-style parameter. The casts to short keep the sign, which coordinates left of
  // or above the origin need: 0x0005FFFE gives x = -2, y = 5, where without the cast x would be
  // 65534.
  explicit CPoint(LPARAM dw) noexcept { x = (short)LOWORD(dw); y = (short)HIWORD(dw); }

  void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
  void Offset(POINT pt) noexcept { Offset(pt.x, pt.y); }
  void Offset(SIZE sz) noexcept { Offset(sz.cx, sz.cy); }
  void SetPoint(int X, int Y) noexcept { x = X; y = Y; }
  bool operator==(POINT pt) const noexcept { return x == pt.x && y == pt.y; }
  bool operator!=(POINT pt) const noexcept { return !(*this == pt); }
  void operator+=(SIZE sz) noexcept { Offset(sz); }
  void operator-=(SIZE sz) noexcept { Offset(-sz.cx, -sz.cy); }
  void operator+=(POINT pt) noexcept { Offset(pt); }
  void operator-=(POINT pt) noexcept { Offset(-pt.x, -pt.y); }
  CPoint operator+(SIZE sz) const noexcept { return CPoint(x + sz.cx, y + sz.cy); }
  CPoint operator-(SIZE sz) const noexcept { return CPoint(x - sz.cx, y - sz.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  CPoint operator+(POINT pt) const noexcept { return CPoint(x + pt.x, y + pt.y); }
  // The difference of two points is a distance, hence a CSize; subtracting a SIZE gives a point
  // again.
  inline CSize operator-(POINT pt) const noexcept;
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CSize : public tagSIZE {
 public:
  CSize() noexcept { cx = 0; cy = 0; }
  CSize(int initCX, int initCY) noexcept { cx = initCX; cy = initCY; }
  CSize(SIZE sz) noexcept { cx = sz.cx; cy = sz.cy; }
  CSize(POINT pt) noexcept { cx = pt.x; cy = pt.y; }
  // Low word is the width, high word the height, both sign-extended as in the CPoint constructor
  // from LPARAM.
  explicit CSize(DWORD dw) noexcept { cx = (short)LOWORD(dw); cy = (short)HIWORD(dw); }

  bool operator==(SIZE sz) const noexcept { return cx == sz.cx && cy == sz.cy; }
  bool operator!=(SIZE sz) const noexcept { return !(*this == sz); }
  void operator+=(SIZE sz) noexcept { cx += sz.cx; cy += sz.cy; }
  void operator-=(SIZE sz) noexcept { cx -= sz.cx; cy -= sz.cy; }
  void SetSize(int CX, int CY) noexcept { cx = CX; cy = CY; }
  CSize operator+(SIZE sz) const noexcept { return CSize(cx + sz.cx, cy + sz.cy); }
  CSize operator-(SIZE sz) const noexcept { return CSize(cx - sz.cx, cy - sz.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  CPoint operator+(POINT pt) const noexcept { return CPoint(cx + pt.x, cy + pt.y); }
  CPoint operator-(POINT pt) const noexcept { return CPoint(cx - pt.x, cy - pt.y); }
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CRect : public tagRECT {
 public:
  CRect() noexcept { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& src) noexcept { CopyRect(&src); }
  // The pointer is dereferenced without a test, so it must not be NULL.
  CRect(LPCRECT src) noexcept { CopyRect(src); }
  // The size is measured from the corner: point (10,20) with size (30,40) gives the edges 10, 20,
  // 40, 60.
  CRect(POINT point, SIZE size) noexcept {
    left = point.x; top = point.y; right = left + size.cx; bottom = top + size.cy;
  }
  CRect(POINT topLeft, POINT bottomRight) noexcept {
    left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
  }

  // Negative when the edges are crossed; call NormalizeRect first if a positive extent is needed.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  // Views left/top as a CPoint in place, so writing through the reference changes the rectangle.
  // This and BottomRight, which steps one CPoint further to right/bottom, depend on RECT's field
  // order and on CPoint staying exactly two coordinates; a new field or virtual function in CPoint
  // would break both.
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
  CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
  // Integer division drops the fraction towards zero: edges 1 and 4 give 2, edges -4 and -1 give
  // -2.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() noexcept { LONG t = left; left = right; right = t; }

  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  // Crossed edges count as empty too. A rectangle with all edges at 5 is empty but not null, since
  // IsRectNull wants four zeros.
  BOOL IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
  BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // The right and bottom edges lie outside: 0,0,10,10 holds (9,9) but not (10,10).
  BOOL PtInRect(POINT pt) const noexcept { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

  void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
  void CopyRect(LPCRECT src) noexcept { left = src->left; top = src->top; right = src->right; bottom = src->bottom; }
  BOOL EqualRect(LPCRECT r) const noexcept {
    return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
  }

  // Each side moves, so the width grows by 2 * x: 10,10,20,20 inflated by 3,2 becomes 7,8,23,22.
  // Negative values shrink, and shrinking too far crosses the edges.
  void InflateRect(int x, int y) noexcept { left -= x; top -= y; right += x; bottom += y; }
  void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
  // The fields of r are amounts for each side, not a position.
  void InflateRect(LPCRECT r) noexcept { left -= r->left; top -= r->top; right += r->right; bottom += r->bottom; }
  void InflateRect(int l, int t, int r, int b) noexcept { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT r) noexcept { left += r->left; top += r->top; right -= r->right; bottom -= r->bottom; }
  void DeflateRect(int l, int t, int r, int b) noexcept { left += l; top += t; right -= r; bottom -= b; }
  void OffsetRect(int x, int y) noexcept { left += x; right += x; top += y; bottom += y; }
  void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
  void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
  // The far edge must be set first because Height() still reads the old top. With top 10, bottom
  // 30 and y 100, bottom becomes 120, then top 100. MoveToX keeps the same order.
  void MoveToY(int y) noexcept { bottom = Height() + y; top = y; }
  void MoveToX(int x) noexcept { right = Width() + x; left = x; }
  void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
  void MoveToXY(POINT pt) noexcept { MoveToXY(pt.x, pt.y); }
  // Swaps each axis on its own, so a rectangle dragged from bottom right to top left passes
  // PtInRect and IsRectEmpty as expected.
  void NormalizeRect() noexcept {
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }

  // The :: is required, since the member of the same name hides the global function.
  BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }
  BOOL SubtractRect(LPCRECT a, LPCRECT b) noexcept { return ::SubtractRect(this, a, b); }

  void operator=(const RECT& src) noexcept { CopyRect(&src); }
  bool operator==(const RECT& r) const noexcept { return EqualRect(&r); }
  bool operator!=(const RECT& r) const noexcept { return !EqualRect(&r); }
  void operator+=(POINT point) noexcept { OffsetRect(point); }
  void operator+=(SIZE size) noexcept { OffsetRect(size); }
  // Unlike the point and size forms, this one resizes: 10,10,20,20 plus a pointer to 1,2,3,4 gives
  // 9,8,23,24.
  void operator+=(LPCRECT r) noexcept { InflateRect(r); }
  void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT r) noexcept { DeflateRect(r); }
  // The rectangle is both target and first source. The BOOL answer is dropped, so test IsRectEmpty
  // to learn whether anything overlapped.
  void operator&=(const RECT& r) noexcept { ::IntersectRect(this, this, &r); }
  void operator|=(const RECT& r) noexcept { ::UnionRect(this, this, &r); }
  CRect operator+(POINT pt) const noexcept { CRect r(*this); r.OffsetRect(pt); return r; }
  CRect operator-(POINT pt) const noexcept { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
  CRect operator+(SIZE sz) const noexcept { CRect r(*this); r.OffsetRect(sz); return r; }
  CRect operator-(SIZE sz) const noexcept { CRect r(*this); r.OffsetRect(-sz.cx, -sz.cy); return r; }
  CRect operator+(LPCRECT lp) const noexcept { CRect r(*this); r.InflateRect(lp); return r; }
  CRect operator-(LPCRECT lp) const noexcept { CRect r(*this); r.DeflateRect(lp); return r; }
  CRect operator&(const RECT& r2) const noexcept { CRect r; ::IntersectRect(&r, this, &r2); return r; }
  CRect operator|(const RECT& r2) const noexcept { CRect r; ::UnionRect(&r, this, &r2); return r; }
};

inline CSize CPoint::operator-(POINT pt) const noexcept { return CSize(x - pt.x, y - pt.y); }
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
// The point is subtracted from the rectangle despite the operand order: (3,4) minus 10,10,20,20
// gives 7,6,17,16. The source is copied first and stays unchanged.
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
inline CRect CSize::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CSize::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
