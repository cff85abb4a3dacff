/*
 * Follows a view being dragged and turns the last hit into a change of the splitter's tree.
 * StartDrag resets the drop and goes straight to Track, which hit-tests the point, works out the
 * landing rectangle and side, and redraws the frame on the screen. EndDrag takes no point: it acts
 * on the hit and side that Track stored, so the last position must have gone through Track.
 * CancelDrag only restores the cursor and erases the frame.
 */
#include "stratlab/canvas/chart_context.h"

#include "legacykit.h"
#include "stratlab/canvas/canvas_view_base.h"
#include "stratlab/canvas/chart_craft.h"
#include "stratlab/canvas/chart_layout_cursors.h"
#include "stratlab/canvas/chart_splitter.h"

CChartContext::CChartContext(CChartSplitter* pSplitter, CCanvasViewWndBase* pView)
    : m_pSplitter(pSplitter),
      m_pView(pView),
      m_rcDrop{},
      m_rcLast{},
      m_nLastBorderX(0),
      m_nLastBorderY(0),
      m_nDockSide(kSplitCentre) {}

CChartContext::~CChartContext() = default;

void CChartContext::ShowCursor(UINT nCursor) { ::SetCursor(chartlayout::LoadLayoutCursor(nCursor)); }

CRect CChartContext::CalcSplitDropRect(const CRect& rcView, CPoint pt, int& nSide, UINT& nCursor) {
  CRect rect = rcView;
  // Top and bottom are tested before left and right, so they win the corners. In a view of 400 by
  // 300 at the origin, (5, 5) gives the top half, 0 to 150, and (5, 100) the left half, 0 to 200.
  // The centre keeps the whole rectangle.
  if (pt.y < rcView.top + kEdgeBand) {
    nSide = kSplitTop;
    rect.bottom = rcView.top + rcView.Height() / 2;
    nCursor = chartlayout::kCursorArrowUp;
  } else if (pt.y >= rcView.bottom - kEdgeBand) {
    nSide = kSplitBottom;
    rect.top = rcView.top + rcView.Height() / 2;
    nCursor = chartlayout::kCursorArrowDown;
  } else if (pt.x < rcView.left + kEdgeBand) {
    nSide = kSplitLeft;
    rect.right = rcView.left + rcView.Width() / 2;
    nCursor = chartlayout::kCursorArrowLeft;
  } else if (pt.x >= rcView.right - kEdgeBand) {
    nSide = kSplitRight;
    rect.left = rcView.left + rcView.Width() / 2;
    nCursor = chartlayout::kCursorArrowRight;
  } else {
    nSide = kSplitCentre;
    nCursor = chartlayout::kCursorSwap;
  }
  return rect;
}

CRect CChartContext::CalcEdgeDropRect(const CRect& rcSplitter, CPoint pt, int& nSide, UINT& nCursor) {
  CRect rect = rcSplitter;
  // The arrows point inwards, from the edge to the third the view would take. With the splitter
  // from 0 to 900 across, a point at x 900 gives the right third, 600 to 900.
  if (pt.y <= rcSplitter.top) {
    nSide = kSplitTop;
    rect.bottom = rcSplitter.top + rcSplitter.Height() / 3;
    nCursor = chartlayout::kCursorArrowDown;
  } else if (pt.y >= rcSplitter.bottom) {
    nSide = kSplitBottom;
    rect.top = rcSplitter.bottom - rcSplitter.Height() / 3;
    nCursor = chartlayout::kCursorArrowUp;
  } else if (pt.x >= rcSplitter.right) {
    nSide = kSplitRight;
    rect.left = rcSplitter.right - rcSplitter.Width() / 3;
    nCursor = chartlayout::kCursorArrowLeft;
  } else if (pt.x < rcSplitter.left) {
    nSide = kSplitLeft;
    rect.right = rcSplitter.left + rcSplitter.Width() / 3;
    nCursor = chartlayout::kCursorArrowRight;
  } else {
    // A point inside leaves nSide unwritten, so the caller must pass a set value; cursor 0 tells
    // Track to keep the present cursor.
    nCursor = 0;
  }
  return rect;
}

void CChartContext::DrawFeedback(const CRect& rect) {
  // The whole screen's DC, so the rectangles are in screen coordinates and may cross window
  // borders.
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return;
  CDC* dc = CDC::FromHandle(screen);
  const bool erase = rect.IsRectEmpty();
  const CSize size(erase ? 0 : kBorder, erase ? 0 : kBorder);
  const CSize lastSize(m_nLastBorderX, m_nLastBorderY);
  const CRect last(m_rcLast);
  // The drag frame is drawn by inverting pixels, so the old one vanishes only if its exact
  // rectangle and border are passed again. Null means that nothing is on the screen yet.
  dc->DrawDragRect(&rect, size, last.IsRectEmpty() ? nullptr : &last, lastSize);
  ::ReleaseDC(nullptr, screen);
  m_rcLast = rect;
  m_nLastBorderX = size.cx;
  m_nLastBorderY = size.cy;
}

void CChartContext::StartDrag(CPoint ptScreen) {
  ::SetRectEmpty(&m_rcDrop);
  m_nDockSide = kSplitCentre;
  Track(ptScreen);
}

void CChartContext::Track(CPoint ptScreen) {
  if (m_pSplitter == nullptr) return;
  ChartDropHit hit;
  m_pSplitter->HitTestDrop(ptScreen, hit);
  // Kept for misses too, so a release over no target can't act on an earlier hit.
  m_LastHit = hit;
  UINT cursor = 0;
  switch (hit.nKind) {
    case ChartDropHit::kNone:
      ShowCursor(chartlayout::kCursorNoDrop);
      ::SetRectEmpty(&m_rcDrop);
      DrawFeedback(CRect(0, 0, 0, 0));
      return;
    case ChartDropHit::kView: {
      CRect view;
      hit.GetView()->GetWindowRect(&view);
      m_rcDrop = CalcSplitDropRect(view, ptScreen, m_nDockSide, cursor);
      break;
    }
    case ChartDropHit::kEmpty:
      m_rcDrop = hit.rect;
      break;
    case ChartDropHit::kEdge: {
      int side = m_nDockSide;
      m_rcDrop = CalcEdgeDropRect(CRect(hit.rect), ptScreen, side, cursor);
      m_nDockSide = side;
      break;
    }
    default:
      return;
  }
  if (cursor) ShowCursor(cursor);
  DrawFeedback(CRect(m_rcDrop));
}

void CChartContext::CancelDrag() {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  DrawFeedback(CRect(0, 0, 0, 0));
}

void CChartContext::EndDrag() {
  CancelDrag();
  // The frame is already erased by now, before windows move beneath it. A view dropped on itself
  // changes nothing.
  if (m_pSplitter == nullptr || m_pView == nullptr || m_LastHit.pTarget == m_pView) return;
  if (m_LastHit.nKind == ChartDropHit::kView) {
    m_pSplitter->DockView(m_LastHit.GetView(), m_pView, m_nDockSide);
  } else if (m_LastHit.nKind == ChartDropHit::kEdge) {
    // The old node must let go first: SplitView gives the view a new owner, and two nodes would
    // otherwise hold it.
    if (CChartCraft* owner = m_pView->GetOwnerNode()) owner->RemoveView(m_pView);
    m_pSplitter->SplitView(m_pView, m_nDockSide);
    m_pSplitter->SetLayoutChanged();
  }
  m_pSplitter->Invalidate(TRUE);
}
