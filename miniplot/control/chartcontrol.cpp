// The chart control window: GDI+ for the living controls, the cached rendering, the XOR
// cross line with its tooltips, and the scroll bar of the time axis.
#include <algorithm>

#include "control/dibsection.h"
#include "control/windowclass.h"
#include "miniplot/control.h"

namespace miniplot {

namespace {

// Counts the controls alive in the process, so GDI+ starts with the first one and stops with the
// last.
int g_nLiveControls = 0;
ULONG_PTR g_gdiplusToken = 0;
ULONG_PTR g_hookToken = 0;
Gdiplus::NotificationUnhookProc g_unhook = nullptr;

void StartGdiplus() {
  if (g_gdiplusToken) return;
  Gdiplus::GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  input.SuppressBackgroundThread = TRUE;
  input.SuppressExternalCodecs = FALSE;
  Gdiplus::GdiplusStartupOutput output;
  ULONG_PTR token = 0;
  // On failure the token stays 0, which lets the constructor of the next control try again.
  if (Gdiplus::GdiplusStartup(&token, &input, &output) != Gdiplus::Ok) return;
  g_gdiplusToken = token;
  g_unhook = output.NotificationUnhook;
  // With the background thread suppressed, GDI+ expects the program to call the hook after startup
  // and the unhook before shutdown. StopGdiplus keeps that order.
  if (output.NotificationHook) output.NotificationHook(&g_hookToken);
}

void StopGdiplus() {
  if (!g_gdiplusToken) return;
  if (g_unhook) g_unhook(g_hookToken);
  Gdiplus::GdiplusShutdown(g_gdiplusToken);
  g_gdiplusToken = 0;
  g_hookToken = 0;
  g_unhook = nullptr;
}

// Moves [lo, hi) inside [top, bottom]: first down when above, then up when below.
void ShiftInto(LONG& lo, LONG& hi, LONG top, LONG bottom) {
  // The length is kept: -5 to 15 inside 0 to 100 becomes 0 to 20. A range longer than the space
  // ends at bottom and reaches above top.
  if (lo < top) {
    hi += top - lo;
    lo = top;
  }
  if (hi > bottom) {
    lo -= hi - bottom;
    hi = bottom;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CChartControl, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SCROLL_SLIDER, &CChartControl::OnScrollSlider)
END_MESSAGE_MAP()

CChartControl::CChartControl() {
  RegisterWindowClass(nullptr);
  m_pCanvas = new CCanvas(this);
  m_pScrollBar = new CCustomScrollBar;
  // The count goes up even when startup fails, matching the unconditional decrement in the
  // destructor.
  if (g_nLiveControls++ == 0 || !g_gdiplusToken) StartGdiplus();
}

CChartControl::~CChartControl() {
  // The cross line and window go first because erasing the line still reads m_pCanvas. GDI+ is
  // stopped last, after the canvas, action tree and bitmap have been released.
  ResetDrawLine();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  delete m_pCanvas;
  m_pCanvas = nullptr;
  delete m_pRootAction;
  m_pRootAction = nullptr;
  delete m_pScrollBar;
  m_pScrollBar = nullptr;
  m_bitmap.DeleteObject();
  if (g_nLiveControls > 0 && --g_nLiveControls == 0) StopGdiplus();
}

int CChartControl::GetLiveCount() { return g_nLiveControls; }

// Deletes the chart, so it must come from new, and clears the caller's pointer. A second call with
// the same variable does nothing.
void CChartControl::Discard(CChartControl*& pChart) {
  if (pChart == nullptr) return;
  if (pChart->GetCanvas() != nullptr) pChart->GetCanvas()->RemoveAllContents();
  pChart->DestroyWindow();
  delete pChart;
  pChart = nullptr;
}

BOOL CChartControl::RegisterWindowClass(HINSTANCE hInstance) {
  if (!hInstance) hInstance = AfxGetInstanceHandle();
  return miniplot_detail::RegisterControlClass(hInstance, MINIPLOT_CHART_CLASS);
}

BOOL CChartControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(MINIPLOT_CHART_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CChartControl::GetClientRectBase(CRect& rect) {
  GetClientRect(&rect);
  // IsWindowVisible is also false while a parent window is hidden, and then the plot gets the full
  // height.
  if (m_pScrollBar->GetSafeHwnd() && m_pScrollBar->IsWindowVisible()) rect.bottom -= kScrollBarHeight;
}

// Drops the bitmap and the action tree together, so the next OnPaint renders from scratch. The
// list of changed panes goes too, since it only makes sense against a cached bitmap.
void CChartControl::Forget() {
  m_arChangedPanes.RemoveAll();
  m_bitmap.DeleteObject();
  delete m_pRootAction;
  m_pRootAction = nullptr;
  ResetDrawLine();
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CChartControl::SetShowScrollBar(int bShow) {
  if (m_pScrollBar->GetSafeHwnd()) m_pScrollBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  // Showing or hiding the bar changes the height left for the panes, so a plain repaint would keep
  // an outdated layout.
  m_bRelayout = 1;
  Forget();
}

// In mode 0 the line shows only while the left button is held; other modes follow the mouse. In
// nParts, bit 1 is the horizontal line and bit 2 the vertical one.
void CChartControl::SetCrossLine(int nMode, int nParts, COLORREF clr) {
  m_nCrossMode = nMode;
  m_nCrossParts = nParts;
  m_clrCross = clr;
}

void CChartControl::ChartChange(int bRelayout) {
  // A pending relayout is not lost to a plain repaint before the next paint.
  if (!(m_bRelayout == 1 && bRelayout == 0)) m_bRelayout = bRelayout;
  Forget();
}

// Queues one pane for redrawing into the cached bitmap. That needs a bitmap, the pane's action in
// the current tree and no pending relayout; otherwise the whole chart is rendered again.
void CChartControl::PaneChanged(CSubCanvas* pSubCanvas) {
  bool inTree = false;
  if (m_pRootAction && pSubCanvas && pSubCanvas->m_pAction) {
    for (INT_PTR i = 0; i < m_pRootAction->m_arChild.GetSize() && !inTree; ++i) {
      // Only pointer values are compared, so an action left over from a deleted tree is not
      // dereferenced.
      inTree = m_pRootAction->m_arChild[i] == pSubCanvas->m_pAction;
    }
  }
  if (!inTree || !m_bitmap.GetSafeHandle() || m_bRelayout == 1) {
    ChartChange(0);
    return;
  }
  for (INT_PTR i = 0; i < m_arChangedPanes.GetSize(); ++i) {
    if (m_arChangedPanes[i] == pSubCanvas) return;
  }
  m_arChangedPanes.Add(pSubCanvas);
  // The XOR line must come off while the pixels under it are unchanged. Drawn over a repainted
  // pane, it would add a line instead of erasing one.
  ResetDrawLine();
  if (GetSafeHwnd()) InvalidateRect(&pSubCanvas->m_rcPane, FALSE);
}

namespace {

// The widest strip the y axes of a tree need.
float NeededYAxisStrip(CAction* pAction, CGDIpGraph* pGraph) {
  // Searches the tree at any depth and returns the largest need, not the sum, because the axes of
  // stacked panes share one strip width.
  if (!pAction) return 0;
  float needed = 0;
  if (const auto* pAxis = dynamic_cast<const CYAxisAction*>(pAction)) needed = pAxis->NeededStripWidth(pGraph);
  for (INT_PTR i = 0; i < pAction->m_arChild.GetSize(); ++i)
    needed = std::max(needed, NeededYAxisStrip(pAction->m_arChild[i], pGraph));
  return needed;
}

}  // namespace

void CChartControl::RenderChangedPanes(CDC& mem) {
  // Everything of the tree is drawn again in order, clipped to the panes' rectangles; what
  // is drawn with its own clip inside a pane (the smoothed series) meets no other clip.
  CRgn area;
  area.CreateRectRgn(0, 0, 0, 0);
  for (INT_PTR i = 0; i < m_arChangedPanes.GetSize(); ++i) {
    CRgn pane;
    pane.CreateRectRgnIndirect(&m_arChangedPanes[i]->m_rcPane);
    area.CombineRgn(&area, &pane, RGN_OR);
  }
  mem.SelectClipRgn(&area);
  {
    CGDIpGraph graph(mem.GetSafeHdc(), m_pCanvas->m_clrBack, m_pCanvas->GetFont(), m_pCanvas->m_clrFont,
                     m_pCanvas->m_nXAxisHeight, m_pCanvas->m_nYAxisWidth, m_pCanvas->m_nYAxisSide);
    // Reuses the strip width of the last full rendering, so redrawn panes stay aligned with the
    // untouched ones.
    if (m_fYAxisStrip > 0) graph.m_fYAxisWidth = m_fYAxisStrip;
    graph.m_nMarginLeft = m_pCanvas->m_nMarginLeft;
    graph.m_nMarginTop = m_pCanvas->m_nMarginTop;
    graph.m_nMarginRight = m_pCanvas->m_nMarginRight;
    graph.m_nMarginBottom = m_pCanvas->m_nMarginBottom;
    for (INT_PTR i = 0; i < m_arChangedPanes.GetSize(); ++i) {
      CSubCanvas* pSub = m_arChangedPanes[i];
      CAction* pNew = pSub->CreateAction(pSub->m_rcPane, &graph);
      for (INT_PTR k = 0; k < m_pRootAction->m_arChild.GetSize(); ++k) {
        if (m_pRootAction->m_arChild[k] != pSub->m_pAction) continue;
        delete m_pRootAction->m_arChild[k];
        m_pRootAction->m_arChild[k] = pNew;
        // The tree slot and the pane must name the same action, or PaneChanged would no longer
        // find the pane and would fall back to a full rendering.
        pSub->m_pAction = pNew;
        pNew = nullptr;
        break;
      }
      // pNew is null once the tree has taken it over. An action that found no slot is deleted
      // here.
      delete pNew;
    }
    // The cursor a tick let go follows the newest key, as a rendering of the axis does.
    if (m_pCanvas->m_pXAxis && m_pCanvas->m_pXAxis->m_nKind == XAXIS_TIME) {
      auto* pTime = static_cast<CXAxisTime*>(m_pCanvas->m_pXAxis);
      if (pTime->m_nCursorIndex == -1) pTime->m_nCursorIndex = pTime->m_nLast;
    }
    m_pRootAction->Walk(&graph);
  }
  mem.SelectClipRgn(nullptr);
  m_arChangedPanes.RemoveAll();
  ++m_nPaneRenderCount;
}

int CChartControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Keeps the chart's own painting off its child windows, the scroll bar and the tooltips.
  ModifyStyle(0, WS_CLIPCHILDREN);
  // Created with an empty rectangle; OnSize puts it along the bottom edge.
  m_pScrollBar->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_HORZ, CRect(0, 0, 0, 0), this, kScrollBarId);
  m_pScrollBar->SetScrollRange(0, 0, TRUE);
  return 0;
}

// Reports the background as erased, so no blank fill flickers before OnPaint copies the finished
// bitmap.
BOOL CChartControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CChartControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pScrollBar->GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    m_pScrollBar->MoveWindow(rc.left, rc.bottom - kScrollBarHeight, rc.Width(), kScrollBarHeight, TRUE);
  }
  m_bRelayout = 1;
  Forget();
}

// Works in one of three ways: copy the cached bitmap as it is, first redraw the queued panes into
// it, or render everything when Forget has dropped it. With an empty area or a failed bitmap
// creation pOld stays null and nothing is copied.
void CChartControl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRectBase(rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* pOld = nullptr;
  if (m_bitmap.GetSafeHandle()) {
    pOld = mem.SelectObject(&m_bitmap);
    if (m_arChangedPanes.GetSize() > 0 && m_pRootAction) RenderChangedPanes(mem);
  } else if (rc.Width() > 0 && rc.Height() > 0) {
    HBITMAP hbm = miniplot_detail::CreateBackBufferBitmap(dc.GetSafeHdc(), rc.Width(), rc.Height());
    if (hbm) {
      m_bitmap.Attach(hbm);
      pOld = mem.SelectObject(&m_bitmap);
      const LOGFONTA font = m_pCanvas->GetFont();
      {
        CGDIpGraph graph(mem.GetSafeHdc(), m_pCanvas->m_clrBack, font, m_pCanvas->m_clrFont,
                         m_pCanvas->m_nXAxisHeight, m_pCanvas->m_nYAxisWidth, m_pCanvas->m_nYAxisSide);
        graph.m_nMarginLeft = m_pCanvas->m_nMarginLeft;
        graph.m_nMarginTop = m_pCanvas->m_nMarginTop;
        graph.m_nMarginRight = m_pCanvas->m_nMarginRight;
        graph.m_nMarginBottom = m_pCanvas->m_nMarginBottom;
        m_fCharWidth = graph.m_fCharWidth;
        m_fCharHeight = graph.m_fCharHeight;
        // Has to run before the tree is built, and only for the value 1, so scrolling and plain
        // repaints keep the pane layout.
        if (m_bRelayout == 1) m_pCanvas->CalcSubCanvasRgn(&graph);
        if (!m_pRootAction) {
          m_pRootAction = m_pCanvas->CreateAction(rc, &graph);
          // Labels or a multiplier box wider than the strip widen it, and the panes are laid
          // out on the wider strip.
          const float needed = NeededYAxisStrip(m_pRootAction, &graph);
          // If the labels need 62 pixels and the strip has 49, the tree is built a second time at
          // 62. The width is not measured again after that.
          if (m_pRootAction && needed > graph.m_fYAxisWidth) {
            graph.m_fYAxisWidth = needed;
            delete m_pRootAction;
            m_pRootAction = m_pCanvas->CreateAction(rc, &graph);
          }
          // Kept for partial renderings and for the cross line and tooltips, which must use the
          // same plot edges as the bitmap.
          m_fYAxisStrip = graph.m_fYAxisWidth;
        } else if (m_fYAxisStrip > 0) {
          graph.m_fYAxisWidth = m_fYAxisStrip;
        }
        if (m_pRootAction) {
          m_pRootAction->Walk(&graph);
        } else {
          // Without an axis there is no tree: the background and frame still show.
          CCanvasAction blank(m_pCanvas->m_clrBack, rc, m_pCanvas->m_clrGrid, TRUE);
          blank.Walk(&graph);
        }
        SetScroll();
        if (m_pCanvas->m_pXAxis) m_pCanvas->m_pXAxis->ScrollBy(0);
      }
      ++m_nRenderCount;
    }
  }
  if (pOld) {
    // Only what the paint asks for leaves the cache.
    CRect copy;
    if (!copy.IntersectRect(&rc, &dc.m_ps.rcPaint)) copy.SetRectEmpty();
    if (!copy.IsRectEmpty()) dc.BitBlt(copy.left, copy.top, copy.Width(), copy.Height(), &mem, copy.left, copy.top, SRCCOPY);
    // GDI cannot delete a bitmap that is still selected into a device context, and Forget must be
    // able to delete this one.
    mem.SelectObject(pOld);
  }
  // Titles go straight to the window on top of the copied bitmap, so they are drawn at every paint
  // and are not in the cache.
  m_pCanvas->DrawSubCanvasTitle(&dc);
  m_bRelayout = 0;
  if (m_pCanvas->m_pXAxis) m_pCanvas->m_pXAxis->SetScrolled(0);
}

// Before the first rendering the width is estimated: 7 characters of 8 pixels plus the gap of 7
// give 63.
float CChartControl::GetYAxisStripWidth() const {
  return m_fYAxisStrip > 0 ? m_fYAxisStrip : m_fCharWidth * static_cast<float>(m_pCanvas->m_nYAxisWidth) + 7;
}

bool CChartControl::CrossLineAllowed() const {
  const CXAxisBase* pAxis = m_pCanvas->m_pXAxis;
  return pAxis && pAxis->m_nKind != XAXIS_TEXT && pAxis->m_nKind != XAXIS_PIE && m_pCanvas->GetContentCount() > 0;
}

// Fills rect, moves point into it and opens a window DC for XOR drawing. Both arguments are
// changed for the caller, and each call needs a matching ReleaseDrawmode. The point (-1, -1) means
// "none" and is left alone.
void CChartControl::SetDrawMode(CDC& dc, CPoint& point, CRect& rect) {
  // The plot without its y-axis strips: the tooltips of the y values sit in the strips.
  m_pCanvas->GetCanvasRect(&rect);
  ExcludeYAxisStrip(GetYAxisStripWidth(), m_pCanvas->m_nYAxisSide, &rect, 0);
  if (point.x != -1 || point.y != -1) {
    // The inner max keeps the upper bound from falling below the lower one in an empty rect, which
    // std::clamp does not allow.
    point.y = std::clamp<LONG>(point.y, rect.top, std::max(rect.top, rect.bottom - 1));
    point.x = std::clamp<LONG>(point.x, rect.left, std::max(rect.left, rect.right));
  }
  dc.Attach(::GetDC(m_hWnd));
  dc.SetBkColor(m_pCanvas->m_clrBack);
  dc.SetBkMode(TRANSPARENT);
  dc.SetMapMode(MM_TEXT);
  dc.SetROP2(R2_XORPEN);
}

void CChartControl::ReleaseDrawmode(CDC& dc) {
  // A DC from GetDC must be given back with ReleaseDC. Detaching it first stops the CDC destructor
  // from deleting it.
  if (dc.GetSafeHdc()) ::ReleaseDC(m_hWnd, dc.Detach());
}

// Toggles the line: the same call with the same point and rect draws it and then removes it.
void CChartControl::DrawLine(CPoint point, CDC& dc, CRect rect) {
  if (!CrossLineAllowed() || (point.x == -1 && point.y == -1)) return;
  CPen back(PS_SOLID, 1, m_pCanvas->m_clrBack);
  CPen cross(PS_SOLID, 1, m_clrCross);
  const int side = m_pCanvas->m_nYAxisSide;
  // Two XOR passes turn a background pixel B into B ^ B ^ C = C, so the line shows in its own
  // colour on the background.
  for (CPen* pPen : {&back, &cross}) {
    CPen* pOld = dc.SelectObject(pPen);
    if (m_nCrossParts & 2) {
      dc.MoveTo(point.x, rect.top);
      dc.LineTo(point.x, rect.bottom + 4);
    }
    if (m_nCrossParts & 1) {
      // The line runs 4 pixels past the plot on a side with an axis, up to the edge of the tooltip
      // there. Bit 1 of side is right and bit 2 is left.
      dc.MoveTo((side & 2) ? rect.left - 4 : rect.left, point.y);
      dc.LineTo((side & 1) ? rect.right + 4 : rect.right, point.y);
    }
    dc.SelectObject(pOld);
  }
}

void CChartControl::ResetDrawLine() {
  for (CPosDSP** ppTip : {&m_pXTip, &m_pRightTip, &m_pLeftTip}) {
    if (*ppTip) {
      if ((*ppTip)->GetSafeHwnd()) (*ppTip)->DestroyWindow();
      delete *ppTip;
      *ppTip = nullptr;
    }
  }
  // A last point of (-1, -1) means no line is on screen; drawing now would add one.
  if (m_ptLast.x == -1 && m_ptLast.y == -1) return;
  if (GetSafeHwnd()) {
    CDC dc;
    CPoint none(-1, -1);
    CRect rc;
    SetDrawMode(dc, none, rc);
    DrawLine(m_ptLast, dc, rc);
    ReleaseDrawmode(dc);
  }
  m_ptLast = CPoint(-1, -1);
}

// Creates the tooltip on first use and stores it through the reference. An existing one ignores
// rect, so callers move it themselves. The result is null when the window cannot be created.
CPosDSP* CChartControl::Tip(CPosDSP*& pTip, UINT nID, const CRect& rect) {
  if (!pTip) {
    pTip = new CPosDSP(m_clrCross, m_pCanvas);
    if (!pTip->CreateEx(WS_EX_TOPMOST, MINIPLOT_TIP_CLASS, nullptr, WS_CHILD | WS_VISIBLE, rect, this, nID)) {
      delete pTip;
      pTip = nullptr;
    }
  }
  return pTip;
}

void CChartControl::SetCrossLine(CRect rect, CPoint point) {
  if (!CrossLineAllowed() || (point.x == -1 && point.y == -1)) return;
  const float h = m_fCharHeight / 2;
  const int side = m_pCanvas->m_nYAxisSide;
  const float tipWidth = GetYAxisStripWidth() - 7;
  if (m_nCrossParts & 1) {
    bool rightPlaced = false;
    if (side & 1) {
      CRect r(rect.right + 4, static_cast<int>(point.y - h), static_cast<int>(tipWidth + rect.right + 4),
              static_cast<int>(point.y + h));
      ShiftInto(r.top, r.bottom, rect.top, rect.bottom);
      if (CPosDSP* pTip = Tip(m_pRightTip, kRightTipId, r)) {
        pTip->MoveWindow(&r, TRUE);
        pTip->SetText(m_pCanvas->GetYYValue(point, 0));
      }
      rightPlaced = true;
    }
    if (side & 2) {
      CRect r(static_cast<int>(rect.left - 4 - tipWidth), static_cast<int>(point.y - h), rect.left - 4,
              static_cast<int>(point.y + h));
      ShiftInto(r.top, r.bottom, rect.top, rect.bottom);
      if (CPosDSP* pTip = Tip(m_pLeftTip, kLeftTipId, r)) {
        pTip->MoveWindow(&r, TRUE);
        // The left tooltip shows scale 1 when the right one already stands for scale 0; alone, it
        // shows scale 0.
        pTip->SetText(m_pCanvas->GetYYValue(point, rightPlaced ? 1 : 0));
      }
    }
  }
  if (m_nCrossParts & 2) {
    CPosDSP* pTip = Tip(m_pXTip, kXTipId, CRect(0, 0, 0, 0));
    if (!pTip) return;
    const CString text = m_pCanvas->GetXValue(point);
    // This is the width before the new text is set below. A width of 60 gives v = 31. If it is
    // zero, the last known width is used, and failing that an estimate from the character count.
    const float w = pTip->GetTextWidth();
    int v = 0;
    if (w > 0) {
      m_fLastXTipWidth = w;
      v = static_cast<int>(w / 2 + 1);
    } else if (m_fLastXTipWidth > 0) {
      v = static_cast<int>(m_fLastXTipWidth / 2 + 1);
    } else {
      v = static_cast<int>(m_fCharWidth * text.GetLength() / 2);
    }
    CRect r(point.x - v, rect.bottom + 4, point.x + v, static_cast<int>(m_fCharHeight + rect.bottom + 4));
    ShiftInto(r.left, r.right, rect.left, rect.right);
    CRect before;
    // Read before the move, because the comparison below needs the old width to see a change of
    // more than 5 pixels.
    pTip->GetClientRect(&before);
    pTip->MoveWindow(&r, TRUE);
    pTip->SetText(text, std::abs(r.Width() - before.Width()) > 5);
  }
}

void CChartControl::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  if (m_pCanvas->m_pXAxis) m_pCanvas->m_pXAxis->SetCursorPos(point.x, point.y);
  if (m_nCrossMode != 0) {
    ResetDrawLine();
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
  } else {
    InvalidateRect(nullptr, FALSE);
    // Paints at once, so the line is drawn over finished pixels. A paint arriving later would wipe
    // it while m_ptLast still recorded it as shown.
    UpdateWindow();
    CDC dc;
    CRect rc;
    SetDrawMode(dc, point, rc);
    DrawLine(point, dc, rc);
    m_ptLast = point;
    ReleaseDrawmode(dc);
    SetCrossLine(rc, point);
  }
  // With the mouse captured, moves and the button release still arrive when the pointer leaves the
  // window.
  SetCapture();
}

void CChartControl::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  KillTimer(kCrossTimer);
  if (!m_bitmap.GetSafeHandle()) return;
  // An exact comparison: with Shift or Ctrl held as well, the move does not count as dragging.
  const bool dragging = nFlags == MK_LBUTTON;
  if (m_nCrossMode == 0 && !dragging) return;
  if (point != m_ptLast) {
    CDC dc;
    CRect rc;
    SetDrawMode(dc, point, rc);
    // Erases the old line before the repaint and the new line. DrawLine ignores the call when
    // there was none.
    DrawLine(m_ptLast, dc, rc);
    if (dragging) {
      if (m_pCanvas->m_pXAxis) m_pCanvas->m_pXAxis->SetCursorPos(point.x, point.y);
      InvalidateRect(&rc, FALSE);
      UpdateWindow();
    }
    SetCrossLine(rc, point);
    DrawLine(point, dc, rc);
    m_ptLast = point;
    ReleaseDrawmode(dc);
    // The timer notices the pointer leaving the window. A drag does not need it, since the mouse
    // is captured then.
    if (!dragging) SetTimer(kCrossTimer, 100, nullptr);
  } else if (!dragging) {
    SetTimer(kCrossTimer, 100, nullptr);
  }
}

void CChartControl::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  if (m_pCanvas->m_pXAxis) m_pCanvas->m_pXAxis->SetCursorPos(point.x, point.y);
  if (m_nCrossMode == 0) {
    ResetDrawLine();
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
  }
  // Releases the capture only while this window still holds it. If it was lost in the meantime,
  // the line and tooltips are removed instead.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  else ResetDrawLine();
}

void CChartControl::OnTimer(UINT_PTR nIDEvent) {
  CWnd::OnTimer(nIDEvent);
  if (nIDEvent != kCrossTimer) return;
  KillTimer(kCrossTimer);
  POINT pt;
  ::GetCursorPos(&pt);
  // WindowFromPoint also returns child windows, so moving onto the scroll bar clears the line too.
  if (::WindowFromPoint(pt) != m_hWnd) ResetDrawLine();
}

void CChartControl::SetScroll() {
  CXAxisBase* pAxis = m_pCanvas->m_pXAxis;
  if (!pAxis || !m_pScrollBar->GetSafeHwnd()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  const int visible = pAxis->GetVisibleCount();
  if (visible == -1) {
    si.nMin = si.nMax = 1;
    si.nPage = 1;
    si.nPos = 1;
    m_pScrollBar->SetScrollInfo(&si, TRUE);
    return;
  }
  int first = 0, last = 0;
  pAxis->GetVisibleRange(first, last);
  si.nMin = 0;
  // With 500 keys and 100 visible, the range is 0 to 499 and the page 100, so the thumb stops at
  // 499 - 100 + 1 = 400, the first key of the last page.
  si.nMax = std::max(0, pAxis->GetKeyCount() - 1);
  si.nPage = static_cast<UINT>(std::max(visible, 0));
  si.nPos = first;
  m_pScrollBar->SetScrollInfo(&si, TRUE);
  m_pScrollBar->SetScrollPos(first, TRUE);
}

void CChartControl::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
  CXAxisBase* pAxis = m_pCanvas->m_pXAxis;
  if (!pAxis) return;
  const int page = pAxis->GetVisibleCount();
  if (page == -1) return;
  // Without a bar in the message, the control's own one is used.
  CScrollBar* pBar = pScrollBar ? pScrollBar : m_pScrollBar;
  const int cur = pBar->GetScrollPos();
  int lo = 0, hi = 0;
  pBar->GetScrollRange(&lo, &hi);
  int pos = cur;
  switch (nSBCode) {
    case SB_LINELEFT: pos = cur - 1; break;
    case SB_LINERIGHT: pos = cur + 1; break;
    case SB_PAGELEFT: pos = cur - page; break;
    case SB_PAGERIGHT: pos = cur + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      // The position in the scroll message has only 16 bits; nTrackPos gives the full value during
      // a drag.
      pBar->GetScrollInfo(&si, SIF_TRACKPOS);
      pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  pos = std::clamp(pos, lo, std::max(lo, hi));
  pBar->SetScrollPos(pos, TRUE);
  // Repaints only if the position changed and the axis reports 1. The rendering then calls
  // SetScroll, which sets the bar to the axis's actual first key.
  if (pos != cur && pAxis->ScrollBy(pos - cur) == 1) ChartChange(0);
}

// lParam is the wanted number of visible keys. A nonzero wParam limits it from the first visible
// key onward, zero from the last one backward. A count equal to the present one changes nothing.
LRESULT CChartControl::OnScrollSlider(WPARAM wParam, LPARAM lParam) {
  CXAxisBase* pAxis = m_pCanvas->m_pXAxis;
  int count = static_cast<int>(lParam);
  if (!pAxis || count == 0) return 0;
  int first = 0, last = 0;
  pAxis->GetVisibleRange(first, last);
  const int cur = pAxis->GetVisibleCount();
  if (wParam != 0) {
    const int keys = pAxis->GetKeyCount();
    // With 100 keys, first = 80 and a count of 30, the end would be 110, so count becomes 100 - 80
    // - 1 = 19.
    if (first + count > keys) count = keys - first - 1;
    if (count == cur) return 0;
    pAxis->m_bRightAnchored = 0;
  } else {
    // Too few keys to the left keep the present range: first = 10, last = 40 and a count of 50
    // give 31.
    if (last - count + 1 < 0) count = last - first + 1;
    if (count == cur) return 0;
  }
  m_pCanvas->m_nViewCount = count;
  m_pCanvas->SetChartChange(0, 0);
  return 0;
}

}  // namespace miniplot
