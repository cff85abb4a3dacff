// Last error, thread objects, thread-local storage and Sleep.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/detail/kernel.h"
#include "platform/detail/threads.h"
#include "platform/testing/threads.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

// Backs the Win32 last-error, thread, TLS and sleep calls with pthreads. CreateThread registers a
// shared ThreadObject under a new id and starts a detached pthread on Trampoline, which waits for
// the suspend count to reach zero, runs the start routine and stores its exit code. ThreadState's
// destructor then marks the object finished and drops the id. Threads started elsewhere get an id
// and an object on first need. The dispatcher lock guards object state, the registry lock the id
// map and g_tlsLock slot allocation; they are taken one after another here, not nested.
thread_local DWORD t_lastError = 0;
// Ids run 0x1000, 0x1004, 0x1008 and so on; 0 is kept to mean "no id yet" in ThreadState.
std::atomic<DWORD> g_nextThreadId{0x1000};

class ThreadObject;

// Holds weak references, so being listed does not keep an object alive; handles and the running
// thread's own ThreadState do that.
struct ThreadRegistry {
  std::mutex lock;
  std::unordered_map<DWORD, std::weak_ptr<ThreadObject>> byId;
};

// Never destroyed: a thread still running at exit takes itself out of it when it ends,
// which may be after static destruction.
ThreadRegistry& Registry() {
  static auto* registry = new ThreadRegistry;
  return *registry;
}

class ThreadObject final : public KernelObject {
 public:
  explicit ThreadObject(DWORD id) : id_(id) {}
  const char* TypeName() const override { return "Thread"; }
  bool IsWaitable() const override { return true; }
  bool IsSignaled(DWORD) const override { return finished_; }

  DWORD Id() const { return id_; }
  // Guarded by the dispatcher lock.
  bool finished_ = false;
  // STILL_ACTIVE doubles as "no code stored yet", which ThreadState's destructor turns into 0.
  DWORD exitCode_ = STILL_ACTIVE;
  int priority_ = THREAD_PRIORITY_NORMAL;
  // While this is above zero a new thread stays parked in Trampoline before its start routine.
  DWORD suspendCount_ = 0;
  // Set once the thread has passed that hold; from then on SuspendThread refuses.
  bool started_ = false;
  // Written before pthread_create and not changed afterwards, so the new thread reads start_ and
  // parameter_ without the lock.
  LPTHREAD_START_ROUTINE start_ = nullptr;
  LPVOID parameter_ = nullptr;
  std::condition_variable resumed_;

  // Takes the dispatcher lock itself, so the caller must not hold it. The first call wins: a later
  // one leaves the recorded code alone. The state is set before the waiters are woken, so they
  // find the object signaled.
  void Finish(DWORD code) {
    std::lock_guard<std::mutex> guard(DispatcherLock());
    if (finished_) return;
    finished_ = true;
    exitCode_ = code;
    WakeWaiters();
  }

 private:
  DWORD id_;
};

// Per-thread bookkeeping; its destructor runs however the thread ends.
struct ThreadState {
  DWORD id = 0;
  // A strong reference for the thread's whole life, so OpenThread can still find a running thread
  // after its last handle is closed.
  std::shared_ptr<ThreadObject> object;
  std::vector<std::pair<uint64_t, void*>> tls;  // (slot generation, value)
  std::vector<std::function<void()>> atExit;
  ~ThreadState() {
    // The last registered callback runs first. All of them run before Finish, so whoever wakes on
    // this thread's end finds their work done.
    for (auto it = atExit.rbegin(); it != atExit.rend(); ++it) (*it)();
    atExit.clear();
    AbandonMutexesOf(id);
    // A thread that ends without storing a code, such as one that was not started by CreateThread,
    // reports 0.
    if (object) object->Finish(object->exitCode_ == STILL_ACTIVE ? 0 : object->exitCode_);
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().byId.erase(id);
  }
};

thread_local ThreadState t_state;

ThreadState& State() {
  // Trampoline fills in the id before user code runs, so a number is drawn here just for threads
  // that CreateThread did not start.
  if (t_state.id == 0) t_state.id = g_nextThreadId.fetch_add(4);
  return t_state;
}

// Builds the object lazily for a thread that did not come through Trampoline. It is marked started
// because it is plainly running, which makes SuspendThread refuse it.
std::shared_ptr<ThreadObject> CurrentThreadObject() {
  ThreadState& s = State();
  if (!s.object) {
    s.object = std::make_shared<ThreadObject>(s.id);
    s.object->started_ = true;
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().byId[s.id] = s.object;
  }
  return s.object;
}

std::shared_ptr<ThreadObject> ThreadFromHandle(HANDLE h) {
  // The pseudo handle means "whoever is calling", so it is resolved per thread rather than looked
  // up as a handle.
  if (h == GetCurrentThread()) return CurrentThreadObject();
  return LookupHandleAs<ThreadObject>(h);
}

// Carries the object and id into the new thread. Trampoline owns and frees it once pthread_create
// succeeds; on failure CreateThread still does.
struct StartBlock {
  std::shared_ptr<ThreadObject> object;
  DWORD id;
};

void* Trampoline(void* arg) {
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(arg));
  std::shared_ptr<ThreadObject> object = block->object;
  ThreadState& s = t_state;
  // Must precede any call to State(), which would otherwise draw a second id that matches neither
  // the registry nor the object.
  s.id = block->id;
  s.object = object;
  {
    std::unique_lock<std::mutex> lock(DispatcherLock());
    // The wait lets go of the lock while parked, so ResumeThread can get in. Testing the count and
    // setting started_ under one lock leaves no gap in which SuspendThread could succeed on a
    // thread already let go.
    object->resumed_.wait(lock, [&] { return object->suspendCount_ == 0; });
    object->started_ = true;
  }
  // Runs without the dispatcher lock, as the routine may itself call functions that take it.
  DWORD code = object->start_(object->parameter_);
  {
    // Stores the code but does not signal the object; that waits for ThreadState's destructor.
    std::lock_guard<std::mutex> guard(DispatcherLock());
    object->exitCode_ = code;
  }
  return nullptr;
}

// TLS slots.
constexpr DWORD kTlsSlots = 1088;
// Guards g_tlsUsed. Neighbouring slots share a word in vector<bool>, so even different slots need
// the lock; generations are atomic because TlsGetValue and TlsSetValue read them without it.
std::mutex g_tlsLock;
std::vector<bool> g_tlsUsed(kTlsSlots, false);
// A slot's generation changes at each allocation, so a new owner reads zero everywhere.
std::atomic<uint64_t> g_tlsGeneration[kTlsSlots];

}  // namespace

void RunAtThreadExit(std::function<void()> fn) { State().atExit.push_back(std::move(fn)); }

std::vector<DWORD> test::RunningThreadIds() {
  // Strong references are gathered under the registry lock and finished_ is read afterwards under
  // the dispatcher lock, so the two are not held together.
  std::vector<std::shared_ptr<ThreadObject>> objects;
  {
    std::lock_guard<std::mutex> guard(Registry().lock);
    for (const auto& [id, weak] : Registry().byId)
      if (auto object = weak.lock()) objects.push_back(std::move(object));
  }
  std::vector<DWORD> ids;
  {
    std::lock_guard<std::mutex> guard(DispatcherLock());
    for (const auto& object : objects)
      if (!object->finished_) ids.push_back(object->Id());
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Tells whether busy-waiting can help: with a single usable CPU the spinner just keeps the lock's
// owner from running. The affinity is read on a thread's first call and every 256th after it, as
// it can change; if the query fails, spinning is assumed to pay.
bool SpinningPays() {
  constexpr unsigned kRecheck = 256;
  thread_local unsigned t_calls = 0;
  thread_local bool t_pays = true;
  if (t_calls++ % kRecheck == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    t_pays = sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
  }
  return t_pays;
}

}  // namespace platform

using namespace platform;

DWORD WINAPI GetLastError() { return t_lastError; }

void WINAPI SetLastError(DWORD error) { t_lastError = error; }

DWORD WINAPI GetCurrentThreadId() { return State().id; }

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE WINAPI GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

HANDLE WINAPI GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

BOOL WINAPI CloseHandle(HANDLE handle) {
  if (handle == GetCurrentProcess() || handle == GetCurrentThread()) return TRUE;
  return ReleaseHandle(handle);
}

BOOL WINAPI DuplicateHandle(HANDLE, HANDLE source, HANDLE, LPHANDLE target, DWORD, BOOL, DWORD options) {
  if (!target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<KernelObject> object;
  // Turns the pseudo handle into a real one that other threads can use to refer to this thread.
  if (source == GetCurrentThread()) {
    object = CurrentThreadObject();
  } else {
    object = LookupHandle(source);
  }
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *target = AllocHandle(std::move(object));
  if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
  return *target != nullptr;
}

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD flags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD id = g_nextThreadId.fetch_add(4);
  auto object = std::make_shared<ThreadObject>(id);
  object->start_ = start;
  object->parameter_ = parameter;
  // Starting at 1 means a single ResumeThread lets the thread go.
  object->suspendCount_ = (flags & CREATE_SUSPENDED) ? 1 : 0;
  {
    // Registered before the thread exists. A short-lived thread could otherwise erase its id
    // before it was inserted, leaving a dead entry behind.
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().byId[id] = object;
  }
  HANDLE handle = AllocHandle(object);
  if (!handle) return nullptr;

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Detached because nothing joins it: its end is seen through the ThreadObject, and the system
  // reclaims the pthread by itself.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize > 0) {
    // pthread_attr_setstacksize rejects sizes below PTHREAD_STACK_MIN, so small requests are
    // raised to it; 0 keeps the default size.
    size_t size = stackSize < static_cast<SIZE_T>(PTHREAD_STACK_MIN) ? PTHREAD_STACK_MIN : stackSize;
    pthread_attr_setstacksize(&attr, size);
  }
  pthread_t thread;
  auto* block = new StartBlock{object, id};
  int rc = pthread_create(&thread, &attr, Trampoline, block);
  pthread_attr_destroy(&attr);
  // The thread never ran, so its destructor will not clean up: block, handle and registry entry
  // are undone here.
  if (rc != 0) {
    delete block;
    ReleaseHandle(handle);
    {
      std::lock_guard<std::mutex> guard(Registry().lock);
      Registry().byId.erase(id);
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = id;
  return handle;
}

namespace {
// Exactly one of start and plain is set, and CrtTrampoline picks by that.
struct CrtStart {
  unsigned(WINAPI* start)(void*);
  void (*plain)(void*);
  void* arg;
};

DWORD WINAPI CrtTrampoline(LPVOID p) {
  std::unique_ptr<CrtStart> s(static_cast<CrtStart*>(p));
  if (s->plain) {
    s->plain(s->arg);
    return 0;
  }
  return s->start(s->arg);
}
}  // namespace

uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* start)(void*), void* arg,
                         unsigned flags, unsigned* threadId) {
  if (!start) {
    errno = EINVAL;
    return 0;
  }
  auto* s = new CrtStart{start, nullptr, arg};
  DWORD id = 0;
  HANDLE h = CreateThread(static_cast<LPSECURITY_ATTRIBUTES>(security), stackSize, CrtTrampoline, s, flags, &id);
  // CrtTrampoline did not run, so s is still owned here.
  if (!h) {
    delete s;
    return 0;
  }
  if (threadId) *threadId = id;
  return reinterpret_cast<uintptr_t>(h);
}

void _endthreadex(unsigned exitCode) { ExitThread(exitCode); }

// Reports failure as -1, where _beginthreadex returns 0.
uintptr_t _beginthread(void(CDECL* start)(void*), unsigned stackSize, void* arg) {
  if (!start) {
    errno = EINVAL;
    return static_cast<uintptr_t>(-1);
  }
  auto* s = new CrtStart{nullptr, start, arg};
  HANDLE h = CreateThread(nullptr, stackSize, CrtTrampoline, s, 0, nullptr);
  if (!h) {
    delete s;
    return static_cast<uintptr_t>(-1);
  }
  // The thread's handle closes itself when the thread ends, as with the CRT.
  return reinterpret_cast<uintptr_t>(h);
}

void _endthread() { ExitThread(0); }

void WINAPI ExitThread(DWORD exitCode) {
  auto object = CurrentThreadObject();
  {
    std::lock_guard<std::mutex> guard(DispatcherLock());
    // Stored before unwinding begins, since ThreadState's destructor passes this value to Finish.
    object->exitCode_ = exitCode;
  }
  // Unwinds the thread's stack, running destructors, then ends it.
  pthread_exit(nullptr);
}

BOOL WINAPI TerminateThread(HANDLE, DWORD) {
  // Killing a thread in the middle of its work corrupts the process; refuse.
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = ThreadFromHandle(thread);
  if (!object || !exitCode) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // exitCode_ may already be set while the thread is still unwinding, so finished_ decides what is
  // reported.
  std::lock_guard<std::mutex> guard(DispatcherLock());
  *exitCode = object->finished_ ? object->exitCode_ : STILL_ACTIVE;
  return TRUE;
}

DWORD WINAPI ResumeThread(HANDLE thread) {
  auto object = ThreadFromHandle(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> guard(DispatcherLock());
  DWORD previous = object->suspendCount_;
  // With a count of 2 this returns 2 and the thread stays held; with 1 it returns 1 and wakes it;
  // with 0 nothing changes.
  if (previous > 0 && --object->suspendCount_ == 0) object->resumed_.notify_all();
  return previous;
}

DWORD WINAPI SuspendThread(HANDLE thread) {
  // A thread can only be held before it starts running; a running thread is not stopped.
  auto object = ThreadFromHandle(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> guard(DispatcherLock());
  if (object->started_) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return static_cast<DWORD>(-1);
  }
  // Returns the count before the increase: a thread created suspended gives 1 and then needs two
  // resumes.
  return object->suspendCount_++;
}

DWORD WINAPI GetThreadId(HANDLE thread) {
  auto object = ThreadFromHandle(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->Id();
}

HANDLE WINAPI OpenThread(DWORD, BOOL, DWORD threadId) {
  std::shared_ptr<ThreadObject> object;
  {
    std::lock_guard<std::mutex> guard(Registry().lock);
    auto it = Registry().byId.find(threadId);
    if (it != Registry().byId.end()) object = it->second.lock();
  }
  // The caller may have no object yet. This comes after the registry lock is released, because
  // CurrentThreadObject takes it again.
  if (!object && threadId == GetCurrentThreadId()) object = CurrentThreadObject();
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AllocHandle(object);
}

BOOL WINAPI SetThreadPriority(HANDLE thread, int priority) {
  // Priorities are hints here: recorded and reported, not applied.
  auto object = ThreadFromHandle(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (priority != THREAD_PRIORITY_IDLE && priority != THREAD_PRIORITY_TIME_CRITICAL &&
      (priority < THREAD_PRIORITY_LOWEST || priority > THREAD_PRIORITY_HIGHEST)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(DispatcherLock());
  object->priority_ = priority;
  return TRUE;
}

int WINAPI GetThreadPriority(HANDLE thread) {
  auto object = ThreadFromHandle(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  std::lock_guard<std::mutex> guard(DispatcherLock());
  return object->priority_;
}

void WINAPI Sleep(DWORD milliseconds) { SleepEx(milliseconds, FALSE); }

DWORD WINAPI SleepEx(DWORD milliseconds, BOOL) {
  // Zero gives up the processor without a timed wait. The alertable flag is ignored.
  if (milliseconds == 0) {
    sched_yield();
    return 0;
  }
  WaitForObjects({}, false, milliseconds);
  return 0;
}

BOOL WINAPI SwitchToThread() { return sched_yield() == 0; }

DWORD WINAPI TlsAlloc() {
  std::lock_guard<std::mutex> guard(g_tlsLock);
  for (DWORD i = 0; i < kTlsSlots; ++i) {
    if (!g_tlsUsed[i]) {
      g_tlsUsed[i] = true;
      // If slot 3 held a value under generation 1, reallocating it makes the generation 2, and
      // every thread's old entry then reads as null without being touched.
      g_tlsGeneration[i].fetch_add(1);
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index) {
  std::lock_guard<std::mutex> guard(g_tlsLock);
  if (index >= kTlsSlots || !g_tlsUsed[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_tlsUsed[index] = false;
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
  if (index >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ThreadState& s = State();
  // Clears the last error so a caller can tell a stored null from a failed call.
  SetLastError(ERROR_SUCCESS);
  if (index >= s.tls.size() || s.tls[index].first != g_tlsGeneration[index].load()) return nullptr;
  return s.tls[index].second;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadState& s = State();
  // Filler entries carry generation 0, while an allocated slot has at least 1, so they read as
  // unset.
  if (s.tls.size() <= index) s.tls.resize(index + 1, {0, nullptr});
  s.tls[index] = {g_tlsGeneration[index].load(), value};
  return TRUE;
}
