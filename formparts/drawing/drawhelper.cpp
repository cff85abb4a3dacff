#include "formparts/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/afxwin.h"

namespace formparts {

namespace {

constexpr float kDefaultBands[4] = {0.1f, 0.05f, 0.3f, 0.15f};

BYTE Channel(int value) { return static_cast<BYTE>(std::clamp(value, 0, 255)); }

// Each channel times numerator / 255.
COLORREF Scale(COLORREF clr, int numerator) {
  return RGB(Channel(MulDiv(GetRValue(clr), numerator, 255)), Channel(MulDiv(GetGValue(clr), numerator, 255)),
             Channel(MulDiv(GetBValue(clr), numerator, 255)));
}

COLORREF ShadowOf(COLORREF clr) { return Scale(clr, 185); }
COLORREF DarkerOf(COLORREF clr) { return Scale(clr, 235); }

// h x fraction in single precision, truncated toward zero (and held inside int for
// fractions of a damaged caller).
int Part(int height, float fraction) {
  const float part = static_cast<float>(height) * fraction;
  if (std::isnan(part)) return 0;
  constexpr float kLimit = 1 << 30;
  return static_cast<int>(std::clamp(part, -kLimit, kLimit));
}

void Frame(CDC* pDC, const CRect& rect, COLORREF clr) { pDC->Draw3dRect(&rect, clr, clr); }

// One vertical gradient band; bands of no height are left out.
void Band(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrTop, COLORREF clrBottom) {
  if (bottom <= top) return;
  CBaseDrawHelper::DrawGradientFill(pDC, CRect(left, top, right, bottom), clrTop, clrBottom);
}

// The rows of a triangle or an arrow head that the clip box can show: rows y0 + step * i
// for i in [0, count), limited to those inside [clip.top, clip.bottom), so that a huge
// size from a damaged form costs nothing outside the visible area.
void VisibleRows(CDC* pDC, int y0, int step, int count, int* first, int* last) {
  CRect clip;
  pDC->GetClipBox(&clip);
  long long lo = 0, hi = count;  // [lo, hi)
  if (step > 0) {
    lo = std::max<long long>(lo, static_cast<long long>(clip.top) - y0);
    hi = std::min<long long>(hi, static_cast<long long>(clip.bottom) - y0);
  } else {
    lo = std::max<long long>(lo, static_cast<long long>(y0) - (clip.bottom - 1));
    hi = std::min<long long>(hi, static_cast<long long>(y0) - clip.top + 1);
  }
  *first = static_cast<int>(lo);
  *last = static_cast<int>(std::max(lo, hi));
}

// Rows px - i .. px + i (inclusive) at y0 + step * i for i below count.
void Wedge(CDC* pDC, CPoint apex, int step, int count) {
  int first = 0, last = 0;
  VisibleRows(pDC, apex.y, step, count, &first, &last);
  for (int i = first; i < last; ++i) {
    int y = apex.y + step * i;
    pDC->MoveTo(apex.x - i, y);
    pDC->LineTo(apex.x + i + 1, y);
  }
}

// A coordinate computed from sizes of a damaged form, held where the rasteriser and int
// arithmetic stay sound.
int Held(long long value) {
  constexpr long long kLimit = 1LL << 28;
  return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// Fills and outlines the polygon in clr with a solid brush and a one-pixel pen.
void Mark(CDC* pDC, const POINT* points, int count, COLORREF clr) {
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Polygon(points, count);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

// The height H of the font selected in the device context.
int FontHeight(CDC* pDC) {
  LOGFONT lf{};
  CFont* font = pDC->GetCurrentFont();
  if (!font || !font->GetLogFont(&lf)) return 0;
  return static_cast<int>(std::min<long long>(std::llabs(lf.lfHeight), 1 << 16));
}

// Two edges inside the rectangle less its last row and column: the outer in the first pair
// of colours (top-left, bottom-right), the one a pixel inside it in the second.
void DoubleEdge(CDC* pDC, CRect rect, COLORREF outerTopLeft, COLORREF outerBottomRight, COLORREF innerTopLeft,
                COLORREF innerBottomRight) {
  rect.right -= 1;
  rect.bottom -= 1;
  pDC->Draw3dRect(&rect, outerTopLeft, outerBottomRight);
  rect.DeflateRect(1, 1);
  pDC->Draw3dRect(&rect, innerTopLeft, innerBottomRight);
}

// The double edge in the system's 3-D colours: sunken (the shadows at the top and left) or
// embossed, its mirror image.
void SystemDoubleEdge(CDC* pDC, CRect rect, bool bSunken) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW), light = GetSysColor(COLOR_3DLIGHT);
  if (bSunken)
    DoubleEdge(pDC, rect, shadow, highlight, dark, light);
  else
    DoubleEdge(pDC, rect, highlight, shadow, light, dark);
}

// The raised edges of a 3-D frame on a face of clr: one inside the rectangle, one inside that.
void RaisedEdges(CDC* pDC, CRect rect, COLORREF clr) {
  CBaseDrawHelper::Draw3DRect(pDC, rect, clr);
  rect.DeflateRect(1, 1);
  CBaseDrawHelper::Draw3DRect(pDC, rect, clr);
}

// The price marks, centred on the rectangle and sized by the font's height H; direction 1
// points up (the apex on top), -1 down. The limit mark is an arrow with a shaft.
void LimitArrowMark(CDC* pDC, const CRect& rect, COLORREF clr, int direction) {
  const int H = FontHeight(pDC), q = H / 8, half = H / 2, r = (H - 2 * q) / 2;
  const int ax = rect.left + (rect.right - rect.left) / 2 + half - r;
  const int ay = rect.top + (rect.bottom - rect.top) / 2 - direction * r;
  const int wy = ay + direction * (half - 2 * q), fy = ay + direction * (H - 2 * q);
  const POINT points[7] = {{ax, ay},     {ax - 4 * q, wy}, {ax - q, wy},    {ax - q, fy},
                           {ax + q, fy}, {ax + q, wy},     {ax + 4 * q, wy}};
  Mark(pDC, points, 7, clr);
}

// The plain mark: a triangle.
void TriangleMark(CDC* pDC, const CRect& rect, COLORREF clr, int direction) {
  const int H = FontHeight(pDC), q = H / 8, half = H / 2, t = (H - 4 * q) / 2;
  const int ax = rect.left + (rect.right - rect.left) / 2 + half - t;
  const int ay = rect.top + (rect.bottom - rect.top) / 2 - direction * t;
  const int by = ay + direction * (H - 4 * q);
  const POINT points[3] = {{ax, ay}, {ax - 4 * q, by}, {ax + 4 * q, by}};
  Mark(pDC, points, 3, clr);
}

}  // namespace

void CBaseDrawHelper::DrawBorder(CDC* pDC, CRect rect, int nKind) {
  switch (nKind) {
    case kBorderDarkFrame: Frame(pDC, rect, GetSysColor(COLOR_3DDKSHADOW)); break;
    case kBorderSunken: Draw3DSunkenRect(pDC, rect); break;
    case kBorderEmbossed: Draw3DEmbossRect(pDC, rect); break;
    case kBorderTextFrame: Frame(pDC, rect, GetSysColor(COLOR_WINDOWTEXT)); break;
    default: break;
  }
}

void CBaseDrawHelper::Draw3DRect(CDC* pDC, CRect rect, COLORREF clr) {
  rect.DeflateRect(1, 1);
  pDC->Draw3dRect(&rect, GetSysColor(COLOR_3DHIGHLIGHT), ShadowOf(clr));
}

void CBaseDrawHelper::DrawFace(CDC* pDC, CRect rect, COLORREF clr) { pDC->FillSolidRect(&rect, clr); }

void CBaseDrawHelper::Draw3DFrame(CDC* pDC, CRect rect, COLORREF clr) {
  DrawFace(pDC, rect, clr);
  RaisedEdges(pDC, rect, clr);
}

void CBaseDrawHelper::Draw3DFrameBox(CDC* pDC, CRect rect, COLORREF clr, int nBorder) {
  Draw3DFrame(pDC, rect, clr);
  DrawBorder(pDC, rect, nBorder);
}

void CBaseDrawHelper::Draw3DSunkenRect(CDC* pDC, CRect rect) { SystemDoubleEdge(pDC, rect, true); }

void CBaseDrawHelper::Draw3DSunkenFrameBox(CDC* pDC, CRect rect, COLORREF clr) {
  DrawFace(pDC, rect, clr);
  Draw3DSunkenRect(pDC, rect);
}

void CBaseDrawHelper::Draw3DEmbossRect(CDC* pDC, CRect rect) { SystemDoubleEdge(pDC, rect, false); }

void CBaseDrawHelper::Draw3DEmbossFrameBox(CDC* pDC, CRect rect, COLORREF clr) {
  DrawFace(pDC, rect, clr);
  Draw3DEmbossRect(pDC, rect);
}

void CBaseDrawHelper::DrawSunkenRect(CDC* pDC, CRect rect, COLORREF clr) {
  rect.right -= 1;
  rect.bottom -= 1;
  pDC->Draw3dRect(&rect, ShadowOf(clr), GetSysColor(COLOR_BTNHIGHLIGHT));
  Draw3DRect(pDC, rect, clr);
}

void CBaseDrawHelper::Draw3DGradientFrame(CDC* pDC, CRect rect, COLORREF clr) {
  DrawGradientFace(pDC, rect, clr);
  RaisedEdges(pDC, rect, clr);
}

void CBaseDrawHelper::DrawGradientFace(CDC* pDC, CRect rect, COLORREF clr) {
  DrawGradientFace(pDC, rect, clr, kDefaultBands[0], kDefaultBands[1], kDefaultBands[2], kDefaultBands[3]);
}

void CBaseDrawHelper::DrawGradientFace(CDC* pDC, CRect rect, COLORREF clr, float f0, float f1, float f2,
                                       float f3) {
  const int h = rect.Height();
  if (h <= 0 || rect.Width() <= 0) return;
  const COLORREF darker = DarkerOf(clr);
  const int l = rect.left, r = rect.right, t = rect.top, b = rect.bottom;
  Band(pDC, l, t, r, b - Part(h, 1 - f0), GetSysColor(COLOR_WINDOW), clr);
  Band(pDC, l, t + Part(h, f0), r, b - Part(h, 1 - f0 - f1), clr, darker);
  Band(pDC, l, t + Part(h, f0 + f1), r, b - Part(h, 1 - f0 - f1 - f2), darker, clr);
  const int solidTop = t + Part(h, f0 + f1 + f2), solidBottom = b - Part(h, f3);
  if (solidBottom > solidTop) pDC->FillSolidRect(CRect(l, solidTop, r, solidBottom), clr);
  Band(pDC, l, t + Part(h, 1 - f3), r, b, clr, LightenColor(150, clr));
}

void CBaseDrawHelper::Draw3DGradientFrameBox(CDC* pDC, CRect rect, COLORREF clr, int nBorder) {
  Draw3DGradientFrame(pDC, rect, clr);
  DrawBorder(pDC, rect, nBorder);
}

void CBaseDrawHelper::DrawGradientFill(CDC* pDC, CRect rect, COLORREF clrTop, COLORREF clrBottom) {
  TRIVERTEX vertices[2] = {};
  vertices[0].x = rect.left;
  vertices[0].y = rect.top;
  vertices[0].Red = static_cast<COLOR16>(GetRValue(clrTop) << 8);
  vertices[0].Green = static_cast<COLOR16>(GetGValue(clrTop) << 8);
  vertices[0].Blue = static_cast<COLOR16>(GetBValue(clrTop) << 8);
  vertices[1].x = rect.right;
  vertices[1].y = rect.bottom;
  vertices[1].Red = static_cast<COLOR16>(GetRValue(clrBottom) << 8);
  vertices[1].Green = static_cast<COLOR16>(GetGValue(clrBottom) << 8);
  vertices[1].Blue = static_cast<COLOR16>(GetBValue(clrBottom) << 8);
  GRADIENT_RECT mesh{0, 1};
  pDC->GradientFill(vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

COLORREF CBaseDrawHelper::DarkenColor(int nAmount, COLORREF clr) { return Scale(clr, 255 - nAmount); }

COLORREF CBaseDrawHelper::LightenColor(int nAmount, COLORREF clr) {
  auto lighten = [nAmount](int channel) { return Channel(channel + MulDiv(255 - channel, nAmount, 255)); };
  return RGB(lighten(GetRValue(clr)), lighten(GetGValue(clr)), lighten(GetBValue(clr)));
}

void CBaseDrawHelper::DrawUpTriangle(CDC* pDC, CPoint pt, CSize size) {
  Wedge(pDC, pt, 1, std::max<int>(size.cx, 18) / 4);
}

void CBaseDrawHelper::DrawDnTriangle(CDC* pDC, CPoint pt, CSize size) {
  Wedge(pDC, pt, -1, std::max<int>(size.cx, 18) / 4);
}

void CBaseDrawHelper::DrawUpArrow(CDC* pDC, CPoint pt, CSize size) {
  const long long n = size.cx, x = pt.x, y = pt.y;
  Wedge(pDC, pt, 1, size.cx);
  pDC->Rectangle(Held(x - n / 3), Held(y + n), Held(x + n / 3 + 1), Held(y + size.cy + n));
}

void CBaseDrawHelper::DrawDnArrow(CDC* pDC, CPoint pt, CSize size) {
  const long long n = size.cx, x = pt.x, y = pt.y;
  Wedge(pDC, pt, -1, size.cx);
  // The shaft runs upward from the head: its corners given bottom first.
  CRect shaft(Held(x - n / 3), Held(y - n + 1), Held(x + n / 3 + 1), Held(y - size.cy - n + 1));
  shaft.NormalizeRect();
  pDC->Rectangle(shaft.left, shaft.top, shaft.right, shaft.bottom);
}

void CBaseDrawHelper::DrawArrowButton(CDC* pDC, CRect rect, int, int, int) {
  const int mid = rect.top + (rect.bottom - rect.top) / 2;
  const int cx = (rect.left + rect.right) / 2;
  const CSize size(rect.right - rect.left - 1, (mid - rect.top) / 2 - 1);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_WINDOWTEXT);

  CRect upper(rect.left, rect.top, rect.right, mid);
  Draw3DFrame(pDC, upper, face);
  Frame(pDC, upper, text);
  DrawUpTriangle(pDC, CPoint(cx, (rect.top + mid) / 2 - 2), size);

  CRect lower(rect.left, mid, rect.right, rect.bottom);
  Draw3DFrame(pDC, lower, face);
  Frame(pDC, lower, text);
  DrawDnTriangle(pDC, CPoint(cx, (mid + rect.bottom) / 2 + 1), size);
}

void CBaseDrawHelper::SetLayedWndAttributes(HWND hWnd) { ::SetLayeredWindowAttributes(hWnd, 0, 255, LWA_ALPHA); }

void CBaseDrawHelper::DrawUpLimitMark(CDC* pDC, CRect rect, COLORREF clr) { LimitArrowMark(pDC, rect, clr, 1); }
void CBaseDrawHelper::DrawDownLimitMark(CDC* pDC, CRect rect, COLORREF clr) { LimitArrowMark(pDC, rect, clr, -1); }
void CBaseDrawHelper::DrawUpMark(CDC* pDC, CRect rect, COLORREF clr) { TriangleMark(pDC, rect, clr, 1); }
void CBaseDrawHelper::DrawDownMark(CDC* pDC, CRect rect, COLORREF clr) { TriangleMark(pDC, rect, clr, -1); }

}  // namespace formparts
