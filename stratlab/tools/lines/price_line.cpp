#include "stratlab/series/chartobject.h"
#include "stratlab/tools/lines/line_tools.h"

int CPriceLine::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (!m_bFirstMove) return CHorzLine::DragTo(pDC, pXPoint, x, y);
  m_bFirstMove = 0;
  m_bFirstMovePending = 0;
  if (pDC) {
    DrawTracker(pDC);
    Draw(pDC);
  }
  return 1;
}

void CPriceLine::UpdateValueTip(CPoint pt) { m_dTipValue = YToValue(pt.y); }

int CPriceLine::OnDoubleClick(CPoint pt) { return HitTest(pt) ? 1 : 0; }
