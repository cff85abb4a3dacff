// The optimisation report grid with 20,000 results of two inputs and the six default measure
// columns: building the display rows, filling the grid, and one sort by a measure column.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "formulacore/backtest.h"
#include "platform/afxwin.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "stratlab/reports/simbasicdata.h"

namespace {

constexpr int kResults = 20000;

void EnsureApp() {
  static bool done = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    if (!AfxGetApp()) new CWinApp("stratlab_optimisation_bench");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

struct Results {
  OptimizeResultHeader header;
  CPtrArray rows;
  Results() {
    header.name = "Cross";
    header.AddEntry("Fast", 1, 1, 1, 200, 1);
    header.AddEntry("Slow", 1, 1, 1, 100, 1);
    for (int i = 0; i < kResults; ++i) {
      auto* row = new OptimizeResultRow;
      STRATEGY_REPORT report{};
      STRATEGY_REPORT_BLOCK& all = report.AllTrades;
      all.NetProfit = (i * 7919 % 20011) - 10000;
      all.GrossProfit = 20000 + i % 977;
      all.GrossLoss = -(10000 + i % 613);
      all.TotalTrades = 40 + i % 17;
      all.NumWinTrades = 20 + i % 11;
      all.NumLosTrades = all.TotalTrades - all.NumWinTrades;
      all.MaxIDDrawDown = -(500 + i % 331);
      all.FirstEntryPrice = 3000;
      std::memcpy(row->report, &report, sizeof report);
      row->SetPairCount(2);
      row->indexes[0] = 0;
      row->indexes[1] = 1;
      row->values[0] = 1 + i % 200;
      row->values[1] = 1 + i / 200;
      rows.Add(row);
    }
  }
  ~Results() { CSimOptFileMan::FreeOptimizeRows(rows); }
};

// The result grid on a shown report host, with the symbol record it formats by.
struct GridOnHost {
  CWnd host;
  COptimizedReportGrid grid;
  SimBasicData basic;
  explicit GridOnHost(int nPriceUnit = SimBasicData().PriceUnit) {
    host.CreateEx(0, AfxRegisterWndClass(0), "report", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr);
    grid.Create(&host, CRect(0, 0, 800, 500), 10000);
    basic.PriceUnit = nPriceUnit;
    grid.SetCodeRecord(&basic);
  }
  ~GridOnHost() {
    grid.DestroyWindow();
    host.DestroyWindow();
  }
};

void BM_RefreshAndSortTwentyThousandResults(benchmark::State& state) {
  EnsureApp();
  static Results results;
  GridOnHost shown(2);
  COptimizedReportGrid& grid = shown.grid;
  for (auto _ : state) {
    CPtrArray display;
    BuildOptimizeDisplayRows(results.header, results.rows, 1, 365, display);
    grid.SetupColumns(CountOptimizeParameters(results.header));
    grid.FillRows(display);
    grid.Sort(FALSE);      // as the view's refresh ends
    grid.ClickHeading(2);  // the net profit column
    benchmark::DoNotOptimize(grid.GetNumberRows());
    state.PauseTiming();
    grid.ResetGrid();
    FreeOptimizeDisplayRows(display);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RefreshAndSortTwentyThousandResults)->Unit(benchmark::kMillisecond);

// The sort alone, on a filled grid.
void BM_SortTwentyThousandResults(benchmark::State& state) {
  EnsureApp();
  static Results results;
  GridOnHost shown;
  COptimizedReportGrid& grid = shown.grid;
  CPtrArray display;
  BuildOptimizeDisplayRows(results.header, results.rows, 1, 365, display);
  grid.SetupColumns(CountOptimizeParameters(results.header));
  grid.FillRows(display);
  for (auto _ : state) grid.ClickHeading(2);
  FreeOptimizeDisplayRows(display);
}
BENCHMARK(BM_SortTwentyThousandResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
