// The strategy order manager on the GUI thread: one automatic signal from AddRiseSignalInfo
// to OnSetTradeAction, the report file's append included (target: a median under 100 us);
// and how late a 500 ms delayed entry reaches OnSetTradeAction while the GUI thread serves
// a steady load of messages (median and 99th percentile, as counters).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "autoorders/autoorders.h"
#include "charthost.h"
#include "platform/winfile.h"
#include "platform/winuser.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"

namespace {

using Clock = std::chrono::steady_clock;

// The end of an order's road: a trade action is counted here and goes no further. With due and
// lateness set, the delay of a timed entry is recorded too.
class Manager : public CSystemOrderMan {
 public:
  int trades = 0;
  Clock::time_point lastTrade;
  // Both stay null in the automatic-signal benchmark, which switches the lateness record off. The
  // vectors belong to the benchmark function and have to outlive the manager's window.
  std::vector<Clock::time_point>* due = nullptr;
  std::vector<double>* lateness = nullptr;

 protected:
  USER_ORDER* GetUserOrder(TRADE_EXTEND_INFO* b, int entry) override { return entry ? &b->Entry : &b->Exit; }
  S_ORDER_SETTING_EX* GetSOrderInfo(TRADE_EXTEND_INFO* b) override { return &b->Setting; }
  // XOR with a fixed byte undoes itself when applied a second time, so the third argument can be
  // ignored.
  void EncryptionStr(char* p, int n, int) override {
    for (int i = 0; i < n; ++i) p[i] ^= 0x5A;
  }
  int OnGetCurrentPriceKind(int kind) override { return kind == 0; }
  TRADE_EXTEND_INFO* OnCopyExtendSetup(TRADE_EXTEND_INFO* b) override { return new TRADE_EXTEND_INFO(*b); }
  void OnSetTradeAction(EXPORT_SIGNAL_INFO*, TIVLOG_INFO*, int seq) override {
    ++trades;
    // Delayed entries carry 10001 plus their index as sequence number: 10001 reads due[0], 10100
    // reads due[99]. Smaller numbers have no due time.
    if (due && lateness && seq >= 10001) {
      const auto late = Clock::now() - (*due)[static_cast<size_t>(seq - 10001)];
      lateness->push_back(std::chrono::duration<double, std::micro>(late).count());
    }
  }
};

class Chart : public charttest::TestChartHost {
 public:
  double TivGetPriceFX(int, double* pUpper, double* pLower) override {
    *pUpper = *pLower = 0;
    return 3500;
  }
};

// Works in a fresh temporary directory, so files written under relative names land there. Declared
// first in a benchmark, it is destroyed last, after the other locals.
struct Folder {
  std::string path, previous;
  Folder() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/autoordersbenchXXXXXX";
    path = mkdtemp(folder);
    char here[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, here);
    previous = here;
    SetCurrentDirectory(path.c_str());
  }
  ~Folder() {
    // The process steps out before the directory is deleted.
    SetCurrentDirectory(previous.c_str());
    (void)system(("rm -rf " + path).c_str());
  }
};

struct SignalData {
  EXPORT_SIGNAL_INFO info;
  TIVLOG_INFO log;
  TRADE_EXTEND_INFO block{};
  M_ACCOUNT_INFO account;
  SignalData() {
    // The code is blank padded and has no terminating null: "rb2605" and then 34 blanks.
    std::memset(info.CodeInfo.shortCode, ' ', 40);
    std::memcpy(info.CodeInfo.shortCode, "rb2605", 6);
    info.Excute = 2;
    info.Type = 1;
    info.OrderKind = 3;
    info.Contracts = 1;
    info.PriceField1 = 3500;
    info.StrategyName = "breakout";
    info.SignalName = "Buy";
    account.Number = "88-0001";
    account.Password = "secret";
    // info now points at account and block inside this same object, so a SignalData must not be
    // copied or moved while in use.
    info.Accounts.Add(&account);
    info.ExtInfo = &block;
  }
};

void BM_AutomaticSignalToOrder(benchmark::State& state) {
  Folder folder;
  Chart chart;
  SignalData s;
  auto* man = new Manager;
  man->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
  int n = 0;
  for (auto _ : state) {
    // The first manager takes 1,999 signals and later ones 2,000. The timer is paused so that
    // making a window does not count.
    if (++n % 2000 == 0) {  // a run's file stays small: a new manager starts a new file
      state.PauseTiming();
      man->DestroyWindow();
      man = new Manager;
      man->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
      state.ResumeTiming();
    }
    man->AddRiseSignalInfo(&chart, &s.info, &s.log);
  }
  man->DestroyWindow();
}
BENCHMARK(BM_AutomaticSignalToOrder)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A window whose every message costs about 100 us of work.
LRESULT CALLBACK LoadProc(HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg != WM_USER + 1) return DefWindowProc(hWnd, msg, w, l);
  // A busy wait and not a sleep, since the GUI thread has to be really occupied.
  const auto until = Clock::now() + std::chrono::microseconds(100);
  while (Clock::now() < until) {
  }
  return 0;
}

void BM_DelayedEntryLateness(benchmark::State& state) {
  Folder folder;
  Chart chart;
  SignalData s;
  WNDCLASS wc{};
  wc.lpfnWndProc = LoadProc;
  wc.lpszClassName = "autoorders_bench_load";
  RegisterClass(&wc);
  HWND load = CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  std::vector<double> lateness;
  // Added 20 ms apart, the last entry starts after about 1,980 ms and is due near 2,480 ms, so one
  // iteration takes about two and a half seconds.
  constexpr int kSignals = 100;
  for (auto _ : state) {
    auto* man = new Manager;
    man->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    std::vector<Clock::time_point> due(kSignals);
    man->due = &due;
    man->lateness = &lateness;
    int added = 0;
    auto nextAdd = Clock::now();
    while (man->trades < kSignals) {
      if (added < kSignals && Clock::now() >= nextAdd) {
        // Taken just before Add, so the cost of Add itself counts as lateness.
        due[static_cast<size_t>(added)] = Clock::now() + std::chrono::milliseconds(500);
        man->GetTimer().Add(10001 + added, 500, kTimerDelayedEntry, &chart, &s.info, &s.log, nullptr);
        ++added;
        // Counted from the planned time and not from now, so one slow turn does not push back the
        // later entries.
        nextAdd += std::chrono::milliseconds(20);
      }
      PostMessage(load, WM_USER + 1, 0, 0);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    // The window goes before due leaves its scope, as the manager still holds a pointer to it.
    man->DestroyWindow();
  }
  DestroyWindow(load);
  std::sort(lateness.begin(), lateness.end());
  if (!lateness.empty()) {
    // With 100 samples the median is element 50, and the 99th percentile is element 99, the
    // largest.
    state.counters["late_median_us"] = lateness[lateness.size() / 2];
    state.counters["late_p99_us"] = lateness[std::min(lateness.size() - 1, lateness.size() * 99 / 100)];
  }
}
BENCHMARK(BM_DelayedEntryLateness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
