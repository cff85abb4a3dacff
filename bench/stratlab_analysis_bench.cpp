// The strategy analysis: the monthly walk and the figures of 10,000 trades over 100,000 daily
// bars with per-unit costs, as the strategy page computes them on each refresh.
#include <benchmark/benchmark.h>

#include "daily_backtest.h"
#include "legacykit.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancestrategyview.h"

namespace {

constexpr int kBars = 100000;

void BM_StrategyAnalysis(benchmark::State& state) {
  legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
  DailyBacktest test(kBars, 10000);
  // Each trade ranges 8 around its entry and books its move less 2 of costs.
  STRATEGY_REPORT report{};
  for (auto& core : test.cores) {
    const double entry = core->EntrySignal->Price, exit = core->ExitSignal->Price;
    core->HighPrice = entry + 8;
    core->LowPrice = entry - 8;
    const double r = core->Profit.Net = (exit - entry) * core->Side - 2;
    for (STRATEGY_REPORT_BLOCK* b : {core->Side == 1 ? &report.LongTrades : &report.ShortTrades, &report.AllTrades}) {
      (r > 0 ? b->GrossProfit : b->GrossLoss) += r;
      b->NetProfit += r;
      (r > 0 ? b->NumWinTrades : b->NumLosTrades) += 1;
      b->TotalTrades += 1;
    }
  }
  TRADE_INFO trade{};
  trade.CommissionMethod = 1;
  trade.EntryCommission = trade.ExitCommission = 1;
  trade.SlippageMethod = 1;
  SimBasicData data;
  data.TotalBars = kBars;
  CSystemPerformanceStrategyView view;
  view.SetCostSource(&trade, &data);
  STRATEGY_ANALYSIS result;
  for (auto _ : state) {
    view.CalcMonthlyResults(&test.bars, &test.positions);
    view.TakeSharpeRatios();
    view.CalcAnalysis(report, &test.positions, result);
    benchmark::DoNotOptimize(result.AllTrades.Rina);
  }
}
BENCHMARK(BM_StrategyAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
