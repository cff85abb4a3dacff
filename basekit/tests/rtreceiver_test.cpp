// Receiver threads: queueing, the held and coalesced notifications, the buffer operations,
// the stop order with its registrars, and stopping while the worker waits on its owner.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/rtstart.h"
#include "kittest.h"
#include "platform/testing/display.h"

namespace {

constexpr UINT kNotifyMsg = WM_USER + 77;

// The screen window a receiver notifies.
class COwnerWnd : public CWnd {
 public:
  explicit COwnerWnd(UINT nMsg) : m_nMsg(nMsg) {
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  ~COwnerWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  int nNotified = 0;
  std::function<void()> onNotify;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == m_nMsg) {
      ++nNotified;
      if (onNotify) onNotify();
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  UINT m_nMsg;
};

// The main frame's side of the two registration messages.
class CRegistrarWnd : public CWnd {
 public:
  CRegistrarWnd() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "registrar", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CRegistrarWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  struct Call {
    UINT msg;
    CIFAutoCommRcv* receiver;
    LPARAM request;
  };
  std::vector<Call> calls;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REGISTER_REALTIME || message == WM_TIV_REQUEST_GREEKS) {
      calls.push_back({message, reinterpret_cast<CIFAutoCommRcv*>(wParam), lParam});
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Pumps the calling thread until pred holds (false after 10 s of real time).
bool PumpUntil(const std::function<bool()>& pred) {
  const ULONGLONG end = ::GetTickCount64() + 10000;
  while (!pred()) {
    if (::GetTickCount64() > end) return false;
    platform::test::PumpMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  }
  return true;
}

void PumpFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  PumpUntil([&] { return ::GetTickCount64() >= end; });
}

// Waits for a handle while serving the calling thread's messages.
bool WaitServing(HANDLE h) {
  const ULONGLONG end = ::GetTickCount64() + 10000;
  for (;;) {
    const DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, 10, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    platform::test::PumpMessages();
    if (::GetTickCount64() > end) return false;
  }
}

// A pushed real-time record: a 431-byte quote body whose first bytes carry a text.
struct TickPush {
  std::vector<BYTE> body;
  RT_PUSH head{};
  TickPush(const std::string& text, int kind = TIV_PUSH_TICK, size_t size = 431) : body(size, 0) {
    std::memcpy(body.data(), text.data(), std::min(text.size(), size));
    head = RT_PUSH{2, 7, 0, kind, body.data()};
  }
  LONG Length() const { return static_cast<LONG>(basekit::kRtPushHeadLen + body.size()); }
  BYTE* Head() { return reinterpret_cast<BYTE*>(&head); }
};

std::string BodyText(const BYTE* body) { return std::string(reinterpret_cast<const char*>(body)); }

class RtReceiverTest : public kittest::KitTest {
 protected:
  // A started current-price receiver of the owner, in the start order owners use.
  CCurPriceUpdateRcvThread* StartCurPrice(CWnd* pOwner, int nDeliver, UINT nScreen = 0) {
    auto* t = new CCurPriceUpdateRcvThread;
    t->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
    auto* p = new UpdateRcvThreadParam{nullptr, pOwner, kNotifyMsg, 0};
    t->SetThreadParams(p);
    EXPECT_EQ(p->pThread, t);
    EXPECT_EQ(p->bRunning, 1);
    EXPECT_TRUE(t->CreateThread(CREATE_SUSPENDED));
    t->SetScreenID(static_cast<LONG>(nScreen));
    t->SetSuspendMode(nDeliver);
    t->ResumeThread();
    return t;
  }

  CGreeksUpdateRcvThread* StartGreeks(CWnd* pOwner) {
    CGreeksUpdateRcvThread* t = basekit::CreateGreeksReceiver(pOwner);
    EXPECT_NE(t, nullptr);
    if (t == nullptr) return nullptr;
    t->SetSuspendMode(1);
    t->ResumeThread();
    return t;
  }

  template <class Thread>
  void StopAndWait(Thread* t) {
    HANDLE ended = nullptr;
    t->StopThread(&ended);
    ASSERT_NE(ended, nullptr);
    EXPECT_TRUE(WaitServing(ended));
    ::CloseHandle(ended);
  }
};

TEST_F(RtReceiverTest, HeldRecordsAreAnnouncedOnceDeliveryIsOn) {
  COwnerWnd owner(kNotifyMsg);
  CCurPriceUpdateRcvThread* t = StartCurPrice(&owner, 0);
  std::vector<std::vector<std::string>> batches;
  owner.onNotify = [&] {
    CPtrArray nodes;
    t->GetAutoUpdateRcvBuffer(&nodes);
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
      auto* n = static_cast<RT_PUSH*>(nodes[i]);
      EXPECT_EQ(n->nDeviceID, 2);
      EXPECT_EQ(n->nDeviceNo, 7);
      EXPECT_EQ(n->nKind, TIV_PUSH_TICK);
      texts.push_back(BodyText(n->pData));
    }
    CCurPriceUpdateRcvThread::DeleteRcvBuffer(&nodes);
    EXPECT_EQ(nodes.GetSize(), 0);
    batches.push_back(texts);
  };

  TickPush a("first"), b("second");
  ASSERT_EQ(t->RcvAutoUpdateData(a.Length(), a.Head()), 1);
  ASSERT_EQ(t->RcvAutoUpdateData(b.Length(), b.Head()), 1);
  // The pusher's buffers stay its own: the queue holds copies.
  std::memcpy(a.body.data(), "changed", 8);
  PumpFor(60);
  EXPECT_EQ(owner.nNotified, 0) << "notified while delivery was held";

  t->SetSuspendMode(1);
  ASSERT_TRUE(PumpUntil([&] { return !batches.empty(); }));
  PumpFor(30);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0], (std::vector<std::string>{"first", "second"}));
  StopAndWait(t);
}

TEST_F(RtReceiverTest, RecordsPushedDuringAPassComeTogetherInTheNextNotification) {
  COwnerWnd owner(kNotifyMsg);
  CCurPriceUpdateRcvThread* t = StartCurPrice(&owner, 1);
  std::vector<std::vector<std::string>> batches;
  TickPush b("b"), c("c");
  owner.onNotify = [&] {
    CPtrArray nodes;
    t->GetAutoUpdateRcvBuffer(&nodes);
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) texts.push_back(BodyText(static_cast<RT_PUSH*>(nodes[i])->pData));
    CCurPriceUpdateRcvThread::DeleteRcvBuffer(&nodes);
    batches.push_back(texts);
    // While this pass runs (the worker waits for its answer) two more records arrive.
    if (batches.size() == 1) {
      EXPECT_EQ(t->RcvAutoUpdateData(b.Length(), b.Head()), 1);
      EXPECT_EQ(t->RcvAutoUpdateData(c.Length(), c.Head()), 1);
    }
  };
  TickPush a("a");
  ASSERT_EQ(t->RcvAutoUpdateData(a.Length(), a.Head()), 1);
  ASSERT_TRUE(PumpUntil([&] { return batches.size() >= 2; }));
  PumpFor(30);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], (std::vector<std::string>{"a"}));
  EXPECT_EQ(batches[1], (std::vector<std::string>{"b", "c"}));
  StopAndWait(t);
}

TEST_F(RtReceiverTest, BodyIsTheLengthLessTheHead) {
  struct Case {
    const char* name;
    bool greeks;
    LONG length;
    bool nullBody;
    int result;
    LONG body;
  };
  const Case cases[] = {
      {"quote", false, 447, false, 1, 431},
      {"order book", false, 398, false, 1, 382},
      {"head only", false, 16, true, 1, 0},
      {"shorter than the head", false, 15, false, 0, 0},
      {"body pointer missing", false, 447, true, 0, 0},
      {"too large", false, basekit::kRtPushHeadLen + basekit::kMaxPushBody + 1, false, 0, 0},
      {"greeks", true, 937, false, 1, 933},
      {"greeks head only", true, 4, true, 1, 0},
      {"greeks shorter than the head", true, 3, false, 0, 0},
      {"greeks body pointer missing", true, 937, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> body(1000, 0x5A);
    CPtrArray nodes;
    if (c.greeks) {
      auto* t = new CGreeksUpdateRcvThread;
      GREEKS_PUSH head{TIV_PUSH_GREEKS, c.nullBody ? nullptr : body.data()};
      EXPECT_EQ(t->RcvAutoUpdateData(c.length, reinterpret_cast<BYTE*>(&head)), c.result);
      EXPECT_EQ(t->GetReadBuffer(&nodes), c.result);
      if (c.result) {
        auto* n = static_cast<GREEKS_PUSH*>(nodes[0]);
        EXPECT_EQ(n->nKind, TIV_PUSH_GREEKS);
        EXPECT_EQ(n->nBodyLen, c.body);
        if (c.body == 0) {
          EXPECT_EQ(n->pData, nullptr);
        } else {
          EXPECT_EQ(std::memcmp(n->pData, body.data(), static_cast<size_t>(c.body)), 0);
        }
      }
      t->StopThread();  // never started: freed at once, with its nodes
    } else {
      auto* t = new CCurPriceUpdateRcvThread;
      RT_PUSH head{2, 1, 0, TIV_PUSH_HOKA, c.nullBody ? nullptr : body.data()};
      EXPECT_EQ(t->RcvAutoUpdateData(c.length, reinterpret_cast<BYTE*>(&head)), c.result);
      EXPECT_EQ(t->GetReadBuffer(&nodes), c.result);
      if (c.result) {
        auto* n = static_cast<RT_PUSH*>(nodes[0]);
        EXPECT_EQ(n->nKind, TIV_PUSH_HOKA);
        EXPECT_EQ(n->nBodyLen, c.body);
        if (c.body == 0) {
          EXPECT_EQ(n->pData, nullptr);
        } else {
          EXPECT_EQ(std::memcmp(n->pData, body.data(), static_cast<size_t>(c.body)), 0);
        }
      }
      t->StopThread();
    }
  }
  auto* t = new CCurPriceUpdateRcvThread;
  EXPECT_EQ(t->RcvAutoUpdateData(447, nullptr), 0);
  t->StopThread();
}

// A node keeps its body's length, and a reader of a record longer than the body gets
// nothing. The pusher's head is only as long as its fields up to the body pointer.
TEST_F(RtReceiverTest, NodesCarryTheirBodyLength) {
  struct Quote {
    char text[431];
  };
  struct LongerQuote {
    char text[432];
  };
  for (const LONG body : {LONG{431}, LONG{430}, LONG{1}}) {
    SCOPED_TRACE(body);
    std::vector<BYTE> bytes(static_cast<size_t>(body), 0x33);
    RT_PUSH fields{2, 7, 0, TIV_PUSH_TICK, bytes.data()};
    std::vector<BYTE> head(offsetof(RT_PUSH, nBodyLen));
    std::memcpy(head.data(), &fields, head.size());
    auto* t = new CCurPriceUpdateRcvThread;
    ASSERT_EQ(t->RcvAutoUpdateData(basekit::kRtPushHeadLen + body, head.data()), 1);
    CPtrArray nodes;
    ASSERT_EQ(t->GetReadBuffer(&nodes), 1);
    const auto* n = static_cast<const RT_PUSH*>(nodes[0]);
    EXPECT_EQ(n->nBodyLen, body);
    EXPECT_EQ(basekit::PushRecord<const Quote>(n) != nullptr, body >= 431);
    EXPECT_EQ(basekit::PushRecord<const LongerQuote>(n), nullptr);
    t->StopThread();
  }
  GREEKS_PUSH greeks{TIV_PUSH_GREEKS, nullptr, 0};
  EXPECT_EQ(basekit::PushRecord<const char>(&greeks), nullptr);
  EXPECT_EQ(basekit::PushRecord<const char>(static_cast<const GREEKS_PUSH*>(nullptr)), nullptr);
}

TEST_F(RtReceiverTest, BufferOperationsKeepOwnershipClear) {
  auto* t = new CCurPriceUpdateRcvThread;
  CPtrArray mine;
  int sentinel = 0;
  mine.Add(&sentinel);
  t->GetAutoUpdateRcvBuffer(&mine);
  ASSERT_EQ(mine.GetSize(), 1);  // an empty queue appends nothing
  EXPECT_EQ(mine[0], &sentinel);
  EXPECT_EQ(t->GetReadBuffer(&mine), 0);
  EXPECT_EQ(mine.GetSize(), 1);

  TickPush a("a"), b("b");
  t->RcvAutoUpdateData(a.Length(), a.Head());
  t->RcvAutoUpdateData(b.Length(), b.Head());
  CPtrArray peek1, peek2;
  EXPECT_NE(t->GetReadBuffer(&peek1), 0);
  EXPECT_NE(t->GetReadBuffer(&peek2), 0);  // the queue kept its nodes
  ASSERT_EQ(peek1.GetSize(), 2);
  EXPECT_EQ(peek1[0], peek2[0]);
  EXPECT_EQ(peek1[1], peek2[1]);

  t->GetAutoUpdateRcvBuffer(&mine);
  ASSERT_EQ(mine.GetSize(), 3);
  EXPECT_EQ(mine[1], peek1[0]);  // oldest first, after what the caller held
  EXPECT_EQ(mine[2], peek1[1]);
  CPtrArray after;
  EXPECT_EQ(t->GetReadBuffer(&after), 0);
  mine.RemoveAt(0);
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&mine);

  t->SetScreenID(4711);
  EXPECT_EQ(t->GetScreenID(), 4711u);
  t->RcvAutoUpdateData(a.Length(), a.Head());
  t->CleanUp();
  EXPECT_EQ(t->GetReadBuffer(&after), 0);
  t->StopThread();
}

TEST_F(RtReceiverTest, GreeksReceiverNotifiesWithItsOwnMessage) {
  COwnerWnd owner(WM_TIV_GREEKS_UPDATE_NOTIFY);
  CGreeksUpdateRcvThread* t = StartGreeks(&owner);
  std::vector<int> kinds;
  std::vector<BYTE> body(933, 0x11);
  owner.onNotify = [&] {
    ::ReplyMessage(1);
    CPtrArray nodes;
    t->GetAutoUpdateRcvBuffer(&nodes);
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
      auto* n = static_cast<GREEKS_PUSH*>(nodes[i]);
      kinds.push_back(n->nKind);
      EXPECT_EQ(std::memcmp(n->pData, body.data(), 933), 0);
    }
    CGreeksUpdateRcvThread::DeleteRcvBuffer(&nodes);
  };
  GREEKS_PUSH head{TIV_PUSH_GREEKS, body.data()};
  ASSERT_EQ(t->RcvAutoUpdateData(937, reinterpret_cast<BYTE*>(&head)), 1);
  ASSERT_TRUE(PumpUntil([&] { return !kinds.empty(); }));
  EXPECT_EQ(kinds, std::vector<int>{TIV_PUSH_GREEKS});
  StopAndWait(t);
}

TEST_F(RtReceiverTest, PlainStopOrderEndsTheWorkerAndFreesEverything) {
  COwnerWnd owner(kNotifyMsg);
  CCurPriceUpdateRcvThread* t = StartCurPrice(&owner, 0);
  HANDLE worker = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), t->m_hThread, ::GetCurrentProcess(), &worker, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
  TickPush a("a");
  t->RcvAutoUpdateData(a.Length(), a.Head());
  t->SetSuspendMode(0);
  t->CleanUp();
  t->DestroyThread();
  EXPECT_TRUE(WaitServing(worker));  // the object freed itself with its parameter record
  ::CloseHandle(worker);
  EXPECT_EQ(owner.nNotified, 0);
}

// A program that ends right after stopping its receivers ends cleanly: its exit waits for
// the workers that are still ending.
TEST_F(RtReceiverTest, AProcessEndingRightAfterAStopEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int round = 0; round < 4; ++round) {
    EXPECT_EXIT(
        {
          auto* owner = new COwnerWnd(kNotifyMsg);  // the process ends with it
          std::vector<CCurPriceUpdateRcvThread*> started;
          for (int i = 0; i < 8; ++i) started.push_back(StartCurPrice(owner, 1));
          TickPush a("a");
          for (auto* t : started) t->RcvAutoUpdateData(a.Length(), a.Head());
          ::Sleep(10);
          for (auto* t : started) t->StopThread();
          std::error_code ignored;  // the child's own folder: its TearDown never runs
          std::filesystem::remove_all(temp_, ignored);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(RtReceiverTest, StopRemovesEveryRegistrationBeforeTheWorkerStops) {
  CRegistrarWnd registrar;
  COwnerWnd owner(kNotifyMsg);
  CCurPriceUpdateRcvThread* t = StartCurPrice(&owner, 1);
  CIFAutoCommRcv* receiver = t;
  int request = 0;
  EXPECT_EQ(t->SendRegistration(registrar.m_hWnd, WM_TIV_REGISTER_REALTIME, &request), 1);
  EXPECT_EQ(t->SendRegistration(registrar.m_hWnd, WM_TIV_REGISTER_REALTIME, &request), 1);
  EXPECT_EQ(t->SendRegistration(registrar.m_hWnd, WM_TIV_REQUEST_GREEKS, &request), 1);
  EXPECT_EQ(t->SendRegistration(nullptr, WM_TIV_REGISTER_REALTIME, &request), 0);
  ASSERT_EQ(registrar.calls.size(), 3u);
  for (const auto& call : registrar.calls) {
    EXPECT_EQ(call.receiver, receiver);
    EXPECT_EQ(call.request, reinterpret_cast<LPARAM>(&request));
  }
  registrar.calls.clear();
  StopAndWait(t);
  // One removal per registrar and message, each naming the receiver with no request.
  ASSERT_EQ(registrar.calls.size(), 2u);
  std::vector<UINT> msgs;
  for (const auto& call : registrar.calls) {
    EXPECT_EQ(call.receiver, receiver);
    EXPECT_EQ(call.request, 0);
    msgs.push_back(call.msg);
  }
  std::sort(msgs.begin(), msgs.end());
  EXPECT_EQ(msgs, (std::vector<UINT>{WM_TIV_REGISTER_REALTIME, WM_TIV_REQUEST_GREEKS}));
}

// The owner stops its receiver while the worker is blocked sending it a notification and
// then waits for the worker without serving messages: no deadlock, and the handler,
// which would use the stopped receiver, never runs.
class RtReceiverStopTest : public RtReceiverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RtReceiverStopTest, StopWhileTheWorkerWaitsOnTheOwner) {
  const bool destroyOwner = GetParam();
  auto* owner = new COwnerWnd(kNotifyMsg);
  CCurPriceUpdateRcvThread* t = StartCurPrice(owner, 1);
  int handlerRuns = 0;
  owner->onNotify = [&handlerRuns] { ++handlerRuns; };
  TickPush a("a");
  ASSERT_EQ(t->RcvAutoUpdateData(a.Length(), a.Head()), 1);
  // Wait (without serving) until the notification is in this thread's inbox.
  const ULONGLONG end = ::GetTickCount64() + 10000;
  while (!(::GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) {
    ASSERT_LT(::GetTickCount64(), end);
    ::Sleep(1);
  }
  HANDLE ended = nullptr;
  t->StopThread(&ended);
  ASSERT_NE(ended, nullptr);
  if (destroyOwner) {
    delete owner;  // window and object gone: the worker must touch neither
    owner = nullptr;
  }
  EXPECT_EQ(::WaitForSingleObject(ended, 10000), WAIT_OBJECT_0);
  ::CloseHandle(ended);
  platform::test::PumpMessages();
  EXPECT_EQ(handlerRuns, 0) << "the handler ran after the stop";
  delete owner;
}

INSTANTIATE_TEST_SUITE_P(OwnerWindow, RtReceiverStopTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Destroyed") : std::string("KeptAndBusy");
                         });

TEST_F(RtReceiverTest, StopOfAThreadCreatedSuspendedLetsItEnd) {
  COwnerWnd owner(kNotifyMsg);
  auto* t = new CCurPriceUpdateRcvThread;
  t->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
  t->SetThreadParams(new UpdateRcvThreadParam{nullptr, &owner, kNotifyMsg, 0});
  ASSERT_TRUE(t->CreateThread(CREATE_SUSPENDED));
  TickPush a("a");
  t->RcvAutoUpdateData(a.Length(), a.Head());
  StopAndWait(t);  // never resumed by its owner: the stop starts it so that it ends
  EXPECT_EQ(owner.nNotified, 0);
}

TEST_F(RtReceiverTest, StoppedReceiverRefusesRecords) {
  // A receiver that was never started is the only one still safe to touch after its stop.
  auto* t = new CCurPriceUpdateRcvThread;
  t->SetThreadParams(new UpdateRcvThreadParam{nullptr, nullptr, kNotifyMsg, 0});
  TickPush a("a");
  EXPECT_EQ(t->RcvAutoUpdateData(a.Length(), a.Head()), 1);
  t->DestroyThread();
  EXPECT_EQ(t->RcvAutoUpdateData(a.Length(), a.Head()), 0);
  CPtrArray nodes;
  EXPECT_NE(t->GetReadBuffer(&nodes), 0);
  EXPECT_EQ(nodes.GetSize(), 1);
  t->StopThread();
}

}  // namespace
