// A 100-option chain in the data-information window: one batch of 100 quote pushes and 100
// greeks pushes is applied and drawn. A batch should take under 1 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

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
#include "quoteviews/symbollist.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace {

// The static initialiser runs the lambda on the first call only, so later calls leave the running
// application alone. setenv is given 0 for overwrite, so a PLATFORM_DISPLAY already set in the
// environment wins over "headless".
void EnsureApp() {
  static bool done = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

// Fills a fixed-width record field: text shorter than n is padded with spaces, longer text is cut
// at n, and no terminating zero is written.
void Put(char* field, size_t n, const std::string& text) {
  std::memset(field, ' ', n);
  std::memcpy(field, text.data(), std::min(n, text.size()));
}

// A kind of 0 makes the future, 1 a call and any other value a put. The strike is used for options
// only, and each option names cu2702 as both its underlying and its series.
instruments::Instrument Contract(const std::string& code, int kind, int strike) {
  instruments::Instrument in;
  in.exchange = "SHFE";
  in.code = in.name = code;
  in.product = in.productName = kind == 0 ? "cu" : "cu_o";
  in.kind = kind == 0 ? instruments::Kind::Future : kind == 1 ? instruments::Kind::Call : instruments::Kind::Put;
  in.month = 2702;
  in.multiplier = 5;
  in.tick = kind == 0 ? 10 : 1;
  in.openDate = 20260101;
  in.expireDate = 20270215;
  in.startDelivDate = in.endDelivDate = kind == 0 ? 20270215 : 0;
  in.preSettle = 70000;
  in.upperLimit = 77000;
  in.lowerLimit = 63000;
  in.longMargin = in.shortMargin = 0.1;
  if (kind != 0) {
    in.underlying = in.series = "cu2702";
    in.strike = strike;
  }
  in.file = "SHFE.csv";
  return in;
}

struct Chain {
  std::string folder;
  CWnd host;
  CFuoptDataInfoWnd wnd;
  std::vector<RT_TICK> ticks;
  std::vector<GREEKS_DATA> greeks;
  long long round = 0;

  // The order matters: the code tables are written to the folder and loaded before the window
  // selects its month and before GetCodeRecord looks up the options.
  Chain() {
    EnsureApp();
    InitQuoteviews();
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/chainlistbench-XXXXXX";
    folder = mkdtemp(pattern);
    ::SetCurrentDirectory(folder.c_str());
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}};
    set.instruments.push_back(Contract("cu2702", 0, 0));
    // Strikes run from 65000 to 74800 in steps of 200; a call and a put at each make 100 options,
    // 101 instruments with the future.
    for (int i = 0; i < 50; ++i) {
      const int strike = 65000 + 200 * i;
      set.instruments.push_back(Contract("cu2702C" + std::to_string(strike), 1, strike));
      set.instruments.push_back(Contract("cu2702P" + std::to_string(strike), 2, strike));
    }
    instruments::WriteCodeTables(set, folder);
    CCodeTableMan::SetCodeTableOnMemory();
    host.CreateEx(0, AfxRegisterWndClass(0), "chain", WS_POPUP | WS_VISIBLE, 0, 0, 320, 700, nullptr, nullptr);
    wnd.SetMessageParent(&host, 0);
    wnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 700), &host, 1);
    wnd.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702");
    wnd.MoveControls();
    for (const auto& in : set.instruments) {
      if (in.kind == instruments::Kind::Future) continue;
      CODE_TABLE* p = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      RT_TICK t;
      // The text fields are blank-filled, so those not set below hold spaces. The pointer member
      // is filled with the same bytes and must be assigned afterwards.
      std::memset(&t, ' ', sizeof t);
      Put(t.szCode, sizeof t.szCode, in.code);
      Put(t.szExchange, sizeof t.szExchange, "SHFE");
      Put(t.szDate, sizeof t.szDate, "20270115");
      Put(t.szPrice, sizeof t.szPrice, "512");
      Put(t.szVolume, sizeof t.szVolume, "1200");
      Put(t.szOpenInt, sizeof t.szOpenInt, "3400");
      t.cSign = '2';
      t.pCodeTable = p;
      ticks.push_back(t);
      GREEKS_DATA g;
      std::memset(&g, 0, sizeof g);
      g.pCodeTable = p;
      g.values.dDelta = 0.5;
      greeks.push_back(g);
    }
    platform::test::PumpMessages();
  }
  // The windows are destroyed and their messages pumped while the code tables are still loaded.
  // Removal errors go into an error_code, so a leftover folder does not throw from the destructor.
  ~Chain() {
    wnd.DestroyWindow();
    host.DestroyWindow();
    platform::test::PumpMessages();
    CCodeTableMan::ResetCodeTableOnMemory();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // One batch: every option's quote and greeks, each newer than the last batch's.
  void Batch() {
    ++round;
    char time[24];
    // Padded to ten digits, round 1 gives "0900000001".
    std::snprintf(time, sizeof time, "%010lld", 900000000LL + round);
    for (RT_TICK& t : ticks) {
      std::memcpy(t.szTime, time, sizeof t.szTime);
      RT_PUSH item{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t)};
      wnd.GetPriceThread()->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(sizeof t),
                                              reinterpret_cast<BYTE*>(&item));
    }
    for (GREEKS_DATA& g : greeks) {
      // Joins the ticks' date and time digits into one number: round 1 gives 202701150900000001,
      // which matches that batch's szDate and szTime.
      g.values.llQuoteStamp = 20270115LL * 10000000000LL + 900000000LL + round;
      GREEKS_PUSH item{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&g)};
      wnd.GetGreeksThread()->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof g),
                                               reinterpret_cast<BYTE*>(&item));
    }
    // SendMessage returns only after the window has handled the notification, and UpdateWindow
    // then paints what is invalid at once, so the drawing falls inside the measured batch.
    wnd.SendMessage(WM_QV_AUTODATA_NOTIFY);
    wnd.SendMessage(WM_TIV_GREEKS_UPDATE_NOTIFY);
    wnd.GetGrid().UpdateWindow();
  }
};

void BM_ChainBatch(benchmark::State& state) {
  auto chain = std::make_unique<Chain>();
  // The chain has 50 strikes and the grid must show 51 rows. Batch uses both threads without a
  // null check, so they are tested here first.
  if (chain->wnd.GetGrid().GetNumberRows() != 51 || chain->wnd.GetPriceThread() == nullptr ||
      chain->wnd.GetGreeksThread() == nullptr) {
    state.SkipWithError("the chain was not built");
    return;
  }
  for (auto _ : state) {
    chain->Batch();
    platform::test::PumpMessages();
  }
  // kIsRate divides the count by the elapsed time. One batch is 200 pushes, so 1,000 batches a
  // second means 200,000 records.
  state.counters["batches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainBatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
