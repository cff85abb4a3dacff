#include <algorithm>

#include "stratlab/canvas/canvas.h"
#include "stratlab/tools/temp/temp_tools.h"

CCrossLine::CCrossLine(CCanvas* pCanvas) : CTempTool(TOOL_KIND_CROSS_LINE) { m_pCanvas = pCanvas; }

CRect CCrossLine::GetPanesRect() {
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetSubCanvasUnionRect() : CRect();
}

int CCrossLine::BeginPlace(CDC* pDC, CXPoint*, int x, int y) {
  CRect panes = GetPanesRect();
  panes.InflateRect(0, 0, 1, 1);
  if (!panes.PtInRect(CPoint(x, y))) return 0;
  m_pt = CPoint(x, y);
  if (pDC) {
    Draw(pDC);
    m_bShown = 1;
  }
  return 1;
}

int CCrossLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  if (pDC && !m_bShown) {
    Draw(pDC);
    m_bShown = 1;
  }
  return 1;
}

int CCrossLine::DragTo(CDC* pDC, CXPoint*, int x, int y) {
  const CRect panes = GetPanesRect();
  if (panes.IsRectEmpty()) return 0;
  const CPoint to(std::clamp(x, panes.left, panes.right), std::clamp(y, panes.top, panes.bottom));
  if (to == m_pt) return 0;
  if (pDC && m_bShown) Draw(pDC);
  m_pt = to;
  if (pDC) {
    Draw(pDC);
    m_bShown = 1;
  }
  return 1;
}

int CCrossLine::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  return 1;
}

void CCrossLine::Draw(CDC* pDC) {
  const CRect panes = GetPanesRect();
  if (!pDC || panes.IsRectEmpty()) return;
  const int saved = pDC->SaveDC();
  pDC->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(panes.left, m_pt.y);
  pDC->LineTo(panes.right + 1, m_pt.y);
  // The vertical line skips the crossing pixel, which the horizontal one already turned.
  pDC->MoveTo(m_pt.x, panes.top);
  pDC->LineTo(m_pt.x, m_pt.y);
  pDC->MoveTo(m_pt.x, m_pt.y + 1);
  pDC->LineTo(m_pt.x, panes.bottom + 1);
  pDC->SelectObject(old);
  pDC->RestoreDC(saved);
}
