/*
 * Keeps a horizontal line as the value of a single point and works out its row again for each
 * drawing and hit test.
 */
#include <cstdlib>

#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/line_tools.h"

int CHorzLine::BeginPlace(CDC*, CXPoint*, int, int y) {
  m_bNewlyPlaced = 1;
  SetToolPoint(0, 0, YToValue(y));
  return 1;
}

int CHorzLine::DragTo(CDC* pDC, CXPoint*, int x, int y) {
  m_ptLastMouse = CPoint(x, y);
  if (!m_pOwnerChart) return 0;
  const double value = m_pOwnerChart->GetValueAtY(y);
  // A move that gives the same value returns 0 and redraws nothing.
  if (m_nPoints > 0 && value == m_Points[0].value) return 0;
  m_bFirstMovePending = 0;
  // The first Draw must run while the old value is still set, the second after the new one is in
  // place.
  if (pDC) Draw(pDC);
  SetValue(value);
  if (pDC) Draw(pDC);
  return 1;
}

int CHorzLine::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  return 1;
}

int CHorzLine::GetLineY() { return ValueToY(GetValue()); }

void CHorzLine::Draw(CDC* pDC) {
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty() || m_nPoints == 0) return;
  const int y = GetLineY();
  const CPoint ends[2] = {CPoint(clip.left, y), CPoint(clip.right + 1, y)};
  DrawOutline(pDC, ends, 2, false);
}

CDrawObject* CHorzLine::HitTest(CPoint point) {
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty() || m_nPoints == 0) return nullptr;
  if (point.x < clip.left || point.x > clip.right) return nullptr;
  // A line at row 100 is hit from 97 to 103.
  return std::abs(point.y - GetLineY()) <= 3 ? this : nullptr;
}
