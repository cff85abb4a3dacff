// Pens, brushes, string formats, fonts, paths and regions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "gdiplus_internal.h"
#include "platform/detail/gdi.h"

namespace Gdiplus::DllExports {

// The font owns its Pango description. GdipDeleteFont gets here through delete, so the description
// must not be freed anywhere else.
GpFont::~GpFont() {
  if (desc) pango_font_description_free(desc);
}

// The region owns its GDI handle. CombineInto may swap that handle for another, so what is
// released here is the current one, not necessarily the one given to NewRegion.
GpRegion::~GpRegion() {
  if (rgn) DeleteObject(rgn);
}

}  // namespace Gdiplus::DllExports

using namespace Gdiplus;
using platform::gdiplus::Live;

// Returns from the enclosing function, so it fits only functions that return Status. The
// GdipDelete functions leave it out, which lets callers release objects even when Live() is false.
#define GDIP_LIVE() \
  if (!Live()) return GdiplusNotInitialized

namespace {

bool Finite(REAL v) { return std::isfinite(v); }

// GDI has no unbounded region, so "infinite" is a very large but ordinary rectangle that
// CombineRgn can work on. PathRegion clamps its extents to the same bound.
HRGN InfiniteRgn() {
  using platform::gdiplus::kInfinite;
  return CreateRectRgn(-kInfinite, -kInfinite, kInfinite, kInfinite);
}

// The pixels whose centres lie inside a rectangle of GDI+ coordinates.
HRGN RectRgn(REAL x, REAL y, REAL w, REAL h) {
  // A negative size means the rectangle extends the other way. With x = 10 and w = -4 it becomes x
  // = 6 and w = 4, covering the same span.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  // Pixel i is taken when its centre i + 0.5 is at or past the left edge and before the right one.
  // For x = 0.5 and w = 2 the edges become 0 and 2: pixels 0 and 1 are in, while pixel 2, centred
  // exactly on the right edge at 2.5, is out. Rectangles sharing an edge therefore neither overlap
  // nor leave a gap.
  auto edge = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
  return CreateRectRgn(edge(x), edge(y), edge(x + w), edge(y + h));
}

// GDI has no counterpart for Complement, and CombineInto deals with that mode and with Replace
// before calling this, so the default branch is not a translation of Complement.
int RgnMode(CombineMode m) {
  switch (m) {
    case CombineModeIntersect: return RGN_AND;
    case CombineModeUnion: return RGN_OR;
    case CombineModeXor: return RGN_XOR;
    case CombineModeExclude: return RGN_DIFF;
    default: return RGN_COPY;
  }
}

}  // namespace

namespace platform::gdiplus {

// Combines `other` into *target (which may be null: unclipped, infinite). Takes `other`.
Status CombineInto(HRGN* target, HRGN other, CombineMode mode) {
  // Callers pass the result of a region constructor straight in, so a null handle means creation
  // failed. The target is left as it was.
  if (!other) return OutOfMemory;
  // Ownership of the operand passes to this function on failure too, so it has to be deleted
  // before the mode is refused.
  if (mode < CombineModeReplace || mode > CombineModeComplement) {
    DeleteObject(other);
    return InvalidParameter;
  }
  // Handled before the null target is filled in, because the old contents do not matter here.
  if (mode == CombineModeReplace) {
    if (*target) DeleteObject(*target);
    *target = other;
    return Ok;
  }
  // The remaining modes need a real first operand, so an unclipped target is turned into the large
  // rectangle first.
  if (!*target) *target = InfiniteRgn();
  // Complement keeps what is in the operand but not in the target, the reverse of Exclude. With a
  // target spanning 0 to 10 and an operand spanning 5 to 15, Complement leaves 10 to 15 and
  // Exclude leaves 0 to 5. The result is built in the operand's handle, which then replaces the
  // target's.
  if (mode == CombineModeComplement) {
    CombineRgn(other, other, *target, RGN_DIFF);
    DeleteObject(*target);
    *target = other;
    return Ok;
  }
  CombineRgn(*target, *target, other, RgnMode(mode));
  DeleteObject(other);
  return Ok;
}

// Gives code outside this file access to the file-local rounding rule. The caller owns the
// returned handle.
HRGN RectRegion(REAL x, REAL y, REAL w, REAL h) { return RectRgn(x, y, w, h); }

// Asks GetRegionData for the size first and then for the data. An empty region and a failed query
// both give an empty vector, so callers cannot tell them apart by the result.
std::vector<RECT> RegionRects(HRGN rgn) {
  std::vector<RECT> out;
  DWORD size = GetRegionData(rgn, 0, nullptr);
  if (!size) return out;
  std::vector<char> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  if (!GetRegionData(rgn, size, data)) return out;
  // The buffer after the header is a packed array of nCount rectangles. They are copied out
  // because the byte buffer dies with this function.
  const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
  out.assign(r, r + data->rdh.nCount);
  return out;
}

// The caller owns the result. A path with no area, one that covers no pixel and one whose mask
// would be too large all give a valid empty region, not null.
HRGN PathRegion(const GpPath& path) {
  // Extents of the fill, then an aliased fill into a mask whose covered pixels become the region.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  // Cairo needs a surface to make a context, but fill extents ignore the surface's size, so one
  // pixel is enough for measuring.
  cairo_t* cr = cairo_create(probe);
  // Puts integer path coordinates on pixel centres. The mask pass below applies the same
  // half-pixel shift, and the two must agree or the measured box would not fit the drawn shape.
  cairo_translate(cr, 0.5, 0.5);
  ReplayPath(cr, path);
  double x1, y1, x2, y2;
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  cairo_destroy(cr);
  cairo_surface_destroy(probe);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // Written as a negated test so that NaN extents also end here, along with empty ones.
  if (!(x2 > x1 && y2 > y1)) return rgn;
  const double limit = kInfinite;
  x1 = std::max(x1, -limit);
  y1 = std::max(y1, -limit);
  x2 = std::min(x2, limit);
  y2 = std::min(y2, limit);
  // Rounds outwards so that partly covered border pixels fit in the mask. Extents from 2.3 to 5.6
  // give l = 2 and w = 6 - 2 = 4.
  const int l = static_cast<int>(std::floor(x1)), t = static_cast<int>(std::floor(y1));
  const int w = static_cast<int>(std::ceil(x2)) - l, h = static_cast<int>(std::ceil(y2)) - t;
  // The mask takes about a byte per pixel, so its area is capped at 2^26 pixels; 8192 by 8192 just
  // passes. The product is formed in 64 bits because two large int sides could overflow.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (int64_t{1} << 26)) return rgn;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cr = cairo_create(mask);
  // Without antialiasing a pixel is either fully covered or zero, which is what lets the scan
  // below test for non-zero bytes.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Moves the box's corner (l, t) to the mask's origin; the scan adds l and t back.
  cairo_translate(cr, 0.5 - l, 0.5 - t);
  ReplayPath(cr, path);
  // The fill rule is read by cairo_fill, not while the path is built, so it can be set after the
  // replay.
  cairo_set_fill_rule(cr, path.mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Drawing must be flushed before the pixels are read directly from memory.
  cairo_surface_flush(mask);
  const unsigned char* px = cairo_image_surface_get_data(mask);
  // Cairo pads rows, so the stride can exceed the width: a row 5 pixels wide takes 8 bytes in this
  // format. Rows must be stepped by stride, not by w.
  const int stride = cairo_image_surface_get_stride(mask);
  std::vector<RECT> rects;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = px + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < w;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      // Finds the end of a run of covered pixels. With l = 10, a row of 0 1 1 0 1 yields spans 11
      // to 13 and 14 to 15, each one pixel high with an exclusive right edge.
      int e = x;
      while (e < w && row[e]) ++e;
      rects.push_back(RECT{l + x, t + y, l + e, t + y + 1});
      x = e;
    }
  }
  cairo_surface_destroy(mask);
  if (rects.empty()) return rgn;
  // ExtCreateRegion makes a new handle, so the empty placeholder has to go first or it would leak.
  DeleteObject(rgn);
  // ExtCreateRegion expects the header and the rectangles in one contiguous block.
  std::vector<char> buf(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  // The bounds are those of the whole mask, which contains every span though it may be larger than
  // their tight box.
  data->rdh.rcBound = RECT{l, t, l + w, t + h};
  std::memcpy(buf.data() + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
  // The null transform means identity. A null result is turned into OutOfMemory by NewRegion or
  // CombineInto.
  return ExtCreateRegion(nullptr, static_cast<DWORD>(buf.size()), data);
}

}  // namespace platform::gdiplus

using platform::gdiplus::CombineInto;

namespace Gdiplus::DllExports {

// ---- Pens ------------------------------------------------------------------------------

Status WINAPI GdipCreatePen1(ARGB color, REAL width, Unit, GpPen** pen) {
  GDIP_LIVE();
  // Only NaN and infinities are refused; zero and negative widths are stored as given.
  if (!pen || !Finite(width)) return InvalidParameter;
  // The non-throwing form lets an allocation failure come back as a status. The other create
  // functions follow the same pattern and write the output pointer only on success.
  auto* p = new (std::nothrow) GpPen;
  if (!p) return OutOfMemory;
  p->color = color;
  p->width = width;
  *pen = p;
  return Ok;
}

Status WINAPI GdipDeletePen(GpPen* pen) {
  if (!pen) return InvalidParameter;
  delete pen;
  return Ok;
}

Status WINAPI GdipSetPenWidth(GpPen* pen, REAL width) {
  GDIP_LIVE();
  if (!pen || !Finite(width)) return InvalidParameter;
  pen->width = width;
  return Ok;
}

Status WINAPI GdipGetPenWidth(GpPen* pen, REAL* width) {
  GDIP_LIVE();
  if (!pen || !width) return InvalidParameter;
  *width = pen->width;
  return Ok;
}

Status WINAPI GdipSetPenColor(GpPen* pen, ARGB color) {
  GDIP_LIVE();
  if (!pen) return InvalidParameter;
  pen->color = color;
  return Ok;
}

Status WINAPI GdipGetPenColor(GpPen* pen, ARGB* color) {
  GDIP_LIVE();
  if (!pen || !color) return InvalidParameter;
  *color = pen->color;
  return Ok;
}

Status WINAPI GdipSetPenDashStyle(GpPen* pen, DashStyle style) {
  GDIP_LIVE();
  // The range test relies on the enumerators being consecutive. It stops at DashDotDot, so the
  // custom style is refused.
  if (!pen || style < DashStyleSolid || style > DashStyleDashDotDot) return InvalidParameter;
  pen->dash = style;
  return Ok;
}

Status WINAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* style) {
  GDIP_LIVE();
  if (!pen || !style) return InvalidParameter;
  *style = pen->dash;
  return Ok;
}

Status WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join) {
  GDIP_LIVE();
  if (!pen || join < LineJoinMiter || join > LineJoinMiterClipped) return InvalidParameter;
  pen->join = join;
  return Ok;
}

Status WINAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* join) {
  GDIP_LIVE();
  if (!pen || !join) return InvalidParameter;
  *join = pen->join;
  return Ok;
}

// ---- Brushes ---------------------------------------------------------------------------

Status WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  GDIP_LIVE();
  if (!brush) return InvalidParameter;
  auto* b = new (std::nothrow) GpSolidFill;
  if (!b) return OutOfMemory;
  b->color = color;
  *brush = b;
  return Ok;
}

Status WINAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
  GDIP_LIVE();
  if (!brush) return InvalidParameter;
  brush->color = color;
  return Ok;
}

Status WINAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  GDIP_LIVE();
  if (!brush || !color) return InvalidParameter;
  *color = brush->color;
  return Ok;
}

Status WINAPI GdipCreateLineBrushFromRect(const RectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                          WrapMode wrap, GpLineGradient** brush) {
  GDIP_LIVE();
  if (!rect || !brush || mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal) {
    return InvalidParameter;
  }
  // A gradient needs an extent to run over; clamping is not a wrap mode of line brushes.
  if (!(rect->Width > 0) || !(rect->Height > 0) || wrap < WrapModeTile || wrap >= WrapModeClamp) {
    // The size tests are negated comparisons, so a NaN width or height is refused here as well as
    // zero and negative ones.
    return InvalidParameter;
  }
  auto* b = new (std::nothrow) GpLineGradient;
  if (!b) return OutOfMemory;
  // The rectangle is copied, so the caller's may go away. The integer overload depends on this, as
  // it passes a local.
  b->rect = *rect;
  b->color1 = color1;
  b->color2 = color2;
  b->mode = mode;
  b->wrap = wrap;
  *brush = b;
  return Ok;
}

Status WINAPI GdipCreateLineBrushFromRectI(const Rect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                           WrapMode wrap, GpLineGradient** brush) {
  // Checked here because the rectangle is read before the call below. The library state is
  // reported first, as in the float version.
  if (!rect) return Live() ? InvalidParameter : GdiplusNotInitialized;
  RectF r(static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
          static_cast<REAL>(rect->Height));
  return GdipCreateLineBrushFromRect(&r, color1, color2, mode, wrap, brush);
}

Status WINAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrap) {
  GDIP_LIVE();
  // Applies the same wrap limits as creation, so a line brush never holds the clamp mode.
  if (!brush || wrap < WrapModeTile || wrap >= WrapModeClamp) return InvalidParameter;
  brush->wrap = wrap;
  return Ok;
}

Status WINAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrap) {
  GDIP_LIVE();
  if (!brush || !wrap) return InvalidParameter;
  *wrap = brush->wrap;
  return Ok;
}

// Brushes of different kinds are released through this one base pointer, so GpBrush needs a
// virtual destructor for any derived type.
Status WINAPI GdipDeleteBrush(GpBrush* brush) {
  if (!brush) return InvalidParameter;
  delete brush;
  return Ok;
}

// ---- String formats --------------------------------------------------------------------

Status WINAPI GdipCreateStringFormat(INT flags, LANGID, GpStringFormat** format) {
  GDIP_LIVE();
  if (!format) return InvalidParameter;
  auto* f = new (std::nothrow) GpStringFormat;
  if (!f) return OutOfMemory;
  f->flags = flags;
  *format = f;
  return Ok;
}

Status WINAPI GdipDeleteStringFormat(GpStringFormat* format) {
  if (!format) return InvalidParameter;
  delete format;
  return Ok;
}

Status WINAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  GDIP_LIVE();
  if (!format || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
  format->align = align;
  return Ok;
}

Status WINAPI GdipGetStringFormatAlign(GpStringFormat* format, StringAlignment* align) {
  GDIP_LIVE();
  if (!format || !align) return InvalidParameter;
  *align = format->align;
  return Ok;
}

Status WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  GDIP_LIVE();
  if (!format || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
  format->lineAlign = align;
  return Ok;
}

Status WINAPI GdipGetStringFormatLineAlign(GpStringFormat* format, StringAlignment* align) {
  GDIP_LIVE();
  if (!format || !align) return InvalidParameter;
  *align = format->lineAlign;
  return Ok;
}

Status WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  GDIP_LIVE();
  if (!format) return InvalidParameter;
  // Replaces the whole set of flags. To add one, a caller must pass the existing flags along with
  // it.
  format->flags = flags;
  return Ok;
}

// ---- Fonts -----------------------------------------------------------------------------

Status WINAPI GdipCreateFontFromLogfontA(HDC dc, const LOGFONTA* logfont, GpFont** font) {
  GDIP_LIVE();
  if (!dc || !logfont || !font) return InvalidParameter;
  REAL em = 0;
  // In a LOGFONT a negative height is the em height itself, so -16 gives an em of 16 with no need
  // to consult the DC.
  if (logfont->lfHeight < 0) {
    // Widened before negating, because the most negative 32-bit value has no positive counterpart.
    em = static_cast<REAL>(-static_cast<int64_t>(logfont->lfHeight));
  } else {
    // A cell height (or the default): the em the DC's font mapping gives it.
    HFONT hf = CreateFontIndirectA(logfont);
    if (!hf) return GenericError;
    HGDIOBJ old = SelectObject(dc, hf);
    TEXTMETRICA tm{};
    const BOOL ok = GetTextMetricsA(dc, &tm);
    // The font must be selected out of the DC before it can be deleted. The metrics result is kept
    // in ok so that this cleanup runs on failure too.
    SelectObject(dc, old);
    DeleteObject(hf);
    if (!ok) return GenericError;
    // Cell height less internal leading is the em height: a cell of 16 with a leading of 3 gives
    // 13.
    em = static_cast<REAL>(tm.tmHeight - tm.tmInternalLeading);
  }
  // A zero or negative em falls back to 12, and the next line caps large ones, so the stored em is
  // above 0 and at most 2000.
  if (!(em > 0)) em = 12;
  if (em > 2000) em = 2000;
  auto* f = new (std::nothrow) GpFont;
  if (!f) return OutOfMemory;
  f->family = platform::SubstitutedFamily(logfont->lfFaceName);
  f->em = em;
  // Zero means "don't care" and becomes normal weight. Others are held to 100 to 1000, so 50
  // becomes 100.
  const int weight = logfont->lfWeight == 0 ? FW_NORMAL : std::clamp<int>(logfont->lfWeight, 100, 1000);
  // The style flag is a threshold at 600, while Pango below gets the exact weight. A weight of 500
  // is not reported as bold but is still requested as 500.
  f->style = (weight >= FW_SEMIBOLD ? FontStyleBold : 0) | (logfont->lfItalic ? FontStyleItalic : 0);
  // A Pango font description carries no underline or strikeout, so both are kept beside it.
  f->underline = logfont->lfUnderline != 0;
  f->strikeout = logfont->lfStrikeOut != 0;
  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, f->family.c_str());
  pango_font_description_set_weight(f->desc, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(f->desc, logfont->lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in device units, not points, so no resolution scaling is applied. Pango
  // counts in 1/1024 units: an em of 16 is passed as 16384.
  pango_font_description_set_absolute_size(f->desc, static_cast<double>(em) * PANGO_SCALE);
  *font = f;
  return Ok;
}

Status WINAPI GdipDeleteFont(GpFont* font) {
  if (!font) return InvalidParameter;
  delete font;
  return Ok;
}

// Reports the em worked out at creation, after the fallback and cap, which can differ from the
// height in the LOGFONT.
Status WINAPI GdipGetFontSize(GpFont* font, REAL* size) {
  GDIP_LIVE();
  if (!font || !size) return InvalidParameter;
  *size = font->em;
  return Ok;
}

Status WINAPI GdipGetFontStyle(GpFont* font, INT* style) {
  GDIP_LIVE();
  if (!font || !style) return InvalidParameter;
  *style = font->style;
  return Ok;
}

// ---- Paths -----------------------------------------------------------------------------

Status WINAPI GdipCreatePath(FillMode mode, GpPath** path) {
  GDIP_LIVE();
  if (!path || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
  auto* p = new (std::nothrow) GpPath;
  if (!p) return OutOfMemory;
  p->mode = mode;
  *path = p;
  return Ok;
}

Status WINAPI GdipDeletePath(GpPath* path) {
  if (!path) return InvalidParameter;
  delete path;
  return Ok;
}

Status WINAPI GdipResetPath(GpPath* path) {
  GDIP_LIVE();
  if (!path) return InvalidParameter;
  path->figures.clear();
  // Must be cleared together with the figures. If open stayed true, the next GdipAddPathLine2
  // would call back() on an empty vector.
  path->open = false;
  // Reset also drops the fill mode chosen at creation or set later.
  path->mode = FillModeAlternate;
  return Ok;
}

Status WINAPI GdipSetPathFillMode(GpPath* path, FillMode mode) {
  GDIP_LIVE();
  if (!path || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
  path->mode = mode;
  return Ok;
}

Status WINAPI GdipGetPathFillMode(GpPath* path, FillMode* mode) {
  GDIP_LIVE();
  if (!path || !mode) return InvalidParameter;
  *mode = path->mode;
  return Ok;
}

Status WINAPI GdipStartPathFigure(GpPath* path) {
  GDIP_LIVE();
  if (!path) return InvalidParameter;
  // No figure is added yet; the next line call creates it. Repeated calls therefore leave no empty
  // figures behind.
  path->open = false;
  return Ok;
}

Status WINAPI GdipClosePathFigure(GpPath* path) {
  GDIP_LIVE();
  if (!path) return InvalidParameter;
  // Only a figure still taking lines is closed. After a polygon or shape, open is false and this
  // call changes nothing in the list.
  if (path->open && !path->figures.empty()) path->figures.back().closed = true;
  path->open = false;
  return Ok;
}

Status WINAPI GdipAddPathLine2(GpPath* path, const PointF* points, INT count) {
  GDIP_LIVE();
  if (!path || !points || count < 1) return InvalidParameter;
  // All points are checked before the path is touched, so a bad one leaves it unchanged.
  for (INT i = 0; i < count; ++i)
    if (!Finite(points[i].X) || !Finite(points[i].Y)) return InvalidParameter;
  // While open is true, the last figure is the one taking lines. Otherwise a new one is started,
  // with its kind left at the Figure default.
  if (!path->open) {
    path->figures.emplace_back();
    path->open = true;
  }
  auto& pts = path->figures.back().points;
  // Successive calls extend the same figure. Adding (0,0)-(1,0) and then (5,5)-(6,5) leaves four
  // points in one figure, not two separate lines. Repeated points are kept.
  pts.insert(pts.end(), points, points + count);
  return Ok;
}

Status WINAPI GdipAddPathLine2I(GpPath* path, const Point* points, INT count) {
  // The count must be checked before the reserve below, where a negative one would convert to a
  // huge size.
  if (!points || count < 1) return Live() ? InvalidParameter : GdiplusNotInitialized;
  std::vector<PointF> f;
  f.reserve(static_cast<size_t>(count));
  for (INT i = 0; i < count; ++i) f.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return GdipAddPathLine2(path, f.data(), count);
}

Status WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  const PointF pts[2] = {PointF(x1, y1), PointF(x2, y2)};
  return GdipAddPathLine2(path, pts, 2);
}

Status WINAPI GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
  return GdipAddPathLine(path, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                         static_cast<REAL>(y2));
}

Status WINAPI GdipAddPathPolygon(GpPath* path, const PointF* points, INT count) {
  GDIP_LIVE();
  if (!path || !points || count < 3) return InvalidParameter;
  for (INT i = 0; i < count; ++i)
    if (!Finite(points[i].X) || !Finite(points[i].Y)) return InvalidParameter;
  Figure f;
  f.points.assign(points, points + count);
  f.closed = true;
  path->figures.push_back(std::move(f));
  // The polygon is complete in itself, so later lines begin a new figure. An earlier open figure
  // is left unclosed.
  path->open = false;
  return Ok;
}

Status WINAPI GdipAddPathPolygonI(GpPath* path, const Point* points, INT count) {
  if (!points || count < 3) return Live() ? InvalidParameter : GdiplusNotInitialized;
  std::vector<PointF> f;
  for (INT i = 0; i < count; ++i) f.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return GdipAddPathPolygon(path, f.data(), count);
}

namespace {

// Records the shape's parameters instead of turning it into points, so code that walks the figures
// must switch on kind. Sizes need only be finite: zero and negative ones are stored unchanged.
// Rectangles and ellipses leave start and sweep at 0.
Status AddShape(GpPath* path, Figure::Kind kind, REAL x, REAL y, REAL w, REAL h, REAL start = 0, REAL sweep = 0) {
  GDIP_LIVE();
  if (!path || !Finite(x) || !Finite(y) || !Finite(w) || !Finite(h) || !Finite(start) || !Finite(sweep)) {
    return InvalidParameter;
  }
  Figure f;
  f.kind = kind;
  f.x = x;
  f.y = y;
  f.w = w;
  f.h = h;
  f.start = start;
  f.sweep = sweep;
  f.closed = true;
  path->figures.push_back(f);
  path->open = false;
  return Ok;
}

}  // namespace

Status WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return AddShape(path, Figure::Kind::Rectangle, x, y, width, height);
}

Status WINAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return AddShape(path, Figure::Kind::Ellipse, x, y, width, height);
}

Status WINAPI GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  return AddShape(path, Figure::Kind::Pie, x, y, width, height, start, sweep);
}

Status WINAPI GdipGetPointCount(GpPath* path, INT* count) {
  GDIP_LIVE();
  if (!path || !count) return InvalidParameter;
  // As GDI+ counts them: rectangles 4, ellipses 13 (four Béziers), pies by their arcs.
  INT n = 0;
  for (const Figure& f : path->figures) {
    switch (f.kind) {
      case Figure::Kind::Lines: n += static_cast<INT>(f.points.size()); break;
      case Figure::Kind::Rectangle: n += 4; break;
      case Figure::Kind::Ellipse: n += 13; break;
      case Figure::Kind::Pie: {
        // One arc per started quarter turn, in either direction. A sweep of 100 gives 2 arcs and
        // so 2 + 3 * 2 = 8 points; a sweep of 0 still counts one arc, 5 points; 720 is held to 4
        // arcs, 14 points.
        const int quarters = std::max(1, static_cast<int>(std::ceil(std::fabs(f.sweep) / 90.0)));
        // The centre, the arc's start, then three points for each Bézier.
        n += 1 + 1 + 3 * std::min(quarters, 4);
        break;
      }
    }
  }
  *count = n;
  return Ok;
}

// ---- Regions ---------------------------------------------------------------------------

namespace {

// Takes ownership of the handle on every path, so callers can pass a fresh one without cleaning
// up. A null handle is reported as OutOfMemory.
Status NewRegion(HRGN rgn, GpRegion** region) {
  if (!rgn) return OutOfMemory;
  auto* r = new (std::nothrow) GpRegion;
  if (!r) {
    DeleteObject(rgn);
    return OutOfMemory;
  }
  r->rgn = rgn;
  *region = r;
  return Ok;
}

}  // namespace

Status WINAPI GdipCreateRegion(GpRegion** region) {
  GDIP_LIVE();
  if (!region) return InvalidParameter;
  return NewRegion(InfiniteRgn(), region);
}

Status WINAPI GdipCreateRegionRect(const RectF* rect, GpRegion** region) {
  GDIP_LIVE();
  if (!rect || !region) return InvalidParameter;
  return NewRegion(RectRgn(rect->X, rect->Y, rect->Width, rect->Height), region);
}

Status WINAPI GdipCreateRegionRectI(const Rect* rect, GpRegion** region) {
  GDIP_LIVE();
  if (!rect || !region) return InvalidParameter;
  // Integer edges already lie on pixel boundaries, so the centre rounding of RectRgn is not
  // needed.
  return NewRegion(CreateRectRgn(rect->X, rect->Y, rect->X + rect->Width, rect->Y + rect->Height), region);
}

Status WINAPI GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  GDIP_LIVE();
  if (!path || !region) return InvalidParameter;
  return NewRegion(platform::gdiplus::PathRegion(*path), region);
}

Status WINAPI GdipCloneRegion(GpRegion* region, GpRegion** clone) {
  GDIP_LIVE();
  if (!region || !clone) return InvalidParameter;
  // CombineRgn writes into an existing region, so an empty one is created first as the
  // destination.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, region->rgn, nullptr, RGN_COPY);
  return NewRegion(copy, clone);
}

Status WINAPI GdipDeleteRegion(GpRegion* region) {
  if (!region) return InvalidParameter;
  delete region;
  return Ok;
}

Status WINAPI GdipCombineRegionRect(GpRegion* region, const RectF* rect, CombineMode mode) {
  GDIP_LIVE();
  if (!region || !rect) return InvalidParameter;
  // Passes the address of the handle because CombineInto may replace it. The temporary rectangle
  // belongs to CombineInto from here on.
  return CombineInto(&region->rgn, RectRgn(rect->X, rect->Y, rect->Width, rect->Height), mode);
}

Status WINAPI GdipCombineRegionRectI(GpRegion* region, const Rect* rect, CombineMode mode) {
  GDIP_LIVE();
  if (!region || !rect) return InvalidParameter;
  return CombineInto(&region->rgn, CreateRectRgn(rect->X, rect->Y, rect->X + rect->Width, rect->Y + rect->Height),
                     mode);
}

Status WINAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
  GDIP_LIVE();
  if (!region || !path) return InvalidParameter;
  return CombineInto(&region->rgn, platform::gdiplus::PathRegion(*path), mode);
}

Status WINAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode) {
  GDIP_LIVE();
  if (!region || !other) return InvalidParameter;
  // CombineInto consumes its operand, so it gets a copy and the other region stays usable. This
  // also makes combining a region with itself work: Xor then leaves it empty.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, other->rgn, nullptr, RGN_COPY);
  return CombineInto(&region->rgn, copy, mode);
}

// The point is rounded to the nearest pixel, with halves going up: 2.4 tests pixel 2, 2.5 tests 3
// and -0.5 tests 0. The graphics argument is not read, so no transform is applied.
Status WINAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, BOOL* result) {
  GDIP_LIVE();
  if (!region || !result) return InvalidParameter;
  *result = PtInRegion(region->rgn, static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
  return Ok;
}

}  // namespace Gdiplus::DllExports
