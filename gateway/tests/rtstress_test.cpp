// Four pushing threads deliver real-time records through the registration table to eight
// receivers whose owner windows live on two other threads, for ten seconds, while short-
// lived receivers on the main thread register and stop all the time. Every record reaches
// each receiver once, in order per instrument; stopped receivers are never pushed to.
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rttest.h"

namespace {

constexpr int kInstruments = 16;
constexpr int kPushers = 4;
constexpr int kOwnerThreads = 2;
constexpr int kReceiversPerThread = 4;
constexpr int kReceivers = kOwnerThreads * kReceiversPerThread;
constexpr UINT kChurnSlot = 100;
constexpr UINT kNotifyMsg = WM_USER + 300;
constexpr DWORD kRunMs = 10000;
constexpr LONG kBodySize = 431;

std::string Code(int instrument) { return "st" + std::to_string(2700 + instrument); }

struct BodyHead {
  int instrument;
  int seq;
  int kind;
};

// What one receiver saw (written on its owner's thread) and was given (by the pushers).
struct ReceiverState {
  bool wantsHoka = false;
  int lastSeq[kInstruments];
  std::atomic<long long> received[kInstruments];
  std::atomic<long long> delivered[kInstruments];
  ReceiverState() {
    for (int i = 0; i < kInstruments; ++i) {
      lastSeq[i] = -1;
      received[i] = 0;
      delivered[i] = 0;
    }
  }
};

std::atomic<int> g_errors{0};

// The main frame's side of WM_TIV_REGISTER_REALTIME: the table, under the lock the pushers
// hold while they deliver.
class CStressMainFrame : public CWnd {
 public:
  CStressMainFrame() {
    ::InitializeCriticalSection(&cs);
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "mainframe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  ~CStressMainFrame() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
    ::DeleteCriticalSection(&cs);
  }
  CAutoUpdateCodeMemInfoMan table;
  CRITICAL_SECTION cs;
  std::atomic<int> removals{0};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_REGISTER_REALTIME) return CWnd::WindowProc(message, wParam, lParam);
    HWND key = gateway::RcvToKey(reinterpret_cast<CIFAutoCommRcv*>(wParam));
    int size = 0;
    ::EnterCriticalSection(&cs);
    HGLOBAL frame = lParam ? table.SetAutoUpdateCode(key, reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam), &size)
                           : table.RemoveAutoUpdateWindow(key, &size);
    ::LeaveCriticalSection(&cs);
    if (!lParam) ++removals;
    if (frame) ::GlobalFree(frame);
    return frame ? 1 : 0;
  }
};

// A screen window with its receiver, as screens keep them.
class CStressOwner : public CWnd {
 public:
  CStressOwner(ReceiverState* state, bool wantsHoka) : m_state(state), m_wantsHoka(wantsHoka) {
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  ~CStressOwner() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

  void Start(UINT nScreen, HWND hMainFrame, int firstInstrument, int count) {
    rcv = new CCurPriceUpdateRcvThread;
    rcv->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
    rcv->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, kNotifyMsg, 0});
    EXPECT_TRUE(rcv->CreateThread(CREATE_SUSPENDED));
    rcv->SetScreenID(static_cast<LONG>(nScreen));
    rcv->SetSuspendMode(1);
    rcv->ResumeThread();
    std::vector<AUTOUPDATE_SETINFO> entries;
    const int mask = AUTOUPDATE_BIT_TICK | (m_wantsHoka ? AUTOUPDATE_BIT_HOKA : 0);
    for (int i = firstInstrument; i < firstInstrument + count; ++i)
      entries.push_back(rttest::SetInfo(Code(i % kInstruments), "DCE", mask));
    AUTOUPDATE_REQUEST request = rttest::Request(1, entries);
    EXPECT_EQ(rcv->SendRegistration(hMainFrame, WM_TIV_REGISTER_REALTIME, &request), 1);
  }

  // The stop order of a screen: forget the receiver, then stop it.
  HANDLE Stop() {
    CCurPriceUpdateRcvThread* t = rcv;
    rcv = nullptr;
    HANDLE ended = nullptr;
    if (t) t->StopThread(&ended);
    return ended;
  }

  CCurPriceUpdateRcvThread* rcv = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kNotifyMsg) return CWnd::WindowProc(message, wParam, lParam);
    ::ReplyMessage(1);
    if (!rcv || m_busy) return 1;
    m_busy = true;
    CPtrArray nodes;
    rcv->GetAutoUpdateRcvBuffer(&nodes);
    for (INT_PTR n = 0; n < nodes.GetSize(); ++n) Check(*static_cast<RT_PUSH*>(nodes[n]));
    CCurPriceUpdateRcvThread::DeleteRcvBuffer(&nodes);
    m_busy = false;
    return 1;
  }

  void Check(const RT_PUSH& node) {
    BodyHead b;
    std::memcpy(&b, node.pData, sizeof(b));
    if (b.instrument < 0 || b.instrument >= kInstruments || b.kind != node.nKind ||
        (node.nKind == TIV_PUSH_HOKA && !m_wantsHoka)) {
      ++g_errors;
      return;
    }
    // Every record of the instrument once, in order: consecutive numbers, or every other
    // one for a receiver that takes only quotes.
    int& last = m_state->lastSeq[b.instrument];
    const int step = m_wantsHoka ? 1 : 2;
    if (last >= 0 && b.seq != last + step) ++g_errors;
    last = b.seq;
    ++m_state->received[b.instrument];
  }

  ReceiverState* m_state;
  bool m_wantsHoka;
  bool m_busy = false;
};

bool WaitServing(HANDLE h, DWORD limitMs = 60000) {
  const ULONGLONG end = ::GetTickCount64() + limitMs;
  for (;;) {
    const DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, 10, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    if (::GetTickCount64() > end) return false;
  }
}

struct OwnerThreadParam {
  HWND hMainFrame;
  ReceiverState* states;  // kReceiversPerThread of them
  UINT firstSlot;
  HANDLE hReady;
};

DWORD WINAPI OwnerThreadMain(LPVOID pv) {
  auto* p = static_cast<OwnerThreadParam*>(pv);
  std::vector<std::unique_ptr<CStressOwner>> owners;
  for (int r = 0; r < kReceiversPerThread; ++r) {
    ReceiverState& state = p->states[r];
    owners.push_back(std::make_unique<CStressOwner>(&state, state.wantsHoka));
    owners.back()->Start(p->firstSlot + static_cast<UINT>(r), p->hMainFrame, 0, kInstruments);
  }
  ::SetEvent(p->hReady);
  MSG m;
  while (::GetMessage(&m, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
  std::vector<HANDLE> ended;
  for (auto& owner : owners) ended.push_back(owner->Stop());
  owners.clear();  // the windows go before their workers have ended
  for (HANDLE h : ended) {
    if (!h || !WaitServing(h)) ++g_errors;
    if (h) ::CloseHandle(h);
  }
  return 0;
}

struct PusherParam {
  CStressMainFrame* frame;
  int index;
  std::atomic<bool>* stop;
  ReceiverState* states;
  std::atomic<long long>* refused;
};

DWORD WINAPI PusherMain(LPVOID pv) {
  auto* p = static_cast<PusherParam*>(pv);
  int seq[kInstruments] = {};
  BYTE body[kBodySize] = {};
  while (!p->stop->load()) {
    for (int i = p->index; i < kInstruments; i += kPushers) {
      const std::string code = Code(i);
      for (int kind : {TIV_PUSH_TICK, TIV_PUSH_HOKA}) {
        const BodyHead b{i, seq[i]++, kind};
        std::memcpy(body, &b, sizeof(b));
        RT_PUSH head{2, 0, 0, kind, body};
        const int tr = kind;
        ::EnterCriticalSection(&p->frame->cs);
        if (AUTOUPDATE_CODEINFO* info = p->frame->table.GetJongMokAutoUpdateCodeInfo("DCE", code.c_str())) {
          for (int w = 0; w < info->nWndCount; ++w) {
            const SCREEN_INFO& s = info->pWndInfo[w];
            bool wants = false;
            for (int t = 0; t < s.nTrCount; ++t) wants |= s.stTr[t].nTrCode == tr && s.stTr[t].nRefCount > 0;
            if (!wants) continue;
            CIFAutoCommRcv* rcv = gateway::KeyToRcv(s.hWnd);
            const UINT slot = rcv->GetScreenID();
            if (rcv->RcvAutoUpdateData(basekit::kRtPushHeadLen + kBodySize, reinterpret_cast<BYTE*>(&head)) != 1) {
              ++*p->refused;
            } else if (slot < kReceivers) {
              ++p->states[slot].delivered[i];
            }
          }
        }
        ::LeaveCriticalSection(&p->frame->cs);
      }
    }
    ::Sleep(1);
  }
  return 0;
}

TEST(RtStressTest, FourPushersEightReceiversTenSeconds) {
  gwtest::EnsureApp();
  g_errors = 0;
  CStressMainFrame frame;
  std::vector<ReceiverState> states(kReceivers);
  for (int r = 0; r < kReceivers; ++r) states[r].wantsHoka = r % 2 == 0;

  std::vector<HANDLE> ownerThreads;
  std::vector<OwnerThreadParam> ownerParams(kOwnerThreads);
  std::vector<DWORD> ownerIds(kOwnerThreads);
  for (int o = 0; o < kOwnerThreads; ++o) {
    ownerParams[o] = {frame.m_hWnd, &states[static_cast<size_t>(o * kReceiversPerThread)],
                      static_cast<UINT>(o * kReceiversPerThread), ::CreateEvent(nullptr, TRUE, FALSE, nullptr)};
    ownerThreads.push_back(::CreateThread(nullptr, 0, OwnerThreadMain, &ownerParams[o], 0, &ownerIds[o]));
    ASSERT_NE(ownerThreads.back(), nullptr);
    ASSERT_TRUE(WaitServing(ownerParams[o].hReady));  // its registrations are sent to this thread
  }
  ASSERT_EQ(frame.table.GetCodeInfoCount(), kInstruments);

  std::atomic<bool> stop{false};
  std::atomic<long long> refused{0};
  std::vector<PusherParam> pusherParams(kPushers);
  std::vector<HANDLE> pushers;
  for (int p = 0; p < kPushers; ++p) {
    pusherParams[p] = {&frame, p, &stop, states.data(), &refused};
    pushers.push_back(::CreateThread(nullptr, 0, PusherMain, &pusherParams[p], 0, nullptr));
    ASSERT_NE(pushers.back(), nullptr);
  }

  // Meanwhile screens on this thread come and go: register, take a few records, stop.
  std::vector<HANDLE> churnEnded;
  std::vector<std::unique_ptr<ReceiverState>> churnStates;
  const ULONGLONG end = ::GetTickCount64() + kRunMs;
  UINT churn = 0;
  while (::GetTickCount64() < end) {
    churnStates.push_back(std::make_unique<ReceiverState>());
    auto owner = std::make_unique<CStressOwner>(churnStates.back().get(), churn % 2 == 0);
    owner->Start(kChurnSlot + churn, frame.m_hWnd, static_cast<int>(churn % kInstruments), 5);
    gwtest::PumpFor(static_cast<int>(5 + churn % 20));
    churnEnded.push_back(owner->Stop());
    if (churn % 3 == 0) gwtest::PumpFor(1);  // sometimes a notification is on its way
    owner.reset();
    ++churn;
  }
  stop = true;
  for (HANDLE h : pushers) {
    EXPECT_TRUE(WaitServing(h));
    ::CloseHandle(h);
  }

  // Everything given to the long-lived receivers arrives.
  auto allArrived = [&] {
    for (const ReceiverState& s : states)
      for (int i = 0; i < kInstruments; ++i)
        if (s.received[i].load() != s.delivered[i].load()) return false;
    return true;
  };
  EXPECT_TRUE(gwtest::PumpUntil(allArrived, 60000));

  for (size_t o = 0; o < ownerThreads.size(); ++o) {
    ::PostThreadMessage(ownerIds[o], WM_QUIT, 0, 0);
    EXPECT_TRUE(WaitServing(ownerThreads[o]));  // their stops unregister through this thread
    ::CloseHandle(ownerThreads[o]);
    ::CloseHandle(ownerParams[o].hReady);
  }
  for (HANDLE h : churnEnded) {
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(WaitServing(h));
    ::CloseHandle(h);
  }

  EXPECT_EQ(g_errors.load(), 0);
  EXPECT_EQ(refused.load(), 0);
  EXPECT_GT(churn, 50u);
  EXPECT_EQ(frame.removals.load(), static_cast<int>(churn) + kReceivers);
  EXPECT_EQ(frame.table.GetCodeInfoCount(), 0);  // every registration was removed
  long long total = 0;
  for (int r = 0; r < kReceivers; ++r) {
    long long mine = 0;
    for (int i = 0; i < kInstruments; ++i) {
      EXPECT_EQ(states[r].received[i].load(), states[r].delivered[i].load()) << "receiver " << r << " code " << i;
      mine += states[r].received[i].load();
    }
    EXPECT_GT(mine, 1000) << "receiver " << r;
    total += mine;
  }
  RecordProperty("records", std::to_string(total));
}

}  // namespace
