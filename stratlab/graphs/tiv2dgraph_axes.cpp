// The report graph's axis painters, captions and point markers. Labels are dropped rather
// than drawn over their left neighbour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "legacykit.h"
#include "stratlab/graphs/axismarks.h"
#include "stratlab/graphs/tiv2dgraph.h"
#include "stratlab/reports/simbasicdata.h"

namespace {

// The loop that multiplies the factor by 1000 ends here at the latest. The value still fits the
// long long that DrawValueAxis prints it through; 1e21 would not.
constexpr double kLargestFactor = 1e18;
constexpr LONGLONG kDateUnit = 10000000000LL;

using axismarks::AxisPens;

// A key taken apart for labels; seconds and the fraction are dropped because the painters that use
// it print nothing finer than minutes.
struct KeyParts {
  int year, month, day, hour, minute;
};

// Plain integer division takes the key apart. For 202403150930150000 the date part is 20240315,
// giving 2024, 3 and 15, and the time part is 930150000, giving hour 9 and minute 30.
KeyParts Split(LONGLONG key) {
  const LONGLONG date = key / kDateUnit, time = key % kDateUnit;
  return {static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100),
          static_cast<int>(time / 100000000), static_cast<int>(time / 1000000 % 100)};
}

// A format with one placeholder simply ignores b. Text beyond 31 characters is cut off by
// snprintf, not written past the buffer.
CString Format(const char* format, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return CString(text);
}

// Measures with the font selected in dc at the moment, so it must be the one the label is drawn
// with. The size starts at zero, so a failed call yields width 0.
int TextWidth(HDC dc, const CString& text) {
  SIZE size{};
  ::GetTextExtentPoint32(dc, text, text.GetLength(), &size);
  return size.cx;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// ---- Captions -----------------------------------------------------------------------------

void CTiv2DGraph::DrawCaptionLeft(CDC* pDC, int nLeft, int nTop, int, int, CString strCaption) {
  // Opaque mode paints the text's background too, so grid lines and curves do not run through the
  // caption. The old mode is put back because the caller goes on drawing with the same DC.
  const int mode = pDC->SetBkMode(OPAQUE);
  pDC->TextOut(nLeft + 5, nTop + 5, strCaption + m_strUnit);
  pDC->SetBkMode(mode);
}

void CTiv2DGraph::DrawCaptionRight(CDC* pDC, int, int nTop, int nRight, int, CString strCaption) {
  const CString text = strCaption + m_strUnit;
  const int mode = pDC->SetBkMode(OPAQUE);
  // The unit is joined on before measuring, so that the whole text ends 5 pixels left of nRight.
  pDC->TextOut(nRight - 5 - pDC->GetTextExtent(text).cx, nTop + 5, text);
  pDC->SetBkMode(mode);
}

void CTiv2DGraph::DrawXAxisCaption(CDC* pDC, int, int nTop, int nRight, int, CString strCaption) {
  const int mode = pDC->SetBkMode(OPAQUE);
  // The caption starts to the right of nRight, not inside it, and 7 pixels down, the same offset
  // the x axis labels have from the top of their strip.
  pDC->TextOut(nRight + 5, nTop + 7, strCaption);
  pDC->SetBkMode(mode);
}

// ---- Value axes ---------------------------------------------------------------------------

CTiv2DGraph::ValueAxisScale CTiv2DGraph::CalcValueAxisScale(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop,
                                                             int nRight, int nBottom) {
  // Works out the scale without drawing or changing members. lo, hi, the steps and the anchor come
  // back already divided by the factor, so a caller must map them with lo and hi and not with the
  // dLow and dHigh it passed in.
  ValueAxisScale scale{};
  const int d = GetDecimals();
  // d may be negative, for units of 10 or 100, but the rounding helper is handed 0 to 15 decimals,
  // about as many digits as a double carries.
  const int digits = std::clamp(d, 0, 15);
  const int cy = pDC->GetTextExtent("9").cy;
  SimBasicData* record = GetCodeRecord();

  // Divide by powers of 1000 until the widest label fits; a band too narrow for any text
  // stops at the largest factor.
  scale.factor = 1;
  // With a record whose Bases is above 1 the factor stays 1, and DrawValueAxis passes that
  // record's Bases and BasesLength to the label formatter.
  if (record == nullptr || record->Bases <= 1) {
    while (scale.factor < kLargestFactor) {
      // The larger magnitude is measured with a minus sign, so room for the sign is counted even
      // when the range is positive. The 7 pixels taken off the width below are the label's offset
      // from nLeft in DrawValueAxis.
      const double widest = -std::max(std::fabs(dHigh / scale.factor), std::fabs(dLow / scale.factor));
      if (pDC->GetTextExtent(legacykit::ConvertDoubleToString(widest, 1, 0, d, 0)).cx < nRight - nLeft - 7) break;
      scale.factor *= 1000;
    }
  }
  double lo = ConvertValue(dLow) / scale.factor, hi = ConvertValue(dHigh) / scale.factor;
  // A flat range is opened so that the axis has a span to map: 50 becomes 45 to 55, -50 becomes
  // -55 to -45, and 0, which has no tenth, becomes -100 to 100.
  if (lo == hi) {
    if (lo == 0) {
      lo = -100, hi = 100;
    } else {
      const double tenth = std::fabs(lo) / 10;
      lo -= tenth, hi += tenth;
    }
  }
  scale.lo = lo, scale.hi = hi;
  // p is the number of smallest units in 1 and u the size of that unit: two decimals give 100 and
  // 0.01, while -1 decimals give 0.1 and 10.
  const double p = d >= 0 ? std::pow(10.0, d) : 1 / std::pow(10.0, -d);
  const double u = legacykit::CalcDoubleValidNumber(1 / p, digits);
  scale.unit = u;
  const double mid = (lo + hi) / 2;
  const int midY = ValueToY(mid, lo, hi, nLeft, nTop, nRight, nBottom);
  const double m = legacykit::CalcDoubleValidNumber(mid, digits);

  // Labels should be three text heights apart, but in a low band the distance shrinks by half a
  // height at a time until two intervals fit or it is down to one and a half heights. With a
  // height of 16, a band of 90 pixels goes from 48 to 40, and one of 60 ends at 24. The test of cy
  // / 2 keeps a tiny font from looping forever.
  int distance = 3 * cy;
  while (distance > cy + cy / 2 && cy / 2 > 0 && (nBottom - nTop) / distance <= 1) distance -= cy / 2;

  // Majors 2u, 5u, 10u, 20u ...; each minor is its predecessor in u, u, 5u, 10u, 10u, 50u ...
  double major = u, minor = u;
  // Steps are tried from the finest up, and the first major whose pixel distance from the middle
  // value is large enough wins. Sixty rounds reach 10^20 units; if none is wide enough, the last
  // pair stays.
  for (int k = 0; k < 60; ++k) {
    const double power = u * std::pow(10.0, k / 3);
    const int mantissa = k % 3 == 0 ? 2 : k % 3 == 1 ? 5 : 10;
    major = legacykit::CalcDoubleValidNumber(power * mantissa, digits);
    minor = legacykit::CalcDoubleValidNumber(mantissa == 10 ? power * 5 : power, digits);
    if (major > 0 && std::abs(ValueToY(m + major, lo, hi, nLeft, nTop, nRight, nBottom) - midY) >= distance) break;
  }
  // Minor ticks 10 pixels apart or closer would merge into a block. Setting the minor step equal
  // to the major one leaves them out, because the walk in DrawValueAxis then lands on majors
  // alone.
  if (minor <= 0 || std::abs(ValueToY(m + minor, lo, hi, nLeft, nTop, nRight, nBottom) - midY) <= 10) minor = major;
  scale.major = major, scale.minor = minor;
  // The anchor is the multiple of the major step next to the middle value, on the side of zero.
  // With two decimals, a middle of 123.45 and a major of 5, 12345 less its remainder 345 by 500 is
  // 12000, so the anchor is 120; for -123.45 it is -120.
  scale.anchor =
      major > 0 ? legacykit::CalcDoubleValidNumber((m * p - std::fmod(m * p, p * major)) / p, digits) : m;
  return scale;
}

void CTiv2DGraph::DrawValueAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom) {
  const ValueAxisScale scale = CalcValueAxisScale(pDC, dLow, dHigh, nLeft, nTop, nRight, nBottom);
  // Kept in the member so that the factor stays available through GetScaleFactor after the axis is
  // drawn.
  m_dScaleFactor = scale.factor;
  // A zero step would leave the walks below standing still. Once major is positive, minor is too,
  // since CalcValueAxisScale replaces a minor of zero or less by the major.
  if (scale.major <= 0) return;
  const int d = GetDecimals();
  const int digits = std::clamp(d, 0, 15);
  const int cy = pDC->GetTextExtent("9").cy;
  SimBasicData* record = GetCodeRecord();
  const int kind = record ? record->Bases : 1;
  const int fraction = record ? record->BasesLength : 0;
  const double p = d >= 0 ? std::pow(10.0, d) : 1 / std::pow(10.0, -d);
  const double lo = scale.lo, hi = scale.hi, major = scale.major, minor = scale.minor, anchor = scale.anchor;
  const double vBottom = YToValue(nBottom, lo, hi, nLeft, nTop, nRight, nBottom);
  const double vTop = YToValue(nTop, lo, hi, nLeft, nTop, nRight, nBottom);
  // Majors are recognised in whole units, where a remainder is exact. With two decimals and a
  // major of 5 this is 500: 120 is 12000 units and gets a label, 121 is 12100 and gets a short
  // tick. The lower bound of 1 prevents a division by zero.
  const long long majorUnits = std::max(1LL, std::llround(major * p));

  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  // Draws one tick or labelled mark. It returns false within 5 pixels of either end of the band,
  // which ends the walk in that direction.
  auto mark = [&](double v) {
    const int y = ValueToY(v, lo, hi, nLeft, nTop, nRight, nBottom);
    if (y > nBottom - 5 || y < nTop + 5) return false;
    if (std::llround(v * p) % majorUnits != 0) {
      ::SelectObject(dc, pens.black);
      pDC->MoveTo(nLeft, y);
      pDC->LineTo(nLeft + 2, y);
      return true;
    }
    axismarks::MarkMajorValue(pDC, pens, m_rcPlot.left, m_rcPlot.right, nLeft, y);
    pDC->TextOut(nLeft + 7, y - cy / 2, legacykit::ConvertDoubleToString(v, kind, fraction, d, 0));
    return true;
  };
  // Two walks leave the anchor, first down and then up. The second starts one minor step above it,
  // so the anchor is not drawn twice. Rounding after every step keeps binary errors from adding up
  // and spoiling the test for majors.
  for (double v = anchor; v > vBottom; v = legacykit::CalcDoubleValidNumber(v - minor, digits))
    if (!mark(v)) break;
  for (double v = legacykit::CalcDoubleValidNumber(anchor + minor, digits); v < vTop;
       v = legacykit::CalcDoubleValidNumber(v + minor, digits))
    if (!mark(v)) break;

  // The labels show values divided by the factor, so the box at the foot of the axis tells the
  // reader what to multiply by, for example " x 1000 ". The null brush leaves the inside of the
  // frame unpainted.
  if (m_dScaleFactor > 1) {
    char box[40];
    std::snprintf(box, sizeof box, " x %lld ", static_cast<long long>(m_dScaleFactor));
    const CSize size = pDC->GetTextExtent(box);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    pDC->Rectangle(nLeft + 1, nBottom - cy - 3, nLeft + size.cx, nBottom);
    ::SelectObject(dc, oldBrush);
    CRect inside(nLeft + 1, nBottom - cy - 3, nLeft + size.cx, nBottom);
    pDC->DrawText(box, &inside, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
  }
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawValueAxisPlain(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight,
                                     int nBottom) {
  // Unlike DrawValueAxis, this painter has no scale factor and no minor ticks, and it leaves
  // m_dScaleFactor alone.
  const int cy = pDC->GetTextExtent("9").cy;
  double lo = ConvertValue(dLow), hi = ConvertValue(dHigh);
  if (lo == hi) {
    const double tenth = lo == 0 ? 100 : std::fabs(lo) / 10;
    lo -= tenth, hi += tenth;
  }
  // Steps of 1-2-5 in hundredths, at least three label heights apart.
  double step = 0.01;
  // Raises the step until neighbouring labels are far enough apart; the bound of 60 ends the
  // search if that does not happen.
  for (int k = 0; k < 60; ++k) {
    if (std::abs(ValueToY(lo + step, lo, hi, nLeft, nTop, nRight, nBottom) -
                 ValueToY(lo, lo, hi, nLeft, nTop, nRight, nBottom)) >= 3 * cy)
      break;
    // Splits the step into power and mantissa to find its successor: 0.05 is 5 times 0.01, so the
    // next step is 0.1. The 1e-9 stops a logarithm just below a whole number from giving the power
    // beneath, and the limits 1.5 and 3.5 tolerate an inexact mantissa.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    step = mantissa < 1.5 ? 2 * power : mantissa < 3.5 ? 5 * power : 10 * power;
  }
  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  // Starts at the first multiple of the step not below lo: with lo 12.3 and step 5 that is 15.
  for (double v = std::ceil(lo / step) * step; v <= hi; v += step) {
    const int y = ValueToY(v, lo, hi, nLeft, nTop, nRight, nBottom);
    // Marks too near an end are skipped without leaving the loop, because the walk begins at the
    // low end and the later marks may still fit.
    if (y > nBottom - 5 || y < nTop + 5) continue;
    pDC->MoveTo(nLeft, y);
    pDC->LineTo(nLeft + 5, y);
    CString text;
    // Rounding to hundredths removes the error gathered by adding the step again and again; no
    // step is finer than that.
    FormatValue(&text, std::round(v * 100) / 100, 1, GetDecimals());
    pDC->TextOut(nLeft + 7, y - cy / 2, text);
  }
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawValueLine(CDC* pDC, double dValue, double dLow, double dHigh, int nLeft, int nTop, int nRight,
                                int nBottom, int nPenWidth, COLORREF clr) {
  if (m_nPointCount <= 0) return;
  // The rectangle passed in serves to turn the value into a height. The line itself runs across
  // the whole plot.
  const int y = ValueToY(dValue, dLow, dHigh, nLeft, nTop, nRight, nBottom);
  CPen pen(PS_SOLID, nPenWidth, clr);
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(m_rcPlot.left, y);
  pDC->LineTo(m_rcPlot.right, y);
  // The pen must leave the DC before it is destroyed at the end of the method, as GDI does not
  // delete a selected pen.
  pDC->SelectObject(old);
}

// ---- Ticks, grid lines and labels --------------------------------------------------------

void CTiv2DGraph::DrawGridLine(HDC hDC, int x, int nTop, int nBottom, HPEN hPen) {
  ::SelectObject(hDC, hPen);
  ::MoveToEx(hDC, x, nTop + 1, nullptr);
  ::LineTo(hDC, x, nBottom - 1);
}

// LineTo leaves out its end point, so a one-pixel pen covers nLength pixels from y. The pen stays
// selected afterwards; the axis painters restore the DC's own pen when they finish.
void CTiv2DGraph::DrawTick(HDC hDC, int x, int y, int nLength, HPEN hPen) {
  ::SelectObject(hDC, hPen);
  ::MoveToEx(hDC, x, y, nullptr);
  ::LineTo(hDC, x, y + nLength);
}

void CTiv2DGraph::DrawLabel(HDC hDC, int x, int y, const char* pszText, BOOL bBold) {
  const int length = static_cast<int>(std::strlen(pszText));
  ::TextOut(hDC, x, y, pszText, length);
  // Bold is imitated by a second print one pixel to the right, which makes the text one pixel
  // wider than TextWidth reports.
  if (bBold) ::TextOut(hDC, x + 1, y, pszText, length);
}

// ---- X axes -------------------------------------------------------------------------------

void CTiv2DGraph::DrawXAxis(CDC* pDC) {
  if (!m_bDateAxis) return;
  // Kinds without a case, such as 0 and 4, draw nothing. The daily, weekly, monthly and index
  // painters are not reached from here and have to be called directly.
  switch (m_nXAxisKind) {
    case 1:
    case 2:
      DrawTimeAxis(pDC);
      break;
    case 3:
    case 5:
    case 6:
    case 7:
      DrawDateAxis(pDC);
      break;
    default:
      break;
  }
}

void CTiv2DGraph::DrawTimeAxis(CDC* pDC) {
  if (!m_pPositions || m_nPointCount <= 0) return;
  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  const int labelY = m_rcXAxis.top + 7;
  // The kind of the last label decides how a day change is treated: a date may displace a time,
  // but not another date. While no label has been drawn yet, a day change draws nothing.
  enum { kNone, kTime, kDay } lastKind = kNone;
  int lastX = m_rcPlot.left, lastWidth = 0, lastGrid = m_rcPlot.left + 1;
  CString lastText;
  // Seconds are shown when the global time label setting is 2 and this graph does not hide them.
  const bool seconds = legacykit::TIV_AFX_DATA::GetData().nTimeLabel == 2 && !m_bHideSeconds;
  const int last = std::min(m_nLast, m_nPointCount - 1);
  for (int i = m_nFirst; i <= last; ++i) {
    const int x = m_pPositions[i].x;
    const LONGLONG key = m_pPositions[i].key;
    // The first visible point is compared with itself, so it counts as no day change and is
    // handled as a time.
    const int flags = CompareDateTime(key, m_pPositions[i > m_nFirst ? i - 1 : i].key);
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, key);
    if (flags & kDayChanged) {
      const CString text = legacykit::__strMMDD(date);
      const int width = TextWidth(dc, text);
      if (lastKind == kTime) {
        // The date takes precedence. If the time label before it is in the way, that label is
        // printed again in white, which wipes it from a white background, and the date is then
        // drawn in any case.
        if (x - width / 2 - 10 < lastX + lastWidth / 2) {
          const COLORREF old = ::SetTextColor(dc, RGB(255, 255, 255));
          DrawLabel(dc, lastX - lastWidth / 2, labelY, lastText, FALSE);
          ::SetTextColor(dc, old);
        }
        DrawTick(dc, x, m_rcXAxis.top, 7, pens.black);
        DrawLabel(dc, x - width / 2, labelY, text, TRUE);
        DrawGridLine(dc, x, m_rcPlot.top, m_rcPlot.bottom, pens.solid);
        lastX = x;
        lastText = text;
        lastKind = kDay;
        lastGrid = x;
      } else if (lastKind == kDay) {
        if (lastX + lastWidth / 2 < x - width / 2 - 10) {
          DrawTick(dc, x, m_rcXAxis.top, 7, pens.black);
          DrawLabel(dc, x - width / 2, labelY, text, TRUE);
          if (x - lastGrid > 30) DrawGridLine(dc, x, m_rcPlot.top, m_rcPlot.bottom, pens.dotted);
          lastX = x, lastText = text, lastWidth = width, lastGrid = x;
        }
      }
      continue;
    }
    const CString text = seconds ? legacykit::__strhhmmss(time) : legacykit::__strhhmm(time);
    const int width = TextWidth(dc, text);
    // Labels are centred on their points and need more than 10 free pixels between them. After a
    // label 30 wide at 100, the next one of that width is drawn from x = 141 on. A grid line needs
    // in addition more than 30 pixels from the last one.
    if (lastX + lastWidth / 2 < x - width / 2 - 10) {
      DrawTick(dc, x, m_rcXAxis.top, 7, pens.black);
      DrawLabel(dc, x - width / 2, labelY, text, FALSE);
      if (x - lastGrid > 30) DrawGridLine(dc, x, m_rcPlot.top, m_rcPlot.bottom, pens.dotted);
      lastX = x, lastText = text, lastWidth = width, lastGrid = x;
      lastKind = kTime;
    }
  }
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawDateAxis(CDC* pDC) {
  if (!m_pPositions || m_nPointCount <= 0) return;
  // The strip is cleared first, so that new labels do not mix with what it already holds.
  pDC->FillSolidRect(-1, m_rcXAxis.top, m_rcXAxis.right + 1, m_rcXAxis.Height(), RGB(255, 255, 255));
  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  // W is the room for one label, and the level is the finest boundary whose gap exceeds it: 3
  // minutes, 4 hours, 5 days, 6 weeks, 7 anything coarser. With W at 40, a minute gap of 8 and an
  // hour gap of 480 give level 4.
  const int W = pDC->GetTextExtent("99:99").cx + 10;
  const int level = W < m_nGap[kGapMinute] ? 3
                    : W < m_nGap[kGapHour] ? 4
                    : W < m_nGap[kGapDay]  ? 5
                    : W < m_nGap[kGapWeek] ? 6
                                           : 7;
  const int top = m_rcXAxis.top, labelY = top + 7;
  int lastX = m_rcPlot.left, lastWidth = 0, lastKind = 0;
  bool drawnBefore = false, firstDay = true, firstLabel = true, firstInPlot = true;
  auto tick = [&](int x, int length) { DrawTick(dc, x, top, length, pens.black); };
  auto grid = [&](int x, HPEN pen) { DrawGridLine(dc, x, m_rcPlot.top, m_rcPlot.bottom, pen); };
  // A label centred at x; dropped when it would overlap the last one (overlap: the gap
  // that must stay free, in full widths or halves as the row says).
  enum Overlap { kHalf, kFull, kLastFull, kNoTest };
  // Returns whether the label was drawn, so that callers can tie a grid line to it. With
  // becomesLast false the label is printed but later overlap tests do not see it.
  auto label = [&](int x, const CString& text, int kind, Overlap overlap, bool becomesLast = true) {
    const int width = TextWidth(dc, text);
    bool fits = true;
    switch (overlap) {
      case kHalf:
        fits = lastX + lastWidth / 2 < x - width / 2;
        break;
      case kFull:
        fits = lastX + lastWidth / 2 < x - width;
        break;
      case kLastFull:
        fits = lastX + lastWidth < x - width / 2;
        break;
      case kNoTest:
        break;
    }
    if (!fits) return false;
    DrawLabel(dc, x - width / 2, labelY, text, FALSE);
    if (becomesLast) lastX = x, lastWidth = width;
    lastKind = kind;
    drawnBefore = true;
    return true;
  };
  // The early return for an empty graph matters here, since clamp needs an upper bound that is not
  // below 0.
  const int first = std::clamp(m_nFirst, 0, m_nPointCount - 1);
  const int last = std::min(m_nLast, m_nPointCount - 1);
  // Starting from the point before the first visible one lets a boundary right at the left edge be
  // noticed after scrolling.
  LONGLONG previous = m_pPositions[first > 0 ? first - 1 : 0].key;
  for (int i = first; i <= last; ++i) {
    const int x = m_pPositions[i].x;
    // previous is left unchanged for points outside the plot, so a boundary crossed among them is
    // credited to the first point inside.
    if (x < m_rcPlot.left || x > m_rcPlot.right) continue;
    const LONGLONG key = m_pPositions[i].key;
    const int flags = CompareDateTime(key, previous);
    const KeyParts k = Split(key);
    // At level 3 the first point in the plot passes without a boundary, so the axis begins with a
    // time.
    if (flags == 0 && !(level == 3 && firstInPlot)) {  // no boundary: nothing to draw
      firstInPlot = false;
      previous = key;
      continue;
    }
    const CString hhmm = Format("%02d:%02d", k.hour, k.minute);
    const CString md = Format("%d/%d", k.month, k.day);
    auto gapOf = [&](int g) { return m_nGap[g]; };
    if (level == 3 || level == 4) {
      // Tests run from the coarsest boundary to the finest and the first match wins, so a point
      // that starts a new year shows the year and not the hour. A gap of a third of W earns a tick
      // and half of W a label: with W at 42, that is 14 and 21 pixels.
      if (level == 3 && firstInPlot) {
        tick(x, 3);
        grid(x, pens.dotted);
        label(x, hhmm, 3, kNoTest);
      } else if (flags & kYearChanged) {
        const int G = gapOf(kGapYear);
        if (G >= W / 3) tick(x, 7);
        // At level 3 a second year label directly after another is suppressed. At level 4 it may
        // follow, and there the year does not count as the last label in overlap tests.
        if (G >= W / 2 && (level == 4 || lastKind != 8)) {
          grid(x, pens.solid);
          label(x, Format("%d", k.year), 8, kHalf, level == 3);
        }
      } else if (flags & kMonthChanged) {
        const int G = gapOf(kGapMonth);
        if (G >= W / 3) tick(x, 7);
        if (G >= W / 2) label(x, MonthName(k.month, FALSE), 7, kHalf);
      } else if (flags & kDayChanged) {
        const int G = gapOf(kGapDay);
        if (G >= W / 3) tick(x, 7);
        if (G >= W / 2 && label(x, md, 5, kHalf)) grid(x, pens.dotted);
      } else if (flags & kHourChanged) {
        const int G = gapOf(kGapHour);
        if (G >= W / 3) tick(x, 7);
        if (G >= W / 2 && label(x, level == 3 ? hhmm : Format("%02d", k.hour), 4, kHalf)) grid(x, pens.dotted);
      } else if (level == 3 && (flags & kMinuteChanged)) {
        const int G = gapOf(kGapMinute);
        if (G >= W / 3) tick(x, 5);
        // Minutes ask for a full label width of space on their left instead of half, which thins
        // them out more than the coarser labels.
        if (G >= W / 2 && label(x, hhmm, 3, kFull)) grid(x, pens.dotted);
      }
    } else if (level == 5) {
      if (flags & kYearChanged) {
        tick(x, 5);
        grid(x, pens.solid);
        label(x, Format("%02d", k.year % 100), 8, kHalf);
      } else if (flags & kMonthChanged) {
        tick(x, 5);
        grid(x, pens.solid);
        label(x, md, 7, kHalf);
      } else if (flags & kDayChanged) {
        tick(x, 3);
        // The first day change reached shows month and day, later ones just the day. The gap is
        // not tested, because level 5 is chosen when the day gap exceeds W.
        if (label(x, firstDay ? md : Format("%d", k.day), 5, kHalf)) grid(x, pens.dotted);
        firstDay = false;
      }
    } else {
      // A new week or day that also begins a month is passed on to the month branch below;
      // otherwise the month's label would be lost.
      const bool monthSame = !(flags & kMonthChanged);
      if (flags & kYearChanged) {
        const int G = gapOf(kGapYear);
        if (G >= W / 3) tick(x, 7);
        if (G >= W / 2) {
          grid(x, pens.solid);
          label(x, Format("%d", k.year), 8, level == 6 && !drawnBefore ? kNoTest : kHalf);
        }
      } else if ((flags & kWeekChanged) && monthSame) {
        const int G = gapOf(kGapWeek);
        if (G >= W / 3) tick(x, 3);
        if (level == 6) {
          if (G >= W / 2) {
            if (label(x, firstLabel ? md : Format("%d", k.day), 6, kHalf)) {
              grid(x, pens.dotted);
              firstLabel = false;
            }
          } else {
            firstLabel = false;
          }
        } else if (G >= W / 2) {
          grid(x, pens.dotted);
          // No label is drawn here, yet the overlap reference moves to the line, so the next label
          // keeps clear of it by half the last label's width.
          lastX = x;
        }
      } else if ((flags & kDayChanged) && monthSame) {
        const int G = gapOf(kGapDay);
        if (G >= W / 3) tick(x, 3);
        if (level == 6) {
          if (G >= W / 2) {
            grid(x, pens.dotted);
            // The grid line is drawn even if the label is dropped. The label needs the last
            // label's full width free to the right of that label's centre.
            label(x, firstLabel ? md : Format("%d", k.day), 5, kLastFull);
          }
          firstLabel = false;
        }
      } else if (flags & kMonthChanged) {
        // The text shrinks with the gap: month and day from half of W, then the three-letter name,
        // then the initial, each if its measured width fits. MeasureMonthNames must have filled
        // those widths.
        const int G = gapOf(kGapMonth);
        if (G >= W / 3) tick(x, 5);
        if (G >= W / 2) {
          if (label(x, md, 7, level == 6 && !drawnBefore ? kNoTest : kHalf)) grid(x, pens.dotted);
        } else if (G >= m_nMonthWidth[0]) {
          label(x, MonthName(k.month, TRUE), 7, kHalf);
        } else if (G >= m_nMonthWidth[2]) {
          label(x, MonthName(k.month, FALSE), 7, kHalf);
        }
      }
    }
    firstInPlot = false;
    previous = key;
  }
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawPointDateAxis(CDC* pDC, CString (*label)(int nMonth, int nDay)) {
  if (!m_pPositions || m_nPointCount <= 0) return;
  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  // One pixel left of the plot, so the first label may start exactly at the plot's edge. Later it
  // holds the last label's right end plus 5: a label 30 wide at 100 sets 120, and the next of that
  // width fits from 136 on.
  int lastRight = m_rcPlot.left - 1;
  for (int i = m_nFirst; i <= std::min(m_nLast, m_nPointCount - 1); ++i) {
    const KeyParts k = Split(m_pPositions[i].key);
    const CString text = label(k.month, k.day);
    const int x = m_pPositions[i].x, width = TextWidth(dc, text);
    DrawTick(dc, x, m_rcXAxis.top, 3, pens.black);
    if (x - width / 2 > lastRight) {
      DrawLabel(dc, x - width / 2, m_rcXAxis.top + 7, text, FALSE);
      lastRight = x + width / 2 + 5;
    }
  }
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawDailyAxis(CDC* pDC) {
  // A lambda without captures converts to the plain function pointer the painter takes; one that
  // captured anything would not compile here.
  DrawPointDateAxis(pDC, [](int nMonth, int nDay) { return Format("%d/%d", nMonth, nDay); });
}

void CTiv2DGraph::DrawWeeklyAxis(CDC* pDC) {
  DrawPointDateAxis(pDC, [](int, int nDay) { return Format("%02d", nDay); });
}

void CTiv2DGraph::DrawMonthlyAxis(CDC* pDC) {
  if (!m_pPositions || m_nPointCount <= 0) return;
  // Every n-th point is labelled, n the first of 1, 2, 3, 4, 6, 12, 24 ... whose span
  // holds a month name (or, when none does within a year, a month initial).
  auto firstFitting = [&](int width) {
    int n = 1;
    while (n * m_dSpacing <= width && n < (1 << 20)) n = n < 4 ? n + 1 : n < 6 ? 6 : n * 2;
    return n;
  };
  const int longEvery = firstFitting(m_nMonthWidth[0]);
  // Names are used while one label at least every twelve points is possible; beyond that the step
  // is searched again with the narrower initials.
  const bool useLong = longEvery <= 12;
  const int every = useLong ? longEvery : firstFitting(m_nMonthWidth[2]);
  AxisPens pens;
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  for (int i = m_nFirst; i <= std::min(m_nLast, m_nPointCount - 1); ++i) {
    const KeyParts k = Split(m_pPositions[i].key);
    const int x = m_pPositions[i].x;
    DrawTick(dc, x, m_rcXAxis.top, 3, pens.black);
    // Counting from point 0, not from the first visible one, keeps the labels on the same points
    // while the graph scrolls.
    if (i % every != 0) continue;
    // January carries the two-digit year in bold in place of its name, marking where a year
    // begins.
    const CString text = k.month == 1 ? Format("%02d", k.year % 100) : MonthName(k.month, useLong ? TRUE : FALSE);
    DrawLabel(dc, x - TextWidth(dc, text) / 2, m_rcXAxis.top + 7, text, k.month == 1);
  }
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawIndexAxis(CDC* pDC) {
  if (!m_pPositions || !m_pValues || m_nPointCount <= 0) return;
  HDC dc = pDC->GetSafeHdc();
  // Majors must lie more than three widths of the last point's x value apart, which leaves clear
  // space between labels.
  const int T = 3 * TextWidth(dc, Format("%d", Round(m_pValues[m_nPointCount - 1].x)));
  // Majors 1, 2, 5, 10, 20, 50 ...; the minor step runs one behind (1 under 10, then half
  // a power of ten and the power below 2 and 5 times it).
  long long major = 1, power = 1;
  int mantissa = 1;
  // With T at 60 and a spacing of 8, the steps 1, 2 and 5 span 8, 16 and 40 pixels, and 10 with 80
  // is taken. The limit of 2^60 stops the loop at a spacing of 0 before major can overflow.
  while (T >= static_cast<long long>(major * m_dSpacing) && major < (1LL << 60)) {
    mantissa = mantissa == 1 ? 2 : mantissa == 2 ? 5 : 1;
    if (mantissa == 1) power *= 10;
    major = power * mantissa;
  }
  // A major of 10 gets minors of 5; majors of 20 and 50 both get 10. If majors are 30 pixels apart
  // or closer, the minors are dropped.
  long long minor = major < 10 ? 1 : mantissa == 1 ? major / 2 : power;
  if (major * m_dSpacing <= 30) minor = major;
  AxisPens pens;
  HGDIOBJ oldPen = ::SelectObject(dc, pens.black);
  for (int i = m_nFirst; i <= std::min(m_nLast, m_nPointCount - 1); ++i) {
    // Ticks go by the point's one-based position, whereas the label prints its key, which holds
    // the x value when the axis is not a date axis.
    const long long n = i + 1;
    const int x = m_pPositions[i].x;
    if (n % minor == 0) DrawTick(dc, x, m_rcXAxis.top, 2, pens.black);
    if (n % major == 0) {
      DrawTick(dc, x, m_rcXAxis.top, 5, pens.black);
      DrawGridLine(dc, x, m_rcPlot.top, m_rcPlot.bottom, pens.dotted);
      ::SelectObject(dc, pens.black);
      const CString text = Format("%d", static_cast<int>(m_pPositions[i].key));
      DrawLabel(dc, x - TextWidth(dc, text) / 2, m_rcXAxis.top + 7, text, FALSE);
    }
  }
  ::SelectObject(dc, oldPen);
}

// ---- Months ------------------------------------------------------------------------------

CString CTiv2DGraph::MonthName(int nMonth, BOOL bLong) {
  static const char* const kLong[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char kShort[] = "JFMAMJJASOND";
  // A month outside 1 to 12 yields an empty string and does not index past the tables.
  if (nMonth < 1 || nMonth > 12) return CString();
  return bLong ? CString(kLong[nMonth - 1]) : CString(kShort[nMonth - 1]);
}

// Has to run with the font the labels will use, and again after that font changes, since
// DrawDateAxis and DrawMonthlyAxis rely on the stored widths. The 5 added pixels are the space
// between neighbouring names.
void CTiv2DGraph::MeasureMonthNames(CDC* pDC) {
  int widest = 0, widestInitial = 0;
  for (int m = 1; m <= 12; ++m) {
    widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(MonthName(m, TRUE)).cx));
    widestInitial = std::max(widestInitial, static_cast<int>(pDC->GetTextExtent(MonthName(m, FALSE)).cx));
  }
  const int height = pDC->GetTextExtent("D").cy;
  m_nMonthWidth[0] = widest + 5;
  m_nMonthWidth[1] = height;
  m_nMonthWidth[2] = widestInitial + 5;
  m_nMonthWidth[3] = height;
}

// ---- Markers -----------------------------------------------------------------------------

void CTiv2DGraph::DrawMarkerWith(CDC* pDC, int x, int y, int s, HPEN hPen, HBRUSH hBrush, int nShape) {
  HDC dc = pDC->GetSafeHdc();
  // The old pen and brush are put back at the end because DrawMarker deletes its own right after
  // this call, and GDI objects must not be deleted while selected.
  HGDIOBJ oldPen = ::SelectObject(dc, hPen);
  HGDIOBJ oldBrush = ::SelectObject(dc, hBrush);
  // Shape 1 is a circle, 2 a triangle pointing up and 4 one pointing down, y growing downwards.
  // Any other value draws nothing.
  switch (nShape) {
    case 1:
      ::Ellipse(dc, x - s, y - s, x + s, y + s);
      ::Arc(dc, x - s, y - s, x + s, y + s, x, y - s, x, y - s);
      break;
    case 2: {
      const POINT up[3] = {{x - s, y + s}, {x + s, y + s}, {x, y - s}};
      ::Polygon(dc, up, 3);
      break;
    }
    case 4: {
      const POINT down[3] = {{x - s, y - s}, {x + s, y - s}, {x, y + s}};
      ::Polygon(dc, down, 3);
      break;
    }
    default:
      break;
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

void CTiv2DGraph::DrawMarker(CDC* pDC, int x, int y, int nSize, COLORREF clrFill, int nShape, DWORD dwOutline) {
  // dwOutline packs a colour and two flags: 0x20000 forces a black outline, otherwise the low 24
  // bits are the colour, and 0x10000 leaves the marker unfilled.
  const COLORREF outline = (dwOutline & 0x20000) ? RGB(0, 0, 0) : static_cast<COLORREF>(dwOutline & 0xFFFFFF);
  HPEN pen = ::CreatePen(PS_SOLID, 1, outline);
  HBRUSH brush = (dwOutline & 0x10000) ? static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)) : ::CreateSolidBrush(clrFill);
  DrawMarkerWith(pDC, x, y, nSize, pen, brush, nShape);
  ::DeleteObject(pen);
  // The same flag that chose the stock brush decides here, so that just a brush created above is
  // deleted.
  if (!(dwOutline & 0x10000)) ::DeleteObject(brush);
}

// A marker as two bitmaps: a mask (black where the marker has pixels) and its pixels on
// black, so that stamping it (AND the mask, OR the pixels) equals drawing it.
struct CTiv2DGraph::MarkerStamps {
  // Size, shape, fill and outline together are the key DrawPointMarkers searches by; side is the
  // edge length of both square bitmaps.
  struct Stamp {
    int size;
    int shape;
    COLORREF fill;
    DWORD outline;
    int side;
    HBITMAP mask;
    HBITMAP image;
  };
  // Stamps hold bare handles and have no destructor, so the vector can move them as it grows. The
  // bitmaps belong to MarkerStamps, which must therefore not be copied, or they would be deleted
  // twice.
  std::vector<Stamp> stamps;
  ~MarkerStamps() {
    for (Stamp& stamp : stamps) {
      ::DeleteObject(stamp.mask);
      ::DeleteObject(stamp.image);
    }
  }
};

// Safe to call repeatedly, as the pointer is cleared; the next DrawPointMarkers on a back buffer
// builds the stamps anew.
void CTiv2DGraph::FreeMarkerStamps() {
  delete m_pMarkerStamps;
  m_pMarkerStamps = nullptr;
}

void CTiv2DGraph::DrawPointMarkers(CDC* pDC, COLORREF clrFill, int nShape) {
  if (!m_pPositions || !m_pValues || m_nPointCount <= 0) return;
  CPen pen(PS_SOLID, 1, clrFill);
  CPen* old = pDC->SelectObject(&pen);
  const CRect& r = m_rcRightAxis;
  constexpr int kSize = 4;
  constexpr DWORD kOutline = 0x20000;
  // On the back buffer a copy-mode marker is drawn once and stamped; printers get shapes.
  const MarkerStamps::Stamp* stamp = nullptr;
  // A stamp replaces pixels, which matches drawing a marker only in copy mode. Other raster
  // operations, printers and window DCs take the shape path below.
  if (::GetObjectType(pDC->GetSafeHdc()) == OBJ_MEMDC && !pDC->IsPrinting() && pDC->GetROP2() == R2_COPYPEN) {
    if (!m_pMarkerStamps) m_pMarkerStamps = new MarkerStamps;
    for (const auto& s : m_pMarkerStamps->stamps)
      if (s.size == kSize && s.shape == nShape && s.fill == clrFill && s.outline == kOutline) stamp = &s;
    if (!stamp) {
      // For size 4 the bitmap is 11 by 11 with its centre at 5, so the marker covers 1 to 9 and a
      // free pixel remains on each side.
      const int side = 2 * kSize + 3, c = kSize + 1;
      CDC onWhite, onBlack;
      onWhite.CreateCompatibleDC(nullptr);
      onBlack.CreateCompatibleDC(nullptr);
      CBitmap white, black;
      white.CreateBitmap(side, side, 1, 32, nullptr);
      black.CreateBitmap(side, side, 1, 32, nullptr);
      CBitmap* oldWhite = onWhite.SelectObject(&white);
      CBitmap* oldBlack = onBlack.SelectObject(&black);
      // The marker is drawn on white and on black. A pixel equal in both belongs to the marker,
      // and one that differs is background showing through, which yields the mask without knowing
      // the shape.
      onWhite.FillSolidRect(0, 0, side, side, RGB(255, 255, 255));
      onBlack.FillSolidRect(0, 0, side, side, RGB(0, 0, 0));
      DrawMarker(&onWhite, c, c, kSize, clrFill, nShape, kOutline);
      DrawMarker(&onBlack, c, c, kSize, clrFill, nShape, kOutline);
      MarkerStamps::Stamp made{kSize, nShape, clrFill, kOutline, side, nullptr, nullptr};
      made.mask = ::CreateBitmap(side, side, 1, 32, nullptr);
      made.image = ::CreateBitmap(side, side, 1, 32, nullptr);
      CDC mask, image;
      mask.CreateCompatibleDC(nullptr);
      image.CreateCompatibleDC(nullptr);
      HGDIOBJ oldMask = ::SelectObject(mask.GetSafeHdc(), made.mask);
      HGDIOBJ oldImage = ::SelectObject(image.GetSafeHdc(), made.image);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const COLORREF a = onWhite.GetPixel(x, y), b = onBlack.GetPixel(x, y);
          mask.SetPixel(x, y, a == b ? RGB(0, 0, 0) : RGB(255, 255, 255));
          image.SetPixel(x, y, a == b ? a : RGB(0, 0, 0));
        }
      ::SelectObject(mask.GetSafeHdc(), oldMask);
      ::SelectObject(image.GetSafeHdc(), oldImage);
      // The bitmaps are destroyed before the DCs, being declared after them, so they have to be
      // deselected first.
      onWhite.SelectObject(oldWhite);
      onBlack.SelectObject(oldBlack);
      m_pMarkerStamps->stamps.push_back(made);
      // The address is taken after push_back, which may move the elements, and is used within this
      // call alone.
      stamp = &m_pMarkerStamps->stamps.back();
    }
  }
  CDC mask, image;
  HGDIOBJ oldMask = nullptr, oldImage = nullptr;
  if (stamp) {
    mask.CreateCompatibleDC(pDC);
    image.CreateCompatibleDC(pDC);
    oldMask = ::SelectObject(mask.GetSafeHdc(), stamp->mask);
    oldImage = ::SelectObject(image.GetSafeHdc(), stamp->image);
  }
  const int c = kSize + 1;
  for (int i = m_nFirst; i <= m_nLast && i < m_nPointCount; ++i) {
    const int x = m_pPositions[i].x;
    // Heights come from the right axis band and the range in m_dRange[1], so the subclass must
    // have set that range before the markers are drawn.
    const int y = ValueToY(m_pValues[i].y, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
    if (stamp) {
      // The order matters: the mask first blackens the marker's pixels, then the image is added by
      // OR. The other way round, the mask would turn the marker black.
      pDC->BitBlt(x - c, y - c, stamp->side, stamp->side, &mask, 0, 0, SRCAND);
      pDC->BitBlt(x - c, y - c, stamp->side, stamp->side, &image, 0, 0, SRCPAINT);
    } else {
      DrawMarker(pDC, x, y, kSize, clrFill, nShape, kOutline);
    }
  }
  // The cached bitmaps outlive these DCs and can be selected into one DC at a time, so they are
  // released here for the next call.
  if (stamp) {
    ::SelectObject(mask.GetSafeHdc(), oldMask);
    ::SelectObject(image.GetSafeHdc(), oldImage);
  }
  pDC->SelectObject(old);
}
