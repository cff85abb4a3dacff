// The result graph's painters: the plot frame, the value axes on the right and below, the
// index axis, and the series drawers over the index window or at value positions.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "legacykit.h"
#include "stratlab/graphs/axismarks.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/graphs/simulationresultgraph.h"
#include "stratlab/reports/simbasicdata.h"

namespace {

// This bound ends two loops: the step search of SearchSteps and the label scaling of
// DrawValueAxis, which multiplies by 1000 and so reaches it after at most six rounds.
constexpr double kLargestScale = 1e18;
constexpr int kMaxSteps = 120;  // of the 1-2-5 step searches, far past any pixel distance

using graphsteps::Trunc;

// The decimal count is held to 0 to 15, since a double carries about 15 significant decimal
// digits.
int Digits(int nDecimals) { return std::clamp(nDecimals, 0, 15); }

using axismarks::AxisPens;

// The 1-2-5 search of a major step (and the minor one before it) in units of the last
// decimal: candidates 2, 5, 10, 20, 50 ... units until one spans more than nThreshold pixels.
template <typename Distance>
void SearchSteps(double dUnit, int nDigits, int nThreshold, Distance distance, double& dMajor, double& dMinor) {
  // Here g is the last candidate tried and b the 1, 10, 100 ... step of the current decade. The 5
  // step has to be built from b, because g already holds the 2 step by then.
  double g = legacykit::CalcDoubleValidNumber(dUnit, nDigits), b = g;
  dMinor = g;
  dMajor = g;
  for (int i = 1; i <= kMaxSteps; ++i) {
    double candidate;
    // The minor step is not always the candidate before the major one. In units, a major step of 2
    // or 5 gets a minor of 1, 10 gets 5, 20 and 50 get 10, and 100 gets 50. The minor step
    // therefore divides the major one, and a walk by minor steps from a major mark meets the next
    // major mark.
    if (i % 3 == 1) {
      dMinor = g;
      b = g;
      candidate = 2 * g;
    } else if (i % 3 == 2) {
      candidate = 5 * b;
    } else {
      dMinor = g;
      candidate = 2 * g;
    }
    candidate = legacykit::CalcDoubleValidNumber(candidate, nDigits);
    dMajor = candidate;
    // Both steps are already stored when the search stops, so a caller has a usable pair even if
    // the pixel threshold was not reached.
    if (distance(candidate) > nThreshold || candidate > kLargestScale) return;
    g = candidate;
  }
}

// The axis's steps from SearchSteps, the minor one the major one where it lies within 20
// pixels, and the start snapped down to a multiple of the major step; false without a step.
template <typename Distance>
bool AxisSteps(double unit, int nDigits, int nThreshold, Distance distance, double& start, double& major,
               double& minor) {
  // The unit is ten to the power of the decimal count, so 1 / unit is one step of the last
  // decimal, such as 0.01 for a unit of 100.
  SearchSteps(1 / unit, nDigits, nThreshold, distance, major, minor);
  if (!(major > 0)) return false;
  if (distance(minor) <= 20) minor = major;
  // The remainder is taken in units of the last decimal. With a unit of 100, a major step of 0.5
  // and a start of 12.37, 1237 leaves 37 over 50 and the start becomes 12.00. fmod keeps the sign
  // of its first argument, so -12.37 moves toward zero, to -12.00.
  const double r = std::fmod(start * unit, major * unit);
  start = legacykit::CalcDoubleValidNumber((start * unit - r) / unit, nDigits);
  return true;
}

// The black line of the zero value across the area.
void DrawZeroLine(CDC* pDC, const CRect& rc, int y0) {
  // The pen is local, so the old one must be selected again before the pen's destructor deletes
  // it. LineTo omits its end point, which makes rc.right the last pixel drawn.
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&black);
  pDC->MoveTo(rc.left + 1, y0);
  pDC->LineTo(rc.right + 1, y0);
  pDC->SelectObject(oldPen);
}

}  // namespace

// ---- Frame and content ----------------------------------------------------------------------

void CSimulationResultGraph::DrawFrame(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom) {
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  // The null brush keeps Rectangle from filling the plot, so whatever is already painted inside
  // the frame survives.
  HGDIOBJ oldBrush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(nLeft, nTop, nRight, nBottom);
  pDC->SelectObject(static_cast<HBRUSH>(oldBrush));
  pDC->SelectObject(oldPen);
}

// The new region replaces any clip already set rather than narrowing it. Only the viewport origin
// is added, with no scaling, so one logical unit must equal one device pixel. SelectClipRgn copies
// the region, which lets the local one go at the end.
void CSimulationResultGraph::ClipTo(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom) {
  // Regions are in device pixels; the back buffer is drawn with its origin one pixel in.
  const CPoint origin = pDC->GetViewportOrg();
  CRgn clip;
  clip.CreateRectRgn(nLeft + origin.x, nTop + origin.y, nRight + origin.x, nBottom + origin.y);
  pDC->SelectClipRgn(&clip);
}

// The plot and x band rectangles must be laid out before this call, because the axes read them for
// their grid lines and positions. The clip is still in force on return, so a caller can draw its
// series straight away but must reset it before painting outside the frame.
void CSimulationResultGraph::DrawFrameAndAxes(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight,
                                              int nBottom) {
  DrawFrame(pDC, nLeft, nTop, nRight, nBottom);
  // The band is stored in the member, not just passed on, so GetValueAxisRect returns the area
  // last drawn.
  m_rcValueBand.SetRect(nRight, nTop, m_nDrawWidth, nBottom);
  DrawValueAxis(pDC, dLow, dHigh, m_rcValueBand.left, m_rcValueBand.top, m_rcValueBand.right, m_rcValueBand.bottom);
  DrawValueXAxis(pDC, m_dXLow, m_dXHigh, m_rcXBand.left, m_rcXBand.top, m_rcXBand.right, m_rcXBand.bottom);
  // The clip comes last because the axes paint outside the frame. Rectangle puts its right and
  // bottom lines at nRight - 1 and nBottom - 1, and the region excludes its own right and bottom
  // edges, so series cannot overwrite the frame.
  ClipTo(pDC, nLeft + 2, nTop + 2, nRight - 1, nBottom - 1);
}

void CSimulationResultGraph::DrawContent(CDC* pDC, const Point*, int, double, double, int nLeft, int nTop, int nRight,
                                         int nBottom) {
  // Saving and restoring the context drops the clip again, so unlike DrawFrameAndAxes this leaves
  // the caller's context as it was.
  const int saved = pDC->SaveDC();
  DrawFrame(pDC, nLeft, nTop, nRight, nBottom);
  ClipTo(pDC, nLeft + 2, nTop + 2, nRight - 1, nBottom - 1);
  pDC->RestoreDC(saved);
}

// ---- Value axes -----------------------------------------------------------------------------

void CSimulationResultGraph::DrawValueAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight,
                                           int nBottom) {
  const CRect band(nLeft, nTop, nRight, nBottom);
  const int d = GetDecimals(), digits = Digits(d);
  const int cy = pDC->GetTextExtent("9").cy;
  SimBasicData* record = GetCodeRecord();
  const int bases = record ? record->Bases : 1, fraction = record ? record->BasesLength : 0;
  // Labels are divided by powers of 1000 until the widest fits beside the axis.
  double scale = 1;
  while (scale < kLargestScale) {
    // The larger magnitude is measured as a negative number to reserve room for a minus sign. The
    // 7 pixels taken off the band are the gap between the axis and its labels. A bound of
    // 2,500,000 that is too wide is tried as 2,500 and then as 2.5.
    const double widest = -std::max(std::fabs(dLow / scale), std::fabs(dHigh / scale));
    if (pDC->GetTextExtent(legacykit::ConvertDoubleToString(widest, bases, fraction, d, 0)).cx < band.Width() - 7) break;
    scale *= 1000;
  }
  // The divisor is stored before the early returns below, so GetScaleDivisor reflects this call
  // even when no marks are drawn.
  m_dScale = scale;
  double lo = ConvertValue(dLow) / scale, hi = ConvertValue(dHigh) / scale;
  // Equal bounds would leave no range to map onto the band's height. If both are zero, the axis
  // runs from -100 to 100.
  if (lo == hi) {
    if (lo == 0) {
      lo = -100, hi = 100;
    } else {
      lo -= 0.1 * hi;
      hi *= 1.1;
    }
  }
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi) return;
  const double unit = std::pow(10.0, d);
  const double mid = (lo + hi) / 2;
  const int ym = ValueToY(mid, lo, hi, band);
  double start = legacykit::CalcDoubleValidNumber(mid, digits);
  double major = 0, minor = 0;
  // A step's length in pixels is measured from the middle of the range, through the same mapping
  // that places the marks.
  auto distance = [&](double step) { return std::abs(ym - ValueToY(mid + step, lo, hi, band)); };
  // Major marks must lie more than three text heights apart: with text 14 pixels high, more than
  // 42 pixels.
  if (!AxisSteps(unit, digits, 3 * cy, distance, start, major, minor)) return;

  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  // Major marks are recognised by whole units, because a remainder of doubles would miss some.
  // With a unit of 100 and a major step of 0.5, 12.5 gives 1250, a multiple of 50, while 12.4
  // gives 1240 and is a minor mark. The lower bound of 1 prevents a division by zero.
  const long long majorUnits = std::max(1LL, std::llround(major * unit));
  auto mark = [&](double v) {
    if (v == 0) v = 0;  // no "-0" label
    const int y = ValueToY(v, lo, hi, band);
    // A mark within 5 pixels of either end of the band is not drawn, and the false result ends the
    // walk, since later values in that direction lie further out.
    if (y < nTop + 5 || y > nBottom - 5) return false;
    const long long units = std::llround(v * unit);
    if (units % majorUnits == 0) {
      axismarks::MarkMajorValue(pDC, pens, m_rcPlot.left, m_rcPlot.right, nLeft, y);
      pDC->TextOut(nLeft + 7, y - cy / 2, legacykit::ConvertDoubleToString(v, bases, fraction, d, 0));
    } else {
      ::SelectObject(dc, pens.black);
      pDC->MoveTo(nLeft, y);
      pDC->LineTo(nLeft + 2, y);
    }
    return true;
  };
  const double bottomValue = YToValue(nBottom, lo, hi, band), topValue = YToValue(nTop, lo, hi, band);
  int guard = 0;
  // The walk down includes the start and the walk up begins one minor step above it, so the start
  // is marked once. The guard ends a walk in which the minor step is too small to change v, as
  // when 1 is added to 1e17.
  for (double v = start; v > bottomValue && guard < 10000; v = legacykit::CalcDoubleValidNumber(v - minor, digits), ++guard)
    if (!mark(v)) break;
  guard = 0;
  for (double v = legacykit::CalcDoubleValidNumber(start + minor, digits); v < topValue && guard < 10000;
       v = legacykit::CalcDoubleValidNumber(v + minor, digits), ++guard)
    if (!mark(v)) break;
  ::SelectObject(dc, oldPen);
}

// Works like DrawValueAxis turned on its side, but without a scale: m_dScale is left alone and the
// labels show the full converted values. Equal bounds are not widened here and draw nothing.
void CSimulationResultGraph::DrawValueXAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight,
                                            int nBottom) {
  const CRect band(nLeft, nTop, nRight, nBottom);
  const int d = GetDecimals(), digits = Digits(d);
  SimBasicData* record = GetCodeRecord();
  const int bases = record ? record->Bases : 1, fraction = record ? record->BasesLength : 0;
  const double lo = ConvertValue(dLow), hi = ConvertValue(dHigh);
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi) return;
  CString widest;
  FormatValue(&widest, dHigh, 0, -1);
  // Labels stand side by side, so the spacing follows text width instead of height: three times
  // the width of the formatted upper bound with a minus sign in front.
  const int threshold = 3 * pDC->GetTextExtent("-" + widest).cx;
  const double unit = std::pow(10.0, d);
  const double mid = (lo + hi) / 2;
  const int xm = ValueToX(mid, lo, hi, band);
  double start = legacykit::CalcDoubleValidNumber(mid, digits);
  double major = 0, minor = 0;
  auto distance = [&](double step) { return std::abs(xm - ValueToX(mid + step, lo, hi, band)); };
  if (!AxisSteps(unit, digits, threshold, distance, start, major, minor)) return;

  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  const long long majorUnits = std::max(1LL, std::llround(major * unit));
  auto mark = [&](double v) {
    // Negative zero compares equal to 0 and is replaced by plain zero, which formats without a
    // sign.
    if (v == 0) v = 0;
    const int x = ValueToX(v, lo, hi, band);
    if (x < nLeft + 5 || x > nRight - 5) return false;
    const long long units = std::llround(v * unit);
    ::SelectObject(dc, pens.black);
    if (units % majorUnits == 0) {
      ::SelectObject(dc, pens.dotted);
      // The dotted grid line crosses the plot, not the band, so it is painted before the caller's
      // series and lies beneath them.
      pDC->MoveTo(x, m_rcPlot.top + 1);
      pDC->LineTo(x, m_rcPlot.bottom - 1);
      ::SelectObject(dc, pens.black);
      pDC->MoveTo(x, nTop);
      pDC->LineTo(x, nTop + 5);
      const CString label = legacykit::ConvertDoubleToString(v, bases, fraction, d, 0);
      // The label is centred on its tick by taking off half its own width.
      pDC->TextOut(x - pDC->GetTextExtent(label).cx / 2, nTop + 7, label);
    } else {
      pDC->MoveTo(x, nTop);
      pDC->LineTo(x, nTop + 2);
    }
    return true;
  };
  const double leftValue = XToValue(nLeft, lo, hi, band), rightValue = XToValue(nRight, lo, hi, band);
  int guard = 0;
  for (double v = start; v > leftValue && guard < 10000; v = legacykit::CalcDoubleValidNumber(v - minor, digits), ++guard)
    if (!mark(v)) break;
  guard = 0;
  for (double v = legacykit::CalcDoubleValidNumber(start + minor, digits); v < rightValue && guard < 10000;
       v = legacykit::CalcDoubleValidNumber(v + minor, digits), ++guard)
    if (!mark(v)) break;
  ::SelectObject(dc, oldPen);
}

// ---- Index axis and series over the index window --------------------------------------------

void CSimulationResultGraph::DrawIndexAxis(CDC* pDC, const Point* pPoints, int nCount, double dReference, int x0,
                                           int y0) {
  // Without a positive spacing no step could ever span the threshold.
  if (!pPoints || nCount <= 0 || m_dSpacing <= 0) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d", Trunc(dReference));
  const int threshold = 3 * pDC->GetTextExtent(text).cx;
  // Steps in points: 1, 2, 5, 10 ... until one spans the threshold.
  int major = 1, minor = 1;
  // The integer division i / 3 gives the decade, so i = 4 is 2 * 10 = 20. With 6 pixels per point
  // and a threshold of 60, a step of 10 spans exactly 60, which is not enough, so the major step
  // is 20 and the minor 10.
  for (int i = 0, previous = 1; i < 60; ++i) {
    const int mantissa = i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 5;
    const double step = mantissa * std::pow(10.0, i / 3);
    // Stopping above 1e9 keeps the step within the range of an int.
    if (step > 1e9) break;
    major = static_cast<int>(step);
    minor = previous;
    // Leaving before previous is updated keeps the minor step at the candidate before the major
    // one.
    if (major * m_dSpacing > threshold) break;
    previous = major;
  }
  if (major * m_dSpacing <= 20) minor = major;
  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  // m_nLast is inclusive. The window is also cut to the points passed in, because nCount may be
  // smaller than the window expects.
  const int last = std::min(m_nLast, nCount - 1);
  for (int j = std::max(0, m_nFirst); j <= last; ++j) {
    // The mark stands at the middle of the bar, not at the left edge of its cell.
    const int x = x0 + Trunc((j - m_nFirst) * m_dSpacing + m_dBarWidth / 2);
    // Points are counted from one over the whole series, not from the first visible one. A major
    // step of 5 marks indexes 4, 9 and 14, and those marks travel with their points when the
    // window scrolls.
    if ((j + 1) % major == 0) {
      ::SelectObject(dc, pens.dotted);
      pDC->MoveTo(x, m_rcPlot.top + 1);
      pDC->LineTo(x, m_rcPlot.bottom - 1);
      ::SelectObject(dc, pens.black);
      pDC->MoveTo(x, y0);
      pDC->LineTo(x, y0 + 5);
      // The label is the point's own x, which need not equal its position in the series.
      std::snprintf(text, sizeof text, "%d", Trunc(pPoints[j].x));
      pDC->TextOut(x - pDC->GetTextExtent(text).cx / 2, y0 + 7, text);
    } else if ((j + 1) % minor == 0) {
      pDC->MoveTo(x, y0);
      pDC->LineTo(x, y0 + 2);
    }
  }
  ::SelectObject(dc, oldPen);
}

void CSimulationResultGraph::DrawBars(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh,
                                      const CRect& rc, COLORREF clr1, COLORREF clr2) {
  if (!pPoints || nCount <= 0) return;
  const int y0 = ValueToY(0, dLow, dHigh, rc);
  DrawZeroLine(pDC, rc, y0);
  // The width is even and at least 2 pixels: a bar width of 7 gives 6, and a width of 1 still
  // gives a visible bar.
  const int width = 2 * std::max(1, Trunc(m_dBarWidth / 2));
  const int last = std::min(m_nLast, nCount - 1);
  for (int k = std::max(0, m_nFirst); k <= last; ++k) {
    const double v = pPoints[k].y;
    if (v == 0) continue;
    // The product is truncated, not the spacing, so rounding does not add up across the plot. With
    // a spacing of 2.5 the fourth cell after the first starts at 10, where a spacing cut to 2
    // would put it at 8.
    const int left = rc.left + Trunc((k - m_nFirst) * m_dSpacing);
    const int y = ValueToY(v, dLow, dHigh, rc);
    // A filled rectangle excludes its bottom row. A positive bar therefore ends just above y0 and
    // a negative one starts just below it, which leaves the zero line visible between them.
    if (v > 0)
      pDC->FillSolidRect(CRect(left, y, left + width, y0), clr1);
    else
      pDC->FillSolidRect(CRect(left, y0 + 1, left + width, y + 1), clr2);
  }
}

// Each bar joins the values of two series at the same index, so both arrays must hold nCount
// points.
void CSimulationResultGraph::DrawRangeBars(CDC* pDC, const Point* pPoints, const Point* pPoints2, int nCount,
                                           double dLow, double dHigh, const CRect& rc, COLORREF clr1, COLORREF clr2) {
  if (!pPoints || !pPoints2 || nCount <= 0) return;
  const int y0 = ValueToY(0, dLow, dHigh, rc);
  DrawZeroLine(pDC, rc, y0);
  // Half the bar width is used, at least one pixel, so these bars are narrower than those of
  // DrawBars.
  const int width = std::max(1, Trunc(m_dBarWidth / 2));
  const int last = std::min(m_nLast, nCount - 1);
  for (int k = std::max(0, m_nFirst); k <= last; ++k) {
    const int left = rc.left + Trunc((k - m_nFirst) * m_dSpacing);
    const int a = ValueToY(pPoints[k].y, dLow, dHigh, rc), b = ValueToY(pPoints2[k].y, dLow, dHigh, rc);
    // The two values may come in either order. The extra row includes the lower end, so values at
    // 40 and 25 fill rows 25 to 40 and equal values still show one row. The colour follows the
    // first series alone, and a zero there takes clr2.
    pDC->FillSolidRect(CRect(left, std::min(a, b), left + width, std::max(a, b) + 1), pPoints[k].y > 0 ? clr1 : clr2);
  }
}

void CSimulationResultGraph::DrawLine(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh,
                                      const CRect& rc, COLORREF clr) {
  if (!pPoints || nCount <= 0) return;
  CPen pen(PS_SOLID, 1, clr);
  CPen* oldPen = pDC->SelectObject(&pen);
  const int half = Trunc(m_dBarWidth / 2);
  // One point beyond each end of the window is included, so the line runs on to the plot's edges
  // instead of stopping at the outermost visible points. Those segments reach outside the window,
  // and the clip set beforehand cuts them off.
  const int from = std::clamp(m_nFirst - 1, 0, nCount - 1), to = std::clamp(m_nLast + 1, 0, nCount - 1);
  for (int k = from; k <= to; ++k) {
    const int x = rc.left + Trunc((k - m_nFirst) * m_dSpacing) + half;
    const int y = ValueToY(pPoints[k].y, dLow, dHigh, rc);
    if (k == from)
      pDC->MoveTo(x, y);
    else
      pDC->LineTo(x, y);
  }
  pDC->SelectObject(oldPen);
}

void CSimulationResultGraph::DrawPoints(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh,
                                        const CRect& rc, COLORREF clr, int nShape) {
  if (!pPoints || nCount <= 0) return;
  const int half = Trunc(m_dBarWidth / 2);
  const int last = std::min(m_nLast, nCount - 1);
  // Markers are centred on the same x as the vertices of DrawLine, so the two can be laid over
  // each other. The flag 0x20000 asks DrawMarker for a black outline.
  for (int k = std::max(0, m_nFirst); k <= last; ++k)
    DrawMarker(pDC, rc.left + Trunc((k - m_nFirst) * m_dSpacing) + half, ValueToY(pPoints[k].y, dLow, dHigh, rc), 4, clr,
               nShape, 0x20000);
}

// Points are placed by their x value over the x range and band, so the index window and spacing
// play no part and the whole array is visited. The vertical position uses the bounds passed in.
void CSimulationResultGraph::DrawScatter(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh,
                                         const CRect& rc, int nSize, COLORREF clr1, COLORREF clr2, DWORD dwFlags) {
  if (!pPoints || nCount <= 0) return;
  const bool blackOutline = (dwFlags & 0x20000) != 0, hollow = (dwFlags & 0x10000) != 0;
  // The pens and brushes are created once for the whole series and shared by its markers, which is
  // why this calls DrawMarkerWith and not DrawMarker.
  HPEN pen1 = ::CreatePen(PS_SOLID, 1, blackOutline ? RGB(0, 0, 0) : clr1);
  HPEN pen2 = ::CreatePen(PS_SOLID, 1, blackOutline ? RGB(0, 0, 0) : clr2);
  HBRUSH brush1 = hollow ? static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)) : ::CreateSolidBrush(clr1);
  HBRUSH brush2 = hollow ? static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)) : ::CreateSolidBrush(clr2);
  for (int k = 0; k < nCount; ++k) {
    const double v = pPoints[k].y;
    // A zero, infinite or NaN value gets no marker. Positive values point up in the first colour
    // and negative ones point down in the second.
    if (v == 0 || !std::isfinite(v)) continue;
    const int x = ValueToX(pPoints[k].x, m_dXLow, m_dXHigh, m_rcXBand);
    const int y = ValueToY(v, dLow, dHigh, rc);
    if (v > 0)
      DrawMarkerWith(pDC, x, y, nSize, pen1, brush1, 2);
    else
      DrawMarkerWith(pDC, x, y, nSize, pen2, brush2, 4);
  }
  ::DeleteObject(pen1);
  ::DeleteObject(pen2);
  // In the hollow case both brushes are the stock null brush, which is not this function's to
  // delete.
  if (!hollow) {
    ::DeleteObject(brush1);
    ::DeleteObject(brush2);
  }
}

// ---- Markers --------------------------------------------------------------------------------

void CSimulationResultGraph::DrawMarkerWith(CDC* pDC, int x, int y, int s, HPEN hPen, HBRUSH hBrush, int nShape) {
  // The caller keeps ownership of the pen and brush. The old objects are selected again before
  // returning, because GDI does not delete a pen or brush that is still selected into a context.
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, hPen);
  HGDIOBJ oldBrush = ::SelectObject(dc, hBrush);
  // The size is a half extent, so a marker spans about twice that. A shape number other than 1, 2
  // or 4 draws nothing.
  if (nShape == 1) {
    ::Ellipse(dc, x - s, y - s, x + s, y + s);
  } else if (nShape == 2) {
    // Screen y grows downward, so y - s is the tip. At (100, 50) with a size of 4 the corners are
    // (96, 54), (104, 54) and (100, 46).
    const POINT up[3] = {{x - s, y + s}, {x + s, y + s}, {x, y - s}};
    ::Polygon(dc, up, 3);
  } else if (nShape == 4) {
    const POINT down[3] = {{x - s, y - s}, {x + s, y - s}, {x, y + s}};
    ::Polygon(dc, down, 3);
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

// Creates and deletes a pen, and a brush unless hollow, for each marker. That suits single markers
// and the short index window of DrawPoints.
void CSimulationResultGraph::DrawMarker(CDC* pDC, int x, int y, int nSize, COLORREF clrFill, int nShape,
                                        DWORD dwOutline) {
  const COLORREF outline = (dwOutline & 0x20000) ? RGB(0, 0, 0) : static_cast<COLORREF>(dwOutline & 0xFFFFFF);
  HPEN pen = ::CreatePen(PS_SOLID, 1, outline);
  const bool hollow = (dwOutline & 0x10000) != 0;
  HBRUSH brush = hollow ? static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)) : ::CreateSolidBrush(clrFill);
  DrawMarkerWith(pDC, x, y, nSize, pen, brush, nShape);
  ::DeleteObject(pen);
  if (!hollow) ::DeleteObject(brush);
}
