// The main window's splitter: 4-pixel bars, a 3-D outer border, and bars held back from
// the ends of their tracking limits.
#include "optdesk/analysis.h"

namespace {
constexpr int kMinTrackY = 160;
constexpr int kMinTrackX = 200;

bool IsRowHit(int ht) { return ht == 1 || (ht >= 101 && ht <= 115); }
bool IsColHit(int ht) { return ht == 2 || (ht >= 201 && ht <= 215); }
bool IsCrossHit(int ht) { return ht == 3 || (ht >= 301 && ht <= 525); }
}  // namespace

IMPLEMENT_DYNAMIC(COptSplitterWnd, CXTSplitterWnd)

BEGIN_MESSAGE_MAP(COptSplitterWnd, CXTSplitterWnd)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

COptSplitterWnd::COptSplitterWnd() {
  m_cxSplitter = m_cySplitter = 4;
  m_cxBorderShare = m_cyBorderShare = 1;
  m_cxSplitterGap = m_cySplitterGap = 4;
  m_cxBorder = m_cyBorder = 1;
}

COptSplitterWnd::~COptSplitterWnd() = default;

void COptSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (nType != splitBorder || pDC == nullptr) {
    CXTSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    return;
  }
  pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

BOOL COptSplitterWnd::OnEraseBkgnd(CDC*) { return FALSE; }

CPoint COptSplitterWnd::LimitTrackPoint(CPoint pt) const {
  // The platform's grip offset is the point minus the tracker's corner.
  pt -= m_ptTrackOffset;
  if (pt.y < kMinTrackY)
    pt.y = kMinTrackY;
  else if (pt.y > m_rectLimit.bottom - kMinTrackY)
    pt.y = m_rectLimit.bottom - kMinTrackY;
  if (pt.x < kMinTrackX)
    pt.x = kMinTrackX;
  else if (pt.x > m_rectLimit.right - kMinTrackX)
    pt.x = m_rectLimit.right - kMinTrackX;
  return pt;
}

void COptSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  if (GetCapture() != this) StopTracking(FALSE);
  if (!m_bTracking) {
    // The cursor shape follows the part under the point.
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return;
  }
  pt = LimitTrackPoint(pt);
  const int ht = m_htTrack;
  CRect& colRect = IsCrossHit(ht) ? m_rectTracker2 : m_rectTracker;
  if ((IsRowHit(ht) || IsCrossHit(ht)) && m_rectTracker.top != pt.y) {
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
