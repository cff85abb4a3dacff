// The report graph base: a full redraw of 10,000 points at 1080p (value axis, date axis,
// the curve, and with Arg 1 a marker at every point), and one step of value tracking (cross-hair, point
// text and the value tip moved).
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "framework_app.h"
#include "legacykit.h"
#include "stratlab/graphs/tiv2dgraph.h"
#include "widgetlegacy/common.h"

namespace {

constexpr int kPoints = 10000;

struct Item {
  LONGLONG key;
  double y;
};

class BenchGraph : public CTiv2DGraph {
 public:
  bool markers = true;
  std::vector<POINT> curve;
  void BuildPoints() override {
    AllocPositions();
    delete[] m_pValues;
    m_pValues = new PointValue[m_nPointCount];
    double low = DBL_MAX, high = -DBL_MAX;
    for (int i = 0; i < m_nPointCount; ++i) {
      const auto* item = static_cast<const Item*>(m_pDataSource->GetAt(i));
      m_pPositions[i].key = item->key;
      m_pValues[i] = {static_cast<double>(i + 1), item->y};
      low = std::min(low, item->y);
      high = std::max(high, item->y);
    }
    SetValueRange(low, high);
  }
  void InitGraph() override {
    CDC dc;
    PrepareMemDC(dc);
    Layout(&dc);
    SetPointCount();
    BuildPoints();
    FitToView();
    UpdateScrollBar();
    DrawGraph(&dc);
    ReleaseMemDC(dc);
  }
  void Redraw(int nReason) override {
    if (!GetSafeHwnd() || !m_pPositions) return;
    CDC dc;
    PrepareMemDC(dc);
    if (nReason == 0) Layout(&dc);
    if (nReason != 3) {
      FitToView();
      UpdateScrollBar();
    }
    DrawGraph(&dc);
    ReleaseMemDC(dc);
    Invalidate();
  }
  void DrawGraph(CDC* pDC) override {
    const CRect& r = m_rcRightAxis;
    DrawValueAxis(pDC, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
    DrawXAxis(pDC);
    curve.clear();
    for (int i = m_nFirst; i <= m_nLast; ++i)
      curve.push_back({m_pPositions[i].x,
                       ValueToY(m_pValues[i].y, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom)});
    pDC->Polyline(curve.data(), static_cast<int>(curve.size()));
    if (markers) DrawPointMarkers(pDC, RGB(0, 128, 255), 1);
  }
};

struct Fixture {
  CWnd parent;
  BenchGraph graph;
  std::vector<Item> items;
  CPtrArray source;
  Fixture() {
    BenchApp("stratlab_reportgraph_bench");
    widgetlegacy::InitWidgetLegacy();
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr);
    LONGLONG key = legacykit::MergeDateTime(20240102, 0);
    for (int i = 0; i < kPoints; ++i) {
      items.push_back({key, 3500 + 300 * std::sin(i / 40.0) + (i % 13)});
      key = legacykit::GetNextDtimeBySec(key, 3600);
    }
    for (Item& item : items) source.Add(&item);
    graph.CreateGraphWnd(&parent, 0, 0, 1920, 1080, 10000);
    graph.SetDataSource(&source);
    graph.SetXAxisKind(5);
    graph.InitGraph();
    graph.UpdateWindow();
  }
};

Fixture& Shared() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

// Arg 0: the curve alone (a fund graph); 1: a circle marker on every point as well.
void BM_FullRedraw(benchmark::State& state) {
  Fixture& f = Shared();
  f.graph.markers = state.range(0) != 0;
  for (auto _ : state) {
    f.graph.Redraw(0);
    f.graph.UpdateWindow();
  }
  state.counters["points"] = f.graph.GetLastVisible() - f.graph.GetFirstVisible() + 1;
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TrackingStep(benchmark::State& state) {
  Fixture& f = Shared();
  const CRect plot = f.graph.GetPlotRect();
  f.graph.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(plot.left + 100, plot.top + 100));
  int step = 0;
  for (auto _ : state) {
    ++step;
    const int x = plot.left + 100 + step % 900, y = plot.top + 100 + step % 500;
    f.graph.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  }
  f.graph.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(plot.left + 100, plot.top + 100));
}
BENCHMARK(BM_TrackingStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
