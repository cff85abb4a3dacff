// The strategy object's full run of a moving-average cross strategy over 100,000 bars, next
// to the formula engine's own full run of the same strategy over the same bars and settings.
// Bars are a random walk of one-minute bars; items are bars.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "formulacore/calendar.h"
#include "formulacore/catalogue.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "platform/afxwin.h"
#include "random_walk_bars.h"
#include "strategy_object.h"
#include "stratengine/stratengine.h"

namespace {

// At 240 bars a day this is 416 full days and 160 bars of one more.
constexpr int32_t kBars = 100000;

// Builds a new heap array on each call. The seed and first close are fixed, so both benchmarks run
// over identical bars.
CDataObjectArray* Walk() {
  auto* bars = new CDataObjectArray;
  bars->SetSize(kBars);
  uint64_t seed = kRandomWalkSeed;
  double close = 4000;
  for (int32_t i = 0; i < kBars; ++i) (*bars)[i] = RandomWalkBar(i, &seed, &close);
  return bars;
}

// One window that is also the series host and the system host the strategy object looks for.
class EngineWindow : public CWnd, public CSeriesHost, public CSystemHost {};

// Gives fixed answers about the chart; code and host must be filled in before CreateStockBase.
class Series : public CStockBase {
 public:
  CODE_INFO code{};
  CWnd* host = nullptr;
  CODE_INFO* GetChartCodeTable() override { return &code; }
  int GetChartPeriodKind() override { return 1; }
  int GetChartPeriod() override { return 60; }
  CWnd* GetMainWnd() override { return host; }
};


// The costs of the settings: a commission and slippage in price units.
void SetCosts(TRADE_INFO& t) {
  // Both benchmarks take their costs from here, so their trades are charged alike.
  t.CommissionMethod = 1;
  t.EntryCommission = t.ExitCommission = 3;
  t.SlippageMethod = 1;
  t.EntrySlippage = t.ExitSlippage = 0.2;
}

void BM_StrategyObjectFullRun(benchmark::State& state) {
  SetFormulaLanguage(kFormulaLangEnglish);
  EngineWindow window;
  Series series;
  series.code.basePriceUnit = series.code.priceUnit = series.code.hostValue8 = 1;
  series.host = &window;
  series.CreateStockBase(Walk(), new CDataObjectArray, nullptr);
  series.MakeSDataInfo(1, 1);
  // The list holds the address of a local, hence the RemoveAll after the loop: series is destroyed
  // before window.
  window.GetStockList()->AddTail(&series);
  BenchStrategy strategy;
  strategy.series = &series;
  strategy.window = &window;
  strategy.MakeFormula("Cross", kCrossStrategy);
  SetCosts(strategy.Setup().Trade);
  for (auto _ : state) {
    // A null result means the run failed; the loop stops there instead of timing failures.
    if (!strategy.GetSystemDrawInfo()) {
      state.SkipWithError("the strategy object's run failed");
      break;
    }
  }
  window.GetStockList()->RemoveAll();
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_StrategyObjectFullRun)->Unit(benchmark::kMillisecond);

void BM_EngineFullRun(benchmark::State& state) {
  SetFormulaLanguage(kFormulaLangEnglish);
  CDataObjectArray* bars = Walk();
  SYSTRADE_SETUP setup;
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&setup);
  SetCosts(setup.Trade);
  CSysLang engine(CString("Cross"), 2, CString(kCrossStrategy));
  // Compiled once, outside the loop, so the timing covers runs and not parsing. On failure the
  // bars are freed here, as this function owns them.
  if (!engine.Parse('V', 1)) {
    state.SkipWithError("the formula does not compile");
    delete bars;
    return;
  }
  SysLangSeriesInfo info{};
  for (auto _ : state) {
    // A fresh, zeroed input for each run, so nothing of the previous run's input carries over.
    SysLangResultInput input{};
    input.reserved = -1;
    input.barCount = kBars;
    // Slots 0 and 99 share one info record, while the bars go into slot 0 only.
    input.series[0] = input.series[99] = &info;
    input.bars[0] = bars;
    // Settings and data are handed over again before every GetResult, so each iteration is a full
    // run.
    engine.SetTradeInfo(setup.Trade);
    engine.SetData(&input);
    if (!engine.GetResult(&input)) {
      state.SkipWithError(engine.GetRuntimeError());
      break;
    }
  }
  delete bars;
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_EngineFullRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
