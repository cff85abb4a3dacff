// Real-time quote updates on a quote grid: 10,000 pushed records applied to a 300-row
// grid (price, change with its mark, ratio, volume, time and the row highlight), with the
// grid repainted after every batch as the receiver's batches arrive; beside it the plain
// reference of plain_quote_rows.h.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../tablekit/tests/quote_feed.h"
#include "plain_quote_rows.h"
#include "platform/testing/display.h"

namespace {

void EnsureApp() {
  static bool done = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

constexpr int kRows = 300;
constexpr int kUpdates = 10000;

struct Board {
  std::vector<CODE_TABLE> codes;
  std::vector<RT_TICK> ticks;
  CWnd host;
  quotefeed::QuoteGrid grid;

  Board() {
    EnsureApp();
    host.CreateEx(0, AfxRegisterWndClass(0), "quotes", WS_POPUP | WS_VISIBLE, 0, 0, 520, 700, nullptr, nullptr);
    grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 700), &host, 1);
    codes.reserve(kRows);
    char code[16];
    for (int i = 0; i < kRows; ++i) {
      std::snprintf(code, sizeof code, "C%04d", i);
      codes.push_back(quotefeed::MakeCode(code, i % 3));
    }
    std::vector<const CODE_TABLE*> pointers;
    for (const CODE_TABLE& c : codes) pointers.push_back(&c);
    grid.Load(pointers);
    // Rows in a scattered order, prices walking up and down.
    const char signs[] = {'1', '2', '3', '4', '5'};
    ticks.reserve(kUpdates);
    for (int n = 0; n < kUpdates; ++n) {
      const int row = (n * 7919) % kRows;
      const double change = ((n % 41) - 20) * 0.5;
      ticks.push_back(quotefeed::MakeTick(&codes[static_cast<size_t>(row)], 3000 + row + change, change,
                                          signs[n % 5], 100 + n, "093000"));
    }
    platform::test::PumpMessages();
  }
  ~Board() {
    grid.DestroyWindow();
    host.DestroyWindow();
    platform::test::PumpMessages();
  }
};

// range(0): records per batch (one RcvAutoData call, then a repaint).
void BM_ApplyRealTimeUpdates(benchmark::State& state) {
  auto board = std::make_unique<Board>();
  const int batch = static_cast<int>(state.range(0));
  CPtrArray records;
  records.SetSize(0, batch);
  int64_t painted = 0, batches = 0;
  for (auto _ : state) {
    for (int start = 0; start < kUpdates; start += batch) {
      records.RemoveAll();
      for (int i = start; i < start + batch && i < kUpdates; ++i) records.Add(&board->ticks[static_cast<size_t>(i)]);
      board->grid.RcvAutoData(&records);
      board->grid.UpdateWindow();
      platform::test::PumpMessages();
      painted += board->grid.m_CUGGrid->m_paintedCells;
      ++batches;
    }
  }
  state.SetItemsProcessed(state.iterations() * kUpdates);
  // Cells painted by the last paint pass of each batch: the changed rows' cells, not the grid.
  state.counters["cells_painted_per_batch"] = static_cast<double>(painted) / static_cast<double>(batches);
}
BENCHMARK(BM_ApplyRealTimeUpdates)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The plain reference: the same batches into a plain table of row texts, the changed rows drawn.
void BM_ApplyRealTimeUpdatesPlain(benchmark::State& state) {
  auto board = std::make_unique<Board>();
  plainquotes::Rows rows(520, 700);
  for (const CODE_TABLE& c : board->codes) rows.Add(c.szCode);
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int start = 0; start < kUpdates; start += batch) {
      for (int i = start; i < start + batch && i < kUpdates; ++i) rows.Apply(board->ticks[static_cast<size_t>(i)]);
      rows.Paint();
    }
  }
  state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_ApplyRealTimeUpdatesPlain)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace


BENCHMARK_MAIN();
