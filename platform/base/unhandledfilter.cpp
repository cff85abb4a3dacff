// The unhandled-exception filter over the fault signals, and the text crash dump.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/dbghelp.h"
#include "platform/faultreport.h"
#include "platform/winfile.h"

namespace {

// Turns fatal signals into a Windows-style unhandled-exception callback and writes a text report
// where Windows would write a minidump. SetUnhandledExceptionFilter installs one handler for the
// listed signals on its first call and stores the filter. On a fault the handler builds an
// EXCEPTION_RECORD and calls the filter, which can pass the same pointers to MiniDumpWriteDump.
// The signal number and siginfo pointer travel in ExceptionInformation[0] and [3], so both ends
// must keep that layout. Afterwards an earlier handler for the signal gets its turn, and then the
// process ends by that same signal.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFaultSignalCount = static_cast<int>(sizeof kFaultSignals / sizeof kFaultSignals[0]);

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
// Indexed like kFaultSignals: slot i is the action that kFaultSignals[i] had before installation.
struct sigaction g_prevActions[kFaultSignalCount];
bool g_bInstalled = false;
// Thread id of the first thread to fault, 0 until then. Nothing resets it, so the filter runs for
// one fault only.
std::atomic<long> g_nFaultThread{0};
volatile sig_atomic_t g_nFaultSignal = 0;
alignas(16) char g_altStack[64 * 1024];
char g_szScriptFatal[1024];

// The default action is restored and the signal unblocked first, because a signal stays blocked
// while its own handler runs and would otherwise just stay pending. If the process still lives,
// the exit code carries the signal: 128 + 11 = 139 for SIGSEGV.
[[noreturn]] void EndWithSignal(int nSignal) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(nSignal, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, nSignal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::kill(::getpid(), nSignal);
  ::raise(nSignal);
  ::_exit(128 + nSignal);
}

// Runs when the alarm expires during the filter; the process then ends with the fault's signal,
// not with SIGALRM.
void OnFilterBound(int) { EndWithSignal(g_nFaultSignal != 0 ? static_cast<int>(g_nFaultSignal) : SIGABRT); }

int SignalSlot(int nSignal) {
  for (int i = 0; i < kFaultSignalCount; ++i)
    if (kFaultSignals[i] == nSignal) return i;
  return -1;
}

void OnFaultSignal(int nSignal, siginfo_t* pInfo, void* pContext) {
  const long tid = ::syscall(SYS_gettid);
  long expected = 0;
  // A failed exchange puts the owning thread's id into expected. The same id means the filter
  // itself faulted; another id means a second thread faulted, which then waits here while the
  // first one finishes.
  if (!g_nFaultThread.compare_exchange_strong(expected, tid)) {
    if (expected == tid) EndWithSignal(nSignal);  // a fault inside the filter
    for (;;) ::pause();
  }
  g_nFaultSignal = nSignal;
  // The time limit is armed before the filter is called, so a filter that hangs cannot keep the
  // process alive.
  struct sigaction bound {};
  bound.sa_handler = OnFilterBound;
  sigemptyset(&bound.sa_mask);
  ::sigaction(SIGALRM, &bound, nullptr);
  ::alarm(kFaultFilterBoundSec);

  EXCEPTION_RECORD record{};
  record.ExceptionCode = platform::fault::ExceptionCodeOfSignal(nSignal, pInfo != nullptr ? pInfo->si_code : 0);
  record.ExceptionAddress = pInfo != nullptr ? pInfo->si_addr : nullptr;
  record.NumberParameters = 4;
  record.ExceptionInformation[0] = static_cast<ULONG_PTR>(nSignal);
  record.ExceptionInformation[1] = static_cast<ULONG_PTR>(pInfo != nullptr ? pInfo->si_code : 0);
  record.ExceptionInformation[2] = reinterpret_cast<ULONG_PTR>(pInfo != nullptr ? pInfo->si_addr : nullptr);
  // Points to data that is valid only while this handler runs, so a filter has to use it before it
  // returns.
  record.ExceptionInformation[3] = reinterpret_cast<ULONG_PTR>(pInfo);
  EXCEPTION_POINTERS pointers{&record, pContext};
  if (LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load()) filter(&pointers);

  const int slot = SignalSlot(nSignal);
  if (slot >= 0) {
    const struct sigaction& prev = g_prevActions[slot];
    // SA_SIGINFO tells which of the two handler members is in use. The alarm is cancelled first so
    // that the earlier handler runs without the filter's time limit.
    if ((prev.sa_flags & SA_SIGINFO) != 0 && prev.sa_sigaction != nullptr) {
      ::alarm(0);
      prev.sa_sigaction(nSignal, pInfo, pContext);
    } else if ((prev.sa_flags & SA_SIGINFO) == 0 && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
      ::alarm(0);
      prev.sa_handler(nSignal);
    }
  }
  EndWithSignal(nSignal);
}

// The executable mappings of the process, as /proc/self/maps lists them.
void WriteLoadedModules(int fd) {
  platform::fault::ReportLine line;
  line.Text("\nLoaded modules:\n").WriteTo(fd);
  int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  char chunk[4096];
  char text[600];
  size_t n = 0;
  auto flush = [&]() {
    text[n] = '\0';
    // start-end perms ...: only executable file mappings.
    const char* perms = std::strchr(text, ' ');
    // perms points at the space before the flags, so for " r-xp" perms[3] is the x. The slash test
    // drops mappings without a path, such as anonymous memory.
    if (perms != nullptr && perms[1] != '\0' && perms[2] != '\0' && perms[3] == 'x' && std::strchr(text, '/') != nullptr)
      line.Text(text).Text("\n").WriteTo(fd);
    n = 0;
  };
  for (;;) {
    const ssize_t got = ::read(maps, chunk, sizeof chunk);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      // Lines are put together across read boundaries; characters past the 599th of a line are
      // dropped.
      if (chunk[i] == '\n')
        flush();
      else if (n < sizeof text - 1)
        text[n++] = chunk[i];
    }
  }
  // Handles a last line that has no newline.
  if (n > 0) flush();
  ::close(maps);
}

}  // namespace

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  if (!g_bInstalled) {
    platform::fault::PrepareFaultReport();
    // The handler needs a stack of its own to run after a stack overflow. sigaltstack applies to
    // the calling thread.
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFaultSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kFaultSignalCount; ++i) ::sigaction(kFaultSignals[i], &action, &g_prevActions[i]);
    g_bInstalled = true;
  }
  // Later calls only swap the filter and return the previous one; null leaves the handler
  // installed with no filter to call.
  return g_filter.exchange(filter);
}

BOOL WINAPI MiniDumpWriteDump(HANDLE, DWORD, HANDLE hFile, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION exceptionParam,
                              PVOID, PVOID) {
  const int fd = platform::FileHandleDescriptor(hFile);
  if (fd < 0) return FALSE;
  int nSignal = 0;
  const siginfo_t* pInfo = nullptr;
  const void* pContext = nullptr;
  if (exceptionParam != nullptr && exceptionParam->ExceptionPointers != nullptr) {
    const EXCEPTION_POINTERS* pointers = exceptionParam->ExceptionPointers;
    // Fewer than four parameters means the record was not built by OnFaultSignal; the report then
    // gets signal 0 and no siginfo.
    if (const EXCEPTION_RECORD* record = pointers->ExceptionRecord; record != nullptr && record->NumberParameters >= 4) {
      nSignal = static_cast<int>(record->ExceptionInformation[0]);
      pInfo = reinterpret_cast<const siginfo_t*>(record->ExceptionInformation[3]);
    }
    pContext = pointers->ContextRecord;
  }
  platform::fault::WriteFaultReport(fd, nSignal, pInfo, pContext, g_szScriptFatal);
  WriteLoadedModules(fd);
  return TRUE;
}

namespace platform {

void SetScriptFatalText(const char* pszText) {
  size_t n = 0;
  // Null empties the text, and longer text is cut to 1023 characters. The fixed buffer means that
  // the crash path allocates nothing for it.
  while (pszText != nullptr && pszText[n] != '\0' && n < sizeof g_szScriptFatal - 1) {
    g_szScriptFatal[n] = pszText[n];
    ++n;
  }
  g_szScriptFatal[n] = '\0';
}

}  // namespace platform
