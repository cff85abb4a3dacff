// The chart proxy against the chart host program as a child process: a value query's round
// trip (the series count), and 5000 bars handed over through the link, each followed by a
// value query, so the host has taken them before the next. Targets: the round trip's median
// under 100 us, the hand-over under 10 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "framework_app.h"
#include "platform/afxwin.h"
#include "stratengine/stratengine.h"
#include "stratlab/shell/exsystemchart.h"
#include "charthost.h"

namespace {

CWinApp& App() { return BenchApp("stratlab_pipe_bench"); }

// One chart on its own host for the benchmark's run.
struct HostedChart {
  CWnd parent;
  charttest::TestChartHost host;  // asked for nothing while the chart has no code
  CEXSystemChart chart;
  bool Open() {
    App();
    CEXSystemChart::s_strHostProgram = TIVCHART_PROGRAM;
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    chart.Create(parent.GetSafeHwnd(), &host, CRect(0, 0, 800, 600), 2, 0);
    return chart.GetChartID() > 0;
  }
  ~HostedChart() {
    chart.DestroyWnd();
    parent.DestroyWindow();
  }
};

void BM_ValueQueryRoundTrip(benchmark::State& state) {
  HostedChart hosted;
  if (!hosted.Open()) {
    state.SkipWithError("the chart host program did not answer");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(hosted.chart.GetStockCnt());
}
BENCHMARK(BM_ValueQueryRoundTrip)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_SetData5000Bars(benchmark::State& state) {
  HostedChart hosted;
  if (!hosted.Open()) {
    state.SkipWithError("the chart host program did not answer");
    return;
  }
  std::vector<BAR_RECORD> bars(5000);
  for (size_t i = 0; i < bars.size(); ++i) {
    bars[i].date1 = bars[i].date2 = bars[i].tradingDate = 20261216;
    bars[i].open = bars[i].high = bars[i].low = bars[i].close = 70000 + static_cast<double>(i);
  }
  BAR_REPLY_HEADER header{};
  std::memcpy(header.request.code, "cu2701", 6);
  header.morePages = '0';
  header.count = static_cast<int32_t>(bars.size());
  header.records = bars.data();
  REQUEST_RECORD packet{nullptr, REQKIND_BARS, &header};
  for (auto _ : state) {
    hosted.chart.SetData(&packet, sizeof header);
    benchmark::DoNotOptimize(hosted.chart.GetResponseWaitMode());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 5000 * sizeof(BAR_RECORD));
}
BENCHMARK(BM_SetData5000Bars)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
