/*
 * Turns the caller's flat result list into screen points and draws them with their axes and
 * legend. SetData has to come before InitGraph, which hands the work to the inherited
 * BuildAndDraw. SetPointCount derives the spacing that BuildPoints uses to place the points while
 * it collects the value range. DrawGraph and the legend then read what was built; DrawGraph also
 * records the colours of the later series, so that the legend can match them.
 */
#include "stratlab/graphs/optimizedpointgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "legacykit.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/graphs/seededcolors.h"

namespace {

// Marks a missing result and is compared exactly, so it must reach the graph unchanged by
// arithmetic.
constexpr double kNotAvailable = -DBL_MAX;
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGridGrey = 0xC0C0C0;
constexpr int kMarkerRadius = 5, kCircle = 1;
constexpr DWORD kBlackOutline = 0x20000;

using graphsteps::Trunc;

int TextWidth(CDC* pDC, const CString& text) { return pDC->GetTextExtent(text).cx; }

}  // namespace

COptimizedPointGraph::COptimizedPointGraph() {
  m_bLabelsLeft = 0;
  m_bLabelsRight = 1;
  m_bDateAxis = 0;  // the x labels are the stored keys, not dates or point numbers
}

void COptimizedPointGraph::SetData(CPtrArray* pXValues, CPtrArray* pResults, CPtrArray* pZValues, int nLineMode) {
  m_pXValues = pXValues;
  m_pResults = pResults;
  m_pZValues = pZValues;
  m_nLineMode = nLineMode;
}

// The lower limit of 1 matters when many points share a narrow plot: FitToView divides by this
// value.
int COptimizedPointGraph::Step() const { return std::max(1, Trunc(m_dSpacing)); }

// Series 0 to 10 use the fixed table; series 12 reads m_extraColors[1]. Black is returned for a
// negative number or for a series that has not been drawn yet.
COLORREF COptimizedPointGraph::SeriesColor(int s) const {
  if (s >= 0 && s < 11) return kSeriesColors[s];
  const size_t extra = static_cast<size_t>(s - 11);
  return s > 0 && extra < m_extraColors.size() ? m_extraColors[extra] : kBlack;
}

// ---- Building ------------------------------------------------------------------------------

void COptimizedPointGraph::InitGraph() {
  if (!m_pXValues || !m_pResults || !GetSafeHwnd()) return;
  BuildAndDraw([this] { return m_pValues && m_pPositions; });
}

void COptimizedPointGraph::SetPointCount() {
  m_nPointCount = m_pXValues ? static_cast<int>(m_pXValues->GetSize()) : 0;
  // Dividing by one more than the count leaves a gap at both ends: 7 points in 400 pixels are 50
  // apart, at 50 to 350 from the left edge.
  m_dSpacing = std::max(0.0, static_cast<double>(m_rcPlot.right - m_rcPlot.left) / (m_nPointCount + 1));
  m_dBarWidth = m_dSpacing >= 3 ? 0.75 * m_dSpacing : 1;
  m_nFirst = 0;
  // Without points this is -1, so a loop from m_nFirst to m_nLast does not run.
  m_nLast = m_nPointCount - 1;
}

void COptimizedPointGraph::BuildPoints() {
  AllocPositions();
  m_series.clear();
  RenewPointValues(m_pValues);
  if (!m_pValues || !m_pPositions || !m_pXValues || !m_pResults) return;
  // The range starts inverted so that the first available result sets both ends; ends still
  // untouched after the loop become 0.
  m_dRange[1][0] = DBL_MAX;
  m_dRange[1][1] = -DBL_MAX;
  const auto widen = [this](double result) {
    if (result == kNotAvailable) return;
    m_dRange[1][0] = std::min(m_dRange[1][0], result);
    m_dRange[1][1] = std::max(m_dRange[1][1], result);
  };
  const bool two = m_pZValues != nullptr;
  if (two) m_series.resize(static_cast<size_t>(m_pZValues->GetSize()));
  const INT_PTR rows = m_pResults->GetSize();
  const int x0 = m_rcPlot.left + Step();
  INT_PTR r = 0;
  for (int j = 0; j < m_nPointCount; ++j) {
    const double key = At(m_pXValues, j);
    // The key keeps the whole part alone (0.75 becomes 0); the axis labels read the caller's list
    // instead.
    m_pPositions[j].key = static_cast<LONGLONG>(key);
    m_pValues[j].x = j;
    if (two) {
      // r runs on through the flat list across all keys: with 2 series, key 2 of series 1 takes
      // result 2 * 2 + 1 = 5. Each series gains at most one point per key, so a point's place in
      // its run equals its key index, which LegendTexts relies on. A short result list ends the
      // later runs early.
      for (size_t s = 0; s < m_series.size() && r < rows; ++s, ++r) {
        const double result = At(m_pResults, r);
        widen(result);
        m_series[s].push_back({At(m_pZValues, static_cast<INT_PTR>(s)), static_cast<double>(j), result});
      }
    } else if (r < rows) {
      m_pValues[j].y = At(m_pResults, r);
      widen(m_pValues[j].y);
      ++r;
    }
    // Each offset is cut from the full product, so rounding does not add up: a spacing of 2.5
    // gives 0, 2, 5, 7.
    m_pPositions[j].x = j == 0 ? x0 : x0 + Trunc(j * m_dSpacing);
  }
  if (m_dRange[1][0] == DBL_MAX) m_dRange[1][0] = 0;
  if (m_dRange[1][1] == -DBL_MAX) m_dRange[1][1] = 0;
  // A flat range gets some height, so a single value of 40 is drawn on a scale from 39 to 41.
  if (m_dRange[1][0] == m_dRange[1][1]) {
    m_dRange[1][0] -= 1;
    m_dRange[1][1] += 1;
  }
}

// Puts point m_nFirst at the left offset and the others around it. With m_nFirst 3 and a spacing
// of 10, point 1 lies 20 pixels to its left and point 5 lies 20 to its right.
void COptimizedPointGraph::RecalcPositions() {
  if (!m_pPositions || m_nPointCount <= 0) return;
  const int x0 = m_rcPlot.left + Step();
  for (int i = 0; i < m_nPointCount; ++i)
    m_pPositions[i].x = i >= m_nFirst ? x0 + Trunc((i - m_nFirst) * m_dSpacing) : x0 - Trunc((m_nFirst - i) * m_dSpacing);
}

void COptimizedPointGraph::FitToView() {
  if (!m_pPositions || m_nPointCount <= 0) return;
  const int firstX = m_pPositions[0].x, lastX = m_pPositions[m_nPointCount - 1].x;
  // With the first point in view or the last one past the right edge there is no gap to fill, so
  // m_nFirst stays.
  if (firstX >= m_rcPlot.left || lastX > m_rcPlot.right) {
    RecalcPositions();
    return;
  }
  // Scrolls back by as many whole steps as fit between the last point and the right edge, less
  // half a spacing. With the edge at 500, a spacing of 20 and the last point at 430, that is (500
  // - 10 - 430) / 20 = 3 points.
  m_nFirst = std::max(0, m_nFirst - (m_rcPlot.right - Trunc(m_dSpacing / 2) - lastX) / Step());
  RecalcPositions();
}

// ---- Drawing -------------------------------------------------------------------------------

CString COptimizedPointGraph::IndexLabel(double dValue) const {
  CString text;
  text.Format("%f", legacykit::CalcDoubleValidNumber(dValue, GetDecimals()));
  // The zeros go before the point: 10.000000 becomes "10." and then "10", while 2.500000 becomes
  // "2.5". Without a decimal point nothing is trimmed, or 100 would turn into 1.
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

void COptimizedPointGraph::DrawIndexAxis(CDC* pDC) {
  if (!m_pPositions || !m_pValues || !m_pXValues || m_nPointCount <= 0) return;
  CString last;
  last.Format("%d", Trunc(m_pValues[m_nPointCount - 1].x));
  const int width = TextWidth(pDC, last), y0 = m_rcXAxis.top;
  // Labels must stand more than three text widths apart. With a width of 14 and a spacing of 8 the
  // limit is 42 pixels: majors 1, 2 and 5 give 8, 16 and 40, so the loop stops at 10, with minor
  // 5.
  long long major = 1, minor = 1, previous = 0;
  // Majors 1, 2, 5, 10, 20, 50 ...; the cap keeps a zero spacing from looping for ever.
  for (int d = 1; 3LL * width >= static_cast<long long>(major * m_dSpacing) && major < (1LL << 50); ++d) {
    // The minor step follows the major: 1 for majors 2 and 5, 5 for 10, 10 for 20 and 50, 50 for
    // 100.
    if (d % 3 == 1) {
      previous = major;
      major *= 2;
      minor = previous;
    } else if (d % 3 == 2) {
      major = previous * 5;
    } else {
      minor = major;
      major *= 2;
    }
  }
  // When majors are 30 pixels apart or less, separate minor ticks are dropped.
  if (static_cast<long long>(major * m_dSpacing) <= 30) minor = major;
  CPen black(PS_SOLID, 1, kBlack), dotted(PS_DOT, 1, kGridGrey);
  CPen* oldPen = pDC->SelectObject(&black);
  HDC dc = pDC->GetSafeHdc();
  for (int i = std::max(0, m_nFirst); i <= std::min(m_nLast, m_nPointCount - 1); ++i) {
    // Ticks count points from 1, so a major step of 5 labels indexes 4, 9 and so on, each with its
    // own key.
    const long long n = i + 1;
    const int x = m_pPositions[i].x;
    if (n % minor == 0) DrawTick(dc, x, y0, 2, black);
    if (n % major == 0) {
      DrawTick(dc, x, y0, 5, black);
      DrawGridLine(dc, x, m_rcPlot.top, m_rcPlot.bottom, dotted);
      ::SelectObject(dc, black);
      const CString text = IndexLabel(At(m_pXValues, i));
      DrawLabel(dc, x - TextWidth(pDC, text) / 2, y0 + 7, text, FALSE);
    }
  }
  pDC->SelectObject(oldPen);
}

void COptimizedPointGraph::DrawGraph(CDC* pDC) {
  const int saved = pDC->SaveDC();
  const CRect& axis = m_rcRightAxis;
  const double low = m_dRange[1][0], high = m_dRange[1][1];
  DrawValueAxis(pDC, low, high, axis.left, axis.top, axis.right, axis.bottom);
  DrawIndexAxis(pDC);
  // Clipping starts after the axes are drawn, so their ticks and labels are not cut; RestoreDC
  // lifts it again.
  pDC->IntersectClipRect(m_rcPlot.left + 2, m_rcPlot.top + 1, m_rcPlot.right, m_rcPlot.bottom);
  // A new generator on each draw repeats the same sequence, and m_extraColors is refilled in step
  // with it.
  SeededColors colors;
  m_extraColors.clear();
  const auto yOf = [&](double v) { return ValueToY(v, low, high, axis.left, axis.top, axis.right, axis.bottom); };
  // One run of markers, joined by a line of the same colour in line mode.
  const auto drawRun = [&](COLORREF color, int count, auto point) {
    CPen pen(PS_SOLID, 1, color);
    CPen* oldPen = m_nLineMode ? pDC->SelectObject(&pen) : nullptr;
    for (int k = 0; k < count; ++k) {
      const CPoint at = point(k);
      DrawMarker(pDC, at.x, at.y, kMarkerRadius, color, kCircle, kBlackOutline);
      if (!m_nLineMode) continue;
      if (k == 0)
        pDC->MoveTo(at);
      else
        pDC->LineTo(at);
    }
    // The pen is local to this run and must leave the DC before it is destroyed.
    if (oldPen) pDC->SelectObject(oldPen);
  };
  if (m_pZValues) {
    for (size_t s = 0; s < m_series.size(); ++s) {
      COLORREF color = s < 11 ? kSeriesColors[s] : colors.Next(255);
      if (s >= 11) m_extraColors.push_back(color);
      const std::vector<SeriesPoint>& run = m_series[s];
      drawRun(color, static_cast<int>(run.size()), [&](int k) {
        const int index = std::clamp(Trunc(run[static_cast<size_t>(k)].index), 0, m_nPointCount - 1);
        return CPoint(m_pPositions[index].x, yOf(run[static_cast<size_t>(k)].result));
      });
    }
  } else {
    drawRun(kSeriesColors[0], m_nPointCount, [&](int j) { return CPoint(m_pPositions[j].x, yOf(m_pValues[j].y)); });
  }
  pDC->RestoreDC(saved);
}

// ---- The legend ----------------------------------------------------------------------------

std::vector<CString> COptimizedPointGraph::LegendTexts(int nIndex) const {
  std::vector<CString> texts;
  if (!m_pPositions || !m_pValues || nIndex < 0 || nIndex >= m_nPointCount) return texts;
  if (m_pZValues) {
    texts.push_back(m_strSeriesCaption);
    for (const std::vector<SeriesPoint>& run : m_series) {
      // Results fill the series in turn, so no later run is longer than this one. With 5 results
      // in 2 series the runs hold 3 and 2 points, and index 2 shows the first series alone.
      if (run.empty() || static_cast<size_t>(nIndex) >= run.size()) break;
      const SeriesPoint& p = run[static_cast<size_t>(nIndex)];
      CString text;
      if (p.result == 0) {
        text.Format("%g : 0", p.value);
      } else if (p.result == kNotAvailable) {
        text.Format("%g : N/A", p.value);
      } else {
        CString result;
        FormatValue(&result, p.result, 1, -1);
        text.Format("%g : %s", p.value, result.GetString());
      }
      texts.push_back(text);
    }
  } else {
    texts.push_back(m_strPointCaption);
    CString value = "0";
    if (m_pValues[nIndex].y != 0) FormatValue(&value, m_pValues[nIndex].y, 1, -1);
    texts.push_back(value);
  }
  return texts;
}

// Erasing writes the same texts in white at the same place, so it needs the index that was shown
// and unchanged data.
void COptimizedPointGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  const std::vector<CString> texts = LegendTexts(nIndex);
  if (texts.empty()) return;
  CClientDC dc(this);
  dc.SetViewportOrg(1, 1);
  CreateNormalFont();
  CFont* oldFont = dc.SelectObject(&m_fontNormal);
  dc.IntersectClipRect(m_rcPlot.left + 2, m_rcPlot.top + 1, m_rcPlot.right, m_rcPlot.bottom);
  dc.SetBkMode(TRANSPARENT);
  int x = m_rcPlot.left + 3;
  const int y = m_rcPlot.top + 3;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The caption in black, then each series' text in its colour (the one value in series 1's).
    const COLORREF color = i == 0 ? kBlack : m_pZValues ? SeriesColor(static_cast<int>(i - 1)) : kSeriesColors[0];
    dc.SetTextColor(bErase ? kWhite : color);
    dc.TextOut(x, y, texts[i]);
    x += dc.GetTextExtent(texts[i]).cx + 10;
  }
  dc.SelectObject(oldFont);
  // The font is made anew on each call, and is deleted once the DC has its old font back.
  if (m_fontNormal.GetSafeHandle()) m_fontNormal.DeleteObject();
  m_nInfoIndex = bErase ? -1 : nIndex;
}
