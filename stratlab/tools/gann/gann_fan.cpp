/*
 * Turns the fan's two anchor points into segments that all start at the first point and end on the
 * pane's edge.
 */
#include "stratlab/tools/gann/gann_fan.h"

#include "legacykit.h"

IMPLEMENT_DYNCREATE(CGannFan, CHelpTool)

CGannFan::CGannFan(CSubCanvas* pSubCanvas) : CGannTool(TOOL_KIND_GANN_FAN, pSubCanvas) {}

int CGannFan::Segments(int x1, int y1, int x2, int y2, const CRect& pane, CPoint* pOut) {
  int n = 0;
  auto ray = [&](const CPoint& through) {
    POINT edge;
    ExtendRay(&edge, x1, y1, through.x, through.y, pane.left, pane.top, pane.right, pane.bottom);
    pOut[n++] = CPoint(x1, y1);
    pOut[n++] = CPoint(edge);
  };
  for (int f : kGannFactors) {
    ray(GannPoint(1, f, x1, y1, x2, y2));
    ray(GannPoint(f, 1, x1, y1, x2, y2));
  }
  ray(CPoint(x2, y2));
  // n counts points, so the 18 written here return as 9 segments, which is exactly kMaxSegments.
  return n / 2;
}
