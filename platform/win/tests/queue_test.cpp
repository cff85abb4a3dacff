// Queues and messages: retrieval order, posted and thread messages, sends between
// threads without deadlock, replies, time-outs, waits that serve sent messages.
#include <atomic>
#include <thread>

#include <sched.h>

#include "platform/clock.h"
#include "platform/winkernel.h"
#include "wintest.h"

using namespace wintest;

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;
constexpr UINT kStop = WM_USER + 3;

// A thread that owns one window and runs a message loop until it gets WM_QUIT.
class Worker {
 public:
  explicit Worker(bool pump = true) : ready_(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, pump] {
      tid_ = GetCurrentThreadId();
      hwnd_ = CreateWindowEx(0, RecClass(), "worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      SetEvent(ready_);
      if (before_) before_();
      if (!pump) return;
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    });
    WaitForSingleObject(ready_, INFINITE);
  }
  Worker(std::function<void()> before) : ready_(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
    before_ = std::move(before);
    thread_ = std::thread([this] {
      tid_ = GetCurrentThreadId();
      hwnd_ = CreateWindowEx(0, RecClass(), "worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      SetEvent(ready_);
      before_();
    });
    WaitForSingleObject(ready_, INFINITE);
  }
  ~Worker() {
    if (thread_.joinable()) {
      PostThreadMessage(tid_, WM_QUIT, 0, 0);
      thread_.join();
    }
    CloseHandle(ready_);
  }
  void Join() { thread_.join(); }
  HWND hwnd() const { return hwnd_; }
  DWORD tid() const { return tid_; }

 private:
  HANDLE ready_;
  std::function<void()> before_;
  std::thread thread_;
  std::atomic<DWORD> tid_{0};
  std::atomic<HWND> hwnd_{nullptr};
};

class Queue : public WinTest {};

TEST_F(Queue, RetrievalOrderSentPostedInputPaintTimer) {
  platform::ManualClock clock;
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(h);
  Drain();
  SetTimer(h, 5, 100, nullptr);
  clock.AdvanceMs(200);
  InvalidateRect(h, nullptr, TRUE);
  platform::test::InjectKey('A', true);
  PostMessage(h, kPing, 1, 0);
  PostMessage(h, kPing, 2, 0);
  // A notification from another thread waits in the inbox of sent messages.
  std::thread([&] { SendNotifyMessage(h, kPong, 0, 0); }).join();
  TheLog().Clear();
  std::vector<UINT> order;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    DispatchMessage(&m);
    if (m.message == WM_TIMER) break;
  }
  // The sent message was handled inside the first PeekMessage, before anything returned.
  auto handled = TheLog().Take();
  ASSERT_FALSE(handled.empty());
  EXPECT_EQ(handled.front().msg, static_cast<UINT>(kPong));
  EXPECT_EQ(order, (std::vector<UINT>{kPing, kPing, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  KillTimer(h, 5);
  platform::test::InjectKey('A', false);
  Drain();
}

TEST_F(Queue, PaintComesOnlyAfterPostedMessages) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Drain();
  InvalidateRect(h, nullptr, FALSE);
  PostMessage(h, kPing, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(kPing));
  // WM_PAINT stays until the window validates; a peek without removal does not drop it.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessage(&m);  // DefWindowProc validates
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, PeekFiltersAndQuit) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10);
  HWND b = Make(WS_POPUP, 0, 0, 10, 10);
  HWND child = Make(WS_CHILD, 0, 0, 5, 5, a);
  PostMessage(b, kPing, 1, 0);
  PostMessage(child, kPing, 2, 0);
  PostMessage(a, kPong, 3, 0);
  PostThreadMessage(GetCurrentThreadId(), kStop, 4, 0);
  PostQuitMessage(9);
  MSG m;
  // A window filter takes the window's children too.
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, kPong, kPong, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  // (HWND)-1 takes thread messages only.
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(kStop));
  EXPECT_EQ(m.hwnd, nullptr);
  // WM_QUIT waits until the posted messages are gone.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 9u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, PostThreadMessageToThreadWithoutWindow) {
  HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE hasQueue = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> tid{0};
  std::vector<WPARAM> got;
  std::thread t([&] {
    tid = GetCurrentThreadId();
    WaitForSingleObject(go, INFINITE);
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    SetEvent(hasQueue);
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
      EXPECT_EQ(m.hwnd, nullptr);
      got.push_back(m.wParam);
    }
  });
  while (!tid) Sleep(1);
  // No queue yet: the post fails as on Windows.
  EXPECT_FALSE(PostThreadMessage(tid, kPing, 1, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  SetEvent(go);
  WaitForSingleObject(hasQueue, INFINITE);
  for (WPARAM i = 1; i <= 100; ++i) EXPECT_TRUE(PostThreadMessage(tid, kPing, i, 0));
  PostThreadMessage(tid, WM_QUIT, 0, 0);
  t.join();
  ASSERT_EQ(got.size(), 100u);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i + 1);
  // The thread is gone, and so is its queue.
  EXPECT_FALSE(PostThreadMessage(tid, kPing, 1, 0));
  CloseHandle(go);
  CloseHandle(hasQueue);
}

TEST_F(Queue, SendsBetweenThreadsDoNotDeadlock) {
  HWND mainWnd = Make(WS_POPUP, 0, 0, 10, 10);
  Worker worker;
  HWND w = worker.hwnd();
  SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
    if (msg == kPing && hwnd == w) {
      // The worker sends back to the main thread, which is itself inside SendMessage.
      *r = SendMessage(mainWnd, kPong, wParam, 0) + 1000;
      return true;
    }
    if (msg == kPong && hwnd == mainWnd) {
      EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
      EXPECT_TRUE(InSendMessage());
      *r = static_cast<LRESULT>(wParam * 2);
      return true;
    }
    return false;
  });
  for (WPARAM i = 0; i < 200; ++i) EXPECT_EQ(SendMessage(w, kPing, i, 0), static_cast<LRESULT>(i * 2 + 1000));
  EXPECT_FALSE(InSendMessage());
  EXPECT_EQ(InSendMessageEx(nullptr), static_cast<DWORD>(ISMEX_NOSEND));
}

TEST_F(Queue, SendsUnderLoadFromSeveralThreads) {
  HWND mainWnd = Make(WS_POPUP, 0, 0, 10, 10);
  std::atomic<long> sum{0};
  SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
    if (msg == kPing && hwnd == mainWnd) {
      sum += static_cast<long>(wParam);
      *r = static_cast<LRESULT>(wParam) + 1;
      return true;
    }
    return false;
  });
  std::atomic<int> wrong{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 3; ++t) {
    senders.emplace_back([&] {
      for (WPARAM i = 0; i < 300; ++i) {
        if (SendMessage(mainWnd, kPing, i, 0) != static_cast<LRESULT>(i + 1)) ++wrong;
        if (i % 7 == 0) PostMessage(mainWnd, kPong, 0, 0);
      }
      ++finished;
    });
  }
  MSG m;
  while (finished < 3) {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0)
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  for (auto& s : senders) s.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(sum, 3L * (299L * 300L / 2));
}

// Each served message has another sent before its handler returns: a look at the queue
// serves what was waiting when it began and returns, the rest waits for the next look.
TEST_F(Queue, SendersThatKeepSendingDoNotHoldTheReceiverInALook) {
  HWND mainWnd = Make(WS_POPUP, 0, 0, 10, 10);
  constexpr int kChain = 50;
  int served = 0;
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg != kPing || hwnd != mainWnd) return false;
    if (++served < kChain) std::thread([&] { SendNotifyMessage(mainWnd, kPing, 0, 0); }).join();
    return true;
  });
  std::thread([&] { SendNotifyMessage(mainWnd, kPing, 0, 0); }).join();
  MSG m;
  int looks = 0;
  while (served < kChain && looks < 2 * kChain) {
    const int before = served;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LE(served - before, 1) << "look " << looks;
    ++looks;
  }
  EXPECT_EQ(served, kChain);
  EXPECT_EQ(looks, kChain);
}

TEST_F(Queue, ReplyMessageReleasesTheSenderBeforeTheHandlerEnds) {
  HWND mainWnd = Make(WS_POPUP, 0, 0, 10, 10);
  HANDLE senderDone = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<LRESULT> answer{0};
  DWORD waited = WAIT_FAILED;
  DWORD flagsBefore = 0, flagsAfter = 0;
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg == kPing && hwnd == mainWnd) {
      flagsBefore = InSendMessageEx(nullptr);
      EXPECT_TRUE(ReplyMessage(7));
      EXPECT_FALSE(ReplyMessage(8));  // only the first reply counts
      flagsAfter = InSendMessageEx(nullptr);
      // The sender goes on while this handler still runs.
      waited = WaitForSingleObject(senderDone, 10000);
      *r = 99;
      return true;
    }
    return false;
  });
  std::thread t([&] {
    answer = SendMessage(mainWnd, kPing, 0, 0);
    SetEvent(senderDone);
  });
  MSG m;
  while (WaitForSingleObject(senderDone, 0) == WAIT_TIMEOUT) {
    MsgWaitForMultipleObjects(1, &senderDone, FALSE, 50, QS_ALLINPUT);
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  t.join();
  EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(flagsBefore, static_cast<DWORD>(ISMEX_SEND));
  EXPECT_EQ(flagsAfter, static_cast<DWORD>(ISMEX_SEND | ISMEX_REPLIED));
  CloseHandle(senderDone);
}

TEST_F(Queue, SentMessagesAreServedInsideAModalLoop) {
  HWND mainWnd = Make(WS_POPUP, 0, 0, 10, 10);
  int served = 0;
  SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
    if (hwnd != mainWnd) return false;
    if (msg == kStop) {
      // A modal loop of its own, as a dialog runs.
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) {
        if (m.message == kStop) break;
        DispatchMessage(&m);
      }
      return true;
    }
    if (msg == kPing) {
      ++served;
      *r = static_cast<LRESULT>(wParam) * 3;
      return true;
    }
    return false;
  });
  LRESULT got = 0;
  std::thread t([&] {
    got = SendMessage(mainWnd, kPing, 5, 0);
    PostMessage(mainWnd, kStop, 0, 0);
  });
  SendMessage(mainWnd, kStop, 0, 0);  // runs the modal loop until the worker posts kStop
  t.join();
  EXPECT_EQ(got, 15);
  EXPECT_EQ(served, 1);
}

TEST_F(Queue, SendMessageTimeoutGivesUp) {
  HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Worker worker;
  HWND w = worker.hwnd();
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (hwnd == w && msg == kPing) {
      WaitForSingleObject(release, 10000);
      *r = 1;
      return true;
    }
    if (hwnd == w && msg == kPong) {
      *r = 42;
      return true;
    }
    return false;
  });
  DWORD_PTR result = 123;
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeout(w, kPing, 0, 0, SMTO_NORMAL, 50, &result), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(result, 0u);
  SetEvent(release);
  EXPECT_NE(SendMessageTimeout(w, kPong, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 5000, &result), 0);
  EXPECT_EQ(result, 42u);
  CloseHandle(release);
}

// A thread is hung when it has not looked at its queue for 5 s of real time; a test's clock
// moved past that while the thread was busy for a moment does not make it so.
TEST_F(Queue, AThreadBusyWhileATestClockMovesIsNotTakenForHung) {
  HANDLE inPing = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE refused = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  platform::ManualClock clock;
  Worker worker;
  HWND w = worker.hwnd();
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (hwnd == w && msg == kPing) {
      SetEvent(inPing);
      // Busy, not looking at the queue, until the send below is in it (or was refused).
      while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE) && WaitForSingleObject(refused, 0) != WAIT_OBJECT_0)
        sched_yield();
      return true;
    }
    if (hwnd == w && msg == kPong) {
      *r = 42;
      return true;
    }
    return false;
  });
  PostMessage(w, kPing, 0, 0);
  ASSERT_EQ(WaitForSingleObject(inPing, INFINITE), WAIT_OBJECT_0);
  clock.AdvanceMs(60000);
  DWORD_PTR result = 0;
  LRESULT sent = SendMessageTimeout(w, kPong, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 5000, &result);
  SetEvent(refused);
  EXPECT_NE(sent, 0);
  EXPECT_EQ(result, 42u);
  SetHandler(nullptr);
  CloseHandle(inPing);
  CloseHandle(refused);
}

TEST_F(Queue, DeadWindowOrThreadReleasesTheSender) {
  HANDLE sent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> handled{false};
  SetHandler([&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg == kPing) {
      handled = true;
      *r = 5;
      return true;
    }
    return false;
  });
  // The window is destroyed before its thread looks at the message.
  {
    Worker worker([&] {
      while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) Sleep(1);
      HWND mine = FindWindowEx(nullptr, nullptr, RecClass(), "worker");
      DestroyWindow(mine);
    });
    LRESULT r = SendMessage(worker.hwnd(), kPing, 0, 0);
    EXPECT_EQ(r, 0);
    worker.Join();
  }
  // The thread ends with the message still waiting.
  {
    Worker worker([&] {
      while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) Sleep(1);
    });
    EXPECT_EQ(SendMessage(worker.hwnd(), kPing, 0, 0), 0);
    worker.Join();
    EXPECT_FALSE(IsWindow(worker.hwnd()));  // the thread's windows went with it
  }
  EXPECT_FALSE(handled);
  CloseHandle(sent);
}

// A thread that ends with its window still there: the window goes with it and its procedure,
// whose thread-local state may be gone by then, hears nothing more.
TEST_F(Queue, AnEndingThreadsWindowsGoWithoutTheirProcedures) {
  std::atomic<DWORD> workerTid{0};
  std::atomic<bool> ended{false};
  std::atomic<int> heardAfterEnd{0};
  SetHandler([&](HWND, UINT, WPARAM, LPARAM, LRESULT*) {
    if (ended && GetCurrentThreadId() == workerTid) ++heardAfterEnd;
    return false;
  });
  HWND left = nullptr;
  {
    Worker worker([&] {
      workerTid = GetCurrentThreadId();
      ShowWindow(FindWindowEx(nullptr, nullptr, RecClass(), "worker"), SW_SHOW);
      ended = true;
    });
    left = worker.hwnd();
    worker.Join();
  }
  EXPECT_FALSE(IsWindow(left));
  EXPECT_EQ(heardAfterEnd, 0);
}

void CALLBACK OnAnswer(HWND, UINT msg, ULONG_PTR data, LRESULT result) {
  auto* out = reinterpret_cast<LRESULT*>(data);
  *out = result + static_cast<LRESULT>(msg);
}

TEST_F(Queue, NotifyAndCallbackSends) {
  Worker worker;
  HWND w = worker.hwnd();
  std::atomic<DWORD> notifyFlags{0};
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (hwnd == w && msg == kPing) {
      notifyFlags = InSendMessageEx(nullptr);
      return true;
    }
    if (hwnd == w && msg == kPong) {
      *r = 10;
      return true;
    }
    return false;
  });
  EXPECT_TRUE(SendNotifyMessage(w, kPing, 0, 0));
  LRESULT answer = 0;
  EXPECT_TRUE(SendMessageCallback(w, kPong, 0, 0, OnAnswer, reinterpret_cast<ULONG_PTR>(&answer)));
  // The callback runs on this thread when it next looks at its queue.
  MSG m;
  for (int i = 0; i < 1000 && answer == 0; ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
  }
  EXPECT_EQ(answer, 10 + static_cast<LRESULT>(kPong));
  EXPECT_EQ(notifyFlags.load(), static_cast<DWORD>(ISMEX_NOTIFY));
}

TEST_F(Queue, MsgWaitWakesForObjectsAndMessages) {
  HANDLE ev = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  SetEvent(ev);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 1000, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD me = GetCurrentThreadId();
  std::thread t([&] { PostThreadMessage(me, kPing, 0, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 10000, QS_POSTMESSAGE), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  t.join();
  EXPECT_NE(GetQueueStatus(QS_POSTMESSAGE) & QS_POSTMESSAGE, 0u);
  Drain();
  // A sent message is served during the wait, which then goes on waiting.
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (hwnd == h && msg == kPong) {
      *r = 3;
      SetEvent(ev);
      return true;
    }
    return false;
  });
  LRESULT got = 0;
  std::thread s([&] { got = SendMessage(h, kPong, 0, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 10000, QS_POSTMESSAGE), static_cast<DWORD>(WAIT_OBJECT_0));
  s.join();
  EXPECT_EQ(got, 3);
  CloseHandle(ev);
}

TEST_F(Queue, MessageTimeAndPosition) {
  platform::ManualClock clock;
  HWND h = Make(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
  Drain();
  platform::test::InjectMouseMove(120, 130);
  clock.AdvanceMs(40);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, h, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(m.lParam, MAKELPARAM(20, 30));
  EXPECT_EQ(m.pt.x, 120);
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(120, 130)));
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), m.time);
}

}  // namespace
