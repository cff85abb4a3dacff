// The small chart control: a 1000 x 600 control with three panes (a line, a gradient line
// and a histogram) on a time axis of 1,000 one-minute points, 300 of them in view.
// Measured: a full rendering after ChartChange(1) (goal under 10 ms), one tick that changes
// the last point with its repaint (under 3 ms) and a repaint from the cached bitmap (under
// 0.5 ms). The full rendering reports `ratio`, its time over that of the plain cairo draw
// of the same three series into an image of the same size (plain_series.h), timed in the
// same run; both on the thread's processor clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "framework_app.h"
#include "miniplot/miniplot.h"
#include "plain_series.h"

namespace {

using namespace miniplot;

constexpr int kPoints = 1000, kInView = 300, kWidth = 1000, kHeight = 600;

struct Chart {
  CWnd host;
  std::unique_ptr<CChartControl> control;
  CContent* line = nullptr;
  std::vector<double> lines, glows, bars;
  double lastX = 0;

  Chart() {
    BenchApp("miniplot_bench");
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight + 15, nullptr,
                  nullptr);
    control = std::make_unique<CChartControl>();
    control->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight + 15), &host, 100);
    CCanvas* canvas = control->GetCanvas();
    canvas->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
    line = canvas->AddContent(CONTENT_LINE, "LINE", "Line", 0, 0, 40);
    CContent* glow = canvas->AddContent(CONTENT_GRADIENT, "GLINE", "Gradient", 1, 0, 30);
    CContent* hist = canvas->AddContent(CONTENT_HISTOGRAM, "BARS", "Bars", 2, 0, 0);
    line->SetColor(RGB(0, 90, 200), 0, 0, 0);
    glow->SetColor(RGB(220, 120, 0), 0, 0, 0);
    hist->SetColor(RGB(220, 40, 40), RGB(30, 150, 60), 0, 0);
    double value = 3500;
    for (int i = 0; i < kPoints; ++i) {
      const int day = 20240102 + i / 240;
      const int minute = i % 240;
      const double x = MakeDateTime(4, day, 900 + (minute / 60) * 100 + minute % 60);
      value += std::sin(i * 0.37) * 2;
      lines.push_back(value);
      glows.push_back(50 + 20 * std::cos(i / 9.0));
      bars.push_back(10 * std::sin(i / 4.0));
      line->AddPoint(x, lines.back(), "", 0, 0, 0);
      glow->AddPoint(x, glows.back(), "", 0, 0, 0);
      hist->AddPoint(x, bars.back(), "", 0, 0, 0);
      lastX = x;
    }
    for (CContent* c : {line, glow, hist}) {
      c->SetPeriod(3, 1);
      c->EndPoint(20240102 + (kPoints - 1) / 240, 0);
    }
    canvas->SetViewCount(kInView);
    Render(1);
  }
  void Render(int relayout) {
    control->ChartChange(relayout);
    control->UpdateWindow();
  }
  void DrawReference(PlainSeries& image) {
    const PlainSeriesPane panes[3] = {{0, 0, kWidth - 60, 220}, {0, 220, kWidth - 60, 390}, {0, 390, kWidth - 60, 570}};
    image.Draw(lines, glows, bars, kPoints - kInView, kInView, panes);
  }
};

Chart& TheChart() {
  static Chart* chart = new Chart;
  return *chart;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double ReferenceSeconds(Chart& chart) {
  PlainSeries image(kWidth, kHeight);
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

void BM_FullRendering(benchmark::State& state) {
  Chart& chart = TheChart();
  const double reference = ReferenceSeconds(chart);
  const int renders = chart.control->m_nRenderCount;
  const double t0 = Now();
  for (auto _ : state) chart.Render(1);
  const double seconds = Now() - t0;
  const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  if (chart.control->m_nRenderCount - renders != state.iterations()) state.SkipWithError("not every pass rendered");
}
BENCHMARK(BM_FullRendering)->Unit(benchmark::kMillisecond);

void BM_TickChangingTheLastPoint(benchmark::State& state) {
  Chart& chart = TheChart();
  double value = chart.lines.back();
  int date = 0, time = 0;
  SplitDateTime(4, chart.lastX, &date, &time);
  for (auto _ : state) {
    value += 0.5;
    chart.line->UpdateData(static_cast<ULONG>(date), chart.lastX, value, 0, 0);
    chart.control->UpdateWindow();
  }
}
BENCHMARK(BM_TickChangingTheLastPoint)->Unit(benchmark::kMillisecond);

void BM_RepaintFromTheCache(benchmark::State& state) {
  Chart& chart = TheChart();
  chart.Render(0);
  const int renders = chart.control->m_nRenderCount;
  for (auto _ : state) {
    chart.control->InvalidateRect(nullptr, FALSE);
    chart.control->UpdateWindow();
  }
  if (chart.control->m_nRenderCount != renders) state.SkipWithError("the cache was not used");
}
BENCHMARK(BM_RepaintFromTheCache)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
