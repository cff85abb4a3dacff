// Sent messages: direct calls within a thread, the inbox between threads, replies,
// time-outs, notifications and callbacks; the one delivery path (local or remote).
#include <algorithm>
#include <atomic>
#include <climits>

#include <sched.h>

#include "platform/detail/threads.h"
#include "platform/msgsender.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform {

namespace {
// Null until SetRemoteTransport is called; DeliverMessage then fails a window it cannot find
// instead of asking a transport. The pointer is held raw and nothing here deletes it.
std::atomic<RemoteTransport*> g_transport{nullptr};
constexpr int64_t kHungNs = 5000LL * 1000000;  // a thread not looking at its queue for 5 s
}  // namespace

RemoteTransport::~RemoteTransport() = default;

// Swaps in one atomic step and hands back the previous transport, so a caller can put it back
// later. Null switches remote delivery off. A transport must outlive the DeliverMessage calls that
// may still hold its pointer.
RemoteTransport* SetRemoteTransport(RemoteTransport* transport) { return g_transport.exchange(transport); }

RemoteTransport* CurrentRemoteTransport() { return g_transport.load(); }

}  // namespace platform

namespace platform::wm {

// A nonzero value replaces this process's id as the sender that SendToThread records, and so is
// what GetMessageSenderProcessId returns in the receiving handler. It affects messages sent from
// the thread that set it.
thread_local DWORD t_remoteSenderPid = 0;

namespace {

// Marks m as the message the thread is handling while the scope lives. Handlers nest, so
// q.receiving is a stack with the innermost message at the back, and the destructor keeps push and
// pop paired. A null entry stands for a direct send within the thread.
struct ReceiveScope {
  Queue& q;
  ReceiveScope(Queue& queue, std::shared_ptr<SentMessage> m) : q(queue) {
    Guard g(Lock());
    q.receiving.push_back(std::move(m));
  }
  ~ReceiveScope() {
    Guard g(Lock());
    q.receiving.pop_back();
  }
};

// Waits without a time-out until m is answered or, with serve, a message is sent to the
// thread: a short spin first (the answer to a quick handler comes within microseconds),
// then a sleep on the queue's sendSignal. Returns early on any other wake-up too; the
// caller looks again.
void AwaitAnswer(Queue& me, const SentMessage& m, bool serve) {
  constexpr int kSpins = 4000;
  constexpr int kYieldEvery = 64;
  // Read before looking for an answer: a signal raised after this line changes the value, so the
  // wait below returns at once. Read later, it could hide a signal that came in between and leave
  // the thread asleep.
  const uint32_t seen = me.sendSignal.load();
  me.sendWaiting.store(true);
  auto ready = [&] {
    if (m.answered.load()) return true;
    if (!serve) return false;
    Guard g(Lock());
    return !me.inbox.empty();
  };
  if (!ready()) {
    const int spins = SpinningPays() ? kSpins : 0;  // one processor: the spin holds the answer back
    for (int i = 1; i <= spins && me.sendSignal.load(std::memory_order_acquire) == seen; ++i) {
      if (m.answered.load()) break;
      // The receiver may wait for this processor: let it have it now and then.
      if (i % kYieldEvery == 0) {
        sched_yield();
        continue;
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (me.sendSignal.load() == seen && !m.answered.load()) me.sendSignal.wait(seen);
  }
  me.sendWaiting.store(false);
}

// Queues d for the window's thread and, for Send and SendTimeout, loops until it is answered or
// the deadline passes. Serving this thread's own inbox meanwhile keeps two threads that send to
// each other from locking up. *ok tells a genuine result of 0 from a failure.
LRESULT SendToThread(const std::shared_ptr<Window>& w, const Delivery& d, bool* ok) {
  std::shared_ptr<Queue> target = w->queue;
  std::shared_ptr<Queue> me = CurrentQueue();
  auto m = std::make_shared<SentMessage>();
  m->hwnd = d.hwnd;
  m->msg = d.msg;
  m->wParam = d.wParam;
  m->lParam = d.lParam;
  m->kind = d.kind;
  m->senderPid = t_remoteSenderPid ? t_remoteSenderPid : GetCurrentProcessId();
  bool waits = d.kind == DeliveryKind::Send || d.kind == DeliveryKind::SendTimeout;
  // Without a sender ReplyTo has nobody to wake and ReplyMessage returns FALSE; a notification is
  // left that way.
  if (waits || d.kind == DeliveryKind::SendCallback) m->sender = me;
  m->callback = d.callback;
  m->callbackData = d.callbackData;
  {
    Guard g(Lock());
    // A queue that has ended takes no message, since the sender would wait on an inbox nobody
    // reads.
    if (!target || !target->alive) {
      *ok = false;
      return 0;
    }
    if (d.kind == DeliveryKind::SendTimeout && (d.smtoFlags & SMTO_ABORTIFHUNG)) {
      // Both must hold: the thread is not waiting for messages now, and it last served more than 5
      // s ago. An idle thread asleep in its wait does not count as hung, however long it has
      // slept.
      bool hung = !target->waiting && ServedNowNs() - target->lastServed > kHungNs;
      if (hung) {
        *ok = false;
        SetLastError(ERROR_TIMEOUT);
        return 0;
      }
    }
    target->inbox.push_back(m);
  }
  Wake(*target);
  if (!waits) {
    *ok = true;
    return 0;
  }
  int64_t deadline = INT64_MAX;
  // Milliseconds become nanoseconds: 250 ms gives 250000000. The cast comes first because 5000 ms
  // would already overflow 32 bits.
  if (d.kind == DeliveryKind::SendTimeout) deadline = NowNs() + static_cast<int64_t>(d.timeoutMs) * 1000000;
  // SMTO_BLOCK asks that the sender handle nothing while it waits, so its inbox is left alone.
  bool serve = !(d.kind == DeliveryKind::SendTimeout && (d.smtoFlags & SMTO_BLOCK));
  for (;;) {
    {
      Guard g(Lock());
      if (m->replied) {
        *ok = true;
        return m->result;
      }
    }
    if (serve && ServeOne(*me)) continue;
    int64_t now = NowNs();
    if (now >= deadline) {
      Guard g(Lock());
      // Looks once more in the same lock scope that gives up, so an answer that came in since the
      // top of the loop still wins over the time-out.
      if (m->replied) {
        *ok = true;
        return m->result;
      }
      // Keeps ReplyTo from waking this sender if the handler is already running. The erase below
      // covers the other case, a message still in the inbox, whose handler then does not run.
      m->abandoned = true;
      auto& in = target->inbox;
      in.erase(std::remove(in.begin(), in.end(), m), in.end());
      *ok = false;
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
    if (deadline == INT64_MAX) {
      AwaitAnswer(*me, *m, serve);
      continue;
    }
    std::vector<std::shared_ptr<KernelObject>> objs{me->wake};
    WaitForObjectsUntil(objs, false, deadline);
  }
}

}  // namespace

// Copies the procedure out under the lock and calls it after letting go, since a handler can run
// for long and send messages itself. Gives 0 when the window is gone, has no procedure, or the
// thread's windows are ending.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (ThreadWindowsEnding()) return 0;
  WNDPROC proc;
  bool subclassed;
  {
    Guard g(Lock());
    auto w = Find(hwnd);
    if (!w) return 0;
    proc = w->proc;
    subclassed = !w->subclasses.empty();
  }
  if (subclassed) return CallSubclassed(hwnd, 0, msg, wParam, lParam);
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendLocal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HasHooks(WH_CALLWNDPROC)) {
    // The hooks get the structure by address and its fields are read back, so a hook can change
    // the message or its target before the window procedure sees it.
    CWPSTRUCT cwp{lParam, wParam, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&cwp));
    hwnd = cwp.hwnd;
    msg = cwp.message;
    wParam = cwp.wParam;
    lParam = cwp.lParam;
  }
  LRESULT r = CallProc(hwnd, msg, wParam, lParam);
  if (HasHooks(WH_CALLWNDPROCRET)) {
    // Nothing is read back here: these hooks see the result and the possibly changed message, but
    // r is returned as it was.
    CWPRETSTRUCT ret{r, lParam, wParam, msg, hwnd};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, 1, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

// Takes the oldest message off the inbox before handling it, so a nested call from inside the
// handler goes on with the next one. Returns false only when the inbox was empty.
bool ServeOne(Queue& q) {
  std::shared_ptr<SentMessage> m;
  {
    Guard g(Lock());
    if (q.inbox.empty()) return false;
    m = q.inbox.front();
    q.inbox.pop_front();
    q.lastServed = ServedNowNs();
  }
  // A callback message visits two inboxes: the receiver's, still unanswered, and then the
  // sender's, where ReplyTo pushes it with replied set. This is the second visit, so the callback
  // runs on the thread that sent the message.
  if (m->kind == DeliveryKind::SendCallback && m->replied) {
    // The answer to our SendMessageCallback came back.
    if (m->callback) m->callback(m->hwnd, m->msg, m->callbackData, m->result);
    return true;
  }
  LRESULT r = 0;
  // A window destroyed since the send is answered with 0, which lets its sender go on.
  if (Find(m->hwnd)) {
    ReceiveScope scope(q, m);
    r = SendLocal(m->hwnd, m->msg, m->wParam, m->lParam);
  }
  // Has no effect if the handler answered early through ReplyMessage; the first result stands.
  ReplyTo(m, r);
  return true;
}

// Serves at most as many messages as were waiting on entry, so a steady stream of new ones cannot
// hold the caller here. A handler may serve some itself; ServeOne then finds the inbox empty and
// the count ends early.
int ServeWaiting(Queue& q) {
  size_t waiting = 0;
  {
    Guard g(Lock());
    waiting = q.inbox.size();
  }
  int n = 0;
  while (waiting-- > 0 && ServeOne(q)) ++n;
  return n;
}

// Stores the first answer and drops later ones, then wakes the sender outside the lock. It stops
// early for an abandoned message or one without a sender; a callback message is first queued back
// to its sender.
void ReplyTo(const std::shared_ptr<SentMessage>& m, LRESULT result) {
  std::shared_ptr<Queue> sender;
  {
    Guard g(Lock());
    if (m->replied) return;
    m->result = result;
    m->replied = true;
    // Set after the result: AwaitAnswer polls this flag without the lock, while SendToThread reads
    // the result under it.
    m->answered.store(true);
    if (m->abandoned) return;
    sender = m->sender;
    if (!sender) return;
    if (m->kind == DeliveryKind::SendCallback) {
      if (!sender->alive) return;
      sender->inbox.push_back(m);
    }
  }
  // A sender waiting without a time-out sleeps on its send signal alone.
  if (m->kind == DeliveryKind::Send) SignalSender(*sender);
  else Wake(*sender);
}

// Answers 0 to senders whose messages to hwnd are still queued. They are gathered under the lock
// and answered afterwards, because ReplyTo takes the lock and wakes threads. Replied entries stay:
// they are callback answers on their way back to the sender.
void ReleaseSendersOf(HWND hwnd) {
  std::vector<std::shared_ptr<SentMessage>> waiting;
  {
    Guard g(Lock());
    // Every queue's inbox may hold messages to the window.
    for (auto& q : AllQueues()) {
      auto& in = q->inbox;
      for (auto it = in.begin(); it != in.end();) {
        if ((*it)->hwnd == hwnd && !(*it)->replied) {
          waiting.push_back(*it);
          it = in.erase(it);
        } else {
          ++it;
        }
      }
    }
  }
  for (auto& m : waiting) ReplyTo(m, 0);
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace platform {

// Picks the route: a broadcast fans out into one call per top-level window, an unknown handle may
// go to the remote transport, a post joins the posted queue, and a send runs directly or through
// SendToThread. TRUE for a broadcast says nothing about the single deliveries.
BOOL DeliverMessage(const Delivery& d, LRESULT* result) {
  if (result) *result = 0;
  if (d.hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      Guard g(Lock());
      auto desk = DesktopWindowObject();
      // Copied, because the deliveries below can run handlers that create or destroy top-level
      // windows.
      if (desk) tops = desk->children;
    }
    for (HWND h : tops) {
      Delivery one = d;
      one.hwnd = h;
      // A plain send would wait without limit on each window in turn; as a notification, one stuck
      // thread does not stop the broadcast.
      if (one.kind == DeliveryKind::Send) one.kind = DeliveryKind::SendNotify;
      DeliverMessage(one, nullptr);
    }
    return TRUE;
  }
  auto w = Find(d.hwnd);
  if (!w) {
    RemoteTransport* t = CurrentRemoteTransport();
    if (d.hwnd && t && t->Owns(d.hwnd)) return t->Deliver(d, result) ? TRUE : FALSE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  uint32_t flags;
  {
    Guard g(Lock());  // the window's thread may be destroying it
    flags = w->flags;
  }
  // System windows run their procedure on whichever thread sends to them. Posts to them are
  // accepted and dropped below.
  bool local = (flags & kSystem) || w->tid == GetCurrentThreadId();
  if (d.kind == DeliveryKind::Post) {
    if (flags & kSystem) return TRUE;
    std::shared_ptr<Queue> q = w->queue;
    {
      Guard g(Lock());
      if (!q || !q->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      // With 9999 messages queued one more is taken; at 10000 the post fails, which bounds the
      // memory used for a thread that stopped reading.
      if (q->posted.size() >= 10000) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
      }
      q->posted.push_back(MSG{d.hwnd, d.msg, d.wParam, d.lParam, NowMs(), Input().cursor});
    }
    Wake(*q);
    return TRUE;
  }
  if (local) {
    std::shared_ptr<Queue> me = CurrentQueue();
    LRESULT r;
    {
      // The null entry hides an outer message from another thread, so InSendMessageEx reports
      // ISMEX_NOSEND and ReplyMessage fails inside this nested direct send.
      ReceiveScope scope(*me, nullptr);
      r = SendLocal(d.hwnd, d.msg, d.wParam, d.lParam);
    }
    if (d.kind == DeliveryKind::SendCallback && d.callback) {
      // Called at once for a window of the calling thread.
      d.callback(d.hwnd, d.msg, d.callbackData, r);
    }
    if (result) *result = r;
    return TRUE;
  }
  bool ok = false;
  LRESULT r = SendToThread(w, d, &ok);
  if (result) *result = r;
  return ok ? TRUE : FALSE;
}

int ServeSentMessages() {
  auto q = CurrentQueue();
  return ServeWaiting(*q);
}

}  // namespace platform

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Delivery d{DeliveryKind::Send, hwnd, msg, wParam, lParam, 0, 0, nullptr, 0};
  LRESULT r = 0;
  DeliverMessage(d, &r);
  return r;
}

LRESULT WINAPI SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                                  PDWORD_PTR result) {
  Delivery d{DeliveryKind::SendTimeout, hwnd, msg, wParam, lParam, flags, timeout, nullptr, 0};
  LRESULT r = 0;
  BOOL ok = DeliverMessage(d, &r);
  // A failed send stores 0, which a handler may also return; the function's return value tells the
  // two apart.
  if (result) *result = ok ? static_cast<DWORD_PTR>(r) : 0;
  return ok ? TRUE : FALSE;
}

BOOL WINAPI SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Delivery d{DeliveryKind::SendNotify, hwnd, msg, wParam, lParam, 0, 0, nullptr, 0};
  return DeliverMessage(d, nullptr);
}

BOOL WINAPI SendMessageCallback(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, SENDASYNCPROC callback,
                                ULONG_PTR data) {
  Delivery d{DeliveryKind::SendCallback, hwnd, msg, wParam, lParam, 0, 0, callback, data};
  return DeliverMessage(d, nullptr);
}

// Answers the innermost message being handled, so its sender goes on while the handler still runs.
// Returns FALSE for a direct send, a notification, or a message that already has its answer.
BOOL WINAPI ReplyMessage(LRESULT result) {
  auto q = CurrentQueue();
  std::shared_ptr<SentMessage> m;
  {
    Guard g(Lock());
    if (q->receiving.empty() || !q->receiving.back()) return FALSE;
    m = q->receiving.back();
    if (m->replied || !m->sender) return FALSE;
  }
  ReplyTo(m, result);
  return TRUE;
}

DWORD WINAPI InSendMessageEx(LPVOID) {
  auto q = CurrentQueue();
  Guard g(Lock());
  if (q->receiving.empty() || !q->receiving.back()) return ISMEX_NOSEND;
  const SentMessage& m = *q->receiving.back();
  DWORD r = m.kind == DeliveryKind::SendNotify ? ISMEX_NOTIFY
            : m.kind == DeliveryKind::SendCallback ? ISMEX_CALLBACK
                                                    : ISMEX_SEND;
  if (m.replied) r |= ISMEX_REPLIED;
  return r;
}

DWORD WINAPI GetMessageSenderProcessId() {
  auto q = CurrentQueue();
  Guard g(Lock());
  if (q->receiving.empty() || !q->receiving.back()) return 0;
  return q->receiving.back()->senderPid;
}

// A notification gives FALSE, since its sender is not waiting; ISMEX_REPLIED does not affect the
// answer.
BOOL WINAPI InSendMessage() {
  DWORD r = InSendMessageEx(nullptr);
  return (r & (ISMEX_SEND | ISMEX_CALLBACK)) ? TRUE : FALSE;
}

// Calls the given procedure directly, without the hooks or subclass chain that SendLocal and
// CallProc go through.
LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}
