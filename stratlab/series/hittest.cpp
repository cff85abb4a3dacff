// The hit tests of chart objects and the selection handles.
#include "stratlab/series/hittest.h"

#include <algorithm>
#include <cmath>

#include "stratlab/series/drawdc.h"

// Decides whether a point touches a chart object, and draws the selection handles. Rectangles are
// tested directly after normalizing and growing them; segments and single points become a
// four-cornered band for PtInPolygon, which counts edge crossings through SegmentsIntersect and
// CDrawDC::SideOfLine. Ellipses and arcs use GDI regions instead, as a ring around the outline.
// The margin is the distance in pixels by which a click may miss. CTracker holds a DC and a clip
// rectangle, and inverts a small square for each handle.
BOOL CPtInRegion::PtInInflatedRect(int nLeft, int nTop, int nRight, int nBottom, CPoint pt, int nMargin) {
  CRect r = CDrawDC::NormalizeRect(CRect(nLeft, nTop, nRight, nBottom));
  r.left -= nMargin;
  r.top -= nMargin;
  // PtInRect leaves out the right and bottom edges, so the extra 1 evens the margin: left 10,
  // right 20 and margin 3 accept x from 7 to 23.
  r.right += nMargin + 1;
  r.bottom += nMargin + 1;
  return r.PtInRect(pt);
}

BOOL CPtInRegion::HitTestSegment(CPoint a, CPoint b, CPoint pt, int g) {
  const float dx = static_cast<float>(b.x - a.x);
  const float dy = static_cast<float>(b.y - a.y);
  POINT band[4];
  // A segment of zero length has no direction to offset along, so it becomes a square of half side
  // g.
  if (dx == 0 && dy == 0) {
    band[0] = {a.x - g, a.y - g};
    band[1] = {a.x + g, a.y - g};
    band[2] = {a.x + g, a.y + g};
    band[3] = {a.x - g, a.y + g};
  } else {
    const float gg = static_cast<float>(g) * static_cast<float>(g);
    // (-l, n) is perpendicular to the segment and g long. From (0, 0) to (30, 40) with g = 5, n is
    // 3 and l is 3 * 40 / 30 = 4, giving corners (-4, 3), (26, 43), (34, 37) and (4, -3). The band
    // does not extend past the end points.
    const float n = std::sqrt(gg * dx * dx / (dx * dx + dy * dy));
    // A vertical segment has n = 0, so the whole offset goes sideways.
    const float l = n == 0 ? static_cast<float>(g) : n * dy / (dx == 0 ? 1.0f : dx);
    band[0] = {static_cast<int>(a.x - l), static_cast<int>(a.y + n)};
    band[1] = {static_cast<int>(b.x - l), static_cast<int>(b.y + n)};
    band[2] = {static_cast<int>(b.x + l), static_cast<int>(b.y - n)};
    band[3] = {static_cast<int>(a.x + l), static_cast<int>(a.y - n)};
  }
  return PtInPolygon(band, 4, pt);
}

BOOL CPtInRegion::PtOnSegment(CPoint a, CPoint b, CPoint pt, int g) { return HitTestSegment(a, b, pt, g); }

// Passing the point twice selects the square case.
BOOL CPtInRegion::PtNearPoint(CPoint a, CPoint pt, int g) { return HitTestSegment(a, a, pt, g); }

namespace {

// The elliptic region of the rectangle grown by g (shrunk for a negative g); none when the
// shrunk rectangle is empty.
bool EllipseRegion(CRgn& rgn, const CRect& r, int g) {
  CRect grown(r.left - g, r.top - g, r.right + g, r.bottom + g);
  // An ellipse 8 pixels high shrunk by 4 has no height left, so there is no inner region.
  if (grown.right <= grown.left || grown.bottom <= grown.top) return false;
  return rgn.CreateEllipticRgn(grown.left, grown.top, grown.right, grown.bottom) != FALSE;
}

// The ring between the outer and the inner ellipse, each cut to pCut when given.
BOOL InRing(const CRect& ellipse, const CRect* pCut, CPoint pt, int g) {
  CRgn outer, inner, cut;
  if (!EllipseRegion(outer, ellipse, g)) return FALSE;
  // Without an inner ellipse nothing is subtracted below, and the whole grown ellipse counts as a
  // hit.
  const bool hasInner = EllipseRegion(inner, ellipse, -g);
  if (pCut) {
    cut.CreateRectRgn(pCut->left, pCut->top, pCut->right, pCut->bottom);
    outer.CombineRgn(&outer, &cut, RGN_AND);
    if (hasInner) inner.CombineRgn(&inner, &cut, RGN_AND);
  }
  if (hasInner) outer.CombineRgn(&outer, &inner, RGN_DIFF);
  return outer.PtInRegion(pt);
}

}  // namespace

BOOL CPtInRegion::PtNearEllipse(CRect rcEllipse, CPoint pt, int g) {
  return InRing(CDrawDC::NormalizeRect(rcEllipse), nullptr, pt, g);
}

BOOL CPtInRegion::PtNearArc(CRect rcEllipse, CRect rcArc, CPoint pt, int g) {
  const CRect arc = CDrawDC::NormalizeRect(rcArc);
  // Grown by the same margin as the ring, so a click just past the arc's rectangle still counts.
  const CRect cut(arc.left - g, arc.top - g, arc.right + g, arc.bottom + g);
  return InRing(CDrawDC::NormalizeRect(rcEllipse), &cut, pt, g);
}

BOOL CPtInRegion::PtInPointsBounds(const POINT* pPoints, short nCount, CPoint pt) {
  // Rejects null and empty lists before the first point is read; PtInPolygon relies on this check
  // too.
  if (!pPoints || nCount <= 0) return FALSE;
  int left = pPoints[0].x, right = pPoints[0].x, top = pPoints[0].y, bottom = pPoints[0].y;
  for (short i = 1; i < nCount; ++i) {
    left = std::min<int>(left, pPoints[i].x);
    right = std::max<int>(right, pPoints[i].x);
    top = std::min<int>(top, pPoints[i].y);
    bottom = std::max<int>(bottom, pPoints[i].y);
  }
  return pt.x >= left && pt.x <= right && pt.y >= top && pt.y <= bottom;
}

BOOL CPtInRegion::SegmentsIntersect(CPoint p1, CPoint p2, CPoint q1, CPoint q2) {
  const int q = CDrawDC::SideOfLine(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y) *
                CDrawDC::SideOfLine(p1.x, p1.y, p2.x, p2.y, q2.x, q2.y);
  const int p = CDrawDC::SideOfLine(q1.x, q1.y, q2.x, q2.y, p1.x, p1.y) *
                CDrawDC::SideOfLine(q1.x, q1.y, q2.x, q2.y, p2.x, p2.y);
  // The segments cross when each one's ends lie on opposite sides of the other. SideOfLine gives
  // only 1 or -1, so a product of -1 is what passes.
  return q <= 0 && p <= 0;
}

BOOL CPtInRegion::PtInPolygon(const POINT* pPoints, short nCount, CPoint pt) {
  if (!PtInPointsBounds(pPoints, nCount, pt)) return FALSE;
  // Casts a level ray 1000 pixels to the right and counts the edges it crosses. A corner exactly
  // on the ray's line counts as above it, so a ray passing through a corner between an upper and a
  // lower edge counts one crossing, not two.
  const CPoint end(pt.x + 1000, pt.y);
  int crossed = 0;
  for (short i = 0; i < nCount; ++i) {
    const POINT& from = pPoints[i];
    // The last point joins back to the first, so callers do not repeat it.
    const POINT& to = pPoints[i + 1 < nCount ? i + 1 : 0];
    if (SegmentsIntersect(pt, end, CPoint(from), CPoint(to))) ++crossed;
  }
  // An odd count means inside: from the centre of a square the ray meets only the right side.
  return crossed % 2 == 1;
}

// ---- The selection tracker -----------------------------------------------------------------

CTracker::CTracker() : m_rect(0, 0, 0, 0) {}

// Keeps the pointer, so the DC must outlive the tracker's drawing.
CTracker::CTracker(CDrawDC* pDC, int nLeft, int nTop, int nRight, int nBottom)
    : m_pDC(pDC), m_rect(nLeft, nTop, nRight, nBottom) {}

void CTracker::SetRect(int nLeft, int nTop, int nRight, int nBottom) { m_rect.SetRect(nLeft, nTop, nRight, nBottom); }

int CTracker::DrawHandle(int x, int y) {
  if (!m_pDC) return 1;
  const int saved = m_pDC->SaveDC();
  CRgn clip;
  // Clip regions ignore the viewport origin, so the DC's offsets are added by hand; the + 1
  // includes the right and bottom edges.
  clip.CreateRectRgn(m_rect.left + m_pDC->m_nOffsetX, m_rect.top + m_pDC->m_nOffsetY,
                     m_rect.right + m_pDC->m_nOffsetX + 1, m_rect.bottom + m_pDC->m_nOffsetY + 1);
  m_pDC->SelectClipRgn(&clip);
  m_pDC->SelectStockObject(WHITE_BRUSH);
  // Inverts the 7 by 7 pixels centred on (x, y). PATINVERT combines the brush with the screen by
  // XOR, so it needs the white brush, and drawing the same handle again erases it.
  m_pDC->PatBlt(x - 3, y - 3, 7, 7, PATINVERT);
  m_pDC->RestoreDC(saved);
  return 1;
}
