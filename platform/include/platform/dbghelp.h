#pragma once
// The unhandled-exception filter and crash dumps.
//
// SetUnhandledExceptionFilter installs a handler of the fault signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) of every thread, run on an alternate stack: it calls the filter
// with exception pointers that describe the fault (the record's code is the exception code
// of the signal; ContextRecord is the signal's ucontext_t), then hands the signal to the
// handler installed before it or ends the process with the signal. Whatever the filter does,
// the process ends within kFaultFilterBoundSec. A second fault during the filter ends it at
// once; faults of other threads wait for the first.
//
// MiniDumpWriteDump writes a text report of the fault in place of a minidump (the fault,
// the registers, the back trace and the loaded modules; no memory contents). Called from
// the filter, it is async-signal-safe.
#include "platform/export.h"
#include "platform/wintypes.h"

inline constexpr unsigned kFaultFilterBoundSec = 5;

#define EXCEPTION_MAXIMUM_PARAMETERS 15
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_EXECUTE_HANDLER 1

typedef struct _EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  struct _EXCEPTION_RECORD* ExceptionRecord;
  PVOID ExceptionAddress;
  DWORD NumberParameters;
  // [0] the signal, [1] its si_code, [2] the address accessed, [3] the signal's siginfo_t.
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

typedef struct _EXCEPTION_POINTERS {
  PEXCEPTION_RECORD ExceptionRecord;
  PVOID ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS;

typedef LONG(WINAPI* LPTOP_LEVEL_EXCEPTION_FILTER)(PEXCEPTION_POINTERS pExceptionInfo);

// The filter before; null removes it (the signals then go to the handlers before it).
PLATFORM_BASE_API LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

typedef enum _MINIDUMP_TYPE { MiniDumpNormal = 0 } MINIDUMP_TYPE;

typedef struct _MINIDUMP_EXCEPTION_INFORMATION {
  DWORD ThreadId;
  PEXCEPTION_POINTERS ExceptionPointers;
  BOOL ClientPointers;
} MINIDUMP_EXCEPTION_INFORMATION, *PMINIDUMP_EXCEPTION_INFORMATION;

// Writes the report of the exception (or of the calling place when none is given) to the
// open file. FALSE when the file is not open for writing. The text of the script runtime's
// last fatal error, when there was one, is part of it (platform::SetScriptFatalText).
PLATFORM_BASE_API BOOL WINAPI MiniDumpWriteDump(HANDLE hProcess, DWORD processId, HANDLE hFile, MINIDUMP_TYPE type,
                                                PMINIDUMP_EXCEPTION_INFORMATION exceptionParam, PVOID userStreamParam,
                                                PVOID callbackParam);

namespace platform {
// The text a crash dump names as the script runtime's fatal error (copied, at most 1023
// bytes; async-signal-safe). A hook of the script runtime sets it before the runtime aborts.
PLATFORM_BASE_API void SetScriptFatalText(const char* pszText);
}  // namespace platform
