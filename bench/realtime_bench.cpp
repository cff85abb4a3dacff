// Real-time records per second from the push to the owner window's handler: one receiver
// fed directly, and eight receivers fed as the main frame feeds them (the registration
// table looked up per record, every registered receiver pushed). The owner windows live on
// their own thread; each iteration pushes a batch and waits until the handlers had it all.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gateway/gateway.h"

namespace {

// The receivers are given this message when they are made, and CBenchOwner::WindowProc picks it
// out; both sides must use the same number.
constexpr UINT kNotifyMsg = WM_USER + 500;
// Bytes in one record body. It sizes the buffer and, added to the head length, gives the length
// passed with each push.
constexpr LONG kBody = 431;

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("RealtimeBench") {}
};

// The static's initializer runs once, so each OwnerThread can call this. The app object is never
// deleted and lasts until the process ends.
void EnsureApp() {
  static BenchApp* app = [] {
    auto* a = new BenchApp;
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    a->InitApplication();
    return a;
  }();
  (void)app;
}

// Shared by the benchmark thread, which sets both in StartBatch, and the owner thread, whose
// handlers add to g_handled.
std::atomic<long long> g_handled{0};
std::atomic<long long> g_target{0};
// Manual-reset event, made by whichever benchmark runs first and then reused. It stays set after a
// batch until StartBatch resets it.
HANDLE g_done = nullptr;

class CBenchOwner : public CWnd {
 public:
  CBenchOwner() { CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~CBenchOwner() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  CCurPriceUpdateRcvThread* rcv = nullptr;

 protected:
  // Drains the receiver's buffer on each notification and counts the nodes taken, not the
  // messages, since one message may stand for several records. The reply goes out first, so a
  // thread that used SendMessage does not wait for the drain.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kNotifyMsg) return CWnd::WindowProc(message, wParam, lParam);
    ::ReplyMessage(1);
    // Null until Main has stored the receiver, and again once it is being stopped.
    if (!rcv) return 1;
    CPtrArray nodes;
    rcv->GetAutoUpdateRcvBuffer(&nodes);
    const long long n = nodes.GetSize();
    CCurPriceUpdateRcvThread::DeleteRcvBuffer(&nodes);
    // fetch_add returns the old total, so n is added again to get the new one: with 990 handled, a
    // target of 1000 and n = 10, this call sets the event.
    if (g_handled.fetch_add(n) + n >= g_target.load()) ::SetEvent(g_done);
    return 1;
  }
};

// The owner windows and their receivers on one thread with a message loop.
class OwnerThread {
 public:
  // Returns only after Main has filled receivers, so callers can index it at once and no lock is
  // needed.
  explicit OwnerThread(int receivers) : count_(receivers) {
    EnsureApp();
    ready_ = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    thread_ = ::CreateThread(nullptr, 0, &OwnerThread::Main, this, 0, &id_);
    ::WaitForSingleObject(ready_, INFINITE);
  }
  // WM_QUIT ends the loop in Main, which then stops the receivers. The wait must come before the
  // handles are closed and the members go, because Main works on this object through self.
  ~OwnerThread() {
    ::PostThreadMessage(id_, WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread_, INFINITE);
    ::CloseHandle(thread_);
    ::CloseHandle(ready_);
  }
  std::vector<CCurPriceUpdateRcvThread*> receivers;

 private:
  // A window's messages go to the thread that created it, so the owners are made here, on the
  // thread that runs the loop, and not in the constructor.
  static DWORD WINAPI Main(LPVOID pv) {
    auto* self = static_cast<OwnerThread*>(pv);
    std::vector<std::unique_ptr<CBenchOwner>> owners;
    for (int r = 0; r < self->count_; ++r) {
      owners.push_back(std::make_unique<CBenchOwner>());
      auto* t = new CCurPriceUpdateRcvThread;
      t->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
      t->SetThreadParams(new UpdateRcvThreadParam{nullptr, owners.back().get(), kNotifyMsg, 0});
      // Created suspended so that the suspend mode is set before the thread runs its first
      // instruction.
      t->CreateThread(CREATE_SUSPENDED);
      t->SetSuspendMode(1);
      t->ResumeThread();
      owners.back()->rcv = t;
      self->receivers.push_back(t);
    }
    ::SetEvent(self->ready_);
    // GetMessage gives 0 for WM_QUIT and -1 for an error; the test for > 0 ends the loop on both.
    MSG m;
    while (::GetMessage(&m, nullptr, 0, 0) > 0) ::DispatchMessage(&m);
    std::vector<HANDLE> ended;
    for (auto& owner : owners) {
      CCurPriceUpdateRcvThread* t = owner->rcv;
      // Cleared before the stop, so a notification that still arrives returns early and does not
      // touch a receiver that is ending.
      owner->rcv = nullptr;
      HANDLE h = nullptr;
      t->StopThread(&h);
      ended.push_back(h);
    }
    // The windows are destroyed on the thread that made them, as DestroyWindow requires, and
    // before the waits: no messages are dispatched from here on, so a receiver sending to a live
    // window would hold up the wait.
    owners.clear();
    for (HANDLE h : ended) {
      if (!h) continue;
      ::WaitForSingleObject(h, INFINITE);
      ::CloseHandle(h);
    }
    return 0;
  }

  int count_;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
};

// Call before the first push of a batch and only after the previous batch was waited for; a late
// handler would otherwise add its count to the new batch.
void StartBatch(long long records) {
  g_handled = 0;
  g_target = records;
  ::ResetEvent(g_done);
}

void BM_PushToHandler(benchmark::State& state) {
  if (!g_done) g_done = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  OwnerThread owners(1);
  CCurPriceUpdateRcvThread* rcv = owners.receivers[0];
  const long long batch = state.range(0);
  BYTE body[kBody] = {};
  RT_PUSH head{2, 0, 0, TIV_PUSH_TICK, body};
  for (auto _ : state) {
    StartBatch(batch);
    for (long long i = 0; i < batch; ++i) {
      // The index goes into the first eight bytes, so successive records differ while the head
      // keeps pointing at the same body.
      std::memcpy(body, &i, sizeof(i));
      rcv->RcvAutoUpdateData(basekit::kRtPushHeadLen + kBody, reinterpret_cast<BYTE*>(&head));
    }
    ::WaitForSingleObject(g_done, INFINITE);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
// Real time, because the handlers work on another thread while this one sleeps in the wait; its
// CPU time would miss them.
BENCHMARK(BM_PushToHandler)->Arg(1000)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Main-frame delivery: per record a table lookup and a push to every registered receiver.
void BM_TableDeliveryToEightReceivers(benchmark::State& state) {
  if (!g_done) g_done = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  constexpr int kReceivers = 8;
  constexpr int kCodes = 64;
  OwnerThread owners(kReceivers);
  CAutoUpdateCodeMemInfoMan table;
  std::vector<std::string> codes;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (int c = 0; c < kCodes; ++c) {
    // Codes bm2700 to bm2763.
    codes.push_back("bm" + std::to_string(2700 + c));
    AUTOUPDATE_SETINFO e;
    std::memset(&e, 0, sizeof(e));
    std::memcpy(e.szCode, codes.back().data(), codes.back().size());
    std::memcpy(e.szExchange, "DCE", 3);
    e.cCodeKind = '0';
    e.nFieldMask = AUTOUPDATE_BIT_TICK;
    entries.push_back(e);
  }
  for (CCurPriceUpdateRcvThread* rcv : owners.receivers) {
    // Each receiver registers the same 64 codes, so a lookup of any of them should lead to all
    // eight receivers.
    AUTOUPDATE_REQUEST request{1, 0, 'N', 1, kCodes, entries.data()};
    int size = 0;
    if (HGLOBAL h = table.SetAutoUpdateCode(gateway::RcvToKey(rcv), &request, &size)) ::GlobalFree(h);
  }
  const long long batch = state.range(0);
  BYTE body[kBody] = {};
  RT_PUSH head{2, 0, 0, TIV_PUSH_TICK, body};
  for (auto _ : state) {
    // Each record is counted once per receiver: a batch of 10000 is complete at 80000 nodes.
    StartBatch(batch * kReceivers);
    for (long long i = 0; i < batch; ++i) {
      AUTOUPDATE_CODEINFO* info =
          table.GetJongMokAutoUpdateCodeInfo("DCE", codes[static_cast<size_t>(i % kCodes)].c_str());
      // The table stores receivers as window-handle keys made by RcvToKey; KeyToRcv turns each
      // back into the pointer.
      for (int w = 0; info && w < info->nWndCount; ++w)
        gateway::KeyToRcv(info->pWndInfo[w].hWnd)
            ->RcvAutoUpdateData(basekit::kRtPushHeadLen + kBody, reinterpret_cast<BYTE*>(&head));
    }
    ::WaitForSingleObject(g_done, INFINITE);
  }
  state.SetItemsProcessed(state.iterations() * batch * kReceivers);
}
BENCHMARK(BM_TableDeliveryToEightReceivers)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
