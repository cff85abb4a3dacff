#pragma once
// The pieces of a fault report that a fault-signal handler may use: everything here but
// PrepareFaultReport is async-signal-safe (no allocation, no locks, no stdio). A report is
// formatted line by line into a stack buffer and written with write(2).
#include <csignal>
#include <cstddef>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace platform::fault {

// One line filled without the C library's formatting.
class PLATFORM_BASE_API ReportLine {
 public:
  ReportLine& Text(const char* psz);
  ReportLine& Hex(unsigned long long v, int nWidth);
  ReportLine& Dec(long long v, int nWidth);
  // Writes the line and empties it.
  void WriteTo(int fd);

 private:
  static constexpr size_t kSize = 1024;
  char m_sz[kSize];
  size_t m_nLen = 0;
};

// The module of an address from /proc/self/maps: its path and its load base (the start of
// its mapping at file offset 0). False when the address is in no file mapping.
PLATFORM_BASE_API bool FindModule(unsigned long long nAddr, char* pszPath, size_t nPathSize,
                                  unsigned long long& nBase);

// The local calendar time of a UTC time (seconds) moved by a fixed offset.
PLATFORM_BASE_API void LocalCivilTime(long long t, int& year, int& month, int& day, int& hour, int& minute,
                                      int& second);

// Takes what a handler cannot take later: the local-time offset, the system's text and the
// unwinder loaded. Run once before any fault (not in a handler).
PLATFORM_BASE_API void PrepareFaultReport();
// Seconds east of UTC at preparation.
PLATFORM_BASE_API long PreparedLocalOffset();
// "sysname release machine", at most 99 characters.
PLATFORM_BASE_API const char* PreparedSystemText();

// The exception code that stands for a fault signal and its si_code, and the code's name.
PLATFORM_BASE_API DWORD ExceptionCodeOfSignal(int nSignal, int nSiCode);
PLATFORM_BASE_API const char* ExceptionCodeName(DWORD dwCode);

// The report of one fault: exception code, signal, fault address with its module, the
// address accessed, the local date and time, the system, the script runtime's fatal text
// when one is given, the registers and the call stack.
PLATFORM_BASE_API void WriteFaultReport(int fd, int nSignal, const siginfo_t* pInfo, const void* pContext,
                                        const char* pszScriptFatal);

}  // namespace platform::fault
