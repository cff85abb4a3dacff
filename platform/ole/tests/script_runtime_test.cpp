// The script runtime: limits on the layer's clock, microtasks inside their entry, host
// exceptions as script errors, the isolate shared by contexts, refusal after disposal and
// the fatal-error hook.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <v8.h>

#include "platform/activscp.h"
#include "platform/clock.h"
#include "platform/detail/win.h"
#include "platform/objbase.h"
#include "platform/scriptruntime.h"
#include "platform/winkernel.h"
#include "platform/winuser.h"

// A namespace of its own: the test sources compile in batches.
namespace script_runtime_tests {

using platform::ScriptContext;
using platform::ScriptError;

constexpr int kTestHeapMb = 64;

// The isolate lives for the whole test program: the last use would dispose of V8 for good.
void KeepRuntime() {
  static auto* use = new platform::ScriptRuntimeUse(kTestHeapMb);
  ASSERT_TRUE(use->Ok());
}

std::u16string Text(const VARIANT& v) {
  return v.vt == VT_BSTR ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string(u"<not text>");
}

std::u16string RunText(ScriptContext& c, std::u16string_view source) {
  VARIANT r;
  ScriptError e;
  if (!c.Run(source, &r, &e)) return u"error: " + e.message;
  std::u16string t = Text(r);
  VariantClear(&r);
  return t;
}

// Signals once when the script calls started(); the helper thread then moves the manual clock
// past the limit.
class Stopper {
 public:
  explicit Stopper(ScriptContext& c) : event_(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
    c.AddFunction(u"started", [this](const std::vector<VARIANT>&, VARIANT*) { SetEvent(event_); });
  }
  ~Stopper() {
    if (thread_.joinable()) thread_.join();
    CloseHandle(event_);
  }
  void AdvanceWhenStarted(platform::ManualClock& clock, int ms) {
    thread_ = std::thread([this, &clock, ms] {
      WaitForSingleObject(event_, INFINITE);
      clock.AdvanceMs(ms);
    });
  }

 private:
  HANDLE event_;
  std::thread thread_;
};

class ScriptRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { KeepRuntime(); }
};

TEST_F(ScriptRuntimeTest, AnEntryPastItsTimeLimitIsStoppedAndTheNextOneRuns) {
  platform::ManualClock clock;
  ScriptContext c(kTestHeapMb);
  ASSERT_TRUE(c.Valid());
  c.SetTimeLimitMs(200);
  Stopper stopper(c);
  stopper.AdvanceWhenStarted(clock, 250);
  ScriptError e;
  EXPECT_FALSE(c.Run(u"var n = 0;\nstarted();\nfor (;;) { n++; }\n", nullptr, &e));
  EXPECT_EQ(e.kind, ScriptError::kStopped);
  EXPECT_EQ(e.stop, ScriptError::kTimeLimit);
  EXPECT_EQ(e.line, 2);
  // The context and the isolate serve the next entry, whose deadline is its own.
  EXPECT_EQ(RunText(c, u"String(n > 0)"), u"true");
}

TEST_F(ScriptRuntimeTest, ANestedEntrySharesTheOuterDeadlineAndTheStopUnwindsBoth) {
  platform::ManualClock clock;
  ScriptContext c(kTestHeapMb);
  c.SetTimeLimitMs(200);
  Stopper stopper(c);
  bool innerStopped = false;
  c.AddFunction(u"callInner", [&](const std::vector<VARIANT>&, VARIANT*) {
    ScriptError inner;
    innerStopped = !c.Call(u"inner", {}, nullptr, &inner) && inner.kind == ScriptError::kStopped;
  });
  // The outer entry takes 150 ms of the limit before the inner one loops.
  c.AddFunction(u"spend", [&](const std::vector<VARIANT>&, VARIANT*) { clock.AdvanceMs(150); });
  stopper.AdvanceWhenStarted(clock, 100);
  ScriptError e;
  EXPECT_FALSE(c.Run(u"function inner() {\n  started();\n  for (;;) {}\n}\nspend();\ncallInner();\nvar after = 1;",
                     nullptr, &e));
  EXPECT_TRUE(innerStopped);
  EXPECT_EQ(e.kind, ScriptError::kStopped);
  EXPECT_EQ(e.line, 2);
  EXPECT_EQ(RunText(c, u"typeof after"), u"undefined");
  EXPECT_EQ(RunText(c, u"'again'"), u"again");
}

TEST_F(ScriptRuntimeTest, TimeInAModalLoopDoesNotCountAndAnEntryInsideItHasItsOwnDeadline) {
  platform::ManualClock clock;
  ScriptContext c(kTestHeapMb);
  c.SetTimeLimitMs(200);
  Stopper stopper(c);
  ScriptError inner;
  c.AddFunction(u"modal", [&](const std::vector<VARIANT>&, VARIANT*) {
    platform::EnterModalLoop();
    clock.AdvanceMs(300);
    c.Call(u"inner", {}, nullptr, &inner);
    platform::LeaveModalLoop();
  });
  stopper.AdvanceWhenStarted(clock, 250);
  EXPECT_EQ(RunText(c, u"function inner() {\n  started();\n  for (;;) {}\n}\nmodal();\n'outer done'"), u"outer done");
  EXPECT_EQ(inner.kind, ScriptError::kStopped);
  EXPECT_EQ(inner.line, 2);
}

TEST_F(ScriptRuntimeTest, TheHeapLimitStopsAScriptAndTheIsolateServesTheNextEntry) {
  ScriptContext c(kTestHeapMb);
  c.SetTimeLimitMs(600000);  // however busy the machine, the heap is what stops it
  ScriptError e;
  EXPECT_FALSE(c.Run(u"var keep = [];\nfor (;;) keep.push({ n: keep.length, s: 'item ' + keep.length });", nullptr, &e));
  EXPECT_EQ(e.kind, ScriptError::kStopped);
  EXPECT_EQ(e.stop, ScriptError::kHeapLimit);
  EXPECT_EQ(RunText(c, u"keep = null; String(6 * 7)"), u"42");
  // Array buffers count against the limit: a refused one is a RangeError in the script.
  EXPECT_EQ(RunText(c, u"try { new ArrayBuffer(2 * 1024 * 1024 * 1024); 'allocated' }"
                       u" catch (x) { x instanceof RangeError ? 'range' : String(x) }"),
            u"range");
  EXPECT_EQ(RunText(c, u"String(new ArrayBuffer(1 << 20).byteLength)"), u"1048576");
}

TEST_F(ScriptRuntimeTest, MicrotasksFinishInsideTheirEntry) {
  ScriptContext c(kTestHeapMb);
  std::vector<std::u16string> notes;
  c.AddFunction(u"note", [&](const std::vector<VARIANT>& args, VARIANT*) { notes.push_back(Text(args.at(0))); });
  ASSERT_TRUE(c.Run(u"Promise.resolve(1).then(v => note('then ' + v));\n"
                    u"(async () => { await null; note('awaited'); })();\nnote('sync');"));
  EXPECT_EQ(notes, (std::vector<std::u16string>{u"sync", u"then 1", u"awaited"}));
}

TEST_F(ScriptRuntimeTest, ForegroundTasksRunFromTheMessageLoopAndTheirPromiseJobsToo) {
  ScriptContext c(kTestHeapMb);
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::u16string result;
  c.AddFunction(u"note", [&](const std::vector<VARIANT>& args, VARIANT*) {
    result = Text(args.at(0));
    SetEvent(done);
  });
  // Compiling a module in the background ends with a task on this thread.
  ASSERT_TRUE(c.Run(u"WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]))"
                    u".then(m => note('compiled ' + (m instanceof WebAssembly.Module)), e => note(String(e)));"));
  EXPECT_EQ(result, u"");  // not within the entry: the compile finishes in a task
  MSG msg;
  while (WaitForSingleObject(done, 0) != WAIT_OBJECT_0 && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  CloseHandle(done);
  EXPECT_EQ(result, u"compiled true");
}

TEST_F(ScriptRuntimeTest, AHostExceptionBecomesAScriptError) {
  ScriptContext c(kTestHeapMb);
  c.AddFunction(u"boom", [](const std::vector<VARIANT>&, VARIANT*) { throw std::runtime_error("disk on fire"); });
  c.AddFunction(u"mfc", [](const std::vector<VARIANT>&, VARIANT*) { AfxThrowMemoryException(); });
  EXPECT_EQ(RunText(c, u"try { boom(); 'no' } catch (x) { (x instanceof Error) + ': ' + x.message }"),
            u"true: disk on fire");
  EXPECT_EQ(RunText(c, u"try { mfc(); 'no' } catch (x) { String(x instanceof Error) }"), u"true");
  ScriptError e;
  EXPECT_FALSE(c.Run(u"\n  boom();", nullptr, &e));
  EXPECT_EQ(e.kind, ScriptError::kRuntime);
  EXPECT_EQ(e.message, u"disk on fire");
  EXPECT_EQ(e.line, 1);
  EXPECT_EQ(e.column, 2);
  EXPECT_EQ(e.sourceLine, u"  boom();");
}

TEST_F(ScriptRuntimeTest, ErrorsKeepTheirKindAndPosition) {
  ScriptContext c(kTestHeapMb);
  ScriptError e;
  EXPECT_FALSE(c.Run(u"var a = 1;\nvar b = ;", nullptr, &e));
  EXPECT_EQ(e.kind, ScriptError::kSyntax);
  EXPECT_EQ(e.line, 1);
  EXPECT_EQ(e.column, 8);
  EXPECT_FALSE(c.Run(u"var a = 1;\n\nnothing.here;", nullptr, &e));
  EXPECT_EQ(e.kind, ScriptError::kRuntime);
  EXPECT_EQ(e.message, u"nothing is not defined");
  EXPECT_EQ(e.line, 2);
  EXPECT_FALSE(c.Run(u"throw 'plain text';", nullptr, &e));
  EXPECT_EQ(e.message, u"plain text");
}

TEST_F(ScriptRuntimeTest, DateFollowsTheLayersClock) {
  platform::ManualClock clock;
  ScriptContext c(kTestHeapMb);
  VARIANT r;
  ASSERT_TRUE(c.Run(u"Date.now()", &r));
  ASSERT_EQ(r.vt, VT_R8);
  EXPECT_EQ(r.dblVal, 1767574800000.0);
  clock.AdvanceMs(1500);
  ASSERT_TRUE(c.Run(u"new Date().getTime()", &r));
  EXPECT_EQ(r.dblVal, 1767574801500.0);
}

TEST_F(ScriptRuntimeTest, ContextsShareTheIsolateAndKeepTheirGlobals) {
  ScriptContext a(kTestHeapMb), b(kTestHeapMb);
  ASSERT_TRUE(a.Run(u"var shared = 'a'"));
  EXPECT_EQ(RunText(b, u"typeof shared"), u"undefined");
  VARIANT arg;
  arg.vt = VT_I4;
  arg.lVal = 20;
  VARIANT r;
  ASSERT_TRUE(a.Run(u"function twice(n) { return n * 2 + 0.5; }"));
  ASSERT_TRUE(a.Call(u"twice", {arg}, &r));
  EXPECT_EQ(r.vt, VT_R8);
  EXPECT_EQ(r.dblVal, 40.5);
  ScriptError e;
  EXPECT_FALSE(b.Call(u"twice", {arg}, &r, &e));
  EXPECT_EQ(e.kind, ScriptError::kRuntime);
}

TEST_F(ScriptRuntimeTest, ALaterUseKeepsTheHeapLimitInForceAndAnotherThreadIsRefused) {
  std::vector<std::string> lines;
  platform::SetScriptRuntimeLog([&](const char* line) { lines.push_back(line); });
  {
    platform::ScriptRuntimeUse other(256);
    EXPECT_TRUE(other.Ok());
    EXPECT_EQ(other.HeapLimitMb(), kTestHeapMb);
  }
  EXPECT_EQ(lines.size(), 1u);
  bool ok = true;
  std::thread([&] { ok = platform::ScriptRuntimeUse(kTestHeapMb).Ok(); }).join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(lines.size(), 2u);
  platform::SetScriptRuntimeLog({});
}

// In a child process of its own: V8 ends with the last use there.
TEST(ScriptRuntimeLife, AUseAfterTheLastOneEndedIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        {
          ScriptContext first(kTestHeapMb);
          if (!first.Valid() || !first.Run(u"1")) std::exit(2);
        }
        ScriptContext again(kTestHeapMb);
        std::fprintf(stderr, "again %s\n", again.Valid() ? "valid" : "refused");
        // Nor is an engine made.
        CoInitialize(nullptr);
        IActiveScript* engine = nullptr;
        HRESULT hr = CoCreateInstance(CLSID_JavaScriptEngine, nullptr, CLSCTX_ALL, IID_IActiveScript,
                                      reinterpret_cast<void**>(&engine));
        std::exit(again.Valid() || again.Run(u"1") || SUCCEEDED(hr) || engine ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "again refused");
}

void ReportFatal(const char* text) { std::fprintf(stderr, "hook: %s\n", text); }

TEST(ScriptRuntimeLife, AFatalErrorGoesToTheProgramsHookAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::SetScriptFatalHook(ReportFatal);
        ScriptContext c(kTestHeapMb);
        c.AddFunction(u"misuse", [](const std::vector<VARIANT>&, VARIANT*) {
          (void)v8::MaybeLocal<v8::Value>().ToLocalChecked();
        });
        c.Run(u"misuse()");
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "hook: JavaScript runtime fatal error in v8::ToLocalChecked");
}

}  // namespace script_runtime_tests
