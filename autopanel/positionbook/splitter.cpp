// The position book's splitter: 4-pixel bars, a 3-D border, and a bar held 200 pixels from
// either side of its tracking limit.
#include <algorithm>

#include "autopanel/positionbook.h"

namespace autopanel {

namespace {
bool IsRowHit(int ht) { return ht == 1 || (ht >= 101 && ht <= 115); }
bool IsColHit(int ht) { return ht == 2 || (ht >= 201 && ht <= 215); }
bool IsCrossHit(int ht) { return ht == 3 || (ht >= 301 && ht <= 525); }
}  // namespace

IMPLEMENT_DYNAMIC(COPBSplitterWnd, CXTSplitterWnd)

BEGIN_MESSAGE_MAP(COPBSplitterWnd, CXTSplitterWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COPBSplitterWnd::COPBSplitterWnd() {
  m_cxSplitter = m_cySplitter = 4;
  m_cxBorderShare = m_cyBorderShare = 1;
  m_cxSplitterGap = m_cySplitterGap = 4;
  m_cxBorder = m_cyBorder = 1;
}

COPBSplitterWnd::~COPBSplitterWnd() = default;

void COPBSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (nType == splitBorder && pDC != nullptr) {
    pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    return;
  }
  CXTSplitterWnd::OnDrawSplitter(pDC, nType, rect);
}

CPoint COPBSplitterWnd::LimitTrackPoint(CPoint pt) const {
  pt -= m_ptTrackOffset;
  if (pt.x < kTrackMargin)
    pt.x = kTrackMargin;
  else if (pt.x > m_rectLimit.right - kTrackMargin)
    pt.x = m_rectLimit.right - kTrackMargin;
  pt.y = std::max(static_cast<int>(m_rectLimit.top), std::min(static_cast<int>(pt.y), static_cast<int>(m_rectLimit.bottom)));
  return pt;
}

void COPBSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  if (GetCapture() != this) StopTracking(FALSE);
  if (!m_bTracking) {
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return;
  }
  pt = LimitTrackPoint(pt);
  CRect& colTracker = IsCrossHit(m_htTrack) ? m_rectTracker2 : m_rectTracker;
  if ((IsRowHit(m_htTrack) || IsCrossHit(m_htTrack)) && m_rectTracker.top != pt.y) {
    OnInvertTracker(m_rectTracker);
    m_rectTracker.OffsetRect(0, pt.y - m_rectTracker.top);
    OnInvertTracker(m_rectTracker);
  }
  if ((IsColHit(m_htTrack) || IsCrossHit(m_htTrack)) && colTracker.left != pt.x) {
    OnInvertTracker(colTracker);
    colTracker.OffsetRect(pt.x - colTracker.left, 0);
    OnInvertTracker(colTracker);
  }
}

BOOL COPBSplitterWnd::OnEraseBkgnd(CDC*) { return FALSE; }

}  // namespace autopanel
