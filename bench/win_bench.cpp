// Message costs the system depends on: cross-thread SendMessage round trips (receiver
// threads, gateway threads) and PostMessage throughput (quote pushes).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "round_trip_references.h"

#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kCount = WM_USER + 2;
std::atomic<long> g_received{0};

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kPing) return static_cast<LRESULT>(wParam) + 1;
  if (msg == kCount) {
    g_received.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ClassName() {
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchWindow";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "BenchWindow";
}

// A thread with a window and a message loop, as a user-interface thread.
class UiThread {
 public:
  UiThread() {
    HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] {
      tid_ = GetCurrentThreadId();
      hwnd_ = CreateWindowEx(0, ClassName(), "bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      SetEvent(ready);
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }
  ~UiThread() {
    PostThreadMessage(tid_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }

 private:
  std::thread thread_;
  std::atomic<DWORD> tid_{0};
  std::atomic<HWND> hwnd_{nullptr};
};

void BM_SendMessageSameThread(benchmark::State& state) {
  HWND h = CreateWindowEx(0, ClassName(), "local", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(h, kPing, i++, 0));
  DestroyWindow(h);
}
BENCHMARK(BM_SendMessageSameThread);

// Each iteration is one SendMessage to a window of another thread (its time is the
// iteration's) and one plain condition-variable round trip to a thread of its own, in turn,
// so that both meet the same load; `ratio` is the median of the first over the second's.
void BM_SendMessageCrossThread(benchmark::State& state) {
  UiThread ui;
  benchref::ConditionPingPong reference;
  std::vector<double> sends, plain;
  WPARAM i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const LRESULT answer = SendMessage(ui.hwnd(), kPing, i, 0);
    const auto sent = std::chrono::steady_clock::now();
    const long plainAnswer = reference.Call(static_cast<long>(i));
    const auto end = std::chrono::steady_clock::now();
    if (answer != static_cast<LRESULT>(i + 1) || plainAnswer != static_cast<long>(i + 1)) {
      state.SkipWithError("wrong answer");
      break;
    }
    ++i;
    const double seconds = std::chrono::duration<double>(sent - start).count();
    state.SetIterationTime(seconds);
    sends.push_back(seconds * 1e6);
    plain.push_back(std::chrono::duration<double, std::micro>(end - sent).count());
  }
  const benchref::Spread s = benchref::SpreadOf(sends);
  const benchref::Spread r = benchref::SpreadOf(plain);
  state.counters["median_us"] = s.median;
  state.counters["p99_us"] = s.p99;
  state.counters["reference_median_us"] = r.median;
  state.counters["ratio"] = r.median > 0 ? s.median / r.median : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessageCrossThread)->UseManualTime();

void BM_PostMessageThroughput(benchmark::State& state) {
  UiThread ui;
  const long batch = state.range(0);
  for (auto _ : state) {
    long target = g_received.load() + batch;
    for (long n = 0; n < batch; ++n) {
      while (!PostMessage(ui.hwnd(), kCount, 0, 0)) std::this_thread::yield();  // queue full: let it drain
    }
    while (g_received.load(std::memory_order_relaxed) < target) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostMessageThroughput)->Arg(1000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
