// The portfolio's combination: 20 entries of 50,000 result points each on the same minute
// bars (240 a day), merged and summed into the four period tables.
#include <benchmark/benchmark.h>

#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "platform/afxcoll.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/reports/systemportfoliocombination.h"

namespace {

constexpr int kEntries = 20;
constexpr int kPoints = 50000;

// Minute points from a start date; every 240 points a new calendar day.
SavedReport* MakeEntry(int nOffset) {
  auto* entry = new SavedReport;
  entry->BasicData.ExchangeRate = 1;
  entry->BasicData.BasePrice = 1;
  entry->pResults = new CPtrArray;
  entry->pResults->SetSize(0, kPoints);
  entry->pBars = new CArrayEx<DATA_OBJECT>;
  entry->pBars->SetSize(kPoints);
  int year = 2000, month = 1, day = 1;
  for (int i = 0; i < kPoints; ++i) {
    if (i > 0 && i % 240 == 0 && ++day > 28) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
    const int date = year * 10000 + month * 100 + day;
    const int minute = i % 240;
    const int64_t stamp = static_cast<int64_t>(date) * 10000000000LL + (900 + minute / 60 * 100 + minute % 60) * 1000000LL;
    auto* point = new SIGNAL_RESULT{stamp, static_cast<double>((i * 37 + nOffset) % 1000) - 500, 0, nullptr, nullptr};
    if (i % 50 == 0) {
      point->Fills = new CPtrArray;
      auto* signal = new SIGNAL_CORE();
      signal->Type = (i / 50) % 2 ? kSignalExitLong : kSignalBuy;
      signal->Contracts = 1;
      point->Fills->Add(signal);
    }
    entry->pResults->Add(point);
    (*entry->pBars)[i].businessDate = date;
  }
  return entry;
}

void BM_CombineTwentyEntries(benchmark::State& state) {
  CPtrArray entries;
  for (int e = 0; e < kEntries; ++e) entries.Add(MakeEntry(e * 7));
  CSystemPortfolioPeriods periods;
  for (auto _ : state) {
    benchmark::DoNotOptimize(periods.Combine(entries, 0, 0));
    benchmark::DoNotOptimize(periods.GetTotals(0)->GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kEntries * kPoints);
  for (INT_PTR e = 0; e < entries.GetSize(); ++e) delete static_cast<SavedReport*>(entries.GetAt(e));
}
BENCHMARK(BM_CombineTwentyEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
