// One real-time update into a chart frame of four canvases, each with its engine's real-time
// thread: the frame's checks, the widening of a simple record (host mode 3), and the hand-over
// to every canvas's engine queue. The update's code is one the canvases do not follow, so the
// engines check and refuse it and their queues stay as they are. Allocations are counted:
// the frame makes none per update. Target: 1 million updates a second or more.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "framework_app.h"
#include "platform/afxwin.h"
#include "stratengine/realtime.h"
#include "stratlab/shell/chartview.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

CWinApp& App() { return BenchApp("stratlab_realtime_bench"); }

void RunFrame(benchmark::State& state, int nMode) {
  App();
  CWnd parent;
  parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
  auto* frame = new CStratlabChart;  // deletes itself with its window
  CHART_CREATE_INFO info;
  info.hParent = parent.GetSafeHwnd();
  info.rect = CRect(0, 0, 800, 600);
  info.mode = nMode;
  if (!frame->Create(info)) {
    state.SkipWithError("the frame was not created");
    return;
  }
  for (int i = 0; i < 4; ++i)
    if (CCanvas* canvas = frame->CreateCanvas(1, 0)) canvas->SetThreadInit();

  UPDATECHART_DATA chart{};
  UPDATESIMPLE_DATA simple{};
  std::memset(chart.code, ' ', sizeof chart.code);
  std::memcpy(chart.code, "ag2702", 6);
  std::memcpy(simple.code, chart.code, sizeof simple.code);
  chart.date = simple.date = 20261216;
  chart.time = simple.time = 1030000000;
  chart.tradeDate = 20261216;
  chart.tradeCount = 1;
  UPDATE_DATA_HEADER header{1, 1, nMode == CHARTMODE_HOST_SIMPLE ? static_cast<void*>(&simple) : &chart};
  const int size = nMode == CHARTMODE_HOST_SIMPLE ? 64 : 180;

  const long long before = g_allocations.load();
  for (auto _ : state) {
    chart.price = simple.price += 1.0;
    frame->OnChartUpdateData(&header, size);
  }
  const long long allocations = g_allocations.load() - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs/update"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  frame->DestroyWindow();
  parent.DestroyWindow();
}

void BM_UpdateFourCanvases(benchmark::State& state) { RunFrame(state, CHARTMODE_REALTIME); }
void BM_UpdateFourCanvasesWidened(benchmark::State& state) { RunFrame(state, CHARTMODE_HOST_SIMPLE); }

BENCHMARK(BM_UpdateFourCanvases);
BENCHMARK(BM_UpdateFourCanvasesWidened);

}  // namespace

BENCHMARK_MAIN();
