// The period analysis walk: 100,000 daily bars and 5,000 positions of one trade each, cut
// into years, months, weeks and days with fixed costs.
#include <benchmark/benchmark.h>

#include "daily_backtest.h"
#include "legacykit.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancetermview.h"

namespace {

void BM_CalcTermData(benchmark::State& state) {
  legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
  DailyBacktest test(100000, 5000);
  TRADE_INFO trade{};
  trade.CommissionMethod = 1;
  trade.EntryCommission = trade.ExitCommission = 1;
  trade.SlippageMethod = 1;
  SimBasicData data;
  CSystemPerformanceTermView view;
  view.SetCostSource(&trade, &data);
  for (auto _ : state) {
    view.CalcTermData(&test.bars, &test.positions);
    benchmark::DoNotOptimize(view.GetTerms(CSystemPerformanceTermView::kTermDay).size());
  }
}
BENCHMARK(BM_CalcTermData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
