// Thread queues: posting, retrieval in Windows order, waits that serve sent messages.
#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <mutex>

#include <sched.h>

#include "platform/clock.h"
#include "platform/detail/threads.h"
#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// Never destroyed: a thread ending after static destruction still tears down its queue.
std::unordered_map<DWORD, std::shared_ptr<Queue>>& Queues() {
  static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<Queue>>;
  return *queues;
}

thread_local Queue* t_queue = nullptr;
thread_local bool t_queueGone = false;  // the thread is ending and its queue is torn down
thread_local bool t_windowsEnding = false;  // the ending thread's windows are being destroyed

void TearDownQueue() {
  std::shared_ptr<Queue> q = QueueOf(GetCurrentThreadId());
  if (!q) return;
  // Destroy the thread's windows, top-level ones first (they take their children). This is
  // thread-exit work, done when the thread's other thread-local objects may be gone already,
  // so the windows' procedures are not called any more.
  t_windowsEnding = true;
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<HWND> mine;
    {
      Guard g(Lock());
      for (auto& w : AllWindows())
        if (w->queue == q && !(w->flags & kDestroying)) {
          auto p = Find(w->parent);
          if (!p || p->queue != q || (p->flags & kSystem)) mine.push_back(w->hwnd);
        }
    }
    if (mine.empty()) break;
    for (HWND h : mine) DestroyWindow(h);
  }
  std::deque<std::shared_ptr<SentMessage>> inbox;
  {
    Guard g(Lock());
    q->alive = false;
    inbox.swap(q->inbox);
    q->posted.clear();
    q->input.clear();
    q->timers.clear();
    Queues().erase(q->tid);
  }
  for (auto& m : inbox) ReplyTo(m, 0);
  if (q->wakeHandle) CloseHandle(q->wakeHandle);
  t_queue = nullptr;
  t_queueGone = true;
}

bool PostedMatch(const MSG& m, HWND filter, UINT min, UINT max) {
  return MatchFilter(m.hwnd, filter) && InRange(m.message, min, max);
}

// QS_ bits describing what waits in the queue.
DWORD StatusOf(Queue& q) {
  Guard g(Lock());
  DWORD s = 0;
  if (!q.inbox.empty()) s |= QS_SENDMESSAGE;
  if (!q.posted.empty() || q.quit) s |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!Input().raw.empty()) s |= QS_MOUSEBUTTON;  // to be routed by whoever looks
  for (const InputEvent& e : q.input) {
    if (e.msg >= WM_KEYFIRST && e.msg <= WM_KEYLAST) s |= QS_KEY;
    else if (e.msg == WM_MOUSEMOVE) s |= QS_MOUSEMOVE;
    else s |= QS_MOUSEBUTTON;
  }
  HWND paint;
  if (NextPaintWindow(q, nullptr, &paint)) s |= QS_PAINT;
  if (NextTimerDue(q) <= NowNs()) s |= QS_TIMER;
  return s;
}

// A short spin on the queue's wake count before the sleep: the answer to a message the
// thread just sent on, or the next of a burst, usually comes within microseconds. Not on
// one processor, where the spin only keeps the waker from running; and the spin yields
// now and then, as the thread it just woke may have been placed on this processor.
bool WokenWhileSpinning(const Queue& q, uint32_t seen) {
  constexpr int kSpins = 1000;
  constexpr int kYieldEvery = 64;
  if (!SpinningPays()) return false;
  for (int i = 1; i <= kSpins; ++i) {
    if (q.wakeCount.load(std::memory_order_acquire) != seen) return true;
    if (i % kYieldEvery == 0) {
      sched_yield();
      continue;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  return false;
}

// Until the queue is woken or the clock reaches dueNs (a timer's time); a due time the clock
// passed meanwhile, as a manual clock may, ends the wait at once.
void WaitOnQueue(Queue& q, int64_t dueNs, uint32_t seen) {
  if (dueNs > NowNs() && WokenWhileSpinning(q, seen)) return;
  std::vector<std::shared_ptr<KernelObject>> objs{q.wake};
  {
    Guard g(Lock());
    q.waiting = true;
  }
  WaitForObjectsUntil(objs, false, dueNs);
  Guard g(Lock());
  q.waiting = false;
  q.lastServed = ServedNowNs();
}

// Posted messages a modal loop takes in a row before waiting input or painting goes first.
constexpr int kPostedShare = 4;

}  // namespace

DWORD NowMs() { return static_cast<DWORD>(CurrentClock().MonotonicNanos() / 1000000); }
int64_t NowNs() { return CurrentClock().MonotonicNanos(); }
// Whether a thread is hung is a matter of real time: a test's manual clock neither makes a
// thread hung nor keeps it from being, and its stamps must not outlive the clock.
int64_t ServedNowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

bool InRange(UINT msg, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  if (min <= max) return msg >= min && msg <= max;
  return msg >= min || msg <= max;
}

bool MatchFilter(HWND target, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
  return target == filter || IsChild(filter, target);
}

std::shared_ptr<Queue> CurrentQueue() {
  if (t_queue) {
    Guard g(Lock());
    auto it = Queues().find(t_queue->tid);
    if (it != Queues().end()) return it->second;
  }
  DWORD tid = GetCurrentThreadId();
  auto q = std::make_shared<Queue>();
  q->tid = tid;
  q->lastServed = ServedNowNs();
  if (t_queueGone) {
    // Calls made by later thread-exit work get a queue nobody can reach.
    q->alive = false;
    return q;
  }
  {
    Guard g(Lock());
    Queues()[tid] = q;
  }
  t_queue = q.get();
  RunAtThreadExit(TearDownQueue);
  return q;
}

bool ThreadWindowsEnding() { return t_windowsEnding; }

std::shared_ptr<Queue> QueueOf(DWORD tid) {
  Guard g(Lock());
  auto it = Queues().find(tid);
  return it == Queues().end() ? nullptr : it->second;
}

void SignalSender(Queue& q) {
  if (!q.sendWaiting.load()) return;
  q.sendSignal.fetch_add(1);
  q.sendSignal.notify_one();
}

void Wake(Queue& q) {
  q.wakeCount.fetch_add(1, std::memory_order_release);
  q.wake->Set();
  SignalSender(q);
}

std::vector<std::shared_ptr<Queue>> AllQueues() {
  Guard g(Lock());
  std::vector<std::shared_ptr<Queue>> out;
  for (auto& [tid, q] : Queues()) out.push_back(q);
  return out;
}

void PurgeWindowMessages(Queue& q, HWND hwnd) {
  Guard g(Lock());
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                 q.posted.end());
  q.input.erase(
      std::remove_if(q.input.begin(), q.input.end(), [&](const InputEvent& e) { return e.hwnd == hwnd; }),
      q.input.end());
}

// Finds the next message for the calling thread. Serves sent messages first.
bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, UINT flags, bool wait) {
  std::shared_ptr<Queue> q = CurrentQueue();
  bool remove = flags & PM_REMOVE;
  UINT types = flags >> 16;  // PM_QS_ masks
  if (types == 0) types = QS_ALLINPUT;
  for (;;) {
    const uint32_t seen = q->wakeCount.load(std::memory_order_acquire);
    ServeWaiting(*q);
    bool found = false;
    MSG m{};
    // In a modal loop, input and painting that wait get their turn after a few posted
    // messages in a row.
    bool fromPosted = false;
    if (q->modalDepth > 0 && q->postedInARow >= kPostedShare) {
      if (types & QS_INPUT) found = NextInputMessage(*q, filter, min, max, remove, &m);
      if (!found && (types & QS_PAINT) && InRange(WM_PAINT, min, max)) {
        HWND h;
        if (NextPaintWindow(*q, filter, &h)) {
          m = MSG{h, WM_PAINT, 0, 0, NowMs(), {}};
          found = true;
        }
      }
    }
    {
      Guard g(Lock());
      q->lastServed = ServedNowNs();
      if (!found && (types & QS_POSTMESSAGE)) {
        for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
          if (PostedMatch(*it, filter, min, max)) {
            m = *it;
            if (remove) q->posted.erase(it);
            found = fromPosted = true;
            break;
          }
        }
        if (!found && q->quit && InRange(WM_QUIT, min, max)) {
          m = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, NowMs(), {}};
          if (remove) q->quit = false;
          found = true;
        }
      }
    }
    if (!found && (types & QS_INPUT)) found = NextInputMessage(*q, filter, min, max, remove, &m);
    if (!found && (types & QS_PAINT) && InRange(WM_PAINT, min, max)) {
      HWND h;
      if (NextPaintWindow(*q, filter, &h)) {
        m = MSG{h, WM_PAINT, 0, 0, NowMs(), {}};
        found = true;
      }
    }
    if (!found && (types & QS_TIMER)) found = NextTimerMessage(*q, filter, min, max, remove, &m);
    if (found) {
      if (m.time == 0) m.time = NowMs();
      {
        Guard g(Lock());
        if (remove) q->postedInARow = fromPosted ? q->postedInARow + 1 : 0;
        q->msgTime = m.time;
        q->msgPos = static_cast<DWORD>(MAKELONG(m.pt.x, m.pt.y));
      }
      if (HasHooks(WH_GETMESSAGE))
        CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&m));
      *out = m;
      return true;
    }
    if (!wait) return false;
    WaitOnQueue(*q, NextTimerDue(*q), seen);
  }
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace platform {
HANDLE QueueWakeEvent() {
  auto q = CurrentQueue();
  Guard g(Lock());
  if (!q->wakeHandle) q->wakeHandle = AllocHandle(std::static_pointer_cast<KernelObject>(q->wake));
  return q->wakeHandle;
}

namespace {
struct ModalListeners {
  std::mutex lock;
  std::map<int, std::function<void(bool)>> listeners;
  int next = 1;
};
ModalListeners& Modal() {
  static auto* m = new ModalListeners;  // never destroyed: loops may run at thread exit
  return *m;
}
void TellModalListeners(bool entering) {
  std::vector<std::function<void(bool)>> call;
  {
    std::lock_guard<std::mutex> g(Modal().lock);
    for (auto& [id, fn] : Modal().listeners) call.push_back(fn);
  }
  for (auto& fn : call) fn(entering);
}
}  // namespace

int AddModalLoopListener(std::function<void(bool entering)> listener) {
  std::lock_guard<std::mutex> g(Modal().lock);
  int id = Modal().next++;
  Modal().listeners[id] = std::move(listener);
  return id;
}

void RemoveModalLoopListener(int id) {
  std::lock_guard<std::mutex> g(Modal().lock);
  Modal().listeners.erase(id);
}

void EnterModalLoop() {
  auto q = CurrentQueue();
  {
    Guard g(Lock());
    ++q->modalDepth;
  }
  TellModalListeners(true);
}

void LeaveModalLoop() {
  auto q = CurrentQueue();
  {
    Guard g(Lock());
    if (q->modalDepth > 0) --q->modalDepth;
    if (q->modalDepth == 0) q->postedInARow = 0;
  }
  TellModalListeners(false);
}
}  // namespace platform

BOOL WINAPI GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Retrieve(msg, hwnd, filterMin, filterMax, remove, false) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage() {
  std::shared_ptr<Queue> q = CurrentQueue();
  for (;;) {
    const uint32_t seen = q->wakeCount.load(std::memory_order_acquire);
    ServeWaiting(*q);
    DWORD s = StatusOf(*q);
    if (s & (QS_ALLINPUT & ~QS_SENDMESSAGE)) return TRUE;
    WaitOnQueue(*q, NextTimerDue(*q), seen);
  }
}

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                         DWORD flags) {
  if (count > MAXIMUM_WAIT_OBJECTS - 1 || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> objs;
  for (DWORD i = 0; i < count; ++i) {
    auto o = LookupHandle(handles[i]);
    if (!o || !o->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objs.push_back(o);
  }
  std::shared_ptr<Queue> q = CurrentQueue();
  bool waitAll = flags & MWMO_WAITALL;
  int64_t deadline = milliseconds == INFINITE ? INT64_MAX : NowNs() + static_cast<int64_t>(milliseconds) * 1000000;
  for (;;) {
    if (!(wakeMask & QS_SENDMESSAGE)) {
      ServeWaiting(*q);
    }
    DWORD status = StatusOf(*q);
    if (status & wakeMask) {
      if (!waitAll) return WAIT_OBJECT_0 + count;
    }
    // Objects first (without blocking), then block on objects plus the queue.
    if (count) {
      DWORD r = WaitForObjects(objs, waitAll, 0);
      if (r != WAIT_TIMEOUT) return r;
    }
    if (waitAll && (status & wakeMask) && count == 0) return WAIT_OBJECT_0;
    int64_t now = NowNs();
    if (now >= deadline) return WAIT_TIMEOUT;
    int64_t until = deadline;
    if (wakeMask & QS_TIMER) until = std::min(until, NextTimerDue(*q));
    std::vector<std::shared_ptr<KernelObject>> all = objs;
    all.push_back(q->wake);
    DWORD r = WaitForObjectsUntil(all, false, until);
    if (r == WAIT_FAILED) return WAIT_FAILED;
    if (!waitAll && r != WAIT_TIMEOUT && r < WAIT_OBJECT_0 + count) return r;
    if (!waitAll && r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count) return r;
  }
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                       DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

DWORD WINAPI GetQueueStatus(UINT flags) {
  std::shared_ptr<Queue> q = CurrentQueue();
  DWORD s = StatusOf(*q) & flags;
  return (s << 16) | s;
}

BOOL WINAPI GetInputState() {
  std::shared_ptr<Queue> q = CurrentQueue();
  return (StatusOf(*q) & (QS_KEY | QS_MOUSEBUTTON)) ? TRUE : FALSE;
}

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
  Delivery d{DeliveryKind::Post, hwnd, msg, wParam, lParam, 0, 0, nullptr, 0};
  return DeliverMessage(d, nullptr);
}

BOOL WINAPI PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> q = QueueOf(threadId);
  if (!q || !q->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  {
    Guard g(Lock());
    if (q->posted.size() >= 10000) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return FALSE;
    }
    MSG m{nullptr, msg, wParam, lParam, NowMs(), Input().cursor};
    q->posted.push_back(m);
  }
  Wake(*q);
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
  std::shared_ptr<Queue> q = CurrentQueue();
  {
    Guard g(Lock());
    q->quit = true;
    q->quitCode = exitCode;
  }
  Wake(*q);
}

LONG WINAPI GetMessageTime() {
  auto q = CurrentQueue();
  Guard g(Lock());
  return static_cast<LONG>(q->msgTime);
}

DWORD WINAPI GetMessagePos() {
  auto q = CurrentQueue();
  Guard g(Lock());
  return q->msgPos;
}

LPARAM WINAPI GetMessageExtraInfo() {
  auto q = CurrentQueue();
  Guard g(Lock());
  return q->extraInfo;
}

LRESULT WINAPI DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER || msg->message == 0x0118) {
    if (msg->lParam) {
      // Only a proc registered for a live timer is called.
      auto q = CurrentQueue();
      TIMERPROC proc = nullptr;
      {
        Guard g(Lock());
        for (const Timer& t : q->timers)
          if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
              reinterpret_cast<LPARAM>(t.proc) == msg->lParam)
            proc = t.proc;
      }
      if (proc) proc(msg->hwnd, msg->message, msg->wParam, NowMs());
      return 0;
    }
  }
  if (!msg->hwnd) return 0;
  auto w = Find(msg->hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->tid != GetCurrentThreadId() && !(w->flags & kSystem)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return 0;
  }
  if (msg->message == WM_PAINT) {
    LRESULT r = CallProc(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A window that did not validate gets no WM_PAINT storm: its internal paint ends.
    if (auto pw = Find(msg->hwnd)) {
      Guard g(Lock());
      pw->flags &= ~kInternalPaint;
    }
    return r;
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace platform::test {

int PumpMessages() {
  int n = 0;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    if (++n > 100000) break;
  }
  return n;
}

}  // namespace platform::test
