#include "stratlab/tools/help_tool_3rd_point.h"

#include <algorithm>

#include "stratlab/series/xpoint.h"

int CHelpTool3rdPoint::BeginPlace(CDC*, CXPoint* pXPoint, int x, int y) {
  m_bNewlyPlaced = 1;
  TOOL_POINT first;
  if (!PointAt(pXPoint, x, y, &first)) return 0;
  m_Points[0] = m_Points[1] = m_Points[2] = first;
  m_nPoints = 2;
  m_nHitPart = TOOL_HIT_SECOND;
  return 1;
}

int CHelpTool3rdPoint::PlacePoint(int nStage, int, const POINT* pMouse) {
  if (!pMouse) return 0;
  const int index = nStage >= 3 ? 2 : 1;
  TOOL_POINT point;
  if (!PointAt(GetXMapping(), pMouse->x, pMouse->y, &point)) return 0;
  m_Points[index] = point;
  m_nPoints = std::max(m_nPoints, index + 1);
  return 1;
}

int CHelpTool3rdPoint::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  CXPoint* xpoint = GetXMapping();
  if (!xpoint) return 1;
  const CPoint first = ToScreen(m_Points[0], xpoint);
  for (int i = 1; i < m_nPoints; ++i)
    if (ToScreen(m_Points[i], xpoint) != first) return 1;
  return 0;
}

int CHelpTool3rdPoint::IsOutsideRange(LONGLONG llFrom, LONGLONG llTo, double dLow, double dHigh) {
  for (int i = 0; i < m_nPoints; ++i) {
    const TOOL_POINT& point = m_Points[i];
    if (point.stamp < llFrom || point.stamp > llTo || point.value < dLow || point.value > dHigh) return 1;
  }
  return 0;
}

void CHelpTool3rdPoint::DrawGhost(CDC* pDC) { DrawPointOutline(pDC); }

void CHelpTool3rdPoint::Draw(CDC* pDC) { DrawPointOutline(pDC); }

CDrawObject* CHelpTool3rdPoint::HitTest(CPoint point) { return IsNearOutline(point) ? this : nullptr; }

