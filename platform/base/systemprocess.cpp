// Whether a process runs one of the system's programs, by its executable's name.
#include <cstring>
#include <strings.h>

#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/winprocess.h"

namespace {

// The companion programs that exchange records with the terminal and its libraries.
const char* const kCompanionPrograms[] = {"terminal.exe",      "autostudio.exe", "autoengine.exe",
                                          "formulapad.exe",    "TivLangEditor.exe", "seriesfeed.exe"};

const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  return base;
}

// Equal names, ignoring case and an ".exe" one of them may lack.
bool SameProgramName(const char* a, const char* b) {
  auto stem = [](const char* s) {
    size_t n = std::strlen(s);
    if (n > 4 && strcasecmp(s + n - 4, ".exe") == 0) n -= 4;
    return n;
  };
  const size_t na = stem(a), nb = stem(b);
  return na == nb && strncasecmp(a, b, na) == 0;
}

}  // namespace

BOOL WINAPI IsSystemProcess(DWORD dwProcessId) {
  if (dwProcessId == 0) return FALSE;
  if (dwProcessId == ::GetCurrentProcessId()) return TRUE;
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return FALSE;
  BOOL bFound = FALSE;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32First(snap, &entry); more; more = ::Process32Next(snap, &entry)) {
    if (entry.th32ProcessID != dwProcessId) continue;
    const char* name = BaseName(entry.szExeFile);
    bFound = SameProgramName(name, BaseName(self));
    for (const char* known : kCompanionPrograms) bFound = bFound || SameProgramName(name, known);
    break;
  }
  ::CloseHandle(snap);
  return bFound;
}
