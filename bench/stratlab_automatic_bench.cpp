// The automatic tools' computation over 100,000 random-walk bars with window 5: the turning
// points, and the trend lines built from them (the whole period and recent data only). The
// walk's bars get wicks of their own (0 to 3 ticks) so that a bar can stand strictly above or
// below its neighbours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "random_walk_bars.h"
#include "stratlab/tools/automatic/automatic_tools.h"

namespace {

constexpr int kBars = 100000;
constexpr int kWindow = 5;

const CArrayEx<DATA_OBJECT>& WalkBars() {
  static CArrayEx<DATA_OBJECT>* bars = [] {
    auto* made = new CArrayEx<DATA_OBJECT>;
    made->SetSize(kBars);
    uint64_t seed = kRandomWalkSeed;
    double close = 5000;
    for (int32_t i = 0; i < kBars; ++i) {
      DATA_OBJECT bar = RandomWalkBar(i, &seed, &close);
      bar.high += static_cast<double>((seed >> 8) % 4);
      bar.low -= static_cast<double>((seed >> 16) % 4);
      (*made)[i] = bar;
    }
    return made;
  }();
  return *bars;
}

void BM_TurningPoints(benchmark::State& state) {
  const CArrayEx<DATA_OBJECT>& bars = WalkBars();
  std::vector<AUTO_POINT> peaks, troughs;
  for (auto _ : state) {
    FindAutoPoints(bars, kWindow, &peaks, &troughs);
    benchmark::DoNotOptimize(peaks.data());
  }
  state.counters["points"] = static_cast<double>(peaks.size() + troughs.size());
  state.counters["bars"] = bars.GetSize();
}
BENCHMARK(BM_TurningPoints)->Unit(benchmark::kMillisecond);

void BM_TurningPointsAndLines(benchmark::State& state) {
  const CArrayEx<DATA_OBJECT>& bars = WalkBars();
  std::vector<AUTO_POINT> peaks, troughs;
  std::vector<AUTO_TRENDLINE> lines;
  for (auto _ : state) {
    FindAutoPoints(bars, kWindow, &peaks, &troughs);
    BuildAutoTrendLines(peaks, troughs, bars.GetSize(), state.range(0), &lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_TurningPointsAndLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
