// The x mapping: a stamp lookup and a column lookup over 100,000 stamps, and one layout of a
// 1920-pixel width for visible bar counts from 60 to 1900 (its cost follows the visible bars,
// not the list).
#include <benchmark/benchmark.h>

#include <vector>

#include "legacykit.h"
#include "stratlab/series/xpoint.h"

namespace {

constexpr int kStamps = 100000;

// Minute bars from 2020-01-02 09:00 on, a stamp a minute.
std::vector<LONGLONG> MinuteStamps() {
  std::vector<LONGLONG> out;
  out.reserve(kStamps);
  LONGLONG stamp = 20200102LL * 10000000000LL + 900000000LL;
  for (int i = 0; i < kStamps; ++i, stamp = legacykit::GetNextDtimeBySec(stamp, 60)) out.push_back(stamp);
  return out;
}

// A mapping of the stamps laid out at the width and spacing, showing the newest bars.
void Prepare(CXPoint& x, const std::vector<LONGLONG>& stamps, int width, double spacing) {
  x.SetDataEx(stamps.data(), static_cast<int>(stamps.size()), 0);
  x.SetViewWidth(width);
  x.SetBarSpacingRaw(spacing);
  x.SetViewIndexRange(-1, 1 << 30);
  x.RecalcPositions();
}

void BM_FindIndex(benchmark::State& state) {
  const std::vector<LONGLONG> stamps = MinuteStamps();
  CXPoint x(nullptr);
  Prepare(x, stamps, 1920, 8);
  size_t i = 0;
  for (auto _ : state) {
    // Between two bars, so the nearest-bar rule runs too.
    benchmark::DoNotOptimize(x.FindIndex(stamps[i] + 300000));
    i = (i + 7919) % stamps.size();
  }
}
BENCHMARK(BM_FindIndex);

void BM_GetIndexAtX(benchmark::State& state) {
  const std::vector<LONGLONG> stamps = MinuteStamps();
  CXPoint x(nullptr);
  Prepare(x, stamps, 1920, 8);
  int column = 0, barX = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x.GetIndexAtX(column, &barX));
    column = (column + 37) % 1920;
  }
}
BENCHMARK(BM_GetIndexAtX);

void BM_RecalcPositions(benchmark::State& state) {
  const std::vector<LONGLONG> stamps = MinuteStamps();
  CXPoint x(nullptr);
  const double spacing = (1920 - 4) / static_cast<double>(state.range(0));
  Prepare(x, stamps, 1920, spacing);
  for (auto _ : state) {
    x.RecalcPositions();
    benchmark::DoNotOptimize(x.GetPositionCount());
  }
  state.SetComplexityN(x.GetPositionCount());
}
BENCHMARK(BM_RecalcPositions)->Arg(60)->Arg(240)->Arg(960)->Arg(1900)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
