// Real-time quotes on the overview boards' result grid: 10,000 pushed records applied to a
// 300-row grid in the default columns, the grid repainted after every batch as the
// receiver's batches arrive. A 16-pane board at about 3,000 records a second stays under
// a fifth of a core at 20,000 records a second or more.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tablekit/tests/quote_feed.h"
#include "plain_quote_rows.h"
#include "boardviews/boardviews.h"
#include "codetables.h"
#include "instruments.h"
#include "platform/testing/display.h"

namespace {

constexpr int kRows = 300;
constexpr int kUpdates = 10000;

void EnsureApp() {
  static bool done = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

class Grid : public CResultBaseGrid {
 public:
  // No main window: the requests and registrations go nowhere.
  int SendQuoteRequest(LONG, LONG) override { return 0; }
};

struct Board {
  std::string folder;
  std::vector<RT_TICK> ticks;
  CWnd host;
  Grid grid;

  Board() {
    EnsureApp();
    InitBoardviews();
    char pattern[] = "/tmp/boardbench-XXXXXX";
    folder = mkdtemp(pattern);
    ::SetCurrentDirectory(folder.c_str());
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}};
    CString codes;
    for (int i = 0; i < kRows; ++i) {
      instruments::Instrument in;
      in.exchange = "SHFE";
      char code[16];
      std::snprintf(code, sizeof code, "cu%04d", 2701 + i);
      in.code = in.name = code;
      in.product = in.productName = "cu";
      in.month = 2701 + i;
      in.multiplier = 5;
      in.tick = 10;
      in.openDate = 20260101;
      in.expireDate = in.startDelivDate = in.endDelivDate = 20271215;
      in.preSettle = 70000;
      in.upperLimit = 77000;
      in.lowerLimit = 63000;
      in.longMargin = in.shortMargin = 0.1;
      in.file = "SHFE.csv";
      set.instruments.push_back(in);
      std::string padded = code;
      padded.resize(31, ' ');
      codes += padded.c_str();
    }
    instruments::WriteCodeTables(set, folder);
    CCodeTableMan::SetCodeTableOnMemory();
    host.CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 700, nullptr, nullptr);
    grid.Create(&host, CRect(0, 0, 1200, 700), 536);
    grid.SetCodeList(codes, TRUE, "");
    // Every row lies in the request window, as on a tall pane.
    grid.RequestVisibleQuotes(1);
    const char signs[] = {'1', '2', '3', '4', '5'};
    ticks.reserve(kUpdates);
    for (int n = 0; n < kUpdates; ++n) {
      const int row = (n * 7919) % kRows;
      const double change = ((n % 41) - 20) * 10.0;
      CString text;
      CODE_TABLE* code = grid.GetFullCode(0, row, text);
      ticks.push_back(quotefeed::MakeTick(code, 70000 + change, change, signs[n % 5], 100 + n, "093000"));
    }
    platform::test::PumpMessages();
  }
  ~Board() {
    grid.DestroyWindow();
    host.DestroyWindow();
    platform::test::PumpMessages();
    CCodeTableMan::ResetCodeTableOnMemory();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// range(0): records per batch (drawn, then one repaint).
void BM_ResultGridRealTime(benchmark::State& state) {
  auto board = std::make_unique<Board>();
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int start = 0; start < kUpdates; start += batch) {
      for (int i = start; i < start + batch && i < kUpdates; ++i) board->grid.DrawAutoData(&board->ticks[static_cast<size_t>(i)]);
      board->grid.UpdateWindow();
      platform::test::PumpMessages();
    }
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kUpdates) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResultGridRealTime)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The plain reference: the same batches into a plain table of row texts, the changed rows drawn.
void BM_ResultGridRealTimePlain(benchmark::State& state) {
  auto board = std::make_unique<Board>();
  plainquotes::Rows rows(1200, 700);
  for (const RT_TICK& t : board->ticks) rows.Add(std::string(t.szCode, strnlen(t.szCode, sizeof t.szCode)).c_str());
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int start = 0; start < kUpdates; start += batch) {
      for (int i = start; i < start + batch && i < kUpdates; ++i) rows.Apply(board->ticks[static_cast<size_t>(i)]);
      rows.Paint();
    }
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kUpdates) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResultGridRealTimePlain)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
