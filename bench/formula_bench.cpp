// A formula engine's speed over many bars: a moving-average cross strategy back-tested in a
// full run, the same crosses as an indicator without the back-test, two moving averages,
// MACD and RSI as indicators (RSI also written with an If statement), an append run of one
// new bar, and an indicator drawing a trend line on every bar. Bars are a random walk of one
// series; items are bars. The full runs of the strategy, the crosses, the averages, MACD and
// RSI also time, in the same run, a plain loop computing the same values over the same
// closes, and report `ratio`: the engine's time over that loop's. RSI also reports
// `ratio_records`, over the same loop reading each close from its bar record and storing
// keyed plot results, as the engine must (its memory traffic is most of the engine's time). The full runs go twice: on
// the stack machine alone (second argument 0) and as the engine chooses, a series at a time
// where the formula allows (1). The engine runs once before the timed runs, and the
// allocations of the timed runs are counted: `allocs_per_run` and `allocs_per_bar` (over the
// bars those runs computed).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/calendar.h"
#include "formulacore/catalogue.h"
#include "formulacore/engine.h"
#include "formulacore/seriesrun.h"
#include "formulacore/syslang.h"
#include "platform/afxcoll.h"
#include "random_walk_bars.h"

// Every allocation of the program is counted.
namespace {
std::atomic<int64_t> g_allocations{0};
void* CountedAllocation(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

const char kStrategy[] =
    "Value1 = MA(Close, 5);\n"
    "Value2 = MA(Close, 20);\n"
    "If CrossUp(Value1, Value2) Then Buy(\"B\", OnClose);\n"
    "If CrossDown(Value1, Value2) Then Sell(\"S\", OnClose);";

const char kIndicator[] =
    "Value1 = MA(Close, 5);\n"
    "Value2 = MA(Close, 20);\n"
    "Value3 = 0;\n"
    "If CrossUp(Value1, Value2) Then Value3 = 1;\n"
    "If CrossDown(Value1, Value2) Then Value3 = -1;\n"
    "Plot1(Value3, \"Cross\");";

// The random walk around 4000.
struct Walk {
  explicit Walk(int32_t count) {
    bars.SetSize(count);
    uint64_t seed = kRandomWalkSeed;
    double close = 4000;
    for (int32_t i = 0; i < count; ++i)
      bars[i] = RandomWalkBar(i, &seed, &close);
  }
  SysLangResultInput* Input(int32_t mode, int32_t count) {
    input = SysLangResultInput{};
    input.resultMode = mode;
    input.barCount = count;
    input.series[0] = &info;
    input.bars[0] = &bars;
    return &input;
  }
  SysLangSeriesInfo info{};
  CArrayEx<DATA_OBJECT> bars;
  SysLangResultInput input{};
};

TRADE_INFO Costs() {
  CStrategy defaults;
  TRADE_INFO trade = defaults.GetTradeInfo();
  trade.SizingMethod = 0;
  trade.FixedContracts = 1;
  trade.TradeDirection = 2;
  trade.CommissionMethod = 1;
  trade.EntryCommission = trade.ExitCommission = 3;
  trade.SlippageMethod = 1;
  trade.EntrySlippage = trade.ExitSlippage = 0.2;
  return trade;
}

std::unique_ptr<CSysLang> Compile(const char* text, int kind) {
  SetFormulaLanguage(kFormulaLangEnglish);
  auto engine = std::make_unique<CSysLang>(CString("Bench"), kind, CString(text));
  if (!engine->Parse('N', 1))
    return nullptr;
  if (kind == 2)
    engine->SetTradeInfo(Costs());
  return engine;
}

const char kAverages[] =
    "Plot1(MA(Close, 5), \"Fast\");\n"
    "Plot2(MA(Close, 20), \"Slow\");";

// ---- References: plain loops over the same closes ----

// The average of the last `length` closes, summed over the window as MA sums it; none
// before the window is full.
void ReferenceAverage(const std::vector<double>& closes, int32_t length, std::vector<double>& out) {
  const int32_t count = int32_t(closes.size());
  for (int32_t i = 0; i < count; ++i) {
    if (i + 1 < length) {
      out[i] = kNoResultValue;
      continue;
    }
    double sum = 0;
    for (int32_t k = 0; k < length; ++k)
      sum += closes[i - k];
    out[i] = sum / length;
  }
}

struct ReferenceResults {
  explicit ReferenceResults(int32_t count)
      : fast(count), slow(count), cross(count), third(count), fourth(count) {}
  std::vector<double> fast, slow, cross, third, fourth;
};

void ReferenceAverages(const std::vector<double>& closes, ReferenceResults& r) {
  ReferenceAverage(closes, 5, r.fast);
  ReferenceAverage(closes, 20, r.slow);
}

// The two averages and +1 / -1 where the fast one crosses above / below the slow one.
void ReferenceCrosses(const std::vector<double>& closes, ReferenceResults& r) {
  ReferenceAverages(closes, r);
  const int32_t count = int32_t(closes.size());
  for (int32_t i = 0; i < count; ++i) {
    double mark = 0;
    if (i >= 20) {
      if (r.fast[i] > r.slow[i] && r.fast[i - 1] <= r.slow[i - 1])
        mark = 1;
      else if (r.fast[i] < r.slow[i] && r.fast[i - 1] >= r.slow[i - 1])
        mark = -1;
    }
    r.cross[i] = mark;
  }
}

// EMA as the built-in computes it: none before bar `first`, the value itself there, then each
// bar 2 / (length + 1) of the way from the previous average to the value.
void ReferenceEma(const std::vector<double>& x, int32_t first, int32_t length, std::vector<double>& out) {
  const double alpha = 2.0 / (length + 1.0);
  const int32_t count = int32_t(x.size());
  for (int32_t i = 0; i < count; ++i)
    out[i] = i < first ? std::nan("") : i == first ? x[i] : out[i - 1] * (1 - alpha) + alpha * x[i];
}

const char kMacd[] =
    "Input: Short(12), Long(26), Mid(9);\n"
    "Value1 = EMA(Close, Short) - EMA(Close, Long);\n"
    "Value2 = EMA(Value1, Mid);\n"
    "Plot1(Value1, \"DIF\");\n"
    "Plot2(Value2, \"DEA\");\n"
    "Plot3(2 * (Value1 - Value2), \"MACD\");";

// DIF, the short less the long average of the closes; DEA, DIF's average; and the bars.
void ReferenceMacd(const std::vector<double>& closes, ReferenceResults& r) {
  ReferenceEma(closes, 1, 12, r.fast);
  ReferenceEma(closes, 1, 26, r.slow);
  const int32_t count = int32_t(closes.size());
  for (int32_t i = 0; i < count; ++i)
    r.third[i] = r.fast[i] - r.slow[i];
  ReferenceEma(r.third, 2, 9, r.fourth);
  for (int32_t i = 0; i < count; ++i)
    r.cross[i] = 2 * (r.third[i] - r.fourth[i]);
}

// Wilder's averages of the rises and of the absolute changes, as EMAs over 2N - 1 bars.
const char kRsi[] =
    "Input: N(14);\n"
    "Value1 = Close - Close[1];\n"
    "Value2 = EMA(Max(Value1, 0), 2 * N - 1);\n"
    "Value3 = EMA(AbsValue(Value1), 2 * N - 1);\n"
    "Plot1(iff(Value3 > 0, Value2 / Value3 * 100, 50), \"RSI\");";

// Wilder's RSI of close(i) for i < count, each bar's value handed to store(i, value).
template <class Close, class Store>
void WilderRsi(int32_t count, Close close, Store store) {
  const double alpha = 2.0 / (27 + 1.0);
  double up = 0, all = 0;
  for (int32_t i = 0; i < count; ++i) {
    double change = i > 0 ? close(i) - close(i - 1) : std::nan("");
    double rise = change > 0 ? change : 0, size = std::fabs(change);
    if (i < 2) {
      store(i, 50.0);
      continue;
    }
    up = i == 2 ? rise : up * (1 - alpha) + alpha * rise;
    all = i == 2 ? size : all * (1 - alpha) + alpha * size;
    store(i, all - 0 > 1e-10 ? up / all * 100 : 50);
  }
}

void ReferenceRsi(const std::vector<double>& closes, ReferenceResults& r) {
  WilderRsi(int32_t(closes.size()), [&](int32_t i) { return closes[i]; }, [&](int32_t i, double v) { r.cross[i] = v; });
}

// The same loop held to the engine's input and output: each close read from its bar record,
// each value stored as a plot result with the bar's key.
void ReferenceRsiRecords(const CArrayEx<DATA_OBJECT>& bars, std::vector<PLOT_RESULT>& out) {
  const DATA_OBJECT* b = bars.GetData();
  WilderRsi(int32_t(bars.GetSize()), [&](int32_t i) { return b[i].close; },
            [&](int32_t i, double v) { out[size_t(i)] = PLOT_RESULT{b[i].alignKey, v, -1, -1}; });
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void FullRun(benchmark::State& state, const char* text, int kind,
             void (*reference)(const std::vector<double>&, ReferenceResults&) = nullptr,
             void (*recordsReference)(const CArrayEx<DATA_OBJECT>&, std::vector<PLOT_RESULT>&) = nullptr) {
  const int32_t count = int32_t(state.range(0));
  Walk walk(count);
  auto engine = Compile(text, kind);
  if (!engine) {
    state.SkipWithError("the formula does not compile");
    return;
  }
  std::vector<double> closes(count);
  for (int32_t i = 0; i < count; ++i)
    closes[i] = walk.bars[i].close;
  ReferenceResults results(count);
  std::vector<PLOT_RESULT> recordResults(recordsReference ? size_t(count) : 0);
  double project = 0, plain = 0, records = 0;
  int64_t runs = 0, allocations = 0;
  const bool series = state.range(1) != 0;
  state.SetLabel(series ? "series" : "stack machine");
  SetSeriesEvaluation(series);
  // The first run, untimed: what a run keeps for the next one is made here.
  engine->SetData(walk.Input(0, count));
  if (!engine->GetResult(walk.Input(0, count))) {
    state.SkipWithError(engine->GetRuntimeError());
    SetSeriesEvaluation(true);
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const int64_t before = g_allocations.load(std::memory_order_relaxed);
    engine->SetData(walk.Input(0, count));
    if (!engine->GetResult(walk.Input(0, count))) {
      state.SkipWithError(engine->GetRuntimeError());
      break;
    }
    project += Seconds(start);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++runs;
    if (reference) {
      state.PauseTiming();
      start = std::chrono::steady_clock::now();
      reference(closes, results);
      benchmark::DoNotOptimize(results.cross.data());
      benchmark::ClobberMemory();
      plain += Seconds(start);
      if (recordsReference) {
        start = std::chrono::steady_clock::now();
        recordsReference(walk.bars, recordResults);
        benchmark::DoNotOptimize(recordResults.data());
        benchmark::ClobberMemory();
        records += Seconds(start);
      }
      state.ResumeTiming();
    }
  }
  SetSeriesEvaluation(true);
  if (reference)
    state.counters["ratio"] = plain > 0 ? project / plain : 0;
  if (recordsReference)
    state.counters["ratio_records"] = records > 0 ? project / records : 0;
  if (runs > 0) {
    state.counters["allocs_per_run"] = double(allocations) / double(runs);
    state.counters["allocs_per_bar"] = double(allocations) / (double(runs) * count);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_CrossStrategyFullRun(benchmark::State& state) { FullRun(state, kStrategy, 2, ReferenceCrosses); }


void BM_CrossIndicatorFullRun(benchmark::State& state) { FullRun(state, kIndicator, 1, ReferenceCrosses); }
BENCHMARK(BM_CrossIndicatorFullRun)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

void BM_AveragesIndicatorFullRun(benchmark::State& state) { FullRun(state, kAverages, 1, ReferenceAverages); }
// Both evaluators at each size.
void BothEvaluators(benchmark::internal::Benchmark* b) {
  for (int64_t bars : {10000, 100000, 1000000})
    for (int64_t series : {0, 1})
      b->Args({bars, series});
}
BENCHMARK(BM_CrossStrategyFullRun)->Apply(BothEvaluators)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AveragesIndicatorFullRun)->Apply(BothEvaluators)->Unit(benchmark::kMillisecond);

void BM_MacdIndicatorFullRun(benchmark::State& state) { FullRun(state, kMacd, 1, ReferenceMacd); }
BENCHMARK(BM_MacdIndicatorFullRun)->Apply(BothEvaluators)->Unit(benchmark::kMillisecond);

void BM_RsiIndicatorFullRun(benchmark::State& state) { FullRun(state, kRsi, 1, ReferenceRsi, ReferenceRsiRecords); }
BENCHMARK(BM_RsiIndicatorFullRun)->Apply(BothEvaluators)->Unit(benchmark::kMillisecond);

// The same RSI with its last step an If statement in place of iff.
const char kRsiIf[] =
    "Input: N(14);\n"
    "Value1 = Close - Close[1];\n"
    "Value2 = EMA(Max(Value1, 0), 2 * N - 1);\n"
    "Value3 = EMA(AbsValue(Value1), 2 * N - 1);\n"
    "If Value3 > 0 Then Value4 = Value2 / Value3 * 100; Else Value4 = 50;\n"
    "Plot1(Value4, \"RSI\");";

void BM_RsiIfIndicatorFullRun(benchmark::State& state) { FullRun(state, kRsiIf, 1, ReferenceRsi, ReferenceRsiRecords); }
BENCHMARK(BM_RsiIfIndicatorFullRun)->Apply(BothEvaluators)->Unit(benchmark::kMillisecond);

// One trend line from each bar to the bar before it: the line count grows with the bars, and
// a new identifier must not cost a search of the lines made before.
const char kTrendLines[] =
    "Value1 = TL_New(Date[1], Time[1], Close[1], Date, Time, Close);\n"
    "Plot1(TL_GetEndVal(Value1), \"End\");";

void BM_TrendLineEveryBarFullRun(benchmark::State& state) { FullRun(state, kTrendLines, 1); }
BENCHMARK(BM_TrendLineEveryBarFullRun)->Args({1000000, 1})->Unit(benchmark::kMillisecond);

// After a full run over the bars, each iteration appends one bar and computes it.
void BM_CrossStrategyAppendOneBar(benchmark::State& state) {
  const int32_t count = int32_t(state.range(0));
  Walk walk(count);
  auto engine = Compile(kStrategy, 2);
  if (!engine) {
    state.SkipWithError("the formula does not compile");
    return;
  }
  engine->SetData(walk.Input(0, count));
  if (!engine->GetResult(walk.Input(0, count))) {
    state.SkipWithError(engine->GetRuntimeError());
    return;
  }
  // Room for the appended bars, so that growing the host's array is not what is timed.
  walk.bars.SetGrowBy(1 << 18);
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  double close = walk.bars[count - 1].close;
  int32_t next = count;
  for (auto _ : state) {
    walk.bars.Add(RandomWalkBar(next++, &seed, &close));
    engine->SetData(walk.Input(2, 1));
    if (!engine->GetResult(walk.Input(2, 1))) {
      state.SkipWithError(engine->GetRuntimeError());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossStrategyAppendOneBar)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
