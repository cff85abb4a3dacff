#include <algorithm>
#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/temp/temp_tools.h"

CZoomRect::CZoomRect(CCanvas* pCanvas, CChartObject* pOwner) : CTempTool(TOOL_KIND_ZOOM_RECT, pOwner) {
  m_pCanvas = pCanvas;
  if (pOwner) SetSubCanvas(pOwner->GetSubCanvas());
}

int CZoomRect::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  m_pXPoint = pXPoint ? pXPoint : GetXMapping();
  m_ptAnchor = m_ptCorner = CPoint(x, y);
  if (pDC) {
    Draw(pDC);
    m_bShown = 1;
  }
  return 1;
}

int CZoomRect::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (pXPoint) m_pXPoint = pXPoint;
  CPoint to(x, y);
  const CRect clip = GetClipRect();
  if (!clip.IsRectEmpty()) to = CPoint(std::clamp(x, clip.left, clip.right), std::clamp(y, clip.top, clip.bottom));
  if (to == m_ptCorner) return 0;
  if (pDC && m_bShown) Draw(pDC);
  m_ptCorner = to;
  if (pDC) {
    Draw(pDC);
    m_bShown = 1;
  }
  return 1;
}

int CZoomRect::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  const CRect rect = GetRect();
  return rect.Width() >= kMinSize && rect.Height() >= kMinSize ? 1 : 0;
}

CRect CZoomRect::GetRect() const {
  CRect rect(m_ptAnchor, m_ptCorner);
  rect.NormalizeRect();
  return rect;
}

void CZoomRect::GetCorners(LONGLONG* pLeftDateTime, LONGLONG* pRightDateTime) {
  CXPoint* xpoint = m_pXPoint ? m_pXPoint : GetXMapping();
  const CRect rect = GetRect();
  auto at = [xpoint](int x) -> LONGLONG {
    const LONGLONG stamp = xpoint ? xpoint->GetDateTimeAtX(x) : kXPointNoStamp;
    return stamp == kXPointNoStamp || stamp == -1 ? 0 : stamp;
  };
  if (pLeftDateTime) *pLeftDateTime = at(rect.left);
  if (pRightDateTime) *pRightDateTime = at(rect.right);
}

void CZoomRect::GetValueBounds(double* pLow, double* pHigh) {
  const CRect rect = GetRect();
  if (pLow) *pLow = m_pOwnerChart ? m_pOwnerChart->GetValueAtY(rect.bottom) : 0.0;
  if (pHigh) *pHigh = m_pOwnerChart ? m_pOwnerChart->GetValueAtY(rect.top) : 0.0;
}

void CZoomRect::Draw(CDC* pDC) {
  const CRect rect = GetRect();
  const CPoint corners[4] = {rect.TopLeft(), CPoint(rect.right, rect.top), rect.BottomRight(),
                             CPoint(rect.left, rect.bottom)};
  if (rect.Width() == 0 || rect.Height() == 0) {
    // A flat rectangle is one line; drawn as a closed path it would cancel itself out.
    const CPoint ends[2] = {rect.TopLeft(), rect.BottomRight()};
    DrawOutline(pDC, ends, ends[0] == ends[1] ? 1 : 2, false);
    return;
  }
  DrawOutline(pDC, corners, 4, true);
}
