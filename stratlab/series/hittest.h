#pragma once
// Whether the mouse is on a chart object, with a tolerance in pixels, and the inverted
// squares (handles) that mark a selected object's key points.
//
// A segment is hit inside the band of half-width g on both sides of it, ending square at
// its ends (no rounded caps); a point segment is the square of half-width g around it.
// Polygons are tested by counting the edges a 1000-pixel ray to the right of the point
// crosses, so a polygon reaching further right than that counts as ending there.
#include "platform/afxgdi.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

class CDrawDC;

class STRATLAB_API CPtInRegion : public CObject {
 public:
  // The normalised rectangle grown by nMargin, its last row and column included.
  static BOOL PtInInflatedRect(int nLeft, int nTop, int nRight, int nBottom, CPoint pt, int nMargin);
  static BOOL HitTestSegment(CPoint a, CPoint b, CPoint pt, int g);
  static BOOL PtOnSegment(CPoint a, CPoint b, CPoint pt, int g);
  static BOOL PtNearPoint(CPoint a, CPoint pt, int g);
  // On the ring between the ellipse of the rectangle grown by g and that of it shrunk by g.
  static BOOL PtNearEllipse(CRect rcEllipse, CPoint pt, int g);
  // As PtNearEllipse, the ring cut to the arc's rectangle grown by g.
  static BOOL PtNearArc(CRect rcEllipse, CRect rcArc, CPoint pt, int g);
  static BOOL PtInPolygon(const POINT* pPoints, short nCount, CPoint pt);
  // In the points' bounding rectangle, its right and bottom edges included.
  static BOOL PtInPointsBounds(const POINT* pPoints, short nCount, CPoint pt);
  // The segments p1-p2 and q1-q2 touch or cross.
  static BOOL SegmentsIntersect(CPoint p1, CPoint p2, CPoint q1, CPoint q2);
};

// Made on the stack for one paint: the DC attached, the pane's plotting rectangle set, then
// one DrawHandle per key point. Drawing a handle twice restores the pixels.
class STRATLAB_API CTracker : public CObject {
 public:
  CTracker();
  CTracker(CDrawDC* pDC, int nLeft, int nTop, int nRight, int nBottom);

  void SetRect(int nLeft, int nTop, int nRight, int nBottom);
  // Inverts the 7 x 7 square around (x, y), clipped to the rectangle (right and bottom
  // edges included, shifted by the DC's origin offset). Returns 1.
  int DrawHandle(int x, int y);

  CDrawDC* m_pDC = nullptr;
  CRect m_rect;
};
