#pragma once
// The platform's V8 interface: the process's one runtime at V8's own level, for the sources
// that build script objects on it (platform/ole's script engine and contexts, and the V8
// sources of deliverables). It includes the V8 headers, so only V8 sources include it, never
// a public header of a deliverable. V8 itself started once with its platform on the layer's
// clock, one isolate owned by the GUI thread, entries into script with their time and heap
// limits, host calls that turn C++ exceptions into script errors, and disposal when the last
// use ends.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <libplatform/libplatform.h>
#include <v8.h>

#include "platform/scriptruntime.h"

namespace platform::script {

// One log line of the runtime (printf form).
PLATFORM_OLE_API void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class PLATFORM_OLE_API Runtime {
 public:
  // Takes a use: the first starts V8 and the isolate on this thread. NULL when refused.
  // A heap limit of 0 takes the one in force (the default for the first use) without a word.
  static Runtime* Acquire(int heapLimitMb);
  // Ends a use; the last disposes of the isolate and of V8 for good.
  static void Release();
  // The live runtime, or NULL.
  static Runtime* Instance();

  v8::Isolate* isolate() const { return isolate_; }
  int heapLimitMb() const { return heapLimitMb_; }

  // A new context whose global object keeps owner in its internal field 0. The template may be
  // empty; when given it must have one internal field.
  v8::Local<v8::Context> NewContext(void* owner, v8::Local<v8::ObjectTemplate> global = {});
  static void* OwnerOf(v8::Local<v8::Context> context);

  // True while a stopped entry unwinds.
  bool Stopping() const { return stop_ != ScriptError::kNotStopped; }
  int depth() const { return depth_; }

  // Time in a modal loop does not count: the running entry's deadline moves on by the time
  // spent, and an entry that starts inside the loop has a deadline of its own.
  void SuspendLimits();
  void ResumeLimits();

  // One entry into script: enters the context, catches what the script throws and arms the
  // deadline when it is the outermost entry (of its modal level). Callers compile and run
  // inside it, then call Finish once.
  class PLATFORM_OLE_API Entry {
   public:
    Entry(Runtime& rt, v8::Local<v8::Context> context, int timeLimitMs);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Ends the entry: the outermost runs the microtask checkpoint (still inside the limit and
    // the try-catch), disarms, and cancels a termination. True when the body and its
    // microtasks ran through; otherwise error describes it (a thrown error counts as a
    // syntax error when compiling is true).
    bool Finish(bool bodyOk, ScriptError* error, bool compiling = false);
    v8::TryCatch& tryCatch() { return tryCatch_; }

   private:
    Runtime& rt_;
    v8::Local<v8::Context> context_;
    v8::TryCatch tryCatch_;
    bool arming_ = false;
    bool finished_ = false;
  };

  // Runs a host's C++ code from a V8 callback: what it throws becomes a script Error with its
  // text; false then. A stop that unwinds through the callback goes on unwinding.
  bool Guard(const std::function<void()>& body);

  // Foreground tasks of V8, run by the isolate's thread when its message loop is idle.
  void RunForegroundTasks();

 private:
  Runtime() = default;
  bool Start(int heapLimitMb);
  void Dispose();
  void Arm(int timeLimitMs);
  void Disarm();
  void RecordPosition();
  void StopNow(ScriptError::Stop why);
  static void OnTimeInterrupt(v8::Isolate* isolate, void* data);
  static void OnHeapInterrupt(v8::Isolate* isolate, void* data);
  static size_t OnNearHeapLimit(void* data, size_t current, size_t initial);

  v8::Isolate* isolate_ = nullptr;
  int heapLimitMb_ = 0;
  int uses_ = 0;
  int depth_ = 0;
  int limitBase_ = 0;  // depth at which the current modal level's entries start
  struct Suspended {
    int64_t deadline;
    int64_t since;
    int limitBase;
  };
  std::vector<Suspended> suspended_;
  // Armed by the GUI thread, read by the watchdog: the entry's number, then its deadline
  // (monotonic nanoseconds, 0 when no entry runs).
  std::atomic<uint64_t> generation_{0};
  std::atomic<int64_t> deadline_{0};
  ScriptError::Stop stop_ = ScriptError::kNotStopped;
  int stopLine_ = 0;
  int stopColumn_ = 0;
  std::u16string stopScript_;
  friend struct RuntimeParts;
  struct RuntimeParts* parts_ = nullptr;
};

// Text at the border: UTF-16 into V8, V8 strings out.
PLATFORM_OLE_API v8::Local<v8::String> NewString(v8::Isolate* isolate, std::u16string_view text);
PLATFORM_OLE_API std::u16string ToU16(v8::Isolate* isolate, v8::Local<v8::Value> value);

// VARIANT mapping. A dispatch value goes through the given function (NULL: a plain object
// gives VT_EMPTY, and a VT_DISPATCH result gives null).
using DispatchToScript = std::function<v8::Local<v8::Value>(IDispatch*)>;
using ScriptToDispatch = std::function<IDispatch*(v8::Local<v8::Object>)>;  // adds a reference
PLATFORM_OLE_API void ToVariant(v8::Local<v8::Context> context, v8::Local<v8::Value> value, VARIANT* out,
               const ScriptToDispatch& dispatch = {});
PLATFORM_OLE_API v8::Local<v8::Value> FromVariant(v8::Isolate* isolate, const VARIANT& value, const DispatchToScript& dispatch = {});

}  // namespace platform::script
