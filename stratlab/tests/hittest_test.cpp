// The hit tests of chart objects and the selection handles, on the cases that fix their
// geometry: square-ended segment bands, point squares, ellipse rings, reversed rectangles
// and the handles' inversion within the tracker rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "pixelcanvas.h"
#include "stratlab/series/hittest.h"

namespace hittest_test {

TEST(HitTest, SegmentBandsEndSquareAtTheirEnds) {
  struct {
    CPoint a, b, pt;
    int g;
    bool hit;
  } cases[] = {
      // A vertical segment: the band (7, 10), (7, 50), (13, 50), (13, 10).
      {{10, 10}, {10, 50}, {12, 30}, 3, true},
      {{10, 10}, {10, 50}, {12, 60}, 3, false},  // no cap beyond the end
      {{10, 10}, {10, 50}, {7, 30}, 3, true},
      {{10, 10}, {10, 50}, {14, 30}, 3, false},
      // A horizontal one.
      {{10, 20}, {60, 20}, {30, 21}, 2, true},
      {{10, 20}, {60, 20}, {30, 23}, 2, false},
      // A diagonal: near the line in, far to its side out.
      {{0, 0}, {100, 100}, {50, 52}, 3, true},
      {{0, 0}, {100, 100}, {50, 58}, 3, false},
      // A point segment is the square of half-width g.
      {{20, 20}, {20, 20}, {20, 21}, 2, true},
      {{20, 20}, {20, 20}, {21, 19}, 2, true},
      {{20, 20}, {20, 20}, {25, 20}, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CPtInRegion::HitTestSegment(c.a, c.b, c.pt, c.g) != FALSE, c.hit)
        << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y << " at " << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(CPtInRegion::PtOnSegment(c.a, c.b, c.pt, c.g), CPtInRegion::HitTestSegment(c.a, c.b, c.pt, c.g));
  }
  EXPECT_TRUE(CPtInRegion::PtNearPoint(CPoint(20, 20), CPoint(19, 21), 2));
  EXPECT_FALSE(CPtInRegion::PtNearPoint(CPoint(20, 20), CPoint(17, 20), 2));
}

TEST(HitTest, PolygonsCountTheEdgesOfAThousandPixelRay) {
  const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(CPtInRegion::PtInPolygon(square, 4, CPoint(5, 5)));
  EXPECT_FALSE(CPtInRegion::PtInPolygon(square, 4, CPoint(11, 5)));
  EXPECT_TRUE(CPtInRegion::PtInPointsBounds(square, 4, CPoint(10, 10)));  // edges included
  EXPECT_FALSE(CPtInRegion::PtInPointsBounds(square, 4, CPoint(10, 11)));
  // A concave outline: the notch is outside.
  const POINT notch[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
  EXPECT_FALSE(CPtInRegion::PtInPolygon(notch, 8, CPoint(15, 20)));
  EXPECT_TRUE(CPtInRegion::PtInPolygon(notch, 8, CPoint(5, 20)));
  EXPECT_TRUE(CPtInRegion::PtInPolygon(notch, 8, CPoint(25, 20)));
  // Wider than the ray: its far edge is never met, so a point inside counts as outside.
  const POINT wide[] = {{0, 0}, {2000, 0}, {2000, 10}, {0, 10}};
  EXPECT_TRUE(CPtInRegion::PtInPolygon(wide, 4, CPoint(1500, 5)));
  EXPECT_FALSE(CPtInRegion::PtInPolygon(wide, 4, CPoint(500, 5)));
  EXPECT_FALSE(CPtInRegion::PtInPolygon(square, 0, CPoint(5, 5)));
  // Crossing and touching segments.
  EXPECT_TRUE(CPtInRegion::SegmentsIntersect(CPoint(0, 0), CPoint(10, 10), CPoint(0, 10), CPoint(10, 0)));
  EXPECT_FALSE(CPtInRegion::SegmentsIntersect(CPoint(0, 0), CPoint(10, 0), CPoint(0, 5), CPoint(10, 5)));
}

TEST(HitTest, RingsAndInflatedRectangles) {
  const CRect ellipse(0, 0, 100, 50);
  EXPECT_FALSE(CPtInRegion::PtNearEllipse(ellipse, CPoint(50, 25), 3));  // the centre
  EXPECT_TRUE(CPtInRegion::PtNearEllipse(ellipse, CPoint(0, 25), 3));    // on the outline
  EXPECT_TRUE(CPtInRegion::PtNearEllipse(CRect(100, 50, 0, 0), CPoint(50, 1), 3));  // reversed
  EXPECT_FALSE(CPtInRegion::PtNearEllipse(ellipse, CPoint(50, 10), 3));
  // An ellipse thinner than the tolerance is all ring.
  EXPECT_TRUE(CPtInRegion::PtNearEllipse(CRect(0, 0, 4, 4), CPoint(2, 2), 3));
  // An arc counts only where its rectangle is: the left half of the outline.
  const CRect leftHalf(0, 0, 50, 50);
  EXPECT_TRUE(CPtInRegion::PtNearArc(ellipse, leftHalf, CPoint(0, 25), 3));
  EXPECT_FALSE(CPtInRegion::PtNearArc(ellipse, leftHalf, CPoint(99, 25), 3));
  EXPECT_FALSE(CPtInRegion::PtNearArc(ellipse, leftHalf, CPoint(25, 25), 3));

  struct {
    CRect r;
    CPoint pt;
    int margin;
    bool in;
  } cases[] = {
      {{100, 100, 0, 0}, {100, 100}, 0, true},  // reversed, right and bottom included
      {{100, 100, 0, 0}, {0, 0}, 0, true},
      {{100, 100, 0, 0}, {101, 50}, 0, false},
      {{0, 0, 100, 100}, {103, 50}, 3, true},
      {{0, 0, 100, 100}, {104, 50}, 3, false},
      {{0, 0, 100, 100}, {-3, -3}, 3, true},
      {{0, 0, 100, 100}, {-4, 50}, 3, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CPtInRegion::PtInInflatedRect(c.r.left, c.r.top, c.r.right, c.r.bottom, c.pt, c.margin) != FALSE, c.in)
        << c.pt.x << "," << c.pt.y;
}

TEST(Tracker, HandlesInvertAndRestoreAndStayInsideTheRectangle) {
  stratlabtest::PixelCanvas canvas(40, 30);
  CDrawDC& dc = canvas.dc();
  // A pattern underneath, so that restoring is tested on more than one colour.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) dc.SetPixel(x, y, RGB(x * 6, y * 8, (x + y) * 3));
  std::vector<COLORREF> before;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) before.push_back(canvas.At(x, y));

  // Exactly the device pixels of `inverted` (right and bottom included) differ from before.
  auto expectInverted = [&](const CRect& inverted) {
    int count = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const COLORREF old = before[y * 40 + x];
        const bool inside = x >= inverted.left && x <= inverted.right && y >= inverted.top && y <= inverted.bottom;
        EXPECT_EQ(canvas.At(x, y), inside ? (~old & 0xFFFFFF) : old) << x << "," << y;
        count += inside;
      }
    return count;
  };

  CTracker tracker;
  tracker.m_pDC = &dc;
  tracker.SetRect(5, 5, 30, 20);
  EXPECT_EQ(tracker.DrawHandle(15, 10), 1);
  EXPECT_EQ(expectInverted(CRect(12, 7, 18, 13)), 49);
  tracker.DrawHandle(15, 10);
  // At the rectangle's corner (30, 20), which counts: only the part inside it.
  tracker.DrawHandle(30, 20);
  expectInverted(CRect(27, 17, 30, 20));
  tracker.DrawHandle(30, 20);

  // Painting at an offset: the rectangle is shifted by the DC's origin offset.
  dc.SetViewportOrg(4, 2);
  dc.m_nOffsetX = 4;
  dc.m_nOffsetY = 2;
  CTracker shifted(&dc, 0, 0, 10, 10);
  shifted.DrawHandle(0, 0);
  expectInverted(CRect(4, 2, 7, 5));
  shifted.DrawHandle(0, 0);
  EXPECT_EQ(expectInverted(CRect(0, 0, -1, -1)), 0);
}

}  // namespace hittest_test
