/*
 * Builds the line's single segment by casting one or two rays out to the pane's edge.
 */
#include "stratlab/tools/gann/gann_line.h"

#include "legacykit.h"

IMPLEMENT_DYNCREATE(CGannLine, CHelpTool)

CGannLine::CGannLine(CSubCanvas* pSubCanvas) : CGannTool(TOOL_KIND_GANN_LINE, pSubCanvas) {}

int CGannLine::Segments(int x1, int y1, int x2, int y2, const CRect& pane, CPoint* pOut) {
  POINT forward, backward{x1, y1};
  ExtendRay(&forward, x1, y1, x2, y2, pane.left, pane.top, pane.right, pane.bottom);
  // Cast from the far edge point through the start point, so it leaves the pane on the other side.
  if (m_Style.extend == 1) ExtendRay(&backward, forward.x, forward.y, x1, y1, pane.left, pane.top, pane.right, pane.bottom);
  pOut[0] = CPoint(backward);
  pOut[1] = CPoint(forward);
  return 1;
}
