// Lines and shapes: pixels, lines with styled and wide pens, rectangles, ellipses, arcs,
// pies, chords, polygons, Béziers and paths.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi_internal.h"
#include "platform/winkernel.h"

namespace platform::gdi {

// A path under construction, in device coordinates. The two vectors run in parallel, with one
// closed flag for each figure, so figures must be added through Move to keep them in step.
struct PathData {
  bool open = true;  // between BeginPath and EndPath
  std::vector<std::vector<POINT>> figures;
  std::vector<bool> closed;
  void Move(POINT p) {
    figures.push_back({p});
    closed.push_back(false);
  }
  void Line(POINT from, POINT p) {
    // A line drawn after a figure was closed, or before any Move, opens a new figure at its own
    // start point. In the other cases from is ignored and the last figure simply grows.
    if (figures.empty() || closed.back()) Move(from);
    figures.back().push_back(p);
  }
};

// The delete is placed here because it needs the complete PathData type, which this source file
// defines.
void PathFree::operator()(PathData* p) const { delete p; }

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pen width in device pixels, at least 1. Extended cosmetic pens ignore the scaling and stay at 1,
// so a width of 0 or a strongly reducing mapping still gives a visible line.
int PenWidth(DC* d, const Pen* pen) {
  if (!pen) return 1;
  if (pen->ext && (pen->style & PS_TYPE_MASK) == PS_COSMETIC) return 1;
  int w = ScaleX(d, pen->width);
  return w < 1 ? 1 : w;
}

const Pen* CurrentPen(DC* d) { return GetPen(d->s.pen); }

// Style lengths of cosmetic pens (pixels on, off, on ...).
std::vector<int> StylePattern(const Pen* pen) {
  if (!pen) return {};
  switch (pen->Style()) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    // User lengths are raised to at least 1 so that each step through the pattern makes progress.
    // An odd list repeats its last entry, {4, 2, 3} becoming {4, 2, 3, 3}, which keeps even
    // indexes as dashes and odd ones as gaps when the pattern wraps. An empty list stays empty and
    // draws solid.
    case PS_USERSTYLE: {
      std::vector<int> v;
      for (DWORD s : pen->user) v.push_back(std::max<int>(1, static_cast<int>(s)));
      if (v.size() % 2) v.push_back(v.back());
      return v;
    }
    default: return {};
  }
}

// Keeps the position within a dash pattern. The phase carries on from one segment to the next, so
// dashes run around the corners of a polyline instead of restarting. A total of 0 stands for a
// solid line.
struct Styler {
  std::vector<int> pattern;
  int total = 0;
  int phase = 0;
  explicit Styler(std::vector<int> p) : pattern(std::move(p)) {
    for (int v : pattern) total += v;
  }
  // True for a dash pixel; advances.
  bool Next() {
    if (!total) return true;
    // For {18, 6} and phase 20, the 18 of the dash are taken off, leaving 2 inside entry 1, a gap.
    int pos = phase % total, i = 0;
    while (pos >= pattern[static_cast<size_t>(i)]) pos -= pattern[static_cast<size_t>(i++)];
    ++phase;
    return (i % 2) == 0;
  }
};

// Pixels of a line from a to b, b excluded.
template <class F>
void LinePixels(POINT a, POINT b, F&& plot) {
  int dx = b.x - a.x, dy = b.y - a.y;
  int adx = std::abs(dx), ady = std::abs(dy);
  // The longer axis sets the number of steps, one pixel each. As the end point is left out,
  // consecutive segments do not plot their shared corner twice, which would show with raster
  // operations such as XOR.
  int n = std::max(adx, ady);
  if (n == 0) return;
  if (adx >= ady) {
    int sx = dx > 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
      // y rounded to nearest, ties toward the start point's side.
      int64_t num = static_cast<int64_t>(i) * dy * 2 + (dy >= 0 ? adx - 1 : -(adx - 1));
      int y = a.y + static_cast<int>(num / (2 * adx));
      plot(a.x + i * sx, y);
    }
  } else {
    int sy = dy > 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
      int64_t num = static_cast<int64_t>(i) * dx * 2 + (dx >= 0 ? ady - 1 : -(ady - 1));
      int x = a.x + static_cast<int>(num / (2 * ady));
      plot(x, a.y + i * sy);
    }
  }
}

// Adds the pixels whose centres lie inside the circle, as half-open spans. With cx = 5.5 and r =
// 1.5, the middle row gives a = ceil(3.5) = 4 and b = ceil(6.5) = 7, which is pixels 4 to 6.
void Disc(double cx, double cy, double r, SpanSet* out) {
  int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
  for (int y = y0; y <= y1; ++y) {
    double dy = y + 0.5 - cy;
    if (std::abs(dy) >= r) continue;
    double h = std::sqrt(r * r - dy * dy);
    int a = static_cast<int>(std::ceil(cx - h - 0.5)), b = static_cast<int>(std::ceil(cx + h - 0.5));
    out->Add(y, a, b);
  }
}

}  // namespace

// Builds the outline of wide lines from a quad for each segment plus caps and joins. All pieces
// are gathered in one span set and painted at the end; painting them one by one would apply the
// raster operation again wherever they overlap.
void StrokeSegmentsWide(DC* d, Canvas& c, const std::vector<std::vector<POINT>>& lines, bool closed) {
  const Pen* pen = CurrentPen(d);
  Paint paint = PenPaint(d, pen);
  if (paint.none) return;
  double w = PenWidth(d, pen), hw = w / 2;
  UINT cap = pen ? (pen->style & PS_ENDCAP_MASK) : PS_ENDCAP_ROUND;
  UINT join = pen ? (pen->style & PS_JOIN_MASK) : PS_JOIN_ROUND;
  // Only extended pens choose their caps and joins; the plain ones are round throughout.
  if (pen && !pen->ext) {
    cap = PS_ENDCAP_ROUND;
    join = PS_JOIN_ROUND;
  }
  SpanSet s;
  for (const auto& pts : lines) {
    size_t n = pts.size();
    if (n == 0) continue;
    size_t segs = closed ? n : n - 1;
    // A single point has no direction to extend, so only a round cap leaves a mark, a dot of the
    // pen's width.
    if (n == 1) {
      if (cap == PS_ENDCAP_ROUND) Disc(pts[0].x + 0.5, pts[0].y + 0.5, hw, &s);
      continue;
    }
    for (size_t i = 0; i < segs; ++i) {
      POINT a = pts[i], b = pts[(i + 1) % n];
      double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
      double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
      // Repeated points give a zero length, and dividing by it would spoil the unit vector.
      if (len == 0) continue;
      // (ux, uy) runs along the segment, and (nx, ny) is perpendicular to it with half the pen's
      // width, so the quad's corners are the end points plus and minus this normal.
      double ux = dx / len, uy = dy / len, nx = -uy * hw, ny = ux * hw;
      bool first = !closed && i == 0, last = !closed && i + 1 == segs;
      if (cap == PS_ENDCAP_SQUARE) {
        if (first) {
          ax -= ux * hw;
          ay -= uy * hw;
        }
        if (last) {
          bx += ux * hw;
          by += uy * hw;
        }
      }
      PolygonSpansF({{{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}}}, WINDING, &s);
      // Only the two outer ends of an open line take the cap style; each other end is a corner and
      // follows the join style. A closed figure has no outer ends, so first and last stay false.
      bool roundStart = first ? cap == PS_ENDCAP_ROUND : join == PS_JOIN_ROUND;
      bool roundEnd = last ? cap == PS_ENDCAP_ROUND : join == PS_JOIN_ROUND;
      if (roundStart) Disc(a.x + 0.5, a.y + 0.5, hw, &s);
      if (roundEnd) Disc(b.x + 0.5, b.y + 0.5, hw, &s);
      if (!last && join != PS_JOIN_ROUND && (closed || i + 1 < segs)) {
        // Bevel (and approximate miter) joins: fill the triangle between the segments.
        POINT nb = pts[(i + 2) % n];
        double ex = nb.x + 0.5 - (b.x + 0.5), ey = nb.y + 0.5 - (b.y + 0.5), el = std::hypot(ex, ey);
        if (el > 0) {
          // (mx, my) is the next segment's normal. One triangle fills the wedge on the outer side
          // of the turn; the other falls on the inner side, so the direction of the turn need not
          // be worked out. For a closed square the last segment, i = 3, finds its neighbour at
          // pts[5 % 4].
          double mx = -ey / el * hw, my = ex / el * hw;
          double cx = b.x + 0.5, cy = b.y + 0.5;
          PolygonSpansF({{{cx, cy}, {cx + nx, cy + ny}, {cx + mx, cy + my}}}, WINDING, &s);
          PolygonSpansF({{{cx, cy}, {cx - nx, cy - ny}, {cx - mx, cy - my}}}, WINDING, &s);
        }
      }
    }
  }
  s.Paint(c, paint, d->s.rop2);
}

// Strokes with the current pen, choosing among three ways: wide pens go to StrokeSegmentsWide,
// slanted thin segments are plotted pixel by pixel, and horizontal or vertical ones are painted as
// runs. The style pattern applies to the last two only. In an open polyline the final point is not
// painted.
void StrokePolyline(DC* d, Canvas& c, const std::vector<POINT>& pts, bool closed) {
  const Pen* pen = CurrentPen(d);
  if (!pen || pen->Style() == PS_NULL || pts.empty()) return;
  if (PenWidth(d, pen) > 1) {
    StrokeSegmentsWide(d, c, {pts}, closed);
    return;
  }
  Paint paint = PenPaint(d, pen);
  uint32_t color = paint.color, bk = ToPixel(d->s.bk);
  int rop = d->s.rop2;
  // One styler serves all segments of the call, so each branch below must advance its phase by the
  // segment's length, whether or not anything gets painted.
  Styler st(StylePattern(pen));
  bool opaqueGaps = d->s.bkMode == OPAQUE;
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  auto plot = [&](int x, int y) {
    if (st.Next()) PlotPixel(c, x, y, color, rop);
    else if (opaqueGaps) PlotPixel(c, x, y, bk, rop);
  };
  // A run of pixels of one colour on a row or a column, [x0, x1) x [y0, y1), painted clip
  // rectangle by clip rectangle: the pixels PlotPixel paints one by one.
  // The clip rectangles a dashed segment crosses, found once for all its dashes.
  std::vector<RECT> crossed;
  // The run lambda reads the clip list through this pointer, so a dashed segment can swap in its
  // shorter list.
  const std::vector<RECT>* clip = &c.clip;
  auto run = [&](int x0, int y0, int x1, int y1, uint32_t px) {
    const uint32_t v = c.mono ? MonoOf(px) : px;
    for (const RECT& r : *clip) {
      // The early exit relies on clipByTop meaning that no later rectangle starts higher than this
      // one.
      if (c.clipByTop && r.top >= y1) break;
      const int l = std::max<int>(x0, r.left), t = std::max<int>(y0, r.top);
      const int rr = std::min<int>(x1, r.right), b = std::min<int>(y1, r.bottom);
      if (l >= rr || t >= b) continue;
      for (int y = t; y < b; ++y) {
        uint32_t* row = c.Px(l, y);
        if (rop == R2_COPYPEN)
          FillPixels(row, rr - l, v & 0xFFFFFF);
        else
          for (int x = 0; x < rr - l; ++x) row[x] = Rop2(rop, v, row[x] & 0xFFFFFF);
      }
      c.Touch(l, t, rr, b);
    }
  };
  for (size_t i = 0; i < segs && n > 1; ++i) {
    const POINT a = pts[i], b = pts[(i + 1) % n];
    // True when both coordinates differ, a slanted segment, or when neither does. A segment of
    // zero length then plots nothing and leaves the phase as it was.
    if ((a.x == b.x) == (a.y == b.y)) {
      // A slanted segment wholly outside the clip paints nothing; its dashes still advance.
      const RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
      bool meets = false;
      for (const RECT& r : c.clip) {
        if (c.clipByTop && r.top >= box.bottom) break;
        if (r.left < box.right && box.left < r.right && r.top < box.bottom && box.top < r.bottom) {
          meets = true;
          break;
        }
      }
      if (meets)
        LinePixels(a, b, plot);
      else
        st.phase += std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
      continue;
    }
    // Along a row or a column: the pattern's runs, each in one go.
    const bool across = a.y == b.y;
    const int len = across ? std::abs(b.x - a.x) : std::abs(b.y - a.y);
    const int step = (across ? b.x - a.x : b.y - a.y) > 0 ? 1 : -1;
    if (!st.total) {
      // A solid pen: one run.
      const int far = (len - 1) * step, lo = std::min(0, far), hi = std::max(0, far) + 1;
      if (across)
        run(a.x + lo, a.y, a.x + hi, a.y + 1, color);
      else
        run(a.x, a.y + lo, a.x + 1, a.y + hi, color);
      continue;
    }
    const RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    crossed.clear();
    for (const RECT& r : c.clip) {
      if (c.clipByTop && r.top >= box.bottom) break;
      if (r.left < box.right && box.left < r.right && r.top < box.bottom && box.top < r.bottom) crossed.push_back(r);
    }
    clip = &crossed;
    for (int k = 0; k < len;) {
      // The rest of the pattern's current dash or gap; neighbouring entries alternate.
      int pos = st.phase % st.total;
      // This i walks the pattern and hides the segment index of the outer loop.
      size_t i = 0;
      while (pos >= st.pattern[i]) pos -= st.pattern[i++];
      const bool on = i % 2 == 0;
      // Ends at the pattern entry's end or the segment's, whichever comes first. With {18, 6} and
      // phase 20, pos is 2 in the gap, so 4 pixels follow and the phase reaches 24, the start of a
      // dash. As pos is below the entry's length, end always moves past k.
      const int end = std::min(len, k + st.pattern[i] - pos);
      st.phase += end - k;
      if (on || opaqueGaps) {
        const int from = k * step, to = (end - 1) * step;
        const int lo = std::min(from, to), hi = std::max(from, to) + 1;
        if (across)
          run(a.x + lo, a.y, a.x + hi, a.y + 1, on ? color : bk);
        else
          run(a.x, a.y + lo, a.x + 1, a.y + hi, on ? color : bk);
      }
      k = end;
    }
    clip = &c.clip;
  }
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// Declares lock and d in the calling function's own scope, so the mutex stays held until that
// function returns. It can only be used where returning FALSE is a valid failure result.
#define DRAW_DC()                          \
  Lock lock(Mutex());                      \
  DC* d = GetDC(dc);                       \
  if (!d) {                                \
    SetLastError(ERROR_INVALID_HANDLE);    \
    return FALSE;                          \
  }

namespace {

std::vector<POINT> DevicePoints(DC* d, const POINT* pts, size_t n) {
  std::vector<POINT> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = ToDevice(d, pts[i].x, pts[i].y);
  return v;
}

// Outline (pen) and interior (brush) of a closed convex shape built by `shape` over the
// box [l, r) x [t, b) in device coordinates.
template <class Shape>
void DrawShape(DC* d, RECT box, Shape&& shape, const std::vector<POINT>* styledOutline) {
  Canvas c;
  if (!MakeCanvas(d, &c)) return;
  const Pen* pen = GetPen(d->s.pen);
  Paint pp = PenPaint(d, pen), bp = BrushPaint(d, d->s.brush);
  int w = 0;
  if (!pp.none) {
    w = pen->ext && (pen->style & PS_TYPE_MASK) == PS_COSMETIC ? 1 : std::max(1, ScaleX(d, pen->width));
  }
  SpanSet outer, inner;
  if (pp.none) {
    // Without a pen the interior is one pixel smaller on the right and bottom.
    shape(box.left, box.top, box.right - 1, box.bottom - 1, &inner);
    inner.Paint(c, bp, d->s.rop2);
    return;
  }
  RECT o = box;
  // Centres a wide pen on the edge of the box: with w = 3 the outer box grows by 1 on each side,
  // and the left border covers left - 1 to left + 1. PS_INSIDEFRAME skips this, which keeps the
  // whole border within the box.
  if (w > 1 && pen->Style() != PS_INSIDEFRAME) {
    o.left -= (w - 1) / 2;
    o.top -= (w - 1) / 2;
    o.right += w / 2;
    o.bottom += w / 2;
  }
  shape(o.left, o.top, o.right, o.bottom, &outer);
  shape(o.left + w, o.top + w, o.right - w, o.bottom - w, &inner);
  inner.Paint(c, bp, d->s.rop2);
  // Dashed outlines cannot come from the ring, so StrokePolyline draws them along the given
  // corners, over the interior painted just before.
  if (styledOutline && w == 1 && pen->Style() != PS_SOLID && pen->Style() != PS_INSIDEFRAME) {
    StrokePolyline(d, c, *styledOutline, true);
    return;
  }
  outer.Subtract(inner);
  outer.Paint(c, pp, d->s.rop2);
}

// A rectangle with a solid pen (or none) painted row by row, the same pixels DrawShape
// gives without building span sets; false for the styled outlines DrawShape strokes.
bool FillRectangleRows(DC* d, RECT box) {
  const Pen* pen = GetPen(d->s.pen);
  Paint pp = PenPaint(d, pen), bp = BrushPaint(d, d->s.brush);
  int w = 0;
  if (!pp.none) {
    w = pen->ext && (pen->style & PS_TYPE_MASK) == PS_COSMETIC ? 1 : std::max(1, ScaleX(d, pen->width));
    // This refusal must come before anything is painted, because the caller then draws the whole
    // rectangle through DrawShape.
    if (w == 1 && pen->Style() != PS_SOLID && pen->Style() != PS_INSIDEFRAME) return false;
  }
  Canvas c;
  // True here means there is nothing left to do: without a canvas the slower way could not paint
  // either.
  if (!MakeCanvas(d, &c)) return true;
  RECT o = box;
  if (!pp.none && w > 1 && pen->Style() != PS_INSIDEFRAME) {
    o.left -= (w - 1) / 2;
    o.top -= (w - 1) / 2;
    o.right += w / 2;
    o.bottom += w / 2;
  }
  // The fills below look only at the clip rectangles the box meets.
  c.clip.erase(std::remove_if(c.clip.begin(), c.clip.end(), [&](const RECT& r) {
                 return r.left >= o.right || o.left >= r.right || r.top >= o.bottom || o.top >= r.bottom;
               }), c.clip.end());
  if (pp.none) {
    FillRectDevice(c, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, bp, d->s.rop2);
    return true;
  }
  const RECT in{o.left + w, o.top + w, o.right - w, o.bottom - w};
  // The border is four bands that do not overlap: top and bottom take the full width with the
  // corners, left and right only the rows between. Overlapping corners would get the raster
  // operation twice.
  if (in.left < in.right && in.top < in.bottom) {
    FillRectDevice(c, in, bp, d->s.rop2);
    FillRectDevice(c, RECT{o.left, o.top, o.right, in.top}, pp, d->s.rop2);
    FillRectDevice(c, RECT{o.left, in.bottom, o.right, o.bottom}, pp, d->s.rop2);
    FillRectDevice(c, RECT{o.left, in.top, in.left, in.bottom}, pp, d->s.rop2);
    FillRectDevice(c, RECT{in.right, in.top, o.right, in.bottom}, pp, d->s.rop2);
  } else {
    // The pen's two sides meet, leaving no interior. A box 2 pixels wide with w = 1 gives in.left
    // == in.right, and the pen covers it all.
    FillRectDevice(c, o, pp, d->s.rop2);
  }
  return true;
}

// Angle in radians, counterclockwise as seen on screen. The y difference is negated because device
// y grows downward: a point straight above the centre gives pi / 2. Negative results are moved up
// by a full turn.
double AngleOf(double cx, double cy, double x, double y) {
  double a = std::atan2(-(y - cy), x - cx);
  return a < 0 ? a + 2 * kPi : a;
}

enum class ArcKind { Arc, Pie, Chord };

// Arc, pie and chord: the ellipse outline between two radials.
void DrawArc(DC* d, int l, int t, int r, int b, int x1, int y1, int x2, int y2, ArcKind kind, POINT* endOut,
             POINT* startOut) {
  RECT box = RectToDevice(d, l, t, r, b);
  POINT s = ToDevice(d, x1, y1), e = ToDevice(d, x2, y2);
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double a1 = AngleOf(cx, cy, s.x, s.y), a2 = AngleOf(cx, cy, e.x, e.y);
  bool ccw = d->s.arcDir == AD_COUNTERCLOCKWISE;
  // Device y grows downward, so a flipped mapping reverses the direction.
  if ((d->s.vpExt.cy < 0) != (d->s.winExt.cy < 0)) ccw = !ccw;
  // The sweep from start to end in the drawing direction, made positive. Counterclockwise from 350
  // to 10 degrees gives -340, then 20. Equal radials give 0 and so become a full turn, the whole
  // ellipse.
  double span = ccw ? a2 - a1 : a1 - a2;
  while (span <= 0) span += 2 * kPi;
  auto inArc = [&](double x, double y) {
    double a = AngleOf(cx, cy, x, y);
    double off = ccw ? a - a1 : a1 - a;
    while (off < 0) off += 2 * kPi;
    while (off >= 2 * kPi) off -= 2 * kPi;
    return off <= span;
  };
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  auto onEllipse = [&](double ang) {
    double x = cx + rx * std::cos(ang), y = cy - ry * std::sin(ang);
    // Right and bottom of the box are exclusive, so the point is held to the last pixel: in a box
    // from 0 to 10, angle 0 computes x = 10 and gives 9.
    return POINT{static_cast<LONG>(std::lround(std::min(x, box.right - 1.0))),
                 static_cast<LONG>(std::lround(std::min(y, box.bottom - 1.0)))};
  };
  POINT ps = onEllipse(a1), pe = onEllipse(a2);
  // Both ends are reported before the canvas is requested, so ArcTo gets valid points even when
  // nothing can be painted.
  if (endOut) *endOut = pe;
  if (startOut) *startOut = ps;
  Canvas c;
  if (!MakeCanvas(d, &c)) return;
  const Pen* pen = GetPen(d->s.pen);
  Paint pp = PenPaint(d, pen), bp = BrushPaint(d, d->s.brush);
  int w = pp.none ? 1 : std::max(1, ScaleX(d, pen->width));
  SpanSet outer, inner;
  EllipseSpans(box.left, box.top, box.right, box.bottom, &outer);
  EllipseSpans(box.left + w, box.top + w, box.right - w, box.bottom - w, &inner);
  // Copies the pixels of src that belong to the figure, testing each at its centre. The fill test
  // is for interiors, where a chord needs a different rule from a pie; the ring is always cut by
  // angle.
  auto select = [&](const SpanSet& src, SpanSet* dst, bool fillTest) {
    for (auto& row : src.Rows())
      for (auto& sp : row.spans)
        for (int x = sp.first; x < sp.second; ++x) {
          double px = x + 0.5, py = row.y + 0.5;
          bool keep;
          if (!fillTest) {
            keep = inArc(px, py);
          } else if (kind == ArcKind::Pie) {
            keep = inArc(px, py);
          } else {
            // Chord: the side of the chord line the arc lies on.
            double side = (pe.x - ps.x) * (py - ps.y) - (pe.y - ps.y) * (px - ps.x);
            double mid = a1 + (ccw ? span / 2 : -span / 2);
            POINT m = onEllipse(mid);
            double ms = (pe.x - ps.x) * (m.y - ps.y) - (pe.y - ps.y) * (m.x - ps.x);
            keep = (side >= 0) == (ms >= 0);
          }
          if (keep) dst->Add(row.y, x, x + 1);
        }
  };
  if (kind != ArcKind::Arc) {
    SpanSet fill;
    select(inner, &fill, true);
    fill.Paint(c, bp, d->s.rop2);
  }
  // Without a pen a pie or chord keeps only its fill; the straight edges below are pen work too.
  if (pp.none) return;
  SpanSet ring = outer;
  ring.Subtract(inner);
  SpanSet arc;
  select(ring, &arc, false);
  arc.Paint(c, pp, d->s.rop2);
  if (kind == ArcKind::Pie) {
    POINT ctr{static_cast<LONG>(std::floor(cx)), static_cast<LONG>(std::floor(cy))};
    StrokePolyline(d, c, {ps, ctr, pe}, false);
  } else if (kind == ArcKind::Chord) {
    StrokePolyline(d, c, {pe, ps}, false);
  }
}

// Appends the points as connected lines. The from point matters only if the path has no open
// figure, since Line then starts one there.
void PathAdd(DC* d, POINT from, const std::vector<POINT>& pts) {
  POINT prev = from;
  for (POINT p : pts) {
    d->path->Line(prev, p);
    prev = p;
  }
}

// True only between BeginPath and EndPath. A finished path stays in the DC, but drawing calls go
// to the canvas again.
bool InPath(DC* d) { return d->path && d->path->open; }

}  // namespace

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  Canvas c;
  if (!MakeCanvas(d, &c)) return CLR_INVALID;
  POINT p = ToDevice(d, x, y);
  if (!c.Visible(p.x, p.y)) return CLR_INVALID;
  // The pixel is written directly, without the DC's raster operation. On a monochrome canvas the
  // colour is reduced first, and the return value is the one stored, which may differ from the one
  // asked for.
  uint32_t px = c.mono ? MonoOf(ToPixel(color)) : ToPixel(color);
  *c.Px(p.x, p.y) = px;
  c.Touch(p.x, p.y, p.x + 1, p.y + 1);
  return ToColor(px);
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  Canvas c;
  if (!MakeCanvas(d, &c)) return CLR_INVALID;
  POINT p = ToDevice(d, x, y);
  if (!c.Visible(p.x, p.y)) return CLR_INVALID;
  // The top byte of a stored pixel is not part of the colour and may hold anything, as 32-bit DIB
  // rows are copied whole.
  return ToColor(*c.Px(p.x, p.y) & 0xFFFFFF);
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  DRAW_DC();
  if (old) *old = d->s.cur;
  // The position is kept in logical units and converted when used, so a later change of mapping
  // moves where the next line starts. Paths store device points, fixed at the time of the call.
  d->s.cur = POINT{x, y};
  if (InPath(d)) d->path->Move(ToDevice(d, x, y));
  return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  DRAW_DC();
  // The start has to be converted before the current position is overwritten on the next
  // statement. The position moves even when a path records the line or there is no canvas.
  POINT a = ToDevice(d, d->s.cur.x, d->s.cur.y), b = ToDevice(d, x, y);
  d->s.cur = POINT{x, y};
  if (InPath(d)) {
    d->path->Line(a, b);
    return TRUE;
  }
  Canvas c;
  if (MakeCanvas(d, &c)) StrokePolyline(d, c, {a, b}, false);
  return TRUE;
}

BOOL WINAPI Polyline(HDC dc, const POINT* pts, int count) {
  DRAW_DC();
  if (!pts || count < 2) return FALSE;
  auto v = DevicePoints(d, pts, static_cast<size_t>(count));
  if (InPath(d)) {
    // Starts a figure of its own and neither reads nor changes the current position, unlike
    // PolylineTo.
    d->path->Move(v[0]);
    PathAdd(d, v[0], std::vector<POINT>(v.begin() + 1, v.end()));
    return TRUE;
  }
  Canvas c;
  if (MakeCanvas(d, &c)) StrokePolyline(d, c, v, false);
  return TRUE;
}

BOOL WINAPI PolylineTo(HDC dc, const POINT* pts, DWORD count) {
  DRAW_DC();
  if (!pts || count < 1) return FALSE;
  // The current position becomes the first point, so a single given point is enough for a line. In
  // a path, the lines continue the open figure.
  std::vector<POINT> v{ToDevice(d, d->s.cur.x, d->s.cur.y)};
  auto rest = DevicePoints(d, pts, count);
  v.insert(v.end(), rest.begin(), rest.end());
  d->s.cur = pts[count - 1];
  if (InPath(d)) {
    PathAdd(d, v[0], rest);
    return TRUE;
  }
  Canvas c;
  if (MakeCanvas(d, &c)) StrokePolyline(d, c, v, false);
  return TRUE;
}

BOOL WINAPI PolyPolyline(HDC dc, const POINT* pts, const DWORD* counts, DWORD n) {
  if (!pts || !counts) return FALSE;
  size_t off = 0;
  for (DWORD i = 0; i < n; ++i) {
    if (counts[i] < 2) return FALSE;
    Polyline(dc, pts + off, static_cast<int>(counts[i]));
    off += counts[i];
  }
  return TRUE;
}

BOOL WINAPI Rectangle(HDC dc, int l, int t, int r, int b) {
  DRAW_DC();
  RECT box = RectToDevice(d, l, t, r, b);
  if (InPath(d)) {
    d->path->Move(POINT{box.left, box.top});
    PathAdd(d, POINT{box.left, box.top},
            {{box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}});
    d->path->closed.back() = true;
    return TRUE;
  }
  // An empty box paints nothing and still counts as success. Paths return earlier, so they record
  // such boxes too.
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
  if (FillRectangleRows(d, box)) return TRUE;
  // The outline runs through pixels, while the box excludes its right and bottom edges, hence the
  // - 1.
  std::vector<POINT> outline{{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                             {box.left, box.bottom - 1}};
  DrawShape(d, box, [](int l2, int t2, int r2, int b2, SpanSet* s) {
    if (l2 < r2 && t2 < b2) s->AddRect(RECT{l2, t2, r2, b2});
  }, &outline);
  return TRUE;
}

BOOL WINAPI RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
  DRAW_DC();
  RECT box = RectToDevice(d, l, t, r, b);
  int ew = ScaleX(d, w), eh = ScaleY(d, h);
  DrawShape(d, box, [&](int l2, int t2, int r2, int b2, SpanSet* s) {
    // Corner ellipses change by as much as the box does, which keeps the border even around the
    // corners. In a box 100 wide with a 1-pixel pen, the inner shape is 98 wide, shrink is 2, and
    // a corner of 20 becomes 18. A grown outer box makes shrink negative and the corners larger.
    int shrink = (box.right - box.left) - (r2 - l2);
    RoundRectSpans(l2, t2, r2, b2, std::max(0, ew - shrink), std::max(0, eh - shrink), s);
  }, nullptr);
  return TRUE;
}

BOOL WINAPI Ellipse(HDC dc, int l, int t, int r, int b) {
  DRAW_DC();
  RECT box = RectToDevice(d, l, t, r, b);
  DrawShape(d, box, [](int l2, int t2, int r2, int b2, SpanSet* s) { EllipseSpans(l2, t2, r2, b2, s); }, nullptr);
  return TRUE;
}

BOOL WINAPI Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DRAW_DC();
  DrawArc(d, l, t, r, b, x1, y1, x2, y2, ArcKind::Arc, nullptr, nullptr);
  return TRUE;
}

// DrawArc paints the arc and hands back both its ends; the line from the current position to the
// arc's start follows. The current position then moves to the arc's end, converted back to logical
// units.
BOOL WINAPI ArcTo(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DRAW_DC();
  POINT start, end;
  // Find the arc's start first (without drawing) to draw the joining line.
  DrawArc(d, l, t, r, b, x1, y1, x2, y2, ArcKind::Arc, &end, &start);
  Canvas c;
  if (MakeCanvas(d, &c)) StrokePolyline(d, c, {ToDevice(d, d->s.cur.x, d->s.cur.y), start}, false);
  d->s.cur = ToLogical(d, end.x, end.y);
  return TRUE;
}

BOOL WINAPI Pie(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DRAW_DC();
  DrawArc(d, l, t, r, b, x1, y1, x2, y2, ArcKind::Pie, nullptr, nullptr);
  return TRUE;
}

BOOL WINAPI Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DRAW_DC();
  DrawArc(d, l, t, r, b, x1, y1, x2, y2, ArcKind::Chord, nullptr, nullptr);
  return TRUE;
}

BOOL WINAPI PolyPolygon(HDC dc, const POINT* pts, const INT* counts, int n) {
  DRAW_DC();
  if (!pts || !counts || n < 1) return FALSE;
  std::vector<std::vector<POINT>> polys;
  size_t off = 0;
  for (int i = 0; i < n; ++i) {
    // All counts are checked while the points are gathered, so a bad one fails the call before
    // anything is painted or added to a path.
    if (counts[i] < 2) return FALSE;
    polys.push_back(DevicePoints(d, pts + off, static_cast<size_t>(counts[i])));
    off += static_cast<size_t>(counts[i]);
  }
  if (InPath(d)) {
    for (auto& p : polys) {
      d->path->Move(p[0]);
      PathAdd(d, p[0], std::vector<POINT>(p.begin() + 1, p.end()));
      d->path->closed.back() = true;
    }
    return TRUE;
  }
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  SpanSet fill;
  // All polygons are filled together, so the fill mode decides about overlaps: under ALTERNATE a
  // polygon inside another cuts a hole.
  PolygonSpans(polys, d->s.fillMode, &fill);
  fill.Paint(c, BrushPaint(d, d->s.brush), d->s.rop2);
  const Pen* pen = GetPen(d->s.pen);
  if (pen && pen->Style() != PS_NULL) {
    // Wide outlines go into a single call, so overlapping borders are painted once. Thin ones are
    // stroked one by one, and the dash pattern starts afresh for each polygon.
    if (std::max(1, ScaleX(d, pen->width)) > 1 && !(pen->ext && (pen->style & PS_TYPE_MASK) == PS_COSMETIC))
      StrokeSegmentsWide(d, c, polys, true);
    else
      for (auto& p : polys) StrokePolyline(d, c, p, true);
  }
  return TRUE;
}

BOOL WINAPI Polygon(HDC dc, const POINT* pts, int count) {
  if (count < 2) return FALSE;
  INT n = count;
  return PolyPolygon(dc, pts, &n, 1);
}

BOOL WINAPI PolyBezier(HDC dc, const POINT* pts, DWORD count) {
  DRAW_DC();
  // One start point plus three for each curve: 4, 7, 10 and so on. Each curve begins at the last
  // point of the one before, which is why the loop advances by 3.
  if (!pts || count < 4 || (count - 1) % 3) return FALSE;
  auto v = DevicePoints(d, pts, count);
  std::vector<POINT> line{v[0]};
  for (DWORD i = 0; i + 3 < count; i += 3) FlattenBezier(v[i], v[i + 1], v[i + 2], v[i + 3], &line);
  if (InPath(d)) {
    d->path->Move(line[0]);
    PathAdd(d, line[0], std::vector<POINT>(line.begin() + 1, line.end()));
    return TRUE;
  }
  Canvas c;
  if (MakeCanvas(d, &c)) StrokePolyline(d, c, line, false);
  return TRUE;
}

BOOL WINAPI PolyBezierTo(HDC dc, const POINT* pts, DWORD count) {
  DRAW_DC();
  if (!pts || count < 3 || count % 3) return FALSE;
  // With the current position in front, count points in threes become the layout PolyBezier uses:
  // 6 given points make 7, and the loop runs for i = 0 and 3.
  std::vector<POINT> v{ToDevice(d, d->s.cur.x, d->s.cur.y)};
  auto rest = DevicePoints(d, pts, count);
  v.insert(v.end(), rest.begin(), rest.end());
  std::vector<POINT> line{v[0]};
  for (DWORD i = 0; i + 3 < v.size(); i += 3) FlattenBezier(v[i], v[i + 1], v[i + 2], v[i + 3], &line);
  d->s.cur = pts[count - 1];
  if (InPath(d)) {
    PathAdd(d, line[0], std::vector<POINT>(line.begin() + 1, line.end()));
    return TRUE;
  }
  Canvas c;
  if (MakeCanvas(d, &c)) StrokePolyline(d, c, line, false);
  return TRUE;
}

// ---- Paths ---------------------------------------------------------------------------

BOOL WINAPI BeginPath(HDC dc) {
  DRAW_DC();
  // Any earlier path, open or finished, is discarded. The new one starts open, so drawing calls
  // begin to record at once.
  d->path.reset(new PathData);
  return TRUE;
}

BOOL WINAPI EndPath(HDC dc) {
  DRAW_DC();
  if (!InPath(d)) return FALSE;
  d->path->open = false;
  return TRUE;
}

BOOL WINAPI AbortPath(HDC dc) {
  DRAW_DC();
  d->path.reset();
  return TRUE;
}

BOOL WINAPI CloseFigure(HDC dc) {
  DRAW_DC();
  if (!InPath(d) || d->path->figures.empty()) return FALSE;
  // Sets only the flag and adds no point; the closing segment appears when the path is stroked.
  // The next line then opens a new figure, as PathData::Line checks this flag.
  d->path->closed.back() = true;
  return TRUE;
}

namespace {

// Common work of stroking and filling a finished path; one that is still open is refused and kept.
BOOL PathOp(HDC dc, bool fill, bool stroke) {
  DRAW_DC();
  if (!d->path || d->path->open) return FALSE;
  // Taking the path out of the DC uses it up, even when there is no canvas, so a second operation
  // needs a new BeginPath.
  std::unique_ptr<PathData, PathFree> path = std::move(d->path);
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  if (fill) {
    SpanSet s;
    PolygonSpans(path->figures, d->s.fillMode, &s);
    s.Paint(c, BrushPaint(d, d->s.brush), d->s.rop2);
  }
  // Filling treats each figure as closed, so the outline follows suit when both are asked for.
  // Three points joined by two lines get two sides from StrokePath but three from
  // StrokeAndFillPath.
  if (stroke)
    for (size_t i = 0; i < path->figures.size(); ++i)
      StrokePolyline(d, c, path->figures[i], fill || path->closed[i]);
  return TRUE;
}

}  // namespace

BOOL WINAPI StrokePath(HDC dc) { return PathOp(dc, false, true); }
BOOL WINAPI FillPath(HDC dc) { return PathOp(dc, true, false); }
BOOL WINAPI StrokeAndFillPath(HDC dc) { return PathOp(dc, true, true); }

// Turns the finished path into a region in device coordinates, using the DC's fill mode, and uses
// the path up. The caller owns the returned handle.
HRGN WINAPI PathToRegion(HDC dc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !d->path || d->path->open) return nullptr;
  SpanSet s;
  PolygonSpans(d->path->figures, d->s.fillMode, &s);
  d->path.reset();
  // Created empty only to obtain a handle; its contents are then replaced with the path's spans.
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  if (RegionObj* o = GetRegion(r)) o->rgn = s.ToRegion();
  return r;
}

BOOL WINAPI SelectClipPath(HDC dc, int mode) {
  HRGN r = PathToRegion(dc);
  if (!r) return FALSE;
  int res = ExtSelectClipRgn(dc, r, mode);
  // The region only carries the path into the clip, so it is deleted whatever the result. The path
  // is gone as well, even if combining fails.
  DeleteObject(r);
  return res != ERROR;
}
