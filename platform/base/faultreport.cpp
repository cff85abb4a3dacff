// The async-signal-safe pieces of a fault report.
#include "platform/faultreport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <initializer_list>

namespace platform::fault {

namespace {

long g_nLocalOffset = 0;  // seconds east of UTC at preparation
char g_szOsText[100];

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

}  // namespace

ReportLine& ReportLine::Text(const char* psz) {
  while (psz != nullptr && *psz != '\0' && m_nLen < kSize) m_sz[m_nLen++] = *psz++;
  return *this;
}

ReportLine& ReportLine::Hex(unsigned long long v, int nWidth) {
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

ReportLine& ReportLine::Dec(long long v, int nWidth) {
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

void ReportLine::WriteTo(int fd) {
  size_t nDone = 0;
  while (nDone < m_nLen) {
    ssize_t n = ::write(fd, m_sz + nDone, m_nLen - nDone);
    if (n <= 0) break;
    nDone += static_cast<size_t>(n);
  }
  m_nLen = 0;
}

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

void LocalCivilTime(long long t, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  long long days = t / 86400;
  long long secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs % 3600 / 60);
  second = static_cast<int>(secs % 60);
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

void PrepareFaultReport() {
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

long PreparedLocalOffset() { return g_nLocalOffset; }

const char* PreparedSystemText() { return g_szOsText; }

const char* ExceptionCodeName(DWORD dwCode) {
  for (const CODE_NAME& entry : kCodeNames)
    if (entry.dwCode == dwCode) return entry.pszName;
  return "";
}

DWORD ExceptionCodeOfSignal(int nSignal, int nSiCode) {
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

void WriteFaultReport(int fd, int nSignal, const siginfo_t* pInfo, const void* pContextPointer,
                      const char* pszScriptFatal) {
  const auto* pContext = static_cast<const ucontext_t*>(pContextPointer);
  ReportLine line;
  const DWORD dwCode = ExceptionCodeOfSignal(nSignal, pInfo != nullptr ? pInfo->si_code : 0);
  unsigned long long nPc = 0;
#if defined(__x86_64__)
  const greg_t* r = pContext != nullptr ? pContext->uc_mcontext.gregs : nullptr;
  if (r != nullptr) nPc = static_cast<unsigned long long>(r[REG_RIP]);
#endif
  if (nPc == 0 && pInfo != nullptr) nPc = reinterpret_cast<unsigned long long>(pInfo->si_addr);

  line.Text("//=====================================================\n").WriteTo(fd);
  line.Text("Exception code: S[").Hex(dwCode, 8).Text(" ").Text(ExceptionCodeName(dwCode)).Text("]E\n").WriteTo(fd);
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

  int year, month, day, hour, minute, second;
  LocalCivilTime(static_cast<long long>(::time(nullptr)) + g_nLocalOffset, year, month, day, hour, minute, second);
  line.Text("System Date: S[").Dec(year, 4).Text("/").Dec(month, 2).Text("/").Dec(day, 2).Text("]E\n").WriteTo(fd);
  line.Text("System Time: S[").Dec(hour, 2).Text(":").Dec(minute, 2).Text("]E\n").WriteTo(fd);
  line.Text("OS Info: S[").Text(g_szOsText).Text("]E\n").WriteTo(fd);
  if (pszScriptFatal != nullptr && pszScriptFatal[0] != '\0')
    line.Text("Script fatal error: S[").Text(pszScriptFatal).Text("]E\n").WriteTo(fd);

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

}  // namespace platform::fault
