#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "platform/detail/kernel.h"

namespace platform {

namespace {

class RealClock final : public Clock {
 public:
  int64_t MonotonicNanos() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  int64_t UnixNanos() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

// Never destroyed: threads still running and exit handlers read the clock after static
// destructors have begun.
RealClock& TheRealClock() {
  static RealClock* clock = new RealClock;
  return *clock;
}

std::atomic<Clock*> g_current{nullptr};

struct Listeners {
  std::mutex lock;
  std::map<int, std::function<void()>> items;
  int next = 1;
};

Listeners& TheListeners() {
  static Listeners listeners;
  return listeners;
}

void NotifyClockMoved() {
  WakeAllWaiters();
  std::map<int, std::function<void()>> copy;
  {
    Listeners& l = TheListeners();
    std::lock_guard<std::mutex> guard(l.lock);
    copy = l.items;
  }
  for (auto& [id, fn] : copy) fn();
}

}  // namespace

Clock::~Clock() = default;

Clock& CurrentClock() {
  Clock* c = g_current.load(std::memory_order_acquire);
  return c ? *c : TheRealClock();
}

ManualClock::ManualClock(int64_t unixNanos)
    : mono_(3600LL * 1000000000LL), unix_(unixNanos), previous_(g_current.load()) {
  g_current.store(this, std::memory_order_release);
  NotifyClockMoved();
}

ManualClock::~ManualClock() {
  g_current.store(previous_, std::memory_order_release);
  NotifyClockMoved();
}

int64_t ManualClock::MonotonicNanos() { return __atomic_load_n(&mono_, __ATOMIC_ACQUIRE); }

int64_t ManualClock::UnixNanos() { return __atomic_load_n(&unix_, __ATOMIC_ACQUIRE); }

void ManualClock::AdvanceNanos(int64_t ns) {
  if (ns < 0) ns = 0;
  __atomic_add_fetch(&mono_, ns, __ATOMIC_ACQ_REL);
  __atomic_add_fetch(&unix_, ns, __ATOMIC_ACQ_REL);
  NotifyClockMoved();
}

void ManualClock::SetUnixNanos(int64_t ns) {
  __atomic_store_n(&unix_, ns, __ATOMIC_RELEASE);
  NotifyClockMoved();
}

int AddClockListener(std::function<void()> listener) {
  Listeners& l = TheListeners();
  std::lock_guard<std::mutex> guard(l.lock);
  int id = l.next++;
  l.items.emplace(id, std::move(listener));
  return id;
}

void RemoveClockListener(int id) {
  Listeners& l = TheListeners();
  std::lock_guard<std::mutex> guard(l.lock);
  l.items.erase(id);
}

}  // namespace platform
