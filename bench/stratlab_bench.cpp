// The strategy chart's drawing: a canvas on a 1920 x 1080 frame with one-minute candles in
// its main pane and their volumes (a close histogram) in a second pane.
// Measured: a full redraw with every bar in view at 10,000, 100,000 and 1,000,000 bars
// (target at 100,000 under 50 ms, and no dearer a bar at the other counts); a one-bar pan
// at the default 8 pixels a bar (about 240 bars in view; target under 1 ms), moving the
// pixels drawn and, beside it, redrawing everything, and with every bar in view; the index build over all bars; and the copy of the back buffer to the screen.
// The draws and pans report `ratio`, their time over that of the plain cairo draw of the
// same candles into an image of the frame's size (plain_candles.h), timed in the same run;
// both on the thread's processor clock, which other loads on the machine do not stretch.
// With a three-plot indicator over the 100,000 bars: what its full draw adds to the candle
// draw (goal under 10 ms), and its range update on a one-bar pan (goal under 50 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "framework_app.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "plain_candles.h"
#include "platform/afxwin.h"
#include "random_walk_bars.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr int kBars = 100000;

// The frame, its canvas and the two series of n bars.
struct Chart {
  CWnd parent;
  CStratlabChart* frame = nullptr;  // deletes itself with its window
  CCanvas* canvas = nullptr;
  CBasicChart* candles = nullptr;
  int count = 0;
  std::vector<DATA_OBJECT> bars, volumes;  // copies for the reference
  bool ready = false;

  explicit Chart(int n) : count(n) {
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
    ResetChartProperty(property);
    CChartPropertySheet::ReadProperty(property, -1);
    property.request.chartkind = 0;
    property.request.bongjugi_kind = 1;
    property.request.bongjugi = 60;
    auto* priceBars = new CDataObjectArray;
    auto* volumeBars = new CDataObjectArray;
    priceBars->SetSize(n);
    volumeBars->SetSize(n);
    bars.resize(n);
    volumes.resize(n);
    uint64_t seed = kRandomWalkSeed;
    double close = 70000;
    for (int i = 0; i < n; ++i) {
      DATA_OBJECT bar = RandomWalkBar(i, &seed, &close);
      (*priceBars)[i] = bars[i] = bar;
      bar.open = bar.high = bar.close = bar.volume + (i % 50);
      bar.low = 0;
      (*volumeBars)[i] = volumes[i] = bar;
    }
    pricePane = canvas->AddSubCanvas();
    candles = AddSeries(priceBars, property, pricePane);
    CHART_PROPERTY histogram = property;
    histogram.display.bong.bongkind = 4;
    histogram.display.bong.ClosePoint_Kind = 5;
    volumePane = canvas->AddSubCanvas();
    AddSeries(volumeBars, histogram, volumePane);
    canvas->MergeTimeAxis();
    canvas->RecalcLayout();
    ready = candles != nullptr;
  }
  ~Chart() {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    parent.DestroyWindow();
  }
  CBasicChart* AddSeries(CDataObjectArray* bars, const CHART_PROPERTY& property, CSubCanvas* pane) {
    CStock* stock = canvas->AddStock(bars, nullptr, pane, property);
    return stock ? stock->GetBasicChart() : nullptr;
  }
  CSubCanvas* pricePane = nullptr;
  CSubCanvas* volumePane = nullptr;

  // Every bar in view, or the newest ones at the spacing.
  void Show(double spacing) {
    CXPoint* x = canvas->GetXPoint();
    x->SetBarSpacingRaw(spacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas->RedrawAll();
  }
  static PlainPane PaneOf(CSubCanvas* pane) {
    const CRect r = pane->GetChartRect();
    return {r.left, r.top, r.right, r.bottom};
  }
  // The plain draw of the bars in view at the spacing of the view.
  void DrawReference(PlainCandles& image) {
    int first = 0, last = 0;
    CXPoint* x = canvas->GetXPoint();
    x->GetViewIndexRange(first, last);
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    image.Draw(bars.data(), volumes.data(), first, last - first + 1, x->GetBarSpacing(), PaneOf(pricePane),
               PaneOf(volumePane));
  }
};

std::unique_ptr<Chart>& ChartSlot() {
  static std::unique_ptr<Chart> chart;
  return chart;
}

// One chart lives at a time: a new bar count replaces it.
Chart& TheChart(int n = kBars) {
  std::unique_ptr<Chart>& chart = ChartSlot();
  if (!chart || chart->count != n) {
    chart.reset();
    chart = std::make_unique<Chart>(n);
  }
  return *chart;
}

double AllBarsSpacing(Chart& chart) {
  return (chart.canvas->GetXPoint()->GetViewWidth() - 4) / static_cast<double>(chart.count + 10);
}

// Processor seconds of this thread.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The median time of the reference draw of the chart's view, in seconds.
double ReferenceSeconds(Chart& chart) {
  PlainCandles image(1920, 1080);
  std::vector<double> runs;
  const double until = Now() + 0.3;
  while (runs.size() < 5 || (runs.size() < 200 && Now() < until)) {
    const double t0 = Now();
    chart.DrawReference(image);
    runs.push_back(Now() - t0);
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

void ReportRatio(benchmark::State& state, double seconds, double reference) {
  const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
}

void BM_RedrawAllBarsInView(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Chart& chart = TheChart(n);
  if (!chart.ready) return state.SkipWithError("no chart");
  chart.Show(AllBarsSpacing(chart));
  const double reference = ReferenceSeconds(chart);
  const double t0 = Now();
  for (auto _ : state) chart.canvas->RedrawAll();
  const double seconds = Now() - t0;
  state.counters["bars"] = n;
  state.counters["ns_per_bar"] = seconds * 1e9 / static_cast<double>(state.iterations()) / n;
  ReportRatio(state, seconds, reference);
}
BENCHMARK(BM_RedrawAllBarsInView)->Arg(10000)->Arg(kBars)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One bar back and forth; the pan moves the pixels already drawn where it can (`moved`: the
// share of pans that did), or, with `full`, every pan redraws everything.
void Pan(benchmark::State& state, bool allInView, bool full) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  chart.Show(allInView ? AllBarsSpacing(chart) : 8.0);
  CXPoint* x = chart.canvas->GetXPoint();
  const double reference = ReferenceSeconds(chart);
  int step = -1, moved = 0;
  const double t0 = Now();
  for (auto _ : state) {
    int applied = step;
    x->ScrollBy(applied);
    step = -step;
    if (full) {
      chart.canvas->RedrawAll();
    } else {
      chart.canvas->RedrawPanned();
      moved += chart.canvas->GetLastPaintPanned();
    }
  }
  const double seconds = Now() - t0;
  int first = 0, last = 0;
  x->GetViewIndexRange(first, last);
  state.counters["bars in view"] = last - first + 1;
  const auto pans = std::max<benchmark::IterationCount>(1, state.iterations());
  if (!full) state.counters["moved"] = static_cast<double>(moved) / static_cast<double>(pans);
  ReportRatio(state, seconds, reference);
}

void BM_PanOneBarAtSpacing8(benchmark::State& state) { Pan(state, false, false); }
BENCHMARK(BM_PanOneBarAtSpacing8)->Unit(benchmark::kMicrosecond);

void BM_PanOneBarAtSpacing8FullRedraw(benchmark::State& state) { Pan(state, false, true); }
BENCHMARK(BM_PanOneBarAtSpacing8FullRedraw)->Unit(benchmark::kMicrosecond);

void BM_PanOneBarAllInView(benchmark::State& state) { Pan(state, true, false); }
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

// Three line plots (the close and two smoothed closes) in the price pane on a scale of their
// own; the results belong to the overlay, the object to the price series.
struct IndicatorOverlay {
  CStock* stock = nullptr;
  CIndicator* object = nullptr;
  std::vector<std::unique_ptr<CArrayEx<PLOT_RESULT>>> points;
  std::vector<std::unique_ptr<SysLangPlotResults>> results;
  CPtrArray list;

  explicit IndicatorOverlay(Chart& chart) : stock(chart.candles->GetStock()) {
    object = static_cast<CIndicator*>(stock->NewFormulaChart(FORMULA_OBJECT_INDICATOR, 0));
    _FORMULA_BASICINFO formula;
    formula.name = "THREE";
    formula.kind = KIND_INDICATOR;
    auto* block = new INDICATOR;
    block->plots = new CPtrArray;
    block->scale.scaleMode = 1;
    block->scale.pointPlace = 2;
    const COLORREF colors[3] = {RGB(220, 0, 0), RGB(0, 150, 0), RGB(0, 0, 220)};
    for (int k = 0; k < 3; ++k) {
      auto* property = new FormulaPlotProperty;
      property->color = colors[k];
      property->value7 = 1;
      block->plots->Add(property);
      auto plot = std::make_unique<CArrayEx<PLOT_RESULT>>();
      plot->SetSize(chart.count);
      double smooth = chart.bars[0].close;
      const double weight = k == 0 ? 1.0 : 2.0 / (k * 10 + 1);
      for (int i = 0; i < chart.count; ++i) {
        smooth += (chart.bars[i].close - smooth) * weight;
        (*plot)[i] = {CBasicChart::KeyStamp(chart.bars[i]), smooth, -1, -1};
      }
      results.push_back(std::make_unique<SysLangPlotResults>(SysLangPlotResults{k + 1, "P", 0, plot.get()}));
      list.Add(results.back().get());
      points.push_back(std::move(plot));
    }
    formula.data = block;
    object->TakeFormula(formula);
    object->SetFormResult(&list);
    object->SetSubCanvas(chart.pricePane);
    object->SetScaleMode(1);
  }
  ~IndicatorOverlay() {
    object->SetFormResult(nullptr);
    stock->RemoveFormulaChart(object);
  }
};

double MedianRedraw(Chart& chart) {
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) {
    const double t0 = Now();
    chart.canvas->RedrawAll();
    runs.push_back(Now() - t0);
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

// The full draw with every bar in view and the indicator over them; `added_ms` is what the
// indicator adds to the candles' draw of the same run.
void BM_RedrawAllBarsInViewWithIndicator(benchmark::State& state) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  chart.Show(AllBarsSpacing(chart));
  const double candles = MedianRedraw(chart);
  IndicatorOverlay overlay(chart);
  chart.canvas->RedrawAll();
  const double t0 = Now();
  for (auto _ : state) chart.canvas->RedrawAll();
  const double each = (Now() - t0) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["candles_ms"] = candles * 1e3;
  state.counters["added_ms"] = (each - candles) * 1e3;
}
BENCHMARK(BM_RedrawAllBarsInViewWithIndicator)->Unit(benchmark::kMillisecond);

// The indicator's range update after a one-bar pan at spacing 8, both extremes in view.
void BM_IndicatorRangeOnOneBarPan(benchmark::State& state) {
  Chart& chart = TheChart();
  if (!chart.ready) return state.SkipWithError("no chart");
  IndicatorOverlay overlay(chart);
  chart.Show(8.0);
  CXPoint* x = chart.canvas->GetXPoint();
  x->ClearRedrawFlags();
  overlay.object->CalcRange();
  long scanned = 0;
  int step = -1;
  for (auto _ : state) {
    int applied = step;
    x->ScrollBy(applied);
    step = -step;
    overlay.object->CalcRange();
    scanned += overlay.object->GetScannedPointCount();
  }
  state.counters["points_scanned"] =
      static_cast<double>(scanned) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_IndicatorRangeOnOneBarPan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
