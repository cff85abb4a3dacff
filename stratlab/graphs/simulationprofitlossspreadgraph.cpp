/*
 * Counts closed-trade results other than zero into equal classes and paints the counts as bars in
 * the base's back buffer. SetValueRange has to run first, because it stores the records and
 * derives the class width and the x range from the two extremes. BuildAndDraw then lays out the
 * window, fills m_points through BuildClasses and passes them to DrawContent, which places bars
 * with the base's ValueToX and ValueToY. The mouse overrides use the base's free tracking and free
 * zoom rectangle, since a bar's place follows from its value and not from the index spacing.
 */
#include "stratlab/graphs/simulationprofitlossspreadgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "legacykit.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/reports/performancegraphrecords.h"

namespace {

// A COLORREF holds blue, green and red from the high byte down, so this is red 0x1E, green 0x9C,
// blue 0x2D.
constexpr COLORREF kBar = 0x2D9C1E;
constexpr COLORREF kGrey = RGB(192, 192, 192);

using graphsteps::Trunc;

CString IntText(int n) {
  // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
  // suffice.
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return CString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSimulationProfitLossSpreadGraph, CSimulationResultGraph)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CSimulationProfitLossSpreadGraph::CSimulationProfitLossSpreadGraph() : m_dClassHigh(-DBL_MAX), m_dClassLow(DBL_MAX) {}

// RouteMouseMove reaches this class's MoveValueTrack and MoveZoomRect through the virtual calls.
// Unlike the base's handler, this one does not pass the move on to CWnd.
void CSimulationProfitLossSpreadGraph::OnMouseMove(UINT nFlags, CPoint point) { RouteMouseMove(nFlags, point); }

// ---- Classes --------------------------------------------------------------------------------

void CSimulationProfitLossSpreadGraph::SetValueRange(CPtrArray* pRecords, double dSmallest, double dLargest) {
  SetDataSource(pRecords);
  double m = std::max(std::fabs(dSmallest), std::fabs(dLargest));
  // Without trades the extremes are still at their starting values: no range.
  if (!std::isfinite(m) || m >= DBL_MAX) m = 0;
  // For extremes of -300 and 500, m is 500: the classes span -500 to 500 in widths of 50, and the
  // x range becomes -550 to 550.
  m_dClassLow = m_dXLow = -m;
  m_dClassHigh = m_dXHigh = m;
  m_dClassWidth = std::fabs((m_dClassHigh - m_dClassLow) / kClasses);
  m_dXLow -= std::fabs(m_dXLow) / 10;
  m_dXHigh += std::fabs(m_dXHigh) / 10;
}

// Recounts from scratch on each call, so it can be repeated on the same records. Null entries,
// results that are not finite and results that round to zero are left out of the counts.
void CSimulationProfitLossSpreadGraph::BuildClasses() {
  m_dValueLow = 0;
  // Lies below any count, so the first counted trade replaces it; a value still negative after the
  // loop means that nothing was counted.
  m_dValueHigh = -DBL_MAX;
  m_points.clear();
  m_nPointCount = 0;
  if (!HasRecords()) {
    // An x range of zero span makes ValueToX answer with the middle of its band instead of
    // dividing by zero.
    m_dXLow = m_dXHigh = 0;
    return;
  }
  m_nPointCount = kClasses;
  // Empty classes keep x at 0, which does no harm because DrawContent skips points whose y is 0.
  m_points.assign(kClasses, Point{0, 0});
  const int digits = std::clamp(GetDecimals(), 0, 15);
  // The result and the class boundaries pass through the same call, so that a boundary computed as
  // low plus n widths, with its binary error, can still equal a result lying on it.
  auto rnd = [digits](double v) { return legacykit::CalcDoubleValidNumber(v, digits); };
  for (INT_PTR i = 0; i < m_pDataSource->GetSize(); ++i) {
    const auto* trade = static_cast<const TRADE_POINT*>(m_pDataSource->GetAt(i));
    if (!trade || !std::isfinite(trade->Value)) continue;
    const double v = rnd(trade->Value);
    if (v == 0) continue;
    // Class 10 starts at zero, so positive results begin the search there. With classes of 50 from
    // -500, a result of 120 ends in class 12, which covers 100 to 150.
    for (int n = v < 0 ? 0 : kClasses / 2; n < kClasses; ++n) {
      const double from = rnd(m_dClassLow + n * m_dClassWidth), to = rnd(m_dClassLow + (n + 1) * m_dClassWidth);
      // The lower boundary belongs to a class and the upper one to the next: 50 falls into 50 to
      // 100, not 0 to 50. The last class also takes its upper boundary, or the largest result
      // would be lost.
      if ((from <= v && v < to) || (n == kClasses - 1 && v == to)) {
        // Stores the class's lower boundary; DrawContent adds half a width to find the centre of
        // the bar.
        m_points[n].x = m_dClassLow + n * m_dClassWidth;
        m_points[n].y += 1;
        m_dValueHigh = std::max(m_dValueHigh, m_points[n].y);
        break;
      }
    }
  }
  // No trade counted (every result 0): a count axis of 0 .. 1 over no bars.
  if (m_dValueHigh < 0) m_dValueHigh = 1;
}

void CSimulationProfitLossSpreadGraph::BuildAndDraw() {
  if (!m_pDataSource || !GetSafeHwnd()) return;
  if (!m_bmpBack.GetSafeHandle()) CreateBackBuffer();
  CDC dc;
  PrepareMemDC(dc);
  // The margins come from the font that PrepareMemDC selected, and FitAll needs both the plot
  // rectangle set here and the point count set by BuildClasses.
  MeasureMargins(&dc);
  BuildClasses();
  FitAll();
  if (HasRecords())
    DrawContent(&dc, m_points.data(), m_nPointCount, m_dValueLow, m_dValueHigh, m_rcPlot.left, m_rcPlot.top,
                m_rcPlot.right, m_rcPlot.bottom);
  // Takes the bitmap out of the memory DC before the repaint is requested, because a bitmap can be
  // selected into just one DC at a time.
  ReleaseMemDC(dc);
  Invalidate(FALSE);
}

// ---- Drawing --------------------------------------------------------------------------------

void CSimulationProfitLossSpreadGraph::DrawContent(CDC* pDC, const Point* pPoints, int nCount, double dLow,
                                                   double dHigh, int nLeft, int nTop, int nRight, int nBottom) {
  // RedrawRanges and DrawForPrint call this without testing for records, so the empty case has to
  // be handled here too.
  if (!HasRecords()) {
    m_dValueLow = m_dValueHigh = m_dXLow = m_dXHigh = 0;
    return;
  }
  const int saved = pDC->SaveDC();
  DrawFrameAndAxes(pDC, dLow, dHigh, nLeft, nTop, nRight, nBottom);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(kBar);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  const CRect& band = m_rcValueBand;
  const int y0 = ValueToY(0, dLow, dHigh, band);
  // The difference of two conversions cancels the band's left edge and leaves the class width in
  // pixels.
  const int w = ValueToX(m_dClassWidth, m_dXLow, m_dXHigh, m_rcXBand) - ValueToX(0, m_dXLow, m_dXHigh, m_rcXBand);
  for (int n = 0; pPoints && n < nCount; ++n) {
    if (pPoints[n].y == 0) continue;
    const int top = ValueToY(pPoints[n].y, dLow, dHigh, band);
    const int centre = ValueToX(pPoints[n].x + m_dClassWidth / 2, m_dXLow, m_dXHigh, m_rcXBand);
    // A bar fills about three quarters of its class: for 18 pixels, 54 / 4 gives 13 and half is 6,
    // a bar 12 wide. Classes of 2 pixels or fewer give half 0 and get a fixed bar of 2.
    const int half = std::max(1, 3 * w / 4) / 2;
    if (half > 0)
      pDC->Rectangle(centre - half, y0, centre + half, top);
    else
      pDC->Rectangle(centre - 1, y0, centre + 1, top);
  }
  // The local pen and brush must leave the DC before their destructors delete them.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  pDC->RestoreDC(saved);
}

void CSimulationProfitLossSpreadGraph::DrawValueAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop,
                                                     int nRight, int nBottom) {
  const CRect band(nLeft, nTop, nRight, nBottom);
  const int cy = pDC->GetTextExtent("9").cy;
  HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), dotted = ::CreatePen(PS_DOT, 1, kGrey);
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, black);
  const int y0 = ValueToY(0, dLow, dHigh, band);
  pDC->MoveTo(m_rcPlot.left + 2, y0);
  pDC->LineTo(m_rcPlot.right, y0);
  pDC->TextOut(nLeft + 7, y0 - cy / 2, "0");
  // Whole counts: steps of 1, 2, 5, 10 ... until one spans three digit heights.
  double major = 1, minor = 1;
  // The index yields 1, 2, 5 and then 10, 20, 50, since i / 3 is the power of ten. At 5 pixels a
  // count and digits 12 high, 10 is the first step to span more than 36 pixels, so major is 10 and
  // minor 5.
  for (int i = 0; i < 60; ++i) {
    const double step = (i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 5) * std::pow(10.0, i / 3);
    minor = i == 0 ? step : major;
    major = step;
    if (std::abs(ValueToY(step, dLow, dHigh, band) - y0) > 3 * cy || step >= 1e18) break;
  }
  // Minor marks 20 pixels apart or closer are dropped by making them coincide with the major ones.
  if (std::abs(ValueToY(minor, dLow, dHigh, band) - y0) <= 20) minor = major;
  // ValueToY puts the high value 24 pixels below the band's top, so marks continue past it into
  // the space above.
  const double limit = std::trunc(YToValue(m_rcPlot.top - 20, dLow, dHigh, band));
  for (int k = 1; k < 100000; ++k) {
    const double u = k * minor;
    // Written as a negation so that a limit that is not a number also ends the loop.
    if (!(u < limit)) break;
    const int y = ValueToY(u, dLow, dHigh, band);
    if (std::fmod(u, major) == 0) {
      ::SelectObject(dc, dotted);
      pDC->MoveTo(m_rcPlot.left + 2, y);
      pDC->LineTo(m_rcPlot.right, y);
      ::SelectObject(dc, black);
      pDC->MoveTo(nLeft, y);
      pDC->LineTo(nLeft + 5, y);
      pDC->TextOut(nLeft + 7, y - cy / 2, IntText(Trunc(u)));
    } else {
      pDC->MoveTo(nLeft, y);
      pDC->LineTo(nLeft + 2, y);
    }
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(black);
  ::DeleteObject(dotted);
}

void CSimulationProfitLossSpreadGraph::DrawValueXAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop,
                                                      int nRight, int nBottom) {
  const CRect band(nLeft, nTop, nRight, nBottom);
  CString widest;
  FormatValue(&widest, std::fabs(dLow), 0, -1);
  // Half the width of the label for the far end with a minus sign, taken as the room that each
  // label needs on either side of its boundary.
  const int h = pDC->GetTextExtent("-" + widest).cx / 2;
  HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), dotted = ::CreatePen(PS_DOT, 1, kGrey);
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, black);
  auto boundary = [&](int x, const CString& label, bool major) {
    if (major) {
      ::SelectObject(dc, dotted);
      pDC->MoveTo(x, m_rcPlot.top + 1);
      pDC->LineTo(x, m_rcPlot.bottom - 1);
      ::SelectObject(dc, black);
      pDC->MoveTo(x, nTop);
      pDC->LineTo(x, nTop + 5);
      pDC->TextOut(x - pDC->GetTextExtent(label).cx / 2, nTop + 7, label);
    } else {
      pDC->MoveTo(x, nTop);
      pDC->LineTo(x, nTop + 2);
    }
  };
  const int x0 = ValueToX(0, dLow, dHigh, band);
  boundary(x0, "0", true);
  // A width of 0 (every result 0) has no further boundaries.
  if (m_dClassWidth > 0 && std::isfinite(m_dClassWidth)) {
    // The edges of the last label drawn on each side, starting with the zero label. With x0 at
    // 300, h at 20 and boundaries 18 pixels apart, the third one left, at 246, is the first with
    // room, as 246 + 25 is below 280.
    int lastLeft = x0 - h, lastRight = x0 + h;
    for (int k = 1; k < 100000 && -k * m_dClassWidth > dLow; ++k) {
      const double v = -k * m_dClassWidth;
      const int x = ValueToX(v, dLow, dHigh, band);
      const bool room = x + h + 5 <= lastLeft;
      CString label;
      if (room) {
        FormatValue(&label, v, 1, -1);
        lastLeft = x - h;
      }
      boundary(x, label, room);
    }
    for (int k = 1; k < 100000 && k * m_dClassWidth < dHigh; ++k) {
      const double v = k * m_dClassWidth;
      const int x = ValueToX(v, dLow, dHigh, band);
      const bool room = x - h - 5 >= lastRight;
      CString label;
      if (room) {
        FormatValue(&label, v, 1, -1);
        lastRight = x + h;
      }
      boundary(x, label, room);
    }
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(black);
  ::DeleteObject(dotted);
}

// ---- Mouse ----------------------------------------------------------------------------------

void CSimulationProfitLossSpreadGraph::BeginZoomRect(int x, int y) { BeginFreeZoomRect(x, y); }
void CSimulationProfitLossSpreadGraph::MoveZoomRect(int x, int y) { MoveFreeZoomRect(x, y); }
void CSimulationProfitLossSpreadGraph::EndZoomRect(int x, int y) { EndFreeZoomRect(x, y); }
void CSimulationProfitLossSpreadGraph::DrawZoomFrame(int x, int y) { DrawFreeZoomFrame(x, y); }

// The fraction is cut off, so a height between 3 and 4 trades reads as 3.
CString CSimulationProfitLossSpreadGraph::CountText(int y) const {
  return IntText(Trunc(YToValue(y, m_dValueLow, m_dValueHigh, m_rcValueBand)));
}

void CSimulationProfitLossSpreadGraph::BeginValueTrack(int x, int y) {
  BeginPlainTrack(x, y);
  DestroyValueTip();
  m_pValueTip = new CHorzPosValueTipWnd;
  if (!m_pValueTip->CreateForY(m_rcValueBand.left, m_rcValueBand.top, m_rcValueBand.right, m_rcPlot.bottom, this)) {
    // Without a tip window the tracking goes on with the cross-hair alone; the later uses test the
    // pointer.
    delete m_pValueTip;
    m_pValueTip = nullptr;
  }
  if (m_pValueTip) m_pValueTip->ShowAtY(CountText(m_ptCurrent.y), m_ptCurrent.y);
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  SetCapture();
  m_bCapture = 1;
}

void CSimulationProfitLossSpreadGraph::MoveValueTrack(int x, int y) {
  // The old cross-hair must be drawn over before ClampTrack changes m_ptCurrent, because a second
  // drawing at the same place is what removes it.
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  ClampTrack(x, y, 2);
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  if (m_pValueTip) m_pValueTip->ShowAtY(CountText(m_ptCurrent.y), m_ptCurrent.y);
}
