// The optimiser's full grid of a moving-average cross strategy, 4 x 64 input combinations
// over 40,000 bars, as the optimiser runs it: the strategy compiled once for the grid, then
// one parallel loop over every combination, each back-test loading the shared code into an
// engine of its own that takes the back-test records of an engine done with, on 1, 2, 4 ...
// threads; next to a plain loop over the same back-tests,
// each compiling its own copy. Items are back-tests (combinations). `efficiency` is the
// speed-up over one thread divided by the thread count; on one thread `ratio` is the grid's
// time over the plain loop's, timed in the same run. `cpu_per_grid` is the processor time
// of every thread of the program for one grid (seconds), and `cpu_efficiency` the one-thread
// figure over it: below 1 the threads do more work together than one does alone, while an
// efficiency below the cpu_efficiency is time the threads waited for a core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <thread>

#include "formulacore/backtest.h"
#include "formulacore/catalogue.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "platform/afxwin.h"
#include "platform/parallel.h"
#include "random_walk_bars.h"
#include "stratengine/bases.h"
#include "stratengine/settings.h"
#include "stratengine/stratengine.h"
#include "stratlab/graphs/simoptcalcthread.h"

namespace {

constexpr int32_t kBars = 40000;
constexpr int kOuter = 4;   // Fast 2 .. 5
constexpr int kInner = 64;  // Slow 10 .. 73

struct Setup {
  CDataObjectArray bars;
  CDataObjectArray daily;
  SysLangSeriesInfo info{};
  SysLangSeriesInfo* refInfos[99] = {};
  CArrayEx<DATA_OBJECT>* refBars[99] = {};
  TRADE_INFO trade{};
  _FORMULA_BASICINFO formula;

  Setup() {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    if (!AfxGetApp()) new CWinApp("stratlab_optimiser_bench");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    SetFormulaLanguage(kFormulaLangEnglish);
    bars.SetSize(kBars);
    uint64_t seed = kRandomWalkSeed;
    double close = 4000;
    for (int32_t i = 0; i < kBars; ++i) bars[i] = RandomWalkBar(i, &seed, &close);
    SYSTRADE_SETUP setup;
    CSysTradeSettingFile::SetDefaultSysTradeInfo(&setup);
    trade = setup.Trade;
    trade.TradeDirection = 2;
    formula.name = "Cross";
    formula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&formula);
    formula.kind = KIND_STRATEGY;
    auto* block = static_cast<STRATEGY*>(formula.data);
    if (!block->inputs) block->inputs = new CPtrArray;
    for (const char* name : {"Fast", "Slow"}) {
      auto* input = new FormulaInput;
      input->name = name;
      input->value = "5";
      block->inputs->Add(input);
    }
    CString text(
        "Inputs: Fast(5), Slow(20);\r\nValue1 = MA(Close, Fast);\r\nValue2 = MA(Close, Slow);\r\n"
        "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\r\n"
        "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);");
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&formula)->text = text;
  }
  ~Setup() { CFormulaManager::DeleteFormulaPointer(&formula, FALSE); }

  // One back-test of the combination, as the optimiser runs it: a private copy takes the
  // values, the engine loads the compiled code (compiles the copy without it); the trade
  // count is returned.
  double Backtest(int fast, int slow, const CompiledFormula* compiled = nullptr, OptPoolBank* pools = nullptr) {
    _FORMULA_BASICINFO copy;
    CFormulaManager::CopyFormulaPointer(&copy, &formula);
    _I_PARAMETER inputs[2];
    inputs[0].name = "Fast";
    inputs[0].type = 1;
    inputs[0].value.Format("%d", fast);
    inputs[1].name = "Slow";
    inputs[1].type = 1;
    inputs[1].value.Format("%d", slow);
    CPtrArray* execute = CStructManager::GetExecuteFormulaInputPtr(&copy);
    for (INT_PTR k = 0; execute && k < execute->GetSize() && k < 2; ++k)
      static_cast<FormulaInput*>(execute->GetAt(k))->value = inputs[k].value;
    OptBacktestInput in;
    in.trade = &trade;
    in.inputCount = 2;
    in.inputs = inputs;
    in.formula = &copy;
    in.mainBars = &bars;
    in.dailyBars = &daily;
    in.referenceBars = refBars;
    in.mainInfo = &info;
    in.referenceInfos = refInfos;
    in.compiled = compiled;
    in.pools = pools;
    CExecuteLang* engine = CSimOptCalcLib::RunBacktest(in);
    double trades = 0;
    if (engine)
      if (STRATEGY_REPORT* r = engine->GetStrategyReport()) trades = r->AllTrades.TotalTrades;
    if (pools) pools->Give(engine);
    delete engine;
    CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
    return trades;
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void PlainGrid(Setup& s) {
  for (int f = 0; f < kOuter; ++f)
    for (int i = 0; i < kInner; ++i) benchmark::DoNotOptimize(s.Backtest(2 + f, 10 + i));
}

void BM_OptimiserGrid(benchmark::State& state) {
  static double oneThread = 0, oneThreadCpu = 0;  // a grid on one thread, from the first argument
  Setup& s = Shared();
  const int threads = static_cast<int>(state.range(0));
  platform::SetParallelTeamSize(threads);
  double grid = 0, plain = 0, cpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    CompiledFormula compiled;
    if (!compiled.Compile(&s.formula)) {
      state.SkipWithError("the strategy does not compile");
      break;
    }
    OptPoolBank pools;
    platform::ParallelFor(kOuter * kInner, [&](int k) {
      benchmark::DoNotOptimize(s.Backtest(2 + k / kInner, 10 + k % kInner, &compiled, &pools));
    });
    grid += Seconds(start);
    cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (threads == 1) {
      state.PauseTiming();
      start = std::chrono::steady_clock::now();
      PlainGrid(s);
      plain += Seconds(start);
      state.ResumeTiming();
    }
  }
  platform::SetParallelTeamSize(0);
  const double perGrid = grid / static_cast<double>(state.iterations());
  const double cpuPerGrid = cpu / static_cast<double>(state.iterations());
  if (threads == 1) {
    oneThread = perGrid;
    oneThreadCpu = cpuPerGrid;
    state.counters["ratio"] = plain > 0 ? grid / plain : 0;
  }
  if (oneThread > 0) state.counters["efficiency"] = oneThread / perGrid / threads;
  state.counters["cpu_per_grid"] = cpuPerGrid;
  if (oneThreadCpu > 0) state.counters["cpu_efficiency"] = oneThreadCpu / cpuPerGrid;
  state.SetItemsProcessed(state.iterations() * kOuter * kInner);
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  int n = 1;
  for (; n <= (cores > 0 ? cores : 1); n *= 2) b->Arg(n);
  if (cores > n / 2) b->Arg(cores);  // and every core
}
// Several grids each: the first of a run makes the back-test records the others reuse.
BENCHMARK(BM_OptimiserGrid)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(8);

void BM_PlainLoop(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) PlainGrid(s);
  state.SetItemsProcessed(state.iterations() * kOuter * kInner);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
