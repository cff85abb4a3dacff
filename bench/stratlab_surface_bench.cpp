// The optimisation report's 3D surface: one repaint of a 40 x 50 surface (2,000 results) at
// the report's size, rendered in software: the glyph lists, the frame, 1,911 shaded cells,
// the grid, the mesh and the copy into the window. The budget is 50 ms a repaint.
#include <benchmark/benchmark.h>

#include <cmath>

#include "framework_app.h"
#include "stratlab/graphs/3dsurfacegraph.h"

namespace {

constexpr int kXValues = 40, kZValues = 50;

struct Fixture {
  CWnd parent;
  C3DSurfaceGraph graph;
  Fixture() {
    BenchApp("stratlab_surface_bench");
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 860, 460, nullptr, nullptr);
    graph.Create(CRect(0, 30, 860, 460), &parent, 10000);
    graph.SetXGridCount(kXValues - 1);
    graph.SetZGridCount(kZValues - 1);
    graph.SetXValueCount(kXValues);
    graph.SetZValueCount(kZValues);
    graph.SetLineWidth(4);
    graph.SetPointSize(6);
    int k = 0;
    for (int a = 0; a < kXValues; ++a)
      for (int b = 0; b < kZValues; ++b, ++k) {
        graph.AddSeries();
        graph.SetSeriesPointColor(k, 0x0202DF);
        graph.SetSeriesLineColor(k, 0);
        const double profit = 5000 * std::sin(a / 6.0) * std::cos(b / 9.0) - 800;
        graph.AddSeriesPoint(static_cast<float>(a + 1), static_cast<float>(profit), static_cast<float>(2 * b + 10), k);
      }
    graph.FitAxisRange();
    graph.UpdateWindow();
  }
};

void BM_SurfaceRepaint(benchmark::State& state) {
  static Fixture* f = new Fixture;
  for (auto _ : state) {
    f->graph.Invalidate(FALSE);
    f->graph.UpdateWindow();
  }
  state.counters["results"] = kXValues * kZValues;
}
BENCHMARK(BM_SurfaceRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
