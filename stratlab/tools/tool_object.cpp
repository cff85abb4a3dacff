#include "tools/tool_object.h"

#include "series/chartobject.h"
#include "series/xpoint.h"

int CToolObject::SetRanges(double dLow, double dHigh, LONGLONG llFirst, LONGLONG llLast) {
  m_dAnchorLow = dLow;
  m_dAnchorHigh = dHigh;
  m_llFirstStamp = llFirst;
  m_llLastStamp = llLast;
  return 1;
}

int CToolObject::StartPlacement(CSubCanvas*, CXPoint*, int, int) {
  m_bPlacing = 1;
  return 0;
}

void CToolObject::MoveAnchors(int, int, int, int, LONGLONG, LONGLONG) {}

void CToolObject::GetRanges(double* pLow, double* pHigh, LONGLONG* pFirst, LONGLONG* pLast) const {
  if (pLow) *pLow = m_dAnchorLow;
  if (pHigh) *pHigh = m_dAnchorHigh;
  if (pFirst) *pFirst = m_llFirstStamp;
  if (pLast) *pLast = m_llLastStamp;
}

int CTextTool::PlaceAtValue(CTextTool* pTool, CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y, CWnd*) {
  if (!pTool || !pSubCanvas || !pXPoint) return 0;
  const LONGLONG stamp = pXPoint->GetDateTimeAtX(x);
  if (stamp == kXPointNoStamp) return 0;
  pTool->SetSubCanvas(pSubCanvas);
  pTool->m_llStamp = stamp;
  pTool->m_dValue = pTool->m_pOwner ? pTool->m_pOwner->GetValueAtY(y) : 0.0;
  pTool->m_ptText.x = pXPoint->GetXOfDateTime(stamp);
  pTool->m_ptText.y = pTool->m_pOwner ? pTool->m_pOwner->GetYPos(pTool->m_dValue) : y;
  return 1;
}
