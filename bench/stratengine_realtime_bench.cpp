// The real-time path of a strategy chart: the engine's thread queueing and packing records of
// one symbol, and the GUI-side bar builder applying ticks to a one-minute series.
// Targets: 1 million records a second or more for each, on one core.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstring>

#include "stratengine/main.h"

namespace {

constexpr uint32_t kDate = 20261216;

// Ten trades a second from 09:00:00, the price stepping every third trade.
UPDATECHART_DATA Trade(int i) {
  UPDATECHART_DATA r{};
  std::memset(r.code, ' ', sizeof r.code);
  std::memcpy(r.code, "cu2701", 6);
  const int second = i / 10;
  const int hhmmss = 90000 + second / 3600 * 10000 + second / 60 % 60 * 100 + second % 60;
  r.date = r.tradeDate = kDate;
  r.time = static_cast<uint32_t>(hhmmss) * 10000 + static_cast<uint32_t>(i % 10) * 1000;
  r.price = r.open = r.high = r.low = 70000 + (i / 3) % 7 * 10;
  r.volume = i + 1;
  r.tickVolume = 1;
  r.tradeCount = 1;
  r.barSequence = 1;
  return r;
}

void BM_ThreadQueuesAndPacks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto* thread = new CSysChartAutoSiseRcvThread;  // never started: the packing step runs here
  _MARKET_TIME mt{};
  mt.sessionCount = 1;
  mt.sessions[0] = {90000, 150000, 1};
  thread->SetMainCode("cu2701", &mt);
  thread->SetMainPeriodProperty(1, 60, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  std::vector<UPDATECHART_DATA> trades;
  for (int i = 0; i < n; ++i) trades.push_back(Trade(i));
  int64_t packed = 0;
  for (auto _ : state) {
    thread->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 850000000), kDate, nullptr);
    for (UPDATECHART_DATA& r : trades) {
      UPDATE_DATA_HEADER h{0, 1, &r};
      thread->RcvAutoUpdateData(kUpdateChartSize, reinterpret_cast<BYTE*>(&h));
    }
    for (;;) {
      thread->PackRcvData();
      CPtrArray out;
      thread->PopPackedRecord(0, &out);
      if (out.GetSize() == 0) break;
      ++packed;
      delete static_cast<PACKED_UPDATE_DATA*>(out[0]);
    }
    state.PauseTiming();
    thread->CleanUp();
    state.ResumeTiming();
  }
  thread->DestroyThread();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["packed"] = benchmark::Counter(static_cast<double>(packed) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThreadQueuesAndPacks)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuilderAppliesTicksToMinuteBars(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  _MARKET_TIME mt{};
  mt.sessionCount = 2;
  mt.sessions[0] = {90000, 113000, 1};
  mt.sessions[1] = {130000, 150000, 1};
  const REALTIME_BAR_RULE rule{1, 60, 1, nullptr, 0, &mt, 1, 0};
  std::vector<DATA_OBJECT> ticks(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    PACKED_UPDATE_DATA p{};
    p.data = Trade(i);
    p.totalCount = 1;
    CRealtimeBars::MakeBar(p, 0, 0, 0, &ticks[static_cast<size_t>(i)]);
  }
  for (auto _ : state) {
    CDataObjectArray bars;
    bars.SetSize(0, n / 300 + 16);
    for (const DATA_OBJECT& t : ticks) CRealtimeBars::ApplyTickToBars(bars, t, 0, rule);
    benchmark::DoNotOptimize(bars.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuilderAppliesTicksToMinuteBars)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
