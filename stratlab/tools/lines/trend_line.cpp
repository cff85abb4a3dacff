#include "stratlab/tools/lines/line_tools.h"

int CTrendLine::StartPlacement(CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y) {
  if (pSubCanvas) SetSubCanvas(pSubCanvas);
  TOOL_POINT first;
  if (!PointAt(pXPoint ? pXPoint : GetToolXPoint(), x, y, &first)) return 0;
  m_Points[0] = m_Points[1] = first;
  m_nPoints = 2;
  m_bPlacing = 1;
  return 1;
}

void CTrendLine::Draw(CDC* pDC) { DrawPointOutline(pDC); }

CDrawObject* CTrendLine::HitTest(CPoint point) { return IsNearOutline(point) ? this : nullptr; }
