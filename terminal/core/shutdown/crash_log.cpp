// The crash log: a fault signal on any thread appends a report to the log next to the
// program file, then lets the application close its connections under a hard bound and
// ends the process with the fault's signal.
//
// Everything run from the handler is async-signal-safe: the report is the platform's fault
// report (platform/faultreport.h), prepared at installation so nothing is loaded later.
#include "core/shutdown/shutdown.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/faultreport.h"
#include "platform/scriptruntime.h"

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFaultSignalCount = static_cast<int>(sizeof kFaultSignals / sizeof kFaultSignals[0]);

char g_szLogPath[1024];
struct sigaction g_prevActions[kFaultSignalCount];
bool g_bInstalled = false;
std::atomic<long> g_nCrashThread{0};  // the thread writing a report, 0 = none
volatile sig_atomic_t g_nFaultSignal = 0;
alignas(16) char g_altStack[64 * 1024];
// The text of a fatal error of the script runtime, kept by its hook for the report that the
// runtime's abort then writes.
char g_szScriptFatal[1024];

// Ends the process with the fault's signal and its default action.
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

// The hard bound: whatever the report or the hook is doing, the process ends.
void OnCrashBound(int) {
  const int nSignal = g_nFaultSignal != 0 ? static_cast<int>(g_nFaultSignal) : SIGABRT;
  EndWithSignal(nSignal);
}

int SignalSlot(int nSignal) {
  for (int i = 0; i < kFaultSignalCount; ++i)
    if (kFaultSignals[i] == nSignal) return i;
  return -1;
}

void OnFaultSignal(int nSignal, siginfo_t* pInfo, void* pContext) {
  const long tid = ::syscall(SYS_gettid);
  long expected = 0;
  if (!g_nCrashThread.compare_exchange_strong(expected, tid)) {
    // A fault inside the report or the hook ends at once; another thread's fault waits
    // for the first report, which ends the process.
    if (expected == tid) EndWithSignal(nSignal);
    for (;;) ::pause();
  }
  g_nFaultSignal = nSignal;
  struct sigaction bound {};
  bound.sa_handler = OnCrashBound;
  sigemptyset(&bound.sa_mask);
  ::sigaction(SIGALRM, &bound, nullptr);
  ::alarm(kCrashReportBoundSec);

  // The report first: whatever the hook does afterwards, it is on disk.
  int fd = ::open(g_szLogPath, O_WRONLY | O_CREAT | O_APPEND | O_SYNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    platform::fault::WriteFaultReport(fd, nSignal, pInfo, pContext, g_szScriptFatal);
    ::close(fd);
  }

  if (CIFTivExceptionHandle* pHook = GetTivExceptionHandler()) pHook->OnTivUnhandledException();

  // A previous handler of the program's own gets the fault next; else the default.
  const int slot = SignalSlot(nSignal);
  if (slot >= 0) {
    const struct sigaction& prev = g_prevActions[slot];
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

// The script runtime's fatal-error hook: it runs just before the runtime aborts.
void OnScriptFatal(const char* pszText) {
  size_t n = 0;
  while (pszText != nullptr && pszText[n] != '\0' && n < sizeof g_szScriptFatal - 1) {
    g_szScriptFatal[n] = pszText[n];
    ++n;
  }
  g_szScriptFatal[n] = '\0';
}

struct CCrashLogInstaller {
  CCrashLogInstaller() { InstallCrashLog(); }
};
CCrashLogInstaller g_installer;

}  // namespace

LPCSTR CrashExceptionName(DWORD dwCode) { return platform::fault::ExceptionCodeName(dwCode); }

DWORD CrashExceptionCode(int nSignal, int nSiCode) { return platform::fault::ExceptionCodeOfSignal(nSignal, nSiCode); }

CString CrashLogPathFor(LPCSTR lpszProgram) {
  CString path = lpszProgram != nullptr ? lpszProgram : "";
  const int nSlash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  const int nDot = path.ReverseFind('.');
  if (nDot > nSlash) path = path.Left(nDot);
  return path + ".LOG";
}

void SetCrashLogPath(LPCSTR lpszPath) {
  std::strncpy(g_szLogPath, lpszPath != nullptr ? lpszPath : "", sizeof g_szLogPath - 1);
  g_szLogPath[sizeof g_szLogPath - 1] = '\0';
}

LPCSTR GetCrashLogPath() { return g_szLogPath; }

void InstallCrashLog() {
  if (!g_bInstalled) {
    char exe[900];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    SetCrashLogPath(CrashLogPathFor(exe));
    platform::fault::PrepareFaultReport();
    stack_t ss {};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);
    platform::SetScriptFatalHook(OnScriptFatal);
  }
  struct sigaction action {};
  action.sa_sigaction = OnFaultSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kFaultSignalCount; ++i) {
    struct sigaction prev {};
    ::sigaction(kFaultSignals[i], &action, &prev);
    // A re-install keeps the handler that was there before the first one.
    if (!g_bInstalled) g_prevActions[i] = prev;
  }
  g_bInstalled = true;
}
