#include <cstdlib>

#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/line_tools.h"

int CHorzLine::StartPlacement(CSubCanvas* pSubCanvas, CXPoint*, int, int y) {
  if (pSubCanvas) SetSubCanvas(pSubCanvas);
  SetToolPoint(0, 0, m_pOwner ? m_pOwner->GetValueAtY(y) : 0.0);
  m_bPlacing = 1;
  return 1;
}

int CHorzLine::MoveTo(CDC* pDC, CXPoint*, int, int y) {
  if (!m_pOwner) return 0;
  const double value = m_pOwner->GetValueAtY(y);
  if (m_nPoints > 0 && value == m_Points[0].value) return 0;
  if (pDC) Draw(pDC);
  SetValue(value);
  if (pDC) Draw(pDC);
  return 1;
}

int CHorzLine::FinishPlacement(CDC*) {
  m_bPlacing = 0;
  m_bMoving = 0;
  return 1;
}

int CHorzLine::GetLineY() { return m_pOwner ? m_pOwner->GetYPos(GetValue()) : 0; }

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
  return std::abs(point.y - GetLineY()) <= 3 ? this : nullptr;
}
