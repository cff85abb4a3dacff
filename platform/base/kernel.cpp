#include "platform/detail/kernel.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/clock.h"
#include "platform/winkernel.h"

namespace platform {

struct Waiter {
  std::condition_variable cv;
};

struct KernelAccess {
  static std::vector<Waiter*>& Waiters(KernelObject& o) { return o.waiters_; }
  static int& HandleCount(KernelObject& o) { return o.handleCount_; }
};

namespace {

// Never destroyed, as threads still running at exit wait and sleep after static destruction.
std::unordered_set<Waiter*>& AllWaiters() {
  static auto* waiters = new std::unordered_set<Waiter*>;
  return *waiters;
}

// Handle values are (index + 1) * 4. Freed slots wait in a queue before reuse so a
// stale handle does not name a new object soon after.
constexpr size_t kReuseAfter = 4096;

struct HandleTable {
  std::shared_mutex lock;
  std::vector<std::shared_ptr<KernelObject>> slots;
  std::deque<size_t> freed;
};

// Never destroyed, as a thread ending after static destruction still closes its handles;
// at exit the objects still open are released, as an ending process's handles are.
HandleTable& Table() {
  static auto* table = new HandleTable;
  static struct ReleaseAtExit {
    ~ReleaseAtExit() {
      std::vector<std::shared_ptr<KernelObject>> open;
      {
        std::unique_lock<std::shared_mutex> guard(table->lock);
        open.reserve(table->slots.size());
        for (auto& slot : table->slots) open.push_back(std::move(slot));
      }
    }
  } release;
  return *table;
}

bool SlotOf(HANDLE handle, size_t* index) {
  uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  if (v == 0 || (v & 3) != 0 || v > 0xFFFFFFFFu) return false;
  *index = v / 4 - 1;
  return true;
}

struct NamedTable {
  std::mutex lock;
  std::unordered_map<std::string, std::weak_ptr<KernelObject>> items;
};

// Never destroyed, for the same threads.
NamedTable& Named() {
  static auto* table = new NamedTable;
  return *table;
}

}  // namespace

KernelObject::~KernelObject() = default;

BOOL KernelObject::Read(void*, DWORD, DWORD* done) {
  if (done) *done = 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL KernelObject::Write(const void*, DWORD, DWORD* done) {
  if (done) *done = 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL KernelObject::Flush() {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

void KernelObject::WakeWaiters() {
  for (Waiter* w : waiters_) w->cv.notify_one();
}

std::mutex& DispatcherLock() {
  static auto* lock = new std::mutex;  // never destroyed, as AllWaiters
  return *lock;
}

HANDLE AllocHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  HandleTable& t = Table();
  std::unique_lock<std::shared_mutex> guard(t.lock);
  size_t index;
  if (t.freed.size() > kReuseAfter) {
    index = t.freed.front();
    t.freed.pop_front();
  } else {
    if (t.slots.size() >= 0x3FFFFFFE) {
      SetLastError(ERROR_NO_SYSTEM_RESOURCES);
      return nullptr;
    }
    index = t.slots.size();
    t.slots.emplace_back();
  }
  {
    std::lock_guard<std::mutex> d(DispatcherLock());
    ++KernelAccess::HandleCount(*object);
  }
  t.slots[index] = std::move(object);
  return reinterpret_cast<HANDLE>((index + 1) * 4);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  size_t index;
  if (!SlotOf(handle, &index)) return nullptr;
  HandleTable& t = Table();
  std::shared_lock<std::shared_mutex> guard(t.lock);
  if (index >= t.slots.size()) return nullptr;
  return t.slots[index];
}

BOOL ReleaseHandle(HANDLE handle) {
  size_t index;
  std::shared_ptr<KernelObject> object;
  if (SlotOf(handle, &index)) {
    HandleTable& t = Table();
    std::unique_lock<std::shared_mutex> guard(t.lock);
    if (index < t.slots.size() && t.slots[index]) {
      object = std::move(t.slots[index]);
      t.slots[index].reset();
      t.freed.push_back(index);
    }
  }
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool last;
  {
    std::lock_guard<std::mutex> d(DispatcherLock());
    last = --KernelAccess::HandleCount(*object) == 0;
  }
  if (last) object->OnLastHandleClosed();
  return TRUE;
}

HANDLE DuplicateObjectHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = LookupHandle(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return AllocHandle(std::move(object));
}

void WakeAllWaiters() {
  std::lock_guard<std::mutex> guard(DispatcherLock());
  for (Waiter* w : AllWaiters()) w->cv.notify_one();
}

namespace {

// Until timeoutMs after the clock read under the lock (relative), else until deadlineNs.
DWORD Wait(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, bool relative, DWORD timeoutMs,
           int64_t deadlineNs, bool* interrupt) {
  for (const auto& o : objects) {
    if (!o || !o->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  const DWORD tid = GetCurrentThreadId();
  std::unique_lock<std::mutex> lock(DispatcherLock());
  const bool infinite = relative ? timeoutMs == INFINITE : deadlineNs == std::numeric_limits<int64_t>::max();
  int64_t deadline = infinite    ? std::numeric_limits<int64_t>::max()
                     : relative ? CurrentClock().MonotonicNanos() + static_cast<int64_t>(timeoutMs) * 1000000
                                : deadlineNs;
  Waiter waiter;
  bool registered = false;
  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    if (interrupt && *interrupt) {
      result = WAIT_IO_COMPLETION;
      break;
    }
    bool done = false;
    if (!waitAll) {
      for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignaled(tid)) {
          bool abandoned = objects[i]->Acquire(tid);
          result = static_cast<DWORD>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
          done = true;
          break;
        }
      }
    } else if (!objects.empty()) {
      bool all = true;
      for (const auto& o : objects) {
        if (!o->IsSignaled(tid)) {
          all = false;
          break;
        }
      }
      if (all) {
        bool abandoned = false;
        for (const auto& o : objects) abandoned |= o->Acquire(tid);
        result = abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
        done = true;
      }
    }
    if (done) break;
    Clock& clock = CurrentClock();
    int64_t now = clock.MonotonicNanos();
    if (!infinite && now >= deadline) {
      result = WAIT_TIMEOUT;
      break;
    }
    if (!registered) {
      for (const auto& o : objects) KernelAccess::Waiters(*o).push_back(&waiter);
      AllWaiters().insert(&waiter);
      registered = true;
    }
    if (infinite || clock.IsManual()) {
      waiter.cv.wait(lock);
    } else {
      waiter.cv.wait_for(lock, std::chrono::nanoseconds(deadline - now));
    }
  }
  if (registered) {
    for (const auto& o : objects) {
      auto& list = KernelAccess::Waiters(*o);
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == &waiter) {
          list[i] = list.back();
          list.pop_back();
          break;
        }
      }
    }
    AllWaiters().erase(&waiter);
  }
  return result;
}

}  // namespace

DWORD WaitForObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD timeoutMs,
                     bool* interrupt) {
  return Wait(objects, waitAll, true, timeoutMs, 0, interrupt);
}

DWORD WaitForObjectsUntil(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, int64_t deadlineNs,
                          bool* interrupt) {
  return Wait(objects, waitAll, false, 0, deadlineNs, interrupt);
}

std::shared_ptr<KernelObject> FindOrRegisterNamed(const std::string& name, std::shared_ptr<KernelObject> created,
                                                  bool* existed) {
  NamedTable& t = Named();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.items.find(name);
  if (it != t.items.end()) {
    if (auto existing = it->second.lock()) {
      if (existed) *existed = true;
      return existing;
    }
  }
  if (existed) *existed = false;
  t.items[name] = created;
  return created;
}

std::shared_ptr<KernelObject> FindNamed(const std::string& name) {
  NamedTable& t = Named();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.items.find(name);
  return it == t.items.end() ? nullptr : it->second.lock();
}

void EventObject::Set() {
  std::lock_guard<std::mutex> guard(DispatcherLock());
  state_ = true;
  pulsePending_ = 0;
  WakeWaiters();
}

void EventObject::Reset() {
  std::lock_guard<std::mutex> guard(DispatcherLock());
  state_ = false;
  pulsePending_ = 0;
}

bool EventObject::Acquire(DWORD) {
  if (!manual_) {
    state_ = false;
  } else if (pulsePending_ > 0 && --pulsePending_ == 0) {
    state_ = false;
  }
  return false;
}

void EventObject::Pulse() {
  // Releases the threads waiting now (all of them for a manual-reset event, one
  // otherwise) and leaves the event reset.
  std::lock_guard<std::mutex> guard(DispatcherLock());
  size_t waiting = WaiterCount();
  if (waiting == 0) {
    state_ = false;
    return;
  }
  state_ = true;
  if (manual_) pulsePending_ = waiting;
  WakeWaiters();
}

}  // namespace platform
