/*
 * Splits the plot at a divider row into two panes, each with its own right axis and value range,
 * filled from one pass over the period items. BuildPoints needs the point count set beforehand and
 * leaves totals in m_pValues and period results in m_pBars, both parallel to m_pPositions;
 * DrawGraph scales them by the pane's axis rectangle. The mouse handlers choose a mode while the
 * pointer hovers, act on it at the press and return to value tracking at the release. A divider
 * drag changes the pane and axis rectangles and redraws from the built points.
 */
#include "stratlab/graphs/simulationmonthlyprofitgraph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "legacykit.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/reports/horzposvaluetipwnd.h"

namespace {

constexpr LONGLONG kDateUnit = 10000000000LL;
constexpr int kDividerReach = 3;   // the divider is taken within 2 pixels of it
constexpr int kDividerMargin = 20;  // nor dragged nearer than this to the plot's top or bottom

// Flags of the older base library's date comparison.
constexpr int kDayChanged = 8, kWeekChanged = 4, kMonthChanged = 2, kYearChanged = 1;

using graphsteps::Trunc;

}  // namespace

BEGIN_MESSAGE_MAP(CSimulationMonthlyProfitGraph, CSimulationGraph)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CSimulationMonthlyProfitGraph::~CSimulationMonthlyProfitGraph() { delete[] m_pBars; }

// ---- Layout ----------------------------------------------------------------------------------

void CSimulationMonthlyProfitGraph::SplitPanes(int nDivider) {
  m_rcUpper = m_rcPlot;
  m_rcUpper.bottom = nDivider;
  m_rcLower = m_rcPlot;
  m_rcLower.top = nDivider;
  // The outer edges are read before the axis rectangles are overwritten and come back unchanged,
  // so repeated splits during a drag keep the axis widths.
  const int outerLeft = m_rcLeftAxis.left, outerRight = m_rcRightAxis.right;
  m_rcLeftAxis.SetRect(outerLeft, m_rcUpper.top, m_rcUpper.left, m_rcUpper.bottom);
  m_rcLowerLeftAxis.SetRect(outerLeft, m_rcLower.top, m_rcLower.left, m_rcLower.bottom);
  m_rcRightAxis.SetRect(m_rcUpper.right, m_rcUpper.top, outerRight, m_rcUpper.bottom);
  m_rcLowerRightAxis.SetRect(m_rcLower.right, m_rcLower.top, outerRight, m_rcLower.bottom);
}

void CSimulationMonthlyProfitGraph::Layout(CDC* pDC) {
  CTiv2DGraph::Layout(pDC);
  m_rcXAxis.bottom = m_rcClient.bottom - m_ScrollBar.GetBarHeight() - 5;
  // Derived from the plot the base has just laid out: from 10 to 310 the divider falls at 310 -
  // 300 / 3 = 210.
  SplitPanes(m_rcPlot.bottom - (m_rcPlot.bottom - m_rcPlot.top) / 3);
}

void CSimulationMonthlyProfitGraph::LayoutForPrint(CDC* pDC, int nWidth, int nHeight) {
  CTiv2DGraph::LayoutForPrint(pDC, nWidth, nHeight);
  SplitPanes(m_rcPlot.bottom - (m_rcPlot.bottom - 5) / 3);
}

// ---- Points ----------------------------------------------------------------------------------

void CSimulationMonthlyProfitGraph::BuildPoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  RenewPointValues(m_pBars);
  const int x0 = FirstPointX();
  // The last boundary column of days, weeks, months and years.
  int last[4] = {x0, x0, x0, x0};
  const int gapOf[4] = {kGapDay, kGapWeek, kGapMonth, kGapYear};
  for (int& gap : m_nGap) gap = 0;
  // Keeps the widest distance between neighbouring boundaries of a kind. With a first point at 10
  // and month boundaries at 30 and 70, the distances are 20 and 40, and the month gap ends as 40.
  auto raise = [&](int kind, int x) {
    m_nGap[gapOf[kind]] = std::max(m_nGap[gapOf[kind]], x - last[kind]);
    last[kind] = x;
  };
  LONG previous = 0;
  for (int i = 0; i < m_nPointCount; ++i) {
    const auto* item = static_cast<const GRAPH_PERIOD_PROFIT*>(m_pDataSource->GetAt(i));
    const int x = BuiltPointX(i);
    // The key comes from the date alone; the time held in the item's Stamp does not enter it.
    m_pPositions[i].key = static_cast<LONGLONG>(item->Date) * kDateUnit;
    m_pPositions[i].x = x;
    // Copies: the record is byte-packed, and std::min takes its arguments by reference.
    const double total = item->Total, result = item->Result;
    m_pValues[i] = {static_cast<double>(i), total};
    m_pBars[i] = {static_cast<double>(i), result};
    m_dRange[1][0] = std::min(m_dRange[1][0], total);
    m_dRange[1][1] = std::max(m_dRange[1][1], total);
    m_dBarLow = std::min(m_dBarLow, result);
    m_dBarHigh = std::max(m_dBarHigh, result);
    const int flags = legacykit::GetChangedDate(item->Date, i == 0 ? item->Date : previous);
    // A coarser boundary also counts as a day boundary, and a year boundary as a month boundary.
    // With several flags set, a repeated call at the same x measures 0 and cannot change the
    // maximum.
    if (flags & kDayChanged) raise(0, x);
    if (flags & kWeekChanged) raise(0, x), raise(1, x);
    if (flags & kMonthChanged) raise(0, x), raise(2, x);
    if (flags & kYearChanged) raise(0, x), raise(2, x), raise(3, x);
    previous = item->Date;
  }
  WidenEqualRange();
  // Equal ends would leave no height to scale by. If every period made 500, the range becomes 499
  // to 501, and the zero line step then makes it -50.1 to 501.
  if (m_dBarLow == m_dBarHigh) {
    m_dBarLow -= 1;
    m_dBarHigh += 1;
  }
  // The bars stand on a zero line inside their pane.
  if (m_dBarLow >= 0) m_dBarLow = -std::fabs(m_dBarHigh) / 10;
  // Losses alone get room above zero: -200 to -50 becomes -200 to 20.
  if (m_dBarHigh <= 0) m_dBarHigh = std::fabs(m_dBarLow) / 10;
}

// ---- Drawing ---------------------------------------------------------------------------------

void CSimulationMonthlyProfitGraph::DrawGraph(CDC* pDC) {
  if (!m_pValues || !m_pBars || !m_pPositions) return;
  const CRect& upperAxis = m_rcRightAxis;
  const CRect& lowerAxis = m_rcLowerRightAxis;
  DrawValueAxis(pDC, m_dRange[1][0], m_dRange[1][1], upperAxis.left, upperAxis.top, upperAxis.right, upperAxis.bottom);
  DrawValueAxis(pDC, m_dBarLow, m_dBarHigh, lowerAxis.left, lowerAxis.top, lowerAxis.right, lowerAxis.bottom);
  DrawXAxis(pDC);
  CPen divider(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&divider);
  pDC->MoveTo(m_rcUpper.left, m_rcUpper.bottom);
  pDC->LineTo(m_rcUpper.right, m_rcUpper.bottom);
  pDC->SelectObject(oldPen);

  // IntersectClipRect can only narrow a clip, so each pane works between its own SaveDC and
  // RestoreDC; otherwise the lower pane would be cut by the upper one's clip and lose its bars.
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(m_rcUpper.left + 2, m_rcUpper.top + 1, m_rcUpper.right, m_rcUpper.bottom);
  DrawValueLineSeries(pDC, m_pValues, m_dRange[1][0], m_dRange[1][1], upperAxis, kRise);
  pDC->RestoreDC(saved);

  saved = pDC->SaveDC();
  pDC->IntersectClipRect(m_rcLower.left + 2, m_rcLower.top + 1, m_rcLower.right, m_rcLower.bottom);
  auto y = [&](double v) {
    return ValueToY(v, m_dBarLow, m_dBarHigh, lowerAxis.left, lowerAxis.top, lowerAxis.right, lowerAxis.bottom);
  };
  // At least one pixel remains however narrow the spacing. A bar width of 4 gives half 2 and width
  // 4, so a point at column 100 gets left 98 and right 103.
  const int half = std::max(1, Trunc(m_dBarWidth * 0.5)), width = std::max(1, Trunc(m_dBarWidth));
  const int zero = y(0);
  CPen up(PS_SOLID, 1, kRise), down(PS_SOLID, 1, kFall);
  CBrush upBrush(kRise), downBrush(kFall);
  oldPen = pDC->SelectObject(&up);
  CBrush* oldBrush = pDC->SelectObject(&upBrush);
  for (int i = m_nFirst; i <= m_nLast && i < m_nPointCount; ++i) {
    const double v = m_pBars[i].y;
    if (v == 0) continue;
    const int left = m_pPositions[i].x - half, right = left + width + 1;
    pDC->SelectObject(v > 0 ? &up : &down);
    pDC->SelectObject(v > 0 ? &upBrush : &downBrush);
    if (v > 0)
      pDC->Rectangle(left, y(v), right, zero);
    else
      pDC->Rectangle(left, zero, right, y(v));
  }
  // Drawn after the bars so that the zero line stays visible over their ends.
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  pDC->SelectObject(&black);
  pDC->MoveTo(m_rcLower.left, zero);
  pDC->LineTo(m_rcLower.right, zero);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  pDC->RestoreDC(saved);
}

void CSimulationMonthlyProfitGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex) || !m_pBars) return;
  const LONGLONG key = m_pPositions[nIndex].key;
  // Erasing writes the same texts in white at the same places, so it must use the index last shown
  // and come before the divider or the values change.
  PointText text(*this, bErase, m_rcUpper.left + 3, m_rcUpper.top + 3);
  text.Date(key);
  text.Value(m_pValues[nIndex].y, kRise);
  text.MoveTo(m_rcLower.left + 3, m_rcLower.top + 3);
  text.Date(key);
  text.Money(m_pBars[nIndex].y);
  NotePointShown(nIndex, bErase);
}

// ---- Value tracking --------------------------------------------------------------------------

CString CSimulationMonthlyProfitGraph::PaneValueText(int y) const {
  double value = 0;
  // The divider row counts as upper pane: with the divider at 210, row 210 reads the accumulated
  // scale and row 211 the bar scale.
  if (y >= m_rcUpper.top && y <= m_rcUpper.bottom) {
    const CRect& r = m_rcRightAxis;
    value = YToValue(y, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
  } else if (y > m_rcLower.top && y <= m_rcLower.bottom) {
    const CRect& r = m_rcLowerRightAxis;
    value = YToValue(y, m_dBarLow, m_dBarHigh, r.left, r.top, r.right, r.bottom);
  }
  CString text;
  FormatValue(&text, value, 0, -1);
  return text;
}

void CSimulationMonthlyProfitGraph::Track(int, int) {
  // Takes the row from m_ptCross, not from the arguments, so both track methods call the base
  // first to have the cross-hair placed.
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) m_pValueTip->ShowAtY(PaneValueText(m_ptCross.y), m_ptCross.y);
}

void CSimulationMonthlyProfitGraph::BeginValueTrack(int x, int y) {
  CTiv2DGraph::BeginValueTrack(x, y);
  Track(x, y);
}

void CSimulationMonthlyProfitGraph::MoveValueTrack(int x, int y) {
  CTiv2DGraph::MoveValueTrack(x, y);
  Track(x, y);
}

// ---- The divider -----------------------------------------------------------------------------

void CSimulationMonthlyProfitGraph::DrawDragLine(int, int y) {
  CClientDC dc(this);
  dc.SetViewportOrg(1, 1);
  const int mode = dc.SetROP2(R2_NOTXORPEN);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_hLinePen ? m_hLinePen : ::GetStockObject(BLACK_PEN));
  for (int pass = 0; pass < 2; ++pass) {
    dc.MoveTo(m_rcPlot.left + 1, y);
    dc.LineTo(m_rcPlot.right, y);
  }
  ::SelectObject(dc.GetSafeHdc(), old);
  dc.SetROP2(mode);
}

void CSimulationMonthlyProfitGraph::BeginLineDrag(int x, int y) {
  // Frees the pen of a drag that never reached EndLineDrag before it is replaced.
  if (m_hLinePen) ::DeleteObject(m_hLinePen);
  m_hLinePen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  m_ptCross.SetPoint(x, y);
  DrawDragLine(x, y);
  SetCapture();
}

void CSimulationMonthlyProfitGraph::MoveLineDrag(int x, int y) {
  // Rows in the margins are ignored and the divider stays at the last accepted row: in a plot from
  // 10 to 310, rows 31 to 289 pass.
  if (y <= m_rcUpper.top + kDividerMargin || y >= m_rcLower.bottom - kDividerMargin) return;
  DrawDragLine(m_ptCross.x, m_ptCross.y);
  m_ptCross.SetPoint(x, y);
  DrawDragLine(x, y);
  SplitPanes(y);
  // Reason 4 redraws without a layout, which would put the divider back at two thirds.
  Redraw(4);
}

void CSimulationMonthlyProfitGraph::EndLineDrag(int x, int y) {
  // The release point does not move the divider; the panes keep the row of the last accepted move.
  m_ptCross.SetPoint(x, y);
  DrawDragLine(x, y);
  if (m_hLinePen) ::DeleteObject(m_hLinePen);
  m_hLinePen = nullptr;
  if (GetCapture() == this) ReleaseCapture();
}

// ---- Mouse -----------------------------------------------------------------------------------

void CSimulationMonthlyProfitGraph::OnMouseMove(UINT nFlags, CPoint point) {
  if (point == m_ptLastMouse || m_nPointCount <= 0) return;
  // A move taken by MoveDrag keeps the mode of the running drag. Otherwise the hover position
  // picks the mode for the next press, the divider coming before an armed zoom: at 210 it is taken
  // from rows 208 to 212.
  if (MoveDrag(nFlags, point)) {
    if (s_nMouseMode == kModeLine) MoveLineDrag(point.x, point.y);
  } else if (std::abs(point.y - m_rcUpper.bottom) < kDividerReach) {
    s_nMouseMode = kModeLine;
  } else {
    s_nMouseMode = m_bZoomArmed && m_rcPlot.PtInRect(point) ? kModeZoom : kModeValue;
  }
  m_ptLastMouse = point;
  CWnd::OnMouseMove(nFlags, point);
}

void CSimulationMonthlyProfitGraph::OnLButtonDown(UINT nFlags, CPoint point) {
  m_ptLastMouse = point;
  if (m_rcPlot.PtInRect(point) && m_nPointCount > 0 && m_pPositions) {
    if (s_nMouseMode == kModeValue) {
      // Pending painting is done first, since a later repaint would cover the cross-hair drawn on
      // the window.
      SendMessage(WM_PAINT);
      if (m_ScrollBar.GetSafeHwnd()) {
        m_ScrollBar.SendMessage(WM_PAINT);
        m_ScrollBar.RepaintButtons();
      }
      BeginValueTrack(point.x, point.y);
    } else if (s_nMouseMode == kModeZoom) {
      BeginZoomRect(point.x, point.y);
    } else if (s_nMouseMode == kModeLine) {
      BeginLineDrag(point.x, point.y);
    }
    m_bDragging = 1;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CSimulationMonthlyProfitGraph::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bDragging) {
    if (s_nMouseMode == kModeValue) {
      EndValueTrack(point.x, point.y);
    } else if (s_nMouseMode == kModeZoom) {
      // The rectangle is finished before its range is applied, and reason 2 then fits the view.
      // Clearing m_bZoomArmed limits each arming to one zoom.
      EndZoomRect(point.x, point.y);
      ApplyZoomRect();
      Redraw(2);
      m_bZoomArmed = 0;
    } else if (s_nMouseMode == kModeLine) {
      EndLineDrag(point.x, point.y);
    }
  }
  s_nMouseMode = kModeValue;
  m_bDragging = 0;
  m_ptLastMouse = point;
  CWnd::OnLButtonUp(nFlags, point);
}
