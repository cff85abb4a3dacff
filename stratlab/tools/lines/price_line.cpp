#include <cstdlib>

#include "stratlab/series/chartobject.h"
#include "stratlab/tools/lines/line_tools.h"

int CPriceLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) { return CHelpTool::BeginDrag(pDC, pXPoint, x, y); }

int CPriceLine::DragTo(CDC* pDC, CXPoint*, int x, int y) {
  if (m_bFirstMove) {
    m_bFirstMove = 0;
    m_bFirstMovePending = 0;
    if (pDC) {
      DrawTracker(pDC);
      Draw(pDC);
    }
    return 1;
  }
  m_ptLastMouse = CPoint(x, y);
  if (!m_pOwnerChart) return 0;
  const float value = static_cast<float>(m_pOwnerChart->GetValueAtY(y));
  if (value == m_fValue) return 0;
  m_bFirstMovePending = 0;
  if (pDC) Draw(pDC);
  SetValue(value);
  if (pDC) Draw(pDC);
  return 1;
}

int CPriceLine::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  return 1;
}

void CPriceLine::Draw(CDC* pDC) {
  const CRect clip = GetClipRect();
  if (!pDC || clip.IsRectEmpty()) return;
  const int y = GetLineY();
  const CPoint ends[2] = {CPoint(clip.left, y), CPoint(clip.right + 1, y)};
  DrawOutline(pDC, ends, 2, false);
}

CDrawObject* CPriceLine::HitTest(CPoint point) {
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty()) return nullptr;
  if (point.x < clip.left || point.x > clip.right) return nullptr;
  return std::abs(point.y - GetLineY()) <= 3 ? this : nullptr;
}

void CPriceLine::UpdateValueTip(CPoint pt) { m_dTipValue = YToValue(pt.y); }

int CPriceLine::OnDoubleClick(CPoint pt) { return HitTest(pt) ? 1 : 0; }
