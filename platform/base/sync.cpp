// Critical sections, events, mutexes, semaphores, waits and interlocked operations.
#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/detail/kernel.h"
#include "platform/detail/process.h"
#include "platform/detail/threads.h"
#include "platform/winkernel.h"

namespace platform {
namespace {

// The pthread mutex lives inside the opaque bytes of CRITICAL_SECTION. If it outgrew them,
// initializing it would write past the array, so a platform with a larger mutex must fail to
// build.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque), "critical section storage");

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION cs) { return reinterpret_cast<pthread_mutex_t*>(cs->opaque); }

class MutexObject final : public KernelObject {
 public:
  const char* TypeName() const override { return "Mutex"; }
  bool IsWaitable() const override { return true; }
  // A mutex counts as signaled for the thread that already owns it, so a nested wait by that
  // thread does not block on itself. Any other thread sees it signaled only while owner_ is 0.
  bool IsSignaled(DWORD tid) const override { return owner_ == 0 || owner_ == tid; }
  bool Acquire(DWORD tid) override;
  DWORD owner_ = 0;
  // Number of acquisitions by owner_ not yet released. It is 0 whenever owner_ is 0.
  DWORD count_ = 0;
  // Set when the owning thread ended without releasing, and cleared by the next Acquire.
  bool abandoned_ = false;
};

// Keeps count_ between 0 and max_: CreateSemaphore checks the starting values, ReleaseSemaphore
// refuses to pass the maximum, and Acquire may only be called while IsSignaled is true, since it
// does not test the count itself.
class SemaphoreObject final : public KernelObject {
 public:
  SemaphoreObject(LONG count, LONG maximum) : count_(count), max_(maximum) {}
  const char* TypeName() const override { return "Semaphore"; }
  bool IsWaitable() const override { return true; }
  bool IsSignaled(DWORD) const override { return count_ > 0; }
  bool Acquire(DWORD) override {
    --count_;
    // The result means "was abandoned", which cannot happen here because a semaphore has no owner.
    return false;
  }
  LONG count_;
  LONG max_;
};

// Mutexes owned by each thread, for abandonment; guarded by the dispatcher lock.
// Never destroyed: a thread ending after static destruction still abandons its mutexes here.
std::unordered_map<DWORD, std::vector<std::weak_ptr<MutexObject>>>& Owned() {
  static auto* owned = new std::unordered_map<DWORD, std::vector<std::weak_ptr<MutexObject>>>;
  return *owned;
}

// Needs the dispatcher lock, because it changes both the mutex and the Owned() table. It must
// follow a true IsSignaled for the same thread: it takes ownership without checking whether
// another thread holds the mutex.
bool MutexObject::Acquire(DWORD tid) {
  if (owner_ != tid) {
    owner_ = tid;
    count_ = 0;
    // Recorded on first ownership only, so nested acquisitions add no second entry. The table
    // holds weak pointers and therefore does not keep a mutex alive.
    Owned()[tid].push_back(std::static_pointer_cast<MutexObject>(shared_from_this()));
  }
  ++count_;
  // The flag is read before it is cleared, so exactly one acquirer learns of the abandonment.
  bool wasAbandoned = abandoned_;
  abandoned_ = false;
  return wasAbandoned;
}

// Drops one leading session prefix, so "Global\Foo", "Local\Foo" and "Foo" all name the same
// object. The comparison is case-sensitive, and a prefix further inside the name stays.
std::string ObjectName(LPCSTR name) {
  std::string n(name);
  if (n.rfind("Global\\", 0) == 0) n.erase(0, 7);
  else if (n.rfind("Local\\", 0) == 0) n.erase(0, 6);
  return n;
}

// Creates or opens a named object of type T; sets ERROR_ALREADY_EXISTS as Windows does.
template <class T>
HANDLE CreateNamed(LPCSTR name, std::shared_ptr<T> created) {
  // An empty name is treated like a null one: the object gets a handle but is never registered, so
  // every such call creates a new object.
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return AllocHandle(std::move(created));
  }
  bool existed = false;
  std::string objectName = ObjectName(name);
  auto object = FindOrRegisterNamed(objectName, created, &existed);
  // The name already belongs to an object of another type, for example a semaphore when an event
  // is requested.
  if (existed && !std::dynamic_pointer_cast<T>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!existed) {
    // Another process of the session may hold the name (a second instance of a program).
    bool elsewhere = false;
    object->nameClaim = ClaimSystemName(objectName, &elsewhere);
    existed = elsewhere;
  }
  HANDLE h = AllocHandle(object);
  // Set after the handle is allocated so that nothing done on the way can overwrite it.
  // CreateMutex reads this value to decide on initial ownership.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

template <class T>
HANDLE OpenNamed(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A name held by an object of another type casts to null, and so is reported as not found, just
  // like an unknown name.
  auto object = std::dynamic_pointer_cast<T>(FindNamed(ObjectName(name)));
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return AllocHandle(object);
}

std::shared_ptr<KernelObject> WaitableFromHandle(HANDLE h) {
  auto object = LookupHandle(h);
  // GetCurrentThread returns a pseudo handle that the table lookup may not find. A real handle is
  // opened just long enough to fetch the object; the shared pointer keeps the object alive after
  // that handle is closed.
  if (!object && h == GetCurrentThread()) {
    HANDLE real = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
    object = LookupHandle(real);
    CloseHandle(real);
  }
  return object;
}

}  // namespace

// Frees whatever mutexes the given thread still holds and marks them abandoned, so that waiters
// can go on. It takes the dispatcher lock itself, so the caller must not hold it already.
void AbandonMutexesOf(DWORD threadId) {
  std::lock_guard<std::mutex> guard(DispatcherLock());
  auto it = Owned().find(threadId);
  if (it == Owned().end()) return;
  for (auto& weak : it->second) {
    // The mutex may have been destroyed since it was recorded, in which case there is nothing to
    // free.
    if (auto m = weak.lock()) {
      if (m->owner_ == threadId) {
        m->owner_ = 0;
        m->count_ = 0;
        m->abandoned_ = true;
        // Waiters are woken only after the owner is cleared; woken earlier, they would find the
        // mutex still taken.
        m->WakeWaiters();
      }
    }
  }
  Owned().erase(it);
}

}  // namespace platform

using namespace platform;

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  InitializeCriticalSectionEx(section, 0, 0);
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin) {
  return InitializeCriticalSectionEx(section, spin, 0);
}

BOOL WINAPI InitializeCriticalSectionEx(LPCRITICAL_SECTION section, DWORD spin, DWORD) {
  // Zeroing also resets OwningThread and RecursionCount, which LeaveCriticalSection relies on.
  std::memset(section, 0, sizeof(*section));
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // Windows lets the owning thread enter again, whereas a default pthread mutex could deadlock
  // there.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(MutexOf(section), &attr);
  pthread_mutexattr_destroy(&attr);
  section->LockCount = -1;
  section->SpinCount = spin;
  return TRUE;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(MutexOf(section)); }

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_lock(MutexOf(section));
  // Owner and count are written only after the lock is held, so just one thread at a time updates
  // them.
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_trylock(MutexOf(section)) != 0) return FALSE;
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
  return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  // A call from a thread that does not own the section is ignored instead of unlocking the mutex
  // under its owner.
  if (section->OwningThread != GetCurrentThreadId() || section->RecursionCount <= 0) return;
  // After two enters, the first leave takes the count from 2 to 1 and keeps the owner, and the
  // second clears it. This happens before the unlock, because afterwards another thread may
  // already have stored its own id.
  if (--section->RecursionCount == 0) section->OwningThread = 0;
  pthread_mutex_unlock(MutexOf(section));
}

DWORD WINAPI SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spin) {
  DWORD previous = section->SpinCount;
  section->SpinCount = spin;
  return previous;
}

HANDLE WINAPI CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  return CreateNamed(name, std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

HANDLE WINAPI OpenEvent(DWORD, BOOL, LPCSTR name) { return OpenNamed<EventObject>(name); }

namespace {
template <class F>
BOOL WithEvent(HANDLE h, F f) {
  // The shared pointer keeps the event alive during the call even if another thread closes the
  // handle meanwhile.
  auto event = LookupHandleAs<EventObject>(h);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  f(*event);
  return TRUE;
}
}  // namespace

BOOL WINAPI SetEvent(HANDLE event) {
  return WithEvent(event, [](EventObject& e) { e.Set(); });
}

BOOL WINAPI ResetEvent(HANDLE event) {
  return WithEvent(event, [](EventObject& e) { e.Reset(); });
}

BOOL WINAPI PulseEvent(HANDLE event) {
  return WithEvent(event, [](EventObject& e) { e.Pulse(); });
}

HANDLE WINAPI CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  auto created = std::make_shared<MutexObject>();
  HANDLE h = CreateNamed(name, created);
  // Saved now and restored at the end, because the calls in between could change it and callers
  // test for ERROR_ALREADY_EXISTS.
  DWORD error = GetLastError();
  // Initial ownership is given only for a newly created mutex. In that case the object behind the
  // handle is the one in created, so acquiring it directly is correct.
  if (h && initialOwner && error != ERROR_ALREADY_EXISTS) {
    std::lock_guard<std::mutex> guard(DispatcherLock());
    created->Acquire(GetCurrentThreadId());
  }
  SetLastError(error);
  return h;
}

HANDLE WINAPI OpenMutex(DWORD, BOOL, LPCSTR name) { return OpenNamed<MutexObject>(name); }

BOOL WINAPI ReleaseMutex(HANDLE mutex) {
  auto m = LookupHandleAs<MutexObject>(mutex);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD tid = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(DispatcherLock());
  if (m->owner_ != tid) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // A mutex acquired twice goes from 2 to 1 here and stays owned; only the release that reaches 0
  // frees it and wakes waiters.
  if (--m->count_ == 0) {
    m->owner_ = 0;
    auto& list = Owned()[tid];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<MutexObject>& w) {
                                auto p = w.lock();
                                // Entries of destroyed mutexes are dropped along with this one,
                                // which keeps the list from growing.
                                return !p || p == m;
                              }),
               list.end());
    m->WakeWaiters();
  }
  return TRUE;
}

HANDLE WINAPI CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateNamed(name, std::make_shared<SemaphoreObject>(initialCount, maximumCount));
}

HANDLE WINAPI OpenSemaphore(DWORD, BOOL, LPCSTR name) { return OpenNamed<SemaphoreObject>(name); }

BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount) {
  auto s = LookupHandleAs<SemaphoreObject>(semaphore);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(DispatcherLock());
  // Written as a subtraction because adding releaseCount to count_ could overflow. With a maximum
  // of 5 and a count of 3, releasing 2 succeeds and releasing 3 fails with the count unchanged.
  if (releaseCount <= 0 || releaseCount > s->max_ - s->count_) {
    SetLastError(releaseCount <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (previousCount) *previousCount = s->count_;
  s->count_ += releaseCount;
  s->WakeWaiters();
  return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WINAPI WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Every handle is resolved before the wait starts, and the shared pointers keep the objects
  // alive until it ends, even if a handle is closed meanwhile.
  std::vector<std::shared_ptr<KernelObject>> objects;
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = WaitableFromHandle(handles[i]);
    if (!object || !object->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Compares objects, not handle values, so two handles to one object also count as a duplicate.
    // Waiting for any one object allows duplicates.
    if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  return WaitForObjects(objects, waitAll != FALSE, milliseconds);
}

DWORD WINAPI WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, BOOL) {
  return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
}

// Signals first, according to the object's type, and then waits. If the signal fails, no wait
// begins and the error set by the failing call remains.
DWORD WINAPI SignalObjectAndWait(HANDLE toSignal, HANDLE toWaitOn, DWORD milliseconds, BOOL) {
  auto object = LookupHandle(toSignal);
  BOOL ok = FALSE;
  if (std::dynamic_pointer_cast<EventObject>(object)) ok = SetEvent(toSignal);
  else if (std::dynamic_pointer_cast<MutexObject>(object)) ok = ReleaseMutex(toSignal);
  else if (std::dynamic_pointer_cast<SemaphoreObject>(object)) ok = ReleaseSemaphore(toSignal, 1, nullptr);
  else SetLastError(ERROR_INVALID_HANDLE);
  if (!ok) return WAIT_FAILED;
  return WaitForSingleObject(toWaitOn, milliseconds);
}

// Increment and decrement return the new value, while the exchange, add, and, and or forms return
// the old one: from 5, InterlockedIncrement gives 6 but InterlockedExchangeAdd with 1 gives 5.
LONG WINAPI InterlockedIncrement(LONG volatile* t) { return __atomic_add_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedDecrement(LONG volatile* t) { return __atomic_sub_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedExchange(LONG volatile* t, LONG v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedExchangeAdd(LONG volatile* t, LONG v) { return __atomic_fetch_add(t, v, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedCompareExchange(LONG volatile* t, LONG exchange, LONG comparand) {
  // On a mismatch the builtin writes the value it found into comparand; on a match comparand
  // already equals the old value. Either way comparand ends up as the previous value, which
  // callers compare to see whether the swap happened.
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
LONG WINAPI InterlockedAnd(LONG volatile* t, LONG v) { return __atomic_fetch_and(t, v, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedOr(LONG volatile* t, LONG v) { return __atomic_fetch_or(t, v, __ATOMIC_SEQ_CST); }
LONGLONG WINAPI InterlockedIncrement64(LONGLONG volatile* t) { return __atomic_add_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONGLONG WINAPI InterlockedDecrement64(LONGLONG volatile* t) { return __atomic_sub_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONGLONG WINAPI InterlockedExchange64(LONGLONG volatile* t, LONGLONG v) {
  return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST);
}
LONGLONG WINAPI InterlockedExchangeAdd64(LONGLONG volatile* t, LONGLONG v) {
  return __atomic_fetch_add(t, v, __ATOMIC_SEQ_CST);
}
LONGLONG WINAPI InterlockedCompareExchange64(LONGLONG volatile* t, LONGLONG exchange, LONGLONG comparand) {
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
PVOID WINAPI InterlockedExchangePointer(PVOID volatile* t, PVOID v) {
  return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST);
}
PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* t, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
