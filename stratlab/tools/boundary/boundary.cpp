#include "tools/boundary/boundary.h"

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
