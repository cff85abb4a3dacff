#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "platform/afxarch.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/lines/line_tools.h"

CVerticalLine::CVerticalLine(CCanvas* pCanvas, int nObjectKind) : CHelpTool(nObjectKind, nullptr) { m_pCanvas = pCanvas; }

int CVerticalLine::BeginPlace(CDC*, CXPoint* pXPoint, int x, int) {
  m_bNewlyPlaced = 1;
  if (!pXPoint) pXPoint = GetXMapping();
  const LONGLONG stamp = pXPoint ? pXPoint->GetDateTimeAtX(x) : kXPointNoStamp;
  if (stamp == kXPointNoStamp || stamp == -1) return 0;
  SetDateTime(stamp);
  m_nX = pXPoint->GetXOfDateTime(stamp);
  return 1;
}

int CVerticalLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  SyncX(pXPoint);
  SetScreenPoints(m_nX, y, m_nX, y);
  return 1;
}

int CVerticalLine::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  m_ptLastMouse = CPoint(x, y);
  if (!pXPoint) pXPoint = GetXMapping();
  const LONGLONG stamp = pXPoint ? pXPoint->GetDateTimeAtX(x) : kXPointNoStamp;
  if (stamp == kXPointNoStamp || stamp == -1 || (m_nPoints > 0 && stamp == m_Points[0].stamp)) return 0;
  m_bFirstMovePending = 0;
  if (pDC) Draw(pDC);
  SetDateTime(stamp);
  m_nX = pXPoint->GetXOfDateTime(stamp);
  SetScreenPoints(m_nX, y, m_nX, y);
  if (pDC) Draw(pDC);
  return 1;
}

int CVerticalLine::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  return 1;
}

int CVerticalLine::SyncX(CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  if (!pXPoint || m_nPoints == 0) return 0;
  const int x = pXPoint->GetXOfDateTime(m_Points[0].stamp);
  if (x == m_nX) return 0;
  m_nX = x;
  return 1;
}

CRect CVerticalLine::GetLineRect() {
  if (CCanvas* canvas = GetCanvas()) {
    const CRect all = canvas->GetSubCanvasUnionRect();
    if (!all.IsRectEmpty()) return all;
  }
  return GetClipRect();
}

CPoint CVerticalLine::GetStartPoint() { return CPoint(m_nX, GetLineRect().top); }

void CVerticalLine::MoveToX(int x, int) {
  CXPoint* xpoint = GetXMapping();
  const LONGLONG stamp = xpoint ? xpoint->GetDateTimeAtX(x) : kXPointNoStamp;
  if (stamp == kXPointNoStamp || stamp == -1) {
    m_nX = x;
    return;
  }
  SetDateTime(stamp);
  m_nX = xpoint->GetXOfDateTime(stamp);
}

void CVerticalLine::Draw(CDC* pDC) {
  const CRect rect = GetLineRect();
  if (rect.IsRectEmpty() || m_nX == INT32_MIN) return;
  const CPoint ends[2] = {CPoint(m_nX, rect.top), CPoint(m_nX, rect.bottom + 1)};
  // The line spans every pane, so it is clipped to their union rather than to one pane.
  const int saved = pDC->SaveDC();
  pDC->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(ends[0]);
  pDC->LineTo(ends[1]);
  pDC->SelectObject(old);
  pDC->RestoreDC(saved);
}

void CVerticalLine::DrawWithLabel(CDC* pDC) {
  if (!pDC) return;
  Draw(pDC);
  const CRect rect = GetLineRect();
  if (rect.IsRectEmpty() || m_nX == INT32_MIN || m_nPoints == 0) return;
  const LONGLONG stamp = m_Points[0].stamp;
  const LONGLONG date = stamp / 10000000000LL, time = stamp % 10000000000LL / 10000;
  CString label;
  label.Format("%08lld %06lld", date, time);
  const CSize size = pDC->GetTextExtent(label);
  const CRect box(m_nX + 2, rect.bottom - size.cy - 2, m_nX + 6 + size.cx, rect.bottom);
  pDC->FillSolidRect(&box, RGB(255, 255, 225));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
  pDC->TextOut(box.left + 2, box.top + 1, label);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

CDrawObject* CVerticalLine::HitTest(CPoint point) {
  const CRect rect = GetLineRect();
  if (rect.IsRectEmpty() || m_nX == INT32_MIN) return nullptr;
  if (point.y < rect.top || point.y > rect.bottom) return nullptr;
  return std::abs(point.x - m_nX) <= 3 ? this : nullptr;
}

void CVerticalLine::LoadDateTime(CArchive& ar) {
  int date = 0, time = 0;
  ar >> date >> time;
  SetDateTime(static_cast<LONGLONG>(date) * 10000000000LL + static_cast<LONGLONG>(time) * 10000LL);
  SyncX(nullptr);
}
