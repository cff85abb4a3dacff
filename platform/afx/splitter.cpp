// CSplitterWnd: the static splitter's layout, bars and tracker.
#include <climits>

#include "afximpl.h"
#include "platform/afxsplitter.h"

// Lays out a fixed grid of child panes, paints the bars and borders between them and lets the user
// drag a bar or a crossing. Rows and columns carry an ideal, a minimum and a current size.
// RecalcLayout turns ideals into current sizes, and painting, hit testing and tracking measure
// from the current ones. A drag goes from OnLButtonDown through HitTest and StartTracking to
// OnMouseMove. StopTracking ends it and, if accepted, stores new ideals and lays out again.
// CreateStatic has to come before CreateView and the size accessors, because it allocates the size
// arrays they index.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CANCELMODE()
  ON_WM_KEYDOWN()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

// Sixteen panes leave at most 15 bars a way, which matches the 15 bar codes and 225 crossing codes
// below, and the 16 control ids per row that IsChildPane decodes.
constexpr int kMaxPanes = 16;

// Gives the first panes their ideal sizes (a size below the minimum collapses to 0) and
// the last pane what is left; a pane that no longer fits gets 0.
void LayoutRowCol(CSplitterWnd::CRowColInfo* info, int count, int size, int gap) {
  if (size < 0) size = 0;
  for (int i = 0; i < count; ++i) {
    // INT_MAX makes the last pane take all that is left. With size 300, gap 7 and ideals 100 and
    // 100 before the last pane, the results are 100, 100 and 86.
    int want = i == count - 1 ? INT_MAX : info[i].nIdealSize;
    // The minimum is tested against the ideal size only, so a pane cut short by lack of room can
    // still end up below its minimum.
    if (i < count - 1 && want < info[i].nMinSize) want = 0;
    int cur = want < size ? want : size;
    info[i].nCurSize = cur < 0 ? 0 : cur;
    size -= info[i].nCurSize;
    if (i < count - 1) size -= gap;
    if (size < 0) size = 0;
  }
}

HBRUSH HalftoneBrush() {
  // Built on first use and then shared by later calls, so callers must not delete it and must
  // select it out of their DC again.
  static HBRUSH brush = [] {
    // Rows of a monochrome bitmap are padded to 16 bits, hence one WORD for each row of 8 pixels.
    // The alternating bits form a checkerboard.
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH b = ::CreatePatternBrush(bmp);
    ::DeleteObject(bmp);
    return b;
  }();
  return brush;
}

// The vSplitterBar codes are the bars between rows, which move up and down; the hSplitterBar codes
// are those between columns.
bool IsRowBar(int ht) { return ht >= CSplitterWnd::vSplitterBar1 && ht <= CSplitterWnd::vSplitterBar15; }
bool IsColBar(int ht) { return ht >= CSplitterWnd::hSplitterBar1 && ht <= CSplitterWnd::hSplitterBar15; }
bool IsCrossing(int ht) {
  return ht >= CSplitterWnd::splitterIntersection1 && ht <= CSplitterWnd::splitterIntersection225;
}

}  // namespace

// The gap is both the thickness of a bar and the step from one pane to the next. The border is the
// inset of a pane in its cell: a cell 100 wide with border 2 holds a window 96 wide.
CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(7),
      m_cySplitter(7),
      m_cxBorderShare(0),
      m_cyBorderShare(0),
      m_cxSplitterGap(7),
      m_cySplitterGap(7),
      m_cxBorder(2),
      m_cyBorder(2) {}

CSplitterWnd::~CSplitterWnd() {
  // The window goes first, while the arrays still exist, since messages sent during its
  // destruction can reach handlers that read them.
  DestroyWindow();
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes) return FALSE;
  m_nRows = m_nMaxRows = nRows;
  m_nCols = m_nMaxCols = nCols;
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
  // The arrays must be in place before CreateEx, because creating the window can send WM_SIZE and
  // so run RecalcLayout. The trailing parentheses zero the sizes.
  m_pRowInfo = new CRowColInfo[nRows]();
  m_pColInfo = new CRowColInfo[nCols]();
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                   reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  CRect rect(0, 0, 0, 0);
  pParentWnd->GetClientRect(&rect);
  return CreateEx(0, cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
  if (row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols || !pViewClass) return FALSE;
  if (GetDlgItem(IdFromRowCol(row, col))) return FALSE;  // one pane per cell
  // The sizes belong to the whole column and row, so the view created last in a column or row
  // decides them. They take effect at the next RecalcLayout.
  m_pColInfo[col].nIdealSize = sizeInit.cx;
  m_pRowInfo[row].nIdealSize = sizeInit.cy;
  CObject* pObject = pViewClass->CreateObject();
  CWnd* pWnd = pObject && pObject->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(pObject) : nullptr;
  if (!pWnd) {
    delete pObject;
    return FALSE;
  }
  CRect rect(0, 0, sizeInit.cx, sizeInit.cy);
  DWORD style = (AFX_WS_DEFAULT_VIEW & ~WS_BORDER) | WS_CHILD | WS_VISIBLE;
  // A view that fails to be created deletes itself (PostNcDestroy).
  if (!pWnd->Create(nullptr, nullptr, style, rect, this, static_cast<UINT>(IdFromRowCol(row, col)), pContext))
    return FALSE;
  return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = m_pRowInfo[row].nCurSize;
  cyMin = m_pRowInfo[row].nMinSize;
}

// Changes only the stored wishes; the panes move at the next RecalcLayout. The row isn't range
// checked here.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  m_pRowInfo[row].nIdealSize = cyIdeal;
  m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = m_pColInfo[col].nCurSize;
  cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  m_pColInfo[col].nIdealSize = cxIdeal;
  m_pColInfo[col].nMinSize = cxMin;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
  if (!pWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  int id = pWnd->GetDlgCtrlID();
  // The id holds the cell as row * 16 + col above the first pane id: an offset of 18 is row 1,
  // column 2.
  int row = (id - AFX_IDW_PANE_FIRST) / 16, col = (id - AFX_IDW_PANE_FIRST) % 16;
  // The test of the id itself is needed because division rounds towards zero: an offset of -1
  // would give row 0, column -1 and pass the other two tests.
  if (id < AFX_IDW_PANE_FIRST || row >= m_nMaxRows || col >= m_nMaxCols) return FALSE;
  if (pRow) *pRow = row;
  if (pCol) *pCol = col;
  return TRUE;
}

// Focus is consulted only if the frame has no active view. An active view that is not a direct
// child of this splitter gives NULL, even when a pane has the focus.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pView = nullptr;
  if (CFrameWnd* frame = GetParentFrame()) pView = frame->GetActiveView();
  if (!pView) pView = CWnd::GetFocus();
  if (pView && !IsChildPane(pView, pRow, pCol)) pView = nullptr;
  return pView;
}

// A given pWnd overrides row and col. Views are activated through the frame so that it knows its
// active view; other windows just get the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd ? pWnd : GetPane(row, col);
  if (!pane) return;
  CFrameWnd* frame = GetParentFrame();
  if (frame && pane->IsKindOf(RUNTIME_CLASS(CView)))
    frame->SetActiveView(static_cast<CView*>(pane));
  else
    pane->SetFocus();
}

void CSplitterWnd::GetInsideRect(CRect& rect) const { GetClientRect(&rect); }

// ---- Layout -------------------------------------------------------------------------

void CSplitterWnd::RecalcLayout() {
  // Without a window or the arrays from CreateStatic there is nothing to place.
  if (!m_hWnd || !m_pRowInfo || !m_pColInfo) return;
  CRect inside;
  GetInsideRect(inside);
  LayoutRowCol(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);
  LayoutRowCol(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
  HDWP dwp = ::BeginDeferWindowPos(m_nRows * m_nCols);
  int y = inside.top;
  for (int row = 0; row < m_nRows; ++row) {
    int x = inside.left;
    int cy = m_pRowInfo[row].nCurSize;
    for (int col = 0; col < m_nCols; ++col) {
      int cx = m_pColInfo[col].nCurSize;
      if (CWnd* pane = GetPane(row, col)) {
        // The pane sits inside its border; a pane with an edge of its own takes the cell.
        int bx = (pane->GetExStyle() & WS_EX_CLIENTEDGE) ? 0 : m_cxBorder;
        int by = (pane->GetExStyle() & WS_EX_CLIENTEDGE) ? 0 : m_cyBorder;
        // A collapsed pane has cx 0, so with a border of 2 this gives -4, which the call below
        // clamps to 0.
        int w = cx - 2 * bx, h = cy - 2 * by;
        // DeferWindowPos may return a different handle, so the result has to replace the old one
        // on each pass.
        dwp = ::DeferWindowPos(dwp, pane->m_hWnd, nullptr, x + bx, y + by, w > 0 ? w : 0, h > 0 ? h : 0,
                               SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // The position advances for an empty cell too, which keeps the later columns in line with
      // the bars.
      x += cx + m_cxSplitterGap;
    }
    y += cy + m_cySplitterGap;
  }
  ::EndDeferWindowPos(dwp);
  // Panes beyond the laid-out rows and columns stay where they are, hidden by their owner.
  Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Minimizing reports no usable size, and a layout then would reduce the current sizes to 0.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

// ---- Drawing ------------------------------------------------------------------------

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  // With no DC the area is only invalidated, and the bars are painted at the next WM_PAINT.
  if (!pDC) {
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  CRect r(rect);
  switch (nType) {
    case splitBorder:
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      // Two rings of one pixel each fill the default border of 2 that RecalcLayout leaves around
      // the pane.
      r.InflateRect(-1, -1);
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
      return;
    case splitIntersection:
    case splitBox:
    case splitBar:
      pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
      return;
  }
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) {
  CRect inside;
  GetInsideRect(inside);
  // Bars between rows and between columns.
  int y = inside.top;
  // Walks the same sizes and gaps as RecalcLayout; the two must stay in step. With a first row of
  // 100 and gap 7 the bar covers y 100 to 106.
  for (int row = 0; row < m_nRows - 1; ++row) {
    y += m_pRowInfo[row].nCurSize;
    OnDrawSplitter(pDC, splitBar, CRect(inside.left, y, inside.left + cxInside, y + m_cySplitterGap));
    y += m_cySplitterGap;
  }
  int x = inside.left;
  for (int col = 0; col < m_nCols - 1; ++col) {
    x += m_pColInfo[col].nCurSize;
    OnDrawSplitter(pDC, splitBar, CRect(x, inside.top, x + m_cxSplitterGap, inside.top + cyInside));
    x += m_cxSplitterGap;
  }
  // Borders around panes without an edge of their own.
  y = inside.top;
  for (int row = 0; row < m_nRows; ++row) {
    x = inside.left;
    for (int col = 0; col < m_nCols; ++col) {
      CWnd* pane = GetPane(row, col);
      if (pane && !(pane->GetExStyle() & WS_EX_CLIENTEDGE) && m_cxBorder > 0)
        OnDrawSplitter(pDC, splitBorder, CRect(x, y, x + m_pColInfo[col].nCurSize, y + m_pRowInfo[row].nCurSize));
      x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
    }
    y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
  }
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect inside;
  GetInsideRect(inside);
  DrawAllSplitBars(&dc, inside.Width(), inside.Height());
}

void CSplitterWnd::OnInvertTracker(const CRect& rect) {
  CDC* pDC = GetDC();
  HGDIOBJ old = ::SelectObject(pDC->m_hDC, HalftoneBrush());
  // PATINVERT combines by exclusive or, so a second call with the same rectangle restores the
  // screen. Showing and hiding the tracker must therefore come in pairs.
  pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  ::SelectObject(pDC->m_hDC, old);
  ReleaseDC(pDC);
}

// ---- Hit testing and tracking -------------------------------------------------------

int CSplitterWnd::HitTest(CPoint pt) const {
  CRect inside;
  GetInsideRect(inside);
  if (!inside.PtInRect(pt)) return noHit;
  int row = -1, col = -1;
  int y = inside.top;
  for (int r = 0; r < m_nRows - 1; ++r) {
    y += m_pRowInfo[r].nCurSize;
    if (pt.y >= y && pt.y < y + m_cySplitterGap) row = r;
    y += m_cySplitterGap;
  }
  int x = inside.left;
  for (int c = 0; c < m_nCols - 1; ++c) {
    x += m_pColInfo[c].nCurSize;
    if (pt.x >= x && pt.x < x + m_cxSplitterGap) col = c;
    x += m_cxSplitterGap;
  }
  // The crossing is tested first, since a point on it lies on both bars. Row 1, column 2 gives 1 *
  // 15 + 2 = 17 above the first crossing code; StartTracking and StopTracking split it again with
  // / 15 and % 15.
  if (row >= 0 && col >= 0) return splitterIntersection1 + row * 15 + col;
  if (row >= 0) return vSplitterBar1 + row;
  if (col >= 0) return hSplitterBar1 + col;
  return noHit;
}

// Also sets m_rectLimit, the range of the drag, for a single bar. For rows of 100 and 80 with gap
// 7, the first bar is y 100 to 107 and its limit 0 to 187. Other codes give an empty rectangle and
// leave the limit alone.
void CSplitterWnd::GetHitRect(int ht, CRect& rect) {
  CRect inside;
  GetInsideRect(inside);
  if (IsRowBar(ht)) {
    int row = ht - vSplitterBar1;
    int y = inside.top;
    for (int r = 0; r <= row; ++r) y += m_pRowInfo[r].nCurSize + (r < row ? m_cySplitterGap : 0);
    rect.SetRect(inside.left, y, inside.right, y + m_cySplitterGap);
    // The bar moves between the top of its upper pane and the bottom of the lower one.
    int top = y - m_pRowInfo[row].nCurSize;
    int bottom = y + m_cySplitterGap + m_pRowInfo[row + 1].nCurSize;
    m_rectLimit.SetRect(inside.left, top, inside.right, bottom);
  } else if (IsColBar(ht)) {
    int col = ht - hSplitterBar1;
    int x = inside.left;
    for (int c = 0; c <= col; ++c) x += m_pColInfo[c].nCurSize + (c < col ? m_cxSplitterGap : 0);
    rect.SetRect(x, inside.top, x + m_cxSplitterGap, inside.bottom);
    int left = x - m_pColInfo[col].nCurSize;
    int right = x + m_cxSplitterGap + m_pColInfo[col + 1].nCurSize;
    m_rectLimit.SetRect(left, inside.top, right, inside.bottom);
  } else {
    rect.SetRectEmpty();
  }
}

void CSplitterWnd::StartTracking(int ht) {
  if (ht == noHit) return;
  m_htTrack = ht;
  if (IsCrossing(ht)) {
    int n = ht - splitterIntersection1;
    GetHitRect(hSplitterBar1 + n % 15, m_rectTracker2);
    // The second GetHitRect overwrites m_rectLimit, so the column's range is kept here and merged
    // in below: left and right from the column bar, top and bottom from the row bar.
    CRect colLimit = m_rectLimit;
    GetHitRect(vSplitterBar1 + n / 15, m_rectTracker);
    m_rectLimit.left = colLimit.left;
    m_rectLimit.right = colLimit.right;
    m_bTracking2 = TRUE;
  } else {
    GetHitRect(ht, m_rectTracker);
    m_bTracking2 = FALSE;
  }
  SetCapture();
  SetFocus();  // Esc cancels
  // Set only after the capture and focus changes. Messages they cause then find no tracking, and
  // StopTracking can't erase a tracker that hasn't been drawn yet.
  m_bTracking = TRUE;
  OnInvertTracker(m_rectTracker);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  if (!m_bTracking) return;
  pt -= m_ptTrackOffset;
  // The tracker stays inside the limits, a bar's width from their edges.
  if (pt.x < m_rectLimit.left) pt.x = m_rectLimit.left;
  // The limit is for the bar's leading edge, so its thickness comes off the far side. At the
  // extreme the pane beyond the bar has size 0.
  if (pt.x > m_rectLimit.right - m_cxSplitterGap) pt.x = m_rectLimit.right - m_cxSplitterGap;
  if (pt.y < m_rectLimit.top) pt.y = m_rectLimit.top;
  if (pt.y > m_rectLimit.bottom - m_cySplitterGap) pt.y = m_rectLimit.bottom - m_cySplitterGap;
  bool row = IsRowBar(m_htTrack) || IsCrossing(m_htTrack);
  bool col = IsColBar(m_htTrack) || IsCrossing(m_htTrack);
  // At a crossing m_rectTracker is the row bar and m_rectTracker2 the column bar; a single bar of
  // either kind uses m_rectTracker.
  CRect& colRect = IsCrossing(m_htTrack) ? m_rectTracker2 : m_rectTracker;
  if (row && m_rectTracker.top != pt.y) {
    // Erase, move, draw: the first call must still see the old rectangle.
    OnInvertTracker(m_rectTracker);
    m_rectTracker.OffsetRect(0, pt.y - m_rectTracker.top);
    OnInvertTracker(m_rectTracker);
  }
  if (col && colRect.left != pt.x) {
    OnInvertTracker(colRect);
    colRect.OffsetRect(pt.x - colRect.left, 0);
    OnInvertTracker(colRect);
  }
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  OnInvertTracker(m_rectTracker);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged would
  // otherwise come back here and cancel the drag being accepted.
  m_bTracking = FALSE;
  int ht = m_htTrack;
  m_htTrack = noHit;
  if (GetCapture() == this) ::ReleaseCapture();
  if (!bAccept) return;
  if (IsRowBar(ht)) {
    TrackRowSize(m_rectTracker.top, ht - vSplitterBar1);
  } else if (IsColBar(ht)) {
    TrackColumnSize(m_rectTracker.left, ht - hSplitterBar1);
  } else if (IsCrossing(ht)) {
    int n = ht - splitterIntersection1;
    TrackRowSize(m_rectTracker.top, n / 15);
    TrackColumnSize(m_rectTracker2.left, n % 15);
  }
  RecalcLayout();
}

// The new size is the distance from the pane's top (left) edge to the tracker; below the
// minimum the row (column) collapses to nothing.
void CSplitterWnd::TrackRowSize(int y, int row) {
  CRect inside;
  GetInsideRect(inside);
  int top = inside.top;
  // Sums current sizes, not ideals, because the tracker was positioned against the layout on
  // screen. With a first row of 100 and gap 7, row 1 starts at 107, and a tracker at 167 makes it
  // 60 high.
  for (int r = 0; r < row; ++r) top += m_pRowInfo[r].nCurSize + m_cySplitterGap;
  int size = y - top;
  m_pRowInfo[row].nIdealSize = size < m_pRowInfo[row].nMinSize ? 0 : size;
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
  CRect inside;
  GetInsideRect(inside);
  int left = inside.left;
  for (int c = 0; c < col; ++c) left += m_pColInfo[c].nCurSize + m_cxSplitterGap;
  int size = x - left;
  m_pColInfo[col].nIdealSize = size < m_pColInfo[col].nMinSize ? 0 : size;
}

// The offset is measured from the bar's leading edge, and is 0 in a direction the bar can't move.
// Pressing at y 103 on a bar at 100 gives 3, so a move to 150 puts the bar at 147.
void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
  if (m_bTracking) return;
  int ht = HitTest(pt);
  if (ht == noHit) return;
  StartTracking(ht);
  if (!m_bTracking) return;
  // The grip point keeps its place on the bar while it moves.
  m_ptTrackOffset = pt - CPoint(IsColBar(ht) ? m_rectTracker.left : (m_bTracking2 ? m_rectTracker2.left : pt.x),
                                IsColBar(ht) ? pt.y : m_rectTracker.top);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The message also comes up from child windows, with pWnd naming the child; those keep their own
  // cursor.
  if (nHitTest == HTCLIENT && pWnd == this) {
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int ht = m_bTracking ? m_htTrack : HitTest(pt);
    LPCSTR shape = IsRowBar(ht) ? IDC_SIZENS : IsColBar(ht) ? IDC_SIZEWE : IsCrossing(ht) ? IDC_SIZEALL : nullptr;
    if (shape) {
      ::SetCursor(::LoadCursor(nullptr, shape));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnCancelMode() {
  StopTracking(FALSE);
  CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
  // Losing the capture to another window in mid-drag cancels the drag and leaves the sizes as they
  // were.
  if (m_bTracking && pWnd != this) StopTracking(FALSE);
  CWnd::OnCaptureChanged(pWnd);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The keys arrive here because StartTracking took the focus.
  if (m_bTracking && nChar == VK_ESCAPE) {
    StopTracking(FALSE);
    return;
  }
  if (m_bTracking && nChar == VK_RETURN) {
    StopTracking(TRUE);
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
