// The period analysis walk: 100,000 daily bars and 5,000 positions of one trade each, cut
// into years, months, weeks and days with fixed costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancetermview.h"

namespace {

constexpr int kBars = 100000;
constexpr int kPositions = 5000;

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

struct Backtest {
  CDataObjectArray bars;
  CPtrArray positions;
  std::vector<std::unique_ptr<POSITION_INFO>> infos;
  std::vector<std::unique_ptr<POSITION_CORE>> cores;
  std::vector<std::unique_ptr<CPtrArray>> lists;
  std::vector<std::unique_ptr<SIGNAL_CORE>> signals;

  Backtest() {
    int y = 1971, m = 1, d = 1;  // to 2244
    double close = 1000;
    bars.SetSize(kBars);
    for (int i = 0; i < kBars; ++i) {
      DATA_OBJECT& bar = bars[i];
      bar = DATA_OBJECT{};
      const int date = y * 10000 + m * 100 + d;
      bar.businessDate = date;
      bar.firstKey = bar.secondKey = bar.alignKey = static_cast<LONGLONG>(date) * 10000000000LL;
      close += (i * 7919 % 13) - 6;
      bar.close = close;
      if (++d > DaysInMonth(y, m)) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    const int span = kBars / kPositions;
    for (int p = 0; p < kPositions; ++p) {
      const int entry = p * span + 1, exit = entry + span - 3;
      auto* core = new POSITION_CORE{};
      cores.emplace_back(core);
      core->Side = p % 2 ? -1 : 1;
      core->EntryBar = entry;
      core->EntryStamp = bars[entry].firstKey;
      core->EntrySignal = Signal(bars[entry].close);
      core->ExitBar = exit;
      core->ExitStamp = bars[exit].firstKey;
      core->ExitSignal = Signal(bars[exit].close);
      auto* info = new POSITION_INFO{};
      infos.emplace_back(info);
      info->Side = core->Side;
      info->EntryBar = entry;
      info->ExitBar = exit;
      info->ExitStamp = core->ExitStamp;
      info->Cores = new CPtrArray;
      lists.emplace_back(info->Cores);
      info->Cores->Add(core);
      positions.Add(info);
    }
  }
  SIGNAL_CORE* Signal(double price) {
    signals.emplace_back(new SIGNAL_CORE{});
    signals.back()->Price = price;
    signals.back()->Contracts = 1;
    return signals.back().get();
  }
};

void BM_CalcTermData(benchmark::State& state) {
  legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
  Backtest test;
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
