/*
 * Runs a modal mouse drag that ends by adding a new view to the splitter's layout. TrackNewView
 * takes the capture and pumps messages itself; each mouse move goes to Track, which hit-tests the
 * point, picks a cursor and draws a drag rectangle on the desktop. Track leaves its findings in
 * m_LastHit and m_nDockSide, and Drop acts on those rather than on the release point. The view
 * window is created only in Drop, so a cancelled drag uses up no view index.
 */
#include "stratlab/canvas/chart_toolbar_context.h"

#include <cstdlib>

#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_context.h"
#include "stratlab/canvas/chart_craft.h"
#include "stratlab/canvas/chart_layout_cursors.h"
#include "stratlab/canvas/chart_splitter.h"
#include "stratlab/shell/chartview.h"

CChartToolbarContext::CChartToolbarContext(CChartSplitter* pSplitter)
    : m_pSplitter(pSplitter),
      m_pDesktopDC(nullptr),
      m_ptStart(0, 0),
      m_rcDrop{},
      m_rcLast{},
      m_nLastBorderX(0),
      m_nLastBorderY(0),
      m_nDockSide(kSplitTop) {}

CChartToolbarContext::~CChartToolbarContext() = default;

// Each call passes the previous rectangle and border to DrawDragRect, which removes the old frame
// while drawing the new one. An empty rectangle therefore just erases, and has to be passed before
// the layout changes or the DC is released.
void CChartToolbarContext::DrawFeedback(const CRect& rect) {
  if (m_pDesktopDC == nullptr) return;
  const bool erase = rect.IsRectEmpty();
  const CSize size(erase ? 0 : CChartContext::kBorder, erase ? 0 : CChartContext::kBorder);
  const CRect last(m_rcLast);
  m_pDesktopDC->DrawDragRect(&rect, size, last.IsRectEmpty() ? nullptr : &last, CSize(m_nLastBorderX, m_nLastBorderY));
  m_rcLast = rect;
  m_nLastBorderX = size.cx;
  m_nLastBorderY = size.cy;
}

void CChartToolbarContext::Track(CPoint pt) {
  if (std::abs(pt.x - m_ptStart.x) < kClickSlop && std::abs(pt.y - m_ptStart.y) < kClickSlop) return;
  ChartDropHit hit;
  m_pSplitter->HitTestDrop(pt, hit);
  m_LastHit = hit;
  UINT cursor = chartlayout::kCursorNoDrop;
  CRect rect(0, 0, 0, 0);
  switch (hit.nKind) {
    // The dock side and split cursor come back through the last two arguments. For the centre, the
    // emptied rectangle and the unchanged no-drop cursor show a refusal, which the side range test
    // in Drop enforces.
    case ChartDropHit::kView: {
      CRect view;
      hit.GetView()->GetWindowRect(&view);
      UINT split = 0;
      rect = CChartContext::CalcSplitDropRect(view, pt, m_nDockSide, split);
      // A new view does not take another's place.
      if (m_nDockSide == kSplitCentre) rect.SetRectEmpty();
      else cursor = split;
      break;
    }
    case ChartDropHit::kEmpty:
      cursor = chartlayout::kCursorNewView;
      rect = hit.rect;
      break;
    case ChartDropHit::kEdge: {
      UINT edge = 0;
      rect = CChartContext::CalcEdgeDropRect(CRect(hit.rect), pt, m_nDockSide, edge);
      if (edge) cursor = edge;
      break;
    }
    default:
      break;
  }
  ::SetCursor(chartlayout::LoadLayoutCursor(cursor));
  m_rcDrop = rect;
  DrawFeedback(rect);
}

int CChartToolbarContext::Drop() {
  CStratlabChart* frame = m_pSplitter->GetFrame();
  CCanvasViewWnd* view = nullptr;
  if (m_LastHit.nKind == ChartDropHit::kView && m_nDockSide >= kSplitTop && m_nDockSide <= kSplitBottom) {
    if ((view = m_pSplitter->NewCanvasViewWnd()) != nullptr) m_LastHit.GetView()->InsertViewBeside(view, m_nDockSide);
  } else if (m_LastHit.nKind == ChartDropHit::kEmpty || m_LastHit.nKind == ChartDropHit::kEdge) {
    if ((view = m_pSplitter->NewCanvasViewWnd()) != nullptr) m_LastHit.GetNode()->SplitView(view, m_nDockSide);
  }
  if (view) {
    m_pSplitter->SetLayoutChanged();
    if (frame) frame->InitNewCanvasView(view);
    m_pSplitter->Invalidate(TRUE);
  }
  return 1;
}

int CChartToolbarContext::TrackNewView(int nScreenX, int nScreenY) {
  // A zero here leaves the gesture to the caller; a capture already held elsewhere is not taken
  // over.
  if (m_pSplitter == nullptr || m_pSplitter->GetSafeHwnd() == nullptr || CWnd::GetCapture() != nullptr) return 0;
  m_ptStart = CPoint(nScreenX, nScreenY);
  m_LastHit = ChartDropHit();
  m_nDockSide = kSplitTop;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
  HDC desktop = ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_CACHE | DCX_WINDOW);
  m_pDesktopDC = desktop ? CDC::FromHandle(desktop) : nullptr;
  ::SetRectEmpty(&m_rcDrop);
  ::SetRectEmpty(&m_rcLast);
  m_pSplitter->SetCapture();
  int result = 0;
  bool done = false;
  while (!done && CWnd::GetCapture() == m_pSplitter) {
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP: {
        // The signed casts keep coordinates left of or above the client area negative while the
        // mouse is captured.
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        if (msg.hwnd) ::ClientToScreen(msg.hwnd, &pt);
        else pt = msg.pt;
        if (msg.message == WM_MOUSEMOVE) {
          Track(pt);
          break;
        }
        done = true;
        // With a slop of 2, a press at (100, 100) released at (101, 99) is a click and returns 0,
        // while a release at (102, 100) goes on to Drop.
        if (std::abs(pt.x - m_ptStart.x) < kClickSlop && std::abs(pt.y - m_ptStart.y) < kClickSlop) break;
        DrawFeedback(CRect(0, 0, 0, 0));
        result = Drop();
        break;
      }
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
          done = true;
          result = 1;
        }
        break;
      case WM_RBUTTONDOWN:
        done = true;
        result = 1;
        break;
      // Swallowed, so that no window acts on keys during the drag.
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
        break;
      default:
        ::DispatchMessage(&msg);
        break;
    }
  }
  DrawFeedback(CRect(0, 0, 0, 0));
  // Capture may have passed to another window, which must keep it.
  if (CWnd::GetCapture() == m_pSplitter) ::ReleaseCapture();
  if (desktop) ::ReleaseDC(::GetDesktopWindow(), desktop);
  m_pDesktopDC = nullptr;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return result;
}
