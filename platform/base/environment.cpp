// The process environment: command line, names, environment variables, version and
// system information.
#include <fcntl.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/detail/modules.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"

extern char** environ;

namespace {

std::mutex& EnvLock() {
  static std::mutex m;
  return m;
}

std::string ReadProcFile(const char* path) {
  std::string out;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

// The value of a variable: exact name first, then without regard to ASCII case.
bool FindVariable(const std::string& name, std::string* value) {
  if (const char* v = getenv(name.c_str())) {
    *value = v;
    return true;
  }
  for (char** e = environ; e && *e; ++e) {
    const char* eq = strchr(*e, '=');
    if (!eq || static_cast<size_t>(eq - *e) != name.size()) continue;
    if (strncasecmp(*e, name.c_str(), name.size()) == 0) {
      *value = eq + 1;
      return true;
    }
  }
  return false;
}

// Copies text for the functions that answer the size needed when the buffer is too small.
DWORD CopyOrNeed(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<DWORD>(text.size());
}

}  // namespace

namespace platform {

const std::vector<std::string>& CommandLineArguments() {
  static const std::vector<std::string> args = [] {
    std::vector<std::string> out;
    std::string raw = ReadProcFile("/proc/self/cmdline");
    size_t pos = 0;
    while (pos < raw.size()) {
      size_t nul = raw.find('\0', pos);
      if (nul == std::string::npos) nul = raw.size();
      out.push_back(Utf8ToAcp(std::string_view(raw).substr(pos, nul - pos)));
      pos = nul + 1;
    }
    if (out.empty()) out.push_back(ToSystemPath(ProgramPath()));
    return out;
  }();
  return args;
}

std::string QuoteCommandLineArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');  // before the closing quote
  out += '"';
  return out;
}

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> out;
  if (!commandLine) return out;
  const char* p = commandLine;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string arg;
    bool quoted = false;
    while (*p) {
      if (!quoted && (*p == ' ' || *p == '\t')) break;
      if (*p == '\\') {
        size_t n = 0;
        while (*p == '\\') {
          ++n;
          ++p;
        }
        if (*p == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(n, '\\');
        }
        continue;
      }
      if (*p == '"') {
        // Inside quotes, "" is a literal quote.
        if (quoted && p[1] == '"') {
          arg += '"';
          p += 2;
          continue;
        }
        quoted = !quoted;
        ++p;
        continue;
      }
      arg += *p++;
    }
    out.push_back(std::move(arg));
  }
  return out;
}

}  // namespace platform

LPSTR WINAPI GetCommandLine() {
  static std::string line = [] {
    std::string out;
    for (const std::string& arg : platform::CommandLineArguments()) {
      if (!out.empty()) out += ' ';
      out += platform::QuoteCommandLineArgument(arg);
    }
    return out;
  }();
  return line.data();
}

BOOL WINAPI GetComputerName(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) strcpy(host, "localhost");
  std::string name = host;
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  if (!buffer || *size <= name.size()) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

BOOL WINAPI GetUserName(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name;
  struct passwd pw;
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
    name = found->pw_name;
  if (name.empty()) {
    const char* env = getenv("USER");
    if (!env || !*env) env = getenv("LOGNAME");
    name = env && *env ? env : "user";
  }
  name = platform::Utf8ToAcp(name);
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size() + 1);
  return TRUE;
}

void WINAPI ExitProcess(UINT exitCode) { exit(static_cast<int>(exitCode)); }

DWORD WINAPI GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name || !*name) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  std::string value;
  {
    std::lock_guard<std::mutex> guard(EnvLock());
    if (!FindVariable(platform::AcpToUtf8(name), &value)) {
      SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return 0;
    }
  }
  value = platform::Utf8ToAcp(value);
  if (value.empty()) SetLastError(ERROR_SUCCESS);
  return CopyOrNeed(value, buffer, size);
}

BOOL WINAPI SetEnvironmentVariable(LPCSTR name, LPCSTR value) {
  if (!name || !*name || strchr(name, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string n = platform::AcpToUtf8(name);
  std::lock_guard<std::mutex> guard(EnvLock());
  // Replace the spelling in the environment if the name differs only in case.
  std::string existing;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = strchr(*e, '=');
    if (eq && static_cast<size_t>(eq - *e) == n.size() && strncasecmp(*e, n.c_str(), n.size()) == 0 &&
        strncmp(*e, n.c_str(), n.size()) != 0 && !getenv(n.c_str())) {
      existing.assign(*e, n.size());
      break;
    }
  }
  const std::string& target = existing.empty() ? n : existing;
  int rc = value ? setenv(target.c_str(), platform::AcpToUtf8(value).c_str(), 1) : unsetenv(target.c_str());
  if (rc != 0) {
    SetLastError(platform::ErrnoToWin32(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string out;
  const char* p = source;
  while (*p) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* close = strchr(p + 1, '%');
    if (!close) {
      out += p;
      break;
    }
    std::string name(p + 1, close);
    std::string value;
    bool found = false;
    if (!name.empty()) {
      std::lock_guard<std::mutex> guard(EnvLock());
      found = FindVariable(platform::AcpToUtf8(name), &value);
    }
    if (found) {
      out += platform::Utf8ToAcp(value);
      p = close + 1;
    } else {
      // An unknown name stays; its closing '%' may open the next one.
      out.append(p, close);
      p = close;
    }
  }
  DWORD needed = static_cast<DWORD>(out.size() + 1);
  if (destination && size >= needed) memcpy(destination, out.c_str(), needed);
  return needed;
}

LPSTR WINAPI GetEnvironmentStrings() {
  std::string block;
  {
    std::lock_guard<std::mutex> guard(EnvLock());
    for (char** e = environ; e && *e; ++e) {
      block += platform::Utf8ToAcp(*e);
      block += '\0';
    }
  }
  block += '\0';
  if (block.size() == 1) block += '\0';
  char* out = new char[block.size()];
  memcpy(out, block.data(), block.size());
  return out;
}

BOOL WINAPI FreeEnvironmentStrings(LPSTR block) {
  delete[] block;
  return TRUE;
}

BOOL WINAPI GetVersionEx(LPOSVERSIONINFOA info) {
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  strcpy(info->szCSDVersion, "Service Pack 1");
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXA>(info);
    ex->wServicePackMajor = 1;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return TRUE;
}

DWORD WINAPI GetVersion() { return 6u | (1u << 8) | (7601u << 16); }

void WINAPI GetSystemInfo(LPSYSTEM_INFO info) {
  if (!info) return;
  memset(info, 0, sizeof *info);
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  long page = sysconf(_SC_PAGESIZE);
  info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFEFFFFull);
  long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  info->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
  info->dwActiveProcessorMask =
      info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << info->dwNumberOfProcessors) - 1;
  info->dwProcessorType = PROCESSOR_AMD_X8664;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
  info->wProcessorRevision = 0;
}

void WINAPI GetNativeSystemInfo(LPSYSTEM_INFO info) { GetSystemInfo(info); }

BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct sysinfo si;
  if (sysinfo(&si) != 0) {
    SetLastError(platform::ErrnoToWin32(errno));
    return FALSE;
  }
  uint64_t unit = si.mem_unit ? si.mem_unit : 1;
  uint64_t total = si.totalram * unit;
  uint64_t avail = (si.freeram + si.bufferram) * unit;
  // MemAvailable counts reclaimable page cache too.
  std::string meminfo = ReadProcFile("/proc/meminfo");
  size_t at = meminfo.find("MemAvailable:");
  if (at != std::string::npos) {
    unsigned long long kb = 0;
    if (sscanf(meminfo.c_str() + at, "MemAvailable: %llu", &kb) == 1) avail = kb * 1024;
  }
  if (avail > total) avail = total;
  const uint64_t totalVirtual = 0x7FFFFFFE0000ull;
  uint64_t used = 0;
  std::string status_ = ReadProcFile("/proc/self/status");
  size_t vm = status_.find("VmSize:");
  if (vm != std::string::npos) {
    unsigned long long kb = 0;
    if (sscanf(status_.c_str() + vm, "VmSize: %llu", &kb) == 1) used = kb * 1024;
  }
  status->dwMemoryLoad = total ? static_cast<DWORD>((total - avail) * 100 / total) : 0;
  status->ullTotalPhys = total;
  status->ullAvailPhys = avail;
  status->ullTotalPageFile = total + si.totalswap * unit;
  status->ullAvailPageFile = avail + si.freeswap * unit;
  status->ullTotalVirtual = totalVirtual;
  status->ullAvailVirtual = used < totalVirtual ? totalVirtual - used : 0;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  MEMORYSTATUSEX ex;
  ex.dwLength = sizeof ex;
  if (!GlobalMemoryStatusEx(&ex)) return;
  status->dwLength = sizeof *status;
  status->dwMemoryLoad = ex.dwMemoryLoad;
  status->dwTotalPhys = ex.ullTotalPhys;
  status->dwAvailPhys = ex.ullAvailPhys;
  status->dwTotalPageFile = ex.ullTotalPageFile;
  status->dwAvailPageFile = ex.ullAvailPageFile;
  status->dwTotalVirtual = ex.ullTotalVirtual;
  status->dwAvailVirtual = ex.ullAvailVirtual;
}

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size) {
  return CopyOrNeed(platform::ToSystemPath(platform::ProgramFolder()), buffer, size);
}

UINT WINAPI GetSystemDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectory(buffer, size); }

UINT WINAPI GetSystemWindowsDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectory(buffer, size); }
