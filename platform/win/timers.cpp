// Window and thread timers on the layer's clock.
#include <algorithm>
#include <climits>

#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {
constexpr UINT_PTR kFirstThreadTimer = 0x7FFF0001;  // ids SetTimer(NULL, ...) hands out
// Shared by all queues; read and advanced under Lock().
UINT_PTR g_nextThreadTimer = kFirstThreadTimer;
}  // namespace

// Picks the longest overdue timer that passes the filter and builds its message. A 100 ms timer
// due at 1000 ms and fetched at 1350 ms gives one message and is next due at 1450 ms, counted from
// now and not from the old due time. Without remove the due time stays, so the next call finds the
// same timer again.
bool NextTimerMessage(Queue& q, HWND filter, UINT min, UINT max, bool remove, MSG* out) {
  Guard g(Lock());
  int64_t now = NowNs();
  Timer* best = nullptr;
  for (Timer& t : q.timers) {
    if (t.due > now) continue;
    UINT msg = t.system ? 0x0118 : WM_TIMER;
    if (!InRange(msg, min, max) || !MatchFilter(t.hwnd, filter)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, best->system ? 0x0118u : static_cast<UINT>(WM_TIMER), best->id,
             reinterpret_cast<LPARAM>(best->proc), NowMs(), Input().cursor};
  // One WM_TIMER stands for every period that passed meanwhile.
  if (remove) best->due = now + static_cast<int64_t>(best->elapseMs) * 1000000;
  return true;
}

// INT64_MAX means the queue has no timer; a result in the past means one is already overdue.
int64_t NextTimerDue(Queue& q) {
  Guard g(Lock());
  int64_t due = INT64_MAX;
  for (const Timer& t : q.timers) due = std::min(due, t.due);
  return due;
}

// Takes system and ordinary timers alike, because the window is going away.
void KillWindowTimers(Queue& q, HWND hwnd) {
  Guard g(Lock());
  q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 q.timers.end());
}

// Replaces a system timer of the same window and id instead of adding a second one. Ordinary
// timers with that id stay, and ms is used as given, without the clamping of SetTimer.
void SetTimerSystem(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc) {
  auto w = Find(hwnd);
  if (!w || !w->queue) return;
  Guard g(Lock());
  auto& timers = w->queue->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.system && t.hwnd == hwnd && t.id == id; }),
               timers.end());
  timers.push_back(Timer{hwnd, id, ms, proc, NowNs() + static_cast<int64_t>(ms) * 1000000, true});
  Wake(*w->queue);
}

void KillTimerSystem(HWND hwnd, UINT_PTR id) {
  auto w = Find(hwnd);
  if (!w || !w->queue) return;
  Guard g(Lock());
  auto& t = w->queue->timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.system && x.hwnd == hwnd && x.id == id; }),
          t.end());
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<Queue> q;
  if (hwnd) {
    auto w = Find(hwnd);
    if (!w || (w->flags & kSystem)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    q = w->queue;
  } else {
    q = CurrentQueue();
  }
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  int64_t due = NowNs() + static_cast<int64_t>(elapse) * 1000000;
  {
    Guard g(Lock());
    for (Timer& t : q->timers) {
      // A thread timer is matched by a non-zero id only; with a null window and id 0 each call
      // makes a new timer.
      if (t.hwnd == hwnd && t.id == id && (hwnd || id != 0)) {
        t.elapseMs = elapse;
        t.proc = proc;
        t.due = due;
        // Zero would read as failure, so a window timer stored under id 0 reports 1.
        return hwnd ? (id ? id : 1) : id;
      }
    }
    UINT_PTR result = id;
    // A new thread timer gets a generated id whatever id was passed in. The loop skips ids this
    // queue still uses, which matters once the counter has wrapped round.
    if (!hwnd) {
      do {
        result = g_nextThreadTimer++;
        if (g_nextThreadTimer >= 0x7FFFFFFF) g_nextThreadTimer = kFirstThreadTimer;
      } while (std::any_of(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == result; }));
    }
    q->timers.push_back(Timer{hwnd, result, elapse, proc, due});
    if (hwnd && id == 0) return 1;
    Wake(*q);
    return result;
  }
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<Queue> q;
  if (hwnd) {
    auto w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q = w->queue;
  } else {
    q = CurrentQueue();
  }
  if (!q) return FALSE;
  Guard g(Lock());
  // System timers are passed over, so a caller cannot end one by using its id.
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && !t.system; });
  if (it == q->timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  q->timers.erase(it);
  return TRUE;
}
