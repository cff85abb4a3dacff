/*
 * Draws the two-pixel line between two panes, either painted for good in copy-pen mode or inverted
 * on screen while it is dragged. During a drag the picture is kept by drawing in pairs: BeginDrag
 * draws the line once, and DragTo draws it again at the old y to remove it before drawing it at
 * the new one. Draw works only while the dragging flag is set and the pens exist, so both must be
 * ready before the first call.
 */
#include "stratlab/tools/boundary/boundary.h"

#include <algorithm>

#include "stratlab/canvas/canvas.h"
#include "stratlab/series/subcanvas.h"

namespace {
constexpr int kTopMargin = 11;
constexpr int kBottomMargin = 14;
}  // namespace

CBoundary::CBoundary(CSubCanvas* pPane, int nLeft, int nTop, int nRight, int nBottom)
    : CTempTool(TOOL_KIND_BOUNDARY), m_pPane(pPane), m_rcBand(nLeft, nTop, nRight, nBottom) {
  SetSubCanvas(pPane);
  m_nAxisLock = TOOL_AXIS_VERTICAL_ONLY;
  m_nHitPart = TOOL_HIT_BODY;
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
  const CRect pane = m_pPane ? m_pPane->GetPaneRect() : m_rcBand;
  const int lineY = pane.bottom - 2;
  SetScreenPoints(pane.left, lineY, pane.right, lineY);
  m_szDragExtent = CSize(std::abs(pane.right - pane.left), 0);
  // The mouse rarely hits the line exactly. With the line at 298 and the press at 300 the offset
  // is -2, so a mouse at 320 puts the line at 318.
  m_nGrabOffset = lineY - y;
  CToolObject::BeginDrag(pDC, pXPoint, x, lineY);
  // A band from 100 to 400 gives 111 to 386. In a band too low for both margins the maximum makes
  // bottom equal top, because std::clamp needs its lower bound not to exceed the upper.
  m_rcPane = CRect(m_rcBand.left, m_rcBand.top + kTopMargin, m_rcBand.right,
                   std::max(m_rcBand.top + kTopMargin, m_rcBand.bottom - kBottomMargin));
  m_bMoved = 0;

  CCanvas* canvas = GetCanvas();
  const COLORREF color = canvas ? static_cast<COLORREF>(canvas->GetCanvasProperty()->font.FontColor) : RGB(0, 0, 0);
  m_penFirst.DeleteObject();
  m_penSecond.DeleteObject();
  m_penFirst.CreatePen(PS_SOLID, 1, color);
  m_penSecond.CreatePen(PS_SOLID, 1, color);
  Draw(pDC);
  return 1;
}

int CBoundary::DragTo(CDC* pDC, CXPoint*, int x, int y) {
  if (!m_bDragging) return 0;
  const int target = std::clamp(y + m_nGrabOffset, m_rcPane.top, m_rcPane.bottom);
  const int dy = target - m_ptDragAnchor.y;
  m_ptLastMouse = CPoint(x, y);
  if (dy == 0) return 0;
  // Must come before the points change: NOT-XOR restores the pixels only when the same line is
  // drawn twice.
  Draw(pDC);
  m_ScreenPoints[1] += dy;
  m_ScreenPoints[3] += dy;
  m_ptDragAnchor.y = target;
  m_bFirstMovePending = 0;
  m_bMoved = 1;
  Draw(pDC);
  return 1;
}

int CBoundary::EndDrag(CDC*) {
  // The line's place stays: the canvas reads it after the release.
  m_bDragging = 0;
  return 1;
}

void CBoundary::Draw(CDC* pDC) {
  if (!pDC || !m_bDragging || m_penFirst.GetSafeHandle() == nullptr) return;
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(m_rcBand.left, m_rcBand.top, m_rcBand.right + 1, m_rcBand.bottom + 1);
  pDC->SetROP2(R2_NOTXORPEN);
  const int y = m_ScreenPoints[1];
  pDC->SelectObject(&m_penFirst);
  pDC->MoveTo(m_rcBand.left, y);
  pDC->LineTo(m_rcBand.right, y);
  pDC->SelectObject(&m_penSecond);
  pDC->MoveTo(m_rcBand.left, y + 1);
  pDC->LineTo(m_rcBand.right, y + 1);
  pDC->RestoreDC(saved);  // the pens go back before they are freed
}
