// The split confirmation of a fat-finger order: 999,999,999 lots at 500 an order, two
// million pieces, from the call of the confirmation until the dialog has drawn and waits
// for the trader, against a split of 100 pieces in the same run. The figure is the peak of
// the heap in use over that span (every allocation of the process is counted through the
// replaced global operator new), reported as `peak_bytes` of each and `ratio`, the large
// over the small.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "dealpad/confirm.h"
#include "dealpad/module.h"
#include "symboltable/symboltable.h"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Count(long long bytes) {
  const long long live = g_live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void* Allocate(std::size_t n) {
  void* p = std::malloc(n != 0 ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  Count(static_cast<long long>(malloc_usable_size(p)));
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  Count(-static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("DealpadBench") {}
};

// The application, and the language resources of the program folder beside the benchmarks
// (the dialog's template and texts), which the library looks for in the current folder.
bool EnsureApp() {
  static bool ready = [] {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    auto* app = new BenchApp;
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    app->InitApplication();
    const std::filesystem::path dist = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "dist";
    ::SetCurrentDirectory(dist.string().c_str());
    return InitDealpad() != FALSE;
  }();
  return ready;
}

// The owner of the dialog: once the dialog has drawn and its modal loop is idle, the peak
// is read and the dialog is cancelled.
class CIdleOwner : public CWnd {
 public:
  long long nPeak = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
      nPeak = g_peak.load();
      ::PostMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Heap bytes at the peak of one confirmation of a buy of the quantity at 500 an order.
long long ConfirmationPeak(CIdleOwner& owner, CODE_TABLE& code, int nQty) {
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_BUY_OPEN;
  f.nQty = nQty;
  f.nPrice = 351220;
  std::memcpy(f.szAccountNo, "8001234", 7);
  f.pCodeTable = &code;
  CPtrArray orders;
  orders.Add(&f);
  const long long start = g_live.load();
  g_peak.store(start);
  owner.nPeak = start;
  UserOrderPackageConFirm(&owner, orders);
  return owner.nPeak - start;
}

void BM_FatFingerSplitConfirmation(benchmark::State& state) {
  if (!EnsureApp()) {
    state.SkipWithError("the language resources of the program folder are missing");
    return;
  }
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  std::strncpy(code.szCode, "IF2701", sizeof code.szCode);
  std::strncpy(code.szExchangeId, "CFFEX", sizeof code.szExchangeId);
  std::memset(code.szName, ' ', sizeof code.szName);
  std::memcpy(code.szName, "IF2701", 6);
  code.cInstKind = '4';
  code.cTickDecimals = '2';
  code.dPriceTick = 0.2;
  code.nMultiplier = 300;
  code.nMaxLimitOrderVolume = 500;
  CIdleOwner owner;
  owner.CreateEx(0, AfxRegisterWndClass(0), "order window", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 400, 300,
                 nullptr, nullptr);
  long long large = 0, small = 0;
  for (auto _ : state) {
    large = ConfirmationPeak(owner, code, 999999999);  // 2,000,000 pieces
    state.PauseTiming();
    small = ConfirmationPeak(owner, code, 49999);  // 100 pieces
    state.ResumeTiming();
  }
  owner.DestroyWindow();
  state.counters["peak_bytes"] = static_cast<double>(large);
  state.counters["peak_bytes_100"] = static_cast<double>(small);
  state.counters["ratio"] = small > 0 ? static_cast<double>(large) / static_cast<double>(small) : 0.0;
}

}  // namespace

BENCHMARK(BM_FatFingerSplitConfirmation)->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
