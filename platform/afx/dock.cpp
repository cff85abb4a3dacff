// Docking: the dock bars along a frame's edges, the floating mini frame, dragging a bar
// between them, the frame's bar functions (dock, float, show, the message bar and its
// prompts, tool tips of commands) and the bar state kept in the profile.
#include <algorithm>
#include <string>

#include "afximpl.h"

// Keeps control bars arranged along a frame's edges or in small floating frames, and moves them
// between the two. A dock bar holds its bars in m_arrBars, where a null entry ends a row, so
// inserting, removing and laying out all depend on where the nulls stand. A drag or a caption
// double click goes through the bar's CDockContext, which picks a target and calls the frame's
// DockControlBar or FloatControlBar; these move the bar, remember its last place and lay out the
// frames concerned. EnableDocking has to create the edge dock bars first, since docking and
// LoadBarState look them up by window ID. Rectangles and points passed between these classes are
// in screen coordinates.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

namespace {

// The order matters: CanDock returns the first edge that overlaps, and CFrameWnd::DockControlBar
// falls back to the first edge the bar allows, so top comes before bottom, left and right.
const struct {
  UINT nID;
  DWORD dwStyle;
} kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// An edge dock bar without visible bars has no thickness, and an empty rectangle intersects
// nothing, so CanDock widens it to at least this many pixels.
constexpr int kDockZone = 8;  // how far into the frame an empty dock bar takes a drop

}  // namespace

// ---------------------------------------------------------------------------------------
// CDockBar.

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
  // With no borders the first bar lies flush at 0,0, which is where CalcFixedLayout starts
  // counting.
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

// Bars can outlive their dock bar, so their back pointers are cleared; otherwise IsFloating checks
// and the next docking would follow a dead pointer.
CDockBar::~CDockBar() {
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (auto* pBar = static_cast<CControlBar*>(m_arrBars[i])) pBar->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  // Dock bars draw no borders of their own.
  m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
  CFrameWnd* pFrame = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pParentWnd : nullptr;
  // A floating dock bar's parent is the mini frame, itself a frame. The site that bars dock to and
  // report to is the mini frame's owner, so it takes precedence.
  if (m_bFloating && pParentWnd->GetOwner() && pParentWnd->GetOwner()->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    pFrame = (CFrameWnd*)pParentWnd->GetOwner();
  m_pDockSite = pFrame;
  SetOwner(pFrame ? (CWnd*)pFrame : pParentWnd);
  afximpl::RegisterStandardClasses();
  // Created with no size; the layout of the frame gives it one.
  CRect rect(0, 0, 0, 0);
  return CWnd::Create(AFX_WNDCONTROLBAR, nullptr, WindowStyle(dwStyle) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      rect, pParentWnd, nID);
}

// Returns the index of pBar, or -1. The slot nPosExclude is skipped, so a caller can look for a
// second entry of the same bar.
int CDockBar::FindBar(CControlBar* pBar, int nPosExclude) const {
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (i != nPosExclude && m_arrBars[i] == pBar) return i;
  return -1;
}

// Counts hidden bars too, leaving out the null row ends. CFrameWnd::DockControlBar destroys a
// floating frame when this reaches zero, so a frame whose bars are merely hidden survives.
int CDockBar::GetDockedCount() const {
  int n = 0;
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (m_arrBars[i]) ++n;
  return n;
}

// Counts what can be seen; ShowControlBar hides a floating frame when this is zero, while the bars
// stay in it.
int CDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (auto* pBar = static_cast<CControlBar*>(m_arrBars[i]))
      if (pBar->IsVisible()) ++n;
  return n;
}

// Takes the bar out and closes up a row it leaves empty. From [A, null, B, null], removing A
// leaves [null, B, null], and the loop drops the leading null to give [B, null]. The position
// arguments are ignored. Returns FALSE if the bar isn't here.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int, int) {
  int i = FindBar(pBar);
  if (i < 0) return FALSE;
  m_arrBars.RemoveAt(i);
  // No empty rows: a separator that now starts the list or follows another goes.
  for (int k = 0; k < m_arrBars.GetSize();) {
    // k stays put after a removal, because the next entry has moved into this slot.
    if (!m_arrBars[k] && (k == 0 || !m_arrBars[k - 1])) m_arrBars.RemoveAt(k);
    else ++k;
  }
  // Only a pointer to this dock bar is cleared, as the bar may already belong to another one.
  if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
  return TRUE;
}

// Finds the place from the centre of rect, given in screen coordinates. "across" selects the row
// and "along" the slot in it, so one walk serves horizontal and vertical dock bars. With rows at 0
// to 26 and 26 to 52, a centre at 40 goes into the second row. The bar must not be in the list
// already, or its own rectangle would take part in the search.
void CDockBar::Insert(CControlBar* pBar, const CRect& rect) {
  bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) || m_bFloating;
  CPoint mid = rect.CenterPoint();
  ScreenToClient(&mid);
  int along = horz ? mid.x : mid.y, across = horz ? mid.y : mid.x;
  // Walk the rows: the one whose band holds the point takes the bar.
  int start = 0;
  while (start < m_arrBars.GetSize()) {
    int end = start;
    // Start values beyond any coordinate, so the first bar of the row sets both limits.
    int lo = INT32_MAX, hi = INT32_MIN;
    while (end < m_arrBars.GetSize() && m_arrBars[end]) {
      auto* p = static_cast<CControlBar*>(m_arrBars[end]);
      CRect r;
      p->GetWindowRect(&r);
      ScreenToClient(&r);
      lo = std::min<int>(lo, horz ? r.top : r.left);
      hi = std::max<int>(hi, horz ? r.bottom : r.right);
      ++end;
    }
    // Rows are walked from the edge outwards, so a point short of this band lies before the row or
    // in a gap ahead of it.
    if (across < lo) {
      // Before this row: a row of its own.
      m_arrBars.InsertAt(start, (void*)nullptr);
      // Both inserts go to the same index, the null first, so the list reads bar, null, then the
      // old row.
      m_arrBars.InsertAt(start, pBar);
      return;
    }
    // The band is half open: a point exactly on the border of two touching rows belongs to the
    // second.
    if (across >= lo && across < hi) {
      int at = start;
      while (at < end) {
        CRect r;
        static_cast<CControlBar*>(m_arrBars[at])->GetWindowRect(&r);
        ScreenToClient(&r);
        // The bar goes before the first one whose centre lies further along. With centres at 50
        // and 200, a drop at 150 lands between them; past 200 it goes to the end of the row.
        if ((horz ? r.CenterPoint().x : r.CenterPoint().y) > along) break;
        ++at;
      }
      m_arrBars.InsertAt(at, pBar);
      return;
    }
    // Skips the null at end to reach the next row.
    start = end + 1;
  }
  // The point lies beyond the last row, or there are no rows: the bar gets a new row at the end.
  m_arrBars.Add(pBar);
  m_arrBars.Add(nullptr);
}

// Moves the bar here from wherever it is docked. With lpRect the place follows from the rectangle;
// without it the bar gets a new last row, and a bar already here stays as it is.
void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
  if (pBar->m_pDockBar == this && !lpRect) return;
  // Removal comes before Insert, so the old position neither affects the search nor leaves a
  // second entry.
  if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveControlBar(pBar);
  if (FindBar(pBar) >= 0) RemoveControlBar(pBar);
  // An edge imposes its own alignment on the bar, while a floating dock bar keeps the orientation
  // the bar brings along.
  DWORD align = m_bFloating ? (pBar->m_dwStyle & CBRS_ALIGN_ANY) : (m_dwStyle & CBRS_ALIGN_ANY);
  if (m_bFloating && !(align & CBRS_ORIENT_ANY)) align = CBRS_ALIGN_TOP;
  // Floating bars know just two alignments: top or bottom becomes top, left or right becomes left.
  // The line above makes a bar without an orientation horizontal.
  if (m_bFloating) align = (align & CBRS_ORIENT_HORZ) ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
  DWORD style = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align | (m_bFloating ? CBRS_FLOATING : 0);
  if (lpRect) Insert(pBar, CRect(lpRect));
  else {
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
  }
  // Set before SetParent and SetBarStyle, so that code run by those calls already sees the new
  // dock bar.
  pBar->m_pDockBar = this;
  pBar->SetParent(this);
  pBar->SetBarStyle(style);
  pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Places the visible bars row by row and returns the space they take. Bars of 100x26 and 60x30 in
// one row go to x 0 and 100; the null then moves the next row to y 30, and an 80x26 bar there
// makes the total 160x56.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) || m_bFloating;
  int across = 0, maxAlong = 0;
  int rowStart = 0, rowThick = 0, along = 0;
  for (int i = 0; i < m_arrBars.GetSize(); ++i) {
    auto* pBar = static_cast<CControlBar*>(m_arrBars[i]);
    if (!pBar) {
      across += rowThick;
      rowStart = across;
      rowThick = 0;
      along = 0;
      continue;
    }
    DWORD style = pBar->RecalcDelayShow(nullptr);
    // A hidden bar keeps its slot in the list but takes no room, so it returns to the same row
    // when shown.
    if (!(style & WS_VISIBLE)) continue;
    DWORD mode = m_bFloating ? (LM_HORZ | LM_MRUWIDTH) : horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    // A floating bar with vertical orientation is measured as a column, though the rows themselves
    // still run horizontally.
    if ((style & CBRS_FLOATING) && !(style & CBRS_ORIENT_HORZ) && m_bFloating) mode = LM_VERTDOCK;
    CSize size = pBar->CalcDynamicLayout(-1, mode);
    CRect r = horz ? CRect(CPoint(along, rowStart), size) : CRect(CPoint(rowStart, along), size);
    // During a layout query only the size is wanted, so no window moves.
    if (!m_bLayoutQuery)
      pBar->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    along += horz ? size.cx : size.cy;
    maxAlong = std::max(maxAlong, along);
    rowThick = std::max<int>(rowThick, horz ? size.cy : size.cx);
  }
  // Adds the last row if no null closed it; after a closing null rowThick is 0 and nothing is
  // counted twice.
  across += rowThick;
  CSize size = horz ? CSize(maxAlong, across) : CSize(across, maxAlong);
  // An edge dock bar asks for more length than a frame has, to cover the whole edge. A floating
  // one must report its true size, because the mini frame is fitted to it.
  if (bStretch && !m_bFloating) {
    if (horz) size.cx = 32767;
    else size.cy = 32767;
  }
  return size;
}

void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CDockBar::DoPaint(CDC*) {}

// ---------------------------------------------------------------------------------------
// CMiniDockFrameWnd.

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
  ON_WM_CLOSE()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCLBUTTONDOWN()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMiniDockFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}
CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

// The frame starts hidden and without a size; FloatControlBar positions it, RecalcLayout sizes it,
// and it is shown last.
BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (!CMiniFrameWnd::CreateEx(0, nullptr, nullptr, style, CRect(0, 0, 0, 0), pParent)) return FALSE;
  return m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT);
}

// Fits the frame around its bars: the dock bar reports the client size and AdjustWindowRectEx adds
// caption and borders. The position stays.
void CMiniDockFrameWnd::RecalcLayout(BOOL) {
  // SetWindowPos can send size messages that lead back here; the flag stops that recursion.
  if (m_bInRecalcLayout || !m_wndDockBar.m_hWnd) return;
  m_bInRecalcLayout = TRUE;
  CSize size = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
  m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  CRect rect(0, 0, size.cx, size.cy);
  ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The caption is the first bar's text.
  for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
    if (auto* pBar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i])) {
      CString text;
      pBar->GetWindowText(text);
      SetWindowText(text);
      break;
    }
  m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::OnClose() {
  // Closing hides the bars; the frame stays for the next show.
  CFrameWnd* pSite = m_wndDockBar.m_pDockSite;
  for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
    if (auto* pBar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i])) {
      // ShowControlBar also hides this frame once its last visible bar is gone. Hiding doesn't
      // alter m_arrBars, so the loop can go on.
      if (pSite) pSite->ShowControlBar(pBar, FALSE, FALSE);
      else pBar->ShowWindow(SW_HIDE);
    }
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION) {
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
      if (auto* pBar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i]))
        if (pBar->m_pDockContext) {
          pBar->m_pDockContext->ToggleDocking();
          // Returns at once: docking the last bar destroys this window, so neither the loop nor
          // the base class may run on.
          return;
        }
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The caption drags the bar, to another place or back to an edge.
  if (nHitTest == HTCAPTION) {
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
      if (auto* pBar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i]))
        if (pBar->m_pDockContext) {
          ActivateTopParent();
          pBar->m_pDockContext->StartDrag(point);
          // As with the double click, the drag may have ended with this frame destroyed, so
          // nothing here is touched afterwards.
          return;
        }
  }
  CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

// The floating frame is a window of its own, so it passes the idle update on to the bars inside
// it.
LRESULT CMiniDockFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, 0, TRUE, TRUE);
  return 0;
}

// ---------------------------------------------------------------------------------------
// CDockContext.

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite) {}
CDockContext::~CDockContext() = default;

// Returns the first edge dock bar that rect touches and dwDockStyle allows, or null. An empty top
// bar at y 100 gets a zone from 100 to 108, extended into the frame; the other edges grow inwards
// likewise.
CDockBar* CDockContext::CanDock(CRect rect, DWORD dwDockStyle) const {
  if (!m_pDockSite) return nullptr;
  for (const auto& d : kDockBars) {
    if (!(dwDockStyle & d.dwStyle & CBRS_ALIGN_ANY)) continue;
    auto* pDockBar = (CDockBar*)m_pDockSite->GetControlBar(d.nID);
    if (!pDockBar || !pDockBar->m_hWnd) continue;
    CRect zone;
    pDockBar->GetWindowRect(&zone);
    switch (d.nID) {
      case AFX_IDW_DOCKBAR_TOP: zone.bottom = std::max<int>(zone.bottom, zone.top + kDockZone); break;
      case AFX_IDW_DOCKBAR_BOTTOM: zone.top = std::min<int>(zone.top, zone.bottom - kDockZone); break;
      case AFX_IDW_DOCKBAR_LEFT: zone.right = std::max<int>(zone.right, zone.left + kDockZone); break;
      default: zone.left = std::min<int>(zone.left, zone.right - kDockZone); break;
    }
    CRect inter;
    if (inter.IntersectRect(&zone, &rect)) return pDockBar;
  }
  return nullptr;
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect) {
  // Exclusive-or frames: drawing the same rectangle again restores the screen.
  HDC dc = ::GetDC(nullptr);
  // The side strips leave out the corners the top and bottom strips cover; inverting a corner
  // twice would make it vanish.
  auto frame = [&](const CRect& r, int t) {
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
    ::PatBlt(dc, r.left, r.top, r.Width(), t, PATINVERT);
    ::PatBlt(dc, r.left, r.bottom - t, r.Width(), t, PATINVERT);
    ::PatBlt(dc, r.left, r.top + t, t, r.Height() - 2 * t, PATINVERT);
    ::PatBlt(dc, r.right - t, r.top + t, t, r.Height() - 2 * t, PATINVERT);
    ::SelectObject(dc, old);
  };
  // The old frame must be erased with the thickness it was drawn with, which is why m_bDitherLast
  // is kept beside the rectangle.
  if (!m_rectLast.IsRectEmpty()) frame(m_rectLast, m_bDitherLast ? 3 : 1);
  if (bRemoveRect) {
    // Empty means nothing is on screen, so a further removal draws nothing.
    m_rectLast.SetRectEmpty();
  } else {
    // Holding Ctrl suppresses docking. The horizontal shape is tried before the vertical one, the
    // same order EndDrag uses, so the outline shows where the bar will land.
    CDockBar* pDock = (::GetKeyState(VK_CONTROL) < 0) ? nullptr : CanDock(m_rectDragHorz, m_dwDockStyle & CBRS_ORIENT_HORZ);
    if (!pDock && !(::GetKeyState(VK_CONTROL) < 0)) pDock = CanDock(m_rectDragVert, m_dwDockStyle & CBRS_ORIENT_VERT);
    if (pDock) {
      m_rectLast = (pDock->m_dwStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
      m_bDitherLast = FALSE;
    } else {
      m_rectLast = m_rectFrameDragHorz;
      // A thick frame announces floating, a thin one docking.
      m_bDitherLast = TRUE;
    }
    frame(m_rectLast, m_bDitherLast ? 3 : 1);
  }
  ::ReleaseDC(nullptr, dc);
}

// Prepares one rectangle for each shape the bar can take and then runs the whole drag inside
// Track, returning when it is over. pt is in screen coordinates.
void CDockContext::StartDrag(CPoint pt) {
  // Read again for each drag, as the bar's site may have changed since the context was built.
  m_pDockSite = m_pBar->m_pDockSite;
  if (!m_pDockSite) return;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  m_dwStyle = m_pBar->m_dwStyle;
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  m_ptLast = pt;
  CSize horz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
  CSize vert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
  CSize flt = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  // The rectangles keep the cursor at the same place relative to their corner.
  auto clampTo = [](int v, int size) { return std::clamp(v, 0, std::max(size - 1, 0)); };
  CPoint off(clampTo(pt.x - rect.left, horz.cx), clampTo(pt.y - rect.top, horz.cy));
  m_rectDragHorz = CRect(CPoint(pt.x - off.x, pt.y - off.y), horz);
  // Clamping keeps the cursor inside a narrower shape: grabbed 300 pixels from the left of a wide
  // bar, a vertical shape 26 wide is held at offset 25.
  CPoint offV(clampTo(pt.x - rect.left, vert.cx), clampTo(pt.y - rect.top, vert.cy));
  m_rectDragVert = CRect(CPoint(pt.x - offV.x, pt.y - offV.y), vert);
  // The floating layout gives a client size; the outline has to include the caption and borders.
  CRect frameRect(0, 0, flt.cx, flt.cy);
  ::AdjustWindowRectEx(&frameRect, WS_POPUP | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
  m_rectFrameDragHorz = CRect(CPoint(pt.x - clampTo(off.x, flt.cx), pt.y - clampTo(off.y, flt.cy)), frameRect.Size());
  m_rectFrameDragVert = m_rectFrameDragHorz;
  m_rectLast.SetRectEmpty();
  m_bDragging = TRUE;
  // Pending painting is done before the first outline, since a later repaint would wipe parts of
  // it and the next inversion would leave marks.
  m_pDockSite->UpdateWindow();
  DrawFocusRect();
  Track();
}

// Shifts every shape by the same step, so the one to draw can change at any moment without being
// computed again.
void CDockContext::Move(CPoint pt) {
  CPoint d = pt - m_ptLast;
  m_ptLast = pt;
  m_rectDragHorz.OffsetRect(d);
  m_rectDragVert.OffsetRect(d);
  m_rectFrameDragHorz.OffsetRect(d);
  m_rectFrameDragVert.OffsetRect(d);
  DrawFocusRect();
}

// Drops the bar where the outline was. The outline is removed before any window moves, because it
// is inverted screen content.
void CDockContext::EndDrag() {
  DrawFocusRect(TRUE);
  m_bDragging = FALSE;
  CDockBar* pDock = nullptr;
  CRect target;
  // Ctrl is read at the moment of the drop; held down, it leaves pDock null and the bar floats.
  if (::GetKeyState(VK_CONTROL) >= 0) {
    pDock = CanDock(m_rectDragHorz, m_dwDockStyle & CBRS_ORIENT_HORZ);
    target = m_rectDragHorz;
    if (!pDock) {
      pDock = CanDock(m_rectDragVert, m_dwDockStyle & CBRS_ORIENT_VERT);
      target = m_rectDragVert;
    }
  }
  if (pDock) {
    m_pDockSite->DockControlBar(m_pBar, pDock, &target);
  } else {
    // Stored here because FloatControlBar doesn't record the point for a bar that is already
    // floating.
    m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, CBRS_ALIGN_TOP);
  }
  m_pDockSite->RecalcLayout();
}

void CDockContext::CancelDrag() {
  DrawFocusRect(TRUE);
  m_bDragging = FALSE;
  // Another window may have taken the capture meanwhile, and that one must keep it.
  if (::GetCapture() == m_pBar->m_hWnd) ::ReleaseCapture();
}

// A message loop of its own that lasts while the bar holds the mouse capture. Returns TRUE after a
// drop and FALSE after Escape, a right click, lost capture or quit.
BOOL CDockContext::Track() {
  m_pBar->SetCapture();
  while (::GetCapture() == m_pBar->m_hWnd) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      // The quit message was consumed here, so it is posted again for the outer message loop;
      // leaving the loop cancels the drag.
      break;
    }
    switch (msg.message) {
      case WM_LBUTTONUP: {
        // Mouse positions are relative to the receiving window and can be negative under capture,
        // hence the signed macros and the conversion to screen coordinates.
        CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        ::ClientToScreen(msg.hwnd, &pt);
        // The button can come up at a point no move message reported, so the rectangles catch up
        // first.
        if (pt != m_ptLast) Move(pt);
        ::ReleaseCapture();
        EndDrag();
        return TRUE;
      }
      case WM_MOUSEMOVE: {
        CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        ::ClientToScreen(msg.hwnd, &pt);
        Move(pt);
        break;
      }
      case WM_KEYDOWN:
      case WM_KEYUP:
        if (msg.wParam == VK_ESCAPE) {
          CancelDrag();
          return FALSE;
        }
        // Pressing or releasing Ctrl switches between docking and floating at once, without a
        // mouse move.
        if (msg.wParam == VK_CONTROL) DrawFocusRect();
        break;
      case WM_RBUTTONDOWN:
        CancelDrag();
        return FALSE;
      default:
        ::DispatchMessage(&msg);
        break;
    }
  }
  // Reached when the capture was lost or the program is quitting; the outline still has to go.
  CancelDrag();
  return FALSE;
}

// Sends a floating bar back to its remembered edge, and a docked one to its last floating
// position.
void CDockContext::ToggleDocking() {
  m_pDockSite = m_pBar->m_pDockSite;
  if (!m_pDockSite) return;
  if (m_pBar->IsFloating()) {
    // Back to the edge it came from.
    UINT nID = m_uMRUDockID;
    CDockBar* pDock = nID ? (CDockBar*)m_pDockSite->GetControlBar(nID) : nullptr;
    // Without a remembered rectangle the bar gets a new row at that edge; without a remembered
    // edge the frame chooses one.
    if (pDock) m_pDockSite->DockControlBar(m_pBar, pDock, m_rectMRUDockPos.IsRectEmpty() ? nullptr : &m_rectMRUDockPos);
    else m_pDockSite->DockControlBar(m_pBar);
  } else {
    CPoint pt = m_ptMRUFloatPos;
    // A negative x counts as no remembered position, so the bar floats where it is now.
    if (pt.x < 0) {
      CRect r;
      m_pBar->GetWindowRect(&r);
      pt = r.TopLeft();
    }
    m_pDockSite->FloatControlBar(m_pBar, pt, CBRS_ALIGN_TOP);
  }
  m_pDockSite->RecalcLayout();
}

// ---------------------------------------------------------------------------------------
// CFrameWnd: bars and docking.

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  // A bar added twice stays listed once, so it is neither found nor saved twice.
  if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

// Finds a listed bar by the ID of its window; bars without a window are passed over. Edge dock
// bars are looked up this way too.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  POSITION pos = m_listControlBars.GetHeadPosition();
  while (pos) {
    auto* pBar = (CControlBar*)m_listControlBars.GetNext(pos);
    if (pBar->m_hWnd && (UINT)::GetDlgCtrlID(pBar->m_hWnd) == nID) return pBar;
  }
  return nullptr;
}

// Creates the allowed edge dock bars that don't exist yet. Calling it again adds missing edges but
// removes none.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  // A class chosen beforehand is kept; FloatControlBar needs it to derive from CMiniDockFrameWnd.
  if (!m_pFloatingFrameClass) m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const auto& d : kDockBars) {
    if (!(dwDockStyle & d.dwStyle & CBRS_ALIGN_ANY) || GetControlBar(d.nID)) continue;
    auto* pDock = new CDockBar;
    pDock->m_bAutoDelete = TRUE;
    if (!pDock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | d.dwStyle, d.nID)) {
      delete pDock;
      continue;
    }
  }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* pDock = nDockBarID ? (CDockBar*)GetControlBar(nDockBarID) : nullptr;
  // The ID may belong to a bar of another kind, so the cast is relied on only if IsDockBar agrees.
  if (pDock && !pDock->IsDockBar()) pDock = nullptr;
  if (!pDock) {
    for (const auto& d : kDockBars) {
      // A bar that allows left and right gets the left edge if it exists, else the right. If no
      // edge fits, pDock stays null and the call below does nothing.
      if (!(pBar->m_dwDockStyle & d.dwStyle & CBRS_ALIGN_ANY)) continue;
      if ((pDock = (CDockBar*)GetControlBar(d.nID))) break;
    }
  }
  DockControlBar(pBar, pDock, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (!pBar || !pDockBar || !pBar->m_hWnd) return;
  CDockBar* pOld = pBar->m_pDockBar;
  // Worked out before docking, which overwrites the bar's m_pDockBar. Edge dock bars give null
  // here, so the main frame is never taken for one to destroy.
  CFrameWnd* pOldFrame = pOld && pOld->m_bFloating ? pOld->GetParentFrame() : nullptr;
  if (pOld && !pOld->m_bFloating && pBar->m_pDockContext) {
    pBar->m_pDockContext->m_uMRUDockID = (UINT)pOld->GetDlgCtrlID();
  }
  pDockBar->DockControlBar(pBar, lpRect);
  if (!pDockBar->m_bFloating && pBar->m_pDockContext) {
    pBar->m_pDockContext->m_uMRUDockID = (UINT)pDockBar->GetDlgCtrlID();
    pBar->GetWindowRect(&pBar->m_pDockContext->m_rectMRUDockPos);
  }
  // An emptied floating frame goes.
  if (pOldFrame && pOld->GetDockedCount() == 0) pOldFrame->DestroyWindow();
  else if (pOldFrame) pOldFrame->RecalcLayout();
  if (pDockBar->m_bFloating) {
    // A floating target has to resize its own frame around the added bar.
    if (CFrameWnd* pMini = pDockBar->GetParentFrame()) pMini->RecalcLayout();
  }
  RecalcLayout();
}

// Moves the frame of a bar that already floats, together with any other bars in it; otherwise
// builds a new mini frame at point. If no frame can be made, the bar stays docked.
void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (!pBar || !pBar->m_hWnd) return;
  if (pBar->IsFloating()) {
    CFrameWnd* pMini = pBar->m_pDockBar->GetParentFrame();
    pBar->SetBarStyle((pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING);
    pMini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pMini->RecalcLayout();
    return;
  }
  if (pBar->m_pDockBar && pBar->m_pDockContext) {
    // Edge and rectangle are noted while the bar is still docked; ToggleDocking uses them to put
    // it back.
    pBar->m_pDockContext->m_uMRUDockID = (UINT)pBar->m_pDockBar->GetDlgCtrlID();
    pBar->GetWindowRect(&pBar->m_pDockContext->m_rectMRUDockPos);
  }
  CRuntimeClass* pClass = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CObject* pObject = pClass->CreateObject();
  auto* pMini = pObject && pObject->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) ? (CMiniDockFrameWnd*)pObject : nullptr;
  if (!pMini) {
    delete pObject;
    return;
  }
  if (!pMini->Create(this, dwStyle)) {
    delete pMini;
    return;
  }
  pMini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The floating dock bar reads the orientation from the bar's own style, so it must be set before
  // DockControlBar below.
  pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY);
  if (pBar->m_pDockContext) pBar->m_pDockContext->m_ptMRUFloatPos = point;
  pMini->m_wndDockBar.DockControlBar(pBar);
  pMini->RecalcLayout();
  // Tests the bar's own style bit, because its parent frame is still hidden at this point.
  if (pBar->GetStyle() & WS_VISIBLE) pMini->ShowWindow(SW_SHOWNA);
  RecalcLayout();
}

// Shows or hides the bar and keeps its floating frame in step: the frame appears with the bar,
// shrinks when one of several bars goes, and hides with the last.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar || !pBar->m_hWnd) return;
  if (bDelay) {
    pBar->DelayShow(bShow);
  } else {
    // A request still pending from a delayed call would otherwise undo this one at the next
    // layout.
    pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  }
  if (pBar->IsFloating()) {
    CFrameWnd* pMini = pBar->m_pDockBar->GetParentFrame();
    if (pMini) {
      if (bShow) {
        pMini->RecalcLayout();
        pMini->ShowWindow(SW_SHOWNA);
      } else if (pBar->m_pDockBar->GetDockedVisibleCount() == 0) {
        pMini->ShowWindow(SW_HIDE);
      } else {
        pMini->RecalcLayout();
      }
    }
  }
  DelayRecalcLayout();
}

// Lays out immediately, so the new layout stands when the call returns.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { RecalcLayout(bNotify); }

CWnd* CFrameWnd::GetMessageBar() {
  CWnd* pBar = GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
  if (!pBar) {
    CFrameWnd* pParent = GetParentFrame();
    // The search climbs from frame to parent frame; comparing with this prevents endless
    // recursion.
    if (pParent && pParent != this) pBar = pParent->GetMessageBar();
  }
  return pBar;
}

// The prompt is the part of the string before the first newline: "Open a file\nOpen" gives "Open a
// file". Without a string resource the result is empty.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  rMessage.Empty();
  CString full;
  if (afximpl::LoadString(nID, full)) AfxExtractSubString(rMessage, full, 0, '\n');
}

void CFrameWnd::SetMessageString(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  CFrameWnd* pFrame = GetTopLevelFrame();
  if (!pFrame) pFrame = this;
  // Must be tested first: 0xFFFF also contains the separator and popup bits, so a closing menu
  // would otherwise take the next branch.
  if (nFlags == 0xFFFF && hSysMenu == nullptr) {
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;  // the menu closed
  } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
    m_nIDTracking = 0;
  } else {
    m_nIDTracking = nItemID;
  }
  // The ID is tracked in this frame, but the message goes to the top-level frame.
  pFrame->SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

// The check mark follows the bar's own visible style, so it stays right while a parent window is
// hidden. An ID without a bar here is routed on to other handlers.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
  if (!pBar) {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

// Toggles the bar at once. FALSE tells the caller that no bar has this ID.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* pBar = GetControlBar(nID);
  if (!pBar) return FALSE;
  ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  // A lock-key pane shows its text while the key is toggled on.
  int vk = pCmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
  // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key is
  // held down.
  pCmdUI->Enable((::GetKeyState(vk) & 1) != 0);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  return AfxToolTipTextFromResource(pNMHDR, pResult);
}

// ---------------------------------------------------------------------------------------
// The bar state in the profile: "<name>-Summary" holds the count, "<name>-Bar<i>" each bar.

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName) return;
  int n = 0;
  POSITION pos = m_listControlBars.GetHeadPosition();
  while (pos) {
    auto* pBar = (CControlBar*)m_listControlBars.GetNext(pos);
    // Edge dock bars aren't saved. As n grows only for bars written, the sections run without
    // gaps: two ordinary bars among four dock bars give Bar0, Bar1 and a count of 2.
    if (pBar->IsDockBar() || !pBar->m_hWnd) continue;
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, n++);
    pApp->WriteProfileInt(section, "BarID", pBar->GetDlgCtrlID());
    pApp->WriteProfileInt(section, "Visible", (pBar->GetStyle() & WS_VISIBLE) ? 1 : 0);
    pApp->WriteProfileInt(section, "Floating", pBar->IsFloating() ? 1 : 0);
    pApp->WriteProfileInt(section, "Horz", (pBar->m_dwStyle & CBRS_ORIENT_VERT) ? 0 : 1);
    pApp->WriteProfileInt(section, "MRUWidth", pBar->m_nMRUWidth);
    CRect r;
    if (pBar->IsFloating()) {
      // A floating bar is saved by its frame's screen position, a docked one relative to its dock
      // bar, so a moved main window doesn't disturb it. LoadBarState reads XPos and YPos the same
      // way.
      pBar->GetParentFrame()->GetWindowRect(&r);
      pApp->WriteProfileInt(section, "DockBarID", 0);
    } else {
      pBar->GetWindowRect(&r);
      if (pBar->m_pDockBar) pBar->m_pDockBar->ScreenToClient(&r);
      pApp->WriteProfileInt(section, "DockBarID", pBar->m_pDockBar ? pBar->m_pDockBar->GetDlgCtrlID() : 0);
    }
    pApp->WriteProfileInt(section, "XPos", r.left);
    pApp->WriteProfileInt(section, "YPos", r.top);
  }
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  pApp->WriteProfileInt(summary, "Bars", n);
}

// Restores bars that already exist, matched by ID; unknown IDs are skipped. Bars are docked in the
// order they were saved.
void CFrameWnd::LoadBarState(LPCSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName) return;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  int n = (int)pApp->GetProfileInt(summary, "Bars", 0);
  if (n < 0 || n > 256) return;  // a damaged profile changes nothing
  for (int i = 0; i < n; ++i) {
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    UINT nID = pApp->GetProfileInt(section, "BarID", 0);
    CControlBar* pBar = nID ? GetControlBar(nID) : nullptr;
    if (!pBar || pBar->IsDockBar()) continue;
    BOOL visible = pApp->GetProfileInt(section, "Visible", 1) != 0;
    BOOL floating = pApp->GetProfileInt(section, "Floating", 0) != 0;
    BOOL horz = pApp->GetProfileInt(section, "Horz", 1) != 0;
    int mru = (int)pApp->GetProfileInt(section, "MRUWidth", 32767);
    // Zero or negative widths are ignored and the bar keeps its present one.
    if (mru > 0) pBar->m_nMRUWidth = mru;
    CPoint at((int)pApp->GetProfileInt(section, "XPos", 0), (int)pApp->GetProfileInt(section, "YPos", 0));
    if (floating) {
      FloatControlBar(pBar, at, horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    } else {
      UINT nDock = pApp->GetProfileInt(section, "DockBarID", 0);
      auto* pDock = nDock ? (CDockBar*)GetControlBar(nDock) : nullptr;
      if (pDock && pDock->IsDockBar()) {
        CRect r;
        pBar->GetWindowRect(&r);
        CRect target(at, r.Size());
        // Insert expects screen coordinates. A 200x26 bar saved at 0,30 becomes 0,30 to 200,56,
        // whose centre at y 43 selects the row once Insert converts it back.
        pDock->ClientToScreen(&target);
        DockControlBar(pBar, pDock, &target);
      }
    }
    // Comes after the placing, so that a floating bar's new mini frame is shown or hidden along
    // with it.
    ShowControlBar(pBar, visible, FALSE);
  }
  RecalcLayout();
}
