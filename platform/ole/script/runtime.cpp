// The process's one V8: the platform wrapper on the layer's clock, the isolate of the GUI
// thread, entries into script with their time and heap limits, the watchdog, foreground
// tasks from the message loop, the fatal-error hook and disposal.
#include "platform/scriptruntime_v8.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/afx.h"
#include "platform/clock.h"
#include "platform/detail/win.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/winuser.h"

namespace platform::script {

namespace {

// Keeps one V8 isolate for the process under a count of uses, and bounds the time and memory of
// script run in it. Acquire starts V8 on first use and the last Release ends it for good. Script
// runs between an Entry's constructor and its Finish: the outermost Entry of a level sets
// deadline_, the Watch thread compares it with the clock and requests an interrupt, and StopNow
// terminates execution on the isolate's thread. Foreground tasks queue in ForegroundRunner and run
// from a window timer while no entry is open.
std::mutex& LogLock() {
  static auto* m = new std::mutex;
  return *m;
}
// Allocated once and not destroyed, like the lock, so logging still works while statics are being
// torn down at exit.
std::function<void(const char*)>& LogSink() {
  static auto* s = new std::function<void(const char*)>;
  return *s;
}

// ---- Fatal errors ------------------------------------------------------------------------

char gFatalText[1024];
std::atomic<ScriptFatalHook> gFatalHook{nullptr};
// Entries arm their deadline unless a measurement turned it off.
std::atomic<bool> gEntriesArmed{true};

// The text is put in the static buffer before the hook runs, so the hook and ScriptFatalText see
// the same message. A hook that returns does not save the process: abort follows.
[[noreturn]] void Fatal(const char* location, const char* message) {
  std::snprintf(gFatalText, sizeof gFatalText, "JavaScript runtime fatal error in %s: %s", location ? location : "?",
                message ? message : "?");
  if (ScriptFatalHook hook = gFatalHook.load()) hook(gFatalText);
  std::fprintf(stderr, "%s\n", gFatalText);
  std::abort();
}
void OnFatalError(const char* location, const char* message) { Fatal(location, message); }
void OnOutOfMemory(const char* location, bool isHeap) {
  Fatal(location, isHeap ? "JavaScript heap out of memory" : "process out of memory");
}

int64_t NowNs() { return CurrentClock().MonotonicNanos(); }

// ---- Array buffers -----------------------------------------------------------------------

// Array-buffer memory counts against the heap limit; what would pass it is refused, which the
// script sees as a RangeError.
class LimitedAllocator final : public v8::ArrayBuffer::Allocator {
 public:
  explicit LimitedAllocator(size_t limit) : limit_(limit) {}
  void* Allocate(size_t length) override {
    if (!Take(length)) return nullptr;
    // A zero length still allocates one byte, because a null result means failure to V8. The
    // script's buffers rely on calloc for their zeroed contents.
    void* p = std::calloc(length ? length : 1, 1);
    // Gives back what Take reserved, or a failed allocation would count against the limit for
    // good.
    if (!p) used_ -= length;
    return p;
  }
  void* AllocateUninitialized(size_t length) override {
    if (!Take(length)) return nullptr;
    void* p = std::malloc(length ? length : 1);
    if (!p) used_ -= length;
    return p;
  }
  // The length must be the one that was allocated, since it is what leaves the count.
  void Free(void* data, size_t length) override {
    std::free(data);
    used_ -= length;
  }

 private:
  bool Take(size_t length) {
    size_t used = used_.load();
    do {
      // Written as a subtraction so that the sum cannot overflow; the first test keeps limit_ -
      // length from wrapping. With a limit of 64, 60 used and 8 asked for, 60 > 56 refuses. A
      // failed exchange reloads used and the test runs again.
      if (length > limit_ || used > limit_ - length) return false;
    } while (!used_.compare_exchange_weak(used, used + length));
    return true;
  }
  const size_t limit_;
  std::atomic<size_t> used_{0};
};

// ---- Foreground tasks --------------------------------------------------------------------

constexpr UINT kWakeMessage = WM_APP + 0x3A1;
constexpr UINT_PTR kTaskTimer = 1;

class ForegroundRunner final : public v8::TaskRunner {
 public:
  void PostTask(std::unique_ptr<v8::Task> task) override { Add(std::move(task), 0); }
  void PostNonNestableTask(std::unique_ptr<v8::Task> task) override { Add(std::move(task), 0); }
  void PostDelayedTask(std::unique_ptr<v8::Task> task, double seconds) override {
    Add(std::move(task), static_cast<int64_t>(seconds * 1e9));
  }
  void PostNonNestableDelayedTask(std::unique_ptr<v8::Task> task, double seconds) override {
    Add(std::move(task), static_cast<int64_t>(seconds * 1e9));
  }
  void PostIdleTask(std::unique_ptr<v8::IdleTask>) override {}
  bool IdleTasksEnabled() override { return false; }
  // Tasks run only outside script, so every task is non-nestable.
  bool NonNestableTasksEnabled() const override { return true; }
  bool NonNestableDelayedTasksEnabled() const override { return true; }

  void Attach(HWND hwnd) {
    std::lock_guard<std::mutex> g(lock_);
    hwnd_ = hwnd;
  }
  // Drops what is queued; later posts are dropped too.
  void Detach() {
    // Declared outside the locked block, so the dropped tasks are destroyed after the lock is
    // released and a destructor that posts again cannot deadlock on it.
    std::deque<Item> drop;
    {
      std::lock_guard<std::mutex> g(lock_);
      hwnd_ = nullptr;
      drop.swap(items_);
    }
  }
  // Takes one task that is due, or none.
  std::unique_ptr<v8::Task> TakeDue(int64_t now) {
    std::lock_guard<std::mutex> g(lock_);
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->due <= now) {
        std::unique_ptr<v8::Task> t = std::move(it->task);
        items_.erase(it);
        return t;
      }
    return nullptr;
  }
  // Milliseconds until the next task is due, or -1 when none waits.
  int64_t NextDueMs(int64_t now) {
    std::lock_guard<std::mutex> g(lock_);
    int64_t best = -1;
    for (const Item& i : items_) {
      // Rounds up so that a timer set from this does not fire before the task is due: 1,500,000 ns
      // left gives 2 ms, and a single nanosecond gives 1 ms.
      int64_t ms = i.due <= now ? 0 : (i.due - now + 999999) / 1000000;
      if (best < 0 || ms < best) best = ms;
    }
    return best;
  }

 private:
  struct Item {
    int64_t due;
    std::unique_ptr<v8::Task> task;
  };
  void Add(std::unique_ptr<v8::Task> task, int64_t delayNs) {
    HWND hwnd;
    {
      std::lock_guard<std::mutex> g(lock_);
      // Without a window nothing would ever run the task, so posts before Attach and after Detach
      // are dropped.
      if (!hwnd_) return;
      items_.push_back({NowNs() + delayNs, std::move(task)});
      hwnd = hwnd_;
    }
    // Any thread may post; the message carries the wake-up to the window's thread, where
    // TaskWindowProc sets the timer.
    PostMessage(hwnd, kWakeMessage, 0, 0);
  }
  std::mutex lock_;
  HWND hwnd_ = nullptr;
  std::deque<Item> items_;
};

// The V8 platform: libnode's default one for workers, jobs and tracing; time from the layer's
// clock; the isolate's foreground tasks through the message loop.
class LayerPlatform final : public v8::Platform {
 public:
  LayerPlatform() : base_(v8::platform::NewDefaultPlatform(2)), runner_(std::make_shared<ForegroundRunner>()) {}
  v8::PageAllocator* GetPageAllocator() override { return base_->GetPageAllocator(); }
  void OnCriticalMemoryPressure() override { base_->OnCriticalMemoryPressure(); }
  bool OnCriticalMemoryPressure(size_t length) override { return base_->OnCriticalMemoryPressure(length); }
  int NumberOfWorkerThreads() override { return base_->NumberOfWorkerThreads(); }
  // There is one isolate, so the argument is ignored and the same runner is handed out each time.
  std::shared_ptr<v8::TaskRunner> GetForegroundTaskRunner(v8::Isolate*) override { return runner_; }
  void CallOnWorkerThread(std::unique_ptr<v8::Task> task) override { base_->CallOnWorkerThread(std::move(task)); }
  void CallDelayedOnWorkerThread(std::unique_ptr<v8::Task> task, double seconds) override {
    base_->CallDelayedOnWorkerThread(std::move(task), seconds);
  }
  bool IdleTasksEnabled(v8::Isolate*) override { return false; }
  std::unique_ptr<v8::JobHandle> PostJob(v8::TaskPriority priority, std::unique_ptr<v8::JobTask> job) override {
    return base_->PostJob(priority, std::move(job));
  }
  double MonotonicallyIncreasingTime() override { return static_cast<double>(NowNs()) / 1e9; }
  double CurrentClockTimeMillis() override {
    // Whole microseconds first, then a fraction of a millisecond: 1,234,567,890 ns becomes
    // 1,234,567 and then 1234.567.
    return static_cast<double>(CurrentClock().UnixNanos() / 1000) / 1000.0;
  }
  v8::TracingController* GetTracingController() override { return base_->GetTracingController(); }

  ForegroundRunner& runner() { return *runner_; }

 private:
  std::unique_ptr<v8::Platform> base_;
  std::shared_ptr<ForegroundRunner> runner_;
};

// Moves only forward, from kNone to kLive to kGone, or straight to kGone when the start fails. V8
// cannot be initialized again after its disposal, so kGone refuses every later Acquire.
enum class State { kNone, kLive, kGone };
State gState = State::kNone;
Runtime* gRuntime = nullptr;
DWORD gThread = 0;
// V8 itself outlives the runtime object: it is disposed of with the platform.
LayerPlatform* gPlatform = nullptr;

LRESULT CALLBACK TaskWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace

void Log(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The lock is held while the sink runs, so a sink must not call Log or SetScriptRuntimeLog
  // itself. Lines longer than the buffer are cut off.
  std::lock_guard<std::mutex> g(LogLock());
  if (LogSink()) LogSink()(line);
  else std::fprintf(stderr, "script runtime: %s\n", line);
}

// What the runtime owns besides the isolate.
struct RuntimeParts {
  LimitedAllocator* allocator = nullptr;
  HWND taskWindow = nullptr;
  // The watchdog.
  std::thread watchdog;
  std::mutex watchLock;
  std::condition_variable watchWake;
  bool watchQuit = false;
  int clockListener = 0;
  int modalListener = 0;
  std::vector<bool> modalSuspended;  // for each open modal loop: whether it suspended the limits
};

namespace {

// Body of the watchdog thread. It touches script only through RequestInterrupt, which V8 allows
// from another thread; the interrupt itself runs later on the isolate's thread. The lock is held
// except during the wait, so a clock change or the quit flag cannot slip in between the checks and
// the wait.
void Watch(Runtime* rt, RuntimeParts* parts, std::atomic<uint64_t>* generation, std::atomic<int64_t>* deadline,
           v8::Isolate* isolate, void (*interrupt)(v8::Isolate*, void*)) {
  uint64_t requested = 0;
  std::unique_lock<std::mutex> lk(parts->watchLock);
  while (!parts->watchQuit) {
    // The number first: a deadline read after it is this entry's or a later one's.
    uint64_t g = generation->load(std::memory_order_acquire);
    int64_t d = deadline->load(std::memory_order_acquire);
    int64_t now = NowNs();
    // One request for each generation. If an old number was read with a new deadline,
    // OnTimeInterrupt ignores the request as stale, and the next round reads the new number and
    // asks again.
    if (d != 0 && now >= d && g != requested) {
      requested = g;
      isolate->RequestInterrupt(interrupt, reinterpret_cast<void*>(static_cast<uintptr_t>(g)));
    }
    // A manual clock wakes the watchdog when it moves; the real one is looked at often
    // enough while an entry runs.
    std::chrono::milliseconds wait(50);
    if (d != 0 && d > now) {
      // The added millisecond makes up for the division rounding down: 12.3 ms left waits 13 ms,
      // while anything from 50 ms up keeps the 50 ms default.
      int64_t ms = (d - now) / 1000000 + 1;
      if (ms < 50) wait = std::chrono::milliseconds(ms);
    } else if (d != 0) {
      wait = std::chrono::milliseconds(5);
    }
    parts->watchWake.wait_for(lk, wait);
  }
  (void)rt;
}

LRESULT CALLBACK TaskWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kWakeMessage || (msg == WM_TIMER && wParam == kTaskTimer)) {
    if (msg == WM_TIMER) {
      // A window timer repeats until killed, so it is stopped first and set again below only if
      // tasks are still waiting.
      KillTimer(hwnd, kTaskTimer);
      if (gRuntime) gRuntime->RunForegroundTasks();
    }
    // Tasks run from WM_TIMER, which the queue hands out only when nothing else waits.
    if (gPlatform && gRuntime) {
      int64_t ms = gPlatform->runner().NextDueMs(NowNs());
      if (ms >= 0) SetTimer(hwnd, kTaskTimer, static_cast<UINT>(ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms), nullptr);
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND CreateTaskWindow() {
  static const char kClass[] = "PlatformScriptRuntimeTasks";
  WNDCLASS wc{};
  // The class is registered once; a later call finds it and goes straight to creating the window.
  if (!GetClassInfo(GetModuleHandle(nullptr), kClass, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = TaskWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
  }
  return CreateWindowEx(0, kClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandle(nullptr),
                         nullptr);
}

// Disposes of a runtime still alive when the process ends, on the thread that owns it.
// Registered once the runtime has started, so it runs before the statics it uses end.
void DisposeAtExit() {
  // Gives back every outstanding use until the last Release clears gRuntime. On another thread
  // nothing is done, because the isolate is entered on its own thread and has to be exited there.
  if (gRuntime && GetCurrentThreadId() == gThread) {
    while (gRuntime) Runtime::Release();
  }
}

}  // namespace

// ---- Life --------------------------------------------------------------------------------

Runtime* Runtime::Instance() { return gRuntime; }

// Each non-null result counts one use and must be matched by one Release. The requested limit is
// clamped to the permitted range before it is compared, and only the first use sets it: later
// calls get the running isolate with its own limit.
Runtime* Runtime::Acquire(int heapLimitMb) {
  // 0: whatever limit is in force, the default for the first use.
  const bool any = heapLimitMb <= 0;
  if (any) heapLimitMb = kScriptHeapLimitDefaultMb;
  if (heapLimitMb < kScriptHeapLimitMinMb) heapLimitMb = kScriptHeapLimitMinMb;
  if (heapLimitMb > kScriptHeapLimitMaxMb) heapLimitMb = kScriptHeapLimitMaxMb;
  if (gState == State::kGone) {
    Log("refused: V8 was disposed of and cannot start again in this process");
    return nullptr;
  }
  if (gState == State::kLive) {
    if (GetCurrentThreadId() != gThread) {
      Log("refused: the isolate belongs to thread %u", static_cast<unsigned>(gThread));
      return nullptr;
    }
    if (!any && heapLimitMb != gRuntime->heapLimitMb_)
      Log("heap limit %d MB asked for; the isolate's %d MB stays in force", heapLimitMb, gRuntime->heapLimitMb_);
    ++gRuntime->uses_;
    return gRuntime;
  }
  auto* rt = new Runtime;
  if (!rt->Start(heapLimitMb)) {
    delete rt;
    gState = State::kGone;
    Log("refused: V8 did not start");
    return nullptr;
  }
  gRuntime = rt;
  gThread = GetCurrentThreadId();
  gState = State::kLive;
  rt->uses_ = 1;
  return rt;
}

// The last use must be given back on the isolate's thread, since Dispose exits the isolate.
// gRuntime is cleared only after Dispose has returned.
void Runtime::Release() {
  Runtime* rt = gRuntime;
  if (!rt || --rt->uses_ > 0) return;
  rt->Dispose();
  gRuntime = nullptr;
  delete rt;
  gState = State::kGone;
}

bool Runtime::Start(int heapLimitMb) {
  heapLimitMb_ = heapLimitMb;
  gPlatform = new LayerPlatform;
  // V8 needs its platform before Initialize, and keeps using the pointer until DisposePlatform.
  v8::V8::InitializePlatform(gPlatform);
  v8::V8::InitializeICU();
  if (!v8::V8::Initialize()) return false;

  parts_ = new RuntimeParts;
  // Megabytes to bytes: 64 becomes 67,108,864. The same figure bounds V8's own heap and, through
  // the allocator's separate count, the array buffers.
  const size_t limit = static_cast<size_t>(heapLimitMb) << 20;
  parts_->allocator = new LimitedAllocator(limit);
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = parts_->allocator;
  params.constraints.ConfigureDefaultsFromHeapSize(0, limit);
  params.fatal_error_callback = OnFatalError;
  params.oom_error_callback = OnOutOfMemory;
  isolate_ = v8::Isolate::New(params);
  if (!isolate_) return false;
  isolate_->SetFatalErrorHandler(OnFatalError);
  isolate_->SetOOMErrorHandler(OnOutOfMemory);
  // Promise jobs run only at an explicit checkpoint: in Finish for an arming entry, and in
  // RunForegroundTasks after tasks have run. This keeps them under a deadline.
  isolate_->SetMicrotasksPolicy(v8::MicrotasksPolicy::kExplicit);
  isolate_->AddNearHeapLimitCallback(OnNearHeapLimit, this);
  // Once usage falls below half of the initial limit, V8 takes back the extra room that
  // OnNearHeapLimit granted.
  isolate_->AutomaticallyRestoreInitialHeapLimit(0.5);
  isolate_->SetCaptureStackTraceForUncaughtExceptions(true, 1);
  // The isolate stays entered on its thread for its whole life.
  isolate_->Enter();

  parts_->taskWindow = CreateTaskWindow();
  gPlatform->runner().Attach(parts_->taskWindow);

  RuntimeParts* parts = parts_;
  // Taking the lock before notifying means the watchdog is either waiting or has yet to read the
  // clock, so the change is not missed. The listener captures parts_, so it has to be removed
  // before parts_ is deleted.
  parts_->clockListener = AddClockListener([parts] {
    std::lock_guard<std::mutex> g(parts->watchLock);
    parts->watchWake.notify_all();
  });
  // A modal loop that a host member runs inside script does not count against the entry.
  parts_->modalListener = AddModalLoopListener([this](bool entering) {
    if (GetCurrentThreadId() != gThread || !parts_) return;
    if (entering) {
      bool suspend = depth_ > 0;
      // Recorded even when nothing is suspended, so that each leave pops the answer of its own
      // enter and nested loops resume only what they suspended.
      parts_->modalSuspended.push_back(suspend);
      if (suspend) SuspendLimits();
    } else if (!parts_->modalSuspended.empty()) {
      bool suspended = parts_->modalSuspended.back();
      parts_->modalSuspended.pop_back();
      if (suspended) ResumeLimits();
    }
  });
  // Started last, because the thread uses the isolate and parts_ from its first round.
  parts_->watchdog = std::thread(Watch, this, parts_, &generation_, &deadline_, isolate_, &Runtime::OnTimeInterrupt);
  std::atexit(DisposeAtExit);
  return true;
}

// The order matters. The watchdog is joined first, since it uses the isolate and parts_. The
// runner is detached before its window is destroyed, so later posts find no window, and queued
// tasks go while the isolate still exists. The allocator outlives the isolate, which frees its
// array buffers through it.
void Runtime::Dispose() {
  if (parts_) {
    {
      std::lock_guard<std::mutex> g(parts_->watchLock);
      parts_->watchQuit = true;
      parts_->watchWake.notify_all();
    }
    if (parts_->watchdog.joinable()) parts_->watchdog.join();
    RemoveClockListener(parts_->clockListener);
    RemoveModalLoopListener(parts_->modalListener);
  }
  if (gPlatform) gPlatform->runner().Detach();
  if (parts_ && parts_->taskWindow) DestroyWindow(parts_->taskWindow);
  if (isolate_) {
    isolate_->Exit();
    isolate_->Dispose();
    isolate_ = nullptr;
  }
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
  delete gPlatform;
  gPlatform = nullptr;
  if (parts_) {
    delete parts_->allocator;
    delete parts_;
    parts_ = nullptr;
  }
}

void Runtime::RunForegroundTasks() {
  // Script is on the stack when depth_ is above 0, for instance when a modal loop inside a host
  // member dispatches the timer. Tasks then stay queued.
  if (depth_ > 0 || !gPlatform) return;
  // Tasks posted while these run wait for the next turn.
  int64_t now = NowNs();
  int ran = 0;
  // At most 64 tasks a turn, so a long queue does not hold up the message loop; TaskWindowProc
  // sets the timer again for the rest.
  for (; ran < 64; ++ran) {
    std::unique_ptr<v8::Task> task = gPlatform->runner().TakeDue(now);
    if (!task) break;
    v8::HandleScope scope(isolate_);
    task->Run();
  }
  if (ran == 0) return;
  // Promise jobs a task queued (a compiled module, a finalization callback) run now, under
  // the default time limit, as an entry of their own.
  v8::HandleScope scope(isolate_);
  v8::TryCatch tryCatch(isolate_);
  Arm(kScriptTimeLimitDefaultMs);
  // Counted as an entry because OnTimeInterrupt ignores a request while depth_ is 0, and the
  // deadline would then stop nothing.
  ++depth_;
  isolate_->PerformMicrotaskCheckpoint();
  --depth_;
  Disarm();
  if (Stopping() || tryCatch.HasTerminated()) {
    isolate_->CancelTerminateExecution();
    Log("a promise job outside any entry was stopped at line %d", stopLine_ + 1);
    stop_ = ScriptError::kNotStopped;
  }
}

// Stores owner in internal field 0 of the real global object. A template passed in must therefore
// reserve at least one internal field, and owner must be an aligned pointer, as V8 requires for
// such fields.
v8::Local<v8::Context> Runtime::NewContext(void* owner, v8::Local<v8::ObjectTemplate> global) {
  v8::EscapableHandleScope scope(isolate_);
  if (global.IsEmpty()) {
    global = v8::ObjectTemplate::New(isolate_);
    global->SetInternalFieldCount(1);
  }
  v8::Local<v8::Context> context = v8::Context::New(isolate_, nullptr, global);
  if (context.IsEmpty()) return {};
  // Global() returns a proxy; the object made from the template, with the internal field, is its
  // prototype.
  v8::Local<v8::Object> object = context->Global()->GetPrototype().As<v8::Object>();
  object->SetAlignedPointerInInternalField(0, owner);
  return scope.Escape(context);
}

void* Runtime::OwnerOf(v8::Local<v8::Context> context) {
  v8::Local<v8::Value> proto = context->Global()->GetPrototype();
  if (!proto->IsObject()) return nullptr;
  v8::Local<v8::Object> object = proto.As<v8::Object>();
  if (object->InternalFieldCount() < 1) return nullptr;
  return object->GetAlignedPointerFromInternalField(0);
}

// ---- Limits ------------------------------------------------------------------------------

void Runtime::Arm(int timeLimitMs) {
  uint64_t g = generation_.load(std::memory_order_relaxed) + 1;
  generation_.store(g, std::memory_order_release);
  deadline_.store(NowNs() + static_cast<int64_t>(timeLimitMs) * 1000000, std::memory_order_release);
}

void Runtime::Disarm() { deadline_.store(0, std::memory_order_release); }

// Moving limitBase_ to the current depth makes the next Entry arm a deadline of its own. With one
// entry open, depth_ and limitBase_ are both 1, so script started from the modal loop counts as
// outermost there.
void Runtime::SuspendLimits() {
  suspended_.push_back({deadline_.load(), NowNs(), limitBase_});
  deadline_.store(0, std::memory_order_release);
  limitBase_ = depth_;
}

void Runtime::ResumeLimits() {
  if (suspended_.empty()) return;
  Suspended s = suspended_.back();
  suspended_.pop_back();
  limitBase_ = s.limitBase;
  if (s.deadline != 0) {
    // A new number makes an interrupt requested before the suspension stale and lets the watchdog
    // ask again for the resumed entry.
    generation_.store(generation_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    // Shifts the deadline by the time spent suspended. A deadline at 1000 ms, suspended at 400 and
    // resumed at 900, becomes 1500, so the entry still has 600 ms left.
    deadline_.store(s.deadline + (NowNs() - s.since), std::memory_order_release);
  }
}

void Runtime::RecordPosition() {
  stopLine_ = stopColumn_ = 0;
  stopScript_.clear();
  v8::HandleScope scope(isolate_);
  v8::Local<v8::StackTrace> trace = v8::StackTrace::CurrentStackTrace(isolate_, 1);
  if (trace.IsEmpty() || trace->GetFrameCount() < 1) return;
  v8::Local<v8::StackFrame> frame = trace->GetFrame(isolate_, 0);
  // V8 counts lines and columns of a frame from 1, with 0 for unknown; the stored position counts
  // from 0.
  stopLine_ = frame->GetLineNumber() > 0 ? frame->GetLineNumber() - 1 : 0;
  stopColumn_ = frame->GetColumn() > 0 ? frame->GetColumn() - 1 : 0;
  v8::Local<v8::String> name = frame->GetScriptName();
  if (!name.IsEmpty()) stopScript_ = ToU16(isolate_, name);
}

void Runtime::StopNow(ScriptError::Stop why) {
  // The first reason wins, so a time limit that passes while a heap stop unwinds does not replace
  // its reason or position.
  if (stop_ != ScriptError::kNotStopped) return;
  stop_ = why;
  RecordPosition();
  isolate_->TerminateExecution();
}

void Runtime::OnTimeInterrupt(v8::Isolate*, void* data) {
  Runtime* rt = gRuntime;
  if (!rt || rt->depth_ == 0) return;
  // The request may be handled after its entry has ended or another has armed; only the current
  // generation may be stopped.
  if (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data)) != rt->generation_.load()) return;
  rt->StopNow(ScriptError::kTimeLimit);
}

void Runtime::OnHeapInterrupt(v8::Isolate*, void*) {
  Runtime* rt = gRuntime;
  if (!rt || rt->depth_ == 0) return;
  rt->StopNow(ScriptError::kHeapLimit);
}

// V8 calls this when the heap is about to reach its limit, and the result becomes the new limit.
// Script must not be run or inspected here, so a first hit inside an entry only requests an
// interrupt.
size_t Runtime::OnNearHeapLimit(void* data, size_t current, size_t initial) {
  auto* rt = static_cast<Runtime*>(data);
  // Room for the stopped script to unwind; the initial limit comes back once the heap has
  // shrunk again.
  const size_t margin = initial / 4 + (16u << 20);
  if (rt->depth_ > 0 && rt->stop_ == ScriptError::kNotStopped) {
    // The position is taken at the next interrupt check, outside the collector.
    rt->isolate_->RequestInterrupt(OnHeapInterrupt, nullptr);
  } else if (rt->depth_ > 0) {
    rt->isolate_->TerminateExecution();
  }
  // Bounds the growth. With an initial 64 MB the margin is 32 MB: the limit goes to 96, 128 and
  // 160, and then stays, after which V8 reports out of memory through OnOutOfMemory.
  if (current > initial + 2 * margin) return current;
  return current + margin;
}

// ---- Entries -----------------------------------------------------------------------------

Runtime::Entry::Entry(Runtime& rt, v8::Local<v8::Context> context, int timeLimitMs)
    : rt_(rt), context_(context), tryCatch_(rt.isolate_) {
  context_->Enter();
  // Only the outermost entry of a level arms; nested ones run on its deadline. arming_ is set even
  // when deadlines are turned off, because Finish also uses it to run promise jobs and clear a
  // stop.
  if (rt_.depth_ == rt_.limitBase_) {
    arming_ = true;
    if (gEntriesArmed.load(std::memory_order_relaxed)) rt_.Arm(timeLimitMs);
  }
  ++rt_.depth_;
}

Runtime::Entry::~Entry() {
  // An entry left without Finish counts as failed and its error is dropped, but depth, deadline
  // and any pending stop are still settled before the context is exited.
  if (!finished_) Finish(false, nullptr);
  context_->Exit();
}

// Closes the entry once; a second call returns false and leaves error untouched. Otherwise error
// is reset first, and true is returned only if bodyOk held and nothing was stopped or thrown.
bool Runtime::Entry::Finish(bool bodyOk, ScriptError* error, bool compiling) {
  if (finished_) return false;
  finished_ = true;
  v8::Isolate* isolate = rt_.isolate_;
  // Promise jobs run before depth_ drops and the deadline is cleared, so they share the entry's
  // time limit. A stop or exception they cause is picked up by the checks below.
  if (arming_ && bodyOk && !tryCatch_.HasCaught() && !rt_.Stopping() && !isolate->IsExecutionTerminating())
    isolate->PerformMicrotaskCheckpoint();
  --rt_.depth_;
  if (arming_) rt_.Disarm();

  ScriptError local;
  ScriptError& e = error ? *error : local;
  e = ScriptError{};
  if (rt_.Stopping() || tryCatch_.HasTerminated()) {
    e.kind = ScriptError::kStopped;
    e.stop = rt_.stop_ == ScriptError::kNotStopped ? ScriptError::kTimeLimit : rt_.stop_;
    e.line = rt_.stopLine_;
    e.column = rt_.stopColumn_;
    e.scriptName = rt_.stopScript_;
    if (arming_) {
      // The outermost entry of its level (the first inside a modal loop included): script
      // outside it goes on.
      isolate->CancelTerminateExecution();
      // Without this reset StopNow would ignore the next limit, and the next entry would report
      // this stop as its own.
      rt_.stop_ = ScriptError::kNotStopped;
    } else {
      // The entries outside this one unwind too.
      if (rt_.stop_ == ScriptError::kNotStopped) rt_.stop_ = e.stop;
      isolate->TerminateExecution();
    }
    return false;
  }
  if (tryCatch_.HasCaught()) {
    v8::HandleScope scope(isolate);
    e.kind = compiling ? ScriptError::kSyntax : ScriptError::kRuntime;
    v8::Local<v8::Value> exception = tryCatch_.Exception();
    v8::Local<v8::Value> message;
    // For a native error only its message text is taken, without the "TypeError: " that converting
    // the object would put in front. Other thrown values are converted as they are.
    if (exception->IsNativeError() &&
        exception.As<v8::Object>()->Get(context_, NewString(isolate, u"message")).ToLocal(&message) &&
        message->IsString())
      e.message = ToU16(isolate, message);
    else
      e.message = ToU16(isolate, exception);
    v8::Local<v8::Message> m = tryCatch_.Message();
    if (!m.IsEmpty()) {
      int line = m->GetLineNumber(context_).FromMaybe(1);
      // The line is brought to count from 0, as in RecordPosition; the start column already does.
      e.line = line > 0 ? line - 1 : 0;
      e.column = m->GetStartColumn(context_).FromMaybe(0);
      v8::Local<v8::String> text;
      if (m->GetSourceLine(context_).ToLocal(&text)) e.sourceLine = ToU16(isolate, text);
      v8::Local<v8::Value> name = m->GetScriptResourceName();
      if (!name.IsEmpty() && name->IsString()) e.scriptName = ToU16(isolate, name);
    }
    return false;
  }
  return bodyOk;
}

// ---- Host calls --------------------------------------------------------------------------

bool Runtime::Guard(const std::function<void()>& body) {
  std::u16string text;
  try {
    body();
    // A stop that fell due during the host call is raised again, so the script does not go on
    // after the call returns.
    if (Stopping()) isolate_->TerminateExecution();
    return true;
  } catch (CException* e) {
    char buf[512] = "";
    if (!e->GetErrorMessage(buf, sizeof buf)) std::snprintf(buf, sizeof buf, "%s", "error in host code");
    e->Delete();
    // With -1 the count includes the terminating null, so "abc" gives 4; pop_back below removes it
    // and leaves 3.
    int n = MultiByteToWideChar(CP_ACP, 0, buf, -1, nullptr, 0);
    text.resize(n > 0 ? n : 0);
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, buf, -1, reinterpret_cast<LPWSTR>(text.data()), n);
    if (!text.empty()) text.pop_back();
  } catch (const std::exception& e) {
    const char* what = e.what();
    int n = MultiByteToWideChar(CP_ACP, 0, what, -1, nullptr, 0);
    text.resize(n > 0 ? n : 0);
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, what, -1, reinterpret_cast<LPWSTR>(text.data()), n);
    if (!text.empty()) text.pop_back();
  } catch (...) {
    text = u"error in host code";
  }
  // A pending stop outranks the host's error: script could catch a thrown Error and carry on, but
  // not a termination.
  if (Stopping()) {
    isolate_->TerminateExecution();
    return false;
  }
  isolate_->ThrowException(v8::Exception::Error(NewString(isolate_, text)));
  return false;
}

}  // namespace platform::script

// ---- Public interface --------------------------------------------------------------------

namespace platform {

ScriptRuntimeUse::ScriptRuntimeUse(int heapLimitMb) { ok_ = script::Runtime::Acquire(heapLimitMb) != nullptr; }

ScriptRuntimeUse::~ScriptRuntimeUse() {
  // Only a successful Acquire counted a use, so a refused one must not take away somebody else's.
  if (ok_) script::Runtime::Release();
}

// Reports the limit in force, which can differ from the one this object asked for, and 0 when the
// runtime was refused or has ended.
int ScriptRuntimeUse::HeapLimitMb() const {
  script::Runtime* rt = script::Runtime::Instance();
  return ok_ && rt ? rt->heapLimitMb() : 0;
}

void SetScriptRuntimeLog(std::function<void(const char* line)> sink) {
  std::lock_guard<std::mutex> g(script::LogLock());
  // An empty function sends the log back to stderr.
  script::LogSink() = std::move(sink);
}

void SetScriptFatalHook(ScriptFatalHook hook) { script::gFatalHook.store(hook); }

// Read when an Entry is constructed, so an entry already open keeps the deadline it has.
void SetScriptEntriesArmedForMeasurement(bool armed) { script::gEntriesArmed.store(armed); }

// Empty until a fatal error has been formatted; the pointer stays valid for the life of the
// process.
const char* ScriptFatalText() { return script::gFatalText; }

}  // namespace platform
