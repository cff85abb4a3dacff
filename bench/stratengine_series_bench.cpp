// The price series base at chart size: revising the prices of 100,000 bars (a roll at every
// day boundary, by difference) and appending one bar at a time onto 100,000 bars, as
// real-time prices arrive. Targets: a revision under 5 ms, an append under 1 us amortised.
#include <benchmark/benchmark.h>

#include <cstring>

#include "legacykit.h"
#include "stratengine/series.h"

namespace {

constexpr int kBars = 100000;
constexpr int kBarsPerDay = 250;

class BenchStock : public CStockBase {
 public:
  CODE_INFO code{};
  int down = 1;
  int GetChartPeriodKind() override { return 1; }
  int GetChartPeriod() override { return 60; }
  CODE_INFO* GetChartCodeTable() override { return &code; }
  int GetDownRevisionPriceFlag() override { return down; }
  int GetGabRevisionPriceFlag() override { return 1; }
};

DATA_OBJECT MakeBar(int i) {
  DATA_OBJECT b{};
  const int day = i / kBarsPerDay;
  const LONGLONG start = legacykit::GetNextDtimeBySec(legacykit::MergeDateTime(20200101, 900000000u),
                                                      day * 86400LL + (i % kBarsPerDay) * 60LL);
  b.open = b.high = b.low = b.close = 3000 + (i % 97) * 0.5;
  b.high += 1;
  b.volume = 10;
  b.basePrice = 3000 + day % 7;  // a new reference price every day
  b.businessDate = static_cast<double>(start / 10000000000LL);
  b.firstKey = b.secondKey = b.alignKey = start;
  return b;
}

CDataObjectArray* MakeBars(int n) {
  auto* bars = new CDataObjectArray;
  bars->SetSize(n);
  for (int i = 0; i < n; ++i) (*bars)[i] = MakeBar(i);
  return bars;
}

void Prepare(BenchStock& s) {
  s.code.priceDecimals = 1;
  s.code.revisionMethod = 1;
  s.code.gapRevision = 1;
  s.code.marketTime.marketKind = '0';
}

void BM_RevisePrices(benchmark::State& state) {
  BenchStock s;
  Prepare(s);
  s.down = 0;
  s.CreateStockBase(MakeBars(kBars), nullptr, nullptr);
  s.down = 1;
  for (auto _ : state) benchmark::DoNotOptimize(s.SetRevisionPriceData(1, 0, 0));
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_RevisePrices)->Unit(benchmark::kMillisecond);

void BM_AppendOneBar(benchmark::State& state) {
  BenchStock s;
  Prepare(s);
  s.CreateStockBase(MakeBars(kBars), nullptr, nullptr);
  CDataObjectArray one;
  one.Add(MakeBar(kBars - 1));  // the last day: no revision
  for (auto _ : state) benchmark::DoNotOptimize(s.AppendStockData(&one, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendOneBar)->Iterations(200000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
