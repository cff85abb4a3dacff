// The plot objects' layout of the visible points, their drawing in every style, the
// selection marks and the hit test.
#include <algorithm>
#include <climits>
#include <vector>

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/canvas/barpatterndlg.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {

// Answers null for a null list or an index outside it, so callers test one pointer instead of the
// list, the index and the entry.
const SysLangPlotResults* ResultAt(const CPtrArray* pResults, INT_PTR i) {
  return pResults && i >= 0 && i < pResults->GetSize() ? static_cast<const SysLangPlotResults*>(pResults->GetAt(i))
                                                        : nullptr;
}

// The pen of the points drawn so far; remade only when style, colour or width change.
class PlotPen {
 public:
  explicit PlotPen(CDC* pDC) : m_pDC(pDC) {}
  ~PlotPen() {
    if (m_pOld) m_pDC->SelectObject(m_pOld);
  }
  // True until a pen has been made, whatever style, colour and width the members hold, so the
  // first Use creates one even for a request of 0, 0, 0.
  bool Differs(int nStyle, COLORREF clr, int nWidth) const {
    return !m_bMade || nStyle != m_nStyle || clr != m_clr || nWidth != m_nWidth;
  }
  void Use(int nStyle, COLORREF clr, int nWidth) {
    if (!Differs(nStyle, clr, nWidth)) return;
    CPen* fresh = new CPen(nStyle, nWidth, clr);
    // The new pen is selected before the previous one is deleted, because GDI does not delete a
    // pen that is still selected into a DC. m_pOld keeps the pen the DC had at the start and is
    // not overwritten by later changes.
    CPen* previous = m_pDC->SelectObject(fresh);
    if (m_pOld == nullptr) m_pOld = previous;
    delete m_pPen;
    m_pPen = fresh;
    m_bMade = true;
    m_nStyle = nStyle;
    m_clr = clr;
    m_nWidth = nWidth;
  }
  // Gives the DC its own pen back before deleting the last one made here. The object can be used
  // again afterwards: m_bMade is false, so the next Use makes a new pen.
  void Release() {
    if (m_pOld) m_pDC->SelectObject(m_pOld);
    m_pOld = nullptr;
    delete m_pPen;
    m_pPen = nullptr;
    m_bMade = false;
  }
  PlotPen(const PlotPen&) = delete;
  PlotPen& operator=(const PlotPen&) = delete;

 private:
  CDC* m_pDC;
  CPen* m_pPen = nullptr;
  CPen* m_pOld = nullptr;
  bool m_bMade = false;
  int m_nStyle = 0;
  COLORREF m_clr = 0;
  int m_nWidth = 0;
};

}  // namespace

// ---- Layout --------------------------------------------------------------------------------

void CIndicatorBase::LayoutPlots() {
  // Rebuilds m_Layouts with one entry per result, in the same order. A plot that is hidden, empty
  // or without a property still gets its entry, with firstIndex -1, so that index i means the same
  // plot in results, properties and layouts.
  FreeLayouts();
  if (m_pFormResult == nullptr) return;
  CXPoint* xpoint = GetXPoint();
  CBasicChart* main = MainChart();
  CPtrArray* properties = GetPlotProperties();
  int viewFirst = 0, viewLast = -1, positions = 0;
  const XPOINT_POSITION* list = nullptr;
  if (xpoint) {
    xpoint->GetViewIndexRange(viewFirst, viewLast);
    list = xpoint->GetPositionList(positions);
  }
  int dataFirst = viewFirst, dataLast = viewLast;
  const bool mapped = main && main->MapBarIndex(&dataFirst) && main->MapBarIndex(&dataLast);
  const int spacing = xpoint ? static_cast<int>(xpoint->GetBarSpacing()) : 0;
  const int firstMatched = main ? main->GetFirstMatchedPosition() : -1;
  for (INT_PTR i = 0; i < m_pFormResult->GetSize(); ++i) {
    auto* layout = new PLOT_LAYOUT;
    m_Layouts.Add(layout);
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    const auto* property = properties && i < properties->GetSize()
                               ? static_cast<const FormulaPlotProperty*>(properties->GetAt(i))
                               : nullptr;
    if (!mapped || list == nullptr || positions <= 0 || result == nullptr || result->results == nullptr ||
        result->results->GetSize() == 0 || property == nullptr || property->value7 == 0)
      continue;
    const CArrayEx<PLOT_RESULT>& points = *result->results;
    const int lastPoint = points.GetSize() - 1;
    const int d = Displacement(property);
    // The bar b shows the point b - d. With bars 100 to 150 in view and d = 3 the points are 97 to
    // 147; if the plot has just 120 points, last is cut to 119. A range wholly before or behind
    // the points becomes -1, -1.
    int first = dataFirst - d, last = dataLast - d;
    if (first < 0 && last < 0) {
      first = last = -1;
    } else if (first < 0) {
      first = 0;
      last = std::min(last, lastPoint);
    } else if (first > lastPoint) {
      first = last = -1;
    } else if (last > lastPoint) {
      last = lastPoint;
    }
    layout->firstIndex = first;
    layout->lastIndex = last;
    int firstPosition = 0;
    // When the view starts before the first matched position, the plot starts later in the view,
    // and a positive displacement moves it further right. With firstMatched 5, viewFirst 3 and d =
    // 2 it is 4; a negative d counts as 0 here.
    if (firstMatched >= 0 && viewFirst < firstMatched)
      firstPosition = std::max(0, firstMatched + std::max(d, 0) - viewFirst);
    layout->firstPosition = firstPosition;
    // Relative to the view like firstPosition, and not yet limited to the position list; readers
    // cut it to positions - 1 before using it as an index.
    layout->lastPosition = viewLast - viewFirst;
    if (first < 0) continue;
    if (first > 0 && firstPosition < positions) {
      int x = list[firstPosition].x, position = firstPosition;
      // A left neighbour is looked for only if the plot already starts at the view's left edge.
      // Each step back moves x by one spacing even over a missing point: with x = 10, spacing 6
      // and the nearest point missing, the second one back gets x = -2 and position -2.
      if (firstPosition == 0) {
        for (int j = first - 1; j >= 0; --j) {
          x -= spacing;
          --position;
          if (IsPlotMissing(points[j].value)) continue;
          layout->prevValue = points[j].value;
          layout->prevPosition = position;
          layout->prevX = x;
          layout->prevIndex = j;
          break;
        }
      }
    }
    const int lastPosition = std::min(layout->lastPosition, positions - 1);
    if (last >= 0 && lastPosition >= 0) {
      int x = list[lastPosition].x, position = lastPosition;
      // The same search to the right. When last is already the final point the loop does not run
      // and nextIndex stays -1, which tells DrawPlot that no segment leaves the view.
      for (int j = last + 1; j <= lastPoint; ++j) {
        x += spacing;
        ++position;
        if (IsPlotMissing(points[j].value)) continue;
        layout->nextValue = points[j].value;
        layout->nextPosition = position;
        layout->nextX = x;
        layout->nextIndex = j;
        break;
      }
    }
  }
}

// ---- Drawing -------------------------------------------------------------------------------

void CIndicatorBase::DrawShownPlot(CDC* pDC, const SysLangPlotResults* pResult, const FormulaPlotProperty* pProperty,
                                   INT_PTR i) {
  // The caller must pass a property, which is read here without a test, and LayoutPlots must have
  // run over the same results, since layout i is taken by index. An extra of 1 hides the plot;
  // other non-zero values go on to DrawPlot.
  if (pResult == nullptr || pResult->extra == 1 || pProperty->value7 == 0 || pResult->results == nullptr ||
      pResult->results->GetSize() == 0)
    return;
  DrawPlot(pDC, pResult, pProperty, static_cast<const PLOT_LAYOUT*>(GetLayouts()[i]));
}

void CIndicatorBase::DrawPlot(CDC* pDC, const SysLangPlotResults* pResult, const FormulaPlotProperty* pProperty,
                              const PLOT_LAYOUT* pLayout) {
  // A firstIndex below 0 also covers a plot whose points all lie outside the view, so nothing is
  // drawn for it, not even a line between its outer neighbours.
  if (pDC == nullptr || pResult == nullptr || pResult->results == nullptr || pResult->results->GetSize() == 0 ||
      pProperty == nullptr || pLayout == nullptr || pLayout->firstIndex < 0)
    return;
  CXPoint* xpoint = GetXPoint();
  CBasicChart* main = MainChart();
  CSubCanvas* pane = GetSubCanvas();
  if (xpoint == nullptr || main == nullptr || pane == nullptr) return;
  int positions = 0;
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  if (list == nullptr || positions <= 0) return;
  int viewFirst = 0, viewLast = 0;
  xpoint->GetViewIndexRange(viewFirst, viewLast);

  const CArrayEx<PLOT_RESULT>& points = *pResult->results;
  const int code = pProperty->value2;
  const int d = Displacement(pProperty);
  const float shift = Shift(pProperty);
  const bool line = code == GetLineStyleCode();
  const bool histogram = code == GetHistogramStyleCode();
  // Tested as a range, so a class that offers these marks must keep its codes contiguous from dot
  // to step, as 2 to 8 are in CIndicatorStyleChart. The lower test keeps a class without the dot
  // style, which answers -1, out of this branch.
  const bool mark = GetDotStyleCode() >= 0 && code >= GetDotStyleCode() && code <= GetStepStyleCode();
  // A class offering the painted bar or the pattern mark draws every point so.
  const bool paintBar = GetPaintBarStyleCode() >= 0;
  const bool pattern = GetPatternStyleCode() >= 0;

  PlotPen pen(pDC);
  CBrush* brush = nullptr;
  CBrush* oldBrush = nullptr;
  int width = pProperty->style;
  COLORREF color = pProperty->color;
  // A point's own colour and width win over the property's, and -1 means it has none. The stored
  // width is one less than the pen's, so width 0 gives a pen of 1 pixel.
  auto usePen = [&](const PLOT_RESULT& point) {
    color = point.color != -1 ? static_cast<COLORREF>(point.color) : pProperty->color;
    width = point.width != -1 ? point.width : pProperty->style;
    pen.Use(pProperty->value1, color, width + 1);
  };
  COLORREF brushColor = static_cast<COLORREF>(-1);
  auto usePoint = [&](const PLOT_RESULT& point) {
    const COLORREF wanted = point.color != -1 ? static_cast<COLORREF>(point.color) : pProperty->color;
    const int wantedWidth = point.width != -1 ? point.width : pProperty->style;
    // A histogram bar is filled with the brush and outlined with a solid 1 pixel pen of the same
    // colour; its width becomes the bar's extent and not the pen's.
    if (histogram) {
      color = wanted;
      width = wantedWidth;
      pen.Use(PS_SOLID, color, 1);
      if (brushColor != color) {
        auto* fresh = new CBrush(color);
        // As with the pen, the new brush is selected before the old one is deleted, and the DC's
        // first brush is kept in oldBrush to be restored at the end.
        CBrush* previous = pDC->SelectObject(fresh);
        if (oldBrush == nullptr) oldBrush = previous;
        delete brush;
        brush = fresh;
        brushColor = color;
      }
    } else {
      usePen(point);
    }
  };

  // Stays 1 until a vertex has been stored; the segment to the right neighbour is added only when
  // it has become 0.
  int move = 1;
  // Line vertices wait for one polyline while the pen stays the same.
  std::vector<POINT> vertices;
  auto flushLine = [&]() {
    if (vertices.size() >= 2) pDC->Polyline(vertices.data(), static_cast<int>(vertices.size()));
    // The last vertex stays as the start of the next polyline, so a change of pen leaves no hole
    // in the line. After flushing A, B, C the list holds C alone.
    if (vertices.size() > 1) vertices.erase(vertices.begin(), vertices.end() - 1);
  };
  auto addVertex = [&](const PLOT_RESULT& point, int x, int y) {
    const COLORREF wanted = point.color != -1 ? static_cast<COLORREF>(point.color) : pProperty->color;
    const int wantedWidth = point.width != -1 ? point.width : pProperty->style;
    // What waits is drawn before the pen changes. The kept vertex then joins the new one, so the
    // segment leading to a point has that point's colour and width.
    if (pen.Differs(pProperty->value1, wanted, wantedWidth + 1)) {
      flushLine();
      usePoint(point);
    }
    vertices.push_back(POINT{x, y});
    move = 0;
  };
  if (line && pLayout->prevIndex >= 0) {
    usePoint(points[pLayout->prevIndex]);
    const int y = ValueToPercentY(pLayout->prevValue, shift);
    // With a non-zero extra the line is a single level: it runs flat from the left neighbour at
    // its value, and the points in view are not drawn.
    if (pResult->extra != 0) {
      pDC->MoveTo(pLayout->prevX, y);
      pDC->LineTo(pLayout->prevX + pane->GetChartRect().Width() + 5, y);
      pen.Release();
      return;
    }
    // The line starts at the neighbour outside the view, so that its first segment enters from the
    // left instead of beginning at the first visible point.
    vertices.push_back(POINT{pLayout->prevX, y});
    move = 0;
  }

  CDataObjectArray* bars = main->GetData();
  const int count = bars ? bars->GetSize() : 0;
  int stepEnd = INT_MIN;
  // The points of one pixel column: first, highest, lowest and last.
  struct Column {
    int x = INT_MIN, position = 0;
    // Indices into the points, -1 while the column is empty. However many bars share one x, at
    // most these four are drawn, which bounds the work when the bars are packed tightly.
    int first = -1, high = -1, low = -1, last = -1;
  } column;
  auto drawOne = [&](int index, int x, int position) {
    const PLOT_RESULT& point = points[index];
    // The line leaves before usePoint, because addVertex must flush the waiting vertices with the
    // old pen before a new one is selected.
    if (line) {
      addVertex(point, x, ValueToPercentY(point.value, shift));
      return;
    }
    usePoint(point);
    if (histogram) {
      DrawHistogramBar(pDC, point, pProperty, x, position, width);
    } else if (mark) {
      DrawPointMark(pDC, point, pProperty, x, width, &stepEnd);
    } else if (paintBar) {
      DrawPaintBar(pDC, point, pProperty, x, position);
    }
  };
  auto flush = [&]() {
    if (column.first < 0) return;
    if (pattern) {
      // A pattern mark is drawn once per column, for its last point.
      DrawPatternMark(pDC, points[column.last], pProperty, column.x, column.position);
    } else {
      drawOne(column.first, column.x, column.position);
      // The order first, high, low, last lets a line cover the column's full height and leave it
      // at the right value. The points 5, 9, 2, 6 on one x are all drawn; for 5, 5, 5 high and low
      // stay on the first point, and just the first and last are drawn.
      const double first = points[column.first].value, high = points[column.high].value;
      if (column.high != column.first && high != first) drawOne(column.high, column.x, column.position);
      if (column.low != column.high && points[column.low].value != high) drawOne(column.low, column.x, column.position);
      if (column.last != column.first && column.last != column.high && column.last != column.low)
        drawOne(column.last, column.x, column.position);
    }
    // Resets x as well, so a point after a gap opens a new column even if it has the same x as the
    // one before the gap.
    column = Column();
  };

  const int lastPosition = std::min(pLayout->lastPosition, positions - 1);
  const int* table = main->GetIndexTable();
  const int tableLength = main->GetIndexTableLength();
  if (table == nullptr || tableLength <= 0) return;
  const bool alignKeys = legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19;
  const DATA_OBJECT* barData = bars ? bars->GetData() : nullptr;
  for (int p = std::max(pLayout->firstPosition, 0); p <= lastPosition; ++p) {
    const int position = std::clamp(viewFirst + p, 0, tableLength - 1);
    const int bar = table[position];
    if (bar < count) {
      // The table moves to a new index only at a position's own bar; a repeated index is
      // checked by its key.
      const bool own = position > 0 && table[position - 1] != bar;
      // Position 0 has no predecessor to compare with, so it is checked by key too. In a table of
      // 4, 5, 5, 6 the second 5 is drawn only if its stamp equals that bar's key; otherwise the
      // point would appear twice.
      if (!own && (alignKeys ? barData[bar].alignKey : barData[bar].firstKey) != list[p].stamp) continue;
    } else if (d <= 0) {
      break;  // the empty right margin: only displaced plots reach into it
    }
    // A displaced plot reaches past the last bar: with 100 bars and d = 2 the table entry 101
    // shows point 99.
    const int index = bar - d;
    if (index < 0 || index >= points.GetSize()) continue;
    const double value = points[index].value;
    if (IsPlotMissing(value)) {
      // A gap ends the step: what waits in the column is drawn first.
      flush();
      // Only the step is broken here. The line's vertices stay queued, so a line runs straight
      // across missing points to the next valid one.
      stepEnd = INT_MIN;
      continue;
    }
    const int x = list[p].x;
    if (x != column.x) {
      flush();
      column.x = x;
      // The position in the whole view mapping, not the offset p, because the histogram asks for
      // the body width by it.
      column.position = viewFirst + p;
      column.first = column.high = column.low = index;
    } else {
      if (value > points[column.high].value) column.high = index;
      if (value < points[column.low].value) column.low = index;
    }
    column.last = index;
  }
  // The loop draws a column when the next one begins, so the last one is still waiting here. It
  // must come before the right neighbour is added, or the line's vertices would be out of order.
  flush();
  if (line && pLayout->nextIndex >= 0 && !move)
    addVertex(points[pLayout->nextIndex], pLayout->nextX, ValueToPercentY(pLayout->nextValue, shift));
  if (line) flushLine();
  pen.Release();
  if (oldBrush) pDC->SelectObject(oldBrush);
  delete brush;
}

// A non-zero *pMove starts a new line at this point and is cleared; later calls continue from the
// DC's current position, so nothing may move that between two points of one line.
void CIndicatorBase::DrawLineSegment(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                                     int* pMove) {
  const int y = ValueToPercentY(point.value, Shift(pProperty));
  if (*pMove) {
    pDC->MoveTo(x, y);
    *pMove = 0;
  }
  pDC->LineTo(x, y);
}

void CIndicatorBase::DrawHistogramBar(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                                      int nPosition, int nWidth) {
  // A value of 0 has no bar.
  if (point.value == 0) return;
  CXPoint* xpoint = GetXPoint();
  // Splits the width around x so that the bar covers nWidth + 1 pixels: 3 gives 2 on the left and
  // 1 on the right, 4 pixels with x itself; 0 gives a single pixel column.
  int left = (nWidth + 1) / 2, right = nWidth / 2;
  // Style 8 takes the body width at this position instead, and it is the property's value that
  // decides, not the point's own width.
  if (pProperty->style == 8 && xpoint) left = right = xpoint->GetBodyWidth(nPosition);
  const int y = ValueToPercentY(point.value, Shift(pProperty));
  // HitTestSeries measures the bar from the same base, so the two must change together.
  const int zero = GetYPos(0);
  int top = 0, bottom = 0;
  if (point.value > 0) {
    // One pixel beyond the value, so a tiny value still shows: with y and zero both 200 the bar
    // covers the rows 199 and 200.
    top = y - 1;
    bottom = zero;
  } else {
    top = zero;
    bottom = y + 1;
  }
  // Rectangle leaves out its right and bottom edges, hence the added 1; one more row is added when
  // top and bottom coincide.
  pDC->Rectangle(x - left, top, x + right + 1, bottom + 1 + (top == bottom ? 1 : 0));
}

void CIndicatorBase::DrawPointMark(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                                   int nWidth, int* pStepEnd) {
  CXPoint* xpoint = GetXPoint();
  const int b = xpoint ? xpoint->GetBodyWidthAtSpacing() : 1;
  const int y = ValueToPercentY(point.value, Shift(pProperty));
  // The mark grows with the bar spacing and shrinks as the pen gets thicker, but not below 1: b =
  // 4 with width 1 gives 6, b = 1 with width 3 would give -2 and becomes 1.
  const int s = std::max(1, 2 * b - nWidth - 1);
  const int code = pProperty->value2;
  // The hollow brush leaves the closed shapes as outlines, so what lies behind them stays visible.
  CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
  if (code == GetDotStyleCode()) {
    pDC->MoveTo(x, y);
    // LineTo does not draw its end point, so the line must go one pixel further to leave a dot of
    // the pen's width; the cross and the step add 1 for the same reason.
    pDC->LineTo(x + 1, y);
  } else if (code == GetCrossStyleCode()) {
    pDC->MoveTo(x - b, y);
    pDC->LineTo(x + b + 1, y);
    pDC->MoveTo(x, y - b);
    pDC->LineTo(x, y + b + 1);
  } else if (code == GetMark4StyleCode()) {
    const POINT corners[3] = {{x, y - s}, {x + s, y + s}, {x - s, y + s}};
    pDC->Polygon(corners, 3);
  } else if (code == GetMark5StyleCode()) {
    const POINT corners[3] = {{x + s, y - s}, {x, y + s}, {x - s, y - s}};
    pDC->Polygon(corners, 3);
  } else if (code == GetMark6StyleCode()) {
    pDC->Rectangle(x - s, y - s, x + s + 1, y + s + 1);
  } else if (code == GetMark7StyleCode()) {
    pDC->Ellipse(x - s, y - s, x + s + 1, y + s + 1);
  } else if (code == GetStepStyleCode()) {
    // INT_MIN means that no step is running, and the step begins at the body's left edge.
    // Otherwise it starts where the last one ended: with b = 3, points at x = 10 and 20 give 7 to
    // 14 and then 14 to 24, without a hole between them.
    pDC->MoveTo(*pStepEnd != INT_MIN ? *pStepEnd : x - b, y);
    pDC->LineTo(x + b + 1, y);
    *pStepEnd = x + b + 1;
  }
  if (oldBrush) pDC->SelectObject(oldBrush);
}

// ---- Selection marks -----------------------------------------------------------------------

void CIndicatorBase::DrawTracker(CDC* pDC) {
  CXPoint* xpoint = GetXPoint();
  CBasicChart* main = MainChart();
  if (xpoint == nullptr || main == nullptr || IsHidden()) return;
  int positions = 0;
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  if (list == nullptr || positions <= 0) return;
  int first = 0, last = 0;
  xpoint->GetViewIndexRange(first, last);
  int n = CalcMarkInterval(xpoint->GetBarSpacing());
  CHART_PROPERTY axis{};
  const CHART_PROPERTY own = m_pStock->GetChartProperty();
  // If axis and series have the same bongjugi_kind, the interval is scaled by half the ratio of
  // their bongjugi values: 5 against 5 turns 8 into 4.
  if (xpoint->GetSymbolViewInfo(axis) && axis.request.bongjugi_kind == own.request.bongjugi_kind &&
      own.request.bongjugi > 0)
    n = axis.request.bongjugi * n / (2 * own.request.bongjugi);
  // The integer division can give 0, for example 1 * 20 / 120, and the remainder below would then
  // divide by zero.
  n = std::max(n, 1);
  const int count = main->GetBarCount();
  int previous = INT_MIN, distinct = 0;
  for (int p = 0; p < positions && first + p <= last; ++p) {
    int bar = first + p;
    // Positions that repeat a bar are skipped before counting, so the interval counts distinct
    // bars: with n = 4 the marks fall on the 1st, 5th and 9th.
    if (!main->MapBarIndex(&bar) || bar < 0 || bar >= count || bar == previous) continue;
    previous = bar;
    if (distinct++ % n == 0) DrawTrackerMark(pDC, list[p].x, list[p].stamp, first + p);
  }
}

// nIndex is a position in the view mapping, turned into a bar below. Nothing is drawn unless the
// DC is a CDrawDC, which the tracker needs.
void CIndicatorBase::DrawTrackerMark(CDC* pDC, int x, LONGLONG, int nIndex) {
  auto* dc = dynamic_cast<CDrawDC*>(pDC);
  CSubCanvas* pane = GetSubCanvas();
  CBasicChart* main = MainChart();
  CPtrArray* properties = GetPlotProperties();
  if (dc == nullptr || pane == nullptr || main == nullptr || properties == nullptr || m_pFormResult == nullptr) return;
  int bar = nIndex;
  if (!main->MapBarIndex(&bar)) return;
  const CRect rc = pane->GetChartRect();
  CTracker tracker(dc, rc.left, rc.top, rc.right, rc.bottom);
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < properties->GetSize(); ++i) {
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    const PLOT_LAYOUT* layout = LayoutAt(static_cast<int>(i));
    const auto* property = static_cast<const FormulaPlotProperty*>(properties->GetAt(i));
    if (result == nullptr || result->results == nullptr || layout == nullptr || layout->firstIndex < 0) continue;
    const int index = bar - Displacement(property);
    // The layout's range lies within the points, so this test also guards the access that follows.
    if (index < layout->firstIndex || index > layout->lastIndex) continue;
    const double value = (*result->results)[index].value;
    if (IsPlotMissing(value)) continue;
    // A histogram draws no bar for 0, so there is nothing to put a handle on.
    if (property->value2 == GetHistogramStyleCode() && value == 0) continue;
    tracker.DrawHandle(x, ValueToPercentY(value, Shift(property)));
  }
}

// ---- Hit test ------------------------------------------------------------------------------

int CIndicatorBase::PlotIndexAtBar(int nPlot, int nDataIndex) const {
  // Answers the index itself when it is visible or one of the two outer neighbours, else -1. An
  // unset neighbour is -1 as well, so matching it with an index of -1 still reads as a miss.
  const PLOT_LAYOUT* layout = LayoutAt(nPlot);
  if (layout == nullptr || layout->firstIndex < 0) return -1;
  if (nDataIndex >= layout->firstIndex && nDataIndex <= layout->lastIndex) return nDataIndex;
  if (nDataIndex == layout->prevIndex || nDataIndex == layout->nextIndex) return nDataIndex;
  return -1;
}

CDrawObject* CIndicatorBase::HitTestSeries(int x, int y, int nPosition, int nBarX) {
  // The base class is asked first, so an object it finds wins over the plots.
  if (CDrawObject* child = CFormulaChart::HitTestSeries(x, y, nPosition, nBarX)) return child;
  CSubCanvas* pane = GetSubCanvas();
  CBasicChart* main = MainChart();
  CXPoint* xpoint = GetXPoint();
  CPtrArray* properties = GetPlotProperties();
  if (IsHidden() || pane == nullptr || main == nullptr || xpoint == nullptr || properties == nullptr ||
      m_pFormResult == nullptr)
    return nullptr;
  const CPoint pt(x, y);
  CRect chart = pane->GetChartRect();
  // PtInRect excludes the right and bottom edges; the extra pixel makes them count as inside.
  chart.InflateRect(0, 0, 1, 1);
  if (!chart.PtInRect(pt)) return nullptr;
  int bar = nPosition, before = nPosition - 1;
  if (!main->MapBarIndex(&bar)) return nullptr;
  int viewFirst = 0, viewLast = 0, positions = 0;
  xpoint->GetViewIndexRange(viewFirst, viewLast);
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  // The column of the position when it is laid out (callers without it pass 0).
  auto columnOf = [&](int nAt, int nDefault) {
    const int p = nAt - viewFirst;
    return list && p >= 0 && p < positions ? list[p].x : nDefault;
  };
  int barX = columnOf(nPosition, nBarX);
  if (nPosition > 0 && main->MapBarIndex(&before) && before == bar) {
    // Two positions on one bar: the next one's bar and column.
    int next = nPosition + 1;
    main->MapBarIndex(&next);
    bar = next;
    barX = columnOf(nPosition + 1, barX);
  }
  const int spacing = std::max(1, static_cast<int>(xpoint->GetBarSpacing()));
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < properties->GetSize(); ++i) {
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    const auto* property = static_cast<const FormulaPlotProperty*>(properties->GetAt(i));
    const PLOT_LAYOUT* layout = LayoutAt(static_cast<int>(i));
    if (result == nullptr || result->results == nullptr || result->extra == 1 || layout == nullptr) continue;
    // Plots switched off by their property are dropped here: LayoutPlots leaves their firstIndex
    // at -1, so the answer is -1.
    const int index = PlotIndexAtBar(static_cast<int>(i), bar - Displacement(property));
    if (index < 0) continue;
    const CArrayEx<PLOT_RESULT>& points = *result->results;
    const double value = points[index].value;
    if (IsPlotMissing(value)) continue;
    const float shift = Shift(property);
    // The tolerance is at least 3 pixels, so that thin lines can still be picked.
    const int t = std::max(property->style, 3);
    const int yv = ValueToPercentY(value, shift);
    const int code = property->value2;
    bool hit = false;
    if (code == GetLineStyleCode()) {
      const CPoint here(barX, yv);
      // The nearest valid neighbours, the layout's beyond the view's edges.
      for (int step : {-1, 1}) {
        // Beyond the view there is no column to read, so the neighbour's x is estimated by the
        // spacing, one step per point skipped; the layout's stored x replaces it when the
        // neighbour is the layout's own.
        int j = index + step, px = barX + step * spacing;
        while (j >= 0 && j < points.GetSize() && IsPlotMissing(points[j].value)) {
          j += step;
          px += step * spacing;
        }
        // No valid point on this side, so there is no segment to test. A line with a single valid
        // point therefore cannot be hit.
        if (j < 0 || j >= points.GetSize()) continue;
        if (step < 0 && j == layout->prevIndex) px = layout->prevX;
        if (step > 0 && j == layout->nextIndex) px = layout->nextX;
        if (CPtInRegion::HitTestSegment(CPoint(px, ValueToPercentY(points[j].value, shift)), here, pt, t)) hit = true;
      }
    } else if (code == GetHistogramStyleCode()) {
      // The bar is tested as a vertical line from the base to the value, widened by the tolerance
      // and not by the drawn width.
      hit = value != 0 && CPtInRegion::PtInInflatedRect(barX, GetYPos(0), barX, yv, pt, t);
    } else if (GetDotStyleCode() >= 0 && code >= GetDotStyleCode() && code <= GetStepStyleCode()) {
      hit = CPtInRegion::PtInInflatedRect(barX, yv, barX, yv, pt, t);
    } else if (GetPatternStyleCode() >= 0) {
      // The box lies above the value for the down marks (pattern numbers from 38), below it
      // for the up marks.
      CCanvas* canvas = GetCanvas();
      const int r = std::max(10, canvas ? static_cast<int>(canvas->GetCanvasProperty()->etc.BarSpace) : 10);
      // The colour field carries the pattern here. With r = 10, t = 3 and yv = 100 the box runs
      // from 88 to 98 for numbers from 38 and from 95 to 105 for the others, tested with a
      // tolerance of 5.
      const int bottom = CBarPatternDlg::GetPatternIndex(points[index].color, 0) >= 38 ? yv - 2 : yv + t + 2;
      hit = CPtInRegion::PtInInflatedRect(barX - r / 2, bottom - r, barX + r / 2, bottom, pt, r / 2);
    }
    // The first plot hit decides, and the answer is the whole object, not which plot it was.
    if (hit) return this;
  }
  return nullptr;
}
