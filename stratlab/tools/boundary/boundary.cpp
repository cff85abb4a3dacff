#include "stratlab/tools/boundary/boundary.h"

#include <algorithm>

CBoundary::CBoundary(CSubCanvas* pPane, int nLeft, int nTop, int nRight, int nBottom)
    : CTempTool(TOOL_KIND_BOUNDARY), m_pPane(pPane), m_rcBand(nLeft, nTop, nRight, nBottom), m_nY(nTop),
      m_nStartY(nTop) {
  SetSubCanvas(pPane);
}

void CBoundary::DrawBoundaryLine(CDC* pDC, RECT rcClip, int y, COLORREF crFirst, COLORREF crSecond) {
  if (!pDC) return;
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&rcClip);
  pDC->SetROP2(R2_COPYPEN);
  CPen second(PS_SOLID, 1, crSecond), first(PS_SOLID, 1, crFirst);
  CPen* old = pDC->SelectObject(&second);
  pDC->MoveTo(rcClip.left, y);
  pDC->LineTo(rcClip.right, y);
  pDC->SelectObject(&first);
  pDC->MoveTo(rcClip.left, y + 1);
  pDC->LineTo(rcClip.right, y + 1);
  pDC->SelectObject(old);
  pDC->RestoreDC(saved);
}

int CBoundary::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  m_nY = m_nStartY = std::clamp(y, m_rcBand.top, std::max(m_rcBand.top, m_rcBand.bottom));
  if (pDC) Draw(pDC);
  return 1;
}

int CBoundary::DragTo(CDC* pDC, CXPoint*, int, int y) {
  const int clamped = std::clamp(y, m_rcBand.top, std::max(m_rcBand.top, m_rcBand.bottom));
  if (!m_bDragging || clamped == m_nY) return 0;
  if (pDC) Draw(pDC);
  m_nY = clamped;
  if (pDC) Draw(pDC);
  return 1;
}

int CBoundary::EndDrag(CDC*) {
  // The drag's state stays: the canvas reads where the boundary went after the release.
  return 1;
}

void CBoundary::Draw(CDC* pDC) {
  if (!pDC || !m_bDragging) return;
  const int saved = pDC->SaveDC();
  pDC->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = pDC->SelectObject(&pen);
  for (int i = 0; i < GetThickness(); ++i) {
    pDC->MoveTo(m_rcBand.left, m_nY + i);
    pDC->LineTo(m_rcBand.right, m_nY + i);
  }
  pDC->SelectObject(old);
  pDC->RestoreDC(saved);
}
