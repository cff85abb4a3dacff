#pragma once
// Internals of the GDI+ library: the objects behind the flat handles, the start-up state
// every call checks, and the cairo helpers the drawing files share.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdiplus.h"

namespace Gdiplus::DllExports {

class GpBrush {
 public:
  enum class Kind { Solid, LineGradient };
  explicit GpBrush(Kind k) : kind(k) {}
  virtual ~GpBrush() = default;
  Kind kind;
};

class GpSolidFill : public GpBrush {
 public:
  GpSolidFill() : GpBrush(Kind::Solid) {}
  ARGB color = 0;
};

class GpLineGradient : public GpBrush {
 public:
  GpLineGradient() : GpBrush(Kind::LineGradient) {}
  RectF rect;
  ARGB color1 = 0, color2 = 0;
  LinearGradientMode mode = LinearGradientModeHorizontal;
  WrapMode wrap = WrapModeTile;
};

class GpPen {
 public:
  ARGB color = 0;
  REAL width = 1;
  DashStyle dash = DashStyleSolid;
  LineJoin join = LineJoinMiter;
};

class GpStringFormat {
 public:
  INT flags = 0;
  StringAlignment align = StringAlignmentNear;
  StringAlignment lineAlign = StringAlignmentNear;
};

class GpFont {
 public:
  ~GpFont();
  std::string family;  // substituted, UTF-8
  REAL em = 12;        // pixels
  INT style = FontStyleRegular;
  bool underline = false, strikeout = false;
  PangoFontDescription* desc = nullptr;
};

// A path is kept as its figures and replayed onto a cairo context.
struct Figure {
  enum class Kind { Lines, Rectangle, Ellipse, Pie };
  Kind kind = Kind::Lines;
  std::vector<PointF> points;  // lines
  REAL x = 0, y = 0, w = 0, h = 0, start = 0, sweep = 0;
  bool closed = false;
};

class GpPath {
 public:
  FillMode mode = FillModeAlternate;
  std::vector<Figure> figures;
  bool open = false;  // the last Lines figure takes further lines
};

// Pixels of the region as a GDI region in device pixels; an infinite region is a very large
// rectangle.
class GpRegion {
 public:
  ~GpRegion();
  HRGN rgn = nullptr;
};

class GpGraphics {
 public:
  ~GpGraphics();
  HDC dc = nullptr;
  Unit unit = UnitPixel;
  SmoothingMode smoothing = SmoothingModeHighSpeed;
  HRGN clip = nullptr;  // none: unclipped
  // Scratch bitmap a call draws in, with the target's pixels copied in and back.
  HDC scratchDC = nullptr;
  HBITMAP scratch = nullptr;
  HGDIOBJ scratchOld = nullptr;
  uint32_t* scratchBits = nullptr;
  int scratchW = 0, scratchH = 0;
  // A memory DC's 32-bit bitmap drawn in place: looked at on the first call, kept while
  // the DC keeps that bitmap selected. Cairo marks the pixels' unused top byte; it is
  // cleared over what was drawn when the DC is handed back or the object goes.
  bool directChecked = false;
  HGDIOBJ directBitmap = nullptr;
  uint32_t* directPixels = nullptr;
  int directWidth = 0, directHeight = 0;
  ptrdiff_t directStride = 0;
  cairo_surface_t* directSurface = nullptr;
  cairo_t* directCr = nullptr;
  RECT dirtyTop{0, 0, 0, 0};
  // The DC's clip region (device pixels) when it was first drawn in place; none: unclipped.
  HRGN deviceClip = nullptr;
};

}  // namespace Gdiplus::DllExports

namespace platform::gdiplus {

using namespace Gdiplus;

// True while a start-up token is live.
bool Live();

constexpr int kInfinite = 1 << 22;

// Sets the source of cr to a brush (false for an unknown brush).
bool SetBrushSource(cairo_t* cr, const GpBrush* brush);
void SetColorSource(cairo_t* cr, ARGB color);
void SetPenStroke(cairo_t* cr, const GpPen* pen);
// Adds a path's figures to cr's path.
void ReplayPath(cairo_t* cr, const GpPath& path);
void AddEllipse(cairo_t* cr, double x, double y, double w, double h);
void AddPie(cairo_t* cr, double x, double y, double w, double h, double start, double sweep);
// The pixels (device coordinates) whose centres a path covers, filled aliased.
HRGN PathRegion(const GpPath& path);
// Rectangles of a GDI region.
std::vector<RECT> RegionRects(HRGN rgn);

// One drawing call. `build` adds the path (GDI+ coordinates) to cr, which is then stroked
// with the pen or filled with the brush; with `paints` set, build draws by itself within
// `bounds` (GDI+ coordinates); with `clear` the whole clip is set to clearColor.
struct Op {
  const GpPen* pen = nullptr;
  const GpBrush* brush = nullptr;
  cairo_fill_rule_t rule = CAIRO_FILL_RULE_EVEN_ODD;
  bool clear = false;
  ARGB clearColor = 0;
  bool paints = false;
  RectF bounds;
  bool antialias = false;  // always anti-aliased (text)
};
Status Render(GpGraphics* g, const Op& op, const std::function<void(cairo_t*)>& build);
// Clears the top byte over what was drawn in place and lets go of the bitmap.
void ReleaseDirect(GpGraphics* g);
// How far a stroke reaches from its path, in pen widths (cairo's own bound).
double StrokeReach(const GpPen* pen);
// The box of the pixels a call may change (the graphics clip within the DC's); false when
// there are none.
bool ClipBox(GpGraphics* g, RECT* area);
// True when nothing of the rectangle (GDI+ coordinates) can land within the clips.
bool OutsideClip(GpGraphics* g, const RectF& r);

// Text (text.cpp).
PangoLayout* MakeLayout(const GpFont* font, const std::string& utf8, const GpStringFormat* format, const RectF& layout);
// Where a layout's logical box lands for a layout rectangle, in GDI+ coordinates.
RectF PlaceText(PangoLayout* layout, const GpStringFormat* format, const RectF& rect);

}  // namespace platform::gdiplus
