// Crash dumps: the unhandled-exception filter, installed while the program's statics are
// made. The report's name is formed in a static buffer; the folder, the file and the report
// are the platform's.
#include "app/crashdump.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/dbghelp.h"
#include "platform/faultreport.h"
#include "platform/scriptruntime.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/wintime.h"

namespace autostudio {

namespace {

char g_szDumpFolder[1024];
char g_szProgram[256];  // the executable's base name

void CopyText(char* dst, size_t room, const char* src) {
  size_t n = 0;
  while (src != nullptr && src[n] != '\0' && n < room - 1) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = '\0';
}

void Append(char* dst, size_t room, const char* src) {
  const size_t n = std::strlen(dst);
  if (n < room) CopyText(dst + n, room - n, src);
}

void AppendTwoDigits(char* dst, size_t room, int v) {
  const char digits[4] = {'.', static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), '\0'};
  Append(dst, room, digits);
}

void FormName(char* out, size_t room, const char* program, const SYSTEMTIME& t) {
  CopyText(out, room, program);
  for (int v : {t.wYear % 100, static_cast<int>(t.wMonth), static_cast<int>(t.wDay), static_cast<int>(t.wHour),
                static_cast<int>(t.wMinute), static_cast<int>(t.wSecond)})
    AppendTwoDigits(out, room, v);
  Append(out, room, ".dmp");
}

void WriteError(const char* text) {
  size_t n = std::strlen(text);
  while (n > 0) {
    const ssize_t done = ::write(2, text, n);
    if (done <= 0) break;
    text += done;
    n -= static_cast<size_t>(done);
  }
}

// The script runtime's fatal text goes into the next report.
void OnScriptFatal(const char* pszText) { platform::SetScriptFatalText(pszText); }

LONG WINAPI OnTopLevelException(PEXCEPTION_POINTERS pExceptionInfo) {
  char path[1400];
  CopyText(path, sizeof path, g_szDumpFolder);
  const size_t n = std::strlen(path);
  if (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/') Append(path, sizeof path, "\\");
  ::MakeSureDirectoryPathExists(path);
  // The local time from the offset taken at installation: no time-zone lookup here.
  int year, month, day, hour, minute, second;
  platform::fault::LocalCivilTime(static_cast<long long>(::time(nullptr)) + platform::fault::PreparedLocalOffset(),
                                  year, month, day, hour, minute, second);
  SYSTEMTIME now{};
  now.wYear = static_cast<WORD>(year);
  now.wMonth = static_cast<WORD>(month);
  now.wDay = static_cast<WORD>(day);
  now.wHour = static_cast<WORD>(hour);
  now.wMinute = static_cast<WORD>(minute);
  now.wSecond = static_cast<WORD>(second);
  char name[300];
  FormName(name, sizeof name, g_szProgram, now);
  Append(path, sizeof path, name);
  HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // No box from a faulting process: the text goes to its error output.
    WriteError("Cannot create file(");
    WriteError(path);
    WriteError(").\n");
    return EXCEPTION_CONTINUE_SEARCH;
  }
  MINIDUMP_EXCEPTION_INFORMATION info{::GetCurrentThreadId(), pExceptionInfo, FALSE};
  ::MiniDumpWriteDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file, MiniDumpNormal, &info, nullptr, nullptr);
  ::CloseHandle(file);
  return EXCEPTION_CONTINUE_SEARCH;
}

struct CDumpFilterInstaller {
  CDumpFilterInstaller() { InstallDumpFilter(); }
};
CDumpFilterInstaller g_installer;

}  // namespace

void SetDumpFolder(LPCSTR lpszFolder) { CopyText(g_szDumpFolder, sizeof g_szDumpFolder, lpszFolder); }

CString DumpFileName(LPCSTR lpszProgram, const SYSTEMTIME& time) {
  char name[300];
  FormName(name, sizeof name, lpszProgram != nullptr ? lpszProgram : "", time);
  return name;
}

void InstallDumpFilter() {
  char exe[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const char* base = exe;
  for (const char* p = exe; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  CopyText(g_szProgram, sizeof g_szProgram, base);
  if (char* dot = std::strrchr(g_szProgram, '.'); dot != nullptr && strcasecmp(dot, ".exe") == 0) *dot = '\0';
  // Until start-up sets the dump folder, the program's own.
  if (g_szDumpFolder[0] == '\0') {
    CopyText(g_szDumpFolder, sizeof g_szDumpFolder, exe);
    if (char* last = std::strrchr(g_szDumpFolder, '/'); last != nullptr) last[1] = '\0';
    if (char* last = std::strrchr(g_szDumpFolder, '\\'); last != nullptr) last[1] = '\0';
  }
  platform::SetScriptFatalHook(OnScriptFatal);
  ::SetUnhandledExceptionFilter(OnTopLevelException);
}

}  // namespace autostudio
