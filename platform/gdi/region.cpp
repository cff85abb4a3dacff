// Regions: creation from rectangles, rounded rectangles, ellipses and polygons, combining,
// queries, painting; and the bridge that lets the window manager read and write HRGNs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_internal.h"
#include "platform/winkernel.h"

using namespace platform;
using namespace platform::gdi;

namespace {

HRGN NewRegion(Region r) {
  auto o = std::make_shared<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(Insert(o));
}

// Lets callers pass opposite corners in either order: (10, 8, 2, 3) becomes {2, 3, 10, 8}.
RECT Ordered(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

}  // namespace

HRGN WINAPI CreateRectRgn(int l, int t, int r, int b) { return NewRegion(Region(Ordered(l, t, r, b))); }

HRGN WINAPI CreateRectRgnIndirect(const RECT* rc) {
  if (!rc) return nullptr;
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN WINAPI ExtCreateRegion(const XFORM* xf, DWORD size, const RGNDATA* data) {
  RGNDATAHEADER head{};
  if (!data || size < sizeof(head)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::memcpy(&head, data, sizeof(head));
  // Dividing the available bytes, instead of multiplying nCount, keeps a huge count from
  // overflowing and passing the test. The subtraction can't wrap, since size was checked against
  // the header above.
  if (head.dwSize != sizeof(head) || head.iType != RDH_RECTANGLES || head.nCount > (size - sizeof(head)) / sizeof(RECT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Scaling and moving only: a rotated or sheared rectangle is no rectangle.
  if (xf && (xf->eM12 != 0 || xf->eM21 != 0)) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  // y selects the vertical scale and offset; without a transform the value passes through. With
  // scale 1.5 and offset 2, 10 maps to 17.
  auto map = [xf](LONG v, bool y) -> LONG {
    if (!xf) return v;
    double m = y ? xf->eM22 : xf->eM11, d = y ? xf->eDy : xf->eDx;
    return static_cast<LONG>(std::lround(v * m + d));
  };
  const char* rects = reinterpret_cast<const char*>(data) + sizeof(head);
  Region r;
  for (DWORD i = 0; i < head.nCount; ++i) {
    RECT rc;
    std::memcpy(&rc, rects + i * sizeof(RECT), sizeof(rc));
    // A negative scale swaps the edges, so they are ordered again: scale -1 turns 2..6 into
    // -6..-2. Rectangles that shrink to nothing are left out.
    RECT m = Ordered(map(rc.left, false), map(rc.top, true), map(rc.right, false), map(rc.bottom, true));
    if (m.right > m.left && m.bottom > m.top) r.Add(m);
  }
  return NewRegion(std::move(r));
}

// The shape is rasterised to rows and then turned into rectangles, so the region holds whole
// pixels. Corner sizes below 2 give square corners.
HRGN WINAPI CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  RECT box = Ordered(l, t, r, b);
  SpanSet s;
  RoundRectSpans(box.left, box.top, box.right, box.bottom, w, h, &s);
  return NewRegion(s.ToRegion());
}

HRGN WINAPI CreateEllipticRgn(int l, int t, int r, int b) {
  RECT box = Ordered(l, t, r, b);
  SpanSet s;
  EllipseSpans(box.left, box.top, box.right, box.bottom, &s);
  return NewRegion(s.ToRegion());
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rc) {
  if (!rc) return nullptr;
  return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

// pts holds the polygons back to back, and counts tells how many points belong to each. They are
// scan converted together, so with the alternate fill mode an outline inside another cuts a hole.
HRGN WINAPI CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int n, int mode) {
  if (!pts || !counts || n < 1) return nullptr;
  std::vector<std::vector<POINT>> polys;
  size_t off = 0;
  for (int i = 0; i < n; ++i) {
    if (counts[i] < 0 || counts[i] > 1000000) return nullptr;
    polys.emplace_back(pts + off, pts + off + counts[i]);
    off += static_cast<size_t>(counts[i]);
  }
  SpanSet s;
  PolygonSpans(polys, mode, &s);
  return NewRegion(s.ToRegion());
}

HRGN WINAPI CreatePolygonRgn(const POINT* pts, int count, int mode) {
  INT n = count;
  return CreatePolyPolygonRgn(pts, &n, 1, mode);
}

// dst must be an existing region. The result is built in a local copy and stored last, so dst may
// be the same as a or b, and an unknown mode leaves it unchanged.
int WINAPI CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  Lock lock(Mutex());
  RegionObj* d = GetRegion(dst);
  RegionObj* ra = GetRegion(a);
  RegionObj* rb = GetRegion(b);
  if (!d || !ra || (mode != RGN_COPY && !rb)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  Region out = ra->rgn;
  switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: out.Intersect(rb->rgn); break;
    case RGN_OR: out.Add(rb->rgn); break;
    case RGN_DIFF: out.Subtract(rb->rgn); break;
    // Union minus intersection. For 0..10 and 5..15 the union is 0..15 and the shared part 5..10,
    // which leaves 0..5 and 10..15.
    case RGN_XOR: {
      Region both = ra->rgn;
      both.Intersect(rb->rgn);
      out.Add(rb->rgn);
      out.Subtract(both);
      break;
    }
    default: return ERROR;
  }
  d->rgn = std::move(out);
  return d->rgn.Complexity();
}

BOOL WINAPI SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
  Lock lock(Mutex());
  RegionObj* o = GetRegion(rgn);
  if (!o) return FALSE;
  o->rgn = Region(Ordered(l, t, r, b));
  return TRUE;
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
  Lock lock(Mutex());
  RegionObj* ra = GetRegion(a);
  RegionObj* rb = GetRegion(b);
  if (!ra || !rb) return ERROR;
  return ra->rgn == rb->rgn ? TRUE : FALSE;
}

int WINAPI OffsetRgn(HRGN rgn, int dx, int dy) {
  Lock lock(Mutex());
  RegionObj* o = GetRegion(rgn);
  if (!o) return ERROR;
  o->rgn.Offset(dx, dy);
  return o->rgn.Complexity();
}

int WINAPI GetRgnBox(HRGN rgn, LPRECT rect) {
  Lock lock(Mutex());
  RegionObj* o = GetRegion(rgn);
  if (!o || !rect) return ERROR;
  *rect = o->rgn.Bounds();
  return o->rgn.Complexity();
}

BOOL WINAPI PtInRegion(HRGN rgn, int x, int y) {
  Lock lock(Mutex());
  RegionObj* o = GetRegion(rgn);
  return o && o->rgn.Contains(POINT{x, y}) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rc) {
  Lock lock(Mutex());
  RegionObj* o = GetRegion(rgn);
  if (!o || !rc) return FALSE;
  return o->rgn.Intersects(Ordered(rc->left, rc->top, rc->right, rc->bottom)) ? TRUE : FALSE;
}

// Call with null data to learn the size, then again with a buffer. Three rectangles need a 32-byte
// header plus 48 bytes, so 80. A smaller buffer returns 0 and is not written to.
DWORD WINAPI GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data) {
  Lock lock(Mutex());
  RegionObj* o = GetRegion(rgn);
  if (!o) return 0;
  const auto& rects = o->rgn.Rects();
  DWORD need = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  if (!data) return need;
  if (size < need) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  data->rdh.rcBound = o->rgn.Bounds();
  // Top-to-bottom, left-to-right, as callers walking the list expect.
  std::vector<RECT> sorted = rects;
  std::sort(sorted.begin(), sorted.end(),
            [](const RECT& a, const RECT& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  std::memcpy(data->Buffer, sorted.data(), sorted.size() * sizeof(RECT));
  return need;
}

// ---- Painting regions ----------------------------------------------------------------

namespace {

// The region (logical coordinates) as device pixels.
SpanSet RegionToDevice(DC* d, const Region& r) {
  // Going through a SpanSet merges rectangles that come to overlap in device pixels, so each pixel
  // is painted once.
  SpanSet s;
  for (const RECT& rc : r.Rects()) s.AddRect(RectToDevice(d, rc.left, rc.top, rc.right, rc.bottom));
  return s;
}

// The lock is held until painting ends, because the region is read through a pointer and the Paint
// may point at the brush. With invert set, brush and rop2 are ignored.
BOOL PaintRegion(HDC dc, HRGN rgn, HBRUSH brush, int rop2, bool invert) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  RegionObj* o = GetRegion(rgn);
  if (!d || !o) return FALSE;
  Canvas c;
  // Having no canvas to draw on counts as success, not failure.
  if (!MakeCanvas(d, &c)) return TRUE;
  SpanSet s = RegionToDevice(d, o->rgn);
  Paint p;
  if (invert) p.color = 0;
  else p = BrushPaint(d, brush);
  s.Paint(c, p, invert ? R2_NOT : rop2);
  return TRUE;
}

}  // namespace

BOOL WINAPI FillRgn(HDC dc, HRGN rgn, HBRUSH brush) { return PaintRegion(dc, rgn, brush, R2_COPYPEN, false); }

// Locks so that the DC's brush and mode can be read, then PaintRegion locks again on the same
// thread; Mutex must allow that.
BOOL WINAPI PaintRgn(HDC dc, HRGN rgn) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  return PaintRegion(dc, rgn, d->s.brush, d->s.rop2, false);
}

BOOL WINAPI InvertRgn(HDC dc, HRGN rgn) { return PaintRegion(dc, rgn, nullptr, R2_NOT, true); }

BOOL WINAPI FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  RegionObj* o = GetRegion(rgn);
  if (!d || !o || w < 0 || h < 0) return FALSE;
  // The frame: pixels of the region within w/h of its outside.
  Region inner = o->rgn;
  Region shifted;
  // A point stays in inner only if the region also covers the points w to its left and right and,
  // below, h above and under it. For 20 by 10 with w = 2 and h = 1, inner is 2..18 by 1..9. Shifts
  // are in logical units, before conversion to device pixels.
  for (int dx : {-w, w}) {
    shifted = o->rgn;
    shifted.Offset(dx, 0);
    inner.Intersect(shifted);
  }
  for (int dy : {-h, h}) {
    shifted = o->rgn;
    shifted.Offset(0, dy);
    inner.Intersect(shifted);
  }
  Region frame = o->rgn;
  frame.Subtract(inner);
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  SpanSet s = RegionToDevice(d, frame);
  s.Paint(c, BrushPaint(d, brush), R2_COPYPEN);
  return TRUE;
}

// ---- The window manager's bridge -----------------------------------------------------

namespace platform::gdi {

class Bridge : public RegionBridge {
 public:
  // Hands out the region's contents under the lock, so the caller needs no pointer into the
  // handle's object afterwards.
  bool Read(HRGN rgn, Region* out) override {
    Lock lock(Mutex());
    RegionObj* o = GetRegion(rgn);
    if (!o) return false;
    *out = o->rgn;
    return true;
  }
  bool Write(HRGN rgn, const Region& region) override {
    Lock lock(Mutex());
    RegionObj* o = GetRegion(rgn);
    if (!o) return false;
    o->rgn = region;
    return true;
  }
  void Delete(HRGN rgn) override { DeleteObject(rgn); }
};

// Created on first use, which C++ makes thread-safe for a local static. It is not deleted, so it
// remains usable while other statics are destroyed at exit.
RegionBridge* TheRegionBridge() {
  static Bridge* b = new Bridge;
  return b;
}

}  // namespace platform::gdi
