// The zoom rectangle: the bars and prices the canvas zooms to.
#include <algorithm>

#include "stratlab/canvas/canvas.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/temp/temp_tools.h"

// Only an owner brings a pane along here; without one, the pane has to be set before prices or
// keys can be read from pixels.
CZoomRect::CZoomRect(CCanvas* pCanvas, CChartObject* pOwner) : CTempTool(TOOL_KIND_ZOOM_RECT, pOwner) {
  m_pCanvas = pCanvas;
  m_nHitPart = TOOL_HIT_SECOND;
  if (pOwner) SetSubCanvas(pOwner->GetSubCanvas());
}

// The mapping has two answers for no bar, kXPointNoStamp and -1. Both become 0, which the members
// use for none.
LONGLONG CZoomRect::DateTimeAt(CXPoint* pXPoint, int x) {
  const LONGLONG stamp = pXPoint ? pXPoint->GetDateTimeAtX(x) : kXPointNoStamp;
  return stamp == kXPointNoStamp || stamp == -1 ? 0 : stamp;
}

int CZoomRect::BeginPlace(CDC*, CXPoint* pXPoint, int x, int y) {
  if (!pXPoint) pXPoint = GetXMapping();
  m_bNewlyPlaced = 1;
  m_nHitPart = TOOL_HIT_SECOND;
  LONGLONG first = 0, last = 0;
  if (pXPoint && pXPoint->GetFirstLastDateTime(first, last)) ResetDateRange(first, last);
  // Low and high start equal and stay so until EndDrag reads them from the final edges.
  m_dLow = m_dHigh = YToValue(y);
  LONGLONG key = 0;
  if (!XToKey(x, &key, pXPoint)) return 0;
  m_llLeft = m_llRight = key;
  return IsKeyInRange(key);
}

int CZoomRect::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (!pXPoint) pXPoint = GetXMapping();
  // A left key of 0 means no bar has been placed yet. The result is ignored because a key that is
  // still 0 is handled below.
  if (m_llLeft == 0) BeginPlace(pDC, pXPoint, x, y);
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  CSubCanvas* pane = GetSubCanvas();
  m_rcPane = pane ? pane->GetChartRect() : CRect();
  LONGLONG first = 0, last = 0;
  GetDateRange(&first, &last);
  // The x limits of the drag come from the allowed date range; if its ends have no x, the pane's
  // edges serve instead.
  if (!KeysToX(first, &m_nRangeXFrom, last, &m_nRangeXTo)) {
    m_nRangeXFrom = m_rcPane.left;
    m_nRangeXTo = m_rcPane.right;
  }
  int x1 = x, x2 = x;
  KeyToX(m_llLeft, &x1, pXPoint);
  KeyToX(m_llRight, &x2, pXPoint);
  // The high price goes to the top corner because y grows downwards.
  SetScreenPoints(x1, ValueToY(m_dHigh), x2, ValueToY(m_dLow));
  if (m_llLeft == 0) SetScreenPoints(x, y, x, y);
  if (pDC) {
    Draw(pDC);
    m_bShown = 1;
  }
  return 1;
}

int CZoomRect::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  const int moved = CToolObject::DragTo(pDC, pXPoint, x, y);
  if (moved && pDC) m_bShown = 1;
  return moved;
}

int CZoomRect::EndDrag(CDC* pDC) {
  // The flag is still set when no move arrived. The base class has to end the drag in this case
  // too.
  if (m_bFirstMovePending) {
    CToolObject::EndDrag(pDC);
    return 0;  // a click: no zoom
  }
  int* p = m_ScreenPoints;
  // The corners are sorted before prices and bars are read from them. A drag from (300, 200) to
  // (100, 50) becomes left 100, top 50, right 300, bottom 200, so y 200 gives the low price and y
  // 50 the high one.
  if (p[0] > p[2]) std::swap(p[0], p[2]);
  if (p[1] > p[3]) std::swap(p[1], p[3]);
  m_dLow = YToValue(p[3]);
  m_dHigh = YToValue(p[1]);
  CXPoint* xpoint = GetXMapping();
  m_llLeft = DateTimeAt(xpoint, p[0]);
  m_llRight = DateTimeAt(xpoint, p[2]);
  CToolObject::EndDrag(pDC);
  return 1;
}

// During a drag the second corner may lie left of or above the first, so a normalized copy is
// returned and the stored points keep their order.
CRect CZoomRect::GetRect() const {
  CRect rect(m_ScreenPoints[0], m_ScreenPoints[1], m_ScreenPoints[2], m_ScreenPoints[3]);
  rect.NormalizeRect();
  return rect;
}

void CZoomRect::GetTimeRange(LONGLONG* pLeftDateTime, LONGLONG* pRightDateTime) const {
  if (pLeftDateTime) *pLeftDateTime = m_llLeft;
  if (pRightDateTime) *pRightDateTime = m_llRight;
}

void CZoomRect::GetPriceRange(double* pLow, double* pHigh) const {
  if (pLow) *pLow = m_dLow;
  if (pHigh) *pHigh = m_dHigh;
}

void CZoomRect::Draw(CDC* pDC) {
  if (!pDC) return;
  const CRect rect = GetRect();
  CCanvas* canvas = GetCanvas();
  const COLORREF color = canvas ? static_cast<COLORREF>(canvas->GetCanvasProperty()->font.FontColor) : RGB(0, 0, 0);
  const int saved = pDC->SaveDC();
  const CRect clip = GetClipRect();
  if (!clip.IsRectEmpty()) pDC->IntersectClipRect(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
  // With this mode a second drawing at the same points restores the pixels, so a shown rectangle
  // has to be erased before its points change.
  pDC->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, color);
  pDC->SelectObject(&pen);
  pDC->SelectStockObject(NULL_BRUSH);
  // Rectangle leaves out the right and bottom edges. A rect from 10 to 50 is passed as 10 to 51,
  // which puts the border on column 50.
  pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  pDC->RestoreDC(saved);  // the pen and brush go back before the pen is freed
}
