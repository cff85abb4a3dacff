// The main window's splitter: the bars of widgetplus's bar splitter, held back from the ends
// of their tracking limits.
#include "optdesk/analysis.h"

namespace {
constexpr int kMinTrackY = 160;
constexpr int kMinTrackX = 200;
}  // namespace

IMPLEMENT_DYNAMIC(COptSplitterWnd, CBarSplitterWnd)

COptSplitterWnd::COptSplitterWnd() = default;

COptSplitterWnd::~COptSplitterWnd() = default;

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
