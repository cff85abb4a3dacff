// The rasteriser's core: raster operations, spans, brushes and pens as paint, span sets,
// and the scan conversion of ellipses, rounded rectangles and polygons.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"

namespace platform::gdi {

// Combines pen p with destination d bit by bit. Complements also set the bits above the 24 colour
// bits, hence the masks: p = 0x0000FF under R2_NOTCOPYPEN gives 0xFFFF00. R2_NOP and the default
// return their input unmasked.
uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  switch (mode) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d) & 0xFFFFFF;
    case R2_MASKNOTPEN: return (~p & d) & 0xFFFFFF;
    case R2_NOTCOPYPEN: return ~p & 0xFFFFFF;
    case R2_MASKPENNOT: return (p & ~d) & 0xFFFFFF;
    case R2_NOT: return ~d & 0xFFFFFF;
    case R2_XORPEN: return (p ^ d) & 0xFFFFFF;
    case R2_NOTMASKPEN: return ~(p & d) & 0xFFFFFF;
    case R2_MASKPEN: return p & d & 0xFFFFFF;
    case R2_NOTXORPEN: return ~(p ^ d) & 0xFFFFFF;
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return (~p | d) & 0xFFFFFF;
    case R2_COPYPEN: return p & 0xFFFFFF;
    case R2_MERGEPENNOT: return (p | ~d) & 0xFFFFFF;
    case R2_MERGEPEN: return (p | d) & 0xFFFFFF;
    case R2_WHITE: return 0xFFFFFF;
    default: return p;
  }
}

namespace {

// Remainder in 0..m-1 for a positive m. Pixels left of or above the brush origin give negative
// offsets: -3 % 8 is -3 in C++, and adding m makes it 5.
inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

// Colour of the paint at a device pixel; false where a hatch leaves the pixel alone.
inline bool PaintAt(const Paint& p, int x, int y, uint32_t* out) {
  if (p.kind == 0) {
    *out = p.color;
    return true;
  }
  const Brush* b = p.brush;
  if (p.kind == 2) {
    if (HatchBit(b->hatch, Mod(x - p.orgX, 8), Mod(y - p.orgY, 8))) {
      *out = p.fg;
      return true;
    }
    // In transparent mode a gap leaves *out unset, so the caller must skip the pixel.
    if (!p.opaque) return false;
    *out = p.bg;
    return true;
  }
  // Tiles the pattern from the brush origin; pw and ph must be positive, which BrushPaint checks.
  // In a mono pattern a zero entry takes the text colour, a nonzero one the background.
  uint32_t v = b->pattern[static_cast<size_t>(Mod(y - p.orgY, b->ph)) * b->pw + Mod(x - p.orgX, b->pw)];
  *out = b->mono ? (v ? p.bg : p.fg) : v;
  return true;
}

// Paints [xs, xe) on one row without any bounds or clip check, so callers must clip first.
void Row(Canvas& c, int y, int xs, int xe, const Paint& p, int rop2) {
  uint32_t* row = c.Px(0, y);
  if (p.kind == 0) {
    uint32_t col = c.mono ? MonoOf(p.color) : p.color;
    if (rop2 == R2_COPYPEN) {
      FillPixels(row + xs, xe - xs, col);
    } else if (rop2 == R2_XORPEN) {
      for (int x = xs; x < xe; ++x) row[x] = (row[x] ^ col) & 0xFFFFFF;
    } else if (rop2 == R2_NOT) {
      for (int x = xs; x < xe; ++x) row[x] = ~row[x] & 0xFFFFFF;
    } else if (rop2 != R2_NOP) {
      for (int x = xs; x < xe; ++x) row[x] = Rop2(rop2, col, row[x] & 0xFFFFFF);
    }
    return;
  }
  for (int x = xs; x < xe; ++x) {
    uint32_t col;
    if (!PaintAt(p, x, y, &col)) continue;
    if (c.mono) col = MonoOf(col);
    row[x] = Rop2(rop2, col, row[x] & 0xFFFFFF);
  }
}

}  // namespace

// x1 is exclusive. Each clip rectangle is painted on its own, so they must not overlap: a pixel
// lying in two would be XORed twice and return to its old value.
void FillSpan(Canvas& c, int y, int x0, int x1, const Paint& p, int rop2) {
  if (p.none || x0 >= x1 || y < c.bounds.top || y >= c.bounds.bottom) return;
  for (const RECT& r : c.clip) {
    if (y < r.top || y >= r.bottom) continue;
    int xs = std::max(x0, static_cast<int>(r.left)), xe = std::min(x1, static_cast<int>(r.right));
    if (xs >= xe) continue;
    Row(c, y, xs, xe, p, rop2);
    c.Touch(xs, y, xe, y + 1);
  }
}

void FillRectDevice(Canvas& c, RECT rc, const Paint& p, int rop2) {
  if (p.none) return;
  for (const RECT& r : c.clip) {
    // Stopping early is valid only for a clip list ordered by top edge: every later rectangle then
    // starts at or below rc.bottom too.
    if (c.clipByTop && r.top >= rc.bottom) break;
    int l = std::max(rc.left, r.left), t = std::max(rc.top, r.top);
    int rr = std::min(rc.right, r.right), b = std::min(rc.bottom, r.bottom);
    if (l >= rr || t >= b) continue;
    if (p.kind == 0 && rop2 == R2_COPYPEN) {
      // Solid copies, often a few pixels wide and tall: one pass down the rows.
      const uint32_t col = c.mono ? MonoOf(p.color) : p.color;
      const int w = rr - l;
      uint32_t* px = c.Px(l, t);
      for (int y = t; y < b; ++y, px += c.buf.stride)
        FillPixels(px, w, col);
    } else {
      for (int y = t; y < b; ++y) Row(c, y, l, rr, p, rop2);
    }
    c.Touch(l, t, rr, b);
  }
}

void PlotPixel(Canvas& c, int x, int y, uint32_t color, int rop2) {
  if (!c.Visible(x, y)) return;
  uint32_t* px = c.Px(x, y);
  if (c.mono) color = MonoOf(color);
  *px = Rop2(rop2, color, *px & 0xFFFFFF);
  c.Touch(x, y, x + 1, y + 1);
}

// Captures the DC's colours and brush origin as they are now; later changes don't reach the
// returned Paint. Hatches and patterns keep a raw pointer to the Brush, which must outlive the
// Paint.
Paint BrushPaint(DC* d, HBRUSH h) {
  Paint p;
  Brush* b = GetBrush(h);
  // Real handles are tried first; only an unrecognised value is read as a system colour, 6 meaning
  // index 5.
  if (!b && reinterpret_cast<uintptr_t>(h) >= 1 && reinterpret_cast<uintptr_t>(h) <= 31) {
    // (HBRUSH)(COLOR_x + 1), as class backgrounds and FillRect accept.
    p.color = SysPixel(static_cast<int>(reinterpret_cast<uintptr_t>(h)) - 1);
    return p;
  }
  if (!b || b->style == BS_NULL) {
    p.none = true;
    return p;
  }
  p.orgX = d->s.brushOrg.x;
  p.orgY = d->s.brushOrg.y;
  if (b->dcBrush) {
    p.color = ToPixel(d->s.dcBrush);
  } else if (b->style == BS_SOLID) {
    p.color = ToPixel(b->color);
  } else if (b->style == BS_HATCHED) {
    p.kind = 2;
    p.brush = b;
    p.fg = ToPixel(b->color);
    p.bg = ToPixel(d->s.bk);
    p.opaque = d->s.bkMode == OPAQUE;
  } else if (b->pw > 0 && b->ph > 0) {
    p.kind = 1;
    p.brush = b;
    p.fg = ToPixel(d->s.text);
    p.bg = ToPixel(d->s.bk);
  } else {
    p.none = true;
  }
  return p;
}

Paint PenPaint(DC* d, const Pen* pen) {
  Paint p;
  if (!pen || pen->Style() == PS_NULL) {
    p.none = true;
    return p;
  }
  p.color = ToPixel(pen->dcPen ? d->s.dcPen : pen->color);
  return p;
}

// ---- Span sets -----------------------------------------------------------------------

void SpanSet::Add(int y, int x0, int x1) {
  if (x0 >= x1) return;
  // Only the last row is compared, so adding rows 5, 3, 5 stores row 5 twice until Normalize joins
  // them. Rows added top to bottom with one span each keep normal_ true.
  if (!rows_.empty() && rows_.back().y == y) {
    rows_.back().spans.emplace_back(x0, x1);
    normal_ = false;
    return;
  }
  if (!rows_.empty() && rows_.back().y > y) normal_ = false;
  rows_.push_back(Row{y, {{x0, x1}}});
}

void SpanSet::AddRect(const RECT& r) {
  for (int y = r.top; y < r.bottom; ++y) Add(y, r.left, r.right);
}

// Canonical form: one entry per y in ascending order, its spans sorted, disjoint and not touching.
// Subtract, Paint and ToRegion depend on it.
void SpanSet::Normalize() {
  if (normal_) return;
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
  std::vector<Row> out;
  for (Row& r : rows_) {
    if (!out.empty() && out.back().y == r.y) {
      out.back().spans.insert(out.back().spans.end(), r.spans.begin(), r.spans.end());
    } else {
      out.push_back(std::move(r));
    }
  }
  for (Row& r : out) {
    std::sort(r.spans.begin(), r.spans.end());
    std::vector<std::pair<int, int>> merged;
    for (auto& s : r.spans) {
      // Spans that merely touch are joined as well: [2, 5) and [5, 8) become [2, 8).
      if (!merged.empty() && s.first <= merged.back().second) merged.back().second = std::max(merged.back().second, s.second);
      else merged.push_back(s);
    }
    r.spans.swap(merged);
  }
  rows_.swap(out);
  normal_ = true;
}

void SpanSet::Subtract(const SpanSet& other) {
  Normalize();
  SpanSet o = other;
  o.Normalize();
  size_t j = 0;
  std::vector<Row> out;
  for (Row& r : rows_) {
    while (j < o.rows_.size() && o.rows_[j].y < r.y) ++j;
    if (j < o.rows_.size() && o.rows_[j].y == r.y) {
      std::vector<std::pair<int, int>> res;
      // a marks the start of what is not yet cut. For [0, 10) with cuts [3, 5) and [8, 12), [0, 3)
      // and [5, 8) are kept and a ends at 12, past the span. The pieces stay sorted and disjoint.
      for (auto s : r.spans) {
        int a = s.first;
        for (auto& cut : o.rows_[j].spans) {
          if (cut.second <= a || cut.first >= s.second) continue;
          if (cut.first > a) res.emplace_back(a, cut.first);
          a = std::max(a, cut.second);
        }
        if (a < s.second) res.emplace_back(a, s.second);
      }
      r.spans.swap(res);
    }
    if (!r.spans.empty()) out.push_back(std::move(r));
  }
  rows_.swap(out);
}

// All rows and spans move by the same amount, so order and normal_ still hold.
void SpanSet::Offset(int dx, int dy) {
  for (Row& r : rows_) {
    r.y += dy;
    for (auto& s : r.spans) {
      s.first += dx;
      s.second += dx;
    }
  }
}

// Overlaps must be merged first, or XOR and NOT would hit shared pixels twice. The type is written
// gdi::Paint because the method's own name hides it.
void SpanSet::Paint(Canvas& c, const gdi::Paint& p, int rop2) const {
  SpanSet tmp;
  const SpanSet* s = this;
  if (!normal_) {
    tmp = *this;
    tmp.Normalize();
    s = &tmp;
  }
  for (const Row& r : s->rows_)
    for (auto& sp : r.spans) FillSpan(c, r.y, sp.first, sp.second, p, rop2);
}

Region SpanSet::ToRegion() const {
  SpanSet tmp = *this;
  tmp.Normalize();
  Region out;
  // Merge identical consecutive rows into one rectangle band.
  size_t i = 0;
  // Rows i to j-1 are consecutive with equal spans, and the bottom is exclusive: rows 4, 5 and 6
  // holding [0, 8) become the rectangle {0, 4, 8, 7}.
  while (i < tmp.rows_.size()) {
    size_t j = i + 1;
    while (j < tmp.rows_.size() && tmp.rows_[j].y == tmp.rows_[j - 1].y + 1 && tmp.rows_[j].spans == tmp.rows_[i].spans) ++j;
    for (auto& sp : tmp.rows_[i].spans) out.Add(RECT{sp.first, tmp.rows_[i].y, sp.second, tmp.rows_[j - 1].y + 1});
    i = j;
  }
  return out;
}

// ---- Shapes --------------------------------------------------------------------------

namespace {

// Span of the ellipse inscribed in [L, R) x [T, B) on row y (pixel centres inside).
bool EllipseRow(double L, double T, double R, double B, int y, int* x0, int* x1) {
  double cx = (L + R) / 2, cy = (T + B) / 2, rx = (R - L) / 2, ry = (B - T) / 2;
  if (rx <= 0 || ry <= 0) return false;
  double dy = (y + 0.5 - cy) / ry;
  if (dy <= -1 || dy >= 1) return false;
  // Half the ellipse's width at this row's centre. In a 4 by 4 box, row 0 has dy = -0.75 and half
  // about 1.32, giving [1, 3). The 1e-9 terms keep rounding error from dropping a centre on the
  // edge.
  double half = rx * std::sqrt(1 - dy * dy);
  *x0 = static_cast<int>(std::ceil(cx - half - 0.5 - 1e-9));
  *x1 = static_cast<int>(std::ceil(cx + half - 0.5 + 1e-9));
  if (*x1 <= *x0) {
    // Thin ellipses keep one pixel per row.
    *x0 = static_cast<int>(std::floor(cx - 0.5 + 1e-9));
    *x1 = *x0 + 1;
  }
  return true;
}

}  // namespace

void RoundRectSpans(int l, int t, int r, int b, int ew, int eh, SpanSet* out) {
  if (l >= r || t >= b) return;
  ew = std::min(ew, r - l);
  eh = std::min(eh, b - t);
  if (ew < 2 || eh < 2) {
    out->AddRect(RECT{l, t, r, b});
    return;
  }
  double hy = eh / 2.0;
  for (int y = t; y < b; ++y) {
    int x0, x1;
    if (y + 0.5 < t + hy) {
      // Only the left edge is used, and its inset is mirrored on the right. A 10 by 10 box with 4
      // by 4 corners has inset 1 on row 0, hence [1, 9).
      if (!EllipseRow(l, t, l + ew, t + eh, y, &x0, &x1)) continue;
      int inset = x0 - l;
      out->Add(y, l + inset, r - inset);
    } else if (y + 0.5 > b - hy) {
      if (!EllipseRow(l, b - eh, l + ew, b, y, &x0, &x1)) continue;
      int inset = x0 - l;
      out->Add(y, l + inset, r - inset);
    } else {
      // Also reached by the middle row of an odd-height ellipse: at height 5, row 2 has its centre
      // at 2.5, equal to both limits.
      out->Add(y, l, r);
    }
  }
}

// Corners as large as the box make the arcs meet. A box one pixel wide or high comes out as a
// plain rectangle.
void EllipseSpans(int l, int t, int r, int b, SpanSet* out) { RoundRectSpans(l, t, r, b, r - l, b - t, out); }

void PolygonSpansF(const std::vector<std::vector<std::pair<double, double>>>& polys, int fillMode, SpanSet* out) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double minY = 1e18, maxY = -1e18;
  for (auto& poly : polys) {
    size_t n = poly.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      auto a = poly[i], b = poly[(i + 1) % n];
      // Horizontal edges add no crossing, and would divide by zero when x is computed.
      if (a.second == b.second) continue;
      int dir = a.second < b.second ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back(Edge{a.first, a.second, b.first, b.second, dir});
      minY = std::min(minY, a.second);
      maxY = std::max(maxY, b.second);
    }
  }
  if (edges.empty()) return;
  int y0 = static_cast<int>(std::floor(minY)), y1 = static_cast<int>(std::ceil(maxY));
  std::vector<std::pair<double, int>> xs;
  for (int y = y0; y < y1; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (auto& e : edges) {
      // Half-open in y, so where one edge ends and the next begins on a scan centre, the shared
      // vertex counts once.
      if (yc < e.y0 || yc >= e.y1) continue;
      double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      xs.emplace_back(x, e.dir);
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    int wind = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      wind += xs[i].second;
      // For two nested squares drawn in the same direction, a row through both has winding 1, 2, 1
      // and WINDING fills it all; the other mode fills intervals 0 and 2, leaving a hole.
      bool inside = fillMode == WINDING ? wind != 0 : (i % 2) == 0;
      if (!inside) continue;
      // Pixels whose centres lie in [xa, xb).
      int a = static_cast<int>(std::ceil(xs[i].first - 0.5));
      int b = static_cast<int>(std::ceil(xs[i + 1].first - 0.5));
      out->Add(y, a, b);
    }
  }
}

// Whole-number vertices lie on pixel corners, not centres, so a square from (0, 0) to (4, 4)
// covers pixels 0 to 3 each way.
void PolygonSpans(const std::vector<std::vector<POINT>>& polys, int fillMode, SpanSet* out) {
  std::vector<std::vector<std::pair<double, double>>> f;
  for (auto& p : polys) {
    std::vector<std::pair<double, double>> q;
    for (auto& pt : p) q.emplace_back(pt.x, pt.y);
    f.push_back(std::move(q));
  }
  PolygonSpansF(f, fillMode, out);
}

// Appends only the points after p0, which the caller must already hold; the last one is pinned to
// p3.
void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>* out) {
  double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
               std::hypot(p3.x - p2.x, p3.y - p2.y);
  // About one step per three units of control polygon length: a length of 90 gives 30 steps.
  int n = std::clamp(static_cast<int>(len / 3), 4, 512);
  POINT last = p0;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    POINT p{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    if (i == n) p = p3;
    if (p.x == last.x && p.y == last.y) continue;
    out->push_back(p);
    last = p;
  }
}

}  // namespace platform::gdi
