/*
 * Turns the portfolio's period rows and those of its strategies into points and draws them as a
 * line, as bars or as filled areas. BuildPoints places the portfolio's rows at pixel positions,
 * then gives each strategy row the index of the portfolio period with its date, so both share one
 * x axis. The value range grows as points come in, and CompleteRange settles it at the end.
 * Drawing reads those results, so BuildPoints has to come first; m_bStrategiesBuilt and the size
 * of m_decimals hold drawing back while they are incomplete. Which strategies are ticked, and
 * their colours, is asked of the parent page at drawing time.
 */
#include "stratlab/graphs/systemportfoliographs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "legacykit.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/reports/systemportfoliographview.h"
#include "stratlab/series/bartimetext.h"

namespace {

constexpr COLORREF kRed = RGB(223, 2, 2);      // 0x0202DF
constexpr COLORREF kBlue = RGB(0, 0, 206);     // 0xCE0000
constexpr COLORREF kNavy = RGB(0, 0, 128);     // 0x800000
constexpr COLORREF kMaroon = RGB(128, 0, 0);   // 0x000080
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Flags of the older base library's date comparison.
constexpr int kDayChanged = 8, kWeekChanged = 4, kMonthChanged = 2, kYearChanged = 1;

using graphsteps::Trunc;

// A null list or an index outside it throws instead of reading past the array, so callers can use
// the row without a check of their own.
const GRAPH_PERIOD_PROFIT* RowAt(const CPtrArray* rows, INT_PTR i) {
  if (!rows || i < 0 || i >= rows->GetSize()) AfxThrowInvalidArgException();
  return static_cast<const GRAPH_PERIOD_PROFIT*>(rows->GetAt(i));
}

// The values of a list of rows for a value kind (0 accumulated, 1 period, 2 drawdown).
std::vector<double> RowValues(const CPtrArray* rows, int kind) {
  // A null list yields an empty vector, which the callers treat as a series without points.
  std::vector<double> values;
  const INT_PTR n = rows ? rows->GetSize() : 0;
  values.reserve(static_cast<size_t>(n));
  for (INT_PTR i = 0; i < n; ++i) {
    const GRAPH_PERIOD_PROFIT* row = RowAt(rows, i);
    values.push_back(kind == 1 ? double{row->Result} : double{row->Total});  // copies of the packed fields
  }
  // The drawdown is worked out from the accumulated totals read above, over the whole list at
  // once, because each value depends on the peak before it.
  if (kind == 2) values = CSystemPortfolioGraph::DrawDowns(values);
  return values;
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------

CSystemPortfolioGraph::CSystemPortfolioGraph() {
  // The values are scaled with range 1 against the right axis (see YOf), so the labels belong on
  // the right.
  m_bLabelsLeft = 0;
  m_bLabelsRight = 1;
}

CSystemPortfolioGraph::~CSystemPortfolioGraph() = default;

// The totals 5, 8, 6, 9 give 0, 0, -2, 0. A series that starts with a loss keeps a peak of zero
// until it rises to it: -3, -1, 2, 1 gives -3, -1, 0, -1. The result has as many entries as the
// input, so indexes match.
std::vector<double> CSystemPortfolioGraph::DrawDowns(const std::vector<double>& values) {
  std::vector<double> out;
  out.reserve(values.size());
  double peak = 0;
  bool first = true;
  for (double v : values) {
    if (first) {
      first = false;
      if (v > 0) {
        peak = v;
        out.push_back(0);
      } else {
        out.push_back(v);
      }
      continue;
    }
    const double d = v - peak;
    if (d >= 0) {
      peak = v;
      out.push_back(0);
    } else {
      out.push_back(d);
    }
  }
  return out;
}

CSystemPortfolioGraphView* CSystemPortfolioGraph::GetGraphView() const {
  return dynamic_cast<CSystemPortfolioGraphView*>(GetParent());
}

// An index outside the list, such as the -1 that means no strategy, counts as zero points; the
// drawing methods rely on this before they index m_strategies.
int CSystemPortfolioGraph::GetStrategyPointCount(int nStrategy) const {
  return nStrategy >= 0 && nStrategy < GetStrategyCount() ? static_cast<int>(m_strategies[nStrategy].size()) : 0;
}

const CTiv2DGraph::PointValue* CSystemPortfolioGraph::GetStrategyPoints(int nStrategy) const {
  return GetStrategyPointCount(nStrategy) > 0 ? m_strategies[nStrategy].data() : nullptr;
}

int CSystemPortfolioGraph::YOf(double dValue) const {
  const CRect& r = m_rcRightAxis;
  return ValueToY(dValue, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
}

// Half a spacing in from the plot's left, cut to a whole pixel: a left of 50 and a spacing of 7
// give 53.
int CSystemPortfolioGraph::FirstX() const { return Trunc(m_rcPlot.left + m_dSpacing * 0.5); }

void CSystemPortfolioGraph::CompleteRange() { WidenEqualRange(); }

// Rebuilds positions, values, boundary gaps and strategy points together. The portfolio's
// positions have to be filled before the strategies are handled, because strategy rows are looked
// up among them by date.
void CSystemPortfolioGraph::BuildPoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  // The range starts inside out, so the first value followed replaces both ends; for drawdowns the
  // upper end is left alone here and set in CompleteRange.
  m_dRange[1][0] = DBL_MAX;
  m_dRange[1][1] = -DBL_MAX;
  const int kind = ValueKind();
  auto follow = [this, kind](double y) {
    if (kind != kDrawDown) m_dRange[1][1] = std::max(m_dRange[1][1], y);
    m_dRange[1][0] = std::min(m_dRange[1][0], y);
  };
  const int x0 = FirstX();
  int last[4] = {x0, x0, x0, x0};
  const int gapOf[4] = {kGapDay, kGapWeek, kGapMonth, kGapYear};
  for (int& gap : m_nGap) gap = 0;
  // Keeps the widest pixel distance between two boundaries of one kind. With x0 at 10 and month
  // changes at 60 and 130, the month gap becomes 50 and then 70.
  auto raise = [&](int k, int x) {
    m_nGap[gapOf[k]] = std::max(m_nGap[gapOf[k]], x - last[k]);
    last[k] = x;
  };
  const std::vector<double> values = RowValues(m_pDataSource, kind);
  LONG previous = 0;
  for (int i = 0; i < m_nPointCount && i < static_cast<int>(values.size()); ++i) {
    const GRAPH_PERIOD_PROFIT* row = RowAt(m_pDataSource, i);
    // Computed from the index each time rather than by adding up, so rounding does not build up: a
    // spacing of 2.5 gives offsets 0, 2, 5, 7.
    const int x = i == 0 ? x0 : x0 + Trunc(i * m_dSpacing);
    m_pPositions[i].key = row->Stamp;
    m_pPositions[i].x = x;
    m_pValues[i] = {static_cast<double>(i), values[i]};
    follow(values[i]);
    // The first row has no predecessor and is compared with its own date.
    const int flags = legacykit::GetChangedDate(row->Date, i == 0 ? row->Date : previous);
    // A change of a larger unit is also a day boundary, and a year change is a month boundary too.
    // Raising the same kind twice at one x does no harm, since the second distance is 0.
    if (flags & kDayChanged) raise(0, x);
    if (flags & kWeekChanged) raise(0, x), raise(1, x);
    if (flags & kMonthChanged) raise(0, x), raise(2, x);
    if (flags & kYearChanged) raise(0, x), raise(2, x), raise(3, x);
    previous = row->Date;
  }

  // The strategies, placed on the portfolio's periods by date.
  m_strategies.clear();
  // Cleared while the strategies are rebuilt, so that a Redraw in between does not draw from a
  // half-filled list.
  m_bStrategiesBuilt = false;
  CSystemPortfolioGraphView* view = GetGraphView();
  CPtrArray lists;
  if (view) view->GetReportList(&lists);
  const int granularity = view ? view->GetPeriodKind() : 0;
  m_strategies.resize(static_cast<size_t>(lists.GetSize()));
  for (INT_PTR s = 0; s < lists.GetSize(); ++s) {
    const auto* rows = static_cast<const CPtrArray*>(lists.GetAt(s));
    const std::vector<double> own = RowValues(rows, kind);
    std::vector<PointValue>& points = m_strategies[static_cast<size_t>(s)];
    points.reserve(own.size());
    for (size_t j = 0; j < own.size(); ++j) {
      const GRAPH_PERIOD_PROFIT* row = RowAt(rows, static_cast<INT_PTR>(j));
      // The x of a strategy point is an index into m_pPositions, not a pixel; the pixel is looked
      // up when drawing.
      points.push_back({static_cast<double>(FindIndexOfDateTime(row->Stamp, granularity)), own[j]});
      // Strategies count towards the range whether ticked or not, so the scale does not depend on
      // the ticks.
      follow(own[j]);
    }
  }
  m_bStrategiesBuilt = true;
  // Has to come last, as it adjusts the range that all the points above have formed.
  CompleteRange();
}

// Until the strategies are built, the memory DC is only prepared and released, with no points
// drawn in between.
void CSystemPortfolioGraph::Redraw(int nReason) {
  if (m_bStrategiesBuilt) {
    CSimulationGraph::Redraw(nReason);
    return;
  }
  if (!GetSafeHwnd()) return;
  CDC dc;
  PrepareMemDC(dc);
  ReleaseMemDC(dc);
}

// A binary search, so the strategy's points must be in rising order of x. With points on 0, 2, 4,
// 6, 8 and a first visible index of 6, the match is at 3 and the result 2; with a first visible
// index of 5 there is no match and the result is -1.
int CSystemPortfolioGraph::FindStrategyStart(int nStrategy) {
  if (!m_bStrategiesBuilt || !m_pPositions) return 0;
  const int n = GetStrategyPointCount(nStrategy);
  if (n <= 0) return -1;
  const PointValue* points = m_strategies[static_cast<size_t>(nStrategy)].data();
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int m = (lo + hi) / 2;
    const double x = points[m].x;
    if (x == m_nFirst) return m > 1 ? m - 1 : m;
    if (x < m_nFirst)
      lo = m + 1;
    else
      hi = m - 1;
  }
  return -1;
}

// Looks at the two end points alone, which is enough while the points are in date order.
BOOL CSystemPortfolioGraph::OutsideVisible(int nStrategy) const {
  const int n = GetStrategyPointCount(nStrategy);
  if (n <= 0) return FALSE;
  const std::vector<PointValue>& points = m_strategies[static_cast<size_t>(nStrategy)];
  return points.front().x < m_nFirst || points.back().x > m_nLast;
}

void CSystemPortfolioGraph::DrawFrame(CDC* pDC, int nCaption) { DrawValueFrame(pDC, nCaption, false, 0); }

void CSystemPortfolioGraph::DrawZeroLine(CDC* pDC) {
  CPen black(PS_SOLID, 1, kBlack);
  CPen* old = pDC->SelectObject(&black);
  const int zero = YOf(0);
  pDC->MoveTo(m_rcPlot.left, zero);
  pDC->LineTo(m_rcPlot.right, zero);
  // The old pen goes back before the local one is destroyed, since GDI does not delete an object
  // that is still selected.
  pDC->SelectObject(old);
}

void CSystemPortfolioGraph::FillArea(CDC* pDC, const PointValue* pPoints, int nCount, BOOL bStrategy, COLORREF clr) {
  if (!pPoints || nCount <= 0 || !m_pPositions) return;
  auto xOf = [&](const PointValue& p) {
    // The date lookup may give an index outside the portfolio's periods, so a strategy's index is
    // pulled to the nearest end; the portfolio's own indexes need no clamping.
    const int index = bStrategy ? std::clamp(static_cast<int>(p.x), 0, m_nPointCount - 1) : static_cast<int>(p.x);
    return m_pPositions[index].x;
  };
  const int zero = YOf(0);
  // Room for the start on the zero line, the points, an optional drop back to zero and some spare.
  // For the values 0, -5, -3 that is 8 vertices: one start, three points, one drop, and three
  // repeats of the start that close the shape without adding area.
  std::vector<POINT> vertices(static_cast<size_t>(nCount) + 5);
  size_t k = 0;
  vertices[k++] = {xOf(pPoints[0]), zero};
  for (int i = 0; i < nCount; ++i) vertices[k++] = {xOf(pPoints[i]), YOf(pPoints[i].y)};
  if (pPoints[nCount - 1].y < 0) vertices[k++] = {xOf(pPoints[nCount - 1]), zero};
  while (k < vertices.size()) vertices[k++] = vertices[0];
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Polygon(vertices.data(), static_cast<int>(vertices.size()));
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

// ---- Accumulated profit ------------------------------------------------------------------

int CSystemPortfolioAccumProfitGraph::FirstX() const { return m_rcPlot.left + std::max(1, Trunc(m_dSpacing * 0.5)); }

// The base call comes first because it sets the number of strategies. A strategy keeps 2 decimals
// when there is no graph page to ask.
void CSystemPortfolioAccumProfitGraph::BuildPoints() {
  CSystemPortfolioGraph::BuildPoints();
  m_decimals.assign(m_strategies.size(), 2);
  if (CSystemPortfolioGraphView* view = GetGraphView())
    for (size_t s = 0; s < m_decimals.size(); ++s) m_decimals[s] = view->GetStrategyDecimals(static_cast<int>(s));
}

void CSystemPortfolioAccumProfitGraph::Redraw(int nReason) {
  // Different sizes mean that the strategies have been rebuilt but their decimals have not, so no
  // points are drawn yet.
  if (m_decimals.size() != m_strategies.size()) {
    if (!GetSafeHwnd()) return;
    CDC dc;
    PrepareMemDC(dc);
    ReleaseMemDC(dc);
    return;
  }
  CSystemPortfolioGraph::Redraw(nReason);
}

void CSystemPortfolioAccumProfitGraph::DrawGraph(CDC* pDC) {
  if (!m_pValues || !m_pPositions || m_nPointCount <= 0) return;
  const int saved = pDC->SaveDC();
  DrawFrame(pDC, 2);
  // Takes one point more on each side of the visible range, where there is one, so that the line
  // runs on to the plot's edges instead of stopping at the outermost visible points.
  const int from = std::max(m_nFirst - 1, 0), to = std::min(m_nLast + 1, m_nPointCount - 1);
  if (to >= from) {
    std::vector<POINT> points;
    for (int i = from; i <= to; ++i) points.push_back({m_pPositions[i].x, YOf(m_pValues[i].y)});
    CPen pen(PS_SOLID, 2, kRed);
    CPen* old = pDC->SelectObject(&pen);
    if (points.size() > 1) pDC->Polyline(points.data(), static_cast<int>(points.size()));
    pDC->SelectObject(old);
  }
  CSystemPortfolioGraphView* view = GetGraphView();
  for (int s = 0; s < GetStrategyCount(); ++s)
    if (view && view->IsStrategyChecked(s)) DrawStrategy(pDC, s);
  pDC->RestoreDC(saved);
}

void CSystemPortfolioAccumProfitGraph::DrawStrategy(CDC* pDC, int nStrategy) {
  const int n = GetStrategyPointCount(nStrategy);
  if (n <= 0 || !m_pPositions) return;
  CSystemPortfolioGraphView* view = GetGraphView();
  CPen pen(PS_SOLID, 1, view ? view->GetStrategyColor(nStrategy) : kBlack);
  CPen* old = pDC->SelectObject(&pen);
  const std::vector<PointValue>& points = m_strategies[static_cast<size_t>(nStrategy)];
  auto xOf = [&](const PointValue& p) { return m_pPositions[std::clamp(static_cast<int>(p.x), 0, m_nPointCount - 1)].x; };
  pDC->MoveTo(xOf(points[0]), YOf(points[0].y));
  const int bound = std::min(m_nLast + 1, m_nPointCount - 1);
  // The bound is a period index but is applied to the point number. Where a strategy's points lie
  // on distinct, rising periods, point j is on period j or later, so no visible point is cut off.
  for (int j = 1; j < n && j <= bound; ++j) pDC->LineTo(xOf(points[j]), YOf(points[j].y));
  pDC->SelectObject(old);
}

// Builds the pieces separately from drawing them, so ShowPointInfo can run through the same list
// for showing and for erasing. A ticked strategy without a point on this index adds nothing, and
// zero values are written as a plain black 0.
std::vector<CSystemPortfolioAccumProfitGraph::InfoText> CSystemPortfolioAccumProfitGraph::PointInfoTexts(
    int nIndex) const {
  std::vector<InfoText> texts;
  if (!CanShowPoint(nIndex)) return texts;
  if (m_bDateAxis)
    texts.push_back({FormatReportDateTime(m_pPositions[nIndex].key, m_nXAxisKind, m_bHideSeconds ? 0 : 1), kBlack});
  const double total = m_pValues[nIndex].y;
  if (total == 0) {
    texts.push_back({"0", kBlack});
  } else {
    CString text;
    FormatValue(&text, total, 0, -1);
    texts.push_back({text, kRed});
  }
  CSystemPortfolioGraphView* view = GetGraphView();
  for (int s = 0; s < GetStrategyCount(); ++s) {
    if (!view || !view->IsStrategyChecked(s)) continue;
    for (const PointValue& p : m_strategies[static_cast<size_t>(s)]) {
      if (p.x != nIndex) continue;
      if (p.y == 0) {
        texts.push_back({"0", kBlack});
      } else {
        const int decimals = s < static_cast<int>(m_decimals.size()) ? m_decimals[static_cast<size_t>(s)] : 2;
        texts.push_back({legacykit::ConvertDoubleToString(p.y, 1, 0, decimals, 0), view->GetStrategyColor(s)});
      }
      break;
    }
  }
  return texts;
}

// Erasing writes the same pieces again in white at the same places, so it covers the old text
// fully only while the ticks and values are those it was shown with.
void CSystemPortfolioAccumProfitGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex)) return;
  CClientDC dc(this);
  CreateNormalFont();
  CFont* oldFont = dc.SelectObject(&m_fontNormal);
  dc.SetViewportOrg(1, 1);
  dc.SetBkMode(TRANSPARENT);
  int x = m_rcPlot.left + 3;
  const int y = m_rcPlot.top + 3;
  for (const InfoText& piece : PointInfoTexts(nIndex)) {
    const COLORREF old = dc.SetTextColor(bErase ? kWhite : piece.colour);
    dc.TextOut(x, y, piece.text);
    dc.SetTextColor(old);
    x += dc.GetTextExtent(piece.text).cx + 10;
  }
  dc.SelectObject(oldFont);
  if (m_fontNormal.GetSafeHandle()) m_fontNormal.DeleteObject();
  NotePointShown(nIndex, bErase);
}

// ---- Profit and loss -----------------------------------------------------------------------

void CSystemPortfolioProfitLossGraph::CompleteRange() {
  WidenEqualRange();
  // Bars grow from zero, so zero has to be inside the range. Profits of 50 to 100 get a lower end
  // of -10; losses of -100 to -50 get an upper end of 5.
  if (m_dRange[1][0] > 0) m_dRange[1][0] = -std::fabs(m_dRange[1][1] / 10);
  if (m_dRange[1][1] < 0) m_dRange[1][1] = std::fabs(m_dRange[1][1] / 10);
}

void CSystemPortfolioProfitLossGraph::DrawGraph(CDC* pDC) {
  if (!m_pValues || !m_pPositions || m_nPointCount <= 0) return;
  const int saved = pDC->SaveDC();
  DrawFrame(pDC, 2);
  // With a strategy chosen, two half-width bars share the period. For a bar width of 9, h is 4:
  // the portfolio's bar runs from x-4 to x+1 and the strategy's from x+1 to x+6, and they do not
  // overlap because Rectangle leaves out its right edge. Without a strategy, one bar runs from x-4
  // to x+6.
  const int h = std::max(1, Trunc(m_dBarWidth * 0.5));
  const int w = m_nStrategy < 0 ? std::max(1, Trunc(m_dBarWidth)) : h;
  const int zero = YOf(0);
  CPen up(PS_SOLID, 1, kRed), down(PS_SOLID, 1, kBlue);
  CBrush upBrush(kRed), downBrush(kBlue);
  CPen* oldPen = pDC->SelectObject(&up);
  CBrush* oldBrush = pDC->SelectObject(&upBrush);
  for (int i = std::max(0, m_nFirst); i <= m_nLast && i < m_nPointCount; ++i) {
    const double v = m_pValues[i].y;
    if (v == 0) continue;
    const int left = m_pPositions[i].x - h, right = left + w + 1;
    pDC->SelectObject(v > 0 ? &up : &down);
    pDC->SelectObject(v > 0 ? &upBrush : &downBrush);
    // The top edge is passed first: a profit reaches from its value down to the zero line, a loss
    // from the zero line down to its value.
    if (v > 0)
      pDC->Rectangle(left, YOf(v), right, zero);
    else
      pDC->Rectangle(left, zero, right, YOf(v));
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  DrawStrategy(pDC, m_nStrategy);
  DrawZeroLine(pDC);
  pDC->RestoreDC(saved);
}

void CSystemPortfolioProfitLossGraph::DrawStrategy(CDC* pDC, int nStrategy) {
  const int n = GetStrategyPointCount(nStrategy);
  if (nStrategy < 0 || n <= 0 || !m_pPositions) return;
  int start = 0;
  // A start is searched for only when points lie outside the visible range; a result of -1 means
  // that nothing is drawn for this strategy.
  if (OutsideVisible(nStrategy)) {
    start = FindStrategyStart(nStrategy);
    if (start < 0) return;
  }
  const int h = std::max(1, Trunc(m_dBarWidth * 0.5));
  const int bound = std::min(m_nLast + 1, m_nPointCount - 1);
  const int zero = YOf(0);
  CPen up(PS_SOLID, 1, kNavy), down(PS_SOLID, 1, kMaroon);
  CBrush upBrush(kNavy), downBrush(kMaroon);
  CPen* oldPen = pDC->SelectObject(&up);
  CBrush* oldBrush = pDC->SelectObject(&upBrush);
  const std::vector<PointValue>& points = m_strategies[static_cast<size_t>(nStrategy)];
  for (int j = start; j <= bound && j < n; ++j) {
    const PointValue& p = points[static_cast<size_t>(j)];
    // Skips the earlier point the search may have stepped back to, and keeps the index below
    // m_nPointCount before it is used on m_pPositions.
    if (p.x < m_nFirst || p.x > bound || p.y == 0) continue;
    const int left = m_pPositions[static_cast<int>(p.x)].x + 1, right = left + h + 1;
    pDC->SelectObject(p.y > 0 ? &up : &down);
    pDC->SelectObject(p.y > 0 ? &upBrush : &downBrush);
    if (p.y > 0)
      pDC->Rectangle(left, YOf(p.y), right, zero);
    else
      pDC->Rectangle(left, zero, right, YOf(p.y));
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

// ---- Drawdown ------------------------------------------------------------------------------

void CSystemPortfolioFundDrawDownGraph::CompleteRange() {
  // Without points the lower end is still DBL_MAX and is taken as 0. The upper end is then a tenth
  // of the deepest drawdown, so -50 gives a range of -50 to 5. Both ends are equal only when there
  // is no drawdown at all, and the range becomes -1 to 1.
  if (m_dRange[1][0] == DBL_MAX) m_dRange[1][0] = 0;
  m_dRange[1][1] = std::fabs(m_dRange[1][0] / 10);
  if (m_dRange[1][0] == m_dRange[1][1]) {
    m_dRange[1][0] = -1;
    m_dRange[1][1] = 1;
  }
}

void CSystemPortfolioFundDrawDownGraph::DrawGraph(CDC* pDC) {
  if (!m_pValues || !m_pPositions || m_nPointCount <= 0) return;
  const int saved = pDC->SaveDC();
  DrawFrame(pDC, 8);
  // The order decides what stays visible: the strategy's area covers the portfolio's, and the zero
  // line lies on top of both.
  FillArea(pDC, m_pValues, m_nPointCount, FALSE, kRed);
  DrawStrategy(pDC, m_nStrategy);
  DrawZeroLine(pDC);
  pDC->RestoreDC(saved);
}

void CSystemPortfolioFundDrawDownGraph::DrawStrategy(CDC* pDC, int nStrategy) {
  const int n = GetStrategyPointCount(nStrategy);
  if (nStrategy < 0 || n <= 0) return;
  // The search serves only as a test here; the area is filled from the strategy's first point to
  // its last.
  if (OutsideVisible(nStrategy) && FindStrategyStart(nStrategy) < 0) return;
  FillArea(pDC, m_strategies[static_cast<size_t>(nStrategy)].data(), n, TRUE, kBlue);
}
