// The profit chart of a strategy simulation: its equity curve in a pane of its own.
#include "stratlab/objects/profitchart.h"

#include <algorithm>
#include <new>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/captiontips.h"
#include "stratlab/objects/scalepush.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {
constexpr UINT kProfitWords = 60367;  // "策略盈利|盈利"

// Item 0 is the part before the bar and any other item the part after it, so "A|B" gives "A" and
// "B". Without a bar, item 0 gets the whole string and the others an empty one.
CString WordOf(int nItem) {
  const CString words = legacykit::LoadResString(kProfitWords);
  const int bar = words.Find('|');
  if (bar < 0) return nItem == 0 ? words : CString();
  return nItem == 0 ? words.Left(bar) : words.Mid(bar + 1);
}

// A range of one value widened: -100 to 100 around 0, else 5% of the value either side.
void WidenFlatRange(double& low, double& high) {
  // Only exactly equal limits are widened, since a range without height cannot spread values over
  // the pane. Any other range passes unchanged.
  if (low != high) return;
  // The original value is kept because low is overwritten before high is computed. Taking the
  // minimum and maximum keeps the order right for negative values: 200 becomes 190 to 210, and
  // -200 becomes -210 to -190.
  const double v = low;
  if (v == 0) low = -100, high = 100;
  else low = std::min(v - 0.05 * v, v + 0.05 * v), high = std::max(v - 0.05 * v, v + 0.05 * v);
}

// The stem of a value from the zero line up or down to y.
void DrawStem(CDC* pDC, int x, int zeroY, int y) {
  pDC->MoveTo(x, zeroY);
  pDC->LineTo(x, y);
}
}  // namespace

// There is no formula behind this chart, so the base class gets an empty formula record and the
// values come from the simulation's result list. Settings arrive separately through SetSettings;
// until then Draw paints nothing and drops its points.
CProfitChart::CProfitChart(CSystem* pSimulation, CStock* pStock)
    : CFormulaChart(FORMULA_OBJECT_PROFITCHART, _FORMULA_BASICINFO(), pStock), m_pSimulation(pSimulation) {
  if (pSimulation) m_SelectFormula.name = pSimulation->GetName();
}

// The chart owns its point records and saved scale states and frees both here. The simulation is
// not owned, but a non-null pointer is dereferenced, so it must still be alive at this moment.
CProfitChart::~CProfitChart() {
  FreePointsFrom(0);
  // The simulation's link is cleared only while it still points to this chart, so a chart that has
  // since taken its place stays attached.
  if (m_pSimulation && m_pSimulation->GetProfitChart() == this) m_pSimulation->SetProfitChart(nullptr);
  while (!GetScaleStack()->IsEmpty()) delete static_cast<SCALE_STATE*>(GetScaleStack()->RemoveTail());
}

// The settings are borrowed, not copied: CalcRange, PushScale and PopScale write back into them,
// so they must outlive their use here. With bExisting set, the chart keeps the pane it already
// has.
int CProfitChart::SetSettings(CSubCanvas* pPane, STRATEGY_TRADE_SETTINGS* pSettings, int bExisting) {
  m_pSettings = pSettings;
  if (!bExisting) {
    CSubCanvas* pane = pPane;
    // Without a given pane the price chart's pane is used. If there is none either, the pane is
    // left as it was.
    if (pane == nullptr && m_pStock && m_pStock->GetPriceChart()) pane = m_pStock->GetPriceChart()->GetSubCanvas();
    if (pane) SetSubCanvas(pane);
  }
  return 1;
}

// Any sizing method other than 0 counts as percent. This moves the base line from 0 to 100 and
// changes the default range used when there are no results.
int CProfitChart::IsPercent() const { return m_pSettings && m_pSettings->Trade.SizingMethod != 0 ? 1 : 0; }

// The values are in the first table of the simulation's result list. An empty table is returned as
// null, so a non-null result has at least one entry. The table stays the simulation's and is
// fetched anew on each call.
CPtrArray* CProfitChart::ProfitList() const {
  if (m_pSimulation == nullptr || m_pSimulation->GetResultList() == nullptr) return nullptr;
  CPtrArray* list = m_pSimulation->GetResultList();
  if (list->GetSize() <= 0) return nullptr;
  auto* table = static_cast<CPtrArray*>(list->GetAt(0));
  return table && table->GetSize() > 0 ? table : nullptr;
}

// Out-of-range indexes and empty entries give 0, which a caller cannot tell from an equity of 0.
// Callers that need the difference check the index against ProfitList first.
double CProfitChart::ValueAt(int nIndex) const {
  CPtrArray* table = ProfitList();
  if (table == nullptr || nIndex < 0 || nIndex >= table->GetSize()) return 0;
  const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(nIndex));
  return bar ? bar->Equity : 0;
}

// The pool and its two parallel arrays are cut to the same length, so an index means the same
// point in all three. Records are deleted before the cut because CPtrArray does not free what its
// pointers refer to. With 100 records and nFirst 60, records 99 down to 60 go.
void CProfitChart::FreePointsFrom(int nFirst) {
  for (INT_PTR i = m_PointPool.GetSize() - 1; i >= nFirst; --i) delete static_cast<PROFIT_POINT*>(m_PointPool.GetAt(i));
  if (nFirst < m_PointPool.GetSize()) m_PointPool.SetSize(nFirst);
  if (nFirst < m_DrawnPositions.GetSize()) m_DrawnPositions.SetSize(nFirst);
  if (nFirst < m_DrawnValues.GetSize()) m_DrawnValues.SetSize(nFirst);
  m_nPointsUsed = std::min(m_nPointsUsed, nFirst);
}

// Records are reused between draws: Draw sets the used count to 0, and a new record is made only
// when the pool runs out. For each point, nPosition tells DrawTracker whether it is in view
// (negative means it is not), and nValue is the index of its value.
void CProfitChart::AddPoint(int x, int y, int nPosition, int nValue) {
  try {
    if (m_nPointsUsed >= m_PointPool.GetSize()) {
      auto* point = new PROFIT_POINT{};
      // Until Add succeeds nothing else refers to the record, so it is deleted here if growing the
      // pool fails.
      try {
        m_PointPool.Add(point);
      } catch (...) {
        delete point;
        throw;
      }
    }
    auto* point = static_cast<PROFIT_POINT*>(m_PointPool.GetAt(m_nPointsUsed));
    point->x = static_cast<int16_t>(x);
    point->y = static_cast<int16_t>(y);
    // Positions are stored as DWORD, so -1 becomes a large number. DrawTracker casts back to int
    // to recognise it.
    m_DrawnPositions.SetAtGrow(m_nPointsUsed, static_cast<DWORD>(nPosition));
    m_DrawnValues.SetAtGrow(m_nPointsUsed, static_cast<DWORD>(nValue));
    // The count rises only after both arrays are written. If one of them fails to grow, the record
    // stays unused and the next point takes the same slot.
    ++m_nPointsUsed;
  } catch (...) {
    // A point record that cannot be made is skipped.
  }
}

void CProfitChart::CalcVisibleData() {
  // Everything is reset first, so that each early return below leaves "nothing visible" rather
  // than the range of an earlier view. The left and right x values are not reset and count only
  // while their flag is set.
  m_nVisibleFirst = m_nVisibleLast = -1;
  m_nVisiblePosFirst = m_nVisiblePosLast = -1;
  m_bLeft = m_bRight = 0;
  m_nLeftIndex = m_nRightIndex = -1;
  CPtrArray* table = ProfitList();
  CXPoint* xpoint = GetXPoint();
  auto* main = m_pStock ? dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart()) : nullptr;
  if (table == nullptr || xpoint == nullptr || main == nullptr) return;
  int viewFirst = 0, viewLast = -1;
  xpoint->GetViewIndexRange(viewFirst, viewLast);
  if (viewLast < viewFirst) return;
  // The view range is in positions, the profit table in bar indexes. The pair is mapped here,
  // while viewFirst and viewLast stay as positions for walking the position list.
  int first = viewFirst, last = viewLast;
  main->MapBarIndexPair(&first, &last);
  const int size = static_cast<int>(table->GetSize());
  // Nothing is visible when both ends lie before the table or both after it. A range that overlaps
  // only partly is clamped below: bars -5 to 20 with a table of 15 become 0 to 14.
  if ((first < 0 && last < 0) || (first >= size && last >= size) || last < first) return;
  m_nVisibleFirst = std::max(first, 0);
  m_nVisibleLast = std::min(last, size - 1);
  m_nVisiblePosFirst = viewFirst;
  m_nVisiblePosLast = viewLast;
  int positions = 0;
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  const double spacing = xpoint->GetBarSpacing();
  if (list && positions > 0) {
    // The nearest bar outside each edge is remembered, one bar spacing beyond the outermost
    // position, so the curve can run on to the edge of the pane. With first visible bar 10, that
    // is bar 9. At the start or end of the table there is no such bar.
    if (m_nVisibleFirst > 0) {
      m_bLeft = 1;
      m_nLeftIndex = m_nVisibleFirst - 1;
      m_nLeftX = static_cast<int>(list[0].x - spacing);
    }
    if (m_nVisibleLast < size - 1) {
      m_bRight = 1;
      m_nRightIndex = m_nVisibleLast + 1;
      m_nRightX = static_cast<int>(list[positions - 1].x + spacing);
    }
  }
}

// The low four bits of yStyle choose the range: 2 takes the limits stored in the settings, 1 fits
// the visible bars, and other values fit the whole table. The data range is set before that
// choice, so it covers the whole table in each mode.
void CProfitChart::CalcRange() {
  CalcVisibleData();
  CPtrArray* table = ProfitList();
  double low = 0, high = 0;
  if (table == nullptr) {
    // Without results the range is centred on the base line: 0 to 200 around 100 in percent,
    // otherwise -100 to 100 around 0.
    low = IsPercent() ? 0 : -100;
    high = IsPercent() ? 200 : 100;
  } else {
    low = high = ValueAt(0);
    for (int i = 1; i < table->GetSize(); ++i) low = std::min(low, ValueAt(i)), high = std::max(high, ValueAt(i));
    WidenFlatRange(low, high);
  }
  SetDataRange(low, high);
  SetViewRange(low, high);
  SetScaleRange(low, high);
  const int mode = m_pSettings ? m_pSettings->ProfitChart.yStyle & 0x0F : 0;
  if (mode == 2 && m_pSettings) {
    SetViewRange(m_pSettings->ProfitChart.MinValue, m_pSettings->ProfitChart.MaxValue);
    SetScaleRange(m_pSettings->ProfitChart.MinValue, m_pSettings->ProfitChart.MaxValue);
    // Returning here keeps the stored limits as they are, since the last line of the method would
    // overwrite them with the computed ones.
    return;
  }
  // When no bar is visible, the range of the whole table set above stays in force.
  if (mode == 1 && m_nVisibleFirst >= 0) {
    low = high = ValueAt(m_nVisibleFirst);
    for (int i = m_nVisibleFirst + 1; i <= m_nVisibleLast; ++i)
      low = std::min(low, ValueAt(i)), high = std::max(high, ValueAt(i));
    WidenFlatRange(low, high);
    SetScaleRange(low, high);
    SetViewRange(low, high);
  }
  // The range in use is stored in the settings, so in the modes other than 2 their limits follow
  // the data on each call.
  if (m_pSettings) m_pSettings->ProfitChart.MinValue = low, m_pSettings->ProfitChart.MaxValue = high;
}

// Bars with at least one fill are counted. In per-trade display a position must also have exited
// on that bar: with fills at 3, 7 and 9 and an exit at 7, only 7 counts, otherwise all three. The
// result is in ascending order, which Draw and GetCaptionText rely on.
std::vector<int> CProfitChart::CountedTradeBars() {
  std::vector<int> bars;
  CPtrArray* table = ProfitList();
  if (table == nullptr || m_pSettings == nullptr) return bars;
  const bool perTrade = m_pSettings->ProfitChart.DisplaySignal == 1;
  std::vector<int> closedAt;
  if (perTrade) {
    CPtrArray* positions = m_pSimulation ? m_pSimulation->GetExecutePositionInfo() : nullptr;
    for (INT_PTR i = 0; positions && i < positions->GetSize(); ++i) {
      const auto* position = static_cast<const POSITION_INFO*>(positions->GetAt(i));
      // Positions with a negative exit bar have no bar to match and are left out.
      if (position && position->ExitBar >= 0) closedAt.push_back(position->ExitBar);
    }
    // The binary search below needs sorted input, and positions are not assumed to be listed by
    // exit bar. Several exits on one bar do no harm.
    std::sort(closedAt.begin(), closedAt.end());
  }
  for (int i = 0; i < table->GetSize(); ++i) {
    const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(i));
    if (bar == nullptr || bar->Fills == nullptr || bar->Fills->GetSize() == 0) continue;
    if (perTrade && !std::binary_search(closedAt.begin(), closedAt.end(), i)) continue;
    bars.push_back(i);
  }
  return bars;
}

int CProfitChart::BaseY() { return GetYPos(IsPercent() ? 100 : 0); }

// Besides painting, this rebuilds the points, trade bars and trade x values that HitTestSeries and
// DrawTracker read, so those two reflect the last draw. It refreshes the visible bars but not the
// value range, which CalcRange sets.
void CProfitChart::Draw(CDC* pDC) {
  // Only the count is reset. The records stay in the pool for AddPoint to refill, and the surplus
  // is freed at the end.
  m_nPointsUsed = 0;
  m_TradeBars.clear();
  m_TradeXs.clear();
  CSubCanvas* pane = GetSubCanvas();
  CXPoint* xpoint = GetXPoint();
  auto* main = m_pStock ? dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart()) : nullptr;
  CalcVisibleData();
  if (pDC == nullptr || m_pSettings == nullptr || pane == nullptr || xpoint == nullptr || main == nullptr ||
      m_nVisibleFirst < 0 || IsHidden()) {
    // A chart that is not painted must not leave old points behind to be hit or given handles.
    FreePointsFrom(0);
    return;
  }
  const PROFITCHART_INFO& info = m_pSettings->ProfitChart;
  CPen pen, rising, falling;
  pen.CreatePen(info.LineStyle, info.LineWeight, static_cast<COLORREF>(info.ChartColor));
  rising.CreatePen(info.LineStyle, info.LineWeight, static_cast<COLORREF>(info.ProfitColor));
  falling.CreatePen(info.LineStyle, info.LineWeight, static_cast<COLORREF>(info.LossColor));
  CBrush brush(static_cast<COLORREF>(info.ChartColor)), risingBrush(static_cast<COLORREF>(info.ProfitColor)),
      fallingBrush(static_cast<COLORREF>(info.LossColor));
  const CRect chart = pane->GetChartRect();
  const int savedRop = BeginClip(pDC, chart.left, chart.top, chart.right, chart.bottom, R2_COPYPEN);
  CPen* oldPen = pDC->SelectObject(&pen);
  if (info.BaseLine) {
    CPen base(PS_SOLID, 1, static_cast<COLORREF>(info.BaseLineColor));
    pDC->SelectObject(&base);
    const int y = BaseY();
    pDC->MoveTo(chart.left, y);
    pDC->LineTo(chart.right, y);
    // The base line's pen is destroyed at the end of this block, so the chart pen has to be
    // selected again first.
    pDC->SelectObject(&pen);
  }
  // Trade points (per trade, or for the trade marks): the counted bars in view, with the last
  // one before and the next one after it.
  m_TradeBars.clear();
  m_TradeXs.clear();
  const bool perTrade = info.DisplaySignal == 1;
  if (perTrade || info.ViewEntryExit) {
    int positions = 0;
    const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
    const double spacing = xpoint->GetBarSpacing();
    CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
    const int barCount = m_pStock->GetMainStockDataCount();
    // The x of a bar: its position in view, or one bar spacing per bar past either edge.
    auto xOfBar = [&](int nBar) {
      if (list == nullptr || positions <= 0) return 0;
      // A bar outside the stock's data gets the key -1 in place of a stamp, and its x is then
      // worked out from the edges below.
      const LONGLONG key = nBar >= 0 && nBar < barCount ? CBasicChart::KeyStamp(bars[nBar]) : -1;
      for (int p = 0; p < positions; ++p)
        if (list[p].stamp == key) return static_cast<int>(list[p].x);
      // With first visible bar 50 at x 20 and a spacing of 8, bar 47 lies at 20 - 3 * 8 = -4. Bars
      // past the right edge are placed the same way from the last position.
      if (nBar < m_nVisibleFirst) return static_cast<int>(list[0].x - (m_nVisibleFirst - nBar) * spacing);
      return static_cast<int>(list[positions - 1].x + (nBar - m_nVisibleLast) * spacing);
    };
    const std::vector<int> counted = CountedTradeBars();
    int before = -1, after = -1;
    // This relies on ascending order: "before" is overwritten until the view begins, and "after"
    // keeps the first bar past it. With counted bars 5, 12, 30 and 44 and a view of 20 to 40, the
    // list becomes 12, 30, 44.
    for (int bar : counted) {
      if (bar < m_nVisibleFirst) before = bar;
      else if (bar <= m_nVisibleLast) m_TradeBars.push_back(bar);
      else if (after < 0) after = bar;
    }
    if (before >= 0) m_TradeBars.insert(m_TradeBars.begin(), before);
    if (after >= 0) m_TradeBars.push_back(after);
    for (int bar : m_TradeBars) m_TradeXs.push_back(xOfBar(bar));
  }
  // The first point has nothing to be compared with and counts as risen. A value equal to the
  // previous one counts as not risen and takes the loss colour.
  std::vector<int> rose(m_TradeBars.size(), 1);
  for (size_t i = 1; i < m_TradeBars.size(); ++i) rose[i] = ValueAt(m_TradeBars[i]) > ValueAt(m_TradeBars[i - 1]) ? 1 : 0;
  if (perTrade) {
    // Stems start at the value 0, whatever BaseY gives. HitTestSeries uses the same starting
    // point, so the two must be changed together.
    const int zeroY = GetYPos(0);
    for (size_t i = 0; i < m_TradeBars.size(); ++i) {
      const int x = m_TradeXs[i], y = GetYPos(ValueAt(m_TradeBars[i]));
      const COLORREF clr = static_cast<COLORREF>(rose[i] ? info.ProfitColor : info.LossColor);
      // A line segment takes its colour from the point where it ends, so the stretch leading up to
      // a higher value is drawn in the profit colour.
      pDC->SelectObject(rose[i] ? &rising : &falling);
      switch (info.ChartKind) {
        case 0:
          if (i == 0) pDC->MoveTo(x, y);
          else pDC->LineTo(x, y);
          break;
        case 1:
          DrawStem(pDC, x, zeroY, y);
          break;
        default:
          pDC->SetPixel(x, y, clr);
          break;
      }
      // The trade bar is passed both as position and as value index. It is not negative, even for
      // the bars just outside the view.
      AddPoint(x, y, m_TradeBars[i], m_TradeBars[i]);
    }
    pDC->SelectObject(&pen);
  }
  if (!perTrade) {
    int positions = 0;
    const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
    CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
    const int barCount = m_pStock->GetMainStockDataCount();
    const int zeroY = GetYPos(0);
    bool started = false;
    // Only the line form continues past the edge. The point gets position -1, which keeps it from
    // receiving a handle in DrawTracker while it still counts in the hit test.
    if (info.ChartKind == 0 && m_bLeft) {
      const int y = GetYPos(ValueAt(m_nLeftIndex));
      pDC->SetPixel(m_nLeftX, y, static_cast<COLORREF>(info.ChartColor));
      pDC->MoveTo(m_nLeftX, y);
      AddPoint(m_nLeftX, y, -1, m_nLeftIndex);
      started = true;
    }
    for (int p = 0; list && p < positions && m_nVisiblePosFirst + p <= m_nVisiblePosLast; ++p) {
      int index = m_nVisiblePosFirst + p;
      if (!main->MapBarIndex(&index) || index < 0 || index > m_nVisibleLast || index >= barCount) continue;
      // A bar is drawn only at a position carrying its own stamp. Other positions are skipped, and
      // the line runs straight on to the next match.
      if (CBasicChart::KeyStamp(bars[index]) != list[p].stamp) continue;
      const int x = static_cast<int>(list[p].x);
      const int y = GetYPos(ValueAt(index));
      switch (info.ChartKind) {
        case 0:
          // MoveTo paints nothing, so the first point is set as a pixel and stays visible even
          // when no second point follows.
          if (started) pDC->LineTo(x, y);
          else pDC->SetPixel(x, y, static_cast<COLORREF>(info.ChartColor)), pDC->MoveTo(x, y);
          started = true;
          break;
        case 1:
          DrawStem(pDC, x, zeroY, y);
          break;
        default:
          pDC->SetPixel(x, y, static_cast<COLORREF>(info.ChartColor));
          break;
      }
      AddPoint(x, y, m_nVisiblePosFirst + p, index);
    }
    // The line is extended to the right only if it has a starting point. Otherwise it would run
    // from wherever the DC's current position happened to be.
    if (info.ChartKind == 0 && started && m_bRight) {
      const int y = GetYPos(ValueAt(m_nRightIndex));
      pDC->LineTo(m_nRightX, y);
      AddPoint(m_nRightX, y, -1, m_nRightIndex);
    }
  }
  // Trade marks: a small circle at each trade point.
  if (info.ViewEntryExit) {
    const CSize size = GetSignalMarkSize(pDC, 'D', nullptr, 0);
    for (size_t i = 0; i < m_TradeBars.size(); ++i) {
      // Profit and loss colours apply only to per-trade display. Otherwise each mark uses the
      // chart's own pen and brush.
      const bool up = !perTrade || rose[i];
      pDC->SelectObject(!perTrade ? &pen : up ? &rising : &falling);
      CBrush* oldBrush = pDC->SelectObject(!perTrade ? &brush : up ? &risingBrush : &fallingBrush);
      const int y = GetYPos(ValueAt(m_TradeBars[i]));
      // The y passed on lies half a mark height below the value: a value at y 100 with a mark 8
      // high passes 104.
      CDrawDC::DrawCircleAbove(pDC, m_TradeXs[i], y + size.cy / 2, size.cx, size.cy);
      pDC->SelectObject(oldBrush);
    }
  }
  // The pens and brushes are local, so the DC must have its former pen back before they are
  // destroyed. The brush was already put back after each mark.
  pDC->SelectObject(oldPen);
  EndClip(pDC);
  pDC->SetROP2(savedRop);
  // Records left over from an earlier, longer draw are freed, and both parallel arrays shrink with
  // the pool.
  FreePointsFrom(m_nPointsUsed);
}

// The simulation owns the settings dialog, so a chart without one reports 0.
int CProfitChart::EditProperty(CCanvas*) { return m_pSimulation ? m_pSimulation->ShowProfitChartSettings() : 0; }

CString CProfitChart::GetName() { return m_pSimulation ? m_pSimulation->GetName() : CString(); }

COLORREF CProfitChart::GetColor() {
  return m_pSettings ? static_cast<COLORREF>(m_pSettings->ProfitChart.ChartColor) : CFormulaChart::GetColor();
}

CDrawObject* CProfitChart::HitTestSeries(int x, int y, int, int) {
  CSubCanvas* pane = GetSubCanvas();
  if (pane == nullptr || m_pSettings == nullptr || IsHidden()) return nullptr;
  const CRect chart = pane->GetChartRect();
  const CPoint pt(x, y);
  if (!chart.PtInRect(pt)) return nullptr;
  const PROFITCHART_INFO& info = m_pSettings->ProfitChart;
  // The tolerance is the line weight but at least 3, so thin lines can still be picked.
  const int g = std::max(3, static_cast<int>(info.LineWeight));
  const int zeroY = GetYPos(0);
  for (int i = 0; i < m_nPointsUsed; ++i) {
    const PROFIT_POINT& p = *static_cast<const PROFIT_POINT*>(m_PointPool.GetAt(i));
    if (p.x - g > x) break;
    switch (info.ChartKind) {
      case 0:
        if (i > 0) {
          const PROFIT_POINT& q = *static_cast<const PROFIT_POINT*>(m_PointPool.GetAt(i - 1));
          if (CPtInRegion::HitTestSegment(CPoint(q.x, q.y), CPoint(p.x, p.y), pt, g)) return this;
        } else if (CPtInRegion::PtInInflatedRect(p.x, p.y, p.x, p.y, pt, g)) {
          return this;
        }
        break;
      case 1:
        if (CPtInRegion::HitTestSegment(CPoint(p.x, zeroY), CPoint(p.x, p.y), pt, g)) return this;
        break;
      default:
        if (CPtInRegion::PtInInflatedRect(p.x, p.y, p.x, p.y, pt, g)) return this;
        break;
    }
  }
  // The base line belongs to the chart: a point near it selects the chart even where no value is
  // drawn.
  if (info.BaseLine) {
    const int base = BaseY();
    if (CPtInRegion::HitTestSegment(CPoint(chart.left, base), CPoint(chart.right, base), pt, g)) return this;
  }
  return nullptr;
}

// Handles go on the trade marks if these are shown, else on each trade point in per-trade display,
// else on evenly spaced points of the curve. The x values come from the last Draw. A DC that is
// not a CDrawDC gets no handles.
void CProfitChart::DrawTracker(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  auto* drawDC = dynamic_cast<CDrawDC*>(pDC);
  CXPoint* xpoint = GetXPoint();
  if (pane == nullptr || drawDC == nullptr || m_pSettings == nullptr) return;
  const CRect chart = pane->GetChartRect();
  CTracker tracker(drawDC, chart.left, chart.top, chart.right, chart.bottom);
  const PROFITCHART_INFO& info = m_pSettings->ProfitChart;
  if (info.ViewEntryExit) {
    for (size_t i = 0; i < m_TradeBars.size(); ++i) tracker.DrawHandle(m_TradeXs[i], GetYPos(ValueAt(m_TradeBars[i])));
  } else if (info.DisplaySignal == 1) {
    for (int i = 0; i < m_nPointsUsed; ++i) {
      const auto* p = static_cast<const PROFIT_POINT*>(m_PointPool.GetAt(i));
      tracker.DrawHandle(p->x, p->y);
    }
  } else {
    // The step is kept at 1 or more because it is a divisor below.
    const int step = std::max(1, CalcMarkInterval(xpoint ? xpoint->GetBarSpacing() : 1.0));
    int n = 0;
    // Counting from the right puts a handle on the last point in view. With a step of 4 and ten
    // points in view, the tenth, sixth and second get one. Points beyond the edges are skipped
    // before counting, so they do not shift the pattern.
    for (int i = m_nPointsUsed - 1; i >= 0; --i) {
      if (static_cast<int>(m_DrawnPositions[i]) < 0) continue;
      const auto* p = static_cast<const PROFIT_POINT*>(m_PointPool.GetAt(i));
      if (n++ % step == 0) tracker.DrawHandle(p->x, p->y);
    }
  }
  if (m_pSettings->ProfitChart.BaseLine) tracker.DrawHandle(chart.left + chart.Width() / 2, BaseY());
}

// The code's own notation and decimals are used when there is one. Otherwise the value is written
// with base 1 and the stock's price format, or 2 when there is no stock.
CString CProfitChart::ValueText(double dValue) {
  const CODE_INFO* code = GetCodeInfo();
  if (code) return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals, 0);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, m_pStock ? GetPriceFormat() : 2, 0);
}

// The text is built from the series name, the chart's name, the time and the value, in this order.
// A failing AddTipItem ends it early and leaves what was added so far.
void CProfitChart::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  if (pText == nullptr) return;
  pText->Empty();
  if (m_pSimulation == nullptr) return;
  CCanvas* canvas = GetCanvas();
  const int back = captiontips::BackColor(canvas);
  const int color = static_cast<int>(GetColor());
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  if (main) {
    // The main chart's title: its series' name.
    const CString name = m_pStock->GetStockName();
    if (!name.IsEmpty() && !AddTipItem(color, back, name.GetString(), name.GetLength(), pText)) return;
  }
  const CString item = GetDisplayName() + "_" + WordOf(1);
  if (!AddTipItem(color, back, item.GetString(), item.GetLength(), pText)) return;
  // A zero stamp means there is no bar time to show, and the value may still follow.
  if (llStamp != 0 && m_pStock) {
    const CString when = captiontips::BarTime(*m_pStock, llStamp);
    if (!AddTipItem(color, back, when.GetString(), when.GetLength(), pText)) return;
  }
  CPtrArray* table = ProfitList();
  int index = nPosition;
  if (auto* chart = dynamic_cast<CBasicChart*>(main)) chart->MapBarIndex(&index);
  if (table == nullptr || index < 0 || index >= table->GetSize()) return;
  int valueIndex = index;
  if (m_pSettings && m_pSettings->ProfitChart.DisplaySignal == 1) {
    // The last trade point at or before the bar; the first value when none.
    valueIndex = 0;
    // The bars come in ascending order, so the last assignment wins. With counted bars 5, 12 and
    // 30, index 20 shows the value of bar 12 and index 3 that of bar 0.
    for (int bar : CountedTradeBars())
      if (bar <= index) valueIndex = bar;
  }
  const CString value = ValueText(ValueAt(valueIndex));
  AddTipItem(color, back, value.GetString(), value.GetLength(), pText);
}

// Text is added to what pText already holds, whereas GetCaptionText clears it first. The heading
// stays even when the bar has no value. The value shown is the bar's own, also in per-trade
// display.
void CProfitChart::AppendDataTip(int nIndex, LONGLONG, CString* pText) {
  if (pText == nullptr || m_pSimulation == nullptr) return;
  *pText += "\n\n" + WordOf(0) + "\n" + GetDisplayName() + "\n";
  CPtrArray* table = ProfitList();
  int index = nIndex;
  auto* main = m_pStock ? dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart()) : nullptr;
  if (table == nullptr || main == nullptr || !main->MapBarIndex(&index) || index < 0 || index >= table->GetSize()) return;
  *pText += WordOf(1) + "\n" + ValueText(ValueAt(index)) + "\n";
}

// The given scale is saved first and the new limits are applied only if that succeeds, so a return
// of 0 leaves the settings untouched. The new limits take effect through mode 2 in CalcRange.
int CProfitChart::PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow,
                            double dViewHigh, double dNewLow, double dNewHigh) {
  if (!scalepush::Keep(*GetScaleStack(), SCALE_STATE{nDepth, dSpacing, bAutoFit, nScaleMode, dViewLow, dViewHigh},
                       GetCanvas()))
    return 0;
  if (m_pSettings) {
    PROFITCHART_INFO& info = m_pSettings->ProfitChart;
    // The upper four bits of the low byte are kept and only the mode is replaced: 0x31 becomes
    // 0x32.
    info.yStyle = (info.yStyle & 0xF0) | 2;
    info.MinValue = dNewLow;
    info.MaxValue = dNewHigh;
  }
  return 1;
}

// This undoes the latest PushScale and returns 0 when none is left. Only the scale mode and the
// limits are put back here; the saved depth, spacing and auto-fit flag are not used.
int CProfitChart::PopScale() {
  if (GetScaleStack()->IsEmpty()) return 0;
  // Taking the state off the stack makes this method its owner, so it is deleted below even when
  // there are no settings to restore.
  auto* state = static_cast<SCALE_STATE*>(GetScaleStack()->RemoveTail());
  if (m_pSettings) {
    PROFITCHART_INFO& info = m_pSettings->ProfitChart;
    info.yStyle = (info.yStyle & 0xF0) | (state->scaleMode & 0x0F);
    // The restored limits decide the range only if the restored mode is 2. In the other modes
    // CalcRange works them out again.
    info.MinValue = state->viewLow;
    info.MaxValue = state->viewHigh;
  }
  delete state;
  return 1;
}
