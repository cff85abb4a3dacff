// The crash log: a fault signal on any thread appends a report to the log next to the
// program file, then lets the application close its connections under a hard bound and
// ends the process with the fault's signal.
//
// Everything run from the handler is async-signal-safe: the report is formatted into a
// stack buffer by hand and written with write(2); module paths come from reading
// /proc/self/maps; the date uses the local-time offset taken at installation; the back
// trace and the system text are prepared at installation so nothing is loaded later.
#include "core/shutdown/shutdown.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

#include "platform/scriptruntime.h"

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFaultSignalCount = static_cast<int>(sizeof kFaultSignals / sizeof kFaultSignals[0]);

char g_szLogPath[1024];
char g_szOsText[100];
long g_nLocalOffset = 0;  // seconds east of UTC at installation
struct sigaction g_prevActions[kFaultSignalCount];
bool g_bInstalled = false;
std::atomic<long> g_nCrashThread{0};  // the thread writing a report, 0 = none
volatile sig_atomic_t g_nFaultSignal = 0;
alignas(16) char g_altStack[64 * 1024];
// The text of a fatal error of the script runtime, kept by its hook for the report that the
// runtime's abort then writes.
char g_szScriptFatal[1024];

struct CODE_NAME {
  DWORD dwCode;
  const char* pszName;
};
constexpr CODE_NAME kCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    {0x40000015, "FATAL_APP_EXIT"},
};

const char* SignalName(int nSignal) {
  switch (nSignal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "";
  }
}

// A line buffer filled without the C library's formatting.
class CReportLine {
 public:
  CReportLine& Text(const char* psz) {
    while (psz != nullptr && *psz != '\0' && m_nLen < kSize) m_sz[m_nLen++] = *psz++;
    return *this;
  }
  CReportLine& Hex(unsigned long long v, int nWidth) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v != 0 && n < 16);
    for (int i = n; i < nWidth && m_nLen < kSize; ++i) m_sz[m_nLen++] = '0';
    while (n > 0 && m_nLen < kSize) m_sz[m_nLen++] = digits[--n];
    return *this;
  }
  CReportLine& Dec(long long v, int nWidth) {
    char digits[24];
    int n = 0;
    const bool bNegative = v < 0;
    unsigned long long u = bNegative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0 && n < 24);
    if (bNegative && m_nLen < kSize) m_sz[m_nLen++] = '-';
    for (int i = n; i < nWidth && m_nLen < kSize; ++i) m_sz[m_nLen++] = '0';
    while (n > 0 && m_nLen < kSize) m_sz[m_nLen++] = digits[--n];
    return *this;
  }
  void WriteTo(int fd) {
    size_t nDone = 0;
    while (nDone < m_nLen) {
      ssize_t n = ::write(fd, m_sz + nDone, m_nLen - nDone);
      if (n <= 0) break;
      nDone += static_cast<size_t>(n);
    }
    m_nLen = 0;
  }

 private:
  static constexpr size_t kSize = 1024;
  char m_sz[kSize];
  size_t m_nLen = 0;
};

// The module of an address from /proc/self/maps: its path, its load base (start of
// its mapping at file offset 0). False when the address is in no file mapping.
bool FindModule(unsigned long long nAddr, char* pszPath, size_t nPathSize, unsigned long long& nBase) {
  pszPath[0] = '\0';
  nBase = 0;
  int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[4096];
  char line[512];
  size_t nLine = 0;
  char basePath[512] = "";
  unsigned long long nLastBase = 0;
  bool bFound = false;
  auto handleLine = [&](char* psz) {
    // start-end perms offset dev inode path
    unsigned long long start = 0, end = 0, offset = 0;
    char* p = psz;
    auto hex = [&p]() {
      unsigned long long v = 0;
      for (;; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') v = v * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') v = v * 16 + static_cast<unsigned>(c - 'a' + 10);
        else break;
      }
      return v;
    };
    auto skipField = [&p]() {
      while (*p != '\0' && *p != ' ') ++p;
      while (*p == ' ') ++p;
    };
    start = hex();
    if (*p == '-') ++p;
    end = hex();
    while (*p == ' ') ++p;
    skipField();  // perms
    offset = hex();
    while (*p == ' ') ++p;
    skipField();  // dev
    skipField();  // inode
    const char* path = p;
    if (*path != '/') return;
    if (offset == 0) {
      nLastBase = start;
      std::strncpy(basePath, path, sizeof basePath - 1);
      basePath[sizeof basePath - 1] = '\0';
    }
    if (nAddr >= start && nAddr < end) {
      std::strncpy(pszPath, path, nPathSize - 1);
      pszPath[nPathSize - 1] = '\0';
      nBase = std::strcmp(basePath, path) == 0 ? nLastBase : start - offset;
      bFound = true;
    }
  };
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && !bFound; ++i) {
      if (chunk[i] == '\n') {
        line[nLine] = '\0';
        handleLine(line);
        nLine = 0;
      } else if (nLine < sizeof line - 1) {
        line[nLine++] = chunk[i];
      }
    }
    if (bFound) break;
  }
  ::close(fd);
  return bFound;
}

// Local calendar date and time of a UTC time with a fixed offset.
void LocalCivilTime(long long t, int& year, int& month, int& day, int& hour, int& minute) {
  long long days = t / 86400;
  long long secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs % 3600 / 60);
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void WriteReport(int fd, int nSignal, const siginfo_t* pInfo, const ucontext_t* pContext) {
  CReportLine line;
  const DWORD dwCode = CrashExceptionCode(nSignal, pInfo != nullptr ? pInfo->si_code : 0);
  unsigned long long nPc = 0;
#if defined(__x86_64__)
  const greg_t* r = pContext != nullptr ? pContext->uc_mcontext.gregs : nullptr;
  if (r != nullptr) nPc = static_cast<unsigned long long>(r[REG_RIP]);
#endif
  if (nPc == 0 && pInfo != nullptr) nPc = reinterpret_cast<unsigned long long>(pInfo->si_addr);

  line.Text("//=====================================================\n").WriteTo(fd);
  line.Text("Exception code: S[").Hex(dwCode, 8).Text(" ").Text(CrashExceptionName(dwCode)).Text("]E\n").WriteTo(fd);
  line.Text("Signal: S[").Dec(nSignal, 0).Text(" ").Text(SignalName(nSignal)).Text(" code ")
      .Dec(pInfo != nullptr ? pInfo->si_code : 0, 0).Text(" thread ").Dec(::syscall(SYS_gettid), 0).Text("]E\n")
      .WriteTo(fd);
  char szModule[512];
  unsigned long long nBase = 0;
  const bool bModule = FindModule(nPc, szModule, sizeof szModule, nBase);
  // Section 01 is the whole loaded image; the offset is from its load base.
  line.Text("Fault address: S[").Hex(nPc, 16).Text(" ").Hex(bModule ? 1 : 0, 2).Text(":")
      .Hex(bModule ? nPc - nBase : 0, 16).Text("]E\n").WriteTo(fd);
  line.Text("Fault Directory: S[").Text(bModule ? szModule : "").Text("]E\n").WriteTo(fd);
  if (pInfo != nullptr && (nSignal == SIGSEGV || nSignal == SIGBUS))
    line.Text("Access address: S[").Hex(reinterpret_cast<unsigned long long>(pInfo->si_addr), 16).Text("]E\n").WriteTo(fd);

  int year, month, day, hour, minute;
  LocalCivilTime(static_cast<long long>(::time(nullptr)) + g_nLocalOffset, year, month, day, hour, minute);
  line.Text("System Date: S[").Dec(year, 4).Text("/").Dec(month, 2).Text("/").Dec(day, 2).Text("]E\n").WriteTo(fd);
  line.Text("System Time: S[").Dec(hour, 2).Text(":").Dec(minute, 2).Text("]E\n").WriteTo(fd);
  line.Text("OS Info: S[").Text(g_szOsText).Text("]E\n").WriteTo(fd);
  if (g_szScriptFatal[0] != '\0') line.Text("Script fatal error: S[").Text(g_szScriptFatal).Text("]E\n").WriteTo(fd);

  line.Text("\nRegisters:\n").WriteTo(fd);
#if defined(__x86_64__)
  if (r != nullptr) {
    static constexpr struct {
      const char* name;
      int reg;
    } kRegs[] = {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
                 {"RDI", REG_RDI}, {"R8", REG_R8},   {"R9", REG_R9},   {"R10", REG_R10}, {"R11", REG_R11},
                 {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}};
    for (const auto& reg : kRegs)
      line.Text(reg.name).Text(":").Hex(static_cast<unsigned long long>(r[reg.reg]), 16).Text("\n").WriteTo(fd);
    const unsigned long long csgsfs = static_cast<unsigned long long>(r[REG_CSGSFS]);
    line.Text("CS:RIP:").Hex(csgsfs & 0xFFFF, 4).Text(":").Hex(static_cast<unsigned long long>(r[REG_RIP]), 16)
        .Text("\n").WriteTo(fd);
    line.Text("RSP:").Hex(static_cast<unsigned long long>(r[REG_RSP]), 16).Text("  RBP:")
        .Hex(static_cast<unsigned long long>(r[REG_RBP]), 16).Text("\n").WriteTo(fd);
    line.Text("FS:").Hex((csgsfs >> 32) & 0xFFFF, 4).Text("  GS:").Hex((csgsfs >> 16) & 0xFFFF, 4).Text("\n").WriteTo(fd);
    line.Text("Flags:").Hex(static_cast<unsigned long long>(r[REG_EFL]), 8).Text("\n").WriteTo(fd);
  }
#endif

  line.Text("\nCall stack:\n").WriteTo(fd);
  void* frames[64];
  const int nFrames = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, nFrames, fd);
}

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
    WriteReport(fd, nSignal, pInfo, static_cast<const ucontext_t*>(pContext));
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

void PrepareStaticParts() {
  // Local-time offset, system text, and the unwinder loaded before any fault.
  ::tzset();
  const time_t now = ::time(nullptr);
  struct tm local {};
  if (::localtime_r(&now, &local) != nullptr) g_nLocalOffset = local.tm_gmtoff;
  struct utsname un {};
  g_szOsText[0] = '\0';
  if (::uname(&un) == 0) {
    // Cut at 99 characters as the report line allows.
    size_t n = 0;
    for (const char* part : {static_cast<const char*>(un.sysname), " ", static_cast<const char*>(un.release), " ",
                             static_cast<const char*>(un.machine)})
      for (; *part != '\0' && n < sizeof g_szOsText - 1; ++part) g_szOsText[n++] = *part;
    g_szOsText[n] = '\0';
  }
  void* frames[4];
  (void)::backtrace(frames, 4);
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

LPCSTR CrashExceptionName(DWORD dwCode) {
  for (const CODE_NAME& entry : kCodeNames)
    if (entry.dwCode == dwCode) return entry.pszName;
  return "";
}

DWORD CrashExceptionCode(int nSignal, int nSiCode) {
  switch (nSignal) {
    case SIGSEGV: return 0xC0000005;
    case SIGBUS: return nSiCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL: return nSiCode == ILL_PRVOPC || nSiCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
      switch (nSiCode) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090;
      }
    case SIGABRT: return 0x40000015;
    default: return 0;
  }
}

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
    PrepareStaticParts();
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
