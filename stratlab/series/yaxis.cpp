/*
 * Maps between prices and pixel rows for one pane and paints its price scale: labels, ticks,
 * horizontal grid lines and the axis border. Draw picks the series that heads the pane, settles
 * the range with it and hands each column to DrawScale, which chooses a step, has the tick values
 * computed and paints them. Both mapping directions work from the same band inside the plot, so
 * values, ticks and grid lines meet on the same rows. That band depends on the printing flag,
 * which Draw sets before anything is mapped. Without a sub-canvas the drawing methods do nothing.
 */
#include "stratlab/series/yaxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/stock.h"
#include "platform/afxgdi.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratengine/series.h"

namespace {

// A bound beyond the limit is replaced by a value just inside it, so a range that was clamped once
// passes the next SetRange unchanged.
constexpr double kRangeLimit = 1e19;
constexpr double kRangeClamp = 9.999999980506448e18;
// Steps of one scale stop after this many values, whatever the step.
constexpr int kMaxTicks = 10000;

// Keeps rows within signed 16 bits before the cast, because casting a double too large for int is
// undefined. The negated comparison also catches NaN, which becomes -32768.
int ClampRow(double dRow) {
  if (!(dRow > -32768.0)) return -32768;
  if (dRow > 32767.0) return 32767;
  return static_cast<int>(dRow);
}

// Zero is treated as 1, so its logarithm is 0 instead of minus infinity. On a log scale 0 and 1
// therefore share a row. Callers test for negative values first.
double Log10OfPositive(double dValue) { return std::log10(dValue == 0.0 ? 1.0 : dValue); }

// The value rounded to the decimals of the scale 10^d.
double RoundToScale(double dValue, int nScale) {
  // lround is needed because log10 may land slightly below a whole number. A scale of 1000 gives 3
  // decimals; a scale of 1 or less gives none.
  const int digits = nScale > 1 ? static_cast<int>(std::lround(std::log10(static_cast<double>(nScale)))) : 0;
  return legacykit::CalcDoubleValidNumber(dValue, digits);
}

// The tolerance absorbs the drift that builds up when CalcTicks adds or subtracts a step many
// times.
bool SameValue(double a, double b) { return a == b || std::fabs(a - b) < 1e-8; }

}  // namespace

// The array owns its items, and each must come from new double[], since the void pointer carries
// no type for the delete.
void FreePtrArrayItems(CPtrArray& array) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete[] static_cast<double*>(array.GetAt(i));
  array.RemoveAll();
}

CYAxis::CYAxis(CSubCanvas* pSubCanvas) : m_pSubCanvas(pSubCanvas) {}

void CYAxis::AddLabelBand(double dLow, double dHigh) { m_LabelBands.Add(new double[2]{dLow, dHigh}); }
void CYAxis::ClearLabelBands() { FreePtrArrayItems(m_LabelBands); }

CYAxis::~CYAxis() {
  FreePtrArrayItems(m_LabelBands);
  FreePtrArrayItems(m_SecondBands);
}

CCanvas* CYAxis::GetCanvas() const { return m_pSubCanvas ? m_pSubCanvas->GetCanvas() : nullptr; }

int CYAxis::GetTopMargin() const { return m_pSubCanvas ? TopMargin(m_pSubCanvas->HasHighLowMarkedChart() != 0) : 0; }

// Adds up the space kept above the highest value. With a caption of 12, an UpMarginY of 4 and both
// high-low options on, a marked pane gets 12 + 4 + 10 + 5 = 31 pixels.
int CYAxis::TopMargin(bool bMarked) const {
  if (!m_pSubCanvas) return 0;
  int margin = m_pSubCanvas->GetCaptionHeight();
  if (CCanvas* canvas = GetCanvas()) {
    const CANVAS_PROPERTY* property = canvas->GetCanvasProperty();
    margin += property->etc.UpMarginY;
    if (bMarked) {
      if (property->info.IsHLPoint) margin += 10;
      if (property->info.IsHLPercent) margin += 5;
    }
  }
  return margin;
}

int CYAxis::GetBottomMargin() const {
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetCanvasProperty()->etc.DownMarginY : 0;
}

// The rows between which the range is spread. For a plot of 0..200 with margins 15 and 5, the
// screen band is 20..190, or 20..180 with high-low points; printing doubles the margins and gives
// 40..180 or 40..160. In a very low pane the bottom can end up above the top, which the callers
// must handle.
CYAxis::Band CYAxis::CalcBand() const {
  if (!m_pSubCanvas) return {0, 0};
  const CRect plot = m_pSubCanvas->GetChartRect();
  CCanvas* canvas = GetCanvas();
  const bool marked = m_pSubCanvas->HasHighLowMarkedChart() != 0;
  const bool hlPoint = canvas && canvas->GetCanvasProperty()->info.IsHLPoint && marked;
  const int tm = TopMargin(marked);
  const int dm = GetBottomMargin();
  const int above = m_bPrinting ? 2 * tm + 10 : tm + 5;
  const int below = m_bPrinting ? 2 * dm + 10 + (hlPoint ? 20 : 0) : dm + 5 + (hlPoint ? 10 : 0);
  return {plot.top + above, plot.bottom - below};
}

// Goes through the four-value version so that a single price and the prices of a bar are placed by
// one formula.
int CYAxis::ValueToY(double dLow, double dHigh, double dValue, int bLog) const {
  double rows[4] = {dValue, dValue, dValue, dValue};
  int out[4];
  ValuesToY(dLow, dHigh, bLog, rows, out);
  return out[0];
}

void CYAxis::ValuesToY(double dLow, double dHigh, int bLog, const double prices[4], int rows[4]) const {
  CCanvas* canvas = GetCanvas();
  // Swapping the bounds is all an inverted axis needs: span and offset both change sign, and their
  // quotient still runs from 0 to 1 down the band.
  if (canvas && canvas->GetCanvasProperty()->etc.SaveInverseY) std::swap(dLow, dHigh);
  Band band = CalcBand();
  if (band.bottom < band.top) band.top = band.bottom;
  // An empty band counts as one row high, which keeps the mapping defined in panes without room.
  const int height = band.bottom - band.top == 0 ? 1 : band.bottom - band.top;
  for (int i = 0; i < 4; ++i) {
    const double v = prices[i];
    double span, offset;
    // The choice is made per value, since a logarithm needs the bounds and the value to be
    // non-negative; otherwise the linear formula applies.
    if (bLog && dLow >= 0 && dHigh >= 0 && v >= 0) {
      span = Log10OfPositive(dHigh) - Log10OfPositive(dLow);
      offset = Log10OfPositive(dHigh) - Log10OfPositive(v);
    } else {
      span = dHigh - dLow;
      offset = dHigh - v;
    }
    // For 100..200 on the band 20..190, the value 150 gives 50 * 170 / 100 + 20 = row 105. The
    // 0.005 keeps a result a hair under a whole row from being cut to the row above. A flat range
    // would divide by zero, so its values go four pixels above the band.
    rows[i] = span == 0.0 ? ClampRow(band.top - 4.0) : ClampRow(std::trunc(offset * height / span + band.top + 0.005));
  }
}

// The inverse of ValueToY: on the band 20..190 with the range 100..200, row 105 gives 200 - 85 *
// 100 / 170 = 150. The bounds are swapped under the same option as there; the two must change
// together.
double CYAxis::YToValue(double dLow, double dHigh, int nY, int bLog) const {
  CCanvas* canvas = GetCanvas();
  if (canvas && canvas->GetCanvasProperty()->etc.SaveInverseY) std::swap(dLow, dHigh);
  Band band = CalcBand();
  // When the margins leave no band, the whole plot height is used.
  if (band.bottom - band.top < 0 && m_pSubCanvas) {
    band.top = m_pSubCanvas->GetChartRect().top;
    band.bottom = m_pSubCanvas->GetChartRect().bottom;
  }
  const double d = nY - band.top;
  const double height = band.bottom - band.top == 0 ? 1.0 : band.bottom - band.top;
  if (bLog && dLow >= 0 && dHigh >= 0 && d >= 0) {
    const double top = Log10OfPositive(dHigh);
    return std::pow(10.0, top - (top - Log10OfPositive(dLow)) * d / height);
  }
  return dHigh - d * (dHigh - dLow) / height;
}

void CYAxis::SetRange(double dLow, double dHigh) {
  // Only a range of exactly 0..0 is opened to -1..1 here. Other flat ranges are stored as they are
  // and widened by DrawScale for its own use.
  if (dLow == 0.0 && dHigh == 0.0) {
    dLow = -1.0;
    dHigh = 1.0;
  }
  if (dLow < -kRangeLimit) dLow = -kRangeClamp;
  if (dHigh > kRangeLimit) dHigh = kRangeClamp;
  m_dLow = dLow;
  m_dHigh = dHigh;
}

void CYAxis::GetRange(double* pLow, double* pHigh) const {
  if (pLow) *pLow = m_dLow;
  if (pHigh) *pHigh = m_dHigh;
}

void CYAxis::SetGridInfo(int nPenStyle, COLORREF crColor, int bHorizontal) {
  m_nGridStyle = nPenStyle;
  m_crGrid = crColor;
  m_bHorizontalGrid = bHorizontal;
}

void CYAxis::Serialize(CArchive&) {}

// Halves go upwards: 2.5 becomes 3 and -2.5 becomes -2.
double CYAxis::RoundToUnits(double dValue) { return std::floor(dValue + 0.5); }

// Repeated squaring: for 10 to the 5th, the bits 101 multiply 10 by 10000. An exponent of zero or
// less yields 1.
long long CYAxis::IntPow(long long nBase, int nExponent) {
  long long result = 1;
  while (nExponent > 0) {
    if (nExponent & 1) result *= nBase;
    nBase *= nBase;
    nExponent >>= 1;
  }
  return result;
}

// Turns a wanted pixel distance between labels into a round step. The distance is converted to a
// value span around nAnchorY, counted in units of the last shown decimal, and raised to 2, 5 or 10
// times a power of ten. The caller passes the row of the middle of the range as nAnchorY, because
// the span is measured from that middle.
void CYAxis::CalcTickStep(double dLow, double dHigh, int nTextHeight, int nAnchorY, int bLog, double* pMinor,
                          double* pMajor, int nScale) const {
  const int plotHeight = m_pSubCanvas ? m_pSubCanvas->GetChartRect().Height() : 0;
  int distance = 5 * nTextHeight;
  // Low plots get closer labels, down to one and a half text heights. With a text height of 12 and
  // a plot of 160, the distance starts at 60, drops by 3 * 6 to 42, and by another 6 to 36, as a
  // quarter of the plot is 40.
  if (distance > 0 && plotHeight / distance < 4) {
    const int m = nTextHeight / 2;
    const int c = nTextHeight * 3 / 2;
    if (m > 0) distance -= m * ((distance - plotHeight / 4) / m);
    if (c >= distance)
      distance = c;
    else if (plotHeight / 4 < distance)
      distance -= m;
  }
  const double mid = (dLow + dHigh) / 2;
  // The absolute value is needed because on an inverted axis the values fall towards the top.
  const double span = std::fabs(YToValue(dLow, dHigh, nAnchorY - distance, bLog) - mid);
  const double units = RoundToUnits(span * nScale);
  const int exponent = units > 0 ? static_cast<int>(std::trunc(std::log10(units))) : 0;
  const double unit = std::max(1.0, std::pow(10.0, exponent));
  // The leading digit picks the step. A span of 3.70 at scale 100 is 370 units, so unit is 100 and
  // k is 3: major 500 and minor 100, that is 5.00 and 1.00. The major step stays a whole multiple
  // of the minor one, which CalcTicks relies on to hit its labels.
  const long long k = static_cast<long long>(units / unit);
  double major, minor = unit;
  if (k < 2) {
    major = 2 * unit;
  } else if (k <= 4) {
    major = 5 * unit;
  } else {
    major = 10 * unit;
    minor = 5 * unit;
  }
  const int scale = nScale > 0 ? nScale : 1;
  if (pMajor) *pMajor = RoundToScale(major / scale, scale);
  if (pMinor) *pMinor = RoundToScale(minor / scale, scale);
}

// Mode 1 divides the range evenly, so 100..200 with a count of 10 steps by 10, and a count of zero
// gives a zero step. Other modes ask the stock, or use 0.01 without one.
double CYAxis::CalcFixedStep(int nMode, int nCount, double dLow, double dHigh, CStock* pStock) {
  if (nMode == 1) return nCount != 0 ? (dHigh - dLow) / nCount : 0.0;
  if (!pStock) return 0.01;
  return pStock->GetAverageStep(dLow, dHigh, nCount);
}

// The multiple of the major step next to the middle, on the side of zero. Working in whole units
// avoids fraction errors: 152.3 with step 5 at scale 10 is 1523 - 1523 mod 50 = 1500, hence 150. A
// step that rounds to zero units returns the rounded middle.
double CYAxis::CalcFirstLabel(double dMid, double dMajor, int nScale) {
  const int scale = nScale > 0 ? nScale : 1;
  const double m = RoundToUnits(dMid * scale);
  const double p = RoundToUnits(dMajor * scale);
  if (p == 0.0) return RoundToScale(dMid, scale);
  return RoundToScale((m - std::fmod(m, p)) / scale, scale);
}

// The power of ten that shortens labels too wide for the column. Nine characters of 7 pixels need
// 63; a column of 50 leaves 42, room for six, so three digits go and the divisor is 1000. The 8
// pixels taken off leave space for the tick and the gap beside the text.
double CYAxis::CalcDivisor(int nChars, int nDigitWidth, int nColumnWidth) {
  const int room = nColumnWidth - 8;
  const int need = nChars * nDigitWidth;
  if (need <= room || need <= 0) return 1.0;
  const int exponent = nChars - std::max(0, room) * nChars / need;
  return static_cast<double>(IntPow(10, exponent));
}

YAXIS_TICKS CYAxis::CalcTicks(double dLow, double dHigh, int bLog, int nMode, int nCount, double dMinor, double dMajor,
                              double dFirstLabel, const std::vector<double>& levels) const {
  YAXIS_TICKS ticks;
  // Levels given by the stock replace the computed scale entirely, without minor ticks.
  if (!levels.empty()) {
    ticks.labels = levels;
    return ticks;
  }
  if (nMode == 1 || nMode == 2) {
    double v = dLow;
    if (dMajor > 0) {
      int drawn = 0;
      // Counts up from the low bound, and the value reached last is added after the loop. For
      // 100..200 with count 4 and step 25 the loop gives 100 to 175 and the closing label is 200.
      // Capping by count keeps a rounding error just under the high bound from adding another
      // label.
      while (v < dHigh && drawn < nCount && drawn < kMaxTicks) {
        ticks.labels.push_back(v);
        ++drawn;
        const double next = v + dMajor;
        // A step too small to change v at this magnitude would repeat the same value until the
        // cap.
        if (next == v) break;
        v = next;
      }
    }
    ticks.labels.push_back(v);
    return ticks;
  }
  if (!(dMinor > 0) || !(dMajor > 0) || !m_pSubCanvas) return ticks;
  const CRect plot = m_pSubCanvas->GetChartRect();
  // The bounds come from the plot edges, not the band, so ticks also fill the margins. On an
  // inverted axis the bottom row holds the larger value, hence the swap.
  double lower = YToValue(dLow, dHigh, plot.bottom, bLog);
  double upper = YToValue(dLow, dHigh, plot.top, bLog);
  if (lower > upper) std::swap(lower, upper);
  double nextLabel = dFirstLabel;
  int count = 0;
  // Walks down from the first label, then up from one minor step above it, so that label appears
  // once. From 150 with steps 1 and 5, 149 to 146 are minor ticks and 145 is the next label. The
  // next expected label moves on only when it is hit. The results are therefore not in ascending
  // order.
  for (double v = dFirstLabel; v >= lower && count < kMaxTicks; v -= dMinor, ++count) {
    if (SameValue(v, nextLabel)) {
      ticks.labels.push_back(v);
      nextLabel -= dMajor;
    } else {
      ticks.minors.push_back(v);
    }
    if (v - dMinor == v) break;
  }
  nextLabel = dFirstLabel + dMajor;
  count = 0;
  for (double v = dFirstLabel + dMinor; v <= upper && count < kMaxTicks; v += dMinor, ++count) {
    if (SameValue(v, nextLabel)) {
      ticks.labels.push_back(v);
      nextLabel += dMajor;
    } else {
      ticks.minors.push_back(v);
    }
    if (v + dMinor == v) break;
  }
  return ticks;
}

CString CYAxis::FormatValue(double dValue, int nDecimals, const CODE_INFO* pCode) {
  const int base = pCode ? pCode->notationBase : 1;
  const int digits = pCode ? pCode->notationSubBase : 0;
  return legacykit::ConvertDoubleToString(dValue, base, digits, nDecimals, 0);
}

int CYAxis::GetScaleDecimals(const CODE_INFO* pCode, int nPriceFormat, int* pFractional) {
  if (pFractional) *pFractional = 0;
  if (!pCode) return nPriceFormat;
  // A notation base of 1 means plain decimals. For any other base the scale is two decimals finer
  // than notationSubBase, and the caller is told that the notation is fractional.
  if (static_cast<unsigned char>(pCode->notationBase) == 1) return pCode->priceDecimals;
  if (pFractional) *pFractional = 1;
  return pCode->notationSubBase + 2;
}

// In nSide, bit 1 is the right column and bit 2 the left, so 3 draws both. The tick is always
// drawn, but the text is left out when it would reach the top edge of the plot. The result tells
// DrawScale whether the text was shown.
int CYAxis::DrawLabel(CDC* pDC, int nSide, int nY, const CString& strText, int nDigitWidth, int nTextHeight) {
  if (!m_pSubCanvas) return 0;
  const CRect right = m_pSubCanvas->GetRightAxisColumnRect();
  const CRect left = m_pSubCanvas->GetLeftAxisColumnRect();
  const int textY = nY - nTextHeight / 2;
  const bool shown = textY > m_pSubCanvas->GetChartRect().top;
  if (nSide & 1) {
    pDC->MoveTo(right.left + 1, nY);
    pDC->LineTo(right.left + 6, nY);
    if (shown) pDC->TextOut(right.left + 9, textY, strText);
  }
  if (nSide & 2) {
    pDC->MoveTo(left.right - 2, nY);
    pDC->LineTo(left.right - 7, nY);
    // Right-aligns the text by counting digit widths; the lower limit of 0 keeps the start of a
    // long label on the surface.
    if (shown) pDC->TextOut(std::max(0, left.right - 2 - strText.GetLength() * nDigitWidth - 8), textY, strText);
  }
  return shown ? 1 : 0;
}

// Paints one scale and returns the divisor its labels were shortened by, 1 when they show full
// values. With bOwnScale the range is stored as the second one and neither grid lines nor label
// bands are produced, so those stay tied to the main scale.
double CYAxis::DrawScale(CChartObject* pSeries, CDC* pDC, int nSide, int bOwnScale, double dLow, double dHigh,
                         int nDecimals) {
  if (!m_pSubCanvas || !pSeries) return 1.0;
  const CODE_INFO* code = pSeries->GetCodeInfo();
  int fractional = 0;
  const int decimals = code ? GetScaleDecimals(code, nDecimals, &fractional) : pSeries->GetPriceFormat();
  const int scale = static_cast<int>(IntPow(10, std::max(0, decimals)));
  const int bLog = pSeries->GetLogScaleFlag();
  const CRect plot = m_pSubCanvas->GetChartRect();
  const CRect right = m_pSubCanvas->GetRightAxisColumnRect();
  const CRect left = m_pSubCanvas->GetLeftAxisColumnRect();
  const CSize digit = pDC->GetTextExtent("9", 1);
  const int w = digit.cx, h = digit.cy;

  if (bOwnScale) {
    m_dSecondLow = dLow;
    m_dSecondHigh = dHigh;
  } else {
    m_dLow = dLow;
    m_dHigh = dHigh;
  }
  m_dLabelLow = dLow;
  m_dLabelHigh = dHigh;
  // Equal bounds would put every value on one row. 100..100 is drawn as 70..130 and 0..0 as
  // -100..100; the widening is local, and the stored ranges keep the bounds passed in.
  if (dLow == dHigh) {
    if (dLow == 0.0) {
      dLow = -100.0;
      dHigh = 100.0;
    } else {
      const double spread = 0.3 * dLow;
      dLow -= spread;
      dHigh += spread;
    }
  }

  int mode = 0, count = 10;
  CStock* stock = pSeries->GetStock();
  if (stock) {
    const CHART_PROPERTY property = stock->GetChartProperty();
    mode = property.yaxis.yaxis_Split;
    if (property.yaxis.yaxis_fixCnt > 0) count = property.yaxis.yaxis_fixCnt;
  }
  const std::vector<double> levels = stock ? stock->GetLevelList() : std::vector<double>();
  const double mid = (dLow + dHigh) / 2;
  double minor = 0, major = 0;
  if (mode != 0) {
    minor = major = CalcFixedStep(mode, count, dLow, dHigh, stock);
    if (major == 0.0) count = 1;
  } else {
    const int anchor = ValueToY(dLow, dHigh, mid, bLog);
    CalcTickStep(dLow, dHigh, h, anchor, bLog, &minor, &major, scale);
    // Minor ticks no further apart than the text height would crowd the column, so the minor step
    // becomes the major one and only labels remain.
    if (std::abs(ValueToY(dLow, dHigh, mid + minor, bLog) - anchor) <= h) minor = major;
    if (!fractional && decimals == 0 && major < 1) minor = major = 1;
  }
  const double first = CalcFirstLabel(mid, major, scale);

  const CString widest = FormatValue(std::max(std::fabs(dLow), std::fabs(dHigh)), decimals, code);
  const int chars = widest.GetLength();
  const int columnWidth = nSide == 2 ? left.Width() : right.Width();
  // Series with code information always show their real prices; only the others may be shortened.
  const double divisor = code ? 1.0 : CalcDivisor(chars, w, columnWidth);

  const YAXIS_TICKS ticks = CalcTicks(dLow, dHigh, bLog, mode, count, minor, major, first, levels);
  const bool grid = m_bHorizontalGrid && !bOwnScale;
  CPen gridPen;
  CPen* oldPen = nullptr;
  if (grid) gridPen.CreatePen(m_nGridStyle, 1, m_crGrid);
  // On screen the dashes start where the pans since the first paint took them.
  CCanvas* canvas = GetCanvas();
  const int dashShift = grid && !m_bPrinting && canvas && CCanvas::IsRepeatingDashStyle(m_nGridStyle)
                            ? canvas->GetGridDashShift() : 0;
  const int gridRight = plot.right + m_pSubCanvas->GetRightMargin() + 1;
  int drawn = 0;
  for (double value : ticks.labels) {
    const int row = ValueToY(dLow, dHigh, value, bLog);
    if (grid) {
      m_GridRows.push_back(row);
      oldPen = pDC->SelectObject(&gridPen);
      if (dashShift == 0) {
        pDC->MoveTo(plot.left, row);
        pDC->LineTo(gridRight, row);
      } else {
        // The line begins left of the plot to shift its dashes, so it is clipped to its own row
        // inside the plot. RestoreDC lifts that clip again; otherwise the label that follows would
        // be cut away.
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(plot.left, row, gridRight, row + 1);
        pDC->MoveTo(plot.left + dashShift - CCanvas::kGridDashRepeat, row);
        pDC->LineTo(gridRight, row);
        pDC->RestoreDC(saved);
      }
      // The previous pen must be back before DrawLabel, or its tick would take the grid's style
      // and colour.
      pDC->SelectObject(oldPen);
    }
    // Shortened values are shown without decimals: with a divisor of 1000, 1234000 reads 1234.
    drawn += DrawLabel(pDC, nSide, row, FormatValue(value / divisor, divisor == 1.0 ? decimals : 0, code), w, h);
  }
  for (double value : ticks.minors) {
    const int row = ValueToY(dLow, dHigh, value, bLog);
    if (nSide & 1) {
      pDC->MoveTo(right.left + 1, row);
      pDC->LineTo(right.left + 4, row);
    }
    if (nSide & 2) {
      pDC->MoveTo(left.right - 2, row);
      pDC->LineTo(left.right - 5, row);
    }
  }
  if (!bOwnScale) {
    // Recording follows the pane's bar series that shows volume by price.
    m_bRecordBands = 0;
    for (int i = 0; i < m_pSubCanvas->GetObjectCount(); ++i) {
      auto* bars = dynamic_cast<CBasicChart*>(m_pSubCanvas->GetObjectAt(i));
      if (bars && bars->GetStock() && bars->GetStock()->GetChartProperty().display.bong.memulte) m_bRecordBands = 1;
    }
  }
  if (!bOwnScale && m_bRecordBands) {
    // The old bands are freed and rebuilt, so pointers taken from the list earlier are invalid
    // from here on. Sorting comes first because the labels run down and then up: 150, 145, 155
    // become the bands 145..150 and 150..155.
    FreePtrArrayItems(m_LabelBands);
    std::vector<double> sorted = ticks.labels;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i) {
      double* band = new double[2]{sorted[i - 1], sorted[i]};
      m_LabelBands.Add(band);
    }
  }
  if (drawn == 0) {
    // One label without a tick half-way through the stepped values.
    const std::vector<double>& stepped = ticks.minors.empty() ? ticks.labels : ticks.minors;
    const double value = stepped.empty() ? mid : stepped[stepped.size() / 2];
    const int row = ValueToY(dLow, dHigh, value, bLog);
    const CString text = FormatValue(value / divisor, divisor == 1.0 ? decimals : 0, code);
    if (nSide & 1) pDC->TextOut(right.left + 1 + 8, row - h / 2, text);
    if (nSide & 2) pDC->TextOut(std::max(0, left.right - 2 - chars * w - 8), row - h / 2, text);
  }
  // States the divisor, such as x1000, at the bottom of the column. It is painted after the labels
  // because its background covers whatever lies beneath, and it is dropped when the column is too
  // low for it.
  if (divisor != 1.0) {
    const CString box = "x" + FormatValue(divisor, 0, nullptr);
    const CSize extent = pDC->GetTextExtent(box);
    const CRect& column = nSide == 2 ? left : right;
    CRect rc;
    rc.bottom = column.bottom;
    rc.top = rc.bottom - (extent.cy + 2);
    if (nSide == 2) {
      rc.right = left.right + 1 - 4;
      rc.left = rc.right - (extent.cx + 3);
    } else {
      rc.left = right.left + 1;
      rc.right = rc.left + extent.cx + 3;
    }
    if (rc.top >= column.top) {
      pDC->FillSolidRect(&rc, pDC->GetBkColor());
      pDC->TextOut(rc.left + 2, rc.top + 2, box);
    }
  }
  return divisor;
}

void CYAxis::DrawSide(CChartObject* pSeries, CDC* pDC, int nSide, int bOwnScale, int nDecimals) {
  double low = m_dLow, high = m_dHigh;
  if (bOwnScale) {
    pSeries->GetValueRange(&low, &high);
    if (low == high) {
      low = -1.0;
      high = 1.0;
      // The replaced range is written back so that the series is drawn by the same bounds as its
      // scale.
      pSeries->SetValueRange(low, high);
    }
  }
  const double divisor = DrawScale(pSeries, pDC, nSide, bOwnScale, low, high, nDecimals);
  if (!bOwnScale && !pSeries->GetCodeInfo()) m_dUnitValue = divisor;
}

void CYAxis::Draw(CDC* pDC) {
  m_GridRows.clear();
  if (!m_pSubCanvas || !pDC) return;
  // Must precede all mapping, since CalcBand takes its margins from this flag.
  m_bPrinting = pDC->IsPrinting() ? 1 : 0;
  // A formula object other than an indicator or a profit chart (a strategy heads the pane it
  // is applied to) scales by its price series' price chart.
  CChartObject* main = dynamic_cast<CChartObject*>(m_pSubCanvas->GetFirstObject());
  if (dynamic_cast<CFormulaChart*>(main) && !dynamic_cast<CIndicator*>(main) && !dynamic_cast<CProfitChart*>(main))
    main = main->GetStock() ? main->GetStock()->GetPriceChart() : nullptr;
  if (!main) return;
  const int decimals = main->GetPriceFormat();
  double low = 0, high = 0;
  main->GetValueRange(&low, &high);
  // The missing-value mark or the largest double of either sign, in either bound, makes the axis
  // use -100..100.
  auto noData = [](double v) { return v == kChartNoValue || std::fabs(v) == std::numeric_limits<double>::max(); };
  if (noData(low) || noData(high)) {
    low = -100.0;
    high = 100.0;
  }
  SetRange(low, high);
  // SetRange may have changed the bounds, for example 0..0 to -1..1. The series has to follow, or
  // its values would not match the labels.
  if (m_dLow != low || m_dHigh != high) main->SetValueRange(m_dLow, m_dHigh);

  const CRect right = m_pSubCanvas->GetRightAxisColumnRect();
  const CRect left = m_pSubCanvas->GetLeftAxisColumnRect();
  const bool hasRight = right.Width() > 0, hasLeft = left.Width() > 0;
  // The same bits as nSide; a column of zero width counts as absent.
  const int area = (hasRight ? 1 : 0) | (hasLeft ? 2 : 0);
  if (area == 0) return;
  const CRect& column = hasRight ? right : left;
  const int saved = pDC->SaveDC();
  // The clip spans the plot as well as the columns, because the grid lines are drawn under it too.
  pDC->IntersectClipRect(hasLeft ? left.left : 0, column.top - 1,
                         area == 2 ? m_pSubCanvas->GetAxisInnerRect().right : right.right + 1, column.bottom);
  m_pSecondSeries = nullptr;
  if (area != 3) {
    const double divisor = DrawScale(main, pDC, area, 0, m_dLow, m_dHigh, decimals);
    if (!main->GetCodeInfo()) m_dUnitValue = divisor;
  } else if (main->GetAxisSide() == 1 || main->GetAxisSide() == 2) {
    const int otherSide = main->GetAxisSide() == 1 ? 2 : 1;
    CChartObject* other = dynamic_cast<CChartObject*>(m_pSubCanvas->FindOtherSeries(main->GetAxisSide()));
    if (other) {
      DrawSide(main, pDC, main->GetAxisSide(), 0, decimals);
      DrawSide(other, pDC, otherSide, 1, other->GetPriceFormat());
      m_pSecondSeries = other;
    } else {
      DrawSide(main, pDC, 3, 0, decimals);
    }
  } else {
    DrawSide(main, pDC, 3, 0, decimals);
  }
  m_pMainSeries = main;
  // The clip has to end before the border, whose lines reach one row past the column's bottom.
  pDC->RestoreDC(saved);

  CPen pen;
  pen.CreatePen(PS_SOLID, 1, pDC->GetTextColor());
  CPen* oldPen = pDC->SelectObject(&pen);
  if (hasRight) {
    pDC->MoveTo(right.left, right.top - 1);
    pDC->LineTo(right.left, right.bottom + 1);
  }
  if (hasLeft) {
    pDC->MoveTo(left.right - 1, left.top - 1);
    pDC->LineTo(left.right - 1, left.bottom + 1);
  }
  // The pen is deselected before it goes out of scope, since GDI does not delete an object still
  // selected into a device context.
  pDC->SelectObject(oldPen);
}
