// Multimedia timers: one thread keeps every timer and sleeps until the earliest is due on
// the layer's clock. Under a manual clock it sleeps until the clock is advanced, and the
// advancing thread waits until the timers due by then have fired.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/mmsystem.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

struct Timer {
  int64_t due;     // monotonic ns
  int64_t period;  // ns; 0 for one-shot
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  UINT flags;
};

struct TimerThread {
  std::mutex lock;
  std::condition_variable wake;     // the thread: timers or the clock changed
  std::condition_variable settled;  // advancing threads: the thread caught up
  std::map<UINT, Timer> timers;
  UINT nextId = 1;
  UINT running = 0;  // the timer whose callback runs now
  std::thread::id thread;
  uint64_t moves = 0, seen = 0;  // manual clock advances requested / handled
  bool started = false;
  Clock* clock = nullptr;  // the clock the due times are measured on
  int64_t lastNow = 0;     // its time when last looked at
};

TimerThread& Timers();

// When a test installs or removes a manual clock, the due times move to the new clock's
// scale, keeping what is left of each delay. Called with the lock held; returns now.
int64_t Rebase(TimerThread& tt) {
  Clock* c = &CurrentClock();
  int64_t now = c->MonotonicNanos();
  if (c != tt.clock) {
    if (tt.clock) {
      int64_t shift = now - tt.lastNow;
      for (auto& [id, t] : tt.timers) t.due += shift;
    }
    tt.clock = c;
  }
  tt.lastNow = now;
  return now;
}

void FireOne(UINT id, const Timer& t) {
  if (t.flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) {
    HANDLE event = reinterpret_cast<HANDLE>(t.callback);
    if (t.flags & TIME_CALLBACK_EVENT_PULSE)
      PulseEvent(event);
    else
      SetEvent(event);
  } else if (t.callback) {
    t.callback(id, 0, t.user, 0, 0);
  }
}

void Run(TimerThread* tt) {
  std::unique_lock<std::mutex> g(tt->lock);
  for (;;) {
    int64_t now = Rebase(*tt);
    uint64_t moves = tt->moves;
    // Fire everything due, earliest first, one at a time.
    for (;;) {
      UINT best = 0;
      int64_t bestDue = 0;
      for (auto& [id, t] : tt->timers) {
        if (t.due <= now && (best == 0 || t.due < bestDue)) {
          best = id;
          bestDue = t.due;
        }
      }
      if (!best) break;
      Timer t = tt->timers[best];
      if (t.period > 0) {
        // Keep the rhythm; a thread that fell far behind skips the missed ticks.
        Timer& live = tt->timers[best];
        live.due += t.period;
        if (!CurrentClock().IsManual() && live.due + 10 * t.period < now) live.due = now + t.period;
      } else {
        tt->timers.erase(best);
      }
      tt->running = best;
      g.unlock();
      FireOne(best, t);
      g.lock();
      tt->running = 0;
      tt->settled.notify_all();
      now = Rebase(*tt);
    }
    tt->seen = moves;
    tt->settled.notify_all();
    if (tt->moves != moves) continue;
    int64_t earliest = INT64_MAX;
    for (auto& [id, t] : tt->timers) earliest = std::min(earliest, t.due);
    if (earliest == INT64_MAX || CurrentClock().IsManual()) {
      tt->wake.wait(g);
    } else {
      int64_t wait = earliest - CurrentClock().MonotonicNanos();
      if (wait > 0) tt->wake.wait_for(g, std::chrono::nanoseconds(wait > 1000000000 ? 1000000000 : wait));
    }
  }
}

TimerThread& Timers() {
  static TimerThread* tt = new TimerThread;  // the thread outlives static destruction
  return *tt;
}

void Start(TimerThread& tt) {
  if (tt.started) return;
  tt.started = true;
  std::thread th(Run, &tt);
  tt.thread = th.get_id();
  th.detach();
  AddClockListener([] {
    TimerThread& t = Timers();
    std::unique_lock<std::mutex> g(t.lock);
    uint64_t target = ++t.moves;
    t.wake.notify_all();
    if (std::this_thread::get_id() == t.thread) return;
    t.settled.wait(g, [&] { return t.seen >= target; });
  });
}

}  // namespace

}  // namespace platform

using namespace platform;

MMRESULT WINAPI timeSetEvent(UINT delayMs, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT event) {
  if (!callback || delayMs == 0 || delayMs > 1000000) return 0;
  TimerThread& tt = Timers();
  std::lock_guard<std::mutex> g(tt.lock);
  Start(tt);
  UINT id = tt.nextId;
  while (id == 0 || tt.timers.count(id)) ++id;
  tt.nextId = id + 1;
  int64_t period = int64_t(delayMs) * 1000000;
  tt.timers[id] = Timer{Rebase(tt) + period, (event & TIME_PERIODIC) ? period : 0, callback,
                        user, event};
  tt.wake.notify_all();
  return id;
}

MMRESULT WINAPI timeKillEvent(UINT timerId) {
  TimerThread& tt = Timers();
  std::unique_lock<std::mutex> g(tt.lock);
  if (!tt.timers.erase(timerId) && tt.running != timerId) return MMSYSERR_INVALPARAM;
  // A callback of this timer that runs on the timer thread finishes before we return.
  if (std::this_thread::get_id() != tt.thread)
    tt.settled.wait(g, [&] { return tt.running != timerId; });
  tt.wake.notify_all();
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeBeginPeriod(UINT periodMs) {
  return periodMs >= 1 && periodMs <= 1000000 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT periodMs) {
  return periodMs >= 1 && periodMs <= 1000000 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_STRUCT;
  caps->wPeriodMin = 1;
  caps->wPeriodMax = 1000000;
  return TIMERR_NOERROR;
}
