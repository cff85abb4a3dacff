// Processes on fork/exec: waitable process handles, module-name mapping, ShellExecute
// through the desktop's opener, process listing, names claimed across processes.
#include "platform/winprocess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/detail/kernel.h"
#include "platform/detail/modules.h"
#include "platform/detail/paths.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

// A waitable object for a process id, signaled when a watcher thread calls Finish. StartChild
// pairs it with WatchChild, which learns the real exit code; OpenProcess pairs it with WatchOther,
// which learns just that the process has gone. The exit and terminate fields change under the
// dispatcher lock.
class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}
  const char* TypeName() const override { return "Process"; }
  bool IsWaitable() const override { return true; }
  bool IsSignaled(DWORD) const override { return exited_; }

  // Called once the process is gone; code is what its exit status means.
  void Finish(DWORD code) {
    std::lock_guard<std::mutex> g(DispatcherLock());
    exited_ = true;
    // A code given to TerminateProcess wins over the real status: after TerminateProcess(h, 5) the
    // child dies of signal 9, which CodeOf reports as 137, but callers get 5.
    exitCode_ = terminated_ ? terminateCode_ : code;
    WakeWaiters();
  }

  const pid_t pid_;
  bool exited_ = false;  // dispatcher lock
  DWORD exitCode_ = STILL_ACTIVE;
  bool terminated_ = false;
  DWORD terminateCode_ = 0;
};

// Lets OpenProcess return the object that already stands for a pid. The pointers are weak, so the
// table keeps nothing alive; the watcher threads hold their objects until the process ends.
struct ProcessTable {
  std::mutex lock;
  std::unordered_map<pid_t, std::weak_ptr<ProcessObject>> byPid;
};
ProcessTable& Processes() {
  static ProcessTable* t = new ProcessTable;
  return *t;
}

// A normal exit keeps its code; a signal gives 128 + its number (as a shell reports it).
DWORD CodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 0;
}

// Reaps a child of ours and signals its object.
void WatchChild(std::shared_ptr<ProcessObject> p) {
  // The thread's copy of p keeps the object until the child is reaped, even after its handles are
  // closed. Without waitpid the child would stay a zombie.
  std::thread([p] {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(p->pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    p->Finish(r == p->pid_ ? CodeOf(status) : 0);
    std::lock_guard<std::mutex> g(Processes().lock);
    auto it = Processes().byPid.find(p->pid_);
    // Once reaped, the pid can be given out again and StartChild may have stored a new object
    // under it, so the entry is erased only if it is still this one.
    if (it != Processes().byPid.end() && it->second.lock() == p) Processes().byPid.erase(it);
  }).detach();
}

// Watches a process that is not our child: its exit code is not ours to know.
void WatchOther(std::shared_ptr<ProcessObject> p) {
  std::thread([p] {
    // A pidfd becomes readable when the process ends. Where it cannot be opened, the fallback asks
    // with signal 0 in 50 ms steps; EPERM still means that the process exists, and another error
    // ends the loop.
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, p->pid_, 0));
    if (fd >= 0) {
      pollfd pf{fd, POLLIN, 0};
      while (::poll(&pf, 1, -1) < 0 && errno == EINTR) {
      }
      ::close(fd);
    } else {
      while (::kill(p->pid_, 0) == 0 || errno == EPERM) ::usleep(50000);
    }
    p->Finish(0);
  }).detach();
}

std::shared_ptr<ProcessObject> ProcessOf(HANDLE h) { return LookupHandleAs<ProcessObject>(h); }

bool IsExecutable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The entry of a folder whose name equals `name` ignoring ASCII case.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  // The exact spelling is tried first because readdir promises no order: with both Tool and tool
  // present, a search for tool must find tool. Entries that match in name but cannot be executed
  // are passed over.
  std::string exact = folder + "/" + name;
  if (IsExecutable(exact)) return exact;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      std::string p = folder + "/" + e->d_name;
      if (IsExecutable(p)) {
        found = p;
        break;
      }
    }
  }
  ::closedir(d);
  return found;
}

bool HasExtension(const std::string& name, const char* ext) {
  size_t n = std::strlen(ext);
  return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

std::string StripProgramExtension(const std::string& name) {
  for (const char* ext : {".exe", ".com", ".bat"})
    if (HasExtension(name, ext)) return name.substr(0, name.size() - std::strlen(ext));
  return name;
}

std::string CurrentDir() {
  char buf[4096];
  return ::getcwd(buf, sizeof(buf)) ? std::string(buf) : std::string(".");
}

DesktopOpener& Opener() {
  static DesktopOpener* o = new DesktopOpener;
  return *o;
}

// True means that xdg-open was started, not that it opened the target. The child gets a watcher
// for the sake of being reaped; no handle or table entry refers to it.
bool RunXdgOpen(const std::string& target) {
  std::string prog = FindProgram("xdg-open");
  if (prog.empty()) return false;
  int pid = SpawnProgram(prog, {prog, target}, "", nullptr);
  if (pid < 0) return false;
  WatchChild(std::make_shared<ProcessObject>(pid));
  return true;
}

// Environment block of CreateProcess ("a=b\0c=d\0\0") to UTF-8 entries. The block is
// read up to its double NUL, at most 1 MB.
std::vector<std::string> EnvironmentOf(const void* block, bool unicode) {
  std::vector<std::string> out;
  constexpr size_t kLimit = 1 << 20;
  if (unicode) {
    const char16_t* p = static_cast<const char16_t*>(block);
    size_t total = 0;
    // For "a=b\0c=d\0\0" p moves 4 units past the first string and 4 past the second, then stands
    // on the last NUL and stops. A block that starts with NUL gives an empty list, which means an
    // empty environment for the child, not an inherited one.
    while (*p && total < kLimit) {
      std::u16string_view s(p);
      out.push_back(Utf16ToUtf8(s));
      p += s.size() + 1;
      total += s.size() + 1;
    }
  } else {
    const char* p = static_cast<const char*>(block);
    size_t total = 0;
    while (*p && total < kLimit) {
      std::string_view s(p);
      out.push_back(AcpToUtf8(s));
      p += s.size() + 1;
      total += s.size() + 1;
    }
  }
  return out;
}

std::shared_ptr<ProcessObject> StartChild(int pid) {
  auto obj = std::make_shared<ProcessObject>(pid);
  {
    // Entered in the table before the watcher starts. The other way round, the watcher of a child
    // that exits at once could look for the entry before it was there, and the entry would then
    // stay behind.
    std::lock_guard<std::mutex> g(Processes().lock);
    Processes().byPid[pid] = obj;
  }
  WatchChild(obj);
  return obj;
}

}  // namespace

std::string RuntimeDirectory() {
  std::string base;
  {
    const char* xdg = ::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    // XDG_RUNTIME_DIR counts when it is an existing folder owned by this user; otherwise a
    // per-user folder under /tmp is used. The path is returned whether or not mkdir succeeds.
    if (xdg && *xdg && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
      base = std::string(xdg) + "/terminal-platform";
    else
      base = "/tmp/" + std::to_string(::getuid()) + "-terminal-platform";
    ::mkdir(base.c_str(), 0700);
  }
  return base;
}

std::string SocketDirectory() {
  // A socket's address holds at most 107 bytes and the runtime directory may lie at any depth,
  // so sockets live in a short folder named from a hash of the runtime directory: processes
  // that share a runtime directory share it, others do not. /tmp is shared by every user, so
  // each level must be a real folder of this user that no one else may enter.
  const std::string runtime = RuntimeDirectory();
  uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : runtime) hash = (hash ^ c) * 1099511628211ULL;
  char leaf[24];
  std::snprintf(leaf, sizeof leaf, "%016llx", static_cast<unsigned long long>(hash));
  const std::string top = "/tmp/terminal-platform-" + std::to_string(::getuid());
  const std::string dir = top + "/" + leaf;
  for (const std::string* level : {&top, &dir}) {
    if (::mkdir(level->c_str(), 0700) != 0 && errno != EEXIST) {
      ErrnoToWin32(errno);
      return {};
    }
    struct stat st;
    // lstat does not follow a symbolic link, so a link in place of the folder fails S_ISDIR. The
    // mask 077 covers group and others: mode 0755 gives 055 and is refused, 0700 gives 0 and
    // passes.
    if (::lstat(level->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return {};
    }
  }
  return dir;
}

namespace {

// Encodes like PipePath, but upper-case letters are kept, so short names that differ in case have
// different locks. "a b" becomes "a%20b.lock".
std::string NameLockPath(const std::string& name) {
  std::string dir = RuntimeDirectory() + "/names";
  ::mkdir(dir.c_str(), 0700);
  std::string file;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '-') {
      file += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      file += hex;
    }
  }
  if (file.size() > 200) file.resize(200);  // names are short; keep the file name legal
  return dir + "/" + file + ".lock";
}

}  // namespace

// Claims a name for as long as the returned pointer lives. The lock belongs to this one opening of
// the file, so the kernel drops it when the process dies, and a second claim in the same process
// also finds the name held.
std::shared_ptr<void> ClaimSystemName(const std::string& name, bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  int fd = ::open(NameLockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    ErrnoToWin32(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (heldElsewhere) *heldElsewhere = true;
    ::close(fd);
    // A name held elsewhere gives a non-null pointer around -1, so callers must look at
    // heldElsewhere to tell this from a claim. Null means that the lock file could not be opened.
    return std::shared_ptr<void>(new int(-1), [](void* p) { delete static_cast<int*>(p); });
  }
  return std::shared_ptr<void>(new int(fd), [](void* p) {
    int* f = static_cast<int*>(p);
    ::close(*f);  // releases the lock
    delete f;
  });
}

bool SystemNameHeld(const std::string& name) {
  // Opened without O_CREAT: no file means that nobody has claimed the name. Trying the lock is the
  // test, and close gives it back at once, so the answer holds for that moment.
  int fd = ::open(NameLockPath(name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// Finds an executable and returns its path, or an empty string. A name with a folder is looked up
// there and nowhere else; a bare name is searched in directory, the program's folder, the current
// folder and then PATH.
std::string FindProgram(const char* moduleName, const char* directory) {
  if (!moduleName) return {};
  std::string name(moduleName);
  while (!name.empty() && (name.front() == ' ' || name.front() == '"')) name.erase(0, 1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '"')) name.pop_back();
  if (name.empty()) return {};
  std::string variants[2] = {name, StripProgramExtension(name)};
  bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
  if (hasFolder) {
    for (const std::string& v : variants) {
      std::string p = ResolvePath(v.c_str());
      if (!p.empty() && IsExecutable(p)) return p;
    }
    // The folder exists but the file differs in letter case only.
    for (const std::string& v : variants) {
      std::string p = ResolvePath(v.c_str());
      size_t slash = p.rfind('/');
      if (slash == std::string::npos) continue;
      std::string found = FindInFolder(slash == 0 ? "/" : p.substr(0, slash), p.substr(slash + 1));
      if (!found.empty()) return found;
    }
    return {};
  }
  std::vector<std::string> folders;
  if (directory && *directory) folders.push_back(ResolvePath(directory));
  folders.push_back(ProgramFolder());
  folders.push_back(CurrentDir());
  for (const std::string& folder : folders) {
    for (const std::string& v : variants) {
      std::string found = FindInFolder(folder, AcpToUtf8(v));
      if (!found.empty()) return found;
    }
  }
  if (const char* path = ::getenv("PATH")) {
    std::string all(path);
    size_t start = 0;
    // "/usr/bin::/bin" gives /usr/bin, an empty entry that is skipped, and /bin. PATH folders need
    // the exact letter case, unlike the folders above.
    while (start <= all.size()) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      std::string folder = all.substr(start, end - start);
      if (!folder.empty()) {
        for (const std::string& v : variants) {
          std::string p = folder + "/" + AcpToUtf8(v);
          if (IsExecutable(p)) return p;
        }
      }
      start = end + 1;
    }
  }
  return {};
}

// Starts a program and returns its pid, or -1 with no child left behind. It waits until exec has
// succeeded or failed, so a program that cannot be run is reported here and not as an exit code.
// The caller must have a returned pid reaped, which WatchChild does.
int SpawnProgram(const std::string& path, const std::vector<std::string>& argv, const std::string& directory,
                 const std::vector<std::string>* environment) {
  std::vector<char*> av;
  // The pointers refer to the caller's strings. Both arrays are built before fork, because the
  // child must not allocate: another thread could have held the heap lock when the process was
  // copied.
  for (const std::string& a : argv) av.push_back(const_cast<char*>(a.c_str()));
  if (av.empty()) av.push_back(const_cast<char*>(path.c_str()));
  av.push_back(nullptr);
  std::vector<char*> ev;
  if (environment) {
    for (const std::string& e : *environment) ev.push_back(const_cast<char*>(e.c_str()));
    ev.push_back(nullptr);
  }
  int report[2];
  // Both ends close on exec. A successful exec therefore closes the child's write end and the
  // parent reads 0 bytes; a failed chdir or exec writes errno first.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ErrnoToWin32(errno);
    return -1;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    ::close(report[0]);
    ::close(report[1]);
    ErrnoToWin32(e);
    return -1;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    sigset_t none;
    // The signal mask and ignored signals survive exec, so without these resets a program started
    // from a thread that blocks signals, or a process that ignores SIGPIPE, would inherit that.
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &dfl, nullptr);
    // Handles are not inherited: every descriptor beyond the standard three closes on exec.
#ifdef SYS_close_range
    ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
#endif
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
      int e = errno;
      (void)!::write(report[1], &e, sizeof(e));
      ::_exit(127);
    }
    if (environment)
      ::execve(path.c_str(), av.data(), ev.data());
    else
      ::execv(path.c_str(), av.data());
    int e = errno;
    (void)!::write(report[1], &e, sizeof(e));
    ::_exit(127);
  }
  ::close(report[1]);
  int childErr = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &childErr, sizeof(childErr));
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // A full int is the child's errno. No watcher exists for this pid yet, so it is reaped here.
  if (n == static_cast<ssize_t>(sizeof(childErr))) {
    int status;
    ::waitpid(pid, &status, 0);
    ErrnoToWin32(childErr);
    return -1;
  }
  return pid;
}

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
  static std::mutex m;
  std::lock_guard<std::mutex> g(m);
  DesktopOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace platform

using namespace platform;

// Resolves the program, then starts it with a rebuilt argument list. The security attributes, the
// inherit flag and the startup info are ignored, and of the creation flags
// CREATE_UNICODE_ENVIRONMENT alone has an effect.
BOOL WINAPI CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                          BOOL, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                          LPSTARTUPINFOA, LPPROCESS_INFORMATION info) {
  if ((!applicationName || !*applicationName) && (!commandLine || !*commandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::string> args =
      commandLine && *commandLine ? SplitCommandLine(commandLine) : std::vector<std::string>{applicationName};
  if (args.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string module = applicationName && *applicationName ? std::string(applicationName) : args[0];
  std::string program = FindProgram(module.c_str());
  if (program.empty()) {
    // A folder in the name that does not exist is a path error, as on Windows.
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (module.find_first_of("\\/") != std::string::npos) {
      std::string resolved = ResolvePath(module.c_str());
      size_t slash = resolved.rfind('/');
      // For /opt/none/tool with no folder /opt/none the error is ERROR_PATH_NOT_FOUND; with the
      // folder present it stays ERROR_FILE_NOT_FOUND.
      if (slash != std::string::npos && slash > 0 && ::access(resolved.substr(0, slash).c_str(), F_OK) != 0)
        error = ERROR_PATH_NOT_FOUND;
    }
    SetLastError(error);
    return FALSE;
  }
  std::string dir;
  if (currentDirectory && *currentDirectory) {
    dir = ResolvePath(currentDirectory);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  std::vector<std::string> argv;
  // argv[0] is the resolved path and args[0] is dropped, also when an application name was given:
  // "tool" with the command line "x -v" runs as {path, "-v"}.
  argv.push_back(program);
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(AcpToUtf8(args[i]));
  std::vector<std::string> env;
  if (environment) env = EnvironmentOf(environment, (creationFlags & CREATE_UNICODE_ENVIRONMENT) != 0);
  int pid = SpawnProgram(program, argv, dir, environment ? &env : nullptr);
  if (pid < 0) return FALSE;
  auto obj = StartChild(pid);
  if (info) {
    // Both handles refer to the process object, so waiting on hThread waits for the process. They
    // are allocated separately and must be closed separately.
    info->hProcess = AllocHandle(obj);
    info->hThread = AllocHandle(obj);
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

void WINAPI GetStartupInfo(LPSTARTUPINFOA info) {
  if (!info) return;
  std::memset(info, 0, sizeof(*info));
  info->cb = sizeof(*info);
}

UINT WINAPI WinExec(LPCSTR cmdLine, UINT) {
  if (!cmdLine) return ERROR_FILE_NOT_FOUND;
  std::string copy(cmdLine);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcess(nullptr, copy.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    DWORD e = GetLastError();
    // WinExec callers take results up to 31 as failure, so the two not-found errors pass through,
    // others become ERROR_BAD_FORMAT, and success is 33.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? e : ERROR_BAD_FORMAT;
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return 33;
}

HANDLE WINAPI OpenProcess(DWORD, BOOL, DWORD processId) {
  // kill gives 0 and negative pids a meaning of their own, groups of processes, and a value above
  // 0x7fffffff would turn negative in pid_t.
  if (processId == 0 || processId > 0x7fffffff) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  pid_t pid = static_cast<pid_t>(processId);
  {
    std::lock_guard<std::mutex> g(Processes().lock);
    auto it = Processes().byPid.find(pid);
    if (it != Processes().byPid.end()) {
      // Reusing the object matters for our children: their exit code reaches just the object that
      // WatchChild holds, while a new one would end with 0.
      if (auto p = it->second.lock()) return AllocHandle(p);
    }
  }
  if (::kill(pid, 0) != 0 && errno == ESRCH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_shared<ProcessObject>(pid);
  if (pid != ::getpid()) {
    std::lock_guard<std::mutex> g(Processes().lock);
    Processes().byPid[pid] = obj;
    WatchOther(obj);
  }
  return AllocHandle(obj);
}

BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode) {
  if (process == GetCurrentProcess()) ::_exit(static_cast<int>(exitCode));
  auto p = ProcessOf(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (p->pid_ == ::getpid()) ::_exit(static_cast<int>(exitCode));
  {
    std::lock_guard<std::mutex> g(DispatcherLock());
    // After the exit the pid may belong to a different process, so no signal is sent.
    if (p->exited_) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // The first caller's code is kept. It is stored before the kill, as the watcher may run Finish
    // as soon as the signal lands.
    if (!p->terminated_) {
      p->terminated_ = true;
      p->terminateCode_ = exitCode;
    }
  }
  if (::kill(p->pid_, SIGKILL) != 0) {
    if (errno == EPERM) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (process == GetCurrentProcess()) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto p = ProcessOf(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A reaped child's code fits in a byte, so it cannot be taken for STILL_ACTIVE (259); a code
  // passed to TerminateProcess can.
  std::lock_guard<std::mutex> g(DispatcherLock());
  *exitCode = p->exited_ ? p->exitCode_ : STILL_ACTIVE;
  return TRUE;
}

DWORD WINAPI GetProcessId(HANDLE process) {
  if (process == GetCurrentProcess()) return static_cast<DWORD>(::getpid());
  auto p = ProcessOf(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(p->pid_);
}

// ---- ShellExecute ------------------------------------------------------------------------

namespace {

struct ShellResult {
  int code;  // > 32 on success
  std::shared_ptr<ProcessObject> process;
};

// Tries in turn a URL, a program, and a file or folder for the desktop's opener. "explore" and
// "runas" are accepted but act like "open". The process is set for a started program alone.
ShellResult ShellOpen(LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory) {
  if (verb && *verb && strcasecmp(verb, "open") != 0 && strcasecmp(verb, "explore") != 0 &&
      strcasecmp(verb, "runas") != 0)
    return {SE_ERR_NOASSOC, nullptr};
  if (!file || !*file) return {SE_ERR_FNF, nullptr};
  std::string f(file);
  while (!f.empty() && f.front() == ' ') f.erase(0, 1);
  while (!f.empty() && f.back() == ' ') f.pop_back();
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
  if (f.empty()) return {SE_ERR_FNF, nullptr};

  // A scheme is letters (and + - .) before a colon, more than one of them (so "C:\" is a path).
  size_t colon = f.find(':');
  bool scheme = colon != std::string::npos && colon > 1;
  for (size_t i = 0; scheme && i < colon; ++i) {
    char c = f[i];
    scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                            c == '-' || c == '.'));
  }
  if (scheme) {
    std::string s = f.substr(0, colon);
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // Other schemes stop here and do not fall through to the file lookup: "mailto:a" gives
    // SE_ERR_NOASSOC.
    if (s != "http" && s != "https" && s != "file") return {SE_ERR_NOASSOC, nullptr};
    for (unsigned char c : f)
      if (c < 0x20 || c == 0x7f) return {SE_ERR_FNF, nullptr};
    DesktopOpener open = Opener();
    bool ok = open ? open(AcpToUtf8(f)) : RunXdgOpen(AcpToUtf8(f));
    return {ok ? 42 : SE_ERR_NOASSOC, nullptr};
  }

  std::string dir;
  if (directory && *directory) {
    dir = ResolvePath(directory);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {SE_ERR_PNF, nullptr};
  }
  // A program of the system, by name.
  std::string program = FindProgram(f.c_str(), directory);
  if (!program.empty()) {
    std::vector<std::string> argv{program};
    if (parameters && *parameters)
      for (const std::string& a : SplitCommandLine(parameters)) argv.push_back(AcpToUtf8(a));
    int pid = SpawnProgram(program, argv, dir, nullptr);
    if (pid < 0) return {GetLastError() == ERROR_ACCESS_DENIED ? SE_ERR_ACCESSDENIED : SE_ERR_FNF, nullptr};
    return {42, StartChild(pid)};
  }
  if (HasExtension(f, ".exe") || HasExtension(f, ".com") || HasExtension(f, ".bat")) return {SE_ERR_FNF, nullptr};

  // An existing file or folder, opened with the desktop's opener.
  std::string path;
  // A leading slash of either kind or a colon in second place makes the path absolute; "a.txt" is
  // joined to dir when one was given.
  bool relative = !(f[0] == '\\' || f[0] == '/' || (f.size() > 1 && f[1] == ':'));
  if (relative && !dir.empty())
    path = ResolvePath((ToSystemPath(dir) + "/" + f).c_str());
  else
    path = ResolvePath(f.c_str());
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && ::access(path.substr(0, slash).c_str(), F_OK) != 0)
      return {SE_ERR_PNF, nullptr};
    return {SE_ERR_FNF, nullptr};
  }
  if (path[0] != '/') path = CurrentDir() + "/" + path;
  DesktopOpener open = Opener();
  bool ok = open ? open(path) : RunXdgOpen(path);
  return {ok ? 42 : SE_ERR_NOASSOC, nullptr};
}

}  // namespace

HINSTANCE WINAPI ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
  ShellResult r = ShellOpen(operation, file, parameters, directory);
  return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(r.code));
}

// hProcess is set when SEE_MASK_NOCLOSEPROCESS is given and a program was started; URLs and
// documents succeed with a null handle, so callers must check it before waiting.
BOOL WINAPI ShellExecuteEx(SHELLEXECUTEINFOA* info) {
  if (!info || info->cbSize != sizeof(*info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ShellResult r = ShellOpen(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory);
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(r.code));
  info->hProcess = nullptr;
  if (r.code <= 32) {
    SetLastError(r.code == SE_ERR_FNF   ? ERROR_FILE_NOT_FOUND
                 : r.code == SE_ERR_PNF ? ERROR_PATH_NOT_FOUND
                 : r.code == SE_ERR_ACCESSDENIED ? ERROR_ACCESS_DENIED
                                                 : 1155L /* ERROR_NO_ASSOCIATION */);
    return FALSE;
  }
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) && r.process) info->hProcess = AllocHandle(r.process);
  return TRUE;
}

// ---- Process listing -----------------------------------------------------------------------

namespace {

// The list is taken once at creation. next is the position of the following step and belongs to
// the snapshot, so users of one handle share it.
class SnapshotObject : public KernelObject {
 public:
  const char* TypeName() const override { return "Snapshot"; }
  std::vector<PROCESSENTRY32> entries;
  size_t next = 0;
};

}  // namespace

// Lists the processes of this user from /proc. A process may end while it is being read, so a
// failing step skips it or leaves fields at zero instead of failing the whole call.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snap = std::make_shared<SnapshotObject>();
  DIR* d = ::opendir("/proc");
  if (!d) {
    ErrnoToWin32(errno);
    return INVALID_HANDLE_VALUE;
  }
  while (dirent* e = ::readdir(d)) {
    char* end;
    long pid = std::strtol(e->d_name, &end, 10);
    // /proc also holds names such as self and meminfo; strtol stops before their end, which leaves
    // *end non-zero.
    if (*end || pid <= 0) continue;
    std::string base = std::string("/proc/") + e->d_name;
    struct stat st;
    if (::stat(base.c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
    PROCESSENTRY32 pe{};
    pe.dwSize = sizeof(pe);
    pe.th32ProcessID = static_cast<DWORD>(pid);
    pe.pcPriClassBase = 8;
    // /proc/<pid>/stat: "pid (comm) state ppid ..."; comm may hold blanks and brackets.
    std::string stat;
    if (FILE* f = std::fopen((base + "/stat").c_str(), "r")) {
      char buf[1024];
      size_t n = std::fread(buf, 1, sizeof(buf) - 1, f);
      std::fclose(f);
      stat.assign(buf, n);
    }
    // The last bracket is the end of comm even when comm contains one: in "7 (a) b) S 1" the state
    // is S and the parent 1.
    size_t close = stat.rfind(')');
    if (close != std::string::npos) {
      int ppid = 0, threads = 0;
      char state;
      long skip;
      // fields after comm: state ppid pgrp session tty tpgid flags minflt cminflt majflt
      // cmajflt utime stime cutime cstime priority nice num_threads
      if (std::sscanf(stat.c_str() + close + 1,
                      " %c %d %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %d", &state, &ppid, &skip,
                      &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip,
                      &skip, &threads) >= 2) {
        pe.th32ParentProcessID = static_cast<DWORD>(ppid);
        pe.cntThreads = static_cast<DWORD>(threads);
      }
    }
    char exe[4096];
    ssize_t n = ::readlink((base + "/exe").c_str(), exe, sizeof(exe) - 1);
    std::string name;
    if (n > 0) {
      exe[n] = 0;
      name = exe;
      size_t slash = name.rfind('/');
      if (slash != std::string::npos) name.erase(0, slash + 1);
      const char* deleted = " (deleted)";
      // Linux appends " (deleted)" to the link when the program file was removed or replaced while
      // running.
      if (HasExtension(name, deleted)) name.resize(name.size() - std::strlen(deleted));
    } else if (close != std::string::npos) {
      // Without a readable exe link the name comes from comm, which Linux cuts at 15 characters.
      size_t open = stat.find('(');
      if (open != std::string::npos && open < close) name = stat.substr(open + 1, close - open - 1);
    }
    if (name.empty()) continue;
    // "bash" is listed as "bash.exe"; FindProgram takes the extension off again if that name is
    // used to start it.
    std::string sys = Utf8ToAcp(name) + ".exe";
    std::strncpy(pe.szExeFile, sys.c_str(), MAX_PATH - 1);
    snap->entries.push_back(pe);
  }
  ::closedir(d);
  return AllocHandle(snap);
}

namespace {

BOOL SnapshotStep(HANDLE snapshot, LPPROCESSENTRY32 entry, bool first) {
  auto snap = LookupHandleAs<SnapshotObject>(snapshot);
  if (!snap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The caller must set dwSize before the call, as it says that the buffer can take the whole
  // entry.
  if (!entry || entry->dwSize < sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (first) snap->next = 0;
  if (snap->next >= snap->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *entry = snap->entries[snap->next++];
  return TRUE;
}

}  // namespace

BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) { return SnapshotStep(snapshot, entry, true); }
BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return SnapshotStep(snapshot, entry, false); }
