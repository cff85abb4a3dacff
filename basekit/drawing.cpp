// Drawing routines shared by the controls.
#include <algorithm>
#include <cmath>

#include "kitimpl.h"

namespace {

// Draws gradients, triangles, drop-down buttons, arrows and curves, and recolours bitmaps. The CDC
// routines build on each other: DrawDropRect uses DrawGradientRectN for its hot and pressed faces
// and DrawTriangle for its arrow, and DrawGradientRectN splits its area into DrawGradientRect
// calls. The HDC line routines stand apart and draw with the pen and brush the caller has
// selected. Without a device context the drawing routines do nothing, while ReplaceColor works
// without one.
constexpr double kPi = 3.14159265358979323846;

constexpr COLORREF kHotGradient[3] = {RGB(250, 250, 250), RGB(203, 203, 203), RGB(248, 248, 248)};
constexpr COLORREF kPressedGradient[3] = {RGB(216, 216, 216), RGB(178, 178, 178), RGB(234, 234, 234)};
constexpr COLORREF kDisabledFace = RGB(222, 222, 222);

bool Usable(CDC* pDC) { return pDC != nullptr && pDC->GetSafeHdc() != nullptr; }

int Channel(long long fixed) { return static_cast<int>(std::clamp<long long>(fixed / 256, 0, 255)); }

POINT Rounded(double x, double y) { return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))}; }

}  // namespace

// The width is made odd so that the triangle has a single middle column, and the height equals
// that column's length. A 20 by 20 area gives width 10, raised to 11, and height 6, at left 4 and
// top 7. dOffset is a fraction of the area's height, positive moving it down.
CRect CalcTriangleRect(CRect rc, double dOffset) {
  const int width = rc.Width();
  const int height = rc.Height();
  int w = static_cast<int>(0.53847 * width);
  if (w % 2 == 0) w += 1;
  const int h = w / 2 + 1;
  const int left = rc.left + (width - w) / 2;
  const int top = rc.top + (height - h) / 2 + static_cast<int>(dOffset * height);
  return CRect(left, top, left + w, top + h);
}

void DrawTriangle(CDC* pDC, CRect rc, int bDown, double dOffset) {
  if (!Usable(pDC)) return;
  const CRect tri = CalcTriangleRect(rc, dOffset);
  const int w = tri.Width();
  const CPoint saved = pDC->GetCurrentPosition();
  for (int column = 0; column < w; ++column) {
    // For width 11 the lengths run from 1 up to 6 and back to 1. LineTo leaves out its end point,
    // so this is the number of pixels drawn.
    const int length = std::min(column, w - 1 - column) + 1;
    const int x = tri.left + column;
    if (bDown == 1) {
      pDC->MoveTo(x, tri.top);
      pDC->LineTo(x, tri.top + length);
    } else {
      pDC->MoveTo(x, tri.bottom - 1);
      pDC->LineTo(x, tri.bottom - 1 - length);
    }
  }
  pDC->MoveTo(saved);
}

// Unlike a GDI rectangle, the right column and bottom row are filled too, and the bottom row gets
// exactly clrBottom.
void DrawGradientRect(CDC* pDC, CRect rc, COLORREF clrTop, COLORREF clrBottom) {
  if (!Usable(pDC)) return;
  const int height = rc.bottom - rc.top;
  const int width = rc.right - rc.left;
  if (height < 1 || width < 1) return;
  const int top[3] = {GetRValue(clrTop), GetGValue(clrTop), GetBValue(clrTop)};
  const int bottom[3] = {GetRValue(clrBottom), GetGValue(clrBottom), GetBValue(clrBottom)};
  long long step[3];
  // Kept in 1/256 units so that small changes over many rows are not lost: 250 to 203 over 10 rows
  // gives -1203, and row 5 becomes (64000 - 6015) / 256 = 226.
  for (int c = 0; c < 3; ++c) step[c] = (static_cast<long long>(bottom[c] - top[c]) * 256) / height;
  // FillSolidRect changes the DC's background colour; RestoreDC puts it back.
  const int saved = pDC->SaveDC();
  for (int row = 0; row <= height; ++row) {
    COLORREF color = clrBottom;
    if (row < height) {
      int value[3];
      for (int c = 0; c < 3; ++c) value[c] = Channel(static_cast<long long>(top[c]) * 256 + step[c] * row);
      color = RGB(value[0], value[1], value[2]);
    }
    pDC->FillSolidRect(rc.left, rc.top + row, width + 1, 1, color);
  }
  pDC->RestoreDC(saved);
}

void DrawGradientRectN(CDC* pDC, CRect rc, int nCount, COLORREF* pColors) {
  if (!Usable(pDC) || nCount < 1 || pColors == nullptr) return;
  if (nCount == 1) {
    pDC->FillSolidRect(&rc, pColors[0]);
    return;
  }
  const int bands = nCount - 1;
  const int rows = rc.bottom - rc.top + 1;
  const int base = rows / bands;
  // Left-over rows go one each to the first bands. Three colours over rows 0 to 10 make 11 rows in
  // 2 bands, 0 to 6 and 6 to 10; the shared row gets the same colour from both.
  const int extra = rows % bands;
  int start = rc.top;
  for (int band = 0; band < bands; ++band) {
    const int end = band == bands - 1 ? rc.bottom : start + base + (band < extra ? 1 : 0);
    DrawGradientRect(pDC, CRect(rc.left, start, rc.right, end), pColors[band], pColors[band + 1]);
    start = end;
  }
}

void DrawDropRect(CDC* pDC, CRect rc, ENUM_STATUS_CTRL nState, int bEnabled, CPen* pFramePen, CPen* pArrowPen) {
  if (!Usable(pDC)) return;
  CPen* previous = pFramePen ? pDC->SelectObject(pFramePen) : nullptr;
  // Anything but 1 counts as disabled and overrides nState.
  if (bEnabled != 1) {
    pDC->FillSolidRect(&rc, kDisabledFace);
  } else if (nState == STATUS_CTRL_OVER || nState == STATUS_CTRL_PRESSED) {
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.top);
    pDC->LineTo(rc.right - 1, rc.top);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.bottom - 1);
    COLORREF colors[3];
    std::copy_n(nState == STATUS_CTRL_OVER ? kHotGradient : kPressedGradient, 3, colors);
    // The gradient includes its right and bottom edges, hence the 2 taken off: for an area from 0
    // to 20 the frame lies at 0 and 19 and the gradient fills 1 to 18.
    DrawGradientRectN(pDC, CRect(rc.left + 1, rc.top + 1, rc.right - 2, rc.bottom - 2), 3, colors);
  } else {
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
  }
  CPen* beforeArrow = pArrowPen ? pDC->SelectObject(pArrowPen) : nullptr;
  DrawTriangle(pDC, rc, 1, 0.0);
  // Undone in reverse order, so the DC ends with the pen it came with.
  if (beforeArrow) pDC->SelectObject(beforeArrow);
  if (previous) pDC->SelectObject(previous);
}

// Each pixel matching the top-left one takes clrNew in a new 32-bit bitmap, which the caller must
// delete. The source keeps its pixels, the POINT is not used, and failure gives null.
HBITMAP ReplaceColor(HBITMAP hBitmap, POINT, COLORREF clrNew, HDC hDC) {
  BITMAP bm{};
  if (hBitmap == nullptr || !::GetObject(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return nullptr;
  // The source cannot be selected into a second DC: a placeholder holds its place.
  HBITMAP placeholder = nullptr;
  if (hDC && ::GetCurrentObject(hDC, OBJ_BITMAP) == hBitmap) {
    placeholder = ::CreateBitmap(1, 1, 1, 32, nullptr);
    if (placeholder) ::SelectObject(hDC, placeholder);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP copy = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC source = ::CreateCompatibleDC(nullptr);
  HDC target = ::CreateCompatibleDC(nullptr);
  bool ok = copy && bits && source && target;
  if (ok) {
    HGDIOBJ oldSource = ::SelectObject(source, hBitmap);
    HGDIOBJ oldTarget = ::SelectObject(target, copy);
    ok = ::BitBlt(target, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY) != FALSE;
    ::SelectObject(source, oldSource);
    ::SelectObject(target, oldTarget);
    ::GdiFlush();
  }
  if (ok) {
    auto* pixels = static_cast<DWORD*>(bits);
    // The high byte of a 32-bit RGB pixel carries no colour and is left out of the comparison.
    const DWORD key = pixels[0] & 0x00FFFFFFu;
    // A DIB pixel holds red in the high colour byte, a COLORREF in the low one: RGB(255, 0, 0) is
    // 0x0000FF as a COLORREF and 0xFF0000 here.
    const DWORD replacement = (static_cast<DWORD>(GetRValue(clrNew)) << 16) |
                              (static_cast<DWORD>(GetGValue(clrNew)) << 8) | GetBValue(clrNew);
    const size_t count = static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight);
    for (size_t i = 0; i < count; ++i)
      if ((pixels[i] & 0x00FFFFFFu) == key) pixels[i] = replacement;
  }
  if (source) ::DeleteDC(source);
  if (target) ::DeleteDC(target);
  if (placeholder) {
    ::SelectObject(hDC, hBitmap);
    ::DeleteObject(placeholder);
  }
  if (!ok && copy) {
    ::DeleteObject(copy);
    copy = nullptr;
  }
  return copy;
}

void DrawNo(HDC hDC, POINT ptFrom, POINT ptTo) {
  if (hDC == nullptr || ptFrom.x == ptTo.x || ptFrom.y == ptTo.y) return;
  int left, top;
  if (ptTo.y < ptFrom.y) {
    top = ptTo.y - 14;
    left = ptTo.x > ptFrom.x ? ptTo.x + 4 : ptTo.x - 14;
  } else {
    top = ptTo.y + 4;
    left = ptTo.x - 14;
  }
  ::MoveToEx(hDC, left, top, nullptr);
  ::LineTo(hDC, left + 10, top + 10);
  ::MoveToEx(hDC, left, top + 9, nullptr);
  ::LineTo(hDC, left + 10, top - 1);
}

// Draws from the current position and leaves it at the tip, so calls can be chained. nWidth is the
// width of the head's base, and fTheta, in radians, sets its length as nWidth / tan(fTheta).
void ArrowTo(HDC hDC, const POINT* lpTo, tARROWSTRUCT* pArrow) {
  if (hDC == nullptr || lpTo == nullptr) return;
  POINT from{};
  ::GetCurrentPositionEx(hDC, &from);
  const POINT to = *lpTo;
  const double vx = to.x - from.x;
  const double vy = to.y - from.y;
  const double length = std::sqrt(vx * vx + vy * vy);
  const double tangent = pArrow ? std::tan(static_cast<double>(pArrow->fTheta)) : 0.0;
  if (pArrow == nullptr || length == 0.0 || tangent == 0.0 || !std::isfinite(tangent)) {
    ::LineTo(hDC, to.x, to.y);  // no head can be made: the line alone
    return;
  }
  const double w = pArrow->nWidth;
  // For a line from (0, 0) to (100, 0), width 10 and tangent 1, back is 0.1: the base lies at x =
  // 90 and the corners at (90, 5) and (90, -5).
  const double back = w / (tangent * length);
  const double bx = to.x - back * vx;
  const double by = to.y - back * vy;
  const double nx = (w / (2 * length)) * -vy;
  const double ny = (w / (2 * length)) * vx;
  const POINT base{static_cast<LONG>(bx), static_cast<LONG>(by)};
  const POINT c1{static_cast<LONG>(bx + nx), static_cast<LONG>(by + ny)};
  const POINT c2{static_cast<LONG>(bx - nx), static_cast<LONG>(by - ny)};
  // The open form stops the shaft at the base and traces the outline, so no line runs through the
  // head.
  if (pArrow->bFill) {
    ::MoveToEx(hDC, from.x, from.y, nullptr);
    ::LineTo(hDC, to.x, to.y);
    const POINT head[3] = {to, c1, c2};
    ::Polygon(hDC, head, 3);
  } else {
    ::MoveToEx(hDC, from.x, from.y, nullptr);
    ::LineTo(hDC, base.x, base.y);
    ::LineTo(hDC, c1.x, c1.y);
    ::LineTo(hDC, to.x, to.y);
    ::LineTo(hDC, c2.x, c2.y);
    ::LineTo(hDC, base.x, base.y);
  }
  ::MoveToEx(hDC, to.x, to.y, nullptr);
}

void ArrowTo(HDC hDC, int x, int y, tARROWSTRUCT* pArrow) {
  const POINT to{x, y};
  ArrowTo(hDC, &to, pArrow);
}

// Both control points are turned 15 degrees about the start, which bows the curve to one side:
// from (0, 0) to (100, 0) they are (48, -13) and (87, -23).
void BezierTo(HDC hDC, POINT ptFrom, POINT ptTo) {
  if (hDC == nullptr) return;
  const double dx = ptTo.x - ptFrom.x;
  const double dy = ptTo.y - ptFrom.y;
  const POINT p1{(ptFrom.x + ptTo.x) / 2, (ptFrom.y + ptTo.y) / 2};
  const double p2x = ptFrom.x + 0.9 * dx;
  const double p2y = ptFrom.y + 0.9 * dy;
  // Counter-clockwise on the screen (y grows downward) about the start.
  const double a = kPi / 12;
  auto turn = [&](double x, double y) {
    const double rx = x - ptFrom.x;
    const double ry = y - ptFrom.y;
    return Rounded(ptFrom.x + rx * std::cos(a) + ry * std::sin(a), ptFrom.y - rx * std::sin(a) + ry * std::cos(a));
  };
  const POINT curve[4] = {ptFrom, turn(p1.x, p1.y), turn(p2x, p2y), ptTo};
  ::PolyBezier(hDC, curve, 4);

  // The head points along the line from the unturned second control point to the end.
  double angle = std::atan2(ptTo.y - p2y, ptTo.x - p2x);
  if (angle < 0) angle += 2 * kPi;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Tip at the origin, pointing right, 16 long and 10 wide; the loop turns it by the angle and
  // moves it to ptTo.
  const double shape[3][2] = {{-16, -5}, {-16, 5}, {0, 0}};
  POINT head[3];
  for (int i = 0; i < 3; ++i)
    head[i] = Rounded(ptTo.x + shape[i][0] * c - shape[i][1] * s, ptTo.y + shape[i][0] * s + shape[i][1] * c);
  ::Polygon(hDC, head, 3);
}
