// One real-time bar of a strategy chart on the GUI thread: the packed record applied to a
// 5000-bar one-minute series, the moving-average cross strategy updated, and the real-time
// strategy check. Target: a median under 1 ms a bar.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "random_walk_bars.h"
#include "strategy_object.h"
#include "stratengine/stratengine.h"

namespace {

constexpr int32_t kBars = 5000;

class Series : public CStockBase {
 public:
  CODE_INFO code{};
  CWnd* host = nullptr;
  CODE_INFO* GetChartCodeTable() override { return &code; }
  int GetChartPeriodKind() override { return 1; }
  int GetChartPeriod() override { return 60; }
  LONG GetMarketKind() override { return 1; }
  CWnd* GetMainWnd() override { return host; }
};

// Reports whatever main points to as the main series; it is null until the benchmark sets it,
// after the series has its bars.
class Engine : public CSysTradeMain {
 public:
  CStockBase* main = nullptr;
  CStockBase* GetMainStockObject() override { return main; }
};


// The record of walk bar i as the real-time thread packs it.
PACKED_UPDATE_DATA Record(const DATA_OBJECT& bar) {
  PACKED_UPDATE_DATA p{};
  // The code field is padded with spaces, not zeros, matching the fullCode of the series.
  std::memset(p.data.code, ' ', sizeof p.data.code);
  std::memcpy(p.data.code, "IF2612", 6);
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, bar.secondKey);
  p.data.date = p.data.tradeDate = static_cast<uint32_t>(date);
  p.data.time = time;
  // All four prices take the walk bar's close and its whole volume goes in as one tick, so the
  // bar's own high and low are not carried over.
  p.data.price = p.data.open = p.data.high = p.data.low = bar.close;
  p.data.tickVolume = bar.volume;
  p.data.barSequence = 1;
  p.data.tradeCount = 1;
  p.totalCount = 1;
  return p;
}

void BM_RealtimeBarThroughTheStrategyCheck(benchmark::State& state) {
  SetFormulaLanguage(kFormulaLangEnglish);
  Engine engine;
  Series series;
  std::memset(series.code.fullCode, ' ', sizeof series.code.fullCode);
  std::memcpy(series.code.fullCode, "IF2612", 6);
  series.code.basePriceUnit = series.code.priceUnit = series.code.hostValue8 = 1;
  series.host = &engine;
  // RandomWalkBar advances seed and close through their pointers, so the records made in the timed
  // loop continue the walk where the history ends.
  uint64_t seed = kRandomWalkSeed;
  double close = 4000;
  auto* bars = new CDataObjectArray;
  for (int32_t i = 0; i < kBars; ++i) bars->Add(RandomWalkBar(i, &seed, &close));
  series.CreateStockBase(bars, nullptr, nullptr);
  series.MakeSDataInfo(1, 1);
  engine.GetStockList()->AddTail(&series);
  engine.main = &series;
  BenchStrategy strategy;
  strategy.series = &series;
  strategy.window = &engine;
  strategy.MakeFormula("Cross", kCrossStrategy);
  strategy.Info().Setup.Trade.FixedContracts = 1;
  strategy.Info().Setup.Trade.TradeDirection = 2;
  series.AddFormulaList(&strategy);
  // The full run over the 5000 history bars happens here, outside the timing.
  if (!strategy.GetSystemDrawInfo()) {
    state.SkipWithError("the strategy's full run failed");
    return;
  }
  int32_t next = kBars;
  for (auto _ : state) {
    int index = 0;
    const PACKED_UPDATE_DATA record = Record(RandomWalkBar(next++, &seed, &close));
    // A result other than 2 stops the run, since each iteration has to add one bar.
    if (engine.ApplyTickRecord(&series, record, index) != 2) {
      state.SkipWithError("the record made no new bar");
      break;
    }
    strategy.GetSystemDrawInfo(2, 1, 1);
    benchmark::DoNotOptimize(engine.CheckAndStratlab(2));
  }
  // Both lists hold addresses of locals. They are emptied while those objects are alive, because
  // strategy is destroyed before series, and series before engine.
  series.GetFormulaChartObjectList()->RemoveAll();
  engine.GetStockList()->RemoveAll();
}
// The fixed count bounds the growth: 500 iterations take the series from 5000 to 5500 bars,
// whatever the machine's speed. Each repetition builds a fresh series, and the median comes from
// the five.
BENCHMARK(BM_RealtimeBarThroughTheStrategyCheck)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
