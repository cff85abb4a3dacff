#pragma once
// The process's one JavaScript runtime: V8 started once, one isolate owned by the GUI thread
// that first asks for it, and one context per user (a script engine, a strategy host). Every
// entry into script runs under a time limit from the layer's clock and the isolate's heap
// limit; a script that passes either is stopped at its position and the isolate serves the
// next entry. No V8 type appears here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/oleauto.h"

#ifndef PLATFORM_OLE_API
#define PLATFORM_OLE_API PLATFORM_EXPORT
#endif

namespace platform {

// The isolate's heap limit in megabytes when a user does not name one, and its bounds.
constexpr int kScriptHeapLimitDefaultMb = 512;
constexpr int kScriptHeapLimitMinMb = 64;
constexpr int kScriptHeapLimitMaxMb = 4096;
// The time limit of one entry in milliseconds when a context does not set one.
constexpr int kScriptTimeLimitDefaultMs = 5000;

// One use of the runtime. The first use starts V8 and creates the isolate on the calling
// thread with the heap limit asked for; a later use that asks for another heap limit gets the
// one in force and one log line. The isolate and V8 are disposed of when the last use ends
// (or at process end); V8 cannot start again in the same process, so a use taken after that,
// or on a thread other than the isolate's, is refused (Ok() false, one log line).
class PLATFORM_OLE_API ScriptRuntimeUse {
 public:
  explicit ScriptRuntimeUse(int heapLimitMb = kScriptHeapLimitDefaultMb);
  ~ScriptRuntimeUse();
  ScriptRuntimeUse(const ScriptRuntimeUse&) = delete;
  ScriptRuntimeUse& operator=(const ScriptRuntimeUse&) = delete;

  bool Ok() const { return ok_; }
  // The isolate's heap limit in force, in megabytes (0 when refused).
  int HeapLimitMb() const;

 private:
  bool ok_ = false;
};

// Where the runtime's log lines go (one line each, no newline); by default standard error.
// An empty function restores the default.
PLATFORM_OLE_API void SetScriptRuntimeLog(std::function<void(const char* line)> sink);

// V8's fatal-error and out-of-memory handlers cannot return: they copy V8's location and
// message into a fixed buffer, call the hook the program set (the terminal puts the text into
// its crash report) and end the process with SIGABRT.
using ScriptFatalHook = void (*)(const char* text);
PLATFORM_OLE_API void SetScriptFatalHook(ScriptFatalHook hook);
// The text of the last fatal error ("" when there was none).
PLATFORM_OLE_API const char* ScriptFatalText();

// How an entry into script ended.
struct ScriptError {
  enum Kind { kNone, kSyntax, kRuntime, kStopped };
  enum Stop { kNotStopped, kTimeLimit, kHeapLimit };
  Kind kind = kNone;
  Stop stop = kNotStopped;
  std::u16string message;     // the exception's message ("" for a stopped entry)
  int line = 0;               // 0-based, as written in the source
  int column = 0;             // 0-based
  std::u16string sourceLine;  // the text of that line, when known
  std::u16string scriptName;  // the name the script was compiled under ("" when none)
};

// A context of its own (globals of its own) on the runtime's isolate, for a host that runs
// text and offers functions. Used on the isolate's thread only.
class PLATFORM_OLE_API ScriptContext {
 public:
  // A host function gets its arguments as VARIANTs (whole 32-bit numbers VT_I4, other numbers
  // VT_R8, strings BSTR, booleans VT_BOOL, undefined VT_EMPTY, null VT_NULL) and sets its
  // result (VT_EMPTY on entry). Whatever it throws becomes a script Error with its text.
  using HostFunction = std::function<void(const std::vector<VARIANT>& args, VARIANT* result)>;

  explicit ScriptContext(int heapLimitMb = kScriptHeapLimitDefaultMb);
  ~ScriptContext();
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  // False when the runtime refused this context.
  bool Valid() const;
  // Milliseconds for each outermost entry (default 5000).
  void SetTimeLimitMs(int ms);
  // A global function of this context.
  void AddFunction(std::u16string_view name, HostFunction fn);
  // Compiles and runs the text as one entry; the completion value goes to result (may be
  // NULL). False with the error filled in when it did not compile, threw or was stopped.
  bool Run(std::u16string_view source, VARIANT* result = nullptr, ScriptError* error = nullptr);
  // Calls a global function as one entry.
  bool Call(std::u16string_view function, const std::vector<VARIANT>& args, VARIANT* result = nullptr,
            ScriptError* error = nullptr);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Benchmarks only: with false, entries run without arming their deadline (no time limit), so
// that the cost of arming can be measured against entries that skip it. Default true.
PLATFORM_OLE_API void SetScriptEntriesArmedForMeasurement(bool armed);

// The time limit of each outermost entry of one engine "JavaScript" (CLSID_JavaScriptEngine,
// platform/activscp.h), in milliseconds; E_NOINTERFACE for any other object.
PLATFORM_OLE_API HRESULT SetScriptEngineTimeLimit(IUnknown* engine, int ms);

}  // namespace platform
