// The strategy chart's drawing: a canvas on a 1920 x 1080 frame with 100,000 one-minute
// candles in its main pane and their volumes (a close histogram) in a second pane.
// Measured: a full redraw with every bar in view (target under 50 ms); a one-bar pan at the
// default 8 pixels a bar (about 240 bars in view; target under 1 ms) and with every bar in
// view (a full draw too: every scroll redraws all); the index build over all bars; and the
// copy of the back buffer to the screen.
#include <benchmark/benchmark.h>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "framework_app.h"
#include "stratlab/objects/stock.h"
#include "platform/afxwin.h"
#include "random_walk_bars.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr int kBars = 100000;

// The frame, its canvas and the two series, made once for all benchmarks.
struct Chart {
  CWnd parent;
  CStratlabChart* frame = nullptr;  // deletes itself with its window
  CCanvas* canvas = nullptr;
  CBasicChart* candles = nullptr;
  bool ready = false;

  Chart() {
    BenchApp("stratlab_bench");
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr);
    frame = new CStratlabChart;
    CHART_CREATE_INFO info;
    info.hParent = parent.GetSafeHwnd();
    info.rect = CRect(0, 0, 1920, 1080);
    info.mode = CHARTMODE_REALTIME;
    if (!frame->Create(info)) return;
    canvas = frame->CreateCanvas(1, 0);
    if (!canvas) return;
    CHART_PROPERTY property;
    CChartPropertySheet::ReadProperty(property, -1);
    property.request.chartkind = 0;
    property.request.bongjugi_kind = 1;
    property.request.bongjugi = 60;
    auto* bars = new CDataObjectArray;
    auto* volumes = new CDataObjectArray;
    bars->SetSize(kBars);
    volumes->SetSize(kBars);
    uint64_t seed = kRandomWalkSeed;
    double close = 70000;
    for (int i = 0; i < kBars; ++i) {
      DATA_OBJECT bar = RandomWalkBar(i, &seed, &close);
      (*bars)[i] = bar;
      bar.open = bar.high = bar.close = bar.volume + (i % 50);
      bar.low = 0;
      (*volumes)[i] = bar;
    }
    candles = AddSeries(bars, property, canvas->AddSubCanvas());
    CHART_PROPERTY histogram = property;
    histogram.display.bong.bongkind = 4;
    histogram.display.bong.ClosePoint_Kind = 5;
    AddSeries(volumes, histogram, canvas->AddSubCanvas());
    canvas->MergeTimeAxis();
    canvas->RecalcLayout();
    ready = candles != nullptr;
  }
  ~Chart() {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    parent.DestroyWindow();
  }
  CBasicChart* AddSeries(CDataObjectArray* bars, const CHART_PROPERTY& property, CSubCanvas* pane) {
    CStock* stock = canvas->AddStock(bars, nullptr, nullptr, property);
    if (!stock) return nullptr;
    CBasicChart* chart = stock->NewPriceChart();
    stock->SetPriceChart(chart);
    chart->Attach(stock->GetStockDynamicList(), canvas->GetXPoint(), pane);
    return chart;
  }
  // Every bar in view, or the newest ones at the spacing.
  void Show(double spacing) {
    CXPoint* x = canvas->GetXPoint();
    x->SetBarSpacingRaw(spacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas->RedrawAll();
  }
};

Chart& TheChart() {
  static Chart chart;
  return chart;
}

double AllBarsSpacing(Chart& chart) {
  return (chart.canvas->GetXPoint()->GetViewWidth() - 4) / static_cast<double>(kBars + 10);
}

void BM_RedrawAllBarsInView(benchmark::State& state) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  chart.Show(AllBarsSpacing(chart));
  for (auto _ : state) chart.canvas->RedrawAll();
  state.counters["bars"] = kBars;
}
BENCHMARK(BM_RedrawAllBarsInView)->Unit(benchmark::kMillisecond);

void Pan(benchmark::State& state, double spacing) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  chart.Show(spacing);
  CXPoint* x = chart.canvas->GetXPoint();
  int step = -1;
  for (auto _ : state) {
    x->ScrollBy(step);
    step = -step;
    chart.canvas->RedrawAll();
  }
  int first = 0, last = 0;
  x->GetViewIndexRange(first, last);
  state.counters["bars in view"] = last - first + 1;
}

void BM_PanOneBarAtSpacing8(benchmark::State& state) { Pan(state, 8.0); }
BENCHMARK(BM_PanOneBarAtSpacing8)->Unit(benchmark::kMicrosecond);

void BM_PanOneBarAllInView(benchmark::State& state) { Pan(state, AllBarsSpacing(TheChart())); }
BENCHMARK(BM_PanOneBarAllInView)->Unit(benchmark::kMillisecond);

void BM_IndexBuild(benchmark::State& state) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  for (auto _ : state) benchmark::DoNotOptimize(chart.candles->CalcDataRange());
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

void BM_CopyBackBufferToScreen(benchmark::State& state) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  chart.Show(8.0);
  for (auto _ : state) {
    chart.canvas->Invalidate(FALSE);
    chart.canvas->UpdateWindow();
  }
}
BENCHMARK(BM_CopyBackBufferToScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
