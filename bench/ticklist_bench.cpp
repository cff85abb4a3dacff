// Live trades into the time-and-sales grid at its 300-row cap: every trade inserts a top row,
// drops the oldest and repaints row 0 only. Each trade should take well under 1 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basekit/rtreceiver.h"
#include "codetables.h"
#include "instruments.h"
#include "platform/testing/display.h"
#include "quoteviews/quoteviews.h"
#include "symboltable/symboltable.h"

namespace {

void EnsureApp() {
  static bool done = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

// Pads with spaces and writes no closing zero, so readers of these fields must go by their width.
void Put(char* field, size_t n, const char* text) {
  std::memset(field, ' ', n);
  std::memcpy(field, text, std::min(n, std::strlen(text)));
}

struct Pane {
  std::string folder;
  CWnd host;
  CFuoptTimeGrid grid;
  RT_TICK ticks[2];

  // The order matters: the folder is made current and the tables written before the master is
  // loaded, and the master is loaded before the grid is given its contract.
  Pane() {
    EnsureApp();
    InitQuoteviews();
    char pattern[] = "/tmp/ticklistbench-XXXXXX";
    // mkdtemp replaces the six X characters in the array itself, which is why the pattern is not a
    // string constant.
    folder = mkdtemp(pattern);
    ::SetCurrentDirectory(folder.c_str());
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}};
    instruments::Instrument in;
    in.exchange = "SHFE";
    in.code = in.name = "cu2702";
    in.product = in.productName = "cu";
    in.month = 2702;
    in.multiplier = 5;
    in.tick = 10;
    in.openDate = 20260101;
    in.expireDate = in.startDelivDate = in.endDelivDate = 20270215;
    in.preSettle = 70000;
    // The limits lie 10 percent either side of the settlement of 70,000, and both trade prices
    // fall between them on whole ticks of 10.
    in.upperLimit = 77000;
    in.lowerLimit = 63000;
    in.longMargin = in.shortMargin = 0.1;
    in.file = "SHFE.csv";
    set.instruments.push_back(in);
    instruments::WriteCodeTables(set, folder);
    CCodeTableMan::SetCodeTableOnMemory();
    host.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE, 0, 0, 320, 400, nullptr, nullptr);
    grid.CreateEx(&host, CRect(0, 0, 320, 400), 100, 0, 1);
    grid.SetIFCodeSelect(CCodeTableMan::GetCodeRecord("cu2702", 1));
    // Two trades a tick apart, with the same stamp (an equal stamp is drawn).
    const char* prices[2] = {"70010", "70020"};
    for (int i = 0; i < 2; ++i) {
      RT_TICK& t = ticks[i];
      // Blank fields are spaces here, not zeros, as in the fields that Put fills.
      std::memset(&t, ' ', sizeof t);
      Put(t.szCode, sizeof t.szCode, "cu2702");
      Put(t.szTime, sizeof t.szTime, "0930150000");
      Put(t.szDate, sizeof t.szDate, "20270115");
      Put(t.szPrice, sizeof t.szPrice, prices[i]);
      Put(t.szChange, sizeof t.szChange, "10");
      Put(t.szRate, sizeof t.szRate, "0.01");
      Put(t.szVolume, sizeof t.szVolume, "1200");
      Put(t.szTickVolume, sizeof t.szTickVolume, "2");
      t.cSign = '2';
    }
    // The bound is inclusive, so one trade more than the cap goes in. The list is then full and
    // has already had to drop a row before anything is measured.
    for (int i = 0; i <= TICKLIST_LIVE_CAP; ++i) Trade(i);
    // Painting left over from the set-up is done here, so that it does not fall into the first
    // measured trade.
    platform::test::PumpMessages();
  }
  // The grid was given a record of the master, so the windows go before the master is reset; the
  // folder goes last.
  ~Pane() {
    grid.DestroyWindow();
    host.DestroyWindow();
    platform::test::PumpMessages();
    CCodeTableMan::ResetCodeTableOnMemory();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Even and odd trades use the two ticks in turn, so the price changes with every trade.
  void Trade(int n) {
    // The item points at the pane's own tick rather than a copy, so the pane must outlive the
    // call.
    RT_PUSH item{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&ticks[n % 2]), static_cast<LONG>(sizeof(RT_TICK))};
    grid.OnNotifyAutoData(basekit::kRtPushHeadLen, reinterpret_cast<char*>(&item));
  }
};

// One live trade into the full list, then the paint it asks for.
void BM_TickListLiveTrade(benchmark::State& state) {
  auto pane = std::make_unique<Pane>();
  int n = 0;
  for (auto _ : state) {
    pane->Trade(n++);
    // UpdateWindow paints the invalid part at once, which brings the drawing into the measured
    // time.
    pane->grid.UpdateWindow();
    platform::test::PumpMessages();
  }
  // A list that is not exactly at its cap would mean that the trades measured were not the
  // insert-and-drop case, so the result is rejected.
  if (pane->grid.GetNumberRows() != TICKLIST_LIVE_CAP) state.SkipWithError("the list left its cap");
  // The rate flag makes the library divide the count by the elapsed time.
  state.counters["trades/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickListLiveTrade)->Unit(benchmark::kMicrosecond);

// The plain reference: each trade's fields formatted into a ring of 300 row texts, the list's
// rows moved down one row by a scroll of the window's pixels and the new top row drawn.
void BM_TickListLiveTradePlain(benchmark::State& state) {
  // The pane supplies the same two ticks as the grid benchmark; the drawing goes to a separate
  // plain window.
  auto pane = std::make_unique<Pane>();
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, 0, 0, 320, 400, nullptr, nullptr);
  constexpr int kRowHeight = 18;
  struct Row {
    char time[12], price[16], volume[16];
  };
  std::vector<Row> ring(TICKLIST_LIVE_CAP);
  size_t top = 0;
  int n = 0;
  for (auto _ : state) {
    const RT_TICK& t = pane->ticks[n++ % 2];
    // The top steps backwards through the ring, so the newest text replaces the oldest and no row
    // is moved. With 300 rows it goes from 0 to 299, then 298.
    top = (top + ring.size() - 1) % ring.size();
    Row& row = ring[top];
    // The stamp 0930150000 becomes 09:30:15; the last four digits are not shown.
    std::snprintf(row.time, sizeof row.time, "%.2s:%.2s:%.2s", t.szTime, t.szTime + 2, t.szTime + 4);
    // The precision stops the read at the field's end, as the field has no closing zero.
    std::snprintf(row.price, sizeof row.price, "%.*s", static_cast<int>(sizeof t.szPrice), t.szPrice);
    std::snprintf(row.volume, sizeof row.volume, "%.*s", static_cast<int>(sizeof t.szTickVolume), t.szTickVolume);
    CClientDC dc(&host);
    CRect all(0, 0, 320, 400);
    dc.ScrollDC(0, kRowHeight, &all, &all, nullptr, nullptr);
    // The scroll leaves the old pixels in the top strip, so it is cleared before the new row is
    // drawn.
    dc.FillSolidRect(0, 0, 320, kRowHeight, RGB(255, 255, 255));
    dc.TextOut(2, 2, row.time, static_cast<int>(std::strlen(row.time)));
    dc.TextOut(110, 2, row.price, static_cast<int>(std::strlen(row.price)));
    dc.TextOut(220, 2, row.volume, static_cast<int>(std::strlen(row.volume)));
    platform::test::PumpMessages();
  }
  host.DestroyWindow();
  state.counters["trades/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickListLiveTradePlain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
