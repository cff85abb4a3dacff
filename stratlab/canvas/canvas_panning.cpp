// Redrawing after a pan by whole bars: the last paint's pixels move with the bars, and only
// what does not move with them is painted again, under a meta region that keeps every draw
// of the paint inside it. The pixels moved are the window's when nothing covers it, and the
// back buffer is then drawn whole only when something next needs it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xaxis.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/tool_object.h"

namespace {

CStock* StockAt(POSITION& pos, CObList& list) { return dynamic_cast<CStock*>(static_cast<CObject*>(list.GetNext(pos))); }

bool HasVisibleTools(CObList* pList) {
  for (POSITION pos = pList->GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(pList->GetNext(pos));
    if (tool && tool->GetSubCanvas() && !tool->IsHidden()) return true;
  }
  return false;
}

// The area a pane's series draw in: their clip rectangle, which takes in the chart's bottom row.
CRect PlotArea(CSubCanvas* pPane) {
  const CRect chart = pPane->GetChartRect();
  return CRect(chart.left, chart.top - 1, chart.right + pPane->GetRightMargin(), chart.bottom + 1);
}

// dx with new x = old x + dx for every bar laid out in both paints; false when the bars in
// both do not all move by one amount, or nothing is common.
bool ColumnShift(const CANVAS_PAINTED_VIEW& before, const CANVAS_PAINTED_VIEW& after, int* pShift) {
  std::unordered_map<LONGLONG, int> old;
  old.reserve(before.stamps.size());
  for (size_t i = 0; i < before.stamps.size(); ++i) old.emplace(before.stamps[i], before.columns[i]);
  bool any = false;
  int shift = 0;
  for (size_t i = 0; i < after.stamps.size(); ++i) {
    auto it = old.find(after.stamps[i]);
    if (it == old.end()) continue;
    const int d = after.columns[i] - it->second;
    if (any && d != shift) return false;
    shift = d;
    any = true;
  }
  *pShift = shift;
  return any;
}

}  // namespace

void CCanvas::TakePaintedView(CANVAS_PAINTED_VIEW& view) {
  view.taken = true;
  view.canvas = m_rcCanvas;
  view.spacing = m_pXPoint ? m_pXPoint->GetBarSpacing() : 0;
  view.stamps.clear();
  view.columns.clear();
  int count = 0;
  const XPOINT_POSITION* list = m_pXPoint ? m_pXPoint->GetPositionList(count) : nullptr;
  for (int i = 0; list && i < count; ++i) {
    view.stamps.push_back(list[i].stamp);
    view.columns.push_back(list[i].x);
  }
  view.rects.clear();
  view.scales.clear();
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    view.rects.push_back(pane->GetPaneRect());
    view.rects.push_back(pane->GetChartRect());
    view.rects.push_back(pane->GetAxisInnerRect());
    view.rects.push_back(pane->GetLeftAxisColumnRect());
    view.rects.push_back(pane->GetRightAxisColumnRect());
    view.rects.push_back(CRect(pane->GetDisplayMode(), pane->GetObjectCount(), pane->GetRightMargin(), 0));
    for (int i = 0; i < pane->GetObjectCount(); ++i) {
      auto* series = dynamic_cast<CChartObject*>(pane->GetObjectAt(i));
      if (!series) continue;
      double low = 0, high = 0;
      series->GetValueRange(&low, &high);
      view.scales.insert(view.scales.end(), {low, high, double(series->GetLogScaleFlag()), double(series->IsHidden())});
      if (auto* bars = dynamic_cast<CBasicChart*>(series)) {
        const int n = bars->GetBarCount();
        view.scales.push_back(n);
        if (n > 0) {
          const DATA_OBJECT& last = (*bars->GetData())[n - 1];
          view.scales.insert(view.scales.end(), {last.open, last.high, last.low, last.close, last.volume});
        }
      }
    }
  }
  view.gridLines = m_pXAxis ? m_pXAxis->GetGridLines() : std::vector<int>();
}

bool CCanvas::PanNeedsFullRedraw() {
  if (!m_PaintedView.valid || !m_pXAxis || !m_pXAxisPane || !m_pXPoint || GetStockCount() == 0 || !IsSerializeLoadOK())
    return true;
  CBasicChart* mainChart = m_pMainStock ? dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart()) : nullptr;
  if (m_pMainStock && mainChart && !mainChart->IsVolumeScaled()) return true;
  // Time bars only: other maps place their columns by more than the bars in view.
  if (m_pXPoint->GetPointMapKind() != 0) return true;
  if (m_pSelectObject || m_pTrackingLine || !m_CanvasTools.IsEmpty()) return true;
  const CANVAS_PROPERTY& p = m_CanvasProperty;
  // The limit zone and the current price line.
  if (p.info.ShowLimitZone || p.background.BackPreCloseLine == 2) return true;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CStock* stock = StockAt(pos, m_StockList);
    if (!stock) continue;
    if (HasVisibleTools(stock->GetToolList())) return true;
    if (auto* bars = dynamic_cast<CBarChart*>(stock->GetPriceChart()); bars && bars->ShowsVolumeProfile()) return true;
  }
  return false;
}

void CCanvas::RedrawPanned() {
  if (PanNeedsFullRedraw() || !PaintPanned()) RedrawAll();
}

bool CCanvas::PaintPanned() {
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !view->IsWindowVisible() || !GetSafeHwnd()) return false;
  FinishHoverCrossLine();
  const CANVAS_PAINTED_VIEW before = m_PaintedView;
  // What the last paint placed by the view, not by the bars: the rows of a dotted grid, and
  // the extremes' marks and texts. Rows of a built-in dash style have their dashes moved along
  // with the pans, so their pixels move with the bars; other styles' rows are painted again.
  const bool dottedGrid = (m_CanvasProperty.background.GridType & 1) && m_CanvasProperty.background.GridStyle != PS_SOLID;
  const bool rowsMove = IsRepeatingDashStyle(m_CanvasProperty.background.GridStyle);
  std::vector<std::vector<int>> rowsBefore;
  std::vector<CRect> placedBefore;
  auto viewPlaced = [this](std::vector<std::vector<int>>* pRows, std::vector<CRect>* pPlaced) {
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
      auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      pRows->push_back(pane->GetYAxis()->GetGridRows());
      for (int i = 0; i < pane->GetObjectCount(); ++i)
        if (auto* bars = dynamic_cast<CBarChart*>(pane->GetObjectAt(i)))
          pPlaced->insert(pPlaced->end(), bars->GetViewPlacedRects().begin(), bars->GetViewPlacedRects().end());
    }
  };
  viewPlaced(&rowsBefore, &placedBefore);
  // Not brought up to date first: a back buffer the last pans left behind is drawn whole
  // below, when the window cannot move its own pixels.
  const bool behind = m_bBufferBehind;
  CDC* dc = BackBufferDC();
  if (!dc) return false;
  CalcCanvasRect();
  UpdateScrollInfo(dc);
  LayoutPanes(dc);
  PrepareLayers();
  CANVAS_PAINTED_VIEW& after = m_PaintedView;
  TakePaintedView(after);
  // The grid lines of the new view, from the axis drawn where nothing shows.
  const int saved = dc->SaveDC();
  CRgn nothing;
  nothing.CreateRectRgn(0, 0, 0, 0);
  dc->SelectClipRgn(&nothing);
  ::SetMetaRgn(dc->GetSafeHdc());
  DrawTimeAxis(dc);
  dc->RestoreDC(saved);
  after.gridLines = m_pXAxis->GetGridLines();

  int shift = 0;
  const bool same = before.canvas == after.canvas && before.spacing == after.spacing && before.rects == after.rects &&
                    before.scales.size() == after.scales.size() &&
                    std::memcmp(before.scales.data(), after.scales.data(), before.scales.size() * sizeof(double)) == 0;
  if (!same || !ColumnShift(before, after, &shift)) {
    ReleaseViewDrawDC(dc);
    return false;
  }

  // The areas whose pixels move: each pane's plotting area less what the move exposes and
  // a margin on either side, where bars cut by the area's edge are drawn again.
  const int margin = std::max(24, 2 * static_cast<int>(std::ceil(after.spacing)) + 8);
  std::vector<CRect> kept;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (pane->GetDisplayMode() == 1) continue;
    // The right strip takes in the area's part right of the chart, where the caption
    // buttons and the margin's marks are.
    const CRect area = PlotArea(pane), chart = pane->GetChartRect();
    CRect keep(area.left + std::max(shift, 0) + margin, area.top, chart.right + std::min(shift, 0) - margin, area.bottom);
    if (keep.left < keep.right && keep.top < keep.bottom) kept.push_back(keep);
  }
  if (kept.empty()) {
    ReleaseViewDrawDC(dc);
    return false;
  }
  // When nothing covers the window, its own pixels move and the back buffer's moved areas are
  // left as they were: only what is painted again is copied to the window. Otherwise the
  // back buffer's pixels move and the whole picture is copied.
  CClientDC window(this);
  CRect client, visible;
  GetClientRect(&client);
  const bool moveWindow = window.GetClipBox(&visible) == SIMPLEREGION && visible == client;
  if (behind && !moveWindow) {
    ReleaseViewDrawDC(dc);
    return false;
  }
  m_nGridDashShift = ((m_nGridDashShift + shift) % kGridDashRepeat + kGridDashRepeat) % kGridDashRepeat;
  CDC* moving = moveWindow ? static_cast<CDC*>(&window) : dc;
  for (const CRect& keep : kept)
    moving->BitBlt(keep.left, keep.top, keep.Width(), keep.Height(), moving, keep.left - shift, keep.top, SRCCOPY);

  // Painted again: everything outside the moved areas and the grid lines that did not move
  // with the bars.
  CRgn dirty;
  dirty.CreateRectRgnIndirect(&after.canvas);
  for (const CRect& keep : kept) {
    CRgn hole;
    hole.CreateRectRgnIndirect(&keep);
    dirty.CombineRgn(&dirty, &hole, RGN_DIFF);
  }
  const int gridBottom = m_pXAxisPane->GetChartRect().top;
  auto column = [&](int x) {
    CRgn line;
    line.CreateRectRgn(x, after.canvas.top, x + 1, gridBottom + 1);
    dirty.CombineRgn(&dirty, &line, RGN_OR);
  };
  std::vector<int> moved = before.gridLines;
  for (int& g : moved) g += shift * 2;
  std::vector<int> now = after.gridLines, was = moved;
  std::sort(now.begin(), now.end());
  std::sort(was.begin(), was.end());
  std::vector<int> changed;
  std::set_symmetric_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(changed));
  for (int g : changed) column((g - (g & 1)) / 2);
  auto addRect = [&](CRgn& region, const CRect& rc) {
    CRgn part;
    part.CreateRectRgnIndirect(&rc);
    region.CombineRgn(&region, &part, RGN_OR);
  };
  // The panes' boundaries are solid rows across the pane: moved, they stay as they were.
  if (dottedGrid && !rowsMove)
    for (const std::vector<int>& rows : rowsBefore)
      for (int y : rows) addRect(dirty, CRect(after.canvas.left, y, after.canvas.right, y + 1));
  // The last paint's marks where they were and where the bars took them, widened for
  // texts that grow: most new marks fall inside and need no second pass.
  for (CRect rc : placedBefore) {
    rc.InflateRect(16, 0);
    addRect(dirty, rc);
    rc.OffsetRect(shift, 0);
    addRect(dirty, rc);
  }
  const CPoint origin = dc->GetViewportOrg();
  auto paint = [&](CRgn& region) {
    region.OffsetRgn(origin);
    const int clipped = dc->SaveDC();
    dc->SelectClipRgn(&region);
    ::SetMetaRgn(dc->GetSafeHdc());
    FillBackground(dc);
    DrawLayers(dc);
    dc->RestoreDC(clipped);
  };
  paint(dirty);
  // The new marks and texts placed by the view are known now: their places are painted
  // again, in a second pass.
  std::vector<std::vector<int>> rowsAfter;
  std::vector<CRect> placedAfter;
  viewPlaced(&rowsAfter, &placedAfter);
  if (dottedGrid && rowsAfter != rowsBefore) {
    ReleaseViewDrawDC(dc);
    RedrawAll();
    return true;
  }
  CRgn again;
  again.CreateRectRgn(0, 0, 0, 0);
  bool outside = false;
  for (const CRect& rc : placedAfter) {
    CRgn part, left;
    part.CreateRectRgnIndirect(&rc);
    part.OffsetRgn(origin);
    left.CreateRectRgn(0, 0, 0, 0);
    if (left.CombineRgn(&part, &dirty, RGN_DIFF) == NULLREGION) continue;
    addRect(again, rc);
    outside = true;
  }
  if (outside) paint(again);
  m_pXPoint->ClearRedrawFlags();
  if (moveWindow) {
    // What was painted, in the window's coordinates (the regions are the buffer's now).
    dirty.OffsetRgn(-origin.x, -origin.y);
    if (outside) {
      again.OffsetRgn(-origin.x, -origin.y);
      dirty.CombineRgn(&dirty, &again, RGN_OR);
    }
    window.SelectClipRgn(&dirty);
    window.BitBlt(client.left, client.top, client.Width(), client.Height(), dc, client.left, client.top, SRCCOPY);
    window.SelectClipRgn(nullptr);
  }
  ReleaseViewDrawDC(dc);
  m_PaintedView.valid = true;
  m_bLastPaintPanned = 1;
  if (moveWindow) {
    m_bBufferBehind = true;
  } else {
    Invalidate(FALSE);
    UpdateWindow();
  }
  return true;
}
