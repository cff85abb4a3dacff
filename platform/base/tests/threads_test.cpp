#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/testing/threads.h"
#include "platform/winkernel.h"

namespace {

struct Handle {
  HANDLE h;
  explicit Handle(HANDLE value) : h(value) {}
  ~Handle() {
    if (h) CloseHandle(h);
  }
  operator HANDLE() const { return h; }
};

DWORD WINAPI SetAfterDelay(LPVOID p) {
  Sleep(20);
  SetEvent(static_cast<HANDLE>(p));
  return 7;
}

TEST(Wait, CrossThreadEventAndTimeout) {
  Handle event(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(event.h);
  EXPECT_EQ(WaitForSingleObject(event, 10), static_cast<DWORD>(WAIT_TIMEOUT));

  DWORD id = 0;
  Handle thread(CreateThread(nullptr, 0, SetAfterDelay, event.h, 0, &id));
  ASSERT_TRUE(thread.h);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
  // Auto-reset: the successful wait consumed the signal.
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
}

DWORD ClockMs() { return static_cast<DWORD>(platform::CurrentClock().MonotonicNanos() / 1000000); }

TEST(Wait, ManualClockDrivesTimeouts) {
  platform::ManualClock clock;
  Handle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  std::atomic<DWORD> result{0xDEAD};
  std::atomic<DWORD> waited{0};
  std::thread waiter([&] {
    DWORD before = ClockMs();
    result = WaitForSingleObject(event, 30000);
    waited = ClockMs() - before;
  });
  // The real time spent here is tiny; the layer's clock moves 30 seconds.
  for (int i = 0; i < 1000 && result == 0xDEAD; ++i) {
    clock.AdvanceMs(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  waiter.join();
  EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_GE(waited.load(), 30000u);
  EXPECT_LT(waited.load(), 30000u + 5000u);
}

TEST(Wait, SleepFollowsManualClock) {
  platform::ManualClock clock;
  std::atomic<bool> done{false};
  std::thread sleeper([&] {
    Sleep(60000);
    done = true;
  });
  for (int i = 0; i < 1000 && !done; ++i) {
    clock.AdvanceMs(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sleeper.join();
  EXPECT_TRUE(done);
}

TEST(Wait, WaitAllNeedsEveryObject) {
  Handle a(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  Handle b(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  HANDLE both[] = {a, b};
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
  SetEvent(b);
  ResetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
}

TEST(Wait, BadHandlesFail) {
  HANDLE bogus = reinterpret_cast<HANDLE>(0x7FFF0000);
  EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  ASSERT_TRUE(CloseHandle(e));
  EXPECT_FALSE(CloseHandle(e));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
}

DWORD WINAPI TakeMutexAndQuit(LPVOID p) {
  WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
  return 0;
}

TEST(Mutex, OwnershipRecursionAndAbandonment) {
  Handle m(CreateMutex(nullptr, TRUE, nullptr));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // recursive
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  Handle t(CreateThread(nullptr, 0, TakeMutexAndQuit, m.h, 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(m));
}

TEST(Semaphore, CountsAndLimit) {
  Handle s(CreateSemaphore(nullptr, 2, 3, nullptr));
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(s, 3, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  EXPECT_EQ(CreateSemaphore(nullptr, 4, 3, nullptr), nullptr);
}

TEST(Named, SameNameSharesTheObject) {
  Handle a(CreateEvent(nullptr, TRUE, FALSE, "Local\\ThreadsTestEvent"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  Handle b(CreateEvent(nullptr, TRUE, FALSE, "ThreadsTestEvent"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
  Handle c(OpenEvent(EVENT_ALL_ACCESS, FALSE, "ThreadsTestEvent"));
  EXPECT_TRUE(c.h);
  // A different kind of object under the same name is refused.
  EXPECT_EQ(CreateMutex(nullptr, FALSE, "ThreadsTestEvent"), nullptr);
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "NoSuchEvent"), nullptr);
}

DWORD WINAPI ReturnParameter(LPVOID p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)); }

DWORD WINAPI ExitEarly(LPVOID) {
  ExitThread(42);
}

TEST(Thread, SuspendedStartExitCodesAndPriority) {
  Handle t(CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(5), CREATE_SUSPENDED, nullptr));
  EXPECT_EQ(WaitForSingleObject(t, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(ResumeThread(t), 1u);
  ASSERT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 5u);

  Handle e(CreateThread(nullptr, 0, ExitEarly, nullptr, 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(e, 10000), WAIT_OBJECT_0);
  GetExitCodeThread(e, &code);
  EXPECT_EQ(code, 42u);
}

bool IsRunning(DWORD id) {
  const std::vector<DWORD> ids = platform::test::RunningThreadIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(Thread, RunningThreadsListAThreadUntilItHasEnded) {
  DWORD id = 0;
  Handle t(CreateThread(nullptr, 0, ReturnParameter, nullptr, CREATE_SUSPENDED, &id));
  ASSERT_TRUE(t.h);
  EXPECT_TRUE(IsRunning(id)) << "a thread not started yet";
  ResumeThread(t);
  ASSERT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
  EXPECT_FALSE(IsRunning(id)) << "a thread that has ended";
}

unsigned WINAPI CrtThread(void* p) {
  static_cast<std::atomic<int>*>(p)->fetch_add(1);
  return 3;
}

TEST(Thread, BeginThreadEx) {
  std::atomic<int> ran{0};
  unsigned id = 0;
  uintptr_t h = _beginthreadex(nullptr, 0, CrtThread, &ran, 0, &id);
  ASSERT_NE(h, 0u);
  ASSERT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(h), 10000), WAIT_OBJECT_0);
  EXPECT_EQ(ran.load(), 1);
  CloseHandle(reinterpret_cast<HANDLE>(h));
}

TEST(CriticalSection, GuardsACounterAcrossThreads) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&cs);
        EnterCriticalSection(&cs);  // recursive
        ++counter;
        LeaveCriticalSection(&cs);
        LeaveCriticalSection(&cs);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  std::thread other([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); });
  other.join();
  LeaveCriticalSection(&cs);
  DeleteCriticalSection(&cs);
}

TEST(Interlocked, ReturnValuesFollowWindows) {
  LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 2), 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 11), 11);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(InterlockedCompareExchange(&v, 7, 3), 1);
  EXPECT_EQ(v, 1);
}

TEST(Tls, SlotsArePerThreadAndStartEmpty) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  TlsSetValue(slot, reinterpret_cast<LPVOID>(1));
  std::thread other([&] { EXPECT_EQ(TlsGetValue(slot), nullptr); });
  other.join();
  EXPECT_EQ(TlsGetValue(slot), reinterpret_cast<LPVOID>(1));
  TlsFree(slot);
  DWORD again = TlsAlloc();
  ASSERT_NE(again, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(TlsGetValue(again), nullptr);
  TlsFree(again);
}

}  // namespace
