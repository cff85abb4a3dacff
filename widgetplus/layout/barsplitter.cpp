// The splitter of 4-pixel bars: its metrics, its 3-D outer border and its tracked bars
// following the mouse within the subclass's limits.
#include "widgetplus/layout.h"

namespace {
// The codes are those of MFC's splitter hit test: 15 bars each way, and 15 x 15 = 225 crossings,
// which run from 301 to 525.
bool IsRowHit(int ht) { return ht == 1 || (ht >= 101 && ht <= 115); }
bool IsColHit(int ht) { return ht == 2 || (ht >= 201 && ht <= 215); }
bool IsCrossHit(int ht) { return ht == 3 || (ht >= 301 && ht <= 525); }
}  // namespace

IMPLEMENT_DYNAMIC(CBarSplitterWnd, CXTSplitterWnd)

BEGIN_MESSAGE_MAP(CBarSplitterWnd, CXTSplitterWnd)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CBarSplitterWnd::CBarSplitterWnd() {
  m_cxSplitter = m_cySplitter = 4;
  m_cxBorderShare = m_cyBorderShare = 1;
  m_cxSplitterGap = m_cySplitterGap = 4;
  m_cxBorder = m_cyBorder = 1;
}

CBarSplitterWnd::~CBarSplitterWnd() = default;

void CBarSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (nType != splitBorder || pDC == nullptr) {
    CXTSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    return;
  }
  pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// Nothing is painted here, so the background does not flash between the panes and bars.
BOOL CBarSplitterWnd::OnEraseBkgnd(CDC*) { return FALSE; }

void CBarSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  // If the capture has gone elsewhere the drag cannot end normally, so it is dropped without
  // moving the bar.
  if (GetCapture() != this) StopTracking(FALSE);
  if (!m_bTracking) {
    // The cursor shape follows the part under the point.
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return;
  }
  pt = LimitTrackPoint(pt);
  const int ht = m_htTrack;
  // A crossing drags two bars at once: m_rectTracker follows the mouse vertically and
  // m_rectTracker2 horizontally. A plain column drag uses the first one.
  CRect& colRect = IsCrossHit(ht) ? m_rectTracker2 : m_rectTracker;
  if ((IsRowHit(ht) || IsCrossHit(ht)) && m_rectTracker.top != pt.y) {
    // Drawing inverts pixels, so the same call at the old place removes the tracker and at the new
    // place shows it. Skipping this when the position is unchanged avoids flicker.
    OnInvertTracker(m_rectTracker);
    m_rectTracker.OffsetRect(0, pt.y - m_rectTracker.top);
    OnInvertTracker(m_rectTracker);
  }
  if ((IsColHit(ht) || IsCrossHit(ht)) && colRect.left != pt.x) {
    OnInvertTracker(colRect);
    colRect.OffsetRect(pt.x - colRect.left, 0);
    OnInvertTracker(colRect);
  }
}
