// The back-test report file: saving and loading a report of 100,000 bars and 10,000 trades,
// in bytes per second each way.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "platform/afxwin.h"
#include "platform/objbase.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"

namespace {

constexpr int kBars = 100000;
constexpr int kTrades = 10000;

struct Fixture {
  SavedReport report;
  std::string path;

  Fixture() {
    if (!AfxGetApp()) new CWinApp("stratlab_reportfile_bench");
    ::CoInitialize(nullptr);
    path = (std::filesystem::temp_directory_path() / ("reportfile-bench-" + std::to_string(::getpid()) + ".spr")).string();
    SimBasicData& b = report.BasicData;
    b.DataKind = 2;
    b.TotalBars = kBars;
    b.ItemName = "IF2612";
    b.SystemName = "Crossing";
    b.Orderable = 1;
    b.FirstTime = 20000101LL * 10000000000LL;
    b.LastTime = 20261218LL * 10000000000LL;
    report.pReport = new STRATEGY_REPORT{};
    report.pTradeInfo = new TRADE_INFO{};
    report.pPositions = new CPtrArray;
    for (int i = 0; i < kTrades; ++i) {
      auto* position = new POSITION_INFO();
      position->Side = i % 2 ? -1 : 1;
      position->Cores = new CPtrArray;
      auto* core = new POSITION_CORE();
      core->Side = position->Side;
      core->EntryBar = i * 10;
      core->ExitBar = i * 10 + 5;
      core->EntrySignal = new SIGNAL_CORE();
      core->EntrySignal->Name = "Entry";
      core->ExitSignal = new SIGNAL_CORE();
      core->Owner = position;
      position->Cores->Add(core);
      report.pPositions->Add(position);
    }
    report.pResults = new CPtrArray;
    for (int i = 0; i < kBars; ++i) {
      auto* point = new SIGNAL_RESULT();
      point->Stamp = b.FirstTime + i;
      report.pResults->Add(point);
    }
    report.pInputs = new CPtrArray;
    report.pBars = new CArrayEx<DATA_OBJECT>;
    report.pBars->SetSize(kBars);
    for (int i = 0; i < kBars; ++i) (*report.pBars)[i].close = 1000 + i % 97;
  }
  ~Fixture() { std::filesystem::remove(path); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_SaveReport(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) CSimOptFileMan().SaveSystemPerformance(f.path.c_str(), f.report);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.path)));
}
BENCHMARK(BM_SaveReport)->Unit(benchmark::kMillisecond);

void BM_LoadReport(benchmark::State& state) {
  Fixture& f = Shared();
  CSimOptFileMan().SaveSystemPerformance(f.path.c_str(), f.report);
  for (auto _ : state) {
    SavedReport loaded;
    CSimOptFileMan().LoadSystemPerformance(f.path.c_str(), loaded);
    benchmark::DoNotOptimize(loaded.pBars);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.path)));
}
BENCHMARK(BM_LoadReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
