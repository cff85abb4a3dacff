// The end of the terminal: the crash log written by a faulting child process (also when
// the application's hook hangs, and with the script runtime's text after its fatal error), the bounded close of the connection threads and the
// restart count-down.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <v8.h>

#include "core/connection/relogin.h"
#include "core/shutdown/shutdown.h"
#include "core/protocol/window_messages.h"
#include "gateway/commthread.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/scriptruntime.h"
#include "platform/testing/display.h"

namespace {

// ---------------------------------------------------------------------------------------
// Crash log

class HangingHook : public CIFTivExceptionHandle {
 public:
  // Never returns, so the child can end with its signal only if the crash path does not wait for
  // the hook without a limit.
  void OnTivUnhandledException() override {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
};

// Reads the crash log from inside the hook and leaves the verdict in a second file, because the
// parent process cannot see the child's memory.
class MarkerHook : public CIFTivExceptionHandle {
 public:
  explicit MarkerHook(std::string path) : path_(std::move(path)) {}
  void OnTivUnhandledException() override {
    // The report must already be complete when the hook runs.
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    const bool complete = ss.str().find("Call stack:") != std::string::npos;
    std::ofstream(path_ + ".hook") << (complete ? "after-report" : "before-report");
  }

 private:
  std::string path_;
};

// The volatile pointer keeps the compiler from dropping the write, and noinline keeps the fault in
// a function of its own.
[[gnu::noinline]] void NullWrite() {
  volatile int* p = nullptr;
  *p = 1;
}
// Volatile operands force the division to happen at run time, where an integer division by zero
// raises SIGFPE on x86.
[[gnu::noinline]] void IntDivide() {
  volatile int zero = 0;
  volatile int seven = 7;
  volatile int r = seven / zero;
  (void)r;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets a temporary folder. The crash happens in a forked child that writes its log
// there, and the parent then judges the wait status and the file.
class CrashLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/crashlogXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // rmdir removes only an empty folder, so both possible files go first; removing one that does
    // not exist does no harm.
    for (const char* name : {"/crash.LOG", "/crash.LOG.hook"}) std::remove((dir_ + name).c_str());
    ::rmdir(dir_.c_str());
  }
  // Runs fn in a child with the crash log pointed at the temp folder; answers the wait
  // status (the child is killed, and the test fails, when it does not end by itself).
  int RunChild(void (*fn)(), int hookKind, bool onWorkerThread) {
    const std::string log = dir_ + "/crash.LOG";
    const pid_t pid = ::fork();
    if (pid == 0) {
      // A core size of zero keeps the intended crashes from leaving core files.
      struct rlimit none {};
      ::setrlimit(RLIMIT_CORE, &none);
      SetCrashLogPath(log.c_str());
      // Static or never deleted, so whichever hook is chosen still exists when the crash calls it.
      static HangingHook hanging;
      static MarkerHook* marker = new MarkerHook(log);
      // The cast gives the branches of the conditional a common type; kind 0 sets no hook.
      SetTivExceptionHandler(hookKind == 1 ? static_cast<CIFTivExceptionHandle*>(&hanging)
                             : hookKind == 2 ? marker : nullptr);
      InstallCrashLog();
      // On a worker the fault is raised outside the child's main thread, which sits in join
      // meanwhile. Should fn return on either path, _exit(0) ends the child without running the
      // exit handlers and static destructors copied from the parent, and the caller's WIFSIGNALED
      // check fails.
      if (onWorkerThread) {
        std::thread t(fn);
        t.join();
      } else {
        fn();
      }
      ::_exit(0);
    }
    int status = 0;
    // 600 polls of 50 ms give the child about 30 seconds. WNOHANG returns 0 while it still runs;
    // after the last poll it is killed and reaped by a blocking wait.
    for (int i = 0; i < 600; ++i) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "the crashed child did not end";
    return status;
  }
  std::string dir_;
};

TEST_F(CrashLogTest, FaultingChildWritesTheReportAndEndsWithItsSignal) {
  struct Case {
    const char* name;
    void (*fn)();
    int hook;  // 0 none, 1 hangs forever, 2 checks the report is on disk first
    bool worker;
    int signal;
    const char* codeLine;
  };
  // The expected code is the Windows exception code that the log gives for the signal. The three
  // rows also vary the hook and the faulting thread, so a hanging hook is tried together with a
  // worker.
  const Case cases[] = {
      {"null write", NullWrite, 0, false, SIGSEGV, "Exception code: S[C0000005 ACCESS_VIOLATION]E\n"},
      {"divide on a worker, hook hangs", IntDivide, 1, true, SIGFPE, "Exception code: S[C0000094 INT_DIVIDE_BY_ZERO]E\n"},
      {"abort, hook after report", [] { ::abort(); }, 2, false, SIGABRT, "Exception code: S[40000015 FATAL_APP_EXIT]E\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = dir_ + "/crash.LOG";
    { std::ofstream(log) << "earlier report\n"; }
    // The block above closed its stream, so the earlier line is on disk before the child starts.
    const int status = RunChild(c.fn, c.hook, c.worker);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const std::string text = ReadAll(log);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test: the old line first, then the separator of the new report.
    EXPECT_EQ(text.rfind("earlier report\n//=====================================================\n", 0), 0u)
        << "appended to what was there";
    EXPECT_NE(text.find(c.codeLine), std::string::npos) << text;
    EXPECT_NE(text.find("Signal: S[" + std::to_string(c.signal) + " "), std::string::npos);
    for (const char* part : {"Fault address: S[", "System Date: S[", "System Time: S[", "OS Info: S[Linux ",
                             "\nRegisters:\nRAX:", "CS:RIP:", "Flags:", "\nCall stack:\n"})
      EXPECT_NE(text.find(part), std::string::npos) << part;
    // The null write has a memory address to report: p is null, hence sixteen zeros.
    if (c.signal == SIGSEGV) {
      EXPECT_NE(text.find("terminal_tests]E\n"), std::string::npos) << "the module of the fault: " << text;
      EXPECT_NE(text.find("Access address: S[0000000000000000]E"), std::string::npos);
    }
    // Searching from the heading onwards keeps the module name in the fault address from passing
    // for a stack entry. If the heading is missing, stack is npos and the search fails too.
    const size_t stack = text.find("\nCall stack:\n");
    EXPECT_NE(text.find("terminal_tests(", stack), std::string::npos) << "a back trace follows";
    // Lines end in a bare line feed.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    if (c.hook == 2) {
      EXPECT_EQ(ReadAll(log + ".hook"), "after-report");
    }
    std::remove(log.c_str());
  }
}

// V8 misused inside a script: the runtime's fatal-error handler, its hook, then SIGABRT.
[[gnu::noinline]] void ScriptRuntimeFatal() {
  // ToLocalChecked on an empty MaybeLocal is a fatal error for V8, not a C++ exception, so it does
  // not come back to the caller. Registering it as a script function makes it happen while a
  // script is running.
  platform::ScriptContext context(platform::kScriptHeapLimitMinMb);
  context.AddFunction(u"misuse", [](const std::vector<VARIANT>&, VARIANT*) {
    (void)v8::MaybeLocal<v8::Value>().ToLocalChecked();
  });
  context.Run(u"misuse()");
}

TEST_F(CrashLogTest, AFatalErrorOfTheScriptRuntimeLeavesItsTextInTheReport) {
  const std::string log = dir_ + "/crash.LOG";
  const int status = RunChild(ScriptRuntimeFatal, 0, false);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const std::string text = ReadAll(log);
  // The runtime's failure ends in SIGABRT, so the code is the same as for a plain abort; the extra
  // line with V8's text tells the two apart.
  EXPECT_NE(text.find("Exception code: S[40000015 FATAL_APP_EXIT]E\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Script fatal error: S[JavaScript runtime fatal error in v8::ToLocalChecked"), std::string::npos)
      << text;
  std::remove(log.c_str());
}

TEST(CrashLogNames, PathsAndCodes) {
  // Only the last extension of the file name is replaced: a.b.c gives a.b.LOG. The dot in the
  // folder v1.2 does not count, and a name without an extension gets .LOG appended.
  const std::pair<const char*, const char*> paths[] = {
      {"/opt/F/terminal.exe", "/opt/F/terminal.LOG"},
      {"/opt/F/terminal", "/opt/F/terminal.LOG"},
      {"/opt/v1.2/terminal", "/opt/v1.2/terminal.LOG"},
      {"/opt/F/a.b.c", "/opt/F/a.b.LOG"},
  };
  for (const auto& [program, log] : paths) EXPECT_STREQ((LPCSTR)CrashLogPathFor(program), log) << program;
  EXPECT_STREQ(CrashExceptionName(0xC00000FD), "STACK_OVERFLOW");
  EXPECT_STREQ(CrashExceptionName(0x80000001), "GUARD_PAGE");
  // An unknown code gives an empty string, not a null pointer.
  EXPECT_STREQ(CrashExceptionName(0x12345678), "");
  // The signal alone does not settle the code; the second argument, the signal's si_code, does.
  // SIGFPE gives C000008E here for a floating-point division, but C0000094 for the integer one
  // above.
  EXPECT_EQ(CrashExceptionCode(SIGFPE, FPE_FLTDIV), 0xC000008Eu);
  EXPECT_EQ(CrashExceptionCode(SIGBUS, BUS_ADRALN), 0x80000002u);
}

// ---------------------------------------------------------------------------------------
// Bounded close of the connections

enum class ThreadKind { Quick, Stuck, ClosesFromItself };

// A connection thread whose Run is replaced, so it ends in one of three ways chosen by the test.
// The atomic flags are shared between the test's thread and this one.
class TestCommThread : public CCommThread {
 public:
  TestCommThread(ThreadKind kind, CMainFrame* frame) : CCommThread(CONN_KIND_TIVSVR, 0), kind_(kind), frame_(frame) {}

  int Run() override {
    MSG msg;
    ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before ready
    // Set after the PeekMessage call, because a message posted to a thread that has no queue yet
    // would be lost.
    ready = true;
    switch (kind_) {
      case ThreadKind::Quick:
        // GetMessage returns 0 for WM_QUIT, which ends the loop and the thread.
        while (::GetMessage(&msg, nullptr, 0, 0) > 0) {
        }
        break;
      // Never looks at its queue, so a quit message has no effect and only release lets it end.
      case ThreadKind::Stuck:
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        break;
      // Waits for go because the test fills in result first; the close then runs on one of the
      // very threads it is closing.
      case ThreadKind::ClosesFromItself:
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        *result = frame_->CloseConnectionsBounded(20000, TRUE);
        break;
    }
    return 0;
  }
  int ExitInstance() override { return 0; }

  std::atomic<bool> ready{false};
  std::atomic<bool> release{false};
  std::atomic<bool> go{false};
  std::atomic<int>* result = nullptr;

 private:
  ThreadKind kind_;
  CMainFrame* frame_;
};

class ShutdownFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
  }
  // Adds a connected own-server entry with a running thread but no host behind it. The entry is
  // filled in before CreateThread, and the call returns once the thread has its queue, so a test
  // can close it straight away.
  TestCommThread* Start(ThreadKind kind) {
    auto* entry = new CONNECTION_ENTRY;
    auto* thread = new TestCommThread(kind, frame_);
    // The thread gets the entry's own thread field, the one AllCleared watches for null.
    thread->SetNetworkInfo(nullptr, entry->ThreadSlot());
    entry->pThread = thread;
    entry->bThreadStarted = 1;
    entry->nState = CONN_CONNECTED;
    frame_->m_ConnList.Add(entry);
    EXPECT_TRUE(thread->CreateThread());
    while (!thread->ready) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return thread;
  }
  bool AllCleared() {
    for (int i = 0; i < frame_->m_ConnList.GetCount(); ++i)
      if (frame_->m_ConnList.GetAt(i)->GetThread() != nullptr) return false;
    return true;
  }
  // Waits at most about 10 seconds (2000 times 5 ms) and returns either way, so callers check
  // AllCleared afterwards.
  void WaitCleared() {
    for (int i = 0; i < 2000 && !AllCleared(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(ShutdownFrameTest, BothConnectionsCloseWithinTheBound) {
  Start(ThreadKind::Quick);
  Start(ThreadKind::Quick);
  // The result is the number of threads still running at the bound, so 0 means both ended.
  EXPECT_EQ(frame_->CloseConnectionsBounded(10000, FALSE), 0);
  EXPECT_TRUE(AllCleared()) << "both threads gone and their fields cleared";
}

TEST_F(ShutdownFrameTest, AThreadThatWillNotEndIsLeftAtTheBound) {
  Start(ThreadKind::Quick);
  TestCommThread* stuck = Start(ThreadKind::Stuck);
  EXPECT_EQ(frame_->CloseConnectionsBounded(200, FALSE), 1) << "the call returns with the stuck one counted";
  // Entry 0 is the quick thread, added first; one stuck thread does not keep the other from being
  // closed.
  EXPECT_EQ(frame_->m_ConnList.GetAt(0)->GetThread(), nullptr);
  // The thread must end before the test does, since it still works with the frame's entry.
  stuck->release = true;
  WaitCleared();
  EXPECT_TRUE(AllCleared());
}

TEST_F(ShutdownFrameTest, TheCallingThreadIsNeverWaitedFor) {
  // As from the crash hook on a faulting communication thread.
  std::atomic<int> result{-1};
  Start(ThreadKind::Quick);
  TestCommThread* self = Start(ThreadKind::ClosesFromItself);
  // The pointer is stored before go is raised, so the thread cannot write through a null pointer.
  self->result = &result;
  self->go = true;
  // result starts at -1 and is written before the thread leaves Run, so once the fields are
  // cleared a 0 can only come from the finished call.
  WaitCleared();
  EXPECT_TRUE(AllCleared());
  EXPECT_EQ(result.load(), 0) << "the other thread ended, the caller was skipped";
}

TEST_F(ShutdownFrameTest, CloseWithoutAConnectedOwnServerPostsTheExitAtOnce) {
  // An exchange-API entry logged in and an own-server entry not connected: no log-out
  // to wait for, so 2074 is posted and timer 202 is not started.
  for (auto [kind, state] : {std::pair{CONN_KIND_CTPAPI, CONN_CONNECTED}, std::pair{CONN_KIND_TIVSVR, CONN_LOST}}) {
    // The entry has a kind and a state but no thread: these two fields are what the close has to
    // decide by.
    auto* entry = new CONNECTION_ENTRY;
    entry->nKind = kind;
    entry->nState = state;
    frame_->m_ConnList.Add(entry);
  }
  frame_->BeginProgramClose();
  MSG msg;
  EXPECT_TRUE(::PeekMessage(&msg, frameWnd_, WM_TIV_EXIT_PROGRAM, WM_TIV_EXIT_PROGRAM, PM_REMOVE));
  // Other timers may be due in the frame window; only the log-out timer counts against the test.
  EXPECT_FALSE(::PeekMessage(&msg, frameWnd_, WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.wParam == kLogoutWaitTimer);
  EXPECT_EQ(frame_->m_bLogoutWaitRunning, 0);
  EXPECT_TRUE(::IsWindow(frameWnd_)) << "the frame stays until the exit message is handled";
}

// ---------------------------------------------------------------------------------------
// Restart count-down

// The program folder the tests start in, for the screenshot.
const std::string g_startFolder = std::filesystem::current_path().string();

// Drives the modal dialog from within, since DoModal blocks the test. The messages posted during
// OnInitDialog wait in the queue until the modal loop takes them, so the count-down runs without
// waiting for real seconds.
class CountdownProbe : public CReLoginConfirmDlg {
 public:
  using CReLoginConfirmDlg::CReLoginConfirmDlg;
  enum Action { Ticks, PressStart, Escape } action = Ticks;
  std::vector<CString> texts;

  BOOL OnInitDialog() override {
    BOOL r = CReLoginConfirmDlg::OnInitDialog();
    // Records the opening text before any tick, so texts[0] is the 3-second line.
    Record();
    // Three ticks take the count from 3 through 2 and 1 to 0, where the dialog ends by itself with
    // IDOK.
    if (action == Ticks)
      for (int i = 0; i < 3; ++i) PostMessage(WM_TIMER, kReLoginCountdownTimer, 0);
    else if (action == PressStart)
      PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    else
      PostMessage(WM_COMMAND, IDCANCEL, 0);
    return r;
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // The base class handles the tick first, so the text recorded below is already the new one. A
    // tick may also end the dialog, hence the check that the window still exists.
    LRESULT r = CReLoginConfirmDlg::WindowProc(msg, wParam, lParam);
    if (msg == WM_TIMER && wParam == kReLoginCountdownTimer && ::IsWindow(m_hWnd)) {
      Record();
      // Two texts exist after the first tick, so the picture is taken once and shows 2 seconds
      // left.
      if (texts.size() == 2) {
        const std::string dir = g_startFolder + "/screenshots/terminal/shutdown";
        std::filesystem::create_directories(dir);
        ShowWindow(SW_SHOW);
        UpdateWindow();
        platform::test::CaptureWindowToPng(m_hWnd, dir + "/restart_countdown.png");
      }
    }
    return r;
  }
  void Record() {
    CString text;
    GetDlgItemText(IDC_RELOGIN_COUNTDOWN, text);
    texts.push_back(text);
  }
};

TEST_F(ShutdownFrameTest, CountdownEndsByItselfOrByTheUser) {
  struct Case {
    CountdownProbe::Action action;
    INT_PTR result;
    int secondsLeft;
    std::vector<const char*> texts;
  };
  // Starting or cancelling before a tick leaves 3 seconds on the count; only the result tells
  // these two apart.
  const Case cases[] = {
      {CountdownProbe::Ticks, IDOK, 0, {"3秒后自动开始.", "2秒后自动开始.", "1秒后自动开始.", "0秒后自动开始."}},
      {CountdownProbe::PressStart, IDOK, 3, {"3秒后自动开始."}},
      {CountdownProbe::Escape, IDCANCEL, 3, {"3秒后自动开始."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    CountdownProbe dlg(frame_);
    // Must be set before DoModal, because OnInitDialog reads it.
    dlg.action = c.action;
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.GetSecondsLeft(), c.secondsLeft);
    // More texts than listed are accepted, but fewer stop the test here, before the loop could
    // index past the end.
    ASSERT_GE(dlg.texts.size(), c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_STREQ((LPCSTR)dlg.texts[i], c.texts[i]) << i;
  }
}

}  // namespace
