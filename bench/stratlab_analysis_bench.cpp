// The strategy analysis: the monthly walk and the figures of 10,000 trades over 100,000 daily
// bars with per-unit costs, as the strategy page computes them on each refresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancestrategyview.h"

namespace {

constexpr int kBars = 100000;
constexpr int kTrades = 10000;

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// Alternating long and short positions of one trade each, held seven bars of every ten.
struct Backtest {
  CDataObjectArray bars;
  CPtrArray positions;
  STRATEGY_REPORT report{};
  std::vector<std::unique_ptr<POSITION_INFO>> infos;
  std::vector<std::unique_ptr<POSITION_CORE>> cores;
  std::vector<std::unique_ptr<CPtrArray>> lists;
  std::vector<std::unique_ptr<SIGNAL_CORE>> signals;

  Backtest() {
    int y = 1971, m = 1, d = 1;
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
    const int span = kBars / kTrades;
    for (int p = 0; p < kTrades; ++p) {
      const int entry = p * span + 1, exit = entry + span - 3;
      auto* core = new POSITION_CORE{};
      cores.emplace_back(core);
      core->Side = p % 2 ? -1 : 1;
      core->HighPrice = bars[entry].close + 8;
      core->LowPrice = bars[entry].close - 8;
      core->EntryBar = entry;
      core->EntryStamp = bars[entry].firstKey;
      core->EntrySignal = Signal(bars[entry].close);
      core->ExitBar = exit;
      core->ExitStamp = bars[exit].firstKey;
      core->ExitSignal = Signal(bars[exit].close);
      core->Profit.Net = (bars[exit].close - bars[entry].close) * core->Side - 2;
      STRATEGY_REPORT_BLOCK& side = core->Side == 1 ? report.LongTrades : report.ShortTrades;
      for (STRATEGY_REPORT_BLOCK* b : {&side, &report.AllTrades}) {
        const double r = core->Profit.Net;
        (r > 0 ? b->GrossProfit : b->GrossLoss) += r;
        b->NetProfit += r;
        (r > 0 ? b->NumWinTrades : b->NumLosTrades) += 1;
        b->TotalTrades += 1;
      }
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

void BM_StrategyAnalysis(benchmark::State& state) {
  legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
  Backtest test;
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
    view.CalcAnalysis(test.report, &test.positions, result);
    benchmark::DoNotOptimize(result.AllTrades.Rina);
  }
}
BENCHMARK(BM_StrategyAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
