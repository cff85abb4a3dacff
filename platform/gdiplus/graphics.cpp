// Graphics objects on DCs: clips, and every drawing call rendered by cairo into a scratch
// copy of the target's pixels that goes back into the DC within its clip.
#include <algorithm>
#include <cmath>
#include <new>

#include "gdiplus_internal.h"
#include "platform/detail/gdi.h"

using namespace Gdiplus;
using platform::gdiplus::Live;

// Turns the flat GDI+ calls into cairo drawing. A drawing call checks the library state and its
// arguments, packs the pen or brush into an Op and gives Render a callback that adds the path.
// Render then takes one of two routes: straight into the pixels of a plain 32-bit memory DC, or
// through a scratch bitmap copied from the DC and back. The in-place state lives in GpGraphics
// from the first call until ReleaseDirect drops it. Path callbacks see whole coordinates as pixel
// centres, so fills that should start at pixel edges subtract 0.5.
#define GDIP_LIVE() \
  if (!Live()) return GdiplusNotInitialized

namespace platform::gdiplus {
// The clip setters below pass in a newly made region and never delete it, so CombineInto has to
// take ownership of other.
Status CombineInto(HRGN* target, HRGN other, CombineMode mode);
HRGN RectRegion(REAL x, REAL y, REAL w, REAL h);
}  // namespace platform::gdiplus

namespace Gdiplus::DllExports {

// ReleaseDirect comes first because it still looks at the DC and its bitmap. The scratch bitmap
// can be deleted only after it has left its DC. The target dc itself belongs to the caller and is
// left alone.
GpGraphics::~GpGraphics() {
  platform::gdiplus::ReleaseDirect(this);
  if (clip) DeleteObject(clip);
  if (scratchDC) {
    SelectObject(scratchDC, scratchOld);
    DeleteDC(scratchDC);
  }
  if (scratch) DeleteObject(scratch);
}

}  // namespace Gdiplus::DllExports

namespace platform::gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Shift 24 is alpha, 16 red, 8 green and 0 blue; a byte of 0x80 becomes 128 / 255, about 0.502.
double Channel(ARGB c, int shift) { return ((c >> shift) & 0xFF) / 255.0; }

// Makes sure the scratch bitmap is at least w by h. It only grows, each side on its own: a 100 by
// 50 bitmap asked for 60 by 80 becomes 100 by 80. Old contents are not carried over. If creation
// fails, the previous bitmap is still selected and usable.
bool EnsureScratch(GpGraphics* g, int w, int h) {
  if (g->scratch && g->scratchW >= w && g->scratchH >= h) return true;
  const int nw = std::max(w, g->scratchW), nh = std::max(h, g->scratchH);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = nw;
  // A negative height asks for a top-down bitmap, so row 0 comes first in memory, as cairo
  // expects.
  bi.bmiHeader.biHeight = -nh;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) return false;
  if (!g->scratchDC) {
    g->scratchDC = CreateCompatibleDC(nullptr);
    if (!g->scratchDC) {
      DeleteObject(bmp);
      return false;
    }
    g->scratchOld = SelectObject(g->scratchDC, bmp);
  } else {
    // The new bitmap replaces the old one in the DC before the old one is deleted, since a
    // selected bitmap cannot be. scratchOld keeps the DC's original bitmap from the first time and
    // must not be overwritten here.
    SelectObject(g->scratchDC, bmp);
    DeleteObject(g->scratch);
  }
  g->scratch = bmp;
  g->scratchBits = static_cast<uint32_t*>(bits);
  g->scratchW = nw;
  g->scratchH = nh;
  return true;
}

// Intersects r with by. Rectangles that do not meet leave r with crossed edges, so callers test
// left < right and top < bottom afterwards.
void Bound(RECT* r, const RECT& by) {
  r->left = std::max(r->left, by.left);
  r->top = std::max(r->top, by.top);
  r->right = std::min(r->right, by.right);
  r->bottom = std::min(r->bottom, by.bottom);
}

// The pixels of a memory DC on a 32-bit bitmap without a mapping, which a call draws into
// in place; false sends the call through the scratch copy. The DC's clip region, when it
// has one, is handed out in *clip.
bool DirectPixels(HDC dc, platform::PixelBuffer* buf, POINT* origin, HRGN* clip) {
  *clip = nullptr;
  // In-place drawing bypasses GDI's coordinate mapping, so any mapping mode or origin that moves
  // logical 0, 0 sends the call to the scratch route.
  if (GetObjectType(dc) != OBJ_MEMDC || GetMapMode(dc) != MM_TEXT) return false;
  POINT zero{0, 0};
  if (!LPtoDP(dc, &zero, 1) || zero.x != 0 || zero.y != 0) return false;
  BITMAP bm{};
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  if (!bitmap || GetObject(bitmap, sizeof bm, &bm) == 0 || bm.bmBitsPixel != 32) return false;
  DIBSECTION ds{};
  // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns less,
  // and the depth check above has to do.
  if (GetObject(bitmap, sizeof ds, &ds) == sizeof ds && ds.dsBmih.biBitCount != 32) return false;
  if (!platform::DCPixels(dc, buf, origin) || !buf->pixels || buf->width <= 0 || buf->height <= 0) return false;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 for a region, 0 for none and -1 on error. On 1 the region passes to the
  // caller, who must delete it; otherwise it is deleted here, and an error refuses in-place
  // drawing rather than ignoring a clip.
  const int clipped = GetClipRgn(dc, rgn);
  if (clipped == 1) {
    *clip = rgn;
  } else {
    DeleteObject(rgn);
    if (clipped != 0) return false;
  }
  return true;
}

}  // namespace

void SetColorSource(cairo_t* cr, ARGB c) {
  cairo_set_source_rgba(cr, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
}

bool SetBrushSource(cairo_t* cr, const GpBrush* brush) {
  if (!brush) return false;
  if (brush->kind == GpBrush::Kind::Solid) {
    SetColorSource(cr, static_cast<const GpSolidFill*>(brush)->color);
    return true;
  }
  const auto* lg = static_cast<const GpLineGradient*>(brush);
  const RectF& r = lg->rect;
  // The default axis runs left to right along the rectangle's top; the cases below move its ends.
  // flip records whether neighbouring tiles are mirrored along that axis, so a vertical gradient
  // looks at the Y flips and a horizontal one at the X flips.
  double x0 = r.X, y0 = r.Y, x1 = r.X + r.Width, y1 = r.Y;
  bool flip = false;
  switch (lg->mode) {
    case LinearGradientModeVertical:
      x1 = r.X;
      y1 = r.Y + r.Height;
      flip = lg->wrap == WrapModeTileFlipY || lg->wrap == WrapModeTileFlipXY;
      break;
    case LinearGradientModeForwardDiagonal:
      y1 = r.Y + r.Height;
      flip = lg->wrap != WrapModeTile;
      break;
    case LinearGradientModeBackwardDiagonal:
      x0 = r.X + r.Width;
      x1 = r.X;
      y1 = r.Y + r.Height;
      flip = lg->wrap != WrapModeTile;
      break;
    default:
      flip = lg->wrap == WrapModeTileFlipX || lg->wrap == WrapModeTileFlipXY;
      break;
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  auto stop = [&](double at, ARGB c) {
    cairo_pattern_add_color_stop_rgba(p, at, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
  };
  stop(0, lg->color1);
  stop(1, lg->color2);
  // Past the axis the colours start over or run backwards. With a horizontal axis from x = 10 to
  // 110, x = 120 shows the 10 percent colour when repeated and the 90 percent colour when
  // reflected.
  cairo_pattern_set_extend(p, flip ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, p);
  // cr holds its own reference after cairo_set_source, so this drops just the local one.
  cairo_pattern_destroy(p);
  return true;
}

void SetPenStroke(cairo_t* cr, const GpPen* pen) {
  // Thinner than a pixel draws one pixel wide.
  const double w = std::max<double>(1.0, std::fabs(pen->width));
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  switch (pen->join) {
    case LineJoinRound: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
    case LineJoinBevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
    default: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
  }
  // Dash patterns in pen widths.
  static const double kDash[] = {3, 1}, kDot[] = {1, 1}, kDashDot[] = {3, 1, 1, 1}, kDashDotDot[] = {3, 1, 1, 1, 1, 1};
  const double* pattern = nullptr;
  int n = 0;
  switch (pen->dash) {
    case DashStyleDash: pattern = kDash, n = 2; break;
    case DashStyleDot: pattern = kDot, n = 2; break;
    case DashStyleDashDot: pattern = kDashDot, n = 4; break;
    case DashStyleDashDotDot: pattern = kDashDotDot, n = 6; break;
    default: break;
  }
  // Six entries hold the longest pattern above; a longer one would need a larger array. A DashDot
  // pen of width 2 becomes 6, 2, 2, 2.
  double scaled[6];
  for (int i = 0; i < n; ++i) scaled[i] = pattern[i] * w;
  // With n = 0 this switches dashing off, so a solid pen also clears a pattern set earlier on the
  // same context.
  cairo_set_dash(cr, scaled, n, 0);
  SetColorSource(cr, pen->color);
}

void AddEllipse(cairo_t* cr, double x, double y, double w, double h) {
  // A zero side would make the scale below singular and put the cairo context into an error state,
  // which would outlast this call on the reused in-place context.
  if (w == 0 || h == 0) return;
  // Without a new sub-path, cairo_arc would join the ellipse to the previous figure with a line.
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The scale is undone before anything is stroked; otherwise the pen would be stretched along
  // with the circle. The path itself survives cairo_restore.
  cairo_restore(cr);
  cairo_close_path(cr);
}

void AddPie(cairo_t* cr, double x, double y, double w, double h, double start, double sweep) {
  if (w == 0 || h == 0) return;
  // More than a full turn adds nothing, so 400 degrees is cut to 360. Starting at 0, a sweep of 90
  // runs from the right-hand point of the ellipse to the bottom one.
  sweep = std::clamp(sweep, -360.0, 360.0);
  const double a0 = start * kPi / 180, a1 = (start + sweep) * kPi / 180;
  const double cx = x + w / 2, cy = y + h / 2;
  cairo_new_sub_path(cr);
  // Starting at the centre makes cairo_arc add the first straight side by itself, and closing the
  // path adds the second.
  cairo_move_to(cr, cx, cy);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, w / 2, h / 2);
  // y grows downwards, so cairo's positive angles already run clockwise on screen.
  if (sweep >= 0) cairo_arc(cr, 0, 0, 1, a0, a1);
  else cairo_arc_negative(cr, 0, 0, 1, a0, a1);
  cairo_restore(cr);
  cairo_close_path(cr);
}

void ReplayPath(cairo_t* cr, const GpPath& path) {
  for (const Figure& f : path.figures) {
    switch (f.kind) {
      case Figure::Kind::Lines:
        if (f.points.empty()) break;
        cairo_move_to(cr, f.points[0].X, f.points[0].Y);
        for (size_t i = 1; i < f.points.size(); ++i) cairo_line_to(cr, f.points[i].X, f.points[i].Y);
        // An open figure lacks its last side only when stroked, because cairo closes sub-paths
        // itself when filling.
        if (f.closed) cairo_close_path(cr);
        break;
      case Figure::Kind::Rectangle:
        cairo_rectangle(cr, f.x, f.y, f.w, f.h);
        break;
      case Figure::Kind::Ellipse:
        AddEllipse(cr, f.x, f.y, f.w, f.h);
        break;
      case Figure::Kind::Pie:
        AddPie(cr, f.x, f.y, f.w, f.h, f.start, f.sweep);
        break;
    }
  }
}

// Draws one call on cr, whose user space is the DC's logical space, within area.
void DrawOp(GpGraphics* g, const Op& op, const std::function<void(cairo_t*)>& build, cairo_t* cr, const RECT& area,
            bool aa) {
  // The clip is set before the half-pixel shift because region rectangles are whole pixels. If
  // none of them meets area, the empty path clips away everything, as it should.
  if (g->clip) {
    for (const RECT& r : RegionRects(g->clip)) {
      RECT c = r;
      Bound(&c, area);
      if (c.left < c.right && c.top < c.bottom) cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    }
    cairo_clip(cr);
  }
  cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  if (op.clear) {
    SetColorSource(cr, op.clearColor);
    // SOURCE replaces the pixels instead of blending over them, so a translucent clear colour does
    // not let the old picture through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
  } else if (op.paints) {
    build(cr);
  } else {
    // Pixel centres on integer coordinates.
    cairo_translate(cr, 0.5, 0.5);
    build(cr);
    if (op.pen) {
      SetPenStroke(cr, op.pen);
      cairo_stroke(cr);
    } else {
      cairo_set_fill_rule(cr, op.rule);
      SetBrushSource(cr, op.brush);
      cairo_fill(cr);
    }
  }
}

// Ends in-place drawing: drops the cairo objects, clears the top bytes inside dirtyTop and forgets
// the bitmap and the stored clip. Because directChecked is reset too, the next drawing call
// examines the DC afresh.
void ReleaseDirect(GpGraphics* g) {
  if (g->directCr) {
    cairo_destroy(g->directCr);
    cairo_surface_destroy(g->directSurface);
    g->directCr = nullptr;
    g->directSurface = nullptr;
  }
  // Only while the bitmap is still the DC's: its pixels are where they were.
  const RECT& d = g->dirtyTop;
  // If another bitmap has been selected since, directPixels may point at freed memory, so nothing
  // is written.
  if (g->directPixels && d.left < d.right && d.top < d.bottom && GetObjectType(g->dc) == OBJ_MEMDC &&
      GetCurrentObject(g->dc, OBJ_BITMAP) == g->directBitmap) {
    for (int y = std::max(0, static_cast<int>(d.top)); y < std::min(g->directHeight, static_cast<int>(d.bottom)); ++y) {
      uint32_t* row = g->directPixels + y * g->directStride;
      const int x1 = std::min(g->directWidth, static_cast<int>(d.right));
      for (int x = std::max(0, static_cast<int>(d.left)); x < x1; ++x) row[x] &= 0x00FFFFFF;
    }
  }
  g->dirtyTop = RECT{0, 0, 0, 0};
  if (g->deviceClip) DeleteObject(g->deviceClip);
  g->deviceClip = nullptr;
  g->directPixels = nullptr;
  g->directBitmap = nullptr;
  g->directChecked = false;
}

namespace {

// The context drawing in place into the DC's bitmap, or null for the copy path.
cairo_t* DirectContext(GpGraphics* g) {
  // Being checked without a context means the DC was refused earlier; that answer stands until
  // ReleaseDirect. A context is reused while the same bitmap is selected, and a changed bitmap
  // starts the examination over.
  if (g->directChecked) {
    if (!g->directCr) return nullptr;
    if (GetCurrentObject(g->dc, OBJ_BITMAP) == g->directBitmap) return g->directCr;
    ReleaseDirect(g);
  }
  g->directChecked = true;
  platform::PixelBuffer buf;
  POINT origin{0, 0};
  if (!DirectPixels(g->dc, &buf, &origin, &g->deviceClip)) return nullptr;
  g->directBitmap = GetCurrentObject(g->dc, OBJ_BITMAP);
  g->directPixels = buf.pixels;
  g->directWidth = buf.width;
  g->directHeight = buf.height;
  g->directStride = buf.stride;
  // Buffer rows run upwards in memory for a bottom-up bitmap: a flip keeps cairo's rows.
  uint32_t* base = buf.stride >= 0 ? buf.pixels : buf.pixels + (buf.height - 1) * buf.stride;
  // The stride counts pixels and may be negative, while cairo wants a positive byte count from the
  // lowest address. For three rows and a stride of -10, base lies 20 pixels before buf.pixels, at
  // the picture's last row.
  const int strideBytes = static_cast<int>((buf.stride >= 0 ? buf.stride : -buf.stride) * 4);
  g->directSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(base), CAIRO_FORMAT_RGB24,
                                                         buf.width, buf.height, strideBytes);
  g->directCr = cairo_create(g->directSurface);
  if (buf.stride < 0) {
    cairo_matrix_t flip;
    // Maps y to height - y. With three rows, picture row 0 lands on memory row 2, which is where
    // buf.pixels points.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, buf.height);
    cairo_set_matrix(g->directCr, &flip);
    // Edges on pixel centres keep the side they fall to without the flip.
    cairo_translate(g->directCr, 0, -1.0 / 64);
  }
  cairo_translate(g->directCr, origin.x, origin.y);
  return g->directCr;
}

// Extends a bounding box, with an empty one replaced outright. The result may include gaps: x
// ranges 0 to 10 and 90 to 100 give 0 to 100.
void Grow(RECT* into, const RECT& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (into->left >= into->right) {
    *into = r;
    return;
  }
  into->left = std::min(into->left, r.left);
  into->top = std::min(into->top, r.top);
  into->right = std::max(into->right, r.right);
  into->bottom = std::max(into->bottom, r.bottom);
}

RECT Outward(double x1, double y1, double x2, double y2) {
  // Large values are limited before the cast, since converting a double that does not fit an int
  // is undefined. The extra pixel on each side absorbs rounding: 2.3 to 5.6 becomes 1 to 7.
  const double lim = kInfinite;
  return RECT{static_cast<int>(std::floor(std::max(x1, -lim))) - 1, static_cast<int>(std::floor(std::max(y1, -lim))) - 1,
              static_cast<int>(std::ceil(std::min(x2, lim))) + 1, static_cast<int>(std::ceil(std::min(y2, lim))) + 1};
}

bool Meets(const RECT& a, const RECT& b) {
  // Right and bottom edges are exclusive, so ranges 0 to 5 and 5 to 9 do not meet.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The graphics clip within the DC's clip region: a region the caller deletes when *own.
HRGN EffectiveClip(GpGraphics* g, bool* own) {
  *own = false;
  if (!g->deviceClip) return g->clip;
  if (!g->clip) return g->deviceClip;
  // Only when both clips exist is a new region made and owned by the caller. A lone clip is
  // returned as it is and must not be deleted, and null means unclipped.
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(both, g->clip, g->deviceClip, RGN_AND);
  *own = true;
  return both;
}

// One call drawn in place: the clip, the path, its extent for the top bytes, the paint. A
// call whose extent misses the clip is not drawn at all.
Status RenderDirect(GpGraphics* g, const Op& op, const std::function<void(cairo_t*)>& build, cairo_t* cr, bool aa) {
  RECT box{0, 0, g->directWidth, g->directHeight};
  bool ownClip = false;
  HRGN clip = EffectiveClip(g, &ownClip);
  // Deletes the combined region on all of the returns below, the early ones included, and leaves
  // borrowed regions alone.
  struct Drop {
    HRGN r;
    bool own;
    ~Drop() {
      if (own) DeleteObject(r);
    }
  } drop{clip, ownClip};
  if (clip) {
    RECT c{};
    if (GetRgnBox(clip, &c) == NULLREGION) return Ok;
    Bound(&box, c);
  }
  if (box.left >= box.right || box.top >= box.bottom) return Ok;
  if (op.paints && !Meets(Outward(op.bounds.X, op.bounds.Y, op.bounds.X + op.bounds.Width,
                                  op.bounds.Y + op.bounds.Height), box)) {
    return Ok;
  }
  // GDI may have written to these pixels since cairo last drew, so cairo is told to drop anything
  // it remembers of them.
  cairo_surface_mark_dirty(g->directSurface);
  cairo_save(cr);
  if (clip) {
    for (const RECT& r : RegionRects(clip)) {
      RECT c = r;
      Bound(&c, box);
      if (c.left < c.right && c.top < c.bottom) cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    }
    cairo_clip(cr);
  }
  cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  RECT touched = box;
  if (op.clear) {
    SetColorSource(cr, op.clearColor);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
  } else if (op.paints) {
    touched = Outward(op.bounds.X, op.bounds.Y, op.bounds.X + op.bounds.Width, op.bounds.Y + op.bounds.Height);
    build(cr);
  } else {
    cairo_translate(cr, 0.5, 0.5);
    build(cr);
    // The path's own box, widened by the pen's reach: enough for the top bytes and the
    // clip test, without tracing the stroke twice.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The extents come back in the shifted user space, hence the 0.5 added below. A horizontal
    // line at y = 3 with a bevel pen of width 1 reaches 3 to 4, and Outward makes that 2 to 5.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    const double reach = op.pen ? std::max<double>(1.0, std::fabs(op.pen->width)) * StrokeReach(op.pen) : 0;
    touched = Outward(x1 + 0.5 - reach, y1 + 0.5 - reach, x2 + 0.5 + reach, y2 + 0.5 + reach);
    if (!Meets(touched, box)) {
      // cairo_restore does not discard the path. As the context is reused, leaving it would add
      // this figure to the next call's drawing.
      cairo_new_path(cr);
      cairo_restore(cr);
      return Ok;
    }
    if (op.pen) {
      SetPenStroke(cr, op.pen);
      cairo_stroke(cr);
    } else {
      cairo_set_fill_rule(cr, op.rule);
      SetBrushSource(cr, op.brush);
      cairo_fill(cr);
    }
  }
  // Takes away the clip, the shift and the operator, so the next call starts from the base matrix
  // set up in DirectContext.
  cairo_restore(cr);
  cairo_surface_flush(g->directSurface);
  Bound(&touched, box);
  // Remembers where top bytes may have been marked; ReleaseDirect clears them in one go instead of
  // after each call.
  Grow(&g->dirtyTop, touched);
  return Ok;
}

}  // namespace

// cairo's default miter limit is 10, so a sharp corner can reach 10 / 2 = 5 widths from the path,
// and other joins half a width. A pen of width 3 reaches 15 or 1.5 pixels. Setting another limit
// in SetPenStroke would mean changing the 5.0 too.
double StrokeReach(const GpPen* pen) { return pen->join == LineJoinMiter || pen->join == LineJoinMiterClipped ? 5.0 : 0.5; }

// May set up the in-place context as a side effect, and then uses the DC clip stored with it. If
// GDI cannot tell its clip box, the area is taken as practically unlimited, so that drawing is not
// wrongly ruled out.
bool ClipBox(GpGraphics* g, RECT* area) {
  if (DirectContext(g)) {
    *area = RECT{0, 0, g->directWidth, g->directHeight};
    if (g->deviceClip) {
      RECT c{};
      if (GetRgnBox(g->deviceClip, &c) == NULLREGION) return false;
      Bound(area, c);
    }
  } else if (GetClipBox(g->dc, area) == ERROR) {
    *area = RECT{-kInfinite, -kInfinite, kInfinite, kInfinite};
  }
  if (g->clip) {
    RECT c{};
    if (GetRgnBox(g->clip, &c) == NULLREGION) return false;
    Bound(area, c);
  }
  return area->left < area->right && area->top < area->bottom;
}

// Lets a caller skip a figure before building its path. The test errs towards drawing because of
// Outward's margin, and r must already include the pen's reach.
bool OutsideClip(GpGraphics* g, const RectF& r) {
  RECT area{};
  if (!ClipBox(g, &area)) return true;
  return !Meets(Outward(r.X, r.Y, r.X + r.Width, r.Y + r.Height), area);
}

Status Render(GpGraphics* g, const Op& op, const std::function<void(cairo_t*)>& build) {
  const bool aa = op.antialias || g->smoothing == SmoothingModeHighQuality || g->smoothing == SmoothingModeAntiAlias;
  // Everything below is the scratch route, used for window DCs and for memory DCs that
  // DirectPixels refuses.
  if (cairo_t* cr = DirectContext(g)) return RenderDirect(g, op, build, cr, aa);
  // Where the call may land: the DC's clip box within the graphics clip.
  RECT area{};
  if (GetClipBox(g->dc, &area) == ERROR || area.left >= area.right || area.top >= area.bottom) return Ok;
  if (g->clip) {
    RECT box{};
    if (GetRgnBox(g->clip, &box) == NULLREGION) return Ok;
    Bound(&area, box);
  }
  if (!op.clear) {
    // The call's own extent, measured on a probe.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (op.paints) {
      x1 = op.bounds.X;
      y1 = op.bounds.Y;
      x2 = op.bounds.X + op.bounds.Width;
      y2 = op.bounds.Y + op.bounds.Height;
    } else {
      // A single tiny surface is enough, as cairo's stroke and fill extents ignore the surface
      // size. It is created once and kept for the life of the process.
      static cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
      cairo_t* m = cairo_create(probe);
      cairo_translate(m, 0.5, 0.5);
      // The callback runs here and again in DrawOp, so it must add the same path both times and
      // have no lasting side effects.
      build(m);
      if (op.pen) {
        SetPenStroke(m, op.pen);
        // The solid stroke encloses the dashed one, so the dashes need not be worked out just to
        // measure.
        cairo_set_dash(m, nullptr, 0, 0);
        cairo_stroke_extents(m, &x1, &y1, &x2, &y2);
      } else {
        cairo_fill_extents(m, &x1, &y1, &x2, &y2);
      }
      cairo_destroy(m);
      x1 += 0.5, y1 += 0.5, x2 += 0.5, y2 += 0.5;
    }
    // Written with a negated > so that NaN also counts as empty. An empty path ends here with Ok.
    if (!(x2 > x1) || !(y2 > y1)) return Ok;
    const double lim = kInfinite;
    RECT own{static_cast<int>(std::floor(std::max(x1, -lim))) - 1, static_cast<int>(std::floor(std::max(y1, -lim))) - 1,
             static_cast<int>(std::ceil(std::min(x2, lim))) + 1, static_cast<int>(std::ceil(std::min(y2, lim))) + 1};
    Bound(&area, own);
  }
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return Ok;
  if (!EnsureScratch(g, w, h)) return OutOfMemory;
  // The old pixels are needed for blending, and because the whole area is copied back later,
  // untouched pixels included.
  if (!BitBlt(g->scratchDC, 0, 0, w, h, g->dc, area.left, area.top, SRCCOPY)) return Win32Error;
  // GDI may batch its work; the copy has to be finished before cairo reads the bits directly.
  GdiFlush();
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(g->scratchBits),
                                                           CAIRO_FORMAT_RGB24, w, h, g->scratchW * 4);
  cairo_t* cr = cairo_create(s);
  // Puts the area's top left corner at scratch pixel 0, 0 while callbacks keep using the DC's
  // coordinates.
  cairo_translate(cr, -area.left, -area.top);
  DrawOp(g, op, build, cr, area, aa);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = g->scratchBits + static_cast<ptrdiff_t>(y) * g->scratchW;
    // The top byte has no meaning in this pixel format, but cairo may have set it, and it would
    // otherwise travel into the target bitmap.
    for (int x = 0; x < w; ++x) row[x] &= 0x00FFFFFF;
  }
  // Going back through the DC lets GDI apply the exact clip region, of which area is just the
  // bounding box.
  BitBlt(g->dc, area.left, area.top, w, h, g->scratchDC, 0, 0, SRCCOPY);
  return Ok;
}

}  // namespace platform::gdiplus

using platform::gdiplus::Op;
using platform::gdiplus::Render;

namespace Gdiplus::DllExports {

// ---- Graphics --------------------------------------------------------------------------

Status WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
  GDIP_LIVE();
  if (!dc || !graphics) return InvalidParameter;
  // Accepts window and memory DCs. The dc is borrowed, not owned, and its pixels are not examined
  // until the first drawing call.
  if (GetObjectType(dc) != OBJ_DC && GetObjectType(dc) != OBJ_MEMDC) return OutOfMemory;
  auto* g = new (std::nothrow) GpGraphics;
  if (!g) return OutOfMemory;
  g->dc = dc;
  *graphics = g;
  return Ok;
}

// Makes no start-up check, so an object can still be freed after the library has been shut down.
Status WINAPI GdipDeleteGraphics(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  delete graphics;
  return Ok;
}

Status WINAPI GdipGetDC(GpGraphics* graphics, HDC* dc) {
  GDIP_LIVE();
  if (!graphics || !dc) return InvalidParameter;
  // The DC's pixels are the caller's until it gives the DC back.
  platform::gdiplus::ReleaseDirect(graphics);
  *dc = graphics->dc;
  return Ok;
}

// Nothing to undo: GdipGetDC has already let go of the pixels, and the next drawing call looks at
// the DC again with its current bitmap and clip.
Status WINAPI GdipReleaseDC(GpGraphics* graphics, HDC) {
  GDIP_LIVE();
  return graphics ? Ok : InvalidParameter;
}

Status WINAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit) {
  GDIP_LIVE();
  if (!graphics) return InvalidParameter;
  // Coordinates are pixels; the world unit is a pixel too.
  if (unit != UnitPixel && unit != UnitWorld && unit != UnitDisplay) return NotImplemented;
  graphics->unit = unit;
  return Ok;
}

Status WINAPI GdipGetPageUnit(GpGraphics* graphics, Unit* unit) {
  GDIP_LIVE();
  if (!graphics || !unit) return InvalidParameter;
  *unit = graphics->unit;
  return Ok;
}

Status WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  GDIP_LIVE();
  if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return InvalidParameter;
  // Default is stored as HighSpeed, which is also what GdipGetSmoothingMode then returns.
  graphics->smoothing = mode == SmoothingModeDefault ? SmoothingModeHighSpeed : mode;
  return Ok;
}

Status WINAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
  GDIP_LIVE();
  if (!graphics || !mode) return InvalidParameter;
  *mode = graphics->smoothing;
  return Ok;
}

Status WINAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  GDIP_LIVE();
  if (!graphics) return InvalidParameter;
  Op op;
  op.clear = true;
  op.clearColor = color;
  // The callback is empty because a clear paints the whole clip and never asks for a path.
  return Render(graphics, op, [](cairo_t*) {});
}

// ---- Clips -----------------------------------------------------------------------------

Status WINAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  GDIP_LIVE();
  if (!graphics) return InvalidParameter;
  return platform::gdiplus::CombineInto(&graphics->clip, platform::gdiplus::RectRegion(x, y, width, height), mode);
}

Status WINAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  GDIP_LIVE();
  if (!graphics) return InvalidParameter;
  return platform::gdiplus::CombineInto(&graphics->clip, CreateRectRgn(x, y, x + width, y + height), mode);
}

Status WINAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  GDIP_LIVE();
  if (!graphics || !region) return InvalidParameter;
  // The region stays the caller's, so a copy goes to CombineInto, which keeps or deletes what it
  // is given.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, region->rgn, nullptr, RGN_COPY);
  return platform::gdiplus::CombineInto(&graphics->clip, copy, mode);
}

Status WINAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  GDIP_LIVE();
  if (!graphics || !path) return InvalidParameter;
  return platform::gdiplus::CombineInto(&graphics->clip, platform::gdiplus::PathRegion(*path), mode);
}

Status WINAPI GdipResetClip(GpGraphics* graphics) {
  GDIP_LIVE();
  if (!graphics) return InvalidParameter;
  if (graphics->clip) DeleteObject(graphics->clip);
  // A null clip means unclipped, so no region is needed for the reset state.
  graphics->clip = nullptr;
  return Ok;
}

Status WINAPI GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  GDIP_LIVE();
  if (!graphics || !region) return InvalidParameter;
  if (graphics->clip) {
    CombineRgn(region->rgn, graphics->clip, nullptr, RGN_COPY);
  } else {
    using platform::gdiplus::kInfinite;
    SetRectRgn(region->rgn, -kInfinite, -kInfinite, kInfinite, kInfinite);
  }
  return Ok;
}

// ---- Drawing ---------------------------------------------------------------------------

namespace {

// Rejects NaN and infinity up front; a NaN would pass through the limits in Outward and reach a
// cast to int, which is undefined.
bool Finite(std::initializer_list<REAL> values) {
  for (REAL v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The null checks for the graphics and the pen sit here, so callers can leave them out. The Op and
// the callback only need to live until Render returns, which lets the callbacks capture the
// caller's point arrays by pointer.
Status Stroke(GpGraphics* g, GpPen* pen, const std::function<void(cairo_t*)>& build) {
  if (!g || !pen) return InvalidParameter;
  Op op;
  op.pen = pen;
  return Render(g, op, build);
}

Status Fill(GpGraphics* g, GpBrush* brush, const std::function<void(cairo_t*)>& build,
            cairo_fill_rule_t rule = CAIRO_FILL_RULE_EVEN_ODD) {
  if (!g || !brush) return InvalidParameter;
  Op op;
  op.brush = brush;
  op.rule = rule;
  return Render(g, op, build);
}

// A null array or a count of 0 or less gives an empty vector; the call it is passed on to then
// fails its minimum count and returns InvalidParameter.
std::vector<PointF> ToF(const Point* points, INT count) {
  std::vector<PointF> out;
  if (!points || count <= 0) return out;
  for (INT i = 0; i < count; ++i) out.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return out;
}

// Reads points[0] unconditionally, so callers must have passed PointsOk with a least count of 1 or
// more.
void Polyline(cairo_t* cr, const PointF* points, INT count, bool close) {
  cairo_move_to(cr, points[0].X, points[0].Y);
  for (INT i = 1; i < count; ++i) cairo_line_to(cr, points[i].X, points[i].Y);
  if (close) cairo_close_path(cr);
}

bool PointsOk(const PointF* points, INT count, INT least) {
  if (!points || count < least) return false;
  for (INT i = 0; i < count; ++i)
    if (!std::isfinite(points[i].X) || !std::isfinite(points[i].Y)) return false;
  return true;
}

}  // namespace

Status WINAPI GdipDrawLine(GpGraphics* g, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  GDIP_LIVE();
  if (!Finite({x1, y1, x2, y2})) return InvalidParameter;
  // An aliased dashed line along an axis (a grid line) is its dashes, filled at once.
  if (g && pen && pen->dash != DashStyleSolid && (x1 == x2 || y1 == y2) &&
      g->smoothing != SmoothingModeHighQuality && g->smoothing != SmoothingModeAntiAlias) {
    GpSolidFill ink;
    ink.color = pen->color;
    const double w = std::max<double>(1.0, std::fabs(pen->width));
    static const double kDash[] = {3, 1}, kDot[] = {1, 1}, kDashDot[] = {3, 1, 1, 1}, kDashDotDot[] = {3, 1, 1, 1, 1, 1};
    const double* unit = pen->dash == DashStyleDash ? kDash : pen->dash == DashStyleDot ? kDot
                         : pen->dash == DashStyleDashDot ? kDashDot : kDashDotDot;
    const int n = pen->dash == DashStyleDashDot ? 4 : pen->dash == DashStyleDashDotDot ? 6 : 2;
    const bool across = y1 == y2;
    const double from = across ? x1 : y1, to = across ? x2 : y2, at = across ? y1 : x1;
    const double length = std::fabs(to - from), dir = to >= from ? 1 : -1;
    // Bounds the dash loop below: its pattern steps are at least one pen width long, so it runs a
    // million times at most.
    if (length / w > 1e6) return InvalidParameter;
    // Only the dashes that meet the clip box are filled: each is a box of its own.
    RECT box{};
    if (!platform::gdiplus::ClipBox(g, &box)) return Ok;
    // lo and hi bound the clip along the line, side0 and side1 across it. The 2 pixels of slack
    // cover the half-pixel shift and rounding.
    const double lo = (across ? box.left : box.top) - 2.0, hi = (across ? box.right : box.bottom) + 2.0;
    const double side0 = (across ? box.top : box.left) - 2.0, side1 = (across ? box.bottom : box.right) + 2.0;
    if (at + w < side0 || at - w > side1 || std::max(from, to) < lo || std::min(from, to) > hi) return Ok;
    Op op;
    op.brush = &ink;
    op.rule = CAIRO_FILL_RULE_WINDING;
    // An opaque line on whole pixels is one box painted with its dash pattern repeated: the
    // pixels the dashes would cover, at once.
    const bool whole = [&] {
      for (double v : {w, from, at, length})
        if (v != std::floor(v)) return false;
      // Opacity matters because the tile stores premultiplied colours: with alpha 0xFF the pen's
      // ARGB value is already in that form. Whole numbers keep the dash lengths exact in texels.
      return (pen->color >> 24) == 0xFF && length > 0;
    }();
    if (whole) {
      op.paints = true;
      const double lo0 = std::min(from, to), hi0 = std::max(from, to);
      // An Op that paints by itself is not measured, so its bounds must enclose all it draws;
      // Render uses them for clipping and for the area to copy.
      op.bounds = across ? RectF(static_cast<REAL>(lo0), static_cast<REAL>(at - w / 2), static_cast<REAL>(length), static_cast<REAL>(w))
                         : RectF(static_cast<REAL>(at - w / 2), static_cast<REAL>(lo0), static_cast<REAL>(w), static_cast<REAL>(length));
      const ARGB color = pen->color;
      return Render(g, op, [=](cairo_t* cr) {
        // The tile holds one full run of the pattern. A DashDot pen of width 2 gives (3 + 1 + 1 +
        // 1) * 2 = 12 texels.
        int period = 0;
        for (int i = 0; i < n; ++i) period += static_cast<int>(unit[i] * w);
        cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, across ? period : 1, across ? 1 : period);
        cairo_surface_flush(tile);
        auto* texels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile));
        // A vertical tile is one pixel wide, so its next texel lies a whole row further on,
        // padding included.
        const int step = across ? 1 : cairo_image_surface_get_stride(tile) / 4;
        int t = 0;
        for (int i = 0; i < n; ++i)
          for (int k = 0; k < static_cast<int>(unit[i] * w); ++k, ++t) texels[t * step] = i % 2 == 0 ? color : 0;
        // Must follow the direct writes, just as the flush precedes them, so that cairo sees the
        // new texels.
        cairo_surface_mark_dirty(tile);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        // Pixel k (its centre at k + 0.5) takes the texel of its distance from the start.
        cairo_matrix_t m;
        // The matrix leads from drawing space to the tile. For a line from 10 to 2, dir is -1 and
        // x becomes 10 - x, so pixel 9 with its centre at 9.5 takes texel 0, the first of the
        // pattern.
        if (across) cairo_matrix_init(&m, dir, 0, 0, 1, dir > 0 ? -from : from, 0);
        else cairo_matrix_init(&m, 1, 0, 0, dir, 0, dir > 0 ? -from : from);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        // Painting callbacks do not get the half-pixel shift, so it is added here across the line.
        // With at = 5 and w = 1 the box covers 5 to 6, which is row 5.
        if (across) cairo_rectangle(cr, lo0, at - w / 2 + 0.5, hi0 - lo0, w);
        else cairo_rectangle(cr, at - w / 2 + 0.5, lo0, w, hi0 - lo0);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_surface_destroy(tile);
      });
    }
    return Render(g, op, [=](cairo_t* cr) {
      double pos = 0;
      for (int i = 0; pos < length; i = (i + 1) % n) {
        // The last dash is cut at the line's end. Steps outside the clip are still walked to keep
        // the pattern in phase, but add no box.
        const double len = std::min(unit[i] * w, length - pos);
        if (i % 2 == 0) {
          const double a = from + dir * pos, b = from + dir * (pos + len);
          if (std::max(a, b) >= lo && std::min(a, b) <= hi) {
            if (across) cairo_rectangle(cr, std::min(a, b), at - w / 2, std::fabs(b - a), w);
            else cairo_rectangle(cr, at - w / 2, std::min(a, b), w, std::fabs(b - a));
          }
        }
        pos += len;
      }
    });
  }
  // Solid, slanted and smoothed lines come this way, as do null arguments, which Stroke rejects.
  return Stroke(g, pen, [=](cairo_t* cr) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
  });
}

Status WINAPI GdipDrawLineI(GpGraphics* g, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return GdipDrawLine(g, pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                      static_cast<REAL>(y2));
}

Status WINAPI GdipDrawLines(GpGraphics* g, GpPen* pen, const PointF* points, INT count) {
  GDIP_LIVE();
  if (!PointsOk(points, count, 2)) return InvalidParameter;
  return Stroke(g, pen, [=](cairo_t* cr) { Polyline(cr, points, count, false); });
}

Status WINAPI GdipDrawLinesI(GpGraphics* g, GpPen* pen, const Point* points, INT count) {
  std::vector<PointF> f = ToF(points, count);
  return GdipDrawLines(g, pen, f.data(), static_cast<INT>(f.size()));
}

Status WINAPI GdipDrawRectangle(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL w, REAL h) {
  GDIP_LIVE();
  if (!Finite({x, y, w, h})) return InvalidParameter;
  if (g && pen) {
    // Enlarges the outline's box by the stroke's reach, with min and fabs allowing for negative
    // sizes. At 10, 10 with size 20 and a mitred pen of width 1, the reach is 5 and the tested box
    // runs from 5 to 36; the extra 1 covers the half-pixel shift.
    const REAL reach = static_cast<REAL>(std::max<double>(1.0, std::fabs(pen->width)) * platform::gdiplus::StrokeReach(pen));
    if (platform::gdiplus::OutsideClip(g, RectF(std::min(x, x + w) - reach, std::min(y, y + h) - reach,
                                                std::fabs(w) + 2 * reach + 1, std::fabs(h) + 2 * reach + 1))) {
      return Ok;
    }
  }
  // The outline runs through pixel centres, so a pen of width 1 touches w + 1 columns, from x to x
  // + w.
  return Stroke(g, pen, [=](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); });
}

Status WINAPI GdipDrawRectangleI(GpGraphics* g, GpPen* pen, INT x, INT y, INT w, INT h) {
  return GdipDrawRectangle(g, pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                           static_cast<REAL>(h));
}

Status WINAPI GdipDrawEllipse(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL w, REAL h) {
  GDIP_LIVE();
  if (!Finite({x, y, w, h})) return InvalidParameter;
  return Stroke(g, pen, [=](cairo_t* cr) { platform::gdiplus::AddEllipse(cr, x, y, w, h); });
}

Status WINAPI GdipDrawPie(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  GDIP_LIVE();
  if (!Finite({x, y, w, h, start, sweep})) return InvalidParameter;
  return Stroke(g, pen, [=](cairo_t* cr) { platform::gdiplus::AddPie(cr, x, y, w, h, start, sweep); });
}

Status WINAPI GdipDrawPolygon(GpGraphics* g, GpPen* pen, const PointF* points, INT count) {
  GDIP_LIVE();
  // Two points are enough for an outline; GdipFillPolygon asks for three.
  if (!PointsOk(points, count, 2)) return InvalidParameter;
  return Stroke(g, pen, [=](cairo_t* cr) { Polyline(cr, points, count, true); });
}

Status WINAPI GdipDrawPolygonI(GpGraphics* g, GpPen* pen, const Point* points, INT count) {
  std::vector<PointF> f = ToF(points, count);
  return GdipDrawPolygon(g, pen, f.data(), static_cast<INT>(f.size()));
}

Status WINAPI GdipDrawPath(GpGraphics* g, GpPen* pen, GpPath* path) {
  GDIP_LIVE();
  if (!path) return InvalidParameter;
  return Stroke(g, pen, [=](cairo_t* cr) { platform::gdiplus::ReplayPath(cr, *path); });
}

Status WINAPI GdipFillRectangle(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL w, REAL h) {
  GDIP_LIVE();
  if (!Finite({x, y, w, h})) return InvalidParameter;
  // Filled from the pixel edges, so a w by h rectangle at integers covers w by h pixels.
  if (g && brush && platform::gdiplus::OutsideClip(g, RectF(std::min(x, x + w) - 1, std::min(y, y + h) - 1,
                                                            std::fabs(w) + 2, std::fabs(h) + 2))) {
    return Ok;
  }
  // The 0.5 cancels Render's shift: x = 10 and w = 4 fill exactly 10 to 14, the pixels 10 to 13.
  return Fill(g, brush, [=](cairo_t* cr) { cairo_rectangle(cr, x - 0.5, y - 0.5, w, h); });
}

Status WINAPI GdipFillRectangleI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT w, INT h) {
  return GdipFillRectangle(g, brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                           static_cast<REAL>(h));
}

Status WINAPI GdipFillEllipse(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL w, REAL h) {
  GDIP_LIVE();
  if (!Finite({x, y, w, h})) return InvalidParameter;
  return Fill(g, brush, [=](cairo_t* cr) { platform::gdiplus::AddEllipse(cr, x - 0.5, y - 0.5, w, h); });
}

Status WINAPI GdipFillPie(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  GDIP_LIVE();
  if (!Finite({x, y, w, h, start, sweep})) return InvalidParameter;
  return Fill(g, brush, [=](cairo_t* cr) { platform::gdiplus::AddPie(cr, x - 0.5, y - 0.5, w, h, start, sweep); });
}

Status WINAPI GdipFillPolygon(GpGraphics* g, GpBrush* brush, const PointF* points, INT count, FillMode mode) {
  GDIP_LIVE();
  if (!PointsOk(points, count, 3) || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
  // Polygon points keep the half-pixel shift, so whole coordinates lie on pixel centres, unlike
  // the rectangle, ellipse and pie fills.
  return Fill(
      g, brush, [=](cairo_t* cr) { Polyline(cr, points, count, true); },
      mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

Status WINAPI GdipFillPolygonI(GpGraphics* g, GpBrush* brush, const Point* points, INT count, FillMode mode) {
  std::vector<PointF> f = ToF(points, count);
  return GdipFillPolygon(g, brush, f.data(), static_cast<INT>(f.size()), mode);
}

Status WINAPI GdipFillPath(GpGraphics* g, GpBrush* brush, GpPath* path) {
  GDIP_LIVE();
  if (!path) return InvalidParameter;
  return Fill(
      g, brush, [=](cairo_t* cr) { platform::gdiplus::ReplayPath(cr, *path); },
      path->mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

Status WINAPI GdipFillRegion(GpGraphics* g, GpBrush* brush, GpRegion* region) {
  GDIP_LIVE();
  if (!region) return InvalidParameter;
  RECT box{};
  GetRgnBox(region->rgn, &box);
  std::vector<RECT> rects = platform::gdiplus::RegionRects(region->rgn);
  return Fill(g, brush, [rects](cairo_t* cr) {
    // Region rectangles are whole pixels: undo the centre offset.
    for (const RECT& r : rects) {
      // Limits the rectangles to the range used for an infinite region, which keeps the
      // coordinates handed to cairo bounded. An empty region has no rectangles and draws nothing.
      const double l = std::max(r.left, -platform::gdiplus::kInfinite), t = std::max(r.top, -platform::gdiplus::kInfinite);
      const double rr = std::min(r.right, platform::gdiplus::kInfinite), b = std::min(r.bottom, platform::gdiplus::kInfinite);
      cairo_rectangle(cr, l - 0.5, t - 0.5, rr - l, b - t);
    }
  });
}

}  // namespace Gdiplus::DllExports
