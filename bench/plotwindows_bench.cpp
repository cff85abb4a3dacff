// The chart data link's two hot paths: a pushed quote (kind 50000) turned into the chart's
// update record, and a TR 1001 answer's bars turned into chart bar records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "plotwindows/chartdata.h"
#include "stratengine/main.h"
#include "stratengine/realtime.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace {

// Pads with spaces and writes no terminating zero; longer text is cut at the width. In a field of
// 8, "76120" is followed by three spaces.
void Put(char* field, size_t width, const char* text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text, std::min(width, std::strlen(text)));
}

RT_TICK Tick() {
  RT_TICK t;
  // Fields not set below stay blank instead of holding undefined bytes.
  std::memset(&t, ' ', sizeof t);
  std::memcpy(t.szHead, "20261216", 8);
  std::memcpy(t.szTime, "0931051234", 10);
  Put(t.szCode, sizeof t.szCode, "cu2701");
  Put(t.szExchange, sizeof t.szExchange, "SHFE");
  t.cSign = '2';
  Put(t.szPrice, sizeof t.szPrice, "76120");
  Put(t.szChange, sizeof t.szChange, "120");
  Put(t.szOpen, sizeof t.szOpen, "76000");
  Put(t.szHigh, sizeof t.szHigh, "76200");
  Put(t.szLow, sizeof t.szLow, "75900");
  Put(t.szAsk1, sizeof t.szAsk1, "76130");
  Put(t.szBid1, sizeof t.szBid1, "76110");
  Put(t.szVolume, sizeof t.szVolume, "1500");
  Put(t.szTickVolume, sizeof t.szTickVolume, "3");
  Put(t.szTurnover, sizeof t.szTurnover, "114180000");
  Put(t.szOpenInt, sizeof t.szOpenInt, "3300");
  std::memcpy(t.szDate, "20261216", 8);
  return t;
}

void BM_PushedQuoteToUpdateRecord(benchmark::State& state) {
  // Built outside the loop, so the timing covers the conversion alone.
  const RT_TICK tick = Tick();
  UPDATECHART_DATA out;
  for (auto _ : state) {
    BuildUpdateChartData(tick, out);
    // Keeps the compiler from dropping a result that nothing reads.
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PushedQuoteToUpdateRecord);

void BM_ConvertAnswerBars(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Each bar takes 21 integers; the loop fills the first ten and the rest stay zero from the
  // vector.
  std::vector<int32_t> source(static_cast<size_t>(count) * 21);
  for (int i = 0; i < count; ++i) {
    int32_t* s = source.data() + static_cast<size_t>(i) * 21;
    s[0] = 20261216, s[1] = 20261216, s[2] = 90000 + i, s[3] = 20261216, s[4] = 90100 + i;
    // The offsets keep each bar consistent: low, open, close and high rise in that order for every
    // i.
    s[5] = 7600000 + i, s[6] = 7610000 + i, s[7] = 7590000 + i, s[8] = 7605000 + i, s[9] = 1000 + i;
  }
  for (auto _ : state) {
    BAR_RECORD* bars = ConvertAnswerBars(source.data(), count, 0.01);
    benchmark::DoNotOptimize(bars);
    // The caller owns the returned array, so it is freed on each pass, and the time measured
    // includes that release.
    delete[] bars;
  }
  // Counts bars, not calls: with 5000 bars an iteration adds 5000 items.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ConvertAnswerBars)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
