// The position book's splitter: the bars of widgetplus's bar splitter, a bar held 200 pixels
// from either side of its tracking limit.
#include <algorithm>

#include "autopanel/positionbook.h"

namespace autopanel {

IMPLEMENT_DYNAMIC(COPBSplitterWnd, CBarSplitterWnd)

COPBSplitterWnd::COPBSplitterWnd() = default;

COPBSplitterWnd::~COPBSplitterWnd() = default;

CPoint COPBSplitterWnd::LimitTrackPoint(CPoint pt) const {
  pt -= m_ptTrackOffset;
  if (pt.x < kTrackMargin)
    pt.x = kTrackMargin;
  else if (pt.x > m_rectLimit.right - kTrackMargin)
    pt.x = m_rectLimit.right - kTrackMargin;
  pt.y = std::max(static_cast<int>(m_rectLimit.top), std::min(static_cast<int>(pt.y), static_cast<int>(m_rectLimit.bottom)));
  return pt;
}

}  // namespace autopanel
