// Grid painting costs: a quote board whose changed cells are repainted alone, a long
// table scrolled page by page, and a full repaint of a screen-sized grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/testing/display.h"
#include "tablekit/ugctrl.h"

namespace {

void Pump() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 100000) ::DispatchMessage(&m);
}

void EnsureApp() {
  static bool done = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

// A top-level window holding one grid of the given shape, filled with prices.
struct Board {
  CWnd host;
  CUGCtrl grid;
  Board(int width, int height, int cols, LONG rows, bool fill) {
    EnsureApp();
    host.CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &host, 1);
    grid.SetDefColWidth(90);
    grid.SetDefRowHeight(18);
    grid.SetNumberCols(cols);
    grid.SetNumberRows(rows);
    if (fill) {
      char text[32];
      for (LONG r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          std::snprintf(text, sizeof text, "%ld.%d", static_cast<long>(3000 + r), c);
          grid.QuickSetText(c, r, text);
        }
    }
    for (int c = 0; c < cols; ++c) {
      CUGCell def;
      grid.GetColDefault(c, &def);
      def.SetAlignment(UG_ALIGNRIGHT);
      grid.SetColDefault(c, &def);
    }
    grid.RedrawAll();
    Pump();
  }
  ~Board() {
    grid.DestroyWindow();
    host.DestroyWindow();
    Pump();
  }
};

// 500 x 20 board; each update changes 200 cells (text and rise/fall colour) and
// repaints them. Ten updates a second make the budget 100 ms per update.
void BM_QuoteBoardUpdate(benchmark::State& state) {
  Board board(1600, 900, 20, 500, true);
  unsigned seed = 12345;
  char text[32];
  LONG painted = 0;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      seed = seed * 1103515245u + 12345u;
      const int col = static_cast<int>((seed >> 8) % 20);
      const LONG row = static_cast<LONG>((seed >> 16) % 50);  // the visible part moves most
      std::snprintf(text, sizeof text, "%u.%u", 3000 + (seed % 97), seed % 10);
      board.grid.QuickSetText(col, row, text);
      board.grid.QuickSetTextColor(col, row, (seed & 1) ? RGB(255, 0, 0) : RGB(0, 0, 206));
      board.grid.RedrawCell(col, row);
      painted += board.grid.m_CUGGrid->m_paintedCells;
    }
  }
  state.counters["cells_painted_per_update"] =
      benchmark::Counter(static_cast<double>(painted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_QuoteBoardUpdate)->Unit(benchmark::kMillisecond);

// 250,000 rows scrolled one page at a time (pixels move, the exposed rows are painted).
void BM_ScrollLongTablePageByPage(benchmark::State& state) {
  Board board(1200, 800, 10, 250000, false);
  for (LONG r = 0; r < 2000; ++r) board.grid.QuickSetText(0, r, "4012.5");
  for (auto _ : state) {
    if (board.grid.GetTopRow() >= board.grid.m_GI->m_maxTopRow) board.grid.SetTopRow(0);
    board.grid.MoveTopRow(UG_PAGEDOWN);
  }
  state.counters["top_row"] = static_cast<double>(board.grid.GetTopRow());
}
BENCHMARK(BM_ScrollLongTablePageByPage)->Unit(benchmark::kMicrosecond);

// Every visible cell of a 1920x1080 grid painted again.
void BM_FullRepaintScreenGrid(benchmark::State& state) {
  Board board(1920, 1080, 22, 500, true);
  for (auto _ : state) {
    board.grid.m_CUGGrid->RedrawAll();
  }
  state.counters["cells"] = static_cast<double>(board.grid.m_CUGGrid->m_paintedCells);
}
BENCHMARK(BM_FullRepaintScreenGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
