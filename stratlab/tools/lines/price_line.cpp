#include "stratlab/series/chartobject.h"
#include "stratlab/tools/lines/line_tools.h"

int CPriceLine::DrawFirstMove(CDC* pDC) {
  if (pDC) Draw(pDC);
  m_bFirstMove = 0;
  return 1;
}

void CPriceLine::UpdateValueTip(CPoint pt) { m_dTipValue = m_pOwner ? m_pOwner->GetValueAtY(pt.y) : 0.0; }

int CPriceLine::OnDoubleClick(CPoint pt) { return HitTest(pt) ? 1 : 0; }
