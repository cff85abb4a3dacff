// The y axis: the tick list of a content's scale with its unit multiplier, and the action
// that draws ticks, grid lines, labels and unit boxes on one or both sides.
#include <algorithm>
#include <cmath>
#include <string>

#include "miniplot/series.h"

namespace miniplot {

namespace {

bool Meets(double a, double b) {
  const double lg = std::log10(std::fabs(a - b));
  return !std::isfinite(lg) || lg < -8;
}

// True for zero, for negative values and for positive values below 1e-8, where log10 gives minus
// infinity, NaN or a result under -8.
bool NearZeroLog(double v) {
  const double lg = std::log10(v);
  return !std::isfinite(lg) || lg < -8;
}

constexpr int kMaxTicks = 10000;

}  // namespace

// Refills pOut from nothing. The ticks are not sorted by value: the anchor comes first, then those
// above it going up, then those below it going down.
void BuildYTicks(CContent* pContent, CSubCanvas* pSub, const CRect& rcInner, const CRect& rcValue, CYTicks* pOut) {
  pOut->dUnit = 1.0;
  pOut->arTicks.RemoveAll();
  const double max = pContent->GetMaxValue(), min = pContent->GetMinValue();
  // Untouched extremes mean the content has no values. The caller gets a unit of 1 and no ticks,
  // and the content's divisor is left as it was.
  if (max == -DBL_MAX && min == DBL_MAX) return;
  const CCanvas* pCanvas = static_cast<const CCanvas*>(pSub->m_pParent);
  const int dec = pContent->m_nDecimals, fb = pContent->m_nFractionBase, fd = pContent->m_nFractionDigits;
  double unit = 1.0;
  if (pContent->m_bUseYUnit) {
    const int len = std::max(FormatValue(max, dec, fb, fd, FALSE, "").GetLength(),
                             FormatValue(min, dec, fb, fd, FALSE, "").GetLength());
    const int width = pCanvas ? pCanvas->m_nYAxisWidth : 7;
    // A longest text of 10 characters against a width of 7 gives a unit of 10^3 = 1000. An
    // m_nYUnitLength of 1 or more sets the power directly, but still only when the text is too
    // long.
    if (len > width) unit = std::pow(10.0, pContent->m_nYUnitLength >= 1 ? pContent->m_nYUnitLength : len - width);
  }
  // Written even when it is 1, so a divisor from an earlier call does not linger on the content.
  pContent->m_dYValueDivisor = unit;
  pOut->dUnit = unit;
  double top = max, bottom = min;
  // Extends the range in proportion, so ticks also cover the space around the values. For values 0
  // to 100 on rows 20 to 120 and an inner rect from 10 to 130, top becomes 110 and bottom -10.
  if (rcInner.Height() > rcValue.Height()) {
    const double f = rcValue.Height() <= 1 ? 1 : rcValue.Height();
    top = max - (max - min) * (rcInner.top - rcValue.top) / f;
    bottom = max - (max - min) * (rcInner.bottom - rcValue.top) / f;
  }
  const double s = std::pow(10.0, dec);
  // The least spacing of labels, smaller in a low pane.
  const float ch = pSub->m_fCharHeight;
  // The minimum of 2 keeps half at 1 or more, since half is a divisor below.
  int g = std::max(2, static_cast<int>(ch * 5));
  const int half = g / 2;
  const int paneHeight = pSub->m_rcPane.Height();
  // For a character height of 12, g is 60 and half is 30. A pane 200 high gives l = 50 and n = 60,
  // so g becomes 30. A pane 100 high gives n = 30, which is too tight, so g becomes 42.
  if (paneHeight / g < 4) {
    const int l = paneHeight / 4;
    const int n = g - half * ((g - l) / half);
    if (n <= half + ch) g = static_cast<int>(half + ch);
    else if (l < n) g = n - half;
    else g = n;
    g = std::max(g, 1);
  }
  const double mid = (top + bottom) / 2;
  const float y = pSub->ValueToPoint(pContent, -1, 0, mid, pSub->m_rcPane).Y;
  // The span is the value distance that g pixels cover at the pane's middle, found by mapping to a
  // row and back, so the step follows the pane's own scale.
  const double span = std::fabs(mid - pSub->PointToValue(pContent, static_cast<int>(y - g), pSub->m_rcPane));
  double minor = 0, major = 0;
  NiceStep(span, s, &minor, &major);
  // Works on scaled integers so the remainder below is exact. The clamp keeps the conversion
  // inside the range of long long.
  long long q = static_cast<long long>(std::clamp(s * mid, -1e18, 1e18)) + (NearZeroLog(mid) ? 1 : 0);
  long long u = static_cast<long long>(std::clamp(s * major, -1e18, 1e18)) + (NearZeroLog(major) ? 1 : 0);
  // A step below one scaled unit would make the remainder divide by zero.
  if (u == 0) u = 1;
  // With two decimals, a middle of 12.5 and major 2, q is 1250 and u is 200, so the anchor is 12.
  // The remainder truncates toward zero, so -12.5 gives -12.
  const double anchor = Round8(static_cast<double>(q - q % u) / s);
  auto rowOf = [&](double v) { return pSub->ValueToPoint(pContent, -1, 0, v, pSub->m_rcPane).Y; };
  // Only the text is divided by the unit. Rows are computed from the full value, so dividing both
  // would misplace the ticks.
  auto label = [&](double v) { return FormatValue(v / unit, dec, fb, fd, FALSE, ""); };
  CVDSPInfo tick;
  tick.fPos = rowOf(anchor);
  tick.strText = label(anchor);
  pOut->arTicks.Add(tick);
  if (!(minor > 0)) return;
  for (int dir : {1, -1}) {
    double next = anchor + dir * major;
    float prevRow = rowOf(anchor);
    int count = 0;
    for (double v = anchor + dir * minor; (dir > 0 ? v < top : v > bottom) && count < kMaxTicks;
         v += dir * minor, ++count) {
      CVDSPInfo t;
      t.fPos = rowOf(v);
      if (Meets(v, next)) {
        next += dir * major;
        // A label that falls on the same pixel row as the tick before it is dropped, while next
        // still moves on so later labels keep their places.
        if (t.fPos != prevRow) t.strText = label(v);
      }
      prevRow = t.fPos;
      pOut->arTicks.Add(t);
    }
  }
}

CYAxisAction::CYAxisAction(Gdiplus::ARGB axisColor, Gdiplus::ARGB gridColor, const RECT& rcPane, int nGridMode,
                           int nGridStyle, const CYTicks& primary, const CYTicks& secondary)
    : CAxisAction(axisColor, rcPane, primary.dUnit, primary.arTicks, gridColor, nGridMode, nGridStyle),
      m_dSecondUnit(secondary.dUnit) {
  m_arSecondTicks.Copy(secondary.arTicks);
}

CYAxisAction::~CYAxisAction() = default;

void CYAxisAction::AdjustRect(CGDIpGraph* pGraph, CRect& rect) { ExcludeYAxisStrip(pGraph, &rect, 0); }
void CYAxisAction::ShrinkRect(CRect& rect) { rect.right -= 1; }

void CYAxisAction::DrawAxisLine(CGDIpGraph* pGraph, const CRect& rect, Gdiplus::Pen* pPen) {
  pGraph->m_pGraphics->DrawLine(pPen, rect.right, rect.top, rect.right, rect.bottom);
}

void CYAxisAction::DrawGridLine(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen) {
  pGraph->m_pGraphics->DrawLine(pPen, static_cast<float>(rect.left), fPos, static_cast<float>(rect.right), fPos);
}

// The mark starts 2 pixels outside the plot: with a left edge at 50 and a length of 7 it runs from
// 48 to 43. 'B' draws both sides.
void CYAxisAction::DrawTickMark(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen, char cSide,
                                int nLength) {
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  const float l = static_cast<float>(rect.left), r = static_cast<float>(rect.right);
  if (cSide == 'L' || cSide == 'B') g->DrawLine(pPen, l - 2, fPos, l - nLength, fPos);
  if (cSide == 'R' || cSide == 'B') g->DrawLine(pPen, r + 2, fPos, r + nLength, fPos);
}

// Returns 0 when the label would stick out above or below the plot; Draw then leaves out the text
// but keeps the mark. A label 12 high at row 100 covers 94 to 106.
int CYAxisAction::GetLabelRect(const CRect& rect, float fPos, float w, float h, char cSide, Gdiplus::RectF* pOut) {
  const float x = cSide == 'L' ? static_cast<float>(rect.left) - 7 - w : static_cast<float>(rect.right) + 7;
  const float y = fPos - h / 2;
  *pOut = Gdiplus::RectF(x, y, w, h);
  return y >= rect.top && y + h <= rect.bottom;
}

// The filled background covers tick labels lying underneath, so the box has to be drawn after
// them.
void CYAxisAction::DrawUnitBox(CGDIpGraph* pGraph, const CRect& rect, const CString& text, bool left, int nLift,
                               Gdiplus::Pen* pPen) {
  Gdiplus::RectF size;
  pGraph->MeasureText(&size, text, '0');
  const float bw = size.Width + 4, bh = size.Height;
  const float x = left ? static_cast<float>(rect.left) - 7 - bw : static_cast<float>(rect.right) + 7;
  const float y = static_cast<float>(rect.bottom) - bh - nLift;
  Gdiplus::SolidBrush back{Gdiplus::Color(ToARGB(pGraph->m_clrBack))};
  pGraph->m_pGraphics->FillRectangle(&back, x, y, bw, bh);
  pGraph->m_pGraphics->DrawRectangle(pPen, x, y, bw, bh);
  pGraph->DrawText(text, Gdiplus::RectF(x, y + 2, bw, bh), '0');
}

void CYAxisAction::Draw(CGDIpGraph* pGraph) {
  CRect rc = m_rect;
  AdjustRect(pGraph, rc);
  ShrinkRect(rc);
  Gdiplus::Pen axis{Gdiplus::Color(m_color), 1};
  Gdiplus::Pen grid{Gdiplus::Color(m_gridColor), 1};
  // The styles 0 to 4 run from solid to dash-dot-dot. The next GDI+ value is the custom style,
  // which needs a dash pattern of its own.
  grid.SetDashStyle(static_cast<Gdiplus::DashStyle>(std::clamp(m_nGridStyle, 0, 4)));
  const int side = pGraph->m_nYAxisSide;
  // With both sides on and no second scale, the primary ticks appear left and right. With a second
  // scale, the primary keeps the right side and the second takes the left.
  const char cSide = side == YAXIS_LEFT ? 'L' : (side == YAXIS_BOTH && m_arSecondTicks.GetSize() == 0 ? 'B' : 'R');
  auto drawLabel = [&](const CVDSPInfo& tick, char where) {
    Gdiplus::RectF size, label;
    pGraph->MeasureText(&size, tick.strText, tick.cKind);
    if (GetLabelRect(rc, tick.fPos, size.Width, size.Height, where, &label)) {
      pGraph->DrawText(tick.strText, label, tick.cKind);
    }
  };
  for (INT_PTR i = 0; i < m_arTicks.GetSize(); ++i) {
    const CVDSPInfo& tick = m_arTicks[i];
    if (tick.fPos < rc.top || tick.fPos > rc.bottom) continue;
    if (tick.strText.IsEmpty()) {
      DrawTickMark(pGraph, rc, tick.fPos, &axis, cSide, 4);
      continue;
    }
    if (m_nGridMode & 1) DrawGridLine(pGraph, rc, tick.fPos, &grid);
    DrawTickMark(pGraph, rc, tick.fPos, &axis, cSide, 7);
    if (cSide == 'B') {
      drawLabel(tick, 'L');
      drawLabel(tick, 'R');
    } else {
      drawLabel(tick, cSide);
    }
  }
  if (m_dUnit > 1) DrawUnitBox(pGraph, rc, UnitText(m_dUnit, true), cSide == 'B' || cSide == 'L', 4, &axis);
  for (INT_PTR i = 0; i < m_arSecondTicks.GetSize(); ++i) {
    const CVDSPInfo& tick = m_arSecondTicks[i];
    if (tick.strText.IsEmpty()) {
      DrawTickMark(pGraph, rc, tick.fPos, &axis, 'L', 4);
      continue;
    }
    DrawTickMark(pGraph, rc, tick.fPos, &axis, 'L', 7);
    drawLabel(tick, 'L');
  }
  if (m_dSecondUnit > 1) DrawUnitBox(pGraph, rc, UnitText(m_dSecondUnit, false), true, 2, &axis);
}

CString CYAxisAction::UnitText(double dUnit, bool bPrimary) {
  CString text;
  if (!bPrimary) {
    text.Format("X%d", static_cast<int>(dUnit));
    return text;
  }
  std::string digits = std::to_string(static_cast<long long>(dUnit));
  // Commas go in from the right, so an insertion does not shift the places still to come: 1000000
  // gets them at 4 and then 1, giving 1,000,000.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  text.Format("x%s", digits.c_str());
  return text;
}

// Takes the widest text, not a sum. Labels up to 40 wide and a box text of 38 plus 4 padding give
// 42, and 51 with the gap. Zero means no text was found.
float CYAxisAction::NeededStripWidth(CGDIpGraph* pGraph) const {
  float widest = 0;
  auto measure = [&](const CString& text, char cKind, float extra) {
    if (text.IsEmpty()) return;
    Gdiplus::RectF size;
    pGraph->MeasureText(&size, text, cKind);
    widest = std::max(widest, size.Width + extra);
  };
  for (INT_PTR i = 0; i < m_arTicks.GetSize(); ++i) measure(m_arTicks[i].strText, m_arTicks[i].cKind, 0);
  for (INT_PTR i = 0; i < m_arSecondTicks.GetSize(); ++i)
    measure(m_arSecondTicks[i].strText, m_arSecondTicks[i].cKind, 0);
  if (m_dUnit > 1) measure(UnitText(m_dUnit, true), '0', 4);
  if (m_dSecondUnit > 1) measure(UnitText(m_dSecondUnit, false), '0', 4);
  return widest > 0 ? widest + 7 + 2 : 0;
}

}  // namespace miniplot
